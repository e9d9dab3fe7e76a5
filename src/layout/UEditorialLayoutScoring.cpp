#include "layout/UEditorialLayoutScoring.h"

#include "model/UTemplateLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double MatrixAt(const TDblMatrix& m, std::int32_t row, std::int32_t col) {
  if (row >= std::int32_t(m.size()) || col >= std::int32_t(m[size_t(row)].size())) return 0;
  return m[size_t(row)][size_t(col)];
}

// Exhaustive search over permutations; rows try free columns in ascending
// order and only a strictly greater sum replaces the best, so the
// lexicographically first optimum wins. Works on a dense copy of the matrix.
class TPermutationSearch {
 public:
  TPermutationSearch(std::int32_t k, const TDblMatrix& m) : FK(k), FCells(size_t(k) * size_t(k)), FCur(size_t(k)) {
    for (std::int32_t row = 0; row < k; ++row)
      for (std::int32_t col = 0; col < k; ++col) FCells[size_t(row * k + col)] = MatrixAt(m, row, col);
    for (std::int32_t i = 0; i < k; ++i) FBestPerm.push_back(i);
  }
  void Run() { Visit(0, 0.0, 0u); }
  const TIntArr& BestPerm() const { return FBestPerm; }

 private:
  void Visit(std::int32_t row, double partial, std::uint32_t usedColumns) {
    if (row == FK) {
      if (partial > FBest) {
        FBest = partial;
        FBestPerm = FCur;
      }
      return;
    }
    const double* cells = &FCells[size_t(row * FK)];
    for (std::int32_t col = 0; col < FK; ++col) {
      if (usedColumns & (1u << col)) continue;
      FCur[size_t(row)] = col;
      Visit(row + 1, partial + cells[col], usedColumns | (1u << col));
    }
  }

  std::int32_t FK;
  std::vector<double> FCells;
  TIntArr FCur;
  TIntArr FBestPerm;
  double FBest = -1;
};

void GreedyAssignment(std::int32_t k, const TDblMatrix& m, TIntArr& perm) {
  perm.assign(size_t(k), -1);
  std::vector<bool> rowTaken(size_t(k), false);
  for (std::int32_t col = 0; col < k; ++col) {
    std::int32_t bestRow = -1;
    for (std::int32_t row = 0; row < k; ++row) {
      if (rowTaken[size_t(row)]) continue;
      if (bestRow < 0 || MatrixAt(m, row, col) > MatrixAt(m, bestRow, col)) bestRow = row;
    }
    rowTaken[size_t(bestRow)] = true;
    perm[size_t(bestRow)] = col;
  }
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::int32_t a = 0; a < k; ++a) {
      for (std::int32_t b = a + 1; b < k; ++b) {
        const std::int32_t pa = perm[size_t(a)], pb = perm[size_t(b)];
        const double gain = MatrixAt(m, a, pb) + MatrixAt(m, b, pa) - (MatrixAt(m, a, pa) + MatrixAt(m, b, pb));
        if (gain > 1e-12) {
          std::swap(perm[size_t(a)], perm[size_t(b)]);
          swapped = true;
        }
      }
    }
  }
}

double InverseLinear(double slope, double excess) { return 1.0 / (1.0 + slope * excess); }

// Three-way comparison of two rectangles for C15SortSlots.
int CompareSlots(const TSynthSlotRec& a, const TSynthSlotRec& b) {
  constexpr double eps = 1e-6;
  if (std::abs(a.X - b.X) > eps) return a.X < b.X ? -1 : 1;
  if (std::abs(a.Y - b.Y) > eps) return a.Y < b.Y ? -1 : 1;
  if (std::abs(a.Width - b.Width) > eps) return a.Width < b.Width ? -1 : 1;
  if (a.Height < b.Height) return -1;
  return a.Height > b.Height ? 1 : 0;
}

// Area (in cells) of the largest rectangle under a histogram of column heights.
std::int32_t LargestRectangleUnder(const std::int32_t (&heights)[C15_VF_GRID]) {
  std::int32_t best = 0;
  std::vector<std::int32_t> stack;
  for (std::int32_t col = 0; col <= C15_VF_GRID; ++col) {
    const std::int32_t current = col < C15_VF_GRID ? heights[col] : 0;
    while (!stack.empty() && heights[stack.back()] >= current) {
      const std::int32_t height = heights[stack.back()];
      stack.pop_back();
      const std::int32_t width = stack.empty() ? col : col - (stack.back() + 1);
      if (height > 0 && width > 0) best = std::max(best, height * width);
    }
    stack.push_back(col);
  }
  return best;
}

}  // namespace

double ImportanceDelta(std::int32_t score) {
  if (score == 2) return W_STAR2_BONUS;
  if (score == 3) return W_STAR3_BONUS;
  return 0;
}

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
  const std::int32_t n = std::int32_t(slotRatios.size());
  TIntArr result;
  if (k <= 0) return result;
  if (k >= n) {
    for (std::int32_t i = 0; i < n; ++i) result.push_back(i);
    return result;
  }
  const TSetSignature photoSig = SignatureOfRatios(photoRatios.first(std::min(size_t(k), photoRatios.size())));
  std::vector<TOrientation> slotClass;
  for (double r : slotRatios) slotClass.push_back(OrientationOfRatio(r));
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
      switch (slotClass[size_t(j)]) {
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
    std::int32_t i = k - 1;
    while (i >= 0 && combo[size_t(i)] == n - k + i) --i;
    if (i < 0) break;
    ++combo[size_t(i)];
    for (std::int32_t j = i + 1; j < k; ++j) combo[size_t(j)] = combo[size_t(j - 1)] + 1;
  }
  return result;
}

