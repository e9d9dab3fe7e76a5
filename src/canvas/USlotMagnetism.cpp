// Slot magnetism: candidate lists and the nearest-candidate search.
#include "canvas/USlotMagnetism.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "canvas/USpreadEditState.h"
#include "model/UAlbumProject.h"

namespace {

// Tolerance in screen pixels of the page. ApplySlotMagnetism and SnapResizeEdge divide it by the
// page size in pixels to get a fraction of the spread. For example, a page 800 px wide gives 8 /
// 800 = 0.01.
constexpr double TolerancePx = 8.0;

// A fixed-capacity candidate list; values beyond the capacity are dropped.
class TCandidates {
 public:
  void Add(double AValue) {
    // Candidates past SnapCandidateCapacity are dropped silently, so the ones added first survive
    // a full list.
    if (FCount < SnapCandidateCapacity) FValues[size_t(FCount++)] = AValue;
  }
  // begin and end span only the filled entries, so range-for loops skip the unused tail of the
  // array.
  const double *begin() const { return FValues.data(); }
  const double *end() const { return FValues.data() + FCount; }

 private:
  std::array<double, SnapCandidateCapacity> FValues{};
  int FCount = 0;
};

// Positions the moving slot may take: only those that keep it on the spread.
class TPositions : public TCandidates {
 public:
  explicit TPositions(double ASize) : FSize(ASize) {}
  void Offer(double AValue) {
    // Keeps a start position only if the slot of size FSize stays within 0..1. For size 0.3, the
    // value 0.75 is refused because 0.75 + 0.3 = 1.05.
    if (AValue >= 0 && AValue + FSize <= 1) Add(AValue);
  }

 private:
  double FSize;
};

// One spread length in centimetres as a fraction; 0 for a spread without size.
double CmFraction(double ACm, double ASpreadCm) { return ASpreadCm > 0 ? ACm / ASpreadCm : 0; }

// The axis search: positions in order, then each target against the left
// (top) edge, centre and right (bottom) edge. Returns whether it snapped.
bool SearchAxis(double &AV, double ASize, double ATol, const TCandidates &APositions, const TCandidates &ATargets,
                double &AGuide) {
  // Starts just past the tolerance, so only nearer candidates are taken. The strict < below means
  // that on equal distance the earlier candidate keeps its place.
  double best = ATol + 1;
  for (double v : APositions) {
    // A position candidate is compared with the slot's start. d is the shift that would move the
    // slot there.
    const double d = v - AV;
    if (std::abs(d) < std::abs(best)) {
      best = d;
      AGuide = v;
    }
  }
  // Each target line is tried against the start, centre and end of the slot. For AV 0.48, size 0.1
  // and target 0.5, the shifts are 0.02, -0.03 and -0.08, so the start snaps and AV becomes 0.5.
  const double features[] = {AV, AV + ASize / 2, AV + ASize};
  for (double t : ATargets)
    for (double f : features) {
      const double d = t - f;
      if (std::abs(d) < std::abs(best)) {
        best = d;
        // The guide records the line that was caught, not the slot's new start.
        AGuide = t;
      }
    }
  // Out of tolerance: the slot stays put and the axis guide is cleared to -1.
  if (std::abs(best) > ATol) {
    AGuide = -1;
    return false;
  }
  // The clamp keeps the slot on the spread. std::max(0.0, ...) stops the upper bound going
  // negative when the slot is wider than the spread.
  AV = std::clamp(AV + best, 0.0, std::max(0.0, 1 - ASize));
  return true;
}

// Equal spacing: the gap G between A (nearer the origin) and B along one axis,
// offered beside every slot along that axis and, as the same paper distance,
// along the other.
void OfferSpacing(double AGap, double ACross, const std::vector<TSnapBox> &AOthers, bool AVertical, double AW,
                  double AH, TPositions &APX, TPositions &APY) {
  // Only a real gap counts: a positive one smaller than a quarter of the spread. Overlaps give
  // zero or negative gaps and are ignored.
  if (!(AGap > 0 && AGap < 0.25)) return;
  for (const TSnapBox &k : AOthers) {
    // A horizontal gap is offered on both sides of every slot along x. It is also offered along y
    // as ACross, the same paper distance; the vertical case mirrors this.
    if (!AVertical) {
      APX.Offer(k.X + k.W + AGap);
      APX.Offer(k.X - AGap - AW);
      APY.Offer(k.Y + k.H + ACross);
      APY.Offer(k.Y - ACross - AH);
    } else {
      APY.Offer(k.Y + k.H + AGap);
      APY.Offer(k.Y - AGap - AH);
      APX.Offer(k.X + k.W + ACross);
      APX.Offer(k.X - ACross - AW);
    }
  }
}

// Fraction boxes of the spread's slots in index order. ASkip drops one index and ASkipSelected
// drops every selected slot.
std::vector<TSnapBox> BoxesOf(const TAlbumSpread &ASpread, const TSpreadEditState &AState, int ASkip,
                              bool ASkipSelected) {
  std::vector<TSnapBox> boxes;
  const auto &frames = ASpread.Slots();
  for (int i = 0; i < int(frames.size()); ++i) {
    if (i == ASkip) continue;
    if (ASkipSelected &&
        std::find(AState.SelectedSlots.begin(), AState.SelectedSlots.end(), i) != AState.SelectedSlots.end())
      continue;
    const TPhotoSlot &s = *frames[size_t(i)];
    boxes.push_back({s.X, s.Y, s.Width, s.Height});
  }
  return boxes;
}

const TAlbumSpread *CurrentSpread(const TAlbumProject *AProject, const TSpreadEditState *AState) {
  // Null when there is no state or when CurrentSpread is not a spread of the project.
  if (!AState || !AState->HasCurrentSpread(AProject)) return nullptr;
  return AProject->Spreads()[size_t(AState->CurrentSpread)].get();
}

}  // namespace

