// Observations, outcome classification, "profile.json" and the monthly event files.

#include "layout/UEditorialProfile.h"
#include "layout/UEditorialProfileJson.h"
#include "model/UAlbumProject.h"
#include "model/UTemplateLibrary.h"
#include "ProfileTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QLocale>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

using EditorialProfile::JEsc;
using EditorialProfile::JNum;

const TRectNArr kHalfPages{{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}};
const TRectNArr kThreeColumns{{0, 0, 0.333, 1}, {0.333, 0, 0.334, 1}, {0.667, 0, 0.333, 1}};
const TRectNArr kFullBleed{{0, 0, 1, 1}};
const TRectNArr kStacked{{0, 0, 1, 0.5}, {0, 0.5, 1, 0.5}};

// Session "2024-05-01 14:03:09.000" + random 7; salt of 32 sevens; the key of
// "/albuns/Casamento.vyxa" (SHA-1 of the salt and the lower-case name).
const char kSessionId[] = "b86bc6dee8577996";
const char kProjectKey[] = "9576e3329a000242";
const char kProjectKeySalt9[] = "f8abd8530f0e078c";

// Builds a synthesised plan whose slots are `rects`. Each of the first `photos` slots gets the
// photo of the same sequence index, so a `photos` below the rectangle count leaves the trailing
// slots empty.
TSpreadPlan SynthPlan(const TRectNArr& rects, int photos) {
  TSpreadPlan plan;
  plan.Origin = loSynth;
  plan.TemplateIndex = SYNTH_TI;
  for (const TRectN& r : rects) plan.SynthSlots.push_back({r.X, r.Y, r.W, r.H});
  for (int i = 0; i < photos; ++i) plan.Assignments.push_back({i, i});
  return plan;
}

// Replaces the slots of spread `spreadIx` with `rects`. The index goes straight into Spreads(), so
// it must be below the project's spread count.
void SetSlots(TAlbumProject& project, int spreadIx, const TRectNArr& rects) {
  FillSlots(project.Spreads()[std::size_t(spreadIx)]->Slots(), rects);
}

// Sequence indices 0, 1 and 2 are one landscape, one portrait and one square photo. Their star
// scores are 3, 2 and 1. With two photos placed, the golden line counts land 1, port 1, s3 1 and
// s2 1.
const std::vector<double> kRatios{1.5, 0.66, 1.0};
const std::vector<std::int32_t> kScores{3, 2, 1};

// Stages `plan` for the spread, whose slots then take the plan's rectangles.
void StageOn(TAlbumProject& project, int spreadIx, const TRectNArr& rects, int photos) {
  // The slots are set before staging, so the observation reads slots equal to the plan's
  // rectangles. A flush with no later change then classifies the spread as "kept".
  SetSlots(project, spreadIx, rects);
  EditorialProfileStageSuggestion(spreadIx, SynthPlan(rects, photos), 30, 20,
                                  &project.Spreads()[std::size_t(spreadIx)]->Slots(), kRatios, kScores);
}

// A project with eight spreads, so indices 0 to 7 are valid until a test shrinks it. Its file name
// yields kProjectKey under the fixed salt. EventFile names the monthly file by year and month, and
// its default is the month of the timestamps the tests expect.
class ProfileEventLog : public ProfileFolderTest {
 protected:
  void SetUp() override {
    ProfileFolderTest::SetUp();
    project.SetFileName(QStringLiteral("/albuns/Casamento.vyxa"));
    project.SetSpreadCount(8);
  }
  QString EventFile(const char* month = "202405") const {
    return ProfileFile(QStringLiteral("events-%1.jsonl").arg(QLatin1String(month)));
  }
  TAlbumProject project;
};

