// The cover designer's side panel commands through the real window: opacity,
// framing, the background image, the text group, the photo editor, the
// object menu and the template swap, with the dialogs answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include "cover/CoverTestObjects.h"
#include "app/UCoverEditor.h"
#include "model/UAlbumProject.h"
#include "ui/UCoverGabaritoDialog.h"
#include "photos/UPhotoEditor.h"
#include "support/ModalAnswer.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsFontPicker.h"

namespace {

// Every modal run of a test: the messages shown, the file to choose in a
// file dialog (none cancels it), the photo editor's and the board-size
// prompt's answers.
struct Answers {
  // Each entry is "title|message" from one message dialog, in the order shown.
  QStringList Messages;
  QString File;
  std::function<void(TPhotoEditorForm&)> OnEditor;
  std::function<void(TCoverEditorForm&)> OnDesigner;
  int BoardPrompts = 0;
  // Dispatches on the dialog's type. Messages are recorded and closed with their default button; a
  // file dialog is cancelled when File is empty and otherwise picks File; the editors go to the
  // callbacks; a board-size prompt is counted and refused.
  ModalAnswer Hook{[this](QDialog& d) {
    if (auto* m = dynamic_cast<TVYXDialogForm*>(&d)) {
      Messages << m->windowTitle() + u'|' + m->MessageLabel()->text();
      m->DefaultButton()->PerformClick();
    } else if (auto* f = dynamic_cast<QFileDialog*>(&d)) {
      if (File.isEmpty()) return f->reject();
      f->selectFile(File);
      static_cast<QDialog*>(f)->accept();
    } else if (auto* e = dynamic_cast<TPhotoEditorForm*>(&d)) {
      if (OnEditor) OnEditor(*e);
    } else if (auto* c = dynamic_cast<TCoverEditorForm*>(&d)) {
      if (OnDesigner) OnDesigner(*c);
    } else if (dynamic_cast<TCoverBoardSizeDialog*>(&d)) {
      ++BoardPrompts;
      d.reject();
    }
  }};
};

class CoverProps : public ::testing::Test {
 protected:
  // A 60 x 30 cm board holding a photo (index 0), a text "Ana" (index 1) and an image (index 2).
  // The form is opened after they are added so its working copy holds all three.
  CoverProps() {
    TAlbumCover& c = FProject.Cover();
    c.Template().BoardWidthCm = 60;
    c.Template().BoardHeightCm = 30;
    Add(cokPhoto, 0.1, 0.2, 0.3, 0.4);
    Add(cokText, 0.55, 0.3, 0.3, 0.2).Text = QStringLiteral("Ana");
    Add(cokImage, 0.6, 0.6, 0.2, 0.2);
    Open();
  }

  TCoverObject& Add(TCoverObjectKind AKind, double x, double y, double w, double h) {
    return AddCoverObject(FProject.Cover(), AKind, x, y, w, h);
  }

  void Open() {
    // Replaces any previous form. Tests call it again after changing the project so that the new
    // form sees the change.
    FForm = std::make_unique<TCoverEditorForm>(nullptr, &FProject);
    FForm->resize(1120, 760);
  }

  template <class T>
  T* Ctl(const char* AName) {
    T* c = F().findChild<T*>(QString::fromLatin1(AName));
    // A missing control is recorded as a failure, but null is still returned to the caller.
    EXPECT_NE(c, nullptr) << AName;
    return c;
  }
  void Press(const char* AButton) { Ctl<TVYXButton>(AButton)->PerformClick(); }

  TCoverEditorForm& F() { return *FForm; }
  TCoverObject& Obj(int i) { return *F().Working().Objects()[std::size_t(i)]; }
  int Steps() const { return FForm->History().Count(); }

  // A picture file made by the test; returns its path.
  QString Picture(const QString& AName, int AW, int AH, QRgb AColor, double ADpi = 0) {
    QImage image(AW, AH, QImage::Format_RGB32);
    image.fill(AColor);
    if (ADpi > 0) {
      // Dots per inch become dots per metre, rounded: 300 / 0.0254 = 11811.02, stored as 11811.
      image.setDotsPerMeterX(int(ADpi / 0.0254 + 0.5));
      image.setDotsPerMeterY(int(ADpi / 0.0254 + 0.5));
    }
    const QString path = FEnv.Path(AName);
    EXPECT_TRUE(image.save(path));
    return path;
  }

