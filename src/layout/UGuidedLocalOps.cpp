/*
 * Local edits to the guided album layout: reading a drag source, turning a composed plan into
 * frames, recomposing one spread, moving a photo between spreads and filling one page. Photos are
 * indexes into the project's photo files. Frame geometry is in fractions of the spread, and x =
 * 0.5 is the fold between the two pages. The move snapshots both spreads and restores them when
 * either recomposition fails.
 */
#include "layout/UGuidedLocalOps.h"

#include "model/UAlbumProject.h"
#include "model/USpreadFrames.h"
#include "model/UTemplateLibrary.h"

#include <cstdlib>

namespace {

bool ValidSpread(const TAlbumProject* project, std::int32_t index) {
  return project && index >= 0 && index < std::int32_t(project->Spreads().size());
}

// A portrait photo without a framing of its own shows its top part in a
// landscape frame.
void PortraitInLandscape(TPhotoSlot& slot, double slotAspect, double photoRatio) {
  // A square photo (ratio 1) or a square or portrait frame leaves the offset as it is.
  if (slotAspect > 1 && photoRatio < 1) slot.PhotoOffsetY = -1;
}

}  // namespace

TSlotDragOrigin GuidedSlotDragOrigin(const TAlbumProject* project, std::int32_t spreadIndex,
                                     std::int32_t slotIndex) {
  TSlotDragOrigin origin;
  // A default origin means no drag: the spread, the slot or its photo is invalid or empty.
  if (!ValidSpread(project, spreadIndex)) return origin;
  const auto& spreadSlots = project->Spreads()[size_t(spreadIndex)]->Slots();
  if (slotIndex < 0 || slotIndex >= std::int32_t(spreadSlots.size())) return origin;
  const std::int32_t photo = spreadSlots[size_t(slotIndex)]->PhotoIndex;
  if (photo < 0) return origin;
  return TSlotDragOrigin{spreadIndex, slotIndex, photo};
}

bool GuidedPassedDragThreshold(std::int32_t dx, std::int32_t dy, std::int32_t threshold) {
  // Either axis alone can pass: dx 3, dy -5 with threshold 4 is true.
  return std::abs(dx) >= threshold || std::abs(dy) >= threshold;
}

std::int32_t GuidedApplyPlanToSlots(std::vector<std::unique_ptr<TPhotoSlot>>& dst, const TSpreadPlan& plan,
                                    const TTemplateLibrary* templates, std::span<const std::int32_t> photoIdxBySeq,
                                    std::span<const double> ratioBySeq, double spreadWidthCm, double spreadHeightCm,
                                    std::int32_t photoCount) {
  TSynthSlotArr rects;
  // On failure dst is returned untouched, since it is cleared only after the rectangles exist.
  if (!PlanLayoutRects(plan, templates, rects)) return 0;

  dst.clear();
  for (std::int32_t i = 0; i < std::int32_t(rects.size()); ++i) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = rects[size_t(i)].X;
    slot->Y = rects[size_t(i)].Y;
    slot->Width = rects[size_t(i)].Width;
    slot->Height = rects[size_t(i)].Height;
    const TSlotAssignment* assignment = nullptr;
    // Each rectangle uses the first assignment naming its index. Rectangles without a valid photo
    // are skipped, so the result counts placed photos and may be below rects.size().
    for (const TSlotAssignment& a : plan.Assignments)
      if (a.SlotIndex == i) {
        assignment = &a;
        break;
      }
    const std::int32_t seq = assignment ? assignment->SeqIndex : -1;
    const std::int32_t photo = seq >= 0 && seq < std::int32_t(photoIdxBySeq.size()) ? photoIdxBySeq[size_t(seq)] : -1;
    if (photo < 0 || photo >= photoCount) continue;  // a frame left empty is not laid out
    slot->PhotoIndex = photo;
    // A crop chosen by the plan wins over the portrait default below.
    if (assignment->CropSet) {
      slot->PhotoZoom = assignment->CropZoom;
      slot->PhotoOffsetX = assignment->CropOffX;
      slot->PhotoOffsetY = assignment->CropOffY;
    } else if (seq < std::int32_t(ratioBySeq.size())) {
      // The aspect is in centimetres: width 0.5 and height 1 of a 60 × 30 cm spread give 30 / 30 =
      // 1.
      const double aspect = slot->Height > 0 ? (slot->Width * spreadWidthCm) / (slot->Height * spreadHeightCm) : 1.0;
      PortraitInLandscape(*slot, aspect, ratioBySeq[size_t(seq)]);
    }
    dst.push_back(std::move(slot));
  }
  return std::int32_t(dst.size());
}

