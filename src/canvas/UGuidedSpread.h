#pragma once
// Guided mode's reading of a spread: which photos it holds, the ratio and
// stars the layout engine is given for each of them (a photo turned a quarter
// in its frame counts with its ratio inverted), the quarter turns and
// straighten angles carried over to the frames of a recomposed spread, and
// the key of a photo set for the cycle of alternative layouts.

#include <QString>
#include <span>
#include <vector>

#include "canvas/UUndoHistory.h"

// Photo indices of the spread's frames in frame order, skipping empty frames
// and indices beyond the photo list (repeats kept); empty without a project
// or with the spread out of range.
TIntArray CurrentSpreadPhotoIndices(const TAlbumProject* AProject, int ASpreadIndex);

// Ratio (width / height as shown in the project's orientation mode; 1 when the
// file's size cannot be read) and stars (0 without a classification) of one
// photo. An index outside the photo list gives 1 and 0.
void GuidedPhotoMeta(const TAlbumProject* AProject, int APhotoIndex, double& ARatio, int& AScore);

// The turn in degrees (0..359) of each given photo in its frame of the spread:
// each photo is matched with the first frame of that spread not yet matched
// that holds it; 0 for a photo no frame holds or without a valid spread.
TIntArray GuidedPhotoTurns(const TAlbumProject* AProject, int ASpreadIndex, std::span<const int> APhotos);

// GuidedPhotoMeta of each given photo, in the given order; a photo its frame
// turns by 90 or 270 degrees (GuidedPhotoTurns) has its ratio inverted.
void GuidedRatiosScoresFor(const TAlbumProject* AProject, int ASpreadIndex, std::span<const int> APhotos,
                           std::vector<double>& ARatios, TIntArray& AScores);

// After a recomposition rebuilt the spread's frames: each frame holding a
// photo takes the quarter turn (normalised into 0..359) and straighten angle
// of the first entry of the earlier snapshot, not yet used, with the same
// photo. Frames whose photo the snapshot lacks keep their values.
void RestoreGuidedInstanceRotations(TAlbumProject* AProject, int ASpreadIndex, const TSlotGeomArray& ASnapshot);

// The photo indices as decimal texts sorted as texts (repeats kept), joined
// by commas, then "|<width>x<height>" of the spread in cm (4 significant
// digits, full stop whatever the locale). Equal for equal photo multisets and
// spread sizes, whatever the order.
QString GuidedPhotoSetFingerprint(const TAlbumProject* AProject, std::span<const int> APhotos);
