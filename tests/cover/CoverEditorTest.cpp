// The cover designer's window: the working copy and its commit rules, the
// side panel's fill from the copy, and the themed bar of the side panel.
// The modal run is answered through the modal hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <stdexcept>

#include "app/UCoverEditor.h"
#include "model/UAlbumProject.h"
#include "model/UCoverSections.h"
#include "platform/IniFile.h"
#include "platform/LocaleFormat.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

// The cover as the project file stores it.
QByteArray SavedCover(const TAlbumCover& ACover) {
  // The saved form is a byte-level snapshot of the whole cover, so comparing two snapshots detects
  // any change.
  TMemIniFile ini;
  SaveCoverToIni(ACover, ini);
  return ini.ToBytes();
}

// Each object gets a fresh id. The undo test relies on the id to find the selected object again
// after its index changes.
TCoverObject& AddObject(TAlbumCover& ACover, TCoverObjectKind AKind, int AZ = 0) {
  auto o = std::make_unique<TCoverObject>();
  o->Id = TAlbumCover::NewObjectId();
  o->Kind = AKind;
  o->ZOrder = AZ;
  ACover.Objects().push_back(std::move(o));
  return *ACover.Objects().back();
}

// A cover with a template, a background and objects whose Z are not 0 .. n-1.
void FillCover(TAlbumCover& ACover) {
  // The cover starts disabled so the commit test can see OK enable it. The Z values 9, -4 and 9
  // normalise to text 1, photo 0 and gradient 2, with the tie at 9 broken by list order.
  ACover.Enabled = false;
  TCoverTemplate& t = ACover.Template();
  t.SourceName = QStringLiteral("capa 30x30.psd");
  t.BoardWidthCm = 42.5;
  t.BoardHeightCm = 30;
  t.ReferenceDpiX = t.ReferenceDpiY = 300;
  for (double pos : {1.0, 21.25}) {
    auto g = std::make_unique<TCoverGuide>();
    g->PositionCm = pos;
    g->Kind = cgkFold;
    t.Guides().push_back(std::move(g));
  }
  ACover.Background().BaseColor = 0x336699;
  AddObject(ACover, cokText, 9).Text = QStringLiteral("Ana & João");
  AddObject(ACover, cokPhoto, -4).FilePath = QStringLiteral("/fotos/praia.jpg");
  AddObject(ACover, cokGradient, 9);
}

template <class T>
T* Find(QWidget& AForm, const char* AName) {
  T* w = AForm.findChild<T*>(QString::fromLatin1(AName));
  EXPECT_NE(w, nullptr) << AName;
  return w;
}

QString LabelText(QWidget& AForm, const char* AName) { return Find<QLabel>(AForm, AName)->text(); }

// Answers the designer's modal run with AStep, then forgets the hook.
class ModalAnswer {
 public:
  // The hook is global and receives whatever dialog is run modally. The dynamic_cast to a
  // reference throws std::bad_cast if it is not the designer.
  explicit ModalAnswer(std::function<void(TCoverEditorForm&)> AStep) {
    VYXSetModalHook([AStep](QDialog& d) { AStep(dynamic_cast<TCoverEditorForm&>(d)); });
  }
  // Clearing the hook on scope exit keeps a later modal run from being answered by a step that no
  // longer applies.
  ~ModalAnswer() { VYXSetModalHook({}); }
};

void Press(TCoverEditorForm& AForm, const char* AButton) { Find<TVYXButton>(AForm, AButton)->PerformClick(); }

}  // namespace

