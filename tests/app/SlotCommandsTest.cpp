// The frame commands through the real window: adding, duplicating, deleting
// and clearing frames, the spacing command, aligning, and the objects tree's
// order and name edits, with their undo steps, refusals and messages.
#include <gtest/gtest.h>

#include <QRectF>

#include "ProjectTestKit.h"
#include "canvas/USlotSpacing.h"
#include "model/UAlbumCover.h"
#include "platform/LocaleFormat.h"
#include "support/SpreadFrames.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"
#include "ui/UiTestKit.h"

namespace {

// A window over a 60 x 30 cm album of three spreads and four photos.
struct TSlotWindow {
  // Declared before the window, so the temporary folder exists when the constructor writes photos
  // into it, and it outlives the window because members are destroyed in reverse order.
  TestEnv env;
  TFrmMain w;
  TSlotWindow() {
    auto p = NewProject(QStringLiteral("Quadros"), 3);
    // Frame coordinates are fractions of this size: an X of 0.05 is 3 cm and a Y of 0.1 is 3 cm.
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    for (int i = 0; i < 4; ++i) {
      const QString file = env.Path(QStringLiteral("fotos/F%1.png").arg(i));
      // Each photo is written as a PNG header of 3000 x 2000 pixels before its path is listed, so
      // every entry in PhotoFiles names a file that exists. A failed write is reported, but
      // construction goes on.
      EXPECT_TRUE(WriteTestFile(file, PngHeaderBytes(3000, 2000)));
      p->PhotoFiles() << file;
    }
    LoadColumnTemplates(w);
    // The project is moved into the window; from here on it is reached only through w.Project().
    w.SetProject(std::move(p));
  }
  // There is no bounds check: the index must name one of the three spreads, and the size_t cast
  // turns a negative index into a huge one.
  TAlbumSpread& Spread(int index) { return *w.Project()->Spreads()[size_t(index)]; }
  TPhotoSlot& Frame(int spread, int index) { return *Spread(spread).Slots()[size_t(index)]; }
  // Frames pushed straight into the spread's list bypass the window's commands, so they record no
  // undo step and select nothing. The delete test counts only its own step for this reason. A
  // PhotoIndex of -1 leaves the frame empty.
  void AddFrame(int spread, const QRectF& r, int photo = -1) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = r.x(), slot->Y = r.y(), slot->Width = r.width(), slot->Height = r.height();
    slot->PhotoIndex = photo;
    Spread(spread).Slots().push_back(std::move(slot));
  }
  // Three columns 0.25 wide at 0.05, 0.35 and 0.65, showing photos 0..2.
  void AddColumns(int spread) {
    // k = 0, 1, 2 give left edges 0.05, 0.35, 0.65 and right edges 0.30, 0.60, 0.90, so neighbours
    // sit 0.05 apart; the spacing and tree tests depend on these numbers.
    for (int k = 0; k < 3; ++k) AddFrame(spread, QRectF(0.05 + 0.3 * k, 0.1, 0.25, 0.8), k);
  }
  // Gives the photo index of each frame in list order, with -1 for an empty frame, so one array
  // checks both content and order.
  TIntArray Photos(int spread) { return FramePhotos(Spread(spread)); }
  // Precondition: the undo stack is not empty, since back() on an empty container is undefined.
  const TUndoStep& LastStep() const { return *w.UndoStack().back(); }
};

// Answers the spacing prompt with a gap text and a scope.
void AnswerSpacing(ModalDriver& modals, const QString& gap, int scope) {
  // The callback is queued before the click so it runs on the spacing form while the form is open;
  // the OK click that follows then closes the form with the values filled in.
  modals.Then([gap, scope](QWidget& modal) {
    // Any other modal fails the test with its description instead of crashing on a null form.
    auto* form = dynamic_cast<TVYXSpacingForm*>(&modal);
    ASSERT_NE(form, nullptr) << DescribeWindow(modal).toStdString();
    form->Edit()->SetText(gap);
    // In the tests, scope 0 only stores the gap, 1 respaces the current spread, and 2 respaces
    // every spread that is not protected.
    form->Scope(scope)->SetChecked(true);
  });
  modals.Click(QStringLiteral("OK"));
}

