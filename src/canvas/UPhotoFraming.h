#pragma once
// Photo framing without a window: how the zoom and straighten sliders map to a
// frame's photo zoom and straighten angle, the angle's label, and where the
// small framing window goes beside a frame.

#include <QChar>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "canvas/UCanvasGeometry.h"

class TAlbumSpread;

// Slider ranges: zoom 1.00..4.00 in steps of 0.01, straighten -15.0..15.0
// degrees in steps of 0.1.
inline constexpr int ZoomSliderMin = 0, ZoomSliderMax = 300;
inline constexpr int StraightenSliderMin = -150, StraightenSliderMax = 150;

// The photo zoom of zoom slider position APos.
double ZoomOfSliderPosition(int APos);
// The zoom slider position nearest to AZoom, within the slider's range.
int ZoomSliderPosition(double AZoom);

// The straighten angle of slider position APos, computed in single precision
// and widened (position 1 gives float(0.1)).
double StraightenOfSliderPosition(int APos);
// The straighten slider position nearest to ADeg, within the slider's range.
int StraightenSliderPosition(double ADeg);

// "Horizonte: 2,5°" with one decimal and the separator ASep.
QString StraightenLabelText(double ADeg, QChar ASep);

// The top-left on screen of the framing window, AWindow large with its own
// frame, for a photo frame whose bottom edge's middle is ABottomCentre and
// whose top edge is at ATopY (screen pixels): centred below the photo frame at
// +8, kept 4 px inside ADesktop horizontally, and above the photo frame when
// it would reach within 4 px of the desktop's bottom.
QPoint FramingWindowPos(QPoint ABottomCentre, int ATopY, QSize AWindow, const QRect& ADesktop);

// The frame a double click at APt frames: the last of the spread's frames
// whose unrotated rectangle holds the point (left and top edges inside, right
// and bottom outside); -1 for none.
int FramingSlotAt(const TAlbumSpread& ASpread, const TCanvasRect& APage, QPoint APt);
