// The session's commands that lay new frames on the current spread: a
// template as it is or mirrored, and the regions found on the guide image.
// Each replaces the frames (ReplaceSpreadFrames) as one layout step that undo
// takes back, and leaves no frame selected.
#include <algorithm>

#include "canvas/UEditSession.h"
#include "canvas/UGuideImage.h"
#include "model/UProjectCaps.h"

// Collects the photo index and straighten angle of each filled frame (PhotoIndex >= 0) on the
// current spread, in slot order. The two arrays stay parallel, so entry i of each belongs to the
// same frame. Both come back empty when there is no current spread.
void TEditSession::CurrentSpreadPhotos(TIntArray& APhotos, std::vector<double>& AStraightens) const {
  APhotos.clear();
  AStraightens.clear();
  if (!FEdit.HasCurrentSpread(FProject.get())) return;
  for (const auto& slot : FProject->Spreads()[size_t(FEdit.CurrentSpread)]->Slots())
    if (slot->PhotoIndex >= 0) {
      APhotos.push_back(slot->PhotoIndex);
      AStraightens.push_back(slot->PhotoStraightenDeg);
    }
}

// The template refusal is checked only for an index in range. An out-of-range index goes on to
// ApplyTemplateToSpread, and if that returns false the call ends with no refresh.
TEditRefresh TEditSession::ApplyTemplateKeepingPhotos(int ATemplateIndex, const TIntArray& APhotos,
                                                      const std::vector<double>& AStraightens,
                                                      const std::vector<TPairCrop>& ACrops) {
  if (!FEdit.HasCurrentSpread(FProject.get())) return TEditRefresh::None();
  const int current = FEdit.CurrentSpread;
  if (ATemplateIndex >= 0 && ATemplateIndex < FTemplates.Count())
    if (const QString refusal = TemplateApplyRefusal(*FProject, *FTemplates.Items[size_t(ATemplateIndex)], current);
        !refusal.isEmpty())
      return TEditRefresh::Refused(refusal);
  TAlbumSpread& spread = *FProject->Spreads()[size_t(current)];
  // This copy of the layout lets the catch below put the frames back if anything inside the step
  // throws, before the exception is rethrown.
  const TSpreadLayoutCopy before = CopySpreadLayout(spread);
  try {
    const bool applied = RunAsLayoutStep(current, [&] {
      if (!::ApplyTemplateToSpread(*FProject, FTemplates, ATemplateIndex, current, APhotos)) return false;
      const auto& frames = spread.Slots();
      // An angle is restored only where the new frame at position i holds the same photo as
      // APhotos[i]. For example, with 3 photos, 2 angles and 4 frames, only frames 0 and 1 are
      // checked.
      for (size_t i = 0; i < std::min({APhotos.size(), AStraightens.size(), frames.size()}); ++i)
        if (frames[i]->PhotoIndex == APhotos[i]) frames[i]->PhotoStraightenDeg = AStraightens[i];
      // Crops are carried over under the same position match, and only for entries whose Set flag
      // is on. A frame with an unset entry keeps the zoom and offset the template gave it.
      for (size_t i = 0; i < std::min({ACrops.size(), APhotos.size(), frames.size()}); ++i)
        if (ACrops[i].Set && frames[i]->PhotoIndex == APhotos[i]) {
          frames[i]->PhotoZoom = ACrops[i].Zoom;
          frames[i]->PhotoOffsetX = ACrops[i].OffsetX;
          frames[i]->PhotoOffsetY = ACrops[i].OffsetY;
        }
      FEdit.ClearSlotSelection();
      return true;
    });
    if (!applied) return TEditRefresh::None();
  } catch (...) {
    RestoreSpreadLayout(spread, before);
    throw;
  }
  // The spread on the canvas has new frames, as after a guided recomposition.
  return TEditRefresh::Guided(current, true);
}

// Here an out-of-range index returns no refresh before any refusal check. The step's result is not
// looked at, so a Guided refresh is returned whenever the step has run.
TEditRefresh TEditSession::ApplyTemplateMirroredToCurrentSpread(int ATemplateIndex) {
  if (!FEdit.HasCurrentSpread(FProject.get()) || ATemplateIndex < 0 || ATemplateIndex >= FTemplates.Count())
    return TEditRefresh::None();
  const int current = FEdit.CurrentSpread;
  const TAlbumTemplate& tpl = *FTemplates.Items[size_t(ATemplateIndex)];
  if (const QString refusal = TemplateApplyRefusal(*FProject, tpl, current); !refusal.isEmpty())
    return TEditRefresh::Refused(refusal);
  RunAsLayoutStep(current, [&] {
    ApplyTemplateMirrored(*FProject->Spreads()[size_t(current)], tpl);
    FEdit.ClearSlotSelection();
    return true;
  });
  TEditRefresh r = TEditRefresh::Guided(current, true);
  // Templates is also set, which ApplyTemplateKeepingPhotos leaves off.
  r.Templates = true;
  return r;
}

// ACount is zeroed first, so every early return reports no frames. The guide image must be at
// least 1×1 pixels.
TEditRefresh TEditSession::DetectGuideFrames(bool ADetectDark, int& ACount) {
  ACount = 0;
  if (!FEdit.HasCurrentSpread(FProject.get()) || FGuide.width() < 1 || FGuide.height() < 1)
    return TEditRefresh::None();
  const int current = FEdit.CurrentSpread;
  TAlbumSpread& spread = *FProject->Spreads()[size_t(current)];
  const std::vector<QRectF> regions = ::DetectGuideRegions(FGuide, ADetectDark);
  // The region count is checked against the budget before any frame is replaced, so a refusal
  // leaves the spread and the undo history as they were.
  if (const QString refusal =
          SpreadContentRefusal(*FProject, current, int(regions.size()), int(spread.Objects().size()));
      !refusal.isEmpty())
    return TEditRefresh::Refused(refusal);
  RunAsLayoutStep(current, [&] {
    TFrameList frames;
    // Each region becomes an empty frame (PhotoIndex -1) with the region's position and size, in
    // the order DetectGuideRegions returned them.
    for (const QRectF& r : regions) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = r.x();
      slot->Y = r.y();
      slot->Width = r.width();
      slot->Height = r.height();
      slot->PhotoIndex = -1;
      frames.push_back(std::move(slot));
    }
    ReplaceSpreadFrames(spread, std::move(frames));
    FEdit.ClearSlotSelection();
    return true;
  });
  ACount = int(regions.size());
  return TEditRefresh::SlotEdit(current, true, true);
}
