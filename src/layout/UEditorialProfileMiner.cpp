/*
 * Rebuilds preference statistics from the recorded event lines. MineProfile reads every
 * "events-*.jsonl" line of the folder in file name order and passes each to IngestLine. IngestLine
 * groups spread outcomes by a context key built from the slot count, photo orientations, spread
 * aspect bucket and star signature. It tallies them per suggested layout class and counts
 * preference edges from the suggested to the final class. Buckets, layouts and edges are owned
 * through unique_ptr, found by linear search and created on first lookup.
 */
#include "layout/UEditorialProfileMiner.h"

#include "layout/UEditorialProfile.h"
#include "platform/PascalText.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <limits>

namespace {

// Widens to 64 bits and clamps, so counters stop at the int32 limits instead of overflowing: the
// maximum plus 1 stays the maximum.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t(a) + b;
  return std::int32_t(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

void Bump(TOutcomeTally& tally, TOutcomeKind kind) { tally.N[kind] = SaturatingAdd(tally.N[kind], 1); }

void AddGestures(TOutcomeTally& tally, std::int32_t gestures) {
  // The sum saturates while the maximum keeps the largest single spread's count.
  tally.EditGestureSum = SaturatingAdd(tally.EditGestureSum, gestures);
  if (gestures > tally.EditGestureMax) tally.EditGestureMax = gestures;
}

// "name=count" lines; the name is the text before the last "=".
void AddEditKind(QStringList& kinds, const QString& name) {
  for (QString& entry : kinds) {
    // Splitting at the last "=" keeps a name that itself holds "=" whole; an unreadable count
    // starts over at 1.
    const qsizetype eq = entry.lastIndexOf(u'=');
    if (eq >= 0 && SameText(entry.left(eq), name)) {
      bool ok = false;
      const int count = entry.mid(eq + 1).toInt(&ok);
      entry = entry.left(eq + 1) + QString::number(SaturatingAdd(ok ? count : 0, 1));
      return;
    }
  }
  kinds.append(name + QStringLiteral("=1"));
}

const QHash<QString, TOutcomeKind>& OutcomeKinds() {
  // Built once; an outcome missing from this map still counts as shown but adds to no outcome
  // kind.
  static const QHash<QString, TOutcomeKind> kinds{
      {QStringLiteral("kept"), okKept},
      {QStringLiteral("kept_edited"), okKeptEdited},
      {QStringLiteral("replaced_alternative"), okReplacedAlt},
      {QStringLiteral("replaced_template"), okReplacedTpl},
      {QStringLiteral("restructured_same_k"), okRestructSameK},
      {QStringLiteral("restructured"), okRestruct},
  };
  return kinds;
}

}  // namespace

TLayoutStat& TContextBucket::LayoutOf(const QString& layoutClass) {
  // Entries are heap-allocated, so the returned reference stays valid when later lookups grow the
  // vector.
  for (auto& s : Layouts)
    if (s->LayoutClass == layoutClass) return *s;
  Layouts.push_back(std::make_unique<TLayoutStat>());
  Layouts.back()->LayoutClass = layoutClass;
  return *Layouts.back();
}

const TLayoutStat* TContextBucket::FindLayout(const QString& layoutClass) const {
  for (const auto& s : Layouts)
    if (s->LayoutClass == layoutClass) return s.get();
  return nullptr;
}

TContextBucket& TProfileAggregates::ContextOf(const QString& key) {
  for (auto& c : Contexts)
    if (c->ContextKey == key) return *c;
  Contexts.push_back(std::make_unique<TContextBucket>());
  Contexts.back()->ContextKey = key;
  return *Contexts.back();
}

const TContextBucket* TProfileAggregates::FindContext(const QString& key) const {
  for (const auto& c : Contexts)
    if (c->ContextKey == key) return c.get();
  return nullptr;
}

TPrefEdge& TProfileAggregates::EdgeOf(const QString& context, const QString& from, const QString& to) {
  for (auto& e : Edges)
    if (e->ContextKey == context && e->FromClass == from && e->ToClass == to) return *e;
  Edges.push_back(std::make_unique<TPrefEdge>(TPrefEdge{context, from, to}));
  return *Edges.back();
}

std::int32_t TProfileAggregates::EdgeCount(const QString& context, const QString& from, const QString& to) const {
  for (const auto& e : Edges)
    if (e->ContextKey == context && e->FromClass == from && e->ToClass == to)
      return SaturatingAdd(e->ViaAlternative, e->ViaTemplateManual);
  return 0;
}

QString OrientSigOf(std::int32_t land, std::int32_t port, std::int32_t sq) {
  // For example, 2 landscape photos and 1 square photo give "2H1S"; no photo gives "0".
  QString sig;
  if (land > 0) sig += QString::number(land) + u'H';
  if (port > 0) sig += QString::number(port) + u'V';
  if (sq > 0) sig += QString::number(sq) + u'S';
  return sig.isEmpty() ? QStringLiteral("0") : sig;
}

QString AspectBucketOf(double a) {
  // Thresholds on width / height; a NaN aspect fails every test and lands in the last bucket.
  if (a < 0.85) return QStringLiteral("retrato");
  if (a < 1.2) return QStringLiteral("quadrado");
  if (a < 2.2) return QStringLiteral("paisagem");
  return QStringLiteral("panorama");
}

QString StarsSigOf(std::int32_t s1, std::int32_t s2, std::int32_t s3) {
  if (s1 == 0 && s2 == 0 && s3 == 0) return QStringLiteral("sem");
  // Ties favour the higher rating: s3 equal to the largest gives "alta", and s1 = s2 = 2 with s3 =
  // 0 gives "media".
  if (s3 >= s1 && s3 >= s2) return QStringLiteral("alta");
  if (s2 >= s1) return QStringLiteral("media");
  return QStringLiteral("baixa");
}

QString EditorialContextKey(std::int32_t k, std::int32_t land, std::int32_t port, std::int32_t sq, std::int32_t s1,
                            std::int32_t s2, std::int32_t s3, double aspect) {
  // A 2-slot spread with 2 landscape photos, aspect 1.0 and one 3-star photo keys as
  // "k=2;2H;quadrado;estrelas=alta".
  return QStringLiteral("k=%1;%2;%3;estrelas=%4")
      .arg(k)
      .arg(OrientSigOf(land, port, sq), AspectBucketOf(aspect), StarsSigOf(s1, s2, s3));
}

void IngestLine(TProfileAggregates& agg, const QByteArray& line) {
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
    ++agg.Skipped;
    return;
  }
  const QJsonObject o = doc.object();
  // Every parsed object counts as read, even one then skipped for its version, so Skipped mixes
  // unparseable, wrong-version and malformed lines.
  ++agg.EventsRead;
  if (o.value(QStringLiteral("v")).toInt(0) != PROFILE_SCHEMA_VERSION) {
    ++agg.Skipped;
    return;
  }
  const QString kind = o.value(QStringLiteral("kind")).toString();
  // Manual-only events are counted before the shape check and carry no layout data.
  if (kind == u"manual_only") {
    ++agg.ManualOnly;
    return;
  }
  const QJsonValue suggestedV = o.value(QStringLiteral("suggested"));
  const QJsonValue finalV = o.value(QStringLiteral("final"));
  const QJsonValue charsV = o.value(QStringLiteral("characteristics"));
  if (kind != u"spread_outcome" || !suggestedV.isObject() || !finalV.isObject() || !charsV.isObject()) {
    ++agg.Skipped;
    return;
  }
  ++agg.SpreadOutcomes;

