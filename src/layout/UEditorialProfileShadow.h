#pragma once
// Shadow evaluation of the preference profile, for diagnostics only: what the
// learned preferences would have done with a spread (keep the planner's
// winner, prefer one of its alternatives, or nothing). It never changes a
// layout. One JSON line per evaluated spread goes to the month's shadow file
// of the profile folder; the report summarises every shadow file.

#include "layout/UEditorialProfileIdentity.h"
#include "layout/UEditorialProfileMiner.h"

#include <QString>
#include <cstdint>
#include <vector>

inline constexpr std::int32_t SHADOW_MIN_SHOWN = 5;  // suggestions of a class before its rate counts
inline constexpr double SHADOW_MARGIN = 0.25;        // rate margin an alternative class must beat
inline constexpr std::int32_t SHADOW_MIN_EDGE = 3;   // switches winner -> alternative for the edge rule
inline constexpr double SHADOW_KEEP_RATE = 0.6;      // rate from which the winner is confirmed

enum TShadowDecision : std::int32_t { sdNoPreference = 0, sdKeepWinner = 1, sdPreferAlternative = 2 };

struct TShadowVerdict {
  TShadowDecision Decision = sdNoPreference;
  QString Reason;  // Portuguese explanation
  bool ContextSeen = false;
  QString WinnerClass;
  std::int32_t WinnerShown = 0;
  std::int32_t WinnerKept = 0;
  double WinnerAcceptRate = -1;  // -1 when the class was never suggested in the context
  double WinnerEditGestureAvg = 0;
  QString BestAltClass;  // empty when no alternative has enough evidence
  std::int32_t BestAltShown = 0;
  double BestAltAcceptRate = -1;
  std::int32_t EdgeWinnerToBestAlt = 0;
  std::int32_t EdgeBestAltToWinner = 0;
  std::int32_t EvidenceSamples = 0;
};

// The acceptance rate of a class is its "kept" outcomes over its suggestions.
TShadowVerdict ShadowEvaluate(const TProfileAggregates& agg, const QString& contextKey, const TSolutionId& winner,
                              const std::vector<TSolutionId>& alternatives);

// Appends the spread's line to the month's shadow file of `dir` (empty = the
// shadow folder). False with a Portuguese `error` when the file cannot be
// written; no partial line stays.
bool ShadowLog(const QString& dir, std::int32_t spreadIx, const QString& contextKey, const TSolutionId& winner,
               const std::vector<TSolutionId>& alternatives, const TShadowVerdict& verdict,
               QString* error = nullptr);

// The summary of every "shadow-*.jsonl" file of `dir` (empty = the shadow
// folder); unreadable lines are passed over.
QString ShadowReport(const QString& dir);

// The profile folder.
QString ShadowDataDir();
