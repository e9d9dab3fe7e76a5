#include "layout/ULayoutSynth.h"
#include "layout/UEditorialLayoutScoring.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/Rounding.h"

namespace LayoutSynth {

namespace {

struct TSynthCacheEntry {
  QString Key;
  TCachedCandsPtr Cands;
};

// Oldest first; first in, first out.
std::vector<TSynthCacheEntry>& SynthCache() {
  static std::vector<TSynthCacheEntry> cache;
  return cache;
}

// What a candidate handed out tells of its layout.
void MeasureCandidate(TWork& item, const TSetSignature& target, double sw, double sh) {
  item.Sig = SigOfRects(item.Rects, sw, sh);
  item.Dist = SignatureDistance(target, item.Sig);
  item.Occ = Occupancy(item.Rects);
  item.Qual = VisualQualityScore(item.Rects, sw, sh);
  item.Tier = TierOf(item.Rects, item.Dist, item.Qual, sw, sh, item.TierWhy);
}

// That and what the ranking orders by.
void MeasureWork(TWork& item, const TSetSignature& target, double sw, double sh) {
  MeasureCandidate(item, target, sw, sh);
  item.Sym = IsSymH(item.Rects);
  item.Guides = GuideCount(item.Rects);
  item.Key = GeoKey(item.Rects);
  item.FamRank = FamilyRank(item.Family);
  item.SW = sw;
  item.SH = sh;
}

}  // namespace

// Keeps the first item of every geometry (the earliest family and variant).
TWorkArr WithoutRepeatedGeometry(TWorkArr&& work) {
  TWorkArr unique;
  for (TWork& item : work) {
    const bool seen = std::any_of(unique.begin(), unique.end(),
                                  [&item](const TWork& u) { return u.Key == item.Key; });
    if (!seen) unique.push_back(std::move(item));
  }
  return unique;
}

// Stable insertion sort by WorkWorseThan.
void SortWorkByRank(TWorkArr& items) {
  for (std::size_t i = 1; i < items.size(); ++i) {
    TWork moving = std::move(items[i]);
    std::size_t j = i;
    while (j > 0 && WorkWorseThan(items[j - 1], moving)) {
      items[j] = std::move(items[j - 1]);
      --j;
    }
    items[j] = std::move(moving);
  }
}

// Keeps the second and third places from repeating the family before them when
// an equally close layout of another family is nearly as good.
void VaryFamiliesAtHead(TWorkArr& items) {
  for (std::size_t pos = 1; pos <= 2 && pos < items.size(); ++pos) {
    if (items[pos].Family != items[pos - 1].Family) continue;
    for (std::size_t k = pos + 1; k < items.size(); ++k) {
      if (items[k].Family != items[pos - 1].Family && items[k].Dist == items[0].Dist &&
          items[k].Qual >= items[pos].Qual - 0.06) {
        std::rotate(items.begin() + pos, items.begin() + k, items.begin() + k + 1);
        break;
      }
    }
  }
}

TCachedCandsPtr CachedRankedCands(const TSetSignature& target, double sw, double sh,
                                  const TLayoutSynthConfig& config) {
  const QString key = SynthCacheKey(target, sw, sh, config);
  auto& cache = SynthCache();
  for (const TSynthCacheEntry& entry : cache)
    if (entry.Key == key) return entry.Cands;

  auto cands = std::make_shared<const TCachedCandArr>(ComputeRankedCands(target, sw, sh, config));
  if (std::int32_t(cache.size()) >= SYNTH_CACHE_MAX) cache.erase(cache.begin());
  cache.push_back(TSynthCacheEntry{key, cands});
  return cands;
}

TCachedCandArr ComputeRankedCands(const TSetSignature& target, double sw, double sh,
                                  const TLayoutSynthConfig& config) {
  TWorkArr work;
  FamMixedColumnsRows(work, target.H, target.V, sw, sh, config);
  FamBand(work, target.H, target.V, sw, sh, config);
  FamMixedQ(work, target, sw, sh, config);
  FamGrid(work, target, sw, sh, config);
  FamHeroEdge(work, target, sw, sh, config);
  if (work.empty()) return {};

  for (TWork& item : work) MeasureWork(item, target, sw, sh);
  TWorkArr items = WithoutRepeatedGeometry(std::move(work));
  SortWorkByRank(items);
  VaryFamiliesAtHead(items);

  TCachedCandArr result;
  const std::size_t keep = std::min<std::size_t>(items.size(), MaxSynthCandidates);
  for (std::size_t i = 0; i < keep; ++i) {
    const TWork& w = items[i];
    result.push_back(TCachedCand{w.Rects, w.Sig, w.Dist, w.Variant, w.Tier, w.Occ, w.Qual,
                                 w.Family, w.TierWhy});
  }
  return result;
}

std::int32_t TierOf(const TRectFArr& rects, std::int32_t dist, double qual, double sw, double sh,
                    QString& reason) {
  TDegeneracyInfo degeneracy;
  if (StructuralDegeneracy(rects, sw, sh, degeneracy)) {
    reason = degeneracy.Reason;
    return 2;
  }
  if (dist == 0 && qual >= 0.58) {
    reason.clear();
    return 0;
  }
  if (dist <= 2 && qual >= 0.88) {
    reason = QStringLiteral("near-miss");
    return 1;
  }
  if (dist == 0) {
    reason = QString::asprintf("LOW_QUALITY q=%.3f", qual);
    return 2;
  }
  reason = QStringLiteral("fallback");
  return 3;
}

bool WorkWorseThan(const TWork& a, const TWork& b) {
  if (a.Tier != b.Tier) return a.Tier > b.Tier;
  if (a.Dist != b.Dist) return a.Dist > b.Dist;
  const std::int64_t qa = RoundHalfEven(a.Qual * 1000);
  const std::int64_t qb = RoundHalfEven(b.Qual * 1000);
  if (qa != qb) return qa < qb;
  if (a.FamRank != b.FamRank) return a.FamRank > b.FamRank;
  if (a.Variant != b.Variant) return a.Variant > b.Variant;
  // Keys are plain ASCII, so code-unit order is byte order.
  return QString::compare(a.Key, b.Key, Qt::CaseSensitive) > 0;
}

std::int32_t FamilyRank(const QString& family) {
  static const QString ranked[] = {QStringLiteral("mixcol"), QStringLiteral("band"),
                                   QStringLiteral("mixq"), QStringLiteral("grid")};
  for (std::int32_t i = 0; i < 4; ++i)
    if (family == ranked[i]) return i;
  return 4;
}

QString GeoKey(const TRectFArr& rects) {
  // Sorted top to bottom, then left to right, in thousandths.
  struct TKeyed {
    std::int64_t row, column;
    TRectF rect;
  };
  std::vector<TKeyed> sorted;
  sorted.reserve(rects.size());
  for (const TRectF& r : rects)
    sorted.push_back(TKeyed{RoundHalfEven(r.y / 0.001), RoundHalfEven(r.x / 0.001), r});
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const TKeyed moving = sorted[i];
    std::size_t j = i;
    while (j > 0 && (sorted[j - 1].row > moving.row ||
                     (sorted[j - 1].row == moving.row && sorted[j - 1].column > moving.column))) {
      sorted[j] = sorted[j - 1];
      --j;
    }
    sorted[j] = moving;
  }
  QString key;
  for (const TKeyed& k : sorted)
    key += QString::asprintf("%.3f,%.3f,%.3f,%.3f|", k.rect.x, k.rect.y, k.rect.w, k.rect.h);
  return key;
}

