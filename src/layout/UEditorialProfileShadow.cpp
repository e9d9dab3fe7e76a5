/*
 * Judges, for diagnostics, what the mined profile would do with a planner's winner. ShadowEvaluate
 * looks the context up in the aggregates, reads the acceptance of the winner and of the best
 * alternative and the switch edges between them, then tries its rules in a fixed order; the first
 * rule that fires gives the decision and its Portuguese reason. ShadowLog writes that verdict as
 * one JSON line to the month's shadow file. ShadowReport reads every shadow file back and counts
 * decisions by the same strings DecStr writes, so those strings must stay in step.
 */
#include "layout/UEditorialProfileShadow.h"

#include "layout/UEditorialProfile.h"
#include "layout/UEditorialProfileJson.h"
#include "platform/Rounding.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace EditorialProfile;

namespace {

QString N(std::int32_t v) { return QString::number(v); }

// A whole percentage as "%.0f" writes it.
QString Pct(double fraction) { return QString::number(RoundHalfEven(100 * fraction)); }

// Any value other than the two decisions, sdNoPreference included, is written as no preference.
// ShadowReport matches these exact strings.
const char* DecStr(TShadowDecision d) {
  switch (d) {
    case sdKeepWinner: return "manteria_vencedor";
    case sdPreferAlternative: return "preferiria_alternativa";
    default: return "sem_preferencia";
  }
}

QByteArray G4(double v) { return JNum(v, 5); }

// A comma goes before every object but the first; no alternatives give "[]".
QByteArray AltsJson(const std::vector<TSolutionId>& alternatives) {
  QByteArray out = "[";
  for (std::size_t i = 0; i < alternatives.size(); ++i) {
    const TSolutionId& a = alternatives[i];
    if (i > 0) out += ',';
    out += "{\"layoutClass\":" + JStr(a.LayoutClass) + ",\"geomHash\":" + JStr(a.GeomHash) + ",\"k\":" + JInt(a.K) +
           "}";
  }
  return out + "]";
}

}  // namespace

// Shadow lines share the folder of the event files the profile is mined from.
QString ShadowDataDir() { return ProfileDir(); }

