/*
 * Tests the keyboard-shortcuts sheet: the static row data and how key text splits into caps, then
 * a shown TShortcutsForm. In the form, the search box filters the TShortcutsList, the list's
 * content height drives the form's scroll bar, and Escape rejects the dialog. Layout checks
 * compare against values passed through the list's S, so they hold whatever S returns. The last
 * test opens the sheet through ShowShortcutsSheet with a ModalAnswer callback that answers the
 * modal dialog.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <set>

#include "UiTestKit.h"
#include "support/ModalAnswer.h"
#include "ui/UShortcutsSheet.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXControlsText.h"

namespace {

// Walks the rows in order and counts a new group whenever the name differs from the previous row.
// The set catches a group whose rows are split, because its name would be inserted a second time
// and insert would report false.
TEST(ShortcutsData, FiftyRowsInTwelveGroupsWithTheirOwnQuotes) {
  const TShortcutItems rows = BuildShortcutData();
  ASSERT_EQ(rows.size(), 50u);
  int groups = 0;
  std::set<QString> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i == 0 || rows[i].GroupName != rows[i - 1].GroupName) {
      ++groups;
      EXPECT_TRUE(seen.insert(rows[i].GroupName).second) << "group split: " << rows[i].GroupName.toStdString();
    }
  }
  EXPECT_EQ(groups, 12);
  EXPECT_EQ(rows[9].Description, QStringLiteral("Mover o quadro (ou a foto, no modo \"Editar foto\")"));
  EXPECT_EQ(rows[39].Keys, QStringLiteral("Botão \"⋯\" na barra flutuante"));
  EXPECT_EQ(rows[49].GroupName, QStringLiteral("Cliques — Tela Inicial"));

  // AddShortcut is expected to join a multi-line description into one line, the newline becoming a
  // space.
  TShortcutItems extra;
  AddShortcut(extra, QStringLiteral("G"), QStringLiteral("duas\nlinhas"), QStringLiteral("K"));
  EXPECT_EQ(extra[0].Description, QStringLiteral("duas linhas"));
}

TEST(ShortcutsData, KeyCapsSplitAtSlashAndOu) {
  struct Case {
    const char* keys;
    QStringList caps;
  };
  // The separators are " / " and the word "ou" in any letter case; " + " stays inside a single
  // cap, so "Ctrl + Shift + Z" is one cap.
  const Case cases[] = {
      {"F2 ou duplo clique no nome", {"F2", "duplo clique no nome"}},
      {"L / R / T / B", {"L", "R", "T", "B"}},
      {"Ctrl + Shift + Z / Ctrl + Y", {"Ctrl + Shift + Z", "Ctrl + Y"}},
      {"A OU B", {"A", "B"}},
      {"Delete", {"Delete"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortcutKeyCaps(QString::fromUtf8(c.keys)), c.caps) << c.keys;
}

class ShortcutsSheet : public ::testing::Test {
 protected:
  ShortcutsSheet() { form.show(); }
  TShortcutsForm form;
};

TEST_F(ShortcutsSheet, FilterFoldsCaseAndNoMatchShowsTheEmptyMessage) {
  TShortcutsList& list = form.List();
  const int all = list.MatchCount();
  EXPECT_EQ(all, 50);
  // Surrounding spaces and letter case are ignored: "ctrl" and "  CTRL " must give the same match
  // count and the same content height.
  form.Search().SetText(QStringLiteral("ctrl"));
  const int lower = list.MatchCount();
  const int lowerHeight = list.ContentHeight();
  form.Search().SetText(QStringLiteral("  CTRL "));
  EXPECT_EQ(list.MatchCount(), lower);
  EXPECT_EQ(list.ContentHeight(), lowerHeight);
  EXPECT_GT(lower, 10);
  EXPECT_LT(lower, all);

  // Group names and descriptions match too; A-Z only is folded.
  form.Search().SetText(QStringLiteral("ORGANIZADOR"));
  EXPECT_EQ(list.MatchCount(), 6);
  // Folding covers only A-Z, so an accented capital never meets its lower-case form and nothing
  // matches.
  form.Search().SetText(QStringLiteral("LÂMINA"));
  EXPECT_EQ(list.MatchCount(), 0);

  form.Search().SetText(QStringLiteral("xyzzy"));
  EXPECT_EQ(list.MatchCount(), 0);
  // With no match the list keeps a fixed S(70) height for the empty message, and the form's scroll
  // bar hides.
  EXPECT_EQ(list.ContentHeight(), list.S(70));
  EXPECT_TRUE(form.Scroll().isHidden());
}

TEST_F(ShortcutsSheet, LayoutHeightCountsHeadersGapsAndRows) {
  TShortcutsList& list = form.List();
  form.Search().SetText(QStringLiteral("esc"));  // "Esc (editando máscara)" and the organizer's "Esc"
  // Both matches fall in different groups, so the expected height below sums to 182 before S.
  ASSERT_EQ(list.MatchCount(), 2);
  // Two groups: 12 + header 32 + row 38 + gap 14 + header 32 + row 38 + 16.
  EXPECT_EQ(list.ContentHeight(), list.S(12 + 32 + 38 + 14 + 32 + 38 + 16));
}

TEST_F(ShortcutsSheet, WheelMovesOneStepAndGrowingTheWindowScrollsBackAndHidesTheBar) {
  TShortcutsList& list = form.List();
  ASSERT_FALSE(form.Scroll().isHidden());
  // Ten notches sent in one event still move a single step, S(76), and the list and the scroll bar
  // agree on it.
  SendWheel(&list, -120 * 10);
  EXPECT_EQ(list.ScrollPos(), list.S(76));
  EXPECT_EQ(form.Scroll().Position(), list.S(76));
  // Three notches back would pass the top, so the position clamps at 0.
  SendWheel(&list, 120 * 3);
  EXPECT_EQ(list.ScrollPos(), 0);

  // Moving the bar to its maximum puts the list at its content height minus its own height, the
  // last full page.
  form.Scroll().SetPosition(form.Scroll().Max());
  EXPECT_EQ(list.ScrollPos(), list.ContentHeight() - list.height());
  // The form grows to the content plus S(98 + 20) plus 50 pixels, so everything fits: the list
  // returns to 0 and the bar hides.
  form.resize(form.width(), list.ContentHeight() + form.S(98 + 20) + 50);
  EXPECT_EQ(list.ScrollPos(), 0);
  EXPECT_TRUE(form.Scroll().isHidden());
}

TEST_F(ShortcutsSheet, DescriptionsKeepTheirFloorAndCapsEndAtTheRightMargin) {
  TShortcutsList& list = form.List();
  const QString keys = QStringLiteral("Clique direito numa miniatura");
  list.resize(list.S(200), list.height());
  // At S(200) wide the description's right edge stays at its floor S(180); at S(700) it ends
  // before the keys' width and an S(38) margin.
  EXPECT_EQ(list.DescriptionRight(keys), list.S(180));
  list.resize(list.S(700), list.height());
  EXPECT_EQ(list.DescriptionRight(keys), list.S(700) - list.KeysWidth(keys) - list.S(38));

  const QRect row(0, 100, 600, list.S(38));
  const std::vector<QRect> caps = list.KeyCapRects(QStringLiteral("Ctrl + Z / Ctrl + Y"), row);
  ASSERT_EQ(caps.size(), 2u);
  // Caps are laid out from the right: the last ends S(16) from the row's right edge, neighbours
  // are S(5) apart, and each S(21)-high cap is centred in the S(38) row.
  EXPECT_EQ(caps[1].right() + 1, 600 - list.S(16));
  EXPECT_EQ(caps[0].right() + 1 + list.S(5), caps[1].left());
  EXPECT_EQ(caps[0].height(), list.S(21));
  EXPECT_EQ(caps[0].top(), 100 + (list.S(38) - list.S(21)) / 2);
}

TEST_F(ShortcutsSheet, EscapeClosesAndThePlaceholderIsSet) {
  EXPECT_EQ(form.Search().InnerEdit()->placeholderText(), QStringLiteral("Pesquisar atalhos..."));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Atalhos de teclado"));
  // Escape typed into the search box closes the whole form and leaves a Rejected result.
  SendKey(form.Search().InnerEdit(), Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(ShortcutsSheetWindow, RunsThroughTheModalHook) {
  int shown = 0;
  // The callback receives the dialog instead of a modal loop; it shows the dialog and closes it
  // with Escape, and exactly one call is expected.
  ModalAnswer answer([&](QDialog& dialog) {
    ++shown;
    EXPECT_NE(dynamic_cast<TShortcutsForm*>(&dialog), nullptr);
    dialog.show();
    SendKey(&dialog, Qt::Key_Escape);
  });
  ShowShortcutsSheet(nullptr);
  EXPECT_EQ(shown, 1);
}

}  // namespace
