/*
 * Tests how ComposeLayout, and PlanEditorialLayout directly, turn photo ratios, a template library
 * and a spread count into a plan of spreads. They check spread sizes, exact coverage, the
 * diagnostic lines, and whether a library template or a synthesised candidate wins. PlannerTest
 * saves the global LayoutSwitches and resets the synthesis source after each test, so a test may
 * change switches freely. Challengers are supplied through SetSynthCandidateSource lambdas, and
 * TFaceSwitchesGuard sets the face switches for a scope. The last test runs the same request
 * twice, first with the global ExhaustiveAssignmentSearch off and then on, and compares the two
 * plans.
 */
#include "ComposeFixture.h"

#include <random>
#include <stdexcept>

using namespace compose_fixture;

namespace {

// Every assignment uses slot 0 and only the sequence indices vary, which is all the coverage rows
// below exercise.
TSpreadPlan PlanWith(std::initializer_list<int> seqIndices) {
  TSpreadPlan sp;
  for (int s : seqIndices) sp.Assignments.push_back(TSlotAssignment{0, s});
  return sp;
}

// Photo counts per spread in plan order, for example {4, 3, 3} for ten photos over three spreads.
std::vector<int> SpreadSizes(const TLayoutPlan& plan) {
  std::vector<int> sizes;
  for (const TSpreadPlan& sp : plan) sizes.push_back(int(sp.Assignments.size()));
  return sizes;
}

// Template index, then (slot, sequence index) per assignment.
std::vector<int> Pinned(const TSpreadPlan& sp) {
  // The template index comes first, so equal assignments under different templates still differ.
  // For example {0, 0, 0, 1, 1} means template 0, slot 0 holding sequence index 0 and slot 1
  // holding sequence index 1.
  std::vector<int> v{sp.TemplateIndex};
  for (const TSlotAssignment& a : sp.Assignments) {
    v.push_back(a.SlotIndex);
    v.push_back(a.SeqIndex);
  }
  return v;
}

}  // namespace

// Each row is photos, spreads, largest template and the expected maximum. A zero in any input
// gives 0. Row {30, 3, 4} shows the largest template capping the result at 4, and row {1, 1, 12}
// gives 2, so the result is not just the photo count.
TEST(ComposeHelpers, DensityMaxRunsAndBlocks) {
  struct DensityRow {
    int photos, spreads, largest, expected;
  };
  for (const DensityRow& r : {DensityRow{10, 3, 6, 5}, DensityRow{30, 3, 4, 4}, DensityRow{1, 1, 12, 2},
                              DensityRow{0, 3, 4, 0}, DensityRow{5, 0, 4, 0}, DensityRow{5, 3, 0, 0}})
    EXPECT_EQ(EditorialAutoDensityMax(r.photos, r.spreads, r.largest), r.expected)
        << r.photos << "/" << r.spreads << "/" << r.largest;

  // The run is counted from the given index onward: in A, A, B it is 2 from index 0 and 1 from
  // index 1. Indices past the end, or negative, give 0.
  const TEditorialSequence aab = MakeSeq(3, {"A", "A", "B"});
  EXPECT_EQ(TagRunLength(aab, 0), 2);
  EXPECT_EQ(TagRunLength(aab, 1), 1);
  EXPECT_EQ(TagRunLength(aab, 2), 1);
  EXPECT_EQ(TagRunLength(aab, 3), 0);
  EXPECT_EQ(TagRunLength(aab, -1), 0);
  // Tag ids are compared exactly.
  EXPECT_EQ(TagRunLength(MakeSeq(2, {"a", "A"}), 0), 1);

  // The tags are five A then one B. The call with 3 and 1 returns blocks that add up to 6 spreads,
  // more than the 3 asked for, because each block keeps its minimum.
  const TEditorialSequence fiveOne = MakeSeq(6, {"A", "A", "A", "A", "A", "B"});
  EXPECT_EQ(EditorialTagBlockSpreads(fiveOne, 4, 4), (TIntArr{3, 1}));
  EXPECT_EQ(EditorialTagBlockSpreads(fiveOne, 0, 4), TIntArr{});
  EXPECT_EQ(EditorialTagBlockSpreads(fiveOne, 3, 1), (TIntArr{5, 1}));  // minimums are never cut
  EXPECT_EQ(EditorialTagBlockSpreads(MakeSeq(2, {"A", "B"}), 5, 4), (TIntArr{1, 1}));  // no block can grow
  EXPECT_EQ(EditorialTagBlockSpreads(TEditorialSequence{}, 3, 4), TIntArr{});
}

