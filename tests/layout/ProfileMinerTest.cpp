// The preference miner over fixture event lines and over lines the event log wrote.

#include "layout/UEditorialProfileMiner.h"
#include "model/UAlbumProject.h"
#include "ProfileTestSupport.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// A "spread_outcome" line of a two-photo landscape spread (context
// k=2;1H1V;paisagem;estrelas=alta).
QByteArray Outcome(const char* suggestedClass, const char* hash, const char* finalClass, const char* outcome,
                   int gestures = 0, const char* editKinds = "") {
  // Builds one spread_outcome line by plain concatenation, so the hash, class, outcome and
  // edit-kind texts go in without JSON escaping and must not contain quotes.
  return QByteArray("{\"v\":1,\"kind\":\"spread_outcome\",\"suggested\":{\"geomHash\":\"") + hash +
         "\",\"layoutClass\":\"" + suggestedClass + "\"},\"final\":{\"layoutClass\":\"" + finalClass +
         "\"},\"outcome\":\"" + outcome + "\",\"editGestures\":" + QByteArray::number(gestures) +
         ",\"editKinds\":\"" + editKinds +
         "\",\"characteristics\":{\"k\":2,\"photoOrient\":{\"land\":1,\"port\":1,\"square\":0},"
         "\"stars\":{\"s1\":0,\"s2\":1,\"s3\":1},\"spreadAspect\":1.5}}";
}

const QString kCtx = QStringLiteral("k=2;1H1V;paisagem;estrelas=alta");

// Each line gets its own LF, so an empty entry becomes a blank line in the file. ASSERT_TRUE
// inside this void helper only returns from the helper, so the calling test carries on after a
// failed write.
void WriteFile(const QString& path, const QList<QByteArray>& lines) {
  QByteArray text;
  for (const QByteArray& l : lines) text += l + "\n";
  ASSERT_TRUE(WriteTestFile(path, text));
}

