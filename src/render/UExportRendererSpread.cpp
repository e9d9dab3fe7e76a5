// Loading original photos and rendering a whole spread.

#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"
#include "platform/FileIdentity.h"
#include "platform/JpegDecoder.h"
#include "platform/PascalText.h"
#include "platform/Rounding.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"
#include "render/UGradientObject.h"
#include "render/UProxyDecode.h"
#include "render/USpreadObjectPaint.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace {

QString BadSizeError() { return QStringLiteral("Dimensões físicas/DPI inválidos para a lâmina."); }

QString UnreadableError(const QString& path) { return QStringLiteral("Foto original ilegível/vazia: ") + path; }

QString ReadFailure(const QString& path, const QString& why) {
  return QStringLiteral("Falha ao ler a foto original ") + path + QStringLiteral(": ") + why;
}

// A JPEG at full size in sRGB, upright when the mode asks for it; with
// AOrientationLeft given, the turn is left to the caller. AReuse decodes into
// ABmp's own buffer when it fits.
bool LoadOriginalJpeg(const QString& APath, TImageOrientationMode AMode, bool AReuse, QImage& ABmp,
                      int* AOrientationLeft, QString& ANote, QString& AErr) {
  TJpegDecodeOptions options;
  options.ScaleDenom = 1;
  options.Quality = jdqBest;
  options.ReuseImage = AReuse;
  bool decodeFailed = false;
  QString why;
  if (!DecodeJpegSRGB(APath, options, ABmp, ANote, why, &decodeFailed)) {
    if (!decodeFailed)
      AErr = why;  // the colour policy's own text
    else if (why == ImageTooLargeError() || why == QLatin1String("imagem vazia"))
      AErr = UnreadableError(APath);
    else
      AErr = ReadFailure(APath, why);
    return false;
  }
  if (ABmp.width() < 1 || ABmp.height() < 1) {
    AErr = UnreadableError(APath);
    return false;
  }
  if (AMode != iomExifCanonical) return true;
  const int orientation = ReadJpegEffectiveOrientation(APath);
  if (orientation == 1) return true;
  if (AOrientationLeft) {
    *AOrientationLeft = orientation;
    return true;
  }
  QImage upright = OrientBitmapByExif(ABmp, orientation);
  ABmp = QImage();  // freed before anything else is allocated
  if (upright.isNull() || upright.width() < 1 || upright.height() < 1) {
    AErr = QStringLiteral("Falha ao aplicar orientação EXIF: ") + APath;
    return false;
  }
  ABmp = std::move(upright);
  return true;
}

// Any other picture, drawn onto white; a carried profile goes through the
// colour policy, an untagged picture is taken as sRGB.
bool LoadOriginalPicture(const QString& APath, QImage& ABmp, QString& ANote, QString& AErr) {
  QByteArray profile;
  bool tooLarge = false;
  QString why;
  if (!DecodePictureOnWhite(APath, ABmp, profile, why, &tooLarge)) {
    AErr = tooLarge ? UnreadableError(APath) : ReadFailure(APath, why);
    return false;
  }
  if (ABmp.width() < 1 || ABmp.height() < 1) {
    AErr = UnreadableError(APath);
    return false;
  }
  if (!profile.isEmpty()) return ApplyColorPolicyToSRGB(ABmp, jicOk, profile, APath, ANote, AErr);
  const QFileInfo info(APath);
  const QString ext = info.suffix().isEmpty() ? QString() : u'.' + LowerCase(info.suffix());
  ANote = info.fileName() + QStringLiteral(": ") + ext + QStringLiteral(" — sem gestão de cor (assumido sRGB)");
  return true;
}

}  // namespace

QRect FractionRect(const QRect& P, double x, double y, double w, double h) {
  const double pw = P.width(), ph = P.height();
  const auto edge = [](int origin, double v) {
    constexpr std::int64_t kLimit = std::int64_t(1) << 29;
    return int(std::clamp<std::int64_t>(origin + RoundHalfEven(v), -kLimit, kLimit));
  };
  const int l = edge(P.x(), pw * x), t = edge(P.y(), ph * y);
  const int r = edge(P.x(), pw * (x + w)), b = edge(P.y(), ph * (y + h));
  return QRect(l, t, r - l, b - t);
}

