#pragma once
// The layout families of the synthesiser. Each builds candidate layouts of
// exactly H + V + Q rectangles for a target signature and appends the valid
// ones to a work list; the ranking measures and orders them afterwards.
// Part of the ULayoutSynth module (include "layout/ULayoutSynth.h").

#include <QString>
#include <cstdint>
#include <vector>

#include "layout/ULayoutSynthGeometry.h"

namespace LayoutSynth {

// One produced layout; the families fill Rects, Family and Variant, the
// ranking fills the measures after them.
struct TWork {
  TRectFArr Rects;
  QString Family;
  std::int32_t Variant = 0;
  TSetSignature Sig;
  std::int32_t Dist = 0;
  double Occ = 0;
  double Qual = 0;
  bool Sym = false;
  std::int32_t Guides = 0;
  QString Key;
  std::int32_t FamRank = 0;
  std::int32_t Tier = 0;
  QString TierWhy;
  double SW = 0;
  double SH = 0;
};

using TWorkArr = std::vector<TWork>;

// Appends the layout when it is valid and no neighbours are closer than the
// least gap; drops it silently otherwise.
void PushWork(TWorkArr& work, const TRectFArr& layout, const QString& family, std::int32_t variant);
// Appends a copy of a non-empty layout.
void AddGeo(TRectFList& list, const TRectFArr& layout);
// Pushes up to maxEmit layouts of the list, least signature distance first and
// then best quality, as variants varBase, varBase + 1, ...
void EmitTopByQuality(TWorkArr& work, const TRectFList& list, const TSetSignature& target,
                      double sw, double sh, const QString& family, std::int32_t maxEmit,
                      std::int32_t varBase);
// The rows x columns factorisation of q whose cells in the region are closest to square.
void BestSquareFactors(std::int32_t q, const TRectF& region, double sw, double sh,
                       std::int32_t& rows, std::int32_t& columns);
// Fills the region with count cells: 'V' side by side, 'H' stacked, else the
// squarest grid.
void RegionGrid(TRectFArr& layout, const TRectF& region, char kind, std::int32_t count,
                double sw, double sh, const TLayoutSynthConfig& config);
// Candidate widths of a region of the kind ('Q': square cells at full height).
TDblArr RegionWidthSet(char kind, std::int32_t count, double usableH, double usable, double sw,
                       double sh);

void FamMixedColumnsRows(TWorkArr& work, std::int32_t h, std::int32_t v, double sw, double sh,
                         const TLayoutSynthConfig& config);
void FamBand(TWorkArr& work, std::int32_t h, std::int32_t v, double sw, double sh,
             const TLayoutSynthConfig& config);
void FamMixedQ(TWorkArr& work, const TSetSignature& target, double sw, double sh,
               const TLayoutSynthConfig& config);
void FamGrid(TWorkArr& work, const TSetSignature& target, double sw, double sh,
             const TLayoutSynthConfig& config);
void FamHeroEdge(TWorkArr& work, const TSetSignature& target, double sw, double sh,
                 const TLayoutSynthConfig& config);

}  // namespace LayoutSynth