TEST(ProfileMiner, ContextKeys) {
  struct Case {
    int k, land, port, sq, s1, s2, s3;
    double aspect;
    const char* key;
  };
  // The orientation part keeps only non-zero counts, in H, V, S order, and is "0" when all are
  // zero. The last rows pin the bucket edges: 0.85 is quadrado while 0.84 is retrato, and 2.2 is
  // panorama while 2.1999 stays paisagem.
  const Case cases[] = {
      {3, 2, 1, 0, 0, 0, 0, 1.5, "k=3;2H1V;paisagem;estrelas=sem"},
      {3, 0, 0, 3, 2, 2, 2, 0.85, "k=3;3S;quadrado;estrelas=alta"},
      {6, 0, 0, 0, 3, 3, 0, 0.84, "k=6;0;retrato;estrelas=media"},
      {5, 1, 2, 2, 4, 1, 0, 2.2, "k=5;1H2V2S;panorama;estrelas=baixa"},
      {1, 0, 1, 0, 0, 0, 1, 1.2, "k=1;1V;paisagem;estrelas=alta"},
      {1, 0, 1, 0, 0, 0, 1, 2.1999, "k=1;1V;paisagem;estrelas=alta"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditorialContextKey(c.k, c.land, c.port, c.sq, c.s1, c.s2, c.s3, c.aspect), QLatin1String(c.key));
}

// Seven lines go in and only the manual_only one escapes the skip count. The wrong version, the
// array, the cut line, the unknown kind and both malformed spread_outcome lines are all skipped.
// EventsRead expects 5, so two of the skipped lines are not counted as read at all.
TEST(ProfileMiner, CountsAndSkipsLines) {
  TProfileAggregates agg;
  IngestLine(agg, "{\"v\":2,\"kind\":\"spread_outcome\"}");
  IngestLine(agg, "[1,2,3]");
  IngestLine(agg, Outcome("2:1x2:c10", "aa", "2:1x2:c10", "kept").left(60));  // cut short
  IngestLine(agg, "{\"v\":1,\"kind\":\"manual_only\",\"final\":{}}");
  IngestLine(agg, "{\"v\":1,\"kind\":\"other\"}");
  // A spread_outcome without characteristics is skipped, although an empty characteristics object
  // is accepted in the next test.
  IngestLine(agg, "{\"v\":1,\"kind\":\"spread_outcome\",\"suggested\":{},\"final\":{}}");  // no characteristics
  // A final that is an array instead of an object also makes the line skipped.
  IngestLine(agg, "{\"v\":1,\"kind\":\"spread_outcome\",\"suggested\":{},\"final\":[],\"characteristics\":{}}");
  EXPECT_EQ(agg.EventsRead, 5);
  EXPECT_EQ(agg.Skipped, 6);
  EXPECT_EQ(agg.ManualOnly, 1);
  EXPECT_EQ(agg.SpreadOutcomes, 0);
  EXPECT_TRUE(agg.Contexts.empty());
}

TEST(ProfileMiner, AggregatesOutcomesKindsAndEdges) {
  TProfileAggregates agg;
  IngestLine(agg, Outcome("2:1x2:c10", "bb", "2:1x2:c10", "kept", 0, "modify,move"));
  IngestLine(agg, Outcome("2:1x2:c10", "aa", "2:1x2:c10", "kept_edited", 4, "modify"));
  IngestLine(agg, Outcome("2:1x2:c10", "aa", "2:1x2:c10", "replaced_alternative", 1, ""));  // same class: no edge
  IngestLine(agg, Outcome("2:1x2:c10", "aa", "2:2x1:c10", "replaced_alternative"));
  IngestLine(agg, Outcome("2:1x2:c10", "aa", "2:2x1:c10", "restructured_same_k", 2));
  IngestLine(agg, Outcome("2:1x2:c10", "aa", "1:1x1:c10", "kept_edited"));  // this outcome makes no edge
  IngestLine(agg, Outcome("2:1x2:c10", "aa", "1:1x1:c10", "mystery"));
  // A final class of "?" after restructured adds no edge either. Only the alternative switch and
  // the restructured_same_k switch to 2:2x1:c10 become edges.
  IngestLine(agg, Outcome("2:1x2:c10", "aa", "?", "restructured"));
  // Missing suggested class: aggregated under "?", no edge.
  IngestLine(agg, "{\"v\":1,\"kind\":\"spread_outcome\",\"suggested\":{},\"final\":{\"layoutClass\":\"x\"},"
                  "\"outcome\":\"restructured\",\"characteristics\":{}}");

  EXPECT_EQ(agg.EventsRead, 9);
  EXPECT_EQ(agg.SpreadOutcomes, 9);
  EXPECT_EQ(agg.Skipped, 0);
  ASSERT_EQ(agg.Contexts.size(), 2u);
  const TContextBucket* ctx = agg.FindContext(kCtx);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ctx->K, 2);
  EXPECT_EQ(ctx->OrientSig, QStringLiteral("1H1V"));
  EXPECT_EQ(ctx->AspectBucket, QStringLiteral("paisagem"));
  EXPECT_EQ(ctx->StarsSig, QStringLiteral("alta"));
  ASSERT_EQ(ctx->Layouts.size(), 1u);

  const TLayoutStat& s = *ctx->Layouts[0];
  // Each hash is kept once, and aa is listed before bb although bb came first.
  EXPECT_EQ(s.GeomHashes, (QStringList{"aa", "bb"}));
  // N[0] counts all eight kCtx lines, the mystery one included, while the other six slots sum to
  // 7, so one line reaches no outcome slot. Total is the context-wide tally and equals the
  // layout's because every kCtx line suggested the same class.
  const std::array<std::int32_t, 7> expectedN{8, 1, 2, 2, 0, 1, 1};
  EXPECT_EQ(s.Tally.N, expectedN);
  EXPECT_EQ(ctx->Total.N, expectedN);
  // Gestures 0+4+1+2 give a sum of 7 and a max of 4.
  EXPECT_EQ(s.Tally.EditGestureSum, 7);
  EXPECT_EQ(s.Tally.EditGestureMax, 4);
  // editKinds is split on commas and counted per kind: "modify,move" then "modify" gives modify=2
  // and move=1.
  EXPECT_EQ(s.EditKinds, (QStringList{"modify=2", "move=1"}));

  // Both switches from 2:1x2:c10 to 2:2x1:c10 share one edge object, split by how each happened.
  // EdgeCount adds the two ways, and the reverse direction stays at 0 because edges are
  // directional.
  ASSERT_EQ(agg.Edges.size(), 1u);
  EXPECT_EQ(agg.Edges[0]->ViaAlternative, 1);
  EXPECT_EQ(agg.Edges[0]->ViaTemplateManual, 1);
  EXPECT_EQ(agg.EdgeCount(kCtx, QStringLiteral("2:1x2:c10"), QStringLiteral("2:2x1:c10")), 2);
  EXPECT_EQ(agg.EdgeCount(kCtx, QStringLiteral("2:2x1:c10"), QStringLiteral("2:1x2:c10")), 0);

  // The line with empty characteristics lands under this key, the second of the two contexts, with
  // its missing suggested class stored as "?".
  const TContextBucket* unknown = agg.FindContext(QStringLiteral("k=0;0;quadrado;estrelas=sem"));
  ASSERT_NE(unknown, nullptr);
  ASSERT_NE(unknown->FindLayout(QStringLiteral("?")), nullptr);
  EXPECT_EQ(unknown->FindLayout(QStringLiteral("?"))->Tally.N[okRestruct], 1);
}

