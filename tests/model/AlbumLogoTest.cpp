/*
 * Tests for placing a studio logo on an album cover as an image object. InsertAlbumLogoObject
 * reads the picture's pixel size, places the logo by the board size and the cover's guides, and
 * stacks it above the existing objects. MaybeInsertAlbumLogo adds the logo only to an enabled
 * cover with no objects. Positions and sizes are fractions of the board width and height.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "model/UStudioLogo.h"
#include "model/UAlbumCover.h"
#include "support/TestEnv.h"

namespace {

// Writes a solid w x h PNG, so each case controls the logo's aspect ratio.
QString WriteLogo(const TestEnv& env, int w, int h) {
  const QString path = env.Path(QStringLiteral("logo-%1x%2.png").arg(w).arg(h));
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  EXPECT_TRUE(image.save(path));
  return path;
}

void AddGuide(TAlbumCover& cover, TCoverGuideOrientation orientation, double positionCm) {
  auto guide = std::make_unique<TCoverGuide>();
  guide->Orientation = orientation;
  guide->PositionCm = positionCm;
  cover.Template().Guides().push_back(std::move(guide));
}

// One placement case: the board size in cm, the optional guides, the logo's pixel size, and the
// expected rectangle as fractions of the board.
struct TLogoCase {
  const char* Name;
  double BoardW, BoardH;
  double HorizontalGuideCm, VerticalGuideCm;  // negative: no such guide
  int LogoW, LogoH;
  double X, Y, W, H;
};

}  // namespace

TEST(AlbumLogo, PlacesTheLogoOnTheBackPart) {
  TestEnv env;
  // First case: W 0.041667 of 60 cm is 2.5 cm and H 0.041667 of 30 cm is 1.25 cm, keeping the 2:1
  // ratio of 200x100. Second case: 0.3 of 3 cm is 0.9 cm, and 0.15 of 3 cm is 0.45 cm.
  const TLogoCase cases[] = {
      {"60x30 board, logo twice as wide", 60, 30, -1, -1, 200, 100, 0.209167, 0.799167, 0.041667, 0.041667},
      {"3 cm board: logo 0.9 cm wide", 3, 3, -1, -1, 200, 100, 0.08, 0.745, 0.3, 0.15},
      // The horizontal guide comes first and is passed over; the bleed line at
      // 0.3 cm gives 0.005, raised to 0.15.
      {"bleed guide clamps the back part", 60, 30, 20, 0.3, 200, 100, 0.054167, 0.799167, 0.041667, 0.041667},
      {"guide past the right limit", 60, 30, -1, 59, 200, 100, 0.429167, 0.799167, 0.041667, 0.041667},
      // A logo four times as high as wide on a 10 cm board: both upper limits win.
      {"upper limits of X and Y win", 10, 10, -1, 1.5, 25, 100, -0.11, -0.02, 0.25, 1.0},
  };
  for (const TLogoCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TAlbumCover cover;
    cover.Template().BoardWidthCm = c.BoardW;
    cover.Template().BoardHeightCm = c.BoardH;
    if (c.HorizontalGuideCm >= 0) AddGuide(cover, cgoHorizontal, c.HorizontalGuideCm);
    if (c.VerticalGuideCm >= 0) AddGuide(cover, cgoVertical, c.VerticalGuideCm);
    const QString logo = WriteLogo(env, c.LogoW, c.LogoH);
    ASSERT_TRUE(InsertAlbumLogoObject(&cover, logo));
    ASSERT_EQ(cover.Objects().size(), 1u);
    const TCoverObject& obj = *cover.Objects().back();
    // The tolerance of 1e-6 matches the six decimals of the expected values.
    EXPECT_NEAR(obj.X, c.X, 1e-6);
    EXPECT_NEAR(obj.Y, c.Y, 1e-6);
    EXPECT_NEAR(obj.W, c.W, 1e-6);
    EXPECT_NEAR(obj.H, c.H, 1e-6);
    EXPECT_EQ(obj.Kind, cokImage);
    EXPECT_EQ(obj.FilePath, logo);
    EXPECT_EQ(obj.Id.size(), 36);
    // With no other objects, the logo takes ZOrder 0.
    EXPECT_EQ(obj.ZOrder, 0);
  }
}

TEST(AlbumLogo, GoesOnTopOfTheObjectsAndRefusesWhatItCannotPlace) {
  TestEnv env;
  const QString logo = WriteLogo(env, 40, 20);
  TAlbumCover cover;
  cover.Template().BoardWidthCm = 60;
  cover.Template().BoardHeightCm = 30;
  for (int z : {7, 3}) {
    cover.Objects().push_back(std::make_unique<TCoverObject>());
    cover.Objects().back()->ZOrder = z;
  }
  ASSERT_TRUE(InsertAlbumLogoObject(&cover, logo));
  ASSERT_EQ(cover.Objects().size(), 3u);
  // Existing ZOrders 7 and 3 give the logo 8, one above the highest, even though the last object
  // in the list has 3.
  EXPECT_EQ(cover.Objects().back()->ZOrder, 8);
  EXPECT_EQ(cover.Objects().back()->FilePath, logo);

  const QString notAPicture = env.Path(QStringLiteral("logo.png"));
  QFile f(notAPicture);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture at all");
  f.close();
  // Each refusal below must leave the three objects untouched: bytes that are not a picture, a
  // missing file, an empty path, a null cover, and a board height of zero.
  EXPECT_FALSE(InsertAlbumLogoObject(&cover, notAPicture));
  EXPECT_FALSE(InsertAlbumLogoObject(&cover, env.Path(QStringLiteral("missing.png"))));
  EXPECT_FALSE(InsertAlbumLogoObject(&cover, QString()));
  EXPECT_FALSE(InsertAlbumLogoObject(nullptr, logo));
  cover.Template().BoardHeightCm = 0;
  EXPECT_FALSE(InsertAlbumLogoObject(&cover, logo));
  EXPECT_EQ(cover.Objects().size(), 3u);
}

TEST(AlbumLogo, MaybeInsertsOnlyOnAnEnabledEmptyCover) {
  TestEnv env;
  const QString logo = WriteLogo(env, 40, 20);
  TAlbumCover cover;
  cover.Template().BoardWidthCm = 60;
  cover.Template().BoardHeightCm = 30;
  MaybeInsertAlbumLogo(&cover, logo);
  EXPECT_TRUE(cover.Objects().empty()) << "cover not enabled";
  cover.Enabled = true;
  MaybeInsertAlbumLogo(&cover, logo);
  ASSERT_EQ(cover.Objects().size(), 1u);
  // A second call adds nothing once an object exists, and a null cover is accepted without effect.
  MaybeInsertAlbumLogo(&cover, logo);
  EXPECT_EQ(cover.Objects().size(), 1u) << "cover already has an object";
  MaybeInsertAlbumLogo(nullptr, logo);
}