  TestEnv FEnv;
  TAlbumProject FProject;
  std::unique_ptr<TCoverEditorForm> FForm;
};

TEST_F(CoverProps, OpacitySliderStoresTheByteAsOnePendingStep) {
  F().SelectObject(2);
  auto* bar = Ctl<TVYXSlider>("FOpaBar");
  const int steps = Steps();
  // Each expected byte is the percentage times 2.55 with the fraction dropped: 99 gives 252.45,
  // stored as 252, and 1 gives 2.55, stored as 2.
  for (auto [p, want] : {std::pair{99, 252}, {1, 2}, {100, 255}}) {
    bar->SetPosition(p);
    EXPECT_EQ(Obj(2).Opacity, want) << p;
  }
  EXPECT_EQ(Ctl<QLabel>("FLblOpa")->text(), "Opacidade: 100%");
  // Slider moves stay pending: the history is only dirty until CommitPending turns them into a
  // single step.
  EXPECT_EQ(Steps(), steps);
  EXPECT_TRUE(F().History().Dirty());
  F().CommitPending();
  EXPECT_EQ(Steps(), steps + 1);

  F().SelectObject(-1);  // nothing selected: the slider edits nothing
  bar->SetPosition(30);
  EXPECT_FALSE(F().History().Dirty());
}

TEST_F(CoverProps, FramingWithoutAPhotoOrBackgroundChangesNothing) {
  TAlbumCover before;
  // A copy of the working cover taken before the sliders move, to show they changed nothing.
  before.Assign(&F().Working());
  auto* zoom = Ctl<TVYXSlider>("FImgZoom");
  zoom->SetPosition(250);
  Ctl<TVYXSlider>("FImgH")->SetPosition(-40);
  EXPECT_FALSE(F().History().Dirty());
  EXPECT_EQ(F().Working().Background().ImageZoom, before.Background().ImageZoom);
  EXPECT_EQ(Obj(0).Zoom, before.Objects()[0]->Zoom);

  // Once a photo is selected, the same slider position lands on it: 250 gives a zoom of 2.5.
  F().SelectObject(0);  // a photo is the framing target
  zoom->SetPosition(250);
  EXPECT_DOUBLE_EQ(Obj(0).Zoom, 2.5);
  EXPECT_TRUE(F().History().Dirty());
}

TEST_F(CoverProps, BackgroundImageChosenRemovedAndResetAreOneStepEach) {
  Answers answers;
  answers.File = Picture(QStringLiteral("fundo.png"), 40, 20, 0xFF336699);
  TCoverBackground& bg = F().Working().Background();
  // Set beforehand so that choosing a new image is seen to reset the zoom to 1.
  bg.ImageZoom = 3;
  int steps = Steps();
  Press("FBtnSelImg");
  EXPECT_EQ(bg.ImagePath, answers.File);
  EXPECT_EQ(bg.ImageZoom, 1);
  ASSERT_NE(F().Proxies().Background(), nullptr);
  EXPECT_EQ(Steps(), ++steps);

  Ctl<TVYXSlider>("FImgV")->SetPosition(50);
  EXPECT_DOUBLE_EQ(bg.ImageOffsetY, 0.5);
  // The pending vertical move is committed as its own step before the reset adds another, so the
  // count grows by two.
  Press("FBtnResetImg");  // the pending move is its own step, then the reset
  EXPECT_EQ(bg.ImageOffsetY, 0);
  EXPECT_EQ(Steps(), steps += 2);

  Press("FBtnRemImg");
  EXPECT_TRUE(bg.ImagePath.isEmpty());
  EXPECT_EQ(F().Proxies().Background(), nullptr);
  EXPECT_EQ(Steps(), ++steps);
  Press("FBtnRemImg");  // nothing left to remove
  EXPECT_EQ(Steps(), steps);

  // An empty File makes the hook cancel the file dialog.
  answers.File.clear();  // a cancelled dialog
  Press("FBtnSelImg");
  EXPECT_EQ(Steps(), steps);
}

TEST_F(CoverProps, TextGroupAppliesFontSizeAndAlignment) {
  F().SelectObject(1);
  auto* size = Ctl<TVYXSpinEdit>("FTxtSize");
  size->SetValue(40);
  // Width measured at 40 pt, so the later 96 pt size can be shown to re-measure the box larger.
  const double w0 = Obj(1).W;
  auto* font = Ctl<TVYXFontPicker>("FTxtFont");
  font->SetFontName(QStringLiteral("Fonte Que Nao Existe 78"));
  // Setting the name alone does not notify; calling OnChange makes it behave like a user's pick.
  font->OnChange(*font);  // as a pick in the chooser
  size->SetValue(96);
  Ctl<TVYXComboBox>("FTxtAlign")->SetItemIndex(2);
  const TCoverObject& t = Obj(1);
  EXPECT_EQ(t.FontName, "Fonte Que Nao Existe 78");
  EXPECT_EQ(t.FontSizePt, 96);
  EXPECT_EQ(t.Alignment, ctaRight);
  EXPECT_GT(t.W, w0);  // measured again for the larger size
  EXPECT_EQ(Ctl<QLabel>("FLblFontMissing")->text(),
            QStringLiteral("fonte \"Fonte Que Nao Existe 78\" não instalada — exibindo com substituta"));
  EXPECT_TRUE(F().History().Dirty());

  // With a photo selected, the text controls still accept input but change neither object.
  F().SelectObject(0);  // a photo: the text group edits nothing
  const double photoSize = Obj(0).FontSizePt;
  Ctl<TVYXSpinEdit>("FTxtSize")->SetValue(20);
  EXPECT_EQ(Obj(0).FontSizePt, photoSize);
  EXPECT_EQ(Obj(1).FontSizePt, 96);
}

TEST_F(CoverProps, PhotoEditLandsInTheProjectAtOnceWithoutAStep) {
  REQUIRE_SHARED_FILE(photo, "photos/rocket.jpg");
  FProject.Cover().Objects()[0]->FilePath = photo;
  // Reopened so the form sees the photo path assigned just above.
  Open();
  const QImage before = *F().ResolveObjProxy(photo);
  F().SelectObject(0);
  const int steps = Steps();
  Answers answers;
  answers.OnEditor = [](TPhotoEditorForm& e) {
    // Editor slider 1 maps to Exposure at position / 100, so 150 gives 1.5.
    e.Slider(1)->SetPosition(150);  // much brighter
    e.OkButton()->PerformClick();
  };
  // Menu item 0 opens the photo editor. The adjustment goes straight into the project as modified,
  // with no history step and no pending change.
  F().ObjectPopup()->Items().Items(0)->Click();  // "Editar foto..."
  const TPhotoAdjustment* adj = FProject.AdjustmentOf(photo);
  ASSERT_NE(adj, nullptr);
  EXPECT_DOUBLE_EQ(adj->Exposure, 1.5);
  EXPECT_TRUE(FProject.Modified());
  EXPECT_NE(*F().ResolveObjProxy(photo), before);  // the stage shows it at once
  EXPECT_EQ(Steps(), steps);
  EXPECT_FALSE(F().History().Dirty());

  // For a non-photo selection the same menu item must not open the editor.
  F().SelectObject(2);  // not a photo: no editor
  answers.OnEditor = [](TPhotoEditorForm&) { ADD_FAILURE() << "editor opened"; };
  F().ObjectPopup()->Items().Items(0)->Click();

  // In the designer's own run, edited and then left with "Cancelar".
  FForm.reset();
  answers.OnEditor = [](TPhotoEditorForm& e) {
    e.Slider(1)->SetPosition(-50);
    e.OkButton()->PerformClick();
  };
  answers.OnDesigner = [](TCoverEditorForm& d) {
    d.SelectObject(0);
    d.ObjectPopup()->Items().Items(0)->Click();
    d.CancelClick();
  };
  QStringList adjusted;
  // Edit reports false for the cancel. The photo adjustment stays in the project anyway, and its
  // path is still listed in adjusted.
  EXPECT_FALSE(TCoverEditorForm::Edit(nullptr, &FProject, &adjusted));
  ASSERT_NE(FProject.AdjustmentOf(photo), nullptr);
  EXPECT_DOUBLE_EQ(FProject.AdjustmentOf(photo)->Exposure, -0.5);
  EXPECT_EQ(adjusted, QStringList{photo});  // told to the window, whatever the outcome
}

TEST_F(CoverProps, ObjectMenuOffersPhotoAndTextEditingByKind) {
  F().show();
  QApplication::processEvents();
  // For each index: whether "edit photo" (item 0) and "edit text" (item 1) should be visible in
  // its menu.
  for (auto [index, photo, text] : {std::tuple{0, true, false}, {1, false, true}, {2, false, false}}) {
    const TCoverPxRect r = F().ObjRectPx(Obj(index));
    const QPointF at((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
    // A right press at the center of the object's stage rectangle selects it and opens the object
    // menu.
    QMouseEvent e(QEvent::MouseButtonPress, at, F().Stage()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                  Qt::NoModifier);
    QApplication::sendEvent(F().Stage(), &e);
    EXPECT_EQ(F().Sel(), index);
    EXPECT_EQ(F().ObjectPopup()->Items().Items(0)->Visible(), photo) << index;
    EXPECT_EQ(F().ObjectPopup()->Items().Items(1)->Visible(), text) << index;
    F().ObjectPopup()->Close();
  }
}

TEST_F(CoverProps, RotationResetAndColourPicksAreOneStepAndMarkTheProject) {
  F().SelectObject(1);
  Obj(1).RotationDeg = 30;
  int steps = Steps();
  Press("FBtnRot0");
  EXPECT_EQ(Obj(1).RotationDeg, 0);
  EXPECT_EQ(Steps(), ++steps);
  // A second reset at 0 degrees adds no step.
  Press("FBtnRot0");  // already at 0
  EXPECT_EQ(Steps(), steps);

  // The colour dialog answered with OK keeps the colour it was opened with;
  // the confirmation alone marks the project.
  ModalAnswer ok([](QDialog& d) { d.accept(); });
  // Cleared first, so that only the confirmation can be what marks the project.
  FProject.SetModified(false);
  Press("FBtnColor");
  EXPECT_EQ(Steps(), ++steps);
  EXPECT_TRUE(FProject.Modified());
  Press("FTxtColorBtn");
  EXPECT_EQ(Steps(), ++steps);
}

// A PSD of AW x AH pixels at 300 dpi.
QByteArray Psd(int AW, int AH) {
  // The resource block is built first because the header that follows needs its byte count. The
  // dpi values are written as 300 << 16, that is, with 16 fraction bits.
  QByteArray res;
  {
    QDataStream s(&res, QIODevice::WriteOnly);
    s.writeRawData("8BIM", 4);
    s << quint16(1005) << quint16(0) << quint32(16);
    s << quint32(300 << 16) << quint16(1) << quint16(1) << quint32(300 << 16) << quint16(1) << quint16(1);
  }
  QByteArray psd;
  QDataStream s(&psd, QIODevice::WriteOnly);
  s.writeRawData("8BPS", 4);
  s << quint16(1);
  s.writeRawData("\0\0\0\0\0\0", 6);
  // Height is written before width.
  s << quint16(3) << quint32(AH) << quint32(AW) << quint16(8) << quint16(3) << quint32(0) << quint32(res.size());
  s.writeRawData(res.constData(), int(res.size()));
  s.writeRawData("\x11\x11\x11\x11\x11\x11\x11\x11", 8);
  return psd;
}

// 1200 x 600 px at 300 dpi is 4 x 2 inches, so the board becomes 10.16 x 5.08 cm.
TEST_F(CoverProps, TemplateSwapRestartsTheHistoryAndKeepsTheObjectsFractions) {
  const QString psd = FEnv.Path(QStringLiteral("gabarito.psd"));
  {
    QFile f(psd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Psd(1200, 600));
  }
  F().InsertText();
  ASSERT_TRUE(F().History().CanUndo());
  Answers answers;
  answers.File = psd;
  Press("FBtnSwap");
  const TCoverTemplate& t = F().Working().Template();
  EXPECT_NEAR(t.BoardWidthCm, 10.16, 1e-9);
  EXPECT_NEAR(t.BoardHeightCm, 5.08, 1e-9);
  // The swap starts a fresh history, so the text inserted above can no longer be undone.
  EXPECT_FALSE(F().History().CanUndo());
  // The three fixture objects plus the inserted text keep their board fractions, so the photo
  // still starts at X = 0.1 with W = 0.3.
  EXPECT_EQ(F().Working().Objects().size(), 4u);
  EXPECT_EQ(Obj(0).X, 0.1);
  EXPECT_EQ(Obj(0).W, 0.3);
  EXPECT_TRUE(answers.Messages.isEmpty());

  // An unreadable file: the message and nothing changed.
  const QString bad = FEnv.Path(QStringLiteral("quebrado.psd"));
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file with a broken signature: the import fails with one error message, and neither the
    // board nor the history changes.
    f.write("8BPX quebrado");
  }
  answers.File = bad;
  const int steps = Steps();
  Press("FBtnSwap");
  ASSERT_EQ(answers.Messages.size(), 1);
  EXPECT_TRUE(answers.Messages[0].startsWith(QStringLiteral("Erro|Não foi possível importar o gabarito:\r\n\r\n")))
      << answers.Messages[0].toStdString();
  // Longer than the fixed prefix, so some detail about the failure follows it.
  EXPECT_GT(answers.Messages[0].size(), QStringLiteral("Erro|Não foi possível importar o gabarito:\r\n\r\n").size());
  EXPECT_NEAR(t.BoardWidthCm, 10.16, 1e-9);
  EXPECT_EQ(Steps(), steps);

  // A picture without a resolution asks for the board size; cancelled, nothing.
  QImage plain(60, 30, QImage::Format_RGB32);
  plain.fill(Qt::white);
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    plain.save(&buffer, "PNG");
  }
  // The pHYs chunk runs 21 bytes from its 4-byte length field: length 4, type 4, data 9 and CRC 4.
  // Cutting it leaves a PNG without a resolution.
  const qsizetype phys = png.indexOf("pHYs");
  if (phys >= 4) png.remove(phys - 4, 21);
  const QString noDpi = FEnv.Path(QStringLiteral("sem_dpi.png"));
  {
    QFile f(noDpi);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
  }
  answers.File = noDpi;
  Press("FBtnSwap");
  // The one board-size prompt is refused, no new message appears, and the board keeps its size.
  EXPECT_EQ(answers.BoardPrompts, 1);
  EXPECT_EQ(answers.Messages.size(), 1);
  EXPECT_NEAR(t.BoardWidthCm, 10.16, 1e-9);
}

TEST_F(CoverProps, ConcluirAfterATemplateSwapMarksTheProjectModified) {
  const QString jpeg = Picture(QStringLiteral("gabarito.jpg"), 1200, 600, 0xFFFFFFFF, 300);
  FProject.SetModified(false);
  FForm.reset();
  // Runs inside the modal designer: it swaps the template, checks that the history restarted, then
  // confirms with OK.
  ModalAnswer run([&](QDialog& d) {
    auto& form = dynamic_cast<TCoverEditorForm&>(d);
    form.SwapTemplateFile(jpeg);
    EXPECT_FALSE(form.History().CanUndo());
    form.OkClick();
  });
  ASSERT_TRUE(TCoverEditorForm::Edit(nullptr, &FProject));
  EXPECT_TRUE(FProject.Modified());
  // A loose tolerance, because 300 dpi was stored as whole dots per metre.
  EXPECT_NEAR(FProject.Cover().Template().BoardWidthCm, 10.16, 0.01);
  // Only the three fixture objects: the swap inserts nothing.
  EXPECT_EQ(FProject.Cover().Objects().size(), 3u);
}

}  // namespace

namespace {

TEST_F(CoverProps, AlbumLogoIsInsertedSelectedAsOneStepOnlyWhenUsable) {
  // With no logo in the project, the button inserts nothing.
  Press("FBtnInsLogo");  // no logo in the project
  EXPECT_EQ(F().Working().Objects().size(), 3u);
  FProject.SetIdentityLogoFile(Picture(QStringLiteral("logo.png"), 80, 40, 0xFF000000));
  // Reopened so the form sees the logo that was just set.
  Open();
  const int steps = Steps();
  Press("FBtnInsLogo");
  ASSERT_EQ(F().Working().Objects().size(), 4u);
  // The logo is appended at index 3 and selected, as one step.
  EXPECT_EQ(F().Sel(), 3);
  EXPECT_EQ(Obj(3).FilePath, FProject.IdentityLogoFile());
  EXPECT_NE(F().ResolveObjProxy(FProject.IdentityLogoFile()), nullptr);
  EXPECT_EQ(Steps(), steps + 1);
}

}  // namespace