  const QJsonObject suggested = suggestedV.toObject();
  const QJsonObject chars = charsV.toObject();
  // Missing classes read as "?", missing counts as 0 and a missing aspect as 1, so a sparse line
  // still lands in some bucket.
  const QString fromClass = suggested.value(QStringLiteral("layoutClass")).toString(QStringLiteral("?"));
  const QString toClass = finalV.toObject().value(QStringLiteral("layoutClass")).toString(QStringLiteral("?"));
  const QString hash = suggested.value(QStringLiteral("geomHash")).toString();
  const QString outcome = o.value(QStringLiteral("outcome")).toString();
  const std::int32_t gestures = o.value(QStringLiteral("editGestures")).toInt(0);
  const QJsonObject orient = chars.value(QStringLiteral("photoOrient")).toObject();
  const QJsonObject stars = chars.value(QStringLiteral("stars")).toObject();
  const auto intOf = [](const QJsonObject& obj, const char* key) {
    return std::int32_t(obj.value(QLatin1String(key)).toInt(0));
  };
  const std::int32_t k = intOf(chars, "k");
  const std::int32_t land = intOf(orient, "land"), port = intOf(orient, "port"), sq = intOf(orient, "square");
  const std::int32_t s1 = intOf(stars, "s1"), s2 = intOf(stars, "s2"), s3 = intOf(stars, "s3");
  const double aspect = chars.value(QStringLiteral("spreadAspect")).toDouble(1);

