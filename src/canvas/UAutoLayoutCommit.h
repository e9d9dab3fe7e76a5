#pragma once
// Committing an album layout plan to the project as one transaction: the
// photo list sorted by date, every spread's photo frames rebuilt from its
// planned spread, and the snapshot that puts the album back exactly as it was
// when the commit fails.

#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <stdexcept>

#include "canvas/UUndoHistory.h"
#include "layout/UEditorialLayoutPlan.h"
#include "model/UPhotoChronology.h"

class TTemplateLibrary;

// Sorts the project's photo list by time (older file first, then by file
// name), taking each photo's key once from AKeyOf before sorting. The sort is
// stable, so photos of equal keys keep their order and a layout can be
// repeated. Nothing happens with fewer than two photos.
void SortPhotosByDate(TAlbumProject* AProject, const TChronologyKeyOf& AKeyOf);

// Replaces the photo frames of spread ASpreadIndex by the planned spread's
// (GuidedApplyPlanToSpread): one frame per planned rectangle that receives a
// photo, in order, filled with the photo of the rectangle's first assignment
// (APhotoIdx and ARatios are by sequence index); a rectangle left without a
// photo is not laid out. A frame without a crop that holds a portrait photo
// in a landscape frame is pushed to show the photo's top. Returns the frames
// laid out; an unknown spread or a template that is not in the library
// changes nothing and returns 0.
int MaterializeSpreadFromPlan(TAlbumProject* AProject, const TTemplateLibrary* ATemplates, int ASpreadIndex,
                              const TSpreadPlan& APlan, std::span<const int> APhotoIdx,
                              std::span<const double> ARatios);

// An error of the commit; its message is shown to the user.
class ELayoutCommit : public std::runtime_error {
 public:
  explicit ELayoutCommit(const QString& AMessage) : std::runtime_error(AMessage.toStdString()) {}
};

// What a failed commit gives back.
struct TLayoutCommitSnapshot {
  TSpreadSlotSnapshotArray Slots;
  std::vector<TObjectZArray> ObjectZ;  // by spread
  TIntArray SelBefore;
  int ActiveBefore = -1;
  bool Modified = false;
  QStringList PhotoFiles;
};

TLayoutCommitSnapshot SnapshotForLayoutCommit(const TAlbumProject* AProject, const TSlotSelection& ASelection);
// Puts back the photo list, every spread's frames and objects' order and the
// modified flag, and sets the selection from the snapshot for the current
// spread.
void RollbackLayoutCommit(TAlbumProject* AProject, int ACurrentSpread, const TLayoutCommitSnapshot& ASnapshot,
                          TSlotSelection& ASelection);

// The commit of a plan placing every photo of the sequence: sorts the photo
// list, finds each sequence photo in it, clears the selection and replaces
// every spread's frames (ReplaceSpreadFrames) by its planned spread's, without
// the frames a plan leaves empty, or by none past the plan (reporting each
// spread to ASpreadCleared). Returns the photos placed. Throws ELayoutCommit
// when a sequence photo is not in the list, fewer or more photos than the
// sequence holds were placed or the album would pass one of its limits; the
// project is then in between and must be rolled back.
int CommitLayoutPlan(TAlbumProject* AProject, const TTemplateLibrary* ATemplates, const TEditorialSequence& ASeq,
                     const TLayoutPlan& APlan, std::span<const double> ARatios, const TChronologyKeyOf& AKeyOf,
                     TSlotSelection& ASelection, const std::function<void(int ASpreadIndex)>& ASpreadCleared);