TShadowVerdict ShadowEvaluate(const TProfileAggregates& agg, const QString& contextKey, const TSolutionId& winner,
                              const std::vector<TSolutionId>& alternatives) {
  TShadowVerdict v;
  v.WinnerClass = winner.LayoutClass;

  // An unseen context returns at once with ContextSeen false and both rates at -1, and the report
  // counts it as a new context.
  const TContextBucket* bucket = agg.FindContext(contextKey);
  if (bucket == nullptr) {
    v.Reason = QStringLiteral("contexto novo (nunca observado) — sem preferência");
    return v;
  }
  v.ContextSeen = true;
  if (const TLayoutStat* ws = bucket->FindLayout(v.WinnerClass)) {
    v.WinnerShown = ws->Tally.N[okShown];
    v.WinnerKept = ws->Tally.N[okKept];
    // With no suggestion counted the rate stays -1, which the last fallback reads as a class with
    // no history in this context.
    if (v.WinnerShown > 0) {
      v.WinnerAcceptRate = double(v.WinnerKept) / v.WinnerShown;
      v.WinnerEditGestureAvg = double(ws->Tally.EditGestureSum) / v.WinnerShown;
    }
  }

  const TLayoutStat* best = nullptr;
  double bestRate = 0;
  for (const TSolutionId& alt : alternatives) {
    // Alternatives of the winner's own class are skipped, and a class needs at least
    // SHADOW_MIN_SHOWN (5) suggestions. Only a strictly greater rate replaces the best, so on a
    // tie the first qualifying alternative in the list stays best.
    if (alt.LayoutClass == v.WinnerClass) continue;
    const TLayoutStat* s = bucket->FindLayout(alt.LayoutClass);
    if (s == nullptr || s->Tally.N[okShown] < SHADOW_MIN_SHOWN) continue;
    const double rate = double(s->Tally.N[okKept]) / s->Tally.N[okShown];
    if (best == nullptr || rate > bestRate) {
      best = s;
      bestRate = rate;
    }
  }
  if (best != nullptr) {
    v.BestAltClass = best->LayoutClass;
    v.BestAltShown = best->Tally.N[okShown];
    v.BestAltAcceptRate = bestRate;
    // Switches are counted in both directions so the edge rule can demand that none went back to
    // the winner.
    v.EdgeWinnerToBestAlt = agg.EdgeCount(contextKey, v.WinnerClass, v.BestAltClass);
    v.EdgeBestAltToWinner = agg.EdgeCount(contextKey, v.BestAltClass, v.WinnerClass);
  }

  // Evidence is too thin here: fewer than 5 winner suggestions and no alternative to compare.
  if (v.WinnerShown < SHADOW_MIN_SHOWN && best == nullptr) {
    v.Reason = QStringLiteral(
                   "evidência insuficiente neste contexto (sugerida vista %1x, sem alternativa com histórico) — "
                   "sem preferência")
                   .arg(N(v.WinnerShown));
    return v;
  }
  // A -1 winner rate reads as 0 here.
  const double winnerRate = std::max(v.WinnerAcceptRate, 0.0);
  // The margin rule is tried first. For example, 9 kept of 10 (0.9) against the winner's 3 of 5
  // (0.6) is a margin of 0.3, which is at least 0.25, so the alternative is preferred with 5
  // evidence samples, the smaller of the two counts.
  if (best != nullptr && v.WinnerShown >= SHADOW_MIN_SHOWN && v.BestAltAcceptRate - winnerRate >= SHADOW_MARGIN) {
    v.Decision = sdPreferAlternative;
    v.EvidenceSamples = std::min(v.WinnerShown, v.BestAltShown);
    v.Reason = QStringLiteral("classe \"%1\" aceita %2% (n=%3) contra %4% (n=%5) da sugerida \"%6\" — margem %7 pontos")
                   .arg(v.BestAltClass, Pct(v.BestAltAcceptRate), N(v.BestAltShown), Pct(winnerRate),
                        N(v.WinnerShown), v.WinnerClass, Pct(v.BestAltAcceptRate - winnerRate));
    return v;
  }
  // The edge rule is reached only when the margin rule fails, and it needs no winner suggestions
  // of its own. At least 3 switches from winner to alternative, with none back, prefer the
  // alternative.
  if (best != nullptr && v.EdgeWinnerToBestAlt >= SHADOW_MIN_EDGE && v.EdgeBestAltToWinner == 0) {
    v.Decision = sdPreferAlternative;
    v.EvidenceSamples = v.EdgeWinnerToBestAlt;
    v.Reason = QStringLiteral(
                   "%1 trocas observadas \"%2\" -> \"%3\" (via alternativa/template/manual), nenhuma na direção oposta")
                   .arg(N(v.EdgeWinnerToBestAlt), v.WinnerClass, v.BestAltClass);
    return v;
  }
  // The keep rule: 3 kept of 5 gives exactly 0.6, which confirms the winner.
  if (v.WinnerShown >= SHADOW_MIN_SHOWN && v.WinnerAcceptRate >= SHADOW_KEEP_RATE) {
    v.Decision = sdKeepWinner;
    v.EvidenceSamples = v.WinnerShown;
    v.Reason = QStringLiteral(
                   "sugerida \"%1\" tem aceitação alta (%2%, n=%3) e nenhuma alternativa aprovada a supera por "
                   "margem — manteria")
                   .arg(v.WinnerClass, Pct(v.WinnerAcceptRate), N(v.WinnerShown));
    return v;
  }
  // A rate of at least 0 means the class was suggested in this context at least once; -1 means the
  // context is known but this class never was.
  if (v.WinnerAcceptRate >= 0)
    v.Reason = QStringLiteral(
                   "sinal fraco (sugerida %1% de aceitação, n=%2; sem margem nem arestas suficientes) — sem "
                   "preferência")
                   .arg(Pct(v.WinnerAcceptRate), N(v.WinnerShown));
  else
    v.Reason = QStringLiteral("contexto conhecido mas sem histórico desta classe — sem preferência");
  return v;
}

