/*
 * Scores spread layouts from their slot rectangles, which are fractions of the spread that the
 * callers scale by its width and height in cm. Slots are picked by orientation-signature distance,
 * then by prominence. Each photo in a frame gets a print penalty from its kept share and its
 * faces, and a layout's faults are packed into one integer hurt key. The rest are density,
 * slot-size and visual-fill factors near 1, and a geometry distance taken over canonically sorted
 * rectangles.
 */
#include "layout/UEditorialLayoutScoring.h"

#include "model/UTemplateLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

double InverseLinear(double slope, double excess) { return 1.0 / (1.0 + slope * excess); }

// Three-way comparison of two rectangles for C15SortSlots.
int CompareSlots(const TSynthSlotRec& a, const TSynthSlotRec& b) {
  // X, Y and Width are equal within eps and fall through to the next key; Height alone is compared
  // exactly.
  constexpr double eps = 1e-6;
  if (std::abs(a.X - b.X) > eps) return a.X < b.X ? -1 : 1;
  if (std::abs(a.Y - b.Y) > eps) return a.Y < b.Y ? -1 : 1;
  if (std::abs(a.Width - b.Width) > eps) return a.Width < b.Width ? -1 : 1;
  if (a.Height < b.Height) return -1;
  return a.Height > b.Height ? 1 : 0;
}

// Area (in cells) of the largest rectangle under a histogram of column heights.
std::int32_t LargestRectangleUnder(const std::int32_t (&heights)[C15_VF_GRID]) {
  // Stack of column indices with non-decreasing heights; the extra column of height 0 at
  // C15_VF_GRID empties it. Heights {2,1,2} give 2 when column 1 pops column 0, then 3 (height 1
  // over all three columns) at the sentinel.
  std::int32_t best = 0;
  std::int32_t stack[C15_VF_GRID + 1];
  std::int32_t top = 0;  // entries in stack
  for (std::int32_t col = 0; col <= C15_VF_GRID; ++col) {
    const std::int32_t current = col < C15_VF_GRID ? heights[col] : 0;
    while (top > 0 && heights[stack[top - 1]] >= current) {
      const std::int32_t height = heights[stack[--top]];
      // An empty stack after the pop means no lower bar lies to the left, so the bar reaches back
      // to column 0.
      const std::int32_t width = top == 0 ? col : col - (stack[top - 1] + 1);
      if (height > 0 && width > 0) best = std::max(best, height * width);
    }
    stack[top++] = col;
  }
  return best;
}

}  // namespace

double ImportanceDelta(std::int32_t score) {
  if (score == 2) return W_STAR2_BONUS;
  if (score == 3) return W_STAR3_BONUS;
  return 0;
}

// Any score but 2 or 3 gives exactly 1. Otherwise fit 0.5 and prominence 1 (area equal to the
// mean) are neutral, and the result never drops below EDITORIAL_FACTOR_FLOOR.
double EditorialFactor(std::int32_t score, double prominence, double fit) {
  const double f = 1.0 + ImportanceDelta(score) * W_ALIGN *
                             (W_GEOM_ALIGN * (2.0 * fit - 1.0) + W_PROM_ALIGN * (prominence - 1.0));
  return f < EDITORIAL_FACTOR_FLOOR ? EDITORIAL_FACTOR_FLOOR : f;
}

TSetSignature TemplateSignature(const TAlbumTemplate* tpl, double spreadWidthCm, double spreadHeightCm) {
  if (!tpl) return {};
  std::vector<double> ratios;
  for (const auto& slot : tpl->Slots)
    ratios.push_back(SlotAspectRatio(slot->Width, slot->Height, spreadWidthCm, spreadHeightCm));
  return SignatureOfRatios(ratios);
}