// The loop runs with the project's modified flag both clear and set. An OK with no edit must leave
// the flag exactly as it was.
TEST(CoverEditorCommit, ConcluirCopiesTheNormalisedCopyBackAndEnablesTheCover) {
  TestEnv env;
  for (bool modifiedBefore : {false, true}) {
    TAlbumProject project;
    FillCover(project.Cover());
    project.SetModified(modifiedBefore);
    ModalAnswer answer([](TCoverEditorForm& f) { Press(f, "FBtnOk"); });
    EXPECT_TRUE(TCoverEditorForm::Edit(nullptr, &project));
    const TAlbumCover& cover = project.Cover();
    EXPECT_TRUE(cover.Enabled);
    ASSERT_EQ(cover.Objects().size(), 3u);
    // Stacking kept (photo behind, then text, gradient in front), numbered 0 .. 2.
    EXPECT_EQ(cover.Objects()[0]->ZOrder, 1);
    EXPECT_EQ(cover.Objects()[1]->ZOrder, 0);
    EXPECT_EQ(cover.Objects()[2]->ZOrder, 2);
    EXPECT_EQ(cover.Template().Guides().size(), 2u);
    EXPECT_EQ(cover.Background().BaseColor, TColor(0x336699));
    // Nothing was recorded in the history: the modified flag stays as it was.
    EXPECT_EQ(project.Modified(), modifiedBefore);
  }
}

TEST(CoverEditorCommit, CancelAndTheCloseBoxLeaveTheProjectsCoverUntouched) {
  TestEnv env;
  for (const char* how : {"cancel", "close box"}) {
    TAlbumProject project;
    FillCover(project.Cover());
    const QByteArray before = SavedCover(project.Cover());
    // The edits touch the background, the objects and the template, so any part copied back by
    // cancel or close would show up in the saved bytes.
    ModalAnswer answer([how](TCoverEditorForm& f) {
      // Edits of the working copy stay in the window.
      f.Working().Background().BaseColor = 0x00FF00;
      f.Working().Objects().clear();
      f.Working().Template().SourceName = QStringLiteral("outro.psd");
      if (QString::fromLatin1(how) == QLatin1String("cancel"))
        Press(f, "FBtnCancel");
      else
        f.close();
    });
    // Edit reports false, and the saved bytes, the enabled flag and the modified flag all match
    // the state before.
    EXPECT_FALSE(TCoverEditorForm::Edit(nullptr, &project)) << how;
    EXPECT_EQ(SavedCover(project.Cover()), before) << how;
    EXPECT_FALSE(project.Cover().Enabled) << how;
    EXPECT_FALSE(project.Modified()) << how;
  }
}

// The hook accepts the dialog and then throws. Edit must let the exception out, delete the window,
// and copy nothing back.
TEST(CoverEditorCommit, AnExceptionWhileOpenFreesTheWindowAndLeavesTheCover) {
  TestEnv env;
  TAlbumProject project;
  FillCover(project.Cover());
  const QByteArray before = SavedCover(project.Cover());
  QPointer<TCoverEditorForm> seen;
  {
    ModalAnswer answer([&seen](TCoverEditorForm& f) {
      seen = &f;
      f.Working().Objects().clear();
      f.accept();  // even an OK already given is not copied back
      throw std::runtime_error("falha simulada");
    });
    EXPECT_THROW(TCoverEditorForm::Edit(nullptr, &project), std::runtime_error);
  }
  // QPointer clears itself when the window is destroyed, so a null pointer shows the window was
  // freed during the unwinding.
  EXPECT_TRUE(seen.isNull());
  EXPECT_EQ(SavedCover(project.Cover()), before);
}

class CoverEditorPanel : public ::testing::Test {
 protected:
  // A comma separator fixes the expected texts such as "12,2°" and "42,50". TearDown passes a null
  // QChar so later tests are not left with the comma.
  void SetUp() override { SetDecimalSeparator(u','); }
  void TearDown() override { SetDecimalSeparator(QChar()); }

  TestEnv FEnv;
  TAlbumProject FProject;
};