// The separator the status texts use, for the life of a test.
struct TCommaSeparator {
  // Set for the test's lifetime and reset to an empty QChar on destruction, so a failing assertion
  // that leaves the test early still restores it. Expected status texts such as "3,5 mm" depend on
  // it.
  TCommaSeparator() { SetDecimalSeparator(u','); }
  ~TCommaSeparator() { SetDecimalSeparator(QChar()); }
};

}  // namespace

TEST(SlotCommands, AddingAndDuplicatingRecordOneStepEachAndSelectTheNewFrame) {
  TSlotWindow album;
  album.w.AddEmptySlotClick();
  album.w.AddEmptySlotClick();
  ASSERT_EQ(album.Spread(0).Slots().size(), 2u);
  EXPECT_NEAR(album.Frame(0, 1).X, 0.38, 1e-12);
  EXPECT_NEAR(album.Frame(0, 1).Y, 0.18, 1e-12);
  ASSERT_EQ(album.w.UndoStack().size(), 2u);
  EXPECT_EQ(album.LastStep().Kind, uskAdd);
  EXPECT_EQ(album.w.SelectedSlotIndex(), 1);
  EXPECT_EQ(album.w.SelectedSlots(), (TIntArray{1}));
  EXPECT_TRUE(album.w.Project()->Modified());

  // The photo is set directly so the duplicate can be seen to copy it.
  album.Frame(0, 1).PhotoIndex = 2;
  album.w.DuplicateSlotClick();
  EXPECT_EQ(album.Photos(0), (TIntArray{-1, 2, 2}));
  // The copy sits 0.395 - 0.38 = 0.015 to the right of its source.
  EXPECT_NEAR(album.Frame(0, 2).X, 0.395, 1e-12);
  EXPECT_EQ(album.w.UndoStack().size(), 3u);
  EXPECT_EQ(album.LastStep().Kind, uskAdd);
  EXPECT_EQ(album.w.SelectedSlots(), (TIntArray{2}));

  // Without an active frame there is nothing to duplicate.
  album.w.Session().RestoreSelectionSnapshot({}, -1);
  album.w.DuplicateSlotClick();
  EXPECT_EQ(album.Spread(0).Slots().size(), 3u);
  EXPECT_EQ(album.w.UndoStack().size(), 3u);
}

TEST(SlotCommands, DeletingTakesTheActiveFrameOrTheWholeSelectionAsOneStep) {
  TSlotWindow album;
  album.AddColumns(0);
  album.AddFrame(0, QRectF(0.1, 0.1, 0.2, 0.2));
  // With an empty list and active index 3, the command falls back to the one active frame, the
  // empty one added last. Because that frame shows no photo, UsageChanged stays false.
  album.w.Session().RestoreSelectionSnapshot({}, 3);
  album.w.DeleteSelectedSlots();
  EXPECT_EQ(album.Photos(0), (TIntArray{0, 1, 2}));
  ASSERT_EQ(album.w.UndoStack().size(), 1u);
  EXPECT_EQ(album.LastStep().Kind, uskDelete);
  EXPECT_FALSE(album.LastStep().UsageChanged);

  // The selection is given out of order. The step records the indices sorted as 0, 1, 2, holds the
  // three frames' old copies in Before, and sets UsageChanged because photos 0 to 2 lost their
  // frames.
  album.w.Session().RestoreSelectionSnapshot({2, 0, 1}, 0);
  album.w.DeleteSelectedSlots();
  EXPECT_TRUE(album.Spread(0).Slots().empty());
  ASSERT_EQ(album.w.UndoStack().size(), 2u);
  EXPECT_EQ(album.LastStep().Indices, (TIntArray{0, 1, 2}));
  EXPECT_EQ(album.LastStep().Before.size(), 3u);
  EXPECT_EQ(album.LastStep().SlotCount, 3);
  EXPECT_TRUE(album.LastStep().UsageChanged);
  EXPECT_EQ(album.w.SelectedSlotIndex(), -1);
  EXPECT_TRUE(album.w.SelectedSlots().empty());

  // Nothing selected: nothing happens.
  album.AddColumns(0);
  album.w.DeleteSelectedSlots();
  EXPECT_EQ(album.Spread(0).Slots().size(), 3u);
  EXPECT_EQ(album.w.UndoStack().size(), 2u);
}

