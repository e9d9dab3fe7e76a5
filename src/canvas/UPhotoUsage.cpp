/*
 * Compares photo paths by a key made from the file's identity, folded to lower case only on
 * Windows, and uses it for look-ups, imports and the usage index. TPhotoUsageIndex::Build fills
 * all its tables in one pass and the queries only read them, so the index must be rebuilt after
 * the photo list, slots, backgrounds or classifications change. The free functions edit the
 * project directly: appending files, making and filling a slot, and removing a photo while
 * renumbering the slots' photo indices.
 */
#include "canvas/UPhotoUsage.h"

#include "platform/FileIdentity.h"

#include <QSet>
#include <algorithm>

namespace {

QString FoldedKey(const QString& AIdentity) {
#ifdef Q_OS_WIN
  return AIdentity.toLower();
#else
  return AIdentity;
#endif
}

}  // namespace

QString PhotoPathKey(const QString& APath) {
  // An empty path gives an empty key with no identity look-up; AppendNewPhotoFiles relies on that
  // to skip empty entries.
  return APath.isEmpty() ? QString() : FoldedKey(PlannedFileIdentity(APath));
}

TPhotoKeyOf CachedPhotoPathKey(TFileIdentityCache& AIdentities) {
  return [&AIdentities](const QString& APath) { return FoldedKey(AIdentities.Identity(APath)); };
}

int FindPhotoIndex(const TAlbumProject& AProject, const QString& AFileName) {
  if (AFileName.isEmpty()) return -1;
  // The list's own spelling is found without making a key, which needs a look-up of the file.
  const int direct = AProject.IndexOfPhotoFile(AFileName);
  if (direct >= 0) return direct;
  const QString key = PhotoPathKey(AFileName);
  const QStringList& files = AProject.PhotoFiles();
  // Each step makes a key, so this costs one identity look-up per listed photo; TPhotoUsageIndex
  // keeps the keys instead.
  for (int i = 0; i < files.size(); ++i)
    if (PhotoPathKey(files[i]) == key) return i;
  return -1;
}

void TPhotoUsageIndex::Clear() {
  FUsage.clear();
  FUsedCount = 0;
  FByPath.clear();
  FKeys.clear();
  FByKey.clear();
  FScores.clear();
  FScoresByPath.clear();
}

void TPhotoUsageIndex::Build(const TAlbumProject& AProject, const TPhotoKeyOf& AKeyOf) {
  Clear();
  const QStringList& files = AProject.PhotoFiles();
  FUsage.assign(std::size_t(files.size()), 0);
  for (int i = 0; i < files.size(); ++i) {
    // Inserting the existing value again keeps the first index of a repeated path: for paths a, b,
    // a the entry for a stays 0.
    FByPath.insert(files[i], FByPath.value(files[i], i));
    // Empty paths get an empty key without calling AKeyOf.
    const QString key = files[i].isEmpty() ? QString() : AKeyOf(files[i]);
    FKeys.insert(files[i], key);
    // Two spellings of one file share a key, and the first index wins.
    FByKey.insert(key, FByKey.value(key, i));
  }
  for (const auto& spread : AProject.Spreads()) {
    // Photo indices outside the list are ignored rather than counted.
    for (const auto& slot : spread->Slots())
      if (slot->PhotoIndex >= 0 && slot->PhotoIndex < files.size()) ++FUsage[std::size_t(slot->PhotoIndex)];
    // A background counts for the photo the project's own look-up finds.
    if (!spread->BackgroundImageFile.isEmpty()) {
      // The match is by exact path, so another spelling of the same file counts nothing.
      const int bg = FByPath.value(spread->BackgroundImageFile, -1);
      if (bg >= 0) ++FUsage[std::size_t(bg)];
    }
  }
  // A photo in three slots adds 3 to its own count but 1 to FUsedCount.
  for (int n : FUsage)
    if (n > 0) ++FUsedCount;
  for (const auto& c : AProject.PhotoClassifications()) {
    const QString key = c->PhotoFile.isEmpty() ? QString() : AKeyOf(c->PhotoFile);
    // When several classifications name the same file, the first one's score is kept, both by key
    // and by exact path.
    if (!FScores.contains(key)) FScores.insert(key, c->Score);
    if (!FScoresByPath.contains(c->PhotoFile)) FScoresByPath.insert(c->PhotoFile, c->Score);
  }
}

int TPhotoUsageIndex::UsageCount(int APhotoIndex) const {
  // The -1 of a failed IndexOf lands here and gives 0.
  return APhotoIndex >= 0 && APhotoIndex < PhotoCount() ? FUsage[std::size_t(APhotoIndex)] : 0;
}

