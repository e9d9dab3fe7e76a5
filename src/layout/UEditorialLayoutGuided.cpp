/*
 * Composes one guided spread for a set of photos and collects alternative layouts for it.
 * ComposeGuidedSpread wraps the photos in a one-spread, untagged sequence and runs the album
 * composer, accepting only a plan that places every photo. ComposeGuidedAlternatives first needs
 * that winner. It then runs the planner in collecting mode, turns each candidate into a spread
 * plan, and merges candidates with the same geometry fingerprint. The survivors are ordered with
 * Before and appended after the winner, distinct fingerprints only.
 */
#include "layout/UEditorialLayoutPlan.h"
#include "layout/UEditorialLayoutPlanner.h"

#include "model/UTemplateLibrary.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// A sequence of untagged photos for one guided spread.
TEditorialSequence GuidedSequence(std::size_t n, std::span<const std::int32_t> scores) {
  TEditorialSequence seq(n);
  for (std::size_t i = 0; i < n; ++i) {
    TEditorialItem& item = seq[i];
    item.PhotoFile = QString::asprintf("guided_%d", int(i));
    item.PhotoIndex = std::int32_t(i);
    item.TagOrder = 0;
    // Missing stars count as 0: with n = 3 and scores {5}, the scores become 5, 0, 0.
    item.Score = i < scores.size() ? scores[i] : 0;
    item.Untagged = true;
    // Only the first item opens a section, so every photo belongs to a single section.
    item.SectionBreak = i == 0;
  }
  return seq;
}

// Photo i of the candidate goes to slot Fill[Perm[i]], and assignments stay in sequence order; the
// synthesis fields are copied only for synthesised candidates.
TSpreadPlan EvalToPlan(const TCandEval& c) {
  TSpreadPlan plan;
  plan.TemplateIndex = c.TemplateIndex;
  plan.Origin = c.Origin;
  if (c.Origin == loSynth) {
    plan.SynthSlots = c.AllSlots;
    plan.SynthFamily = c.SynthFamily;
    plan.SynthVariant = c.SynthVariant;
    plan.SynthQualTier = c.SynthQualTier;
    plan.SynthQuality = c.SynthQuality;
    plan.SynthSigDist = c.SigDist;
  }
  for (std::int32_t i = 0; i < c.K; ++i) {
    TSlotAssignment a;
    a.SlotIndex = c.Fill[size_t(c.Perm[size_t(i)])];
    a.SeqIndex = i;
    plan.Assignments.push_back(a);
  }
  return plan;
}

}  // namespace

// Any family outside the five listed ranks 5, after all of them; that includes an empty family
// name.
std::int32_t FamRank(const QString& family) {
  static const char* const order[] = {"mixcol", "band", "mixq", "grid", "heroedge"};
  for (std::int32_t i = 0; i < 5; ++i)
    if (family == QLatin1String(order[i])) return i;
  return 5;
}

// Strict ordering for alternatives. Full layouts come first, then those that keep the print rules,
// then the higher key (within 1e-9), then library over synthesised, then the lower family rank.
// The UTF-8 bytes of the fingerprint break the remaining ties, so distinct fingerprints never
// compare equal.
bool Before(const TGuidedAlternative& a, const TGuidedAlternative& b) {
  if (a.Full != b.Full) return a.Full;
  if (a.KeepsRules != b.KeepsRules) return a.KeepsRules;
  if (std::abs(a.Key - b.Key) > 1e-9) return a.Key > b.Key;
  if (a.Library != b.Library) return a.Library;
  if (a.FamilyRank != b.FamilyRank) return a.FamilyRank < b.FamilyRank;
  return a.FP.toUtf8() < b.FP.toUtf8();
}

bool PlanLayoutRects(const TSpreadPlan& plan, const TTemplateLibrary* templates, TSynthSlotArr& rects) {
  rects.clear();
  if (plan.Origin == loSynth) {
    rects = plan.SynthSlots;
    return true;
  }
  // A library plan whose index is outside the library yields false with rects left empty.
  if (!templates || plan.TemplateIndex < 0 || plan.TemplateIndex >= templates->Count()) return false;
  rects = TemplateRects(*templates->Items[size_t(plan.TemplateIndex)]);
  return true;
}

QString PlanFP(const TSpreadPlan& plan, const TTemplateLibrary* templates) {
  TSynthSlotArr rects;
  if (!PlanLayoutRects(plan, templates, rects)) return {};
  std::vector<bool> filled(rects.size(), false);
  for (const TSlotAssignment& a : plan.Assignments)
    if (a.SlotIndex >= 0 && a.SlotIndex < std::int32_t(rects.size())) filled[size_t(a.SlotIndex)] = true;
  std::vector<QByteArray> lines;
  for (size_t i = 0; i < rects.size(); ++i) {
    const TSynthSlotRec& r = rects[i];
    // Each coordinate is scaled to thousandths with half-even rounding, so X = 0.25 becomes 250.
    // Sorting the lines afterwards makes the fingerprint independent of slot order.
    lines.push_back(QByteArray::number(qlonglong(RoundHalfEven(r.X * 1000))) + ',' +
                    QByteArray::number(qlonglong(RoundHalfEven(r.Y * 1000))) + ',' +
                    QByteArray::number(qlonglong(RoundHalfEven(r.Width * 1000))) + ',' +
                    QByteArray::number(qlonglong(RoundHalfEven(r.Height * 1000))) + ',' + (filled[i] ? '1' : '0'));
  }
  std::sort(lines.begin(), lines.end());
  QByteArray text;
  for (const QByteArray& line : lines) text += line + "\r\n";
  return QString::fromLatin1(text);
}

