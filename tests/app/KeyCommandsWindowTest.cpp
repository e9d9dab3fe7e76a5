// The spread editor's keys through the real window: arrow nudges as one undo
// step, photo panning, letters that align or mark the spread, keys that a
// focused text field keeps, Delete and Esc, the copy and paste of spread
// settings, and keys while a save runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTest>

#include "ProjectTestKit.h"
#include "support/PanelControls.h"
#include "support/SpreadFrames.h"
#include "panels/USlotInspector.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXDialogs.h"

// Returns the window session's edit state and mask session by reference, so tests can set a
// selection or start mask editing without going through the canvas.
struct TFrmMainTestAccess {
  static TSpreadEditState& Edit(TFrmMain& w) { return w.FSession.Edit(); }
  static TMaskBrushSession& Mask(TFrmMain& w) { return w.FSession.Mask(); }
};

namespace {

// A shown window over three spreads: spread 0 has two frames, the first
// holding photo 0; spread 1 three frames holding photos 1, 2 and 3.
struct TKeysAlbum {
  // env is declared before w, so the window is built inside the test environment and destroyed
  // before it.
  TestEnv env;
  TFrmMain w;
  TKeysAlbum() {
    // The comma is fixed as the decimal separator for the album's lifetime; the destructor passes
    // QChar() back.
    SetDecimalSeparator(u',');
    w.resize(1400, 900);
    w.show();
    QCoreApplication::processEvents();
    auto p = NewProject(QStringLiteral("Teclas"), 3);
    // Four photos, indices 0 to 3, saved into the test folder.
    for (int i = 0; i < 4; ++i) p->PhotoFiles() << SavePhoto(env, QStringLiteral("f%1.jpg").arg(i));
    w.SetProject(std::move(p));
    // Photo -1 leaves the second frame of spread 0 empty; the photo-edit test relies on that.
    AddFrame(0, QRectF(0.1, 0.1, 0.3, 0.6), 0);
    AddFrame(0, QRectF(0.5, 0.2, 0.3, 0.5), -1);
    // For k = 0, 1, 2 the frames start at x 0.05, 0.35 and 0.65, are 0.25 wide and hold photos 1,
    // 2 and 3.
    for (int k = 0; k < 3; ++k) AddFrame(1, QRectF(0.05 + 0.3 * k, 0.1, 0.25, 0.8), k + 1);
    // A fixed canvas size keeps the page rectangle, and so every pixel-to-fraction conversion
    // below, the same on every run; the events processed next apply that size.
    Child(w, "FCanvas")->setFixedSize(1000, 700);
    QCoreApplication::processEvents();
    Child(w, "FCanvas")->setFocus();  // as after a click on the spread
  }
  ~TKeysAlbum() { SetDecimalSeparator(QChar()); }
  TAlbumSpread& Spread(int index) { return *w.Project()->Spreads()[size_t(index)]; }
  TPhotoSlot& Frame(int spread, int index) { return *Spread(spread).Slots()[size_t(index)]; }
  void AddFrame(int spread, const QRectF& r, int photo) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = r.x(), slot->Y = r.y(), slot->Width = r.width(), slot->Height = r.height();
    slot->PhotoIndex = photo;
    Spread(spread).Slots().push_back(std::move(slot));
  }
  void Select(const TIntArray& frames) {
    TFrmMainTestAccess::Edit(w).SelectedSlots = frames;
    // The active frame is the last one listed, or -1 for an empty selection.
    TFrmMainTestAccess::Edit(w).SelectedSlotIndex = frames.empty() ? -1 : frames.back();
    // The selection is set behind the window's back, so the inspector has to be refreshed by hand.
    w.UpdateSelectedSlotProperties();
  }
  // The page width in pixels; a one-pixel nudge moves X by 1 / PageWidth().
  double PageWidth() const { return w.CanvasPageRect().Width(); }
  // Where the window sends a key: its focused control, else itself.
  QWidget* Target() { return w.focusWidget() ? w.focusWidget() : &w; }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Target(), key, mods); }
  // Events are built by hand because the autorepeat flag has to be set, and QTest::keyClick gives
  // no way to set it.
  void Send(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods, bool repeat) {
    QKeyEvent e(type, key, mods, QString(), repeat);
    QApplication::sendEvent(Target(), &e);
  }
  // A key held for APresses presses, as the system repeats it: a release and
  // a press marked as repeats between them.
  void Hold(Qt::Key key, int presses, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // For presses = 20: one first press, 19 pairs of repeated release and press, and one final
    // release that is not a repeat.
    Send(QEvent::KeyPress, key, mods, false);
    for (int i = 1; i < presses; ++i) {
      Send(QEvent::KeyRelease, key, mods, true);
      Send(QEvent::KeyPress, key, mods, true);
    }
    Send(QEvent::KeyRelease, key, mods, false);
  }
  // The number of steps on the undo stack.
  size_t Steps() const { return w.UndoStack().size(); }
};


}  // namespace