TIntArr SelectBestSlotsForPhotos(std::span<const double> photoRatios, std::span<const double> slotRatios,
                                 std::span<const double> slotProminences, std::int32_t k) {
  TIntArr result;
  if (k <= 0) return result;
  // Only the first k photo ratios form the signature, or all of them when there are fewer than k.
  const TSetSignature photoSig = SignatureOfRatios(photoRatios.first(std::min(size_t(k), photoRatios.size())));
  std::vector<TOrientation> slotClasses;
  for (double r : slotRatios) slotClasses.push_back(OrientationOfRatio(r));
  SelectBestSlotsForSignature(photoSig, slotClasses, slotProminences, k, result);
  return result;
}

// Tries all C(n,k) slot sets. The lowest signature distance wins, then the larger summed
// prominence; on a full tie the first set in lexicographic order stays, because the area test is
// strict. A slot with no prominence entry counts 0.
void SelectBestSlotsForSignature(const TSetSignature& photoSig, std::span<const TOrientation> slotClasses,
                                 std::span<const double> slotProminences, std::int32_t k, TIntArr& result) {
  const std::int32_t n = std::int32_t(slotClasses.size());
  result.clear();
  if (k <= 0) return;
  if (k >= n) {
    for (std::int32_t i = 0; i < n; ++i) result.push_back(i);
    return;
  }
  auto prominence = [&](std::int32_t j) { return size_t(j) < slotProminences.size() ? slotProminences[size_t(j)] : 0.0; };

  // Visit every k-combination in lexicographic order.
  TIntArr combo(static_cast<size_t>(k));
  for (std::int32_t i = 0; i < k; ++i) combo[size_t(i)] = i;
  std::int32_t bestDist = 0;
  double bestArea = 0;
  bool haveBest = false;
  while (true) {
    TSetSignature sig;
    double area = 0;
    for (std::int32_t j : combo) {
      switch (slotClasses[size_t(j)]) {
        case goLandscape: ++sig.H; break;
        case goPortrait: ++sig.V; break;
        case goSquare: ++sig.Q; break;
      }
      area += prominence(j);
    }
    const std::int32_t dist = SignatureDistance(photoSig, sig);
    if (!haveBest || dist < bestDist || (dist == bestDist && area > bestArea)) {
      haveBest = true;
      bestDist = dist;
      bestArea = area;
      result = combo;
    }
    // Next combination: the rightmost position below its maximum n-k+i is raised and the ones
    // after it follow consecutively. For n=4, k=2 the order is
    // {0,1},{0,2},{0,3},{1,2},{1,3},{2,3}.
    std::int32_t i = k - 1;
    while (i >= 0 && combo[size_t(i)] == n - k + i) --i;
    if (i < 0) break;
    ++combo[size_t(i)];
    for (std::int32_t j = i + 1; j < k; ++j) combo[size_t(j)] = combo[size_t(j - 1)] + 1;
  }
}

// Share of the photo left after cropping to the frame's aspect; a 1.5 photo in a 1.0 frame keeps
// 0.667. A non-positive or NaN input gives 1, because the negated test also catches NaN.
double KeptShare(double photoRatio, double frameAspect) {
  if (!(photoRatio > 0 && frameAspect > 0)) return 1;
  return std::min(photoRatio, frameAspect) / std::max(photoRatio, frameAspect);
}

// Percentage points below PHOTO_KEPT_FLOOR, rounded up, at least 1: 4.5 points under gives 5 and
// exactly 3 under gives 3. A share at or above the floor, or NaN, gives 0.
std::int32_t StripDepth(double kept) {
  if (!(kept < PHOTO_KEPT_FLOOR)) return 0;
  // A whole number of points, less a rounding error, stays that number.
  return std::max(std::int32_t(1), std::int32_t(std::ceil((PHOTO_KEPT_FLOOR - kept) * 100 - 1e-9)));
}

