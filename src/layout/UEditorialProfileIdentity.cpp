/*
 * Reduces plans, library templates and a spread's current slots to rectangle lists in spread
 * fractions, then derives identities and measurements from them. Rectangles are quantised to
 * thousandths and sorted before the canonical text is built, so the hash and class ignore slot
 * order and sub-thousandth noise. CharacteristicsOf measures a list in centimetres together with
 * the photos' ratios and star scores; no function keeps state.
 */
#include "layout/UEditorialProfileIdentity.h"

#include "model/UAlbumProject.h"
#include "model/UTemplateLibrary.h"
#include "platform/Rounding.h"

#include <QCryptographicHash>
#include <cmath>

namespace {

// Thousandths of the spread, half to even (0.0125 -> 12).
std::int32_t Q(double v) { return RoundToInt(v * 1000.0); }

// Compares quantised (y, x, w, h) tuples, so rectangles that round to the same thousandths compare
// equal and keep their input order in SortRects.
bool Less(const TRectN& p, const TRectN& q) {
  const std::int32_t a[4] = {Q(p.Y), Q(p.X), Q(p.W), Q(p.H)};
  const std::int32_t b[4] = {Q(q.Y), Q(q.X), Q(q.W), Q(q.H)};
  return std::lexicographical_compare(a, a + 4, b, b + 4);
}

// Stable insertion sort: equal tuples keep their order.
void SortRects(TRectNArr& rects) {
  for (std::size_t i = 1; i < rects.size(); ++i) {
    const TRectN item = rects[i];
    std::size_t j = i;
    while (j > 0 && Less(item, rects[j - 1])) {
      rects[j] = rects[j - 1];
      --j;
    }
    rects[j] = item;
  }
}

// Adds `v` unless a position within 20 thousandths is already there; the first
// value seen stays the position.
void AddBucket(std::vector<std::int32_t>& positions, std::int32_t v) {
  for (std::int32_t p : positions)
    if (std::abs(std::int64_t(p) - v) <= 20) return;
  positions.push_back(v);
}

}  // namespace

TRectNArr RectsOfPlan(const TSpreadPlan& plan) {
  TRectNArr rects;
  if (plan.Origin != loSynth) return rects;
  rects.reserve(plan.SynthSlots.size());
  for (const TSynthSlotRec& s : plan.SynthSlots) rects.push_back({s.X, s.Y, s.Width, s.Height});
  return rects;
}

TRectNArr RectsOfPlanL(const TSpreadPlan& plan, const TTemplateLibrary* library) {
  // A missing library or an out-of-range index falls back to RectsOfPlan, which gives a library
  // plan an empty list and so the "0:empty" class.
  if (plan.Origin == loSynth || library == nullptr || plan.TemplateIndex < 0 ||
      plan.TemplateIndex >= library->Count())
    return RectsOfPlan(plan);
  TRectNArr rects;
  for (const auto& s : library->Items[std::size_t(plan.TemplateIndex)]->Slots)
    rects.push_back({s->X, s->Y, s->Width, s->Height});
  return rects;
}

TRectNArr RectsOfSlots(const TPhotoSlotList& spreadSlots) {
  TRectNArr rects;
  rects.reserve(spreadSlots.size());
  for (const auto& s : spreadSlots) rects.push_back({s->X, s->Y, s->Width, s->Height});
  return rects;
}

QString CanonicalGeom(const TRectNArr& rects) {
  // Sorting a copy makes the text and the hash the same whatever order the slots are listed in.
  TRectNArr sorted = rects;
  SortRects(sorted);
  QString text = QString::number(sorted.size()) + u';';
  for (const TRectN& r : sorted)
    text += QStringLiteral("%1,%2,%3,%4;").arg(Q(r.X)).arg(Q(r.Y)).arg(Q(r.W)).arg(Q(r.H));
  return text;
}