void ApplySlotMagnetism(double AW, double AH, double &AX, double &AY, const std::vector<TSnapBox> &AOthers,
                        const TSnapSpread &ASpread, TSnapGuides &AGuides) {
  // Safe margin in mm becomes cm and then a fraction. For example, 5 mm on a 30 cm wide spread
  // gives 0.5 / 30 ≈ 0.0167.
  const double safeX = CmFraction(ASpread.SafeMarginMm / 10, ASpread.WidthCm);
  const double safeY = CmFraction(ASpread.SafeMarginMm / 10, ASpread.HeightCm);
  TCandidates tx, ty;
  TPositions px(AW), py(AH);
  // Spread lines go in before slot lines, so they survive a full list and win ties. Only x gets
  // the quarter lines.
  for (double v : {0.0, 0.5, 1.0, safeX, 1 - safeX, 0.25, 0.75}) tx.Add(v);
  for (double v : {0.0, 0.5, 1.0, safeY, 1 - safeY}) ty.Add(v);
  for (const TSnapBox &o : AOthers) {
    tx.Add(o.X);
    tx.Add(o.X + o.W / 2);
    tx.Add(o.X + o.W);
    ty.Add(o.Y);
    ty.Add(o.Y + o.H / 2);
    ty.Add(o.Y + o.H);
  }
  // Photo-gap positions: one gap inside each safe line, and one gap after or before each other
  // slot. Offer drops any that would push the slot off the spread.
  if (ASpread.PhotoGapMm > 0) {
    const double gapX = CmFraction(ASpread.PhotoGapMm / 10, ASpread.WidthCm);
    const double gapY = CmFraction(ASpread.PhotoGapMm / 10, ASpread.HeightCm);
    px.Offer(safeX + gapX);
    px.Offer(1 - safeX - gapX - AW);
    py.Offer(safeY + gapY);
    py.Offer(1 - safeY - gapY - AH);
    for (const TSnapBox &o : AOthers) {
      px.Offer(o.X + o.W + gapX);
      px.Offer(o.X - gapX - AW);
      py.Offer(o.Y + o.H + gapY);
      py.Offer(o.Y - gapY - AH);
    }
  }
  // Every unordered pair of other slots yields a spacing. The size check guards the width/height
  // ratios used to convert the spacing to the other axis.
  if (ASpread.WidthCm > 0 && ASpread.HeightCm > 0)
    for (size_t i = 0; i < AOthers.size(); ++i)
      for (size_t j = i + 1; j < AOthers.size(); ++j) {
        const TSnapBox &I = AOthers[i];
        const TSnapBox &J = AOthers[j];
        // ax is the slot starting further left. gx is the empty space from its right edge to bx's
        // left edge.
        const TSnapBox &ax = J.X < I.X ? J : I;
        const TSnapBox &bx = J.X < I.X ? I : J;
        const double gx = bx.X - (ax.X + ax.W);
        // Converts an x gap into the same paper distance in y. On a 30 x 20 cm spread, gx 0.02 is
        // 0.6 cm, which is 0.03 of the height.
        OfferSpacing(gx, gx * ASpread.WidthCm / ASpread.HeightCm, AOthers, false, AW, AH, px, py);
        const TSnapBox &ay = J.Y < I.Y ? J : I;
        const TSnapBox &by = J.Y < I.Y ? I : J;
        const double gy = by.Y - (ay.Y + ay.H);
        OfferSpacing(gy, gy * ASpread.HeightCm / ASpread.WidthCm, AOthers, true, AW, AH, px, py);
      }
  // std::max(…, 1) keeps the division defined when the page size is zero.
  const double tolX = TolerancePx / std::max(ASpread.PageW, 1);
  const double tolY = TolerancePx / std::max(ASpread.PageH, 1);
  // The axes are searched independently. Each one may snap or not and sets its own guide.
  SearchAxis(AX, AW, tolX, px, tx, AGuides.X);
  SearchAxis(AY, AH, tolY, py, ty, AGuides.Y);
}