// Face boxes are merged into one clamped bounding box in photo-normalised units. The frame shows
// frameAspect/photoRatio of the width of a wider photo, or the inverse share of the height of a
// taller one. Only the box's extent is compared, never its position.
bool FacesFitFrame(const TFaceInfoArray& faces, double photoRatio, double frameAspect) {
  if (faces.empty() || !(photoRatio > 0 && frameAspect > 0)) return true;
  double left = 1, top = 1, right = 0, bottom = 0;
  for (const TFaceInfo& f : faces) {
    left = std::min(left, std::clamp(f.X, 0.0, 1.0));
    top = std::min(top, std::clamp(f.Y, 0.0, 1.0));
    right = std::max(right, std::clamp(f.X + f.W, 0.0, 1.0));
    bottom = std::max(bottom, std::clamp(f.Y + f.H, 0.0, 1.0));
  }
  const double shownW = std::min(1.0, frameAspect / photoRatio);
  const double shownH = std::min(1.0, photoRatio / frameAspect);
  return right - left <= shownW + 1e-9 && bottom - top <= shownH + 1e-9;
}

// The penalties add independently. A face on the fold costs the face penalty even when the faces
// fit, and null faces never cost it.
std::int32_t PrintPenalty(double photoRatio, const TFaceInfoArray* faces, double frameAspect, bool facesOnFold) {
  const double kept = KeptShare(photoRatio, frameAspect);
  const bool panorama = IsPanoramaRatio(photoRatio);
  std::int32_t penalty = 0;
  if (panorama && IsUprightSlot(frameAspect)) penalty += PENALTY_PANORAMA_UPRIGHT;
  penalty += PENALTY_STRIP * StripDepth(kept);
  if (panorama && kept < PANORAMA_KEPT_FLOOR) penalty += PENALTY_PANORAMA_CUT;
  if (faces && (facesOnFold || !FacesFitFrame(*faces, photoRatio, frameAspect))) penalty += PENALTY_FACES_CUT;
  return penalty;
}

// Coverage in spread fractions (1 is the whole spread); overlapping frames count twice and
// negative sides count 0.
double FramesCoverage(const TSynthSlotArr& frames) {
  double covered = 0;
  for (const TSynthSlotRec& r : frames) covered += std::max(r.Width, 0.0) * std::max(r.Height, 0.0);
  return covered;
}

TLayoutFaults LayoutFaults(const TSynthSlotArr& filled, std::int32_t emptyFrames, double spreadWidthCm,
                           double spreadHeightCm) {
  TLayoutFaults faults;
  faults.EmptyFrames = std::max(emptyFrames, std::int32_t(0));
  // The floor is a share of the spread width, and it applies to the shorter side in cm of each
  // frame.
  const double floorCm = FRAME_SIDE_FLOOR * spreadWidthCm;
  for (const TSynthSlotRec& r : filled)
    faults.SmallFrames += std::min(r.Width * spreadWidthCm, r.Height * spreadHeightCm) < floorCm - 1e-9;
  // Coverage is judged only when a frame is filled; a single photo has its own floor.
  if (!filled.empty())
    faults.LowCoverage = FramesCoverage(filled) < (filled.size() == 1 ? COVER_FLOOR_ONE_PHOTO : COVER_FLOOR);
  return faults;
}

// Packs the faults into one comparable key: photos above bit 20, low coverage at bit 19, empty
// frames in bits 10–18 and small frames in bits 0–9. The clamps keep a field from spilling into
// the next. For 3 photos, low coverage, 2 empty and 1 small frame the key is 3145728+524288+2048+1
// = 3672065.
std::int64_t CandidateHurt(std::int32_t photos, const TLayoutFaults& layout) {
  const auto count = [](std::int32_t n, std::int32_t most) {
    return std::int64_t(std::clamp(n, std::int32_t(0), most));
  };
  return (std::int64_t(std::max(photos, std::int32_t(0))) << 20) + (std::int64_t(layout.LowCoverage) << 19) +
         (count(layout.EmptyFrames, 511) << 10) + count(layout.SmallFrames, 1023);
}

