// The limits of an album through the real window: a command past one shows
// the message that names it, once, and the album and its history stay as
// they were.
#include <gtest/gtest.h>

#include <functional>

#include "ModalDriver.h"
#include "ProjectTestKit.h"
#include "canvas/ULaminaSettings.h"
#include "model/UProjectFile.h"
#include "support/TestEnv.h"

// Each case starts a fresh window whose spread 0 already holds 500 frames, or 500 objects when
// fullOfObjects is set. The command would add one more, so it must show a single warning naming
// the limit. The spread's counts, the one-step undo history and the cleared modified flag must all
// stay as they were.
TEST(CapsCommands, ACommandPastALimitShowsItAndChangesNothing) {
  const struct {
    const char* name;
    bool fullOfObjects;  // else spread 0 holds the most frames
    std::function<void(TFrmMain&)> command;
    const char* limit;
  } cases[] = {
      {"add a frame", false, [](TFrmMain& w) { w.AddEmptySlotClick(); }, "500 quadros"},
      {"a template of 501 frames", false,
       [](TFrmMain& w) {
         // Tag 0 picks the first template, which is the 501-frame one inserted at the front of the
         // list further down.
         QWidget card;
         card.setProperty("Tag", 0);
         w.TemplateClick(card);
       },
       "500 quadros"},
      {"paste a layout of 501 frames", false,
       [](TFrmMain& w) {
         TLaminaCopy copy;
         copy.Valid = copy.Layout = true;
         // The layout holds one slot more than kMaxSlotsPerSpread, so the paste alone passes the
         // frame limit.
         copy.Slots.assign(size_t(kMaxSlotsPerSpread) + 1, TSlotGeom());
         w.Session().LaminaCopy() = copy;
         w.PasteLaminaSettings();
       },
       "500 quadros"},
      {"add a gradient", true, [](TFrmMain& w) { w.AddGradientClick(); }, "500 objetos"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestEnv env;
    TFrmMain w;
    auto p = NewProject(QStringLiteral("Cheio"), 2);
    TAlbumSpread& first = *p->Spreads()[0];
    for (int i = 0; i < 500; ++i)
      if (c.fullOfObjects)
        first.Objects().push_back(std::make_unique<TSpreadObject>());
      else
        first.Slots().push_back(std::make_unique<TPhotoSlot>());
    w.SetProject(std::move(p));
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Id = tpl->Name = QStringLiteral("muitos");
    // i runs from 0 to 500 inclusive, giving the template 501 slots.
    for (int i = 0; i <= 500; ++i) tpl->AddSlot(0.001 * i, 0.1, 0.001, 0.5);
    w.Session().Templates().Items.insert(w.Session().Templates().Items.begin(), std::move(tpl));
    // Registering one step gives the history a known size of 1. A command that wrongly recorded a
    // step would show as 2.
    w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
    // Clearing the flag here lets the final check catch any change the refused command made.
    w.Project()->SetModified(false);

    // The one queued OK answers the warning. Done() confirms that answer was used, and Seen()
    // records the text of every modal shown.
    ModalDriver modals;
    modals.Click(QStringLiteral("OK"));
    c.command(w);
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.Seen().size(), 1);
    const QString shown = modals.Seen().value(0);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Aviso")));
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.limit))) << shown.toStdString();
    const TAlbumSpread& spread = *w.Project()->Spreads()[0];
    EXPECT_EQ(spread.Slots().size(), c.fullOfObjects ? 0u : 500u);
    EXPECT_EQ(spread.Objects().size(), c.fullOfObjects ? 500u : 0u);
    EXPECT_EQ(w.UndoStack().size(), 1u);
    EXPECT_FALSE(w.Project()->Modified());
  }
}
