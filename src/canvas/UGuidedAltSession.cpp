/*
 * Holds one cycle of alternative plans; Start or Clear replaces the whole cycle, and Next steps
 * round it.
 */
#include "canvas/UGuidedAltSession.h"

void TGuidedAltSession::Clear() { *this = TGuidedAltSession(); }

bool TGuidedAltSession::NeedsNewCycle(int ASpread, const QString& AFingerprint) const {
  // An empty cycle always needs composing, even for the same spread and fingerprint.
  return FPlans.empty() || FSpread != ASpread || FFingerprint != AFingerprint;
}

void TGuidedAltSession::Start(int ASpread, const QString& AFingerprint, std::vector<int> APhotos,
                              std::vector<double> ARatios, TLayoutPlan APlans) {
  FSpread = ASpread;
  FFingerprint = AFingerprint;
  FPhotos = std::move(APhotos);
  FRatios = std::move(ARatios);
  FPlans = std::move(APlans);
  FIndex = 0;
}

int TGuidedAltSession::Next() {
  // With three plans the index runs 0, 1, 2, 0; with none it stays put.
  if (!FPlans.empty()) FIndex = (FIndex + 1) % int(FPlans.size());
  return FIndex;
}
