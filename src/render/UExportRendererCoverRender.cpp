// The cover at print resolution: its assets loaded at full size as they are
// painted, one at a time.

#include "model/UPictureProbe.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"
#include "platform/PictureFile.h"
#include "render/UExportRenderer.h"
#include "render/UGradientObject.h"

#include <QFileInfo>

#include <exception>
#include <map>
#include <set>

void TCoverAssetBag::Put(const QString& APath, QImage AGraphic) {
  FByFile.try_emplace(FIdentities.Identity(APath), std::move(AGraphic));
}

const QImage* TCoverAssetBag::Resolve(const QString& APath) const {
  const auto it = FByFile.find(FIdentities.Identity(APath));
  return it == FByFile.end() ? nullptr : &it->second;
}

TCoverProxyEvent TCoverAssetBag::Resolver() const {
  return [this](const QString& APath) { return Resolve(APath); };
}

namespace {

QString UnreadablePng(const QString& APath) { return QStringLiteral("PNG ilegível: ") + APath; }

QString PngFailure(const QString& why) { return QStringLiteral("falha ao decodificar PNG: ") + why; }

// A PNG at full size with its alpha channel; its size is checked before the
// pixels are allocated.
bool LoadPngWithAlpha(const QString& APath, QImage& AGraphic, QString& ANote, QString& AErr) {
  TPictureReader picture;
  QString why;
  if (!picture.Open(APath, "png", &why)) {
    AErr = PngFailure(why);
    return false;
  }
  QImageReader& reader = picture.Reader();
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  if (size.isValid() && std::int64_t(size.width()) * size.height() > MaxSpreadPixels) {
    AErr = UnreadablePng(APath);
    return false;
  }
  QImage img;
  if (!reader.read(&img)) {
    AErr = PngFailure(PictureReadErrorText(reader));
    return false;
  }
  if (img.width() < 1 || img.height() < 1) {
    AErr = UnreadablePng(APath);
    return false;
  }
  const QImage::Format format = img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  if (img.format() != format) img.convertTo(format);
  if (img.isNull()) {
    AErr = UnreadablePng(APath);
    return false;
  }
  AGraphic = std::move(img);
  ANote = QFileInfo(APath).fileName() + QStringLiteral(": PNG — alpha preservado (assumido sRGB)");
  return true;
}

QString BadCoverSize() { return QStringLiteral("Dimensões físicas / DPI inválidos para a capa."); }

// The notes of a loaded asset, one line ended by CR LF.
void AddNote(TSpreadRender& out, const QString& tag, const QString& note) {
  if (!note.isEmpty()) out.ColorNotes += tag + note + QStringLiteral("\r\n");
}

}  // namespace

bool LoadCoverAssetFull(const QString& APath, const TPhotoAdjustment* AAdj, bool AAllowAlpha,
                        TImageOrientationMode AOrientationMode, QImage& AGraphic, QString& ANote, QString& AErr) {
  AGraphic = QImage();
  ANote.clear();
  AErr.clear();
  if (const TPictureProbeResult kind = PhotoPathKind(APath); kind != pprOk) {
    AErr = PictureProbeReason({kind}) + QStringLiteral(": ") + APath;  // missing, or not a regular file
    return false;
  }
  if (AAllowAlpha && LowerCase(QFileInfo(APath).suffix()) == QLatin1String("png")) {
    try {
      if (LoadPngWithAlpha(APath, AGraphic, ANote, AErr)) return true;
    } catch (const std::exception& e) {
      AErr = PngFailure(QString::fromLocal8Bit(e.what()));
    }
    AGraphic = QImage();
    ANote.clear();
    return false;
  }
  return LoadOriginalBitmap(APath, AAdj, AOrientationMode, AGraphic, ANote, AErr);
}

namespace {

// The cover's assets loaded as they are painted: one full-size picture is
// held at a time, given up when an object with another file is painted. A
// file shared by several objects loads as its first object in list order
// needs it (a photo with its adjustment, or an image keeping its alpha).
class TCoverAssetLoader {
 public:
  TCoverAssetLoader(const TAlbumProject& AProject, TSpreadRender& AOut) : FProject(AProject), FOut(AOut) {
    for (const auto& object : AProject.Cover().Objects()) {
      const TCoverObject& O = *object;
      if (O.Visible && O.Kind != cokText && O.Kind != cokGradient && !O.FilePath.isEmpty())
        FFirstUser.try_emplace(O.FilePath, &O);
    }
  }
  // The first failure, or empty.
  const QString& Error() const { return FError; }

