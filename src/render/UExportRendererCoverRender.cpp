// The cover at print resolution: its assets loaded once at full size, then
// painted by the cover surface.

#include "platform/PascalText.h"
#include "platform/PictureFile.h"
#include "render/UExportRenderer.h"
#include "render/UGradientObject.h"

#include <QFileInfo>

#include <exception>

void TCoverAssetBag::Put(const QString& APath, QImage AGraphic) {
  if (Contains(APath)) return;
  FMap.emplace_back(APath, std::move(AGraphic));
}

const QImage* TCoverAssetBag::Resolve(const QString& APath) const {
  for (const auto& entry : FMap)
    if (SamePath(entry.first, APath)) return &entry.second;
  return nullptr;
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
    AErr = PngFailure(reader.errorString());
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
  if (APath.isEmpty() || !QFileInfo(APath).isFile()) {
    AErr = QStringLiteral("arquivo não encontrado: ") + APath;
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
  const TImageOrientationMode mode = AProject->ImageOrientationMode();

  try {
    TCoverAssetBag bag;
    QImage background;
    QString note, err;
    const TCoverBackground& bg = cover.Background();
    if (!bg.ImagePath.isEmpty()) {
      if (!LoadCoverAssetFull(bg.ImagePath, nullptr, false, mode, background, note, err)) {
        out.ErrorMsg = QStringLiteral("Capa — imagem de fundo: ") + err;
        return out;
      }
      AddNote(out, QStringLiteral("  Capa/fundo  "), note);
    }
    for (const auto& object : cover.Objects()) {
      const TCoverObject& O = *object;
      int maskW = 0, maskH = 0;
      if (O.Visible && O.Kind != cokGradient && !O.MaskPng.isEmpty() && !VYXDecodeMask(O.MaskPng, maskW, maskH)) {
        out.ErrorMsg = QStringLiteral("Capa — objeto: máscara ilegível");
        return out;
      }
      if (!O.Visible || O.Kind == cokText || O.Kind == cokGradient || O.FilePath.isEmpty() ||
          bag.Contains(O.FilePath))
        continue;
      // A picture is reduced or stretched to its whole box: a box beyond any
      // bitmap that can be allocated cannot show it.
      const QRect od = FractionRect(board, O.X, O.Y, O.W, O.H);
      if (std::int64_t(od.width()) * od.height() > MaxSpreadPixels) {
        out.ErrorMsg = BadCoverSize();
        return out;
      }
      QImage graphic;
      const TPhotoAdjustment* adj = O.Kind == cokPhoto ? AProject->AdjustmentOf(O.FilePath) : nullptr;
      if (!LoadCoverAssetFull(O.FilePath, adj, O.Kind == cokImage, mode, graphic, note, err)) {
        out.ErrorMsg = (O.Kind == cokPhoto ? QStringLiteral("Capa — foto: ") : QStringLiteral("Capa — imagem: ")) + err;
        return out;
      }
      bag.Put(O.FilePath, std::move(graphic));
      AddNote(out, QStringLiteral("  Capa  "), note);
    }

    QImage bmp(outW, outH, QImage::Format_RGB32);
    if (bmp.isNull()) {
      out.ErrorMsg = BadCoverSize();
      return out;
    }
    PaintCoverSurface(bmp, board, &cover, background.isNull() ? nullptr : &background, bag.Resolver(),
                      TCoverFxLiveEvent(), true);
    out.Bitmap = std::move(bmp);
    out.Ok = true;
  } catch (const std::exception& e) {
    out.Bitmap = QImage();
    out.Ok = false;
    out.ErrorMsg = QStringLiteral("Erro ao renderizar a capa: ") + QString::fromLocal8Bit(e.what());
  }
  return out;
}
