// Crop risk of a planned album: which photos lose too much to their frame's
// covering crop, and the slot proportions it is judged with.
#include <gtest/gtest.h>

#include "canvas/UFaceCropRisk.h"
#include "layout/ULayoutSynth.h"
#include "model/UTemplateLibrary.h"

namespace {

// A synthesised spread on a 1 x 1 cm spread: slot k has aspect ASlotAspects[k]
// and lies on the left page.
TSpreadPlan SynthSpread(const std::vector<double>& ASlotAspects, int AFirstSeq) {
  TSpreadPlan plan;
  plan.Origin = loSynth;
  plan.TemplateIndex = SYNTH_TI;
  for (size_t k = 0; k < ASlotAspects.size(); ++k) {
    plan.SynthSlots.push_back({0, 0, ASlotAspects[k] / 10, 0.1});
    plan.Assignments.push_back({int(k), AFirstSeq + int(k)});
  }
  return plan;
}

TIntArray RiskOf(const TLayoutPlan& plan, const std::vector<double>& ratios, const std::vector<bool>& attempted,
                 QString* line = nullptr, const TTemplateLibrary* templates = nullptr) {
  TIntArray risk;
  QString log;
  CollectCropRisk(plan, {&ratios, &attempted, templates, 1, 1}, risk, log);
  if (line) *line = log;
  return risk;
}

}  // namespace

TEST(FaceCropRisk, ThresholdsByOrientationAndSlotShape) {
  struct Case {
    const char* name;
    double photo, slot;
    bool atRisk;
  } cases[] = {
      {"landscape photo in a portrait slot (0.53 cut)", 1.5, 0.7, true},
      {"landscape in a slightly narrower landscape (0.1 cut)", 1.5, 1.35, false},
      {"extreme slot, 0.095 cut", 2.1, 1.9, true},
      {"exactly 0.15 in an ordinary slot", 1.0, 0.85, false},
      {"just above 0.15", 1.0, 0.849, true},
      {"1.85 is not extreme (0.08 cut)", 2.0111, 1.85, false},
      {"1.86 is extreme (0.075 cut)", 2.0111, 1.86, true},
      {"tall extreme slot", 0.5, 0.53, true},
      {"mismatch: square-ish portrait photo in a near-square landscape slot", 0.95, 1.05, true},
      {"within the orientation tolerance: no mismatch", 0.97, 1.03, false},
      {"unknown slot aspect cuts everything", 1.5, 0, true},
      {"landscape in a slightly narrower landscape (0.067 cut)", 1.5, 1.4, false},
      {"landscape in an extreme landscape (0.25 cut)", 1.5, 2.0, true},
  };
  // A plan and a single photo-in-slot pair are judged by the same rule.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TIntArray risk = RiskOf({SynthSpread({c.slot}, 0)}, {c.photo}, {false});
    EXPECT_EQ(risk, c.atRisk ? TIntArray{0} : TIntArray{});
    EXPECT_EQ(CropPairAtRisk(c.photo, c.slot), c.atRisk);
  }
}