TEST(SlotCommands, ClearingAsksFirstKeepsObjectsAndBackgroundAndEmptiesTheHistory) {
  TSlotWindow album;
  album.AddColumns(0);
  album.Spread(0).Objects().push_back(std::make_unique<TSpreadObject>());
  album.Spread(0).LeftBackgroundColor = 0x102030;
  album.w.AddEmptySlotClick();
  ModalDriver modals;
  // Answering "Não" to the confirmation leaves all four frames and the one add step.
  modals.Click(QStringLiteral("Não"));
  album.w.ClearSpreadClick();
  EXPECT_EQ(album.Spread(0).Slots().size(), 4u);
  EXPECT_EQ(album.w.UndoStack().size(), 1u);

  // With "Sim", only frames go: spread objects and the left background colour stay, and the whole
  // undo history is dropped.
  modals.Click(QStringLiteral("Sim"));
  album.w.ClearSpreadClick();
  EXPECT_TRUE(album.Spread(0).Slots().empty());
  EXPECT_EQ(album.Spread(0).Objects().size(), 1u);
  EXPECT_EQ(album.Spread(0).LeftBackgroundColor, 0x102030u);
  EXPECT_TRUE(album.w.UndoStack().empty());
  EXPECT_EQ(album.w.SelectedSlotIndex(), -1);

  // An empty spread is not asked about.
  album.w.ClearSpreadClick();
  // Done and Unexpected() of 0 show that both queued answers were used and nothing else popped up.
  // Seen holds the two prompts' texts, and the first is the confirmation.
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_TRUE(modals.Seen()[0].contains(QStringLiteral("Remover todos os quadros desta lâmina?")));
}

TEST(SlotCommands, AProtectedSpreadGetsTheNoticeAndKeepsItsFrames) {
  TSlotWindow album;
  album.AddColumns(0);
  // Ready marks the spread as protected. Each of the five commands below shows a notice, answered
  // by one of the five queued OK clicks.
  album.Spread(0).Ready = true;
  album.w.Session().RestoreSelectionSnapshot({0, 1}, 1);
  ModalDriver modals;
  for (int i = 0; i < 5; ++i) modals.Click(QStringLiteral("OK"));
  album.w.AddEmptySlotClick();
  album.w.DuplicateSlotClick();
  album.w.DeleteSelectedSlots();
  album.w.ClearSpreadClick();
  album.w.AlignSelectedSlots(aeTop);
  EXPECT_TRUE(modals.Done());
  for (const QString& seen : modals.Seen())
    EXPECT_TRUE(seen.startsWith(QStringLiteral("Lâmina protegida"))) << seen.toStdString();
  // Photos, positions and the empty history are as before.
  EXPECT_EQ(album.Photos(0), (TIntArray{0, 1, 2}));
  EXPECT_NEAR(album.Frame(0, 0).Y, 0.1, 1e-12);
  EXPECT_TRUE(album.w.UndoStack().empty());
}

