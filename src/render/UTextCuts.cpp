#include "render/UTextCuts.h"

#include <QTransform>
#include <cmath>
#include <cstdint>

#include "model/UAlbumProject.h"
#include "render/UExportRenderer.h"
#include "render/UGradientObject.h"
#include "render/USpreadObjectPaint.h"

std::vector<TTextCut> SpreadTextCuts(const TAlbumSpread& ASpread, double AWidthCm, double AHeightCm, int ADpi) {
  std::vector<TTextCut> cuts;
  const int pw = CmToPx(AWidthCm, ADpi), ph = CmToPx(AHeightCm, ADpi);
  if (pw < 1 || ph < 1) return cuts;
  const QRect page(0, 0, pw, ph);
  // Only whether a text has a mask decides how it is drawn.
  static const std::uint8_t kMasked = 0;
  const auto& objects = ASpread.Objects();
  for (int i = 0; i < int(objects.size()); ++i) {
    const TSpreadObject& o = *objects[size_t(i)];
    if (!o.Visible || o.Kind != sokText) continue;
    TSpreadObjectPixels pixels;
    pixels.Mask = o.MaskPng.isEmpty() ? nullptr : &kMasked;
    const bool composed = SpreadObjectComposed(o, pixels, pw, AWidthCm, ADpi);
    const QRect box = FractionRect(page, o.X, o.Y, o.W, o.H);
    const QRect ink = ObjectTextInk(box, o.Text, o.FontName, o.FontSizePt, o.Bold, o.Italic, o.TextAlign, AWidthCm,
                                    pw, composed);
    if (ink.isEmpty()) continue;
    QRect reach = ink;
    if (std::fabs(o.RotationDeg) > 0.05) {
      const QPointF centre = QRectF(box).center();
      reach = QTransform().translate(centre.x(), centre.y()).rotate(o.RotationDeg).translate(-centre.x(), -centre.y())
                  .mapRect(ink);
    }
    TTextCut cut;
    cut.Object = i;
    cut.BySpread = !page.contains(reach);
    cut.ByBox = composed && !box.contains(ink);
    if (cut.BySpread || cut.ByBox) cuts.push_back(cut);
  }
  return cuts;
}