void BestAssignment(std::int32_t k, const TDblMatrix& m, TIntArr& perm, double& sum) {
  perm.clear();
  sum = 0;
  if (k <= 0) return;
  if (k <= MAX_PERM_SLOTS) {
    TPermutationSearch search(k, m);
    search.Run();
    perm = search.BestPerm();
  } else {
    GreedyAssignment(k, m, perm);
  }
  for (std::int32_t p = 0; p < k; ++p) sum += MatrixAt(m, p, perm[size_t(p)]);
}

double C15DensityFactor(std::int32_t slotCount, std::int32_t k, std::int32_t remaining, std::int32_t spreadsAfter,
                        std::int32_t maxSlotCount, std::int32_t desired) {
  const std::int64_t diff = std::llabs(std::int64_t(slotCount) - desired);
  const auto tolerance = [&] { return InverseLinear(W_TEMPLATE_FIT, double(std::max<std::int64_t>(0, diff - DensityTol))); };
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
  const std::int64_t remAfter = std::int64_t(remaining) - k;
  if (spreadsAfter <= 0) return remAfter <= 0 ? 1.0 : InverseLinear(0.6, double(remAfter));
  if (remAfter < 0) return 0.3;
  const double futD = double(remAfter) / double(spreadsAfter);
  const double over = futD - desired;
  const double under = double(desired) - k;
  double value = 1.0;
  if (over > DensityTol)
    value = InverseLinear(W_TEMPLATE_FIT, over - DensityTol);
  else if (under > DensityTol)
    value = InverseLinear(W_TEMPLATE_FIT, under - DensityTol);
  if (futD > maxSlotCount) value = std::min(value, 0.2);
  return value;
}

double C15SlotSizeFactor(const TSynthSlotArr& rects, double spreadWidthCm, double spreadHeightCm,
                         const TSlotSizeGuardConfig& cfg) {
  if (rects.empty() || spreadWidthCm <= 0 || spreadHeightCm <= 0) return 1.0;
  std::vector<double> edges;
  for (const TSynthSlotRec& r : rects) edges.push_back(std::max(r.Width * spreadWidthCm, r.Height * spreadHeightCm));
  std::sort(edges.begin(), edges.end());
  const double p20 = edges[size_t(double(edges.size() - 1) * 0.2)];
  double f;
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

void C15VisualStats(const TSynthSlotArr& rects, double& largestEmpty, double& areaCV, double& dominantShare,
                    double& skew) {
  largestEmpty = areaCV = dominantShare = skew = 0;
  if (rects.empty()) return;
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

  std::int32_t heights[C15_VF_GRID] = {};
  std::int32_t bestCells = 0;
  for (std::int32_t gy = 0; gy < C15_VF_GRID; ++gy) {
    const double cy = (gy + 0.5) / C15_VF_GRID;
    for (std::int32_t gx = 0; gx < C15_VF_GRID; ++gx) {
      const double cx = (gx + 0.5) / C15_VF_GRID;
      const bool covered = std::any_of(rects.begin(), rects.end(), [&](const TSynthSlotRec& r) {
        return cx >= r.X && cx <= r.X + r.Width && cy >= r.Y && cy <= r.Y + r.Height;
      });
      heights[gx] = covered ? 0 : heights[gx] + 1;
    }
    bestCells = std::max(bestCells, LargestRectangleUnder(heights));
  }
  largestEmpty = bestCells * (1.0 / (C15_VF_GRID * C15_VF_GRID));
}

double C15VisualFillFactor(const TSynthSlotArr& rects, const TVisualFillConfig& cfg, QString& diagnostic) {
  double largestEmpty, cv, dom, skew;
  C15VisualStats(rects, largestEmpty, cv, dom, skew);
  const double severity =
      cfg.EmptyHi <= cfg.EmptyLo ? 0.0 : C15Clamp01((largestEmpty - cfg.EmptyLo) / (cfg.EmptyHi - cfg.EmptyLo));
  const double uniform = cfg.CVHi <= 0 ? 0.0 : C15Clamp01((cfg.CVHi - cv) / cfg.CVHi);
  const double noHero = cfg.DomHi <= 0 ? 0.0 : C15Clamp01((cfg.DomHi - dom) / cfg.DomHi);
  const double skewTerm = cfg.SkewHi <= cfg.SkewLo ? 0.0 : C15Clamp01((skew - cfg.SkewLo) / (cfg.SkewHi - cfg.SkewLo));
  const double deadBlock = std::max(skewTerm, cfg.SkewFloor) * severity * uniform * noHero;
  const double result = 1.0 - cfg.WFill * deadBlock;
  diagnostic = QString::asprintf("LE=%.3f CV=%.3f DOM=%.3f skew=%.3f | sev=%.2f unif=%.2f noHero=%.2f -> vf=%.4f",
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
    if (i < 0 || i >= tpl->PhotoCount()) continue;
    const TTemplateSlot& s = *tpl->Slots[size_t(i)];
    rects.push_back({s.X, s.Y, s.Width, s.Height});
  }
  return rects;
}

TSynthSlotArr C15SortSlots(const TSynthSlotArr& rects) {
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
