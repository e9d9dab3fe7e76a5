// The automatic layout's commit: sorting the photo list, frames built from a
// planned spread, and the rollback that puts the album back exactly.
#include <gtest/gtest.h>

#include <QRectF>
#include <map>

#include "canvas/UAutoLayoutCommit.h"
#include "model/UTemplateLibrary.h"
#include "support/SpreadFrames.h"

namespace {

// Spreads of 60 x 30 cm: a frame's shape in cm is 2 x width / height.
std::unique_ptr<TAlbumProject> Album(int spreads, const QStringList& photos) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(spreads);
  p->SetSpreadWidthCm(60);
  p->SetSpreadHeightCm(30);
  p->PhotoFiles() = photos;
  return p;
}

// Template 0: a landscape frame (0.4 x 0.4 = 2:1) and a portrait frame (0.1 x 0.8).
// Template 1: three square frames.
std::unique_ptr<TTemplateLibrary> Library() {
  auto lib = std::make_unique<TTemplateLibrary>();
  auto t0 = std::make_unique<TAlbumTemplate>();
  t0->AddSlot(0.05, 0.1, 0.4, 0.4);
  t0->AddSlot(0.6, 0.1, 0.1, 0.8);
  lib->Items.push_back(std::move(t0));
  auto t1 = std::make_unique<TAlbumTemplate>();
  for (int k = 0; k < 3; ++k) t1->AddSlot(0.05 + 0.3 * k, 0.2, 0.25, 0.5);
  lib->Items.push_back(std::move(t1));
  return lib;
}

TSpreadPlan LibraryPlan(int templateIndex, std::vector<TSlotAssignment> assignments) {
  TSpreadPlan plan;
  plan.TemplateIndex = templateIndex;
  plan.Assignments = std::move(assignments);
  return plan;
}

// Times by path, without names: ties are common.
TChronologyKey KeyOf(const QString& APath) {
  static const std::map<QString, int> times = {{"c.jpg", 2}, {"a.jpg", 1}, {"b.jpg", 2}, {"d.jpg", 1}, {"e.jpg", 0}};
  return {times.at(APath), QString()};
}

void FillWithFrames(TAlbumProject& p) {
  int k = 0;
  for (auto& spread : p.Spreads())
    for (int n = 0; n < 2; ++n, ++k) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.01 * k;
      slot->PhotoIndex = k % int(p.PhotoFiles().size());
      slot->PhotoZoom = 1.5;
      slot->BorderWidthMm = 2;
      slot->BorderColor = 0x123456;
      slot->RotationDeg = 7;
      slot->FlipV = true;
      slot->PhotoRotationDeg = 90;
      slot->PhotoStraightenDeg = -1.25;
      spread->Slots().push_back(std::move(slot));
    }
}

TEditorialSequence Sequence(const QStringList& files) {
  TEditorialSequence seq(size_t(files.size()));
  for (int i = 0; i < files.size(); ++i) seq[size_t(i)].PhotoFile = files[i];
  return seq;
}

}  // namespace

TEST(AutoLayoutCommit, SortIsStableAndLeavesShortListsAlone) {
  auto p = Album(1, {"c.jpg", "a.jpg", "b.jpg", "e.jpg", "d.jpg"});
  int calls = 0;
  const TChronologyKeyOf counted = [&](const QString& APath) {
    ++calls;
    return KeyOf(APath);
  };
  SortPhotosByDate(p.get(), counted);
  EXPECT_EQ(p->PhotoFiles(), QStringList({"e.jpg", "a.jpg", "d.jpg", "c.jpg", "b.jpg"}));
  EXPECT_EQ(calls, 5) << "one key per photo, none inside a comparison";

  calls = 0;
  auto one = Album(1, {"c.jpg"});
  SortPhotosByDate(one.get(), counted);
  EXPECT_EQ(calls, 0);
  SortPhotosByDate(nullptr, counted);
}

