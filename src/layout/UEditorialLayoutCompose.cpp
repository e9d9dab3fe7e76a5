/*
 * Splits an ordered photo sequence into spreads, one spread at a time. PlanEditorialLayout
 * measures every template once, then for each spread picks a target photo count and hands it to
 * PlanSpread with the one or two spreads already planned. The target is spread evenly over the
 * remaining spreads, or, with tags kept apart, over the spreads that EditorialTagBlockSpreads
 * budgets for each tag block. The cursor then advances by what PlanSpread placed. ComposeLayout,
 * when no per-spread maximum is set, first tries a tighter automatic maximum and keeps that plan
 * only if PlanCoversExactly accepts it.
 */
#include "layout/UEditorialLayoutPlan.h"
#include "layout/UEditorialLayoutPlanner.h"

#include "model/UTemplateLibrary.h"

#include <algorithm>

namespace {

// Ceiling of a / b for a >= 0, b > 0.
std::int32_t CeilDiv(std::int32_t a, std::int32_t b) { return (a + b - 1) / b; }

// The ratios by sequence index; a photo without a ratio counts as square.
std::vector<double> RatiosForSequence(const TEditorialSequence& seq, std::span<const double> ratios) {
  // Ratios beyond the sequence's length are ignored, and positions without one keep 1.0.
  std::vector<double> result(seq.size(), 1.0);
  std::copy_n(ratios.begin(), std::min(ratios.size(), seq.size()), result.begin());
  return result;
}

// Number of tag-run boundaries before position `cursor`: the index of its tag block.
std::int32_t TagBlockIndex(const TEditorialSequence& seq, std::int32_t cursor) {
  std::int32_t nb = 0;
  // Counts the TagId changes up to cursor, so each call costs time in proportion to cursor.
  for (std::int32_t p = 1; p <= cursor; ++p)
    if (seq[size_t(p - 1)].TagId != seq[size_t(p)].TagId) ++nb;
  return nb;
}

}  // namespace

std::int32_t LargestTemplateSlotCount(const TTemplateLibrary* templates) {
  std::int32_t most = 0;
  // With null templates the result is 0, which callers treat as "nothing to plan".
  if (templates)
    for (const auto& tpl : templates->Items) most = std::max(most, std::int32_t(tpl->PhotoCount()));
  return most;
}

std::int32_t TagRunLength(const TEditorialSequence& seq, std::int32_t from) {
  // An out-of-range start gives 0; otherwise the result is at least 1, since `from` itself always
  // matches.
  if (from < 0 || from >= std::int32_t(seq.size())) return 0;
  std::int32_t i = from;
  while (i < std::int32_t(seq.size()) && seq[size_t(i)].TagId == seq[size_t(from)].TagId) ++i;
  return i - from;
}

std::int32_t EditorialAutoDensityMax(std::int32_t photoCount, std::int32_t spreadCount,
                                     std::int32_t largestSlotCount) {
  if (photoCount < 1 || spreadCount < 1 || largestSlotCount < 1) return 0;
  // One photo above the even share, capped by the largest template; e.g. 25 photos, 10 spreads and
  // 6 slots give min(ceil(25/10)+1, 6) = 4.
  return std::min(std::max(CeilDiv(photoCount, spreadCount) + 1, std::int32_t(1)), largestSlotCount);
}

TIntArr EditorialTagBlockSpreads(const TEditorialSequence& seq, std::int32_t spreadCount,
                                 std::int32_t effectiveMax) {
  TIntArr sizes;
  // Each run found has length at least 1, so the walk always advances; an empty sequence leaves
  // sizes empty.
  for (std::int32_t i = 0; i < std::int32_t(seq.size()); i += sizes.back()) sizes.push_back(TagRunLength(seq, i));
  if (sizes.empty() || spreadCount <= 0) return {};
  const std::int32_t effMax = std::max(effectiveMax, std::int32_t(1));
  TIntArr spreads;
  std::int32_t used = 0;
  for (std::int32_t size : sizes) {
    // Every block first gets the fewest spreads that keep it within effMax per spread. If these
    // minimums already exceed spreadCount, they are returned unchanged.
    spreads.push_back(std::max(std::int32_t(1), CeilDiv(size, effMax)));
    used += spreads.back();
  }
  // Each spare spread goes to the block with the most photos per spread, and no block ever gets
  // more spreads than photos. For example, runs [7,2] with effMax 4 start at [2,1]; two spare
  // spreads go to the first block (load 3.5, then 2.33), giving [4,1].
  for (std::int32_t left = spreadCount - used; left > 0; --left) {
    std::int32_t pick = -1;
    double pickLoad = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
      if (spreads[i] >= sizes[i]) continue;
      const double load = double(sizes[i]) / double(spreads[i]);
      // The strict comparison means the earlier block wins ties.
      if (pick < 0 || load > pickLoad) {
        pick = std::int32_t(i);
        pickLoad = load;
      }
    }
    if (pick < 0) break;
    ++spreads[size_t(pick)];
  }
  return spreads;
}