QString SynthCacheKey(const TSetSignature& target, double sw, double sh,
                      const TLayoutSynthConfig& config) {
  return QString::asprintf("%d/%d/%d|%.4f/%.4f|%.4f/%.4f/%.4f", int(target.H), int(target.V),
                           int(target.Q), sw, sh, config.Margin, config.GapH, config.GapV);
}

std::unique_ptr<TAlbumTemplate> BuildTemplateFromRects(const TRectFArr& rects,
                                                       const TSetSignature& target,
                                                       const QString& family, std::int32_t variant) {
  auto tpl = std::make_unique<TAlbumTemplate>();
  const QString label = SignatureLabel(target);
  tpl->Id = QStringLiteral("synth_") + label + QLatin1Char('_') + family + QLatin1Char('_') +
            QString::asprintf("%.2d", int(variant));
  tpl->Name = QStringLiteral("sintetizado ") + label + QStringLiteral(" (") + family +
              QStringLiteral(" v") + QString::number(variant) + QLatin1Char(')');
  for (const TRectF& r : rects) tpl->AddSlot(r.x, r.y, r.w, r.h);
  return tpl;
}

void ClearSynthCache() { SynthCache().clear(); }

std::int32_t SynthCacheCount() { return std::int32_t(SynthCache().size()); }

}  // namespace LayoutSynth