TEST(ProfileJsonText, EscapesAndNumbers) {
  struct Case {
    QString text;
    QByteArray expected;
  };
  const Case cases[] = {
      {QStringLiteral("a\tb"), "a\\tb"},
      {QStringLiteral("diz \"oi\""), "diz \\\"oi\\\""},
      {QString(QChar(1)), "\\u0001"},
      {QString(QChar(0x1F)), "\\u001F"},
      {QStringLiteral("\b\n\r\\"), "\\b\\n\\r\\\\"},
      {QStringLiteral("ação — ok"), QStringLiteral("ação — ok").toUtf8()},
  };
  for (const Case& c : cases) EXPECT_EQ(JEsc(c.text), c.expected) << c.text.toStdString();

  // The Brazilian default locale writes a decimal comma, so the expected "1.5" shows that JNum
  // ignores the default locale. It gives six significant digits unless a precision is passed. NaN
  // and infinities are written as 0, which JSON accepts where it does not accept NaN.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  EXPECT_EQ(JNum(1.5), "1.5");
  EXPECT_EQ(JNum(1.0 / 3), "0.333333");
  EXPECT_EQ(JNum(2.0 / 3, 5), "0.66667");
  EXPECT_EQ(JNum(-1, 5), "-1");
  EXPECT_EQ(JNum(1234567.0), "1.23457e+06");
  EXPECT_EQ(JNum(std::nan("")), "0");
  EXPECT_EQ(JNum(-INFINITY), "0");
  // Restores the C locale so that later tests do not format numbers under the Brazilian one.
  QLocale::setDefault(QLocale::c());
}

// An item holding a space, a comma or a quote is wrapped in quotes, with inner quotes doubled.
// SplitCommaText undoes this exactly, and an empty list joins to empty text.
TEST(ProfileJsonText, CommaTextRoundTrip) {
  const QStringList items{QStringLiteral("modify"), QStringLiteral("a b"), QStringLiteral("c,d"),
                          QStringLiteral("e\"f")};
  const QString text = EditorialProfile::JoinCommaText(items);
  EXPECT_EQ(text, QStringLiteral("modify,\"a b\",\"c,d\",\"e\"\"f\""));
  EXPECT_EQ(EditorialProfile::SplitCommaText(text), items);
  EXPECT_TRUE(EditorialProfile::JoinCommaText({}).isEmpty());
}

