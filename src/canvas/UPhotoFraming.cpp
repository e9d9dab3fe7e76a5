/*
 * Converts between slider positions and framing values, formats the straighten label, places the
 * framing window on screen and finds the frame under a double click. Zoom maps linearly: position
 * 150 gives 150 / 100 + 1 = 2.5, and 2.5 maps back through (2.5 - 1) * 100 = 150.
 */
#include "canvas/UPhotoFraming.h"

#include <algorithm>
#include <cmath>

#include "model/UAlbumProject.h"
#include "platform/FixedText.h"

namespace {
int NearestWithin(double AValue, int AMin, int AMax) {
  // An infinite value pins to the matching end of the range; a NaN fails the test against 0 and
  // lands on AMin.
  if (!std::isfinite(AValue)) return AValue > 0 ? AMax : AMin;
  return int(std::clamp(std::nearbyint(AValue), double(AMin), double(AMax)));
}
}  // namespace

double ZoomOfSliderPosition(int APos) { return APos / 100.0 + 1; }

int ZoomSliderPosition(double AZoom) { return NearestWithin((AZoom - 1) * 100, ZoomSliderMin, ZoomSliderMax); }

double StraightenOfSliderPosition(int APos) { return double(float(APos) / 10.0f); }

int StraightenSliderPosition(double ADeg) {
  return NearestWithin(ADeg * 10, StraightenSliderMin, StraightenSliderMax);
}

QString StraightenLabelText(double ADeg, QChar ASep) {
  return QStringLiteral("Horizonte: ") + VYXFormatFixed(ADeg, 1, ASep) + QStringLiteral("°");
}

QPoint FramingWindowPos(QPoint ABottomCentre, int ATopY, QSize AWindow, const QRect& ADesktop) {
  int left = ABottomCentre.x() - AWindow.width() / 2;
  int top = ABottomCentre.y() + 8;
  if (left < ADesktop.left() + 4) left = ADesktop.left() + 4;
  if (left + AWindow.width() > ADesktop.left() + ADesktop.width() - 4)
    left = ADesktop.left() + ADesktop.width() - AWindow.width() - 4;
  // Only the bottom edge is tested; the flip puts the window 8 px above the frame's top edge, with
  // no second test of the desktop's top.
  if (top + AWindow.height() > ADesktop.top() + ADesktop.height() - 4) top = ATopY - AWindow.height() - 8;
  return {left, top};
}

int FramingSlotAt(const TAlbumSpread& ASpread, const TCanvasRect& APage, QPoint APt) {
  const auto& frames = ASpread.Slots();
  for (int i = int(frames.size()) - 1; i >= 0; --i)
    if (SlotCanvasRect(APage, *frames[size_t(i)]).ToQRect().contains(APt)) return i;
  return -1;
}
