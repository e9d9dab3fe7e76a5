#include "layout/UEditorialLayoutPlanner.h"

#include "layout/UFaceAssign.h"
#include "layout/UGeometryMatch.h"
#include "layout/ULayoutSynth.h"
#include "layout/USpreadPlanner.h"
#include "model/UTemplateLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const char* BoolText(bool v) { return v ? "true" : "false"; }

// The rectangles of a planned spread's filled slots, in assignment order.
TSynthSlotArr C15SpreadRects(const TSpreadPlan* plan, const TTemplateLibrary* templates) {
  TSynthSlotArr all, rects;
  if (!plan || !PlanLayoutRects(*plan, templates, all)) return rects;
  for (const TSlotAssignment& a : plan->Assignments)
    if (a.SlotIndex >= 0 && a.SlotIndex < std::int32_t(all.size())) rects.push_back(all[size_t(a.SlotIndex)]);
  return rects;
}

}  // namespace

namespace SpreadPlanner {

bool TSpreadPlanner::Run(TSpreadPlan& plan) {
  const TTemplateLibrary& lib = *In.Templates;
  for (std::int32_t i = 0; i < lib.Count(); ++i) ConsiderTemplate(*lib.Items[size_t(i)], i);

  if (In.Collector) {
    if (LayoutSwitches.LayoutSynthEnabled) CollectSynthAlternatives();
    return false;
  }

  if (LayoutSwitches.LayoutSynthEnabled) {
    ChallengeWithSynthesis();
    TryPanoramaBands();
  }

  if (Best.Ti == -1) {
    Diag(QStringLiteral("  (nenhum template viável — parando)"));
    return false;
  }
  if (LayoutSwitches.RepetitionTieBreakEnabled && Best.Ti >= 0 && TiePool.size() > 1 && In.Prev)
    RepetitionTieBreak();

  const TAlbumTemplate& winner = Best.Ti == SYNTH_TI ? *Synth.Template : *lib.Items[size_t(Best.Ti)];
  if (In.Diag)
    Diag(QString::asprintf(
        "  VENCEDOR [%s]: \"%s\"  (tScore=%.4f avgAssign=%.4f | sig dist=%d exact=%s selKey=%.4f)",
        Best.Origin == loSynth ? "SYNTH" : "NATIVE", qUtf8Printable(winner.Name), Best.TScore, Best.AvgAssign,
        int(Best.SigDist), BoolText(Best.SigExact), Best.SelKey));
  MakePlan(winner, plan);
  Synth.Template.reset();
  return true;
}

// geom x ef of photo p in a slot.
void TSpreadPlanner::PhotoSlotScore(std::int32_t p, const TLayoutShape& shape, std::int32_t slot, double& geom,
                                    double& ef) const {
  geom = CompatibilityScore(RatioOf(p), In.PhotoClasses[size_t(In.Cursor + p)], shape.Aspect[size_t(slot)],
                            shape.Classes[size_t(slot)]);
  ef = EditorialFactor(ItemOf(p).Score, shape.Prominence[size_t(slot)], geom);
}

// The faces of photo p when the assignment weighs faces, else none.
const TFaceInfoArray* TSpreadPlanner::FacesOf(std::int32_t p) const {
  if (!LayoutSwitches.FaceAwareAssignmentEnabled || !In.Faces) return nullptr;
  const size_t at = size_t(In.Cursor + p);
  return at < In.Faces->size() ? &(*In.Faces)[at].Faces : nullptr;
}

// What each chosen slot would break of each of the first k photos, for
// the assignment guard.
void TSpreadPlanner::MarkPrintGuard(const TLayoutShape& shape, const TIntArr& fill, std::int32_t k) {
  PrintPenalties.assign(size_t(k) * size_t(k), 0);
  for (std::int32_t p = 0; p < k; ++p)
    for (std::int32_t q = 0; q < k; ++q)
      PrintPenalties[size_t(p * k + q)] = PrintPenalty(RatioOf(p), FacesOf(p), shape.Aspect[size_t(fill[size_t(q)])]);
}

// Whether photo p, framed as the plan would frame it in a frame across the
// fold, shows a face on the fold that no sideways move keeps off it.
bool TSpreadPlanner::FacesStayOnFold(std::int32_t p, const TSynthSlotRec& frame, double aspect) const {
  if (!FacesOf(p) || !FrameCrossesFold(frame)) return false;
  TSlotAssignment a;
  a.SeqIndex = In.Cursor + p;
  FrameFaces(a, aspect);
  return !KeepFacesOffFold(p, frame, aspect, a);
}

// The guarded assignment of the first k photos to the chosen slots (`rects`:
// their rectangles) on a k x k score matrix; PrintPenalties then holds what
// each pairing breaks. When the assignment puts a photo whose faces stay on
// the fold into a frame across it, every such pairing counts as hurting
// faces and the assignment is searched again; where it puts none there, it
// is the best under those costs as well.
void TSpreadPlanner::GuardedAssignment(const TLayoutShape& shape, const TIntArr& fill, const TSynthSlotArr& rects,
                                       std::int32_t k, std::span<const double> cells, TIntArr& perm, double& sum) {
  MarkPrintGuard(shape, fill, k);
  GuardedAssignmentSearch(k, cells, PrintPenalties, perm, sum);
  const auto aspectOf = [&](std::int32_t q) { return shape.Aspect[size_t(fill[size_t(q)])]; };
  bool chosenOnFold = false;
  for (std::int32_t p = 0; p < k && !chosenOnFold; ++p) {
    const std::int32_t q = perm[size_t(p)];
    chosenOnFold = FacesStayOnFold(p, rects[size_t(q)], aspectOf(q));
  }
  if (!chosenOnFold) return;
  for (std::int32_t q = 0; q < k; ++q)
    for (std::int32_t p = 0; p < k; ++p)
      if (FacesStayOnFold(p, rects[size_t(q)], aspectOf(q)))
        PrintPenalties[size_t(p * k + q)] = PrintPenalty(RatioOf(p), FacesOf(p), aspectOf(q), true);
  GuardedAssignmentSearch(k, cells, PrintPenalties, perm, sum);
}

// The face-aware framing of the assignment's photo in a slot of that aspect,
// when it is asked for and the photo has faces.
void TSpreadPlanner::FrameFaces(TSlotAssignment& a, double aspect) const {
  if (LayoutSwitches.FaceAwareCropEnabled && std::int32_t(In.Faces->size()) > a.SeqIndex &&
      !(*In.Faces)[size_t(a.SeqIndex)].Faces.empty())
    FillSlotCropFromFaces(a, (*In.Faces)[size_t(a.SeqIndex)], aspect);
}

// Whether the faces of photo p, framed by `a` in a frame across the fold,
// stay FOLD_CLEAR of the spread's width away from it; the framing moves
// sideways where face-aware framing is on and the photo has room. True for
// any other frame and for a photo whose faces are not weighed.
bool TSpreadPlanner::KeepFacesOffFold(std::int32_t p, const TSynthSlotRec& frame, double aspect,
                                      TSlotAssignment& a) const {
  const TFaceInfoArray* faces = FacesOf(p);
  if (!faces || !FrameCrossesFold(frame)) return true;
  const double zoom = a.CropSet ? a.CropZoom : 1, offY = a.CropSet ? a.CropOffY : 0;
  double offX = a.CropSet ? a.CropOffX : 0;
  const double before = offX;
  if (!KeepFacesOffLine(*faces, RatioOf(p), aspect, zoom, offY, (0.5 - frame.X) / frame.Width,
                        LayoutSynth::FOLD_CLEAR / frame.Width, LayoutSwitches.FaceAwareCropEnabled, offX))
    return false;
  if (offX != before) {
    a.CropSet = true;
    a.CropZoom = zoom;
    a.CropOffX = offX;
    a.CropOffY = offY;
  }
  return true;
}

std::span<const double> TSpreadPlanner::FirstRatios(std::int32_t k) const {
  return In.Ratios.subspan(size_t(In.Cursor), size_t(k));
}

TSetSignature TSpreadPlanner::FirstPhotosSignature(std::int32_t k) const {
  TSetSignature sig;
  for (const TOrientation c : In.PhotoClasses.subspan(size_t(In.Cursor), size_t(k))) {
    switch (c) {
      case goLandscape: ++sig.H; break;
      case goPortrait: ++sig.V; break;
      case goSquare: ++sig.Q; break;
    }
  }
  return sig;
}

// A library template's shape is measured once per composition; any other
// layout when it is considered.
TLayoutShape& TSpreadPlanner::ShapeOf(const TAlbumTemplate& tpl, std::int32_t index) {
  if (index >= 0 && In.Shapes && size_t(index) < In.Shapes->size()) return (*In.Shapes)[size_t(index)];
  SynthShape = MeasureLayout(tpl, In.SpreadWidthCm, In.SpreadHeightCm);
  return SynthShape;
}

// The slots filled for the first k photos, chosen once per signature.
TSlotFill& TSpreadPlanner::FillOf(const TAlbumTemplate& tpl, TLayoutShape& shape, const TSetSignature& photoSig,
                                  std::int32_t k) {
  for (TSlotFill& fill : shape.Fills)
    if (fill.K == k && fill.PhotoSig == photoSig) return fill;
  TSlotFill& fill = shape.Fills.emplace_back();
  fill.PhotoSig = photoSig;
  fill.K = k;
  SelectBestSlotsForSignature(photoSig, shape.Classes, shape.Prominence, k, fill.Slots);
  fill.Rects = C15FilledRects(&tpl, fill.Slots);
  return fill;
}

// Whether a candidate whose scores fill Matrix may reach the best key:
// any assignment's sum is at most the sum of each row's largest score,
// added in the same order (rounded addition keeps the order), and the key
// keeps the order of the average. The margin is far above any rounding
// of the key and above the tie tolerance.
template <typename TKeyOf>
bool TSpreadPlanner::MayReach(const TKeyOf& keyOf, std::int32_t k) const {
  double bound = 0;
  for (std::int32_t p = 0; p < k; ++p) {
    double largest = -std::numeric_limits<double>::infinity();
    for (std::int32_t q = 0; q < k; ++q) largest = std::max(largest, Matrix[size_t(p * k + q)]);
    bound += largest;
  }
  double tScore = 0;
  return !(keyOf(bound / k, tScore) < Best.SelKey - 1e-6);
}

void TSpreadPlanner::ConsiderTemplate(const TAlbumTemplate& tpl, std::int32_t index) {
  const std::int32_t slotCount = tpl.PhotoCount();
  if (slotCount == 0) return;

  std::int32_t k;
  if (LayoutSwitches.HierarchicalKPlanningEnabled) {
    if (slotCount < In.KAlvo) return;
    k = In.KAlvo;
  } else {
    if (index >= 0 && In.MaxPerSpread <= 0 && In.MixTags &&
        (In.SpreadsAfter + 1) * In.MaxSlots >= In.Remaining &&
        In.SpreadsAfter * In.MaxSlots + slotCount < In.Remaining)
      return;
    k = std::min({In.Remaining, slotCount, In.CapK});
  }
  if (k < 1) return;

  TLayoutShape& shape = ShapeOf(tpl, index);
  const TSetSignature photoSig = FirstPhotosSignature(k);
  TSlotFill& chosen = FillOf(tpl, shape, photoSig, k);
  const TIntArr& fill = chosen.Slots;

  const double fitF = DensityPolicy == dpCurrent
                          ? 1.0 / (1.0 + W_TEMPLATE_FIT * std::abs(slotCount - In.Desired))
                          : C15DensityFactor(slotCount, k, In.Remaining, In.SpreadsAfter, In.MaxSlots, In.Desired);
  const double emptyF = 1.0 / (1.0 + W_TEMPLATE_EMPTY * (slotCount - k));
  const TSynthSlotArr& filledRects = chosen.Rects;
  double vf = 1, ss = 1;
  if (LayoutSwitches.VisualFillEnabled) {
    if (!chosen.VisualFill) chosen.VisualFill = C15VisualFillFactor(filledRects, VisualFillCfg, nullptr);
    vf = *chosen.VisualFill;
    if (vf < 0.9995 && In.Diag) {
      QString text;
      C15VisualFillFactor(filledRects, VisualFillCfg, &text);
      Diag(QString::asprintf("    [C15.1-A] \"%s\"  %s", qUtf8Printable(tpl.Name), qUtf8Printable(text)));
    }
  }
  if (LayoutSwitches.SlotSizeGuardEnabled) {
    if (!chosen.SlotSize)
      chosen.SlotSize = C15SlotSizeFactor(filledRects, In.SpreadWidthCm, In.SpreadHeightCm, SlotSizeGuardCfg);
    ss = *chosen.SlotSize;
    if (ss < 0.9995 && In.Diag)
      Diag(QString::asprintf("    [C15.6] \"%s\"  sizeF=%.4f", qUtf8Printable(tpl.Name), ss));
  }
  const TSetSignature& tplSig = shape.Signature;
  const std::int32_t sigDist = SignatureDistance(photoSig, tplSig);
  const bool exact = sigDist == 0 && slotCount == k;
  // The selection key of an assignment average; it never falls as the average rises.
  const auto keyOf = [&](double average, double& tScore) {
    tScore = average * fitF * emptyF;
    if (LayoutSwitches.VisualFillEnabled) tScore *= vf;
    if (LayoutSwitches.SlotSizeGuardEnabled) tScore *= ss;
    return exact ? SIG_EXACT_TIER + tScore : tScore / (1.0 + W_SIG_GRADED * sigDist);
  };

  Matrix.resize(size_t(k) * size_t(k));
  for (std::int32_t p = 0; p < k; ++p)
    for (std::int32_t q = 0; q < k; ++q) {
      double geom, ef;
      PhotoSlotScore(p, shape, fill[size_t(q)], geom, ef);
      Matrix[size_t(p * k + q)] = geom * ef;
    }
  // Nothing is recorded of a candidate that can neither beat nor tie the
  // best one, so its assignment need not be searched. A best candidate
  // that prints a photo badly may still lose to any that does not.
  if (!ExhaustiveAssignmentSearch && !In.Collector && !In.Diag && Best.Ti != -1 && Best.Hurt == 0 &&
      !MayReach(keyOf, k))
    return;

  const TIntArr& perm = Perm;
  double sum = 0;
  GuardedAssignment(shape, fill, filledRects, k, Matrix, Perm, sum);
  // What the photos break first, then what the layout breaks as a whole.
  const std::int32_t photosPenalty = PenaltyOfAssignment(k, PrintPenalties, Perm);
  const std::int64_t hurt =
      CandidateHurt(photosPenalty, LayoutFaults(filledRects, slotCount - k, In.SpreadWidthCm, In.SpreadHeightCm));
  const double avgAssign = sum / k;
  double tScore = 0;
  const double selKey = keyOf(avgAssign, tScore);

  if (In.Diag)
    Diag(QString::asprintf(
        "  cand \"%s\"  slots=%d k=%d  avgAssign=%.3f fit=%.3f empty=%.3f  tScore=%.4f  | sig fotos=%s tpl=%s "
        "dist=%d exact=%s -> selKey=%.4f",
        qUtf8Printable(tpl.Name), int(slotCount), int(k), avgAssign, fitF, emptyF, tScore,
        qUtf8Printable(SignatureLabel(photoSig)), qUtf8Printable(SignatureLabel(tplSig)), int(sigDist),
        BoolText(exact), selKey));
  if (In.Diag && hurt > 0)
    Diag(QString::asprintf("    [impressão] \"%s\"  penalidade=%lld", qUtf8Printable(tpl.Name), qlonglong(hurt)));

  if (In.Collector && !Suppress) {
    TCandEval eval;
    eval.Origin = index == SYNTH_TI ? loSynth : loNative;
    eval.TemplateIndex = index;
    eval.TemplateName = tpl.Name;
    eval.K = k;
    eval.Fill = fill;
    eval.Perm = perm;
    eval.AllSlots = TemplateRects(tpl);
    eval.SelKey = selKey;
    eval.TScore = tScore;
    eval.AvgAssign = avgAssign;
    eval.SigDist = sigDist;
    eval.SigExact = exact;
    eval.PrintPenalty = photosPenalty;
    In.Collector->push_back(std::move(eval));
  }

  // The least print penalty first, then the selection key.
  const bool better = Best.Ti != -1 && hurt != Best.Hurt ? hurt < Best.Hurt : selKey > Best.SelKey;
  if (better) {
    Best.Hurt = hurt;
    Best.SelKey = selKey;
    Best.TScore = tScore;
    Best.Ti = index;
    Best.AvgAssign = avgAssign;
    Best.SigDist = sigDist;
    Best.SigExact = exact;
    Best.Perm = perm;
    Best.Fill = fill;
    Best.K = k;
    Best.Origin = loNative;
  }

  if (LayoutSwitches.RepetitionTieBreakEnabled && !Suppress && index >= 0 && Best.Ti != -1 &&
      hurt == Best.Hurt && std::abs(selKey - Best.SelKey) <= C15_TIE_TOL) {
    if (!TiePool.empty() && TiePool.front().ti != Best.Ti) TiePool.clear();
    TiePool.push_back({index, k, perm, fill, filledRects});
  }
}

void TSpreadPlanner::RepetitionTieBreak() {
  const TSynthSlotArr prev = C15SpreadRects(In.Prev, In.Templates);
  const TSynthSlotArr prev2 = C15SpreadRects(In.Prev2, In.Templates);
  double bestD = -1;
  size_t winner = 0;
  for (size_t i = 0; i < TiePool.size(); ++i) {
    double d = C15GeomDistance(TiePool[i].rects, prev);
    if (!prev2.empty()) d = std::min(d, C15GeomDistance(TiePool[i].rects, prev2));
    if (d > bestD + C15_TIE_TOL) {
      bestD = d;
      winner = i;
    }
  }
  const TC15Tie& w = TiePool[winner];
  if (w.ti == Best.Ti) return;
  if (In.Diag)
    Diag(QString::asprintf("  [C15.1-B] empate selKey=%.4f entre %d nativos -> desempate por diversidade: ti %d -> "
                           "ti %d (minDistGeom recente=%.4f)",
                           Best.SelKey, int(TiePool.size()), int(Best.Ti), int(w.ti), bestD));
  Best.Ti = w.ti;
  Best.Perm = w.perm;
  Best.Fill = w.fill;
  Best.K = w.k;
}

bool TSpreadPlanner::FacesReachSpread() const {
  const TPhotoFaceInfoArray& faces = *In.Faces;
  if (std::int32_t(faces.size()) < In.Cursor + Best.K) return false;
  for (std::int32_t p = 0; p < Best.K; ++p)
    if (!faces[size_t(In.Cursor + p)].Faces.empty()) return true;
  return false;
}

TIntArr TSpreadPlanner::FaceAwarePerm(const TAlbumTemplate& tpl, const TLayoutShape& shape) {
  if (!LayoutSwitches.FaceAwareAssignmentEnabled || !FacesReachSpread()) return {};
  const std::int32_t k = Best.K;
  TDblMatrix mf(size_t(k), std::vector<double>(size_t(k), 0.0));
  TDblMatrix base(size_t(k), std::vector<double>(size_t(k), 0.0));
  TDblMatrix factor(size_t(k), std::vector<double>(size_t(k), 0.0));
  const size_t n = static_cast<size_t>(k);
  std::vector<std::vector<QString>> why(n, std::vector<QString>(n));
  bool facesWeigh = false;
  for (std::int32_t p = 0; p < k; ++p)
    for (std::int32_t q = 0; q < k; ++q) {
      const std::int32_t slot = Best.Fill[size_t(q)];
      double geom, ef;
      PhotoSlotScore(p, shape, slot, geom, ef);
      TSafeCropResult crop;
      const double ff = FaceAssignFactor((*In.Faces)[size_t(In.Cursor + p)], shape.Aspect[size_t(slot)],
                                         FaceAssignCfg, crop, why[size_t(p)][size_t(q)]);
      base[size_t(p)][size_t(q)] = geom * ef;
      factor[size_t(p)][size_t(q)] = ff;
      mf[size_t(p)][size_t(q)] = geom * ef * ff;
      facesWeigh = facesWeigh || ff != 1.0;
    }
  // Factors of exactly 1 leave the matrix the winner was already solved on.
  if (!facesWeigh) return {};
  std::vector<double> cells;
  for (const std::vector<double>& row : mf) cells.insert(cells.end(), row.begin(), row.end());
  TIntArr perm;
  double sum = 0;
  GuardedAssignment(shape, Best.Fill, C15FilledRects(&tpl, Best.Fill), k, cells, perm, sum);
  if (perm == Best.Perm) return {};
  if (In.Diag) {
    Diag(QString::asprintf("  [C14.2] permutação face-aware MUDOU (template \"%s\" inalterado)",
                           qUtf8Printable(tpl.Name)));
    for (std::int32_t p = 0; p < k; ++p) {
      const size_t q = size_t(perm[size_t(p)]);
      Diag(QString::asprintf("    foto seq#%d  slot OFF=%d ON=%d  baseM=%.3f faceF=%.3f Mf=%.3f  | %s",
                             int(In.Cursor + p), int(Best.Fill[size_t(Best.Perm[size_t(p)])]),
                             int(Best.Fill[q]), base[size_t(p)][q], factor[size_t(p)][q], mf[size_t(p)][q],
                             qUtf8Printable(why[size_t(p)][q])));
    }
  }
  return perm;
}

// Face-aware framing of an upright photo: faces are only analysed on photos
// decoded with their EXIF orientation applied, so the crop is already in the
// coordinates of the pixels the slot shows.
void TSpreadPlanner::FillSlotCropFromFaces(TSlotAssignment& a, const TPhotoFaceInfo& face, double slotAspect) {
  QString why;
  double zoom = 1, offX = 0, offY = 0;
  if (FaceSafeSlotFraming(face, slotAspect, FaceAssignCfg, zoom, offX, offY, why)) {
    a.CropSet = true;
    a.CropZoom = zoom;
    a.CropOffX = offX;
    a.CropOffY = offY;
  }
}

void TSpreadPlanner::MakePlan(const TAlbumTemplate& tpl, TSpreadPlan& plan) {
  const TLayoutShape& shape = ShapeOf(tpl, Best.Ti);
  plan = TSpreadPlan{};
  plan.TemplateIndex = Best.Ti;
  plan.Origin = Best.Origin;
  if (Best.Origin == loSynth) {
    plan.SynthSlots = TemplateRects(tpl);
    plan.SynthFamily = Synth.Family;
    plan.SynthVariant = Synth.Variant;
    plan.SynthSigDist = Synth.SigDist;
    plan.SynthQualTier = Synth.QualTier;
    plan.SynthQuality = Synth.Quality;
  }
  const TIntArr facePerm = FaceAwarePerm(tpl, shape);
  const TIntArr& perm = facePerm.empty() ? Best.Perm : facePerm;
  for (std::int32_t p = 0; p < Best.K; ++p) {
    const std::int32_t j = Best.Fill[size_t(perm[size_t(p)])];
    TSlotAssignment a;
    a.SlotIndex = j;
    a.SeqIndex = In.Cursor + p;
    if (In.Diag) {
      double geom, ef;
      PhotoSlotScore(p, shape, j, geom, ef);
      Diag(QString::asprintf(
          "    foto seq#%d (r=%.3f, ★%d, \"%s\")  ->  slot %d (aspect=%.3f, prom=%.2f)  |  geom=%.3f  ef=%.3f  "
          "final=%.3f",
          int(a.SeqIndex), RatioOf(p), int(ItemOf(p).Score), qUtf8Printable(ItemOf(p).TagName), int(j),
          shape.Aspect[size_t(j)], shape.Prominence[size_t(j)], geom, ef, geom * ef));
    }
    FrameFaces(a, shape.Aspect[size_t(j)]);
    const TTemplateSlot& slot = *tpl.Slots[size_t(j)];
    const double before = a.CropOffX;
    KeepFacesOffFold(p, {slot.X, slot.Y, slot.Width, slot.Height}, shape.Aspect[size_t(j)], a);
    if (In.Diag && a.CropOffX != before)
      Diag(QString::asprintf("    [dobra] foto seq#%d  deslocamento %.3f -> %.3f: rostos longe da dobra",
                             int(a.SeqIndex), before, a.CropOffX));
    plan.Assignments.push_back(a);
  }
}

}  // namespace SpreadPlanner

