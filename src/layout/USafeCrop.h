#pragma once
// Face-safe crop: moves the centred crop of a slot's aspect so that the faces
// that matter stay inside it, and measures what the crop had to give up.
// Pure functions; coordinates are fractions of the upright photo.

#include "layout/UFaceTypes.h"

#include <cstdint>

// Rectangle helpers of the crop, kept apart from the layout geometry's own.
namespace SafeCrop {

inline double RectW(const TCropRectF& r) { return r.R - r.L; }
inline double RectH(const TCropRectF& r) { return r.B - r.T; }
inline double RectCenterX(const TCropRectF& r) { return (r.L + r.R) * 0.5; }
inline double RectCenterY(const TCropRectF& r) { return (r.T + r.B) * 0.5; }
inline double ClampD(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline TCropRectF MakeRect(double l, double t, double r, double b) { return TCropRectF{l, t, r, b}; }

// Every edge clamped to 0..1, then R raised to L and B raised to T when smaller.
TCropRectF ClampRect(const TCropRectF& r);
TCropRectF RectUnion(const TCropRectF& a, const TCropRectF& b);
// Containment with a tolerance of 1e-6 on every edge.
bool RectContains(const TCropRectF& outer, const TCropRectF& inner);

}  // namespace SafeCrop

TSafeCropConfig DefaultSafeCropConfig();

// The largest centred rectangle of the target aspect; the whole image for
// degenerate sizes or a target aspect <= 0.
TCropRectF BaselineCrop(std::int32_t imageW, std::int32_t imageH, double targetAspect);

// The face box grown by the safe margins, clamped to the image.
TCropRectF FaceSafeBounds(const TFaceInfo& face, const TSafeCropConfig& config);

// Chooses the crop. Faces with a non-finite value are dropped before anything
// else; evaluation indices then count the remaining faces.
TSafeCropResult ComputeSafeCropEx(const TSafeCropRequest& request, const TSafeCropConfig& config,
                                  TFaceEvalArray& evaluations);

// Quality of a crop: face protection, kept area and centre stability, less a
// severity penalty (at most 1.0 with the default weights).
double CropScore(const TCropRectF& crop, const TSafeCropRequest& request, const TFaceEvalArray& evaluations,
                 const TSafeCropConfig& config);
