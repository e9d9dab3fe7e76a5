// Loading original photos and rendering a whole spread.

#include "model/UImageHeader.h"
#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"
#include "model/UObjectNames.h"
#include "model/UPictureProbe.h"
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
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Used for an invalid spread size, for a frame whose pixel count exceeds MaxSpreadPixels and for a
// canvas that cannot be allocated.
QString BadSizeError() { return QStringLiteral("Dimensões físicas/DPI inválidos para a lâmina."); }

QString UnreadableError(const QString& path) { return QStringLiteral("Foto original ilegível/vazia: ") + path; }

// The decoder's or probe's own reason follows the path after a colon.
QString ReadFailure(const QString& path, const QString& why) {
  return QStringLiteral("Falha ao ler a foto original ") + path + QStringLiteral(": ") + why;
}

// A JPEG at full size in sRGB, upright when the mode asks for it; with
// AOrientationLeft given, the turn is left to the caller. With ABuffers its
// bytes and pixels go into their blocks.
bool LoadOriginalJpeg(const QString& APath, TImageOrientationMode AMode, TRenderBuffers* ABuffers, QImage& ABmp,
                      int* AOrientationLeft, QString& ANote, QString& AErr) {
  // ScaleDenom 1 decodes at full size. With buffers given, the decoder writes its pixels into
  // Photo and the file's bytes into FileBytes, so ABmp may lie over ABuffers->Photo.
  TJpegDecodeOptions options;
  options.ScaleDenom = 1;
  options.Quality = jdqBest;
  if (ABuffers) {
    options.Pixels = &ABuffers->Photo;
    options.FileBytes = &ABuffers->FileBytes;
  }
  bool decodeFailed = false;
  QString why;
  // decodeFailed false means decoding succeeded but the colour policy refused, and its text is
  // kept as it is. A too-large or empty image is reported as unreadable, and any other decode
  // failure as a read failure with the reason.
  if (!DecodeJpegSRGB(APath, options, ABmp, ANote, why, &decodeFailed)) {
    if (!decodeFailed)
      AErr = why;  // the colour policy's own text
    else if (why == ImageTooLargeError() || why == QLatin1String("imagem vazia"))
      AErr = UnreadableError(APath);
    else
      AErr = ReadFailure(APath, why);
    return false;
  }
  // A decoder that succeeds with a zero-sized picture is treated as unreadable too.
  if (ABmp.width() < 1 || ABmp.height() < 1) {
    AErr = UnreadableError(APath);
    return false;
  }
  // EXIF is honoured only in iomExifCanonical mode, and orientation 1 is already upright.
  if (AMode != iomExifCanonical) return true;
  const int orientation = ReadJpegEffectiveOrientation(APath);
  if (orientation == 1) return true;
  // The stored-orientation pixels are returned as they are, with the EXIF value handed back, so
  // the caller applies the turn itself.
  if (AOrientationLeft) {
    *AOrientationLeft = orientation;
    return true;
  }
  QImage upright = OrientBitmapByExif(ABmp, orientation);
  // On the failure below, ABmp is left null, so the caller never sees a half-oriented picture.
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
  // DecodePictureOnWhite fills profile with any embedded colour profile. tooLarge separates
  // size-limit refusals (reported as unreadable) from other read errors.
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
  // With a profile, conversion, note and error are left to ApplyColorPolicyToSRGB, and its result
  // is returned.
  if (!profile.isEmpty()) return ApplyColorPolicyToSRGB(ABmp, jicOk, profile, APath, ANote, AErr);
  const QFileInfo info(APath);
  // For example, "beach.PNG" gives ext ".png", and the note begins "beach.PNG: .png". A name
  // without a suffix gives an empty ext.
  const QString ext = info.suffix().isEmpty() ? QString() : u'.' + LowerCase(info.suffix());
  ANote = info.fileName() + QStringLiteral(": ") + ext + QStringLiteral(" — sem gestão de cor (assumido sRGB)");
  return true;
}

}  // namespace

// Each edge is rounded on its own (half to even) from the fraction's start and end, so frames
// sharing a fraction edge meet without a gap or overlap. For example, width 1000 with x 0.25 and w
// 0.5 gives left 250 and right 750. Clamping to ±2^29 keeps r - l and b - t within int even for
// absurd fractions.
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

