// Guided mode through the real window: the switch and the menu item in step,
// recomposing a spread from its photo set, the cycle of suggestions, filling a
// page and moving a photo to another spread, with their undo steps, messages
// and refusals.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

#include "ProjectTestKit.h"
#include "canvas/UCanvasGestures.h"
#include "canvas/UGuidedSpread.h"
#include "layout/UEditorialLayoutPlan.h"
#include "panels/UPagesStrip.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXPanels.h"

// Reads the canvas's guided drag arm.
struct TFrmMainTestAccess {
  // Returns a reference into the window's session, not a copy, so each read after a mouse event
  // sees the arm as it stands at that moment.
  static const TSlotDragOrigin& Arm(const TFrmMain& w) { return w.FSession.Edit().SlotDragArm; }
};

namespace {

// Adds the layouts to the library.
void AddTemplates(TFrmMain& w, const QList<QList<QRectF>>& layouts) {
  // Each inner list becomes one template, with one frame per rect, in the order given; the rects'
  // coordinates are passed through unchanged.
  for (const auto& rects : layouts) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    // Id and Name both come from the library's count before the push, so they number on from
    // whatever the library already holds: the first added to an empty library is "modelo 0", the
    // next "modelo 1".
    tpl->Id = tpl->Name = QStringLiteral("modelo %1").arg(w.Session().Templates().Count());
    for (const QRectF& r : rects) tpl->AddSlot(r.x(), r.y(), r.width(), r.height());
    // The library takes ownership of the template; nothing else keeps a pointer to it.
    w.Session().Templates().Items.push_back(std::move(tpl));
  }
}

// The column layouts and a grid of 4 x 4, in place of the shipped set.
void LoadGuidedTemplates(TFrmMain& w) {
  LoadColumnTemplates(w);
  // Sixteen frames of 0.2 set 0.225 apart: columns start at 0.05, 0.275, 0.5 and 0.725, so the
  // last ends at 0.925. Sixteen is the most the recomposition test below fits on one spread.
  QList<QRectF> grid;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) grid.append(QRectF(0.05 + c * 0.225, 0.05 + r * 0.225, 0.2, 0.2));
  AddTemplates(w, {grid});
}

// Only library layouts compete while it lives.
struct TLibraryOnly {
  // The member is initialised before the constructor body clears the switch, so it keeps the
  // earlier value; the destructor restores it when the scope ends, even when an ASSERT leaves the
  // test early.
  const bool FSynth = LayoutSwitches.LayoutSynthEnabled;
  TLibraryOnly() { LayoutSwitches.LayoutSynthEnabled = false; }
  ~TLibraryOnly() { LayoutSwitches.LayoutSynthEnabled = FSynth; }
};

// A window in guided mode over a 60 x 30 cm album of `count` landscape photos
// (3000 x 2000) with the column templates.
struct TGuidedWindow {
  TestEnv env;
  TFrmMain w;
  // `count` photo files are written, `spreads` spreads are made, and with `templates` false the
  // library is left empty.
  explicit TGuidedWindow(int count, int spreads = 3, bool templates = true) {
    auto p = NewProject(QStringLiteral("Guiado"), spreads);
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    for (int i = 0; i < count; ++i) {
      // Two-digit, zero-padded names: photo 7 is F07.png and photo 39 is F39.png.
      const QString file = env.Path(QStringLiteral("fotos/F%1.png").arg(i, 2, 10, QChar(u'0')));
      // Each file holds what PngHeaderBytes gives for 3000 x 2000, so every photo has the
      // landscape 3:2 ratio the tests rely on.
      EXPECT_TRUE(WriteTestFile(file, PngHeaderBytes(3000, 2000)));
      p->PhotoFiles() << file;
    }
    // The library is filled before the project is set, so the first recomposition already has its
    // layouts.
    if (templates)
      LoadGuidedTemplates(w);
    else
      w.Session().Templates().Items.clear();
    // SetProject comes before SetGuidedMode, because setting a project turns guided mode off, as
    // the first test checks.
    w.SetProject(std::move(p));
    w.SetGuidedMode(true);
  }
  // The reference points into the current project and is only good until SetProject replaces it.
  TAlbumSpread& Spread(int index) { return *w.Project()->Spreads()[size_t(index)]; }
};

// Half-open: Range(0, 16) holds 0 to 15, sixteen entries, and Range(5, 23) holds eighteen.
TIntArray Range(int from, int to) {
  TIntArray photos;
  for (int i = from; i < to; ++i) photos.push_back(i);
  return photos;
}

