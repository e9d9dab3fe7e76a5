// The elements grid widget over a library in a temporary data folder: texts of
// an empty library, thumbnails, collapse kept across Refresh, the target
// group, presses, double clicks and the wheel.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "model/UElementsLibrary.h"
#include "panels/UElementsPanel.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UiTestKit.h"

namespace {

// Plain pixels whatever the screen: the grid's lengths are 96-DPI values.
struct Dpi96 {
  // Lengths such as the 24-pixel header and the thumbnail sizes are read as plain pixels only
  // while this override is 96; the destructor sets it back to 0 so later tests see the real screen
  // again.
  Dpi96() { VYXSetScaleDpiOverride(96); }
  ~Dpi96() { VYXSetScaleDpiOverride(0); }
};

// Writes a solid-colour PNG named after the id into the elements folder, making the folder first;
// an ASSERT here only ends this helper, so the calling test goes on after a failed save.
void SaveImage(const QString& id, int w = 40, int h = 30) {
  QDir().mkpath(ElementsDir());
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::darkRed);
  ASSERT_TRUE(image.save(ElementsDir() + id + QStringLiteral(".png")));
}

// The library: elements "a" and "b" at the root, "f" in the group Flores.
void WriteLibrary() {
  // The library is reloaded after the files are written and before the group is made, so "f" is
  // already a known element when it is moved into Flores.
  for (const char* id : {"a", "b", "f"}) SaveImage(QString::fromLatin1(id));
  ReloadElements();
  ASSERT_TRUE(CreateElementGroup(QStringLiteral("Flores")));
  ASSERT_TRUE(MoveElementToGroup(QStringLiteral("f"), QStringLiteral("Flores")));
}

// Collects the caption texts in the order the grid keeps its caption places; the tests that read
// them after a fresh Refresh call grab() first.
QStringList Texts(const TVYXElementsGrid& grid) {
  QStringList texts;
  for (const TVYXCaptionPlace& place : grid.CaptionPlaces()) texts << place.Text;
  return texts;
}

// The middle of the section's header and of its Nth cell, in client coordinates.
QPoint HeaderPoint(const TVYXElementsGrid& grid, int section) {
  // Header and cell positions are kept in content coordinates, so ScrollY is subtracted to get the
  // point the user sees; 12 pixels down lands inside a 24-pixel header.
  const TElSection& s = grid.Layout().Secs[size_t(section)];
  return QPoint(40, s.HeaderTop + 12 - grid.ScrollY());
}
QPoint CellPoint(const TVYXElementsGrid& grid, int section, int n) {
  const TElGridLayout& g = grid.Layout();
  return ElCellRect(g, g.Secs[size_t(section)], n).center() - QPoint(0, grid.ScrollY());
}

struct GridFixture {
  // Declared first so the DPI override is in place before the grid is built and is cleared only
  // after the grid is destroyed.
  Dpi96 dpi;
  TestEnv env;
  TVYXElementsGrid grid;
  GridFixture(int w = 300, int h = 600) {
    grid.resize(w, h);
    grid.show();
  }
};

}  // namespace

