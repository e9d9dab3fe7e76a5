#pragma once
// Reading a spread's frames in tests.

#include <memory>
#include <vector>

#include "model/UAlbumProject.h"

// The photo index of every frame of the spread, in frame order (-1 for an empty frame).
inline std::vector<int> FramePhotos(const TAlbumSpread& ASpread) {
  std::vector<int> photos;
  for (const auto& slot : ASpread.Slots()) photos.push_back(slot->PhotoIndex);
  return photos;
}

// Appends a frame at (X, Y, W, H), in fractions of the spread, showing APhoto.
inline TPhotoSlot& AddFrame(TAlbumSpread& ASpread, double X, double Y, double W, double H, int APhoto = -1) {
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = X;
  slot->Y = Y;
  slot->Width = W;
  slot->Height = H;
  slot->PhotoIndex = APhoto;
  ASpread.Slots().push_back(std::move(slot));
  return *ASpread.Slots().back();
}
