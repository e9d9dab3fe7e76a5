/*
 * Maps the project's spread, its slots and its objects from page fractions to canvas pixels, and
 * tests canvas points against them. CanvasPageRect gives the page rectangle that every other
 * function takes as APage. Slot and object boxes are fractions of that page. Hit tests undo a
 * box's rotation by turning the point back about the box centre. TopmostSpreadObjectAt combines
 * these tests with the spread's paint order.
 */
#include "canvas/UCanvasGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/UAlbumProject.h"
#include "platform/Rounding.h"

TCanvasRect CanvasPageRect(const TAlbumProject* AProject, QSize ACanvas) {
  if (!AProject) return {};
  const int cw = ACanvas.width(), ch = ACanvas.height();
  // The page keeps the spread's width-to-height ratio. Its width is tried first, as the canvas
  // width less 100 pixels.
  const double ratio = AProject->SpreadWidthCm() / AProject->SpreadHeightCm();
  int pw = std::max(cw - 100, 1);
  int ph = RoundToInt(pw / ratio);
  // When the width-fitted page is too tall, the height is fitted instead. For a 1000x600 canvas
  // and a ratio of 2 the page is 900x450, giving (50,75,950,525). For a 1000x400 canvas, 450 >
  // 300, so the page becomes 600x300, giving (200,50,800,350).
  if (ch - 100 < ph) {
    ph = std::max(ch - 100, 1);
    pw = RoundToInt(ph * ratio);
  }
  return {(cw - pw) / 2, (ch - ph) / 2, (cw + pw) / 2, (ch + ph) / 2};
}

namespace {

TCanvasRect FractionCanvasRect(const TCanvasRect& APage, double AX, double AY, double AW, double AH) {
  const int pw = APage.Width(), ph = APage.Height();
  // The right and bottom edges round the summed fraction rather than adding a rounded width, so
  // boxes that share an edge land on the same pixel. With a page width of 1000, AX 0.1234 and AW
  // 0.5, the left edge is 123 and the right edge is round(623.4) = 623.
  return {APage.Left + RoundToInt(pw * AX), APage.Top + RoundToInt(ph * AY), APage.Left + RoundToInt(pw * (AX + AW)),
          APage.Top + RoundToInt(ph * (AY + AH))};
}

}  // namespace

TCanvasRect SlotCanvasRect(const TCanvasRect& APage, const TPhotoSlot& ASlot) {
  return FractionCanvasRect(APage, ASlot.X, ASlot.Y, ASlot.Width, ASlot.Height);
}

TCanvasRect GradientCanvasRect(const TCanvasRect& APage, const TSpreadObject& AObject) {
  return FractionCanvasRect(APage, AObject.X, AObject.Y, AObject.W, AObject.H);
}

QPoint RotatePt(QPoint AP, QPoint ACenter, double ADeg) {
  const double a = ADeg * std::numbers::pi / 180.0;
  const double dx = AP.x() - ACenter.x(), dy = AP.y() - ACenter.y();
  // With y growing downward, a positive angle turns clockwise on the screen. The point (10,0)
  // turned by 90 degrees about the origin becomes (0,10), below the centre.
  return {ACenter.x() + RoundToInt(dx * std::cos(a) - dy * std::sin(a)),
          ACenter.y() + RoundToInt(dy * std::cos(a) + dx * std::sin(a))};
}

namespace {

// Whether (AX, AY) lies in R turned by ADeg about its centre (below 0.05
// degrees counts as none); right and bottom edges are outside.
bool PointInTurnedBox(const TCanvasRect& R, double ADeg, int AX, int AY) {
  QPoint p(AX, AY);
  // The point is turned by the opposite angle into the box's unrotated frame, so the plain edge
  // test below applies. The centre is found with integer division.
  if (std::fabs(ADeg) >= 0.05) p = RotatePt(p, QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), -ADeg);
  return R.Left <= p.x() && p.x() < R.Right && R.Top <= p.y() && p.y() < R.Bottom;
}

}  // namespace

bool PointInSlot(const TCanvasRect& APage, const TPhotoSlot& ASlot, int AX, int AY) {
  return PointInTurnedBox(SlotCanvasRect(APage, ASlot), ASlot.RotationDeg, AX, AY);
}

bool PointInGradient(const TCanvasRect& APage, const TSpreadObject& AObject, int AX, int AY) {
  return PointInTurnedBox(GradientCanvasRect(APage, AObject), AObject.RotationDeg, AX, AY);
}

int TopmostSpreadObjectAt(const TAlbumSpread* ASpread, const TCanvasRect& APage, int AX, int AY) {
  if (!ASpread) return -1;
  // The draw order is walked from its end, so the item painted last, which is the topmost, is
  // tested first.
  const std::vector<TSpreadDrawItem> order = BuildSpreadDrawOrder(ASpread);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (it->IsObject) {
      // Draw items whose index falls outside the object list are skipped rather than dereferenced.
      if (it->Index < 0 || it->Index >= int(ASpread->Objects().size())) continue;
      const TSpreadObject& object = *ASpread->Objects()[size_t(it->Index)];
      if (object.Visible && PointInGradient(APage, object, AX, AY)) return it->Index;
    } else if (it->Index >= 0 && it->Index < int(ASpread->Slots().size()) &&
               PointInSlot(APage, *ASpread->Slots()[size_t(it->Index)], AX, AY)) {
      return -1;  // a frame painted above the objects hides them
    }
  }
  return -1;
}