// Alternative 0 has the same geometry as the suggestion. Alternatives 2 and 3 share full-bleed
// geometry and differ only in origin.
TEST(ProfileOutcome, Classification) {
  TSpreadObs obs;
  obs.Suggested = SolutionIdOfRects(kHalfPages, soSynth);
  obs.Suggested.K = 2;
  const TSolutionId winnerAsAlt = SolutionIdOfRects(kHalfPages, soSynth);
  obs.Alternatives = {winnerAsAlt, SolutionIdOfRects(kThreeColumns, soNative), SolutionIdOfRects(kFullBleed, soSynth),
                      SolutionIdOfRects(kFullBleed, soNative)};

  // The second slot moves down by 0.01. The geometry hash changes, but the layout class stays
  // "2:1x2:c10", because positions 0.02 or less apart merge into one.
  const TSolutionId movedSlot = SolutionIdOfRects({{0, 0, 0.5, 1}, {0.5, 0.01, 0.5, 1}}, soUnknown);
  struct Case {
    const char* name;
    TSolutionId final;
    bool templateApplied;
    const char* outcome;
    int chosen;
  };
  // The cases fix an order of precedence. A final equal to the suggestion is "kept", even though
  // alternative 0 also matches. Otherwise the first matching alternative wins: full bleed picks 2,
  // not 3, so origin does not take part in matching. Next comes an applied template, which beats
  // the class test ("template" and "same class" share one final). After that come the same class,
  // then the same photo count.
  const Case cases[] = {
      {"kept beats alternative 0", SolutionIdOfRects(kHalfPages, soUnknown), false, "kept", -1},
      {"first matching alternative", SolutionIdOfRects(kFullBleed, soUnknown), true, "replaced_alternative", 2},
      {"template", movedSlot, true, "replaced_template", -1},
      {"same class", movedSlot, false, "kept_edited", -1},
      {"same count", SolutionIdOfRects(kStacked, soUnknown), false, "restructured_same_k", -1},
      {"other count", SolutionIdOfRects({{0, 0, 0.3, 1}, {0.3, 0, 0.3, 1}, {0.6, 0, 0.1, 1}}, soUnknown), false,
       "restructured", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    obs.TemplateApplied = c.templateApplied;
    // Starting at 99 shows that ClassifyOutcome also writes the -1 for "no alternative chosen".
    std::int32_t chosen = 99;
    EXPECT_EQ(ClassifyOutcome(obs, c.final, chosen), QString::fromLatin1(c.outcome));
    EXPECT_EQ(chosen, c.chosen);
  }
}

// The fixture's seeded random gives kSessionId. Reseeding with 8 and resetting draws a different
// id, still 16 characters long.
TEST_F(ProfileEventLog, SessionIdAndStaging) {
  EXPECT_EQ(EditorialProfileSessionId(), QLatin1String(kSessionId));
  SetRandom(8);
  EditorialProfileResetSession();
  EXPECT_NE(EditorialProfileSessionId(), QLatin1String(kSessionId));
  EXPECT_EQ(EditorialProfileSessionId().size(), 16);

  // Three slots (one left empty), two photos; the second photo's sequence
  // index lies outside the ratio and score arrays.
  SetSlots(project, 0, kThreeColumns);
  TSpreadPlan plan = SynthPlan(kThreeColumns, 0);
  // Slot 0 takes sequence index 1 (ratio 0.66, score 2). Slot 1 takes index 5, past both
  // three-element arrays, and slot 2 stays empty.
  plan.Assignments = {{0, 1}, {1, 5}};
  EditorialProfileNoteEdit(0, QStringLiteral("modify"));
  EditorialProfileNoteAltCycled(0, 3);
  // Turning visual fill off shows in the flags as vf=0. The golden line later shows vf=1.
  LayoutSwitches.VisualFillEnabled = false;
  EditorialProfileStageSuggestion(0, plan, 30, 20, &project.Spreads()[0]->Slots(), kRatios, kScores);
  const TSpreadObs* obs = EditorialProfileObservation(0);
  ASSERT_NE(obs, nullptr);
  EXPECT_TRUE(obs->Staged);
  EXPECT_EQ(obs->EditGestures, 0);  // staging starts the observation over
  EXPECT_EQ(obs->AltCycles, 0);
  EXPECT_EQ(obs->AltChosenIx, -1);
  EXPECT_EQ(obs->Suggested.K, 2);  // photos placed, not slots
  // The class counts slots (3), while Suggested.K counts placed photos (2).
  EXPECT_EQ(obs->Suggested.LayoutClass, QStringLiteral("3:1x3:c10"));
  EXPECT_EQ(obs->Chars.K, 2);
  EXPECT_EQ(obs->Chars.NPort, 1);    // ratio 0.66 of sequence index 1
  EXPECT_EQ(obs->Chars.NSquare, 1);  // missing ratio counts 1.0
  EXPECT_EQ(obs->Chars.S2, 1);
  EXPECT_EQ(obs->Chars.S1 + obs->Chars.S3, 0);  // missing score counts 0
  EXPECT_EQ(obs->Flags, QStringLiteral("hierK=1;vf=0;sg=1"));

  // Edit kinds: distinct, sorted, letter case folded.
  for (const char* kind : {"move", "Modify", "modify", "", "align"})
    EditorialProfileNoteEdit(0, QString::fromLatin1(kind));
  // Every note counts as a gesture, the empty kind and the repeat included. EditKinds drops the
  // empty kind, keeps the first spelling of "Modify"/"modify", and sorts regardless of case.
  EXPECT_EQ(obs->EditGestures, 5);
  EXPECT_EQ(obs->EditKinds, (QStringList{"align", "Modify", "move"}));

  // Without slots the plan's own rectangles are used.
  EditorialProfileStageSuggestion(1, SynthPlan(kHalfPages, 2), 30, 20, nullptr, kRatios, kScores);
  // Spread 1 is staged with no slots, so the observation's hash is that of the plan's half pages.
  EXPECT_EQ(EditorialProfileObservation(1)->Suggested.GeomHash, GeomHashOf(kHalfPages));
}

// The exact bytes and key order of a "kept" line. Suggested and final are identical because the
// slots were never changed. altCount is 0 because no alternatives were staged.
TEST_F(ProfileEventLog, GoldenKeptLineAndProfileFile) {
  StageOn(project, 0, kHalfPages, 2);
  QString error;
  ASSERT_TRUE(EditorialProfileFlush(&project, &error)) << error.toStdString();

  const QList<QByteArray> lines = Lines(EventFile());
  ASSERT_EQ(lines.size(), 1);
  const QByteArray expected =
      QByteArray("{\"v\":1,\"ts\":\"2024-05-01T14:03:09\",\"kind\":\"spread_outcome\",\"session\":\"") + kSessionId +
      "\",\"projectKey\":\"" + kProjectKey +
      "\",\"spreadIx\":0,"
      "\"suggested\":{\"geomHash\":\"336f616de8e664aa7903b5ac0880300cc166e67c\",\"layoutClass\":\"2:1x2:c10\","
      "\"k\":2,\"origin\":\"synth\"},"
      "\"final\":{\"geomHash\":\"336f616de8e664aa7903b5ac0880300cc166e67c\",\"layoutClass\":\"2:1x2:c10\","
      "\"k\":2,\"origin\":\"synth\"},"
      "\"outcome\":\"kept\",\"altChosenIx\":-1,\"altCount\":0,\"altCycles\":0,\"editGestures\":0,\"editKinds\":\"\","
      "\"characteristics\":{\"k\":2,\"photoOrient\":{\"land\":1,\"port\":1,\"square\":0},"
      "\"stars\":{\"s1\":0,\"s2\":1,\"s3\":1},\"spreadAspect\":1.5,\"slotAreaP20\":0.5,\"slotAreaP50\":0.5,"
      "\"slotLongEdgeCmP20\":20,\"coverageFrac\":1,\"aspectSpread\":0,\"symmetryScore\":1},"
      "\"engineFlags\":\"hierK=1;vf=1;sg=1\"}";
  EXPECT_EQ(lines[0], expected);
  EXPECT_EQ(EditorialProfileObservation(0), nullptr);  // the flush empties the session
  // The flush empties the observations but keeps the session id.
  EXPECT_EQ(EditorialProfileSessionId(), QLatin1String(kSessionId));

  // The first flush also creates profile.json, holding the fixed salt and ending in CRLF.
  QFile profile(ProfileFile(QStringLiteral("profile.json")));
  ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
  EXPECT_EQ(profile.readAll(),
            "{\"v\":1,\"installSalt\":\"77777777777777777777777777777777\",\"createdUtc\":\"2024-05-01T14:03:09\","
            "\"engineBaseline\":\"2c927218\"}\r\n");
}

TEST_F(ProfileEventLog, OutcomesOfOneFlush) {
  TTemplateLibrary lib;
  const std::vector<TSpreadPlan> alternatives{SynthPlan(kHalfPages, 2), SynthPlan(kThreeColumns, 3),
                                              SynthPlan(kFullBleed, 1)};

  // 0: guided session, alternative 2 kept.
  StageOn(project, 0, kHalfPages, 2);
  // There are three alternatives, and the user cycles to 1 and then 2. The slots end as full
  // bleed, matching alternative 2, so the expected line has altChosenIx 2, altCount 3 and
  // altCycles 2.
  EditorialProfileStageAlternatives(0, alternatives, &lib);
  EditorialProfileNoteAltCycled(0, 1);
  EditorialProfileNoteAltCycled(0, 2);
  SetSlots(project, 0, kFullBleed);
  // 1: one slot moved twice, layout class unchanged.
  StageOn(project, 1, kHalfPages, 2);
  SetSlots(project, 1, {{0, 0, 0.5, 1}, {0.5, 0.01, 0.5, 1}});
  EditorialProfileNoteEdit(1, QStringLiteral("modify"));
  EditorialProfileNoteEdit(1, QStringLiteral("modify"));
  // 2: restructured to the same number of slots; 3: to another number.
  StageOn(project, 2, kHalfPages, 2);
  SetSlots(project, 2, kStacked);
  StageOn(project, 3, kHalfPages, 2);
  SetSlots(project, 3, kThreeColumns);
  // 4: a template applied by hand.
  StageOn(project, 4, kHalfPages, 2);
  // The template note comes first, so the stacked slots count as "replaced_template" rather than
  // "restructured_same_k".
  EditorialProfileNoteTemplateApplied(4);
  SetSlots(project, 4, kStacked);
  // 5: only edited by hand; 6: only cycled and given a template; 9: past the last spread.
  SetSlots(project, 5, kStacked);
  EditorialProfileNoteEdit(5, QStringLiteral("modify"));
  EditorialProfileNoteAltCycled(6, 1);
  EditorialProfileNoteTemplateApplied(6);
  StageOn(project, 7, kHalfPages, 2);
  // Shrinking to seven spreads drops index 7, so its staged observation produces no line. The edit
  // to index 9 is likewise ignored.
  project.SetSpreadCount(7);
  EditorialProfileNoteEdit(9, QStringLiteral("modify"));

  QString error;
  ASSERT_TRUE(EditorialProfileFlush(&project, &error)) << error.toStdString();
  const QList<QByteArray> lines = Lines(EventFile());
  // Five outcome lines for spreads 0 to 4 come first, in spread order, so a line's index equals
  // its spreadIx. The manual_only line for spread 5 follows.
  ASSERT_EQ(lines.size(), 6);

  struct Expect {
    int spreadIx;
    const char* outcome;
    int altChosenIx, altCount, altCycles, editGestures;
    const char* editKinds;
    const char* finalOrigin;
  };
  const Expect expected[] = {
      {0, "replaced_alternative", 2, 3, 2, 0, "", "synth"},
      {1, "kept_edited", -1, 0, 0, 2, "modify", "manual"},
      {2, "restructured_same_k", -1, 0, 0, 0, "", "manual"},
      {3, "restructured", -1, 0, 0, 0, "", "manual"},
      {4, "replaced_template", -1, 0, 0, 0, "", "manual"},
  };
  // The order in which the top-level keys are written, not just which keys appear.
  const QStringList outcomeKeys{"v",           "ts",          "kind",      "session",      "projectKey",
                                "spreadIx",    "suggested",   "final",     "outcome",      "altChosenIx",
                                "altCount",    "altCycles",   "editGestures", "editKinds", "characteristics",
                                "engineFlags"};
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.outcome);
    const QByteArray& line = lines[e.spreadIx];
    EXPECT_EQ(TopLevelKeys(line), outcomeKeys);
    const QJsonObject o = Parse(line);
    EXPECT_EQ(o["spreadIx"].toInt(), e.spreadIx);
    EXPECT_EQ(o["outcome"].toString(), QLatin1String(e.outcome));
    EXPECT_EQ(o["altChosenIx"].toInt(), e.altChosenIx);
    EXPECT_EQ(o["altCount"].toInt(), e.altCount);
    EXPECT_EQ(o["altCycles"].toInt(), e.altCycles);
    EXPECT_EQ(o["editGestures"].toInt(), e.editGestures);
    EXPECT_EQ(o["editKinds"].toString(), QLatin1String(e.editKinds));
    // Spread 0's final carries the synth origin of the alternative it matched. Hand-edited finals
    // say "manual".
    EXPECT_EQ(o["final"].toObject()["origin"].toString(), QLatin1String(e.finalOrigin));
  }

  // A manual_only line has no suggested layout, outcome, alternatives, characteristics or flags.
  // Its final origin is "unknown".
  const QByteArray manualOnly =
      QByteArray("{\"v\":1,\"ts\":\"2024-05-01T14:03:09\",\"kind\":\"manual_only\",\"session\":\"") + kSessionId +
      "\",\"projectKey\":\"" + kProjectKey + "\",\"spreadIx\":5,\"final\":{\"geomHash\":\"" +
      GeomHashOf(kStacked).toLatin1() +
      "\",\"layoutClass\":\"2:2x1:c10\",\"k\":2,\"origin\":\"unknown\"},\"editGestures\":1,\"editKinds\":\"modify\"}";
  EXPECT_EQ(lines[5], manualOnly);
}

