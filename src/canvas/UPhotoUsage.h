#pragma once
// The photo column's logic without a window: which photos the album uses and
// how often, look-up of a photo by its file, the frame a photo is put into,
// importing files and taking a photo out of the project.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "model/UAlbumProject.h"

class TFileIdentityCache;

// The comparison key of a photo path: the file it names (links followed, as
// PlannedFileIdentity), folded to lower case only where the platform's file
// names ignore case.
QString PhotoPathKey(const QString& APath);

// A way to make the comparison keys of photo paths.
using TPhotoKeyOf = std::function<QString(const QString& APath)>;
// PhotoPathKey with the file taken from AIdentities, which must outlive the
// function: each spelling is looked up on the disk once while it is kept.
TPhotoKeyOf CachedPhotoPathKey(TFileIdentityCache& AIdentities);

// The index of the photo with this file: the project's own look-up first,
// then the comparison keys; -1 when the file is not in the list.
int FindPhotoIndex(const TAlbumProject& AProject, const QString& AFileName);

// Usage counts, look-up by file and star scores of every photo, built in one
// pass over the album (the column asks for each of its items after nearly
// every edit). A snapshot: rebuilt whenever the photo usage may have changed.
// Asked with a spelling of the photo list, it answers without the disk;
// another spelling is looked up (PhotoPathKey).
class TPhotoUsageIndex {
 public:
  // The photos and classifications compared by the keys AKeyOf makes.
  void Build(const TAlbumProject& AProject, const TPhotoKeyOf& AKeyOf);
  void Clear();

  int PhotoCount() const { return int(FUsage.size()); }
  int UsedCount() const { return FUsedCount; }
  // Slots showing the photo plus spreads using it as background image.
  int UsageCount(int APhotoIndex) const;
  bool Used(int APhotoIndex) const { return UsageCount(APhotoIndex) > 0; }
  // -1 when the file is not one of the photos.
  int IndexOf(const QString& AFileName) const;
  int UsageOf(const QString& AFileName) const { return UsageCount(IndexOf(AFileName)); }
  // The star score of the photo's classification, 0 without one.
  int ScoreOf(const QString& AFileName) const;

 private:
  std::vector<int> FUsage;
  int FUsedCount = 0;
  QHash<QString, int> FByPath;  // exact path -> first index
  QHash<QString, QString> FKeys;  // the list's paths -> comparison key
  QHash<QString, int> FByKey;   // comparison key -> first index
  QHash<QString, int> FScores;  // comparison key -> score
  QHash<QString, int> FScoresByPath;  // exact path -> score
};

// Used for removal: shown by the album (a slot or a spread background) or
// referred to by a photo object of the cover.
bool PhotoIsUsed(const TAlbumProject& AProject, int APhotoIndex);

// Appends the files that are not yet photos of the project (nor earlier in
// AFiles), as absolute tidy paths (TidyFilePath) in the given order; returns
// how many.
int AppendNewPhotoFiles(TAlbumProject& AProject, const QStringList& AFiles);

// The frame made for a photo put on a spread of ASlotCountBefore frames:
// 0.36 x 0.72 at Y 0.14, X 0.08 after an even count and 0.54 after an odd one.
TPhotoSlot NewPhotoSlot(int ASlotCountBefore);

// Puts the photo into the slot at zoom 1 and centred; a portrait photo in a
// landscape frame (measured on the spread in cm) is shown from its top
// (PhotoOffsetY -1). APhotoW/APhotoH <= 0: size unknown, centred.
void PlacePhotoInSlot(TPhotoSlot& ASlot, int APhotoIndex, int APhotoW, int APhotoH, double ASpreadWidthCm,
                      double ASpreadHeightCm);

// Takes photo ARemoved out of the list (the file stays on disk): frames
// showing later photos move down by one, its classification and adjustment
// go. False for an index out of range.
bool RemovePhotoFromProject(TAlbumProject& AProject, int ARemoved);
