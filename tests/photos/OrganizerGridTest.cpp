/*
 * Exercises the organizer form's photo grid: layout against the grid size, mouse and key
 * selection, wheel scrolling, thumbnail requests and cell painting. Each test fills a
 * TAlbumProject through AddPhotos and builds a TPhotoOrganizerForm with a thumbnail lookup, a
 * request callback and 0. It then drives the form through its public methods or by sending Qt
 * events, and checks the visual model, scroll bar, selection, classifications or grabbed pixels.
 * The expected numbers share one geometry: a 12-pixel margin, 42-pixel headers, cells 210 wide on
 * a 222-pixel pitch and rows 170 apart.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <map>

#include "OrganizerFixture.h"
#include "photos/UPhotoOrganizer.h"
#include "ui/UVYXControls.h"

namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
  // The thumbnail test resets this before the ticks it measures, so only paints after that point
  // count.
  int Count = 0;
  // Returning false lets every event still reach the grid, so counting does not change what is
  // drawn.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Count;
    return false;
  }
};

bool Wheel(QWidget* w, int deltaY) {
  QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  // A Qt event starts out accepted, so it is cleared here; the return value then reports only
  // whether the grid's wheel handling took the event.
  e.setAccepted(false);
  QApplication::sendEvent(w, &e);
  return e.isAccepted();
}

// A point inside the cell of a photo, in grid pixels.
QPoint CellCentre(const TPhotoOrganizerForm& form, int photo) {
  // The photo index goes through RealToVisualIdx to the visual item that holds that photo's column
  // and content Y.
  const TOrgVisualItem& it = form.Visual()[std::size_t(form.RealToVisualIdx()[std::size_t(photo)])];
  // x is the 12 margin, plus the column times the 222 pitch, plus 105 to reach the middle of a
  // 210-wide cell; for column 1 that gives 12 + 222 + 105 = 339. y turns content Y into a grid
  // pixel by subtracting the scroll position, then goes 79 down into the cell.
  return {12 + it.Col * 222 + 105, it.Y - form.VScroll()->Position() + 79};
}

QSet<int> Selection(const TPhotoOrganizerForm& form, int photos) {
  QSet<int> out;
  for (int i = 0; i < photos; ++i)
    if (form.IsSelected(i)) out.insert(i);
  return out;
}

}  // namespace

TEST(OrganizerGrid, LayoutFollowsTheGridSize) {
  TestEnv env;
  TAlbumProject project;
  AddPhotos(project, env, 40);
  TPhotoOrganizerForm form(nullptr, &project, {}, {}, 0);
  // 1240 x 820: the grid is 1240 - 268 - the scroll bar wide and 820 - 44 high.
  EXPECT_EQ(form.Grid()->size(), QSize(1240 - 268 - VYXTheme.ScrollBarSize, 776));
  EXPECT_EQ(form.Cols(), 4);
  // 40 untagged photos give one header item followed by 40 photo items.
  ASSERT_EQ(form.Visual().size(), 41u);
  EXPECT_EQ(form.Visual()[0].Y, 12);
  // The first row starts below the 12 margin and the 42-pixel header. Item 5 is photo 4, the first
  // of the second row, one 170-pixel row further down.
  EXPECT_EQ(form.Visual()[1].Y, 54);
  EXPECT_EQ(form.Visual()[5].Y, 224);
  EXPECT_TRUE(form.VScroll()->isEnabled());
  // Content height minus visible height: 10 rows of 4 give 12 + 42 + 1700 - 776 = 978.
  EXPECT_EQ(form.VScroll()->Max(), 12 + 42 + 10 * 170 - 776);
  EXPECT_EQ(form.VScroll()->PageSize(), 776);

  form.show();
  form.resize(760, 520);  // smallest size: two columns
  EXPECT_EQ(form.Cols(), 2);
  // Two columns need 20 rows, and the visible height is 520 - 44 = 476.
  EXPECT_EQ(form.VScroll()->Max(), 12 + 42 + 20 * 170 - 476);
  form.VScroll()->SetPosition(form.VScroll()->Max());
  form.resize(1240, 820);  // the position is pulled back to the shorter content
  // The two-column maximum exceeds 978, the four-column maximum, so the position is clamped to
  // 978.
  EXPECT_EQ(form.VScroll()->Position(), 978);
  form.resize(760, 520);

  // Resizing only the grid needs the explicit Relayout. At 100 pixels wide only one column fits,
  // so item 2 (photo 1) sits one full row below photo 0.
  form.Grid()->resize(100, 476);
  form.Relayout();
  EXPECT_EQ(form.Cols(), 1);
  EXPECT_EQ(form.Visual()[2].Y, 54 + 170);

  TAlbumProject empty;
  TPhotoOrganizerForm none(nullptr, &empty, {}, {}, 0);
  // With no photos there is no header either, and the grab shows only the background colour.
  EXPECT_TRUE(none.Visual().empty());
  EXPECT_FALSE(none.VScroll()->isEnabled());
  EXPECT_EQ(none.VScroll()->Max(), 0);
  const QImage shot = none.Grid()->grab().toImage();
  EXPECT_EQ(FromQColor(shot.pixelColor(20, 20)), VYXTheme.Background);
  EXPECT_EQ(FromQColor(shot.pixelColor(300, 300)), VYXTheme.Background);
}

TEST(OrganizerGrid, MouseSelection) {
  TestEnv env;
  TAlbumProject project;
  AddPhotos(project, env, 8);
  TPhotoTag* a = project.AddTag("A");
  TPhotoTag* b = project.AddTag("B");
  for (int i : {0, 1, 2}) project.SetPhotoClassification(project.PhotoFiles()[i], a, 1);
  for (int i : {3, 4}) project.SetPhotoClassification(project.PhotoFiles()[i], b, 1);
  // Grid order: A 0 1 2 | B 3 4 | Sem Tag 5 6 7

  constexpr int kHeader = -1, kGap = -2;
  constexpr auto Shift = Qt::ShiftModifier;
  constexpr auto Ctrl = Qt::ControlModifier;
  // target is a photo index, or kHeader for the band at (40, 20), or kGap for the space between
  // columns 0 and 1 in photo 0's row.
  struct Click {
    int target;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    Qt::MouseButton button = Qt::LeftButton;
  };
  struct Case {
    const char* what;
    std::vector<Click> clicks;
    QSet<int> selected;
    int anchor;
  };
  // Each case lists its clicks, the selection they must leave and the expected anchor. In "ctrl
  // toggles", the Ctrl-click that deselects photo 1 still moves the anchor to it. In "ctrl+shift
  // adds the range", photo 0 is kept, 4..6 is added and the anchor stays on 6.
  const Case cases[] = {
      {"plain click", {{1}, {2}}, {2}, 2},
      {"ctrl toggles", {{1}, {3, Ctrl}, {1, Ctrl}}, {3}, 1},
      {"shift without anchor", {{4, Shift}}, {4}, 4},
      {"shift range across a header", {{1}, {4, Shift}}, {1, 2, 3, 4}, 1},
      {"shift range backwards", {{4}, {1, Shift}}, {1, 2, 3, 4}, 4},
      {"shift replaces, anchor stays", {{1}, {4, Shift}, {2, Shift}}, {1, 2}, 1},
      {"ctrl+shift adds the range", {{0}, {6, Ctrl}, {4, Shift | Ctrl}}, {0, 4, 5, 6}, 6},
      {"header clears, anchor kept", {{1}, {kHeader}, {3, Shift}}, {1, 2, 3}, 1},
      {"gap clears", {{1}, {2, Ctrl}, {kGap}}, {}, 2},
      {"modified clicks on a header do nothing", {{1}, {kHeader, Shift}, {kGap, Ctrl}}, {1}, 1},
      {"only the left button", {{1}, {3, Qt::NoModifier, Qt::RightButton}}, {1}, 1},
  };
  for (const Case& c : cases) {
    // A fresh form for each case, so no selection or anchor carries over from the previous case.
    TPhotoOrganizerForm form(nullptr, &project, {}, {}, 0);
    for (const Click& click : c.clicks) {
      QPoint at;
      if (click.target == kHeader) at = QPoint(40, 20);
      else if (click.target == kGap) at = QPoint(12 + 210 + 6, CellCentre(form, 0).y());
      else at = CellCentre(form, click.target);
      // Clicks go straight to GridMouseDown in grid pixels, so the form never needs to be shown.
      form.GridMouseDown(click.button, click.mods, at.x(), at.y());
    }
    EXPECT_EQ(Selection(form, 8), c.selected) << c.what;
    EXPECT_EQ(form.Anchor(), c.anchor) << c.what;
    EXPECT_EQ(form.SelLabel()->text(), QStringLiteral("SELEÇÃO  (%1)").arg(c.selected.size())) << c.what;
  }
}

TEST(OrganizerGrid, WheelMovesOneRowPerNotch) {
  TestEnv env;
  TAlbumProject project;
  AddPhotos(project, env, 40);
  TPhotoOrganizerForm form(nullptr, &project, {}, {}, 0);
  TVYXScrollBar* bar = form.VScroll();
  // Scrolling up while already at the top is still accepted.
  EXPECT_TRUE(Wheel(form.Grid(), 120));  // already at the top
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_TRUE(Wheel(form.Grid(), -120));
  // One 120 notch moves one 170-pixel row.
  EXPECT_EQ(bar->Position(), 170);
  // Eleven steps of -10 add up to -110, short of a notch, so nothing moves. The twelfth reaches
  // -120 and scrolls one row.
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(Wheel(form.Grid(), -10));
  EXPECT_EQ(bar->Position(), 170);  // a touchpad's small steps add up first
  EXPECT_TRUE(Wheel(form.Grid(), -10));
  EXPECT_EQ(bar->Position(), 340);
  EXPECT_TRUE(Wheel(form.Grid(), 240));
  EXPECT_EQ(bar->Position(), 0);
  bar->SetPosition(bar->Max() - 10);
  // A notch with only 10 pixels left stops at Max instead of passing it.
  EXPECT_TRUE(Wheel(form.Grid(), -120));
  EXPECT_EQ(bar->Position(), bar->Max());

  TAlbumProject small;
  AddPhotos(small, env, 2);
  TPhotoOrganizerForm fits(nullptr, &small, {}, {}, 0);
  EXPECT_FALSE(fits.VScroll()->isEnabled());
  // Two photos fit on the grid, so the bar is disabled, yet the wheel event is still accepted.
  EXPECT_TRUE(Wheel(fits.Grid(), -120));  // consumed all the same
  EXPECT_EQ(fits.VScroll()->Position(), 0);
}

TEST(OrganizerGrid, Keys) {
  TestEnv env;
  TAlbumProject project;
  AddPhotos(project, env, 4);
  TPhotoTag* tag = project.AddTag("A");
  TPhotoOrganizerForm form(nullptr, &project, {}, {}, 0);
  form.show();
  form.activateWindow();
  // Setting key focus and the focus-widget check below need the window to be active first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto Key = [](QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
  };
  auto ScoreOf = [&](int i) {
    const TPhotoClassification* c = project.ClassificationOf(project.PhotoFiles()[i]);
    return c ? c->Score : 0;
  };

  form.TagList()->setFocus();
  // Photo 1 is the only selection, so digit keys act on it alone.
  form.SetSelected(1, true);
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int score;
  } digits[] = {{Qt::Key_2, Qt::NoModifier, 2},
                {Qt::Key_3, Qt::KeypadModifier, 3},
                {Qt::Key_1, Qt::ControlModifier, 1},
                {Qt::Key_2, Qt::KeypadModifier, 2}};
  // A digit sets the selected photo's score whether it is typed on the main row, on the keypad or
  // with Ctrl.
  for (const Case& c : digits) {
    EXPECT_TRUE(Key(form.TagList(), c.key, c.mods));
    EXPECT_EQ(ScoreOf(1), c.score) << c.key;
  }
  // The scored photo ends up classified under the one tag the project holds.
  EXPECT_EQ(project.FindTag(project.ClassificationOf(project.PhotoFiles()[1])->TagId), tag);

  // A text field keeps its keys.
  QLineEdit* spinText = form.MaxPerSpread()->InnerEdit();
  spinText->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(spinText));
  // The digit goes into the spin box's text, so the score stays at 2, the last value set.
  Key(spinText, Qt::Key_3);
  EXPECT_EQ(ScoreOf(1), 2);
  EXPECT_TRUE(form.isVisible());

  form.TagList()->setFocus();
  // Ctrl+A selects all four photos and puts the anchor on the first.
  EXPECT_TRUE(Key(form.TagList(), Qt::Key_A, Qt::ControlModifier));
  EXPECT_EQ(form.SelectedCount(), 4);
  EXPECT_EQ(form.Anchor(), 0);
  EXPECT_FALSE(Key(form.TagList(), Qt::Key_Down));  // passed on to the list

  // Enter on a focused button presses that button; elsewhere it is OK.
  form.ButtonByCaption("Cancelar")->setFocus();
  // With the button focused, Return presses it, and the dialog closes as rejected.
  Key(form.ButtonByCaption("Cancelar"), Qt::Key_Return);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);

  // From the tag list, both Return and Enter accept. The form is shown again before each key
  // because the previous key closed it.
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.TagList()->setFocus();
    EXPECT_TRUE(Key(form.TagList(), key));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.TagList()->setFocus();
  EXPECT_TRUE(Key(form.TagList(), Qt::Key_Escape));
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(OrganizerGrid, ThumbnailsAreAskedForOnceAndOnlyNearTheView) {
  TestEnv env;
  TAlbumProject project;
  AddPhotos(project, env, 40);
  QImage cached(360, 240, QImage::Format_RGB32);
  cached.fill(Qt::darkGreen);
  std::map<int, int> asked;
  // The lookup hands back an image only for photo 2, and the second callback counts the requests
  // made for each photo.
  TPhotoOrganizerForm form(
      nullptr, &project, [&](int i) -> const QImage* { return i == 2 ? &cached : nullptr; },
      [&](int i) { ++asked[i]; }, 0);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // Four columns; rows at 54 .. 734 are on screen (photos 0..19), three more
  // rows below (20..31). Photo 2 is cached already.
  std::map<int, int> want;
  // Rows at 54 to 734 show photos 0..19 and three more rows add 20..31. Each of these is requested
  // once, except the cached photo 2.
  for (int i = 0; i < 32; ++i)
    if (i != 2) want[i] = 1;
  EXPECT_EQ(asked, want);

  // Scrolling to the end requests 32..39. Returning to the top then asks again for nothing.
  form.VScroll()->SetPosition(form.VScroll()->Max());
  for (int i = 32; i < 40; ++i) want[i] = 1;
  EXPECT_EQ(asked, want);  // the rest, each once
  form.VScroll()->SetPosition(0);
  EXPECT_EQ(asked, want);

  // Arrivals repaint on the next tick, and only for photos on screen.
  PaintCounter paints;
  form.Grid()->installEventFilter(&paints);
  // Flushes the paints queued by the scrolling, so the count starts from zero.
  QCoreApplication::processEvents();  // the paints already asked for
  paints.Count = 0;
  // Photo 39 is off screen while at the top and 400 is no photo at all, so neither marks the grid
  // dirty and the tick repaints nothing.
  form.HandleThumbReady(39);
  form.HandleThumbReady(400);
  EXPECT_FALSE(form.Dirty());
  form.RefreshTick();
  QCoreApplication::processEvents();  // a repaint asked for would come now
  EXPECT_EQ(paints.Count, 0);
  // Photos 5 and 6 are on screen, so they set Dirty. The tick clears it and asks for a repaint
  // that arrives later, hence the wait.
  form.HandleThumbReady(5);
  form.HandleThumbReady(6);
  EXPECT_TRUE(form.Dirty());
  form.RefreshTick();
  EXPECT_FALSE(form.Dirty());
  EXPECT_TRUE(WaitUntil([&] { return paints.Count > 0; }));
}

TEST(OrganizerGrid, RegroupingAsksForPhotosThatComeIntoView) {
  TestEnv env;
  TAlbumProject project;
  AddPhotos(project, env, 40);
  TPhotoTag* tag = project.AddTag("A");
  QSet<int> asked;
  TPhotoOrganizerForm form(nullptr, &project, {}, [&](int i) { asked.insert(i); }, 0);
  EXPECT_FALSE(asked.contains(39));
  form.SetSelected(39, true);
  // Row 0 is the only tag, "A", which ApplyTagClick gives to the selected photo.
  form.TagList()->setCurrentRow(0);
  form.ApplyTagClick();  // photo 39 moves to the top group
  EXPECT_EQ(project.FindTag(project.ClassificationOf(project.PhotoFiles()[39])->TagId), tag);
  // Joining the first group brings photo 39 into view, which makes the form request it.
  EXPECT_TRUE(asked.contains(39));
}

TEST(OrganizerGrid, PaintsCellsThumbnailsBadgesAndSelection) {
  TestEnv env;
  TAlbumProject project;
  AddPhotos(project, env, 2);
  TPhotoTag* tag = project.AddTag("Casamento");
  project.SetPhotoClassification(project.PhotoFiles()[0], tag, 2);
  QImage red(360, 240, QImage::Format_RGB32);
  red.fill(Qt::red);
  // Only photo 0 has a thumbnail, so photo 1 is drawn with the placeholder.
  TPhotoOrganizerForm form(nullptr, &project, [&](int i) -> const QImage* { return i == 0 ? &red : nullptr; }, {},
                           0);
  form.SetSelected(1, true);
  const QImage shot = form.Grid()->grab().toImage();
  auto At = [&](int x, int y) { return FromQColor(shot.pixelColor(x, y)); };
  const TColor redColor = RGBToColor(255, 0, 0);

  // Header "Casamento" at y 12: the band and its bar in the tag's colour.
  EXPECT_EQ(At(14, 20), Pal[0]);
  EXPECT_EQ(At(form.Grid()->width() - 20, 14), VYXTheme.Surface);
  EXPECT_EQ(At(5, 20), VYXTheme.Background);
  // Photo 0 at (12, 54): 360 x 240 scaled by 0.575 to 207 x 138, one pixel in.
  EXPECT_EQ(At(12, 120), VYXTheme.SurfaceAlt);
  // The 207-pixel-wide thumbnail starts one pixel in from the cell edge at 12, so it spans x 13 to
  // 219.
  EXPECT_EQ(At(13, 120), redColor);
  EXPECT_EQ(At(219, 120), redColor);
  EXPECT_EQ(At(220, 120), VYXTheme.SurfaceAlt);
  EXPECT_EQ(At(13, 191), redColor);
  EXPECT_EQ(At(15, 200), VYXTheme.Surface);  // caption strip
  EXPECT_EQ(At(13, 55), Pal[0]);               // tag label
  EXPECT_EQ(At(218, 54 + 12), 0x181818);  // star badge and its outline
  EXPECT_EQ(At(220, 54 + 12), clBlack);
  EXPECT_EQ(At(221, 54 + 12), VYXTheme.SurfaceAlt);
  // Photo 1 under "Sem Tag" at (12, 266): placeholder and selection outline.
  const int cx = 12 + 105, cy = 266 + 69;
  // The placeholder's marks sit at cx - 16 and cx + 15, with the cell colour between them.
  EXPECT_EQ(At(cx - 16, cy), 0x555555);
  EXPECT_EQ(At(cx - 15, cy), VYXTheme.SurfaceAlt);
  EXPECT_EQ(At(cx + 15, cy), 0x555555);
  // The selection outline covers x 12 to 14, three pixels inside the cell edge.
  EXPECT_EQ(At(12, 300), VYXTheme.Accent);
  EXPECT_EQ(At(14, 300), VYXTheme.Accent);
  EXPECT_EQ(At(15, 300), VYXTheme.SurfaceAlt);
  EXPECT_EQ(At(14, 240), 0x585858);  // the untagged group's bar
}
