// The session's object edits without a window: each is one objects step that
// undo takes back to the list as it was, a ready spread refuses them, and the
// text and effects runs are steps of their own.
#include <gtest/gtest.h>

#include <functional>

#include "canvas/UEditSession.h"
#include "canvas/USpreadObjectEdits.h"
#include "canvas/USpreadObjectList.h"

namespace {

// Two spreads; the first holds a gradient (Z 10), an image (Z 20) and a text
// (Z 30), the text selected.
struct TObjectsFixture {
  // The session under test; the constructor hands it the project.
  TEditSession S;

  // The objects are built directly, with Z 10, 20 and 30 and the same text each. Index 2, the
  // text, is selected and is the front-most object.
  TObjectsFixture() {
    auto p = std::make_unique<TAlbumProject>();
    p->SetSpreadCount(2);
    const TSpreadObjectKind kinds[] = {sokGradient, sokImage, sokText};
    for (int i = 0; i < 3; ++i) {
      auto o = std::make_unique<TSpreadObject>();
      o->Kind = kinds[i];
      o->ZOrder = 10.0 * (i + 1);
      o->Text = QStringLiteral("Olá");
      p->Spreads()[0]->Objects().push_back(std::move(o));
    }
    S.SetProject(std::move(p));
    S.Edit().CurrentSpread = 0;
    S.Edit().SelectedGradient = 2;
  }
  TAlbumSpread& Spread() { return *S.Project()->Spreads()[0]; }
  QString Text() { return SerializeSpreadObjects(Spread()); }
  size_t Steps() const { return S.Undo().UndoStack().size(); }
  // When AUndo is false, this redoes instead. Because this helper returns void, a failed ASSERT
  // leaves only the helper, and the test goes on.
  void Undo(bool AUndo = true) {
    TUndoRestoreRefresh refresh;
    ASSERT_TRUE(S.UndoRedo(AUndo, refresh));
  }
};

// A command to run on a fresh fixture, together with the object count and selected index it must
// leave behind.
struct TCommand {
  const char* Name;
  std::function<TEditRefresh(TEditSession&)> Run;
  // What the command left: the number of objects and the selected one.
  size_t Objects;
  int Selected;
};

// Adding leaves four objects with the new one, at index 3, selected. Removing leaves two and no
// selection. The Z moves, the values and the text keep three objects with index 2 selected.
const TCommand Commands[] = {
    {"add a gradient", [](TEditSession& S) { return S.AddObject(sokGradient); }, 4, 3},
    {"add a text", [](TEditSession& S) { return S.AddObject(sokText); }, 4, 3},
    {"remove the selected", [](TEditSession& S) { return S.RemoveSelectedObject(); }, 2, -1},
    {"send to the back", [](TEditSession& S) { return S.MoveSelectedObjectZ(-1, true); }, 3, 2},
    {"one step backward", [](TEditSession& S) { return S.MoveSelectedObjectZ(-1, false); }, 3, 2},
    {"font size", [](TEditSession& S) { return S.SetObjectFontSize(60); }, 3, 2},
    {"opacity", [](TEditSession& S) { return S.SetObjectOpacity(40); }, 3, 2},
    {"a typed width", [](TEditSession& S) { return S.SetObjectNumber(oetWidth, true, 7.5); }, 3, 2},
    {"a typed alpha", [](TEditSession& S) { return S.SetObjectNumber(oetEndAlpha, true, 30); }, 3, 2},
    {"flip the image",
     [](TEditSession& S) {
       // The image is selected first, because a flip on a text changes nothing and records no
       // step.
       S.Edit().SelectObject(1);
       return S.SetObjectFlip(true, false);
     },
     3, 1},
    {"a text typed and left",
     [](TEditSession& S) {
       // Two typed texts form one run that only shows its changes. CloseObjectText records the run
       // as a single step and returns the refresh that this test checks.
       S.SetObjectText(QStringLiteral("Ca"), QString(), false, false, -1);
       S.SetObjectText(QStringLiteral("Casa"), QString(), true, false, 2);
       return S.CloseObjectText();
     },
     3, 2},
};

}  // namespace