double C15DensityFactor(std::int32_t slotCount, std::int32_t k, std::int32_t remaining, std::int32_t spreadsAfter,
                        std::int32_t maxSlotCount, std::int32_t desired) {
  const std::int64_t diff = std::llabs(std::int64_t(slotCount) - desired);
  // Ignores the first DensityTol slots of mismatch; 6 slots against a desired 4 with tolerance 1
  // leaves an excess of 1.
  const auto tolerance = [&] { return InverseLinear(W_TEMPLATE_FIT, double(std::max<std::int64_t>(0, diff - DensityTol))); };
  // Any unknown policy value scores like dpCurrent, using the whole mismatch.
  switch (DensityPolicy) {
    case dpTolerance: return tolerance();
    case dpLookAhead: return C15DensityLookAhead(k, remaining, spreadsAfter, maxSlotCount, desired);
    case dpBoth: return std::min(tolerance(), C15DensityLookAhead(k, remaining, spreadsAfter, maxSlotCount, desired));
    case dpCurrent:
    default: return InverseLinear(W_TEMPLATE_FIT, double(diff));
  }
}

double C15DensityLookAhead(std::int32_t k, std::int32_t remaining, std::int32_t spreadsAfter,
                           std::int32_t maxSlotCount, std::int32_t desired) {
  // remAfter is the number of photos still unplaced after this spread takes k.
  const std::int64_t remAfter = std::int64_t(remaining) - k;
  // On the last spread, leftovers cost with slope 0.6: 2 unplaced photos give 0.455.
  if (spreadsAfter <= 0) return remAfter <= 0 ? 1.0 : InverseLinear(0.6, double(remAfter));
  // Taking more photos than remain gets a flat 0.3.
  if (remAfter < 0) return 0.3;
  // futD is the mean number of photos per later spread: 16 left over 4 spreads gives 4. Overshoot
  // against desired is checked first, so this spread's shortfall counts only when the future load
  // is within tolerance.
  const double futD = double(remAfter) / double(spreadsAfter);
  const double over = futD - desired;
  const double under = double(desired) - k;
  double value = 1.0;
  if (over > DensityTol)
    value = InverseLinear(W_TEMPLATE_FIT, over - DensityTol);
  else if (under > DensityTol)
    value = InverseLinear(W_TEMPLATE_FIT, under - DensityTol);
  // Later spreads would need more frames than any layout has, so the value is capped at 0.2.
  if (futD > maxSlotCount) value = std::min(value, 0.2);
  return value;
}

double C15SlotSizeFactor(const TSynthSlotArr& rects, double spreadWidthCm, double spreadHeightCm,
                         const TSlotSizeGuardConfig& cfg) {
  if (rects.empty() || spreadWidthCm <= 0 || spreadHeightCm <= 0) return 1.0;
  std::vector<double> edges;
  for (const TSynthSlotRec& r : rects) edges.push_back(std::max(r.Width * spreadWidthCm, r.Height * spreadHeightCm));
  std::sort(edges.begin(), edges.end());
  // The 20th-percentile longer edge in cm at index floor((n-1)·0.2); with 6 frames that is the
  // second smallest.
  const double p20 = edges[size_t(double(edges.size() - 1) * 0.2)];
  double f;
  // Piecewise linear: 1 from LC up, MidVal at Lmid, Floor at LFloor and Floor below that. A
  // negative result is clamped to 0.
  if (p20 >= cfg.LC)
    f = 1.0;
  else if (p20 >= cfg.Lmid)
    f = 1.0 - (1.0 - cfg.MidVal) * (cfg.LC - p20) / (cfg.LC - cfg.Lmid);
  else if (p20 >= cfg.LFloor)
    f = cfg.MidVal - (cfg.MidVal - cfg.Floor) * (cfg.Lmid - p20) / (cfg.Lmid - cfg.LFloor);
  else
    f = cfg.Floor;
  return f < 0 ? 0.0 : f;
}

