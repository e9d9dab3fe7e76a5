#include "layout/UFaceAssign.h"

#include "layout/USafeCrop.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

using SafeCrop::ClampD;
using SafeCrop::RectCenterX;
using SafeCrop::RectCenterY;
using SafeCrop::RectH;
using SafeCrop::RectW;

TFaceAssignConfig DefaultFaceAssignConfig() { return TFaceAssignConfig{}; }

double BboxKept(const TCropRectF& bb, const TCropRectF& crop) {
  const double area = RectW(bb) * RectH(bb);
  if (area <= 1e-9) return 1;
  const double ow = std::min(bb.R, crop.R) - std::max(bb.L, crop.L);
  const double oh = std::min(bb.B, crop.B) - std::max(bb.T, crop.T);
  if (!(ow > 0) || !(oh > 0)) return 0;
  return ow * oh / area;
}

double FaceAssignFactor(const TPhotoFaceInfo& photo, double slotAspect, const TFaceAssignConfig& config,
                        TSafeCropResult& crop, QString& explanation) {
  crop = TSafeCropResult{};
  explanation.clear();
  if (photo.Faces.empty()) {
    explanation = QStringLiteral("sem faces -> 1.00");
    return 1;
  }

  TSafeCropRequest request;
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
    if (kept >= 0.99) continue;
    if (e.Importance == fimPrimary) {
      ++primHurt;
      f *= kept <= 0.02 ? config.PenPrimaryLost : config.PenPrimaryPartial + (1 - config.PenPrimaryPartial) * kept;
    } else {
      ++secHurt;
      f *= kept <= 0.02 ? config.PenSecondaryLost
                        : config.PenSecondaryPartial + (1 - config.PenSecondaryPartial) * kept;
    }
  }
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
  if (orientation != 0 && orientation != 1) return false;

  const TCropRectF raw = ExifCropOrientedToRaw(crop, 1);
  const double sA = ExifRawRatio(photoOrientedRatio, 1);
  const double dA = slotAspect;
  const double cw = RectW(raw), ch = RectH(raw);
  if (!(cw > 1e-4) || !(ch > 1e-4)) return false;
  if (!(sA > 0) || !(dA > 0)) return false;

  const double baseW = sA >= dA ? dA / sA : 1;
  zoom = std::max(1.0, baseW / std::max(cw, 1e-6));
  const double cx = RectCenterX(raw), cy = RectCenterY(raw);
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
  FaceAssignFactor(photo, slotAspect, config, crop, explanation);
  // The faces and the ratio are of the upright photo, which is what a slot
  // shows: the crop needs no further turn.
  return !crop.FallbackUsed &&
         SafeCropToSlotOffset(crop.CropNorm, photo.OrientedRatio, slotAspect, 1, zoom, offsetX, offsetY);
}
