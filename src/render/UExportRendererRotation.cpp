#include "render/UExportRendererRotation.h"

#include "platform/PixelBlock.h"
#include "render/UAreaReduce.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

double ReducedDegrees(double ADeg) { return std::isfinite(ADeg) ? std::fmod(ADeg, 360.0) : 0.0; }

TRotState PushRotation(QPainter* ACanvas, const QRect& R, double ADeg) {
  TRotState st;
  st.Painter = ACanvas;
  if (!ACanvas || !ACanvas->isActive()) return st;
  if (std::fabs(ADeg) < 0.05) return st;
  st.Saved = ACanvas->worldTransform();

  // The transform is kept in single precision, as the device stores it.
  const float a = float(ReducedDegrees(ADeg) * std::numbers::pi / 180.0);
  const float s = std::sin(a), c = std::cos(a);
  const float cx = float(R.left() + (R.x() + R.width())) * 0.5f;
  const float cy = float(R.top() + (R.y() + R.height())) * 0.5f;
  const float dx = cy * s + cx - cx * c;
  const float dy = cy - cx * s - cy * c;
  // x' = x*m11 + y*m21 + dx, y' = x*m12 + y*m22 + dy.
  ACanvas->setWorldTransform(QTransform(c, s, -s, c, dx, dy), false);
  st.Applied = true;
  return st;
}

void PopRotation(const TRotState& AState) {
  if (!AState.Applied || !AState.Painter || !AState.Painter->isActive()) return;
  AState.Painter->setWorldTransform(AState.Saved, false);
}

QRect TurnedBounds(const QRect& ARect, const QRect& ABox, double ADeg) {
  if (!(std::fabs(ADeg) > 0.05)) return ARect;
  const QPointF centre = QRectF(ABox).center();
  return QTransform()
      .translate(centre.x(), centre.y())
      .rotate(ReducedDegrees(ADeg))
      .translate(-centre.x(), -centre.y())
      .mapRect(ARect);
}

double StraightenSafetyScale(int AWidth, int AHeight, double ADeg) {
  ADeg = ReducedDegrees(ADeg);
  if (AWidth <= 0 || AHeight <= 0 || std::fabs(ADeg) < 0.0001) return 1.0;
  const double a = ADeg * std::numbers::pi / 180.0;
  const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  const double w = AWidth, h = AHeight;
  const double k = std::max((h / w) * s + c, (w / h) * s + c);
  return k < 1.0 ? 1.0 : k;
}

