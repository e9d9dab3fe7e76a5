#pragma once
// Copying a spread's settings (its frame layout, its background, or both) and
// pasting them onto another spread of the same or another album; the target
// keeps its own photos.

#include <QString>
#include <memory>
#include <span>

#include "canvas/UUndoHistory.h"

// The copy buffer: value copies of every frame and of the background of the
// source spread, and which of the two parts a paste applies.
struct TLaminaCopy {
  bool Valid = false;  // at least one part was chosen
  bool Layout = false;
  bool Bg = false;
  TSlotGeomArray Slots;
  TSpreadBgSnapshot BgState;
};

// A copy of the spread with the parts chosen.
TLaminaCopy TakeLaminaCopy(const TAlbumSpread& ASpread, bool ALayout, bool ABg);
// The status text after a copy.
QString LaminaCopyStatus(bool ALayout, bool ABg);
// The question asked before a paste, one line for each part of the copy.
QString LaminaPasteQuestion(bool ALayout, bool ABg);

// The photo of every frame of the spread that holds one, in frame order.
TIntArray GatherSpreadPhotos(const TAlbumSpread& ASpread);
// Replaces the frames of spread AIndex (ReplaceSpreadFrames) by new frames
// with the position, size and rotation of the geometries (every other setting
// a new frame's), frame i holding APhotos[i] when there is one. Nothing for an
// unknown spread.
void ApplyLayoutToSpread(TAlbumProject* AProject, const TSlotGeomArray& AGeoms, int AIndex,
                         std::span<const int> APhotos);

// Empty when the copy may be pasted onto spread AIndex (an existing spread);
// else the message naming the album's limit its frames would pass.
QString LaminaPasteRefusal(const TAlbumProject& AProject, int AIndex, const TLaminaCopy& ACopy);

// Applies the copy to spread AIndex (an existing spread) and returns the one
// step that undoes it, its frames, objects' order and background before and
// after filled in (the selection is the caller's).
std::unique_ptr<TUndoStep> PasteLaminaCopy(TAlbumProject& AProject, int AIndex, const TLaminaCopy& ACopy);