TEST_F(CoverEditorPanel, NothingSelectedDisablesTheObjectControls) {
  FillCover(FProject.Cover());
  TCoverEditorForm f(nullptr, &FProject);
  // 3 equals the object count, so it is one past the last index. Every value here must leave
  // nothing selected.
  for (int sel : {-1, 3, 99, -7}) {  // an invalid index is nothing selected
    f.SelectObject(sel);
    EXPECT_EQ(f.Sel(), -1) << sel;
    for (const char* name : {"FBtnDup", "FBtnDel", "FBtnFront", "FBtnBack", "FBtnFwd", "FBtnBwd", "FOpaBar",
                             "FBtnRot0"})
      EXPECT_FALSE(Find<QWidget>(f, name)->isEnabled()) << name;
    // With no selection, the opacity and rotation controls show their neutral values: 100% and 0°.
    EXPECT_EQ(Find<TVYXSlider>(f, "FOpaBar")->Position(), 100);
    EXPECT_EQ(LabelText(f, "FLblOpa"), QStringLiteral("Opacidade: 100%"));
    EXPECT_EQ(Find<TVYXButton>(f, "FBtnRot0")->Caption(), QStringLiteral("Rotação: 0°  (redefinir)"));
    EXPECT_EQ(LabelText(f, "FLblObj"), QStringLiteral("(nenhum objeto selecionado)"));
    EXPECT_TRUE(Find<QWidget>(f, "FTxtGrp")->isHidden());
    EXPECT_TRUE(Find<QWidget>(f, "FGradGrp")->isHidden());
    // No photo and no background image: nothing to frame.
    for (const char* name : {"FImgZoom", "FImgH", "FImgV", "FBtnResetImg", "FBtnRemImg"})
      EXPECT_FALSE(Find<QWidget>(f, name)->isEnabled()) << name;
    // The framing controls refer to the background image when no photo is selected. FillCover sets
    // no background image, so they stay disabled.
    EXPECT_EQ(LabelText(f, "FLblFraming"), QStringLiteral("Zoom (imagem de fundo)"));
  }
}

TEST_F(CoverEditorPanel, SelectedObjectsFillTheirControlsClampedForDisplayOnly) {
  FillCover(FProject.Cover());
  TCoverObject& photo = *FProject.Cover().Objects()[1];
  photo.Zoom = 1.5;
  // The slider shows the clamped end (-100) while the model keeps -3, as checked at the end.
  photo.OffsetX = -3;  // out of range: shown at the end of the slider
  photo.OffsetY = 0.254;
  photo.Opacity = 128;
  photo.RotationDeg = 12.24;
  TCoverEditorForm f(nullptr, &FProject);

  f.SelectObject(1);
  EXPECT_EQ(LabelText(f, "FLblFraming"), QStringLiteral("Zoom (foto: praia.jpg)"));
  EXPECT_EQ(LabelText(f, "FLblObj"), QStringLiteral("Foto: praia.jpg"));
  // The expected positions are the values times 100: zoom 1.5 gives 150, and OffsetY 0.254 gives
  // 25.
  EXPECT_EQ(Find<TVYXSlider>(f, "FImgZoom")->Position(), 150);
  EXPECT_EQ(Find<TVYXSlider>(f, "FImgH")->Position(), -100);
  EXPECT_EQ(Find<TVYXSlider>(f, "FImgV")->Position(), 25);
  for (const char* name : {"FImgZoom", "FImgH", "FImgV", "FBtnResetImg", "FBtnDel", "FOpaBar"})
    EXPECT_TRUE(Find<QWidget>(f, name)->isEnabled()) << name;
  EXPECT_FALSE(Find<QWidget>(f, "FBtnRemImg")->isEnabled());
  // An opacity byte of 128 is shown as 50%, matching OpacityBytePercent.
  EXPECT_EQ(Find<TVYXSlider>(f, "FOpaBar")->Position(), 50);
  EXPECT_EQ(LabelText(f, "FLblOpa"), QStringLiteral("Opacidade: 50%"));
  // The rotation is shown with one decimal and the comma separator: 12.24 gives "12,2".
  EXPECT_EQ(Find<TVYXButton>(f, "FBtnRot0")->Caption(), QStringLiteral("Rotação: 12,2°  (redefinir)"));
  EXPECT_EQ(f.Working().Objects()[1]->OffsetX, -3);  // the model keeps its value

  // The gradient is edited in the working copy the window already holds, and then selected, so the
  // panel reads these values.
  TCoverObject& grad = *f.Working().Objects()[2];
  grad.GradAlpha0 = 0;
  grad.GradAlpha1 = 255;
  grad.GradAngleDeg = 500;
  grad.RotationDeg = 90;
  f.SelectObject(2);
  EXPECT_FALSE(Find<QWidget>(f, "FGradGrp")->isHidden());
  EXPECT_TRUE(Find<QWidget>(f, "FTxtGrp")->isHidden());
  EXPECT_EQ(LabelText(f, "FLblObj"), QStringLiteral("Gradiente linear"));
  EXPECT_EQ(Find<TVYXSpinEdit>(f, "FGradA0")->Value(), 0);
  EXPECT_EQ(Find<TVYXSpinEdit>(f, "FGradA1")->Value(), 100);
  // Alpha bytes 0 and 255 show as 0 and 100, and the angle of 500 shows as 360, the most the
  // control displays.
  EXPECT_EQ(Find<TVYXFloatSpinEdit>(f, "FGradAngle")->Value(), 360);
  EXPECT_EQ(Find<TVYXButton>(f, "FBtnRot0")->Caption(), QStringLiteral("Rotação: 90°  (redefinir)"));
  // Back to the background's framing once no photo is selected.
  EXPECT_EQ(LabelText(f, "FLblFraming"), QStringLiteral("Zoom (imagem de fundo)"));
  // With the gradient selected, the framing controls return to the background image and stay
  // disabled.
  EXPECT_FALSE(Find<QWidget>(f, "FImgZoom")->isEnabled());
}

