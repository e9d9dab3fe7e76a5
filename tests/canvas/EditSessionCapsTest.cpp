// Every command that adds spreads, frames or objects, at the limits the
// project file is read with: it refuses with the message that names the
// limit and leaves the album, the selection and the history as they were.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "canvas/UAutoLayoutCommit.h"
#include "canvas/UEditSession.h"
#include "canvas/ULaminaSettings.h"
#include "model/UProjectCaps.h"
#include "support/SpreadFrames.h"
#include "support/TestFiles.h"

namespace {

enum TAtLimit { alSpreadFrames, alSpreadObjects, alSpreads, alAlbum };

// An album at one limit: spread 0 shows photos 0 and 1 in two frames (500
// frames with alSpreadFrames) under a title, and holds 500 objects with
// alSpreadObjects;
// alSpreads makes 1,000 spreads, alAlbum adds spreads of objects up to
// 100,000 frames and objects in all. The library has column layouts of one to
// four frames and, last, one of 501 frames. Frame 0 and photo 2 are selected;
// the history holds one step.
struct TCapSession {
  TEditSession S;
  static constexpr int BigTemplate = 4;

  explicit TCapSession(TAtLimit ALimit) {
    auto p = std::make_unique<TAlbumProject>();
    p->SetSpreadCount(ALimit == alSpreads ? kMaxSpreads : 3);
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    for (int i = 0; i < 6; ++i) p->PhotoFiles() << QStringLiteral("/nao/existe/F%1.jpg").arg(i);
    TAlbumSpread& first = *p->Spreads()[0];
    AddFrame(first, 0.05, 0.05, 0.4, 0.9, 0);
    AddFrame(first, 0.55, 0.05, 0.4, 0.9, 1);
    AddTextObject(first, 1);
    if (ALimit == alSpreadFrames)
      while (first.Slots().size() < size_t(kMaxSlotsPerSpread)) AddFrame(first, 0.1, 0.1, 0.1, 0.1);
    if (ALimit == alSpreadObjects)
      while (first.Objects().size() < size_t(kMaxObjectsPerSpread))
        first.Objects().push_back(std::make_unique<TSpreadObject>());
    if (ALimit == alAlbum)
      for (qint64 left = kMaxFramesAndObjects - AlbumFramesAndObjects(*p); left > 0;) {
        p->Spreads().push_back(std::make_unique<TAlbumSpread>());
        for (int n = 0; n < kMaxObjectsPerSpread && left > 0; ++n, --left)
          p->Spreads().back()->Objects().push_back(std::make_unique<TSpreadObject>());
        p->SetSpreadCount(int(p->Spreads().size()));
      }
    S.SetProject(std::move(p));
    for (int n = 1; n <= 4; ++n) AddColumns(n);
    AddColumns(kMaxSlotsPerSpread + 1);
    S.Edit().CurrentSpread = 0;
    S.Edit().SelectedSlots = {0};
    S.Edit().SelectedSlotIndex = 0;
    S.Edit().SelectedPhotoIndex = 2;
    S.CommitLayoutStep(S.BeginLayoutStep(2));
    S.Project()->SetModified(false);
  }
  void AddColumns(int ACount) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Id = tpl->Name = QStringLiteral("colunas %1").arg(ACount);
    for (int c = 0; c < ACount; ++c) tpl->AddSlot(0.05 + c * 0.9 / ACount, 0.05, 0.9 / ACount * 0.95, 0.9);
    S.Templates().Items.push_back(std::move(tpl));
  }
  // Everything a refused command must leave as it was.
  struct TState {
    TSpreadSlotSnapshotArray Frames;
    std::vector<TObjectZArray> ObjectZ;  // every spread's objects' order
    QStringList Photos;
    size_t UndoSteps = 0, RedoSteps = 0;
    TIntArray Selection;
    bool Modified = false;
    bool operator==(const TState& B) const {
      return SameFrames(Frames, B.Frames) && ObjectZ == B.ObjectZ && Photos == B.Photos &&
             UndoSteps == B.UndoSteps && RedoSteps == B.RedoSteps && Selection == B.Selection &&
             Modified == B.Modified;
    }
  };
  TState State() const {
    TState state{S.SnapshotAllSpreadSlots(), {}, S.Project()->PhotoFiles(), S.Undo().UndoStack().size(),
                 S.Undo().RedoStack().size(), S.Edit().SelectedSlots, S.Project()->Modified()};
    for (const auto& spread : S.Project()->Spreads()) state.ObjectZ.push_back(ObjectZOrders(*spread));
    return state;
  }
};

