/*
 * Scores and frames photos by their faces. FaceAssignFactor asks ComputeSafeCropEx for a face-safe
 * crop of the upright photo at a slot aspect and turns every face the crop cuts into a penalty.
 * SafeCropToSlotOffset converts such a crop into a cover-fit zoom and offsets, and
 * FaceSafeSlotFraming chains the two. The EXIF helpers map upright coordinates back to stored
 * pixels, while KeepFacesOffLine uses the same zoom and offset terms to slide the shown part of a
 * photo sideways so that no face sits on a line across the frame.
 */
#include "layout/UFaceAssign.h"

#include "layout/USafeCrop.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using SafeCrop::ClampD;
using SafeCrop::RectCenterX;
using SafeCrop::RectCenterY;
using SafeCrop::RectH;
using SafeCrop::RectW;

TFaceAssignConfig DefaultFaceAssignConfig() { return TFaceAssignConfig{}; }

double BboxKept(const TCropRectF& bb, const TCropRectF& crop) {
  const double area = RectW(bb) * RectH(bb);
  // A box with no area counts as wholly kept, and the negated tests also return 0 for NaN
  // overlaps. For example, a box spanning 0..0.2 on both axes, with the crop's left edge at 0.1,
  // keeps 0.02/0.04 = 0.5.
  if (area <= 1e-9) return 1;
  const double ow = std::min(bb.R, crop.R) - std::max(bb.L, crop.L);
  const double oh = std::min(bb.B, crop.B) - std::max(bb.T, crop.T);
  if (!(ow > 0) || !(oh > 0)) return 0;
  return ow * oh / area;
}

double FaceAssignFactor(const TPhotoFaceInfo& photo, double slotAspect, const TFaceAssignConfig& config,
                        TSafeCropResult& crop, QString& explanation) {
  // Both outputs are reset first, so no early return leaves a previous call's crop or text behind.
  crop = TSafeCropResult{};
  explanation.clear();
  if (photo.Faces.empty()) {
    explanation = QStringLiteral("sem faces -> 1.00");
    return 1;
  }

  TSafeCropRequest request;
  // The request gets a height of 10000 and a width of 10000 times the ratio, at least 1; a ratio
  // of 1.5 gives 15000 by 10000.
  request.ImageW = std::max(1, RoundToInt(photo.OrientedRatio * 10000));
  request.ImageH = 10000;
  request.TargetAspect = slotAspect;
  request.Faces = photo.Faces;
  TFaceEvalArray evals;
  crop = ComputeSafeCropEx(request, DefaultSafeCropConfig(), evals);
  if (crop.FallbackUsed) {
    explanation = QStringLiteral("fallback (só faces weak / sem info útil) -> 1.00");
    return 1;
  }

  double f = 1;
  int primHurt = 0, secHurt = 0;
  for (const TFaceEval& e : evals) {
    if (e.Importance == fimWeak) continue;
    const double kept = BboxKept(e.Bbox, crop.CropNorm);
    // A face kept at 99% or more counts as unhurt, and weak faces never count.
    if (kept >= 0.99) continue;
    if (e.Importance == fimPrimary) {
      ++primHurt;
      // A face with at most 2% kept takes the lost penalty. Above that the factor rises linearly
      // to 1 for a whole face: with PenPrimaryPartial 0.5, 60% kept gives 0.5 + 0.5 * 0.6 = 0.8.
      // Any importance other than primary or weak is judged as secondary, and the penalties
      // multiply.
      f *= kept <= 0.02 ? config.PenPrimaryLost : config.PenPrimaryPartial + (1 - config.PenPrimaryPartial) * kept;
    } else {
      ++secHurt;
      f *= kept <= 0.02 ? config.PenSecondaryLost
                        : config.PenSecondaryPartial + (1 - config.PenSecondaryPartial) * kept;
    }
  }
  // The margin penalty applies only when no face was cut.
  if (primHurt == 0 && secHurt == 0 && crop.SafeMarginSacrificed) f *= config.PenMarginSacrificed;
  if (crop.CenterShift > config.CenterShiftThresh) f *= config.PenCenterShift;

  const double result = ClampD(f, config.Floor, 1);
  explanation = QString::asprintf("primHurt=%d secHurt=%d marginSac=%s ctrShift=%.3f -> %.3f", primHurt, secHurt,
                                  crop.SafeMarginSacrificed ? "S" : "N", crop.CenterShift, result);
  return result;
}

