// The mask session both editors hold: a stroke from press to release over the
// live buffer, erase and restore, clearing, the stroke as one stored step,
// the brush rows and the wheel, and leaving editing.
#include <gtest/gtest.h>

#include <vector>

#include "canvas/UMaskBrushSession.h"

namespace {

// A 200 x 100 mask shown in a 100 x 50 box at the canvas origin, on an object
// 200 print pixels wide: one canvas pixel is two mask pixels, and the brush
// radius in print pixels is its radius in mask pixels.
const TMaskBoxOnCanvas Box{0, 0, 100, 50};
constexpr double ObjPx = 200;

std::vector<std::uint8_t> Bytes(const TMaskBrushSession& AS) {
  const std::uint8_t* b = AS.Buf();
  return b ? std::vector<std::uint8_t>(b, b + std::size_t(AS.BufW()) * AS.BufH()) : std::vector<std::uint8_t>();
}

std::uint8_t At(const TMaskBrushSession& AS, int AX, int AY) { return AS.Buf()[std::size_t(AY) * AS.BufW() + AX]; }

// A session editing object 3 over a blank mask, with a hard brush of 4.
TMaskBrushSession Blank() {
  TMaskBrushSession s;
  s.Load(QString(), QSize(200, 100));
  s.Start(3);
  s.SetBrush(4, 100);
  return s;
}

}  // namespace

TEST(MaskBrushSession, AStrokePaintsFromThePressAlongTheHeldMovesAndEndsAsOneStep) {
  TMaskBrushSession s = Blank();
  ASSERT_TRUE(s.Editing());
  EXPECT_EQ(s.Target(), 3);
  EXPECT_EQ(Bytes(s), std::vector<std::uint8_t>(200 * 100, 255)) << "a new mask shows everything";
  EXPECT_FALSE(s.CursorShown());

  s.Press(Box, ObjPx, {10, 25});
  EXPECT_TRUE(s.Painting());
  EXPECT_EQ(At(s, 20, 50), 0) << "the press paints a dab";
  EXPECT_EQ(At(s, 100, 50), 255);
  s.Move(Box, ObjPx, {90, 25}, true);
  for (int x = 20; x <= 180; x += 8) EXPECT_EQ(At(s, x, 50), 0) << "the segment from the press, x " << x;
  EXPECT_EQ(At(s, 100, 20), 255) << "away from the stroke";
  EXPECT_TRUE(s.CursorShown());
  EXPECT_EQ(s.CursorPt(), QPoint(90, 25));

  // Without the button the ring follows and nothing is painted.
  const auto before = Bytes(s);
  s.Move(Box, ObjPx, {50, 5}, false);
  EXPECT_EQ(Bytes(s), before);
  EXPECT_EQ(s.CursorPt(), QPoint(50, 5));
  // The next held move goes on from the stroke's last painted point.
  s.Move(Box, ObjPx, {90, 45}, true);
  EXPECT_EQ(At(s, 180, 70), 0);
  EXPECT_EQ(At(s, 100, 10), 255);

  // The release ends the stroke once; its encoding loads back byte for byte.
  EXPECT_TRUE(s.Release());
  EXPECT_FALSE(s.Painting());
  EXPECT_FALSE(s.Release()) << "a second release is no step";
  const QString stored = s.Encoded();
  ASSERT_FALSE(stored.isEmpty());
  TMaskBrushSession again;
  again.Load(stored, QSize(8, 8));
  EXPECT_EQ(QSize(again.BufW(), again.BufH()), QSize(200, 100));
  EXPECT_EQ(Bytes(again), Bytes(s));
}

TEST(MaskBrushSession, RestoreModePaintsHiddenPixelsBackAndClearShowsAll) {
  TMaskBrushSession s = Blank();
  s.Press(Box, ObjPx, {10, 10});
  s.Move(Box, ObjPx, {90, 10}, true);
  ASSERT_TRUE(s.Release());
  ASSERT_EQ(At(s, 100, 20), 0);
  EXPECT_TRUE(s.Brush.Erase);

  s.ToggleErase();
  EXPECT_FALSE(s.Brush.Erase);
  s.Press(Box, ObjPx, {50, 10});
  EXPECT_EQ(At(s, 100, 20), 255) << "restore shows the pixel again";
  EXPECT_EQ(At(s, 20, 20), 0) << "outside the dab it stays hidden";
  ASSERT_TRUE(s.Release());
  s.ToggleErase();
  EXPECT_TRUE(s.Brush.Erase);

  s.Clear();
  EXPECT_EQ(Bytes(s), std::vector<std::uint8_t>(200 * 100, 255));
  EXPECT_TRUE(s.Editing()) << "clearing keeps editing";
}

TEST(MaskBrushSession, StoppingDropsTheStrokeAndTheBuffersAndAnUnreadableMaskStartsBlank) {
  TMaskBrushSession s = Blank();
  s.SetPicture(std::make_unique<QRgb[]>(6), 3, 2);
  EXPECT_NE(s.Picture(), nullptr);
  s.Press(Box, ObjPx, {10, 10});
  s.Stop();
  EXPECT_FALSE(s.Editing());
  EXPECT_EQ(s.Target(), -1);
  EXPECT_FALSE(s.Release()) << "the stroke was dropped, no step";
  EXPECT_EQ(s.Buf(), nullptr);
  EXPECT_EQ(s.Picture(), nullptr);
  EXPECT_EQ(s.BufW() + s.BufH() + s.PictureW() + s.PictureH(), 0);
  EXPECT_TRUE(s.Encoded().isEmpty());
  s.Clear();  // nothing to clear
  s.Press(Box, ObjPx, {10, 10});  // and nothing to paint into
  EXPECT_EQ(s.Buf(), nullptr);

  // A broken stored mask gives a blank one of the new size and drops the picture.
  s.SetPicture(std::make_unique<QRgb[]>(6), 3, 2);
  s.Load(QStringLiteral("iVBORw0KGgo="), QSize(12, 7));
  EXPECT_EQ(Bytes(s), std::vector<std::uint8_t>(12 * 7, 255));
  EXPECT_EQ(s.Picture(), nullptr);
}

TEST(MaskBrushSession, TheBrushRowsAreClampedAndTheWheelStepsTheRadius) {
  TMaskBrushSession s;
  EXPECT_EQ(s.Brush.RadiusPx, 40);
  EXPECT_EQ(s.Brush.HardnessPct, 60);
  struct Case {
    int Radius, Hardness, WantRadius, WantHardness;
  } cases[] = {{1, -5, 2, 0}, {401, 101, 400, 100}, {55, 30, 55, 30}};
  for (const Case& c : cases) {
    s.SetBrush(c.Radius, c.Hardness);
    EXPECT_EQ(s.Brush.RadiusPx, c.WantRadius) << c.Radius;
    EXPECT_EQ(s.Brush.HardnessPct, c.WantHardness) << c.Hardness;
  }
  s.SetBrush(40, 60);
  s.WheelRadius(1);
  EXPECT_EQ(s.Brush.RadiusPx, 47);
  s.WheelRadius(-1);
  EXPECT_EQ(s.Brush.RadiusPx, 41);
  // The ring's radius on the canvas: the brush over the box's canvas width.
  EXPECT_DOUBLE_EQ(s.CanvasRadius(Box, ObjPx), 41 * 100 / ObjPx);
}