TEST(ElementsGrid, AnEmptyLibraryShowsTheRootHeaderAndEmptyMark) {
  GridFixture f;
  f.grid.Refresh();
  f.grid.grab();
  // With no elements the grid still shows the root header with its count, followed by the empty
  // mark, and the bar stays hidden because nothing overflows.
  EXPECT_EQ(Texts(f.grid), QStringList({QStringLiteral("Sem grupo  (0)"), QStringLiteral("(vazio)")}));
  const auto* bar = PanelControl<TVYXScrollBar>(&f.grid, "FElGridBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isHidden());
}

TEST(ElementsGrid, ThumbnailsFitTheCellAndUnreadableImagesShowNoPreview) {
  GridFixture f;
  SaveImage(QStringLiteral("wide"), 2000, 1000);
  SaveImage(QStringLiteral("small"), 50, 40);
  ASSERT_TRUE(WriteTestFile(ElementsDir() + QStringLiteral("bad.png"), "not a picture"));
  f.grid.Refresh();
  // The lookup ignores case ("WIDE" finds "wide"); the 2000x1000 picture shrinks to 138x69,
  // keeping its 2:1 shape, while 50x40 fits already and is not enlarged.
  EXPECT_EQ(f.grid.ThumbFor(QStringLiteral("WIDE")).size(), QSize(138, 69));
  EXPECT_EQ(f.grid.ThumbFor(QStringLiteral("small")).size(), QSize(50, 40));
  EXPECT_TRUE(f.grid.ThumbFor(QStringLiteral("bad")).isNull());
  f.grid.grab();
  // Only the file that is not a picture shows the no-preview caption.
  EXPECT_EQ(Texts(f.grid).count(QStringLiteral("(sem prévia)")), 1) << Texts(f.grid).join(u'|').toStdString();
  // A narrower grid has other cells: the thumbnails are made again for them.
  f.grid.resize(130, 600);
  EXPECT_EQ(f.grid.ThumbFor(QStringLiteral("wide")).size(), QSize(118, 59));
}

TEST(ElementsGrid, CollapseSurvivesRefreshAndARightPressOnlySetsTheTarget) {
  GridFixture f;
  WriteLibrary();
  f.grid.Refresh();
  // Two sections: the root holding "a" and "b" in one row of two cells, and Flores holding "f".
  ASSERT_EQ(f.grid.Layout().Secs.size(), 2u);
  ASSERT_EQ(f.grid.Layout().Secs[0].Rows, 1);

  // A right press only picks the target group; the Rows count shows the section did not fold.
  SendMouse(&f.grid, QEvent::MouseButtonPress, HeaderPoint(f.grid, 1), Qt::RightButton);
  EXPECT_EQ(f.grid.TargetGroup(), "Flores");
  EXPECT_EQ(f.grid.Layout().Secs[1].Rows, 1) << "a right press does not collapse";

  Press(&f.grid, HeaderPoint(f.grid, 0));
  EXPECT_EQ(f.grid.TargetGroup(), "");
  EXPECT_EQ(f.grid.Layout().Secs[0].Rows, 0);
  f.grid.Refresh();
  EXPECT_EQ(f.grid.Layout().Secs[0].Rows, 0) << "still collapsed after Refresh";
  // With the root folded only its header remains, so Flores' header starts at 2 + 24 + 4 = 30.
  EXPECT_EQ(f.grid.Layout().Secs[1].HeaderTop, 2 + 24 + 4);
  Press(&f.grid, HeaderPoint(f.grid, 0));
  EXPECT_EQ(f.grid.Layout().Secs[0].Rows, 1);
}

TEST(ElementsGrid, PressesSelectAndTargetAndOnlyADoubleClickOnAnElementInserts) {
  GridFixture f;
  WriteLibrary();
  f.grid.Refresh();
  QStringList inserted;
  QString menuFor;
  f.grid.OnInsertElement = [&](TVYXElementsGrid&, const QString& id) { inserted << id; };
  f.grid.OnElementContext = [&](TVYXElementsGrid&, const QString& id, const QPoint&) { menuFor = id; };

  Press(&f.grid, CellPoint(f.grid, 1, 0));
  EXPECT_EQ(f.grid.SelectedId(), "f");
  EXPECT_EQ(f.grid.TargetGroup(), "Flores");
  EXPECT_EQ(menuFor, "") << "only the right button asks for the menu";
  SendMouse(&f.grid, QEvent::MouseButtonPress, CellPoint(f.grid, 0, 1), Qt::RightButton);
  EXPECT_EQ(menuFor, "b");
  EXPECT_EQ(f.grid.TargetGroup(), "");

  // Each pass selects "a" first, then double-clicks somewhere that holds no element, so any insert
  // or change of selection would show up below.
  const QPoint offElement = CellPoint(f.grid, 1, 1);  // the empty second cell of the Flores row
  const QPoint header = HeaderPoint(f.grid, 1);
  for (const QPoint at : {offElement, header}) {
    Press(&f.grid, CellPoint(f.grid, 0, 0));
    SendMouse(&f.grid, QEvent::MouseButtonDblClick, at);
  }
  EXPECT_TRUE(inserted.isEmpty()) << inserted.join(u',').toStdString();
  EXPECT_EQ(f.grid.SelectedId(), "a") << "a press elsewhere keeps the selection";
  SendMouse(&f.grid, QEvent::MouseButtonDblClick, CellPoint(f.grid, 0, 1));
  EXPECT_EQ(inserted, QStringList{QStringLiteral("b")});
}

TEST(ElementsGrid, HeadersCountTheirElementsAndRefreshForgetsAVanishedTarget) {
  GridFixture f;
  WriteLibrary();
  // The "%1" in the name must come through literally in the header text, followed by its count of
  // zero.
  ASSERT_TRUE(CreateElementGroup(QStringLiteral("Promo 50%1")));
  f.grid.Refresh();
  const QStringList texts = Texts(f.grid);
  for (const char* header : {"Sem grupo  (2)", "Flores  (1)", "Promo 50%1  (0)"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(header))) << header << ": " << texts.join(u'|').toStdString();
  // The lowercase name is kept while a group named Flores exists; once that group is deleted,
  // Refresh clears the target.
  f.grid.SetTargetGroup(QStringLiteral("flores"));
  f.grid.Refresh();
  EXPECT_EQ(f.grid.TargetGroup(), "flores");
  ASSERT_TRUE(DeleteElementGroup(QStringLiteral("Flores")));
  f.grid.Refresh();
  EXPECT_EQ(f.grid.TargetGroup(), "");
}

TEST(ElementsGrid, TheWheelScrollsHalfItsDeltaWithinTheContent) {
  GridFixture f(300, 200);
  for (int i = 0; i < 10; ++i) SaveImage(QStringLiteral("e%1").arg(i));
  f.grid.Refresh();
  // Five rows of 116 under a 24-pixel header: the bar shows and takes its width.
  const auto* bar = PanelControl<TVYXScrollBar>(&f.grid, "FElGridBar");
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->isHidden());
  // Holds the largest scroll offset, the content height minus the 200-pixel grid.
  const int maxY = f.grid.Layout().ContentH - 200;
  // One notch of -120 scrolls down by half its size, 60; -12000 stops at maxY; +240 then goes back
  // up by 120.
  SendWheel(&f.grid, -120);
  EXPECT_EQ(f.grid.ScrollY(), 60);
  EXPECT_EQ(bar->Position(), 60);
  SendWheel(&f.grid, -12000);
  EXPECT_EQ(f.grid.ScrollY(), maxY);
  SendWheel(&f.grid, 240);
  EXPECT_EQ(f.grid.ScrollY(), maxY - 120);
  // A press is read in content coordinates.
  const int n = 7;
  Press(&f.grid, CellPoint(f.grid, 0, n));
  EXPECT_EQ(f.grid.SelectedId(), ElementByIndex(f.grid.Layout().Secs[0].Items[n]).Id);
}
