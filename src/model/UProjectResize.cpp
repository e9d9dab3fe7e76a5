/*
 * Resizes a project's spreads in two passes: MapAxis maps one axis of one slot, and
 * ResizeProjectSpreads runs it over every slot into a side table of new geometry. Only when every
 * slot fits does it write that table back and store the new size, so one slot that does not fit
 * ends the call before anything changes.
 */
#include "model/UProjectResize.h"

#include "model/UAlbumProject.h"

// Edges within TOUCH_TOL of a page edge stay on it, others keep their cm distance from the centre.
// Start 0.25, extent 0.5, 30 to 40 cm: half 5, lo 7.5+5 = 12.5 cm, hi 22.5+5 = 27.5 cm, so P
// 0.3125 and E 0.375.
TAxisMap MapAxis(double start, double extent, double oldLengthCm, double newLengthCm) {
  const double lo = start;
  const double hi = start + extent;
  const bool touchesLow = lo <= TOUCH_TOL;
  const bool touchesHigh = hi >= 1 - TOUCH_TOL;
  const double half = (newLengthCm - oldLengthCm) / 2;
  const double newLo = touchesLow ? 0 : lo * oldLengthCm + half;
  const double newHi = touchesHigh ? newLengthCm : hi * oldLengthCm + half;

  TAxisMap m;
  m.P = newLo / newLengthCm;
  m.E = (newHi - newLo) / newLengthCm;
  // A result outside 0..1 by less than RANGE_TOL is moved onto the edge here; a larger overshoot
  // leaves Ok false.
  if (m.P < 0 && m.P > -RANGE_TOL) m.P = 0;
  if (m.P + m.E > 1 && m.P + m.E < 1 + RANGE_TOL) m.E = 1 - m.P;
  m.Ok = m.E >= MIN_EXTENT && m.P >= -RANGE_TOL && m.P + m.E <= 1 + RANGE_TOL;
  return m;
}

TProjectResizeResult ResizeProjectSpreads(TAlbumProject& project, double newWidthCm, double newHeightCm,
                                          bool apply) {
  // Negated comparisons so that NaN sizes are refused too.
  if (!(newWidthCm > 0) || !(newHeightCm > 0)) return prrInvalidGeometry;
  const double oldW = project.SpreadWidthCm(), oldH = project.SpreadHeightCm();
  // With no usable old size there is nothing to map from, so only the new size is stored.
  if (oldW <= 0 || oldH <= 0) {
    if (apply) {
      project.SetSpreadWidthCm(newWidthCm);
      project.SetSpreadHeightCm(newHeightCm);
    }
    return prrOk;
  }

  // Dry run over every slot; nothing changes unless all of them fit.
  std::vector<std::vector<TSlotGeo>> geometry;
  geometry.reserve(project.Spreads().size());
  for (const auto& spread : project.Spreads()) {
    std::vector<TSlotGeo>& spreadGeo = geometry.emplace_back();
    spreadGeo.reserve(spread->Slots().size());
    for (const auto& slot : spread->Slots()) {
      const TAxisMap mx = MapAxis(slot->X, slot->Width, oldW, newWidthCm);
      const TAxisMap my = MapAxis(slot->Y, slot->Height, oldH, newHeightCm);
      if (!mx.Ok || !my.Ok) return prrInvalidGeometry;
      TSlotGeo g;
      // Overshoot that MapAxis tolerated is clipped here, so stored slots always lie within 0..1.
      g.px = mx.P < 0 ? 0 : mx.P;
      g.pw = mx.E > 1 - g.px ? 1 - g.px : mx.E;
      g.py = my.P < 0 ? 0 : my.P;
      g.ph = my.E > 1 - g.py ? 1 - g.py : my.E;
      spreadGeo.push_back(g);
    }
  }

  if (apply) {
    for (size_t s = 0; s < geometry.size(); ++s) {
      const auto& slotList = project.Spreads()[s]->Slots();
      for (size_t i = 0; i < geometry[s].size(); ++i) {
        TPhotoSlot& slot = *slotList[i];
        slot.X = geometry[s][i].px;
        slot.Width = geometry[s][i].pw;
        slot.Y = geometry[s][i].py;
        slot.Height = geometry[s][i].ph;
      }
    }
    project.SetSpreadWidthCm(newWidthCm);
    project.SetSpreadHeightCm(newHeightCm);
  }
  return prrOk;
}