// The copied layout of ACount frames.
TLaminaCopy LayoutOf(int ACount) {
  TLaminaCopy copy;
  copy.Valid = copy.Layout = true;
  copy.Slots.assign(size_t(ACount), TSlotGeom());
  return copy;
}

using TCommand = std::function<QString(TEditSession&)>;

QString AddOneFrame(TEditSession& S) { return S.AddEmptyFrame().Refusal; }

// The library's template ATemplate on the current spread, keeping photos 0 and 1.
TCommand ApplyTemplate(int ATemplate) {
  return [ATemplate](TEditSession& S) { return S.ApplyTemplateKeepingPhotos(ATemplate, {0, 1}, {0, 0}, {}).Refusal; };
}

// The copied layout of ACount frames pasted on the current spread.
TCommand Paste(int ACount) {
  return [ACount](TEditSession& S) {
    S.LaminaCopy() = LayoutOf(ACount);
    return S.PasteLaminaCopyOnCurrentSpread();
  };
}

// The automatic layout's commit of photos 0 to 2 on spread 0 in the three
// columns, rolled back on its error as the window does; the error.
QString CommitThreeColumns(TEditSession& S) {
  TEditorialSequence seq(3);
  TSpreadPlan plan;
  plan.TemplateIndex = 2;
  for (int i = 0; i < 3; ++i) {
    seq[size_t(i)].PhotoFile = S.Project()->PhotoFiles()[i];
    plan.Assignments.push_back({i, i});
  }
  const std::vector<double> ratios(3, 1.0);
  TSlotSelection selection{S.Edit().SelectedSlots, S.Edit().SelectedSlotIndex};
  const TLayoutCommitSnapshot snapshot = SnapshotForLayoutCommit(S.Project(), selection);
  try {
    CommitLayoutPlan(S.Project(), &S.Templates(), seq, {plan}, ratios,
                     [](const QString& APath) { return TChronologyKey{0, APath}; }, selection, {});
  } catch (const ELayoutCommit& e) {
    RollbackLayoutCommit(S.Project(), S.Edit().CurrentSpread, snapshot, selection);
    return QString::fromUtf8(e.what());
  }
  return {};
}

}  // namespace

