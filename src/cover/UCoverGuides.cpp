/*
 * Handles guide lines, rulers and the selection frame on the cover stage. It converts a guide's
 * centimetre position to stage pixels and back, finds the guide under the pointer, and draws.
 * CoverSelectionFrame computes the turned corners and handles once, and DrawCoverSelection only
 * paints them. Both use the same rotation as the handle hit tests, so the drawn frame matches
 * them. Small conversions for the reference DPI and opacity bytes sit alongside.
 */
#include "cover/UCoverGuides.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "canvas/URulerTicks.h"
#include "model/UAlbumCover.h"
#include "platform/Rounding.h"

namespace {

// Board pixels plus a rounded offset, saturating instead of overflowing.
int Offset(int ABase, double ADelta) {
  return int(std::clamp<long long>(static_cast<long long>(ABase) + RoundToInt(ADelta), INT_MIN, INT_MAX));
}

// Inclusive at both ends. The arguments are long long so stage coordinates plus the reach cannot
// overflow.
bool Within(long long AValue, long long ALo, long long AHi) { return ALo <= AValue && AValue <= AHi; }

QPen CoverPen(TColor AColor, Qt::PenStyle AStyle = Qt::SolidLine) {
  QPen pen(ToQColor(AColor), 1);
  pen.setStyle(AStyle);
  return pen;
}

// The handle square around P: P - half .. P + half - 1 with the pen.
QRect HandleBox(QPoint P) {
  return QRect(P.x() - CoverHandleHalf, P.y() - CoverHandleHalf, 2 * CoverHandleHalf - 1, 2 * CoverHandleHalf - 1);
}

}  // namespace

double CoverRefDpi(const TCoverTemplate& ATemplate) {
  // A NaN or a value of 1 or less falls back to 300.
  return ATemplate.ReferenceDpiX > 1 ? ATemplate.ReferenceDpiX : 300.0;
}

std::uint8_t CoverOpacityFromPercent(int APercent) {
  // Integer division truncates: 50 % gives 127, which OpacityBytePercent shows again as 50.
  return std::uint8_t(std::clamp(APercent * 255 / 100, 0, 255));
}

bool CoverGuidePx(const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate, const TCoverGuide& AGuide, int& APos) {
  const bool vertical = AGuide.Orientation == cgoVertical;
  const double cm = vertical ? ATemplate.BoardWidthCm : ATemplate.BoardHeightCm;
  // A vertical guide sits at an x position, so it scales with the board's width.
  const double px = vertical ? double(ABoard.Right) - ABoard.Left : double(ABoard.Bottom) - ABoard.Top;
  if (!(cm > 0) || !(px > 0)) return false;
  // Example: on a board from x 34 to 634 that is 30 cm wide, a vertical guide at 10 cm lands at 34
  // + 600 * 10 / 30 = 234.
  APos = Offset(vertical ? ABoard.Left : ABoard.Top, px * AGuide.PositionCm / cm);
  return true;
}

int CoverGuideAt(const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate, int mx, int my) {
  if (ABoard.IsEmpty()) return -1;
  const auto& guides = ATemplate.Guides();
  // The search starts from the last guide, the one drawn on top, so it wins where guides overlap.
  for (int i = int(guides.size()) - 1; i >= 0; --i) {
    const TCoverGuide& g = *guides[std::size_t(i)];
    int pos = 0;
    if (!CoverGuidePx(ABoard, ATemplate, g, pos)) continue;
    // A hit is within CoverGuideHit across the line and within the board, stretched by
    // CoverGuideReach, along it.
    const bool hit = g.Orientation == cgoVertical
                         ? std::llabs(static_cast<long long>(mx) - pos) <= CoverGuideHit &&
                               Within(my, ABoard.Top - CoverGuideReach, ABoard.Bottom + CoverGuideReach)
                         : std::llabs(static_cast<long long>(my) - pos) <= CoverGuideHit &&
                               Within(mx, ABoard.Left - CoverGuideReach, ABoard.Right + CoverGuideReach);
    if (hit) return i;
  }
  return -1;
}

double CoverGuideCmFromPos(const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate, bool AVert, int mx, int my) {
  double span = AVert ? double(ABoard.Right) - ABoard.Left : double(ABoard.Bottom) - ABoard.Top;
  // An empty board counts as one pixel wide, to avoid dividing by zero.
  if (span <= 0) span = 1;
  const double size = AVert ? ATemplate.BoardWidthCm : ATemplate.BoardHeightCm;
  const double cm = (AVert ? double(mx) - ABoard.Left : double(my) - ABoard.Top) / span * size;
  return CoverClampGuideCm(cm, size);
}

