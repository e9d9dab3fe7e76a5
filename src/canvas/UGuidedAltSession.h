#pragma once
// Guided mode's suggestion cycle: the alternative layouts composed for one
// spread's photo set and the one on show. A cycle belongs to its spread and to
// the photo set it was composed for (the set's fingerprint); a change of either
// starts a new cycle.

#include <QString>
#include <vector>

#include "layout/UEditorialLayoutPlan.h"

class TGuidedAltSession {
 public:
  // Forgets the cycle.
  void Clear();
  // True when a request for the spread with this photo set must compose a new cycle.
  bool NeedsNewCycle(int ASpread, const QString& AFingerprint) const;
  // A new cycle for the spread's photos (their ratios, in order) with its plans,
  // the engine's winner first and on show.
  void Start(int ASpread, const QString& AFingerprint, std::vector<int> APhotos, std::vector<double> ARatios,
             TLayoutPlan APlans);
  // The cycle offers another layout (a set with a single layout stays as it is).
  bool HasAlternatives() const { return FPlans.size() >= 2; }
  // The spread's photo set is known to have a single layout: no new suggestion is offered.
  bool SingleLayoutFor(int ASpread) const { return FSpread == ASpread && FPlans.size() == 1; }
  // Moves to the next plan, round, and returns its index.
  int Next();

  int Spread() const { return FSpread; }  // -1 without a cycle
  int Index() const { return FIndex; }
  const TLayoutPlan& Plans() const { return FPlans; }
  const TSpreadPlan& Current() const { return FPlans[size_t(FIndex)]; }
  const std::vector<int>& Photos() const { return FPhotos; }
  const std::vector<double>& Ratios() const { return FRatios; }

 private:
  TLayoutPlan FPlans;
  int FIndex = 0;
  std::vector<int> FPhotos;
  std::vector<double> FRatios;
  QString FFingerprint;
  int FSpread = -1;
};