TEST(ComposeHelpers, SpreadsNeeded) {
  // The runs are AAA and BBBB. With the flag false each run is split on its own (2+1 and 2+2);
  // with it true photos pack across the boundary (2+2+2+1). Both give 4 spreads.
  const TEditorialSequence seq = MakeSeq(7, {"A", "A", "A", "B", "B", "B", "B"});
  EXPECT_EQ(EditorialSpreadsNeeded(seq, 2, false, 0), 4);  // 2+1+2+2
  EXPECT_EQ(EditorialSpreadsNeeded(seq, 2, true, 0), 4);   // 2+2+2+1
  EXPECT_EQ(EditorialSpreadsNeeded(seq, 0, true, 3), 3);   // largest template caps
  EXPECT_EQ(EditorialSpreadsNeeded(seq, 0, false, 0), 2);  // one spread per tag run
  EXPECT_EQ(EditorialSpreadsNeeded(TEditorialSequence{}, 2, true, 3), 0);
}

TEST(ComposeHelpers, PlanCoversExactly) {
  struct Row {
    TLayoutPlan plan;
    int n;
    bool expected;
  };
  // True only when each index from 0 to n-1 is placed exactly once. A plan with no spreads, or one
  // spread with no assignments, covers n = 0, while a negative n never matches.
  const Row rows[] = {
      {{PlanWith({0, 1}), PlanWith({2})}, 3, true},
      {{PlanWith({0, 0}), PlanWith({2})}, 3, false},  // duplicate, count still 3
      {{PlanWith({0, 1}), PlanWith({3})}, 3, false},  // index >= n
      {{PlanWith({0, 1})}, 3, false},                 // short
      {{PlanWith({-1, 0, 1})}, 3, false},
      {{}, 0, true},
      {{PlanWith({})}, 0, true},
      {{PlanWith({0})}, 0, false},
      {{}, -1, false},
  };
  // PlanPlacedCount is streamed so a failing row shows how many assignments it had; the duplicate
  // row also counts 3.
  for (const Row& r : rows) EXPECT_EQ(PlanCoversExactly(r.plan, r.n), r.expected) << PlanPlacedCount(r.plan);
  EXPECT_EQ(PlanPlacedCount(rows[0].plan), 3);
}

// No ratios, a null library, an empty library, a library whose only template has no slots, or a
// spread count of zero or below each give an empty plan.
TEST_F(PlannerTest, BadInputGivesEmptyPlan) {
  auto lib = ColumnLibrary(3);
  auto empty = MakeLibrary({});
  auto noSlots = MakeLibrary({TRects{}});
  QStringList diag;
  EXPECT_TRUE(ComposeLayout(MakeRequest(lib.get(), {}, 2), &diag).empty());
  EXPECT_TRUE(ComposeLayout(MakeRequest(nullptr, {1.5, 1.5}, 2), &diag).empty());
  EXPECT_TRUE(ComposeLayout(MakeRequest(empty.get(), {1.5, 1.5}, 2), &diag).empty());
  EXPECT_TRUE(ComposeLayout(MakeRequest(noSlots.get(), {1.5, 1.5}, 2), &diag).empty());
  EXPECT_TRUE(ComposeLayout(MakeRequest(lib.get(), {1.5, 1.5}, 0), &diag).empty());
  EXPECT_TRUE(ComposeLayout(MakeRequest(lib.get(), {1.5, 1.5}, -3), &diag).empty());

  // Ratios missing for part of the sequence: those photos count as square and
  // are still placed.
  TComposeRequest shortRatios = MakeRequest(lib.get(), {1.5}, 1);
  // Three photos but only one ratio; the plan must still place all three.
  shortRatios.Seq = MakeSeq(3);
  EXPECT_TRUE(PlanCoversExactly(ComposeLayout(shortRatios, nullptr), 3));
}

