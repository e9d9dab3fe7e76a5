/*
 * Measures where the letters of texts reach on a printed spread and whether photos painted later
 * cover them. SpreadTextInks lays out each visible text the way the print paints it, and records
 * its ink and its box, both turned by the text's rotation about the box. PrintLines converts the
 * trim and safe margins from cm into pixel rectangles of the surface. TextReach tests an ink
 * rectangle against those rectangles from the outermost inward. The photo checks walk the paint
 * order, and only photos met after the text count as above it.
 */
#include "render/UTextCuts.h"

#include <QPolygonF>
#include <QTransform>
#include <cmath>
#include <cstdint>

#include "model/UAlbumProject.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererCover.h"
#include "render/UExportRendererRotation.h"
#include "render/UGradientObject.h"
#include "render/USpreadObjectPaint.h"

std::vector<TTextInk> SpreadTextInks(const TAlbumSpread& ASpread, double AWidthCm, double AHeightCm, int ADpi) {
  std::vector<TTextInk> inks;
  const int pw = CmToPx(AWidthCm, ADpi), ph = CmToPx(AHeightCm, ADpi);
  if (pw < 1 || ph < 1) return inks;
  const QRect page(0, 0, pw, ph);
  // Only whether a text has a mask decides how it is drawn.
  static const std::uint8_t kMasked = 0;
  const auto& objects = ASpread.Objects();
  for (int i = 0; i < int(objects.size()); ++i) {
    const TSpreadObject& o = *objects[size_t(i)];
    if (!o.Visible || o.Kind != sokText) continue;
    TSpreadObjectPixels pixels;
    pixels.Mask = o.MaskPng.isEmpty() ? nullptr : &kMasked;
    // The same choice PaintSpreadObjectPixels makes is passed to ObjectTextInk, so the ink is
    // measured for the drawing path the print takes.
    const bool composed = SpreadObjectComposed(o, pixels, pw, AWidthCm, ADpi);
    const QRect box = FractionRect(page, o.X, o.Y, o.W, o.H);
    const QRect ink = ObjectTextInk(box, o.Text, o.FontName, o.FontSizePt, o.Bold, o.Italic, o.TextAlign, AWidthCm,
                                    pw, composed);
    if (ink.isEmpty()) continue;
    // ByBox is set only for a composed text whose ink leaves its unturned box, because a composed
    // text's layer is the box's size and clips the letters.
    inks.push_back({i, TurnedBounds(ink, box, o.RotationDeg), TurnedBounds(box, box, o.RotationDeg),
                    composed && !box.contains(ink)});
  }
  return inks;
}

TPrintLines PrintLines(int AWidthPx, int AHeightPx, double AWidthCm, double AHeightCm, const TPrintMargins& AMargins) {
  const QRect surface(0, 0, AWidthPx, AHeightPx);
  // A zero, negative or NaN size gives no margins, and all three lines are the whole surface.
  if (!(AWidthCm > 0) || !(AHeightCm > 0)) return {surface, surface, surface};
  // Edges rounded as the export rounds an object's box.
  const auto inside = [&](const TEdgeInsetsCm& AInsets) {
    // Insets become fractions of the size. For example, a 0.3 cm left inset on a 30 cm surface
    // gives l = 0.01. Wider margins make the width fraction negative, which produces the
    // inside-out area that Holds rejects.
    const double l = AInsets.Left / AWidthCm, t = AInsets.Top / AHeightCm;
    return FractionRect(surface, l, t, 1 - l - AInsets.Right / AWidthCm, 1 - t - AInsets.Bottom / AHeightCm);
  };
  return {surface, inside(AMargins.Trim), inside(AMargins.Safe)};
}

namespace {

// QRect::contains reads an area turned inside out by margins wider than the
// surface as its mirror image; such an area holds nothing.
bool Holds(const QRect& AArea, const QRect& AReach) { return !AArea.isEmpty() && AArea.contains(AReach); }

}  // namespace

TTextReach TextReach(const QRect& AReach, const TPrintLines& ALines) {
  if (AReach.isEmpty()) return trInside;
  // The areas are checked from the outermost inward, so the first area that fails is the furthest
  // line crossed. A reach inside the trim but outside the safe area gives trBeyondSafe.
  if (!Holds(ALines.Surface, AReach)) return trBeyondEdge;
  if (!Holds(ALines.Trim, AReach)) return trBeyondTrim;
  if (!Holds(ALines.Safe, AReach)) return trBeyondSafe;
  return trInside;
}

bool PhotoHidesInk(const QRect& ABox, double ADeg, const QRect& AInk) {
  if (ABox.isEmpty() || AInk.isEmpty()) return false;
  // Below 0.05 degrees the photo counts as upright and a plain rectangle test is used. Rectangles
  // that only touch do not intersect.
  if (!(std::fabs(ADeg) > 0.05)) return ABox.intersects(AInk);
  const QPointF centre = QRectF(ABox).center();
  const QPolygonF photo = QTransform()
                              .translate(centre.x(), centre.y())
                              .rotate(ReducedDegrees(ADeg))
                              .translate(-centre.x(), -centre.y())
                              .map(QPolygonF(QRectF(ABox)));
  const QRectF overlap = photo.intersected(QPolygonF(QRectF(AInk))).boundingRect();
  // The overlap must be at least a pixel in both directions, so a turned photo that meets the ink
  // only along an edge or at a corner does not count.
  return overlap.width() >= 1 && overlap.height() >= 1;
}

bool SpreadPhotoHidesText(const TAlbumProject& AProject, const TAlbumSpread& ASpread, int AObject, const QRect& APage,
                          const QRect& AInk) {
  bool above = false;
  // Object items only move the flag, which stays set once the text's own item has passed. For
  // every other item, Index is a slot index and the slot is tested.
  for (const TSpreadDrawItem& item : BuildSpreadDrawOrder(&ASpread)) {
    if (item.IsObject) {
      above = above || item.Index == AObject;
      continue;
    }
    const TPhotoSlot& slot = *ASpread.Slots()[size_t(item.Index)];
    if (above && SlotShowsPhoto(AProject, slot) &&
        PhotoHidesInk(FractionRect(APage, slot.X, slot.Y, slot.Width, slot.Height), slot.RotationDeg, AInk))
      return true;
  }
  return false;
}

bool CoverPhotoHidesText(const TAlbumCover& ACover, int AObject, const QRect& ABoard, const QRect& AInk) {
  bool above = false;
  // Here the paint order yields object indices directly. A photo counts only if it is visible, is
  // of photo kind and has a file.
  for (const std::size_t index : CoverPaintOrder(ACover)) {
    const TCoverObject& o = *ACover.Objects()[index];
    if (int(index) == AObject) {
      above = true;
      continue;
    }
    if (above && o.Visible && o.Kind == cokPhoto && !o.FilePath.isEmpty() &&
        PhotoHidesInk(FractionRect(ABoard, o.X, o.Y, o.W, o.H), o.RotationDeg, AInk))
      return true;
  }
  return false;
}
