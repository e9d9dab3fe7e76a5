/*
 * Tests the custom cursors, tinted icons, icon buttons, choice cards and the context menu. Cursors
 * and onboarding pictures are read from a test directory: a file that is missing or cannot be read
 * falls back to a stock shape or a drawn one, on its own, and the global state is reset around
 * each test. Icons come from a cache that keeps one image per glyph and rebuilds it when the
 * colour changes. The context menu tests use two fake monitors through the work-area provider and
 * drive the menu windows directly, through their mouse and key entry points, or with sent events.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "UiTestKit.h"
#include "platform/Monitors.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UHandCursors.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControlsChoiceCard.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXControlsIcons.h"
#include "ui/UVYXTheme.h"

#ifndef KELVORA_RESOURCES_DIR
// Used only when the build does not define the resources directory.
#define KELVORA_RESOURCES_DIR ""
#endif

namespace {

// Joins the resources directory, the cursors folder and the file name into one path.
QString CommittedCursor(const char* name) {
  return QStringLiteral(KELVORA_RESOURCES_DIR "/cursors/") + QLatin1String(name);
}

// ---- cursors ---------------------------------------------------------------

class AppCursors : public ::testing::Test {
 protected:
  // Cursor globals are process-wide, so they are reset before and after each test to keep tests
  // apart.
  void SetUp() override { ResetAppCursors(); }
  void TearDown() override { ResetAppCursors(); }
  TestEnv env;
};

TEST_F(AppCursors, MissingFilesKeepTheStockCursors) {
  LoadAppCursors(env.Root());
  // With no files, each cursor keeps its stock value, and each one maps to the matching Qt shape.
  EXPECT_EQ(HandOpenCursor, crHandPoint);
  EXPECT_EQ(HandGrabCursor, crSizeAll);
  EXPECT_EQ(EyeDropperCursor, crCross);
  EXPECT_EQ(ScreenCursor(HandOpenCursor).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(ScreenCursor(HandGrabCursor).shape(), Qt::SizeAllCursor);
  EXPECT_EQ(ScreenCursor(EyeDropperCursor).shape(), Qt::CrossCursor);
}

TEST_F(AppCursors, OnlyThePresentFileIsCustomWithOrWithoutTrailingSeparator) {
  ASSERT_TRUE(QFile::copy(CommittedCursor("eyedropper.cur"), env.Path("eyedropper.cur")));
  // The same load must work whether or not the directory path ends in a separator.
  for (const QString& dir : {env.Root(), env.Root() + u'/'}) {
    ResetAppCursors();
    LoadAppCursors(dir);
    EXPECT_EQ(HandOpenCursor, crHandPoint);
    EXPECT_EQ(HandGrabCursor, crSizeAll);
    ASSERT_EQ(EyeDropperCursor, crEyeDropper) << dir.toStdString();
    const QCursor c = ScreenCursor(EyeDropperCursor);
    EXPECT_EQ(c.shape(), Qt::BitmapCursor);
    EXPECT_EQ(c.hotSpot(), QPoint(2, 29));  // the dropper's tip, from the file's directory entry
  }
}

// Each file is judged on its own: the valid open hand loads, while the unreadable closed hand and
// the PNG saved with a .cur name each fall back to their stock cursor.
TEST_F(AppCursors, CorruptOrWrongKindFilesFallBackOneByOne) {
  ASSERT_TRUE(QFile::copy(CommittedCursor("openhand.cur"), env.Path("openhand.cur")));
  ASSERT_TRUE(WriteTestFile(env.Path("closedhand.cur"), QByteArray("\0\0\2\0\1\0garbage", 13)));
  QFile png(QStringLiteral(KELVORA_RESOURCES_DIR "/icons/vyx_more.png"));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  ASSERT_TRUE(WriteTestFile(env.Path("eyedropper.cur"), png.readAll()));  // a PNG under a cursor's name
  LoadAppCursors(env.Root());
  EXPECT_EQ(HandOpenCursor, crHandOpen);
  // The hotspot read from the cursor file itself, not a default.
  EXPECT_EQ(ScreenCursor(HandOpenCursor).hotSpot(), QPoint(16, 15));
  EXPECT_EQ(HandGrabCursor, crSizeAll);
  EXPECT_EQ(EyeDropperCursor, crCross);
}

// ---- icons -----------------------------------------------------------------

TEST(TintedIcons, OneCachedImagePerGlyphAndColour) {
  FreeVYXIconCache();
  // The empty glyph has no picture, so it gives null instead of a blank image.
  EXPECT_EQ(VYXTintedIcon(migNone, clWhite), nullptr);
  const TColor red = RGBToColor(255, 0, 0), blue = RGBToColor(0, 0, 255);

  const QImage* first = VYXTintedIcon(migFrame, red);
  ASSERT_NE(first, nullptr);
  const qint64 firstKey = first->cacheKey();
  // Asking again with the same glyph and colour gives the same pointer and the same cacheKey:
  // nothing is rebuilt.
  EXPECT_EQ(VYXTintedIcon(migFrame, red), first);
  EXPECT_EQ(VYXTintedIcon(migFrame, red)->cacheKey(), firstKey);

  // Alternating colours rebuilds the image each time; the other glyphs keep theirs.
  const QImage* dup = VYXTintedIcon(migDuplicate, red);
  const qint64 dupKey = dup->cacheKey();
  const qint64 blueKey = VYXTintedIcon(migFrame, blue)->cacheKey();
  EXPECT_NE(blueKey, firstKey);
  // The cache holds one colour per glyph, so going back to red after blue gives a new image again.
  // Another glyph's entry keeps its key.
  EXPECT_NE(VYXTintedIcon(migFrame, red)->cacheKey(), blueKey);
  EXPECT_EQ(VYXTintedIcon(migDuplicate, red)->cacheKey(), dupKey);

  // Every pixel takes the tint; the shape stays in the alpha channel.
  const QImage source = QImage(QStringLiteral(KELVORA_RESOURCES_DIR "/icons/vyx_gradient.png"));
  const QImage* tinted = VYXTintedIcon(migGradient, blue);
  ASSERT_EQ(tinted->size(), QSize(54, 54));
  int opaque = 0;
  for (int y = 0; y < 54; ++y)
    for (int x = 0; x < 54; ++x) {
      const QRgb px = tinted->pixel(x, y);
      // Alpha is copied from the source pixel for pixel, so the shape survives the tint.
      ASSERT_EQ(qAlpha(px), qAlpha(source.pixel(x, y)));
      if (qAlpha(px) > 0) {
        ++opaque;
        // Masking off the alpha leaves only the RGB, which must equal the tint (pure blue) on
        // every visible pixel.
        ASSERT_EQ(px & 0xFFFFFF, 0x0000FFu);
      }
    }
  // More than 100 visible pixels shows that the check above ran on a real shape, not an almost
  // empty image.
  EXPECT_GT(opaque, 100);
}

TEST(TintedIcons, EveryGlyphHasItsPicture) {
  // Starts at 1, skipping the first glyph value, which the test above shows has no picture.
  for (int g = 1; g < VYXIconGlyphCount; ++g) {
    const QImage* icon = VYXTintedIcon(TVYXIconGlyph(g), clWhite);
    ASSERT_NE(icon, nullptr) << VYXIconResourceName(TVYXIconGlyph(g)).toStdString();
    EXPECT_EQ(icon->size(), QSize(54, 54));
  }
  EXPECT_EQ(VYXIconResourceName(migSpacer), QStringLiteral("vyx_spacing"));
  EXPECT_EQ(VYXIconResourceName(migRotateRight), QStringLiteral("vyx_rotate_right"));
}

TEST(IconButton, HintShowsOnEnterAndLeavingAlwaysHidesTheSharedHint) {
  QWidget host;
  host.resize(200, 100);
  auto* withHint = new TVYXIconButton(&host);
  withHint->SetGlyph(migDelete);
  withHint->SetHintText(QStringLiteral("Excluir"));
  auto* silent = new TVYXIconButton(&host);
  silent->move(40, 0);
  // The button is a square whose side is the theme's control height.
  EXPECT_EQ(withHint->size(), QSize(VYXTheme.ControlHeight, VYXTheme.ControlHeight));
  host.show();

  QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  // The enter event is sent straight to the button, so no real mouse movement is needed.
  QApplication::sendEvent(withHint, &enter);
  ASSERT_NE(VYXHintWindow(), nullptr);
  EXPECT_TRUE(VYXHintWindow()->isVisible());
  EXPECT_EQ(VYXHintWindow()->Text(), QStringLiteral("Excluir"));

  // A button without a hint shows nothing on enter, but hides the shared hint on leave.
  QApplication::sendEvent(silent, &enter);
  // Entering a button with no hint leaves the shared hint as it was.
  EXPECT_TRUE(VYXHintWindow()->isVisible());
  EXPECT_EQ(VYXHintWindow()->Text(), QStringLiteral("Excluir"));
  QEvent leave(QEvent::Leave);
  // Leaving any icon button hides the shared hint window, even one without hint text.
  QApplication::sendEvent(silent, &leave);
  EXPECT_FALSE(VYXHintWindow()->isVisible());
}

TEST(IconButton, PaintsTheIconInTheStateColourOverTheParentColour) {
  QWidget host;
  host.resize(100, 100);
  // An empty style sheet leaves the parent's own colour to be checked at the button's edge.
  host.setStyleSheet(QString());
  auto* button = new TVYXIconButton(&host);
  button->SetGlyph(migText);  // a solid T: its stem crosses the centre
  host.show();
  const int mid = VYXTheme.ControlHeight / 2;
  EXPECT_EQ(PixelAt(button, mid, mid), VYXTheme.TextPrimary);
  // At rest no face is drawn, so the edge shows the parent's colour.
  EXPECT_EQ(PixelAt(button, 1, mid), VYXParentColor(button));  // no face at rest
  button->setEnabled(false);
  // When the button is disabled, the glyph is drawn in the disabled text colour.
  EXPECT_EQ(PixelAt(button, mid, mid), VYXTheme.TextDisabled);
}

// ---- choice card -----------------------------------------------------------

TEST(ChoiceCard, PictureIsFittedCentredAndScaledBothWays) {
  struct Case {
    QRect area;
    QSize picture;
    QRect expected;
  };
  const Case cases[] = {
      {QRect(0, 0, 128, 56), QSize(400, 100), QRect(0, 12, 128, 32)},
      {QRect(10, 20, 128, 56), QSize(20, 40), QRect(60, 20, 28, 56)},  // scaled up, centred across
      {QRect(0, 0, 128, 56), QSize(0, 40), QRect()},
  };
  for (const Case& c : cases) EXPECT_EQ(FittedPictureRect(c.area, c.picture), c.expected);
}

class ChoiceCardPictures : public ::testing::Test {
 protected:
  // With no argument, the pictures are reset, so the next test does not see this test's directory.
  void TearDown() override { ResetOnboardingGlyphs(); }
  TestEnv env;
};

TEST_F(ChoiceCardPictures, CorruptFileFallsBackForItsCardOnlyAndFilesAreReadOnce) {
  ASSERT_TRUE(QDir().mkpath(env.Path("onboarding")));
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  ASSERT_TRUE(red.save(env.Path("onboarding/auto.png"), "PNG"));
  ASSERT_TRUE(red.save(env.Path("onboarding/guided.png"), "PNG"));
  ASSERT_TRUE(WriteTestFile(env.Path("onboarding/free.png"), "\x89PNG\r\n\x1a\n broken"));
  // Reads the three pictures from the test folder; the broken file leaves only its own card
  // without a picture.
  ResetOnboardingGlyphs(env.Path("onboarding"));

  QWidget host;
  host.resize(600, 240);
  std::vector<TVYXChoiceCard*> cards;
  for (TVYXChoiceCardGlyph g : {mccgAuto, mccgGuided, mccgFree}) {
    auto* card = new TVYXChoiceCard(&host);
    card->move(int(cards.size()) * 170, 0);
    card->SetGlyph(g);
    card->SetTitle(QStringLiteral("Título"));
    cards.push_back(card);
  }
  host.show();
  // The picture area starts 16 scaled px from the top and is 56 scaled px tall, so this is its
  // middle row.
  const int pictureMidY = VYXScale(cards[0], 16) + VYXScale(cards[0], 56) / 2;
  const TColor pureRed = RGBToColor(255, 0, 0);
  EXPECT_EQ(PixelAt(cards[0], 80, pictureMidY), pureRed);
  EXPECT_EQ(PixelAt(cards[1], 80, pictureMidY), pureRed);
  // The unreadable file gives a null picture instead of an error.
  EXPECT_TRUE(OnboardingGlyphFor(mccgFree).isNull());
  // The free card draws its vector frames (in the text colour) instead.
  const QImage free = cards[2]->grab().toImage();
  bool hasRed = false, hasInk = false;
  for (int y = 0; y < free.height(); ++y)
    for (int x = 0; x < free.width(); ++x) {
      const TColor c = FromQColor(free.pixelColor(x, y));
      hasRed |= c == pureRed;
      hasInk |= c == VYXTheme.TextPrimary;
    }
  // No red proves the card did not use another card's picture; the text colour shows that the
  // drawn frames are there.
  EXPECT_FALSE(hasRed);
  EXPECT_TRUE(hasInk);

  // Fixing the file while running changes nothing until the next start.
  ASSERT_TRUE(QFile::remove(env.Path("onboarding/free.png")));
  ASSERT_TRUE(red.save(env.Path("onboarding/free.png"), "PNG"));
  // Each file is read once, so the result is kept until the pictures are reset again, and
  // replacing the file has no effect.
  EXPECT_TRUE(OnboardingGlyphFor(mccgFree).isNull());
}

TEST(ChoiceCard, SpaceAndEnterClickOnlyWhileEnabled) {
  QWidget host;
  auto* card = new TVYXChoiceCard(&host);
  int clicks = 0;
  card->OnClick = [&](QWidget& sender) {
    EXPECT_EQ(&sender, card);
    ++clicks;
  };
  host.show();
  EXPECT_EQ(card->size(), QSize(160, 180));
  SendKey(card, Qt::Key_Space);
  SendKey(card, Qt::Key_Return);
  SendKey(card, Qt::Key_A);
  // Space and Return each click once; A does nothing.
  EXPECT_EQ(clicks, 2);
  card->setEnabled(false);
  SendKey(card, Qt::Key_Space);
  SendKey(card, Qt::Key_Enter);
  EXPECT_EQ(clicks, 2);
  // A disabled card is drawn in the disabled control colour near its bottom edge.
  EXPECT_EQ(PixelAt(card, 80, 170), VYXTheme.ControlDisabled);
}

// ---- context menu ----------------------------------------------------------

class ContextMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two monitors side by side; the right one has a task bar along its bottom.
    SetWorkAreaProvider([](const QPoint& p) {
      // The point's x coordinate picks the monitor: left of 1000 gives the left area, which is 700
      // px high; from 1000 on gives the right area, cut to 560 px by its task bar.
      return p.x() < 1000 ? QRect(0, 0, 1000, 700) : QRect(1000, 0, 800, 560);
    });
  }
  void TearDown() override {
    // The menu and its windows are destroyed before the desk is put back.
    menu.reset();
    UseTestDesk();
  }
  TMenuItem* Add(const QString& caption, TMenuItem* parent = nullptr) {
    // Adds to the menu's root items unless a parent item is given, and logs the caption when the
    // item runs. A caption of "-" makes a separator.
    return (parent ? parent : &menu->Items())->Add(caption, [this](TMenuItem& item) { log.push_back(item.Caption()); });
  }
  TVYXContextMenuWindow* Root() const { return menu->RootWindow(); }
  // The centre of a row, in the window's own coordinates.
  QPoint RowCentre(TVYXContextMenuWindow* w, int index) const { return w->RowRect(index).center(); }

  std::unique_ptr<TVYXContextMenu> menu = std::make_unique<TVYXContextMenu>();
  std::vector<QString> log;
};

TEST_F(ContextMenu, EmptyMenuOnlyFiresOnPopupAndItemsAddedThereAreShown) {
  int popups = 0, closes = 0;
  menu->OnPopup = [&](TVYXContextMenu&) { ++popups; };
  menu->OnClose = [&](TVYXContextMenu&) { ++closes; };
  menu->PopUp(100, 100);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(closes, 0);
  // An empty menu fires OnPopup but does not open, and so fires no OnClose.
  EXPECT_FALSE(menu->IsOpen());

  menu->OnPopup = [&](TVYXContextMenu& m) {
    ++popups;
    // Items added inside OnPopup are seen in time, and the menu opens with them.
    if (m.Items().Count() == 0) m.Items().Add(QStringLiteral("&Abrir"));
  };
  menu->PopUp(100, 100);
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_TRUE(Root()->isVisible());
  EXPECT_EQ(Root()->pos(), QPoint(100, 100));
  // Popping up again closes the open menu first.
  menu->PopUp(120, 120);
  // Popping up again closes the open menu first (one OnClose), then fires OnPopup again.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(popups, 3);
}

TEST_F(ContextMenu, SeparatorsShowOnlyBetweenVisibleItems) {
  struct Case {
    std::vector<const char*> captions;
    std::vector<bool> hidden;
    int shownSeparators;
  };
  const Case cases[] = {
      {{"A", "-", "-", "B"}, {}, 0},
      {{"-", "A"}, {}, 0},
      {{"A", "-"}, {}, 0},
      {{"A", "-", "B"}, {}, 1},
      {{"A", "-", "H", "-", "B"}, {false, false, true, false, false}, 0},  // a hidden item leaves two in a row
  };
  for (const Case& c : cases) {
    menu->Items().Clear();
    for (size_t i = 0; i < c.captions.size(); ++i) {
      TMenuItem* item = Add(QLatin1String(c.captions[i]));
      if (i < c.hidden.size() && c.hidden[i]) item->SetVisible(false);
    }
    menu->PopUp(10, 10);
    ASSERT_TRUE(menu->IsOpen());
    int shown = 0;
    for (int i = 0; i < menu->Items().Count(); ++i)
      if (menu->Items().Items(i)->IsLine() && Root()->ItemShown(i)) ++shown;
    EXPECT_EQ(shown, c.shownSeparators) << c.captions.size();
    menu->Close();
  }
}

TEST_F(ContextMenu, SizeFollowsShownRows) {
  Add(QStringLiteral("-"));
  Add(QStringLiteral("Oculto"))->SetVisible(false);
  Add(QStringLiteral("-"));
  menu->PopUp(10, 10);
  ASSERT_TRUE(menu->IsOpen());
  // Only hidden rows are left, so the height is just the 4 px top and bottom margins, and the
  // width is the 210 px minimum, both scaled.
  EXPECT_EQ(Root()->height(), Root()->Sc(8));
  EXPECT_EQ(Root()->width(), Root()->Sc(210));
  menu->Close();

  menu->Items().Clear();
  Add(QStringLiteral("A"));
  Add(QStringLiteral("-"));
  Add(QStringLiteral("Um texto de item bem comprido que passa da largura mínima do menu"));
  menu->PopUp(10, 10);
  // The margins are 4 px, each item row is 28 px and the separator row is 9 px; the long caption
  // widens the menu past 210.
  EXPECT_EQ(Root()->height(), Root()->Sc(4 + 28 + 9 + 28 + 4));
  EXPECT_GT(Root()->width(), Root()->Sc(210));
  // ItemAt gives -1 over a separator and over the margins, so clicks there hit no item.
  EXPECT_EQ(Root()->ItemAt(5, Root()->RowRect(1).center().y()), -1);  // over the separator
  EXPECT_EQ(Root()->ItemAt(5, 1), -1);                                 // top margin
  EXPECT_EQ(Root()->ItemAt(5, Root()->RowRect(2).center().y()), 2);
}

TEST_F(ContextMenu, ChoosingClosesFirstAndDisabledRowsDoNothing) {
  Add(QStringLiteral("Ativo"));
  Add(QStringLiteral("Inativo"))->SetEnabled(false);
  Add(QStringLiteral("-"));
  menu->OnClose = [&](TVYXContextMenu&) { log.push_back(QStringLiteral("close")); };
  menu->PopUp(10, 10);
  TVYXContextMenuWindow* root = Root();

  for (int row : {1, 2}) {  // disabled item, separator: a click keeps the menu open
    root->MouseDownAt(RowCentre(root, row));
    root->MouseUpAt(RowCentre(root, row));
  }
  root->MouseMoveAt(RowCentre(root, 1));
  // A disabled row can become hot, but Return on it runs nothing.
  EXPECT_EQ(root->HotIndex(), 1);  // disabled rows do become hot
  root->KeyDown(Qt::Key_Return);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_TRUE(log.empty());

  // Press on one row and release on another activates nothing.
  root->MouseDownAt(RowCentre(root, 1));
  // The row under the press must match the row under the release, or nothing runs.
  root->MouseUpAt(RowCentre(root, 0));
  EXPECT_TRUE(menu->IsOpen());

  root->MouseDownAt(RowCentre(root, 0));
  root->MouseUpAt(RowCentre(root, 0));
  EXPECT_FALSE(menu->IsOpen());
  // The menu closes (OnClose) before the item's handler runs.
  EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("close"), QStringLiteral("Ativo")}));
}

TEST_F(ContextMenu, UpAndDownSkipUnusableRowsAndWrap) {
  Add(QStringLiteral("A"));
  Add(QStringLiteral("B"))->SetEnabled(false);
  Add(QStringLiteral("-"));
  Add(QStringLiteral("Oculto"))->SetVisible(false);
  Add(QStringLiteral("C"));
  menu->PopUp(10, 10);
  TVYXContextMenuWindow* root = Root();
  root->KeyDown(Qt::Key_Up);
  // Up and Down skip disabled rows, separators and hidden rows, and wrap around. On a new menu Up
  // selects the last usable row and Down the first.
  EXPECT_EQ(root->HotIndex(), 4);  // fresh menu: Up selects the last usable row
  root->KeyDown(Qt::Key_Down);
  EXPECT_EQ(root->HotIndex(), 0);  // wraps
  root->KeyDown(Qt::Key_Down);
  EXPECT_EQ(root->HotIndex(), 4);
  menu->Close();

  menu->PopUp(10, 10);
  Root()->KeyDown(Qt::Key_Down);
  EXPECT_EQ(Root()->HotIndex(), 0);  // fresh menu: Down selects the first
  // Keys the menu does not use are swallowed and change nothing; Escape closes the menu.
  SendKey(Root(), Qt::Key_F5);        // unused keys are swallowed and change nothing
  EXPECT_EQ(Root()->HotIndex(), 0);
  SendKey(Root(), Qt::Key_Escape);
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(ContextMenu, StaysInsideTheNearestWorkAreaAndSubmenusFlipLeft) {
  TMenuItem* sub = Add(QStringLiteral("Mais"));
  Add(QStringLiteral("Um"), sub);
  Add(QStringLiteral("Dois"), sub);
  Add(QStringLiteral("Fim"));

  menu->PopUp(1790, 550);  // bottom-right corner of the right monitor (work area ends at 560)
  TVYXContextMenuWindow* root = Root();
  // The right area ends at x 1800 and y 560, so the menu is moved left and up until its edges meet
  // them.
  EXPECT_EQ(root->geometry().right() + 1, 1800);
  EXPECT_EQ(root->geometry().bottom() + 1, 560);

  root->MouseMoveAt(RowCentre(root, 0));
  TVYXContextMenuWindow* child = root->ChildWindow();
  ASSERT_NE(child, nullptr);
  // There is no room on the right, so the submenu opens on the left, overlapping the parent by 1
  // scaled px.
  EXPECT_EQ(child->x(), root->x() + root->Sc(1) - child->width());  // opened on the left

  menu->PopUp(20, 20);
  root = Root();
  root->MouseMoveAt(RowCentre(root, 0));
  child = root->ChildWindow();
  ASSERT_NE(child, nullptr);
  // Normally the submenu overlaps the parent's right edge by 1 scaled px, and is raised by its 4
  // px top margin so that its first row lines up with the parent row.
  EXPECT_EQ(child->pos(), QPoint(root->x() + root->width() - root->Sc(1), root->y() + root->RowRect(0).top() - root->Sc(4)));
  // Moving to a row without children closes the submenu.
  root->MouseMoveAt(RowCentre(root, 1));
  EXPECT_EQ(root->ChildWindow(), nullptr);
}

TEST_F(ContextMenu, KeyboardInSubmenusAndDeferredCloseOnLeft) {
  TMenuItem* sub = Add(QStringLiteral("Mais"));
  Add(QStringLiteral("Um"), sub)->SetEnabled(false);
  Add(QStringLiteral("Dois"), sub);
  menu->PopUp(20, 20);
  TVYXContextMenuWindow* root = Root();
  root->KeyDown(Qt::Key_Left);  // top level: nothing
  EXPECT_TRUE(menu->IsOpen());
  root->KeyDown(Qt::Key_Down);
  root->KeyDown(Qt::Key_Right);
  QPointer<TVYXContextMenuWindow> child = root->ChildWindow();
  ASSERT_TRUE(child);
  // Row 0 of the submenu is disabled, so Right highlights row 1.
  EXPECT_EQ(child->HotIndex(), 1);  // the first usable row of the submenu

  child->KeyDown(Qt::Key_Left);
  EXPECT_EQ(root->ChildWindow(), nullptr);
  // Left detaches and hides the submenu at once, but deletes it later, because it is still in its
  // own key handler.
  EXPECT_TRUE(child);  // still alive while its own key handling runs
  EXPECT_FALSE(child->isVisible());
  // Runs the deferred delete now; the QPointer then turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // what the event loop does next
  EXPECT_TRUE(child.isNull());

  root->KeyDown(Qt::Key_Right);
  ASSERT_NE(root->ChildWindow(), nullptr);
  root->ChildWindow()->KeyDown(Qt::Key_Enter);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(log, std::vector<QString>{QStringLiteral("Dois")});
}

TEST_F(ContextMenu, ClickOutsideClosesAndTheSubmenuDoesNot) {
  TMenuItem* sub = Add(QStringLiteral("Mais"));
  Add(QStringLiteral("Um"), sub);
  menu->PopUp(200, 200);
  TVYXContextMenuWindow* root = Root();
  root->MouseMoveAt(RowCentre(root, 0));
  TVYXContextMenuWindow* child = root->ChildWindow();
  ASSERT_NE(child, nullptr);

  // The mouse reaches the newest popup; over the submenu it stays open.
  const QPoint inChild = child->mapToGlobal(RowCentre(child, 0));
  // Events go to the newest popup, the submenu, while the mouse stays over it and the menu stays
  // open.
  SendMouse(child, QEvent::MouseMove, child->mapFromGlobal(inChild), Qt::NoButton);
  EXPECT_EQ(child->HotIndex(), 0);
  EXPECT_EQ(root->ChildWindow(), child);
  EXPECT_TRUE(menu->IsOpen());

  // A press far away from every menu window closes the whole menu.
  SendMouse(child, QEvent::MouseButtonPress, child->mapFromGlobal(QPoint(900, 650)));
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(ContextMenu, WindowHiddenByThePlatformClosesTheMenuLater) {
  Add(QStringLiteral("A"));
  int closes = 0;
  menu->OnClose = [&](TVYXContextMenu&) { ++closes; };
  menu->PopUp(50, 50);
  Root()->hide();  // as when another window takes the activation
  EXPECT_TRUE(menu->IsOpen());
  // Hiding the root window does not close the menu at once; the close comes later from the event
  // loop, and OnClose fires only once.
  EXPECT_TRUE(WaitUntil([&] { return !menu->IsOpen(); }));
  EXPECT_EQ(closes, 1);
}

}  // namespace
