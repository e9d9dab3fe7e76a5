#include "ComposeFixture.h"

#include "layout/UGuidedLocalOps.h"
#include "model/UAlbumProject.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>

using namespace compose_fixture;

namespace {

TSpreadPlan SynthPlan(const TRects& rects, std::initializer_list<std::pair<int, int>> slotSeq) {
  TSpreadPlan plan;
  plan.Origin = loSynth;
  plan.TemplateIndex = SYNTH_TI;
  plan.SynthSlots = rects;
  for (auto [slot, seq] : slotSeq) plan.Assignments.push_back(TSlotAssignment{slot, seq});
  return plan;
}

// Two landscape slots of the given shape, side by side on the spread.
TRects TwoLandscape(double aspect, double widthTweak = 0) {
  TSynthSlotRec a = SlotOfAspect(aspect, 0.05, 0.1, 0.5), b = SlotOfAspect(aspect, 0.5, 0.1, 0.5);
  a.Width += widthTweak;
  b.Width += widthTweak;
  return {a, b};
}

std::vector<QString> Fingerprints(const TLayoutPlan& plans, const TTemplateLibrary* lib) {
  std::vector<QString> fps;
  for (const TSpreadPlan& p : plans) fps.push_back(PlanFP(p, lib));
  return fps;
}

}  // namespace

TEST(GuidedAlternatives, PlanFPAndBefore) {
  // Halves round to even; lines sort as bytes ("500..." before "62...").
  const TRects rects{{0.0625, 0.1875, 0.5, 0.3125}, {0.5, 0, 0.25, 1}};
  const QString expected = QStringLiteral("500,0,250,1000,1\r\n62,188,500,312,0\r\n");
  EXPECT_EQ(PlanFP(SynthPlan(rects, {{1, 0}}), nullptr), expected);
  EXPECT_EQ(PlanFP(SynthPlan({rects[1], rects[0]}, {{0, 3}, {7, 1}, {-1, 2}}), nullptr), expected);
  EXPECT_NE(PlanFP(SynthPlan(rects, {{0, 0}}), nullptr), expected);

  auto lib = MakeLibrary({rects});
  TSpreadPlan native;
  native.TemplateIndex = 0;
  native.Assignments.push_back(TSlotAssignment{1, 0});
  EXPECT_EQ(PlanFP(native, lib.get()), expected);
  native.TemplateIndex = 1;
  EXPECT_EQ(PlanFP(native, lib.get()), QString());
  EXPECT_EQ(PlanFP(native, nullptr), QString());

  const auto alt = [](double key, bool library, const char* family, const char* fp, bool full = true,
                      bool keepsRules = true) {
    TGuidedAlternative a;
    a.Full = full;
    a.KeepsRules = keepsRules;
    a.Key = key;
    a.Library = library;
    a.FamilyRank = FamRank(QString::fromLatin1(family));
    a.FP = QString::fromLatin1(fp);
    return a;
  };
  struct Row {
    TGuidedAlternative a, b;
    bool expected;
  };
  const Row rows[] = {
      {alt(0.6, false, "heroedge", "9"), alt(0.5, true, "", "0"), true},       // key decides
      {alt(0.5, false, "mixcol", "0"), alt(0.5 + 2e-9, true, "", "9"), false},  // beyond 1e-9
      {alt(0.5 + 5e-10, false, "mixcol", "0"), alt(0.5, true, "", "9"), false},  // library first
      {alt(0.5, true, "", "9"), alt(0.5, false, "mixcol", "0"), true},
      {alt(0.5, false, "mixcol", "9"), alt(0.5, false, "band", "0"), true},  // family order
      {alt(0.5, false, "band", "9"), alt(0.5, false, "mixq", "0"), true},
      {alt(0.5, false, "mixq", "9"), alt(0.5, false, "grid", "0"), true},
      {alt(0.5, false, "heroedge", "0"), alt(0.5, false, "grid", "9"), false},
      {alt(0.5, false, "other", "0"), alt(0.5, false, "heroedge", "9"), false},
      {alt(0.5, true, "", "500,0"), alt(0.5, true, "", "62,1"), true},  // byte-wise fingerprint
      {alt(0.5, true, "", "62,1"), alt(0.5, true, "", "62,1"), false},
      {alt(0.4, false, "other", "9", true), alt(0.9, true, "", "0", false), true},  // a full layout first
      {alt(0.9, true, "", "0", false), alt(0.4, false, "other", "9", true), false},
      {alt(0.4, false, "other", "9", true, true), alt(0.9, true, "", "0", true, false), true},  // then one keeping the rules
      {alt(0.9, true, "", "0", true, false), alt(0.4, false, "other", "9", true, true), false},
      {alt(0.4, false, "other", "9", true, false), alt(0.9, true, "", "0", false, true), true},  // full before that
  };
  for (const Row& r : rows) EXPECT_EQ(Before(r.a, r.b), r.expected) << r.a.FP.toStdString() << r.a.Key;
}

