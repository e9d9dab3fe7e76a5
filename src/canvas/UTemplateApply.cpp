#include "canvas/UTemplateApply.h"

#include <cmath>

#include "layout/UEditorialProfile.h"

namespace {

constexpr double kGeoTolerance = 0.0001;
constexpr double kRotatedDeg = 0.01;

bool GeoClose(const TPhotoSlot& A, const TTemplateSlot& B) {
  return std::abs(A.X - B.X) < kGeoTolerance && std::abs(A.Y - B.Y) < kGeoTolerance &&
         std::abs(A.Width - B.Width) < kGeoTolerance && std::abs(A.Height - B.Height) < kGeoTolerance;
}

}  // namespace

int TemplateIndexForSlots(const std::vector<std::unique_ptr<TPhotoSlot>>* ASlots, const TTemplateLibrary& ALibrary) {
  if (!ASlots || ASlots->empty()) return -1;
  for (const auto& slot : *ASlots)
    if (std::abs(slot->RotationDeg) > kRotatedDeg) return -1;
  for (int t = 0; t < ALibrary.Count(); ++t) {
    const TAlbumTemplate& tpl = *ALibrary.Items[t];
    if (tpl.PhotoCount() != int(ASlots->size())) continue;
    // Greedy first-fit pairing in frame order, without backtracking.
    std::vector<bool> used(tpl.Slots.size(), false);
    bool all = true;
    for (const auto& slot : *ASlots) {
      bool found = false;
      for (size_t k = 0; k < tpl.Slots.size() && !found; ++k)
        if (!used[k] && GeoClose(*slot, *tpl.Slots[k])) used[k] = found = true;
      if (!found) {
        all = false;
        break;
      }
    }
    if (all) return t;
  }
  return -1;
}

bool ApplyTemplateToSpread(TAlbumProject& AProject, const TTemplateLibrary& ALibrary, int ATemplateIndex,
                           int ASpreadIndex, std::span<const int> APhotoIndexes) {
  if (ATemplateIndex < 0 || ATemplateIndex >= ALibrary.Count()) return false;
  if (ASpreadIndex < 0 || ASpreadIndex >= int(AProject.Spreads().size())) return false;
  const TAlbumTemplate& tpl = *ALibrary.Items[size_t(ATemplateIndex)];
  // The new frames are made first, so that a failure leaves the spread whole.
  std::vector<std::unique_ptr<TPhotoSlot>> frames;
  frames.reserve(tpl.Slots.size());
  for (size_t i = 0; i < tpl.Slots.size(); ++i) {
    auto frame = std::make_unique<TPhotoSlot>();
    frame->X = tpl.Slots[i]->X;
    frame->Y = tpl.Slots[i]->Y;
    frame->Width = tpl.Slots[i]->Width;
    frame->Height = tpl.Slots[i]->Height;
    if (i < APhotoIndexes.size()) frame->PhotoIndex = APhotoIndexes[i];
    frames.push_back(std::move(frame));
  }
  AProject.Spreads()[size_t(ASpreadIndex)]->Slots() = std::move(frames);
  if (EditorialProfileEnabled) EditorialProfileNoteTemplateApplied(ASpreadIndex);
  return true;
}