// A photo that its frame across the fold shows whole is judged for faces all
// the same: every frame across the fold keeps them off it, whatever layout
// it belongs to. Not a frame on one page.
TEST(FaceCropRisk, FrameAcrossTheFold) {
  TTemplateLibrary library;
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->AddSlot(0.025, 0.5, 0.2, 0.2);
  tpl->AddSlot(0.02, 0.18, 0.96, 0.64);
  library.Items.push_back(std::move(tpl));
  TSpreadPlan native;
  native.TemplateIndex = 0;
  native.Assignments = {{0, 0}, {1, 1}};
  struct Case {
    const char* name;
    const char* family;
    TSynthSlotRec frame;
    bool atRisk;
  } cases[] = {
      {"band across the spread", PANORAMA_BAND_FAMILY, {0.025, 0.05, 0.95, 0.3}, true},
      {"band on the left page", PANORAMA_BAND_FAMILY, {0.025, 0.05, 0.455, 0.15}, false},
      {"another family across the spread", "band", {0.025, 0.05, 0.95, 0.3}, true},
      {"a frame on the right page", "grid", {0.52, 0.05, 0.455, 0.3}, false},
      {"a library layout across the spread", nullptr, {0.02, 0.18, 0.96, 0.64}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSpreadPlan plan = native;
    if (c.family) {
      plan = SynthSpread({}, 0);
      plan.SynthFamily = QString::fromLatin1(c.family);
      plan.SynthSlots = {{0.025, 0.5, 0.2, 0.2}, c.frame};
      plan.Assignments = {{0, 0}, {1, 1}};
    }
    // The photos fill their frames: nothing cut.
    const std::vector<double> ratios{1, c.frame.Width / c.frame.Height};
    EXPECT_EQ(RiskOf({plan}, ratios, {false, false}, nullptr, &library), c.atRisk ? TIntArray{1} : TIntArray{});
    EXPECT_EQ(RiskOf({plan}, ratios, {false, true}, nullptr, &library), TIntArray{});  // analysed before
  }
}

TEST(FaceCropRisk, CoverCropFractionBounds) {
  EXPECT_NEAR(CoverCropFraction(1.5, 0.7), 1 - 0.7 / 1.5, 1e-12);
  EXPECT_NEAR(CoverCropFraction(0.7, 1.5), 1 - 0.7 / 1.5, 1e-12);
  EXPECT_DOUBLE_EQ(CoverCropFraction(1.2, 1.2), 0);
  EXPECT_DOUBLE_EQ(CoverCropFraction(0, 1.2), 1);
  EXPECT_DOUBLE_EQ(CoverCropFraction(1.2, -1), 1);
}

TEST(FaceCropRisk, ListsEachPhotoOnceInOrderSkipsAttemptedAndLogsTheHistogram) {
  // Two spreads; photo 3 is planned twice (at risk both times), photo 1 was
  // analysed in an earlier pass, photo 7 is outside the sequence.
  TSpreadPlan first = SynthSpread({0.7, 1.5, 1.0}, 1);   // photos 1, 2, 3
  TSpreadPlan second = SynthSpread({1.5, 1.5, 1.2}, 3);  // photos 3, 4, 5
  second.Assignments[0].SeqIndex = 3;
  second.Assignments.push_back({0, 7});
  second.Assignments.push_back({0, -1});
  const std::vector<double> ratios{1.5, 1.5, 1.5, 1.2, 1.44, 1.2};
  std::vector<bool> attempted(6, false);
  attempted[1] = true;

  QString line;
  const TIntArray risk = RiskOf({second, first}, ratios, attempted, &line);
  EXPECT_EQ(risk, TIntArray({3}));
  // Judged: photo 3 (0.2 cut), 4 (0.04), 5 (0), 2 (0), 3 again (0.1667; mismatch-free landscape in square).
  EXPECT_EQ(line, QStringLiteral("RX-6B3 triagem crop | risco=1/6 | <5%=3 | 5-10%=0 | 10-15%=0 | 15-25%=2 | >=25%=0"));
}

TEST(FaceCropRisk, SlotAspectOfSynthesisedAndTemplatePlans) {
  TTemplateLibrary library;
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->AddSlot(0, 0, 0.25, 0.5);
  library.Items.push_back(std::move(tpl));

  TSpreadPlan native;
  native.TemplateIndex = 0;
  EXPECT_DOUBLE_EQ(AssignmentSlotAspect(native, 0, &library, 60, 30), 1.0);  // 15 x 15 cm
  EXPECT_DOUBLE_EQ(AssignmentSlotAspect(native, 1, &library, 60, 30), 0);
  EXPECT_DOUBLE_EQ(AssignmentSlotAspect(native, -1, &library, 60, 30), 0);
  native.TemplateIndex = 1;
  EXPECT_DOUBLE_EQ(AssignmentSlotAspect(native, 0, &library, 60, 30), 0);
  EXPECT_DOUBLE_EQ(AssignmentSlotAspect(native, 0, nullptr, 60, 30), 0);

  const TSpreadPlan synth = SynthSpread({0.5}, 0);
  EXPECT_DOUBLE_EQ(AssignmentSlotAspect(synth, 0, &library, 60, 30), 1.0);  // 0.5 x 1 of 60 x 30 cm
  EXPECT_DOUBLE_EQ(AssignmentSlotAspect(synth, 1, &library, 60, 30), 0);
}