TEST(SlotCommands, SpacingOnlyStoresTheGapOrRespacesTheSpreadOrTheWholeAlbum) {
  // Created first because the status texts below are expected with a comma, as in "3,5 mm".
  TCommaSeparator comma;
  TSlotWindow album;
  album.AddColumns(0);
  album.AddFrame(1, QRectF(0.1, 0.1, 0.3, 0.8));
  album.AddFrame(1, QRectF(0.6, 0.1, 0.3, 0.8));
  album.AddColumns(2);
  album.Spread(2).Ready = true;  // skipped without a notice
  // Cleared so the cancelled prompt can be shown to leave the project unmodified.
  album.w.Project()->SetModified(false);
  ModalDriver modals;

  // Cancel stores no gap and changes nothing.
  modals.Click(QStringLiteral("Cancelar"));
  album.w.SpacerBtnClick();
  EXPECT_EQ(album.w.Project()->PhotoGapMm(), 0.0);
  EXPECT_FALSE(album.w.Project()->Modified());

  // Scope 0 stores 3.5 mm and reports it, but frame 1 stays at 0.35 and no step is recorded.
  AnswerSpacing(modals, QStringLiteral("3,5"), 0);
  album.w.SpacerBtnClick();
  EXPECT_EQ(album.w.Project()->PhotoGapMm(), 3.5);
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Espaço entre fotos definido: 3,5 mm."));
  EXPECT_NEAR(album.Frame(0, 1).X, 0.35, 1e-12);
  EXPECT_TRUE(album.w.UndoStack().empty());

  // 12 mm is 0.02 of the spread's width.
  AnswerSpacing(modals, QStringLiteral("12"), 2);
  album.w.SpacerBtnClick();
  // Columns 0.25 wide are packed with a 0.02 gap from frame 0 at 0.05: 0.05 + 0.25 + 0.02 = 0.32,
  // then 0.32 + 0.27 = 0.59. On spread 1 the second frame follows the first's right edge of 0.4,
  // landing at 0.42. Spread 2, being protected, keeps 0.35.
  EXPECT_NEAR(album.Frame(0, 1).X, 0.32, 1e-9);
  EXPECT_NEAR(album.Frame(0, 2).X, 0.59, 1e-9);
  EXPECT_NEAR(album.Frame(1, 1).X, 0.42, 1e-9);
  EXPECT_NEAR(album.Frame(2, 1).X, 0.35, 1e-12);
  // Each changed spread gets one paste-lamina step, in spread order, holding the frames before and
  // after. The protected spread adds none.
  ASSERT_EQ(album.w.UndoStack().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const TUndoStep& step = *album.w.UndoStack()[size_t(i)];
    EXPECT_EQ(step.Kind, uskPasteLamina);
    EXPECT_EQ(step.SpreadIndex, i);
    EXPECT_NEAR(step.Before[1].X, i == 0 ? 0.35 : 0.6, 1e-12);
    EXPECT_NEAR(step.After[1].X, i == 0 ? 0.32 : 0.42, 1e-9);
  }
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Espaçamento de 12 mm aplicado a 2 lâmina(s)."));

  // With two frames selected only they take part: frame 2 packs against
  // frame 0 and frame 1 is no obstacle.
  album.w.Session().RestoreSelectionSnapshot({0, 2}, 2);
  AnswerSpacing(modals, QStringLiteral("0"), 1);
  album.w.SpacerBtnClick();
  EXPECT_NEAR(album.Frame(0, 1).X, 0.32, 1e-9);
  // Frame 0 ends at 0.05 + 0.25 = 0.30, so with a zero gap frame 2 moves there and overlaps the
  // unselected frame 1, which stays at 0.32.
  EXPECT_NEAR(album.Frame(0, 2).X, 0.30, 1e-9);
  EXPECT_EQ(album.w.UndoStack().size(), 3u);
  // The step keeps the selection as it was; after the command nothing is selected.
  EXPECT_EQ(album.LastStep().SelBefore, (TIntArray{0, 2}));
  EXPECT_TRUE(album.w.SelectedSlots().empty());
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Quadros encostados na área segura em 1 lâmina(s)."));

  // This spread on a protected spread: the notice, and the gap is not stored.
  album.Spread(0).Ready = true;
  // Two modals follow: the spacing form, answered with 7 and OK, then the protection notice,
  // closed by the extra OK.
  AnswerSpacing(modals, QStringLiteral("7"), 1);
  modals.Click(QStringLiteral("OK"));
  album.w.SpacerBtnClick();
  // The value stays 0.0, so the refused 7 mm was not kept.
  EXPECT_EQ(album.w.Project()->PhotoGapMm(), 0.0);
  EXPECT_TRUE(modals.Seen().last().startsWith(QStringLiteral("Lâmina protegida")));
  EXPECT_TRUE(modals.Done());
}

