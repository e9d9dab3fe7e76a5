/*
 * Tests for the album project model: spreads with photo slots and objects, tags, per-photo
 * classifications and adjustments, photo lookup and usage, and draw order. They also cover
 * chronological comparison of files, colour collection and export counting. AddSlot and AddObject
 * append items to a spread and return them, so a case can set more fields. Several expectations
 * ask SamePath whether two spellings name the same file, so they hold under either case rule.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "model/UAlbumProject.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// Appends a slot showing photoIndex (-1 for none) with the given border colour. The spread owns
// the slot, and the returned pointer stays valid while the slot stays in the list.
TPhotoSlot* AddSlot(TAlbumSpread& spread, int photoIndex, TColor border = 0) {
  spread.Slots().push_back(std::make_unique<TPhotoSlot>());
  spread.Slots().back()->PhotoIndex = photoIndex;
  spread.Slots().back()->BorderColor = border;
  return spread.Slots().back().get();
}

// Appends a spread object at Z order z and returns it, so a case can set further fields.
TSpreadObject* AddObject(TAlbumSpread& spread, double z) {
  spread.Objects().push_back(std::make_unique<TSpreadObject>());
  spread.Objects().back()->ZOrder = z;
  return spread.Objects().back().get();
}

}  // namespace

// A new project has ten spreads, is unmodified, uses sRGB with EXIF-based orientation, and has a
// disabled cover.
TEST(AlbumProject, NewProjectDefaults) {
  TAlbumProject p;
  EXPECT_EQ(p.SpreadCount(), 10);
  EXPECT_EQ(p.Spreads().size(), 10u);
  EXPECT_FALSE(p.Modified());
  EXPECT_TRUE(p.Colors().isEmpty());
  EXPECT_EQ(p.ImageOrientationMode(), iomExifCanonical);
  EXPECT_EQ(p.ColorProfile(), "sRGB IEC61966-2.1");
  EXPECT_FALSE(p.Cover().Enabled);
  const TPhotoSlot slot;
  EXPECT_EQ(slot.PhotoIndex, -1);
  EXPECT_DOUBLE_EQ(slot.Height, 0.8);
  const TSpreadObject obj;
  EXPECT_EQ(obj.Text, "Texto");
  EXPECT_EQ(obj.FontName, "Segoe UI");
  EXPECT_EQ(obj.Alpha0, 0);
  EXPECT_EQ(obj.GlowColor, 0xFFFFFF);
}

// Each spread gets a slot showing its own index, so the surviving spreads can be told apart after
// resizing.
TEST(AlbumProject, SetSpreadCountKeepsLeadingSpreadsAndFreesTheRest) {
  TAlbumProject p;
  std::vector<TAlbumSpread*> before;
  for (int i = 0; i < 10; ++i) {
    AddSlot(*p.Spreads()[i], i);
    before.push_back(p.Spreads()[i].get());
  }
  p.SetSpreadCount(3);
  ASSERT_EQ(p.Spreads().size(), 3u);
  EXPECT_EQ(p.SpreadCount(), 3);
  for (int i = 0; i < 3; ++i) {
    // Shrinking keeps the same spread objects, not copies of them.
    EXPECT_EQ(p.Spreads()[i].get(), before[i]);
    EXPECT_EQ(p.Spreads()[i]->Slots()[0]->PhotoIndex, i);
  }

  // Growing back to 5 keeps spread 2 and adds empty spreads; the spreads freed when shrinking to 3
  // do not come back.
  p.SetSpreadCount(5);
  ASSERT_EQ(p.Spreads().size(), 5u);
  EXPECT_EQ(p.Spreads()[2].get(), before[2]);
  EXPECT_TRUE(p.Spreads()[4]->Slots().empty());

  // Counts of zero or below are raised to one, which keeps the first spread.
  for (int bad : {0, -7}) {
    p.SetSpreadCount(bad);
    EXPECT_EQ(p.Spreads().size(), 1u);
    EXPECT_EQ(p.SpreadCount(), 1);
    EXPECT_EQ(p.Spreads()[0].get(), before[0]);
  }
}

TEST(AlbumProject, OnModifiedChangedFiresOnlyOnChange) {
  TAlbumProject p;
  int calls = 0;
  TAlbumProject* sender = nullptr;
  p.SetOnModifiedChanged([&](TAlbumProject& s) {
    ++calls;
    sender = &s;
  });
  // Setting true twice fires only once: the callback runs only when the flag changes, and it
  // receives the project itself.
  p.SetModified(true);
  p.SetModified(true);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sender, &p);
  p.SetModified(false);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(p.Modified());
}

TEST(AlbumProject, RecalcSpreadFromTrim) {
  TAlbumProject p;
  p.SetTrimWidthCm(40);
  p.SetTrimHeightCm(30);
  p.SetBleedHMm(5);
  p.SetBleedVMm(3);
  // Spread width is the trim plus bleed on both sides: 40 cm + 2 x 5 mm = 41 cm, and the height is
  // 30 cm + 2 x 3 mm = 30.6 cm. The cover takes the same size, and the closed width is half of 41,
  // 20.5 cm.
  p.RecalcSpreadFromTrim();
  EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 41);
  EXPECT_DOUBLE_EQ(p.SpreadHeightCm(), 30.6);
  EXPECT_DOUBLE_EQ(p.CoverWidthCm(), 41);
  EXPECT_DOUBLE_EQ(p.CoverHeightCm(), 30.6);
  EXPECT_DOUBLE_EQ(p.ClosedWidthCm(), 20.5);
  EXPECT_DOUBLE_EQ(p.ClosedHeightCm(), 30.6);
}

TEST(AlbumProject, TagsAreNumberedAndFoundByIdIgnoringCase) {
  TAlbumProject p;
  // Tags are numbered from 0 in the order they are added; the short call leaves the optional
  // arguments at their defaults.
  TPhotoTag* a = p.AddTag("Cerimônia");
  TPhotoTag* b = p.AddTag("Festa", "src-id", dmCustom, 2, 4);
  EXPECT_EQ(a->EditorialOrder, 0);
  EXPECT_EQ(b->EditorialOrder, 1);
  EXPECT_EQ(b->SourceTagId, "src-id");
  EXPECT_EQ(b->DensityMode, dmCustom);
  EXPECT_EQ(b->MaxPhotos, 4);
  EXPECT_EQ(a->Id.size(), 36);
  EXPECT_EQ(a->Id, a->Id.toLower());
  EXPECT_NE(a->Id, b->Id);
  // Id lookup ignores case, so the upper-cased id still finds b.
  EXPECT_EQ(p.FindTag(b->Id.toUpper()), b);
  EXPECT_EQ(p.FindTag("nope"), nullptr);

  a->Id.clear();
  EXPECT_EQ(p.FindTag(""), nullptr);  // an empty id never matches, even an empty tag id
}

TEST(AlbumProject, ClassificationClampUpdateAndRemove) {
  TAlbumProject p;
  TPhotoTag* tag = p.AddTag("Making of");
  TPhotoTag* other = p.AddTag("Festa");
  const QString path = "/fotos/IMG_0001.jpg";

  struct Case { int score, stored; };
  // Scores are clamped to 1..3: 7 is stored as 3, 0 and -4 as 1, and 2 stays 2.
  for (const Case c : {Case{7, 3}, Case{0, 1}, Case{-4, 1}, Case{2, 2}}) {
    p.SetPhotoClassification(path, tag, c.score);
    ASSERT_NE(p.ClassificationOf(path), nullptr);
    EXPECT_EQ(p.ClassificationOf(path)->Score, c.stored) << c.score;
  }
  // A photo holds one classification, so a new tag replaces the old entry.
  p.SetPhotoClassification(path, other, 3);
  ASSERT_EQ(p.PhotoClassifications().size(), 1u);
  EXPECT_EQ(p.ClassificationOf(path)->TagId, other->Id);

  // Another spelling of the path is the same photo exactly when the platform
  // says the two paths name the same file.
  const QString otherCase = "/fotos/img_0001.JPG";
  p.SetPhotoClassification(otherCase, tag, 1);
  EXPECT_EQ(p.PhotoClassifications().size(), SamePath(path, otherCase) ? 1u : 2u);
  // A null tag removes the classification for that spelling; it reaches the first path's entry
  // only when SamePath treats both spellings as one file.
  p.SetPhotoClassification(otherCase, nullptr, 1);
  EXPECT_EQ(p.ClassificationOf(path) == nullptr, SamePath(path, otherCase));

  p.SetPhotoClassification(path, nullptr, 1);
  EXPECT_EQ(p.ClassificationOf(path), nullptr);
  EXPECT_TRUE(p.PhotoClassifications().empty());
}

TEST(AlbumProject, AdjustmentsAreCopiedAndNeutralOnesRemoveTheEntry) {
  TAlbumProject p;
  const QString path = "/fotos/a.jpg";
  TPhotoAdjustment adj;
  adj.Exposure = 0.5;
  p.SetPhotoAdjustment(path, &adj);
  adj.Exposure = 2;  // the project holds its own copy
  ASSERT_NE(p.AdjustmentOf(path), nullptr);
  EXPECT_DOUBLE_EQ(p.AdjustmentOf(path)->Exposure, 0.5);

  // Setting the value again updates the single entry to 2 instead of adding a second one.
  p.SetPhotoAdjustment(path, &adj);
  EXPECT_EQ(p.PhotoAdjustments().size(), 1u);
  EXPECT_DOUBLE_EQ(p.AdjustmentOf(path)->Exposure, 2);

  const TPhotoAdjustment neutral;
  // A default-constructed, neutral adjustment removes the entry instead of being stored, and
  // passing null removes it as well.
  p.SetPhotoAdjustment(path, &neutral);
  EXPECT_EQ(p.AdjustmentOf(path), nullptr);
  EXPECT_TRUE(p.PhotoAdjustments().empty());

  p.SetPhotoAdjustment(path, &adj);
  p.SetPhotoAdjustment(path, nullptr);
  EXPECT_EQ(p.AdjustmentOf(path), nullptr);
}

TEST(AlbumProject, PhotoLookupUsageAndKnownPaths) {
  TAlbumProject p;
  p.PhotoFiles() << "/f/a.jpg" << "/f/b.jpg" << "/f/B.jpg";
  EXPECT_EQ(p.IndexOfPhotoFile("/f/B.jpg"), 2);  // exact match wins over an earlier case-only match
  EXPECT_EQ(p.IndexOfPhotoFile("/f/a.jpg"), 0);
  // A case-only match counts only where SamePath says the two spellings name the same file.
  EXPECT_EQ(p.IndexOfPhotoFile("/f/A.jpg"), SamePath("/f/a.jpg", "/f/A.jpg") ? 0 : -1);
  EXPECT_EQ(p.IndexOfPhotoFile(""), -1);

  AddSlot(*p.Spreads()[0], 1);
  AddSlot(*p.Spreads()[0], 1);
  AddSlot(*p.Spreads()[3], 1);
  AddSlot(*p.Spreads()[3], 0);
  p.Spreads()[5]->BackgroundImageFile = "/f/b.jpg";
  p.Spreads()[6]->BackgroundImageFile = "/elsewhere/bg.png";

  struct Case { int index, count; };
  // Index 1 is used by three slots and, through '/f/b.jpg', by spread 5's background, for 4 uses.
  // Index 2, '/f/B.jpg', gets none, because the background matches index 1 exactly. Indexes
  // outside the list count 0.
  for (const Case c : {Case{1, 4}, Case{0, 1}, Case{2, 0}, Case{-1, 0}, Case{3, 0}}) {
    EXPECT_EQ(p.PhotoUsageCountInAlbum(c.index), c.count) << c.index;
    EXPECT_EQ(p.PhotoUsedInAlbum(c.index), c.count > 0) << c.index;
  }

  // A path is known when it is in the photo list or used by a cover object; an empty path is never
  // known.
  EXPECT_TRUE(p.IsKnownPhotoPath("/f/a.jpg"));
  EXPECT_FALSE(p.IsKnownPhotoPath("/cover/only.jpg"));
  EXPECT_FALSE(p.IsKnownPhotoPath(""));
  auto obj = std::make_unique<TCoverObject>();
  obj->FilePath = "/cover/only.jpg";
  p.Cover().Objects().push_back(std::move(obj));
  EXPECT_TRUE(p.IsKnownPhotoPath("/cover/only.jpg"));
}

TEST(AlbumProject, DrawOrderSortsByZWithSlotsFirstOnTies) {
  TAlbumSpread spread;
  // The expected order fits slot i sitting at Z = i: slot 0 falls between -2 and 0.5, slot 1 goes
  // ahead of both objects at 1, and slot 2 comes before 2.5. Objects 0 and 4, both at 1, keep
  // their list order.
  for (int i = 0; i < 3; ++i) AddSlot(spread, i);
  AddObject(spread, 1);
  AddObject(spread, 0.5);
  AddObject(spread, -2);
  AddObject(spread, 2.5);
  AddObject(spread, 1);

  const TSpreadDrawOrder order = BuildSpreadDrawOrder(&spread);
  // (IsObject, Index) in paint order.
  const std::vector<std::pair<bool, int>> expected = {
      {true, 2}, {false, 0}, {true, 1}, {false, 1}, {true, 0}, {true, 4}, {false, 2}, {true, 3}};
  ASSERT_EQ(order.size(), expected.size());
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i].IsObject, expected[i].first) << i;
    EXPECT_EQ(order[i].Index, expected[i].second) << i;
  }
  // Each entry carries its Z; the third entry is object 1, at 0.5.
  EXPECT_DOUBLE_EQ(order[2].Z, 0.5);
  // A null spread and an empty spread both give an empty order.
  EXPECT_TRUE(BuildSpreadDrawOrder(nullptr).empty());
  TAlbumSpread empty;
  EXPECT_TRUE(BuildSpreadDrawOrder(&empty).empty());
}

TEST(AlbumProject, ChronologyCompareByFileTimeThenName) {
  TestEnv env;
  const QDateTime base(QDate(2024, 5, 17), QTime(10, 0, 0));
  auto makeFile = [&](const QString& name, const QDateTime& when) {
    const QString path = env.Path(name);
    EXPECT_TRUE(WriteTestFile(path, "x", when)) << path.toStdString();
    return path;
  };
  // z_older is older but would sort last by name, so its result shows that time is compared before
  // the name.
  const QString older = makeFile("z_older.jpg", base);
  const QString newer = makeFile("a_newer.jpg", base.addSecs(60));
  const QString lower = makeFile("a.jpg", base.addSecs(60));
  const QString upper = makeFile("B.jpg", base.addSecs(61));  // same two-second step as a.jpg
  const QString missing = env.Path("missing.jpg");
  const QString missing2 = env.Path("another/Missing.jpg");

  struct Case { QString a, b; int result; };
  // lower and upper are one second apart, within one two-second step, so the names decide. A
  // missing file sorts before an existing one, and two missing files compare equal.
  const Case cases[] = {
      {older, newer, -1},
      {newer, older, 1},
      {lower, upper, -1},  // A-Z folding puts "a" before "B"
      {upper, lower, 1},
      {missing, older, -1},
      {older, missing, 1},
      {missing, missing2, 0},
      {newer, newer, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChronologyCompare(c.a, c.b), c.result) << c.a.toStdString() << " vs " << c.b.toStdString();
}

TEST(AlbumProject, CollectUsedColorsOrderCapAndBlackRules) {
  TAlbumProject p;
  // A project with nothing set collects no colours.
  EXPECT_TRUE(p.CollectUsedColors().isEmpty());

  auto& spreads = p.Spreads();
  AddSlot(*spreads[0], -1, 0);                          // black border: not collected
  AddSlot(*spreads[0], -1, RGBToColor(0x12, 0x34, 0xAB));
  spreads[0]->LeftBackgroundColor = RGBToColor(0x12, 0x34, 0xAB);  // duplicate of the border
  spreads[1]->RightBackgroundColor = 0;                  // black background: collected
  auto text = std::make_unique<TCoverObject>();
  text->Kind = cokText;
  text->FontColor = 0;                                    // black cover text: collected
  text->TextStrokeColor = RGBToColor(1, 2, 3);            // stroke off: not collected
  text->TextShadowEnabled = true;
  text->TextShadowColor = RGBToColor(0xFE, 0, 0);
  p.Cover().Objects().push_back(std::move(text));
  auto photo = std::make_unique<TCoverObject>();
  photo->FontColor = RGBToColor(9, 9, 9);                 // not a text object
  p.Cover().Objects().push_back(std::move(photo));
  AddObject(*spreads[2], 0)->Color0 = RGBToColor(7, 7, 7);  // spread objects are not collected

  // Colours come in visiting order, as upper-case #RRGGBB, without repeats: the border, then black
  // from spread 1, then the shadow red. Black slot borders, disabled strokes, non-text objects and
  // spread objects are left out.
  EXPECT_EQ(p.CollectUsedColors(), QStringList({"#1234AB", "#000000", "#FE0000"}));

  // Twelve distinct backgrounds: the first ten in visiting order.
  TAlbumProject q;
  // Six spreads with two distinct backgrounds each give twelve colours, two more than the cap of
  // ten.
  for (int i = 0; i < 6; ++i) {
    q.Spreads()[i]->LeftBackgroundColor = RGBToColor(i, 0, 0x10);
    q.Spreads()[i]->RightBackgroundColor = RGBToColor(i, 0, 0x20);
  }
  q.Cover().Background().BaseColor = RGBToColor(0xAA, 0xBB, 0xCC);
  const QStringList colors = q.CollectUsedColors();
  ASSERT_EQ(colors.size(), 10);
  EXPECT_EQ(colors.first(), "#000010");
  EXPECT_EQ(colors[1], "#000020");
  // Each spread is visited left then right, so the tenth colour is spread 4's right background,
  // and the cover's base colour is not among the ten.
  EXPECT_EQ(colors.last(), "#040020");
}

TEST(AlbumProject, AlbumExportCountedOncePerProjectFile) {
  // Counting is due when no export was counted yet, or when one was counted for a recorded path
  // that differs from the current file name, even an empty file name. An export counted with no
  // recorded path is not due.
  struct Case { bool counted; QString countedFor, fileName; bool shouldCount; };
  const Case cases[] = {
      {false, "", "/p/a.vyxa", true},
      {true, "", "/p/a.vyxa", false},
      {true, "/p/a.vyxa", "/p/a.vyxa", false},
      {true, "/p/a.vyxa", "/p/b.vyxa", true},
      {true, "/p/a.vyxa", "", true},
  };
  for (const Case& c : cases) {
    TAlbumProject p;
    p.SetAlbumExportCounted(c.counted);
    p.SetAlbumCountedForPath(c.countedFor);
    p.SetFileName(c.fileName);
    EXPECT_EQ(p.ShouldCountAlbumExport(), c.shouldCount)
        << c.counted << " " << c.countedFor.toStdString() << " " << c.fileName.toStdString();
  }

  TAlbumProject p;
  p.SetFileName("/p/a.vyxa");
  // Marking records the current file name; once the file name changes, the next export counts
  // again.
  p.MarkAlbumExportCounted();
  EXPECT_FALSE(p.Modified());  // no edit of the album
  EXPECT_TRUE(p.AlbumExportCounted());
  EXPECT_EQ(p.AlbumCountedForPath(), "/p/a.vyxa");
  EXPECT_FALSE(p.ShouldCountAlbumExport());
  p.SetFileName("/p/copy.vyxa");
  EXPECT_TRUE(p.ShouldCountAlbumExport());
}