TEST_F(PlannerTest, GuidedSpreadAndFailure) {
  auto four = ColumnLibrary(4);
  QStringList diag;
  const std::vector<double> ratios{1.5, 0.7, 1.5};
  const std::vector<std::int32_t> scores{3};
  const TLayoutPlan plan = ComposeGuidedSpread(ratios, scores, four.get(), kSpreadW, kSpreadH, &diag);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_TRUE(PlanCoversExactly(plan, 3));
  EXPECT_TRUE(diag.contains(QStringLiteral("[GUIDED] fotos=3 spreadCount=1 dims=60x30")));
  EXPECT_TRUE(HasLine(diag, QStringLiteral("foto seq#0 (r=1.500, ★3, \"\")")));
  EXPECT_TRUE(HasLine(diag, QStringLiteral("foto seq#1 (r=0.700, ★0, \"\")")));  // no score given: unscored
  EXPECT_TRUE(HasLine(diag, QStringLiteral("foto seq#2 (r=1.500, ★0, \"\")")));

  diag.clear();
  EXPECT_TRUE(ComposeGuidedSpread(std::vector<double>(5, 1.5), {}, four.get(), kSpreadW, kSpreadH, &diag).empty());
  EXPECT_TRUE(diag.contains(QStringLiteral("[GUIDED] FALHA: 4 de 5 assignments válidos — nada aplicado")));
  EXPECT_TRUE(ComposeGuidedSpread({}, {}, four.get(), kSpreadW, kSpreadH, nullptr).empty());
  EXPECT_TRUE(ComposeGuidedAlternatives(std::vector<double>(5, 1.5), {}, four.get(), kSpreadW, kSpreadH, 8, nullptr)
                  .empty());
}

