/*
 * Works out where a printed surface is trimmed and where its safe area ends, in cm in from each
 * edge. A spread takes these from the project's bleed and safe margin. The cover takes them from
 * its template's trim and safe guides. A side without such a guide falls back to the spread value,
 * counted in from that side's bleed guide when there is one. GuideInsets gathers, for each guide
 * kind, the guide nearest each edge, and GuideOr picks between that guide and the fallback.
 */
#include "model/UPrintMargins.h"

#include "model/UAlbumProject.h"

#include <algorithm>
#include <optional>

namespace {

// The guides of one kind nearest to each edge of a board AWidthCm x
// AHeightCm, as insets from that edge; a side without one is empty.
struct TGuideInsets {
  std::optional<double> Left, Top, Right, Bottom;
};

// An empty inset takes any value; after that, only a smaller value replaces it, so the guide
// nearest the edge wins.
void Nearer(std::optional<double>& AInset, double AValue) {
  if (!AInset || AValue < *AInset) AInset = AValue;
}

TGuideInsets GuideInsets(const TCoverTemplate& ATemplate, TCoverGuideKind AKind) {
  TGuideInsets out;
  const double w = ATemplate.BoardWidthCm, h = ATemplate.BoardHeightCm;
  for (const auto& guide : ATemplate.Guides()) {
    if (guide->Kind != AKind) continue;
    const double at = guide->PositionCm;
    if (guide->Orientation == cgoVertical) {
      // A guide counts only for the half of the board it lies in, so one exactly at w / 2 sets
      // neither side. Example with w = 40: a guide at 3 gives Left 3, and one at 37 gives Right 3.
      // A position outside the board clamps to 0.
      if (at < w / 2) Nearer(out.Left, std::max(at, 0.0));
      if (at > w / 2) Nearer(out.Right, std::max(w - at, 0.0));
    } else {
      if (at < h / 2) Nearer(out.Top, std::max(at, 0.0));
      if (at > h / 2) Nearer(out.Bottom, std::max(h - at, 0.0));
    }
  }
  return out;
}

// A guide's inset where there is one, else AFrom + AStep.
double GuideOr(const std::optional<double>& AGuide, const std::optional<double>& AFrom, double AStep) {
  // Example: with no left trim guide, a left bleed guide 0.3 in and a project bleed of 0.3 cm, the
  // left trim is 0.6. With no bleed guide either, it is 0.3.
  return AGuide ? *AGuide : AFrom.value_or(0) + AStep;
}

}  // namespace

TPrintMargins SpreadPrintMargins(const TAlbumProject& AProject) {
  // Millimetres become cm by dividing by 10, and negative settings count as 0. Example: BleedHMm 3
  // gives 0.3 cm on the left and right sides.
  const double bleedH = std::max(AProject.BleedHMm(), 0.0) / 10, bleedV = std::max(AProject.BleedVMm(), 0.0) / 10;
  const double safe = std::max(AProject.SafeMarginMm(), 0.0) / 10;
  // Fields are in the order Left, Top, Right, Bottom, so the horizontal bleed lands on the left
  // and right sides.
  return {{bleedH, bleedV, bleedH, bleedV}, {safe, safe, safe, safe}};
}

TPrintMargins CoverPrintMargins(const TAlbumProject& AProject) {
  const TCoverTemplate& t = AProject.Cover().Template();
  const TPrintMargins fallback = SpreadPrintMargins(AProject);
  const TGuideInsets bleed = GuideInsets(t, cgkBleed), trim = GuideInsets(t, cgkTrim), safe = GuideInsets(t, cgkSafe);
  TPrintMargins out;
  // Each side is resolved on its own, so a template may set guides on some sides and leave the
  // rest to the project's values.
  out.Trim = {GuideOr(trim.Left, bleed.Left, fallback.Trim.Left), GuideOr(trim.Top, bleed.Top, fallback.Trim.Top),
              GuideOr(trim.Right, bleed.Right, fallback.Trim.Right),
              GuideOr(trim.Bottom, bleed.Bottom, fallback.Trim.Bottom)};
  // Without a safe guide, the safe line is counted from the bleed guide, not from the trim guide,
  // plus the project's safe margin.
  out.Safe = {GuideOr(safe.Left, bleed.Left, fallback.Safe.Left), GuideOr(safe.Top, bleed.Top, fallback.Safe.Top),
              GuideOr(safe.Right, bleed.Right, fallback.Safe.Right),
              GuideOr(safe.Bottom, bleed.Bottom, fallback.Safe.Bottom)};
  return out;
}
