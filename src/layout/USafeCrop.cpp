/*
 * Chooses a crop of a given aspect, in image coordinates normalised to 0..1, that keeps the
 * important faces inside. ComputeSafeCropEx starts from the centred BaselineCrop, drops faces with
 * non-finite values, scores each face on confidence, size, nearness to others and centrality,
 * joins nearby faces with a union-find, and ranks faces as primary, secondary or weak. The unions
 * of the protected faces' boxes and safe bounds steer PlaceAxis on each axis, the crop is slid
 * back into the image, and CropScore rates the result by face protection, framing, centring and
 * area lost. The per-face evaluations go back to the caller through evals.
 */
#include "layout/USafeCrop.h"

#include <algorithm>
#include <cmath>

using namespace SafeCrop;

namespace SafeCrop {

// An inverted rectangle collapses to zero width or height at its left or top edge: L = 0.7, R =
// 0.4 gives R = 0.7.
TCropRectF ClampRect(const TCropRectF& r) {
  TCropRectF c{ClampD(r.L, 0, 1), ClampD(r.T, 0, 1), ClampD(r.R, 0, 1), ClampD(r.B, 0, 1)};
  if (c.R < c.L) c.R = c.L;
  if (c.B < c.T) c.B = c.T;
  return c;
}

TCropRectF RectUnion(const TCropRectF& a, const TCropRectF& b) {
  return TCropRectF{std::min(a.L, b.L), std::min(a.T, b.T), std::max(a.R, b.R), std::max(a.B, b.B)};
}

// The 1e-6 slack lets edges that are equal up to rounding count as contained.
bool RectContains(const TCropRectF& outer, const TCropRectF& inner) {
  return outer.L - 1e-6 <= inner.L && outer.T - 1e-6 <= inner.T && inner.R <= outer.R + 1e-6 &&
         inner.B <= outer.B + 1e-6;
}

}  // namespace SafeCrop

namespace {

double Area(const TCropRectF& r) { return RectW(r) * RectH(r); }

double CentreDistance(const TCropRectF& a, const TCropRectF& b) {
  const double dx = RectCenterX(a) - RectCenterX(b), dy = RectCenterY(a) - RectCenterY(b);
  return std::sqrt(dx * dx + dy * dy);
}

// One non-finite value in the box, the confidence or any landmark drops the whole face.
bool FaceIsFinite(const TFaceInfo& f) {
  if (!std::isfinite(f.X) || !std::isfinite(f.Y) || !std::isfinite(f.W) || !std::isfinite(f.H) ||
      !std::isfinite(f.Confidence))
    return false;
  for (const TFaceLandmark& lm : f.Landmarks)
    if (!std::isfinite(lm.X) || !std::isfinite(lm.Y)) return false;
  return true;
}

// Union-find whose set roots are always the smallest index of the set.
struct TFaceSets {
  std::vector<int> Parent;
  explicit TFaceSets(int n) : Parent(n) {
    for (int i = 0; i < n; ++i) Parent[i] = i;
  }
  int Root(int i) const {
    while (Parent[i] != i) i = Parent[i];
    return i;
  }
  void Unite(int a, int b) {
    const int ra = Root(a), rb = Root(b);
    if (ra == rb) return;
    // The larger root is always hung under the smaller, which keeps each set's smallest index as
    // its root; setArea below is indexed by these roots.
    if (ra < rb) Parent[rb] = ra; else Parent[ra] = rb;
  }
};

// One axis of a crop: its start and end edges, the crop's extent on it, and the
// matching edges of the baseline, the safe union S and the box union B.
struct TAxis {
  double& Start;
  double& End;
  double Extent;
  double BaselineStart;
  double SStart, SEnd;
  double BStart, BEnd;
};

// Places the crop on one axis; returns what it had to give up.
enum TAxisOutcome { aoSafe, aoMarginSacrificed, aoFacesCut };

// Start and End are references into the caller's crop, so moving them here moves the crop even
// though TAxis is passed by value. If the safe union fits in the extent, the crop shifts just
// enough to bring it inside: with a crop of [0.2, 0.8] and S of [0.1, 0.5], d = 0.1 gives [0.1,
// 0.7]. Otherwise, if the box union fits, the start goes as near the baseline start as the boxes
// and image allow. Otherwise the crop is centred on the weighted centre.
TAxisOutcome PlaceAxis(TAxis a, double weightedCentre) {
  if (a.SEnd - a.SStart <= a.Extent + 1e-9) {
    if (a.SStart < a.Start) {
      const double d = a.Start - a.SStart;
      a.Start -= d;
      a.End -= d;
    } else if (a.SEnd > a.End) {
      const double d = a.SEnd - a.End;
      a.Start += d;
      a.End += d;
    }
    return aoSafe;
  }
  if (a.BEnd - a.BStart <= a.Extent + 1e-9) {
    double lo = std::max(0.0, a.BEnd - a.Extent);
    const double hi = std::min(1 - a.Extent, a.BStart);
    // An empty range (lo > hi) is replaced by its midpoint, so the clamp below still receives
    // ordered bounds.
    if (lo > hi) lo = (lo + hi) / 2;
    a.Start = ClampD(a.BaselineStart, std::min(lo, hi), std::max(lo, hi));
    a.End = a.Start + a.Extent;
    return aoMarginSacrificed;
  }
  a.Start = weightedCentre - a.Extent / 2;
  a.End = weightedCentre + a.Extent / 2;
  return aoFacesCut;
}

// Indices in the evaluations refer to this filtered list, not to the caller's Faces.
TSafeCropRequest WithFiniteFacesOnly(const TSafeCropRequest& request) {
  TSafeCropRequest r = request;
  r.Faces.clear();
  for (const TFaceInfo& f : request.Faces)
    if (FaceIsFinite(f)) r.Faces.push_back(f);
  return r;
}

}  // namespace