TEST_F(PlannerTest, GuidedAlternatives) {
  // T0 fits two 1.5 photos exactly; the other three share their rectangles to
  // the thousandth (one in the other slot order), two of them fitting a
  // little better than "near".
  LayoutSwitches.LayoutSynthEnabled = false;
  const TRects fit = TwoLandscape(1.5);
  const TRects near = TwoLandscape(1.2), nearBetter = TwoLandscape(1.2, 0.0002);
  const TRects nearBetterSwapped{nearBetter[1], nearBetter[0]};
  const std::vector<double> ratios{1.5, 1.5};
  struct Case {
    std::vector<TRects> layouts;
    int representative;  // the larger key wins; equal keys keep the first seen
  };
  for (const Case& c : {Case{{fit, near, nearBetter, nearBetterSwapped}, 2},
                        Case{{fit, nearBetterSwapped, nearBetter, near}, 1}}) {
    auto lib = MakeLibrary(c.layouts);
    QStringList diag;
    const TLayoutPlan plans = ComposeGuidedAlternatives(ratios, {}, lib.get(), kSpreadW, kSpreadH, 8, &diag);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].TemplateIndex, 0);
    EXPECT_EQ(plans[1].TemplateIndex, c.representative);
    EXPECT_EQ(PlanFP(plans[1], lib.get()), PlanFP(SynthPlan(near, {{0, 0}, {1, 1}}), nullptr));
    EXPECT_TRUE(diag.contains(QStringLiteral("[ALT] fotos=2  avaliados=4  únicos=2  devolvidos=2")));
    // The collecting run ends after its one spread: no leftover-photos report.
    for (const QString& line : diag) EXPECT_FALSE(line.contains(QStringLiteral("[ÓRFÃS]"))) << line.toStdString();
    for (const TSpreadPlan& p : plans) EXPECT_TRUE(PlanCoversExactly(TLayoutPlan{p}, 2));
  }

  // One plan asked (or fewer): the winner only. A copy of the winner is never returned.
  auto withCopy = MakeLibrary({fit, fit, near});
  for (int most : {1, 0}) {
    const TLayoutPlan one = ComposeGuidedAlternatives(ratios, {}, withCopy.get(), kSpreadW, kSpreadH, most, nullptr);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].TemplateIndex, 0);
  }
  const TLayoutPlan all = ComposeGuidedAlternatives(ratios, {}, withCopy.get(), kSpreadW, kSpreadH, 8, nullptr);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].TemplateIndex, 0);
  EXPECT_EQ(all[1].TemplateIndex, 2);

  // With synthesis the alternatives grow, stay distinct and cover the photos
  // (shown for one wide photo, which a frame over the whole spread takes: the
  // synthesised layouts of two photos all have a frame at the fold).
  LayoutSwitches.LayoutSynthEnabled = true;
  const std::vector<double> wide{2.0};
  LayoutSwitches.LayoutSynthEnabled = false;
  const TLayoutPlan libraryOnly = ComposeGuidedAlternatives(wide, {}, withCopy.get(), kSpreadW, kSpreadH, 8, nullptr);
  LayoutSwitches.LayoutSynthEnabled = true;
  const TLayoutPlan many = ComposeGuidedAlternatives(wide, {}, withCopy.get(), kSpreadW, kSpreadH, 8, nullptr);
  EXPECT_GT(many.size(), libraryOnly.size());
  EXPECT_LE(many.size(), 8u);
  const std::vector<QString> fps = Fingerprints(many, withCopy.get());
  EXPECT_EQ(std::set<QString>(fps.begin(), fps.end()).size(), fps.size());
  for (const TSpreadPlan& p : many) EXPECT_TRUE(PlanCoversExactly(TLayoutPlan{p}, 1));

  EXPECT_TRUE(ComposeGuidedAlternatives(ratios, {}, nullptr, kSpreadW, kSpreadH, 8, nullptr).empty());
  EXPECT_TRUE(ComposeGuidedAlternatives({}, {}, withCopy.get(), kSpreadW, kSpreadH, 8, nullptr).empty());
}

