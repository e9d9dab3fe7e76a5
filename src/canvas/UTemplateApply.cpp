/*
 * Matches a spread's frame rectangles against the template library and replaces a spread's frames
 * with a template's. Matching rejects any rotated frame, then pairs each frame with an unused
 * template slot of the same geometry. Applying checks the album's limits through
 * SpreadContentRefusal first, builds the new frames apart, and hands them to ReplaceSpreadFrames
 * in one call. The mirrored apply reuses the same frame builder with X reflected and fills the new
 * frames with the old frames' photos, in order.
 */
#include "canvas/UTemplateApply.h"

#include <cmath>

#include "layout/UEditorialProfile.h"
#include "model/UProjectCaps.h"
#include "model/USpreadFrames.h"

namespace {

// Absolute tolerance applied to each coordinate on its own; the mirror formula 1 - (X + Width)
// implies a page width of 1.
constexpr double kGeoTolerance = 0.0001;
// A frame turned by more than this, either way, can never match, because a template slot carries
// no rotation.
constexpr double kRotatedDeg = 0.01;

bool GeoClose(const TPhotoSlot& A, const TTemplateSlot& B) {
  return std::abs(A.X - B.X) < kGeoTolerance && std::abs(A.Y - B.Y) < kGeoTolerance &&
         std::abs(A.Width - B.Width) < kGeoTolerance && std::abs(A.Height - B.Height) < kGeoTolerance;
}

// New frames with the template's geometry (mirrored left to right when asked),
// frame i holding APhotoIndexes[i] when there is one. They are made apart from
// the spread, so that a failure leaves the spread whole.
std::vector<std::unique_ptr<TPhotoSlot>> FramesOfTemplate(const TAlbumTemplate& ATemplate,
                                                          std::span<const int> APhotoIndexes, bool AMirrored) {
  std::vector<std::unique_ptr<TPhotoSlot>> frames;
  frames.reserve(ATemplate.Slots.size());
  for (size_t i = 0; i < ATemplate.Slots.size(); ++i) {
    const TTemplateSlot& slot = *ATemplate.Slots[i];
    auto frame = std::make_unique<TPhotoSlot>();
    // Reflects the right edge to the left: X 0.1 with Width 0.3 gives 1 - 0.4 = 0.6, so the frame
    // spans 0.6 to 0.9.
    frame->X = AMirrored ? 1 - (slot.X + slot.Width) : slot.X;
    frame->Y = slot.Y;
    frame->Width = slot.Width;
    frame->Height = slot.Height;
    // Photos past the slot count are dropped, and frames past the photos keep a new TPhotoSlot's
    // PhotoIndex.
    if (i < APhotoIndexes.size()) frame->PhotoIndex = APhotoIndexes[i];
    frames.push_back(std::move(frame));
  }
  return frames;
}

}  // namespace

int TemplateIndexForSlots(const std::vector<std::unique_ptr<TPhotoSlot>>* ASlots, const TTemplateLibrary& ALibrary) {
  if (!ASlots) return -1;
  for (const auto& slot : *ASlots)
    if (std::abs(slot->RotationDeg) > kRotatedDeg) return -1;
  return TemplateIndexForFrameGeometry(*ASlots, ALibrary);
}

int TemplateIndexForFrameGeometry(const std::vector<std::unique_ptr<TPhotoSlot>>& AFrames,
                                  const TTemplateLibrary& ALibrary) {
  if (AFrames.empty()) return -1;
  for (int t = 0; t < ALibrary.Count(); ++t) {
    const TAlbumTemplate& tpl = *ALibrary.Items[t];
    // Comparing the counts first keeps a template with extra slots from matching only part of its
    // slots.
    if (tpl.PhotoCount() != int(AFrames.size())) continue;
    // Greedy first-fit pairing in frame order, without backtracking.
    std::vector<bool> used(tpl.Slots.size(), false);
    bool all = true;
    for (const auto& slot : AFrames) {
      bool found = false;
      // Greedy pairing can miss a valid match only when two slots both lie within the tolerance of
      // one frame: if frame A fits slots 0 and 1 and frame B only slot 0, A takes 0 and B fails.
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

QString TemplateApplyRefusal(const TAlbumProject& AProject, const TAlbumTemplate& ATemplate, int ASpreadIndex) {
  // An out-of-range spread yields an empty string, which reads as "no refusal", so callers must
  // check the range themselves, as ApplyTemplateToSpread does.
  if (ASpreadIndex < 0 || ASpreadIndex >= int(AProject.Spreads().size())) return {};
  // The new frame count is the template's slot count; the object count is the spread's current
  // one, unchanged by the apply.
  return SpreadContentRefusal(AProject, ASpreadIndex, int(ATemplate.Slots.size()),
                              int(AProject.Spreads()[size_t(ASpreadIndex)]->Objects().size()));
}

bool ApplyTemplateToSpread(TAlbumProject& AProject, const TTemplateLibrary& ALibrary, int ATemplateIndex,
                           int ASpreadIndex, std::span<const int> APhotoIndexes) {
  if (ATemplateIndex < 0 || ATemplateIndex >= ALibrary.Count()) return false;
  if (ASpreadIndex < 0 || ASpreadIndex >= int(AProject.Spreads().size())) return false;
  // The refusal is checked before any frame is built, so a refused apply leaves the spread
  // untouched.
  if (!TemplateApplyRefusal(AProject, *ALibrary.Items[size_t(ATemplateIndex)], ASpreadIndex).isEmpty()) return false;
  ReplaceSpreadFrames(*AProject.Spreads()[size_t(ASpreadIndex)],
                FramesOfTemplate(*ALibrary.Items[size_t(ATemplateIndex)], APhotoIndexes, false));
  if (EditorialProfileEnabled) EditorialProfileNoteTemplateApplied(ASpreadIndex);
  return true;
}

void ApplyTemplateMirrored(TAlbumSpread& ASpread, const TAlbumTemplate& ATemplate) {
  std::vector<int> photos;
  // Empty frames (PhotoIndex below 0) are skipped, so the photos close up: old frames holding 5,
  // -1 and 7 give new frames 0 and 1 the photos 5 and 7.
  for (const auto& frame : ASpread.Slots())
    if (frame->PhotoIndex >= 0) photos.push_back(frame->PhotoIndex);
  ReplaceSpreadFrames(ASpread, FramesOfTemplate(ATemplate, photos, true));
}
