#include "render/UExportRendererRotation.h"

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

// Whether a crop may be drawn into ADestRect (enlarged by AScale for a turn)
// the usual way: the bitmaps that makes stay within four times the device's
// pixels (and 16 Mpx at least).
bool WithinDeviceBudget(const QPainter& p, const QRect& ADestRect, double AScale) {
  const QPaintDevice* device = p.device();
  const double devicePx = device ? double(device->width()) * device->height() : 0;
  const double destPx = double(ADestRect.width()) * ADestRect.height() * (1 + AScale * AScale);
  return destPx <= 4 * std::max(devicePx, 4.0e6);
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

}  // namespace

void PaintStraightenedBitmap(QPainter* ADest, const QRect& ADestRect, const QImage& ASrc,
                             const QRect& ASrcRect, bool AFlipH, bool AFlipV, double ADeg,
                             bool AHighQuality) {
  if (!ADest || !ADest->isActive() || ASrc.isNull()) return;
  if (ADestRect.width() < 1 || ADestRect.height() < 1) return;
  if (ASrcRect.width() < 1 || ASrcRect.height() < 1) return;
  const int dw = ADestRect.width(), dh = ADestRect.height();

  // The copy is opaque like a device-to-device copy; parts of the source
  // rectangle outside the picture read as black.
  // A crop inside a 32-bit picture is read in place: copying a full-size
  // photo costs as much as decoding it.
  const bool inPlace = ASrc.depth() == 32 && ASrc.rect().contains(ASrcRect);
  QImage crop = inPlace ? QImage(ASrc.constScanLine(ASrcRect.y()) + 4 * qsizetype(ASrcRect.x()), ASrcRect.width(),
                                 ASrcRect.height(), ASrc.bytesPerLine(), ASrc.format())
                              .convertToFormat(QImage::Format_RGB32)
                        : ASrc.copy(ASrcRect).convertToFormat(QImage::Format_RGB32);
  if (crop.isNull()) return;
  if (AFlipH || AFlipV) crop = crop.mirrored(AFlipH, AFlipV);

  const bool turned = std::fabs(ADeg) >= 0.05;
  const double scale = turned ? StraightenSafetyScale(dw, dh, ADeg) * 1.01 : 1.0;
  if (!WithinDeviceBudget(*ADest, ADestRect, scale)) {
    // The crop stretched over the frame, or over the enlarged box turned
    // about the frame's centre.
    QTransform toFrame = QTransform::fromScale(double(dw) / crop.width(), double(dh) / crop.height());
    if (turned) {
      const double bw = std::ceil(dw * scale) + 2, bh = std::ceil(dh * scale) + 2;
      toFrame = QTransform::fromScale(bw / crop.width(), bh / crop.height()) *
                QTransform::fromTranslate(-bw / 2, -bh / 2) * QTransform().rotate(ReducedDegrees(ADeg)) *
                QTransform::fromTranslate(dw / 2.0, dh / 2.0);
    }
    PaintVisiblePart(*ADest, ADestRect, crop, toFrame, AHighQuality);
    return;
  }

  if (!turned) {
    StretchDraw(*ADest, ADestRect, crop, AHighQuality);
    return;
  }

  QImage scratch(dw, dh, QImage::Format_RGB32);
  if (scratch.isNull()) return;
  scratch.fill(Qt::black);
  const int bw = int(std::ceil(dw * scale)) + 2, bh = int(std::ceil(dh * scale)) + 2;
  const QRect enlarged((dw - bw) / 2, (dh - bh) / 2, bw, bh);
  {
    QPainter sp(&scratch);
    const TRotState rot = PushRotation(&sp, QRect(0, 0, dw, dh), ADeg);
    StretchDraw(sp, enlarged, crop, AHighQuality);
    PopRotation(rot);
  }
  StretchDraw(*ADest, ADestRect, scratch, AHighQuality);
}