TEST(KeyCommandsWindow, AHeldArrowIsOneStepAndTheModifiersSetTheStep) {
  TKeysAlbum album;
  album.Select({0, 1});
  const double x0 = album.Frame(0, 0).X, x1 = album.Frame(0, 1).X;
  // Each press moves 1 px, so 20 presses move both frames 20 px. The whole hold must close as one
  // undo step, with no pending edit left open after the final release.
  album.Hold(Qt::Key_Right, 20);
  EXPECT_NEAR(album.Frame(0, 0).X, x0 + 20 / album.PageWidth(), 1e-9);
  EXPECT_NEAR(album.Frame(0, 1).X, x1 + 20 / album.PageWidth(), 1e-9);
  EXPECT_EQ(album.Steps(), 1u);
  EXPECT_FALSE(album.w.Session().Undo().PendingSlotEditOpen());
  // The inspector shows where the frame went.
  const QString shown = RequiredControl<TVYXEdit>(album.w.SlotInspector(), "FGeometryXEdit")->Text();
  // A single Ctrl+Z puts both frames back together, and the inspector text follows the undo.
  album.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(album.Frame(0, 0).X, x0);
  EXPECT_EQ(album.Frame(0, 1).X, x1);
  EXPECT_NE(RequiredControl<TVYXEdit>(album.w.SlotInspector(), "FGeometryXEdit")->Text(), shown);

  album.Select({1});
  // Shift makes the step 10 px, so Y goes from 0.2 to 0.2 + 10 / page height.
  album.Hold(Qt::Key_Down, 1, Qt::ShiftModifier);
  EXPECT_NEAR(album.Frame(0, 1).Y, 0.2 + 10.0 / album.w.CanvasPageRect().Height(), 1e-9);
  album.Hold(Qt::Key_Right, 1, Qt::ControlModifier);
  EXPECT_NEAR(album.Frame(0, 1).X, x1 + 0.25 / album.PageWidth(), 1e-9);
  EXPECT_EQ(album.Steps(), 2u);  // the quarter pixel is a step of its own
  EXPECT_EQ(album.Frame(0, 0).X, x0);

  // Left stops at the spread's edge.
  album.Frame(0, 1).X = 0.5 / album.PageWidth();  // half a pixel from the edge
  album.Hold(Qt::Key_Left, 3);
  EXPECT_EQ(album.Frame(0, 1).X, 0);
}

