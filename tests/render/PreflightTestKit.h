#pragma once
// An in-memory album for the preflight tests: photo files that exist (their
// sizes come from a fake reader that counts its calls) and frames placed by
// hand.

#include "model/UAlbumProject.h"
#include "render/UAlbumPreflight.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QImage>
#include <QMap>
#include <QPair>

struct PreflightAlbum {
  TestEnv Env;
  TAlbumProject Project;
  QMap<QString, QPair<int, int>> Sizes;  // path -> size the reader answers; absent = unreadable
  QMap<QString, int> Calls;              // path -> calls of the reader

  // Spreads of 40 x 20 inches at 100 dpi (4000 x 2000 pixels).
  explicit PreflightAlbum(int ASpreads = 1) {
    Project.SetSpreadCount(ASpreads);
    Project.SetSpreadWidthCm(40 * INCH_CM);
    Project.SetSpreadHeightCm(20 * INCH_CM);
    Project.SetDpi(100);
  }

  // A photo file (a small untagged PNG) of the given displayed size; a size
  // of 0 makes the reader refuse it.
  int AddPhoto(const QString& AName, int AW = 4000, int AH = 4000, bool AOnDisk = true) {
    const QString path = Env.Path(AName);
    if (AOnDisk) {
      QImage img(2, 2, QImage::Format_RGB32);
      img.fill(Qt::gray);
      img.save(path, "PNG");
    }
    if (AW > 0) Sizes[path] = {AW, AH};
    Project.PhotoFiles().append(path);
    return int(Project.PhotoFiles().size()) - 1;
  }

  TPhotoSlot& AddFrame(int ASpread, int APhoto, double AX = 0.05, double AY = 0.1, double AW = 0.25,
                       double AH = 0.5) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = AX;
    slot->Y = AY;
    slot->Width = AW;
    slot->Height = AH;
    slot->PhotoIndex = APhoto;
    Project.Spreads()[ASpread]->Slots().push_back(std::move(slot));
    return *Project.Spreads()[ASpread]->Slots().back();
  }

  TReadDimsFunc Reader() {
    return [this](const QString& p, int& w, int& h) {
      ++Calls[p];
      if (!Sizes.contains(p)) return false;
      w = Sizes[p].first;
      h = Sizes[p].second;
      return true;
    };
  }

  std::unique_ptr<TPreflightResult> Run(QVector<int> AScope = {}, bool ACover = false,
                                        TFontInstalledFunc AFonts = nullptr) {
    if (AScope.isEmpty())
      for (int i = 0; i < int(Project.Spreads().size()); ++i) AScope.append(i);
    return RunAlbumPreflight(&Project, 0, Reader(), AScope, ACover, AFonts);
  }
};

// The messages of the result's findings, in order, optionally of one category.
inline QStringList Messages(const TPreflightResult& R, int ACategory = -1) {
  QStringList out;
  for (const TPreflightItem& it : R.Items)
    if (ACategory < 0 || it.Category == ACategory) out.append(it.Msg);
  return out;
}

// "Ana & Pedro" in DejaVu Sans at 60 pt, in a box at AX, AY of AW x AH turned
// by ATurn degrees.
template <typename TText>
void SetTitle(TText& AText, double AX, double AY, double AW, double AH, double ATurn) {
  AText.Text = QStringLiteral("Ana & Pedro");
  AText.FontName = QStringLiteral("DejaVu Sans");
  AText.FontSizePt = 60;
  AText.X = AX, AText.Y = AY, AText.W = AW, AText.H = AH;
  AText.RotationDeg = ATurn;
}
