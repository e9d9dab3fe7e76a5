// The editing session's side states without a window: the guided suggestion
// cycle, the photo drag, the object edit runs, the framing drags and the face
// batch.
#include <gtest/gtest.h>

#include "canvas/UFaceBatch.h"
#include "canvas/UFramingDrags.h"
#include "canvas/UGuidedAltSession.h"
#include "canvas/UObjectEditRuns.h"
#include "canvas/UPhotoDragState.h"
#include "canvas/USpreadEditState.h"
#include "model/UAlbumProject.h"

namespace {

TLayoutPlan Plans(int ACount) { return TLayoutPlan(size_t(ACount)); }

}  // namespace

TEST(GuidedAltSession, ACycleBelongsToItsSpreadAndPhotoSet) {
  TGuidedAltSession cycle;
  EXPECT_TRUE(cycle.NeedsNewCycle(-1, QString()));  // nothing composed yet
  cycle.Start(2, QStringLiteral("a|b"), {4, 5}, {1.5, 0.75}, Plans(3));
  const struct {
    int Spread;
    const char* Fingerprint;
    bool New;
  } cases[] = {{2, "a|b", false}, {3, "a|b", true}, {2, "a|c", true}, {-1, "a|b", true}};
  for (const auto& c : cases)
    EXPECT_EQ(cycle.NeedsNewCycle(c.Spread, QString::fromLatin1(c.Fingerprint)), c.New)
        << c.Spread << ' ' << c.Fingerprint;

  // The winner is on show; requests go round the alternatives.
  EXPECT_EQ(cycle.Index(), 0);
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) shown.push_back(cycle.Next());
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(&cycle.Current(), &cycle.Plans()[1]);
  // A new cycle starts again from its winner.
  cycle.Start(3, QStringLiteral("a|b"), {4, 5}, {1.5, 0.75}, Plans(3));
  EXPECT_EQ(cycle.Next(), 1);

  cycle.Clear();
  EXPECT_EQ(cycle.Spread(), -1);
  EXPECT_TRUE(cycle.NeedsNewCycle(2, QStringLiteral("a|b")));

  // A set with a single layout offers nothing more, on its own spread only.
  cycle.Start(1, QStringLiteral("x"), {0}, {1.0}, Plans(1));
  EXPECT_FALSE(cycle.HasAlternatives());
  EXPECT_TRUE(cycle.SingleLayoutFor(1));
  EXPECT_FALSE(cycle.SingleLayoutFor(0));
  // An empty composition is retried on the next request.
  cycle.Start(1, QStringLiteral("x"), {0}, {1.0}, Plans(0));
  EXPECT_TRUE(cycle.NeedsNewCycle(1, QStringLiteral("x")));
}

TEST(PhotoDragState, TheDraggedPhotoTakesTheSelectionAlongOnlyWhenItIsInIt) {
  const std::vector<int> selection{3, 7, 9};
  const struct {
    int Photo;
    std::vector<int> Set;
  } cases[] = {{7, {3, 7, 9}}, {5, {5}}, {-1, {}}};
  for (const auto& c : cases) {
    TPhotoDragState drag;
    drag.Start(c.Photo, QStringLiteral("f.jpg"), selection);
    EXPECT_EQ(drag.GuidedSet(), c.Set) << c.Photo;
  }
}