TSafeCropConfig DefaultSafeCropConfig() { return TSafeCropConfig{}; }

// The largest centred crop of targetAspect: a 4000 x 3000 image (aspect 1.333) with target 1 gives
// cw = 0.75, ch = 1, so [0.125, 0, 0.875, 1]. Bad input gives the whole image.
TCropRectF BaselineCrop(std::int32_t imageW, std::int32_t imageH, double targetAspect) {
  if (imageW < 1 || imageH < 1 || !(targetAspect > 0)) return TCropRectF{0, 0, 1, 1};
  const double imgA = double(imageW) / double(imageH);
  double cw, ch;
  if (targetAspect >= imgA) {
    cw = 1;
    ch = imgA / targetAspect;
  } else {
    cw = targetAspect / imgA;
    ch = 1;
  }
  return TCropRectF{(1 - cw) * 0.5, (1 - ch) * 0.5, (1 + cw) * 0.5, (1 + ch) * 0.5};
}

TCropRectF FaceSafeBounds(const TFaceInfo& f, const TSafeCropConfig& c) {
  // Face sizes are floored at 1e-4, so a face of zero size still gets a small margin.
  const double mw = std::max(f.W, 1e-4), mh = std::max(f.H, 1e-4);
  return ClampRect(TCropRectF{f.X - c.SafeSide * mw, f.Y - c.SafeTop * mh, f.X + f.W + c.SafeSide * mw,
                              f.Y + f.H + c.SafeBottom * mh});
}

// Each non-weak face gets PenCritical when a landmark lying within one box width or height of its
// box falls outside the crop, otherwise PenBbox when the box is cut, otherwise PenSafe when only
// the safe bounds are cut. faceProt is the mean of 1 - pen, and 1 with no protected faces.
double CropScore(const TCropRectF& crop, const TSafeCropRequest& request, const TFaceEvalArray& evaluations,
                 const TSafeCropConfig& c) {
  const TCropRectF base = BaselineCrop(request.ImageW, request.ImageH, request.TargetAspect);
  const double baseArea = std::max(Area(base), 1e-6);

  double faceProt = 0;
  int nProt = 0;
  for (const TFaceEval& e : evaluations) {
    if (e.Importance == fimWeak) continue;
    ++nProt;
    double pen = 0;
    // An out-of-range index skips the landmark test, leaving only the box tests.
    if (e.Index >= 0 && e.Index < int(request.Faces.size())) {
      const TCropRectF& bb = e.Bbox;
      const double bw = RectW(bb), bh = RectH(bb);
      for (const TFaceLandmark& lm : request.Faces[e.Index].Landmarks) {
        const bool nearFace = lm.X >= bb.L - bw && lm.X <= bb.R + bw && lm.Y >= bb.T - bh && lm.Y <= bb.B + bh;
        const bool inside = crop.L <= lm.X && lm.X <= crop.R && crop.T <= lm.Y && lm.Y <= crop.B;
        if (nearFace && !inside) pen = std::max(pen, c.PenCritical);
      }
    }
    if (pen == 0) {
      if (!RectContains(crop, e.Bbox)) pen = c.PenBbox;
      else if (!RectContains(crop, e.SafeBounds)) pen = c.PenSafe;
    }
    faceProt += 1 - pen;
  }
  faceProt = nProt > 0 ? faceProt / nProt : 1;

  const double framing = ClampD(Area(crop) / baseArea, 0, 1);
  // Centring falls to 0 once the crop's centre lies 0.25 or more from the baseline's.
  const double centerStab = ClampD(1 - 4 * CentreDistance(crop, base), 0, 1);
  const double severity = ClampD(1 - Area(crop) / baseArea, 0, 1);
  return c.KProtect * faceProt + c.KFraming * framing + c.KCenter * centerStab - c.KSeverity * severity;
}