// Only X, Width, the photo, the turn and the straightening are set; Y and Height keep TPhotoSlot's
// defaults. Frames are appended, so their indices follow the order of the calls.
void AddFrame(TAlbumSpread& spread, int photo, double x, double width, int turn = 0, double straighten = 0) {
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = x;
  slot->Width = width;
  slot->PhotoIndex = photo;
  slot->PhotoRotationDeg = turn;
  slot->PhotoStraightenDeg = straighten;
  spread.Slots().push_back(std::move(slot));
}

// Order matters: the same frames listed in another order count as different.
bool SameFrames(const TSlotGeomArray& a, const TSlotGeomArray& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!GeomEqual(a[i], b[i])) return false;
  return true;
}

// The tests compare with startsWith, so any text after this prefix is left unchecked.
const QString kProtected = QStringLiteral("Lâmina protegida: Lâmina protegida | Esta lâmina está marcada como Pronta");

}  // namespace

TEST(GuidedMode, TheMenuItemAndTheSwitchStayInStepAndATemplateOrANewProjectEndsTheCycle) {
  TGuidedWindow g(2);
  TFrmMain& w = g.w;
  auto* item = w.findChild<QAction*>(QStringLiteral("GuidedModeToggle"));
  auto* toggle = w.findChild<TVYXToggleSwitch*>(QStringLiteral("FGuidedToggle"));
  // isVisibleTo on its parent lets the panel be checked while the window itself is never shown.
  auto* actions = Child(w, "FGuidedActionsPanel");
  ASSERT_TRUE(item && toggle && actions);
  auto expectMode = [&](bool on) {
    EXPECT_EQ(w.GuidedMode(), on);
    EXPECT_EQ(item->isChecked(), on);
    EXPECT_EQ(toggle->Checked(), on);
    EXPECT_EQ(actions->isVisibleTo(actions->parentWidget()), on);
    EXPECT_EQ(w.StatusText(), on ? QStringLiteral("Montagem Guiada LIGADA — adicionar/remover foto recompõe a lâmina")
                                 : QStringLiteral("Montagem Guiada desligada"));
  };
  expectMode(true);
  item->trigger();  // the item checks itself, then its handler runs
  expectMode(false);
  toggle->SetChecked(true);
  expectMode(true);
  toggle->SetChecked(false);
  expectMode(false);
  item->trigger();
  expectMode(true);

  // A cycle on spread 0 ends when a template is applied to it.
  auto startCycle = [&] {
    // Recomposes the current spread, 0, and then starts a suggestion cycle on it, so each later
    // check begins from a live cycle.
    w.TryRecomposeGuidedSpread({0, 1});
    w.GuidedNewSuggestionClick();
    ASSERT_EQ(w.Session().GuidedAlt().Spread(), 0);
  };
  startCycle();
  QWidget card;
  // TemplateClick reads which template to apply from the card's "Tag" property.
  card.setProperty("Tag", 1);  // two columns
  w.TemplateClick(card);
  EXPECT_EQ(w.Session().GuidedAlt().Spread(), -1);
  // Another project ends the cycle and the mode.
  startCycle();
  w.SetProject(NewProject(QStringLiteral("Outro")));
  EXPECT_FALSE(w.GuidedMode());
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(toggle->Checked());
  EXPECT_EQ(w.Session().GuidedAlt().Spread(), -1);
  EXPECT_TRUE(w.Session().GuidedAlt().Plans().empty());
}