TEST(PhotoDragState, ADragNotDroppedOnTheCanvasAppliesAtTheLastValidPoint) {
  const QPoint end(900, 40), valid(120, 80);
  const struct {
    const char* Name;
    bool WithFile, SawCanvas, Dropped, Guided;
    std::optional<QPoint> Expected;
  } cases[] = {
      {"last valid point", true, true, false, false, valid},
      {"guided, last valid point", true, true, false, true, valid},
      {"never on the canvas: the end point", true, false, false, false, end},
      {"guided, never on the canvas: nothing", true, false, false, true, std::nullopt},
      {"already dropped", true, true, true, false, std::nullopt},
      {"no file", false, true, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    TPhotoDragState drag;
    drag.Start(c.WithFile ? 1 : -1, c.WithFile ? QStringLiteral("f.jpg") : QString(), {});
    if (c.SawCanvas) drag.NoteValidPoint(valid);
    if (c.Dropped) drag.NoteDrop(true);
    EXPECT_EQ(drag.PendingDropAt(end, c.Guided), c.Expected) << c.Name;
  }

  // A new drag forgets the last one's point and outcome; the end keeps the set.
  TPhotoDragState drag;
  drag.Start(1, QStringLiteral("f.jpg"), {});
  drag.NoteValidPoint(valid);
  drag.NoteDrop(true);
  drag.Start(2, QStringLiteral("g.jpg"), {});
  EXPECT_FALSE(drag.DropCompleted());
  EXPECT_EQ(drag.PendingDropAt(end, false), end);
  drag.End();
  EXPECT_FALSE(drag.Active());
  EXPECT_EQ(drag.GuidedSet(), (std::vector<int>{2}));
  EXPECT_EQ(drag.PendingDropAt(end, false), std::nullopt);
}

TEST(ObjectEditRuns, EachRunOpensAndClosesOnce) {
  TObjectEditRuns runs;
  EXPECT_TRUE(runs.Open(oerText));
  EXPECT_FALSE(runs.Open(oerText));  // later changes of the run
  EXPECT_FALSE(runs.IsOpen(oerFx));  // the runs are apart
  EXPECT_TRUE(runs.Open(oerFx));
  EXPECT_TRUE(runs.Close(oerText));
  EXPECT_FALSE(runs.Close(oerText));  // its step is due once
  EXPECT_TRUE(runs.IsOpen(oerFx));
  EXPECT_TRUE(runs.Close(oerFx));
  EXPECT_FALSE(runs.IsOpen(oerFx));
}

TEST(FramingDrags, BackgroundRunAndTheWindowsFrame) {
  TFramingDrags drags;
  EXPECT_FALSE(drags.BgRunOn(-1));  // no run open is no run on any spread
  TSpreadBgSnapshot before;
  before.ImageZoom = 1.4;
  drags.OpenBgRun(1, before);
  EXPECT_TRUE(drags.BgRunOn(1));
  EXPECT_FALSE(drags.BgRunOn(0));
  EXPECT_DOUBLE_EQ(drags.BgBefore().ImageZoom, 1.4);
  EXPECT_EQ(drags.CloseBgRun(), 1);
  EXPECT_EQ(drags.CloseBgRun(), -1);

  TAlbumProject project;
  project.Spreads().clear();
  for (int frames : {2, 0}) {
    auto spread = std::make_unique<TAlbumSpread>();
    for (int i = 0; i < frames; ++i) spread->Slots().push_back(std::make_unique<TPhotoSlot>());
    project.Spreads().push_back(std::move(spread));
  }
  TSpreadEditState state;
  const struct {
    int Spread, Slot;
    bool Valid;
  } cases[] = {{0, 1, true}, {0, 2, false}, {0, -1, false}, {1, 0, false}, {2, 0, false}};
  for (const auto& c : cases) {
    state.CurrentSpread = c.Spread;
    drags.SetSlot(c.Slot);
    EXPECT_EQ(drags.SlotValid(&project, state), c.Valid) << c.Spread << ' ' << c.Slot;
  }
  EXPECT_FALSE(drags.SlotValid(nullptr, state));
}

TEST(FaceBatch, AResultCountsForEveryEntryWaitingOnItsFile) {
  TFaceBatch batch;
  batch.Begin(4);
  batch.NoteKnown(2);
  batch.Wait(QStringLiteral("/f/a.png"));
  batch.Wait(QStringLiteral("/f/a.png"));  // the same file under another entry
  batch.Wait(QStringLiteral("/f/b.png"));
  EXPECT_TRUE(batch.Waits(QStringLiteral("/f/a.png")));
  EXPECT_FALSE(batch.NoteResult(QStringLiteral("/f/c.png"), true, 9));  // no entry waits on it
  EXPECT_TRUE(batch.NoteResult(QStringLiteral("/f/a.png"), true, 1));
  EXPECT_FALSE(batch.Finished());
  EXPECT_FALSE(batch.NoteResult(QStringLiteral("/f/a.png"), true, 1));  // late: not counted
  EXPECT_TRUE(batch.NoteResult(QStringLiteral("/f/b.png"), false, 0));
  EXPECT_TRUE(batch.Finished());
  EXPECT_EQ(batch.Done, 4);
  EXPECT_EQ(batch.Faces, 4);
  EXPECT_EQ(batch.Failed, 1);
  EXPECT_FALSE(batch.AllFailed());

  batch.Begin(2);  // a new batch starts from nothing
  EXPECT_EQ(batch.Done + batch.Faces + batch.Failed, 0);
  EXPECT_FALSE(batch.Waits(QStringLiteral("/f/a.png")));
  batch.NoteFailed();
  batch.NoteFailed();
  EXPECT_TRUE(batch.AllFailed());
}
