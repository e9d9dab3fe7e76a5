/*
 * Applies an editorial layout plan to a project's spreads and provides the snapshot and rollback
 * around that change. A caller takes SnapshotForLayoutCommit before CommitLayoutPlan and calls
 * RollbackLayoutCommit if it throws ELayoutCommit. The commit reorders photos, clears the
 * selection and rebuilds spreads one by one, so a throw leaves the project half changed. The
 * commit sorts the photo list, maps each sequence entry to an index in the sorted list, rebuilds
 * every spread through MaterializeSpreadFromPlan, then checks the photo count and the album
 * limits.
 */
#include "canvas/UAutoLayoutCommit.h"

#include <QHash>
#include <algorithm>
#include <numeric>

#include "layout/UGuidedLocalOps.h"
#include "model/UProjectCaps.h"
#include "model/UTemplateLibrary.h"

void SortPhotosByDate(TAlbumProject* AProject, const TChronologyKeyOf& AKeyOf) {
  if (!AProject || AProject->PhotoFiles().size() < 2 || !AKeyOf) return;
  const QStringList before = AProject->PhotoFiles();
  std::vector<TChronologyKey> keys;
  keys.reserve(size_t(before.size()));
  // Keys are computed once per photo, so the comparator only reads stored keys and AKeyOf runs n
  // times rather than once per comparison.
  for (const QString& path : before) keys.push_back(AKeyOf(path));
  std::vector<int> order(size_t(before.size()));
  std::iota(order.begin(), order.end(), 0);
  // Positions are sorted instead of paths; with b older than a and c, order becomes [1,0,2] and
  // the list becomes [b,a,c].
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return CompareChronology(keys[size_t(a)], keys[size_t(b)]) < 0; });
  QStringList sorted;
  sorted.reserve(before.size());
  for (int i : order) sorted.append(before.at(i));
  AProject->PhotoFiles() = std::move(sorted);
}

int MaterializeSpreadFromPlan(TAlbumProject* AProject, const TTemplateLibrary* ATemplates, int ASpreadIndex,
                              const TSpreadPlan& APlan, std::span<const int> APhotoIdx,
                              std::span<const double> ARatios) {
  // An out-of-range spread index returns 0 and changes nothing.
  if (!AProject || ASpreadIndex < 0 || ASpreadIndex >= int(AProject->Spreads().size())) return 0;
  return GuidedApplyPlanToSpread(*AProject->Spreads()[size_t(ASpreadIndex)], APlan, ATemplates, APhotoIdx, ARatios,
                                 AProject->SpreadWidthCm(), AProject->SpreadHeightCm(),
                                 int(AProject->PhotoFiles().size()));
}

TLayoutCommitSnapshot SnapshotForLayoutCommit(const TAlbumProject* AProject, const TSlotSelection& ASelection) {
  TLayoutCommitSnapshot s;
  if (!AProject) return s;
  s.Slots = SnapshotAllSpreadSlots(AProject);
  for (const auto& spread : AProject->Spreads()) s.ObjectZ.push_back(ObjectZOrders(*spread));
  s.SelBefore = ASelection.Slots;
  s.ActiveBefore = ASelection.Active;
  s.Modified = AProject->Modified();
  s.PhotoFiles = AProject->PhotoFiles();
  return s;
}

void RollbackLayoutCommit(TAlbumProject* AProject, int ACurrentSpread, const TLayoutCommitSnapshot& ASnapshot,
                          TSlotSelection& ASelection) {
  if (!AProject) return;
  AProject->PhotoFiles() = ASnapshot.PhotoFiles;
  RestoreAllSpreadSlots(AProject, ASnapshot.Slots);
  // The min guards against a spread count that changed since the snapshot; spreads past the
  // snapshot keep their current object order.
  const size_t n = std::min(ASnapshot.ObjectZ.size(), AProject->Spreads().size());
  for (size_t i = 0; i < n; ++i) RestoreObjectZOrders(*AProject->Spreads()[i], ASnapshot.ObjectZ[i]);
  // The flag is set after the slot and order restores, so it ends as it was when the snapshot was
  // taken.
  AProject->SetModified(ASnapshot.Modified);
  RestoreSelectionSnapshot(AProject, ACurrentSpread, ASnapshot.SelBefore, ASnapshot.ActiveBefore, ASelection);
}

int CommitLayoutPlan(TAlbumProject* AProject, const TTemplateLibrary* ATemplates, const TEditorialSequence& ASeq,
                     const TLayoutPlan& APlan, std::span<const double> ARatios, const TChronologyKeyOf& AKeyOf,
                     TSlotSelection& ASelection, const std::function<void(int ASpreadIndex)>& ASpreadCleared) {
  if (!AProject) return 0;
  // Sorting happens first, so the indices found below refer to the order the new frames are built
  // against.
  SortPhotosByDate(AProject, AKeyOf);

  // The exact path first (its first entry in the list); another spelling of
  // it only where file names ignore letter case.
  const QStringList& photos = AProject->PhotoFiles();
  // The map is built over the sorted list; for a duplicated path, the first index wins.
  QHash<QString, int> exact;
  exact.reserve(photos.size());
  for (int i = 0; i < photos.size(); ++i)
    if (!exact.contains(photos[i])) exact.insert(photos[i], i);
  std::vector<int> photoIdx(ASeq.size(), -1);
  for (size_t i = 0; i < ASeq.size(); ++i) {
    photoIdx[i] = exact.value(ASeq[i].PhotoFile, -1);
    if (photoIdx[i] < 0) photoIdx[i] = AProject->IndexOfPhotoFile(ASeq[i].PhotoFile);
    if (photoIdx[i] < 0)
      throw ELayoutCommit(QStringLiteral("foto da sequência não encontrada no projeto: %1").arg(ASeq[i].PhotoFile));
  }

  // The selection is cleared because the frames it refers to are about to be replaced.
  ASelection.Slots.clear();
  ASelection.Active = -1;

  int placed = 0;
  for (int s = 0; s < int(AProject->Spreads().size()); ++s) {
    // Spreads past the end of the plan get 0 and so lose all their frames.
    const int laid =
        s < int(APlan.size()) ? MaterializeSpreadFromPlan(AProject, ATemplates, s, APlan[size_t(s)], photoIdx, ARatios)
                              : 0;
    // A planned spread whose template is gone keeps no old frame either.
    if (laid == 0) ReplaceSpreadFrames(*AProject->Spreads()[size_t(s)], {});
    placed += laid;
    // Called for every spread, the cleared ones included, after its frames are replaced.
    if (ASpreadCleared) ASpreadCleared(s);
  }
  const int expected = int(ASeq.size());
  // Example: a sequence of 40 photos with 38 placed throws with "38 de 40".
  if (placed != expected)
    throw ELayoutCommit(QStringLiteral("commit editorial incompleto: %1 de %2 fotos").arg(placed).arg(expected));
  // The album limits are checked last; a non-empty refusal text is thrown as the message shown to
  // the user.
  if (const QString refusal = AlbumContentRefusal(*AProject); !refusal.isEmpty()) throw ELayoutCommit(refusal);
  return placed;
}
