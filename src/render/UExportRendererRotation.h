#pragma once
// Rotation of what a painter draws about the centre of a rectangle, and the
// straightening of a photo crop inside its frame without empty corners.
//
// Rectangles are QRects read as left, top, width, height; the right and bottom
// edges (x + width, y + height) are exclusive.

#include <QImage>
#include <QRect>
#include <QTransform>

class QPainter;
class TPixelBlock;

// What PushRotation changed, handed back to PopRotation.
struct TRotState {
  QPainter* Painter = nullptr;  // the painter whose transform was replaced
  bool Applied = false;         // true only when a rotation was installed
  QTransform Saved;             // the world transform before the call
};

// ADeg reduced modulo 360 (the sign kept); 0 for a value that is not finite.
// Every turn is reduced before its sine and cosine are taken, so that angles
// read from a file cannot reach the pixel arithmetic as overflowing values;
// whether a turn is made at all still follows the angle as given.
double ReducedDegrees(double ADeg);

// Installs a world transform turning everything drawn afterwards by ADeg degrees
// about the centre of R (positive = clockwise on the page, y pointing down). It
// replaces the painter's transform; nothing is installed without an active
// painter or when |ADeg| < 0.05. Pairs do not nest.
TRotState PushRotation(QPainter* ACanvas, const QRect& R, double ADeg);

// Restores the transform saved by PushRotation when it installed one.
void PopRotation(const TRotState& AState);

// The bounds of ARect turned by ADeg degrees about the centre of ABox, where
// what is drawn into ARect lands once PushRotation has turned the painter
// about ABox; ARect itself for |ADeg| <= 0.05, which objects draw unturned.
QRect TurnedBounds(const QRect& ARect, const QRect& ABox, double ADeg);

// Zoom (at least 1) that keeps an AWidth x AHeight frame covered by content of
// the same size turned by ADeg degrees.
double StraightenSafetyScale(int AWidth, int AHeight, double ADeg);

// AImg at ASize: reduced by exact area averaging where that applies (see
// AreaReduce), else interpolated smoothly.
QImage SmoothlyResized(const QImage& AImg, const QSize& ASize);

// The size a picture is drawn at to fill an ASize frame turned by ADeg (as
// DrawStraightened turns it): the frame's own size when the turn is below
// 0.05 degrees, else enlarged so that the frame shows no empty corner.
QSize StraightenedDrawSize(const QSize& ASize, double ADeg);

// Draws the whole of AImg into ADestRect turned by ADeg about the frame's
// centre, enlarged to StraightenedDrawSize: with high quality a picture of
// another size is resized first (SmoothlyResized) and the turn is drawn
// bilinearly; the fast form scales with the nearest pixel. The frame a turn
// is drawn in is taken from AScratch when given. A frame far larger than the
// device is drawn only where it shows, as PaintStraightenedBitmap draws it.
void DrawStraightened(QPainter* ADest, const QRect& ADestRect, const QImage& AImg, double ADeg, bool AHighQuality,
                      TPixelBlock* AScratch = nullptr);

// Draws ASrcRect of ASrc into ADestRect, mirrored as asked and turned by ADeg
// about the frame's centre, enlarged so that the frame shows no empty corner.
// AHighQuality averages areas when reducing and draws the turn bilinearly; the
// fast form scales with the nearest pixel. A frame far larger than the device
// (a damaged file's sizes) is made only where the device can show it, sampled
// bilinearly in high quality, so no bitmap of the frame's size is made.
void PaintStraightenedBitmap(QPainter* ADest, const QRect& ADestRect, const QImage& ASrc,
                             const QRect& ASrcRect, bool AFlipH, bool AFlipV, double ADeg,
                             bool AHighQuality);

// Whether a frame of ADestRect turned by ADeg is small enough for the usual
// drawing on ADest's device (its bitmaps within four times the device's pixels,
// and 16 Mpx at least); a larger one is drawn only where it shows.
bool FramePictureFits(const QPainter& ADest, const QRect& ADestRect, double ADeg);

// The high-quality form in two halves, so that the picture can be kept: the
// ASize picture that PaintStraightenedBitmap draws (its own pixels; null when
// nothing would be drawn), and its drawing into a rectangle of its size.
// Drawing the picture gives the same pixels as PaintStraightenedBitmap.
QImage StraightenedPicture(const QImage& ASrc, const QRect& ASrcRect, QSize ASize, bool AFlipH, bool AFlipV,
                           double ADeg);
void DrawStraightenedPicture(QPainter* ADest, const QRect& ADestRect, const QImage& APicture);