void ExifDisplayPointToRaw(double xd, double yd, std::int32_t orientation, double& xr, double& yr) {
  switch (orientation) {
    case 2: xr = 1 - xd; yr = yd; break;
    case 3: xr = 1 - xd; yr = 1 - yd; break;
    case 4: xr = xd; yr = 1 - yd; break;
    case 5: xr = yd; yr = xd; break;
    case 6: xr = yd; yr = 1 - xd; break;
    case 7: xr = 1 - yd; yr = 1 - xd; break;
    case 8: xr = 1 - yd; yr = xd; break;
    default: xr = xd; yr = yd; break;
  }
}

// Flips and turns can swap which corner is top-left, so the two mapped corners are re-ordered by
// min and max.
TCropRectF ExifCropOrientedToRaw(const TCropRectF& crop, std::int32_t orientation) {
  double x1, y1, x2, y2;
  ExifDisplayPointToRaw(crop.L, crop.T, orientation, x1, y1);
  ExifDisplayPointToRaw(crop.R, crop.B, orientation, x2, y2);
  return TCropRectF{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

double ExifRawRatio(double orientedRatio, std::int32_t orientation) {
  if (orientation >= 5 && orientation <= 8) return 1 / std::max(orientedRatio, 1e-6);
  return orientedRatio;
}

bool SafeCropToSlotOffset(const TCropRectF& crop, double photoOrientedRatio, double slotAspect,
                          std::int32_t orientation, double& zoom, double& offsetX, double& offsetY) {
  zoom = 1;
  offsetX = 0;
  offsetY = 0;
  // Other orientations are refused; the calls below with orientation 1 change nothing.
  if (orientation != 0 && orientation != 1) return false;

  const TCropRectF raw = ExifCropOrientedToRaw(crop, 1);
  const double sA = ExifRawRatio(photoOrientedRatio, 1);
  const double dA = slotAspect;
  const double cw = RectW(raw), ch = RectH(raw);
  if (!(cw > 1e-4) || !(ch > 1e-4)) return false;
  if (!(sA > 0) || !(dA > 0)) return false;

  // This is the share of the photo's width that a cover-fitted slot shows at zoom 1. A 1.5 photo
  // in a square slot shows 1/1.5 = 0.667 of its width, so a crop 0.5 wide needs zoom 1.333; a
  // photo no wider than the slot shows its full width.
  const double baseW = sA >= dA ? dA / sA : 1;
  zoom = std::max(1.0, baseW / std::max(cw, 1e-6));
  const double cx = RectCenterX(raw), cy = RectCenterY(raw);
  // The offset places the crop's centre on a scale where -1 is the left edge and 1 the right. A
  // crop touching the left edge (cx = cw/2) gives -1, and an axis the crop fills whole gives 0.
  offsetX = 1 - cw > 1e-4 ? ClampD((cx - 0.5) * 2 / (1 - cw), -1, 1) : 0;
  offsetY = 1 - ch > 1e-4 ? ClampD((cy - 0.5) * 2 / (1 - ch), -1, 1) : 0;
  return true;
}

bool FaceSafeSlotFraming(const TPhotoFaceInfo& photo, double slotAspect, const TFaceAssignConfig& config,
                         double& zoom, double& offsetX, double& offsetY, QString& explanation) {
  zoom = 1;
  offsetX = 0;
  offsetY = 0;
  TSafeCropResult crop;
  // The factor itself is unused. Without faces the zeroed crop has no width, so the framing fails.
  FaceAssignFactor(photo, slotAspect, config, crop, explanation);
  // The faces and the ratio are of the upright photo, which is what a slot
  // shows: the crop needs no further turn.
  return !crop.FallbackUsed &&
         SafeCropToSlotOffset(crop.CropNorm, photo.OrientedRatio, slotAspect, 1, zoom, offsetX, offsetY);
}

namespace {

// Where the part of the photo a frame shows starts and how long it is along
// one axis, for the photo filling the frame at `zoom` with `offset`.
struct TShownSpan {
  double Start = 0;
  double Length = 1;
};

TShownSpan ShownSpan(double fitted, double zoom, double offset) {
  // `fitted` is the share of the axis the frame shows at zoom 1, capped at 1. For example, 0.8 at
  // zoom 2 gives a length of 0.4, and offset 0 centres it at start 0.3.
  const double length = std::min(1.0, fitted) / (zoom >= 1 ? zoom : 1);
  return TShownSpan{(1 - length) * 0.5 * (1 + ClampD(offset, -1, 1)), length};
}

bool FaceFinite(const TFaceInfo& f) {
  return std::isfinite(f.X) && std::isfinite(f.Y) && std::isfinite(f.W) && std::isfinite(f.H);
}

}  // namespace

bool KeepFacesOffLine(const TFaceInfoArray& faces, double photoRatio, double frameAspect, double zoom,
                      double offsetY, double at, double clearance, bool mayShift, double& offsetX) {
  // Without valid ratios there is nothing to judge, so this returns true with the offset
  // untouched.
  if (!(photoRatio > 0 && frameAspect > 0)) return true;
  const TShownSpan across = ShownSpan(frameAspect / photoRatio, zoom, offsetX);
  const TShownSpan down = ShownSpan(photoRatio / frameAspect, zoom, offsetY);
  const double w = across.Length, start = across.Start;
  // The margin and the line's position are in photo-width units: the frame's fractions multiplied
  // by the shown width.
  const double margin = clearance * w, lineAt = at * w;
  // Where the shown part may start: inside the photo, and over every face it
  // shows whole now; a tiny room counts as none.
  const bool room = mayShift && 1 - w > 1e-4;
  double lo = room ? 0 : start, hi = room ? 1 - w : start;
  // The starts at which some face would lie near the line: open intervals.
  std::vector<std::pair<double, double>> near;
  for (const TFaceInfo& f : faces) {
    if (!FaceFinite(f)) continue;
    const double l = ClampD(f.X, 0, 1), r = ClampD(f.X + f.W, 0, 1);
    const double t = ClampD(f.Y, 0, 1), b = ClampD(f.Y + f.H, 0, 1);
    if (!(t < down.Start + down.Length && b > down.Start)) continue;  // cropped out above or below
    // A face shown whole now bounds the start to [r - w, l] so that it stays whole; the min and
    // max keep the current start inside that range despite the tolerance.
    if (l >= start - 1e-9 && r <= start + w + 1e-9) {
      lo = std::max(lo, std::min(start, r - w));
      hi = std::min(hi, std::max(start, l));
    }
    // Shown at all (start in (l - w, r)) and within the margin of the line.
    const double from = std::max(l - w, l - lineAt - margin), to = std::min(r, r - lineAt + margin);
    if (from < to) near.emplace_back(from, to);
  }
  const auto clear = [&](double s) {
    return std::none_of(near.begin(), near.end(), [&](const auto& n) { return n.first < s && s < n.second; });
  };
  // The intervals are open, so their ends count as clear. The candidate closest to the current
  // start wins, the first one on a tie. For example, with w 0.5, at 0.5, clearance 0.05, a face
  // spanning 0.4..0.5 and start 0.25, the near interval is (0.125, 0.275) and 0.275 wins.
  std::vector<double> starts{start, lo, hi};
  for (const auto& [from, to] : near) starts.insert(starts.end(), {from, to});
  double best = start;
  bool found = false;
  for (const double s : starts) {
    if (s < lo || s > hi || !clear(s)) continue;
    if (!found || std::abs(s - start) < std::abs(best - start)) best = s;
    found = true;
  }
  // Whole-face bounds that cross (lo > hi), or no room to shift while the current start is near a
  // face, leave no candidate.
  if (!found) return false;
  // This is the inverse of ShownSpan's start: a start of 0.275 with w 0.5 gives 2 * 0.275 / 0.5 -
  // 1 = 0.1.
  if (best != start) offsetX = ClampD(2 * best / (1 - w) - 1, -1, 1);
  return true;
}