namespace {

// The statistics of C15VisualStats without the grid; rects not empty.
void ShapeStats(const TSynthSlotArr& rects, double& areaCV, double& dominantShare, double& skew) {
  areaCV = dominantShare = skew = 0;
  const double n = double(rects.size());

  double sumA = 0, momentX = 0, momentY = 0, maxA = 0;
  for (const TSynthSlotRec& r : rects) {
    const double a = r.Width * r.Height;
    sumA += a;
    momentX += a * (r.X + r.Width / 2);
    momentY += a * (r.Y + r.Height / 2);
    if (a > maxA) maxA = a;
  }
  double comX = 0.5, comY = 0.5;
  if (sumA > 1e-9) {
    comX = momentX / sumA;
    comY = momentY / sumA;
  }
  skew = std::max(2 * std::abs(comX - 0.5), 2 * std::abs(comY - 0.5));

  const double mean = sumA / n;
  if (mean > 1e-9) {
    double squares = 0;
    for (const TSynthSlotRec& r : rects) {
      const double d = r.Width * r.Height - mean;
      squares += d * d;
    }
    areaCV = std::sqrt(squares / n) / mean;
    dominantShare = maxA / sumA;
  }
}

// Largest empty block of the 32 x 32 grid, as a fraction of the spread.
double LargestEmptyBlock(const TSynthSlotArr& rects) {
  // A cell is covered when its centre lies in a rectangle: each rectangle's
  // columns as a bit mask, OR-ed over the rectangles crossing a row.
  static_assert(C15_VF_GRID <= 32);
  double centres[C15_VF_GRID];
  for (std::int32_t g = 0; g < C15_VF_GRID; ++g) centres[g] = (g + 0.5) / C15_VF_GRID;
  std::vector<std::uint32_t> columns(rects.size(), 0);
  for (size_t i = 0; i < rects.size(); ++i)
    for (std::int32_t gx = 0; gx < C15_VF_GRID; ++gx)
      if (centres[gx] >= rects[i].X && centres[gx] <= rects[i].X + rects[i].Width) columns[i] |= 1u << gx;
  std::int32_t heights[C15_VF_GRID] = {};
  std::int32_t bestCells = 0;
  for (std::int32_t gy = 0; gy < C15_VF_GRID; ++gy) {
    const double cy = centres[gy];
    std::uint32_t covered = 0;
    for (size_t i = 0; i < rects.size(); ++i)
      if (cy >= rects[i].Y && cy <= rects[i].Y + rects[i].Height) covered |= columns[i];
    // Each column height is its run of uncovered rows ending at this row, so the histogram's
    // largest rectangle is the largest all-empty block ending here.
    for (std::int32_t gx = 0; gx < C15_VF_GRID; ++gx) heights[gx] = (covered >> gx) & 1u ? 0 : heights[gx] + 1;
    bestCells = std::max(bestCells, LargestRectangleUnder(heights));
  }
  return bestCells * (1.0 / (C15_VF_GRID * C15_VF_GRID));
}

}  // namespace

void C15VisualStats(const TSynthSlotArr& rects, double& largestEmpty, double& areaCV, double& dominantShare,
                    double& skew) {
  // With no rectangles every output stays 0.
  largestEmpty = areaCV = dominantShare = skew = 0;
  if (rects.empty()) return;
  ShapeStats(rects, areaCV, dominantShare, skew);
  largestEmpty = LargestEmptyBlock(rects);
}