namespace {

// A project with `photos` photo files and `spreads` empty spreads.
std::unique_ptr<TAlbumProject> MakeProject(int photos, int spreads, double spreadW = 80, double spreadH = 30) {
  auto project = std::make_unique<TAlbumProject>();
  for (int i = 0; i < photos; ++i) project->PhotoFiles().append(QStringLiteral("/fotos/p%1.jpg").arg(i));
  project->SetSpreadCount(spreads);
  project->SetSpreadWidthCm(spreadW);
  project->SetSpreadHeightCm(spreadH);
  return project;
}

// Adds a slot with distinctive values in every field.
TPhotoSlot& AddSlot(TAlbumProject& project, int spread, double x, double w, int photo) {
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = x;
  slot->Y = 0.1;
  slot->Width = w;
  slot->Height = 0.7;
  slot->PhotoIndex = photo;
  slot->PhotoZoom = 1.4;
  slot->PhotoOffsetX = 0.3;
  slot->PhotoOffsetY = -0.2;
  slot->BorderWidthMm = 2.5;
  slot->BorderColor = 0x123456;
  slot->RotationDeg = 7;
  slot->FlipH = true;
  slot->FlipV = photo % 2 == 0;
  slot->PhotoRotationDeg = 90;
  slot->PhotoStraightenDeg = -3.5;
  auto& spreadSlots = project.Spreads()[size_t(spread)]->Slots();
  spreadSlots.push_back(std::move(slot));
  return *spreadSlots.back();
}

// Every field of every slot of a spread, for exact comparisons.
std::vector<std::vector<double>> SlotFields(const TAlbumProject& project, int spread) {
  std::vector<std::vector<double>> rows;
  for (const auto& s : project.Spreads()[size_t(spread)]->Slots())
    rows.push_back({s->X, s->Y, s->Width, s->Height, double(s->PhotoIndex), s->PhotoZoom, s->PhotoOffsetX,
                    s->PhotoOffsetY, s->BorderWidthMm, double(s->BorderColor), s->RotationDeg, double(s->FlipH),
                    double(s->FlipV), double(s->PhotoRotationDeg), s->PhotoStraightenDeg});
  return rows;
}

std::vector<std::int32_t> Sorted(std::vector<std::int32_t> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A 4 x 4 grid: sixteen landscape slots.
TRects Grid16() {
  TRects rects;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) rects.push_back({0.02 + c * 0.245, 0.02 + r * 0.245, 0.23, 0.23});
  return rects;
}

}  // namespace

TEST(GuidedLocalOps, DragOriginAndThreshold) {
  auto project = MakeProject(3, 2);
  AddSlot(*project, 1, 0.1, 0.3, 2);
  AddSlot(*project, 1, 0.6, 0.3, -1);
  const TSlotDragOrigin ok = GuidedSlotDragOrigin(project.get(), 1, 0);
  EXPECT_EQ((std::vector<int>{ok.SpreadIndex, ok.SlotIndex, ok.PhotoIndex}), (std::vector<int>{1, 0, 2}));
  for (auto [spread, slot] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 0}}) {
    const TSlotDragOrigin o = GuidedSlotDragOrigin(project.get(), spread, slot);
    EXPECT_EQ((std::vector<int>{o.SpreadIndex, o.SlotIndex, o.PhotoIndex}), (std::vector<int>{-1, -1, -1}));
  }
  EXPECT_EQ(GuidedSlotDragOrigin(nullptr, 0, 0).PhotoIndex, -1);

  struct Row {
    int dx, dy;
    bool passed;
  };
  for (const Row& r : {Row{5, 5, false}, Row{-5, 5, false}, Row{6, 0, true}, Row{0, -6, true}, Row{0, 0, false}})
    EXPECT_EQ(GuidedPassedDragThreshold(r.dx, r.dy, 6), r.passed) << r.dx << "," << r.dy;
}