TEST(GuidedMode, RecomposingRefusesASeventeenthPhotoAProtectedSpreadAndAnEmptyLibrary) {
  // Seventeen photos with the 4 x 4 grid: the first sixteen fit and the seventeenth does not.
  TGuidedWindow g(17);
  TFrmMain& w = g.w;
  ModalDriver modals;
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(Range(0, 16)));
  EXPECT_EQ(w.Session().CurrentSpreadPhotoIndices().size(), 16u);
  EXPECT_EQ(w.StatusText(), QStringLiteral("PÁGINAS  •  montagem guiada: 16 fotos diagramadas"));
  const TSlotGeomArray sixteen = SnapshotAllSlots(g.Spread(0));

  // The answer is queued before the call that opens the message box; the driver clicks OK when the
  // box appears and records its text.
  modals.Click(QStringLiteral("OK"));
  EXPECT_FALSE(w.TryRecomposeGuidedSpread(Range(0, 17)));
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_EQ(modals.Seen()[0], QStringLiteral("Aviso: Aviso | 17 fotos não cabem numa única lâmina. Nada foi alterado."));
  EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(0)), sixteen));

  // A spread marked Ready is protected: recomposing it is refused and it is left as it was.
  g.Spread(0).Ready = true;
  modals.Click(QStringLiteral("OK"));
  EXPECT_FALSE(w.TryRecomposeGuidedSpread(Range(0, 3)));
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_TRUE(modals.Seen()[1].startsWith(kProtected)) << modals.Seen()[1].toStdString();
  EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(0)), sixteen));

  // With no layouts at all, the recomposition of spread 1 fails without showing any message box.
  w.Session().Templates().Items.clear();
  EXPECT_FALSE(w.TryRecomposeGuidedSpread(1, Range(0, 3)));  // silently
  EXPECT_TRUE(g.Spread(1).Slots().empty());
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(GuidedMode, RecomposingOrEmptyingASpreadIsOneStepAfterTheEarlierOnes) {
  TGuidedWindow g(4);
  TFrmMain& w = g.w;
  // Each recomposition of a spread that has no frames yet is recorded as one uskPasteLamina step
  // of that spread.
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(0, {0, 1}));
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(1, {2, 3}));
  ASSERT_EQ(w.UndoStack().size(), 2u);  // a layout step each
  EXPECT_EQ(w.UndoStack()[1]->Kind, uskPasteLamina);
  EXPECT_EQ(w.UndoStack()[1]->SpreadIndex, 1);
  const TSlotGeomArray second = SnapshotAllSlots(g.Spread(1));

  // The last photo of the current spread was cleared: every frame goes.
  g.Spread(0).Slots()[1]->PhotoIndex = -1;
  // Both frames stay but hold no photo, so the spread's photo set is empty and the recomposition
  // removes every frame.
  g.Spread(0).Slots()[0]->PhotoIndex = -1;
  const TSlotGeomArray before = SnapshotAllSlots(g.Spread(0));
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(w.Session().CurrentSpreadPhotoIndices()));
  EXPECT_TRUE(g.Spread(0).Slots().empty());
  EXPECT_EQ(w.StatusText(), QStringLiteral("Montagem guiada: lâmina vazia"));
  ASSERT_EQ(w.UndoStack().size(), 3u);
  const TUndoStep& step = *w.UndoStack()[2];
  EXPECT_EQ(step.Kind, uskDelete);
  EXPECT_EQ(step.SpreadIndex, 0);
  EXPECT_EQ(step.SlotCount, int(before.size()));
  // The step names every removed frame, 0 to n - 1, and keeps their geometry in Before for the
  // undo.
  EXPECT_EQ(step.Indices, Range(0, int(before.size())));
  EXPECT_TRUE(SameFrames(step.Before, before));

  // Another spread emptied: a layout step of that spread.
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(1, {}));
  EXPECT_TRUE(g.Spread(1).Slots().empty());
  ASSERT_EQ(w.UndoStack().size(), 4u);
  EXPECT_EQ(w.UndoStack()[3]->Kind, uskPasteLamina);
  EXPECT_EQ(w.UndoStack()[3]->SpreadIndex, 1);
  EXPECT_TRUE(SameFrames(w.UndoStack()[3]->Before, second));
}

TEST(GuidedMode, EachInstanceKeepsItsQuarterTurnAndTheEngineSeesTheTurnedRatio) {
  TGuidedWindow g(3);
  TFrmMain& w = g.w;
  // Photo 0 twice: the first instance turned and straightened, the second upright.
  AddFrame(g.Spread(0), 0, 0.05, 0.2, 90, 2.5);
  AddFrame(g.Spread(0), 1, 0.3, 0.2);
  AddFrame(g.Spread(0), 0, 0.55, 0.2, 0, -1);
  // Photo 0 is listed twice and photo 2 is new; the duplicated instances must keep their own turn
  // and straightening, in their order.
  ASSERT_TRUE(w.TryRecomposeGuidedSpread({0, 1, 0, 2}));
  QList<QPair<int, double>> instances;
  for (const auto& slot : g.Spread(0).Slots())
    if (slot->PhotoIndex == 0) instances.append({slot->PhotoRotationDeg, slot->PhotoStraightenDeg});
  EXPECT_EQ(instances, (QList<QPair<int, double>>{{90, 2.5}, {0, -1}}));

  // A landscape photo turned upright in the one-column frame (landscape) is
  // framed as a portrait (its top shown); unturned it is centred.
  const TLibraryOnly libraryOnly;
  // Keeps only the library's first layout, which the comment above calls the one-column frame, so
  // the engine has a single choice.
  w.Session().Templates().Items.resize(1);
  for (int turn : {0, 270}) {
    g.Spread(1).Slots().clear();
    AddFrame(g.Spread(1), 2, 0.05, 0.9, turn);
    ASSERT_TRUE(w.TryRecomposeGuidedSpread(1, {2}));
    ASSERT_EQ(g.Spread(1).Slots().size(), 1u);
    const TPhotoSlot& slot = *g.Spread(1).Slots()[0];
    // The spread is 60 x 30 cm, so a frame is landscape when Width * 60 is greater than Height *
    // 30.
    ASSERT_GT(slot.Width * 60, slot.Height * 30);
    EXPECT_EQ(slot.PhotoRotationDeg, turn);
    // Turned 270 degrees, the 3000 x 2000 photo stands as 2000 x 3000 in a landscape frame: an
    // offset of -1 shows its top. Unturned it fits the frame's shape, and the offset stays at 0,
    // centred.
    EXPECT_EQ(slot.PhotoOffsetY, turn ? -1.0 : 0.0) << turn;
  }
}