TEST(AutoLayoutCommit, MaterializesFramesFromThePlannedSpread) {
  const auto lib = Library();
  // Photos 0..3; sequence index i shows photo photoIdx[i] with ratio ratios[i].
  const std::vector<int> photoIdx = {3, 1, 2, 0, 9};
  const std::vector<double> ratios = {0.66, 0.75, 1.5, 1.0, 0.5};
  TSpreadPlan synth;
  synth.Origin = loSynth;
  synth.TemplateIndex = SYNTH_TI;
  synth.SynthSlots = {{0.1, 0.1, 0.3, 0.3}, {0.5, 0.1, 0.3, 0.0}};
  synth.Assignments = {{0, 2}, {1, 0}};

  struct Case {
    const char* name;
    TSpreadPlan plan;
    int placed;
    std::vector<int> photos;     // by frame
    std::vector<double> offY;    // by frame
    std::vector<int> rects;      // the planned rectangle of each frame
  } cases[] = {
      // Portrait photo in the landscape frame shows its top; in the portrait frame it stays centred.
      {"portrait photos", LibraryPlan(0, {{1, 1}, {0, 0}}), 2, {3, 1}, {-1, 0}, {0, 1}},
      {"landscape photo", LibraryPlan(0, {{0, 2}, {1, 3}}), 2, {2, 0}, {0, 0}, {0, 1}},
      // A rectangle left without a photo is not laid out.
      {"square photo", LibraryPlan(0, {{0, 3}}), 1, {0}, {0}, {0}},
      // The first assignment of a frame wins; unknown sequence and photo indices leave no frame.
      {"first assignment", LibraryPlan(1, {{0, 2}, {0, 0}, {1, 7}, {2, 4}}), 1, {2}, {0}, {0}},
      {"face crop", LibraryPlan(0, {{0, 0, true, 1.4, 0.25, 0.5}}), 1, {3}, {0.5}, {0}},
      {"synthesised", synth, 2, {2, 3}, {0, 0}, {0, 1}},  // the frame of height 0 counts as square
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Album(2, {"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg"});
    p->Spreads()[1]->Slots().push_back(std::make_unique<TPhotoSlot>());
    EXPECT_EQ(MaterializeSpreadFromPlan(p.get(), lib.get(), 1, c.plan, photoIdx, ratios), c.placed);
    const auto& frames = p->Spreads()[1]->Slots();
    ASSERT_EQ(frames.size(), c.photos.size());
    TSynthSlotArr rects;
    ASSERT_TRUE(PlanLayoutRects(c.plan, lib.get(), rects));
    for (size_t k = 0; k < frames.size(); ++k) {
      EXPECT_EQ(frames[k]->PhotoIndex, c.photos[k]) << k;
      EXPECT_EQ(frames[k]->PhotoOffsetY, c.offY[k]) << k;
      const TSynthSlotRec& r = rects[size_t(c.rects[k])];
      EXPECT_EQ(QRectF(frames[k]->X, frames[k]->Y, frames[k]->Width, frames[k]->Height),
                QRectF(r.X, r.Y, r.Width, r.Height));
    }
  }
  auto p = Album(2, {"p0.jpg"});
  const auto& crop = p->Spreads()[0]->Slots();
  EXPECT_EQ(MaterializeSpreadFromPlan(p.get(), lib.get(), 0, LibraryPlan(0, {{0, 0, true, 1.4, 0.25, 0.5}}),
                                      std::vector<int>{0}, {}),
            1);
  EXPECT_EQ(crop[0]->PhotoZoom, 1.4);
  EXPECT_EQ(crop[0]->PhotoOffsetX, 0.25);
  // A portrait photo whose ratio is unknown (beyond the array) is not moved.
  EXPECT_EQ(MaterializeSpreadFromPlan(p.get(), lib.get(), 0, LibraryPlan(0, {{0, 0}}), std::vector<int>{0}, {}), 1);
  EXPECT_EQ(crop[0]->PhotoOffsetY, 0);

  // An unknown spread or template changes nothing.
  p->Spreads()[1]->Slots().push_back(std::make_unique<TPhotoSlot>());
  for (const auto& [spread, plan] : {std::pair{1, LibraryPlan(2, {{0, 0}})}, {1, LibraryPlan(-1, {{0, 0}})},
                                      {2, LibraryPlan(0, {{0, 0}})}, {-1, LibraryPlan(0, {{0, 0}})}}) {
    EXPECT_EQ(MaterializeSpreadFromPlan(p.get(), lib.get(), spread, plan, std::vector<int>{0}, {}), 0);
    EXPECT_EQ(p->Spreads()[1]->Slots().size(), 1u);
  }
}

