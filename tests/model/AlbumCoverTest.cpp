/*
 * Tests for the album cover model: a cover with its template and guides, its background and
 * regions, and its objects. Fill builds a cover with every list populated, so copying, assigning
 * and comparing can be checked item by item. The tests check that Clone and Assign make deep,
 * independent copies, and that Assign of null resets a cover but not a single item. They also
 * check that only photo-kind objects count as referencing a file, that new object ids are distinct
 * lower-case GUIDs, and that SameCover notices a change in any field.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "model/UAlbumCover.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"
#include "support/ObjectFieldChanges.h"

namespace {

// Gives every list two or three items with distinct values, so a copy that shared, dropped or
// merged an item shows up in the tests below. Each object gets its own NewObjectId, so the ids in
// a clone can be matched one to one with the source.
void Fill(TAlbumCover& cover) {
  cover.Enabled = true;
  TCoverTemplate& t = cover.Template();
  t.SourceName = "capa.psd";
  t.BoardWidthCm = 64.2;
  t.BoardHeightCm = 31;
  t.ReferenceDpiX = t.ReferenceDpiY = 300;
  t.GuideImagePath = "/g/capa.png";
  // Guides at 1.5 and 32.1 cm; the clone test later checks that the original's first guide keeps
  // 1.5 after the copy's guide is moved to 9.
  for (double pos : {1.5, 32.1}) {
    auto g = std::make_unique<TCoverGuide>();
    g->PositionCm = pos;
    g->Kind = cgkFold;
    g->LabelText = "dobra";
    t.Guides().push_back(std::move(g));
  }
  // A base colour other than the default, so the reset to 0xFFFFFF by Assign(nullptr) can be seen.
  cover.Background().BaseColor = 0x112233;
  cover.Background().ImagePath = "/bg.jpg";
  // Two regions side by side, each half the width, starting at 0 and at 0.5.
  for (double x : {0.0, 0.5}) {
    auto r = std::make_unique<TCoverBackgroundRegion>();
    r->RectX = x;
    r->RectW = 0.5;
    r->FilePath = "/r.jpg";
    cover.Background().Regions().push_back(std::move(r));
  }
  // One object of each of three kinds; the CRLF text checks that line breaks survive copying
  // unchanged.
  for (TCoverObjectKind kind : {cokPhoto, cokText, cokGradient}) {
    auto o = std::make_unique<TCoverObject>();
    o->Id = TAlbumCover::NewObjectId();
    o->Kind = kind;
    o->Text = "Ana\r\nPedro";
    o->FilePath = "/f/a.jpg";
    cover.Objects().push_back(std::move(o));
  }
}

}  // namespace

TEST(AlbumCover, CloneIsADeepIndependentCopy) {
  TAlbumCover cover;
  Fill(cover);
  // Clone returns a new owned cover; the checks that follow expect equal values but different item
  // pointers.
  std::unique_ptr<TAlbumCover> copy = cover.Clone();

  EXPECT_TRUE(copy->Enabled);
  EXPECT_EQ(copy->Template().SourceName, "capa.psd");
  EXPECT_DOUBLE_EQ(copy->Template().BoardWidthCm, 64.2);
  ASSERT_EQ(copy->Template().Guides().size(), 2u);
  ASSERT_EQ(copy->Background().Regions().size(), 2u);
  ASSERT_EQ(copy->Objects().size(), 3u);
  EXPECT_EQ(copy->Background().BaseColor, 0x112233);
  for (size_t i = 0; i < 2; ++i) {
    // Different addresses prove that each guide, region and object was newly allocated and not
    // shared with the source.
    EXPECT_NE(copy->Template().Guides()[i].get(), cover.Template().Guides()[i].get());
    EXPECT_DOUBLE_EQ(copy->Template().Guides()[i]->PositionCm, cover.Template().Guides()[i]->PositionCm);
    EXPECT_NE(copy->Background().Regions()[i].get(), cover.Background().Regions()[i].get());
    EXPECT_DOUBLE_EQ(copy->Background().Regions()[i]->RectX, cover.Background().Regions()[i]->RectX);
  }
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(copy->Objects()[i].get(), cover.Objects()[i].get());
    EXPECT_EQ(copy->Objects()[i]->Id, cover.Objects()[i]->Id);
    EXPECT_EQ(copy->Objects()[i]->Kind, cover.Objects()[i]->Kind);
    EXPECT_EQ(copy->Objects()[i]->Text, "Ana\r\nPedro");
  }

  // Each edit below touches only the copy. The original must keep all its values, including its
  // third object's untouched default X of 0.1 and all three objects after the copy drops one.
  copy->Template().Guides()[0]->PositionCm = 9;
  copy->Background().Regions()[1]->FilePath = "/other.jpg";
  copy->Objects()[2]->X = 0.9;
  copy->Objects().pop_back();
  copy->Template().BoardWidthCm = 1;
  EXPECT_DOUBLE_EQ(cover.Template().Guides()[0]->PositionCm, 1.5);
  EXPECT_EQ(cover.Background().Regions()[1]->FilePath, "/r.jpg");
  EXPECT_EQ(cover.Objects().size(), 3u);
  EXPECT_DOUBLE_EQ(cover.Objects()[2]->X, 0.1);
  EXPECT_DOUBLE_EQ(cover.Template().BoardWidthCm, 64.2);

  // Assign over a filled cover replaces its lists instead of appending.
  TAlbumCover target;
  Fill(target);
  // Fill gave target three objects, and appending the copy's two would give five. The expected
  // two, and a first guide at 9 cm taken from the edited copy, show that the lists are replaced.
  target.Assign(copy.get());
  EXPECT_EQ(target.Objects().size(), 2u);
  EXPECT_EQ(target.Template().Guides().size(), 2u);
  EXPECT_DOUBLE_EQ(target.Template().Guides()[0]->PositionCm, 9);
}

TEST(AlbumCover, AssignOfNothingClearsContainersButNotItems) {
  TAlbumCover cover;
  Fill(cover);
  // Assign(nullptr) on a cover resets it to defaults: disabled, every list emptied, names and
  // paths empty, board width 0 and base colour white, 0xFFFFFF.
  cover.Assign(nullptr);
  EXPECT_FALSE(cover.Enabled);
  EXPECT_TRUE(cover.Objects().empty());
  EXPECT_TRUE(cover.Template().Guides().empty());
  EXPECT_TRUE(cover.Template().SourceName.isEmpty());
  EXPECT_EQ(cover.Template().BoardWidthCm, 0);
  EXPECT_TRUE(cover.Background().Regions().empty());
  EXPECT_EQ(cover.Background().BaseColor, 0xFFFFFF);
  EXPECT_TRUE(cover.Background().ImagePath.isEmpty());

  // Single guides, regions and objects behave differently: Assign(nullptr) leaves each of them as
  // it was, as the values set just before show.
  TCoverGuide guide;
  guide.PositionCm = 3;
  guide.Assign(nullptr);
  EXPECT_DOUBLE_EQ(guide.PositionCm, 3);
  TCoverBackgroundRegion region;
  region.Zoom = 2;
  region.Assign(nullptr);
  EXPECT_DOUBLE_EQ(region.Zoom, 2);
  TCoverObject object;
  object.Id = "x";
  object.Assign(nullptr);
  EXPECT_EQ(object.Id, "x");
}

TEST(AlbumCover, ReferencesPhotoOnlyForPhotoObjects) {
  TAlbumCover cover;
  // One image-kind object and one object left at the default kind point at names that differ only
  // in letter case; only the default-kind one is expected to reference its file.
  auto image = std::make_unique<TCoverObject>();
  image->Kind = cokImage;
  image->FilePath = "/f/image.jpg";
  cover.Objects().push_back(std::move(image));
  auto photo = std::make_unique<TCoverObject>();
  photo->FilePath = "/f/Photo.jpg";
  cover.Objects().push_back(std::move(photo));
  cover.Objects().push_back(std::make_unique<TCoverObject>());  // photo object without a file

  // An image object does not count even with an exact path match. An empty path matches nothing,
  // even though the third object has no file.
  EXPECT_FALSE(cover.ReferencesPhoto("/f/image.jpg"));
  EXPECT_FALSE(cover.ReferencesPhoto(""));
  EXPECT_TRUE(cover.ReferencesPhoto("/f/Photo.jpg"));
  // Whether a case-only difference matches is decided by SamePath, so the expectation follows the
  // platform's rule instead of fixing one answer.
  EXPECT_EQ(cover.ReferencesPhoto("/f/photo.jpg"), SamePath("/f/Photo.jpg", "/f/photo.jpg"));
}

TEST(AlbumCover, NewObjectIdIsAFreshLowerCaseGuid) {
  // Exactly 36 characters in 8-4-4-4-12 groups of lower-case hex digits; any upper-case letter
  // fails the match.
  const QRegularExpression form("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  QSet<QString> seen;
  for (int i = 0; i < 20; ++i) {
    const QString id = TAlbumCover::NewObjectId();
    EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    seen.insert(id);
  }
  // All twenty ids went into a set, and a size of 20 means no id repeated.
  EXPECT_EQ(seen.size(), 20);
}

// Two covers are the same only when every value is: a change of any field of
// the template, a guide, the background, a region or an object makes them
// differ (the cover stage blits its kept picture while they are the same).
TEST(AlbumCover, SameCoverTellsEveryFieldApart) {
  TAlbumCover cover;
  Fill(cover);
  // A clone must compare equal before any change, or every case below would pass without proving
  // anything.
  EXPECT_TRUE(SameCover(cover, *cover.Clone()));
  using TChange = std::function<void(TAlbumCover&)>;
  // Each helper turns an edit of one item into an edit of the whole cover. It always applies to
  // the second item, index 1, so a comparison that stopped after the first item would miss the
  // change.
  const auto guide = [](std::function<void(TCoverGuide&)> F) -> TChange {
    return [F](TAlbumCover& C) { F(*C.Template().Guides()[1]); };
  };
  const auto region = [](std::function<void(TCoverBackgroundRegion&)> F) -> TChange {
    return [F](TAlbumCover& C) { F(*C.Background().Regions()[1]); };
  };
  const auto object = [](std::function<void(TCoverObject&)> F) -> TChange {
    return [F](TAlbumCover& C) { F(*C.Objects()[1]); };
  };
  // Name is passed to SCOPED_TRACE, so a failing case reports which field went unnoticed.
  struct TCase {
    const char* Name;
    TChange Change;
  };
  // One case per field, each setting a value different from what Fill or the defaults give, plus
  // cases that drop the last guide, region or object to test list lengths.
  std::vector<TCase> changes = {
      {"enabled", [](TAlbumCover& C) { C.Enabled = false; }},
      {"template file", [](TAlbumCover& C) { C.Template().SourceName = "outra.psd"; }},
      {"board width", [](TAlbumCover& C) { C.Template().BoardWidthCm = 64.3; }},
      {"board height", [](TAlbumCover& C) { C.Template().BoardHeightCm = 31.1; }},
      {"horizontal resolution", [](TAlbumCover& C) { C.Template().ReferenceDpiX = 150; }},
      {"vertical resolution", [](TAlbumCover& C) { C.Template().ReferenceDpiY = 150; }},
      {"guide picture", [](TAlbumCover& C) { C.Template().GuideImagePath = "/g/outra.png"; }},
      {"a guide less", [](TAlbumCover& C) { C.Template().Guides().pop_back(); }},
      {"guide orientation", guide([](TCoverGuide& G) { G.Orientation = cgoHorizontal; })},
      {"guide position", guide([](TCoverGuide& G) { G.PositionCm = 32.2; })},
      {"guide kind", guide([](TCoverGuide& G) { G.Kind = cgkSpine; })},
      {"guide label", guide([](TCoverGuide& G) { G.LabelText = "lombada"; })},
      {"base colour", [](TAlbumCover& C) { C.Background().BaseColor = 0x332211; }},
      {"background picture", [](TAlbumCover& C) { C.Background().ImagePath = "/outro.jpg"; }},
      {"background zoom", [](TAlbumCover& C) { C.Background().ImageZoom = 1.5; }},
      {"background horizontal pan", [](TAlbumCover& C) { C.Background().ImageOffsetX = 0.2; }},
      {"background vertical pan", [](TAlbumCover& C) { C.Background().ImageOffsetY = 0.2; }},
      {"a region less", [](TAlbumCover& C) { C.Background().Regions().pop_back(); }},
      {"region moved", region([](TCoverBackgroundRegion& R) { R.RectX = 0.6; })},
      {"region moved down", region([](TCoverBackgroundRegion& R) { R.RectY = 0.1; })},
      {"region widened", region([](TCoverBackgroundRegion& R) { R.RectW = 0.4; })},
      {"region heightened", region([](TCoverBackgroundRegion& R) { R.RectH = 0.9; })},
      {"region picture", region([](TCoverBackgroundRegion& R) { R.FilePath = "/s.jpg"; })},
      {"region zoom", region([](TCoverBackgroundRegion& R) { R.Zoom = 2; })},
      {"region horizontal pan", region([](TCoverBackgroundRegion& R) { R.OffsetX = 0.1; })},
      {"region vertical pan", region([](TCoverBackgroundRegion& R) { R.OffsetY = 0.1; })},
      {"an object less", [](TAlbumCover& C) { C.Objects().pop_back(); }},
      {"object id", object([](TCoverObject& O) { O.Id = TAlbumCover::NewObjectId(); })},
      {"object kind", object([](TCoverObject& O) { O.Kind = cokImage; })},
      {"object moved", object([](TCoverObject& O) { O.X = 0.2; })},
      {"object moved down", object([](TCoverObject& O) { O.Y = 0.2; })},
      {"object widened", object([](TCoverObject& O) { O.W = 0.4; })},
      {"object heightened", object([](TCoverObject& O) { O.H = 0.4; })},
      {"object turned", object([](TCoverObject& O) { O.RotationDeg = 10; })},
      {"object opacity", object([](TCoverObject& O) { O.Opacity = 100; })},
      {"object hidden", object([](TCoverObject& O) { O.Visible = false; })},
      {"object locked", object([](TCoverObject& O) { O.Locked = true; })},
      {"object order", object([](TCoverObject& O) { O.ZOrder = 5; })},
      {"object name", object([](TCoverObject& O) { O.DisplayName = "Nome"; })},
      {"object picture", object([](TCoverObject& O) { O.FilePath = "/f/b.jpg"; })},
      {"object zoom", object([](TCoverObject& O) { O.Zoom = 1.5; })},
      {"object horizontal pan", object([](TCoverObject& O) { O.OffsetX = 0.3; })},
      {"object vertical pan", object([](TCoverObject& O) { O.OffsetY = 0.3; })},
      {"object border width", object([](TCoverObject& O) { O.BorderWidthMm = 2; })},
      {"object border colour", object([](TCoverObject& O) { O.BorderColor = 0xFF0000; })},
      {"object text", object([](TCoverObject& O) { O.Text = "Outro"; })},
      {"object font", object([](TCoverObject& O) { O.FontName = "Outra Fonte"; })},
      {"object font size", object([](TCoverObject& O) { O.FontSizePt = 30; })},
      {"object font colour", object([](TCoverObject& O) { O.FontColor = 0xFF0000; })},
      {"object bold", object([](TCoverObject& O) { O.Bold = true; })},
      {"object italic", object([](TCoverObject& O) { O.Italic = true; })},
      {"object alignment", object([](TCoverObject& O) { O.Alignment = ctaRight; })},
      {"object outline", object([](TCoverObject& O) { O.TextStrokeEnabled = true; })},
      {"object outline colour", object([](TCoverObject& O) { O.TextStrokeColor = 0x00FF00; })},
      {"object outline width", object([](TCoverObject& O) { O.TextStrokeWidthPt = 3; })},
      {"object text shadow", object([](TCoverObject& O) { O.TextShadowEnabled = true; })},
      {"object text shadow colour", object([](TCoverObject& O) { O.TextShadowColor = 0x00FF00; })},
      {"object text shadow opacity", object([](TCoverObject& O) { O.TextShadowOpacity = 10; })},
      {"object text shadow x", object([](TCoverObject& O) { O.TextShadowOffsetXPt = 5; })},
      {"object text shadow y", object([](TCoverObject& O) { O.TextShadowOffsetYPt = 5; })},
      {"object first colour", object([](TCoverObject& O) { O.GradColor0 = 0x123456; })},
      {"object second colour", object([](TCoverObject& O) { O.GradColor1 = 0x654321; })},
      {"object first alpha", object([](TCoverObject& O) { O.GradAlpha0 = 9; })},
      {"object second alpha", object([](TCoverObject& O) { O.GradAlpha1 = 9; })},
      {"object gradient angle", object([](TCoverObject& O) { O.GradAngleDeg = 30; })},
      {"object mask", object([](TCoverObject& O) { O.MaskPng = "iVBORw0KGgo="; })},
  };
  // The effect-related changes listed by EffectChanges are wrapped the same way, so they too are
  // applied to the second object.
  for (const TEffectChange& e : EffectChanges())
    changes.push_back({e.Name, object([e](TCoverObject& O) { e.Change(O); })});
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a fresh clone of the untouched cover, so changes never pile up from
    // one case to the next.
    const std::unique_ptr<TAlbumCover> changed = cover.Clone();
    c.Change(*changed);
    // Both argument orders are checked, so a comparison that only walked the first cover's lists
    // would be caught, for example on a dropped item.
    EXPECT_FALSE(SameCover(cover, *changed));
    EXPECT_FALSE(SameCover(*changed, cover));
  }
  // The skipped object counts by its place in the order only.
  const std::unique_ptr<TAlbumCover> moved = cover.Clone();
  // With skip index 1, moving the second object to X 0.7 is ignored, while setting its ZOrder to 5
  // is not.
  moved->Objects()[1]->X = 0.7;
  EXPECT_TRUE(SameCover(cover, *moved, 1));
  moved->Objects()[1]->ZOrder = 5;
  EXPECT_FALSE(SameCover(cover, *moved, 1));
}