TEST(GuidedMode, NewSuggestionCyclesThroughTheLayoutsOfTheSamePhotos) {
  TGuidedWindow g(3);
  TFrmMain& w = g.w;
  const TLibraryOnly libraryOnly;
  // Three layouts of two frames.
  w.Session().Templates().Items.clear();
  AddTemplates(w, {{{0.05, 0.05, 0.42, 0.9}, {0.53, 0.05, 0.42, 0.9}},
                   {{0.05, 0.05, 0.6, 0.9}, {0.7, 0.3, 0.25, 0.4}},
                   {{0.05, 0.3, 0.25, 0.4}, {0.35, 0.05, 0.6, 0.9}}});
  ModalDriver modals;

  // Spread 0 has no frames yet, so no cycle starts and the status line says why.
  w.GuidedNewSuggestionClick();
  EXPECT_EQ(w.StatusText(), QStringLiteral("Nova sugestão: a lâmina não tem fotos"));
  EXPECT_EQ(w.Session().GuidedAlt().Spread(), -1);

  ASSERT_TRUE(w.TryRecomposeGuidedSpread({0, 1}));
  // A turned photo keeps its turn through the cycle.
  g.Spread(0).Slots()[0]->PhotoRotationDeg = 180;
  const int turned = g.Spread(0).Slots()[0]->PhotoIndex;
  QStringList seen, layouts;
  // Three layouts of two frames: the recomposition shows the first, so the presses show 2, 3 and
  // then wrap round to 1.
  for (int press = 0; press < 3; ++press) {
    w.GuidedNewSuggestionClick();
    seen << w.StatusText();
    layouts << PlanFP(w.Session().GuidedAlt().Current(), &w.Session().Templates());
    for (const auto& slot : g.Spread(0).Slots())
      if (slot->PhotoIndex == turned) {
        EXPECT_EQ(slot->PhotoRotationDeg, 180);
      }
  }
  const QString sameSet = QStringLiteral(" (mesmo conjunto de 2 fotos)");
  EXPECT_EQ(seen, (QStringList{QStringLiteral("PÁGINAS  •  sugestão 2 de 3") + sameSet,
                               QStringLiteral("PÁGINAS  •  sugestão 3 de 3") + sameSet,
                               QStringLiteral("PÁGINAS  •  sugestão 1 de 3") + sameSet}));
  // PlanFP gives a fingerprint of each plan: three distinct ones mean each press showed a
  // different layout.
  EXPECT_EQ(QSet<QString>(layouts.begin(), layouts.end()).size(), 3);
  EXPECT_EQ(w.UndoStack().size(), 4u) << "the recomposition's step, then one a suggestion";

  // A photo added to the spread starts a new cycle at its second layout (two
  // layouts of three frames in the library now).
  AddTemplates(w, {{{0.05, 0.05, 0.28, 0.9}, {0.36, 0.05, 0.28, 0.9}, {0.67, 0.05, 0.28, 0.9}},
                   {{0.05, 0.05, 0.42, 0.9}, {0.53, 0.05, 0.42, 0.42}, {0.53, 0.53, 0.42, 0.42}}});
  // A frame with photo 2 changes the spread's photo set, so the next press starts a new cycle over
  // the two three-frame layouts.
  AddFrame(g.Spread(0), 2, 0.7, 0.2);
  w.GuidedNewSuggestionClick();
  EXPECT_EQ(w.StatusText(), QStringLiteral("PÁGINAS  •  sugestão 2 de 2 (mesmo conjunto de 3 fotos)"));
  EXPECT_EQ(w.Session().CurrentSpreadPhotoIndices().size(), 3u);

  g.Spread(0).Ready = true;
  modals.Click(QStringLiteral("OK"));
  const TSlotGeomArray before = SnapshotAllSlots(g.Spread(0));
  w.GuidedNewSuggestionClick();
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].startsWith(kProtected));
  EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(0)), before));
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(GuidedMode, FillPageRefusesOutsideTheModeAndAcrossTheSpineAndRecordsOneStep) {
  TGuidedWindow g(2);
  TFrmMain& w = g.w;
  ModalDriver modals;
  // The spine is at 0.5: the first frame spans 0.05 to 0.45, the second 0.55 to 0.95, and the
  // third 0.45 to 0.55 crosses it.
  AddFrame(g.Spread(0), 0, 0.05, 0.4);   // left page
  AddFrame(g.Spread(0), 1, 0.55, 0.4);   // right page
  AddFrame(g.Spread(0), -1, 0.45, 0.1);  // empty, across the spine
  const TSlotGeomArray before = SnapshotAllSlots(g.Spread(0));

  const struct {
    const char* name;
    bool guided;
    int selected;
    QString seen;
  } refusals[] = {
      {"outside guided mode", false, 0,
       QStringLiteral("Informação: Informação | Ative a Montagem Guiada para usar \"Preencher página\".")},
      {"a frame without a photo", true, 2, QStringLiteral("Informação: Informação | Selecione um quadro com foto.")},
      {"a frame across the spine", true, 0,
       QStringLiteral("Aviso: Aviso | Há um quadro cruzando a lombada. Ajuste-o antes de preencher esta página — o VYX "
                      "não corta quadros automaticamente.")},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    w.SetGuidedMode(c.guided);
    // Selects the one frame and makes it the active one.
    w.Session().RestoreSelectionSnapshot({c.selected}, c.selected);
    modals.Click(QStringLiteral("OK"));
    // Page 1 is the right page and page 0 the left, as the status texts in this file show.
    w.FillPageClick(1);
    ASSERT_FALSE(modals.Seen().isEmpty());
    EXPECT_EQ(modals.Seen().last(), c.seen);
    EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(0)), before));
    // Every refusal leaves the undo stack empty as well as the frames unchanged.
    EXPECT_TRUE(w.UndoStack().empty());
  }

  // The left page's photo fills the right page; the left page stays.
  g.Spread(0).Slots().pop_back();
  const TSlotGeomArray twoPages = SnapshotAllSlots(g.Spread(0));
  w.Session().RestoreSelectionSnapshot({0}, 0);
  w.FillPageClick(1);
  const auto& frames = g.Spread(0).Slots();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_TRUE(GeomEqual(*frames[0], twoPages[0]));
  // The right page's own frame, with photo 1, is gone: two frames remain, the second covering the
  // right half exactly with photo 0.
  EXPECT_EQ(QRectF(frames[1]->X, frames[1]->Y, frames[1]->Width, frames[1]->Height), QRectF(0.5, 0, 0.5, 1));
  EXPECT_EQ(frames[1]->PhotoIndex, 0);
  EXPECT_EQ(w.StatusText(), QStringLiteral("PÁGINAS  •  página direita preenchida (hero)"));
  ASSERT_EQ(w.UndoStack().size(), 1u);
  const TUndoStep& step = *w.UndoStack()[0];
  EXPECT_EQ(step.Kind, uskPasteLamina);
  EXPECT_EQ(step.SpreadIndex, 0);
  EXPECT_TRUE(step.PasteLayout);
  EXPECT_FALSE(step.PasteBg);
  EXPECT_TRUE(SameFrames(step.Before, twoPages));
  EXPECT_TRUE(SameFrames(step.After, SnapshotAllSlots(g.Spread(0))));
  EXPECT_EQ(step.SelBefore, TIntArray{0});
  EXPECT_EQ(step.ActiveBefore, 0);
  // The selection is recorded before the step and is cleared after it.
  EXPECT_TRUE(step.SelAfter.empty());
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
}