TEST(KeyCommandsWindow, ArrowsOnASpreadMarkedReadyMoveNothingAndShowTheNotice) {
  TKeysAlbum album;
  ModalDriver modals;
  album.Select({0});
  album.Spread(0).Ready = true;
  // The modified flag is cleared first, so the check below proves the blocked key did not mark the
  // project.
  album.w.Project()->SetModified(false);
  const double x = album.Frame(0, 0).X, y = album.Frame(0, 0).Y;
  // The OK click is queued before the key, because the notice is modal and blocks inside Hold().
  modals.Click(QStringLiteral("OK"));
  album.Hold(Qt::Key_Right, 1);
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Lâmina protegida"))) << modals.Seen()[0].toStdString();
  EXPECT_EQ(album.Frame(0, 0).X, x);
  EXPECT_EQ(album.Frame(0, 0).Y, y);
  EXPECT_EQ(album.Steps(), 0u);
  EXPECT_FALSE(album.w.Project()->Modified());
  EXPECT_FALSE(album.w.Session().Undo().PendingSlotEditOpen());
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(KeyCommandsWindow, InPhotoEditModeTheArrowsPanTheActivePhoto) {
  TKeysAlbum album;
  album.Select({0});
  RequiredControl<TVYXCheckBox>(album.w.SlotInspector(), "FEditPhotoCheck")->SetChecked(true);
  album.w.EditPhotoCheckClick();
  const TCanvasRect r = SlotCanvasRect(album.w.CanvasPageRect(), album.Frame(0, 0));
  const double x = album.Frame(0, 0).X;
  // In photo edit mode each press pans by 2 px against the key's direction, as a fraction of the
  // frame's canvas width: three Right presses give -6 / r.Width(). The frame itself stays put.
  album.Hold(Qt::Key_Right, 3);
  EXPECT_NEAR(album.Frame(0, 0).PhotoOffsetX, -3 * 2.0 / r.Width(), 1e-9);
  EXPECT_EQ(album.Frame(0, 0).X, x);
  album.Hold(Qt::Key_Up, 1);
  // Up raises the offset by 2 px of the frame height, and each held key is one step, so there are
  // two.
  EXPECT_NEAR(album.Frame(0, 0).PhotoOffsetY, 2.0 / r.Height(), 1e-9);
  EXPECT_EQ(album.Steps(), 2u);

  // A frame without a photo moves.
  album.Select({1});
  const double x1 = album.Frame(0, 1).X;
  // Frame 1 has photo -1, so even in photo edit mode the arrow moves the frame itself, by 1 px.
  album.Hold(Qt::Key_Right, 1);
  EXPECT_NEAR(album.Frame(0, 1).X, x1 + 1 / album.PageWidth(), 1e-9);
}

TEST(KeyCommandsWindow, LettersAlignOrMarkAndAFocusedTextFieldKeepsItsKeys) {
  TKeysAlbum album;
  ModalDriver modals;
  album.Select({0, 1});
  // With two frames selected, R aligns their right edges to the rightmost one: frame 0 ends at 0.4
  // and frame 1 at 0.5 + 0.3 = 0.8, so both end at 0.8, and the spread is not marked.
  album.Key(Qt::Key_R);
  EXPECT_NEAR(album.Frame(0, 0).X + album.Frame(0, 0).Width, 0.8, 1e-9);
  EXPECT_NEAR(album.Frame(0, 1).X + album.Frame(0, 1).Width, 0.8, 1e-9);
  EXPECT_FALSE(album.Spread(0).InReview);
  album.Select({1});
  // With one frame selected, R instead marks the spread for review and U clears the mark.
  album.Key(Qt::Key_R);
  EXPECT_TRUE(album.Spread(0).InReview);
  album.Key(Qt::Key_U);
  EXPECT_FALSE(album.Spread(0).InReview);

  album.Select({0, 1});
  album.Frame(0, 0).X = 0.1;  // not aligned any more
  QLineEdit* field = RequiredControl<TVYXEdit>(album.w.SlotInspector(), "FGeometryXEdit")->InnerEdit();
  field->setFocus();
  ASSERT_EQ(album.w.focusWidget(), field);
  const size_t steps = album.Steps();
  // While the X field has focus, arrows and Ctrl+Z still act on the frames, and the step count
  // ends where it began.
  album.Hold(Qt::Key_Right, 1);  // the arrows still nudge
  EXPECT_NEAR(album.Frame(0, 0).X, 0.1 + 1 / album.PageWidth(), 1e-9);
  album.Key(Qt::Key_Z, Qt::ControlModifier);  // and Ctrl+Z still undoes
  EXPECT_EQ(album.Frame(0, 0).X, 0.1);
  EXPECT_EQ(album.Steps(), steps);

  album.Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);  // no copy prompt
  EXPECT_FALSE(album.w.Session().LaminaCopy().Valid);
  const QString text = field->text();
  field->setCursorPosition(0);
  // With the cursor at 0, Delete removes the field's first character instead of a frame, and L is
  // typed as a letter instead of aligning. The field ends as "l" plus the rest of its old text,
  // and frames and X stay untouched.
  album.Key(Qt::Key_Delete);
  album.Key(Qt::Key_L);
  EXPECT_EQ(album.Spread(0).Slots().size(), 2u);
  EXPECT_EQ(album.Frame(0, 0).X, 0.1);
  EXPECT_EQ(field->text(), QStringLiteral("l") + text.mid(1));
  EXPECT_EQ(modals.Unexpected(), 0);
  field->setText(text);
}

