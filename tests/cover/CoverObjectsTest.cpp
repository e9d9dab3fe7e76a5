// The cover designer's object commands as board arithmetic.
#include <gtest/gtest.h>

#include "cover/UCoverBoard.h"
#include "cover/UCoverObjects.h"
#include "model/UProjectFile.h"

namespace {

TCoverObject* Add(TAlbumCover& ACover, int AZ, const QString& AName) {
  auto o = std::make_unique<TCoverObject>();
  o->Id = AName;
  o->ZOrder = AZ;
  ACover.Objects().push_back(std::move(o));
  return ACover.Objects().back().get();
}

TEST(CoverObjects, InsertBoxKeepsThePictureAspectOnTheBoard) {
  struct Case {
    double asp, boardAsp, x, y, w, h;
  };
  const Case cases[] = {
      {1.5, 2.0, 0.31, 0.24667, 0.38, 0.50667},  // landscape photo on 60 x 30 cm
      {0.25, 1.0, 0.4225, 0.19, 0.155, 0.62},    // very tall picture: height capped
      {10.0, 0.5, 0.31, 0.4905, 0.38, 0.019},    // very wide picture on a tall board
      {1.0, 1.0, 0.31, 0.31, 0.38, 0.38},        // undecodable file: a square
  };
  for (const Case& c : cases) {
    const TCoverBox b = CoverInsertBox(c.asp, c.boardAsp);
    EXPECT_NEAR(b.X, c.x, 1e-4) << c.asp;
    EXPECT_NEAR(b.Y, c.y, 1e-4) << c.asp;
    EXPECT_NEAR(b.W, c.w, 1e-4) << c.asp;
    EXPECT_NEAR(b.H, c.h, 1e-4) << c.asp;
  }
}

TEST(CoverObjects, TextColourFollowsTheBackgroundLuminance) {
  EXPECT_EQ(CoverTextColorFor(0x646464), 0xFFFFFF);  // lum 100
  EXPECT_EQ(CoverTextColorFor(0x808080), 0);         // lum 128
  EXPECT_EQ(CoverTextColorFor(0xFFFFFF), 0);
  EXPECT_EQ(CoverTextColorFor(0xFF0000), 0xFFFFFF);  // pure blue: lum 29
  EXPECT_EQ(CoverTextColorFor(0x00FF00), 0);         // pure green: lum 149
}

TEST(CoverObjects, DuplicateCopiesEverythingButTheIdAndMovesOffTheBoard) {
  TAlbumCover cover;
  TCoverObject* src = Add(cover, 0, "a");
  src->X = 0.99, src->Y = 0.5, src->Kind = cokText, src->Text = "Olá", src->Opacity = 77;
  Add(cover, 4, "b");
  EXPECT_EQ(DuplicateCoverObject(cover, 5), -1);
  const int idx = DuplicateCoverObject(cover, 0);
  ASSERT_EQ(idx, 2);
  const TCoverObject& d = *cover.Objects()[2];
  EXPECT_NEAR(d.X, 1.01, 1e-12);
  EXPECT_NEAR(d.Y, 0.52, 1e-12);
  EXPECT_EQ(d.ZOrder, 5);
  EXPECT_EQ(d.Text, "Olá");
  EXPECT_EQ(d.Opacity, 77);
  EXPECT_EQ(d.Kind, cokText);
  EXPECT_NE(d.Id, "a");
  EXPECT_EQ(d.Id.size(), 36);

  // A cover holding the most objects a project keeps takes no copy.
  while (cover.Objects().size() < size_t(kMaxObjectsPerSpread)) Add(cover, 1, "c");
  EXPECT_EQ(DuplicateCoverObject(cover, 0), -1);
  EXPECT_EQ(cover.Objects().size(), size_t(kMaxObjectsPerSpread));
}

QString ZOrders(const TAlbumCover& ACover) {
  QString s;
  for (const auto& o : ACover.Objects()) s += QString::number(o->ZOrder);
  return s;
}

TEST(CoverObjects, RestackMovesOneStepOrToAnEnd) {
  struct Case {
    int sel, delta;
    bool toEnd;
    const char* after;
  };
  // Objects a..d stacked 0..3 in list order.
  const Case cases[] = {
      {1, 1, false, "0213"},   // forward one step
      {1, -1, false, "1023"},  // backward one step
      {3, 1, false, "0123"},   // already on top: nothing moves
      {0, -1, false, "0123"},  // already at the bottom
      {0, 1, true, "3012"},    // to the front
      {3, -1, true, "1230"},   // to the back
  };
  for (const Case& c : cases) {
    TAlbumCover cover;
    for (int i = 0; i < 4; ++i) Add(cover, i, QString(QChar('a' + i)));
    RestackCoverObject(cover, c.sel, c.delta, c.toEnd);
    EXPECT_EQ(ZOrders(cover), c.after) << c.sel << " " << c.delta << " " << c.toEnd;
  }
}

TEST(CoverObjects, RestackForwardSwapsWithTheFirstOfEqualNeighbours) {
  TAlbumCover cover;
  Add(cover, 1, "sel");
  Add(cover, 5, "x");
  Add(cover, 3, "first");
  Add(cover, 3, "second");
  RestackCoverObject(cover, 0, 1, false);
  // "first" took the selection's old place (1) and is now the bottom.
  EXPECT_EQ(cover.Objects()[2]->ZOrder, 0);
  EXPECT_NE(cover.Objects()[3]->ZOrder, 0);
  EXPECT_EQ(cover.Objects()[1]->ZOrder, 3);
}

}  // namespace