bool ShadowLog(const QString& dir, std::int32_t spreadIx, const QString& contextKey, const TSolutionId& winner,
               const std::vector<TSolutionId>& alternatives, const TShadowVerdict& verdict, QString* error) {
  // One timestamp serves both the "ts" field and the monthly file name, so each line lands in the
  // file of the month it names.
  const QDateTime now = Now();
  // The decision goes between plain quotes without JStr, which works for the fixed ASCII strings
  // DecStr returns.
  const QByteArray line =
      "{\"v\":" + JInt(PROFILE_SCHEMA_VERSION) + ",\"ts\":" + JStr(Timestamp(now)) + ",\"spreadIx\":" +
      JInt(spreadIx) + ",\"context\":" + JStr(contextKey) + ",\"winner\":{\"layoutClass\":" +
      JStr(winner.LayoutClass) + ",\"geomHash\":" + JStr(winner.GeomHash) + ",\"k\":" + JInt(winner.K) +
      ",\"origin\":" + JInt(winner.Origin) + "},\"approvedAlternatives\":" + AltsJson(alternatives) +
      ",\"decision\":\"" + DecStr(verdict.Decision) + "\",\"reason\":" + JStr(verdict.Reason) +
      ",\"contextSeen\":" + (verdict.ContextSeen ? "true" : "false") +
      ",\"components\":{\"winnerShown\":" + JInt(verdict.WinnerShown) + ",\"winnerKept\":" +
      JInt(verdict.WinnerKept) + ",\"winnerAcceptRate\":" + G4(verdict.WinnerAcceptRate) +
      ",\"winnerEditGestureAvg\":" + G4(verdict.WinnerEditGestureAvg) + ",\"bestAltClass\":" +
      JStr(verdict.BestAltClass) + ",\"bestAltShown\":" + JInt(verdict.BestAltShown) + ",\"bestAltAcceptRate\":" +
      G4(verdict.BestAltAcceptRate) + ",\"edgeWinnerToBestAlt\":" + JInt(verdict.EdgeWinnerToBestAlt) +
      ",\"edgeBestAltToWinner\":" + JInt(verdict.EdgeBestAltToWinner) + ",\"evidenceSamples\":" +
      JInt(verdict.EvidenceSamples) + "}}";
  return AppendLine(ResolveDir(dir), MonthlyFileName(QStringLiteral("shadow-"), now), line, error);
}

QString ShadowReport(const QString& dir) {
  std::int32_t evaluated = 0, noPreference = 0, newContexts = 0, keep = 0, prefer = 0;
  QStringList keepList, preferList;
  // Lines that fail to parse or are not objects are skipped and left out of every count.
  for (const QByteArray& line : ReadLines(ResolveDir(dir), {QStringLiteral("shadow-*.jsonl")})) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) continue;
    const QJsonObject o = doc.object();
    ++evaluated;
    // A line without a boolean "contextSeen" counts as a seen context.
    if (!o.value(QStringLiteral("contextSeen")).toBool(true)) ++newContexts;
    const QString decision = o.value(QStringLiteral("decision")).toString();
    const QString entry = QStringLiteral("  [%1]  %2").arg(o.value(QStringLiteral("context")).toString(),
                                                          o.value(QStringLiteral("reason")).toString());
    // A decision outside the three strings counts as evaluated but falls in no category. Only keep
    // and prefer entries are listed in the report.
    if (decision == u"sem_preferencia") {
      ++noPreference;
    } else if (decision == u"manteria_vencedor") {
      ++keep;
      keepList.append(entry);
    } else if (decision == u"preferiria_alternativa") {
      ++prefer;
      preferList.append(entry);
    }
  }

  QStringList r;
  r << QStringLiteral("== SHADOW EVALUATION — PERFIL EDITORIAL (C16.3) ==")
    << QStringLiteral("(diagnóstico apenas — ComposeLayout retornou exatamente o mesmo vencedor)")
    << QStringLiteral("situações avaliadas: %1").arg(evaluated)
    << QStringLiteral("  sem preferência .......... %1  (dos quais contexto novo: %2)").arg(noPreference).arg(newContexts)
    << QStringLiteral("  manteria o vencedor ...... %1").arg(keep)
    << QStringLiteral("  preferiria alternativa ... %1").arg(prefer) << QString();
  if (prefer > 0)
    r << QStringLiteral("--- onde o perfil PREFERIRIA outra solução (se algum dia influenciasse) ---") << preferList
      << QString();
  if (keep > 0) r << QStringLiteral("--- onde o perfil CONFIRMARIA o vencedor ---") << keepList << QString();
  // The criteria are printed from the same constants ShadowEvaluate uses, with rates as whole
  // percentages: a 25% margin and a 60% keep rate.
  r << QStringLiteral("critérios: min amostras/classe=%1  margem aceitação=%2%  arestas mín.=%3  taxa \"manteria\"=%4%")
           .arg(SHADOW_MIN_SHOWN)
           .arg(Pct(SHADOW_MARGIN))
           .arg(SHADOW_MIN_EDGE)
           .arg(Pct(SHADOW_KEEP_RATE))
    << QStringLiteral("nota de exploração: preferência nasce só de margem de aceitação ou de arestas")
    << QStringLiteral("direcionais — nunca de \"classe mais usada\". Um tie-break futuro deve ser")
    << QStringLiteral("probabilístico/por margem, não determinístico.");
  return r.join(u'\n');
}