TEST_F(CoverEditorPanel, TextObjectShowsItsLabelCutAtACharacterAndItsFontState) {
  FillCover(FProject.Cover());
  TCoverObject& text = *FProject.Cover().Objects()[0];
  // 23 bytes of 'a' plus "ç" (two bytes) would reach 25, so the label stops before the ç.
  text.Text = QString(23, u'a') + QStringLiteral("ção");  // the 24th byte is inside "ç"
  text.FontName = QStringLiteral("Kelvora Fonte Inexistente 7Q");
  text.FontSizePt = 2000;
  text.TextStrokeEnabled = false;
  text.TextStrokeWidthPt = 40;
  text.Alignment = ctaRight;
  TCoverEditorForm f(nullptr, &FProject);
  f.SelectObject(0);
  EXPECT_FALSE(Find<QWidget>(f, "FTxtGrp")->isHidden());
  EXPECT_EQ(LabelText(f, "FLblObj"), QStringLiteral("Texto: ") + QString(23, u'a'));
  EXPECT_EQ(LabelText(f, "FLblFontMissing"),
            QStringLiteral("fonte \"Kelvora Fonte Inexistente 7Q\" não instalada — exibindo com substituta"));
  // The spin edits show capped values, 800 for the size and 12 for the stroke width, while the
  // object keeps 2000 and 40.
  EXPECT_EQ(Find<TVYXSpinEdit>(f, "FTxtSize")->Value(), 800);
  EXPECT_EQ(Find<TVYXFloatSpinEdit>(f, "FTxtStrokeW")->Value(), 12);
  // Right alignment is the combo's third item.
  EXPECT_EQ(Find<TVYXComboBox>(f, "FTxtAlign")->ItemIndex(), 2);
  // With the stroke off, its width and color controls are disabled.
  EXPECT_FALSE(Find<QWidget>(f, "FTxtStrokeW")->isEnabled());
  EXPECT_FALSE(Find<QWidget>(f, "FTxtStrokeColorBtn")->isEnabled());

  const QStringList families = QFontDatabase::families();
  // Without any installed family the second half cannot pick a real font, so the test stops here.
  if (families.isEmpty()) GTEST_SKIP() << "no font family is installed here";
  f.Working().Objects()[0]->FontName = families.first();
  f.Working().Objects()[0]->TextStrokeEnabled = true;
  // The panel is refreshed explicitly because the object was edited directly in the working copy.
  f.UpdateObjPanel();
  EXPECT_EQ(LabelText(f, "FLblFontMissing"), QString());
  EXPECT_TRUE(Find<QWidget>(f, "FTxtStrokeW")->isEnabled());
}