// The status line tells what a guided command did; once an undo takes it
// back, or a redo does it again, the line no longer reads that message. A
// message of something else stays.
TEST(GuidedMode, AnUndoOrRedoTakesAGuidedCommandsMessageOffTheStatusLine) {
  TGuidedWindow g(3);
  TFrmMain& w = g.w;
  const TLibraryOnly libraryOnly;
  w.Session().Templates().Items.clear();
  AddTemplates(w, {{{0.05, 0.05, 0.42, 0.9}, {0.53, 0.05, 0.42, 0.9}},
                   {{0.05, 0.05, 0.6, 0.9}, {0.7, 0.3, 0.25, 0.4}}});
  ASSERT_TRUE(w.TryRecomposeGuidedSpread({0, 1}));
  const QString heading = QStringLiteral("PÁGINAS");

  w.GuidedNewSuggestionClick();
  ASSERT_EQ(w.StatusText(), QStringLiteral("PÁGINAS  •  sugestão 2 de 2 (mesmo conjunto de 2 fotos)"));
  w.DoUndo();
  // After the undo, only the heading remains on the status line.
  EXPECT_EQ(w.StatusText(), heading) << "after the undo of \"Nova sugestão\"";
  w.DoRedo();
  EXPECT_EQ(w.StatusText(), heading) << "after its redo";

  // The left page's photo fills the left page.
  w.Session().RestoreSelectionSnapshot({0}, 0);
  w.FillPageClick(0);
  ASSERT_EQ(w.StatusText(), QStringLiteral("PÁGINAS  •  página esquerda preenchida (hero)"));
  w.DoUndo();
  EXPECT_EQ(w.StatusText(), heading) << "after the undo of \"Preencher página\"";

  w.DoRedo();
  // Turning the mode off writes its own message, which is not a guided command's, so the undo
  // below leaves it in place.
  w.SetGuidedMode(false);
  const QString other = w.StatusText();
  ASSERT_NE(other, heading);
  const size_t steps = w.UndoStack().size();
  w.DoUndo();
  EXPECT_EQ(w.UndoStack().size(), steps - 1);
  EXPECT_EQ(w.StatusText(), other);
}

