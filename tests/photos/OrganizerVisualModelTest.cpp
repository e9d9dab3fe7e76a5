/*
 * Checks the flat list the organizer grid draws from and the geometry helpers that place it.
 * BuildOrgVisualModel turns a project into header and photo items, and LayoutOrgVisual fills each
 * item's Col and Y for a column count. OrgCellAt and OrgVisibleRange then read those positions
 * back, so they need a layout pass first. The geometry cases use the default TOrgGridGeometry and
 * trace its pixel numbers by hand.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "OrganizerFixture.h"
#include "photos/UOrganizerVisualModel.h"

// Tags are added as Festa, Vazia, Cerimônia, yet the expected groups run Cerimônia, Festa,
// untagged. Group order comes from EditorialOrder, and Vazia, holding no photo, gets no header at
// all.
TEST(OrganizerVisualModel, GroupsFollowTagOrderWithUntaggedLast) {
  TestEnv env;
  TAlbumProject project;
  AddPhotos(project, env, 7);
  TPhotoTag* festa = project.AddTag("Festa");
  TPhotoTag* vazia = project.AddTag("Vazia");
  TPhotoTag* cerimonia = project.AddTag("Cerimônia");
  static_cast<void>(vazia);
  cerimonia->EditorialOrder = -1;  // placed before "Festa" by the layout order
  Classify(project, 5, festa, 2);
  Classify(project, 1, festa, 1);
  Classify(project, 3, cerimonia, 3);
  // A classification whose tag is gone counts as untagged.
  project.SetPhotoClassification(project.PhotoFiles()[6], festa, 1);
  // Rewriting TagId afterwards leaves photo 6 classified under a tag the project does not have, so
  // it lands in the Sem Tag group, whose count of 4 takes in photos 0, 2, 4 and 6.
  project.ClassificationOf(project.PhotoFiles()[6])->TagId = "0000-gone";

  const TOrgVisualArr model = BuildOrgVisualModel(&project);
  EXPECT_EQ(View(model), (QStringList{"H:Cerimônia:1", "3", "H:Festa:2", "1", "5", "H:Sem Tag:4", "0", "2", "4",
                                      "6"}));
  EXPECT_EQ(model[0].TagId, cerimonia->Id);
  // Item 5 is the untagged group's header, which carries no tag id.
  EXPECT_TRUE(model[5].TagId.isEmpty());
  // Fields split by kind: photos carry no tag data and no count, and headers point at no photo
  // (RealIndex -1).
  for (const TOrgVisualItem& it : model) {
    if (it.Kind == ovkPhoto) {
      EXPECT_TRUE(it.TagId.isEmpty() && it.TagName.isEmpty());
      EXPECT_EQ(it.GroupCount, 0);
    } else {
      EXPECT_EQ(it.RealIndex, -1);
    }
  }
}

TEST(OrganizerVisualModel, EmptyProjectsGiveNothing) {
  // A null project and a project with tags but no photos both give an empty list, so no untagged
  // header appears without photos.
  EXPECT_TRUE(BuildOrgVisualModel(nullptr).empty());
  TAlbumProject project;
  project.AddTag("Só tag");
  EXPECT_TRUE(BuildOrgVisualModel(&project).empty());
}

// A count of 1 takes the singular foto and 12 the plural. The name and count are joined by two
// spaces, a middle dot and two spaces.
TEST(OrganizerVisualModel, HeaderCaptionSaysFotoOrFotos) {
  TOrgVisualItem h;
  h.TagName = "Festa";
  h.GroupCount = 1;
  EXPECT_EQ(OrgHeaderCaption(h), QStringLiteral("Festa  ·  1 foto"));
  h.GroupCount = 12;
  EXPECT_EQ(OrgHeaderCaption(h), QStringLiteral("Festa  ·  12 fotos"));
}

namespace {

// Builds unlaid items from a shape string: 'H' is a header with RealIndex -1, and any other
// character is a photo numbered 0, 1, 2… in order.
TOrgVisualArr Items(const QString& shape) {
  TOrgVisualArr items;
  int photo = 0;
  for (QChar c : shape) {
    TOrgVisualItem it;
    it.Kind = c == 'H' ? ovkHeader : ovkPhoto;
    it.RealIndex = c == 'H' ? -1 : photo++;
    items.push_back(it);
  }
  return items;
}

}  // namespace

TEST(OrganizerVisualModel, LayoutRowsAndHeaders) {
  const TOrgGridGeometry g;
  struct Case {
    const char* shape;
    int cols;
    std::vector<std::pair<int, int>> colAndY;
    int height;
  };
  // Trace of HPPPHPP at two columns: the header sits at 12, and photos start at 12 + 42 = 54 and
  // wrap to 224. The half-filled row ends at 394, where the second header goes, with its photos at
  // 436, so the height is 436 + 170 = 606. PPH at four columns puts the header right after the
  // single row, at 182, for a height of 224. No items leaves only the top margin, 12.
  const Case cases[] = {
      // header band 30 + 12; photo rows 158 + 12; the first item 12 from the top
      {"HPPPHPP", 2, {{0, 12}, {0, 54}, {1, 54}, {0, 224}, {0, 394}, {0, 436}, {1, 436}}, 606},
      {"HPP", 1, {{0, 12}, {0, 54}, {0, 224}}, 394},
      {"PPH", 4, {{0, 12}, {1, 12}, {0, 182}}, 224},
      {"", 3, {}, 12},
  };
  for (const Case& c : cases) {
    TOrgVisualArr items = Items(c.shape);
    EXPECT_EQ(LayoutOrgVisual(items, g, c.cols), c.height) << c.shape;
    ASSERT_EQ(items.size(), c.colAndY.size());
    for (std::size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(std::make_pair(items[i].Col, items[i].Y), c.colAndY[i]) << c.shape << " item " << i;
  }
  // The counts match (width - 12) / 222 with a floor of one: 456 gives 2, while 455 and 100 give
  // 1.
  EXPECT_EQ(OrgGridColumns(g, 100), 1);  // narrower than a cell
  EXPECT_EQ(OrgGridColumns(g, 12 + 2 * 222), 2);
  EXPECT_EQ(OrgGridColumns(g, 12 + 2 * 222 - 1), 1);
}

TEST(OrganizerVisualModel, HitTestIncludesCellEdges) {
  const TOrgGridGeometry g;
  TOrgVisualArr items = Items("HPPP");  // header at 12; photos at y 54 (cols 0, 1), then 224
  LayoutOrgVisual(items, g, 2);
  struct Case {
    int x, y, scroll, photo;
  };
  // Cell 0 covers x 12..222 and y 54..212, with both edges inside, and the next column begins at
  // 234, one pitch of 222 later. With scroll 224 the view's y 0 is content y 224, the top of the
  // row holding photo 2, so y 158 is its bottom edge and 159 falls in the gap.
  const Case cases[] = {
      {12, 54, 0, 0},     {222, 212, 0, 0},  // top-left and bottom-right corners of cell 0
      {11, 54, 0, -1},    {12, 53, 0, -1},   // just outside
      {223, 100, 0, -1},  {233, 100, 0, -1},  // the gap between columns
      {234, 100, 0, 1},   {444, 100, 0, 1},  {445, 100, 0, -1},
      {20, 20, 0, -1},                        // header
      {12, 213, 0, -1},                       // gap between rows
      {12, 0, 224, 2},    {12, 158, 224, 2},  {12, 159, 224, -1},  // scrolled
  };
  for (const Case& c : cases)
    EXPECT_EQ(OrgCellAt(items, g, 2, c.x, c.y, c.scroll), c.photo) << c.x << "," << c.y << " at " << c.scroll;
  // Zero columns finds no cell.
  EXPECT_EQ(OrgCellAt(items, g, 0, 12, 54, 0), -1);
}

TEST(OrganizerVisualModel, VisibleRangeSkipsItemsAboveAndStopsBelow) {
  const TOrgGridGeometry g;
  TOrgVisualArr items = Items("HPPPPPPHPP");  // rows at 54, 224, 394; header at 564; photos at 606
  LayoutOrgVisual(items, g, 2);
  struct Case {
    int scroll, height, first, last;
  };
  // Indices: 0 is the header, 1-2 sit at 54, 3-4 at 224, 5-6 at 394, 7 is the header at 564 and
  // 8-9 sit at 606. Both edges count, so the header ending at 594 is out of a view starting at
  // 600. Past the end gives the empty range 0..-1.
  const Case cases[] = {
      {0, 100, 0, 2},     // header and the first row
      {0, 54, 0, 2},      // a row starting exactly at the bottom edge counts
      {0, 53, 0, 0},
      {213, 100, 3, 4},   // the first row's bottom (212) is above the view
      {212, 100, 1, 4},
      {600, 300, 8, 9},
      {2000, 100, 0, -1},
  };
  for (const Case& c : cases) {
    // Starting both outputs at -5 shows that the call writes both of them.
    int first = -5, last = -5;
    OrgVisibleRange(items, g, c.scroll, c.height, first, last);
    EXPECT_EQ(std::make_pair(first, last), std::make_pair(c.first, c.last)) << c.scroll << "+" << c.height;
  }
  int first = -5, last = -5;
  // An empty list yields the same empty range, 0..-1.
  OrgVisibleRange({}, g, 0, 100, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(0, -1));
}
