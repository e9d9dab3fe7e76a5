// Every command that lays new frames on a spread, or adds one, on a spread of
// a frameless title, of a title above two frames and of a text between two
// frames: what lay above every old frame lies above every new one in its
// order, a text between frames stays there, and where the command is
// undoable, undo puts the saved project back byte for byte, keeps the steps
// before it, and redo gives the command's result again. A frame edit left
// open before the command is a step of its own, before the command's.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <functional>

#include "canvas/UAutoLayoutCommit.h"
#include "canvas/UEditSession.h"
#include "model/UProjectFile.h"
#include "model/UTemplateLibrary.h"
#include "platform/IniFile.h"
#include "support/SpreadFrames.h"
#include "support/TestEnv.h"

namespace {

// The project as its file would hold it.
QByteArray SavedBytes(const TAlbumProject& AProject) {
  TMemIniFile ini;
  WriteProjectToIni(AProject, ini, {});
  return ini.ToBytes();
}

TIntArray Sorted(TIntArray AList) {
  std::sort(AList.begin(), AList.end());
  return AList;
}

// A guide page of three black boxes on white.
QImage ThreeBoxGuide() {
  QImage page(400, 300, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  for (const QRect& r : {QRect(20, 20, 150, 100), QRect(220, 30, 150, 100), QRect(20, 159, 150, 100)})
    p.fillRect(r, Qt::black);
  return page;
}

// A session in guided mode over three 60 x 30 cm spreads with the column
// layouts of one to four frames (template n - 1 has n columns). Spread 1
// holds photo 2 in one frame; spread 0, the current one, is the row's; a
// layout step on spread 2 is the history before the command. The photo
// files do not exist: every photo counts as square.
struct TFramesSession {
  TEditSession S;
  explicit TFramesSession(const std::function<void(TAlbumSpread&)>& ASpread0) {
    auto p = std::make_unique<TAlbumProject>();
    p->SetSpreadCount(3);
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    for (int i = 0; i < 6; ++i) p->PhotoFiles() << QStringLiteral("/nao/existe/F%1.jpg").arg(i);
    AddFrame(*p->Spreads()[1], 0.6, 0.1, 0.3, 0.8, 2);
    ASpread0(*p->Spreads()[0]);
    p->SetModified(false);
    S.SetProject(std::move(p));
    AddColumnLayouts(S.Templates());
    S.Edit().GuidedMode = true;
    S.Edit().CurrentSpread = 0;
    if (!Spread().Slots().empty()) {
      S.Edit().SelectedSlots = {0};
      S.Edit().SelectedSlotIndex = 0;
    }
    S.CommitLayoutStep(S.BeginLayoutStep(2));
  }
  TAlbumSpread& Spread() { return *S.Project()->Spreads()[0]; }
};

// The spread of a row: its frames, and its objects with what the command must
// keep of each.
struct TRow {
  const char* name;
  bool framed;  // two frames on the left page showing photos 0 and 1, else none
  std::vector<double> z;
  bool between;  // the objects lay between the frames (else above every frame)
};

const TRow kRows[] = {
    {"a frameless title", false, {0, 0.4}, false},
    {"a title above two frames", true, {1}, false},
    {"a text between frames", true, {0.5}, true},
};

void SetUpRow(const TRow& ARow, TAlbumSpread& ASpread) {
  if (ARow.framed) {
    AddFrame(ASpread, 0.05, 0.1, 0.18, 0.8, 0).PhotoZoom = 1.4;
    AddFrame(ASpread, 0.27, 0.1, 0.18, 0.8, 1).PhotoOffsetX = 0.3;
  }
  for (const double z : ARow.z) AddTextObject(ASpread, z);
}

struct TCommand {
  const char* name;
  std::function<bool(TEditSession&)> run;  // false: it did not do its work
  bool undoable;
  bool onFrameless;  // it has something to do on a spread without frames
  // It lays more frames than the row's two (a suggestion lays one a photo).
  bool moreFrames = true;
  // The kind of the step it records.
  TUndoStepKind step = uskPasteLamina;
  // Run first, as the user would, and counted in the history before the
  // command: on a frameless spread, the frame a title typed first lies above.
  std::function<void(TEditSession&)> prepare = {};
};

// The photo column's add button with photo APhoto chosen and no empty frame
// selected: a new frame holds it.
bool AddPhoto(TEditSession& S, int APhoto) {
  S.Edit().SelectedPhotoIndex = APhoto;
  bool listChanged = false;
  return S.AddSelectedPhotoToSpread(listChanged).Refusal.isEmpty() &&
         FramePhotos(*S.Project()->Spreads()[0]).back() == APhoto;
}

// A frameless spread gets a first frame: an empty one, or one holding photo 4.
void FirstFrameIfNone(TEditSession& S) {
  if (S.Project()->Spreads()[0]->Slots().empty()) S.AddEmptyFrame();
}
void FirstPhotoIfNone(TEditSession& S) {
  if (S.Project()->Spreads()[0]->Slots().empty()) AddPhoto(S, 4);
}

const TCommand kCommands[] = {
    {"automatic layout",
     [](TEditSession& S) {
       TEditorialSequence seq(3);
       for (int i = 0; i < 3; ++i) seq[size_t(i)].PhotoFile = S.Project()->PhotoFiles()[i];
       TSpreadPlan plan;
       plan.TemplateIndex = 2;
       plan.Assignments = {{0, 0}, {1, 1}, {2, 2}};
       TSlotSelection selection;
       const auto sameTime = [](const QString&) { return TChronologyKey{}; };
       return CommitLayoutPlan(S.Project(), &S.Templates(), seq, {plan}, std::vector<double>(3, 1.0), sameTime,
                               selection, nullptr) == 3;
     },
     false, true},
    {"template",
     [](TEditSession& S) {
       TIntArray photos;
       std::vector<double> angles;
       S.CurrentSpreadPhotos(photos, angles);
       return S.ApplyTemplateKeepingPhotos(2, photos, angles, {}).Refusal.isEmpty();
     },
     true, true},
    {"mirrored template", [](TEditSession& S) { return S.ApplyTemplateMirroredToCurrentSpread(2).Spread == 0; }, true,
     true},
    {"guide detection",
     [](TEditSession& S) {
       S.Guide() = ThreeBoxGuide();
       int count = 0;
       S.DetectGuideFrames(true, count);
       return count == 3;
     },
     true, true},
    {"guided recomposition with a photo added",
     [](TEditSession& S) { return S.RecomposeGuidedSpread(0, {0, 1, 2}).Done; }, true, true},
    {"guided recomposition with a frame's photo removed",
     [](TEditSession& S) {
       const TEditSession::TFramesOutcome outcome = S.DeleteSelectedFrames();
       return outcome.Recompose && outcome.RecomposePhotos == TIntArray{1} &&
              S.RecomposeGuidedSpread(0, outcome.RecomposePhotos).Done;
     },
     true, false, false},
    {"new suggestion", [](TEditSession& S) { return S.GuidedNewSuggestion().Done; }, true, false, false},
    {"guided move between spreads", [](TEditSession& S) { return S.GuidedMovePhoto(1, 0, 0, 2).Done; }, true, true,
     true, uskGuidedLocalMove},
    {"paste of a copied layout",
     [](TEditSession& S) {
       TLaminaCopy copy;
       copy.Valid = copy.Layout = true;
       for (int c = 0; c < 3; ++c) {
         TSlotGeom frame;
         frame.X = 0.05 + 0.3 * c;
         frame.Width = 0.25;
         copy.Slots.push_back(frame);
       }
       S.LaminaCopy() = copy;
       return S.PasteLaminaCopyOnCurrentSpread().isEmpty();
     },
     true, true},
    {"fill the right page", [](TEditSession& S) { return S.FillPage(true).Done; }, true, false},
    {"the photo column's add button", [](TEditSession& S) { return AddPhoto(S, 3); }, true, true, true, uskAdd,
     FirstPhotoIfNone},
    {"add an empty frame", [](TEditSession& S) { return S.AddEmptyFrame().Spread == 0; }, true, true, true, uskAdd,
     FirstFrameIfNone},
    {"duplicate the frame", [](TEditSession& S) { return S.DuplicateActiveFrame().Spread == 0; }, true, true, true,
     uskAdd, FirstFrameIfNone},
};

// The objects lie where the row wants them among the spread's frames.
void ExpectObjectsKept(const TRow& ARow, const TAlbumSpread& ASpread) {
  const int frames = int(ASpread.Slots().size());
  for (int i = 0; i < int(ARow.z.size()); ++i) {
    SCOPED_TRACE(i);
    if (ARow.between) {
      EXPECT_EQ(ASpread.Objects()[size_t(i)]->ZOrder, ARow.z[size_t(i)]);
      EXPECT_EQ(FramesBelowObject(ASpread, i), 1);
    } else {
      EXPECT_EQ(FramesBelowObject(ASpread, i), frames);
    }
    if (i > 0) {
      EXPECT_LT(ASpread.Objects()[size_t(i) - 1]->ZOrder, ASpread.Objects()[size_t(i)]->ZOrder);
    }
  }
}

// Runs the command on the row's spread and checks the objects' place and, for
// an undoable command, its step, undo and redo. With ABorderOpen the active
// frame's border width is changed first and left open, as the inspector's
// track leaves it: that change is one step of its own before the command's.
void RunCommandOnRow(const TCommand& ACommand, const TRow& ARow, bool ABorderOpen) {
  TFramesSession f([&](TAlbumSpread& spread) { SetUpRow(ARow, spread); });
  if (ACommand.prepare) ACommand.prepare(f.S);
  const int framesBefore = int(f.Spread().Slots().size());
  const size_t stepsBefore = f.S.Undo().UndoStack().size();
  const QByteArray beforeBorder = SavedBytes(*f.S.Project());
  if (ABorderOpen) {
    ASSERT_GE(f.S.Edit().SelectedSlotIndex, 0);
    f.S.SetBorderWidth(2.5, false);
    ASSERT_TRUE(f.S.Undo().PendingSlotEditOpen());
  }
  const QByteArray before = SavedBytes(*f.S.Project());
  ASSERT_TRUE(ACommand.run(f.S)) << "the command did its work";
  if (framesBefore > 0 && ACommand.moreFrames) {
    EXPECT_GT(int(f.Spread().Slots().size()), framesBefore) << "more frames than before, or the rule has nothing to do";
  }
  ExpectObjectsKept(ARow, f.Spread());
  if (!ACommand.undoable) return;

  EXPECT_FALSE(f.S.Undo().PendingSlotEditOpen());
  const QByteArray after = SavedBytes(*f.S.Project());
  ASSERT_NE(after, before);
  const auto& stack = f.S.Undo().UndoStack();
  ASSERT_EQ(stack.size(), stepsBefore + (ABorderOpen ? 2 : 1)) << "the steps before stay";
  if (ABorderOpen) {
    EXPECT_EQ(stack[stack.size() - 2]->Kind, uskModify);
  }
  EXPECT_EQ(stack.back()->Kind, ACommand.step);
  TUndoRestoreRefresh restored;
  ASSERT_TRUE(f.S.UndoRedo(true, restored));
  EXPECT_EQ(SavedBytes(*f.S.Project()), before);
  ExpectObjectsKept(ARow, f.Spread());
  if (ABorderOpen) {
    ASSERT_TRUE(f.S.UndoRedo(true, restored));
    EXPECT_EQ(SavedBytes(*f.S.Project()), beforeBorder);
    ASSERT_TRUE(f.S.UndoRedo(false, restored));
  }
  EXPECT_EQ(f.S.Undo().UndoStack().size(), stepsBefore + (ABorderOpen ? 1 : 0));
  ASSERT_TRUE(f.S.UndoRedo(false, restored));
  EXPECT_EQ(SavedBytes(*f.S.Project()), after);
  ExpectObjectsKept(ARow, f.Spread());
}

}  // namespace

TEST(FrameCommands, ObjectsKeepTheirPlaceAmongTheNewFramesAndUndoPutsTheSpreadBack) {
  for (const TCommand& command : kCommands)
    for (const TRow& row : kRows) {
      if (!row.framed && !command.onFrameless) continue;  // it needs a frame showing a photo
      SCOPED_TRACE(std::string(command.name) + " on " + row.name);
      RunCommandOnRow(command, row, false);
    }
}

TEST(FrameCommands, AFrameEditLeftOpenIsItsOwnStepBeforeTheCommand) {
  for (const TCommand& command : kCommands)
    for (const TRow& row : kRows) {
      // The border needs a frame.
      if (!command.undoable || (!row.framed && !command.prepare)) continue;
      SCOPED_TRACE(std::string(command.name) + " on " + row.name);
      RunCommandOnRow(command, row, true);
    }
}

// A 3:1 panorama and a 2:3 portrait, recomposed with the shipped layouts and
// cycled through every suggestion: the layouts that lay a frame more than the
// photos lay only the frames the photos fill.
TEST(FrameCommands, GuidedModeLeavesNoFrameEmptyForAPanoramaAndAPortrait) {
  TestEnv env;
  const QString panorama = env.Path("panorama.jpg"), portrait = env.Path("retrato.jpg");
  QImage wide(300, 100, QImage::Format_RGB32), tall(200, 300, QImage::Format_RGB32);
  wide.fill(Qt::gray);
  tall.fill(Qt::gray);
  ASSERT_TRUE(wide.save(panorama) && tall.save(portrait));
  TFramesSession f([](TAlbumSpread&) {});
  f.S.Project()->PhotoFiles() = {panorama, portrait};
  f.S.Project()->Spreads()[1]->Slots().clear();
  f.S.Templates().Items.clear();
  f.S.Templates().LoadJsonFolderInto(NativeTemplatesFolder(QStringLiteral(KELVORA_NATIVE_TEMPLATES)), false);
  ASSERT_GT(f.S.Templates().Count(), 100);

  const auto expectEveryFrameFilled = [&] {
    EXPECT_EQ(f.Spread().Slots().size(), 2u);
    EXPECT_EQ(Sorted(FramePhotos(f.Spread())), (TIntArray{0, 1}));
  };
  ASSERT_TRUE(f.S.RecomposeGuidedSpread(0, {0, 1}).Done);
  expectEveryFrameFilled();
  for (int press = 0; press < 8 && f.S.GuidedSuggestAvailable(); ++press) {
    SCOPED_TRACE(press);
    ASSERT_TRUE(f.S.GuidedNewSuggestion().Done);
    expectEveryFrameFilled();
  }
}