TEST(GuidedLocalOps, ApplyPlanToSlots) {
  // Spread 80 x 30: slot 0 is landscape, slot 1 exactly square, slot 2 landscape.
  const TRects rects{{0.05, 0.1, 0.3, 0.5}, {0.4, 0.1, 0.1875, 0.5}, {0.6, 0.1, 0.3, 0.5}};
  TSpreadPlan plan = SynthPlan(rects, {{0, 0}, {1, 1}, {2, 2}});
  plan.Assignments[2].CropSet = true;
  plan.Assignments[2].CropZoom = 1.3;
  plan.Assignments[2].CropOffX = 0.2;
  plan.Assignments[2].CropOffY = -0.4;
  const std::vector<std::int32_t> photos{4, 5, 6};
  const std::vector<double> portrait{0.7, 0.7, 0.7};
  std::vector<std::unique_ptr<TPhotoSlot>> dst;
  EXPECT_EQ(GuidedApplyPlanToSlots(dst, plan, nullptr, photos, portrait, 80, 30, 7), 3);
  ASSERT_EQ(dst.size(), 3u);
  EXPECT_EQ(dst[0]->PhotoIndex, 4);
  EXPECT_EQ(dst[0]->PhotoOffsetY, -1);  // portrait photo shows its top in a landscape slot
  EXPECT_EQ(dst[1]->PhotoOffsetY, 0);   // slot aspect exactly 1
  EXPECT_EQ((std::vector<double>{dst[2]->PhotoZoom, dst[2]->PhotoOffsetX, dst[2]->PhotoOffsetY}),
            (std::vector<double>{1.3, 0.2, -0.4}));  // face crop used unchanged
  EXPECT_EQ(dst[2]->X, 0.6);

  // A square photo keeps offset 0; a rectangle without a usable assignment (no
  // assignment, a photo index out of range, a sequence index outside the photo
  // list) is not laid out.
  TSpreadPlan sparse = SynthPlan(rects, {{0, 0}, {2, 5}});
  const std::vector<double> square{1.0};
  EXPECT_EQ(GuidedApplyPlanToSlots(dst, sparse, nullptr, photos, square, 80, 30, 7), 1);
  ASSERT_EQ(dst.size(), 1u);
  EXPECT_EQ(dst[0]->PhotoIndex, 4);
  EXPECT_EQ(dst[0]->X, 0.05);
  EXPECT_EQ(dst[0]->PhotoOffsetY, 0);
  EXPECT_EQ(GuidedApplyPlanToSlots(dst, plan, nullptr, photos, portrait, 80, 30, 5), 1);  // photos 5, 6 unknown
  EXPECT_EQ(dst.size(), 1u);

  // A library plan whose template is missing leaves the slots untouched.
  TSpreadPlan missing;
  missing.TemplateIndex = 3;
  auto lib = MakeLibrary({rects});
  EXPECT_EQ(GuidedApplyPlanToSlots(dst, missing, lib.get(), photos, portrait, 80, 30, 7), 0);
  EXPECT_EQ(dst.size(), 1u);
  missing.TemplateIndex = 0;
  EXPECT_EQ(GuidedApplyPlanToSlots(dst, missing, lib.get(), photos, portrait, 80, 30, 7), 0);
  EXPECT_TRUE(dst.empty());
}

