#pragma once
// The spread editor's keyboard: which command a pressed key runs (or that it
// passes on to the focused control), and the arithmetic of an arrow-key nudge
// of the selected frames or of the active frame's photo.

#include <cstdint>

#include "canvas/UCanvasGeometry.h"
#include "canvas/USpreadEditState.h"

class TAlbumSpread;
class TPhotoSlot;

enum TKeyCommandKind : std::uint8_t {
  kcPass = 0,          // not a command: the key reaches the focused control
  kcExitMaskEdit,      // leave mask editing
  kcUndo,
  kcRedo,
  kcSave,
  kcImport,
  kcCopyLamina,        // copy the current spread's settings
  kcPasteLamina,       // paste them onto the current spread
  kcGuidedSuggestion,  // the next guided layout suggestion
  kcAlign,             // Arg: 0 left, 1 right, 2 top, 3 bottom
  kcSpreadStatus,      // Arg: 0 none, 1 ready, 2 in review
  kcDuplicate,
  kcRemoveObject,      // the selected spread object
  kcDeleteSlots,       // the selected frames
  kcNudge,             // Arg: a TNudgeDir
};

enum TNudgeDir : std::uint8_t { ndLeft = 0, ndUp = 1, ndRight = 2, ndDown = 3 };

struct TKeyCommand {
  TKeyCommandKind Kind = kcPass;
  int Arg = 0;
};

// A pressed key: its Qt key code and the modifiers held.
struct TKeyPress {
  int Key = 0;
  bool Ctrl = false, Shift = false, Alt = false;
};

// What the key table reads of the window besides the editing state.
struct TKeyContext {
  bool HasProject = false;
  bool TextFocus = false;   // a text field (edit, memo or combo box) has the focus
  bool GuidedMode = false;
  bool MaskEditing = false;
  int SpreadSlotCount = -1;  // frames of the current spread; -1 when it is not a valid spread
};

// The first row of the key table that the key, its modifiers and the
// conditions match; modifiers a row does not name are not tested.
TKeyCommand KeyCommandFor(const TKeyPress& AKey, const TKeyContext& AContext, const TSpreadEditState& AState);

// A nudge's step in screen pixels: 1; 0.25 with Ctrl; 10 with Shift alone.
double NudgeStep(bool ACtrl, bool AShift);

// Pans the frame's photo one step in the arrow's direction, at the pointer
// pan's rate (half the frame's width on screen is one offset unit), within
// -1..1. False when the frame's rectangle is under one pixel.
bool NudgePhoto(TPhotoSlot& ASlot, const TCanvasRect& ASlotRect, TNudgeDir ADir, double AStep);

// Moves the selected frames (the active one, added to the empty list) one
// step by one common offset that keeps every one of them on the spread. No
// magnetism. False when the page is under one pixel.
bool NudgeSlots(TSpreadEditState& AState, TAlbumSpread& ASpread, const TCanvasRect& APage, TNudgeDir ADir,
                double AStep);