TLayoutShape MeasureLayout(const TAlbumTemplate& tpl, double spreadWidthCm, double spreadHeightCm) {
  TLayoutShape shape;
  const size_t n = tpl.Slots.size();
  double total = 0;
  for (const auto& slot : tpl.Slots) {
    shape.Aspect.push_back(SlotAspectRatio(slot->Width, slot->Height, spreadWidthCm, spreadHeightCm));
    shape.Classes.push_back(OrientationOfRatio(shape.Aspect.back()));
    total += std::max(0.0, slot->Width) * std::max(0.0, slot->Height);
  }
  const double avgArea = (n > 0 && total > 0) ? total / double(n) : 1.0;
  for (const auto& slot : tpl.Slots) {
    const double area = std::max(0.0, slot->Width) * std::max(0.0, slot->Height);
    shape.Prominence.push_back(avgArea > 0 ? area / avgArea : 1.0);
  }
  shape.Signature = TemplateSignature(&tpl, spreadWidthCm, spreadHeightCm);
  return shape;
}

TSynthSlotArr TemplateRects(const TAlbumTemplate& tpl) {
  TSynthSlotArr rects;
  for (const auto& slot : tpl.Slots) rects.push_back({slot->X, slot->Y, slot->Width, slot->Height});
  return rects;
}

bool PlanSpread(const TSpreadPlanInput& input, TSpreadPlan& plan) {
  SpreadPlanner::TSpreadPlanner planner(input);
  return planner.Run(plan);
}
