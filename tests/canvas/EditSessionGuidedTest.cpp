// The session's pages and guided-mode commands without a window: spreads
// added, removed, moved and marked with their history and refresh, and the
// guided recompositions, refusals and moves with their steps and messages.
#include <gtest/gtest.h>

#include <QImage>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <tuple>

#include "canvas/UEditSession.h"
#include "canvas/UGuidedSpread.h"
#include "layout/ComposeFixture.h"
#include "support/SpreadFrames.h"
#include "support/TestEnv.h"

namespace {

// A session over four spreads; spread s holds one frame showing photo s.
struct TPagesSession {
  // The session under test; each test builds its own helper, so history and project never carry
  // over.
  TEditSession S;
  // There are no photo files, only photo indices. Order() only reads those indices.
  TPagesSession() {
    auto p = std::make_unique<TAlbumProject>();
    p->SetSpreadCount(4);
    for (int s = 0; s < 4; ++s) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->PhotoIndex = s;
      p->Spreads()[size_t(s)]->Slots().push_back(std::move(slot));
    }
    // The flag is cleared before the project is handed over, so Modified checks see only the
    // tested command.
    p->SetModified(false);
    S.SetProject(std::move(p));
  }
  TAlbumProject& Project() { return *S.Project(); }
  // Each spread's photo in list order (-1 for a blank spread).
  TIntArray Order() {
    TIntArray order;
    for (const auto& spread : Project().Spreads())
      order.push_back(spread->Slots().empty() ? -1 : spread->Slots()[0]->PhotoIndex);
    return order;
  }
  // Current spread, selection, active frame and swap source are all set, so a test can show that a
  // command clears each of them.
  void Select(int ASpread, int ASlot) {
    S.Edit().CurrentSpread = ASpread;
    S.Edit().SelectedSlots = {ASlot};
    S.Edit().SelectedSlotIndex = ASlot;
    S.Edit().SwapSourceSlot = ASlot;
  }
};

}  // namespace

// Adding after spread 1 puts a blank spread at 2 and shows it. Removing spread 1 shows the spread
// that takes its place. Either change becomes the only step in the history, and undo and redo move
// between the two lists.
TEST(EditSessionPages, AddingOrRemovingASpreadIsTheHistorysOnlyStepAndUndoPutsTheListBack) {
  const struct {
    const char* name;
    bool add;
    TIntArray order;  // after the command
    int current;
    bool proxies;
  } cases[] = {
      {"add after the current spread", true, {0, 1, -1, 2, 3}, 2, false},
      {"remove the current spread", false, {0, 2, 3}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPagesSession t;
    t.Select(1, 0);
    // The cover view is turned on so that the command can be shown to leave it.
    t.S.Edit().ViewingCover = true;
    // An earlier step goes: the list change cannot be paired with it.
    t.S.CommitLayoutStep(t.S.BeginLayoutStep(3));
    // The stack holds the earlier step before the command runs.
    ASSERT_EQ(t.S.Undo().UndoStack().size(), 1u);

    const TEditRefresh r = c.add ? t.S.AddPage() : t.S.RemovePage(1);
    EXPECT_EQ(t.Order(), c.order);
    EXPECT_EQ(t.S.Edit().CurrentSpread, c.current);
    EXPECT_FALSE(t.S.Edit().ViewingCover);
    EXPECT_TRUE(t.S.Edit().SelectedSlots.empty());
    EXPECT_EQ(t.S.Edit().SelectedSlotIndex, -1);
    EXPECT_EQ(t.S.Edit().SwapSourceSlot, -1);
    EXPECT_TRUE(t.Project().Modified());
    EXPECT_TRUE(r.Pages && r.Templates && r.Usage && r.Inspector && r.Canvas);
    EXPECT_EQ(r.PagesProxies, c.proxies);
    EXPECT_EQ(r.Spread, -1) << "no thumbnail of a spread kept in the list is dropped";
    // Still one step, but it is the list change; the earlier layout step is gone.
    ASSERT_EQ(t.S.Undo().UndoStack().size(), 1u);

    TUndoRestoreRefresh restored;
    // Undo brings back the four spreads, and redo (false) applies the change again.
    ASSERT_TRUE(t.S.UndoRedo(true, restored));
    EXPECT_EQ(t.Order(), (TIntArray{0, 1, 2, 3}));
    ASSERT_TRUE(t.S.UndoRedo(false, restored));
    EXPECT_EQ(t.Order(), c.order);
  }
}

// Every refusal leaves the order, the one layout step and the clean Modified flag untouched.
TEST(EditSessionPages, RemovingTheOnlyOrAMissingSpreadAndAnInvalidMoveChangeNothing) {
  TPagesSession t;
  const struct {
    const char* name;
    std::function<TEditRefresh()> command;
  } refusals[] = {
      {"remove before the list", [&] { return t.S.RemovePage(-1); }},
      {"remove after the list", [&] { return t.S.RemovePage(4); }},
      {"move onto itself", [&] { return t.S.CompletePageReorder(2, 2); }},
      {"move outside the list", [&] { return t.S.CompletePageReorder(0, 4); }},
  };
  // An existing step lets the checks below show that a refusal does not empty the history.
  t.S.CommitLayoutStep(t.S.BeginLayoutStep(0));
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    const TEditRefresh r = c.command();
    EXPECT_FALSE(r.Pages || r.Canvas || r.Inspector);
    EXPECT_EQ(t.Order(), (TIntArray{0, 1, 2, 3}));
    EXPECT_EQ(t.S.Undo().UndoStack().size(), 1u);
    EXPECT_FALSE(t.Project().Modified());
  }
  // The last spread of an album stays.
  for (int i = 0; i < 3; ++i) t.S.RemovePage(0);
  ASSERT_EQ(t.Order(), TIntArray{3});
  const size_t steps = t.S.Undo().UndoStack().size();
  // Removing the last spread is refused, and the step count does not grow.
  EXPECT_FALSE(t.S.RemovePage(0).Pages);
  EXPECT_EQ(t.Order(), TIntArray{3});
  EXPECT_EQ(t.S.Undo().UndoStack().size(), steps);
}

