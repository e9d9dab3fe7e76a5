// The shadow evaluation after an automatic layout with preference learning on:
// for every laid-out spread, which layout the recorded preferences would have
// chosen, one line per spread in the month's shadow file and a readable
// summary in "SHADOW_REPORT.txt". Diagnostics only: nothing in the album
// changes.
#include <QDir>

#include "app/UMain.h"
#include "layout/UEditorialProfileIdentity.h"
#include "layout/UEditorialProfileMiner.h"
#include "layout/UEditorialProfileShadow.h"
#include "platform/AtomicFile.h"

namespace {

constexpr std::int32_t ShadowMaxAlternatives = 8;

}  // namespace

// Records which layouts the learned preferences would have chosen for the
// committed plan; never changes the album.
void TFrmMain::ShadowEvaluateAutoLayout(const TLayoutPlan& APlan, const TDblArray& ARatios, const TIntArray& AScores) {
  if (!FSession.Project()) return;
  const std::unique_ptr<TProfileAggregates> profile = MineProfile(QString());
  const double w = FSession.Project()->SpreadWidthCm();
  const double h = FSession.Project()->SpreadHeightCm();
  const int spreadCount = int(FSession.Project()->Spreads().size());

  for (int s = 0; s < int(APlan.size()) && s < spreadCount; ++s) {
    const TPhotoSlotList& spreadSlots = FSession.Project()->Spreads()[size_t(s)]->Slots();
    if (spreadSlots.empty()) continue;
    const TSpreadPlan& planned = APlan[size_t(s)];
    std::vector<double> ratios;
    std::vector<std::int32_t> scores;
    for (const TSlotAssignment& a : planned.Assignments) {
      const int i = a.SeqIndex;
      ratios.push_back(i >= 0 && i < int(ARatios.size()) ? ARatios[size_t(i)] : 1.0);
      scores.push_back(i >= 0 && i < int(AScores.size()) ? AScores[size_t(i)] : 0);
    }
    if (ratios.empty()) continue;

    QStringList diag;
    const TLayoutPlan alternatives =
        ComposeGuidedAlternatives(ratios, scores, &FSession.Templates(), w, h, ShadowMaxAlternatives, &diag);
    TSolutionId winner = SolutionIdOfSlots(spreadSlots);
    winner.K = std::int32_t(spreadSlots.size());
    std::vector<TSolutionId> altIds;
    for (const TSpreadPlan& alt : alternatives) altIds.push_back(SolutionIdOfPlanL(alt, &FSession.Templates()));
    const TSpreadCharacteristics c = CharacteristicsOf(RectsOfSlots(spreadSlots), w, h, ratios, scores);
    const QString context =
        EditorialContextKey(c.K, c.NLand, c.NPort, c.NSquare, c.S1, c.S2, c.S3, c.SpreadAspect);
    const TShadowVerdict verdict = ShadowEvaluate(*profile, context, winner, altIds);
    QString error;
    if (!ShadowLog(QString(), s, context, winner, altIds, verdict, &error))
      throw std::runtime_error(error.toStdString());
  }

  // The report is a convenience: failing to write it changes nothing else.
  const QString report = ShadowReport(QString());
  WriteFileAtomically(QDir(ShadowDataDir()).filePath(QStringLiteral("SHADOW_REPORT.txt")), report.toUtf8());
}
