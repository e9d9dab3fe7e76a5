#pragma once
// Layout synthesiser: for a target orientation signature and a spread size,
// builds slot layouts made for exactly those photos, measures and ranks them,
// and hands out the best as new in-memory templates. Ranked results are cached
// per target, spread size and configuration (main thread only).

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "layout/UGeometryMatch.h"
#include "layout/ULayoutSynthFamilies.h"
#include "layout/ULayoutSynthGeometry.h"
#include "model/UTemplateLibrary.h"

constexpr std::int32_t MaxSynthCandidates = 12;  // most candidates returned
constexpr std::int32_t SYNTH_CACHE_MAX = 96;     // most cached targets

// Margin 0.025, GapH 0.012, GapV 0.015.
TLayoutSynthConfig DefaultLayoutSynthConfig();

// One synthesised layout handed to the caller. The caller may take over
// Template (std::move it out); the rest describes it.
struct TSynthCandidate {
  std::unique_ptr<TAlbumTemplate> Template;
  TSetSignature Signature;              // of the slots, cm aspects
  std::int32_t SignatureDistance = 0;   // from the target to Signature
  double Occupancy = 0;
  double Quality = 0;                   // visual quality 0..1
  std::int32_t QualTier = 0;            // 0 best .. 3
  QString QualTierReason;               // empty for tier 0
  QString Family;
  std::int32_t VariantIndex = 0;
  QString SynthId;                      // the template's Id
};

using TSynthCandidateArray = std::vector<TSynthCandidate>;  // best first

// At most MaxSynthCandidates candidates for the target, best first; empty for
// a non-positive spread size or an empty target. Margin and gaps are raised to
// their floors first. Every call builds new template objects.
TSynthCandidateArray GenerateLayoutCandidates(const TSetSignature& target, double spreadWidthCm,
                                              double spreadHeightCm, const TLayoutSynthConfig& config);
// Layouts that give one photo of the target a band of the whole usable width
// (wide enough to cross the fold) at the top or the bottom, with a landscape
// aspect between 2.4 and 3.6 in cm, and the other photos a grid on the pages
// beside it; then, for dense spreads, a lower band across the spread (4 and
// 4.6) or a band across one page (2.2 to 3.0) with the other photos in uneven
// rows on the pages: room for a panorama where the ranked candidates cut it.
// Only layouts that are not degenerate, in a fixed order, family
// PANORAMA_BAND_FAMILY.
inline constexpr char PANORAMA_BAND_FAMILY[] = "panoband";
TSynthCandidateArray PanoramaBandCandidates(const TSetSignature& target, double spreadWidthCm,
                                            double spreadHeightCm, const TLayoutSynthConfig& config);
// For one or two photos (`ratios`), of which the widest is a panorama (ratio
// >= 2): layouts that print the panorama whole, its frame at its own aspect
// (cm) and as large as the safe area allows, centred in it. Alone, across the
// spread's safe area (variant 2) and then on the right page (variant 1),
// where an album's single photos go; with a partner, on the left page and
// then on the right one (a page's safe area lies inside the outer margin and
// FOLD_CLEAR of the fold), the partner in the largest frame of its own aspect
// centred on the other page. Where a band on one page would leave its partner
// no room beside it, these print both whole. Empty for any other set. Family
// PANORAMA_PAGE_FAMILY.
inline constexpr char PANORAMA_PAGE_FAMILY[] = "panopage";
TSynthCandidateArray PanoramaPageCandidates(std::span<const double> ratios, double spreadWidthCm,
                                            double spreadHeightCm, const TLayoutSynthConfig& config);
// For a spread with two panoramas or more (`ratios`: all its photos, at most
// MAX_PAIR_PHOTOS), room for the two widest: a band each across the spread's
// safe width, at their own aspects or cut to PAIR_BAND_KEPT of their
// picture, the two above or below the other photos or the others between
// them (these rows at least PAIR_OTHERS_MIN_HEIGHT of the spread's height);
// then one to a page, a band across each page's safe width at its own
// aspect. The other photos, any further panorama included, take frames of
// their own aspects in justified rows on both pages. Only valid layouts, in
// a fixed order, family PANORAMA_PAIR_FAMILY.
inline constexpr char PANORAMA_PAIR_FAMILY[] = "panopair";
inline constexpr double PAIR_BAND_KEPT = 0.8;
inline constexpr double PAIR_OTHERS_MIN_HEIGHT = 0.2;
inline constexpr size_t MAX_PAIR_PHOTOS = 12;
TSynthCandidateArray PanoramaPairCandidates(std::span<const double> ratios, double spreadWidthCm,
                                            double spreadHeightCm, const TLayoutSynthConfig& config);
// Frees every candidate's template and empties the array.
void FreeSynthCandidates(TSynthCandidateArray& candidates);

namespace LayoutSynth {

// Cached form of a ranked candidate, without objects.
struct TCachedCand {
  TRectFArr Rects;
  TSetSignature Sig;
  std::int32_t Dist = 0;
  std::int32_t Variant = 0;
  std::int32_t Tier = 0;
  double Occ = 0;
  double Qual = 0;
  QString Family;
  QString TierWhy;
};

using TCachedCandArr = std::vector<TCachedCand>;
// Cached lists are shared read-only, so dropping an entry from the cache never
// invalidates a list a caller still holds.
using TCachedCandsPtr = std::shared_ptr<const TCachedCandArr>;

TCachedCandsPtr CachedRankedCands(const TSetSignature& target, double sw, double sh,
                                  const TLayoutSynthConfig& config);
// Runs the families, measures, de-duplicates by geometry, orders and keeps the best.
TCachedCandArr ComputeRankedCands(const TSetSignature& target, double sw, double sh,
                                  const TLayoutSynthConfig& config);
// Keeps the first item of every geometry key (the earliest family and variant).
TWorkArr WithoutRepeatedGeometry(TWorkArr&& work);
// Stable insertion sort, best first by WorkWorseThan.
void SortWorkByRank(TWorkArr& items);
// Moves a nearly as good, equally close item of another family into the second
// and third places when they repeat the family before them.
void VaryFamiliesAtHead(TWorkArr& items);
// Quality tier 0..3 and its reason.
std::int32_t TierOf(const TRectFArr& rects, std::int32_t dist, double qual, double sw, double sh,
                    QString& reason);
// Ranking order: tier, distance, quality in thousandths, family, variant, key.
bool WorkWorseThan(const TWork& a, const TWork& b);
std::int32_t FamilyRank(const QString& family);
// Rectangles top to bottom, left to right, as "x,y,w,h|" with three decimals.
QString GeoKey(const TRectFArr& rects);
QString SynthCacheKey(const TSetSignature& target, double sw, double sh,
                      const TLayoutSynthConfig& config);
std::unique_ptr<TAlbumTemplate> BuildTemplateFromRects(const TRectFArr& rects,
                                                       const TSetSignature& target,
                                                       const QString& family, std::int32_t variant);

// Cache inspection for tests and diagnostics.
void ClearSynthCache();
std::int32_t SynthCacheCount();

}  // namespace LayoutSynth