  const QString key = EditorialContextKey(k, land, port, sq, s1, s2, s3, aspect);
  TContextBucket& bucket = agg.ContextOf(key);
  // The descriptive fields are rewritten on every line; the key encodes them, so they never change
  // for a bucket.
  bucket.K = k;
  bucket.OrientSig = OrientSigOf(land, port, sq);
  bucket.AspectBucket = AspectBucketOf(aspect);
  bucket.StarsSig = StarsSigOf(s1, s2, s3);

  TLayoutStat& stat = bucket.LayoutOf(fromClass);
  if (!hash.isEmpty()) EditorialProfile::AddSortedDistinct(stat.GeomHashes, hash);
  // Every spread outcome counts as shown on both its layout and the context total, whatever its
  // outcome string.
  Bump(stat.Tally, okShown);
  Bump(bucket.Total, okShown);
  AddGestures(stat.Tally, gestures);
  AddGestures(bucket.Total, gestures);

  const QJsonValue kindsV = o.value(QStringLiteral("editKinds"));
  if (kindsV.isString()) {
    for (const QString& item : EditorialProfile::SplitCommaText(kindsV.toString())) {
      const QString name = Trim(item);
      if (!name.isEmpty()) AddEditKind(stat.EditKinds, name);
    }
  }

  const auto outcomeIt = OutcomeKinds().constFind(outcome);
  if (outcomeIt != OutcomeKinds().constEnd()) {
    Bump(stat.Tally, *outcomeIt);
    Bump(bucket.Total, *outcomeIt);
  }

  // Edges need two known, different classes; a kept or edited suggestion creates none, and
  // choosing an alternative is counted apart from template or manual restructuring.
  if (fromClass != toClass && fromClass != u"?" && toClass != u"?") {
    if (outcome == u"replaced_alternative") {
      TPrefEdge& e = agg.EdgeOf(key, fromClass, toClass);
      e.ViaAlternative = SaturatingAdd(e.ViaAlternative, 1);
    } else if (outcome == u"replaced_template" || outcome == u"restructured_same_k" || outcome == u"restructured") {
      TPrefEdge& e = agg.EdgeOf(key, fromClass, toClass);
      e.ViaTemplateManual = SaturatingAdd(e.ViaTemplateManual, 1);
    }
  }
}

std::unique_ptr<TProfileAggregates> MineProfile(const QString& dir) {
  auto agg = std::make_unique<TProfileAggregates>();
  const QStringList pattern{QStringLiteral("events-*.jsonl")};
  // An empty dir resolves to the profile folder; a missing folder yields empty aggregates rather
  // than null.
  for (const QByteArray& line : EditorialProfile::ReadLines(EditorialProfile::ResolveDir(dir), pattern))
    IngestLine(*agg, line);
  return agg;
}
