// Shadow verdicts, shadow lines and the shadow report.

#include "layout/UEditorialProfileShadow.h"
#include "ProfileTestSupport.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// This is the key the miner derives from two-photo landscape lines, and every verdict below is
// asked for it. W plays the suggested winner, and A and B play its alternatives.
const QString kCtx = QStringLiteral("k=2;1H1V;paisagem;estrelas=alta");
const QString W = QStringLiteral("2:1x2:c10");
const QString A = QStringLiteral("2:2x1:c10");
const QString B = QStringLiteral("1:1x1:c10");

// Only the class varies between ids; the hash, k 2 and soNative are fixed. A case changes the hash
// only to make a second id of the winner's class.
TSolutionId Id(const QString& layoutClass, const char* hash = "h") {
  return {QString::fromLatin1(hash), layoutClass, 2, soNative};
}

// ContextOf and LayoutOf are called on fresh aggregates and later lookups find the result, so they
// create missing buckets. Only shown, kept and the gesture sum are set; every other slot stays 0.
void SetStat(TProfileAggregates& agg, const QString& cls, int shown, int kept, int gestureSum = 0) {
  TOutcomeTally& t = agg.ContextOf(kCtx).LayoutOf(cls).Tally;
  t.N[okShown] = shown;
  t.N[okKept] = kept;
  t.EditGestureSum = gestureSum;
}