TLayoutSynthConfig DefaultLayoutSynthConfig() { return TLayoutSynthConfig{0.025, 0.012, 0.015}; }

namespace {

TLayoutSynthConfig RaisedToFloors(const TLayoutSynthConfig& config) {
  TLayoutSynthConfig raised = config;
  raised.Margin = std::max(raised.Margin, LayoutSynth::MinExternalMargin);
  raised.GapH = std::max(raised.GapH, LayoutSynth::MinNeighbourGap);
  raised.GapV = std::max(raised.GapV, LayoutSynth::MinNeighbourGap);
  return raised;
}

TSynthCandidate CandidateOf(const LayoutSynth::TCachedCand& entry, const TSetSignature& target) {
  TSynthCandidate cand;
  cand.Template = LayoutSynth::BuildTemplateFromRects(entry.Rects, target, entry.Family, entry.Variant);
  cand.Signature = entry.Sig;
  cand.SignatureDistance = entry.Dist;
  cand.Occupancy = entry.Occ;
  cand.Quality = entry.Qual;
  cand.QualTier = entry.Tier;
  cand.QualTierReason = entry.TierWhy;
  cand.Family = entry.Family;
  cand.VariantIndex = entry.Variant;
  cand.SynthId = cand.Template->Id;
  return cand;
}

// Appends the layout as a candidate of the family when it is valid and no
// neighbours are closer than the least gap.
void AppendCandidate(TSynthCandidateArray& result, const LayoutSynth::TRectFArr& rects, const TSetSignature& target,
                     double sw, double sh, const char* family, std::int32_t variant) {
  LayoutSynth::TWorkArr work;
  LayoutSynth::PushWork(work, rects, QString::fromLatin1(family), variant);
  if (work.empty()) return;
  LayoutSynth::TWork& w = work.front();
  LayoutSynth::MeasureCandidate(w, target, sw, sh);
  result.push_back(
      CandidateOf(LayoutSynth::TCachedCand{w.Rects, w.Sig, w.Dist, w.Variant, w.Tier, w.Occ, w.Qual, w.Family,
                                           w.TierWhy},
                  target));
}

// Cells of the rows the band leaves look best near this aspect (cm), between
// a 3:2 landscape and a square.
constexpr double BAND_ROW_CELL_ASPECT = 1.4;

// Appends `count` cells in `rows` rows of equal height, the rows' counts
// differing by at most one (the fuller rows below).
void UnevenRowsInto(LayoutSynth::TRectFArr& layout, const LayoutSynth::TRectF& region, std::int32_t count,
                    std::int32_t rows, double gapH, double gapV) {
  const double rowH = (region.h - (rows - 1) * gapV) / rows;
  for (std::int32_t i = 0; i < rows; ++i) {
    const std::int32_t inRow = count / rows + (i >= rows - count % rows ? 1 : 0);
    LayoutSynth::GridInto(layout, LayoutSynth::MakeRect(region.x, region.y + i * (rowH + gapV), region.w, rowH), 1,
                          inRow, gapH, gapV);
  }
}

// The number of rows for `count` cells in the region whose cells come
// closest, at their worst, to BAND_ROW_CELL_ASPECT.
std::int32_t RowsForCells(const LayoutSynth::TRectF& region, std::int32_t count, double gapH, double gapV, double sw,
                          double sh) {
  std::int32_t best = 1;
  double bestOff = std::numeric_limits<double>::max();
  for (std::int32_t rows = 1; rows <= std::min(count, std::int32_t(4)); ++rows) {
    const double rowH = (region.h - (rows - 1) * gapV) / rows;
    double off = 0;
    for (const std::int32_t inRow : {count / rows, count / rows + (count % rows ? 1 : 0)}) {
      const double cellW = (region.w - (inRow - 1) * gapH) / inRow;
      off = std::max(off, std::abs(std::log(cellW * sw / (rowH * sh) / BAND_ROW_CELL_ASPECT)));
    }
    if (off < bestOff - 1e-12) {
      bestOff = off;
      best = rows;
    }
  }
  return best;
}

// `count` cells in rows chosen by RowsForCells.
void CellRowsInto(LayoutSynth::TRectFArr& layout, const LayoutSynth::TRectF& region, std::int32_t count, double gapH,
                  double gapV, double sw, double sh) {
  if (count > 0) UnevenRowsInto(layout, region, count, RowsForCells(region, count, gapH, gapV, sw, sh), gapH, gapV);
}

}  // namespace

