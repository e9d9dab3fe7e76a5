// The spread planner's synthesised challengers: layouts synthesised for the
// spread's photos that challenge the best library template, the panorama
// bands tried while the best layout prints a photo badly, and the synthesised
// alternatives a collector asks for.
#include "layout/USpreadPlanner.h"
#include "model/UTemplateLibrary.h"

#include <algorithm>
#include <iterator>

namespace {

TSynthCandidateSource& CandidateSource() {
  static TSynthCandidateSource source;
  return source;
}

}  // namespace

namespace SpreadPlanner {

std::int32_t TSpreadPlanner::SynthTarget() const {
  return In.Desired > 0 ? std::min(In.MaxK, In.Desired) : In.MaxK;
}

TSynthCandidateArray TSpreadPlanner::Candidates(std::int32_t kS, TSetSignature& target) const {
  target = SignatureOfRatios(FirstRatios(kS));
  if (CandidateSource()) return CandidateSource()(target, In.SpreadWidthCm, In.SpreadHeightCm);
  return GenerateLayoutCandidates(target, In.SpreadWidthCm, In.SpreadHeightCm, DefaultLayoutSynthConfig());
}

void TSpreadPlanner::ChallengeWithSynthesis() {
  if (!Best.SigExact) {
    TrySynth(SynthTarget(), false, 0, SYNTH_WIN_MARGIN, "C11");
  } else if (LayoutSwitches.NativeExactChallengeEnabled && Best.Ti >= 0) {
    const QString name = In.Templates->Items[size_t(Best.Ti)]->Name;
    if (Best.AvgAssign >= NATIVE_WEAK_TS) {
      if (In.Diag)
        Diag(QString::asprintf(
            "  [native exact] \"%s\" avgAssign=%.4f >= %.2f (forte/aceitável) — synth não consultado",
            qUtf8Printable(name), Best.AvgAssign, NATIVE_WEAK_TS));
      // A layout made for these photos may still frame them whole.
      if (Best.Hurt > 0) TrySynth(Best.K, false, 0, SYNTH_WIN_MARGIN, "impressão");
    } else {
      if (In.Diag)
        Diag(QString::asprintf("  [native exact] \"%s\" avgAssign=%.4f < %.2f (FRACO: slots mal ajustados às "
                               "fotos) — abre janela de desafio",
                               qUtf8Printable(name), Best.AvgAssign, NATIVE_WEAK_TS));
      TrySynth(Best.K, true, NATIVE_CHALLENGE_GAIN, 0, "C12");
    }
  }
}

// Whether the synthesised candidate may compete at all.
bool TSpreadPlanner::SynthCompetes(const TSynthCandidate& cand, bool requireExact) {
  return cand.QualTier <= SYNTH_MAX_TIER && (!requireExact || cand.SignatureDistance == 0);
}

// The first candidate competes; while the best layout prints a photo badly,
// every candidate that competes is tried and the best of them is kept.
// Returns the candidate that became the best one, or -1.
std::int32_t TSpreadPlanner::ConsiderSynthCandidates(const TSynthCandidateArray& cands, bool requireExact,
                                                     std::int64_t hurt) {
  std::int32_t winner = -1;
  Suppress = true;
  for (size_t i = 0; i < cands.size() && (i == 0 || hurt > 0); ++i) {
    if (!SynthCompetes(cands[i], requireExact)) continue;
    const TBestState before = Best;
    ConsiderTemplate(*cands[i].Template, SYNTH_TI);
    if (Best.Ti == SYNTH_TI && (before.Ti != SYNTH_TI || Best.Hurt != before.Hurt || Best.SelKey != before.SelKey))
      winner = std::int32_t(i);
  }
  Suppress = false;
  return winner;
}

void TSpreadPlanner::TrySynth(std::int32_t kS, bool requireExact, double minGain, double relMargin, const char* tag) {
  kS = std::max(kS, std::int32_t(1));
  kS = std::min(kS, std::int32_t(In.Ratios.size()) - In.Cursor);
  TSetSignature target;
  TSynthCandidateArray cands = Candidates(kS, target);
  if (In.Diag) {
    Diag(QString::asprintf("  [synth %s] alvo=%s (k=%d)  candidatos=%d", tag,
                           qUtf8Printable(SignatureLabel(target)), int(kS), int(cands.size())));
    for (size_t i = 0; i < cands.size(); ++i) {
      const TSynthCandidate& c = cands[i];
      Diag(QString::asprintf("    [synth] #%d fam=%s var=%d  dist=%d qtier=%d q=%.3f  %s", int(i),
                             qUtf8Printable(c.Family), int(c.VariantIndex), int(c.SignatureDistance),
                             int(c.QualTier), c.Quality, qUtf8Printable(c.QualTierReason)));
    }
  }
  if (cands.empty()) return;
  const bool anyCompetes =
      std::any_of(cands.begin(), Best.Hurt > 0 ? cands.end() : cands.begin() + 1,
                  [&](const TSynthCandidate& c) { return SynthCompetes(c, requireExact); });
  if (!anyCompetes) {
    const TSynthCandidate& first = cands.front();
    if (In.Diag)
      Diag(QString::asprintf("  [synth %s] #0 qtier=%d dist=%d (%s) — não compete, mantém o nativo", tag,
                             int(first.QualTier), int(first.SignatureDistance),
                             qUtf8Printable(first.QualTierReason)));
    FreeSynthCandidates(cands);
    return;
  }

  const TBestState saved = Best;
  const std::int32_t winner = ConsiderSynthCandidates(cands, requireExact, saved.Hurt);

  bool wins = winner >= 0 && Best.Ti == SYNTH_TI;
  // One that prints fewer photos badly wins outright; otherwise by the margin.
  if (wins && Best.Hurt == saved.Hurt)
    wins = minGain > 0 ? Best.AvgAssign >= saved.AvgAssign + minGain : Best.SelKey > saved.SelKey * relMargin;
  if (wins) {
    TakeSynthWinner(cands[size_t(winner)]);
    if (In.Diag) {
      if (Best.Hurt < saved.Hurt)
        Diag(QString::asprintf("  [synth %s] VENCE  penalidade de impressão %lld < nativo %lld", tag,
                               qlonglong(Best.Hurt), qlonglong(saved.Hurt)));
      else if (minGain > 0)
        Diag(QString::asprintf("  [synth %s] VENCE o desafio  avgAssign %.4f >= nativo %.4f + %.2f", tag,
                               Best.AvgAssign, saved.AvgAssign, minGain));
      else
        Diag(QString::asprintf("  [synth %s] VENCE  selKey=%.4f > nativo %.4f x %.2f", tag, Best.SelKey,
                               saved.SelKey, relMargin));
    }
  } else {
    Best = saved;
    Best.Origin = loNative;
    if (In.Diag) Diag(QString::asprintf("  [synth %s] não superou o nativo — mantém o nativo", tag));
  }
  FreeSynthCandidates(cands);
}

void TSpreadPlanner::TakeSynthWinner(TSynthCandidate& chosen) {
  Best.Origin = loSynth;
  Synth.Family = chosen.Family;
  Synth.Variant = chosen.VariantIndex;
  Synth.SigDist = chosen.SignatureDistance;
  Synth.QualTier = chosen.QualTier;
  Synth.Quality = chosen.Quality;
  Synth.Template = std::move(chosen.Template);
}

// While the best layout prints a photo of a spread with a panorama badly (or
// covers too little of the pages, or has a frame too small or empty), a
// band made for the panorama, or at one and two photos the panorama whole
// (PanoramaPageCandidates), may print them all better; where that still
// breaks something and two panoramas take part, a band for each
// (PanoramaPairCandidates). Each round's winner must break less than the
// best before it (TryPanoramaLayouts).
void TSpreadPlanner::TryPanoramaBands() {
  if (Best.Ti == -1 || Best.Hurt == 0) return;
  bool panorama = false;
  for (std::int32_t p = 0; p < Best.K; ++p) panorama = panorama || IsPanoramaRatio(RatioOf(p));
  if (!panorama) return;
  const std::span<const double> ratios = FirstRatios(Best.K);
  const TLayoutSynthConfig config = DefaultLayoutSynthConfig();
  TSynthCandidateArray cands =
      PanoramaBandCandidates(SignatureOfRatios(ratios), In.SpreadWidthCm, In.SpreadHeightCm, config);
  TSynthCandidateArray onPage = PanoramaPageCandidates(ratios, In.SpreadWidthCm, In.SpreadHeightCm, config);
  std::move(onPage.begin(), onPage.end(), std::back_inserter(cands));
  const double bestScore = Best.TScore;
  TryPanoramaLayouts(cands, bestScore);
  if (Best.Hurt == 0) return;
  TSynthCandidateArray pairs = PanoramaPairCandidates(ratios, In.SpreadWidthCm, In.SpreadHeightCm, config);
  TryPanoramaLayouts(pairs, bestScore);
}

// Of the candidates that break less than the best one and keep at least
// PANORAMA_BAND_MIN_SCORE_SHARE of `bestScore` (the others' frames must not
// shrink to stamps), whatever their quality tier, the one with the least
// penalty, then the largest selection key, becomes the best. Its frame
// across the fold keeps faces off the fold as every such frame does
// (ConsiderTemplate). Frees the candidates.
void TSpreadPlanner::TryPanoramaLayouts(TSynthCandidateArray& cands, double bestScore) {
  const TBestState saved = Best;
  TBestState banded = saved;
  std::int32_t winner = -1;
  Suppress = true;
  for (size_t i = 0; i < cands.size(); ++i) {
    Best = saved;
    ConsiderTemplate(*cands[i].Template, SYNTH_TI);
    const bool better =
        winner < 0 || Best.Hurt < banded.Hurt || (Best.Hurt == banded.Hurt && Best.SelKey > banded.SelKey);
    if (Best.Ti == SYNTH_TI && Best.Hurt < saved.Hurt && Best.TScore >= PANORAMA_BAND_MIN_SCORE_SHARE * bestScore &&
        better) {
      banded = Best;
      winner = std::int32_t(i);
    }
  }
  Suppress = false;
  Best = banded;
  if (winner >= 0) {
    TakeSynthWinner(cands[size_t(winner)]);
    if (In.Diag)
      Diag(QString::asprintf("  [synth panorâmica] VENCE  penalidade de impressão %lld < %lld  (var=%d)  "
                             "tScore %.4f / %.4f",
                             qlonglong(Best.Hurt), qlonglong(saved.Hurt), int(Synth.Variant), Best.TScore,
                             saved.TScore));
  }
  FreeSynthCandidates(cands);
}

void TSpreadPlanner::CollectSynthAlternatives() {
  const std::int32_t kS = SynthTarget();
  if (kS < 1) return;
  TSetSignature target;
  TSynthCandidateArray cands = Candidates(kS, target);
  if (In.Diag)
    Diag(QString::asprintf("  [alt synth] alvo=%s (k=%d) pool=%d", qUtf8Printable(SignatureLabel(target)),
                           int(kS), int(cands.size())));
  for (const TSynthCandidate& c : cands) {
    if (c.QualTier > SYNTH_MAX_TIER) continue;
    const TBestState saved = Best;
    const size_t before = In.Collector->size();
    ConsiderTemplate(*c.Template, SYNTH_TI);
    if (In.Collector->size() > before) {
      TCandEval& eval = In.Collector->back();
      eval.SynthFamily = c.Family;
      eval.SynthVariant = c.VariantIndex;
      eval.SynthQualTier = c.QualTier;
      eval.SynthQuality = c.Quality;
    }
    Best = saved;
  }
}

}  // namespace SpreadPlanner

void SetSynthCandidateSource(TSynthCandidateSource source) { CandidateSource() = std::move(source); }
