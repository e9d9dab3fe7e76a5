#pragma once
// Reading a spread's frames in tests.

#include <vector>

#include "model/UAlbumProject.h"

// The photo index of every frame of the spread, in frame order (-1 for an empty frame).
inline std::vector<int> FramePhotos(const TAlbumSpread& ASpread) {
  std::vector<int> photos;
  for (const auto& slot : ASpread.Slots()) photos.push_back(slot->PhotoIndex);
  return photos;
}