TEST(ProfileShadow, Verdicts) {
  struct Case {
    const char* name;
    std::function<void(TProfileAggregates&)> setup;
    std::vector<TSolutionId> alts;
    TShadowDecision decision;
    int evidence;
    QString bestAlt;
    QString reason;
  };
  // These cases hit the thresholds printed in the report tail: 5 shown per class, a 25-point
  // margin, 3 edges and a 60% keep rate.
  const std::vector<Case> cases = {
      {"context never seen", [](TProfileAggregates&) {}, {Id(A)}, sdNoPreference, 0, QString(),
       QStringLiteral("contexto novo (nunca observado) — sem preferência")},
      {"too little evidence",
       [](TProfileAggregates& g) {
         // Four shown is one short of the 5-sample minimum for both classes, so A is not reported
         // as the best alternative.
         SetStat(g, W, 4, 4);
         SetStat(g, A, 4, 4);
       },
       {Id(A)}, sdNoPreference, 0, QString(),
       QStringLiteral("evidência insuficiente neste contexto (sugerida vista 4x, sem alternativa com histórico) — "
                      "sem preferência")},
      {"margin",
       [](TProfileAggregates& g) {
         // The winner's 2 of 5 is 40% and A's 4 of 5 is 80%. The 40-point margin clears 25, and
         // evidence is 5.
         SetStat(g, W, 5, 2, 7);
         SetStat(g, A, 5, 4);
       },
       {Id(A)}, sdPreferAlternative, 5, A,
       QStringLiteral("classe \"2:2x1:c10\" aceita 80% (n=5) contra 40% (n=5) da sugerida \"2:1x2:c10\" — margem "
                      "40 pontos")},
      {"margin too small, winner kept",
       [](TProfileAggregates& g) {
         // A's 8 of 10 is 80% against 60%, a 20-point margin, which is too small. The winner's 60%
         // reaches the keep rate. Evidence is 5, not 10.
         SetStat(g, W, 5, 3);
         SetStat(g, A, 10, 8);
       },
       {Id(A)}, sdKeepWinner, 5, A,
       QStringLiteral("sugerida \"2:1x2:c10\" tem aceitação alta (60%, n=5) e nenhuma alternativa aprovada a supera "
                      "por margem — manteria")},
      {"edges with a rarely shown winner",
       [](TProfileAggregates& g) {
         // The winner is shown only twice, under the minimum, so the margin path is closed. Two
         // template/manual switches plus one alternative switch make 3 edges, which is enough with
         // none reversed, and evidence counts those edges.
         SetStat(g, W, 2, 1);
         SetStat(g, A, 5, 1);
         g.EdgeOf(kCtx, W, A).ViaTemplateManual = 2;
         g.EdgeOf(kCtx, W, A).ViaAlternative = 1;
       },
       {Id(A)}, sdPreferAlternative, 3, A,
       QStringLiteral("3 trocas observadas \"2:1x2:c10\" -> \"2:2x1:c10\" (via alternativa/template/manual), "
                      "nenhuma na direção oposta")},
      {"one switch back cancels the edges",
       [](TProfileAggregates& g) {
         SetStat(g, W, 2, 1);
         SetStat(g, A, 5, 1);
         // One reverse switch voids the three forward ones, yet A is still named as the best
         // alternative.
         g.EdgeOf(kCtx, W, A).ViaAlternative = 3;
         g.EdgeOf(kCtx, A, W).ViaAlternative = 1;
       },
       {Id(A)}, sdNoPreference, 0, A,
       QStringLiteral("sinal fraco (sugerida 50% de aceitação, n=2; sem margem nem arestas suficientes) — sem "
                      "preferência")},
      {"an alternative of the winner's class is never the best",
       [](TProfileAggregates& g) { SetStat(g, W, 5, 1); }, {Id(W, "other")}, sdNoPreference, 0, QString(),
       QStringLiteral("sinal fraco (sugerida 20% de aceitação, n=5; sem margem nem arestas suficientes) — sem "
                      "preferência")},
      {"equal rates keep the earlier alternative",
       [](TProfileAggregates& g) {
         SetStat(g, W, 5, 1);
         SetStat(g, A, 5, 4);
         // B ties A at 80% with twice the samples. The earlier-listed A wins, and evidence stays
         // 5.
         SetStat(g, B, 10, 8);
       },
       {Id(A), Id(B)}, sdPreferAlternative, 5, A,
       QStringLiteral("classe \"2:2x1:c10\" aceita 80% (n=5) contra 20% (n=5) da sugerida \"2:1x2:c10\" — margem "
                      "60 pontos")},
      {"known context, unknown winner class",
       [](TProfileAggregates& g) { SetStat(g, A, 5, 1); }, {Id(A)}, sdNoPreference, 0, A,
       QStringLiteral("contexto conhecido mas sem histórico desta classe — sem preferência")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProfileAggregates agg;
    c.setup(agg);
    // Every case uses a fresh aggregate and asks about winner W, and WinnerClass must echo W
    // whatever the decision.
    const TShadowVerdict v = ShadowEvaluate(agg, kCtx, Id(W), c.alts);
    EXPECT_EQ(v.Decision, c.decision);
    EXPECT_EQ(v.EvidenceSamples, c.evidence);
    EXPECT_EQ(v.BestAltClass, c.bestAlt);
    EXPECT_EQ(v.Reason, c.reason);
    EXPECT_EQ(v.WinnerClass, W);
  }

  TProfileAggregates agg;
  TShadowVerdict v = ShadowEvaluate(agg, kCtx, Id(W), {Id(A)});
  EXPECT_FALSE(v.ContextSeen);
  // An unseen context reports -1 for both accept rates rather than 0.
  EXPECT_EQ(v.WinnerAcceptRate, -1);
  EXPECT_EQ(v.BestAltAcceptRate, -1);

  // Rates are kept over shown: 2/5 = 0.4 and 4/5 = 0.8, and the gesture average is 7/5 = 1.4.
  SetStat(agg, W, 5, 2, 7);
  SetStat(agg, A, 5, 4);
  // Only the reverse edge from A to W is set, so it shows up as EdgeBestAltToWinner while the
  // forward count stays 0.
  agg.EdgeOf(kCtx, A, W).ViaAlternative = 2;
  v = ShadowEvaluate(agg, kCtx, Id(W), {Id(A)});
  EXPECT_TRUE(v.ContextSeen);
  EXPECT_EQ(v.WinnerShown, 5);
  EXPECT_EQ(v.WinnerKept, 2);
  EXPECT_DOUBLE_EQ(v.WinnerAcceptRate, 0.4);
  EXPECT_DOUBLE_EQ(v.WinnerEditGestureAvg, 1.4);
  EXPECT_EQ(v.BestAltShown, 5);
  EXPECT_DOUBLE_EQ(v.BestAltAcceptRate, 0.8);
  EXPECT_EQ(v.EdgeWinnerToBestAlt, 0);
  EXPECT_EQ(v.EdgeBestAltToWinner, 2);
}

using ProfileShadowFiles = ProfileFolderTest;

TEST_F(ProfileShadowFiles, ShadowLines) {
  const TRectNArr halfPages{{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}};
  const TRectNArr fullBleed{{0, 0, 1, 1}};
  // The half-page rects map to W's class and the full-bleed rect to B's. The winner's soUnknown is
  // written as origin 4, and the alternatives carry no origin key.
  const TSolutionId winner = SolutionIdOfRects(halfPages, soUnknown);
  const TSolutionId alt = SolutionIdOfRects(fullBleed, soNative);
  TProfileAggregates agg;
  const TShadowVerdict unseen = ShadowEvaluate(agg, kCtx, winner, {alt});
  QString error;
  // An empty folder means the profile folder, so both lines go to the fixture's override, into a
  // file named by the year and month of the fixture clock.
  ASSERT_TRUE(ShadowLog(QString(), 3, kCtx, winner, {alt}, unseen, &error)) << error.toStdString();

  // Winner 2 of 3 with one gesture: the rates are written rounded to five decimals, as 0.66667 and
  // 0.33333.
  SetStat(agg, W, 3, 2, 1);
  const TShadowVerdict twoThirds = ShadowEvaluate(agg, kCtx, winner, {});
  ASSERT_TRUE(ShadowLog(QString(), 4, kCtx, winner, {}, twoThirds, &error));

  const QList<QByteArray> lines = Lines(ProfileFile(QStringLiteral("shadow-202405.jsonl")));
  ASSERT_EQ(lines.size(), 2);
  // The whole first line is fixed, key order included, except the alternative's hash, which is
  // taken from the computed id.
  const QByteArray expected =
      "{\"v\":1,\"ts\":\"2024-05-01T14:03:09\",\"spreadIx\":3,\"context\":\"k=2;1H1V;paisagem;estrelas=alta\","
      "\"winner\":{\"layoutClass\":\"2:1x2:c10\",\"geomHash\":\"336f616de8e664aa7903b5ac0880300cc166e67c\",\"k\":2,"
      "\"origin\":4},\"approvedAlternatives\":[{\"layoutClass\":\"1:1x1:c10\",\"geomHash\":\"" +
      alt.GeomHash.toLatin1() +
      "\",\"k\":1}],\"decision\":\"sem_preferencia\",\"reason\":\"" +
      QStringLiteral("contexto novo (nunca observado) — sem preferência").toUtf8() +
      "\",\"contextSeen\":false,\"components\":{\"winnerShown\":0,\"winnerKept\":0,\"winnerAcceptRate\":-1,"
      "\"winnerEditGestureAvg\":0,\"bestAltClass\":\"\",\"bestAltShown\":0,\"bestAltAcceptRate\":-1,"
      "\"edgeWinnerToBestAlt\":0,\"edgeBestAltToWinner\":0,\"evidenceSamples\":0}}";
  EXPECT_EQ(lines[0], expected);

  // TopLevelKeys only reports keys at depth one, so the keys inside winner and components are not
  // listed.
  const QStringList keys{"v",      "ts",         "spreadIx",    "context",   "winner",
                         "approvedAlternatives", "decision", "reason", "contextSeen", "components"};
  EXPECT_EQ(TopLevelKeys(lines[1]), keys);
  const QJsonObject o = Parse(lines[1]);
  EXPECT_TRUE(o["contextSeen"].toBool());
  EXPECT_TRUE(o["approvedAlternatives"].toArray().isEmpty());
  EXPECT_TRUE(lines[1].contains("\"winnerAcceptRate\":0.66667,\"winnerEditGestureAvg\":0.33333,"));

  // A shadow folder that cannot be made.
  const QString blocker = env.Path("arquivo");
  ASSERT_TRUE(WriteTestFile(blocker, QByteArray()));
  EXPECT_FALSE(ShadowLog(env.Path("arquivo/perfil"), 0, kCtx, winner, {}, unseen, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("Não foi possível"))) << error.toStdString();
}

// This is the footer every report ends with, after the blank line that closes the counts.
QString ReportTail() {
  return QStringLiteral(
      "critérios: min amostras/classe=5  margem aceitação=25%  arestas mín.=3  taxa \"manteria\"=60%\n"
      "nota de exploração: preferência nasce só de margem de aceitação ou de arestas\n"
      "direcionais — nunca de \"classe mais usada\". Um tie-break futuro deve ser\n"
      "probabilístico/por margem, não determinístico.");
}

TEST_F(ProfileShadowFiles, ReportWithoutFiles) {
  // With no shadow files every count is 0 and neither list section appears.
  EXPECT_EQ(ShadowReport(QString()),
            QStringLiteral("== SHADOW EVALUATION — PERFIL EDITORIAL (C16.3) ==\n"
                           "(diagnóstico apenas — ComposeLayout retornou exatamente o mesmo vencedor)\n"
                           "situações avaliadas: 0\n"
                           "  sem preferência .......... 0  (dos quais contexto novo: 0)\n"
                           "  manteria o vencedor ...... 0\n"
                           "  preferiria alternativa ... 0\n"
                           "\n") +
                ReportTail());
}

TEST_F(ProfileShadowFiles, ReportOverSeveralFiles) {
  TProfileAggregates agg;
  // The fresh aggregate gives the unseen verdict. W at 3 of 5 then reaches the 60% keep rate on
  // its own, and adding A at 5 of 5 gives a 40-point margin to prefer it.
  const TShadowVerdict unseen = ShadowEvaluate(agg, kCtx, Id(W), {});
  SetStat(agg, W, 5, 3);
  const TShadowVerdict keep = ShadowEvaluate(agg, kCtx, Id(W), {});
  SetStat(agg, A, 5, 5);
  const TShadowVerdict prefer = ShadowEvaluate(agg, kCtx, Id(W), {Id(A)});
  // The clock moves so that the prefer line goes to a second monthly file while the other two
  // share the first; the report reads both.
  SetClock(QDate(2024, 6, 1), QTime(8, 0, 0));
  ASSERT_TRUE(ShadowLog(QString(), 2, kCtx, Id(W), {Id(A)}, prefer));
  SetClock(QDate(2024, 5, 1), QTime(8, 0, 0));
  ASSERT_TRUE(ShadowLog(QString(), 0, QStringLiteral("k=1;1V;retrato;estrelas=sem"), Id(W), {}, unseen));
  ASSERT_TRUE(ShadowLog(QString(), 1, kCtx, Id(W), {}, keep));
  QFile f(ProfileFile(QStringLiteral("shadow-202405.jsonl")));
  ASSERT_TRUE(f.open(QIODevice::Append));
  // The appended text is a cut line, an array, a blank line, an unknown decision and a bare
  // sem_preferencia object.
  f.write("{\"decision\":\"sem_pref\n[1]\n\n{\"decision\":\"outra\",\"contextSeen\":false}\n"
          "{\"decision\":\"sem_preferencia\"}\n");
  f.close();

  // Five evaluated means the two appended objects count while the cut line, array and blank line
  // do not. "outra" adds to the total but to no decision row. Each listed situation shows its
  // context in brackets, followed by that verdict's own reason.
  EXPECT_EQ(ShadowReport(QString()),
            QStringLiteral("== SHADOW EVALUATION — PERFIL EDITORIAL (C16.3) ==\n"
                           "(diagnóstico apenas — ComposeLayout retornou exatamente o mesmo vencedor)\n"
                           "situações avaliadas: 5\n"
                           "  sem preferência .......... 2  (dos quais contexto novo: 2)\n"
                           "  manteria o vencedor ...... 1\n"
                           "  preferiria alternativa ... 1\n"
                           "\n"
                           "--- onde o perfil PREFERIRIA outra solução (se algum dia influenciasse) ---\n"
                           "  [k=2;1H1V;paisagem;estrelas=alta]  ") +
                prefer.Reason +
                QStringLiteral("\n\n--- onde o perfil CONFIRMARIA o vencedor ---\n"
                               "  [k=2;1H1V;paisagem;estrelas=alta]  ") +
                keep.Reason + QStringLiteral("\n\n") + ReportTail());
}

}  // namespace