TEST_F(PlannerTest, ComposeSpreadInPlace) {
  auto lib = MakeLibrary({Grid16(), Columns(2), Columns(1)});
  auto project = MakeProject(20, 2);
  AddSlot(*project, 0, 0.1, 0.3, 1);
  const auto before = SlotFields(*project, 0);
  TSpreadPlan winner;

  std::vector<std::int32_t> photos(17);
  std::iota(photos.begin(), photos.end(), 0);
  EXPECT_FALSE(GuidedComposeSpreadInPlace(project.get(), lib.get(), 0, photos, std::vector<double>(17, 1.5),
                                          std::vector<std::int32_t>(17, 0), winner, nullptr));
  EXPECT_EQ(SlotFields(*project, 0), before);
  photos.pop_back();
  QStringList diag;
  EXPECT_TRUE(GuidedComposeSpreadInPlace(project.get(), lib.get(), 0, photos, std::vector<double>(16, 1.5),
                                         std::vector<std::int32_t>(16, 0), winner, &diag));
  EXPECT_EQ(Sorted(GuidedSpreadPhotoSet(project.get(), 0)), photos);
  EXPECT_EQ(winner.Assignments.size(), 16u);
  EXPECT_TRUE(HasLine(diag, QStringLiteral("[GUIDED] fotos=16")));

  // Wrong array lengths, bad spread, no library: false, nothing changed.
  const auto filled = SlotFields(*project, 0);
  const std::vector<std::int32_t> two{3, 4};
  EXPECT_FALSE(GuidedComposeSpreadInPlace(project.get(), lib.get(), 0, two, std::vector<double>{1.5},
                                          std::vector<std::int32_t>{0, 0}, winner, nullptr));
  EXPECT_FALSE(GuidedComposeSpreadInPlace(project.get(), lib.get(), 0, two, std::vector<double>{1.5, 1.5},
                                          std::vector<std::int32_t>{0}, winner, nullptr));
  EXPECT_FALSE(GuidedComposeSpreadInPlace(project.get(), lib.get(), 2, two, std::vector<double>{1.5, 1.5},
                                          std::vector<std::int32_t>{0, 0}, winner, nullptr));
  EXPECT_FALSE(GuidedComposeSpreadInPlace(project.get(), nullptr, 0, two, std::vector<double>{1.5, 1.5},
                                          std::vector<std::int32_t>{0, 0}, winner, nullptr));
  auto empty = MakeLibrary({});
  EXPECT_FALSE(GuidedComposeSpreadInPlace(project.get(), empty.get(), 0, two, std::vector<double>{1.5, 1.5},
                                          std::vector<std::int32_t>{0, 0}, winner, nullptr));
  EXPECT_TRUE(winner.Assignments.empty());
  EXPECT_EQ(SlotFields(*project, 0), filled);
  EXPECT_TRUE(GuidedSpreadPhotoSet(nullptr, 0).empty());

  // An empty set empties the spread.
  EXPECT_TRUE(GuidedComposeSpreadInPlace(project.get(), lib.get(), 0, {}, {}, {}, winner, nullptr));
  EXPECT_TRUE(project->Spreads()[0]->Slots().empty());
}