double CoverClampGuideCm(double ACm, double ALimitCm) {
  double v = std::max(ACm, 0.0);
  // Negative positions go to 0. The upper limit applies only when it is positive.
  if (ALimitCm > 0) v = std::min(v, ALimitCm);
  return v;
}

TCoverSelectionFrame CoverSelectionFrame(const TCoverPxRect& ARect, double ADeg) {
  const QPoint c = CoverRectCenter(ARect);
  const auto turn = [&](int x, int y) { return CoverRotPt(QPoint(x, y), c, ADeg); };
  TCoverSelectionFrame f;
  // Corners run top-left, top-right, bottom-right, bottom-left, forming the polygon that
  // DrawCoverSelection outlines.
  f.Corners = {turn(ARect.Left, ARect.Top), turn(ARect.Right, ARect.Top), turn(ARect.Right, ARect.Bottom),
               turn(ARect.Left, ARect.Bottom)};
  f.RotBase = turn(c.x(), ARect.Top);
  f.RotHandle = turn(c.x(), Offset(ARect.Top, -CoverRotHandleGap));
  std::size_t n = 0;
  // The loop order is the same as in CoverHandleAt, so Handles[k] is the k-th handle it tests.
  for (int ix = -1; ix <= 1; ++ix)
    for (int iy = -1; iy <= 1; ++iy) {
      if (ix == 0 && iy == 0) continue;
      const int x = ix < 0 ? ARect.Left : ix == 0 ? c.x() : ARect.Right;
      const int y = iy < 0 ? ARect.Top : iy == 0 ? c.y() : ARect.Bottom;
      f.Handles[n++] = turn(x, y);
    }
  return f;
}

void DrawCoverGuides(QPainter& ACanvas, const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate, bool AEditMode,
                     int AHotGuide) {
  if (ABoard.IsEmpty()) return;
  ACanvas.setBrush(Qt::NoBrush);
  const auto& guides = ATemplate.Guides();
  for (int i = 0; i < int(guides.size()); ++i) {
    const TCoverGuide& g = *guides[std::size_t(i)];
    // Outside edit mode every guide is dotted; in edit mode AHotGuide gets its own colour. The pen
    // is set before the position check, and a guide that cannot be placed is skipped.
    ACanvas.setPen(!AEditMode            ? CoverPen(CoverGuideColor, Qt::DotLine)
                   : i == AHotGuide ? CoverPen(CoverHotGuideColor)
                                    : CoverPen(CoverEditGuideColor));
    int pos = 0;
    if (!CoverGuidePx(ABoard, ATemplate, g, pos)) continue;
    // A line stops one pixel before the board's far edge.
    if (g.Orientation == cgoVertical) {
      // Guides whose position falls outside the board are not drawn.
      if (Within(pos, ABoard.Left, ABoard.Right)) ACanvas.drawLine(pos, ABoard.Top, pos, ABoard.Bottom - 1);
    } else if (Within(pos, ABoard.Top, ABoard.Bottom)) {
      ACanvas.drawLine(ABoard.Left, pos, ABoard.Right - 1, pos);
    }
  }
  // Leaves the plain guide pen on the painter for the caller.
  ACanvas.setPen(CoverPen(CoverGuideColor));
}

void DrawCoverRulers(QPainter& ACanvas, const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate) {
  // DrawCmRulers is reached only with a positive board size and a non-empty board.
  if (!(ATemplate.BoardWidthCm > 0) || !(ATemplate.BoardHeightCm > 0) || ABoard.IsEmpty()) return;
  DrawCmRulers(ACanvas, {ABoard.Left, ABoard.Top, ABoard.Right, ABoard.Bottom}, ATemplate.BoardWidthCm,
               ATemplate.BoardHeightCm);
}

void DrawCoverSelection(QPainter& ACanvas, const TCoverSelectionFrame& AFrame) {
  ACanvas.setPen(CoverPen(CoverAccentColor));
  ACanvas.setBrush(Qt::NoBrush);
  QPolygon frame;
  for (const QPoint& p : AFrame.Corners) frame << p;
  ACanvas.drawPolygon(frame);
  ACanvas.drawLine(AFrame.RotBase, AFrame.RotHandle);
  ACanvas.setBrush(ToQColor(CoverAccentColor));
  const QPoint h = AFrame.RotHandle;
  // The rotation handle is a filled accent circle and the resize handles are white squares. They
  // are drawn after the frame so they cover it.
  ACanvas.drawEllipse(HandleBox(h));
  ACanvas.setBrush(ToQColor(0xFFFFFF));
  for (const QPoint& p : AFrame.Handles) ACanvas.drawRect(HandleBox(p));
}