TEST(KeyCommandsWindow, DeleteTakesTheObjectOrTheFramesAndEscLeavesMaskEditing) {
  TKeysAlbum album;
  ModalDriver modals;
  auto object = std::make_unique<TSpreadObject>();
  object->Kind = sokImage;
  object->MaskPng = QStringLiteral("iVBORw0KGgo=");
  album.Spread(0).Objects().push_back(std::move(object));
  // Selects object 0; mask editing then starts on it.
  album.w.SelectGradient(0);
  TFrmMainTestAccess::Mask(album.w).Start(0);
  // Esc leaves mask editing: the target goes back to -1, the mask data stays as it was and no step
  // is recorded.
  album.Key(Qt::Key_Escape);
  EXPECT_EQ(album.w.Session().Mask().Target(), -1);
  EXPECT_EQ(album.Spread(0).Objects()[0]->MaskPng, QStringLiteral("iVBORw0KGgo="));
  EXPECT_EQ(album.Steps(), 0u);

  // On a ready spread the object stays, with the notice.
  album.Spread(0).Ready = true;
  modals.Click(QStringLiteral("OK"));
  // On a ready spread, Delete shows the protection notice, answered by the queued OK, and leaves
  // the object in place.
  album.Key(Qt::Key_Delete);
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Lâmina protegida"))) << modals.Seen()[0].toStdString();
  EXPECT_EQ(album.Spread(0).Objects().size(), 1u);
  album.Spread(0).Ready = false;
  // With the object selected, Delete removes the object and not the frames, as one step.
  album.Key(Qt::Key_Delete);
  EXPECT_TRUE(album.Spread(0).Objects().empty());
  EXPECT_EQ(album.Spread(0).Slots().size(), 2u);
  EXPECT_EQ(album.Steps(), 1u);

  album.Select({1});
  // With frame 1 selected, Delete removes only that frame; the one left is the frame holding photo
  // 0.
  album.Key(Qt::Key_Delete);
  ASSERT_EQ(album.Spread(0).Slots().size(), 1u);
  EXPECT_EQ(album.Frame(0, 0).PhotoIndex, 0);
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(KeyCommandsWindow, EachKeyRunsItsCommandOnce) {
  TKeysAlbum album;
  ModalDriver modals;
  album.Select({0});
  // Ctrl+D duplicates the selected frame once: 3 frames, one step.
  album.Key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(album.Spread(0).Slots().size(), 3u);
  EXPECT_EQ(album.Steps(), 1u);
  modals.ChooseFile(QString());  // one photo dialog, cancelled
  album.Key(Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(KeyCommandsWindow, KeysDoNothingWhileASaveRuns) {
  TKeysAlbum album;
  ModalDriver modals;
  album.w.Project()->SetFileName(album.env.Path(QStringLiteral("teclas.vyxa")));
  album.Select({1});
  const double x = album.Frame(0, 1).X;
  bool ran = false;
  // The timer can only fire while SaveProjectInternal is still running if the save processes
  // events; ran records that the save was indeed in progress when the keys arrived.
  QTimer::singleShot(0, &album.w, [&] {
    ran = album.w.SaveInProgress();
    for (Qt::Key key : {Qt::Key_D, Qt::Key_Delete, Qt::Key_Right}) album.Key(key, Qt::ControlModifier);
  });
  EXPECT_TRUE(album.w.SaveProjectInternal(false));
  ASSERT_TRUE(ran);
  ASSERT_EQ(album.Spread(0).Slots().size(), 2u);
  EXPECT_EQ(album.Frame(0, 1).X, x);
  EXPECT_EQ(album.Steps(), 0u);
  EXPECT_EQ(modals.Unexpected(), 0);
  // Afterwards they act again.
  album.Key(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(album.Spread(0).Slots().size(), 3u);
}

// --- copy and paste of spread settings ---------------------------------------------

namespace {

// Answers the copy prompt, unticking the parts not wanted.
void AnswerCopy(ModalDriver& modals, bool layout, bool bg) {
  // The handler checks that the prompt is an options form with exactly two boxes, layout and
  // background, both ticked by default, sets them as asked, and then the queued Copiar click
  // confirms it.
  modals.Then([layout, bg](QWidget& modal) {
    auto* form = dynamic_cast<TVYXOptionsForm*>(&modal);
    ASSERT_NE(form, nullptr) << DescribeWindow(modal).toStdString();
    ASSERT_EQ(form->Checks().size(), 2);
    EXPECT_TRUE(form->Checks()[0]->Checked() && form->Checks()[1]->Checked());
    form->Checks()[0]->SetChecked(layout);
    form->Checks()[1]->SetChecked(bg);
  });
  modals.Click(QStringLiteral("Copiar"));
}

void SetBackground(TAlbumSpread& spread, TColor left, TColor right, const QString& image) {
  spread.LeftBackgroundColor = left;
  spread.RightBackgroundColor = right;
  spread.BackgroundImageFile = image;
  // The zoom is set as well, so a background paste can be checked for the zoom along with colours
  // and file.
  spread.BackgroundImageZoom = 1.25;
}

}  // namespace

TEST(KeyCommandsWindow, CopyAndPasteOfSpreadSettings) {
  TKeysAlbum album;
  ModalDriver modals;
  const auto copyKey = Qt::ControlModifier | Qt::ShiftModifier;
  album.Frame(0, 0).RotationDeg = 8;
  album.Frame(0, 0).PhotoZoom = 2;
  SetBackground(album.Spread(0), 0x102030, 0x405060, QStringLiteral("nenhum.jpg"));

  // Nothing copied yet.
  modals.Click(QStringLiteral("OK"));
  album.Key(Qt::Key_V, copyKey);
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_EQ(modals.Seen()[0], QStringLiteral("Informação: Informação | Nada foi copiado ainda.\r\nUse Ctrl+Shift+C "
                                             "numa lâmina para copiar as configurações."));

  // The layout alone; a cancelled prompt keeps it.
  AnswerCopy(modals, true, false);
  album.Key(Qt::Key_C, copyKey);
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Layout dos quadros copiado."));
  // Cancelling a second copy prompt leaves the earlier copy, layout only, in place.
  modals.Click(QStringLiteral("Cancelar"));
  album.Key(Qt::Key_C, copyKey);
  EXPECT_TRUE(album.w.Session().LaminaCopy().Valid && album.w.Session().LaminaCopy().Layout && !album.w.Session().LaminaCopy().Bg);
  EXPECT_TRUE(modals.Done());

  album.w.NavigateToSpread(1);
  album.Select({2});
  album.Frame(1, 0).BorderWidthMm = 3;
  // Spread 1's frames, including the border width just set, are taken before the paste so the undo
  // can be compared against them.
  const TSlotGeomArray framesBefore = SnapshotAllSlots(album.Spread(1));
  album.Spread(1).Ready = true;  // a ready spread takes the paste
  // Answering Não to the paste prompt changes nothing and records no step.
  modals.Click(QStringLiteral("Não"));
  album.Key(Qt::Key_V, copyKey);
  EXPECT_EQ(album.Steps(), 0u);
  EXPECT_EQ(album.Spread(1).Slots().size(), 3u);
  modals.Click(QStringLiteral("Sim"));
  album.Key(Qt::Key_V, copyKey);
  EXPECT_TRUE(modals.Seen().back().contains(QStringLiteral("Colar nesta lâmina:\r\n\r\n   •  Layout dos quadros\r\n\r\nAs")))
      << modals.Seen().back().toStdString();
  EXPECT_TRUE(modals.Seen().back().startsWith(QStringLiteral("Colar configurações da lâmina: ")));
  // The layout paste gives spread 1 the two frames of spread 0, which keep photos 1 and 2 in
  // order; photo 3 no longer has a frame. Rotation and position come from the source, photo zoom
  // is reset to 1, and the white background stays because only the layout was copied.
  EXPECT_EQ(FramePhotos(album.Spread(1)), (TIntArray{1, 2}));
  EXPECT_EQ(album.Frame(1, 0).RotationDeg, 8);
  EXPECT_EQ(album.Frame(1, 0).PhotoZoom, 1);
  EXPECT_EQ(album.Frame(1, 1).X, 0.5);
  EXPECT_EQ(album.Spread(1).LeftBackgroundColor, 0xFFFFFF);
  EXPECT_TRUE(album.w.SelectedSlots().empty());
  EXPECT_EQ(album.w.SelectedSlotIndex(), -1);
  ASSERT_EQ(album.Steps(), 1u);
  EXPECT_EQ(album.w.UndoStack().back()->Kind, uskPasteLamina);
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Configurações da lâmina coladas."));

  // Undoing the paste restores every frame of spread 1 as snapshotted, border width included.
  album.Key(Qt::Key_Z, Qt::ControlModifier);
  const TSlotGeomArray restored = SnapshotAllSlots(album.Spread(1));
  ASSERT_EQ(restored.size(), framesBefore.size());
  for (size_t i = 0; i < restored.size(); ++i) EXPECT_TRUE(GeomEqual(restored[i], framesBefore[i])) << i;
  album.Spread(1).Ready = false;

  // The background alone, pasted onto spread 2: its frames stay; undo restores the background.
  album.w.NavigateToSpread(0);
  AnswerCopy(modals, false, true);
  album.Key(Qt::Key_C, copyKey);
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Fundo da lâmina copiado."));
  album.w.NavigateToSpread(1);
  modals.Click(QStringLiteral("Sim"));
  album.Key(Qt::Key_V, copyKey);
  EXPECT_TRUE(modals.Seen().back().contains(QStringLiteral("lâmina:\r\n\r\n   •  Fundo da lâmina\r\n\r\nAs")));
  // A background-only paste leaves all three frames and their photos as they were, and copies
  // colours, image file and zoom.
  EXPECT_EQ(FramePhotos(album.Spread(1)), (TIntArray{1, 2, 3}));
  EXPECT_EQ(album.Spread(1).LeftBackgroundColor, 0x102030);
  EXPECT_EQ(album.Spread(1).RightBackgroundColor, 0x405060);
  EXPECT_EQ(album.Spread(1).BackgroundImageFile, QStringLiteral("nenhum.jpg"));
  EXPECT_EQ(album.Spread(1).BackgroundImageZoom, 1.25);
  // The undo brings back the white background and the empty image file.
  album.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(album.Spread(1).LeftBackgroundColor, 0xFFFFFF);
  EXPECT_TRUE(album.Spread(1).BackgroundImageFile.isEmpty());

  // Both parts pasted back onto their own spread change nothing and still are a step.
  album.w.NavigateToSpread(0);
  AnswerCopy(modals, true, true);
  album.Key(Qt::Key_C, copyKey);
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Layout e fundo da lâmina copiados."));
  const size_t steps = album.Steps();
  modals.Click(QStringLiteral("Sim"));
  album.Key(Qt::Key_V, copyKey);
  // Pasting both parts back onto the spread they came from changes nothing, yet still adds one
  // step.
  EXPECT_EQ(album.Steps(), steps + 1);
  EXPECT_EQ(album.Frame(0, 0).RotationDeg, 8);
  EXPECT_EQ(album.Frame(0, 0).PhotoIndex, 0);

  // Nothing ticked: the copy is gone.
  AnswerCopy(modals, false, false);
  album.Key(Qt::Key_C, copyKey);
  EXPECT_EQ(album.w.StatusText(), QStringLiteral("Nada selecionado para copiar."));
  EXPECT_FALSE(album.w.Session().LaminaCopy().Valid);
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(KeyCommandsWindow, ACopyIsPastedIntoAnotherProject) {
  TKeysAlbum album;
  ModalDriver modals;
  album.Frame(0, 1).RotationDeg = -5;
  AnswerCopy(modals, true, false);
  // Copies only the layout of spread 0, whose second frame is rotated by -5 degrees.
  album.Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);

  auto other = NewProject(QStringLiteral("Outro"), 2);
  other->PhotoFiles() << album.w.Project()->PhotoFiles()[3];
  auto slot = std::make_unique<TPhotoSlot>();
  slot->PhotoIndex = 0;
  other->Spreads()[0]->Slots().push_back(std::move(slot));
  // The copy survives SetProject. The new project has one photo at index 0 and one frame on spread
  // 0.
  album.w.SetProject(std::move(other));
  album.w.NavigateToSpread(0);
  modals.Click(QStringLiteral("Sim"));
  album.Key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(modals.Done());
  // Pasting the two-frame layout keeps photo 0 in the first frame and leaves the added second
  // frame empty (-1), with the copied rotation and position.
  ASSERT_EQ(album.Spread(0).Slots().size(), 2u);
  EXPECT_EQ(FramePhotos(album.Spread(0)), (TIntArray{0, -1}));
  EXPECT_EQ(album.Frame(0, 1).RotationDeg, -5);
  EXPECT_EQ(album.Frame(0, 1).X, 0.5);
}
