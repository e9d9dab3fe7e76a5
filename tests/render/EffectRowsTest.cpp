// The effects of a reduced blur laid a row at a time give the bytes of the
// pixel-by-pixel path, on the canvas and in a recorded layer.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"
#include "render/UObjectLayer.h"
#include "support/TestImages.h"

using namespace gradient_object;

namespace {

// One scene to compare. The cases list fills these fields by position, so a case gives only its
// leading fields and the rest keep the defaults below. Both factors go to Effects.Build.
struct TRowsCase {
  const char* Name;
  QSize Object;
  double ShadowFactor, GlowFactor;  // 0: the effect is off
  double Grow = 3;
  QPointF ShadowOffset = QPointF(12, -9);
  double Stretch = 1;  // box side over effect canvas side
  QPoint At = QPoint(90, 70);
  QRect Clip = QRect(0, 0, 360, 280);
  double RotationDeg = 0;
  std::uint8_t Opacity = 255;
  TVYXBlendMode Blend = mbmNormal;
  QImage::Format Format = QImage::Format_RGB32;
};

// An object of speckled colours whose alpha runs from clear through
// translucent to opaque.
std::vector<QRgb> SpeckledObject(QSize ASize) {
  // The seed is fixed, so every run builds the same object and a failing case can be reproduced.
  std::mt19937 rng(5);
  std::vector<QRgb> obj(size_t(ASize.width() * ASize.height()));
  for (QRgb& p : obj) {
    // A pick of 0 gives a clear pixel and a pick of 1 an opaque one. A pick of 2 or 3 gives a
    // random alpha, so about a quarter of the object is clear and a quarter opaque.
    const int pick = int(rng() % 4);
    p = qRgba(int(rng() % 256), int(rng() % 256), int(rng() % 256),
              pick == 0 ? 0 : pick == 1 ? 255 : int(rng() % 256));
  }
  return obj;
}

// The case's object and effects, made once, composed onto a patterned canvas
// pixel by pixel or by rows; ALayer, when given, records what would be laid.
struct TRowsScene {
  // The margins must be known before the effect canvas size and the box, and Build takes all of
  // them. Obj is made from c because Case is the member declared first.
  explicit TRowsScene(const TRowsCase& c) : Case(c), Obj(SpeckledObject(c.Object)) {
    Fx.ShadowOn = c.ShadowFactor > 0;
    Fx.ShadowColor = RGBToColor(30, 20, 70);
    Fx.ShadowOpacity = 200;
    Fx.ShadowOffX = c.ShadowOffset.x();
    Fx.ShadowOffY = c.ShadowOffset.y();
    Fx.ShadowGrow = c.Grow;
    Fx.ShadowBlur = 18;
    Fx.GlowOn = c.GlowFactor > 0;
    Fx.GlowColor = RGBToColor(0, 200, 180);
    Fx.GlowOpacity = 230;
    Fx.GlowGrow = c.Grow;
    Fx.GlowBlur = 14;
    // ObjFxMargins writes these values, and the effect canvas is the object with that margin added
    // on each side.
    int mx = 0, my = 0;
    ObjFxMargins(Fx, mx, my);
    Ew = c.Object.width() + 2 * mx;
    Eh = c.Object.height() + 2 * my;
    // The box is the effect canvas scaled by Stretch and truncated to whole pixels. For example,
    // Ew 40 at 0.7 gives a box 28 wide.
    Box = QRect(c.At, QSize(int(Ew * c.Stretch), int(Eh * c.Stretch)));
    // Built records whether the effects could be made, and the test asserts it before composing.
    Built = Effects.Build(Obj.data(), c.Object.width(), c.Object.height(), mx, my, Ew, Eh, Fx, c.ShadowFactor,
                          c.GlowFactor);
  }

  // Each call returns a fresh copy of the same pattern in the case's format, so every compose
  // starts from identical bytes.
  QImage Canvas() const { return DetailedPattern(360, 280, 2).convertToFormat(Case.Format); }

  void Compose(QImage& ACanvas, bool AByRows) const { Compose(ACanvas, AByRows, Case.Clip); }
  // Both paths take the same single-pixel lookup. Only the row path also gets ReadRow, which fills
  // n pixels of row y from column x0 into AOut.
  void Compose(QImage& ACanvas, bool AByRows, const QRect& AClip) const {
    const auto at = [&](int x, int y) { return Effects.At(x, y); };
    if (AByRows)
      ComposeStretchedRows(ACanvas, Ew, Eh, Box, AClip, Case.RotationDeg, Case.Opacity, Case.Blend, at,
                           [&](int y, int x0, int n, QRgb* AOut) { Effects.ReadRow(y, x0, n, AOut); });
    else
      ComposeStretched(ACanvas, Ew, Eh, Box, AClip, Case.RotationDeg, Case.Opacity, Case.Blend, at);
  }

