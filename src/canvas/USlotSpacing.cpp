/*
 * Re-spaces a spread's frames along each axis a photo gap apart, and lines frames up on a shared
 * edge. ReflowSpreadGaps picks the frames that take part and runs ReflowAxis horizontally, then
 * vertically. ReflowAxis reads extents through AxisPos and AxisSize, sorts them, merges them into
 * TBand runs, computes new band starts and shifts each frame by its band's offset. AlignSlots uses
 * the same axis helpers to move frames onto the smallest or largest edge.
 */
#include "canvas/USlotSpacing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Returns a reference so callers can write X or Y directly.
double& AxisPos(TPhotoSlot& ASlot, bool AHorizontal) { return AHorizontal ? ASlot.X : ASlot.Y; }
double AxisSize(const TPhotoSlot& ASlot, bool AHorizontal) { return AHorizontal ? ASlot.Width : ASlot.Height; }

}  // namespace

void PhotoGapFractions(const TAlbumProject& AProject, double& AGapX, double& AGapY) {
  // Millimetres become centimetres and then a fraction. For example, 3 mm on a 30 cm spread gives
  // 0.3 / 30 = 0.01.
  AGapX = AProject.PhotoGapMm() / 10 / AProject.SpreadWidthCm();
  AGapY = AProject.PhotoGapMm() / 10 / AProject.SpreadHeightCm();
}

bool SpreadHasRotatedSlot(const TAlbumSpread& ASpread) {
  return std::any_of(ASpread.Slots().begin(), ASpread.Slots().end(),
                     [](const auto& slot) { return std::abs(slot->RotationDeg) > 0.01; });
}

bool ReflowAxis(TAlbumSpread& ASpread, const TIntArray& AIdx, bool AHorizontal, double AGap) {
  const int n = int(AIdx.size());
  if (n < 2) return false;
  std::vector<double> lo(static_cast<size_t>(n)), hi(static_cast<size_t>(n));
  std::vector<int> order(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    TPhotoSlot& slot = *ASpread.Slots()[size_t(AIdx[size_t(k)])];
    lo[size_t(k)] = AxisPos(slot, AHorizontal);
    hi[size_t(k)] = lo[size_t(k)] + AxisSize(slot, AHorizontal);
    order[size_t(k)] = k;
  }
  // Stable insertion sort by start: frames starting together keep frame order.
  for (int i = 1; i < n; ++i) {
    const int key = order[size_t(i)];
    int j = i - 1;
    while (j >= 0 && lo[size_t(order[size_t(j)])] > lo[size_t(key)]) {
      order[size_t(j + 1)] = order[size_t(j)];
      --j;
    }
    order[size_t(j + 1)] = key;
  }

  std::vector<TBand> bands;
  double curLo = lo[size_t(order[0])], curHi = hi[size_t(order[0])];
  for (int i = 1; i < n; ++i) {
    const int k = order[size_t(i)];
    // A frame overlapping the current band by more than ReflowEps widens it. A frame that only
    // touches starts a new band. For example, [0, 0.3], [0.2, 0.5] and [0.6, 0.9] give the bands
    // [0, 0.5] and [0.6, 0.9].
    if (lo[size_t(k)] < curHi - ReflowEps) {
      curHi = std::max(curHi, hi[size_t(k)]);
    } else {
      bands.push_back({curLo, curHi, 0});
      curLo = lo[size_t(k)];
      curHi = hi[size_t(k)];
    }
  }
  bands.push_back({curLo, curHi, 0});
  if (bands.size() < 2) return false;

  bands[0].NewLo = bands[0].Lo;
  for (size_t b = 1; b < bands.size(); ++b)
    bands[b].NewLo = bands[b - 1].NewLo + (bands[b - 1].Hi - bands[b - 1].Lo) + AGap;

  bool moved = false;
  for (int k = 0; k < n; ++k) {
    size_t band = 0;
    // Finds the band that contains the frame's whole extent. Band 0 is the default.
    for (size_t b = 0; b < bands.size(); ++b)
      if (bands[b].Lo - ReflowEps <= lo[size_t(k)] && hi[size_t(k)] <= bands[b].Hi + ReflowEps) {
        band = b;
        break;
      }
    const double delta = bands[band].NewLo - bands[band].Lo;
    // Shifts smaller than ReflowEps are not applied and do not count as a move.
    if (std::abs(delta) >= ReflowEps) {
      AxisPos(*ASpread.Slots()[size_t(AIdx[size_t(k)])], AHorizontal) += delta;
      moved = true;
    }
  }
  return moved;
}

bool ReflowSpreadGaps(TAlbumSpread& ASpread, const TIntArray& AOnlyIdx, double AGapX, double AGapY) {
  const int count = int(ASpread.Slots().size());
  if (count < 2 || SpreadHasRotatedSlot(ASpread)) return false;
  TIntArray idx;
  for (int i = 0; i < count; ++i)
    if (AOnlyIdx.empty() || std::find(AOnlyIdx.begin(), AOnlyIdx.end(), i) != AOnlyIdx.end()) idx.push_back(i);
  // The vertical pass sees the frames where the horizontal pass left them.
  const bool movedX = ReflowAxis(ASpread, idx, true, AGapX);
  const bool movedY = ReflowAxis(ASpread, idx, false, AGapY);
  return movedX || movedY;
}

void AlignSlots(TAlbumSpread& ASpread, const TIntArray& AIdx, int AEdge) {
  // Values outside aeLeft..aeBottom change nothing.
  if (AEdge < aeLeft || AEdge > aeBottom) return;
  std::vector<TPhotoSlot*> frames;
  for (int i : AIdx)
    if (i >= 0 && i < int(ASpread.Slots().size())) frames.push_back(ASpread.Slots()[size_t(i)].get());
  if (frames.empty()) return;
  const bool horizontal = AEdge == aeLeft || AEdge == aeRight;
  const bool nearEdge = AEdge == aeLeft || AEdge == aeTop;
  // Seeded so that the first edge always replaces it. For right alignment with lefts 0.1 and 0.2
  // and widths 0.3 and 0.4, the rights are 0.4 and 0.6, so v is 0.6 and the new lefts are 0.3 and
  // 0.2.
  double v = nearEdge ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
  for (TPhotoSlot* slot : frames) {
    const double edge = AxisPos(*slot, horizontal) + (nearEdge ? 0 : AxisSize(*slot, horizontal));
    v = nearEdge ? std::min(v, edge) : std::max(v, edge);
  }
  for (TPhotoSlot* slot : frames) AxisPos(*slot, horizontal) = nearEdge ? v : v - AxisSize(*slot, horizontal);
}