TEST_F(CoverEditorPanel, TemplateInformationLines) {
  struct Case {
    const char* source;
    double w, h, dpi;
    int guides;
    QString lines[4];
  };
  // Each case lists the four template lines. Sizes are shown with two decimals and the comma, a
  // density of 0 gives "não informado", and 299.5 is shown as 300.
  const Case cases[] = {
      {"capa.psd", 42.5, 30, 300, 2,
       {QStringLiteral("Gabarito: capa.psd"), QStringLiteral("Tamanho: 42,50 × 30,00 cm"),
        QStringLiteral("DPI: 300 × 300 DPI"), QStringLiteral("Guias: 2")}},
      // A template without a board still opens.
      {"", 0, 0, 0, 0,
       {QStringLiteral("Gabarito: (nenhum)"), QStringLiteral("Tamanho: 0,00 × 0,00 cm"),
        QStringLiteral("DPI: não informado"), QStringLiteral("Guias: 0")}},
      // A picture without a density, its board typed in.
      {"sem dpi.jpg", 62, 25.83, 0, 0,
       {QStringLiteral("Gabarito: sem dpi.jpg"), QStringLiteral("Tamanho: 62,00 × 25,83 cm"),
        QStringLiteral("DPI: não informado"), QStringLiteral("Guias: 0")}},
      {"x.jpg", 10.005, 7.125, 299.5, 1,
       {QStringLiteral("Gabarito: x.jpg"), QStringLiteral("Tamanho: 10,01 × 7,13 cm"),
        QStringLiteral("DPI: 300 × 300 DPI"), QStringLiteral("Guias: 1")}},
  };
  for (const Case& c : cases) {
    TAlbumProject project;
    TCoverTemplate& t = project.Cover().Template();
    t.SourceName = QString::fromUtf8(c.source);
    t.BoardWidthCm = c.w;
    t.BoardHeightCm = c.h;
    t.ReferenceDpiX = t.ReferenceDpiY = c.dpi;
    for (int i = 0; i < c.guides; ++i) t.Guides().push_back(std::make_unique<TCoverGuide>());
    // The form is built on a fresh project per case, so each case's labels come only from its own
    // template.
    TCoverEditorForm f(nullptr, &project);
    const char* names[] = {"FLblSource", "FLblSize", "FLblDpi", "FLblGuides"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(LabelText(f, names[i]), c.lines[i]) << c.source;
  }
}

TEST_F(CoverEditorPanel, StudioLogoButtonNeedsAnExistingLogoFile) {
  const QString logo = FEnv.Path(QStringLiteral("logo estúdio.png"));
  QImage(8, 8, QImage::Format_ARGB32).save(logo);
  // The button must be disabled for an empty path, a missing file and a folder (the test root).
  // Only an existing file enables it.
  const std::pair<QString, bool> cases[] = {
      {QString(), false}, {FEnv.Path(QStringLiteral("sumiu.png")), false}, {FEnv.Root(), false}, {logo, true}};
  for (const auto& [file, enabled] : cases) {
    FProject.SetIdentityLogoFile(file);
    TCoverEditorForm f(nullptr, &FProject);
    EXPECT_EQ(Find<QWidget>(f, "FBtnInsLogo")->isEnabled(), enabled) << file.toStdString();
  }
}

TEST_F(CoverEditorPanel, ThemedBarFollowsTheSidePanelsOwnScrolling) {
  FillCover(FProject.Cover());
  TCoverEditorForm f(nullptr, &FProject);
  f.show();
  QApplication::processEvents();
  QScrollArea* box = f.RightBox();
  TVYXScrollBar* bar = f.VScroll();
  QScrollBar* native = box->verticalScrollBar();
  // The box is exactly its region: no native bar hidden beyond an edge.
  EXPECT_EQ(box->geometry(), box->parentWidget()->rect());
  // The side panel's region is 300 pixels wide, and the scroll area fills it exactly.
  EXPECT_EQ(box->parentWidget()->width(), 300);
  const int content = box->widget()->height();
  const int page = box->viewport()->height();
  ASSERT_GT(content, page);  // the panel is taller than the window
  EXPECT_TRUE(bar->isVisible());
  // The themed bar's range is the content height minus the visible height, and its page is the
  // visible height.
  EXPECT_EQ(bar->Max(), content - page);
  EXPECT_EQ(bar->PageSize(), page);

  // Syncing works both ways: the area's own bar drives the themed bar, and the themed bar drives
  // the area.
  native->setValue(120);  // the area scrolls (wheel, focus) → the bar follows
  EXPECT_EQ(bar->Position(), 120);
  bar->SetPosition(40);  // the bar moves → the area follows
  EXPECT_EQ(native->value(), 40);

  // A text selected makes the panel taller; the bar's range grows with it.
  f.SelectObject(0);
  // The relayout after selecting the text needs an event pass before the heights are read.
  QApplication::processEvents();
  EXPECT_GT(box->widget()->height(), content);
  EXPECT_EQ(bar->Max(), box->widget()->height() - box->viewport()->height());

  // A window taller than the panel needs no bar.
  f.SelectObject(-1);
  // The window is made taller than the panel's content, so the panel fits and the bar hides.
  f.resize(1120, content + 66 + 40);
  QApplication::processEvents();
  EXPECT_FALSE(bar->isVisible());
}

// ---- undo history through the window ----

TEST_F(CoverEditorPanel, UndoAndRedoRestoreTheCopyAndKeepTheSelectionById) {
  // Before any edit the history holds only the starting state, so undo and redo are both disabled.
  FillCover(FProject.Cover());
  TCoverEditorForm f(nullptr, &FProject);
  auto* undo = Find<TVYXButton>(f, "FBtnUndo");
  auto* redo = Find<TVYXButton>(f, "FBtnRedo");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  // Delete the text object: the photo moves from index 1 to index 0.
  f.Working().Objects().erase(f.Working().Objects().begin());
  // PushHistory records the deletion after the fact. It adds the second step, enables undo and
  // drops any redo.
  f.PushHistory();
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  f.SelectObject(0);
  ASSERT_EQ(f.Working().Objects()[0]->Kind, cokPhoto);

  Press(f, "FBtnUndo");
  ASSERT_EQ(f.Working().Objects().size(), 3u);
  // After undo the photo is back at index 1, and the selection follows it by id rather than
  // staying at index 0.
  EXPECT_EQ(f.Sel(), 1);  // the same photo, found by its id
  EXPECT_EQ(LabelText(f, "FLblObj"), QStringLiteral("Foto: praia.jpg"));
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());

  Press(f, "FBtnRedo");
  EXPECT_EQ(f.Working().Objects().size(), 2u);
  EXPECT_EQ(f.Sel(), 0);
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());

  // Undoing the insertion of the selected object leaves nothing selected.
  AddObject(f.Working(), cokGradient, 2);
  // The selected gradient exists only in the step being undone, so its id is not found afterwards
  // and nothing is selected.
  f.PushHistory();
  f.SelectObject(2);
  Press(f, "FBtnUndo");
  EXPECT_EQ(f.Working().Objects().size(), 2u);
  EXPECT_EQ(f.Sel(), -1);
  EXPECT_EQ(LabelText(f, "FLblObj"), QStringLiteral("(nenhum objeto selecionado)"));

  // A new edit after undo: nothing left to redo.
  f.Working().Background().BaseColor = 0x112233;
  // The steps are: the starting state, the deletion, then the background edit, which replaced the
  // undone gradient step. That makes 3.
  f.PushHistory();
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_EQ(f.History().Count(), 3);
}

