/*
 * Tests for the colour dialog and its favourites file, the eyedropper overlay, the font chooser
 * and font picker, and the VYXPickColor entry point. Tests that touch the favourites file create a
 * TestEnv first, so ColorsIniPath resolves inside a fresh temporary LOCALAPPDATA and each test
 * starts without a file. Dialogs are driven through accessors for their edits and paint boxes. The
 * picker functions are driven through VYXSetModalHook, which hands the opened dialog to a lambda
 * that answers it. Tests that install a hook or a family source clear it again afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>

#include "UiTestKit.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControlsFontPicker.h"
#include "ui/UVYXControlsText.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXPanels.h"

namespace {

// Parses a colour with the same hex parser the dialog uses and records a test failure when the
// text does not parse.
TColor Hex(const char* text) {
  TColor c = -1;
  EXPECT_TRUE(TryParseHex(QLatin1String(text), c)) << text;
  return c;
}

// ---- favourites file -------------------------------------------------------

TEST(FavouriteColors, PathFollowsThePerUserFolder) {
  // TestEnv points LOCALAPPDATA at its root, so the file sits under Root/VYX/Kelvora. With the
  // variable emptied, the path falls back to Qt's GenericDataLocation.
  TestEnv env;
  EXPECT_EQ(ColorsIniPath(), env.Root() + QStringLiteral("/VYX/Kelvora/vyx-colors.ini"));
  qputenv("LOCALAPPDATA", "");
  EXPECT_EQ(ColorsIniPath(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                 QStringLiteral("/VYX/Kelvora/vyx-colors.ini"));
}

// With no file, loading gives six built-in colours and writes nothing.
TEST(FavouriteColors, DefaultsInvalidEntriesAndCounts) {
  TestEnv env;
  EXPECT_EQ(LoadFavouriteColors(), (QStringList{"#FFFFFF", "#111114", "#8A8580", "#5B86B0", "#EFE3CC", "#3A2E24"}));
  EXPECT_FALSE(QFile::exists(ColorsIniPath()));  // nothing written until a favourite changes

  // A hand-written file with a Count far above the stored entries, a three-digit colour, a
  // non-colour and a valid colour. Loading keeps only the parsable entries, expanding abc to
  // #AABBCC, and the huge Count adds no empty or default entries.
  TMemIniFile ini;
  ini.SetFileName(ColorsIniPath());
  ini.WriteInteger("Favorites", "Count", 1000000);
  ini.WriteString("Favorites", "Color00", "abc");
  ini.WriteString("Favorites", "Color01", "nope");
  ini.WriteString("Favorites", "Color02", "#102030");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(LoadFavouriteColors(), (QStringList{"#AABBCC", "#102030"}));

  // A Count of 0 gives an empty list, not the defaults.
  ini.WriteInteger("Favorites", "Count", 0);
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_TRUE(LoadFavouriteColors().isEmpty());

  // Saving 25 colours stores all of them (Color24 is #181818, which is 24 in each channel), but
  // loading returns only FAV_MAX.
  QStringList many;
  for (int i = 0; i < 25; ++i) many << HexOf(RGBToColor(i, i, i));
  ASSERT_TRUE(SaveFavouriteColors(many));
  EXPECT_EQ(LoadFavouriteColors().size(), FAV_MAX);
  TMemIniFile back(ColorsIniPath());
  EXPECT_EQ(back.ReadString("Favorites", "Color24", ""), QStringLiteral("#181818"));
}

// ---- the dialog ------------------------------------------------------------

class ColorDialog : public ::testing::Test {
 protected:
  // Point inside swatch `index` of a row (away from the remove corner).
  static QPoint Cell(int index) { return QPoint((index % 10) * 26 + 5, (index / 10) * 26 + 16); }
  // This is the swatch's top-right spot, where a click removes it. With a 26-pixel pitch and rows
  // of 10, index 12 maps to Cell (57, 42) and Corner (71, 30).
  static QPoint Corner(int index) { return QPoint((index % 10) * 26 + 19, (index / 10) * 26 + 4); }
  // An ASSERT inside a helper returns only from the helper, so a failed save is reported but the
  // calling test goes on.
  void SaveFavs(const QStringList& favs) { ASSERT_TRUE(SaveFavouriteColors(favs)); }
  // Kept as a member, so every dialog in these tests reads and writes favourites in its own
  // temporary folder.
  TestEnv env;
};

// The hue survives greys: loading #404040 after #3366CC keeps 220, where 240 + 60 × (51 − 102) /
// (204 − 51) = 220. Typing a grey in the hex field instead resets the hue to 0. The name label
// follows the colour and shows a dash for a colour with no name.
TEST_F(ColorDialog, GreysKeepTheHueUnlessTypedAndTheNameFollows) {
  TVYXColorDialog dlg(nullptr, Hex("#808080"), "Cor", nullptr);
  EXPECT_EQ(dlg.Hue(), 0);
  EXPECT_EQ(dlg.NameText(), QStringLiteral("cinza"));
  dlg.LoadColor(Hex("#3366CC"));
  EXPECT_NEAR(dlg.Hue(), 220, 1e-9);
  dlg.LoadColor(Hex("#404040"));
  EXPECT_NEAR(dlg.Hue(), 220, 1e-9);  // the square does not jump to red
  EXPECT_EQ(dlg.CurColor(), Hex("#404040"));
  dlg.HexEdit().SetText("#FF80");  // half typed: nothing changes
  EXPECT_EQ(dlg.CurColor(), Hex("#404040"));
  // A complete grey typed into the hex field sets the hue to 0, unlike LoadColor.
  dlg.HexEdit().SetText("#777777");
  EXPECT_EQ(dlg.Hue(), 0);
  EXPECT_EQ(dlg.HexEdit().Text(), QStringLiteral("#777777"));  // the field being typed is left alone
  // A typed hex colour also updates the RGB fields and the name.
  dlg.HexEdit().SetText("#FF8000");
  EXPECT_EQ(dlg.NameText(), QStringLiteral("laranja"));
  EXPECT_EQ(dlg.RedEdit().Text(), QStringLiteral("255"));
  EXPECT_EQ(dlg.GreenEdit().Text(), QStringLiteral("128"));
  dlg.LoadColor(Hex("#FFA500"));
  EXPECT_EQ(dlg.NameText(), QStringLiteral("—"));
}

// Each RGB field is read as an integer: non-numbers count as 0 and values above 255 clamp, giving
// (0, 255, 12), which is #00FF0C.
TEST_F(ColorDialog, RgbFieldsReadNonNumbersAsZeroAndClamp) {
  TVYXColorDialog dlg(nullptr, Hex("#102030"), "Cor", nullptr);
  dlg.RedEdit().SetText("abc");
  dlg.GreenEdit().SetText("300");
  dlg.BlueEdit().SetText("12");
  EXPECT_EQ(dlg.CurColor(), RGBToColor(0, 255, 12));
  EXPECT_EQ(dlg.HexEdit().Text(), QStringLiteral("#00FF0C"));
  EXPECT_EQ(dlg.RedEdit().Text(), QStringLiteral("abc"));  // the fields being typed stay as typed
}

// The bottom row of the hue bar gives hue 360, which the HSV text shows as 0°. The square's
// top-right corner is full saturation and value, and drags beyond it clamp to 1, so with hue 360
// the colour is pure red.
TEST_F(ColorDialog, HueBarBottomShowsZeroAndTheSquareSetsSaturationAndValue) {
  TVYXColorDialog dlg(nullptr, Hex("#3366CC"), "Cor", nullptr);
  dlg.show();
  TVYXPaintBox& hue = dlg.HueBox();
  Press(&hue, QPoint(5, hue.height() - 1));
  Release(&hue, QPoint(5, hue.height() - 1));
  EXPECT_EQ(dlg.Hue(), 360);
  EXPECT_TRUE(dlg.HsvText().startsWith(QStringLiteral("0°"))) << dlg.HsvText().toStdString();

  TVYXPaintBox& sv = dlg.SquareBox();
  Press(&sv, QPoint(sv.width() - 1, 0));
  DragTo(&sv, QPoint(sv.width() + 40, -40));  // dragging outside clamps
  Release(&sv, QPoint(sv.width() + 40, -40));
  EXPECT_EQ(dlg.Saturation(), 1);
  EXPECT_EQ(dlg.Value(), 1);
  EXPECT_EQ(dlg.CurColor(), Hex("#FF0000"));
  EXPECT_EQ(dlg.HsvText(), QStringLiteral("0°  100%  100%"));
  // The square's image shows the current hue: the top-right pixel is pure red.
  EXPECT_EQ(PixelAt(&sv, sv.width() - 1, 0), Hex("#FF0000"));
}

// Clicking a swatch applies it. The cell just after the last favourite adds the current colour: a
// duplicate is not added, but the file is still rewritten. A corner click removes the swatch and
// saves at once, and cells past the add cell do nothing.
TEST_F(ColorDialog, FavouritesAddRemoveApplyAndTheTwentyLimit) {
  SaveFavs({"#112233", "#445566"});
  TVYXColorDialog dlg(nullptr, Hex("#445566"), "Cor", nullptr);
  dlg.show();
  TVYXPaintBox& fav = dlg.FavBox();
  ClickAt(&fav, Cell(0));  // applies
  EXPECT_EQ(dlg.CurColor(), Hex("#112233"));
  ClickAt(&fav, Cell(2));  // the add cell: current colour already there, list unchanged...
  EXPECT_EQ(dlg.Favs(), (QStringList{"#112233", "#445566"}));
  QFile::remove(ColorsIniPath());
  ClickAt(&fav, Cell(2));  // ...but the file is still written
  EXPECT_TRUE(QFile::exists(ColorsIniPath()));
  ClickAt(&fav, Corner(0));  // removes
  EXPECT_EQ(dlg.Favs(), QStringList{"#445566"});
  EXPECT_EQ(LoadFavouriteColors(), QStringList{"#445566"});
  ClickAt(&fav, Cell(5));  // an empty cell after the add cell: nothing
  EXPECT_EQ(dlg.Favs().size(), 1);
  dlg.CancelClick();
  EXPECT_EQ(LoadFavouriteColors(), QStringList{"#445566"});  // Cancel keeps the disk change

  // With 19 favourites the add cell is index 19. Adding makes 20, after which cell 19 holds a
  // swatch.
  QStringList nineteen;
  for (int i = 0; i < 19; ++i) nineteen << HexOf(RGBToColor(i, 0, 0));
  SaveFavs(nineteen);
  TVYXColorDialog full(nullptr, Hex("#ABCDEF"), "Cor", nullptr);
  full.show();
  ClickAt(&full.FavBox(), Cell(19));
  ASSERT_EQ(full.Favs().size(), 20);
  EXPECT_EQ(full.Favs().last(), QStringLiteral("#ABCDEF"));
  // With 20 the add cell is gone: the last cell now holds a swatch.
  EXPECT_EQ(PixelAt(&full.FavBox(), Cell(19).x(), Cell(19).y()), Hex("#ABCDEF"));
  // The current colour now differs from every swatch, so an add would grow the list. The click
  // applies the swatch instead.
  full.LoadColor(Hex("#000001"));
  ClickAt(&full.FavBox(), Cell(19));
  EXPECT_EQ(full.Favs().size(), 20);
  EXPECT_EQ(full.CurColor(), Hex("#ABCDEF"));  // the click applied the 20th swatch
}

// A folder at the file's path makes reading give nothing and writing fail. Two adds both fail to
// save but raise a single report, and the in-memory list still holds both colours.
TEST_F(ColorDialog, FavouritesWriteFailureIsReportedOnceAndKeepsTheList) {
  ASSERT_TRUE(QDir().mkpath(ColorsIniPath()));  // a folder where the file should be
  TVYXColorDialog dlg(nullptr, Hex("#123456"), "Cor", nullptr);
  QStringList reports;
  dlg.OnFavouritesError = [&](const QString& message) { reports << message; };
  dlg.show();
  EXPECT_TRUE(dlg.Favs().isEmpty());  // an unreadable file gives no favourites
  ClickAt(&dlg.FavBox(), Cell(0));    // the add cell
  dlg.LoadColor(Hex("#654321"));
  ClickAt(&dlg.FavBox(), Cell(1));
  EXPECT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Não foi possível salvar as cores favoritas.")));
  EXPECT_EQ(dlg.Favs(), (QStringList{"#123456", "#654321"}));
}

// A project list pointer, even to an empty list, shows the project row. The row adds 30 to the
// dialog height and 34 to the top of the OK button.
TEST_F(ColorDialog, ProjectRowShownForAnEmptyListAndHiddenWithout) {
  const QStringList empty;
  TVYXColorDialog withRow(nullptr, 0, "Cor", &empty);
  TVYXColorDialog without(nullptr, 0, "Cor", nullptr);
  EXPECT_TRUE(withRow.HasProjectRow());
  EXPECT_FALSE(without.HasProjectRow());
  EXPECT_EQ(withRow.height(), 500);
  EXPECT_EQ(without.height(), 470);
  EXPECT_EQ(withRow.OkButton().y(), 462);
  EXPECT_EQ(without.OkButton().y(), 428);
  EXPECT_FALSE(withRow.ProjectBox().isHidden());
  EXPECT_TRUE(without.ProjectBox().isHidden());
}

// The dialog edits its own copy of the project list, and the caller's list changes only through
// CopyResultTo after OK. A new colour goes first and the list is cut to 10, so project[9] drops
// out and project[8] becomes last.
TEST_F(ColorDialog, OkPutsANewColourFirstAndKeepsTenCancelChangesNothing) {
  QStringList project;
  for (int i = 0; i < 10; ++i) project << HexOf(RGBToColor(0, 0, i));
  QStringList caller = project;
  TColor color = Hex("#FF0000");
  {
    TVYXColorDialog dlg(nullptr, color, "Cor", &caller);
    dlg.show();
    ClickAt(&dlg.ProjectBox(), Corner(3));  // removed in the dialog's copy only
    EXPECT_EQ(caller, project);
    dlg.CancelClick();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  {
    TVYXColorDialog dlg(nullptr, color, "Cor", &caller);
    dlg.OkClick();
    dlg.CopyResultTo(color, &caller);
    ASSERT_EQ(caller.size(), 10);
    EXPECT_EQ(caller.first(), QStringLiteral("#FF0000"));
    EXPECT_EQ(caller.last(), project[8]);  // the oldest dropped
  }
  {
    // Starts from a colour already in the list, so OK must leave the order unchanged.
    TVYXColorDialog dlg(nullptr, Hex(project[8].toLatin1().constData()), "Cor", &caller);
    const QStringList before = caller;
    dlg.OkClick();
    dlg.CopyResultTo(color, &caller);
    EXPECT_EQ(caller, before);  // an existing colour keeps its place
    EXPECT_EQ(color, Hex(project[8].toLatin1().constData()));
  }
}

// Keys sent to an edit's inner line edit still reach the dialog: Return accepts with the current
// colour and Escape rejects.
TEST_F(ColorDialog, EnterAndEscapeWhicheverControlHasTheFocus) {
  TVYXColorDialog ok(nullptr, Hex("#00FF00"), "Cor", nullptr);
  ok.show();
  SendKey(ok.RedEdit().InnerEdit(), Qt::Key_Return);
  EXPECT_EQ(ok.result(), QDialog::Accepted);
  EXPECT_EQ(ok.Result(), Hex("#00FF00"));
  TVYXColorDialog cancel(nullptr, Hex("#00FF00"), "Cor", nullptr);
  cancel.show();
  SendKey(cancel.HexEdit().InnerEdit(), Qt::Key_Escape);
  EXPECT_EQ(cancel.result(), QDialog::Rejected);
}

// ColorAtScreenPoint subtracts the desk's top-left from the point: (-1180, 50) minus (-1280, 0)
// gives capture pixel (100, 50). The point (1920, 50) maps to x = 3200, one past the last column,
// so the lookup fails.
TEST(Eyedropper, PicksFromTheCaptureAlsoLeftOfThePrimaryMonitor) {
  const QRect desk(-1280, 0, 3200, 1080);  // a monitor to the left of the primary one
  QImage capture(desk.size(), QImage::Format_RGB32);
  capture.fill(Qt::black);
  capture.setPixelColor(100, 50, QColor(10, 20, 30));
  TColor c = 0;
  ASSERT_TRUE(ColorAtScreenPoint(capture, desk, QPoint(-1180, 50), c));
  EXPECT_EQ(c, RGBToColor(10, 20, 30));
  EXPECT_FALSE(ColorAtScreenPoint(capture, desk, QPoint(1920, 50), c));

  // The overlay picks by the event's global position, not its local (5, 5). Before any press,
  // ScreenPt is (-1, -1).
  TEyedropOverlay overlay(nullptr, QRect(0, 0, 300, 200), capture);
  EXPECT_FALSE(overlay.Picked());
  EXPECT_EQ(overlay.ScreenPt(), QPoint(-1, -1));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(-1180, 50), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&overlay, &press);
  EXPECT_TRUE(overlay.Picked());
  EXPECT_EQ(overlay.ScreenPt(), QPoint(-1180, 50));
  EXPECT_EQ(overlay.result(), QDialog::Accepted);

  TEyedropOverlay right(nullptr, QRect(0, 0, 300, 200), capture);
  QMouseEvent rightPress(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                         Qt::NoModifier);
  QApplication::sendEvent(&right, &rightPress);
  EXPECT_FALSE(right.Picked());  // any button ends it, only the left one picks
  EXPECT_EQ(right.result(), QDialog::Accepted);
}

// ---- font chooser ----------------------------------------------------------

TEST(FontChooser, FamiliesSortedWithCaseDuplicatesOnce) {
  // Families are sorted case-insensitively and case duplicates are dropped, with Arial kept as
  // first seen. Only A to Z fold, so AÇÃO and Ação stay separate. The preview sample turns CR LF
  // and lone CR into LF, and text made only of breaks and spaces gives the default sample.
  EXPECT_EQ(VYXFontFamilyList({"b", "Arial", "ARIAL", "Zed", "arial", "Ação", "AÇÃO"}),
            (QStringList{"Arial", "AÇÃO", "Ação", "b", "Zed"}));  // only A-Z fold
  EXPECT_EQ(VYXFontFamilyList({"Zed", "zed", "ZED"}).size(), 1);
  EXPECT_EQ(VYXFontPreviewSample("\r\n\n\r  \r\n"), QStringLiteral("Abc — Álbum 0123"));
  EXPECT_EQ(VYXFontPreviewSample("Um\r\nDois\rTrês"), QStringLiteral("Um\nDois\nTrês"));
}

// A name that is not listed selects the first family after sorting. The search is trimmed and
// case-insensitive. A filter that drops the chosen family moves the choice to the first match, no
// match keeps the choice, and a filter that still lists it keeps it at its new row.
TEST(FontChooser, UnknownNameSelectsTheFirstFamilyAndEnterInTheSearchConfirms) {
  TVYXFontDlgForm form(nullptr, "Não Instalada", "", {"Gamma", "Beta", "beta", "Alpha Sans"});
  form.show();
  EXPECT_EQ(form.AllFamilies(), (QStringList{"Alpha Sans", "Beta", "Gamma"}));
  EXPECT_EQ(form.Chosen(), QStringLiteral("Alpha Sans"));
  EXPECT_EQ(form.List().ItemIndex(), 0);

  form.Search().SetText("  GAM ");
  EXPECT_EQ(form.List().Items(), QStringList{"Gamma"});
  EXPECT_EQ(form.Chosen(), QStringLiteral("Gamma"));  // the filter moved the choice
  form.Search().SetText("zzz");
  EXPECT_EQ(form.List().Count(), 0);
  EXPECT_EQ(form.Chosen(), QStringLiteral("Gamma"));  // kept while nothing matches
  form.Search().SetText("a");
  EXPECT_EQ(form.Chosen(), QStringLiteral("Gamma"));  // still listed: stays chosen
  EXPECT_EQ(form.List().ItemIndex(), 2);

  // Return in the search edit confirms and accepts the form, while Escape in the second form
  // leaves Confirmed false.
  SendKey(form.Search().InnerEdit(), Qt::Key_Return);
  EXPECT_TRUE(form.Confirmed());
  EXPECT_EQ(form.result(), QDialog::Accepted);

  TVYXFontDlgForm cancelled(nullptr, "Beta", "", {"Beta"});
  cancelled.show();
  SendKey(cancelled.Search().InnerEdit(), Qt::Key_Escape);
  EXPECT_FALSE(cancelled.Confirmed());
}

// The row height goes through the form's S scaling, so it is compared with S(24). The second row
// starts one row down.
TEST(FontChooser, ListRowsAre24PixelsHigh) {
  TVYXFontDlgForm form(nullptr, "Beta", "", {"Alpha", "Beta", "Gamma"});
  form.show();
  EXPECT_EQ(form.List().ItemHeight(), form.S(24));
  const QListWidget* inner = form.List().InnerList();
  EXPECT_EQ(inner->visualItemRect(inner->item(1)).top(), form.S(24));
}

// The chooser opens on a click, Space, F4, Down and Enter, which is five openings. A opens
// nothing, and neither does OpenDialog on a disabled picker. OnChange fires only when a confirmed
// choice differs from the current family.
TEST(FontPicker, OnChangeOnlyWhenTheUserPicksAnotherFamily) {
  // A fixed family list, whatever fonts the machine has. "Serif" is inside
  // "DejaVu Serif": a search for it keeps the first match, "DejaVu Serif".
  struct FamilySource {
    FamilySource() {
      VYXSetFontFamilySource([] { return QStringList{"Serif", "Liberation Sans", "DejaVu Serif", "DejaVu Sans"}; });
    }
    // Both resets live in a destructor, so they also run when an ASSERT ends the test early.
    ~FamilySource() {
      VYXSetFontFamilySource({});
      VYXSetModalHook({});
    }
  } fixedFamilies;
  // The chooser is answered through the modal hook: Escape, or Enter after a
  // search (none when `pick` is empty).
  QString pick;
  bool confirm = true;
  int opened = 0;
  QString seenSample;
  QStringList seenFamilies;
  // The hook records what the picker handed the chooser: the sample text and the sorted family
  // list.
  VYXSetModalHook([&](QDialog& dialog) {
    auto& form = dynamic_cast<TVYXFontDlgForm&>(dialog);
    ++opened;
    seenSample = form.Sample();
    seenFamilies = form.AllFamilies();
    if (!pick.isEmpty()) form.Search().SetText(pick);
    SendKey(form.Search().InnerEdit(), confirm ? Qt::Key_Return : Qt::Key_Escape);
  });

  QWidget host;
  auto* picker = new TVYXFontPicker(&host);
  picker->SetSampleText(QStringLiteral("Amostra"));
  int changes = 0;
  picker->OnChange = [&](QWidget& sender) {
    EXPECT_EQ(&sender, picker);
    ++changes;
  };
  host.show();
  // The family before any choice.
  EXPECT_EQ(picker->FontName(), QStringLiteral("Segoe UI"));

  picker->SetFontName(QStringLiteral("DejaVu Sans"));  // set by code: no event
  ClickAt(picker, QPoint(10, 10));  // the chooser returns the same family
  EXPECT_EQ(seenFamilies, (QStringList{"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Serif"}));
  EXPECT_EQ(seenSample, QStringLiteral("Amostra"));
  confirm = false;
  pick = QStringLiteral("Liberation");
  SendKey(picker, Qt::Key_Space);  // cancelled
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(picker->FontName(), QStringLiteral("DejaVu Sans"));

  confirm = true;
  pick = QStringLiteral("Serif");
  SendKey(picker, Qt::Key_F4);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picker->FontName(), QStringLiteral("DejaVu Serif"));
  SendKey(picker, Qt::Key_Down);  // the same search again: the same family, no event
  EXPECT_EQ(changes, 1);
  pick = QStringLiteral("liberation");
  SendKey(picker, Qt::Key_Enter);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(picker->FontName(), QStringLiteral("Liberation Sans"));
  // SendKey returns false for A because the picker does not handle it.
  EXPECT_FALSE(SendKey(picker, Qt::Key_A));
  EXPECT_EQ(opened, 5);

  picker->setEnabled(false);
  picker->OpenDialog();
  EXPECT_EQ(opened, 5);
}

// VYXPickColor runs the colour dialog through the hook. OK writes the colour back and puts it
// first in the project list. Closing the window counts as Cancel and changes neither the colour
// nor the list.
TEST(ColorPicker, RunsThroughTheModalHookAndHandsBackTheAnswer) {
  TestEnv env;
  QStringList project{"#010101"};
  TColor color = RGBToColor(0, 0, 255);
  VYXSetModalHook([](QDialog& dialog) {
    auto& dlg = dynamic_cast<TVYXColorDialog&>(dialog);
    dlg.HexEdit().SetText("#00FF00");
    dlg.OkClick();
  });
  EXPECT_TRUE(VYXPickColor(nullptr, color, "Cor", &project));
  EXPECT_EQ(color, RGBToColor(0, 255, 0));
  EXPECT_EQ(project, (QStringList{"#00FF00", "#010101"}));

  VYXSetModalHook([](QDialog& dialog) {
    auto& dlg = dynamic_cast<TVYXColorDialog&>(dialog);
    dlg.HexEdit().SetText("#FFFFFF");
    dlg.close();  // the close box counts as Cancel
  });
  EXPECT_FALSE(VYXPickColor(nullptr, color, "Cor", &project));
  EXPECT_EQ(color, RGBToColor(0, 255, 0));
  EXPECT_EQ(project.size(), 2);
  VYXSetModalHook({});
}

}  // namespace