TSynthCandidateArray PanoramaBandCandidates(const TSetSignature& target, double spreadWidthCm,
                                            double spreadHeightCm, const TLayoutSynthConfig& config) {
  using namespace LayoutSynth;
  TSynthCandidateArray result;
  const std::int32_t n = target.H + target.V + target.Q;
  if (spreadWidthCm <= 0 || spreadHeightCm <= 0 || n < 2) return result;
  const TLayoutSynthConfig c = RaisedToFloors(config);
  const double m = c.Margin, usable = 1 - 2 * m;
  const std::int32_t rest = n - 1;
  std::int32_t variant = 0;
  const auto keep = [&](const TRectFArr& rects, std::int32_t v) {
    TDegeneracyInfo degeneracy;
    if (std::int32_t(rects.size()) == n && !StructuralDegeneracy(rects, spreadWidthCm, spreadHeightCm, degeneracy))
      AppendCandidate(result, rects, target, spreadWidthCm, spreadHeightCm, PANORAMA_BAND_FAMILY, v);
  };
  for (const double aspect : {2.4, 3.0, 3.6}) {
    const double bandH = usable * spreadWidthCm / (aspect * spreadHeightCm);
    const double restH = usable - bandH - c.GapV;
    for (std::int32_t top = 1; top >= 0; --top) {
      for (std::int32_t rows = 1; rows <= 3; ++rows, ++variant) {
        if (restH <= 0.05 || rest % rows != 0) continue;
        const double restY = top ? m + bandH + c.GapV : m;
        TRectFArr rects{MakeRect(m, top ? m : m + restH + c.GapV, usable, bandH)};
        PageGridInto(rects, MakeRect(m, restY, usable, restH), rows, rest / rows, c.GapH, c.GapV);
        keep(rects, variant);
      }
    }
  }
  // Dense spreads: a lower band across the spread, or a band across one page,
  // with the other photos in uneven rows of cells near BAND_ROW_CELL_ASPECT on
  // the pages, so they keep a usable size.
  const double leftEnd = 0.5 - FOLD_CLEAR, rightStart = 0.5 + FOLD_CLEAR, pageW = leftEnd - m;
  for (const double aspect : {4.0, 4.6}) {
    const double bandH = usable * spreadWidthCm / (aspect * spreadHeightCm);
    const double restH = usable - bandH - c.GapV;
    for (std::int32_t top = 1; top >= 0; --top, ++variant) {
      if (restH <= 0.05 || rest < 2) continue;
      const double restY = top ? m + bandH + c.GapV : m;
      TRectFArr rects{MakeRect(m, top ? m : m + restH + c.GapV, usable, bandH)};
      CellRowsInto(rects, MakeRect(m, restY, pageW, restH), (rest + 1) / 2, c.GapH, c.GapV, spreadWidthCm,
                   spreadHeightCm);
      CellRowsInto(rects, MakeRect(rightStart, restY, pageW, restH), rest / 2, c.GapH, c.GapV, spreadWidthCm,
                   spreadHeightCm);
      keep(rects, variant);
    }
  }
  for (const double aspect : {2.2, 2.6, 3.0}) {
    const double bandH = pageW * spreadWidthCm / (aspect * spreadHeightCm);
    const double restH = usable - bandH - c.GapV;
    // Photos beside the band in proportion to the room on each page.
    const double share = rest * restH / (restH + usable);
    for (std::int32_t side = 0; side <= 1; ++side) {
      const double bandX = side ? rightStart : m, otherX = side ? m : rightStart;
      for (std::int32_t top = 1; top >= 0; --top) {
        for (std::int32_t roundUp = 0; roundUp <= 1; ++roundUp) {
          const std::int32_t v = variant++;
          const auto beside = std::int32_t(roundUp ? std::ceil(share) : std::floor(share));
          if (restH <= 0.05 || beside < 1 || beside >= rest || (roundUp && beside == std::int32_t(std::floor(share))))
            continue;
          const double restY = top ? m + bandH + c.GapV : m;
          TRectFArr rects{MakeRect(bandX, top ? m : m + restH + c.GapV, pageW, bandH)};
          CellRowsInto(rects, MakeRect(bandX, restY, pageW, restH), beside, c.GapH, c.GapV, spreadWidthCm,
                       spreadHeightCm);
          CellRowsInto(rects, MakeRect(otherX, m, pageW, usable), rest - beside, c.GapH, c.GapV, spreadWidthCm,
                       spreadHeightCm);
          keep(rects, v);
        }
      }
    }
  }
  return result;
}