QImage SmoothlyResized(const QImage& AImg, const QSize& ASize) {
  if (CanAreaReduce(AImg, ASize)) return AreaReduce(AImg, ASize);
  return AImg.scaled(ASize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

// Stretches the whole of AImg onto ATarget. High quality reduces by area
// averaging first (enlarging interpolates) and then draws with bilinear
// filtering (which matters only under a rotation); the fast form takes the
// nearest pixel.
void StretchDraw(QPainter& p, const QRect& ATarget, const QImage& AImg, bool AHighQuality) {
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, AHighQuality);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  if (AHighQuality && AImg.size() != ATarget.size())
    p.drawImage(ATarget, SmoothlyResized(AImg, ATarget.size()));
  else
    p.drawImage(ATarget, AImg);
  p.restore();
}

// The part of R (in the painter's coordinates) that can reach the device:
// the device rectangle, within the clip when there is one, mapped back
// through the painter's transform, two pixels wider on each side.
QRect VisiblePart(const QPainter& p, const QRect& R) {
  const QPaintDevice* device = p.device();
  if (!device) return R;
  QRectF seen(0, 0, device->width(), device->height());
  bool invertible = false;
  const QTransform toLogical = p.combinedTransform().inverted(&invertible);
  if (!invertible) return QRect();
  QRectF logical = toLogical.mapRect(seen);
  if (p.hasClipping()) logical = logical.intersected(p.clipBoundingRect());
  const QRectF wide = logical.adjusted(-2, -2, 2, 2).intersected(QRectF(R));
  return wide.isEmpty() ? QRect() : wide.toAlignedRect().intersected(R);
}

// The enlargement of a frame's box that a straightened crop is drawn over.
double StraightenScale(int dw, int dh, double ADeg) {
  return std::fabs(ADeg) >= 0.05 ? StraightenSafetyScale(dw, dh, ADeg) * 1.01 : 1.0;
}

// The rectangle, centred on a dw x dh frame, that a picture turned by ADeg
// fills so that the frame shows no empty corner.
QRect EnlargedRect(int dw, int dh, double ADeg) {
  const double scale = StraightenScale(dw, dh, ADeg);
  const int bw = int(std::ceil(dw * scale)) + 2, bh = int(std::ceil(dh * scale)) + 2;
  return QRect((dw - bw) / 2, (dh - bh) / 2, bw, bh);
}

// The same picture as the usual way, for a destination far larger than the
// device: only the visible part V of ADestRect is made, sampled through one
// transform from ACrop, so no bitmap of the destination's size exists.
// ACropToFrame maps ACrop's pixels onto the frame's pixels (0, 0, dw, dh).
void PaintVisiblePart(QPainter& p, const QRect& ADestRect, const QImage& ACrop, const QTransform& ACropToFrame,
                      bool AHighQuality) {
  const QRect V = VisiblePart(p, ADestRect);
  if (V.isEmpty()) return;
  QImage sheet(V.size(), QImage::Format_RGB32);
  if (sheet.isNull()) return;
  sheet.fill(Qt::black);
  {
    QPainter sp(&sheet);
    sp.setRenderHint(QPainter::SmoothPixmapTransform, AHighQuality);
    sp.setCompositionMode(QPainter::CompositionMode_Source);
    sp.setTransform(ACropToFrame *
                    QTransform::fromTranslate(ADestRect.left() - V.left(), ADestRect.top() - V.top()));
    sp.drawImage(QPointF(0, 0), ACrop);
  }
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(V.topLeft(), sheet);
  p.restore();
}

// The crop stretched over the frame, or over the enlarged box turned about
// the frame's centre, drawn only where it shows.
void PaintHugeFrame(QPainter& p, const QRect& ADestRect, const QImage& ACrop, double ADeg, bool AHighQuality) {
  const int dw = ADestRect.width(), dh = ADestRect.height();
  QTransform toFrame = QTransform::fromScale(double(dw) / ACrop.width(), double(dh) / ACrop.height());
  if (std::fabs(ADeg) >= 0.05) {
    const QSize enlarged = EnlargedRect(dw, dh, ADeg).size();
    const double bw = enlarged.width(), bh = enlarged.height();
    toFrame = QTransform::fromScale(bw / ACrop.width(), bh / ACrop.height()) *
              QTransform::fromTranslate(-bw / 2, -bh / 2) * QTransform().rotate(ReducedDegrees(ADeg)) *
              QTransform::fromTranslate(dw / 2.0, dh / 2.0);
  }
  PaintVisiblePart(p, ADestRect, ACrop, toFrame, AHighQuality);
}

// ASrcRect of ASrc as an opaque 32-bit picture, mirrored as asked; null when
// it cannot be made. It may share ASrc's pixels.
QImage MirroredCrop(const QImage& ASrc, const QRect& ASrcRect, bool AFlipH, bool AFlipV) {
  // The copy is opaque like a device-to-device copy; parts of the source
  // rectangle outside the picture read as black.
  // A crop inside a 32-bit picture is read in place: copying a full-size
  // photo costs as much as decoding it.
  const bool inPlace = ASrc.depth() == 32 && ASrc.rect().contains(ASrcRect);
  QImage crop = inPlace ? QImage(ASrc.constScanLine(ASrcRect.y()) + 4 * qsizetype(ASrcRect.x()), ASrcRect.width(),
                                 ASrcRect.height(), ASrc.bytesPerLine(), ASrc.format())
                              .convertToFormat(QImage::Format_RGB32)
                        : ASrc.copy(ASrcRect).convertToFormat(QImage::Format_RGB32);
  if (!crop.isNull() && (AFlipH || AFlipV)) crop = crop.mirrored(AFlipH, AFlipV);
  return crop;
}

// The crop turned by ADeg about the centre of a dw x dh frame, enlarged so
// that no corner is left empty; laid over AScratch when given.
QImage Straightened(const QImage& ACrop, int dw, int dh, double ADeg, bool AHighQuality,
                    TPixelBlock* AScratch = nullptr) {
  QImage scratch = AScratch ? AScratch->Image(dw, dh) : QImage(dw, dh, QImage::Format_RGB32);
  if (scratch.isNull()) return scratch;
  scratch.fill(Qt::black);
  {
    QPainter sp(&scratch);
    const TRotState rot = PushRotation(&sp, QRect(0, 0, dw, dh), ADeg);
    StretchDraw(sp, EnlargedRect(dw, dh, ADeg), ACrop, AHighQuality);
    PopRotation(rot);
  }
  return scratch;
}

bool Drawable(const QImage& ASrc, QSize ADestSize, const QRect& ASrcRect) {
  return !ASrc.isNull() && ADestSize.width() >= 1 && ADestSize.height() >= 1 && ASrcRect.width() >= 1 &&
         ASrcRect.height() >= 1;
}

}  // namespace

