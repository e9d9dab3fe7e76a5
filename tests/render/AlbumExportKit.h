#pragma once
// A small album and the options that export it, shared by the export tests.

#include "model/UAlbumProject.h"
#include "render/UAlbumExport.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

// A project of two spreads of 5.08 x 2.54 cm (600 x 300 pixels at 300 dpi)
// with 3 mm of horizontal and 2 mm of vertical bleed; each spread shows one
// untagged PNG made here.
inline std::unique_ptr<TAlbumProject> TwoSpreads(const TestEnv& env) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(QStringLiteral("Casamento"));
  p->SetSpreadCount(2);
  p->SetSpreadWidthCm(5.08);
  p->SetSpreadHeightCm(2.54);
  p->SetBleedHMm(3);
  p->SetBleedVMm(2);
  p->SetDpi(300);
  for (int i = 0; i < 2; ++i) {
    QImage photo(30, 20, QImage::Format_RGB32);
    photo.fill(i == 0 ? qRgb(200, 40, 40) : qRgb(40, 40, 200));
    const QString path = env.Path(QStringLiteral("foto %1.png").arg(i + 1));
    EXPECT_TRUE(photo.save(path, "PNG"));
    p->PhotoFiles().append(path);
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = 0.1, slot->Y = 0.1, slot->Width = 0.3, slot->Height = 0.5;
    slot->PhotoIndex = i;
    p->Spreads()[i]->Slots().push_back(std::move(slot));
  }
  return p;
}

inline TExportOptions Options(const QString& folder, TExportMode mode, bool cover, bool pdf) {
  TExportOptions o;
  o.Folder = folder;
  o.BaseName = QStringLiteral("Álbum");
  o.Mode = mode;
  o.Dpi = 300;
  o.Quality = 90;
  o.IncludeCover = cover;
  o.MakePdf = pdf;
  o.Spreads = {0, 1};
  return o;
}

// A cover of 400 x 300 pixels whose one photo was converted.
inline TSpreadRender FakeCover(const TAlbumProject&, int) {
  TSpreadRender r;
  r.Bitmap = QImage(400, 300, QImage::Format_RGB32);
  r.Bitmap.fill(qRgb(10, 120, 10));
  r.Ok = true;
  r.ColorNotes = QStringLiteral("  Capa  ICC \"Adobe RGB\" convertido para sRGB\r\n");
  return r;
}

// Every file of the folder, hidden ones included.
inline QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