double SnapResizeEdge(double AValue, bool AVertical, const std::vector<TSnapBox> &AOthers, const TSnapSpread &ASpread,
                      bool ASafeShown, TSnapGuides &AGuides) {
  const double tol = TolerancePx / std::max(AVertical ? ASpread.PageH : ASpread.PageW, 1);
  double best = 4 * tol + 1, target = AValue;
  const auto consider = [&](double v) {
    const double d = v - AValue;
    if (std::abs(d) < std::abs(best)) {
      best = d;
      target = v;
    }
  };
  for (double v : {0.0, 0.5, 1.0}) consider(v);
  if (ASafeShown) {
    const double safe = CmFraction(ASpread.SafeMarginMm / 10, AVertical ? ASpread.HeightCm : ASpread.WidthCm);
    consider(safe);
    consider(1 - safe);
  }
  for (const TSnapBox &o : AOthers) {
    consider(AVertical ? o.Y : o.X);
    // Only the other slots' edges count here, not their centres.
    consider(AVertical ? o.Y + o.H : o.X + o.W);
  }
  // No snap returns AValue and leaves the guides as the caller passed them. It does not reset them
  // to -1.
  if (std::abs(best) > tol) return AValue;
  (AVertical ? AGuides.Y : AGuides.X) = target;
  return target;
}

TSnapSpread SnapSpreadOf(const TAlbumProject &AProject, const TCanvasRect &APage) {
  // Page width and height are floored at 1 pixel, as the tolerance division expects.
  return {AProject.SpreadWidthCm(), AProject.SpreadHeightCm(),  AProject.SafeMarginMm(),
          AProject.PhotoGapMm(),    std::max(APage.Width(), 1), std::max(APage.Height(), 1)};
}

TSlotMagnet MakeSlotMagnet(const TAlbumProject *AProject, TSpreadEditState *AState, const TCanvasRect &APage) {
  // The hook keeps the project and state pointers and a copy of the page. Each call looks up the
  // current spread again and copies the state's guides in and out.
  return [AProject, AState, APage](const TPhotoSlot &ASlot, double &AX, double &AY) {
    const TAlbumSpread *spread = CurrentSpread(AProject, AState);
    if (!spread || !AState->ShowSnap) return;
    TSnapGuides guides{AState->SnapGuideX, AState->SnapGuideY};
    // Index -1 skips nothing by index, but every selected slot is left out, so a group move never
    // snaps to its own members.
    ApplySlotMagnetism(ASlot.Width, ASlot.Height, AX, AY, BoxesOf(*spread, *AState, -1, true),
                       SnapSpreadOf(*AProject, APage), guides);
    AState->SnapGuideX = guides.X;
    AState->SnapGuideY = guides.Y;
  };
}

TEdgeSnap MakeEdgeSnap(const TAlbumProject *AProject, TSpreadEditState *AState, const TCanvasRect &APage) {
  return [AProject, AState, APage](double AValue, bool AVertical) {
    const TAlbumSpread *spread = CurrentSpread(AProject, AState);
    if (!spread || !AState->ShowSnap) return AValue;
    TSnapGuides guides{AState->SnapGuideX, AState->SnapGuideY};
    // Only the active slot is left out, so other selected slots still offer their edges.
    const double v = SnapResizeEdge(AValue, AVertical, BoxesOf(*spread, *AState, AState->SelectedSlotIndex, false),
                                    SnapSpreadOf(*AProject, APage), AState->ShowSafeArea, guides);
    AState->SnapGuideX = guides.X;
    AState->SnapGuideY = guides.Y;
    return v;
  };
}
