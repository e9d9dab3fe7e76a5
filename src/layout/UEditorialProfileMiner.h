#pragma once
// The preference miner: aggregates every monthly event file of the profile
// folder into a profile, per context (photo count, orientations, spread shape,
// star level) and per suggested layout class, with the observed switches from
// one layout class to another. Rebuilt from the files at every call.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum TOutcomeKind : std::int32_t {
  okShown = 0,
  okKept = 1,
  okKeptEdited = 2,
  okReplacedAlt = 3,
  okReplacedTpl = 4,
  okRestructSameK = 5,
  okRestruct = 6,
};

struct TOutcomeTally {
  std::array<std::int32_t, 7> N{};  // okShown counts suggestions seen, the others outcomes
  std::int32_t EditGestureSum = 0;
  std::int32_t EditGestureMax = 0;
};

// Statistics of one layout class inside one context.
struct TLayoutStat {
  QString LayoutClass;
  TOutcomeTally Tally;
  QStringList GeomHashes;  // distinct, sorted, A-Z folded
  QStringList EditKinds;   // "name=count", in order of first appearance
};

struct TContextBucket {
  QString ContextKey;
  std::int32_t K = 0;
  QString OrientSig;
  QString AspectBucket;
  QString StarsSig;
  TOutcomeTally Total;
  std::vector<std::unique_ptr<TLayoutStat>> Layouts;  // order of first appearance

  // The entry of the class, appended when missing.
  TLayoutStat& LayoutOf(const QString& layoutClass);
  const TLayoutStat* FindLayout(const QString& layoutClass) const;
};

// An observed switch from the suggested class to another in one context.
struct TPrefEdge {
  QString ContextKey;
  QString FromClass;
  QString ToClass;
  std::int32_t ViaAlternative = 0;     // an offered alternative was chosen
  std::int32_t ViaTemplateManual = 0;  // a template or a restructuring by hand
};

struct TProfileAggregates {
  std::vector<std::unique_ptr<TContextBucket>> Contexts;  // order of first appearance
  std::vector<std::unique_ptr<TPrefEdge>> Edges;          // one per (context, from, to)
  std::int32_t EventsRead = 0;      // lines that were JSON objects
  std::int32_t SpreadOutcomes = 0;  // "spread_outcome" lines aggregated
  std::int32_t ManualOnly = 0;      // "manual_only" lines
  std::int32_t Skipped = 0;         // lines not used, unparsable ones included

  // Lookups compare texts exactly.
  TContextBucket& ContextOf(const QString& key);
  const TContextBucket* FindContext(const QString& key) const;
  TPrefEdge& EdgeOf(const QString& context, const QString& from, const QString& to);
  // ViaAlternative + ViaTemplateManual, 0 without such an edge.
  std::int32_t EdgeCount(const QString& context, const QString& from, const QString& to) const;
};

// Every "events-*.jsonl" file of `dir` (empty = the profile folder), in name
// order. A missing folder gives an empty profile.
std::unique_ptr<TProfileAggregates> MineProfile(const QString& dir);
// One event line into the aggregates.
void IngestLine(TProfileAggregates& agg, const QByteArray& line);

// "k=3;2H1V;paisagem;estrelas=media"
QString EditorialContextKey(std::int32_t k, std::int32_t land, std::int32_t port, std::int32_t sq, std::int32_t s1,
                            std::int32_t s2, std::int32_t s3, double aspect);
QString OrientSigOf(std::int32_t land, std::int32_t port, std::int32_t sq);
QString AspectBucketOf(double a);
QString StarsSigOf(std::int32_t s1, std::int32_t s2, std::int32_t s3);
