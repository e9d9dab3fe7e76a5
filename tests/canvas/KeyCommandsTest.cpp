// The spread editor's key table and the arithmetic of an arrow-key nudge.
#include <gtest/gtest.h>

#include "canvas/UDragGeometry.h"
#include "canvas/UKeyCommands.h"
#include "model/UAlbumProject.h"

namespace {

// A table row's situation: what differs from an open project showing a spread
// of three frames with frames 0 and 1 selected (0 active) and no text field,
// guided mode or mask editing.
struct Situation {
  int selected = 2;     // frames in the selection (the active one is frame 0; 0 means none)
  // Index of the active frame. -1 marks no active frame, and 3 is past the three frames of the
  // spread.
  int active = 0;
  bool project = true, cover = false, text = false, guided = false, mask = false, object = false;
};

// Builds the editor state and key context from a Situation. Frames 0 to selected-1 form the
// selection. The object flag maps to gradient 0, otherwise -1. A project reports three frames, no
// project -1. The press carries the Ctrl, Shift and Alt flags in that order.
TKeyCommand CommandFor(int key, Qt::KeyboardModifiers mods, const Situation& s) {
  TSpreadEditState state;
  state.ViewingCover = s.cover;
  for (int i = 0; i < s.selected; ++i) state.SelectedSlots.push_back(i);
  state.SelectedSlotIndex = s.active;
  state.SelectedGradient = s.object ? 0 : -1;
  TKeyContext context;
  context.HasProject = s.project;
  context.TextFocus = s.text;
  context.GuidedMode = s.guided;
  context.MaskEditing = s.mask;
  context.SpreadSlotCount = s.project ? 3 : -1;
  const TKeyPress press{key, mods.testFlag(Qt::ControlModifier), mods.testFlag(Qt::ShiftModifier),
                        mods.testFlag(Qt::AltModifier)};
  return KeyCommandFor(press, context, state);
}

}  // namespace