TEST_F(ProfileFolderTest, MinerReadsEventFilesInNameOrder) {
  // A folder that does not exist gives an empty result, not a failure.
  EXPECT_EQ(MineProfile(env.Path("nada"))->EventsRead, 0);  // no folder

  const QString dir = env.Path("eventos");
  // The later-named file is written first, yet the expected layout order puts the earlier-named
  // file's class first. So files are read in name order and layouts keep first-seen order.
  WriteFile(dir + "/events-202406.jsonl", {Outcome("1:1x1:c10", "cc", "1:1x1:c10", "kept")});
  // The blank and whitespace-only lines are not counted as skipped; only the cut-short line is.
  WriteFile(dir + "/events-202405.jsonl", {Outcome("2:1x2:c10", "aa", "2:1x2:c10", "kept"), "", "   ",
                                           Outcome("2:1x2:c10", "aa", "2:1x2:c10", "kept").left(30)});
  // This shadow- file's class 3:1x3:c10 never appears among the layouts, so only events- files are
  // mined.
  WriteFile(dir + "/shadow-202405.jsonl", {Outcome("3:1x3:c10", "dd", "3:1x3:c10", "kept")});
  const auto agg = MineProfile(dir);
  EXPECT_EQ(agg->SpreadOutcomes, 2);
  EXPECT_EQ(agg->Skipped, 1);
  ASSERT_EQ(agg->Contexts.size(), 1u);
  ASSERT_EQ(agg->Contexts[0]->Layouts.size(), 2u);
  EXPECT_EQ(agg->Contexts[0]->Layouts[0]->LayoutClass, QStringLiteral("2:1x2:c10"));
  EXPECT_EQ(agg->Contexts[0]->Layouts[1]->LayoutClass, QStringLiteral("1:1x1:c10"));

  // An empty folder argument means the profile folder, override included.
  EditorialProfileDirOverride = dir;
  EXPECT_EQ(MineProfile(QString())->SpreadOutcomes, 2);
}

// A file that promises more bytes than it delivers, as one whose reading fails
// part-way: a kernel attribute file reports 4096 bytes and holds a few.
QString ShortReadingFile() {
  for (const char* path : {"/sys/kernel/profiling", "/sys/kernel/mm/transparent_hugepage/enabled",
                           "/sys/kernel/kexec_loaded", "/sys/power/state"}) {
    const QString name = QString::fromLatin1(path);
    const QByteArray bytes = ReadTestFile(name);
    // A candidate needs readable content and a reported size larger than what was read. When none
    // is found, the empty name makes the test skip.
    if (!bytes.isEmpty() && QFileInfo(name).size() > bytes.size()) return name;
  }
  return QString();
}

TEST_F(ProfileFolderTest, MinerStopsAtAFileThatReadsShort) {
  const QString shortFile = ShortReadingFile();
  if (shortFile.isEmpty()) GTEST_SKIP() << "no file here reports more bytes than it holds";
  const QString dir = env.Path("eventos");
  WriteFile(dir + "/events-202405.jsonl", {Outcome("2:1x2:c10", "aa", "2:1x2:c10", "kept")});
  // QFile::link makes a symbolic link, so the kernel file is read under an events- name that sorts
  // between the two good files.
  ASSERT_TRUE(QFile::link(shortFile, dir + "/events-202406.jsonl"));
  WriteFile(dir + "/events-202407.jsonl", {Outcome("1:1x1:c10", "cc", "1:1x1:c10", "kept")});

  // Ends (a hang here is a ctest timeout), reads the good files around it and
  // counts the short file's text as skipped lines.
  const auto agg = MineProfile(dir);
  EXPECT_EQ(agg->SpreadOutcomes, 2);
  // Only a lower bound is checked, because the number of skipped lines depends on that file's
  // text.
  EXPECT_GE(agg->Skipped, 1);
}

TEST_F(ProfileFolderTest, MinerReadsWhatTheEventLogWrote) {
  TAlbumProject project;
  project.SetFileName(QStringLiteral("/albuns/a.vyxa"));
  auto& list = project.Spreads()[0]->Slots();
  // Two half-page slots, with photo i in slot i, make the layout class 2:1x2:c10 that is looked up
  // below.
  FillSlots(list, {{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}});
  TSpreadPlan plan;
  plan.Assignments = {{0, 0}, {1, 1}};
  // Ratios 1.5 and 1.0 give the 1H1S part of the expected key.
  const std::vector<double> ratios{1.5, 1.0};
  const std::vector<std::int32_t> scores{2, 2};
  EditorialProfileStageSuggestion(0, plan, 30, 20, &list, ratios, scores);
  // Two noted edits give a gesture sum of 2, and the kind "a b" is stored with its space as
  // written.
  EditorialProfileNoteEdit(0, QStringLiteral("a b"));
  EditorialProfileNoteEdit(0, QStringLiteral("modify"));
  ASSERT_TRUE(EditorialProfileFlush(&project));

  // An empty folder argument reads the fixture's override folder, which is where the flush wrote.
  const auto agg = MineProfile(QString());
  EXPECT_EQ(agg->SpreadOutcomes, 1);
  const TContextBucket* ctx = agg->FindContext(QStringLiteral("k=2;1H1S;paisagem;estrelas=media"));
  ASSERT_NE(ctx, nullptr);
  const TLayoutStat* s = ctx->FindLayout(QStringLiteral("2:1x2:c10"));
  ASSERT_NE(s, nullptr);
  // The spread counts under okKept despite the two noted edits.
  EXPECT_EQ(s->Tally.N[okKept], 1);
  EXPECT_EQ(s->Tally.EditGestureSum, 2);
  EXPECT_EQ(s->EditKinds, (QStringList{"a b=1", "modify=1"}));
}

}  // namespace
