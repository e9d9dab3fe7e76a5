/*
 * Derives the photo column's list from the organizer model. Every photo is run through the
 * used/unused filter, and each header's count is rebuilt from the photos that remain.
 */
#include "photos/UPhotoColumnModel.h"

#include <algorithm>

#include "model/UAlbumProject.h"

bool PassesFilter(const TAlbumProject& AProject, TColumnPhotoFilter AFilter, int ARealIndex) {
  if (AFilter == cpfAll) return true;
  const bool used = AProject.PhotoUsedInAlbum(ARealIndex);
  return AFilter == cpfUsed ? used : !used;
}

TOrgVisualArr BuildPhotoColumnModel(const TAlbumProject* AProject, TColumnPhotoFilter AFilter) {
  // The header count is reset and then raised only for photos that pass, so it reflects the
  // filtered list and not the run length.
  if (!AProject) return {};
  const TOrgVisualArr full = BuildOrgVisualModel(AProject);
  TOrgVisualArr work;
  work.reserve(full.size());
  int header = -1;
  for (const TOrgVisualItem& it : full) {
    if (it.Kind == ovkHeader) {
      header = int(work.size());
      work.push_back(it);
      work.back().GroupCount = 0;
    } else if (PassesFilter(*AProject, AFilter, it.RealIndex)) {
      work.push_back(it);
      if (header >= 0) ++work[std::size_t(header)].GroupCount;
    }
  }
  // Headers left with no photos go last. Under cpfUsed, for example, a tag with no placed photos
  // disappears entirely.
  std::erase_if(work, [](const TOrgVisualItem& it) { return it.Kind == ovkHeader && it.GroupCount == 0; });
  return work;
}