// For each command: it changes the list, leaves the expected count and selection, refreshes spread
// 0, and records exactly one objects step. Undo then restores the list as it was, and redo brings
// back the list the command left.
TEST(EditSessionObjects, EachEditIsOneObjectsStepThatUndoRestoresAndRedoRepeats) {
  for (const TCommand& c : Commands) {
    SCOPED_TRACE(c.Name);
    TObjectsFixture f;
    const QString before = f.Text();
    const TEditRefresh refresh = c.Run(f.S);
    const QString after = f.Text();
    EXPECT_NE(after, before);
    EXPECT_EQ(f.Spread().Objects().size(), c.Objects);
    EXPECT_EQ(f.S.Edit().SelectedGradient, c.Selected);
    EXPECT_EQ(refresh.Spread, 0);
    EXPECT_FALSE(refresh.SpreadProtected);
    ASSERT_EQ(f.Steps(), 1u);
    EXPECT_EQ(f.S.Undo().UndoStack()[0]->Kind, uskSpreadObjects);
    f.Undo();
    EXPECT_EQ(f.Text(), before);
    f.Undo(false);
    EXPECT_EQ(f.Text(), after);
  }
}

// Each edit is refused on a ready spread with SpreadProtected set and Spread at -1. The selection
// stays at 2, even though removing would otherwise clear it.
TEST(EditSessionObjects, AReadySpreadRefusesTheEditsAndRecordsNothing) {
  const std::function<TEditRefresh(TEditSession&)> edits[] = {
      [](TEditSession& S) { return S.AddObject(sokGradient); },
      [](TEditSession& S) { return S.RemoveSelectedObject(); },
      [](TEditSession& S) { return S.MoveSelectedObjectZ(1, true); },
  };
  for (const auto& edit : edits) {
    TObjectsFixture f;
    f.Spread().Ready = true;
    const QString before = f.Text();
    const TEditRefresh refresh = edit(f.S);
    EXPECT_TRUE(refresh.SpreadProtected);
    EXPECT_EQ(refresh.Spread, -1);
    EXPECT_EQ(f.Text(), before);
    EXPECT_EQ(f.Steps(), 0u);
    EXPECT_EQ(f.S.Edit().SelectedGradient, 2);
  }
}

TEST(EditSessionObjects, EditsThatChangeNothingRecordNothing) {
  const struct {
    const char* Name;
    std::function<TEditRefresh(TEditSession&)> Run;
  } cases[] = {
      {"the front one forward", [](TEditSession& S) { return S.MoveSelectedObjectZ(1, false); }},
      {"a flip on a text", [](TEditSession& S) { return S.SetObjectFlip(true, true); }},
      {"the same opacity", [](TEditSession& S) { return S.SetObjectOpacity(100); }},
      {"while the panel is filled",
       [](TEditSession& S) {
         S.Edit().UpdatingProperties = true;
         return S.SetObjectFontSize(60);
       }},
      {"nothing selected",
       [](TEditSession& S) {
         S.Edit().SelectObject(-1);
         return S.RemoveSelectedObject();
       }},
      {"no text run open", [](TEditSession& S) { return S.CloseObjectText(); }},
  };
  // The cases are: the text is already front-most, a flip on a text, an opacity the object already
  // has, the panel being filled, no selection, and a close with no run open. Each returns an empty
  // refresh and records no step.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TObjectsFixture f;
    const QString before = f.Text();
    const TEditRefresh refresh = c.Run(f.S);
    EXPECT_EQ(refresh.Spread, -1);
    EXPECT_FALSE(refresh.Canvas);
    EXPECT_EQ(f.Text(), before);
    EXPECT_EQ(f.Steps(), 0u);
  }
}