TEST(GuidedMode, AMovedPhotoIsOneStepOverBothSpreadsAndAFailedMoveChangesNothing) {
  TGuidedWindow g(40, 3);
  TFrmMain& w = g.w;
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(0, {0, 1, 2}));
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(1, {3, 4}));
  // Eighteen frames of width 0.01 from x 0 to 0.18; photos 5 to 22 are otherwise unused.
  TIntArray eighteen = Range(5, 23);  // more than a guided spread holds
  for (int i = 0; i < int(eighteen.size()); ++i) AddFrame(g.Spread(2), eighteen[size_t(i)], 0.01 * i, 0.01);
  // Turned and straightened photos in every spread.
  g.Spread(0).Slots()[1]->PhotoRotationDeg = 90;
  g.Spread(0).Slots()[1]->PhotoStraightenDeg = 3.5;
  g.Spread(1).Slots()[0]->PhotoRotationDeg = 270;
  g.Spread(2).Slots()[4]->PhotoRotationDeg = 90;
  g.Spread(2).Slots()[4]->PhotoStraightenDeg = -2;
  const int moved = g.Spread(0).Slots()[1]->PhotoIndex;
  const TSlotGeomArray source = SnapshotAllSlots(g.Spread(0)), target = SnapshotAllSlots(g.Spread(1)),
                       crowded = SnapshotAllSlots(g.Spread(2));

  ModalDriver modals;
  // 18 photos on spread 2: moving one away leaves 17 there; moving one in makes 19.
  const struct {
    int from, to, slot;
  } failures[] = {{2, 1, 0}, {0, 2, 1}};
  for (const auto& f : failures) {
    modals.Click(QStringLiteral("OK"));
    const int photo = g.Spread(f.from).Slots()[size_t(f.slot)]->PhotoIndex;
    // The photo passed is the one the frame holds now.
    EXPECT_FALSE(w.DoGuidedMovePhoto(f.from, f.to, f.slot, photo));
    ASSERT_FALSE(modals.Seen().isEmpty());
    EXPECT_EQ(modals.Seen().last(),
              QStringLiteral("Aviso: Aviso | A montagem guiada não conseguiu acomodar as fotos. Nada foi alterado."));
    EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(0)), source));
    EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(1)), target));
    EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(2)), crowded));
  }
  EXPECT_EQ(modals.Seen().size(), 2);

  g.Spread(1).Ready = true;
  modals.Click(QStringLiteral("OK"));
  // A Ready target refuses the move in the same way as a Ready source refuses a recomposition.
  EXPECT_FALSE(w.DoGuidedMovePhoto(0, 1, 1, moved));
  EXPECT_TRUE(modals.Seen().last().startsWith(kProtected));
  g.Spread(1).Ready = false;

  ASSERT_EQ(w.CurrentSpread(), 0);
  ASSERT_TRUE(w.DoGuidedMovePhoto(0, 1, 1, moved));
  // The window follows the photo to its new spread.
  EXPECT_EQ(w.CurrentSpread(), 1);
  // The message numbers spreads from 1: spread 0 reads "lâmina 1".
  EXPECT_EQ(w.StatusText(), QStringLiteral("PÁGINAS  •  foto movida da lâmina 1 para a 2"));
  TIntArray sourcePhotos = CurrentSpreadPhotoIndices(w.Project(), 0), targetPhotos = CurrentSpreadPhotoIndices(w.Project(), 1);
  std::sort(sourcePhotos.begin(), sourcePhotos.end());
  std::sort(targetPhotos.begin(), targetPhotos.end());
  // The expected sets show the recomposition of spread 0 put photo 1 in slot 1, the photo that
  // moved.
  EXPECT_EQ(sourcePhotos, (TIntArray{0, 2}));
  EXPECT_EQ(targetPhotos, (TIntArray{1, 3, 4}));
  // Each photo keeps its turn: the moved one from its old frame.
  for (const auto& slot : g.Spread(1).Slots()) {
    // Photo 3 holds 270 because it sat in slot 0 of spread 1 when that turn was set.
    const int expected = slot->PhotoIndex == moved ? 90 : slot->PhotoIndex == 3 ? 270 : 0;
    EXPECT_EQ(slot->PhotoRotationDeg, expected) << slot->PhotoIndex;
    EXPECT_EQ(slot->PhotoStraightenDeg, slot->PhotoIndex == moved ? 3.5 : 0.0) << slot->PhotoIndex;
  }
  // The two failures and the refused move added no steps; the move itself is a single step over
  // both spreads.
  ASSERT_EQ(w.UndoStack().size(), 3u) << "after the recompositions' steps";
  const TUndoStep& step = *w.UndoStack()[2];
  EXPECT_EQ(step.Kind, uskGuidedLocalMove);
  EXPECT_EQ(step.SpreadIndex, 0);
  EXPECT_EQ(step.SpreadIndex2, 1);
  EXPECT_EQ(step.MoveDelta, 0);
  EXPECT_TRUE(SameFrames(step.Before, source));
  EXPECT_TRUE(SameFrames(step.After, SnapshotAllSlots(g.Spread(0))));
  EXPECT_TRUE(SameFrames(step.Before2, target));
  EXPECT_TRUE(SameFrames(step.After2, SnapshotAllSlots(g.Spread(1))));
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(GuidedMode, DeletingAFrameRecomposesTheSpreadWithoutEveryInstanceOfItsPhoto) {
  TGuidedWindow g(4);
  TFrmMain& w = g.w;
  AddFrame(g.Spread(0), 0, 0.05, 0.2);
  AddFrame(g.Spread(0), 1, 0.3, 0.2);
  AddFrame(g.Spread(0), 0, 0.55, 0.2);  // photo 0 a second time
  AddFrame(g.Spread(0), 2, 0.8, 0.15);
  w.Session().RestoreSelectionSnapshot({2}, 2);
  w.DeleteSelectedSlots();
  EXPECT_EQ(w.Session().CurrentSpreadPhotoIndices(), (TIntArray{1, 2}));
  EXPECT_EQ(g.Spread(0).Slots().size(), 2u);
  EXPECT_EQ(w.SelectedSlotIndex(), -1);
  EXPECT_TRUE(w.SelectedSlots().empty());
}

