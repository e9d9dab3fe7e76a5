#pragma once
// Reading a spread's frames in tests.

#include <memory>
#include <vector>

#include "canvas/UUndoHistory.h"
#include "model/UAlbumProject.h"
#include "model/UTemplateLibrary.h"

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

// Two snapshots of every spread's frames hold the same frames.
inline bool SameFrames(const TSpreadSlotSnapshotArray& A, const TSpreadSlotSnapshotArray& B) {
  if (A.size() != B.size()) return false;
  for (size_t s = 0; s < A.size(); ++s) {
    if (A[s].size() != B[s].size()) return false;
    for (size_t i = 0; i < A[s].size(); ++i)
      if (!GeomEqual(A[s][i], B[s][i])) return false;
  }
  return true;
}

// Appends a text object of Z order AZ.
inline TSpreadObject& AddTextObject(TAlbumSpread& ASpread, double AZ) {
  auto& text = *ASpread.Objects().emplace_back(std::make_unique<TSpreadObject>());
  text.Kind = sokText;
  text.Text = QStringLiteral("Título");
  text.ZOrder = AZ;
  return text;
}

// How many of the spread's frames are painted before object AObject (all of
// them: the object lies above every frame).
inline int FramesBelowObject(const TAlbumSpread& ASpread, int AObject) {
  int frames = 0;
  for (const TSpreadDrawItem& item : BuildSpreadDrawOrder(&ASpread)) {
    if (item.IsObject && item.Index == AObject) return frames;
    if (!item.IsObject) ++frames;
  }
  return -1;
}

// Appends the column layouts of one to four frames across the spread
// ("colunas n"), in that order.
inline void AddColumnLayouts(TTemplateLibrary& ALibrary) {
  for (int n = 1; n <= 4; ++n) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Id = tpl->Name = QStringLiteral("colunas %1").arg(n);
    for (int c = 0; c < n; ++c) tpl->AddSlot(0.05 + c * 0.9 / n, 0.05, 0.9 / n * 0.95, 0.9);
    ALibrary.Items.push_back(std::move(tpl));
  }
}