std::int32_t GuidedApplyPlanToSpread(TAlbumSpread& spread, const TSpreadPlan& plan, const TTemplateLibrary* templates,
                                     std::span<const std::int32_t> photoIdxBySeq, std::span<const double> ratioBySeq,
                                     double spreadWidthCm, double spreadHeightCm, std::int32_t photoCount) {
  TSynthSlotArr rects;
  // Building the rectangles first means a failing plan leaves the spread's old frames in place.
  if (!PlanLayoutRects(plan, templates, rects)) return 0;
  TFrameList frames;
  const std::int32_t laid = GuidedApplyPlanToSlots(frames, plan, templates, photoIdxBySeq, ratioBySeq, spreadWidthCm,
                                                   spreadHeightCm, photoCount);
  ReplaceSpreadFrames(spread, std::move(frames));
  return laid;
}

bool GuidedComposeSpreadInPlace(TAlbumProject* project, const TTemplateLibrary* templates, std::int32_t spreadIndex,
                                std::span<const std::int32_t> photoIdx, std::span<const double> ratios,
                                std::span<const std::int32_t> scores, TSpreadPlan& winningPlan, QStringList* diag) {
  // Reset first, so every false return leaves an empty plan.
  winningPlan = TSpreadPlan{};
  if (!templates || !ValidSpread(project, spreadIndex)) return false;
  TAlbumSpread& spread = *project->Spreads()[size_t(spreadIndex)];
  const size_t n = photoIdx.size();
  // An empty set clears the spread and counts as success.
  if (n == 0) {
    ReplaceSpreadFrames(spread, {});
    return true;
  }
  if (templates->Count() == 0 || n > size_t(GuidedMaxPhotosPerSpread) || ratios.size() != n || scores.size() != n)
    return false;

  const TLayoutPlan plan = ComposeGuidedSpread(ratios, scores, templates, project->SpreadWidthCm(),
                                               project->SpreadHeightCm(), diag);
  // Anything but exactly one plan fails before the spread is touched.
  if (plan.size() != 1) return false;
  winningPlan = plan.front();
  GuidedApplyPlanToSpread(spread, winningPlan, templates, photoIdx, ratios, project->SpreadWidthCm(),
                          project->SpreadHeightCm(), std::int32_t(project->PhotoFiles().size()));
  return true;
}

std::vector<std::int32_t> GuidedSpreadPhotoSet(const TAlbumProject* project, std::int32_t spreadIndex) {
  std::vector<std::int32_t> set;
  if (!ValidSpread(project, spreadIndex)) return set;
  const std::int32_t photoCount = std::int32_t(project->PhotoFiles().size());
  for (const auto& slot : project->Spreads()[size_t(spreadIndex)]->Slots())
    if (slot->PhotoIndex >= 0 && slot->PhotoIndex < photoCount) set.push_back(slot->PhotoIndex);
  return set;
}

namespace {

// Recomposes a spread for a photo set, reading each photo's ratio and stars
// from the callback (square and unscored without one).
bool RecomposeWithMeta(TAlbumProject* project, const TTemplateLibrary* templates, std::int32_t spreadIndex,
                       const std::vector<std::int32_t>& set, const TPhotoMetaProc& meta) {
  // Without the callback every photo counts as square and unscored.
  std::vector<double> ratios(set.size(), 1.0);
  std::vector<std::int32_t> scores(set.size(), 0);
  if (meta)
    for (size_t i = 0; i < set.size(); ++i) meta(set[i], ratios[i], scores[i]);
  TSpreadPlan winner;
  return GuidedComposeSpreadInPlace(project, templates, spreadIndex, set, ratios, scores, winner, nullptr);
}

}  // namespace