// Each row pairs a key and its modifiers in one situation with the command expected. The same key
// can differ by situation: R aligns right with two frames selected but sets spread status 2 with
// one. Align takes 0–3 for left, right, top, bottom; status takes 2, 1, 0 for review, ready,
// clear.
TEST(KeyCommands, TheFirstMatchingRowDecidesAndOtherKeysPassOn) {
  const auto none = Qt::NoModifier;
  const auto ctrl = Qt::ControlModifier;
  const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const Situation open;
  Situation one;  // one frame selected
  one.selected = 1;
  Situation text;
  text.text = true;
  Situation cover;
  cover.cover = true;
  Situation coverMask;
  coverMask.cover = coverMask.mask = true;
  Situation guided;
  guided.guided = true;
  Situation textGuided = text;
  textGuided.guided = true;
  Situation object;
  object.object = true;
  object.selected = 0;
  object.active = -1;
  Situation noProject;
  noProject.project = false;
  // With three frames the valid indices are 0 to 2, so 3 is out of range.
  Situation stale;  // the active index beyond the spread's frames
  stale.active = 3;
  Situation nothingSelected;
  nothingSelected.selected = 0;
  nothingSelected.active = -1;

  struct Case {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    Situation s;
    TKeyCommandKind kind;
    int arg;
  };
  const Case cases[] = {
      {"Esc leaves mask editing, also on the cover", Qt::Key_Escape, none, coverMask, kcExitMaskEdit, 0},
      {"Esc without a mask passes on", Qt::Key_Escape, none, open, kcPass, 0},
      {"Ctrl+Z", Qt::Key_Z, ctrl, open, kcUndo, 0},
      {"Ctrl+Shift+Z is undo too", Qt::Key_Z, ctrlShift, open, kcUndo, 0},
      {"Ctrl+Z in a text field", Qt::Key_Z, ctrl, text, kcUndo, 0},
      {"Ctrl+Z on the cover", Qt::Key_Z, ctrl, cover, kcUndo, 0},
      {"Ctrl+Y on the cover", Qt::Key_Y, ctrl, cover, kcRedo, 0},
      {"Ctrl+S without a project", Qt::Key_S, ctrl, noProject, kcSave, 0},
      {"Ctrl+I on the cover", Qt::Key_I, ctrl, cover, kcImport, 0},
      {"Ctrl+Shift+C", Qt::Key_C, ctrlShift, open, kcCopyLamina, 0},
      {"Ctrl+Shift+C in a text field", Qt::Key_C, ctrlShift, text, kcPass, 0},
      {"Ctrl+Shift+C on the cover", Qt::Key_C, ctrlShift, cover, kcPass, 0},
      {"Ctrl+C", Qt::Key_C, ctrl, open, kcPass, 0},
      {"Ctrl+Shift+V", Qt::Key_V, ctrlShift, open, kcPasteLamina, 0},
      {"Ctrl+Shift+V in a text field", Qt::Key_V, ctrlShift, text, kcPass, 0},
      {"Ctrl+Shift+G in guided mode", Qt::Key_G, ctrlShift, guided, kcGuidedSuggestion, 0},
      {"Ctrl+Shift+G outside guided mode", Qt::Key_G, ctrlShift, open, kcPass, 0},
      {"Ctrl+Shift+G in a text field", Qt::Key_G, ctrlShift, textGuided, kcPass, 0},
      {"L aligns left", Qt::Key_L, none, open, kcAlign, 0},
      {"R aligns right with two frames", Qt::Key_R, none, open, kcAlign, 1},
      {"Shift+T aligns top", Qt::Key_T, Qt::ShiftModifier, open, kcAlign, 2},
      {"B aligns bottom", Qt::Key_B, none, open, kcAlign, 3},
      {"R marks one frame's spread in review", Qt::Key_R, none, one, kcSpreadStatus, 2},
      {"L with one frame passes on", Qt::Key_L, none, one, kcPass, 0},
      {"L in a text field", Qt::Key_L, none, text, kcPass, 0},
      {"Alt+L", Qt::Key_L, Qt::AltModifier, open, kcPass, 0},
      {"R without a project is a status", Qt::Key_R, none, noProject, kcSpreadStatus, 2},
      {"P marks ready", Qt::Key_P, none, open, kcSpreadStatus, 1},
      {"U clears the status", Qt::Key_U, none, open, kcSpreadStatus, 0},
      {"P on the cover", Qt::Key_P, none, cover, kcPass, 0},
      {"Ctrl+P", Qt::Key_P, ctrl, open, kcPass, 0},
      {"Ctrl+D", Qt::Key_D, ctrl, open, kcDuplicate, 0},
      {"Ctrl+D in a text field", Qt::Key_D, ctrl, text, kcDuplicate, 0},
      {"Ctrl+D on the cover", Qt::Key_D, ctrl, cover, kcPass, 0},
      {"Ctrl+D with an object selected", Qt::Key_D, ctrl, object, kcPass, 0},
      {"Ctrl+D without an active frame", Qt::Key_D, ctrl, nothingSelected, kcPass, 0},
      {"Ctrl+D with a stale active frame", Qt::Key_D, ctrl, stale, kcPass, 0},
      {"Delete removes the frames", Qt::Key_Delete, none, open, kcDeleteSlots, 0},
      {"Delete removes the object", Qt::Key_Delete, Qt::ShiftModifier, object, kcRemoveObject, 0},
      {"Delete in a text field", Qt::Key_Delete, none, text, kcPass, 0},
      {"Delete on the cover", Qt::Key_Delete, none, cover, kcPass, 0},
      {"Right nudges", Qt::Key_Right, none, open, kcNudge, ndRight},
      {"Ctrl+Shift+Left nudges", Qt::Key_Left, ctrlShift, open, kcNudge, ndLeft},
      {"Up in a text field nudges", Qt::Key_Up, none, text, kcNudge, ndUp},
      {"Down", Qt::Key_Down, none, one, kcNudge, ndDown},
      {"an arrow with a stale active frame", Qt::Key_Down, none, stale, kcPass, 0},
      {"an arrow without an active frame", Qt::Key_Down, none, nothingSelected, kcPass, 0},
      {"an arrow on the cover", Qt::Key_Left, none, cover, kcPass, 0},
      {"an arrow without a project", Qt::Key_Left, none, noProject, kcPass, 0},
      {"a letter of no row", Qt::Key_Q, none, open, kcPass, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TKeyCommand command = CommandFor(c.key, c.mods, c.s);
    EXPECT_EQ(command.Kind, c.kind);
    // Arg is compared only for the kinds that carry one, and only when the kind matched, so a
    // wrong kind yields one failure, not two.
    if (command.Kind == c.kind && (c.kind == kcAlign || c.kind == kcSpreadStatus || c.kind == kcNudge)) {
      EXPECT_EQ(command.Arg, c.arg);
    }
  }
}

// The first flag wins and gives a quarter pixel even when the second is set. The second flag alone
// gives 10 pixels, and neither gives 1.
TEST(KeyCommands, NudgeStepsArePixelsOfTheScreen) {
  EXPECT_EQ(NudgeStep(false, false), 1);
  EXPECT_EQ(NudgeStep(true, false), 0.25);
  EXPECT_EQ(NudgeStep(false, true), 10);
  EXPECT_EQ(NudgeStep(true, true), 0.25);
}

namespace {

void AddFrame(TAlbumSpread& spread, double x, double y, double w, double h) {
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = x, slot->Y = y, slot->Width = w, slot->Height = h;
  spread.Slots().push_back(std::move(slot));
}

}  // namespace

// On a 1000 x 500 pixel page one pixel is 0.001 of the width and 0.002 of the height. Frame
// geometry is in these fractions.
TEST(KeyCommands, NudgedFramesMoveTogetherAndStopAtTheSpreadEdge) {
  const TCanvasRect page{100, 50, 1100, 550};  // 1000 x 500 pixels
  TAlbumSpread spread;
  // Frame 0 starts half a pixel (0.0005) from the left edge, so a later left nudge overshoots and
  // must clamp to exactly 0.
  AddFrame(spread, 0.0005, 0.2, 0.3, 0.3);
  AddFrame(spread, 0.5, 0.6, 0.4, 0.3);
  AddFrame(spread, 0.2, 0.2, 0.1, 0.1);
  TSpreadEditState state;
  state.SelectedSlots = {0, 1, 1};  // a frame listed twice moves once
  state.SelectedSlotIndex = 0;

  // One pixel right adds 0.001: 0.0005 → 0.0015 and 0.5 → 0.501. Frame 1 is listed twice but moves
  // only once.
  ASSERT_TRUE(NudgeSlots(state, spread, page, ndRight, 1));
  EXPECT_NEAR(spread.Slots()[0]->X, 0.0015, 1e-12);
  EXPECT_NEAR(spread.Slots()[1]->X, 0.501, 1e-12);
  // Ten pixels down adds 10 × 0.002 = 0.02 to each selected frame.
  ASSERT_TRUE(NudgeSlots(state, spread, page, ndDown, 10));
  EXPECT_NEAR(spread.Slots()[0]->Y, 0.22, 1e-12);
  EXPECT_NEAR(spread.Slots()[1]->Y, 0.62, 1e-12);
  // Frame 1 meets the bottom edge: the whole selection stops with it.
  ASSERT_TRUE(NudgeSlots(state, spread, page, ndDown, 100));
  EXPECT_NEAR(spread.Slots()[1]->Y, 0.7, 1e-12);
  EXPECT_NEAR(spread.Slots()[0]->Y, 0.3, 1e-12);
  // Two steps left: the first reaches the left edge exactly, the second moves nothing.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(NudgeSlots(state, spread, page, ndLeft, 1.5));
  EXPECT_EQ(spread.Slots()[0]->X, 0);
  EXPECT_NEAR(spread.Slots()[1]->X, 0.4995, 1e-12);
  EXPECT_EQ(spread.Slots()[2]->X, 0.2);  // not selected

  // An empty selection takes the active frame; a page under one pixel moves nothing.
  state.SelectedSlots.clear();
  state.SelectedSlotIndex = 2;
  // A quarter pixel up subtracts 0.0005, so 0.2 → 0.1995. The empty selection is filled with the
  // active index 2.
  ASSERT_TRUE(NudgeSlots(state, spread, page, ndUp, 0.25));
  EXPECT_EQ(state.SelectedSlots, TIntArray{2});
  EXPECT_NEAR(spread.Slots()[2]->Y, 0.1995, 1e-12);
  // A page of zero width gives no pixel scale, so the nudge is refused and returns false.
  EXPECT_FALSE(NudgeSlots(state, spread, TCanvasRect{0, 0, 0, 400}, ndUp, 1));
  EXPECT_NEAR(spread.Slots()[2]->Y, 0.1995, 1e-12);
}

// The rect is 200 x 100 pixels. One pixel shifts the offset by 2 / size, opposite to the arrow:
// left 1 gives +0.01 = 2/200, up 1 gives +0.02 = 2/100. Down 10 then gives 0.02 − 0.2 = −0.18.
TEST(KeyCommands, ANudgedPhotoPansAtThePointerRateWithinItsRange) {
  const TCanvasRect rect{10, 10, 210, 110};  // 200 x 100 pixels
  TPhotoSlot slot;
  ASSERT_TRUE(NudgePhoto(slot, rect, ndLeft, 1));
  EXPECT_NEAR(slot.PhotoOffsetX, 0.01, 1e-12);
  ASSERT_TRUE(NudgePhoto(slot, rect, ndUp, 1));
  EXPECT_NEAR(slot.PhotoOffsetY, 0.02, 1e-12);
  ASSERT_TRUE(NudgePhoto(slot, rect, ndDown, 10));
  EXPECT_NEAR(slot.PhotoOffsetY, -0.18, 1e-12);

  // Ten pixels to the right match a pointer pan of ten pixels to the right.
  TSpreadEditState press;
  // Recording the current offsets as the drag start lets the pointer pan and the arrow nudge begin
  // from the same state.
  press.DragStartPoint = QPoint(50, 50);
  press.DragStartOffsetX = slot.PhotoOffsetX;
  press.DragStartOffsetY = slot.PhotoOffsetY;
  const auto pointer = PhotoPanOffsets(press, QPoint(60, 50), rect);
  ASSERT_TRUE(pointer.has_value());
  ASSERT_TRUE(NudgePhoto(slot, rect, ndRight, 10));
  EXPECT_NEAR(slot.PhotoOffsetX, pointer->x(), 1e-12);

  // 0.995 + 0.01 would reach 1.005, so the offset is held at 1, the end of its range.
  slot.PhotoOffsetX = 0.995;
  ASSERT_TRUE(NudgePhoto(slot, rect, ndLeft, 1));
  EXPECT_EQ(slot.PhotoOffsetX, 1);
  // A rect of zero height refuses even a horizontal nudge and leaves the offset unchanged.
  EXPECT_FALSE(NudgePhoto(slot, TCanvasRect{0, 0, 100, 0}, ndRight, 1));
  EXPECT_EQ(slot.PhotoOffsetX, 1);
}
