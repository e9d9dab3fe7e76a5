#pragma once
// Guided mode's local operations on one album project: the start and
// threshold of a photo drag, applying a planned layout to a spread's slots,
// recomposing a spread in place, moving a photo between spreads (both
// recomposed, all or nothing) and filling one page with one photo. Keeps no
// state; the caller records undo steps, shows messages and repaints.

#include "layout/UEditorialLayoutPlan.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class TAlbumProject;
class TAlbumSpread;
class TPhotoSlot;
class TTemplateLibrary;

// Where a guided photo drag starts; all −1 without a valid origin.
struct TSlotDragOrigin {
  std::int32_t SpreadIndex = -1;
  std::int32_t SlotIndex = -1;
  std::int32_t PhotoIndex = -1;
};

// Aspect ratio (width / height as displayed) and stars of a photo, by index.
using TPhotoMetaProc = std::function<void(std::int32_t photoIndex, double& ratio, std::int32_t& score)>;

enum TFillPageResult : std::int32_t {
  fprOk = 0,               // the page was filled
  fprRefusedSpanning = 1,  // a slot crosses the middle; nothing changed
  fprInvalid = 2           // invalid project, spread or photo; nothing changed
};

// Most photos one spread is recomposed for.
inline constexpr std::int32_t GuidedMaxPhotosPerSpread = 16;

TSlotDragOrigin GuidedSlotDragOrigin(const TAlbumProject* project, std::int32_t spreadIndex,
                                     std::int32_t slotIndex);
bool GuidedPassedDragThreshold(std::int32_t dx, std::int32_t dy, std::int32_t threshold);

// Replaces dst with one slot per rectangle of the plan's layout that an
// assignment fills with a photo (by sequence index), in rectangle order: a
// rectangle left without a photo is not laid out, by the automatic layout as
// by guided mode. Returns the number of slots. A library plan whose template
// is not in the library leaves dst as it is.
std::int32_t GuidedApplyPlanToSlots(std::vector<std::unique_ptr<TPhotoSlot>>& dst, const TSpreadPlan& plan,
                                    const TTemplateLibrary* templates, std::span<const std::int32_t> photoIdxBySeq,
                                    std::span<const double> ratioBySeq, double spreadWidthCm, double spreadHeightCm,
                                    std::int32_t photoCount);
// The same slots put in place of the spread's frames (ReplaceSpreadFrames);
// a plan whose template is missing leaves the spread as it is.
std::int32_t GuidedApplyPlanToSpread(TAlbumSpread& spread, const TSpreadPlan& plan, const TTemplateLibrary* templates,
                                     std::span<const std::int32_t> photoIdxBySeq, std::span<const double> ratioBySeq,
                                     double spreadWidthCm, double spreadHeightCm, std::int32_t photoCount);

// Recomposes one spread for the given photos (at most 16; ratios and scores
// one per photo), every frame holding one of them. An empty set empties the
// spread. On failure the spread is left as it was.
bool GuidedComposeSpreadInPlace(TAlbumProject* project, const TTemplateLibrary* templates, std::int32_t spreadIndex,
                                std::span<const std::int32_t> photoIdx, std::span<const double> ratios,
                                std::span<const std::int32_t> scores, TSpreadPlan& winningPlan, QStringList* diag);

// Photo indices of the spread's filled slots, in slot order (repeats kept).
std::vector<std::int32_t> GuidedSpreadPhotoSet(const TAlbumProject* project, std::int32_t spreadIndex);

// Moves the photo of slot srcSlot of spread src to spread tgt and recomposes
// both; on any failure both spreads (frames and objects' order) are put back
// exactly as they were.
bool GuidedMovePhotoBetweenSpreads(TAlbumProject* project, const TTemplateLibrary* templates, std::int32_t src,
                                   std::int32_t tgt, std::int32_t srcSlot, std::int32_t photo,
                                   const TPhotoMetaProc& meta);

// Fills the left or right page with one photo, keeping the other page's slots.
TFillPageResult GuidedFillPage(TAlbumProject* project, std::int32_t spreadIndex, bool right, std::int32_t photoIndex,
                               double photoRatio);