std::int32_t EditorialSpreadsNeeded(const TEditorialSequence& seq, std::int32_t maxPerSpread, bool mixTags,
                                    std::int32_t largestSlotCount) {
  const std::int32_t n = std::int32_t(seq.size());
  std::int32_t cursor = 0, count = 0;
  while (cursor < n) {
    std::int32_t take = n - cursor;
    if (largestSlotCount > 0) take = std::min(take, largestSlotCount);
    if (maxPerSpread > 0) take = std::min(take, maxPerSpread);
    if (!mixTags) take = std::min(take, TagRunLength(seq, cursor));
    // Forcing at least one photo per spread keeps the count finite even when every limit is 0;
    // e.g. 10 photos with maxPerSpread 4 count 4, 4 and 2, which is 3 spreads.
    take = std::max(take, std::int32_t(1));
    ++count;
    cursor += take;
  }
  return count;
}

std::int32_t PlanPlacedCount(const TLayoutPlan& plan) {
  std::int32_t count = 0;
  for (const TSpreadPlan& sp : plan) count += std::int32_t(sp.Assignments.size());
  return count;
}

bool PlanCoversExactly(const TLayoutPlan& plan, std::int32_t n) {
  if (n < 0) return false;
  std::vector<bool> seen(size_t(n), false);
  for (const TSpreadPlan& sp : plan)
    for (const TSlotAssignment& a : sp.Assignments) {
      // A photo placed twice or an out-of-range index fails at once.
      if (a.SeqIndex < 0 || a.SeqIndex >= n || seen[size_t(a.SeqIndex)]) return false;
      seen[size_t(a.SeqIndex)] = true;
    }
  // Once no index repeats and all are in range, an equal count means every index from 0 to n-1 was
  // placed; an empty plan covers n = 0.
  return PlanPlacedCount(plan) == n;
}