TEST(SlotCommands, AligningLinesTheSelectedFramesUpOnOneEdge) {
  TSlotWindow album;
  // The bottoms are 0.5, 0.6 and 0.25. Aligning to the bottom moves each frame so its bottom meets
  // the lowest one, 0.6, without resizing it, as frame 2's height of 0.2 shows.
  album.AddFrame(0, QRectF(0.1, 0.2, 0.2, 0.3));
  album.AddFrame(0, QRectF(0.4, 0.1, 0.3, 0.5));
  album.AddFrame(0, QRectF(0.75, 0.05, 0.1, 0.2));
  album.w.Session().RestoreSelectionSnapshot({0, 1, 2}, 0);
  album.w.UpdateSelectedSlotProperties();  // as a selection made on the canvas does: the align buttons enable
  // The button is clicked with the mouse at a point inside it, so the click passes through the
  // widget's own enabled state.
  ClickAt(Child(album.w, "FSlotAlignB"), QPoint(5, 5));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(album.Frame(0, k).Y + album.Frame(0, k).Height, 0.6, 1e-12);
  EXPECT_NEAR(album.Frame(0, 2).Height, 0.2, 1e-12);
  ASSERT_EQ(album.w.UndoStack().size(), 1u);
  EXPECT_EQ(album.LastStep().Kind, uskPasteLamina);
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Quadros alinhados."));

  // Right edges of 0.3, 0.7 and 0.85 all move to the rightmost, 0.85, so frame 1, with width 0.3,
  // ends at X 0.55.
  ClickAt(Child(album.w, "FSlotAlignR"), QPoint(5, 5));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(album.Frame(0, k).X + album.Frame(0, k).Width, 0.85, 1e-12);
  EXPECT_EQ(album.w.UndoStack().size(), 2u);

  // With one frame selected, the command only reports in the status line; frame 1 keeps X 0.55 and
  // no step is added.
  album.w.Session().RestoreSelectionSnapshot({1}, 1);
  album.w.AlignSelectedSlots(aeLeft);
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Selecione 2 ou mais quadros para alinhar."));
  EXPECT_NEAR(album.Frame(0, 1).X, 0.55, 1e-12);
  EXPECT_EQ(album.w.UndoStack().size(), 2u);
}