TEST(EditSessionCaps, EveryCommandAtALimitRefusesAndChangesNothing) {
  QTemporaryDir dir;
  const QString picture = dir.filePath(QStringLiteral("enfeite.png"));
  ASSERT_TRUE(WriteTestFile(picture, "png"));
  const QString frames = QStringLiteral("Uma lâmina comporta no máximo 500 quadros. Nada foi alterado.");
  const QString objects = QStringLiteral("Uma lâmina comporta no máximo 500 objetos. Nada foi alterado.");
  const QString spreads = QStringLiteral("Um álbum comporta no máximo 1.000 lâminas. Nada foi alterado.");
  const QString album =
      QStringLiteral("Um álbum comporta no máximo 100.000 quadros e objetos, somadas todas as lâminas. "
                     "Nada foi alterado.");
  const TCommand addText = [](TEditSession& S) { return S.AddObject(sokText).Refusal; };
  const struct {
    const char* name;
    TAtLimit limit;
    TCommand command;
    QString refusal;
  } cases[] = {
      {"add a frame", alSpreadFrames, AddOneFrame, frames},
      {"duplicate a frame", alSpreadFrames, [](TEditSession& S) { return S.DuplicateActiveFrame().Refusal; }, frames},
      {"add the selected photo in a new frame", alSpreadFrames,
       [](TEditSession& S) {
         bool listChanged = false;
         return S.AddSelectedPhotoToSpread(listChanged).Refusal;
       },
       frames},
      {"add a photo the column shows that the album does not list yet", alSpreadFrames,
       [&picture](TEditSession& S) {
         S.Edit().SelectedPhotoIndex = -1;
         S.Edit().SelectedPhotoFile = picture;
         bool listChanged = false;
         const QString refusal = S.AddSelectedPhotoToSpread(listChanged).Refusal;
         return listChanged ? QStringLiteral("the photo list changed") : refusal;
       },
       frames},
      {"apply a template of 501 frames", alSpreadFrames, ApplyTemplate(TCapSession::BigTemplate), frames},
      {"paste a layout of 501 frames", alSpreadFrames, Paste(kMaxSlotsPerSpread + 1), frames},
      {"add a text", alSpreadObjects, addText, objects},
      {"add a picture", alSpreadObjects,
       [&picture](TEditSession& S) { return S.AddImageObject(picture, QStringLiteral("enfeite")).Refusal; }, objects},
      {"insert an element, before its copy is made", alSpreadObjects,
       [](TEditSession& S) { return S.InsertElement(QStringLiteral("elemento")).Refresh.Refusal; }, objects},
      {"insert a spread", alSpreads, [](TEditSession& S) { return S.AddPage().Refusal; }, spreads},
      {"add a frame to a full album", alAlbum, AddOneFrame, album},
      {"add a text to a full album", alAlbum, addText, album},
      {"apply a template of more frames", alAlbum, ApplyTemplate(2), album},
      {"paste a layout of more frames", alAlbum, Paste(3), album},
      {"recompose with one photo more", alAlbum,
       [](TEditSession& S) {
         S.Edit().GuidedMode = true;
         return S.RecomposeGuidedSpread(0, {0, 1, 2}).Warning;
       },
       album},
      {"lay the album out with more frames", alAlbum, CommitThreeColumns, album},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCapSession t(c.limit);
    const TCapSession::TState before = t.State();
    EXPECT_EQ(c.command(t.S), c.refusal);
    EXPECT_TRUE(t.State() == before);
  }
}

// One below the limit the same commands still work.
TEST(EditSessionCaps, TheLastFrameObjectAndSpreadBelowALimitAreAdded) {
  TCapSession frames(alSpreadFrames);
  frames.S.Project()->Spreads()[0]->Slots().pop_back();
  EXPECT_TRUE(frames.S.AddEmptyFrame().Refusal.isEmpty());
  EXPECT_EQ(frames.S.Project()->Spreads()[0]->Slots().size(), size_t(kMaxSlotsPerSpread));

  TCapSession objects(alSpreadObjects);
  objects.S.Project()->Spreads()[0]->Objects().pop_back();
  EXPECT_TRUE(objects.S.AddObject(sokGradient).Refusal.isEmpty());
  EXPECT_EQ(objects.S.Project()->Spreads()[0]->Objects().size(), size_t(kMaxObjectsPerSpread));

  TCapSession spreads(alSpreads);
  spreads.S.Project()->SetSpreadCount(kMaxSpreads - 1);
  EXPECT_TRUE(spreads.S.AddPage().Refusal.isEmpty());
  EXPECT_EQ(spreads.S.Project()->Spreads().size(), size_t(kMaxSpreads));
}

// At the album's limit a command that leaves the spread's count as it was
// passes, and so does the frame that brings the album to the limit: the
// spread's own frames and objects count once.
TEST(EditSessionCaps, AtTheAlbumLimitWhatKeepsTheCountOrReachesItPasses) {
  const struct {
    const char* name;
    TCommand command;
    bool dropOneObject;  // start one below the limit
    size_t frames;       // spread 0's frames after the command
  } cases[] = {
      {"apply a template of as many frames", ApplyTemplate(1), false, 2},
      {"paste a layout of as many frames", Paste(2), false, 2},
      {"add the 100,000th frame", AddOneFrame, true, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCapSession t(alAlbum);
    if (c.dropOneObject) t.S.Project()->Spreads().back()->Objects().pop_back();
    EXPECT_EQ(c.command(t.S), QString());
    EXPECT_EQ(t.S.Project()->Spreads()[0]->Slots().size(), c.frames);
    EXPECT_EQ(AlbumFramesAndObjects(*t.S.Project()), kMaxFramesAndObjects);
  }
}
