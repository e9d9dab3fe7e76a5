/*
 * Measures how much of a photo a covering crop cuts away and judges that against a threshold that
 * tightens for extreme slots and for orientation mismatches. AssignmentSlotAspect gets a slot's
 * real proportions from a synthesised rectangle or a library template. CollectCropRisk passes
 * every assignment of a plan through these steps and skips photos already attempted. It flags
 * risky crops and frames across the fold, and counts each cut into a histogram for the log line.
 */
#include "canvas/UFaceCropRisk.h"

#include <algorithm>

#include "layout/UGeometryMatch.h"
#include "model/UTemplateLibrary.h"

double CoverCropFraction(double APhotoAspect, double ASlotAspect) {
  // The negated comparisons also send NaN aspects to 1, the full cut.
  if (!(APhotoAspect > 0) || !(ASlotAspect > 0)) return 1;
  // Covering keeps the smaller aspect over the larger, so argument order does not matter: a 1.5
  // photo in a 1.0 slot keeps 0.667 and loses 0.333.
  const double kept = std::min(APhotoAspect, ASlotAspect) / std::max(APhotoAspect, ASlotAspect);
  return std::clamp(1 - kept, 0.0, 1.0);
}

double AssignmentSlotAspect(const TSpreadPlan& APlan, int ASlot, const TTemplateLibrary* ATemplates,
                            double ASpreadWidthCm, double ASpreadHeightCm) {
  if (ASlot < 0) return 0;
  // Synthesised plans carry their own slot rectangles; any other origin is looked up in the
  // template library by TemplateIndex.
  if (APlan.Origin == loSynth) {
    if (ASlot >= int(APlan.SynthSlots.size())) return 0;
    const TSynthSlotRec& r = APlan.SynthSlots[size_t(ASlot)];
    return SlotAspectRatio(r.Width, r.Height, ASpreadWidthCm, ASpreadHeightCm);
  }
  if (!ATemplates || APlan.TemplateIndex < 0 || APlan.TemplateIndex >= ATemplates->Count()) return 0;
  const TAlbumTemplate& tpl = *ATemplates->Items[size_t(APlan.TemplateIndex)];
  if (ASlot >= int(tpl.Slots.size())) return 0;
  const auto& slot = tpl.Slots[size_t(ASlot)];
  return SlotAspectRatio(slot->Width, slot->Height, ASpreadWidthCm, ASpreadHeightCm);
}

namespace {

// A fraction that is the threshold itself (0.85 of the photo kept, say) comes
// out of the division a few units of the last place above it; only a real
// excess puts the photo at risk.
constexpr double RiskTolerance = 1e-12;

bool IsLandscape(double aspect) { return aspect > 1 + FACE_ORIENT_EPS; }
bool IsPortrait(double aspect) { return aspect < 1 - FACE_ORIENT_EPS; }

double RiskThreshold(double photoAspect, double slotAspect) {
  // An aspect within FACE_ORIENT_EPS of 1 is neither landscape nor portrait, so a near-square
  // photo or slot never counts as a mismatch.
  const bool mismatch = (IsLandscape(photoAspect) && IsPortrait(slotAspect)) ||
                        (IsPortrait(photoAspect) && IsLandscape(slotAspect));
  if (mismatch) return FACE_CROP_RISK_MISMATCH;
  // A 2.0 slot or a 0.5 slot is extreme; the slotAspect > 0 test keeps an unresolved aspect of 0
  // from counting as extreme.
  const bool extreme = slotAspect > FACE_EXTREME_ASPECT || (slotAspect > 0 && slotAspect < 1 / FACE_EXTREME_ASPECT);
  return extreme ? FACE_CROP_RISK_EXTREME : FACE_CROP_RISK_NORMAL;
}

}  // namespace

bool CropPairAtRisk(double APhotoAspect, double ASlotAspect) {
  // A 4:3 photo (1.333) in a square slot cuts 0.25, which is above the normal 0.15, so it is at
  // risk. The tolerance only absorbs rounding at the threshold itself.
  return CoverCropFraction(APhotoAspect, ASlotAspect) - RiskThreshold(APhotoAspect, ASlotAspect) > RiskTolerance;
}

void CollectCropRisk(const TLayoutPlan& APlan, const TCropRiskInput& AInput, TIntArray& ARisk, QString& ALogLine) {
  ARisk.clear();
  // Without ratios the sequence is empty, so every assignment is skipped and the log reports 0/0.
  const int seqLen = AInput.Ratios ? int(AInput.Ratios->size()) : 0;
  std::vector<bool> flagged(size_t(seqLen), false);
  int histogram[5] = {0, 0, 0, 0, 0};  // <5 %, 5-10 %, 10-15 %, 15-25 %, >=25 %
  TSynthSlotArr frames;
  for (const TSpreadPlan& spread : APlan) {
    // frames is reused across spreads and refilled here with this spread's rectangles, which the
    // fold test reads by slot index.
    PlanLayoutRects(spread, AInput.Templates, frames);
    for (const TSlotAssignment& a : spread.Assignments) {
      const int i = a.SeqIndex;
      if (i < 0 || i >= seqLen) continue;
      if (AInput.Attempted && size_t(i) < AInput.Attempted->size() && (*AInput.Attempted)[size_t(i)]) continue;
      const double slotAspect =
          AssignmentSlotAspect(spread, a.SlotIndex, AInput.Templates, AInput.SpreadWidthCm, AInput.SpreadHeightCm);
      const double photoAspect = (*AInput.Ratios)[size_t(i)];
      const double cut = CoverCropFraction(photoAspect, slotAspect);
      // The bins are half-open: a cut of exactly 0.10 falls in the 10-15 % bin.
      ++histogram[cut < 0.05 ? 0 : cut < 0.10 ? 1 : cut < 0.15 ? 2 : cut < 0.25 ? 3 : 4];
      // A frame across the fold keeps the faces off the fold, whatever it cuts.
      const bool acrossFold = a.SlotIndex >= 0 && a.SlotIndex < int(frames.size()) &&
                              FrameCrossesFold(frames[size_t(a.SlotIndex)]);
      if (CropPairAtRisk(photoAspect, slotAspect) || acrossFold) flagged[size_t(i)] = true;
    }
  }
  // Walking the flags in index order gives an ascending list with each index once, even when a
  // photo is assigned more than once.
  for (int i = 0; i < seqLen; ++i)
    if (flagged[size_t(i)]) ARisk.push_back(i);
  ALogLine = QString::asprintf(
      "RX-6B3 triagem crop | risco=%d/%d | <5%%=%d | 5-10%%=%d | 10-15%%=%d | 15-25%%=%d | >=25%%=%d", int(ARisk.size()),
      seqLen, histogram[0], histogram[1], histogram[2], histogram[3], histogram[4]);
}