int TPhotoUsageIndex::IndexOf(const QString& AFileName) const {
  if (AFileName.isEmpty()) return -1;
  const auto exact = FByPath.constFind(AFileName);
  if (exact != FByPath.constEnd()) return exact.value();
  // A spelling outside the list costs a PhotoPathKey look-up on each call.
  return FByKey.value(PhotoPathKey(AFileName), -1);
}

int TPhotoUsageIndex::ScoreOf(const QString& AFileName) const {
  if (AFileName.isEmpty()) return 0;
  // The column asks with the list's own spelling: no look at the disk then.
  const auto exact = FScoresByPath.constFind(AFileName);
  if (exact != FScoresByPath.constEnd()) return exact.value();
  const auto listed = FKeys.constFind(AFileName);
  // A listed path reuses the key stored by Build; only a path outside the list makes a new one.
  return FScores.value(listed != FKeys.constEnd() ? listed.value() : PhotoPathKey(AFileName), 0);
}

bool PhotoIsUsed(const TAlbumProject& AProject, int APhotoIndex) {
  if (APhotoIndex < 0 || APhotoIndex >= AProject.PhotoFiles().size()) return false;
  // The cover is matched by the photo's path string.
  return AProject.PhotoUsedInAlbum(APhotoIndex) || AProject.Cover().ReferencesPhoto(AProject.PhotoFiles()[APhotoIndex]);
}

int AppendNewPhotoFiles(TAlbumProject& AProject, const QStringList& AFiles) {
  QStringList& list = AProject.PhotoFiles();
  QSet<QString> known;
  // known holds keys, not paths, so another spelling of a photo already listed is skipped.
  for (const QString& f : list) known.insert(PhotoPathKey(f));
  int added = 0;
  for (const QString& f : AFiles) {
    const QString key = PhotoPathKey(f);
    if (key.isEmpty() || known.contains(key)) continue;
    // Adding the key at once also drops repeats within AFiles itself.
    known.insert(key);
    list.append(TidyFilePath(f));
    ++added;
  }
  return added;
}

TPhotoSlot NewPhotoSlot(int ASlotCountBefore) {
  TPhotoSlot slot;
  slot.Width = 0.36;
  slot.Height = 0.72;
  slot.Y = 0.14;
  // The clamp keeps X within 0..0.64 so the 0.36-wide frame stays on the spread; both 0.08 and
  // 0.54 already lie inside.
  slot.X = std::clamp(ASlotCountBefore % 2 == 0 ? 0.08 : 0.54, 0.0, 1.0 - slot.Width);
  return slot;
}

void PlacePhotoInSlot(TPhotoSlot& ASlot, int APhotoIndex, int APhotoW, int APhotoH, double ASpreadWidthCm,
                      double ASpreadHeightCm) {
  ASlot.PhotoIndex = APhotoIndex;
  ASlot.PhotoZoom = 1.0;
  ASlot.PhotoOffsetX = 0;
  ASlot.PhotoOffsetY = 0;
  if (APhotoW <= 0 || APhotoH < 1) return;
  const double slotDepth = ASlot.Height * ASpreadHeightCm;
  const bool portrait = double(APhotoW) / APhotoH < 1.0;
  // A 0.36 x 0.72 frame on a 60 x 30 cm spread is 21.6 x 21.6 cm, ratio 1.0, not landscape, so a
  // portrait photo stays centred; the slotDepth test guards the division.
  const bool landscapeSlot = slotDepth > 0 && ASlot.Width * ASpreadWidthCm / slotDepth > 1.0;
  if (portrait && landscapeSlot) ASlot.PhotoOffsetY = -1;
}

bool RemovePhotoFromProject(TAlbumProject& AProject, int ARemoved) {
  QStringList& list = AProject.PhotoFiles();
  if (ARemoved < 0 || ARemoved >= list.size()) return false;
  const QString path = list[ARemoved];
  list.removeAt(ARemoved);
  // Only indices above ARemoved shift: after removing photo 4, photo 7 becomes 6.
  for (auto& spread : AProject.Spreads())
    for (auto& slot : spread->Slots())
      if (slot->PhotoIndex > ARemoved) --slot->PhotoIndex;
  // Classification and adjustment are keyed by path, so they are cleared through the path copied
  // before removal.
  if (AProject.ClassificationOf(path)) AProject.SetPhotoClassification(path, nullptr, 0);
  AProject.SetPhotoAdjustment(path, nullptr);
  return true;
}
