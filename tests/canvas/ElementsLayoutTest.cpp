// The elements grid's geometry: columns, sections, hit tests, thumbnail sizes
// and captions cut to their cell, at 96 DPI.
#include <gtest/gtest.h>

#include "canvas/UElementsLayout.h"

namespace {

// Default metrics shared by every test. The numbers below come from them: cells 116 high, headers
// 24 high, 4-pixel gaps.
const TElGridMetrics M;

}  // namespace

TEST(ElementsLayout, ColumnsStretchToTheWidthAndNeverGoBelowTheLeastCell) {
  // Two columns appear only once each would be at least 132 wide: 264 splits into two of 132,
  // while 263 stays one column of 263. Widths under 90, even zero, still get one cell 90 wide.
  const struct {
    int Width, Cols, CellW;
  } cases[] = {{300, 2, 150}, {130, 1, 130}, {60, 1, 90}, {0, 1, 90}, {264, 2, 132}, {263, 1, 263}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    const TElGridLayout g = LayoutElementsGrid(c.Width, M, {}, {}, {});
    EXPECT_EQ(g.Cols, c.Cols);
    EXPECT_EQ(g.CellW, c.CellW);
    EXPECT_EQ(g.CellH, 116);
  }
}

TEST(ElementsLayout, SectionsStackWithTheirRowsAndCollapsedOnesShowOnlyTheHeader) {
  // Library order: root, Flores, root, Flores, Flores; the group Vazio has nothing.
  const QStringList groups{QStringLiteral("Flores"), QStringLiteral("Vazio")};
  const QStringList items{"", "flores", "", "FLORES", "Flores"};
  // Group names match regardless of case, so all three spellings land in Flores. "#ROOT" collapses
  // the ungrouped section although ElCollapseKey gives "#root".
  const TElGridLayout g = LayoutElementsGrid(300, M, groups, items, {QStringLiteral("#ROOT")});
  ASSERT_EQ(g.Secs.size(), 3u);
  // Flores starts at 2 + 24 + 4 = 30. Its three items fill 2 rows of 116, so Vazio starts at 30 +
  // 256 + 4 = 290. An empty open group still takes 42.
  const struct {
    const char* Group;
    std::vector<int> Items;
    int HeaderTop, Rows, Height;
  } expected[] = {{"", {0, 2}, 2, 0, 24}, {"Flores", {1, 3, 4}, 30, 2, 24 + 232}, {"Vazio", {}, 290, 0, 42}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.Secs[i].GroupName, expected[i].Group);
    EXPECT_EQ(g.Secs[i].Items, expected[i].Items);
    EXPECT_EQ(g.Secs[i].HeaderTop, expected[i].HeaderTop);
    EXPECT_EQ(g.Secs[i].BodyTop, expected[i].HeaderTop + 24);
    EXPECT_EQ(g.Secs[i].Rows, expected[i].Rows);
    EXPECT_EQ(g.Secs[i].Height, expected[i].Height);
  }
  // The content ends 4 below the last section.
  EXPECT_EQ(g.ContentH, 290 + 42 + 4);
  EXPECT_EQ(ElCollapseKey(QString()), "#root");
}

TEST(ElementsLayout, HitTestsFindHeadersAndWholeCellsOnly) {
  const TElGridLayout g = LayoutElementsGrid(300, M, {QStringLiteral("G")}, {"", "", "", "g"}, {});
  // Root: header 2..26, cells 26..258 (two rows, the second half empty); G: header 262..286.
  const struct {
    int X, Y;
    int Header;  // -1: none
    int Item;    // -1: none
  } cases[] = {
      {10, 2, 0, -1},      {10, 25, 0, -1},     {10, 26, -1, 0},   {149, 141, -1, 0},  // caption row of the first cell
      {150, 26, -1, 1},    {10, 142, -1, 2},    {160, 142, -1, -1},                   // the empty half of row 2
      {310, 30, -1, -1},   {-1, 30, -1, -1},    {10, 259, -1, -1},                    // beyond the columns; the gap
      {10, 262, 1, -1},    {10, 286, -1, 3},    {10, 0, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
    int section = -1, item = -1;
    EXPECT_EQ(ElHeaderAtY(g, c.Y, section), c.Header >= 0);
    if (c.Header >= 0) {
      EXPECT_EQ(section, c.Header);
    }
    EXPECT_EQ(ElItemAtPoint(g, c.X, c.Y, item), c.Item >= 0);
    if (c.Item >= 0) {
      EXPECT_EQ(item, c.Item);
    }
  }
  // Item 2 starts the second row in the first column, one cell height below 26.
  EXPECT_EQ(ElCellRect(g, g.Secs[0], 2), QRect(0, 26 + 116, 150, 116));
}

TEST(ElementsLayout, ThumbnailsShrinkToTheCellAndSmallPicturesKeepTheirSize) {
  const TElGridLayout wide = LayoutElementsGrid(300, M, {}, {}, {});
  // At width 300 a thumbnail fits 138 x 88 of the 150 x 116 cell. 2000 x 1000 scales by 0.069 to
  // 138 x 69, and 100 x 1000 by 0.088 to 9 x 88. A side never drops below 1, and a zero side gives
  // an empty size.
  const struct {
    QSize Picture, Thumb;
  } cases[] = {{{2000, 1000}, {138, 69}}, {{50, 40}, {50, 40}}, {{100, 1000}, {9, 88}},
               {{5000, 1}, {138, 1}},     {{0, 10}, {}},        {{138, 88}, {138, 88}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Picture.width() << "x" << c.Picture.height());
    EXPECT_EQ(ElThumbSize(c.Picture, wide, M), c.Thumb);
  }
}

TEST(ElementsLayout, CaptionsAreCutAtWholeCharactersWithTheEllipsisInTheBudget) {
  // One unit per UTF-16 code unit, so a character outside the basic plane weighs two.
  const auto units = [](const QString& s) { return int(s.size()); };
  const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
  // Cora plus the ellipsis fills the 5 units. With 4 units the cut keeps ab and never splits face.
  // A zero budget still shows the ellipsis alone.
  const struct {
    QString Text;
    int Max;
    QString Shown;
  } cases[] = {{QStringLiteral("Rosa"), 4, QStringLiteral("Rosa")},
               {QStringLiteral("Coração"), 5, QStringLiteral("Cora…")},
               {QStringLiteral("ab") + face + u'c', 4, QStringLiteral("ab…")},
               {QStringLiteral("abc"), 0, QStringLiteral("…")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_EQ(FitElementCaption(c.Text, c.Max, units), c.Shown);
  }
}
