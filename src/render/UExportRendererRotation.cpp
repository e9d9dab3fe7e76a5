#include "render/UExportRendererRotation.h"

#include "platform/PixelBlock.h"
#include "render/UAreaReduce.h"

#include <QPainter>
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

}  // namespace

namespace {

// The rectangle, centred on a dw x dh frame, that a picture turned by ADeg
// fills so that the frame shows no empty corner.
QRect EnlargedRect(int dw, int dh, double ADeg) {
  const double scale = StraightenSafetyScale(dw, dh, ADeg) * 1.01;
  const int bw = int(std::ceil(dw * scale)) + 2, bh = int(std::ceil(dh * scale)) + 2;
  return QRect((dw - bw) / 2, (dh - bh) / 2, bw, bh);
}

}  // namespace

QSize StraightenedDrawSize(const QSize& ASize, double ADeg) {
  if (std::fabs(ADeg) < 0.05 || ASize.width() < 1 || ASize.height() < 1) return ASize;
  return EnlargedRect(ASize.width(), ASize.height(), ADeg).size();
}

void DrawStraightened(QPainter* ADest, const QRect& ADestRect, const QImage& AImg, double ADeg, bool AHighQuality,
                      TPixelBlock* AScratch) {
  if (!ADest || !ADest->isActive() || AImg.isNull()) return;
  const int dw = ADestRect.width(), dh = ADestRect.height();
  if (dw < 1 || dh < 1) return;
  if (std::fabs(ADeg) < 0.05) {
    StretchDraw(*ADest, ADestRect, AImg, AHighQuality);
    return;
  }
  QImage scratch = AScratch ? AScratch->Image(dw, dh) : QImage(dw, dh, QImage::Format_RGB32);
  if (scratch.isNull()) return;
  scratch.fill(Qt::black);
  {
    QPainter sp(&scratch);
    const TRotState rot = PushRotation(&sp, QRect(0, 0, dw, dh), ADeg);
    StretchDraw(sp, EnlargedRect(dw, dh, ADeg), AImg, AHighQuality);
    PopRotation(rot);
  }
  StretchDraw(*ADest, ADestRect, scratch, AHighQuality);
}

void PaintStraightenedBitmap(QPainter* ADest, const QRect& ADestRect, const QImage& ASrc,
                             const QRect& ASrcRect, bool AFlipH, bool AFlipV, double ADeg,
                             bool AHighQuality) {
  if (!ADest || !ADest->isActive() || ASrc.isNull()) return;
  if (ADestRect.width() < 1 || ADestRect.height() < 1) return;
  if (ASrcRect.width() < 1 || ASrcRect.height() < 1) return;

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
  DrawStraightened(ADest, ADestRect, crop, ADeg, AHighQuality);
}