double C15VisualFillFactor(const TSynthSlotArr& rects, const TVisualFillConfig& cfg, QString* diagnostic) {
  double largestEmpty = 0, cv = 0, dom = 0, skew = 0;
  if (!rects.empty()) ShapeStats(rects, cv, dom, skew);
  // uniform is 1 when all areas are equal and 0 once the CV reaches CVHi; noHero falls the same
  // way as one slot's share of the area nears DomHi. A non-positive threshold makes the term 0 and
  // the factor 1.
  const double uniform = cfg.CVHi <= 0 ? 0.0 : C15Clamp01((cfg.CVHi - cv) / cfg.CVHi);
  const double noHero = cfg.DomHi <= 0 ? 0.0 : C15Clamp01((cfg.DomHi - dom) / cfg.DomHi);
  // The empty block weighs only in a uniform layout without a hero: else the
  // penalty is 0 whatever the grid says, and the grid is the costly part.
  if (!rects.empty() && (diagnostic || (uniform != 0 && noHero != 0))) largestEmpty = LargestEmptyBlock(rects);
  // These ramps give 0 when the thresholds are inverted or equal, so the dead-block penalty then
  // vanishes.
  const double severity =
      cfg.EmptyHi <= cfg.EmptyLo ? 0.0 : C15Clamp01((largestEmpty - cfg.EmptyLo) / (cfg.EmptyHi - cfg.EmptyLo));
  const double skewTerm = cfg.SkewHi <= cfg.SkewLo ? 0.0 : C15Clamp01((skew - cfg.SkewLo) / (cfg.SkewHi - cfg.SkewLo));
  // SkewFloor keeps a centred empty block penalised even when skew is 0.
  const double deadBlock = std::max(skewTerm, cfg.SkewFloor) * severity * uniform * noHero;
  const double result = 1.0 - cfg.WFill * deadBlock;
  if (diagnostic)
    *diagnostic = QString::asprintf("LE=%.3f CV=%.3f DOM=%.3f skew=%.3f | sev=%.2f unif=%.2f noHero=%.2f -> vf=%.4f",
                                    largestEmpty, cv, dom, skew, severity, uniform, noHero, result);
  return result;
}

double C15Clamp01(double v) {
  if (v < 0) return 0;
  if (v > 1) return 1;
  return v;
}

TSynthSlotArr C15FilledRects(const TAlbumTemplate* tpl, const TIntArr& indices) {
  TSynthSlotArr rects;
  if (!tpl) return rects;
  for (std::int32_t i : indices) {
    // Indices outside 0..PhotoCount()-1 are skipped, and the kept rectangles follow the order of
    // the indices.
    if (i < 0 || i >= tpl->PhotoCount()) continue;
    const TTemplateSlot& s = *tpl->Slots[size_t(i)];
    rects.push_back({s.X, s.Y, s.Width, s.Height});
  }
  return rects;
}

TSynthSlotArr C15SortSlots(const TSynthSlotArr& rects) {
  // A stable insertion sort gives the slots a canonical order, so that geometry distance ignores
  // the order in which slots are listed.
  TSynthSlotArr sorted = rects;
  for (size_t i = 1; i < sorted.size(); ++i) {
    const TSynthSlotRec item = sorted[i];
    size_t j = i;
    while (j > 0 && CompareSlots(sorted[j - 1], item) > 0) {
      sorted[j] = sorted[j - 1];
      --j;
    }
    sorted[j] = item;
  }
  return sorted;
}

// Sums the L1 differences of the paired sorted rectangles and adds 0.6 for each unmatched slot: 3
// slots against 2 adds 0.6.
double C15GeomDistance(const TSynthSlotArr& a, const TSynthSlotArr& b) {
  const TSynthSlotArr sa = C15SortSlots(a), sb = C15SortSlots(b);
  const size_t common = std::min(sa.size(), sb.size());
  double d = 0;
  for (size_t i = 0; i < common; ++i)
    d += std::abs(sa[i].X - sb[i].X) + std::abs(sa[i].Y - sb[i].Y) + std::abs(sa[i].Width - sb[i].Width) +
         std::abs(sa[i].Height - sb[i].Height);
  const double extra = double(sa.size() > sb.size() ? sa.size() - sb.size() : sb.size() - sa.size());
  return d + 0.6 * extra;
}
