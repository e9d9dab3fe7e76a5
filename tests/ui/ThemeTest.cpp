/*
 * Checks the theme helpers: the default dark palette values, DPI scaling under a test override,
 * per-channel colour blending, surface drawing with square or rounded corners, and how
 * VYXParentColor finds the colour behind a control. That colour comes from a sibling shape under
 * the control's centre or, failing that, the parent's window palette.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "ui/UVYXControls.h"

namespace {

// Sets the scale DPI override for the object's lifetime and passes 0 on destruction, so the
// override does not carry into later tests.
struct ScaleOverride {
  explicit ScaleOverride(int dpi) { VYXSetScaleDpiOverride(dpi); }
  ~ScaleOverride() { VYXSetScaleDpiOverride(0); }
};

// Draws on black with a green face, a red border and a blue parent colour, so each probed pixel
// shows which of the three it belongs to.
QImage Surface(int w, int h, int radius, int borderW) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  VYXDrawSurface(p, QRect(0, 0, w, h), 0x00FF00, 0xFF0000, 0x0000FF, radius, borderW);
  return img;
}

}  // namespace

TEST(Theme, DefaultsAreTheDarkPalette) {
  // Background is zeroed first, so the check proves that InitDefaultTheme writes it.
  VYXTheme.Background = 0;
  InitDefaultTheme();
  EXPECT_EQ(VYXTheme.Background, 0x1D1B1B);
  EXPECT_EQ(VYXTheme.Accent, RGBToColor(91, 134, 176));
  EXPECT_EQ(VYXTheme.SwitchOn, RGBToColor(82, 184, 106));
  EXPECT_EQ(VYXTheme.ControlHeight, 28);
  EXPECT_EQ(VYXTheme.SwitchHeight, 22);
}

TEST(Theme, ScaleFollowsTheControlResolution) {
  QWidget w;
  EXPECT_EQ(VYXScale(nullptr, 12), 12);
  {
    ScaleOverride at96(96);
    EXPECT_EQ(VYXScale(&w, 12), 12);
  }
  ScaleOverride at144(144);
  // 144 DPI is 1.5 times 96, so 12 scales to 18 and 3 to 4.5, which rounds to 5.
  EXPECT_EQ(VYXScale(&w, 12), 18);
  EXPECT_EQ(VYXScale(&w, 3), 5);  // 4.5 rounds away from zero
  // A null widget stays unscaled even while the override is set.
  EXPECT_EQ(VYXScale(nullptr, 12), 12);
}

TEST(Theme, BlendMovesPerChannel) {
  const TColor a = RGBToColor(10, 200, 0), b = RGBToColor(250, 0, 255);
  EXPECT_EQ(VYXBlend(a, b, 0), a);
  EXPECT_EQ(VYXBlend(a, b, 255), b);
  // 10 + 240 * 128/255 = 130.47; 200 - 200 * 128/255 = 99.61; 255 * 128/255 = 128.
  EXPECT_EQ(VYXBlend(a, b, 128), RGBToColor(130, 100, 128));
}

TEST(Theme, DrawSurfaceCornersAndBorder) {
  // Square corners: the corner pixel is border, the centre face.
  QImage sq = Surface(20, 12, 0, 1);
  EXPECT_EQ(FromQColor(sq.pixelColor(0, 0)), 0xFF0000);
  EXPECT_EQ(FromQColor(sq.pixelColor(19, 11)), 0xFF0000);
  EXPECT_EQ(FromQColor(sq.pixelColor(1, 1)), 0x00FF00);
  // A border width of 0 or less still draws one pixel.
  for (int bw : {0, -3}) {
    QImage img = Surface(20, 12, 0, bw);
    EXPECT_EQ(FromQColor(img.pixelColor(0, 5)), 0xFF0000) << bw;
    EXPECT_EQ(FromQColor(img.pixelColor(1, 5)), 0x00FF00) << bw;
  }
  // Rounded: the corner shows the parent colour, the edge middle the border.
  QImage rd = Surface(40, 20, 6, 2);
  // The corner pixel lies outside the rounded curve and keeps the parent colour. The border is 2
  // px, so (20, 0) and (20, 1) are border and (20, 10) is face.
  EXPECT_EQ(FromQColor(rd.pixelColor(0, 0)), 0x0000FF);
  EXPECT_EQ(FromQColor(rd.pixelColor(20, 0)), 0xFF0000);
  EXPECT_EQ(FromQColor(rd.pixelColor(20, 1)), 0xFF0000);
  EXPECT_EQ(FromQColor(rd.pixelColor(20, 10)), 0x00FF00);
}

// The hidden shape, the clear-brush shape and the shape that misses the centre (60, 25) are all
// skipped, so the parent palette colour 0x102030 is used. Of the two later shapes that cover the
// centre, the first one added (0x000004) wins.
TEST(Theme, ParentColorComesFromTheFirstQualifyingShape) {
  EXPECT_EQ(VYXParentColor(nullptr), VYXTheme.Background);
  QWidget orphan;
  EXPECT_EQ(VYXParentColor(&orphan), VYXTheme.Background);

  QWidget parent;
  parent.resize(300, 200);
  QPalette pal = parent.palette();
  pal.setColor(QPalette::Window, ToQColor(0x102030));
  parent.setPalette(pal);
  auto shape = [&](TColor c, QRect r) {
    auto* s = new TVYXShape(&parent);
    s->setGeometry(r);
    s->SetBrushColor(c);
    return s;
  };
  TVYXShape* hidden = shape(0x000001, QRect(0, 0, 300, 200));
  hidden->hide();
  TVYXShape* clear = shape(0x000002, QRect(0, 0, 300, 200));
  clear->SetBrushStyle(TVYXBrushStyle::bsClear);
  shape(0x000003, QRect(200, 0, 100, 200));  // does not contain the centre
  auto* control = new QWidget(&parent);
  control->setGeometry(10, 10, 100, 30);  // centre (60, 25)
  EXPECT_EQ(VYXParentColor(control), 0x102030);

  shape(0x000004, QRect(0, 0, 150, 100));
  shape(0x000005, QRect(0, 0, 150, 100));
  EXPECT_EQ(VYXParentColor(control), 0x000004);

}

TEST(Theme, ParentColorSkipsTheControlItself) {
  QWidget parent;
  auto* self = new TVYXShape(&parent);
  self->setGeometry(0, 0, 50, 50);
  self->SetBrushColor(0x000006);
  auto* under = new TVYXShape(&parent);
  under->setGeometry(0, 0, 100, 100);
  under->SetBrushColor(0x000007);
  // The control's own shape is skipped even though it covers its centre, so the shape beneath it
  // supplies the colour.
  EXPECT_EQ(VYXParentColor(self), 0x000007);
}
