#pragma once
// The planner of one spread's layout: the best candidate so far and the steps
// that weigh the candidates against it. Internal to the planner's files:
// UEditorialLayoutPlanner.cpp weighs the library templates and makes the
// plan, UEditorialLayoutSynthChallenge.cpp the synthesised challengers and
// the panorama bands.

#include "layout/UEditorialLayoutPlanner.h"

#include <QString>
#include <memory>
#include <span>
#include <vector>

namespace SpreadPlanner {

// The planner's best candidate so far.
struct TBestState {
  std::int32_t Ti = -1;
  double TScore = -1;
  double SelKey = -1;
  std::int32_t SigDist = -1;
  bool SigExact = false;
  double AvgAssign = 0;
  std::int64_t Hurt = 0;  // print penalty of its layout and its assignment
  TIntArr Perm;
  TIntArr Fill;
  std::int32_t K = 0;
  TLayoutOrigin Origin = loNative;
};

// One library candidate whose selection key equals the best one.
struct TC15Tie {
  std::int32_t ti = -1;
  std::int32_t k = 0;
  TIntArr perm;
  TIntArr fill;
  TSynthSlotArr rects;
};

// Description of the winning synthesised layout.
struct TSynthWinner {
  std::unique_ptr<TAlbumTemplate> Template;
  QString Family;
  std::int32_t Variant = 0;
  std::int32_t SigDist = 0;
  std::int32_t QualTier = 0;
  double Quality = 0;
};

class TSpreadPlanner {
 public:
  explicit TSpreadPlanner(const TSpreadPlanInput& in) : In(in) {}

  bool Run(TSpreadPlan& plan);

 private:
  const TSpreadPlanInput& In;
  TBestState Best;
  std::vector<TC15Tie> TiePool;
  TSynthWinner Synth;
  bool Suppress = false;  // no collecting and no tie pooling (synthesis challenge)
  TLayoutShape SynthShape;     // the shape of the synthesised layout last considered
  std::vector<double> Matrix;  // photo x chosen slot scores of the candidate being considered
  TIntArr Perm;                // its best assignment
  TIntArr PrintPenalties;  // photo x chosen slot: what the slot would break of the photo

  void Diag(const QString& line) const { LayoutDiag(In.Diag, line); }

  double RatioOf(std::int32_t p) const { return In.Ratios[size_t(In.Cursor + p)]; }
  const TEditorialItem& ItemOf(std::int32_t p) const { return (*In.Seq)[size_t(In.Cursor + p)]; }

  // The library candidates (UEditorialLayoutPlanner.cpp).
  void PhotoSlotScore(std::int32_t p, const TLayoutShape& shape, std::int32_t slot, double& geom, double& ef) const;
  const TFaceInfoArray* FacesOf(std::int32_t p) const;
  void MarkPrintGuard(const TLayoutShape& shape, const TIntArr& fill, std::int32_t k);
  bool FacesStayOnFold(std::int32_t p, const TSynthSlotRec& frame, double aspect) const;
  void GuardedAssignment(const TLayoutShape& shape, const TIntArr& fill, const TSynthSlotArr& rects, std::int32_t k,
                         std::span<const double> cells, TIntArr& perm, double& sum);
  void FrameFaces(TSlotAssignment& a, double aspect) const;
  bool KeepFacesOffFold(std::int32_t p, const TSynthSlotRec& frame, double aspect, TSlotAssignment& a) const;
  std::span<const double> FirstRatios(std::int32_t k) const;
  TSetSignature FirstPhotosSignature(std::int32_t k) const;
  TLayoutShape& ShapeOf(const TAlbumTemplate& tpl, std::int32_t index);
  TSlotFill& FillOf(const TAlbumTemplate& tpl, TLayoutShape& shape, const TSetSignature& photoSig, std::int32_t k);
  template <typename TKeyOf>
  bool MayReach(const TKeyOf& keyOf, std::int32_t k) const;
  void ConsiderTemplate(const TAlbumTemplate& tpl, std::int32_t index);

  // The synthesised challengers (UEditorialLayoutSynthChallenge.cpp).
  std::int32_t SynthTarget() const;
  TSynthCandidateArray Candidates(std::int32_t kS, TSetSignature& target) const;
  void ChallengeWithSynthesis();
  static bool SynthCompetes(const TSynthCandidate& cand, bool requireExact);
  std::int32_t ConsiderSynthCandidates(const TSynthCandidateArray& cands, bool requireExact, std::int64_t hurt);
  void TrySynth(std::int32_t kS, bool requireExact, double minGain, double relMargin, const char* tag);
  void TakeSynthWinner(TSynthCandidate& chosen);
  void TryPanoramaBands();
  void TryPanoramaLayouts(TSynthCandidateArray& cands, double bestScore);
  void CollectSynthAlternatives();

  // The tie break and the plan (UEditorialLayoutPlanner.cpp).
  void RepetitionTieBreak();
  bool FacesReachSpread() const;
  TIntArr FaceAwarePerm(const TAlbumTemplate& tpl, const TLayoutShape& shape);
  static void FillSlotCropFromFaces(TSlotAssignment& a, const TPhotoFaceInfo& face, double slotAspect);
  void MakePlan(const TAlbumTemplate& tpl, TSpreadPlan& plan);
};

}  // namespace SpreadPlanner