// A negative index, or one past the project's photo list, means the frame shows no photo; only its
// border is drawn.
bool SlotShowsPhoto(const TAlbumProject& project, const TPhotoSlot& slot) {
  return slot.PhotoIndex >= 0 && slot.PhotoIndex < project.PhotoFiles().size();
}

namespace {

QString Located(int spread, int slot, const QString& text) {
  // Spread and frame numbers are shown counting from one.
  return QStringLiteral("Lâmina %1, quadro %2: %3").arg(spread + 1).arg(slot + 1).arg(text);
}

TPhotoFraming SlotFraming(const TPhotoSlot& slot) {
  TPhotoFraming f;
  f.Zoom = slot.PhotoZoom;
  f.OffsetX = slot.PhotoOffsetX;
  f.OffsetY = slot.PhotoOffsetY;
  // Only whole quarter turns count: 90 gives 1, 270 gives 3, -90 gives -1, and 45 gives 0.
  f.QuarterTurns = slot.PhotoRotationDeg / 90;
  f.FlipH = slot.FlipH;
  f.FlipV = slot.FlipV;
  f.StraightenDeg = slot.PhotoStraightenDeg;
  return f;
}

// One photo frame; false with ErrorMsg set when its photo cannot be loaded.
bool RenderSlot(QImage& bmp, const TAlbumProject& project, int spreadIndex, int slotIndex, const TPhotoSlot& slot,
                TRenderBuffers& buffers, TSpreadRender& out) {
  // The spread's pixel width, used below to turn the border's millimetres into pixels.
  const int outW = bmp.width();
  const QRect r = FractionRect(bmp.rect(), slot.X, slot.Y, slot.Width, slot.Height);
  // A frame that rounds to nothing is skipped without error.
  if (r.width() < 1 || r.height() < 1) return true;
  // The same 0.05-degree threshold PushRotation uses, so the photo and its border are turned or
  // not together.
  const bool rotated = std::fabs(slot.RotationDeg) > 0.05;

  if (SlotShowsPhoto(project, slot)) {
    // The photo is reduced to the whole frame before it is drawn: a frame
    // beyond any bitmap that can be allocated cannot show it.
    if (std::int64_t(r.width()) * r.height() > MaxSpreadPixels) {
      out.ErrorMsg = Located(spreadIndex, slotIndex, BadSizeError());
      return false;
    }
    const QString path = project.PhotoFiles().at(slot.PhotoIndex);
    QString note, err;
    // This painter ends with the if block, before the border's painter opens, so only one painter
    // is ever active on bmp.
    QPainter painter(&bmp);
    // The turn is about the frame's centre. A default TRotState has Applied false, so PopRotation
    // does nothing for it.
    const TRotState rot = rotated ? PushRotation(&painter, r, slot.RotationDeg) : TRotState{};
    const bool drawn = DrawPhotoFile(painter, r, path, project.AdjustmentOf(path), project.ImageOrientationMode(),
                                     SlotFraming(slot), buffers, note, err);
    PopRotation(rot);
    // The colour note is dropped when drawing fails; only the located error is reported.
    if (!drawn) {
      out.ErrorMsg = Located(spreadIndex, slotIndex, err);
      return false;
    }
    // For spread index 1 and slot 2 the line reads "  L2/Q3  " followed by the note.
    if (!note.isEmpty())
      out.ColorNotes += QStringLiteral("  L%1/Q%2  %3\r\n").arg(spreadIndex + 1).arg(slotIndex + 1).arg(note);
  }

  if (slot.BorderWidthMm > 0) {
    QPainter painter(&bmp);
    const TRotState rot = rotated ? PushRotation(&painter, r, slot.RotationDeg) : TRotState{};
    // Pixels per millimetre are outW over the spread's width in millimetres. For example, 6000 px
    // over 60 cm is 10 px/mm, so 0.5 mm gives 5 px, never less than 1.
    const int borderPx =
        std::max(1, RoundToInt(outW * slot.BorderWidthMm / (project.SpreadWidthCm() * 10)));
    DrawSlotFrame(&painter, r, borderPx, slot.BorderColor);
    PopRotation(rot);
  }
  return true;
}

// The target of the spread's background image: left page, right page or the
// whole spread.
QRect BackgroundTarget(const TAlbumSpread& ASpread, int outW, int outH, int mid) {
  // Scope 0 is the left page and 1 the right; any other value means the whole spread. mid is outW
  // / 2, so with 1001 px the left page is 500 wide and the right 501.
  switch (ASpread.BackgroundImageScope) {
    case 0: return QRect(0, 0, mid, outH);
    case 1: return QRect(mid, 0, outW - mid, outH);
    default: return QRect(0, 0, outW, outH);
  }
}

// A background takes only zoom and offsets; it is never turned, mirrored or straightened.
TPhotoFraming BackgroundFraming(const TAlbumSpread& ASpread) {
  TPhotoFraming f;
  f.Zoom = ASpread.BackgroundImageZoom;
  f.OffsetX = ASpread.BackgroundImageOffsetX;
  f.OffsetY = ASpread.BackgroundImageOffsetY;
  return f;
}

// Fills the page colours where nothing drawn later covers the canvas whole:
// the background image's target and the photos of unrotated frames are
// copied over every pixel of their rectangles.
void FillPageColours(QImage& bmp, const TAlbumProject& project, const TAlbumSpread& spread) {
  const int outW = bmp.width(), outH = bmp.height(), mid = outW / 2;
  // Starts from the whole canvas and removes what will be overwritten. A turned frame does not
  // cover its rectangle, so the page colour stays under it.
  QRegion open(bmp.rect());
  // The background's target is removed whenever a file is named. If that image then fails,
  // RenderSpread returns the error without a bitmap.
  if (!spread.BackgroundImageFile.isEmpty()) open -= BackgroundTarget(spread, outW, outH, mid);
  for (const auto& slot : spread.Slots())
    if (SlotShowsPhoto(project, *slot) && std::fabs(slot->RotationDeg) <= 0.05)
      open -= FractionRect(bmp.rect(), slot->X, slot->Y, slot->Width, slot->Height) & bmp.rect();
  QPainter painter(&bmp);
  const QRect left(0, 0, mid, outH), right(mid, 0, outW - mid, outH);
  // Each rectangle of the region is split at mid, so each page gets its own colour.
  for (const QRect& part : open) {
    if (const QRect l = part & left; !l.isEmpty()) painter.fillRect(l, ToQColor(spread.LeftBackgroundColor));
    if (const QRect rr = part & right; !rr.isEmpty()) painter.fillRect(rr, ToQColor(spread.RightBackgroundColor));
  }
}

}  // namespace