TLayoutPlan PlanEditorialLayout(const TEditorialSequence& seq, std::span<const double> photoRatios,
                                const TTemplateLibrary* templates, std::int32_t spreadCount,
                                double spreadWidthCm, double spreadHeightCm, std::int32_t maxPerSpread,
                                bool mixTags, QStringList* diag, TCandEvalArr* collector,
                                const TPhotoFaceInfoArray& faces) {
  TLayoutPlan result;
  if (seq.empty() || !templates || templates->Count() == 0 || spreadCount <= 0) return result;
  const std::int32_t maxSlots = LargestTemplateSlotCount(templates);
  if (maxSlots == 0) return result;
  const std::int32_t photoCount = std::int32_t(seq.size());
  const std::vector<double> ratios = RatiosForSequence(seq, photoRatios);
  std::vector<TOrientation> photoClasses;
  photoClasses.reserve(ratios.size());
  for (const double r : ratios) photoClasses.push_back(OrientationOfRatio(r));
  // Every spread compares the same templates: each is measured once.
  std::vector<TLayoutShape> shapes;
  shapes.reserve(templates->Items.size());
  for (const auto& tpl : templates->Items) shapes.push_back(MeasureLayout(*tpl, spreadWidthCm, spreadHeightCm));
  const bool hierarchical = LayoutSwitches.HierarchicalKPlanningEnabled;
  // The most any later spread can hold, used both for the block budgets and for the feasibility
  // floor below.
  const std::int32_t effMaxFuture = maxPerSpread > 0 ? std::min(maxSlots, maxPerSpread) : maxSlots;

  TIntArr blockSpreads;
  std::int32_t currentBlock = -1, usedInBlock = 0;
  if (!mixTags) blockSpreads = EditorialTagBlockSpreads(seq, spreadCount, effMaxFuture);

  std::int32_t cursor = 0;
  for (std::int32_t si = 0; si < spreadCount; ++si) {
    const std::int32_t remaining = photoCount - cursor;
    if (remaining <= 0) break;
    const std::int32_t spreadsAfter = spreadCount - si - 1;

    std::int32_t desired;
    if (!mixTags) {
      // When the cursor enters a new tag block, that block's spread count starts over.
      const std::int32_t nb = TagBlockIndex(seq, cursor);
      if (nb != currentBlock) {
        currentBlock = nb;
        usedInBlock = 0;
      }
      const std::int32_t spLeft =
          std::max(std::int32_t(1), nb < std::int32_t(blockSpreads.size()) ? blockSpreads[size_t(nb)] - usedInBlock : 1);
      // The rest of the current run is shared over the block's spreads still unused; e.g. 7 photos
      // left with 3 spreads left gives 3. A block past the budget's end counts as one spread.
      desired = CeilDiv(TagRunLength(seq, cursor), spLeft);
    } else {
      // E.g. 23 photos left for this and 4 more spreads gives ceil(23/5) = 5.
      desired = CeilDiv(remaining, spreadsAfter + 1);
    }

    std::int32_t capK = remaining;
    if (maxPerSpread > 0) capK = std::min(capK, maxPerSpread);
    if (!mixTags) capK = std::min(capK, TagRunLength(seq, cursor));
    capK = std::max(capK, std::int32_t(1));
    desired = std::min(desired, capK);

    std::int32_t kAlvo = 0;
    if (hierarchical) {
      // This is the fewest photos this spread must take so that the later spreads, each at
      // effMaxFuture, can still hold the rest. For example, 30 left, 4 spreads after and 6 per
      // spread gives 6, which overrides a smaller desired count.
      const std::int32_t kMinFeasible = remaining - spreadsAfter * effMaxFuture;
      kAlvo = std::max(desired, kMinFeasible);
      kAlvo = std::min(kAlvo, capK);
      kAlvo = std::min(kAlvo, maxSlots);
      kAlvo = std::max(kAlvo, std::int32_t(1));
      desired = kAlvo;
      if (diag)
        LayoutDiag(diag,
                   QString::asprintf("  [C15.4] kAlvo=%d  (desiredBruto=%d capK=%d kMinFeasible=%d effMaxFuture=%d)",
                                     int(kAlvo), int(CeilDiv(remaining, spreadsAfter + 1)), int(capK),
                                     int(kMinFeasible), int(effMaxFuture)));
    }
    if (diag)
      LayoutDiag(diag, QString::asprintf("=== Lâmina %d  (restantes=%d, desejado=%d, teto=%d) ===", int(si + 1),
                                         int(remaining), int(desired), int(capK)));

    TSpreadPlanInput in;
    in.Seq = &seq;
    in.Ratios = ratios;
    in.PhotoClasses = photoClasses;
    in.Shapes = &shapes;
    in.Templates = templates;
    in.SpreadWidthCm = spreadWidthCm;
    in.SpreadHeightCm = spreadHeightCm;
    in.Faces = &faces;
    in.Diag = diag;
    in.Collector = collector;
    // These point into result and are valid only during the PlanSpread call, because the push_back
    // below may move them.
    in.Prev = result.empty() ? nullptr : &result.back();
    in.Prev2 = result.size() < 2 ? nullptr : &result[result.size() - 2];
    in.MaxPerSpread = maxPerSpread;
    in.MixTags = mixTags;
    in.Cursor = cursor;
    in.Remaining = remaining;
    in.SpreadsAfter = spreadsAfter;
    in.Desired = desired;
    in.CapK = capK;
    in.KAlvo = kAlvo;
    // capK is already at most remaining, so this adds only the largest template's limit.
    in.MaxK = std::min({remaining, capK, maxSlots});
    in.MaxSlots = maxSlots;

    TSpreadPlan plan;
    // When a spread cannot be planned, the layout stops there, and the photos after the cursor
    // stay unplaced.
    if (!PlanSpread(in, plan)) {
      // A collecting run ends with its one spread: the collector holds the result.
      if (collector) return result;
      break;
    }
    const std::int32_t placed = std::int32_t(plan.Assignments.size());
    result.push_back(std::move(plan));
    // The cursor moves past as many photos as the spread placed, which can be fewer than the
    // target.
    cursor += placed;
    if (!mixTags) ++usedInBlock;

    if (hierarchical) {
      if (placed < kAlvo)
        LayoutDiag(diag, QString::asprintf("  [C15.4][ALERTA] lâmina %d materializou %d < kAlvo %d", int(si + 1),
                                           int(placed), int(kAlvo)));
      // This checks the same bound as kMinFeasible, now against the photos actually left after
      // this spread.
      if (spreadsAfter > 0 && spreadsAfter * effMaxFuture < photoCount - cursor)
        LayoutDiag(diag, QString::asprintf("  [C15.4][ALERTA] pós-lâmina %d: restam %d p/ %d lâminas × %d — "
                                           "viabilidade violada",
                                           int(si + 1), int(photoCount - cursor), int(spreadsAfter),
                                           int(effMaxFuture)));
    }
  }

  if (hierarchical && cursor < photoCount) {
    // Compares the leftover photos with what spreadCount spreads at effMaxFuture could have held.
    const std::int32_t capacity = spreadCount * effMaxFuture;
    LayoutDiag(diag,
               QString::asprintf("  [C15.4][ÓRFÃS] total=%d colocadas=%d restam=%d | SpreadCount=%d MaxPerSpread=%d "
                                 "lâminasGeradas=%d | capacidadeTeórica=%d -> %s",
                                 int(photoCount), int(cursor), int(photoCount - cursor), int(spreadCount),
                                 int(maxPerSpread), int(result.size()), int(capacity),
                                 capacity >= photoCount ? "HAVIA capacidade — investigar"
                                                        : "capacidade insuficiente — esperado"));
  }
  return result;
}