QString GeomHashOf(const TRectNArr& rects) {
  return QString::fromLatin1(
      QCryptographicHash::hash(CanonicalGeom(rects).toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString LayoutClassOf(const TRectNArr& rects) {
  if (rects.empty()) return QStringLiteral("0:empty");
  // Rows come from distinct top edges and columns from distinct left edges. Two side-by-side
  // halves give tops {0}, lefts {0, 500} and area 1.0, so "2:1x2:c10".
  std::vector<std::int32_t> columns, rows;
  double area = 0;
  for (const TRectN& r : rects) {
    AddBucket(columns, Q(r.X));
    AddBucket(rows, Q(r.Y));
    area += r.W * r.H;
  }
  // Overlapping rectangles can push the area past 1, hence the cap at 12; a non-finite area counts
  // as 0.
  const double decile = std::isfinite(area) ? std::clamp(std::trunc(area * 10), 0.0, 12.0) : 0.0;
  return QStringLiteral("%1:%2x%3:c%4")
      .arg(rects.size())
      .arg(rows.size())
      .arg(columns.size())
      .arg(std::int32_t(decile));
}

TSolutionId SolutionIdOfRects(const TRectNArr& rects, TSolutionOrigin origin) {
  return {GeomHashOf(rects), LayoutClassOf(rects), std::int32_t(rects.size()), origin};
}

TSolutionId SolutionIdOfPlanL(const TSpreadPlan& plan, const TTemplateLibrary* library) {
  return SolutionIdOfRects(RectsOfPlanL(plan, library), plan.Origin == loSynth ? soSynth : soNative);
}

TSolutionId SolutionIdOfSlots(const TPhotoSlotList& spreadSlots) {
  return SolutionIdOfRects(RectsOfSlots(spreadSlots), soUnknown);
}

double PercentileNR(std::span<const double> values, double p) {
  if (values.empty()) return 0;
  std::vector<double> sorted(values.begin(), values.end());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const double v = sorted[i];
    std::size_t j = i;
    while (j > 0 && v < sorted[j - 1]) {
      sorted[j] = sorted[j - 1];
      --j;
    }
    sorted[j] = v;
  }
  const double last = double(sorted.size() - 1);
  // Rounded rank: five values at p = 0.2 give floor(4 * 0.2 + 0.5) = 1, the second-smallest.
  double index = std::floor(last * p + 0.5);
  if (!(index >= 0)) index = 0;  // also NaN
  if (index > last) index = last;
  return sorted[std::size_t(index)];
}

TSpreadCharacteristics CharacteristicsOf(const TRectNArr& rects, double spreadWidthCm, double spreadHeightCm,
                                         std::span<const double> ratios, std::span<const std::int32_t> scores) {
  TSpreadCharacteristics c;
  c.K = std::int32_t(rects.size());
  c.SpreadAspect = spreadHeightCm > 0 ? spreadWidthCm / spreadHeightCm : 1;
  // An empty list returns with the other traits 0, which keeps the divisions by K below from
  // dividing by zero.
  if (rects.empty()) return c;

  std::vector<double> areas, longEdges, aspects;
  for (const TRectN& r : rects) {
    const double wCm = r.W * spreadWidthCm;
    const double hCm = r.H * spreadHeightCm;
    areas.push_back(r.W * r.H);
    longEdges.push_back(std::max(wCm, hCm));
    // Aspects are in centimetres: a square fraction of a 40 x 20 cm spread has aspect 2.
    aspects.push_back(r.H > 0 ? wCm / hCm : 1);
    c.CoverageFrac += r.W * r.H;
  }
  c.SlotAreaP20 = PercentileNR(areas, 0.2);
  c.SlotAreaP50 = PercentileNR(areas, 0.5);
  c.SlotLongEdgeCmP20 = PercentileNR(longEdges, 0.2);
  if (c.CoverageFrac > 1) c.CoverageFrac = 1;

  double mean = 0;
  for (double a : aspects) mean += a;
  mean /= c.K;
  double squares = 0;
  for (double a : aspects) squares += (a - mean) * (a - mean);
  c.AspectSpread = std::sqrt(squares / c.K);

  std::int32_t matched = 0;
  for (const TRectN& r : rects) {
    // Reflects about the vertical centre line and looks for a rectangle within 0.02 on each
    // coordinate; a centred rectangle matches itself, and two halves at x 0 and 0.5 score 1.
    const TRectN mirror{1 - (r.X + r.W), r.Y, r.W, r.H};
    for (const TRectN& o : rects) {
      if (std::abs(o.X - mirror.X) < 0.02 && std::abs(o.Y - mirror.Y) < 0.02 && std::abs(o.W - mirror.W) < 0.02 &&
          std::abs(o.H - mirror.H) < 0.02) {
        ++matched;
        break;
      }
    }
  }
  c.SymmetryScore = double(matched) / c.K;

  // Counted as given, independently of the rectangle count; a score outside 1..3 counts nowhere.
  for (double ratio : ratios) {
    if (ratio > 1.05)
      ++c.NLand;
    else if (ratio < 0.95)
      ++c.NPort;
    else
      ++c.NSquare;
  }
  for (std::int32_t score : scores) {
    if (score == 1) ++c.S1;
    if (score == 2) ++c.S2;
    if (score == 3) ++c.S3;
  }
  return c;
}