namespace {

// A guided frame drag from the canvas entering the widget, moving over it
// and, with ADrop, dropped there; whether the widget took the enter.
bool DragFrameOver(QWidget* ATarget, const TSlotDragOrigin& AOrigin, bool ADrop) {
  QMimeData data;
  data.setData(GuidedSlotMimeType, EncodeSlotDragOrigin(AOrigin));
  // Events are sent straight to the widget and handled before sendEvent returns, with no real drag
  // running.
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ATarget, &enter);
  // A refused enter stops here, so a refusal never sees the move or drop events.
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(QPoint(9, 9), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ATarget, &move);
  if (ADrop) {
    QDropEvent drop(QPointF(9, 9), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ATarget, &drop);
  } else {
    QDragLeaveEvent leave;
    QApplication::sendEvent(ATarget, &leave);
  }
  return true;
}

void SendMouse(QWidget* AWidget, QEvent::Type AType, QPoint APt, Qt::MouseButton AButton, Qt::MouseButtons AHeld) {
  // Both local and global positions are given, so handlers reading either see the same point.
  QMouseEvent e(AType, QPointF(APt), AWidget->mapToGlobal(QPointF(APt)), AButton, AHeld, {});
  QApplication::sendEvent(AWidget, &e);
}

}  // namespace