namespace {

// The largest frame of that aspect (cm) inside the region, centred in it.
LayoutSynth::TRectF CentredFrameOfAspect(const LayoutSynth::TRectF& region, double aspect, double sw, double sh) {
  double w = region.w, h = region.w * sw / (aspect * sh);
  if (h > region.h) {
    h = region.h;
    w = region.h * aspect * sh / sw;
  }
  return LayoutSynth::MakeRect(region.x + (region.w - w) / 2, region.y + (region.h - h) / 2, w, h);
}

}  // namespace

TSynthCandidateArray PanoramaPageCandidates(std::span<const double> ratios, double spreadWidthCm,
                                            double spreadHeightCm, const TLayoutSynthConfig& config) {
  using namespace LayoutSynth;
  TSynthCandidateArray result;
  if (spreadWidthCm <= 0 || spreadHeightCm <= 0 || ratios.empty()) return result;
  const auto widest = std::max_element(ratios.begin(), ratios.end());
  if (ratios.size() > 2 || !IsPanoramaRatio(*widest) || !std::isfinite(*widest)) return result;
  const TLayoutSynthConfig c = RaisedToFloors(config);
  const double m = c.Margin, usable = 1 - 2 * m, pageW = 0.5 - FOLD_CLEAR - m;
  const TSetSignature target = SignatureOfRatios(ratios);
  const TRectF left = MakeRect(m, m, pageW, usable), right = MakeRect(0.5 + FOLD_CLEAR, m, pageW, usable);
  const auto append = [&](const TRectFArr& rects, std::int32_t variant) {
    AppendCandidate(result, rects, target, spreadWidthCm, spreadHeightCm, PANORAMA_PAGE_FAMILY, variant);
  };
  const auto frame = [&](const TRectF& region, double aspect) {
    return CentredFrameOfAspect(region, aspect, spreadWidthCm, spreadHeightCm);
  };
  if (ratios.size() == 1) {
    // Alone: across the spread first, then on the right page, where an
    // album's single photos go.
    append({frame(MakeRect(m, m, usable, usable), *widest)}, 2);
    append({frame(right, *widest)}, 1);
    return result;
  }
  const double partner = ratios[widest == ratios.begin() ? 1 : 0];
  if (!(partner > 0 && std::isfinite(partner))) return result;
  append({frame(left, *widest), frame(right, partner)}, 0);
  append({frame(right, *widest), frame(left, partner)}, 1);
  return result;
}