TSafeCropResult ComputeSafeCropEx(const TSafeCropRequest& original, const TSafeCropConfig& c,
                                  TFaceEvalArray& evals) {
  const TSafeCropRequest request = WithFiniteFacesOnly(original);
  const int n = int(request.Faces.size());

  TSafeCropResult res;
  const TCropRectF baseline = BaselineCrop(request.ImageW, request.ImageH, request.TargetAspect);
  res.BaselineCrop = baseline;
  res.CropNorm = baseline;
  res.AreaKept = Area(baseline);
  evals.clear();

  // Without usable faces the baseline is returned as it is, marked as a fallback and as safe.
  if (n == 0) {
    res.FallbackUsed = true;
    res.BaselineWasSafe = true;
    res.QualityScore = CropScore(baseline, request, evals, c);
    return res;
  }
  res.HasFaces = true;

  // The tallest face sets the scale, so its SizeDominance is 1.
  double maxRelH = 1e-6;
  for (const TFaceInfo& f : request.Faces) maxRelH = std::max(maxRelH, f.H);

  TFaceEvalArray ev(n);
  for (int i = 0; i < n; ++i) {
    const TFaceInfo& f = request.Faces[i];
    TFaceEval& e = ev[i];
    e.Index = i;
    e.Bbox = ClampRect(TCropRectF{f.X, f.Y, f.X + f.W, f.Y + f.H});
    e.SafeBounds = FaceSafeBounds(f, c);
    e.Confidence = f.Confidence;
    e.RelHeight = f.H;
    e.SizeDominance = e.RelHeight / maxRelH;
    const double cx = RectCenterX(e.Bbox), cy = RectCenterY(e.Bbox);
    // 1 at the image centre and 0 on an edge, by the larger axis offset: cx = 0.8, cy = 0.5 gives
    // 1 - 0.6 = 0.4.
    e.Centrality = ClampD(1 - 2 * std::max(std::fabs(cx - 0.5), std::fabs(cy - 0.5)), 0, 1);
    e.Peripheral = e.Bbox.L < c.EdgeBand || e.Bbox.T < c.EdgeBand || e.Bbox.R > 1 - c.EdgeBand ||
                   e.Bbox.B > 1 - c.EdgeBand;
  }

  for (int i = 0; i < n && n > 1; ++i) {
    double nnd = -1;
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const double d = CentreDistance(ev[i].Bbox, ev[j].Bbox);
      if (nnd < 0 || d < nnd) nnd = d;
    }
    // Distance to the nearest other face, measured in this face's heights: a neighbour two heights
    // away gives 1 / (1 + 1.2) = 0.45.
    const double aff = nnd / std::max(ev[i].RelHeight, 1e-4);
    ev[i].GroupAffinity = ClampD(1 / (1 + 0.6 * aff), 0, 1);
  }

  for (TFaceEval& e : ev) {
    // Confidence maps 0.5 to 0 and 1 to 1.
    e.Score = ClampD(c.WConf * ClampD((e.Confidence - 0.5) * 2, 0, 1) + c.WSize * e.SizeDominance +
                         c.WGroup * e.GroupAffinity + c.WCenter * e.Centrality,
                     0, 1);
  }
  if (n == 1) ev[0].Score = std::max(ev[0].Score, 0.8);

  TFaceSets sets(n);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double hi = std::max(ev[i].RelHeight, 1e-4), hj = std::max(ev[j].RelHeight, 1e-4);
      // Two faces are linked when their centres lie within LinkK times their mean height; links
      // chain through the union-find.
      if (CentreDistance(ev[i].Bbox, ev[j].Bbox) <= (hi + hj) * c.LinkK * 0.5) sets.Unite(i, j);
    }

  std::vector<double> setArea(n, 0.0);
  for (int i = 0; i < n; ++i) setArea[sets.Root(i)] += Area(ev[i].Bbox);
  int primaryRoot = sets.Root(0);
  // The set with the largest total box area is primary; a tie keeps the set found first, starting
  // from face 0.
  for (int i = 0; i < n; ++i)
    if (setArea[sets.Root(i)] > setArea[primaryRoot]) primaryRoot = sets.Root(i);
  for (int i = 0; i < n; ++i) ev[i].InPrimaryGroup = sets.Root(i) == primaryRoot;

  bool allWeak = true;
  for (TFaceEval& e : ev) {
    // A face can be weak only outside the primary group, when it is small and isolated and when
    // there are several faces.
    if (e.InPrimaryGroup && e.Score >= c.PrimaryMinScore)
      e.Importance = fimPrimary;
    else if (!e.InPrimaryGroup && e.SizeDominance < c.BigFaceKeep && e.SizeDominance < c.WeakMaxDominance &&
             e.GroupAffinity < c.WeakMaxAffinity && n > 1)
      e.Importance = fimWeak;
    else
      e.Importance = fimSecondary;
    if (e.Importance != fimWeak) allWeak = false;
  }
  if (allWeak) {
    int best = 0;
    for (int i = 1; i < n; ++i)
      if (ev[i].Score > ev[best].Score) best = i;
    ev[best].Importance = fimPrimary;
  }
  evals = ev;

  // Unions over the protected (not weak) faces.
  TCropRectF S{}, B{};
  bool anyProtected = false;
  int ignored = 0;
  double weightSum = 0, weightedX = 0, weightedY = 0;
  for (const TFaceEval& e : ev) {
    if (e.Importance == fimWeak) {
      ++ignored;
      continue;
    }
    // The unions start from the first protected face rather than the zero rectangle, which would
    // pull them toward the origin.
    S = anyProtected ? RectUnion(S, e.SafeBounds) : e.SafeBounds;
    B = anyProtected ? RectUnion(B, e.Bbox) : e.Bbox;
    anyProtected = true;
    weightSum += e.Score;
    weightedX += e.Score * RectCenterX(e.Bbox);
    weightedY += e.Score * RectCenterY(e.Bbox);
  }
  if (!anyProtected) {
    res.FallbackUsed = true;
    res.BaselineWasSafe = true;
    res.IgnoredFaceCount = ignored;
    res.QualityScore = CropScore(baseline, request, evals, c);
    return res;
  }
  // When every protected score is zero, the centre of the safe union is used.
  const double centreX = weightSum > 0 ? weightedX / weightSum : RectCenterX(S);
  const double centreY = weightSum > 0 ? weightedY / weightSum : RectCenterY(S);

  TCropRectF crop = baseline;
  if (RectContains(baseline, S)) {
    res.BaselineWasSafe = true;
  } else {
    const double cw = RectW(baseline), ch = RectH(baseline);
    // Each axis keeps the baseline's extent, so the crop's size and aspect never change, only its
    // position.
    const TAxisOutcome outcomes[2] = {
        PlaceAxis(TAxis{crop.L, crop.R, cw, baseline.L, S.L, S.R, B.L, B.R}, centreX),
        PlaceAxis(TAxis{crop.T, crop.B, ch, baseline.T, S.T, S.B, B.T, B.B}, centreY)};
    for (TAxisOutcome o : outcomes) {
      if (o == aoMarginSacrificed) res.SafeMarginSacrificed = true;
      if (o == aoFacesCut) res.PartialFaceLoss = true;
    }
  }

  // Slide back inside the image without changing the size.
  if (crop.L < 0) { crop.R -= crop.L; crop.L = 0; }
  if (crop.T < 0) { crop.B -= crop.T; crop.T = 0; }
  if (crop.R > 1) { crop.L -= crop.R - 1; crop.R = 1; }
  if (crop.B > 1) { crop.T -= crop.B - 1; crop.B = 1; }
  crop = TCropRectF{ClampD(crop.L, 0, 1), ClampD(crop.T, 0, 1), ClampD(crop.R, 0, 1), ClampD(crop.B, 0, 1)};
  res.CropNorm = crop;

  int kept = 0;
  for (const TFaceEval& e : ev) {
    if (e.Importance == fimWeak) continue;
    // A face cut after the slide also sets PartialFaceLoss, even when PlaceAxis reported the axis
    // as safe.
    if (RectContains(crop, e.Bbox)) ++kept; else res.PartialFaceLoss = true;
  }
  res.ProtectedFaceCount = kept;
  // Counts weak faces together with protected faces the final crop cuts.
  res.IgnoredFaceCount = n - kept;

  res.AreaKept = Area(crop);
  // Positive when the crop moved toward larger x or y.
  res.CenterShiftX = RectCenterX(crop) - RectCenterX(baseline);
  res.CenterShiftY = RectCenterY(crop) - RectCenterY(baseline);
  res.CenterShift = std::sqrt(res.CenterShiftX * res.CenterShiftX + res.CenterShiftY * res.CenterShiftY);
  res.QualityScore = CropScore(crop, request, evals, c);
  return res;
}