TEST_F(ProfileEventLog, ProjectKeyAndSalt) {
  // Names the project, stages spread 0 and flushes. It returns the projectKey of the month file's
  // last line, or empty text if the file has no lines.
  const auto keyOfFlush = [&](const QString& fileName) {
    project.SetFileName(fileName);
    StageOn(project, 0, kHalfPages, 2);
    EXPECT_TRUE(EditorialProfileFlush(&project));
    const QList<QByteArray> lines = Lines(EventFile());
    return lines.isEmpty() ? QString() : Parse(lines.last())["projectKey"].toString();
  };
  // A project with no file name is keyed "unsaved".
  EXPECT_EQ(keyOfFlush(QString()), QStringLiteral("unsaved"));
  EXPECT_EQ(keyOfFlush(QStringLiteral("/albuns/Casamento.vyxa")), QLatin1String(kProjectKey));
  // The key ignores letter case anywhere in the path.
  EXPECT_EQ(keyOfFlush(QStringLiteral("/ALBUNS/casamento.VYXA")), QLatin1String(kProjectKey));

  // The salt is read back from "profile.json"; only a new file draws another.
  SetRandom(9);
  EXPECT_EQ(keyOfFlush(QStringLiteral("/albuns/Casamento.vyxa")), QLatin1String(kProjectKey));
  ASSERT_TRUE(QFile::remove(ProfileFile(QStringLiteral("profile.json"))));
  EXPECT_EQ(keyOfFlush(QStringLiteral("/albuns/Casamento.vyxa")), QLatin1String(kProjectKeySalt9));

  // A salt too short to be one is replaced.
  const QString profile = ProfileFile(QStringLiteral("profile.json"));
  // A three-character salt is rejected. Seed 7 draws the original salt again, so the key returns
  // to kProjectKey.
  ASSERT_TRUE(WriteTestFile(profile, "{\"v\":1,\"installSalt\":\"abc\"}\r\n"));
  SetRandom(7);
  EXPECT_EQ(keyOfFlush(QStringLiteral("/albuns/Casamento.vyxa")), QLatin1String(kProjectKey));
}