namespace {

QString Located(int spread, int slot, const QString& text) {
  return QStringLiteral("Lâmina %1, quadro %2: %3").arg(spread + 1).arg(slot + 1).arg(text);
}

// The linear part of an orientation's map of stored to oriented pixels.
std::array<int, 4> TurnMatrix(int AOrientation) {
  const TOrientationMapping m = OrientationMapping(AOrientation, 2, 2);
  return {m.XfromX, m.XfromY, m.YfromX, m.YfromY};
}

// The orientation that makes a picture upright by AOrientation and then turns
// it AQuarterTurns times clockwise.
int TurnedOrientation(int AOrientation, int AQuarterTurns) {
  std::array<int, 4> t = TurnMatrix(AOrientation);
  for (int k = ((AQuarterTurns % 4) + 4) % 4; k > 0; --k) t = {-t[2], -t[3], t[0], t[1]};  // (x, y) -> (-y, x)
  for (int o = 1; o <= 8; ++o)
    if (TurnMatrix(o) == t) return o;
  return AOrientation;
}

// Sets APart to the part ARect of APhoto turned by AOrientation (ARect in
// turned coordinates), taken from the stored pixels without turning the rest
// and into APart's own buffer when it fits; false when it cannot be allocated.
bool OrientedPart(const QImage& APhoto, int AOrientation, const QRect& ARect, QImage& APart) {
  const TOrientationMapping m = OrientationMapping(AOrientation, APhoto.width(), APhoto.height());
  // The map's linear part is a signed permutation: its inverse is its transpose.
  const auto stored = [&m](int ox, int oy) {
    ox -= m.X0;
    oy -= m.Y0;
    return QPoint(m.XfromX * ox + m.YfromX * oy, m.XfromY * ox + m.YfromY * oy);
  };
  const QPoint a = stored(ARect.left(), ARect.top()), b = stored(ARect.right(), ARect.bottom());
  const QRect part(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                   QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  if (APhoto.depth() != 32 || !APhoto.rect().contains(part)) {
    APart = OrientBitmapByExif(APhoto, AOrientation).copy(ARect);
    return !APart.isNull();
  }
  const QImage view(APhoto.constScanLine(part.y()) + 4 * qsizetype(part.x()), part.width(), part.height(),
                    APhoto.bytesPerLine(), APhoto.format());
  return OrientBitmapByExifInto(view, AOrientation, APart);
}

// One photo frame; false with ErrorMsg set when its photo cannot be loaded.
bool RenderSlot(QImage& bmp, const TAlbumProject& project, int spreadIndex, int slotIndex, const TPhotoSlot& slot,
                TRenderBuffers& buffers, TSpreadRender& out) {
  const int outW = bmp.width();
  const QRect r = FractionRect(bmp.rect(), slot.X, slot.Y, slot.Width, slot.Height);
  if (r.width() < 1 || r.height() < 1) return true;
  const bool rotated = std::fabs(slot.RotationDeg) > 0.05;

  if (slot.PhotoIndex >= 0 && slot.PhotoIndex < project.PhotoFiles().size()) {
    // The photo is reduced to the whole frame before it is drawn: a frame
    // beyond any bitmap that can be allocated cannot show it.
    if (std::int64_t(r.width()) * r.height() > MaxSpreadPixels) {
      out.ErrorMsg = Located(spreadIndex, slotIndex, BadSizeError());
      return false;
    }
    const QString path = project.PhotoFiles().at(slot.PhotoIndex);
    QImage& photo = buffers.Photo;
    QString note, err;
    int orientation = 1;
    if (!LoadOriginalBitmap(path, project.AdjustmentOf(path), project.ImageOrientationMode(), photo, note, err,
                            &orientation)) {
      out.ErrorMsg = Located(spreadIndex, slotIndex, err);
      return false;
    }
    if (!note.isEmpty())
      out.ColorNotes += QStringLiteral("  L%1/Q%2  %3\r\n").arg(spreadIndex + 1).arg(slotIndex + 1).arg(note);
    // The EXIF turn and the frame's own quarter turns are applied to the
    // shown part only.
    orientation = TurnedOrientation(orientation, slot.PhotoRotationDeg / 90);
    const bool swap = ExifOrientationSwapsAxes(orientation);
    const QRect src = SlotSourceCrop(swap ? photo.height() : photo.width(), swap ? photo.width() : photo.height(),
                                     r.width(), r.height(), slot.PhotoZoom, slot.PhotoOffsetX, slot.PhotoOffsetY);
    const bool turned = orientation != 1;
    if (turned) {
      if (!OrientedPart(photo, orientation, src, buffers.Part)) {
        out.ErrorMsg = Located(spreadIndex, slotIndex, QStringLiteral("Falha ao aplicar orientação EXIF: ") + path);
        return false;
      }
    }
    QPainter painter(&bmp);
    const TRotState rot = rotated ? PushRotation(&painter, r, slot.RotationDeg) : TRotState{};
    PaintStraightenedBitmap(&painter, r, turned ? buffers.Part : photo, turned ? buffers.Part.rect() : src,
                            slot.FlipH, slot.FlipV, slot.PhotoStraightenDeg, true);
    PopRotation(rot);
  }

  if (slot.BorderWidthMm > 0) {
    QPainter painter(&bmp);
    const TRotState rot = rotated ? PushRotation(&painter, r, slot.RotationDeg) : TRotState{};
    const int borderPx =
        std::max(1, RoundToInt(outW * slot.BorderWidthMm / (project.SpreadWidthCm() * 10)));
    DrawSlotFrame(&painter, r, borderPx, slot.BorderColor);
    PopRotation(rot);
  }
  return true;
}

}  // namespace

bool LoadOriginalBitmap(const QString& APath, const TPhotoAdjustment* AAdj, TImageOrientationMode AOrientationMode,
                        QImage& ABmp, QString& ANote, QString& AErr, int* AOrientationLeft) {
  if (AOrientationLeft)
    *AOrientationLeft = 1;
  else
    ABmp = QImage();
  ANote.clear();
  AErr.clear();
  if (!QFileInfo(APath).isFile()) {
    AErr = QStringLiteral("Foto original não encontrada: ") + APath;
    return false;
  }
  try {
    // Adjustments see the upright photo: with one active, the photo is turned here.
    int* const left = HasActiveAdjustments(AAdj) ? nullptr : AOrientationLeft;
    const bool ok = IsJpegFileName(APath) ? LoadOriginalJpeg(APath, AOrientationMode, AOrientationLeft != nullptr,
                                                             ABmp, left, ANote, AErr)
                                          : LoadOriginalPicture(APath, ABmp, ANote, AErr);
    if (!ok) {
      ABmp = QImage();
      if (AOrientationLeft) *AOrientationLeft = 1;
      return false;
    }
    if (HasActiveAdjustments(AAdj)) ApplyPhotoAdjustments(&ABmp, AAdj);
    return true;
  } catch (const std::exception& e) {
    ABmp = QImage();
    if (AOrientationLeft) *AOrientationLeft = 1;
    ANote.clear();
    AErr = ReadFailure(APath, QString::fromLocal8Bit(e.what()));
    return false;
  }
}

bool RenderBackgroundImage(QImage& ABmp, const TAlbumSpread& ASpread, int outW, int outH, int mid,
                           TImageOrientationMode AOrientationMode, QString& AErr) {
  QImage image;
  QString note;
  if (!LoadOriginalBitmap(ASpread.BackgroundImageFile, nullptr, AOrientationMode, image, note, AErr)) return false;
  QRect target;
  switch (ASpread.BackgroundImageScope) {
    case 0: target = QRect(0, 0, mid, outH); break;
    case 1: target = QRect(mid, 0, outW - mid, outH); break;
    default: target = QRect(0, 0, outW, outH); break;
  }
  if (target.width() < 1 || target.height() < 1 || image.width() < 1 || image.height() < 1) return true;
  const QRect src = SlotSourceCrop(image.width(), image.height(), target.width(), target.height(),
                                   ASpread.BackgroundImageZoom, ASpread.BackgroundImageOffsetX,
                                   ASpread.BackgroundImageOffsetY);
  QPainter painter(&ABmp);
  PaintStraightenedBitmap(&painter, target, image, src, false, false, 0, true);
  return true;
}

bool RenderSpreadObject(QImage& ABmp, const QRect& APage, const TSpreadObject* AObj, double AUnitWidthCm,
                        int ARefDpi, QString* AErr, TObjectPictureHold* AHold) {
  const auto fail = [AErr](const QString& AText) {
    if (AErr) *AErr = AText;
    return false;
  };
  if (!AObj || !AObj->Visible || APage.width() <= 0 || APage.height() <= 0) return true;
  TSpreadObjectPixels pixels;
  TMaskPlane mask;
  if ((AObj->Kind == sokImage || AObj->Kind == sokText) && !AObj->MaskPng.isEmpty()) {
    mask = VYXDecodeMask(AObj->MaskPng, pixels.MaskW, pixels.MaskH);
    if (!mask) return fail(QStringLiteral("máscara ilegível"));
    pixels.Mask = mask.get();
  }
  QImage graphic;
  if (AObj->Kind == sokImage) {
    if (AObj->FilePath.isEmpty()) return true;
    QString err;
    // No larger than the object's box on the page: the compositor samples it there.
    const QSize box = FractionRect(APage, AObj->X, AObj->Y, AObj->W, AObj->H).size();
    const QString identity = AHold ? FileIdentity(AObj->FilePath) : QString();
    if (AHold && !identity.isEmpty() && AHold->Identity == identity && AHold->Size == box) {
      pixels.Picture = &AHold->Picture;
    } else {
      if (!DecodeAssetWithin(AObj->FilePath, box, graphic, err)) return fail(err);
      if (graphic.isNull()) return fail(QStringLiteral("Imagem ilegível: ") + AObj->FilePath);
      pixels.Picture = &graphic;
      if (AHold) {
        *AHold = {identity, box, std::move(graphic)};
        pixels.Picture = &AHold->Picture;
      }
    }
  }
  PaintSpreadObjectPixels(ABmp, APage, *AObj, pixels, AUnitWidthCm, ARefDpi);
  return true;
}

TSpreadRender RenderSpread(const TAlbumProject* AProject, int ASpreadIndex, int ADpi, TRenderBuffers* ABuffers) {
  TSpreadRender out;
  if (!AProject || ASpreadIndex < 0 || ASpreadIndex >= AProject->SpreadCount() ||
      ASpreadIndex >= int(AProject->Spreads().size())) {
    out.ErrorMsg = QStringLiteral("Lâmina inválida.");
    return out;
  }
  const TAlbumSpread& spread = *AProject->Spreads()[ASpreadIndex];
  const int outW = CmToPx(AProject->SpreadWidthCm(), ADpi);
  const int outH = CmToPx(AProject->SpreadHeightCm(), ADpi);
  const QString badSize = BadSizeError();
  if (outW < 1 || outH < 1 || std::int64_t(outW) * outH > MaxSpreadPixels) {
    out.ErrorMsg = badSize;
    return out;
  }

  try {
    // Both page colours cover the whole canvas, so a kept one needs no clearing.
    QImage bmp;
    if (ABuffers && ABuffers->Canvas.size() == QSize(outW, outH) &&
        ABuffers->Canvas.format() == QImage::Format_RGB32 && ABuffers->Canvas.isDetached())
      bmp = std::move(ABuffers->Canvas);
    else if (ABuffers)
      ABuffers->Canvas = QImage();
    if (bmp.isNull()) bmp = QImage(outW, outH, QImage::Format_RGB32);
    if (bmp.isNull()) {
      out.ErrorMsg = badSize;
      return out;
    }
    const int mid = outW / 2;
    {
      QPainter painter(&bmp);
      painter.fillRect(QRect(0, 0, mid, outH), ToQColor(spread.LeftBackgroundColor));
      painter.fillRect(QRect(mid, 0, outW - mid, outH), ToQColor(spread.RightBackgroundColor));
    }
    if (!spread.BackgroundImageFile.isEmpty() &&
        !RenderBackgroundImage(bmp, spread, outW, outH, mid, AProject->ImageOrientationMode(), out.ErrorMsg))
      return out;

    const QRect page(0, 0, outW, outH);
    TRenderBuffers ownBuffers;
    TRenderBuffers& buffers = ABuffers ? *ABuffers : ownBuffers;
    TObjectPictureHold picture;
    for (const TSpreadDrawItem& item : BuildSpreadDrawOrder(&spread)) {
      if (item.IsObject) {
        QString err;
        if (!RenderSpreadObject(bmp, page, spread.Objects()[item.Index].get(), AProject->SpreadWidthCm(),
                                AProject->Dpi(), &err, &picture)) {
          out.ErrorMsg = QStringLiteral("Lâmina %1, objeto %2: %3").arg(ASpreadIndex + 1).arg(item.Index + 1).arg(err);
          return out;
        }
      } else if (!RenderSlot(bmp, *AProject, ASpreadIndex, item.Index, *spread.Slots()[item.Index], buffers,
                                    out)) {
        return out;
      }
    }
    out.Bitmap = std::move(bmp);
    out.Ok = true;
  } catch (const std::exception& e) {
    out.Bitmap = QImage();
    out.Ok = false;
    out.ErrorMsg = QStringLiteral("Erro ao renderizar a lâmina %1: %2").arg(ASpreadIndex + 1).arg(
        QString::fromLocal8Bit(e.what()));
  }
  return out;
}