TEST_F(CoverEditorPanel, APendingPanelChangeIsRecordedBeforeUndoAndRedo) {
  FillCover(FProject.Cover());
  TCoverEditorForm f(nullptr, &FProject);
  f.SelectObject(1);
  TCoverObject& photo = *f.Working().Objects()[1];
  photo.Opacity = 128;
  f.MarkPending();
  // The pending opacity change becomes step 2, and the undo then returns to the first state, where
  // opacity is 255.
  f.UndoClick();  // records the change, then undoes it
  EXPECT_EQ(f.History().Count(), 2);
  EXPECT_EQ(f.Working().Objects()[1]->Opacity, 255);
  EXPECT_EQ(LabelText(f, "FLblOpa"), QStringLiteral("Opacidade: 100%"));
  EXPECT_TRUE(Find<TVYXButton>(f, "FBtnRedo")->isEnabled());

  f.Working().Objects()[1]->Opacity = 64;
  f.MarkPending();
  // The redo click first records the pending change. That replaces the step that could have been
  // redone, leaving the position at 1 and nothing to redo.
  f.RedoClick();  // the pending change drops the redo step: nothing to redo
  EXPECT_EQ(f.Working().Objects()[1]->Opacity, 64);
  EXPECT_EQ(f.History().Pos(), 1);
  EXPECT_FALSE(Find<TVYXButton>(f, "FBtnRedo")->isEnabled());

  // Selecting an object is a commit point too.
  f.Working().Objects()[1]->Opacity = 32;
  // Changing the selection commits the pending change as a third step and clears the dirty mark.
  f.MarkPending();
  f.SelectObject(-1);
  EXPECT_EQ(f.History().Count(), 3);
  EXPECT_FALSE(f.History().Dirty());
}