bool LoadOriginalBitmap(const QString& APath, const TPhotoAdjustment* AAdj, TImageOrientationMode AOrientationMode,
                        QImage& ABmp, QString& ANote, QString& AErr, int* AOrientationLeft, TRenderBuffers* ABuffers) {
  // Outputs are reset first, so every failure path leaves a null image and an upright orientation.
  if (AOrientationLeft) *AOrientationLeft = 1;
  ABmp = QImage();
  ANote.clear();
  AErr.clear();
  // Any probe result other than pprNotRegular is reported as not found.
  if (const TPictureProbeResult kind = PhotoPathKind(APath); kind != pprOk) {
    AErr = (kind == pprNotRegular ? QStringLiteral("Foto original não é um arquivo de foto: ")
                                  : QStringLiteral("Foto original não encontrada: ")) +
           APath;
    return false;
  }
  try {
    // Adjustments see the upright photo: with one active, the photo is turned here.
    int* const left = HasActiveAdjustments(AAdj) ? nullptr : AOrientationLeft;
    // The loader is chosen by file name, not by content.
    const bool ok = IsJpegFileName(APath)
                        ? LoadOriginalJpeg(APath, AOrientationMode, ABuffers, ABmp, left, ANote, AErr)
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
                           TImageOrientationMode AOrientationMode, QString& AErr, TRenderBuffers* ABuffers) {
  // Without caller buffers, blocks are made for this call alone and released when it returns.
  TRenderBuffers ownBuffers;
  TRenderBuffers& buffers = ABuffers ? *ABuffers : ownBuffers;
  const QRect target = BackgroundTarget(ASpread, outW, outH, mid);
  QString note;
  if (target.width() < 1 || target.height() < 1) {
    // Nothing to draw, but an image that cannot be loaded still fails.
    QImage image;
    // No buffers are passed, and the loaded image is discarded; only success or the error matters
    // here.
    return LoadOriginalBitmap(ASpread.BackgroundImageFile, nullptr, AOrientationMode, image, note, AErr);
  }
  QPainter painter(&ABmp);
  // No photo adjustment is applied to a background.
  return DrawPhotoFile(painter, target, ASpread.BackgroundImageFile, nullptr, AOrientationMode,
                       BackgroundFraming(ASpread), buffers, note, AErr);
}

bool RenderSpreadObject(QImage& ABmp, const QRect& APage, const TSpreadObject* AObj, double AUnitWidthCm,
                        int ARefDpi, QString* AErr, TObjectPictureHold* AHold) {
  const auto fail = [AErr](const QString& AText) {
    if (AErr) *AErr = AText;
    return false;
  };
  // A null or hidden object, or an empty page, succeeds with nothing drawn.
  if (!AObj || !AObj->Visible || APage.width() <= 0 || APage.height() <= 0) return true;
  TSpreadObjectPixels pixels;
  TMaskPlane mask;
  // Masks apply only to image and text objects. mask owns the plane and pixels.Mask only points at
  // it, so both stay local until painting ends.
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
    // The held picture is reused only for the same file identity at the same box size. An empty
    // identity never matches.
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
  // Both the project's spread count and the actual list are checked, so neither can be indexed
  // past its end.
  if (!AProject || ASpreadIndex < 0 || ASpreadIndex >= AProject->SpreadCount() ||
      ASpreadIndex >= int(AProject->Spreads().size())) {
    out.ErrorMsg = QStringLiteral("Lâmina inválida.");
    return out;
  }
  const TAlbumSpread& spread = *AProject->Spreads()[ASpreadIndex];
  const int outW = CmToPx(AProject->SpreadWidthCm(), ADpi);
  const int outH = CmToPx(AProject->SpreadHeightCm(), ADpi);
  const QString badSize = BadSizeError();
  // The product is taken in 64 bits so that a huge size cannot overflow before the limit check.
  if (outW < 1 || outH < 1 || std::int64_t(outW) * outH > MaxSpreadPixels) {
    out.ErrorMsg = badSize;
    return out;
  }

  try {
    TRenderBuffers ownBuffers;
    TRenderBuffers& buffers = ABuffers ? *ABuffers : ownBuffers;
    // With caller buffers, the canvas lies over buffers.Canvas, so the returned Bitmap shares that
    // block until the next render with the same buffers.
    QImage bmp = ABuffers ? buffers.Canvas.Image(outW, outH) : QImage(outW, outH, QImage::Format_RGB32);
    if (bmp.isNull()) {
      out.ErrorMsg = badSize;
      return out;
    }
    const int mid = outW / 2;
    // Page colours come first, then the background image, then frames and objects in
    // BuildSpreadDrawOrder's order, each drawn over what came before.
    FillPageColours(bmp, *AProject, spread);
    if (!spread.BackgroundImageFile.isEmpty() &&
        !RenderBackgroundImage(bmp, spread, outW, outH, mid, AProject->ImageOrientationMode(), out.ErrorMsg,
                               &buffers))
      return out;

    const QRect page(0, 0, outW, outH);
    // The hold lives across the loop, so later objects showing the same file at the same box size
    // reuse the decoded picture.
    TObjectPictureHold picture;
    for (const TSpreadDrawItem& item : BuildSpreadDrawOrder(&spread)) {
      if (item.IsObject) {
        QString err;
        // The object is drawn with the project's own Dpi as reference, while the canvas is at
        // ADpi.
        if (!RenderSpreadObject(bmp, page, spread.Objects()[item.Index].get(), AProject->SpreadWidthCm(),
                                AProject->Dpi(), &err, &picture)) {
          out.ErrorMsg = QStringLiteral("Lâmina %1, ").arg(ASpreadIndex + 1) +
                         ObjectNamed(*spread.Objects()[item.Index]) + QStringLiteral(": ") + err;
          return out;
        }
      } else if (!RenderSlot(bmp, *AProject, ASpreadIndex, item.Index, *spread.Slots()[item.Index], buffers,
                                    out)) {
        return out;
      }
    }
    // Reached only when every item has drawn; any earlier return leaves Ok false and Bitmap null.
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

// Taken field by field, so the result bounds each buffer separately and may exceed what any single
// spread uses at once.
void TSpreadMemory::Max(const TSpreadMemory& AOther) {
  Canvas = std::max(Canvas, AOther.Canvas);
  Photos.Max(AOther.Photos);
  Objects = std::max(Objects, AOther.Objects);
  Writer = std::max(Writer, AOther.Writer);
}

namespace {

// About what drawing an object takes besides the canvas: its layer, alpha and
// effect planes over its box, and for an image the decoded picture (a JPEG at
// half size on its way to a proxy of at most 1,500 pixels, a PNG whole).
// AKept gets what the object's picture takes while it is kept for the next
// object (a PNG reduced to its box on the page).
std::int64_t ObjectMemory(const TSpreadObject& AObj, const QRect& APage, std::int64_t& AKept) {
  // box is the part on the page, which sizes the planes; full is the unclipped box that a kept PNG
  // is reduced to.
  const QRect full = FractionRect(APage, AObj.X, AObj.Y, AObj.W, AObj.H), box = full & APage;
  std::int64_t bytes = std::int64_t(8) * box.width() * box.height();
  AKept = 0;
  int w = 0, h = 0;
  if (AObj.Kind == sokImage && ReadImageDimensions(AObj.FilePath, w, h)) {
    // For example, a 4000x3000 JPEG counts 12,000,000 at half size plus a 9,000,000 proxy, and
    // keeps min(12,000,000, 9,000,000) = 9,000,000. A PNG counts its 48,000,000 whole and keeps
    // the smaller of that and its box.
    const std::int64_t whole = std::int64_t(4) * w * h, proxy = std::int64_t(4) * 1500 * 1500;
    const bool jpeg = IsJpegFileName(AObj.FilePath);
    bytes += jpeg ? whole / 4 + proxy : whole;
    AKept = jpeg ? std::min(whole / 4, proxy) : std::min(whole, std::int64_t(4) * full.width() * full.height());
  }
  return bytes;
}

}  // namespace

TSpreadMemory SpreadRenderMemory(const TAlbumProject& AProject, int ASpreadIndex, int ADpi) {
  TSpreadMemory m;
  if (ASpreadIndex < 0 || ASpreadIndex >= AProject.SpreadCount() || ASpreadIndex >= int(AProject.Spreads().size()))
    return m;
  // Same pixel size as RenderSpread, but without the MaxSpreadPixels check, so a spread that
  // render refuses is still measured.
  const int outW = CmToPx(AProject.SpreadWidthCm(), ADpi), outH = CmToPx(AProject.SpreadHeightCm(), ADpi);
  if (outW < 1 || outH < 1) return m;
  const TAlbumSpread& spread = *AProject.Spreads()[ASpreadIndex];
  const QRect page(0, 0, outW, outH);
  // Four bytes per canvas pixel, matching Format_RGB32.
  m.Canvas = std::int64_t(4) * outW * outH;
  m.Writer = std::int64_t(128) * outW;  // a few rows of blocks of each component
  const TImageOrientationMode mode = AProject.ImageOrientationMode();
  if (!spread.BackgroundImageFile.isEmpty())
    m.Photos.Max(PhotoFileMemory(BackgroundTarget(spread, outW, outH, outW / 2).size(), spread.BackgroundImageFile,
                                 nullptr, mode, BackgroundFraming(spread)));
  for (const auto& slot : spread.Slots()) {
    const QRect r = FractionRect(page, slot->X, slot->Y, slot->Width, slot->Height);
    // Frames are skipped exactly as RenderSlot skips them, so only photos that are drawn are
    // counted.
    if (!SlotShowsPhoto(AProject, *slot) || r.width() < 1 || r.height() < 1) continue;
    const QString& path = AProject.PhotoFiles().at(slot->PhotoIndex);
    m.Photos.Max(PhotoFileMemory(r.size(), path, AProject.AdjustmentOf(path), mode, SlotFraming(*slot)));
  }
  // One object's drawing beside the picture another kept.
  std::int64_t kept = 0;
  for (const auto& obj : spread.Objects()) {
    if (!obj->Visible) continue;
    std::int64_t itsKept = 0;
    m.Objects = std::max(m.Objects, ObjectMemory(*obj, page, itsKept));
    kept = std::max(kept, itsKept);
  }
  // The largest drawing plus the largest kept picture, since one object's held picture can stay
  // alive while another draws.
  m.Objects += kept;
  return m;
}