TLayoutPlan ComposeGuidedSpread(std::span<const double> ratios, std::span<const std::int32_t> scores,
                                const TTemplateLibrary* templates, double spreadWidthCm, double spreadHeightCm,
                                QStringList* diag) {
  const std::int32_t n = std::int32_t(ratios.size());
  // No photos gives an empty plan without running the composer.
  if (n < 1) return {};
  TComposeRequest request;
  request.Seq = GuidedSequence(ratios.size(), scores);
  request.PhotoRatios.assign(ratios.begin(), ratios.end());
  request.Templates = templates;
  request.SpreadCount = 1;
  request.SpreadWidthCm = spreadWidthCm;
  request.SpreadHeightCm = spreadHeightCm;
  // A MaxPerSpread of 0 lets the composer choose the density automatically.
  request.MaxPerSpread = 0;
  request.MixTags = true;
  LayoutDiag(diag, QString::asprintf("[GUIDED] fotos=%d spreadCount=1 dims=%gx%g", int(n), spreadWidthCm,
                                     spreadHeightCm));
  TLayoutPlan plan = ComposeLayout(request, diag);
  // The result must be exactly one spread that assigns each photo index 0..n-1 exactly once;
  // anything else is discarded.
  if (plan.size() != 1 || !PlanCoversExactly(plan, n)) {
    LayoutDiag(diag, QString::asprintf("[GUIDED] FALHA: %d de %d assignments válidos — nada aplicado",
                                       int(PlanPlacedCount(plan)), int(n)));
    return {};
  }
  return plan;
}

TLayoutPlan ComposeGuidedAlternatives(std::span<const double> ratios, std::span<const std::int32_t> scores,
                                      const TTemplateLibrary* templates, double spreadWidthCm,
                                      double spreadHeightCm, std::int32_t maxPlans, QStringList* diag,
                                      const TPhotoFaceInfoArray& faces) {
  if (ratios.empty() || !templates || templates->Count() == 0) return {};
  maxPlans = std::max(maxPlans, std::int32_t(1));
  TLayoutPlan winner = ComposeGuidedSpread(ratios, scores, templates, spreadWidthCm, spreadHeightCm, diag);
  if (winner.size() != 1) return {};

  const TEditorialSequence seq = GuidedSequence(ratios.size(), scores);
  TCandEvalArr collected;
  // In collecting mode the planner returns no plan and fills collected with the first spread's
  // candidates. It uses the same untagged sequence and automatic density as the winner.
  PlanEditorialLayout(seq, ratios, templates, 1, spreadWidthCm, spreadHeightCm, 0, true, diag, &collected, faces);

  std::vector<TGuidedAlternative> alts;
  for (const TCandEval& c : collected) {
    TGuidedAlternative alt;
    alt.Plan = EvalToPlan(c);
    alt.FP = PlanFP(alt.Plan, templates);
    // Drops candidates whose library template cannot be found, since they have no fingerprint.
    if (alt.FP.isEmpty()) continue;
    alt.Key = c.SelKey;
    alt.FamilyRank = FamRank(c.SynthFamily);
    alt.Library = c.Origin == loNative;
    // Full means every slot of the layout receives a photo.
    alt.Full = c.K == std::int32_t(c.AllSlots.size());
    alt.KeepsRules = c.PrintPenalty == 0;
    // Candidates with the same geometry are merged, keeping the higher SelKey; on an equal key the
    // earlier one stays.
    auto same = std::find_if(alts.begin(), alts.end(), [&](const TGuidedAlternative& x) { return x.FP == alt.FP; });
    if (same == alts.end())
      alts.push_back(std::move(alt));
    else if (alt.Key > same->Key)
      *same = std::move(alt);
  }

  // Selection sort by Before: each pass moves the best remaining alternative to position i.
  for (size_t i = 0; i < alts.size(); ++i) {
    size_t first = i;
    for (size_t j = i + 1; j < alts.size(); ++j)
      if (Before(alts[j], alts[first])) first = j;
    if (first != i) std::swap(alts[i], alts[first]);
  }

  TLayoutPlan result = winner;
  // Seeding with the winner's fingerprint skips any alternative identical to the winner.
  QStringList taken{PlanFP(winner.front(), templates)};
  for (const TGuidedAlternative& alt : alts) {
    // The winner counts toward maxPlans, which was raised to at least 1; with maxPlans = 1 only
    // the winner is returned.
    if (std::int32_t(result.size()) >= maxPlans) break;
    if (taken.contains(alt.FP)) continue;
    taken.append(alt.FP);
    result.push_back(alt.Plan);
  }
  LayoutDiag(diag, QString::asprintf("[ALT] fotos=%d  avaliados=%d  únicos=%d  devolvidos=%d", int(ratios.size()),
                                     int(collected.size()), int(alts.size()), int(result.size())));
  return result;
}