// Unlike the no-edit commit test, an edit that was recorded or only pending must mark the project
// modified and reach its cover.
TEST_F(CoverEditorPanel, ConcluirAfterARecordedOrPendingEditMarksTheProjectModified) {
  for (const bool pending : {false, true}) {
    TAlbumProject project;
    FillCover(project.Cover());
    project.SetModified(false);
    ModalAnswer answer([pending](TCoverEditorForm& f) {
      f.Working().Background().BaseColor = 0x445566;
      // Both paths must lead to the same commit when OK is clicked.
      pending ? f.MarkPending() : f.PushHistory();
      f.OkClick();
    });
    ASSERT_TRUE(TCoverEditorForm::Edit(nullptr, &project));
    EXPECT_TRUE(project.Modified()) << pending;
    EXPECT_EQ(project.Cover().Background().BaseColor, 0x445566u);
  }
}

// The window is shown so the board has a size in pixels before the handle positions are computed.
TEST_F(CoverEditorPanel, HandlesBelongToTheSelectedObjectOnly) {
  FillCover(FProject.Cover());
  TCoverEditorForm f(nullptr, &FProject);
  f.resize(1000, 700);
  f.show();
  QApplication::processEvents();
  ASSERT_FALSE(f.BoardRect().IsEmpty());
  f.SelectObject(1);
  // The handle checks use the photo's rectangle and centre in screen pixels. The rotation handle
  // sits CoverRotHandleGap above the top edge.
  const TCoverPxRect r = f.ObjRectPx(*f.Working().Objects()[1]);
  int hx = 0, hv = 0;
  const QPoint c = f.ObjCenterPx(*f.Working().Objects()[1]);
  EXPECT_EQ(c, CoverRectCenter(r));
  EXPECT_TRUE(f.HandleAt(r.Right, r.Bottom, hx, hv));
  EXPECT_TRUE(f.RotHandleAt(c.x(), r.Top - CoverRotHandleGap));
  // -1 and 7 (past the last index) both leave nothing selected, so neither handle is found at the
  // photo's positions.
  for (int none : {-1, 7}) {
    f.SelectObject(none);
    // The out values start at 5 so the test can see HandleAt reset them to 0 when it finds no
    // handle.
    hx = hv = 5;
    EXPECT_FALSE(f.HandleAt(r.Right, r.Bottom, hx, hv));
    EXPECT_EQ(hx, 0);
    EXPECT_FALSE(f.RotHandleAt(c.x(), r.Top - CoverRotHandleGap));
  }
}