// Moving spread 0 to index 2 gives {1, 2, 0, 3}. The view follows the moved spread to index 2
// rather than staying on 3, and the history is emptied.
TEST(EditSessionPages, AReorderShowsTheMovedSpreadAndEmptiesTheHistory) {
  TPagesSession t;
  t.Select(3, 0);
  t.S.CommitLayoutStep(t.S.BeginLayoutStep(3));
  const TEditRefresh r = t.S.CompletePageReorder(0, 2);
  EXPECT_EQ(t.Order(), (TIntArray{1, 2, 0, 3}));
  EXPECT_EQ(t.S.Edit().CurrentSpread, 2);
  EXPECT_TRUE(t.S.Edit().SelectedSlots.empty());
  EXPECT_TRUE(t.S.Undo().UndoStack().empty());
  EXPECT_TRUE(t.Project().Modified());
  EXPECT_TRUE(r.Pages && r.PagesProxies && r.Inspector);
  // The template list is not refreshed for a reorder.
  EXPECT_FALSE(r.Templates);
}

// Statuses 0, 1 and 2 are none, ready and in review. Only a real change marks the project and
// names the spread's card. The inspector refreshes only for the shown spread 1, and no status
// change is undoable.
TEST(EditSessionPages, AStatusChangeMarksTheCardAndTheProjectOnlyWhenItChangesSomething) {
  const struct {
    const char* name;
    int spread, from, to;
    bool changed;
  } cases[] = {
      {"none to ready, the current spread", 1, 0, 1, true},
      {"ready to in review, another spread", 2, 1, 2, true},
      {"in review to none", 2, 2, 0, true},
      {"ready again", 1, 1, 1, false},
      {"outside the list", 7, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPagesSession t;
    t.Select(1, 0);
    // The starting status is set first for spreads in range, and then the Modified flag is cleared
    // so only the change under test counts.
    if (c.spread < 4) t.S.SetSpreadStatus(c.spread, c.from);
    t.Project().SetModified(false);
    const TEditRefresh r = t.S.SetSpreadStatus(c.spread, c.to);
    EXPECT_EQ(t.Project().Modified(), c.changed);
    EXPECT_EQ(r.StatusMark, c.changed ? c.spread : -1);
    EXPECT_EQ(r.Inspector, c.changed && c.spread == 1);
    EXPECT_FALSE(r.Canvas);
    EXPECT_TRUE(t.S.Undo().UndoStack().empty()) << "no undo step";
    if (c.spread < 4) {
      const TAlbumSpread& spread = *t.Project().Spreads()[size_t(c.spread)];
      EXPECT_EQ(TEditSession::SpreadStatus(spread), c.to);
      // Only status 1, ready, makes a spread not editable.
      EXPECT_EQ(t.S.CanEditSpread(c.spread), c.to != 1);
    }
  }
}

namespace {

// A session in guided mode over three 60 x 30 cm spreads with the column
// layouts of one to four frames; spread 0 shows photos 0 and 1, spread 1
// photo 2. The photo files do not exist: every photo counts as square.
struct TGuidedSession {
  TEditSession S;
  TGuidedSession() {
    auto p = std::make_unique<TAlbumProject>();
    p->SetSpreadCount(3);
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    for (int i = 0; i < 6; ++i) p->PhotoFiles() << QStringLiteral("/nao/existe/F%1.jpg").arg(i);
    S.SetProject(std::move(p));
    // The layouts are added before guided mode is turned on and before the first recomposition,
    // which needs them.
    AddColumnLayouts(S.Templates());
    S.Edit().GuidedMode = true;
    // The two recompositions run in the constructor; EXPECT rather than ASSERT lets construction
    // finish even if one fails.
    EXPECT_TRUE(S.RecomposeGuidedSpread(0, {0, 1}).Done);
    EXPECT_TRUE(S.RecomposeGuidedSpread(1, {2}).Done);
    S.Edit().CurrentSpread = 0;
    S.Edit().SelectedSlots = {0};
    S.Edit().SelectedSlotIndex = 0;
    // A step the commands that change nothing keep, alone in the history.
    S.DiscardUndoHistory();
    S.CommitLayoutStep(S.BeginLayoutStep(2));
  }
  // The index is not checked; callers pass 0 to 2.
  TAlbumSpread& Spread(int AIndex) { return *S.Project()->Spreads()[size_t(AIndex)]; }
  TSpreadSlotSnapshotArray Frames() const { return S.SnapshotAllSpreadSlots(); }
};

// A recomposition may place photos in any frame order, so photo sets are compared sorted.
TIntArray Sorted(TIntArray APhotos) {
  std::sort(APhotos.begin(), APhotos.end());
  return APhotos;
}

}  // namespace

// Spread 0 is shown and selected. Marking it, or spread 1 as a move target, ready makes each
// guided command refuse silently with a protected flag, keep frames, history and selection, and
// leave suggestions available only when spread 0 itself is not ready.
TEST(EditSessionGuided, EveryGuidedCommandRefusesASpreadMarkedReadyAndChangesNothing) {
  const struct {
    const char* name;
    int ready;
    std::function<TEditSession::TGuidedResult(TEditSession&)> command;
  } cases[] = {
      {"recompose", 0, [](TEditSession& s) { return s.RecomposeGuidedSpread(0, {0, 1, 3}); }},
      {"empty the spread", 0, [](TEditSession& s) { return s.RecomposeGuidedSpread(0, {}); }},
      {"fill a page", 0, [](TEditSession& s) { return s.FillPage(true); }},
      {"move from a ready spread", 0, [](TEditSession& s) { return s.GuidedMovePhoto(0, 1, 0, 0); }},
      {"move to a ready spread", 1, [](TEditSession& s) { return s.GuidedMovePhoto(0, 1, 0, 0); }},
      {"new suggestion", 0, [](TEditSession& s) { return s.GuidedNewSuggestion(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGuidedSession g;
    g.Spread(c.ready).Ready = true;
    const TSpreadSlotSnapshotArray before = g.Frames();
    const TEditSession::TGuidedResult r = c.command(g.S);
    EXPECT_TRUE(r.Refresh.SpreadProtected);
    EXPECT_FALSE(r.Done);
    // A refusal for a ready spread carries no message of any kind.
    EXPECT_TRUE(r.Warning.isEmpty() && r.Info.isEmpty() && r.Status.isEmpty());
    EXPECT_TRUE(SameFrames(g.Frames(), before));
    EXPECT_EQ(g.S.Undo().UndoStack().size(), 1u);
    EXPECT_EQ(g.S.Edit().SelectedSlotIndex, 0);
    // A new suggestion is offered only when the shown spread 0 is not the ready one.
    EXPECT_EQ(g.S.GuidedSuggestAvailable(), c.ready != 0);
  }
}

// Each case expects a specific warning, info or status text, or none. The frames and the one-step
// history stay as the constructor left them.
TEST(EditSessionGuided, ARefusedCommandSaysWhyAndChangesNothing) {
  using TSetup = std::function<void(TGuidedSession&)>;
  const struct {
    const char* name;
    TSetup setup;
    std::function<TEditSession::TGuidedResult(TEditSession&)> command;
    QString warning, info, status;
  } cases[] = {
      {"fill outside guided mode", [](TGuidedSession& g) { g.S.Edit().GuidedMode = false; },
       [](TEditSession& s) { return s.FillPage(false); }, {},
       QStringLiteral("Ative a Montagem Guiada para usar \"Preencher página\"."), {}},
      {"fill with an empty frame", [](TGuidedSession& g) { g.Spread(0).Slots()[0]->PhotoIndex = -1; },
       [](TEditSession& s) { return s.FillPage(false); }, {}, QStringLiteral("Selecione um quadro com foto."), {}},
      {"seventeen photos", {}, [](TEditSession& s) { return s.RecomposeGuidedSpread(0, TIntArray(17, 0)); },
       QStringLiteral("17 fotos não cabem numa única lâmina. Nada foi alterado."), {}, {}},
      {"no layouts, silently", [](TGuidedSession& g) { g.S.Templates().Items.clear(); },
       [](TEditSession& s) { return s.RecomposeGuidedSpread(0, {0, 1, 2}); }, {}, {}, {}},
      {"a suggestion for a spread without photos", [](TGuidedSession& g) { g.S.Edit().CurrentSpread = 2; },
       [](TEditSession& s) { return s.GuidedNewSuggestion(); }, {}, {},
       QStringLiteral("Nova sugestão: a lâmina não tem fotos")},
      {"a move onto the same spread", {}, [](TEditSession& s) { return s.GuidedMovePhoto(0, 0, 0, 0); }, {}, {}, {}},
  };
  // Each case gets a new session, so one case's setup never leaks into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TGuidedSession g;
    // Cases with no setup leave the std::function empty, which tests false here.
    if (c.setup) c.setup(g);
    const TSpreadSlotSnapshotArray before = g.Frames();
    const TEditSession::TGuidedResult r = c.command(g.S);
    EXPECT_FALSE(r.Done);
    EXPECT_FALSE(r.Refresh.Canvas || r.Refresh.SpreadProtected);
    EXPECT_EQ(r.Warning, c.warning);
    EXPECT_EQ(r.Info, c.info);
    EXPECT_EQ(r.Status, c.status);
    EXPECT_TRUE(SameFrames(g.Frames(), before));
    EXPECT_EQ(g.S.Undo().UndoStack().size(), 1u);
  }
}

// Each recomposition, an emptied spread too, is one step after the earlier
// ones, and undo walks back through all of them.
TEST(EditSessionGuided, ARecompositionAndAnEmptiedSpreadAreEachOneStepAfterTheEarlierOnes) {
  TGuidedSession g;
  const TSpreadSlotSnapshotArray two = g.Frames();
  // This adds photo 3 to spread 0, which held photos 0 and 1.
  TEditSession::TGuidedResult r = g.S.RecomposeGuidedSpread(0, {0, 1, 3});
  ASSERT_TRUE(r.Done);
  EXPECT_EQ(Sorted(g.S.CurrentSpreadPhotoIndices()), (TIntArray{0, 1, 3}));
  EXPECT_EQ(r.Status, QStringLiteral("PÁGINAS  •  montagem guiada: 3 fotos diagramadas"));
  // The new step sits on top of the constructor's layout step.
  ASSERT_EQ(g.S.Undo().UndoStack().size(), 2u);
  EXPECT_EQ(g.S.Undo().UndoStack().back()->Kind, uskPasteLamina);
  // The recomposition clears the active frame, and suggestions stay available.
  EXPECT_EQ(g.S.Edit().SelectedSlotIndex, -1);
  EXPECT_TRUE(r.SuggestAvailability);
  EXPECT_EQ(r.Refresh.Spread, 0);
  EXPECT_TRUE(r.Refresh.TemplateMatch && r.Refresh.Proxies && r.Refresh.Usage && r.Refresh.Inspector);

  const TSpreadSlotSnapshotArray three = g.Frames();
  // An empty photo list clears the spread and is recorded as a delete step.
  r = g.S.RecomposeGuidedSpread(0, {});
  ASSERT_TRUE(r.Done);
  EXPECT_TRUE(g.Spread(0).Slots().empty());
  EXPECT_EQ(r.Status, QStringLiteral("Montagem guiada: lâmina vazia"));
  ASSERT_EQ(g.S.Undo().UndoStack().size(), 3u);
  EXPECT_EQ(g.S.Undo().UndoStack().back()->Kind, uskDelete);
  TUndoRestoreRefresh restored;
  // Undo brings back the three-photo spread.
  ASSERT_TRUE(g.S.UndoRedo(true, restored));
  EXPECT_TRUE(SameFrames(g.Frames(), three));

  // Another spread emptied.
  r = g.S.RecomposeGuidedSpread(1, {});
  ASSERT_TRUE(r.Done);
  // The template match is refreshed only for the shown spread 0.
  EXPECT_FALSE(r.Refresh.TemplateMatch) << "not the spread on show";
  EXPECT_TRUE(g.Spread(1).Slots().empty());
  ASSERT_EQ(g.S.Undo().UndoStack().size(), 3u);
  ASSERT_TRUE(g.S.UndoRedo(true, restored));
  EXPECT_TRUE(SameFrames(g.Frames(), three));
  // A second undo takes back the three-photo recomposition as well.
  ASSERT_TRUE(g.S.UndoRedo(true, restored));
  EXPECT_TRUE(SameFrames(g.Frames(), two));
  EXPECT_EQ(g.S.Undo().UndoStack().size(), 1u) << "the step before stays";
}

TEST(EditSessionGuided, ATitleAboveTheFramesStaysAboveARecomposition) {
  TGuidedSession g;
  // The second argument places each text object relative to the frames' stacking order, as the two
  // trailing remarks say.
  AddTextObject(g.Spread(0), 1);    // above both frames
  AddTextObject(g.Spread(0), 0.5);  // between them
  ASSERT_TRUE(g.S.RecomposeGuidedSpread(0, {0, 1, 3, 4}).Done);
  ASSERT_EQ(g.Spread(0).Slots().size(), 4u);
  // After four frames are laid, object 0 is still above all of them, while object 1 stays just
  // above the first frame.
  EXPECT_EQ(FramesBelowObject(g.Spread(0), 0), 4);
  EXPECT_EQ(FramesBelowObject(g.Spread(0), 1), 1);
}

TEST(EditSessionGuided, AMovedPhotoIsOneStepOverBothSpreadsThatUndoTakesBack) {
  TGuidedSession g;
  // The photo's rotation is set so that it can be shown to move with the photo.
  g.Spread(0).Slots()[1]->PhotoRotationDeg = 90;
  // Which of photos 0 and 1 is in frame 1 depends on the recomposition, so the test reads it
  // instead of assuming it.
  const int moved = g.Spread(0).Slots()[1]->PhotoIndex;
  const TSpreadSlotSnapshotArray before = g.Frames();
  const TEditSession::TGuidedResult r = g.S.GuidedMovePhoto(0, 1, 1, moved);
  ASSERT_TRUE(r.Done);
  // The message numbers spreads from 1: spread 0 is "lâmina 1".
  EXPECT_EQ(r.Status, QStringLiteral("PÁGINAS  •  foto movida da lâmina 1 para a 2"));
  EXPECT_EQ(r.Refresh.Spread, 1);
  EXPECT_TRUE(r.Refresh.Proxies) << "the window shows the target spread";
  // Spread 0 keeps the other of photos 0 and 1, which is 1 - moved.
  EXPECT_EQ(CurrentSpreadPhotoIndices(g.S.Project(), 0), TIntArray{1 - moved});
  EXPECT_EQ(Sorted(CurrentSpreadPhotoIndices(g.S.Project(), 1)), Sorted({2, moved}));
  // The moved photo brings its 90-degree turn to spread 1; spread 1's own photo 2 stays at 0.
  for (const auto& slot : g.Spread(1).Slots()) EXPECT_EQ(slot->PhotoRotationDeg, slot->PhotoIndex == moved ? 90 : 0);
  ASSERT_EQ(g.S.Undo().UndoStack().size(), 2u) << "after the step before";
  // The move over both spreads is a single step of its own kind, undone at once.
  EXPECT_EQ(g.S.Undo().UndoStack().back()->Kind, uskGuidedLocalMove);
  TUndoRestoreRefresh restored;
  ASSERT_TRUE(g.S.UndoRedo(true, restored));
  EXPECT_TRUE(SameFrames(g.Frames(), before));
}

// A template click's model part: the photos keep their order and straighten
// angles, a pair with a face-safe framing takes it, the selection goes and
// one layout step is recorded.
TEST(EditSessionTemplates, ATemplateKeepsThePhotosWithTheirAnglesAndTakesTheFaceFraming) {
  // Spread 1 gets a second frame with photo 2, and the first frame gets a straighten angle.
  // Applying the two-slot template must keep both and the angle.
  TPagesSession t;
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = tpl->Name = QStringLiteral("duas");
  tpl->AddSlot(0.05, 0.05, 0.4, 0.9);
  tpl->AddSlot(0.55, 0.05, 0.4, 0.9);
  t.S.Templates().Items.push_back(std::move(tpl));
  auto& frames = t.Project().Spreads()[1]->Slots();
  frames[0]->PhotoStraightenDeg = 3.5;
  frames.push_back(std::make_unique<TPhotoSlot>());
  frames.back()->PhotoIndex = 2;
  t.Select(1, 1);

  TIntArray photos;
  std::vector<double> angles;
  // Photos and straighten angles are read in frame order: frame 0's photo 1 with 3.5, then the
  // added frame's photo 2 with 0.
  t.S.CurrentSpreadPhotos(photos, angles);
  EXPECT_EQ(photos, (TIntArray{1, 2}));
  EXPECT_EQ(angles, (std::vector<double>{3.5, 0}));
  // Default crops mean no face framing. Only pair 1 gets framing: zoom 1.5 and offsets 0.2 and
  // -0.1.
  std::vector<TPairCrop> crops(2);
  crops[1] = {true, 1.5, 0.2, -0.1};
  // Template index 0 is the one just pushed, the only item in the list.
  const TEditRefresh r = t.S.ApplyTemplateKeepingPhotos(0, photos, angles, crops);

  EXPECT_EQ(r.Spread, 1);
  EXPECT_TRUE(r.TemplateMatch && r.Usage && r.Proxies && r.Inspector);
  ASSERT_EQ(frames.size(), 2u);
  // The frame geometry comes from the template's second slot, at x 0.55.
  EXPECT_DOUBLE_EQ(frames[1]->X, 0.55);
  EXPECT_EQ(frames[0]->PhotoIndex, 1);
  EXPECT_DOUBLE_EQ(frames[0]->PhotoStraightenDeg, 3.5);
  EXPECT_DOUBLE_EQ(frames[0]->PhotoZoom, 1.0) << "no face framing for this pair";
  EXPECT_EQ(frames[1]->PhotoIndex, 2);
  EXPECT_EQ(std::tie(frames[1]->PhotoZoom, frames[1]->PhotoOffsetX, frames[1]->PhotoOffsetY),
            std::make_tuple(1.5, 0.2, -0.1));
  EXPECT_TRUE(t.S.Edit().SelectedSlots.empty());
  EXPECT_EQ(t.S.Edit().SelectedSlotIndex, -1);
  // This is the only step, because TPagesSession starts with an empty history.
  ASSERT_EQ(t.S.Undo().UndoStack().size(), 1u);
  EXPECT_EQ(t.S.Undo().UndoStack()[0]->Kind, uskPasteLamina);
}

// "Nova sugestão" weighs the faces an earlier analysis found: of three
// landscapes, one a group with people at both ends, the layout of 1.3 frames
// fits the photos better than the one of 1.85 frames but cuts a person off,
// so the second suggestion is the 1.85 layout once the group's faces are
// known. Faces of a photo turned in its frame, or not known, weigh nothing.
TEST(EditSessionGuided, ANewSuggestionKeepsTheFacesAnAnalysisFound) {
  using namespace compose_fixture;
  // The global switches are saved, and the scope guard puts them back even when an ASSERT leaves
  // the test early.
  const TEditorialLayoutSwitches saved = LayoutSwitches;
  const auto restore = qScopeGuard([&] { LayoutSwitches = saved; });
  // Layout synthesis is turned off so that only the library's three layouts compete.
  LayoutSwitches.LayoutSynthEnabled = false;
  TestEnv env;
  // A 300 x 200 image, aspect 1.5, is saved three times as the album's photos.
  QImage landscape(300, 200, QImage::Format_RGB32);
  landscape.fill(Qt::gray);
  QStringList files;
  for (int i = 0; i < 3; ++i) {
    files.append(env.Path(QStringLiteral("paisagem%1.jpg").arg(i)));
    ASSERT_TRUE(landscape.save(files.back()));
  }
  // Each layout is a row of three frames of one aspect.
  const auto row = [](double aspect) { return RowOfFrames({aspect, aspect, aspect}); };
  const TPhotoFaceInfo group = GroupAtBothEnds();

  const struct {
    const char* name;
    bool known;
    int turn;              // of the group's frame before the suggestion
    double secondAspect;   // of the frames the suggestion lays, in cm
  } cases[] = {
      {"the group's faces known", true, 0, 1.85},
      {"no face known", false, 0, 1.3},
      {"the group turned in its frame", true, 180, 1.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEditSession s;
    auto project = std::make_unique<TAlbumProject>();
    project->SetSpreadWidthCm(kSpreadW);
    project->SetSpreadHeightCm(kSpreadH);
    project->SetSpreadCount(1);
    project->PhotoFiles() = files;
    s.SetProject(std::move(project));
    // The library holds rows of aspect 1.5, 1.3 and 1.85; the checks below expect the second
    // suggestion to pick between 1.3 and 1.85.
    const auto library = MakeLibrary({row(1.5), row(1.3), row(1.85)});
    for (auto& tpl : library->Items) s.Templates().Items.push_back(std::move(tpl));
    s.Edit().GuidedMode = true;
    s.Edit().CurrentSpread = 0;
    ASSERT_TRUE(s.RecomposeGuidedSpread(0, {0, 1, 2}).Done);
    auto& frames = s.Project()->Spreads()[0]->Slots();
    // The turn is applied to the frame showing photo 0, the group, so 180 shows that faces of a
    // turned photo are ignored.
    for (auto& frame : frames)
      if (frame->PhotoIndex == 0) frame->PhotoRotationDeg = c.turn;
    // Faces are remembered for the group's file only, and only when the case calls for them.
    if (c.known) s.KnownFaces().Remember(files[0], group);

    ASSERT_TRUE(s.GuidedNewSuggestion().Done);
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& frame : frames)
      EXPECT_NEAR(frame->Width * kSpreadW / (frame->Height * kSpreadH), c.secondAspect, 0.01);
    // This runs inside the loop, before the scope guard restores anything, so the session itself
    // must have switched face-aware assignment off again.
    EXPECT_FALSE(LayoutSwitches.FaceAwareAssignmentEnabled) << "the switch is put back";
  }
}
