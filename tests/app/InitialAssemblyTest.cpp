// The assembly choice dialog: its cards, its ways out and its place over the window.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMainWindow>
#include <QTest>

#include "ModalDriver.h"
#include "app/UInitialAssembly.h"
#include "support/TestEnv.h"
#include "ui/UVYXControlsChoiceCard.h"
#include "ui/UVYXTheme.h"

namespace {

// Scope guard: the constructor forces the scale DPI to 96 so every pixel size asserted below is
// fixed, and the destructor sets it back to 0 when the test that declares it ends.
struct TScaleAt96 {
  TScaleAt96() { VYXSetScaleDpiOverride(96); }
  ~TScaleAt96() { VYXSetScaleDpiOverride(0); }
};

}  // namespace

TEST(InitialAssembly, BuildsAt96DpiWithThreeCardsAndACloseMark) {
  TScaleAt96 dpi;
  TInitialAssemblyForm form(nullptr);
  form.BuildUI();
  EXPECT_EQ(form.size(), QSize(696, 302));
  // Cards are 200 wide with 20 between them: 28, then 28 + 200 + 20 = 248, then 468; the last ends
  // at 668, leaving the same 28 as the left margin of the 696-wide form.
  const int lefts[3] = {28, 248, 468};
  const TVYXChoiceCardGlyph glyphs[3] = {mccgAuto, mccgGuided, mccgFree};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(form.Card(i)->geometry(), QRect(lefts[i], 64, 200, 210)) << i;
    EXPECT_EQ(form.Card(i)->Glyph(), glyphs[i]);
  }
  EXPECT_EQ(form.Card(0)->Title(), QStringLiteral("Montagem Automática"));
  // The 12 by 12 close mark ends at x 680, 16 from the right edge, matching its 16 from the top.
  EXPECT_EQ(form.CloseRect(), QRect(668, 16, 12, 12));

  // The close mark lights up under the pointer and goes dark again.
  QMouseEvent over(QEvent::MouseMove, QPointF(674, 22), QPointF(674, 22), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // (674, 22) is the close rectangle's centre, 668 + 6 and 16 + 6.
  QCoreApplication::sendEvent(&form, &over);
  EXPECT_TRUE(form.CloseHot());
  QMouseEvent away(QEvent::MouseMove, QPointF(300, 22), QPointF(300, 22), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &away);
  EXPECT_FALSE(form.CloseHot());
}

// Only a click on card 0 or card 1 yields a choice other than acFree; Esc, the close mark,
// reject() and done() with any other code all fall back to acFree.
TEST(InitialAssembly, EveryWayOutButTheFirstTwoCardsIsTheFreeAssembly) {
  TestEnv env;
  QMainWindow owner;
  owner.setGeometry(100, 80, 1000, 700);
  const std::vector<std::pair<std::function<void(TInitialAssemblyForm&)>, TAssemblyChoice>> cases{
      {[](TInitialAssemblyForm& f) { QTest::mouseClick(f.Card(0), Qt::LeftButton); }, acAuto},
      {[](TInitialAssemblyForm& f) { QTest::mouseClick(f.Card(1), Qt::LeftButton); }, acGuided},
      {[](TInitialAssemblyForm& f) { QTest::mouseClick(f.Card(2), Qt::LeftButton); }, acFree},
      {[](TInitialAssemblyForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, acFree},
      {[](TInitialAssemblyForm& f) { QTest::mouseClick(&f, Qt::LeftButton, {}, f.CloseRect().center()); }, acFree},
      {[](TInitialAssemblyForm& f) { f.reject(); }, acFree},  // the window closed otherwise
      {[](TInitialAssemblyForm& f) { f.done(42); }, acFree},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // A fresh driver for each case, so each run of the dialog meets exactly one handler and Done()
    // shows that handler ran.
    ModalDriver modals;
    bool dimmed = false;
    QPoint centre;
    modals.Then([&](QWidget& modal) {
      auto& form = dynamic_cast<TInitialAssemblyForm&>(modal);
      auto* box = owner.findChild<TChoiceLightboxForm*>();
      // Dimmed only if a lightbox child of the owner exists, is not hidden and covers the owner's
      // whole client rectangle while the dialog is up.
      dimmed = box && !box->isHidden() && box->geometry() == owner.rect();
      centre = form.geometry().center();
      cases[i].first(form);
    });
    EXPECT_EQ(AskInitialAssembly(&owner), cases[i].second) << "case " << i;
    EXPECT_TRUE(modals.Done()) << "case " << i;
    EXPECT_TRUE(dimmed) << "case " << i;
    // Once the call returns, the lightbox must be destroyed, not merely hidden.
    EXPECT_EQ(owner.findChild<TChoiceLightboxForm*>(), nullptr) << "case " << i;
    // The dialog's centre must lie within 2 px (Manhattan distance) of the owner frame's centre.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2) << "case " << i;
  }
}