TEST(AutoLayoutCommit, CommitSortsThePhotosAndFillsEverySpreadFromThePlan) {
  const auto lib = Library();
  auto p = Album(3, {"c.jpg", "a.jpg", "b.jpg", "e.jpg", "d.jpg"});
  FillWithFrames(*p);
  // The sequence, in its editorial order, names photos by path.
  const TEditorialSequence seq = Sequence({"b.jpg", "a.jpg", "e.jpg", "d.jpg", "c.jpg"});
  const TLayoutPlan plan = {LibraryPlan(1, {{0, 0}, {1, 1}, {2, 2}}), LibraryPlan(0, {{0, 3}, {1, 4}})};
  const std::vector<double> ratios(5, 1.5);
  TSlotSelection selection{{1, 0}, 0};
  std::vector<int> cleared;

  EXPECT_EQ(CommitLayoutPlan(p.get(), lib.get(), seq, plan, ratios, KeyOf, selection,
                             [&](int s) { cleared.push_back(s); }),
            5);
  EXPECT_EQ(p->PhotoFiles(), QStringList({"e.jpg", "a.jpg", "d.jpg", "c.jpg", "b.jpg"}));
  EXPECT_EQ(cleared, std::vector<int>({0, 1, 2}));
  EXPECT_TRUE(selection.Slots.empty());
  EXPECT_EQ(selection.Active, -1);
  // Every frame refers to the sorted list; the spread beyond the plan is empty.
  QStringList shown;
  for (int s = 0; s < 2; ++s)
    for (const auto& slot : p->Spreads()[size_t(s)]->Slots()) shown << p->PhotoFiles().at(slot->PhotoIndex);
  EXPECT_EQ(shown, QStringList({"b.jpg", "a.jpg", "e.jpg", "d.jpg", "c.jpg"}));
  EXPECT_TRUE(p->Spreads()[2]->Slots().empty());
}

TEST(AutoLayoutCommit, APhotoListedTwiceIsPlacedByItsFirstEntry) {
  const auto lib = Library();
  auto p = Album(1, {"c.jpg", "a.jpg", "c.jpg", "b.jpg"});
  TSlotSelection selection;
  EXPECT_EQ(CommitLayoutPlan(p.get(), lib.get(), Sequence({"a.jpg", "c.jpg", "b.jpg"}),
                             {LibraryPlan(1, {{0, 0}, {1, 1}, {2, 2}})}, std::vector<double>(3, 1.0), KeyOf,
                             selection, nullptr),
            3);
  ASSERT_EQ(p->PhotoFiles(), QStringList({"a.jpg", "c.jpg", "c.jpg", "b.jpg"}));
  std::vector<int> shown;
  for (const auto& slot : p->Spreads()[0]->Slots()) shown.push_back(slot->PhotoIndex);
  EXPECT_EQ(shown, std::vector<int>({0, 1, 3}));
}