TEST_F(ProfileEventLog, ProfileFileAboveTheCeilingIsRefusedAndKept) {
  const QString profile = ProfileFile(QStringLiteral("profile.json"));
  // The padding alone equals PROFILE_MAX_FILE_BYTES, so the file exceeds the ceiling. The flush
  // must fail with a Portuguese message and leave the file's bytes as they were.
  const QByteArray big =
      "{\"v\":1,\"installSalt\":\"0123456789abcdef\"}" + QByteArray(PROFILE_MAX_FILE_BYTES, ' ') + "\r\n";
  ASSERT_TRUE(WriteTestFile(profile, big));
  StageOn(project, 0, kHalfPages, 2);
  QString error;
  EXPECT_FALSE(EditorialProfileFlush(&project, &error));
  EXPECT_TRUE(error.startsWith(QString::fromUtf8("O arquivo de perfil"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QString::fromUtf8("grande demais"))) << error.toStdString();
  EXPECT_EQ(ReadTestFile(profile).size(), big.size());
}

TEST_F(ProfileEventLog, MonthsGoToTheirOwnFiles) {
  StageOn(project, 0, kHalfPages, 2);
  ASSERT_TRUE(EditorialProfileFlush(&project));
  // The clock moves into the next month, so later flushes open a new file. The earlier month's
  // file keeps its single line.
  SetClock(QDate(2024, 6, 2), QTime(9, 0, 0));
  StageOn(project, 1, kHalfPages, 2);
  ASSERT_TRUE(EditorialProfileFlush(&project));
  StageOn(project, 2, kHalfPages, 2);
  ASSERT_TRUE(EditorialProfileFlush(&project));

  const QList<QByteArray> may = Lines(EventFile("202405"));
  const QList<QByteArray> june = Lines(EventFile("202406"));
  ASSERT_EQ(may.size(), 1);
  ASSERT_EQ(june.size(), 2);
  EXPECT_EQ(Parse(june[0])["ts"].toString(), QStringLiteral("2024-06-02T09:00:00"));
  EXPECT_EQ(Parse(june[1])["spreadIx"].toInt(), 2);
}

TEST_F(ProfileEventLog, FailedFlushKeepsObservations) {
  StageOn(project, 0, kHalfPages, 2);
  StageOn(project, 1, kHalfPages, 2);
  // The month's file cannot be opened: a folder stands in its place.
  ASSERT_TRUE(QDir().mkpath(EventFile()));
  QString error;
  // A failed flush keeps every observation, so the retry below can still write both spreads.
  EXPECT_FALSE(EditorialProfileFlush(&project, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("Não foi possível"))) << error.toStdString();
  EXPECT_NE(EditorialProfileObservation(0), nullptr);
  EXPECT_NE(EditorialProfileObservation(1), nullptr);

  ASSERT_TRUE(QDir().rmdir(EventFile()));
  ASSERT_TRUE(EditorialProfileFlush(&project, &error)) << error.toStdString();
  const QList<QByteArray> lines = Lines(EventFile());
  ASSERT_EQ(lines.size(), 2);
  // Both staged spreads are written on the retry, in spread order.
  EXPECT_EQ(Parse(lines[1])["spreadIx"].toInt(), 1);

  // A profile folder that cannot be made: nothing is written, nothing lost.
  const QString blocker = env.Path("arquivo");
  ASSERT_TRUE(WriteTestFile(blocker, QByteArray()));
  EditorialProfileDirOverride = env.Path("arquivo/perfil/");
  StageOn(project, 3, kHalfPages, 2);
  EXPECT_FALSE(EditorialProfileFlush(&project, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_NE(EditorialProfileObservation(3), nullptr);
}

// A line that cannot be appended is named in Portuguese, with the file and
// why, never with the system's own text: a folder or a FIFO in the file's
// place (refused without waiting for a reader), a disk that fills up (the
// file keeps what it had).
TEST(ProfileAppendLine, AFailureNamesTheFileAndItsCause) {
  TestEnv env;
  const QString dir = env.Path("perfil");
  ASSERT_TRUE(QDir().mkpath(dir + "/pasta.jsonl"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/fila.jsonl").constData(), 0600), 0);
  ASSERT_TRUE(WriteTestFile(dir + "/cheio.jsonl", "{}\n"));
  // The line is longer than the 1024-byte file-size limit set below, so appending it to
  // cheio.jsonl fails as it would on a full disk.
  const QByteArray line(4096, 'x');
  const struct {
    const char* Name;
    const char* Text;
  } cases[] = {
      {"pasta.jsonl", "Não foi possível abrir o arquivo \"%1\" (é uma pasta)."},
      {"fila.jsonl", "Não foi possível abrir o arquivo \"%1\" (é um FIFO, não um arquivo comum)."},
      {"cheio.jsonl", "Não foi possível gravar no arquivo \"%1\" (arquivo grande demais para este disco)."},
  };
  FileSizeLimit limit(1024);
  ASSERT_TRUE(limit.Active());
  for (const auto& c : cases) {
    const QString name = QString::fromUtf8(c.Name);
    QString error;
    EXPECT_FALSE(EditorialProfile::AppendLine(dir, name, line, &error));
    // The message holds the full path, the folder joined to the name with '/'.
    EXPECT_EQ(error, QString::fromUtf8(c.Text).arg(dir + u'/' + name));
  }
  // The failed append leaves no partial line behind.
  EXPECT_EQ(ReadTestFile(dir + "/cheio.jsonl"), "{}\n");
}

TEST_F(ProfileEventLog, DefaultFolderIsInThePerUserFolder) {
  EditorialProfileDirOverride.clear();
  // With the override cleared, the folder lies under the test environment's per-user folder. An
  // override's trailing slash is dropped.
  EXPECT_EQ(ProfileDir(), env.Path("VYX/Kelvora/profile"));
  EditorialProfileDirOverride = env.Path("outro/");
  EXPECT_EQ(ProfileDir(), env.Path("outro"));
}

}  // namespace
