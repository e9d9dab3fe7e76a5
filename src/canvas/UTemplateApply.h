#pragma once
// The layout templates against a spread's frames: which library template has
// exactly the spread's frame geometry, and replacing a spread's frames by a
// template's, as it is or mirrored.

#include <QString>
#include <memory>
#include <span>
#include <vector>

#include "model/UAlbumProject.h"
#include "model/UTemplateLibrary.h"

// The index of the first library template whose frames equal the list's
// (each of X, Y, Width and Height within 0.0001; paired greedily in frame
// order, so a permutation of a template's frames matches it). -1 for a missing
// or empty list, for a list with a frame rotated by more than 0.01 degrees,
// and when no template matches.
int TemplateIndexForSlots(const std::vector<std::unique_ptr<TPhotoSlot>>* ASlots, const TTemplateLibrary& ALibrary);
// The same comparison of the frames' rectangles with their rotation ignored (a
// template has none): -1 only for an empty list or when no template matches.
int TemplateIndexForFrameGeometry(const std::vector<std::unique_ptr<TPhotoSlot>>& AFrames,
                                  const TTemplateLibrary& ALibrary);

// The framing a frame gets from the faces of its photo when a template
// replaces a spread's frames (unset: a new frame's framing).
struct TPairCrop {
  bool Set = false;
  double Zoom = 1, OffsetX = 0, OffsetY = 0;
};

// Empty when template ATemplate's frames may replace those of spread
// ASpreadIndex; else the message naming the album's limit it would pass.
QString TemplateApplyRefusal(const TAlbumProject& AProject, const TAlbumTemplate& ATemplate, int ASpreadIndex);

// Replaces the frames of spread ASpreadIndex by new frames with the geometry of
// template ATemplateIndex, frame i holding APhotoIndexes[i] when there is one.
// Frames beyond the photos stay empty; photos beyond the template's frames
// leave the spread. Every other setting of a frame is a new frame's. Objects
// that lay above every old frame stay above the new ones (ReplaceSpreadFrames). Notes the
// change for preference learning when it is on. False, with nothing changed,
// for an unknown template or spread, or past the album's limits.
bool ApplyTemplateToSpread(TAlbumProject& AProject, const TTemplateLibrary& ALibrary, int ATemplateIndex,
                           int ASpreadIndex, std::span<const int> APhotoIndexes);

// Replaces the spread's frames by new frames with the template's geometry
// mirrored left to right (X becomes 1 - (X + Width)); the photos of the old
// frames fill the new ones in frame order, and objects stay above them as
// ApplyTemplateToSpread keeps them. Records nothing for preference learning.
void ApplyTemplateMirrored(TAlbumSpread& ASpread, const TAlbumTemplate& ATemplate);