TEST(AutoLayoutCommit, AFailedCommitIsRolledBackCompletely) {
  const auto lib = Library();
  const QStringList photos = {"c.jpg", "a.jpg", "b.jpg", "e.jpg", "d.jpg"};
  const TLayoutPlan full = {LibraryPlan(1, {{0, 0}, {1, 1}, {2, 2}}), LibraryPlan(0, {{0, 3}, {1, 4}})};
  struct Case {
    const char* name;
    QStringList seq;
    TLayoutPlan plan;
    std::string message;
  } cases[] = {
      {"photo not in the list", {"b.jpg", "a.jpg", "gone.jpg", "d.jpg", "c.jpg"}, full,
       "foto da sequência não encontrada no projeto: gone.jpg"},
      {"an assignment beyond the sequence", photos, {full[0], LibraryPlan(0, {{0, 3}, {1, 9}})},
       "commit editorial incompleto: 4 de 5 fotos"},
      {"more spreads planned than the album has", photos,
       {full[0], LibraryPlan(0, {{0, 3}}), LibraryPlan(0, {{0, 4}}), LibraryPlan(0, {{0, 0}})},
       "commit editorial incompleto: 4 de 5 fotos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Album(2, photos);
    FillWithFrames(*p);
    AddTextObject(*p->Spreads()[0], 1);  // above both frames: the plan's three would raise it
    p->SetModified(false);
    TSlotSelection selection{{1, 0}, 0};
    const TLayoutCommitSnapshot snapshot = SnapshotForLayoutCommit(p.get(), selection);
    const TSpreadSlotSnapshotArray before = SnapshotAllSpreadSlots(p.get());

    try {
      CommitLayoutPlan(p.get(), lib.get(), Sequence(c.seq), c.plan, std::vector<double>(5, 0.5), KeyOf,
                       selection, nullptr);
      ADD_FAILURE() << "the commit did not fail";
    } catch (const ELayoutCommit& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_NE(p->PhotoFiles(), photos);  // the commit got as far as the sort
    p->SetModified(true);

    selection = {};
    RollbackLayoutCommit(p.get(), 0, snapshot, selection);
    EXPECT_EQ(p->PhotoFiles(), photos);
    EXPECT_FALSE(p->Modified());
    EXPECT_EQ(selection.Slots, TIntArray({1, 0}));
    EXPECT_EQ(selection.Active, 0);
    const TSpreadSlotSnapshotArray after = SnapshotAllSpreadSlots(p.get());
    ASSERT_EQ(after.size(), before.size());
    for (size_t s = 0; s < before.size(); ++s) {
      ASSERT_EQ(after[s].size(), before[s].size());
      for (size_t k = 0; k < before[s].size(); ++k) EXPECT_TRUE(GeomEqual(after[s][k], before[s][k])) << s << "/" << k;
    }
    EXPECT_EQ(p->Spreads()[0]->Objects()[0]->ZOrder, 1);
  }
}

TEST(AutoLayoutCommit, TitlesStayAboveTheFramesTheLayoutBrings) {
  const auto lib = Library();
  auto p = Album(3, {"c.jpg", "a.jpg", "b.jpg", "e.jpg", "d.jpg"});
  // Spread 0 has no frames yet; spread 1 two, a title above them and a text between them.
  TAlbumSpread& first = *p->Spreads()[0];
  TAlbumSpread& second = *p->Spreads()[1];
  TAlbumSpread& unplanned = *p->Spreads()[2];
  AddTextObject(first, 0);
  AddTextObject(first, 0);
  AddFrame(second, 0, 0, 0.5, 1, 0);
  AddFrame(second, 0.5, 0, 0.5, 1, 1);
  AddTextObject(second, 1);
  AddTextObject(second, 0.5);
  AddTextObject(unplanned, 0);
  TSlotSelection selection;
  const TLayoutPlan plan = {LibraryPlan(0, {{0, 0}, {1, 1}}), LibraryPlan(1, {{0, 2}, {1, 3}, {2, 4}})};
  ASSERT_EQ(CommitLayoutPlan(p.get(), lib.get(), Sequence({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}), plan,
                             std::vector<double>(5, 1.0), KeyOf, selection, nullptr),
            5);
  ASSERT_EQ(first.Slots().size(), 2u);
  ASSERT_EQ(second.Slots().size(), 3u);
  // The titles lie above every new frame, in their list order on equal Z.
  EXPECT_EQ(first.Objects()[0]->ZOrder, 2);
  EXPECT_EQ(first.Objects()[1]->ZOrder, 2);
  EXPECT_EQ(FramesBelowObject(first, 0), 2);
  EXPECT_EQ(FramesBelowObject(second, 0), 3);
  // The text between frames 0 and 1 stays there; a spread left without frames keeps its Z.
  EXPECT_EQ(second.Objects()[1]->ZOrder, 0.5);
  EXPECT_EQ(FramesBelowObject(second, 1), 1);
  EXPECT_EQ(unplanned.Objects()[0]->ZOrder, 0);
}

// A panorama and a portrait laid out on one spread where only a layout of a
// band across the spread over two frames keeps them both (the layout of two
// frames keeps half of the panorama): the planned layout leaves one frame
// without a photo, and the commit lays out the two frames it fills.
TEST(AutoLayoutCommit, AFrameThePlanLeavesEmptyIsNotLaidOut) {
  TTemplateLibrary lib;
  auto band = std::make_unique<TAlbumTemplate>();
  band->AddSlot(0.02, 0.04, 0.96, 0.45);
  band->AddSlot(0.08, 0.51, 0.34, 0.45);
  band->AddSlot(0.58, 0.51, 0.34, 0.45);
  lib.Items.push_back(std::move(band));
  auto pair = std::make_unique<TAlbumTemplate>();
  pair->AddSlot(0.05, 0.1, 0.4, 0.5333);  // 3:2
  pair->AddSlot(0.6, 0.1, 0.3, 0.8);   // 3:4
  lib.Items.push_back(std::move(pair));

  TComposeRequest request;
  request.Seq = Sequence({"a.jpg", "b.jpg"});
  request.PhotoRatios = {3.0, 2.0 / 3.0};
  request.Templates = &lib;
  request.SpreadCount = 1;
  request.SpreadWidthCm = 60;
  request.SpreadHeightCm = 30;
  request.MaxPerSpread = 2;
  const TEditorialLayoutSwitches saved = LayoutSwitches;
  LayoutSwitches.LayoutSynthEnabled = false;
  const TLayoutPlan plan = ComposeLayout(request, nullptr);
  LayoutSwitches = saved;
  ASSERT_EQ(plan.size(), 1u);
  ASSERT_EQ(plan[0].TemplateIndex, 0);

  auto p = Album(1, {"a.jpg", "b.jpg"});
  TSlotSelection selection;
  EXPECT_EQ(CommitLayoutPlan(p.get(), &lib, request.Seq, plan, request.PhotoRatios, KeyOf, selection, nullptr), 2);
  const auto& frames = p->Spreads()[0]->Slots();
  ASSERT_EQ(frames.size(), 2u);
  for (const auto& frame : frames) EXPECT_GE(frame->PhotoIndex, 0);
  EXPECT_EQ(frames[0]->Width, 0.96);  // the panorama keeps the band
  EXPECT_EQ(frames[0]->PhotoIndex, 0);
}