  const QImage* Resolve(const QString& APath) {
    if (!FError.isEmpty() || APath.isEmpty()) return nullptr;
    const auto user = FFirstUser.find(APath);
    if (user == FFirstUser.end()) return nullptr;
    // Another spelling of the held file is the held file.
    const QString identity = FileIdentity(APath);
    if (!FHeld.isNull() && (FHeldPath == APath || (!identity.isEmpty() && identity == FHeldIdentity)))
      return &FHeld;
    FHeld = QImage();
    FHeldPath.clear();
    const TCoverObject& O = *user->second;
    const TPhotoAdjustment* adj = O.Kind == cokPhoto ? FProject.AdjustmentOf(O.FilePath) : nullptr;
    QString note, err;
    if (!LoadCoverAssetFull(APath, adj, O.Kind == cokImage, FProject.ImageOrientationMode(), FHeld, note, err)) {
      FError = (O.Kind == cokPhoto ? QStringLiteral("Capa — foto: ") : QStringLiteral("Capa — imagem: ")) + err;
      return nullptr;
    }
    FHeldPath = APath;
    FHeldIdentity = identity;
    if (FNoted.insert(APath).second) AddNote(FOut, QStringLiteral("  Capa  "), note);
    return &FHeld;
  }

 private:
  const TAlbumProject& FProject;
  TSpreadRender& FOut;
  std::map<QString, const TCoverObject*> FFirstUser;
  std::set<QString> FNoted;
  QImage FHeld;
  QString FHeldPath, FHeldIdentity, FError;
};

}  // namespace

TSpreadRender RenderCover(const TAlbumProject* AProject, int ADpi) {
  TSpreadRender out;
  if (!AProject) {
    out.ErrorMsg = QStringLiteral("Projeto inválido.");
    return out;
  }
  const TAlbumCover& cover = AProject->Cover();
  if (!cover.Enabled) {
    out.ErrorMsg = QStringLiteral("O projeto não possui capa configurada.");
    return out;
  }
  const TCoverTemplate& tpl = cover.Template();
  const int outW = CmToPx(tpl.BoardWidthCm, ADpi), outH = CmToPx(tpl.BoardHeightCm, ADpi);
  if (outW < 1 || outH < 1 || std::int64_t(outW) * outH > MaxSpreadPixels) {
    out.ErrorMsg = BadCoverSize();
    return out;
  }
  const QRect board(0, 0, outW, outH);

  try {
    // What can be checked without loading a file comes first.
    for (const auto& object : cover.Objects()) {
      const TCoverObject& O = *object;
      int maskW = 0, maskH = 0;
      if (O.Visible && O.Kind != cokGradient && !O.MaskPng.isEmpty() && !VYXDecodeMask(O.MaskPng, maskW, maskH)) {
        out.ErrorMsg = QStringLiteral("Capa — objeto: máscara ilegível");
        return out;
      }
      if (!O.Visible || O.Kind == cokText || O.Kind == cokGradient || O.FilePath.isEmpty()) continue;
      // A picture is reduced or stretched to its whole box: a box beyond any
      // bitmap that can be allocated cannot show it.
      const QRect od = FractionRect(board, O.X, O.Y, O.W, O.H);
      if (std::int64_t(od.width()) * od.height() > MaxSpreadPixels) {
        out.ErrorMsg = BadCoverSize();
        return out;
      }
    }

    QImage bmp(outW, outH, QImage::Format_RGB32);
    if (bmp.isNull()) {
      out.ErrorMsg = BadCoverSize();
      return out;
    }
    {
      QImage background;
      QString note, err;
      const TCoverBackground& bg = cover.Background();
      if (!bg.ImagePath.isEmpty()) {
        if (!LoadCoverAssetFull(bg.ImagePath, nullptr, false, AProject->ImageOrientationMode(), background, note,
                                err)) {
          out.ErrorMsg = QStringLiteral("Capa — imagem de fundo: ") + err;
          return out;
        }
        AddNote(out, QStringLiteral("  Capa/fundo  "), note);
      }
      PaintCoverBackground(bmp, board, cover, background.isNull() ? nullptr : &background, true);
    }
    TCoverAssetLoader assets(*AProject, out);
    const TCoverProxyEvent resolve = [&assets](const QString& APath) { return assets.Resolve(APath); };
    for (const std::size_t index : CoverPaintOrder(cover))
      PaintCoverObject(bmp, board, cover, *cover.Objects()[index], resolve, TCoverFxLiveEvent(), true);
    if (!assets.Error().isEmpty()) {
      out.ErrorMsg = assets.Error();
      return out;
    }
    out.Bitmap = std::move(bmp);
    out.Ok = true;
  } catch (const std::exception& e) {
    out.Bitmap = QImage();
    out.Ok = false;
    out.ErrorMsg = QStringLiteral("Erro ao renderizar a capa: ") + QString::fromLocal8Bit(e.what());
  }
  return out;
}
