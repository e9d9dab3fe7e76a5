// The cover stage's geometry: the fitted board, the objects' boxes, what lies
// under the pointer and the stacking bounds, over stages of known size.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "cover/UCoverGeometry.h"
#include "model/UAlbumCover.h"

namespace {


TCoverObject& Add(TAlbumCover& ACover, double AX, double AY, double AW, double AH, int AZ = 0) {
  auto o = std::make_unique<TCoverObject>();
  o->X = AX;
  o->Y = AY;
  o->W = AW;
  o->H = AH;
  o->ZOrder = AZ;
  ACover.Objects().push_back(std::move(o));
  return *ACover.Objects().back();
}

// A board of 1000 x 500 stage pixels at the stage's origin; the object at
// (0.1, 0.2) sized 0.2 x 0.2 then spans (100,100)-(300,200), centre (200,150).
constexpr TCoverPxRect Wide{0, 0, 1000, 500};

}  // namespace

// Failure messages show rectangles as (left,top)-(right,bottom).
static void PrintTo(const TCoverPxRect& r, std::ostream* os) {
  *os << "(" << r.Left << "," << r.Top << ")-(" << r.Right << "," << r.Bottom << ")";
}

TEST(CoverGeometry, BoardIsFittedInsideTheMarginsZoomedAndPannedAboutTheCentre) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double wcm, hcm;
    TCoverView view;
    TCoverPxRect expected;
  };
  const Case cases[] = {
      {60, 30, {1000, 600, 1, 0, 0}, {34, 67, 966, 533}},
      {60, 30, {1000, 600, 2, 0, 0}, {-432, -166, 1432, 766}},
      {60, 30, {1000, 600, 1, 100, 0}, {134, 67, 1066, 533}},
      {30, 60, {1000, 600, 1, 0, -50}, {367, -16, 633, 516}},  // fitted to the height
      {0, 30, {1000, 600, 1, 0, 0}, {}},                       // no board size
      {60, nan, {1000, 600, 1, 0, 0}, {}},
      {60, 30, {68, 600, 1, 0, 0}, {}},  // no room beside the margins
      {60, 30, {1000, 68, 1, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    TAlbumCover cover;
    cover.Template().BoardWidthCm = c.wcm;
    cover.Template().BoardHeightCm = c.hcm;
    EXPECT_EQ(CoverBoardRect(cover, c.view), c.expected) << c.wcm << " x " << c.hcm << " on " << c.view.Width;
  }
}

TEST(CoverGeometry, PanStaysWithinEightTenthsOfTheStage) {
  struct Case {
    double panX, panY, expX, expY;
  };
  const Case cases[] = {{5000, 1000, 800, 480}, {-5000, -1000, -800, -480}, {100, -20, 100, -20}};
  for (const Case& c : cases) {
    TCoverView view{1000, 600, 2, c.panX, c.panY};
    ClampCoverPan(view);
    EXPECT_DOUBLE_EQ(view.PanX, c.expX);
    EXPECT_DOUBLE_EQ(view.PanY, c.expY);
  }
}

TEST(CoverGeometry, ObjectBoxesRoundOnTheBoardAndNeverOverflow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TAlbumCover cover;
  struct Case {
    double x, y, w, h;
    TCoverPxRect expected;
  };
  const Case cases[] = {
      {0.1, 0.2, 0.2, 0.2, {100, 100, 300, 200}},
      {nan, 0, nan, 0.1, {0, 0, 0, 50}},
      {1e300, -1e300, 0, 0, {INT_MAX, INT_MIN, INT_MAX, INT_MIN}},
  };
  for (const Case& c : cases) {
    const TCoverObject& o = Add(cover, c.x, c.y, c.w, c.h);
    EXPECT_EQ(CoverObjRectPx(Wide, o), c.expected) << c.x << ", " << c.y;
  }
  // Far-away boxes are simply not hit.
  EXPECT_EQ(CoverObjectHit(cover, Wide, 200, 150), 0);
  EXPECT_EQ(CoverRectCenter({-3, -3, 0, 0}), QPoint(-1, -1));  // truncated towards zero
}

TEST(CoverGeometry, ObjectHitFollowsRotationStackingVisibilityAndInclusiveEdges) {
  TAlbumCover cover;
  Add(cover, 0.1, 0.2, 0.2, 0.2, 3);
  struct Case {
    double rot;
    int mx, my, expected;
  };
  const Case alone[] = {
      {0, 300, 200, 0},   // bottom-right corner is inside
      {0, 301, 200, -1},  // one pixel beyond the right edge
      {0, 100, 201, -1},
      {90, 200, 240, 0},  // only inside the turned box
      {90, 290, 150, -1}, // only inside the unturned box
      {45, 299, 199, -1},
      {30, 282, 198, 0},  // on the long axis turned clockwise
      {30, 282, 102, -1}, // on the long axis turned the other way
  };
  for (const Case& c : alone) {
    cover.Objects()[0]->RotationDeg = c.rot;
    EXPECT_EQ(CoverObjectHit(cover, Wide, c.mx, c.my), c.expected) << c.rot << " at " << c.mx << "," << c.my;
  }
  cover.Objects()[0]->RotationDeg = 0;

  Add(cover, 0.15, 0.25, 0.2, 0.2, 3);  // overlaps with the same Z, later in the list
  EXPECT_EQ(CoverObjectHit(cover, Wide, 200, 150), 1);
  cover.Objects()[0]->ZOrder = 4;  // a higher Z in front whatever the list order
  EXPECT_EQ(CoverObjectHit(cover, Wide, 200, 150), 0);
  cover.Objects()[0]->Visible = false;  // hidden: never hit, even in front
  EXPECT_EQ(CoverObjectHit(cover, Wide, 200, 150), 1);
  EXPECT_EQ(CoverObjectHit(cover, Wide, 120, 110), -1);
  cover.Objects()[1]->Locked = true;  // locked objects are still hit
  EXPECT_EQ(CoverObjectHit(cover, Wide, 200, 150), 1);
  // An empty board shows nothing, so nothing on it can be hit.
  EXPECT_EQ(CoverObjectHit(cover, {}, 0, 0), -1);
  int hx = 0, hv = 0;
  EXPECT_FALSE(CoverHandleAt({}, *cover.Objects()[1], 0, 0, hx, hv));
  EXPECT_FALSE(CoverRotHandleAt({}, *cover.Objects()[1], 0, 0));
}

TEST(CoverGeometry, ResizeHandlesHitWithinTenPixelsAndTurnWithTheObject) {
  TAlbumCover cover;
  TCoverObject& o = Add(cover, 0.1, 0.2, 0.2, 0.2);
  struct Case {
    double rot;
    int mx, my;
    bool hit;
    int hx, hv;
  };
  const Case cases[] = {
      {0, 90, 90, true, -1, -1},     // 10 px away from the top-left corner in both axes
      {0, 89, 90, false, 0, 0},      // 11 px in one axis
      {0, 100, 111, false, 0, 0},
      {0, 205, 195, true, 0, 1},     // middle of the bottom edge
      {0, 310, 150, true, 1, 0},
      {90, 250, 50, true, -1, -1},   // the top-left corner turned a quarter clockwise
      {90, 100, 100, false, 0, 0},
  };
  for (const Case& c : cases) {
    o.RotationDeg = c.rot;
    int hx = 7, hv = 7;
    EXPECT_EQ(CoverHandleAt(Wide, o, c.mx, c.my, hx, hv), c.hit) << c.mx << "," << c.my;
    EXPECT_EQ(hx, c.hx);
    EXPECT_EQ(hv, c.hv);
  }
  // A box too small to tell its handles apart: the first in the order wins.
  TCoverObject& dot = Add(cover, 0.1, 0.2, 0.004, 0.004);
  int hx = 0, hv = 0;
  ASSERT_TRUE(CoverHandleAt(Wide, dot, 101, 101, hx, hv));
  EXPECT_EQ(hx, -1);
  EXPECT_EQ(hv, -1);
}

TEST(CoverGeometry, RotationHandleStandsAboveTheTopEdgeAndTurnsWithTheObject) {
  TAlbumCover cover;
  TCoverObject& o = Add(cover, 0.1, 0.2, 0.2, 0.2);  // top edge at y 100, centre (200,150)
  struct Case {
    double rot;
    int mx, my;
    bool hit;
  };
  const Case cases[] = {
      {0, 200, 74, true},   {0, 210, 64, true},  {0, 200, 63, false}, {0, 200, 100, false},
      {180, 200, 226, true}, {180, 200, 74, false}, {90, 276, 150, true},
  };
  for (const Case& c : cases) {
    o.RotationDeg = c.rot;
    EXPECT_EQ(CoverRotHandleAt(Wide, o, c.mx, c.my), c.hit) << c.rot << " at " << c.mx << "," << c.my;
  }
}

TEST(CoverGeometry, StackingBoundsAreComparedWithZero) {
  struct Case {
    std::vector<int> z;
    int max, min;
  };
  const Case cases[] = {{{}, 0, 0}, {{-4, -2}, 0, -4}, {{3, 7, 1}, 7, 0}, {{5, -3, 9}, 9, -3}};
  for (const Case& c : cases) {
    TAlbumCover cover;
    for (int z : c.z) Add(cover, 0, 0, 0.1, 0.1, z);
    EXPECT_EQ(CoverMaxZ(cover), c.max);
    EXPECT_EQ(CoverMinZ(cover), c.min);
  }
}