TEST(GuidedMode, AFrameDroppedOnAnotherSpreadsCardMovesItsPhotoAsOneStep) {
  TGuidedWindow g(10, 3);
  TFrmMain& w = g.w;
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(0, {0, 1, 2}));
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(1, {3, 4}));
  // Drops the recompositions' steps, so the stack below holds only what the drop records.
  w.DiscardUndoHistory();
  TPagesStrip& strip = *w.PagesStrip();
  // The card's paint box takes the drops; card -1 is the cover.
  const auto preview = [&](int card) { return strip.Card(card)->findChild<TVYXPaintBox*>(); };
  const int photo = g.Spread(0).Slots()[1]->PhotoIndex;
  const TSlotDragOrigin origin{0, 1, photo};
  const TSlotGeomArray source = SnapshotAllSlots(g.Spread(0)), target = SnapshotAllSlots(g.Spread(1));

  // Refused: the frame's own spread, the cover card, a frame that no longer
  // holds that photo, and any card outside guided mode.
  EXPECT_FALSE(DragFrameOver(preview(0), origin, true));
  EXPECT_FALSE(DragFrameOver(preview(-1), origin, true));
  // Slot 1 holds `photo`, never 0 or 5 in this call: photo 5 is on no spread, and 0, when not
  // `photo`, is in another slot, so the origin names a photo the frame does not hold.
  EXPECT_FALSE(DragFrameOver(preview(1), TSlotDragOrigin{0, 1, photo == 0 ? 5 : 0}, true));
  w.SetGuidedMode(false);
  EXPECT_FALSE(DragFrameOver(preview(1), origin, true));
  w.SetGuidedMode(true);
  // Passing over a card raises it until the drag leaves.
  ASSERT_TRUE(DragFrameOver(preview(2), origin, false));
  EXPECT_FALSE(strip.Card(2)->OuterBevel());
  QMimeData data;
  data.setData(GuidedSlotMimeType, EncodeSlotDragOrigin(origin));
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip.Card(2), &enter);
  EXPECT_TRUE(strip.Card(2)->OuterBevel());
  EXPECT_EQ(strip.DropIndex(), 2);
  QDragLeaveEvent leave;
  QApplication::sendEvent(strip.Card(2), &leave);
  EXPECT_FALSE(strip.Card(2)->OuterBevel());
  // Lets any queued work run before checking that passing over a card changed nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(0)), source));
  EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(1)), target));
  EXPECT_TRUE(w.UndoStack().empty());

  ASSERT_TRUE(DragFrameOver(preview(1), origin, true));
  EXPECT_FALSE(strip.Card(1)->OuterBevel());
  // The drop's move is waited for with WaitUntil rather than read at once.
  ASSERT_TRUE(WaitUntil([&] { return w.CurrentSpread() == 1; }));
  const auto sorted = [&](int spread) {
    TIntArray photos = CurrentSpreadPhotoIndices(w.Project(), spread);
    std::sort(photos.begin(), photos.end());
    return photos;
  };
  // Built from `photo`, so the check holds whichever of 0, 1 and 2 slot 1 holds.
  TIntArray rest{0, 1, 2}, joined{3, 4, photo};
  rest.erase(std::find(rest.begin(), rest.end(), photo));
  std::sort(joined.begin(), joined.end());
  EXPECT_EQ(sorted(0), rest);
  EXPECT_EQ(sorted(1), joined);
  ASSERT_EQ(w.UndoStack().size(), 1u);
  EXPECT_EQ(w.UndoStack()[0]->Kind, uskGuidedLocalMove);
  const TSlotGeomArray movedSource = SnapshotAllSlots(g.Spread(0)), movedTarget = SnapshotAllSlots(g.Spread(1));
  w.DoUndo();
  EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(0)), source));
  EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(1)), target));
  w.DoRedo();
  EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(0)), movedSource));
  EXPECT_TRUE(SameFrames(SnapshotAllSlots(g.Spread(1)), movedTarget));
}

TEST(GuidedMode, ADragOfAFrameOffTheCanvasLeavesNothingArmedWhenItEnds) {
  TGuidedWindow g(4, 2);
  TFrmMain& w = g.w;
  ASSERT_TRUE(w.TryRecomposeGuidedSpread(0, {0, 1}));
  w.resize(1400, 900);
  w.show();
  QWidget* canvas = Child(w, "FCanvas");
  // A shown window and a fixed canvas size make the frame's canvas rectangle and the mouse points
  // line up.
  canvas->setFixedSize(1000, 700);
  QCoreApplication::processEvents();
  // The press lands at the centre of frame 0 in canvas pixels.
  const TCanvasRect r = SlotCanvasRect(w.CanvasPageRect(), *g.Spread(0).Slots()[0]);
  const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  SendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(TFrmMainTestAccess::Arm(w).SlotIndex, 0);
  // Moving 8 pixels with the left button held starts the drag.
  SendMouse(canvas, QEvent::MouseMove, at + QPoint(8, 0), Qt::NoButton, Qt::LeftButton);
  // The drag ran (the test platform ends it at once, dropped nowhere).
  const QStringList& log = w.Log().Lines();
  // The log line proves the drag started, so the checks below test that its end disarms, not that
  // it never armed.
  ASSERT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& line) {
    return line.contains(QStringLiteral("[G3] slot-drag início | origem lâmina 0, slot 0"));
  }));
  EXPECT_EQ(TFrmMainTestAccess::Arm(w).SpreadIndex, -1);
  EXPECT_EQ(TFrmMainTestAccess::Arm(w).SlotIndex, -1);
  EXPECT_EQ(TFrmMainTestAccess::Arm(w).PhotoIndex, -1);
  SendMouse(canvas, QEvent::MouseButtonRelease, at + QPoint(8, 0), Qt::LeftButton, Qt::NoButton);
  // The release after the drag removes no frame: both remain.
  EXPECT_EQ(g.Spread(0).Slots().size(), 2u);
}