namespace {

// Frames of the given aspects (cm) in `rows` rows of the region, the photos
// split in order at `breaks` (the index each row after the first starts
// at); each row's frames share one height, so that the row fills the
// region's width, and rows too tall together shrink alike and are centred
// across. Appended to `layout` when given; returns the area they cover, and
// in `small` how many have a side under FRAME_SIDE_FLOOR.
double JustifiedRows(LayoutSynth::TRectFArr* layout, const LayoutSynth::TRectF& region,
                     std::span<const double> aspects, std::span<const std::int32_t> breaks, double gapH, double gapV,
                     double sw, double sh, std::int32_t& small) {
  const std::int32_t rows = std::int32_t(breaks.size()) + 1;
  const auto rowStart = [&](std::int32_t r) { return r == 0 ? 0 : breaks[size_t(r - 1)]; };
  const auto rowEnd = [&](std::int32_t r) { return r == rows - 1 ? std::int32_t(aspects.size()) : breaks[size_t(r)]; };
  const auto framesWidth = [&](std::int32_t r) { return region.w - (rowEnd(r) - rowStart(r) - 1) * gapH; };
  std::vector<double> heights(static_cast<size_t>(rows));
  double natural = 0;
  for (std::int32_t r = 0; r < rows; ++r) {
    double sum = 0;  // width of the row's frames per unit of height, in fractions of the spread
    for (std::int32_t i = rowStart(r); i < rowEnd(r); ++i) sum += aspects[size_t(i)] * sh / sw;
    heights[size_t(r)] = framesWidth(r) / sum;
    natural += heights[size_t(r)];
  }
  const double room = region.h - (rows - 1) * gapV;
  if (room <= 0) return 0;
  const double scale = std::min(1.0, room / natural);
  double y = region.y + (room - natural * scale) / 2, area = 0;
  small = 0;
  for (std::int32_t r = 0; r < rows; ++r) {
    const double h = heights[size_t(r)] * scale, w = framesWidth(r) * scale;
    area += w * h;
    double x = region.x + (framesWidth(r) - w) / 2;
    for (std::int32_t i = rowStart(r); i < rowEnd(r); ++i) {
      const double fw = aspects[size_t(i)] * h * sh / sw;
      small += std::min(fw, h * sh / sw) < FRAME_SIDE_FLOOR;
      if (layout) layout->push_back(LayoutSynth::MakeRect(x, y, fw, h));
      x += fw + gapH;
    }
    y += h + gapV;
  }
  return area;
}

// Above this many photos, fewer choices are tried: rows of photos at most
// three, and only the nearest count of photos for a page.
constexpr std::int32_t SPLIT_EVERY_COUNT_PHOTOS = 6;

// How well justified rows of photos fit a region: frames too small for
// print (fewest first), then the area they cover (most first).
struct TRowsFit {
  std::int32_t Small = 0;
  double Area = 0;
  bool BetterThan(const TRowsFit& other) const {
    return Small != other.Small ? Small < other.Small : Area > other.Area + 1e-9;
  }
};

// The photos (aspects in cm, in that order) in one to four justified rows
// of the region: the split that fits best, the one of fewer rows on a tie.
// Appends the frames to `layout` when given.
TRowsFit JustifiedRowsInto(LayoutSynth::TRectFArr* layout, const LayoutSynth::TRectF& region,
                           std::span<const double> aspects, double gapH, double gapV, double sw, double sh) {
  const std::int32_t n = std::int32_t(aspects.size());
  if (n == 0) return {};
  std::vector<std::int32_t> best, breaks;
  TRowsFit bestFit{n + 1, -1};
  // Every split of the photos into consecutive rows, as a bit set of breaks.
  for (std::uint32_t split = 0; split < (1u << (n - 1)); ++split) {
    if (std::popcount(split) > (n > SPLIT_EVERY_COUNT_PHOTOS ? 2 : 3)) continue;
    breaks.clear();
    for (std::int32_t i = 1; i < n; ++i)
      if (split & (1u << (i - 1))) breaks.push_back(i);
    TRowsFit fit;
    fit.Area = JustifiedRows(nullptr, region, aspects, breaks, gapH, gapV, sw, sh, fit.Small);
    if (fit.BetterThan(bestFit) || (!bestFit.BetterThan(fit) && breaks.size() < best.size())) {
      bestFit = fit;
      best = breaks;
    }
  }
  if (layout) JustifiedRows(layout, region, aspects, best, gapH, gapV, sw, sh, bestFit.Small);
  return bestFit;
}

// The photos in justified rows on two page regions, those of bit set
// `onFirst` on the first; appended to `layout` when given.
TRowsFit JustifiedPagesInto(LayoutSynth::TRectFArr* layout, const LayoutSynth::TRectF (&pages)[2],
                            std::span<const double> aspects, std::uint32_t onFirst, double gapH, double gapV,
                            double sw, double sh) {
  std::vector<double> split[2];
  for (size_t i = 0; i < aspects.size(); ++i) split[(onFirst >> i) & 1u ? 0 : 1].push_back(aspects[i]);
  TRowsFit fit;
  for (int page = 0; page < 2; ++page) {
    const TRowsFit one = JustifiedRowsInto(layout, pages[page], split[page], gapH, gapV, sw, sh);
    fit.Small += one.Small;
    fit.Area += one.Area;
  }
  return fit;
}

// Which photos (aspects sorted widest first) go on the first of two pages,
// as a bit set, `share` of them (a fraction) aimed at: of the choices of one
// less to one more than that many, the one whose rows fit best (the first
// on a tie). Photos of one aspect are alike, so each choice of how many of
// every aspect is tried once and takes the first of them.
std::uint32_t SplitBetweenPages(std::span<const double> aspects, const LayoutSynth::TRectF (&pages)[2], double share,
                                double gapH, double gapV, double sw, double sh) {
  const std::int32_t n = std::int32_t(aspects.size());
  std::vector<std::int32_t> start;  // where each run of one aspect starts
  for (std::int32_t i = 0; i < n; ++i)
    if (i == 0 || aspects[size_t(i)] != aspects[size_t(i - 1)]) start.push_back(i);
  start.push_back(n);
  const size_t runs = start.size() - 1;
  const double aim = share * n;
  // Many photos: only the nearest count (the choices grow as 3^n).
  const std::int32_t spread = n > SPLIT_EVERY_COUNT_PHOTOS ? 0 : 1;
  const std::int32_t least = std::max(0, std::int32_t(std::lround(aim)) - spread);
  const std::int32_t most = std::min(n, std::int32_t(std::lround(aim)) + spread);
  std::vector<std::int32_t> taken(runs, 0);  // of each run, on the first page
  std::uint32_t best = 0;
  TRowsFit bestFit{2 * n + 1, -1};
  while (true) {
    std::int32_t count = 0;
    std::uint32_t onFirst = 0;
    for (size_t r = 0; r < runs; ++r) {
      count += taken[r];
      for (std::int32_t i = 0; i < taken[r]; ++i) onFirst |= 1u << (start[r] + i);
    }
    if (count >= least && count <= most) {
      const TRowsFit fit = JustifiedPagesInto(nullptr, pages, aspects, onFirst, gapH, gapV, sw, sh);
      if (fit.BetterThan(bestFit)) {
        bestFit = fit;
        best = onFirst;
      }
    }
    size_t r = 0;  // the next choice, as an odometer over the runs
    while (r < runs && taken[r] == start[r + 1] - start[r]) taken[r++] = 0;
    if (r == runs) break;
    ++taken[r];
  }
  return best;
}

}  // namespace