bool FramePictureFits(const QPainter& ADest, const QRect& ADestRect, double ADeg) {
  const QPaintDevice* device = ADest.device();
  const double devicePx = device ? double(device->width()) * device->height() : 0;
  const double scale = StraightenScale(ADestRect.width(), ADestRect.height(), ADeg);
  const double destPx = double(ADestRect.width()) * ADestRect.height() * (1 + scale * scale);
  return destPx <= 4 * std::max(devicePx, 4.0e6);
}

QImage StraightenedPicture(const QImage& ASrc, const QRect& ASrcRect, QSize ASize, bool AFlipH, bool AFlipV,
                           double ADeg) {
  if (!Drawable(ASrc, ASize, ASrcRect)) return {};
  const QImage crop = MirroredCrop(ASrc, ASrcRect, AFlipH, AFlipV);
  if (crop.isNull()) return {};
  if (std::fabs(ADeg) >= 0.05) return Straightened(crop, ASize.width(), ASize.height(), ADeg, true);
  // A crop of the frame's own size is drawn as it is: a copy of its own, as
  // it may still be a view of the source's pixels.
  return crop.size() == ASize ? crop.copy() : SmoothlyResized(crop, ASize);
}

void DrawStraightenedPicture(QPainter* ADest, const QRect& ADestRect, const QImage& APicture) {
  if (!ADest || !ADest->isActive() || APicture.isNull() || ADestRect.size() != APicture.size()) return;
  StretchDraw(*ADest, ADestRect, APicture, true);
}

QSize StraightenedDrawSize(const QSize& ASize, double ADeg) {
  if (std::fabs(ADeg) < 0.05 || ASize.width() < 1 || ASize.height() < 1) return ASize;
  return EnlargedRect(ASize.width(), ASize.height(), ADeg).size();
}

void DrawStraightened(QPainter* ADest, const QRect& ADestRect, const QImage& AImg, double ADeg, bool AHighQuality,
                      TPixelBlock* AScratch) {
  if (!ADest || !ADest->isActive() || !Drawable(AImg, ADestRect.size(), AImg.rect())) return;
  if (!FramePictureFits(*ADest, ADestRect, ADeg)) {
    PaintHugeFrame(*ADest, ADestRect, AImg, ADeg, AHighQuality);
    return;
  }
  if (std::fabs(ADeg) < 0.05) {
    StretchDraw(*ADest, ADestRect, AImg, AHighQuality);
    return;
  }
  const QImage scratch = Straightened(AImg, ADestRect.width(), ADestRect.height(), ADeg, AHighQuality, AScratch);
  if (!scratch.isNull()) StretchDraw(*ADest, ADestRect, scratch, AHighQuality);
}

void PaintStraightenedBitmap(QPainter* ADest, const QRect& ADestRect, const QImage& ASrc,
                             const QRect& ASrcRect, bool AFlipH, bool AFlipV, double ADeg,
                             bool AHighQuality) {
  if (!ADest || !ADest->isActive() || !Drawable(ASrc, ADestRect.size(), ASrcRect)) return;
  if (AHighQuality && FramePictureFits(*ADest, ADestRect, ADeg)) {
    DrawStraightenedPicture(ADest, ADestRect,
                            StraightenedPicture(ASrc, ASrcRect, ADestRect.size(), AFlipH, AFlipV, ADeg));
    return;
  }
  const QImage crop = MirroredCrop(ASrc, ASrcRect, AFlipH, AFlipV);
  if (!crop.isNull()) DrawStraightened(ADest, ADestRect, crop, ADeg, AHighQuality);
}