  TRowsCase Case;
  std::vector<QRgb> Obj;
  TVYXObjFx Fx;
  int Ew = 0, Eh = 0;
  QRect Box;
  TEffectCanvas Effects;
  bool Built = false;
};

// The two layers match only when they have the same count of pieces and each piece, in the same
// order, has the same area, blend and pixels.
bool SamePieces(const TObjectLayer& a, const TObjectLayer& b) {
  if (a.Pieces.size() != b.Pieces.size()) return false;
  for (size_t k = 0; k < a.Pieces.size(); ++k)
    if (a.Pieces[k].Area != b.Pieces[k].Area || a.Pieces[k].Blend != b.Pieces[k].Blend ||
        a.Pieces[k].Pixels != b.Pieces[k].Pixels)
      return false;
  return true;
}

}  // namespace

TEST(EffectRows, LayTheBytesOfThePixelByPixelPath) {
  // The fields are given by position in TRowsCase order. Everything after Format is left to the
  // defaults.
  const TRowsCase cases[] = {
      {"shadow and glow reduced", QSize(24, 18), 2.37, 5},
      {"factors just above 1", QSize(20, 14), 1.01, 1.3},
      {"a large factor about a small object", QSize(6, 4), 14.7, 14.7, 0},
      {"shadow only, translucent, multiplied", QSize(16, 22), 3, 0, 5, QPointF(-20, 15), 1, QPoint(90, 70),
       QRect(0, 0, 360, 280), 0, 140, mbmMultiply},
      {"glow only, screen, on a canvas with alpha", QSize(30, 12), 0, 4, 2, QPointF(0, 0), 1, QPoint(80, 60),
       QRect(0, 0, 360, 280), 0, 255, mbmScreen, QImage::Format_ARGB32_Premultiplied},
      {"shadow at full resolution under a reduced glow", QSize(18, 18), 1, 6, 0, QPointF(7, 7)},
      {"partly off the canvas and clipped", QSize(26, 20), 2.5, 3.5, 3, QPointF(12, -9), 1, QPoint(-60, -40),
       QRect(10, 5, 150, 120), 0, 180, mbmOverlay},
      {"stretched over a larger box", QSize(14, 10), 3, 3, 3, QPointF(12, -9), 1.6, QPoint(20, 10)},
      {"squeezed into a smaller box", QSize(28, 20), 2.2, 4.4, 3, QPointF(12, -9), 0.7, QPoint(100, 80),
       QRect(0, 0, 360, 280), 0, 255, mbmSoftLight},
      {"turned", QSize(20, 16), 3, 3, 3, QPointF(12, -9), 1, QPoint(90, 70), QRect(0, 0, 360, 280), 30},
  };
  for (const TRowsCase& c : cases) {
    const TRowsScene scene(c);
    ASSERT_TRUE(scene.Built) << c.Name;
    const QImage untouched = scene.Canvas();
    QImage perPixel = untouched, byRows = untouched;
    scene.Compose(perPixel, false);
    scene.Compose(byRows, true);
    // The first check stops two paths that lay nothing from passing as equal.
    EXPECT_TRUE(perPixel != untouched) << c.Name << ": nothing was laid";
    EXPECT_TRUE(byRows == perPixel) << c.Name << ": canvases differ";

    // A band of rows read before over other columns must not show through.
    const QRect band(scene.Box.left() + 4, scene.Box.center().y(), scene.Box.width() - 8, 2);
    const QRect inner = band.intersected(c.Clip), shifted = inner.translated(-3, 0);
    QImage scratch = untouched, shiftedPerPixel = untouched, shiftedByRows = untouched;
    // The scratch image is thrown away. This compose only runs the row reader over the band first,
    // so the shifted compose that follows must give the per-pixel bytes despite those earlier
    // reads.
    scene.Compose(scratch, true, inner);
    scene.Compose(shiftedByRows, true, shifted);
    scene.Compose(shiftedPerPixel, false, shifted);
    EXPECT_TRUE(shiftedByRows == shiftedPerPixel) << c.Name << ": shifted columns differ";

    TObjectLayer recordedPerPixel, recordedByRows;
    // Only the recorded pieces are compared, so one sheet serves both recordings.
    QImage sheet = untouched;
    RecordObjectLayer([&] { scene.Compose(sheet, false); }, recordedPerPixel);
    RecordObjectLayer([&] { scene.Compose(sheet, true); }, recordedByRows);
    // A non-empty record keeps two empty layers from matching trivially.
    EXPECT_FALSE(recordedPerPixel.Pieces.empty()) << c.Name;
    EXPECT_TRUE(SamePieces(recordedByRows, recordedPerPixel)) << c.Name << ": recorded layers differ";
  }
}