TSynthCandidateArray PanoramaPairCandidates(std::span<const double> ratios, double spreadWidthCm,
                                            double spreadHeightCm, const TLayoutSynthConfig& config) {
  using namespace LayoutSynth;
  TSynthCandidateArray result;
  std::vector<double> others(ratios.begin(), ratios.end());
  std::sort(others.begin(), others.end(), std::greater<>());
  if (spreadWidthCm <= 0 || spreadHeightCm <= 0 || others.size() < 2 || others.size() > MAX_PAIR_PHOTOS ||
      !std::all_of(others.begin(), others.end(), [](double r) { return r > 0 && std::isfinite(r); }) ||
      !IsPanoramaRatio(others[1]))
    return result;
  const double bands[2] = {others[0], others[1]};  // the widest first
  others.erase(others.begin(), others.begin() + 2);
  const TLayoutSynthConfig c = RaisedToFloors(config);
  const double m = c.Margin, usable = 1 - 2 * m, pageW = 0.5 - FOLD_CLEAR - m;
  const double pageX[2] = {m, 0.5 + FOLD_CLEAR};
  const std::int32_t rest = std::int32_t(others.size());
  const TSetSignature target = SignatureOfRatios(ratios);
  std::int32_t variant = 0;
  const auto append = [&](const TRectFArr& rects) {
    if (std::int32_t(rects.size()) == rest + 2)
      AppendCandidate(result, rects, target, spreadWidthCm, spreadHeightCm, PANORAMA_PAIR_FAMILY, variant);
    ++variant;
  };
  // How the others share two page regions of that size: bit set of those on the first.
  const auto split = [&](double w0, double h0, double w1, double h1, double share) {
    const TRectF pages[2] = {MakeRect(0, 0, w0, h0), MakeRect(0, 0, w1, h1)};
    return SplitBetweenPages(others, pages, share, c.GapH, c.GapV, spreadWidthCm, spreadHeightCm);
  };
  const auto othersInto = [&](TRectFArr& rects, const TRectF (&pages)[2], std::uint32_t onFirst) {
    JustifiedPagesInto(&rects, pages, others, onFirst, c.GapH, c.GapV, spreadWidthCm, spreadHeightCm);
  };
  // A band each across the spread, at the panoramas' own aspects or cut to
  // PAIR_BAND_KEPT of their height where that leaves the others room: the
  // two together above or below the others, or the others between them.
  for (const double kept : {1.0, PAIR_BAND_KEPT}) {
    double h[2];
    for (int i = 0; i < 2; ++i) h[i] = usable * spreadWidthCm * kept / (bands[i] * spreadHeightCm);
    const auto band = [&](int i, double y) { return MakeRect(m, y, usable, h[i]); };
    if (rest == 0) {
      const double y = m + (usable - h[0] - h[1] - c.GapV) / 2;
      for (int first = 0; first < 2; ++first)
        append(y < m ? TRectFArr{} : TRectFArr{band(first, y), band(1 - first, y + h[first] + c.GapV)});
      continue;
    }
    const double restH = usable - h[0] - h[1] - 2 * c.GapV;
    const std::uint32_t onLeft = restH < PAIR_OTHERS_MIN_HEIGHT ? 0 : split(pageW, restH, pageW, restH, 0.5);
    for (int arrangement = 0; arrangement < 4; ++arrangement) {
      TRectFArr rects;
      double restY = m;
      if (arrangement == 0) {  // the bands above the others
        rects = {band(0, m), band(1, m + h[0] + c.GapV)};
        restY = m + h[0] + h[1] + 2 * c.GapV;
      } else if (arrangement == 1) {  // below them
        rects = {band(0, m + restH + c.GapV), band(1, m + restH + h[0] + 2 * c.GapV)};
      } else {  // one above, one below
        const int top = arrangement - 2;
        rects = {band(top, m), band(1 - top, m + usable - h[1 - top])};
        restY = m + h[top] + c.GapV;
      }
      if (restH < PAIR_OTHERS_MIN_HEIGHT) {
        append({});
        continue;
      }
      const TRectF pages[2] = {MakeRect(pageX[0], restY, pageW, restH), MakeRect(pageX[1], restY, pageW, restH)};
      othersInto(rects, pages, onLeft);
      append(rects);
    }
  }
  // One to a page, each in a band across its page at its own aspect, above
  // or below the others, who share the pages in proportion to the room
  // left; a band without others on its page is centred on it.
  double pageBand[2], room[2];  // by panorama, the widest first
  for (int i = 0; i < 2; ++i) {
    pageBand[i] = pageW * spreadWidthCm / (bands[i] * spreadHeightCm);
    room[i] = usable - pageBand[i] - c.GapV;
  }
  const std::uint32_t besideWide = split(pageW, room[0], pageW, room[1], room[0] / (room[0] + room[1]));
  for (int wideSide = 0; wideSide < 2; ++wideSide) {
    for (int top = 1; top >= 0; --top) {
      double h[2], roomY[2];  // by page
      for (int i = 0; i < 2; ++i) {
        const int page = i == 0 ? wideSide : 1 - wideSide;
        h[page] = pageBand[i];
        roomY[page] = top ? m + h[page] + c.GapV : m;
      }
      // A band alone on its page is centred on it.
      const bool alone[2] = {besideWide == 0, std::popcount(besideWide) == rest};  // by panorama
      const auto bandY = [&](int i, int page) { return alone[i] ? m + (usable - h[page]) / 2 : top ? m : m + usable - h[page]; };
      TRectFArr rects{MakeRect(pageX[wideSide], bandY(0, wideSide), pageW, h[wideSide]),
                      MakeRect(pageX[1 - wideSide], bandY(1, 1 - wideSide), pageW, h[1 - wideSide])};
      const TRectF pages[2] = {MakeRect(pageX[wideSide], roomY[wideSide], pageW, room[0]),
                               MakeRect(pageX[1 - wideSide], roomY[1 - wideSide], pageW, room[1])};
      othersInto(rects, pages, besideWide);
      append(rest == 0 && top == 0 ? TRectFArr{} : rects);
    }
  }
  return result;
}

TSynthCandidateArray GenerateLayoutCandidates(const TSetSignature& target, double spreadWidthCm,
                                              double spreadHeightCm, const TLayoutSynthConfig& config) {
  using namespace LayoutSynth;
  TSynthCandidateArray result;
  const TLayoutSynthConfig raised = RaisedToFloors(config);
  if (spreadWidthCm <= 0 || spreadHeightCm <= 0 || target.H + target.V + target.Q < 1)
    return result;

  const TCachedCandsPtr ranked = CachedRankedCands(target, spreadWidthCm, spreadHeightCm, raised);
  for (const TCachedCand& entry : *ranked) result.push_back(CandidateOf(entry, target));
  return result;
}

void FreeSynthCandidates(TSynthCandidateArray& candidates) {
  for (TSynthCandidate& cand : candidates) cand.Template.reset();
  candidates.clear();
}