TEST_F(PlannerTest, MovePhotoBetweenSpreads) {
  auto lib = MakeLibrary({Grid16(), Columns(2), Columns(1)});
  auto project = MakeProject(40, 3);
  AddSlot(*project, 0, 0.05, 0.2, 0);
  AddSlot(*project, 0, 0.3, 0.2, 1);
  AddSlot(*project, 1, 0.05, 0.2, 2);
  std::vector<std::int32_t> asked;
  const TPhotoMetaProc meta = [&](std::int32_t photo, double& ratio, std::int32_t& score) {
    asked.push_back(photo);
    ratio = 1.5;
    score = photo == 0 ? 3 : 1;
  };

  ASSERT_TRUE(GuidedMovePhotoBetweenSpreads(project.get(), lib.get(), 0, 1, 0, 0, meta));
  EXPECT_EQ(GuidedSpreadPhotoSet(project.get(), 0), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(Sorted(GuidedSpreadPhotoSet(project.get(), 1)), (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(Sorted(asked), (std::vector<std::int32_t>{0, 1, 2}));

  // Moving the only photo leaves the source without slots; no callback: square, unscored.
  const auto& rest = project->Spreads()[0]->Slots();
  const auto slotOfOne = std::find_if(rest.begin(), rest.end(), [](const auto& s) { return s->PhotoIndex == 1; });
  ASSERT_NE(slotOfOne, rest.end());
  ASSERT_TRUE(GuidedMovePhotoBetweenSpreads(project.get(), lib.get(), 0, 1, std::int32_t(slotOfOne - rest.begin()), 1,
                                            nullptr));
  EXPECT_TRUE(project->Spreads()[0]->Slots().empty());
  EXPECT_EQ(Sorted(GuidedSpreadPhotoSet(project.get(), 1)), (std::vector<std::int32_t>{0, 1, 2}));

  // Source of 18 photos: the target takes one, the 17 left cannot be recomposed;
  // both spreads come back field by field.
  project->Spreads()[1]->Slots().clear();
  AddSlot(*project, 1, 0.05, 0.2, 30);
  for (int i = 0; i < 18; ++i) AddSlot(*project, 2, 0.01 * i, 0.01, 10 + i).PhotoStraightenDeg = i;
  const auto source = SlotFields(*project, 2), target = SlotFields(*project, 1);
  EXPECT_FALSE(GuidedMovePhotoBetweenSpreads(project.get(), lib.get(), 2, 1, 0, 10, meta));
  EXPECT_EQ(SlotFields(*project, 2), source);
  EXPECT_EQ(SlotFields(*project, 1), target);

  // A full target refuses the photo; the source is not touched.
  EXPECT_FALSE(GuidedMovePhotoBetweenSpreads(project.get(), lib.get(), 1, 2, 0, 30, meta));
  EXPECT_EQ(SlotFields(*project, 2), source);
  EXPECT_EQ(SlotFields(*project, 1), target);

  // Invalid requests change nothing.
  for (auto [src, tgt, slot, photo] : {std::tuple{1, 1, 0, 30}, std::tuple{1, 3, 0, 30}, std::tuple{-1, 2, 0, 30},
                                       std::tuple{1, 0, 5, 30}, std::tuple{1, 0, 0, 40}, std::tuple{1, 0, 0, -1}}) {
    EXPECT_FALSE(GuidedMovePhotoBetweenSpreads(project.get(), lib.get(), src, tgt, slot, photo, meta))
        << src << " " << tgt << " " << slot << " " << photo;
    EXPECT_EQ(SlotFields(*project, 1), target);
    EXPECT_TRUE(project->Spreads()[0]->Slots().empty());
  }
  EXPECT_FALSE(GuidedMovePhotoBetweenSpreads(project.get(), nullptr, 1, 0, 0, 30, meta));
  EXPECT_FALSE(GuidedMovePhotoBetweenSpreads(nullptr, lib.get(), 1, 0, 0, 30, meta));
}

TEST(GuidedLocalOps, FillPage) {
  struct Row {
    double x, w;
    bool right;
    TFillPageResult result;
    int slotsKept;  // of the one existing slot
  };
  const Row rows[] = {
      {0.49, 0.03, false, fprRefusedSpanning, 1},  {0.49, 0.03, true, fprRefusedSpanning, 1},
      {0.0, 0.5001, true, fprOk, 1},               // ends at 0.5001: left page, kept
      {0.0, 0.5001, false, fprOk, 0},              // replaced
      {0.4999, 0.5001, false, fprOk, 1},           // starts at 0.4999: right page, kept
      {0.4999, 0.5001, true, fprOk, 0},
      {0.49995, 0.00001, false, fprOk, 0},         // between the two: removed either way
      {0.49995, 0.00001, true, fprOk, 0},
  };
  for (const Row& r : rows) {
    auto project = MakeProject(3, 1);
    AddSlot(*project, 0, r.x, r.w, 1);
    const auto before = SlotFields(*project, 0);
    EXPECT_EQ(GuidedFillPage(project.get(), 0, r.right, 2, 1.5), r.result) << r.x << " " << r.w << " " << r.right;
    const auto after = SlotFields(*project, 0);
    if (r.result != fprOk) {
      EXPECT_EQ(after, before);
      continue;
    }
    ASSERT_EQ(after.size(), size_t(r.slotsKept + 1));
    if (r.slotsKept) {
      EXPECT_EQ(after[0], before[0]);  // every property kept
    }
    EXPECT_EQ(after.back(), (std::vector<double>{r.right ? 0.5 : 0.0, 0, 0.5, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  }

  // Filling the right page with the photo of the left page keeps it there too.
  auto project = MakeProject(3, 1);
  AddSlot(*project, 0, 0.05, 0.4, 2);
  ASSERT_EQ(GuidedFillPage(project.get(), 0, true, 2, 1.5), fprOk);
  EXPECT_EQ(GuidedSpreadPhotoSet(project.get(), 0), (std::vector<std::int32_t>{2, 2}));

  // Portrait photo on a landscape page (80 x 30 spread) shows its top; a square
  // photo, or a square page (60 x 30), does not move.
  struct Offset {
    double spreadW, ratio, offY;
  };
  for (const Offset& o : {Offset{80, 0.7, -1}, Offset{80, 1.0, 0}, Offset{60, 0.7, 0}}) {
    auto p = MakeProject(1, 1, o.spreadW);
    ASSERT_EQ(GuidedFillPage(p.get(), 0, false, 0, o.ratio), fprOk);
    EXPECT_EQ(p->Spreads()[0]->Slots().back()->PhotoOffsetY, o.offY) << o.spreadW << " " << o.ratio;
  }

  auto invalid = MakeProject(3, 1);
  AddSlot(*invalid, 0, 0.1, 0.2, 0);
  for (auto [spread, photo] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 3}, std::pair{0, -1}})
    EXPECT_EQ(GuidedFillPage(invalid.get(), spread, true, photo, 1.5), fprInvalid);
  EXPECT_EQ(GuidedFillPage(nullptr, 0, true, 0, 1.5), fprInvalid);
  EXPECT_EQ(invalid->Spreads()[0]->Slots().size(), 1u);
}

// Suggestions that would leave a frame without a photo come after every
// layout the photos fill, whatever their keys: the three-frame layout fits the
// two photos better than the square frames do, yet comes last.
TEST_F(PlannerTest, GuidedAlternativesOfferFullLayoutsFirst) {
  LayoutSwitches.LayoutSynthEnabled = false;
  const TRects fit = TwoLandscape(1.5), poor = TwoLandscape(1.0);
  const TRects three{SlotOfAspect(1.5, 0.02, 0.05, 0.45), SlotOfAspect(1.5, 0.52, 0.05, 0.45),
                     SlotOfAspect(1.5, 0.3, 0.55, 0.4)};
  auto lib = MakeLibrary({fit, three, poor});
  const TLayoutPlan plans =
      ComposeGuidedAlternatives(std::vector<double>{1.5, 1.5}, {}, lib.get(), kSpreadW, kSpreadH, 8, nullptr);
  LayoutSwitches.LayoutSynthEnabled = true;
  std::vector<int> order;
  for (const TSpreadPlan& p : plans) order.push_back(p.TemplateIndex);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
}

// After the full layouts, suggestions that keep every photo's print rules
// come before those that break one, whatever their keys: of three
// landscapes, one with two people at its ends, the layout of 1.3 frames fits
// the photos better than the one of 1.85 frames but cuts a person off in
// whichever frame the group takes; of a 3:1 panorama and a landscape, the
// layout that fits the landscape exactly cuts the panorama under 60 %.
TEST_F(PlannerTest, GuidedAlternativesOfferLayoutsThatKeepThePhotosWholeFirst) {
  LayoutSwitches.LayoutSynthEnabled = false;
  TFaceSwitchesGuard faceSwitches(true, true);
  const TPhotoFaceInfo group = GroupAtBothEnds();
  struct Case {
    const char* what;
    std::vector<double> ratios;
    TPhotoFaceInfoArray faces;
    std::vector<TRects> layouts;  // the winner, one that breaks a rule, one that keeps them all
  };
  const Case cases[] = {
      {"rostos",
       {1.5, 1.5, 1.5},
       {group, {}, {}},
       {RowOfFrames({1.5, 1.5, 1.5}), RowOfFrames({1.3, 1.3, 1.3}), RowOfFrames({1.85, 1.85, 1.85})}},
      {"panorâmica", {3.0, 1.5}, {}, {RowOfFrames({3.0, 1.5}), RowOfFrames({1.75, 1.5}), RowOfFrames({1.85, 1.0})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto lib = MakeLibrary(c.layouts);
    const TLayoutPlan plans =
        ComposeGuidedAlternatives(c.ratios, {}, lib.get(), kSpreadW, kSpreadH, 8, nullptr, c.faces);
    std::vector<int> order;
    for (const TSpreadPlan& p : plans) order.push_back(p.TemplateIndex);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
  }
}