TEST(EditSessionObjects, AnOpenTextRunIsClosedAsItsOwnStepBeforeTheNextEdit) {
  TObjectsFixture f;
  const QString before = f.Text();
  // This opens a text run. The change is drawn at once, but the stack stays empty until the run
  // closes.
  const TEditRefresh typed = f.S.SetObjectText(QStringLiteral("Casa"), QString(), false, false, -1);
  // Shown at once, recorded only when the run closes.
  EXPECT_EQ(typed.Spread, 0);
  EXPECT_TRUE(typed.RebuildThumbnail);
  EXPECT_EQ(f.Steps(), 0u);
  const QString typedText = f.Text();

  // A number that is no number closes the run and only shows the panel again.
  const TEditRefresh wrong = f.S.SetObjectNumber(oetX, false, 0);
  EXPECT_TRUE(wrong.ObjectPanel);
  EXPECT_EQ(wrong.Spread, -1);
  ASSERT_EQ(f.Steps(), 1u);
  EXPECT_EQ(f.S.Undo().UndoStack()[0]->ObjBeforeText, before);
  EXPECT_EQ(f.S.Undo().UndoStack()[0]->ObjAfterText, typedText);

  // Selecting another object closes a new run too.
  f.S.SetObjectText(QStringLiteral("Casas"), QString(), false, false, -1);
  // Selecting another object through the session closes the second run, which becomes step 2
  // starting from typedText.
  f.S.SelectObject(0);
  ASSERT_EQ(f.Steps(), 2u);
  EXPECT_EQ(f.S.Undo().UndoStack()[1]->ObjBeforeText, typedText);
  EXPECT_FALSE(f.S.ObjectRuns().IsOpen(oerText));
}

TEST(EditSessionObjects, TheEffectsRunClosesBeforeAnEditKeepsTheListItStartsFrom) {
  TObjectsFixture f;
  f.S.Edit().SelectObject(1);
  // An effects run as the window keeps it: opened, changed live, closed by
  // the handler the session calls as an edit begins.
  f.S.BeginObjectsEdit();
  // The run is opened by hand, and the shadow is changed directly without a step, as live effects
  // changes are made.
  f.S.ObjectRuns().Open(oerFx);
  f.Spread().Objects()[1]->ShadowEnabled = true;
  const QString shadowed = f.Text();
  // Installed before the blend edit, so that edit begins by closing the effects run and committing
  // it as step 1, which ends at shadowed.
  f.S.SetObjectsEditOpening([&] {
    if (f.S.ObjectRuns().Close(oerFx)) f.S.CommitObjectsEdit();
  });
  // The blend change is then step 2, and its before-snapshot is the shadowed list rather than the
  // list from before the effects run.
  f.S.SetObjectBlend(2);
  ASSERT_EQ(f.Steps(), 2u);
  EXPECT_EQ(f.S.Undo().UndoStack()[0]->ObjAfterText, shadowed);
  EXPECT_EQ(f.S.Undo().UndoStack()[1]->ObjBeforeText, shadowed);
  EXPECT_EQ(f.Spread().Objects()[1]->BlendMode, 2);
}

TEST(EditSessionObjects, ThePainterSeesTheLiveMaskOnlyOnTheObjectBeingMasked) {
  TObjectsFixture f;
  f.S.Edit().SelectObject(1);
  // Mask editing starts on object 1, with a blank 8 by 4 buffer.
  f.S.Mask().Start(1);
  f.S.Mask().Load(QString(), QSize(8, 4));
  const auto& objects = f.Spread().Objects();
  const struct {
    const char* Name;
    const TSpreadObject* Object;
    bool Editing;
    const std::uint8_t* Expected;
    int W;
  } cases[] = {
      {"the masked object", objects[1].get(), true, f.S.Mask().Buf(), 8},
      {"another object", objects[0].get(), true, nullptr, 0},
      {"after editing ends", objects[1].get(), false, nullptr, 0},
  };
  // The cases run in order, and the last one stops editing, so it must come last.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!c.Editing) f.S.Mask().Stop();
    // The sizes start at -1 to show that ObjectMaskBuf always writes them: 8 for the masked
    // object, 0 otherwise.
    int w = -1, h = -1;
    EXPECT_EQ(f.S.ObjectMaskBuf(c.Object, w, h), c.Expected);
    EXPECT_EQ(w, c.W);
  }
}