TLayoutPlan ComposeLayout(const TComposeRequest& request, QStringList* diag) {
  const std::int32_t photoCount = std::int32_t(request.Seq.size());
  // The automatic attempt runs only without a per-spread maximum and with photos, spreads and
  // templates to plan.
  if (request.MaxPerSpread <= 0 && request.SpreadCount > 0 && photoCount > 0 && request.Templates) {
    const std::int32_t maxSlots = LargestTemplateSlotCount(request.Templates);
    const std::int32_t softMax = EditorialAutoDensityMax(photoCount, request.SpreadCount, maxSlots);
    // It is tried only when it would actually tighten the limit; e.g. 60 photos, 10 spreads and 6
    // slots give softMax 6, which equals maxSlots, so the soft attempt is skipped.
    if (softMax > 0 && softMax < maxSlots) {
      LayoutDiag(diag, QString::asprintf("[RX-5A] MaxPerSpread=0 -> tentativa editorial suave: max=%d (fotos=%d, "
                                         "lâminas=%d, físico=%d)",
                                         int(softMax), int(photoCount), int(request.SpreadCount), int(maxSlots)));
      TLayoutPlan soft = PlanEditorialLayout(request.Seq, request.PhotoRatios, request.Templates,
                                             request.SpreadCount, request.SpreadWidthCm, request.SpreadHeightCm,
                                             softMax, request.MixTags, diag, nullptr, request.PhotoFaces);
      const std::int32_t placed = PlanPlacedCount(soft);
      // A tighter maximum can leave photos unplaced, so the soft plan is kept only when every
      // photo appears exactly once.
      if (PlanCoversExactly(soft, photoCount)) {
        LayoutDiag(diag, QString::asprintf("[RX-5A] tentativa suave aceita: cobertura %d/%d.", int(placed),
                                           int(photoCount)));
        return soft;
      }
      LayoutDiag(diag, QString::asprintf("[RX-5A] tentativa suave recusada (%d/%d); fallback automático para "
                                         "MaxPerSpread=0 físico.",
                                         int(placed), int(photoCount)));
    }
  }
  // Plans with the request's own maximum, where 0 or less means each spread is limited only by the
  // templates and tag runs.
  return PlanEditorialLayout(request.Seq, request.PhotoRatios, request.Templates, request.SpreadCount,
                             request.SpreadWidthCm, request.SpreadHeightCm, request.MaxPerSpread, request.MixTags,
                             diag, nullptr, request.PhotoFaces);
}