TEST(SlotCommands, TheObjectsTreeMovesFramesAlsoOnAProtectedSpread) {
  TSlotWindow album;
  album.AddColumns(0);
  // The spread is protected, yet the tree move below shows no notice and is still recorded.
  album.Spread(0).Ready = true;
  album.w.Session().RestoreSelectionSnapshot({1}, 1);
  ModalDriver modals;  // no notice expected
  // Moving index 0 to 2 on spread 0 turns photos 0, 1, 2 into 1, 2, 0. The moved frame, now at 2,
  // becomes the selection, and the step keeps the old selection {1}.
  album.w.ObjTreeMoveSlot(0, 0, 2);
  EXPECT_EQ(album.Photos(0), (TIntArray{1, 2, 0}));
  EXPECT_EQ(album.w.SelectedSlotIndex(), 2);
  EXPECT_EQ(album.w.SelectedSlots(), (TIntArray{2}));
  ASSERT_EQ(album.w.UndoStack().size(), 1u);
  EXPECT_EQ(album.LastStep().Kind, uskSlotMove);
  EXPECT_EQ(album.LastStep().SelBefore, (TIntArray{1}));

  // Equal or invalid positions record nothing.
  album.w.ObjTreeMoveSlot(0, 1, 1);
  album.w.ObjTreeMoveSlot(0, 0, 3);
  album.w.ObjTreeMoveSlot(5, 0, 1);
  EXPECT_EQ(album.Photos(0), (TIntArray{1, 2, 0}));
  EXPECT_EQ(album.w.UndoStack().size(), 1u);

  // Another spread's frames move without touching the selection.
  album.AddColumns(1);
  // Moving 2 to 0 on spread 1 gives 2, 0, 1, while spread 0's selection stays {2}.
  album.w.ObjTreeMoveSlot(1, 2, 0);
  EXPECT_EQ(album.Photos(1), (TIntArray{2, 0, 1}));
  EXPECT_EQ(album.w.SelectedSlots(), (TIntArray{2}));
  // Unexpected() is 0, so no modal appeared during any of the moves.
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(SlotCommands, TheObjectsTreeReordersAndRenamesObjects) {
  TSlotWindow album;
  auto object = std::make_unique<TSpreadObject>();
  // ZOrder 1 and a name give the no-op calls below something to compare against.
  object->ZOrder = 1;
  object->DisplayName = QStringLiteral("Texto 1");
  album.Spread(0).Objects().push_back(std::move(object));
  album.w.Project()->Cover().Objects().push_back(std::make_unique<TCoverObject>());
  TSpreadObject& obj = *album.Spread(0).Objects()[0];
  // Cleared so each ignored call can be shown to leave the project unmodified.
  album.w.Project()->SetModified(false);

  album.w.ObjTreeMoveObject(0, 0, 1.0000005);  // below the tolerance
  album.w.ObjTreeMoveObject(1, 0, 3);          // not the current spread
  album.w.ObjTreeMoveObject(0, 1, 3);          // no such object
  album.w.ObjTreeRenameObject(0, 0, QStringLiteral("Texto 1"));
  // None of the four calls changed the object or the project, and SelectedGradient stays -1.
  EXPECT_EQ(obj.ZOrder, 1.0);
  EXPECT_FALSE(album.w.Project()->Modified());
  EXPECT_EQ(album.w.SelectedGradient(), -1);

  // A real move sets ZOrder to 2.5, marks the project modified, and makes SelectedGradient report
  // 0, the moved object's index.
  album.w.ObjTreeMoveObject(0, 0, 2.5);
  EXPECT_EQ(obj.ZOrder, 2.5);
  EXPECT_EQ(album.w.SelectedGradient(), 0);
  EXPECT_TRUE(album.w.Project()->Modified());

  ASSERT_EQ(album.w.UndoStack().size(), 1u);

  // A rename is one objects step; its undo gives the old name back.
  album.w.ObjTreeRenameObject(0, 0, QStringLiteral("Título"));
  EXPECT_EQ(album.Spread(0).Objects()[0]->DisplayName, QStringLiteral("Título"));
  ASSERT_EQ(album.w.UndoStack().size(), 2u);
  EXPECT_EQ(album.w.UndoStack()[1]->Kind, uskSpreadObjects);
  // Undo takes back only the rename: ZOrder remains 2.5 from the earlier step.
  album.w.DoUndo();
  EXPECT_EQ(album.Spread(0).Objects()[0]->DisplayName, QStringLiteral("Texto 1"));
  EXPECT_EQ(album.Spread(0).Objects()[0]->ZOrder, 2.5);

  album.w.Project()->SetModified(false);
  // Spread index -1 addresses the cover's objects.
  album.w.ObjTreeRenameObject(-1, 0, QStringLiteral("Logo"));
  EXPECT_EQ(album.w.Project()->Cover().Objects()[0]->DisplayName, QStringLiteral("Logo"));
  EXPECT_TRUE(album.w.Project()->Modified());
  EXPECT_EQ(album.w.UndoStack().size(), 1u) << "cover objects are renamed without a step";
}