// MaxPerSpread is left at 0, so the planner logs a soft attempt with max 5 for 10 photos, 3
// spreads and 6-slot templates. It accepts the attempt because all 10 photos are placed as 4, 3
// and 3.
TEST_F(PlannerTest, SoftDensityAttempt) {
  auto six = ColumnLibrary(6);
  QStringList diag;
  const TLayoutPlan plan = ComposeLayout(MakeRequest(six.get(), std::vector<double>(10, 1.5), 3), &diag);
  EXPECT_TRUE(diag.contains(QStringLiteral(
      "[RX-5A] MaxPerSpread=0 -> tentativa editorial suave: max=5 (fotos=10, lâminas=3, físico=6)")));
  EXPECT_TRUE(diag.contains(QStringLiteral("[RX-5A] tentativa suave aceita: cobertura 10/10.")));
  EXPECT_EQ(SpreadSizes(plan), (std::vector<int>{4, 3, 3}));
  EXPECT_TRUE(PlanCoversExactly(plan, 10));

  auto four = ColumnLibrary(4);
  diag.clear();
  // With 30 photos and four-slot templates no soft attempt is logged. The spreads fill to 4 each,
  // 12 photos are placed and 18 are left out.
  const TLayoutPlan full = ComposeLayout(MakeRequest(four.get(), std::vector<double>(30, 1.5), 3), &diag);
  EXPECT_FALSE(HasLine(diag, QStringLiteral("[RX-5A]")));
  EXPECT_EQ(SpreadSizes(full), (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(PlanPlacedCount(full), 12);
  EXPECT_FALSE(PlanCoversExactly(full, 30));

  // A fixed maximum is used as given.
  TComposeRequest fixed = MakeRequest(six.get(), std::vector<double>(10, 1.5), 3);
  // A fixed cap of 2 gives 2, 2, 2: six photos placed, four left out, and no soft-attempt line.
  fixed.MaxPerSpread = 2;
  diag.clear();
  EXPECT_EQ(SpreadSizes(ComposeLayout(fixed, &diag)), (std::vector<int>{2, 2, 2}));
  EXPECT_FALSE(HasLine(diag, QStringLiteral("[RX-5A]")));
}

TEST_F(PlannerTest, HierarchicalCountsAndOrphans) {
  auto four = ColumnLibrary(4);
  QStringList diag;
  // Nine photos, two spreads and at most four slots give a capacity of 8. The diagnostics must
  // report the feasibility alert after spread 1 and the one orphan photo.
  const TLayoutPlan plan = ComposeLayout(MakeRequest(four.get(), std::vector<double>(9, 1.5), 2), &diag);
  EXPECT_EQ(SpreadSizes(plan), (std::vector<int>{4, 4}));
  EXPECT_TRUE(diag.contains(
      QStringLiteral("  [C15.4] kAlvo=4  (desiredBruto=5 capK=9 kMinFeasible=5 effMaxFuture=4)")));
  EXPECT_TRUE(diag.contains(QStringLiteral("=== Lâmina 1  (restantes=9, desejado=4, teto=9) ===")));
  EXPECT_TRUE(diag.contains(
      QStringLiteral("  [C15.4][ALERTA] pós-lâmina 1: restam 5 p/ 1 lâminas × 4 — viabilidade violada")));
  EXPECT_TRUE(diag.contains(QStringLiteral(
      "  [C15.4][ÓRFÃS] total=9 colocadas=8 restam=1 | SpreadCount=2 MaxPerSpread=0 lâminasGeradas=2 | "
      "capacidadeTeórica=8 -> capacidade insuficiente — esperado")));
  EXPECT_FALSE(PlanCoversExactly(plan, 9));

  // Tag runs are not mixed: each spread takes photos of one tag only.
  TComposeRequest tagged = MakeRequest(four.get(), std::vector<double>(6, 1.5), 3, false);
  tagged.Seq = MakeSeq(6, {"A", "A", "A", "A", "A", "B"});
  const TLayoutPlan byTag = ComposeLayout(tagged, nullptr);
  EXPECT_EQ(SpreadSizes(byTag), (std::vector<int>{3, 2, 1}));
  EXPECT_TRUE(PlanCoversExactly(byTag, 6));

  // Without hierarchical planning the count follows the template; no alerts.
  LayoutSwitches.HierarchicalKPlanningEnabled = false;
  LayoutSwitches.LayoutSynthEnabled = false;
  diag.clear();
  const TLayoutPlan free = PlanEditorialLayout(MakeSeq(8), std::vector<double>(8, 1.5), four.get(), 2, kSpreadW,
                                               kSpreadH, 0, true, &diag, nullptr, {});
  EXPECT_TRUE(PlanCoversExactly(free, 8));
  EXPECT_FALSE(HasLine(diag, QStringLiteral("[C15.4]")));
}

TEST_F(PlannerTest, EqualCandidatesFirstWinsThenRepetitionTieBreak) {
  LayoutSwitches.LayoutSynthEnabled = false;
  // Each slot is 0.375 by 0.375 of a 60 x 30 spread, so its shape is 2 x 0.375 / 0.375 = 2, the
  // same as the photos. Templates 0 and 2 are the same left layout.
  const TRects left{{0.0625, 0.0625, 0.375, 0.375}, {0.0625, 0.5625, 0.375, 0.375}};
  const TRects right{{0.5625, 0.0625, 0.375, 0.375}, {0.5625, 0.5625, 0.375, 0.375}};
  auto lib = MakeLibrary({left, right, left});
  QStringList diag;
  // Six photos over three spreads give two per spread. The middle spread moves to the right layout
  // only through the repetition tie-break, and the diagnostics must log that switch once.
  const TLayoutPlan plan = ComposeLayout(MakeRequest(lib.get(), std::vector<double>(6, 2.0), 3), &diag);
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(Pinned(plan[0]), (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(Pinned(plan[1]), (std::vector<int>{1, 0, 2, 1, 3}));  // farther from the left layout
  EXPECT_EQ(Pinned(plan[2]), (std::vector<int>{0, 0, 4, 1, 5}));  // every entry at distance 0: first wins
  EXPECT_EQ(CountLines(diag, QStringLiteral("[C15.1-B]")), 1);
  EXPECT_TRUE(HasLine(diag, QStringLiteral("entre 3 nativos -> desempate por diversidade: ti 0 -> ti 1")));

  // With the tie-break off, equal candidates always resolve to the first template.
  LayoutSwitches.RepetitionTieBreakEnabled = false;
  for (const TSpreadPlan& sp : ComposeLayout(MakeRequest(lib.get(), std::vector<double>(6, 2.0), 3), nullptr))
    EXPECT_EQ(sp.TemplateIndex, 0);
}

TEST_F(PlannerTest, ExactNativeChallenge) {
  // One landscape photo against one landscape slot whose fit (= avgAssign) is set.
  const double photo = 2.0;
  struct Row {
    double nativeFit;
    double challengerFit;  // < 0: no challenger expected to be asked
    bool synthWins;
    const char* line;
  };
  const Row rows[] = {
      {0.80, -1, false, "avgAssign=0.8000 >= 0.75 (forte/aceitável) — synth não consultado"},
      {0.70, 0.79, false, "[synth C12] não superou o nativo — mantém o nativo"},  // best by key, gain 0.09
      {0.70, 0.81, true, "[synth C12] VENCE o desafio  avgAssign 0.8100 >= nativo 0.7000 + 0.10"},
      {0.70, 0.65, false, "[synth C12] não superou o nativo — mantém o nativo"},  // not best by key
  };
  for (const Row& r : rows) {
    // The library is rebuilt for each row so the native slot has that row's fit.
    auto lib = MakeLibrary({{SlotOfAspect(AspectForTerm(photo, r.nativeFit), 0.05, 0.05, 0.9)}});
    int asked = 0;
    const double challengerFit = r.challengerFit;
    // The source counts its calls and checks the label of the signature it is asked for. The
    // lambda captures by reference, so it must be replaced before challengerFit goes out of scope.
    SetSynthCandidateSource([&](const TSetSignature& target, double, double) {
      ++asked;
      EXPECT_EQ(SignatureLabel(target), QStringLiteral("1H"));
      TSynthCandidateArray cands;
      cands.push_back(Challenger({SlotOfAspect(AspectForTerm(photo, challengerFit), 0.1, 0.05, 0.9)}));
      return cands;
    });
    QStringList diag;
    const TLayoutPlan plan = ComposeLayout(MakeRequest(lib.get(), {photo}, 1), &diag);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(asked, r.challengerFit < 0 ? 0 : 1) << r.nativeFit;
    EXPECT_TRUE(HasLine(diag, QString::fromUtf8(r.line))) << r.line << "\n" << diag.join('\n').toStdString();
    EXPECT_EQ(plan[0].Origin, r.synthWins ? loSynth : loNative);
    // A winning synthesised spread is marked by SYNTH_TI rather than a library index.
    EXPECT_EQ(plan[0].TemplateIndex, r.synthWins ? SYNTH_TI : 0);
    if (r.synthWins) {
      ASSERT_EQ(plan[0].SynthSlots.size(), 1u);
      // The winner's slots, family, variant and quality must come from the challenger: X 0.1 from
      // its slot, plus the "grid", 3 and 0.9 that Challenger sets.
      EXPECT_NEAR(plan[0].SynthSlots[0].X, 0.1, 1e-12);
      EXPECT_EQ(plan[0].SynthFamily, QStringLiteral("grid"));
      EXPECT_EQ(plan[0].SynthVariant, 3);
      EXPECT_NEAR(plan[0].SynthQuality, 0.9, 1e-12);
    } else {
      EXPECT_TRUE(plan[0].SynthSlots.empty());
    }
  }

  // Challengers that may not compete: not exact, or of a poor quality tier.
  auto weak = MakeLibrary({{SlotOfAspect(AspectForTerm(photo, 0.70), 0.05, 0.05, 0.9)}});
  // Each pair is (quality tier, signature distance). Tier 0 at distance 1 is not exact, and tier 2
  // at distance 0 is a poor tier. Neither may compete, even though its slot matches the photo's
  // shape exactly.
  for (const auto& challenger : {std::pair{0, 1}, std::pair{2, 0}}) {
    const int tier = challenger.first, dist = challenger.second;
    SetSynthCandidateSource([&](const TSetSignature&, double, double) {
      TSynthCandidateArray cands;
      cands.push_back(Challenger({SlotOfAspect(photo, 0.1, 0.05, 0.9)}, tier, dist));
      return cands;
    });
    QStringList diag;
    const TLayoutPlan plan = ComposeLayout(MakeRequest(weak.get(), {photo}, 1), &diag);
    EXPECT_TRUE(HasLine(diag, QStringLiteral("— não compete, mantém o nativo")));
    EXPECT_EQ(plan.at(0).Origin, loNative);
  }

  // Without the challenge switch a weak exact match is kept without asking.
  LayoutSwitches.NativeExactChallengeEnabled = false;
  int asked = 0;
  SetSynthCandidateSource([&](const TSetSignature&, double, double) {
    ++asked;
    return TSynthCandidateArray{};
  });
  EXPECT_EQ(ComposeLayout(MakeRequest(weak.get(), {photo}, 1), nullptr).at(0).Origin, loNative);
  EXPECT_EQ(asked, 0);
}

TEST_F(PlannerTest, InexactNativeNeedsFivePercentMargin) {
  // A landscape photo in a square slot: distance 1, so key = 0.85 x term / 1.25;
  // term 0.73529... gives the native key 0.5.
  const double nativeTerm = 0.5 * 1.25 / 0.85;
  // This inverts AspectForTerm for a square slot, so the photo ratio is what makes the square
  // slot's term equal nativeTerm.
  const double photo = 1.0 * std::exp(AspectDecayK * std::sqrt(1 / nativeTerm - 1));
  auto lib = MakeLibrary({{SlotOfAspect(1.0, 0.05, 0.05, 0.8)}});
  // A 5% margin over the native key 0.5 means at least 0.525, so 0.524 loses and 0.526 wins.
  for (auto [key, wins] : {std::pair{0.52, false}, std::pair{0.524, false}, std::pair{0.526, true},
                           std::pair{0.53, true}}) {
    // The key is turned back into a term with the same 0.85 / 1.25 factor, since the challenger is
    // also at distance 1.
    const double term = key * 1.25 / 0.85;
    SetSynthCandidateSource([&](const TSetSignature&, double, double) {
      TSynthCandidateArray cands;
      cands.push_back(Challenger({SlotOfAspect(AspectForTerm(photo, term), 0.3, 0.05, 0.8)}, 0, 1));
      return cands;
    });
    QStringList diag;
    const TLayoutPlan plan = ComposeLayout(MakeRequest(lib.get(), {photo}, 1), &diag);
    EXPECT_TRUE(HasLine(diag, QStringLiteral("selKey=0.5000")));
    EXPECT_EQ(plan.at(0).Origin, wins ? loSynth : loNative) << key;
    EXPECT_EQ(HasLine(diag, QStringLiteral("[synth C11] VENCE  selKey=")), wins) << key;
  }
}

// While the best layout prints a photo badly, every synthesised candidate is
// tried: the first one cuts the panorama, or the group at the ends of a
// landscape, as the library's square frame does, and the second one, which
// keeps it whole, must win.
TEST_F(PlannerTest, ALaterSynthesisedCandidateWinsWhileTheBestPrintsAPhotoBadly) {
  // The same group as GroupAtBothEnds: faces at x 0.03 and x 0.87 of a 3:2 photo, so a square crop
  // loses one of them.
  TPhotoFaceInfo group = PhotoWithFace(1.5, 1, 0.03, 0.25, 0.1, 0.2);
  group.Faces.push_back(group.Faces.front());
  group.Faces.back().X = 0.87;
  struct Row {
    const char* what;
    double photo;
    bool faces;
    TSynthSlotRec keeps;  // the frame that keeps the photo whole
  };
  const Row rows[] = {{"panorama", 3.0, false, SlotOfAspect(3.0, 0.05, 0.2, 0.6)},
                      {"group", 1.5, true, SlotOfAspect(1.5, 0.2, 0.1, 0.8)}};
  // The library's only slot is square, so neither photo fits it.
  auto lib = MakeLibrary({{SlotOfAspect(1.0, 0.05, 0.05, 0.8)}});
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The first challenger repeats the square frame and the second is shaped like the photo; the
    // second must be chosen.
    SetSynthCandidateSource([&](const TSetSignature&, double, double) {
      TSynthCandidateArray cands;
      cands.push_back(Challenger({SlotOfAspect(1.0, 0.3, 0.05, 0.8)}));
      cands.push_back(Challenger({r.keeps}));
      return cands;
    });
    TComposeRequest request = MakeRequest(lib.get(), {r.photo}, 1);
    // Face switches are on only for the group row; the panorama is judged by its shape alone.
    TFaceSwitchesGuard faces(r.faces, r.faces);
    if (r.faces) request.PhotoFaces = {group};
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].Origin, loSynth);
    EXPECT_EQ(plan[0].SynthSlots.size(), 1u);
    // This skips the index checks when the slot count is wrong, so the test does not read past the
    // end.
    if (plan[0].SynthSlots.size() != 1u) continue;
    EXPECT_NEAR(plan[0].SynthSlots[0].X, r.keeps.X, 1e-12);
    EXPECT_NEAR(plan[0].SynthSlots[0].Width, r.keeps.Width, 1e-12);
  }
}

TEST_F(PlannerTest, EmptySlotsAndSynthesisSwitch) {
  // Three slots for one photo: never exact, empty-slot factor 1/(1 + 0.55 x 2).
  auto three = MakeLibrary({Columns(3)});
  LayoutSwitches.LayoutSynthEnabled = false;
  QStringList diag;
  const TLayoutPlan plan = ComposeLayout(MakeRequest(three.get(), {0.6}, 1), &diag);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_EQ(plan[0].Assignments.size(), 1u);
  EXPECT_TRUE(HasLine(diag, QStringLiteral("slots=3 k=1")));
  // The expected text formats the factor with three decimals, matching the diagnostic.
  EXPECT_TRUE(HasLine(diag, QStringLiteral("empty=%1").arg(1 / 2.1, 0, 'f', 3)));
  EXPECT_TRUE(HasLine(diag, QStringLiteral("exact=false")));

  // A wide landscape photo and only a portrait template: the synthesiser
  // (a frame over the whole spread) wins while enabled; disabled, the library
  // template is used.
  auto portraits = MakeLibrary({Columns(3)});
  LayoutSwitches.LayoutSynthEnabled = true;
  // A 2.0 landscape photo against portrait columns: the synthesiser must win and still place the
  // single photo.
  const TLayoutPlan withSynth = ComposeLayout(MakeRequest(portraits.get(), {2.0}, 1), nullptr);
  ASSERT_EQ(withSynth.size(), 1u);
  EXPECT_EQ(withSynth[0].Origin, loSynth);
  EXPECT_EQ(withSynth[0].TemplateIndex, SYNTH_TI);
  EXPECT_FALSE(withSynth[0].SynthSlots.empty());
  EXPECT_TRUE(PlanCoversExactly(withSynth, 1));

  LayoutSwitches.LayoutSynthEnabled = false;
  const TLayoutPlan natives = ComposeLayout(MakeRequest(portraits.get(), {2.0}, 1), nullptr);
  ASSERT_EQ(natives.size(), 1u);
  EXPECT_EQ(natives[0].Origin, loNative);
  EXPECT_EQ(natives[0].TemplateIndex, 0);
  EXPECT_TRUE(natives[0].SynthSlots.empty());
}

namespace {

// Two landscape photos; slot 0 is a panorama (aspect 3), slot 1 fits them (1.5).
std::unique_ptr<TTemplateLibrary> PanoramaAndFitLibrary() {
  // Slot 0 has shape 3, a panorama, and slot 1 has shape 1.5, the same as the photos.
  return MakeLibrary({{SlotOfAspect(3.0, 0.02, 0.05, 0.4), SlotOfAspect(1.5, 0.65, 0.5, 0.4)}});
}

// A face box near the top centre of an upright 3:2 photo. The EXIF orientation varies while the
// box stays in upright coordinates.
TPhotoFaceInfo FaceNearTop(int exifOrient) { return PhotoWithFace(1.5, exifOrient, 0.42, 0.03, 0.12, 0.18); }

// A 3:2 upright photo with no faces, so face-aware steps have nothing to act on.
TPhotoFaceInfo NoFaces() {
  TPhotoFaceInfo info;
  info.OrientedRatio = 1.5;
  info.ExifOrient = 1;
  return info;
}

}  // namespace

TEST_F(PlannerTest, FaceAwareAssignment) {
  LayoutSwitches.LayoutSynthEnabled = false;
  auto lib = PanoramaAndFitLibrary();
  TComposeRequest request = MakeRequest(lib.get(), {1.5, 1.5}, 1);

  QStringList diag;
  const TSpreadPlan plain = ComposeLayout(request, &diag).at(0);
  // Without face data, photo 0 goes to the panorama slot and photo 1 to the fitting slot.
  EXPECT_EQ(Pinned(plain), (std::vector<int>{0, 0, 0, 1, 1}));

  TFaceSwitchesGuard faceOn(true, true);
  request.PhotoFaces = {NoFaces(), NoFaces()};
  diag.clear();
  // A face list with no faces must leave the assignment unchanged, log no C14.2 line and set no
  // crop.
  const TSpreadPlan noFaces = ComposeLayout(request, &diag).at(0);
  EXPECT_EQ(Pinned(noFaces), Pinned(plain));
  EXPECT_FALSE(HasLine(diag, QStringLiteral("[C14.2]")));
  for (const TSlotAssignment& a : noFaces.Assignments) EXPECT_FALSE(a.CropSet);

  // A face near the top of photo 0 would need the panorama crop moved: the
  // photos swap slots; the photo lands uncropped in the slot of its own shape.
  request.PhotoFaces = {FaceNearTop(1), NoFaces()};
  diag.clear();
  const TSpreadPlan faceAware = ComposeLayout(request, &diag).at(0);
  // The photos swap: slot 0 now holds photo 1 and slot 1 holds photo 0. Photo 0 gets an explicit
  // crop at zoom 1, since its slot matches its shape.
  EXPECT_EQ(Pinned(faceAware), (std::vector<int>{0, 1, 0, 0, 1}));
  EXPECT_TRUE(diag.contains(QStringLiteral("  [C14.2] permutação face-aware MUDOU (template \"T0\" inalterado)")));
  EXPECT_TRUE(HasLine(diag, QStringLiteral("    foto seq#0  slot OFF=0 ON=1")));
  EXPECT_TRUE(faceAware.Assignments[0].CropSet);
  EXPECT_NEAR(faceAware.Assignments[0].CropZoom, 1, 1e-9);
  EXPECT_FALSE(faceAware.Assignments[1].CropSet);

  // A faces list shorter than the spread: no face-aware assignment.
  request.PhotoFaces = {FaceNearTop(1)};
  EXPECT_EQ(Pinned(ComposeLayout(request, nullptr).at(0)), Pinned(plain));
}

TEST_F(PlannerTest, FaceAwareFraming) {
  LayoutSwitches.LayoutSynthEnabled = false;
  auto lib = PanoramaAndFitLibrary();
  TComposeRequest request = MakeRequest(lib.get(), {1.5, 1.5}, 1);
  // Framing only: the crop is adjusted but the slot assignment is left alone.
  TFaceSwitchesGuard cropOnly(false, true);

  // The panorama crop moves up to keep the face, also for a photo stored
  // turned (its faces and crop are in upright coordinates).
  for (int orient : {1, 6}) {
    // Photo 0 stays in the panorama slot. Its crop must stay centred across and move by more than
    // -0.5 vertically, both for orientation 1 and for orientation 6.
    request.PhotoFaces = {FaceNearTop(orient), NoFaces()};
    const TSpreadPlan sp = ComposeLayout(request, nullptr).at(0);
    ASSERT_EQ(sp.Assignments.size(), 2u);
    const TSlotAssignment& a = sp.Assignments[0];
    EXPECT_EQ(a.SlotIndex, 0);
    EXPECT_TRUE(a.CropSet) << orient;
    EXPECT_GE(a.CropZoom, 1.0);
    EXPECT_NEAR(a.CropOffX, 0, 1e-9);
    EXPECT_LT(a.CropOffY, -0.5) << orient;
    EXPECT_FALSE(sp.Assignments[1].CropSet);
  }

  // A face result the safe crop cannot use falls back: no framing.
  TPhotoFaceInfo broken = FaceNearTop(1);
  // A NaN face position must give no crop at all, with CropZoom left at 0.
  broken.Faces[0].X = std::nan("");
  request.PhotoFaces = {broken, NoFaces()};
  const TSpreadPlan fallback = ComposeLayout(request, nullptr).at(0);
  EXPECT_FALSE(fallback.Assignments[0].CropSet);
  EXPECT_EQ(fallback.Assignments[0].CropZoom, 0);

  // Framing off: nothing is set.
  LayoutSwitches.FaceAwareCropEnabled = false;
  // With cropping switched off, the same face sets no crop.
  request.PhotoFaces = {FaceNearTop(1), NoFaces()};
  EXPECT_FALSE(ComposeLayout(request, nullptr).at(0).Assignments[0].CropSet);
}

TEST(FaceSwitchesGuard, RestoresOnEveryExit) {
  const TEditorialLayoutSwitches before = LayoutSwitches;
  try {
    // The exception leaves the scope through unwinding; the checks below show the guard still
    // restored both switches.
    TFaceSwitchesGuard guard(true, true);
    EXPECT_TRUE(LayoutSwitches.FaceAwareAssignmentEnabled);
    EXPECT_TRUE(LayoutSwitches.FaceAwareCropEnabled);
    throw std::runtime_error("falha");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(LayoutSwitches.FaceAwareAssignmentEnabled, before.FaceAwareAssignmentEnabled);
  EXPECT_EQ(LayoutSwitches.FaceAwareCropEnabled, before.FaceAwareCropEnabled);
}

// A large album whose spreads take 8 photos: the pruned assignment search
// plans exactly what walking every permutation plans, faces and framing on.
TEST_F(PlannerTest, PrunedSearchesPlanLikeExhaustiveOnes) {
  // A fixed seed keeps the templates, ratios, scores and faces the same on every run.
  std::mt19937 rng(4711);
  std::uniform_real_distribution<double> share(0.3, 0.7), facePos(0.05, 0.7);
  std::vector<TRects> layouts;
  // Twelve sizes times six variants, each added twice, gives 144 templates.
  for (int n = 1; n <= 12; ++n)
    for (int variant = 0; variant < 6; ++variant) {
      // One to three rows, never more rows than slots. The first row takes a random share of the
      // height when there is more than one row.
      const int rows = std::min(n, 1 + variant % 3);
      const double first = rows == 1 ? 0.9 : 0.9 * share(rng);
      TRects rects;
      int placed = 0;
      double y = 0.05;
      for (int r = 0; r < rows; ++r) {
        const double h = r == 0 ? first : (0.9 - first) / (rows - 1);
        // The slots left are split evenly over the rows left. For n = 8 with three rows: 8/3 = 2,
        // then 6/2 = 3, then 3.
        const int cells = (n - placed) / (rows - r);
        for (int c = 0; c < cells; ++c) rects.push_back({0.05 + c * 0.9 / cells, y, 0.9 / cells * 0.95, h * 0.95});
        placed += cells;
        y += h;
      }
      layouts.push_back(rects);
      // Upside down: the same key, so the repetition tie-break chooses.
      for (TSynthSlotRec& r : rects) r.Y = 1 - r.Y - r.Height;
      layouts.push_back(rects);
    }
  auto lib = MakeLibrary(layouts);
  std::vector<double> ratios;
  std::vector<int> scores;
  // 600 photos with ratios drawn from the list and scores from 0 to 3.
  for (int i = 0; i < 600; ++i) {
    ratios.push_back(std::vector<double>{1.5, 1.5, 2.0 / 3.0, 1.0, 1.5}[rng() % 5]);
    scores.push_back(int(rng() % 4));
  }
  TComposeRequest request = MakeRequest(lib.get(), ratios, 75);
  request.Seq = MakeSeq(600, {}, scores);
  for (int i = 0; i < 600; ++i) {
    TPhotoFaceInfo info = NoFaces();
    info.OrientedRatio = ratios[size_t(i)];
    // Every third photo gets one random face, so both searches must frame faces.
    if (i % 3 == 0) {
      TFaceInfo face;
      face.X = facePos(rng);
      face.Y = facePos(rng);
      face.W = 0.12;
      face.H = 0.16;
      face.Confidence = 0.9;
      info.Faces.push_back(face);
    }
    request.PhotoFaces.push_back(info);
  }
  TFaceSwitchesGuard faces(true, true);
  // The guard sets the global back to false even when an ASSERT leaves the test early.
  struct TExhaustiveGuard {
    ~TExhaustiveGuard() { ExhaustiveAssignmentSearch = false; }
  } guard;

  // The plan is flattened to numbers so the comparison covers templates, origin, synthesised slot
  // count and every crop value.
  auto describe = [](const TLayoutPlan& plan) {
    std::vector<double> v;
    for (const TSpreadPlan& sp : plan) {
      v.insert(v.end(), {double(sp.TemplateIndex), double(sp.Origin), double(sp.SynthSlots.size())});
      for (const TSlotAssignment& a : sp.Assignments)
        v.insert(v.end(), {double(a.SlotIndex), double(a.SeqIndex), double(a.CropSet), a.CropZoom, a.CropOffX,
                           a.CropOffY});
    }
    return v;
  };
  // Eight photos a spread test the pruned permutations; one and three, with
  // many equal candidates, the candidates left without a search.
  for (const int perSpread : {8, 3, 1}) {
    SCOPED_TRACE(perSpread);
    // 600 photos over 75, 200 or 600 spreads, which means exactly perSpread photos in each.
    request.SpreadCount = 600 / perSpread;
    ExhaustiveAssignmentSearch = false;
    const TLayoutPlan pruned = ComposeLayout(request, nullptr);
    ExhaustiveAssignmentSearch = true;
    const TLayoutPlan exhaustive = ComposeLayout(request, nullptr);
    ASSERT_EQ(PlanPlacedCount(pruned), 600);
    EXPECT_EQ(SpreadSizes(pruned), std::vector<int>(size_t(request.SpreadCount), perSpread));
    EXPECT_EQ(describe(pruned), describe(exhaustive));
  }
}