bool GuidedMovePhotoBetweenSpreads(TAlbumProject* project, const TTemplateLibrary* templates, std::int32_t src,
                                   std::int32_t tgt, std::int32_t srcSlot, std::int32_t photo,
                                   const TPhotoMetaProc& meta) {
  if (!templates || !ValidSpread(project, src) || !ValidSpread(project, tgt) || src == tgt) return false;
  TAlbumSpread& source = *project->Spreads()[size_t(src)];
  TAlbumSpread& target = *project->Spreads()[size_t(tgt)];
  const std::int32_t photoCount = std::int32_t(project->PhotoFiles().size());
  if (srcSlot < 0 || srcSlot >= std::int32_t(source.Slots().size()) || photo < 0 || photo >= photoCount)
    return false;

  // The snapshots are taken before either recomposition so that both spreads can be rolled back.
  const TSpreadLayoutCopy sourceBefore = CopySpreadLayout(source), targetBefore = CopySpreadLayout(target);

  std::vector<std::int32_t> sourceSet;
  for (std::int32_t i = 0; i < std::int32_t(source.Slots().size()); ++i) {
    const std::int32_t p = source.Slots()[size_t(i)]->PhotoIndex;
    // The source slot is excluded by position, not by photo index.
    if (i != srcSlot && p >= 0 && p < photoCount) sourceSet.push_back(p);
  }
  std::vector<std::int32_t> targetSet = GuidedSpreadPhotoSet(project, tgt);
  targetSet.push_back(photo);

  // The target is recomposed first; if it fails, only the target needs restoring.
  if (!RecomposeWithMeta(project, templates, tgt, targetSet, meta)) {
    RestoreSpreadLayout(target, targetBefore);
    return false;
  }
  // A source left without photos is cleared, not recomposed.
  if (sourceSet.empty()) {
    ReplaceSpreadFrames(source, {});
  } else if (!RecomposeWithMeta(project, templates, src, sourceSet, meta)) {
    RestoreSpreadLayout(source, sourceBefore);
    RestoreSpreadLayout(target, targetBefore);
    return false;
  }
  return true;
}

TFillPageResult GuidedFillPage(TAlbumProject* project, std::int32_t spreadIndex, bool right, std::int32_t photoIndex,
                               double photoRatio) {
  if (!ValidSpread(project, spreadIndex) || photoIndex < 0 ||
      photoIndex >= std::int32_t(project->PhotoFiles().size()))
    return fprInvalid;
  TAlbumSpread& spread = *project->Spreads()[size_t(spreadIndex)];
  for (const auto& s : spread.Slots()) {
    const double le = s->X, re = s->X + s->Width;
    // The 0.0001 tolerance keeps a frame ending exactly on the fold from counting as spanning; a
    // frame across the fold refuses the fill.
    if (re > 0.5001 && le < 0.4999) return fprRefusedSpanning;
  }

  TFrameList kept;
  for (auto& s : spread.Slots()) {
    // Only frames lying wholly on the other page are kept; everything on the filled page is
    // replaced. Frames are moved out of the spread and handed back through ReplaceSpreadFrames.
    const bool otherPage = right ? s->X < 0.4999 : s->X + s->Width > 0.5001;
    if (otherPage) kept.push_back(std::move(s));
  }

  auto page = std::make_unique<TPhotoSlot>();
  page->X = right ? 0.5 : 0;
  page->Y = 0;
  page->Width = 0.5;
  page->Height = 1;
  page->PhotoIndex = photoIndex;
  page->PhotoZoom = 1;
  page->PhotoOffsetX = 0;
  page->PhotoOffsetY = 0;
  const double pageAspect =
      project->SpreadHeightCm() > 0 ? (0.5 * project->SpreadWidthCm()) / (1 * project->SpreadHeightCm()) : 1.0;
  PortraitInLandscape(*page, pageAspect, photoRatio);
  kept.push_back(std::move(page));
  ReplaceSpreadFrames(spread, std::move(kept));
  return fprOk;
}
