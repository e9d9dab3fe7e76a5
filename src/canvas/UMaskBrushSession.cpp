/*
 * Keeps one editing session's state and hands painting to the stateless brush functions, passing
 * the live buffer and the current brush. Start and Stop bracket editing, and Load fills the
 * buffer. Press dabs once and records the point, Move paints from the last point while the button
 * is held, and Release reports whether a stroke was running.
 */
#include "canvas/UMaskBrushSession.h"

#include <algorithm>

void TMaskBrushSession::Start(int ATarget) {
  FTarget = ATarget;
  FPainting = false;
  FCursorShow = false;
}

void TMaskBrushSession::Stop() {
  FTarget = -1;
  FPainting = false;
  FCursorShow = false;
  FreeBuffers();
}

void TMaskBrushSession::FreeBuffers() {
  FBuf.reset();
  FBufW = FBufH = 0;
  FPicture.reset();
  FPictureW = FPictureH = 0;
}

void TMaskBrushSession::Load(const QString& AMaskPng, QSize ANewSize) {
  FreeBuffers();
  if (!AMaskPng.isEmpty()) {
    int w = 0, h = 0;
    // A stored mask is kept only when it decodes with a positive size, which may differ from
    // ANewSize.
    TMaskPlane stored = VYXDecodeMask(AMaskPng, w, h);
    if (stored && w > 0 && h > 0) {
      FBuf = std::move(stored);
      FBufW = w;
      FBufH = h;
      return;
    }
  }
  // No mask, or one that does not decode: everything shown.
  FBufW = std::max(0, ANewSize.width());
  FBufH = std::max(0, ANewSize.height());
  FBuf = std::make_unique<std::uint8_t[]>(std::size_t(FBufW) * std::size_t(FBufH));
  Clear();
}

QString TMaskBrushSession::Encoded() const { return VYXEncodeMask(FBuf.get(), FBufW, FBufH); }

void TMaskBrushSession::Clear() {
  if (FBuf) std::fill_n(FBuf.get(), std::size_t(FBufW) * std::size_t(FBufH), std::uint8_t(255));
}

void TMaskBrushSession::SetPicture(TRGBALayer APicture, int AW, int AH) {
  FPicture = std::move(APicture);
  FPictureW = FPicture ? AW : 0;
  FPictureH = FPicture ? AH : 0;
}

void TMaskBrushSession::SetBrush(int ARadiusPx, int AHardnessPct) {
  Brush.RadiusPx = std::clamp(ARadiusPx, 2, 400);
  Brush.HardnessPct = std::clamp(AHardnessPct, 0, 100);
}

void TMaskBrushSession::WheelRadius(int ANotches) { Brush.RadiusPx = MaskWheelRadius(Brush.RadiusPx, ANotches); }

double TMaskBrushSession::CanvasRadius(const TMaskBoxOnCanvas& ABox, double AObjPx) const {
  return MaskCanvasRadius(Brush.RadiusPx, double(ABox.Right) - ABox.Left, AObjPx);
}

void TMaskBrushSession::PaintAt(const TMaskBoxOnCanvas& ABox, double AObjPx, QPoint AP) {
  ::MaskPaintAt(FBuf.get(), FBufW, FBufH, ABox, AObjPx, Brush, AP);
}

void TMaskBrushSession::PaintSegment(const TMaskBoxOnCanvas& ABox, double AObjPx, QPoint AA, QPoint AB) {
  ::MaskStrokeSegment(FBuf.get(), FBufW, FBufH, ABox, AObjPx, Brush, AA, AB);
}

void TMaskBrushSession::Press(const TMaskBoxOnCanvas& ABox, double AObjPx, QPoint AP) {
  FPainting = true;
  FLastPt = FCursorPt = AP;
  FCursorShow = true;
  PaintAt(ABox, AObjPx, AP);
}

void TMaskBrushSession::Move(const TMaskBoxOnCanvas& ABox, double AObjPx, QPoint AP, bool AButtonHeld) {
  FCursorPt = AP;
  FCursorShow = true;
  // A move without the button keeps FLastPt, so a later held move paints from there.
  if (!FPainting || !AButtonHeld) return;
  PaintSegment(ABox, AObjPx, FLastPt, AP);
  FLastPt = AP;
}

bool TMaskBrushSession::Release() {
  // A release without a running stroke gives false, so the window stores no step.
  if (!FPainting) return false;
  FPainting = false;
  return true;
}
