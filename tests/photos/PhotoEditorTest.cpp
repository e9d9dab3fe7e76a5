/*
 * Drives the photo adjustment editor form end to end. It covers setup from a photo given by index
 * or by path, slider captions under a comma decimal separator, keyboard control of the active
 * slider, the debounced recompute of the adjusted preview, reference pictures, decode errors,
 * window layout and orientation handling. Editor runs, message boxes and file dialogs are answered
 * through the themed dialogs' modal hook by a ModalAnswers object, which must be alive while the
 * code under test opens them. Photos are made on the fly as small gradient PNGs in the test
 * environment's folder.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "photos/UPhotoEditor.h"
#include "photos/UPhotoEditorPreview.h"
#include "platform/LocaleFormat.h"
#include "render/UProxyDecode.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXPanels.h"

namespace {

// One recorded message box: its kind, body text and window title, read before its default button
// is pressed.
struct TShownMessage {
  TVYXDlgKind Kind;
  QString Text;
  QString Title;
};

// Answers the modal runs: message boxes are recorded and confirmed, the
// editor and file dialogs go to the test's own handlers.
class ModalAnswers {
 public:
  // The hook tells dialogs apart by dynamic type. A file dialog selects FileToChoose and is
  // accepted, or is rejected when that path is empty.
  ModalAnswers() {
    VYXSetModalHook([this](QDialog& dialog) {
      if (auto* message = dynamic_cast<TVYXDialogForm*>(&dialog)) {
        Messages.push_back({message->Kind(), message->MessageLabel()->text(), message->windowTitle()});
        message->DefaultButton()->PerformClick();
      } else if (auto* editor = dynamic_cast<TPhotoEditorForm*>(&dialog)) {
        ++EditorRuns;
        if (OnEditor) OnEditor(*editor);
      } else if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
        if (FileToChoose.isEmpty()) {
          files->reject();
        } else {
          files->selectFile(FileToChoose);
          static_cast<QDialog*>(files)->accept();
        }
      }
    });
  }
  // Clearing the hook on destruction keeps later dialogs from calling into this object once it is
  // gone.
  ~ModalAnswers() { VYXSetModalHook({}); }

  std::vector<TShownMessage> Messages;
  std::function<void(TPhotoEditorForm&)> OnEditor;
  QString FileToChoose;
  int EditorRuns = 0;
};

class PhotoEditorTest : public ::testing::Test {
 protected:
  // The captions below are checked against this separator, e.g. +0,35 EV.
  void SetUp() override { SetDecimalSeparator(QLatin1Char(',')); }
  void TearDown() override { SetDecimalSeparator(QChar()); }

  // A 120 x 80 gradient PNG; `tint` shifts the blue channel so photos differ.
  QString MakePhoto(const QString& name, int tint = 128) {
    // Red runs 0..238 across and green 0..237 down, so pixel values vary over the whole picture.
    QImage img(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 2, y * 3, tint));
    const QString path = Env.Path(name);
    EXPECT_TRUE(img.save(path, "PNG"));
    return path;
  }
  QString MakeGarbage(const QString& name) {
    const QString path = Env.Path(name);
    // Plain text under an image name, so the file exists but cannot be decoded.
    EXPECT_TRUE(WriteTestFile(path, QByteArray("not a picture at all")));
    return path;
  }

  // Four photos p0..p3 and one spread: p1, p2, p1, p2, an empty frame, p0.
  void MakeAlbum() {
    // Blue tints of 0, 40, 80 and 120 make each photo's pixels differ.
    for (int i = 0; i < 4; ++i) Project.PhotoFiles().append(MakePhoto(QStringLiteral("p%1.png").arg(i), 40 * i));
    Project.SetSpreadCount(1);
    // -1 leaves a frame empty, and photos 1 and 2 appear twice each, so reference lists must drop
    // repeats.
    for (int photo : {1, 2, 1, 2, -1, 0}) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->PhotoIndex = photo;
      Project.Spreads()[0]->Slots().push_back(std::move(slot));
    }
  }

  static void SelectReference(TPhotoEditorForm& form, const QString& caption) {
    // Looks the caption up among the combo's items and selects that index, which runs the form's
    // reaction to a new choice.
    const int index = form.ReferenceCombo()->Items().indexOf(caption);
    ASSERT_GE(index, 0) << caption.toStdString();
    form.ReferenceCombo()->SetItemIndex(index);
  }

  TestEnv Env;
  TAlbumProject Project;
};

TEST_F(PhotoEditorTest, CaptionsAndSlidersShowTheStoredAdjustment) {
  const QString path = MakePhoto(QStringLiteral("foto.png"));
  TPhotoAdjustment stored;
  stored.Exposure = 0.35;
  stored.Contrast = -5;
  stored.Saturation = 12.4;
  stored.Tint = 0.4;
  stored.Temperature = -0.6;
  stored.Sharpen = 30;
  stored.BlackAndWhite = true;
  Project.SetPhotoAdjustment(path, &stored);

  TPhotoEditorForm form;
  ASSERT_TRUE(form.Setup(Project, path));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Editar foto — foto.png"));
  // Positive values get a plus sign and zero gets none. Exposure shows two decimals in EV, while
  // the others round to whole numbers: 12.4 gives +12, tint 0.4 gives 0 and temperature -0.6 gives
  // -1.
  EXPECT_EQ(form.SliderLabel(1)->text(), QStringLiteral("Exposição: +0,35 EV"));
  EXPECT_EQ(form.SliderLabel(2)->text(), QStringLiteral("Contraste: -5"));
  EXPECT_EQ(form.SliderLabel(9)->text(), QStringLiteral("Saturação: +12"));
  EXPECT_EQ(form.SliderLabel(8)->text(), QStringLiteral("Matiz: 0"));
  EXPECT_EQ(form.SliderLabel(7)->text(), QStringLiteral("Temperatura: -1"));
  EXPECT_EQ(form.SliderLabel(11)->text(), QStringLiteral("Nitidez: 30"));
  // The exposure slider holds hundredths of an EV, so 0.35 gives 35 and its minimum of -200 is -2
  // EV. Sharpening starts at 0.
  EXPECT_EQ(form.Slider(1)->Position(), 35);
  EXPECT_EQ(form.Slider(2)->Position(), -5);
  EXPECT_EQ(form.Slider(1)->Min(), -200);
  EXPECT_EQ(form.Slider(11)->Min(), 0);
  EXPECT_TRUE(form.BlackAndWhiteCheck()->Checked());
  // The result already carries the stored adjustment.
  EXPECT_GT(MeanAbsDiff(form.AfterImage(), form.BaseImage()), 5.0);
}

TEST_F(PhotoEditorTest, ReferenceEntriesFollowThePhotoAndItsSpread) {
  MakeAlbum();
  const QString none = QStringLiteral("(sem referência)"), other = QStringLiteral("Escolher outro arquivo...");
  struct Case {
    int Photo, Spread;
    QStringList Expected;
  };
  // Without a spread only neighbours in the photo list appear, so photo 0 has no previous entry
  // and photo 3 no next one. With spread 0, photo 1 also gets the other photos in that spread's
  // slots, in slot order, each once and without itself or the empty frame. Slots 1, 2, 1, 2, -1, 0
  // therefore give p2 and then p0.
  const Case cases[] = {
      {0, -1, {none, QStringLiteral("Próxima foto ▶: p1.png"), other}},
      {3, -1, {none, QStringLiteral("◀ Foto anterior: p2.png"), other}},
      {1,
       0,
       {none, QStringLiteral("◀ Foto anterior: p0.png"), QStringLiteral("Próxima foto ▶: p2.png"),
        QStringLiteral("Lâmina: p2.png"), QStringLiteral("Lâmina: p0.png"), other}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Photo);
    TPhotoEditorForm form;
    ASSERT_TRUE(form.Setup(Project, c.Photo, c.Spread));
    EXPECT_EQ(form.ReferenceCombo()->Items(), c.Expected);
    EXPECT_EQ(form.ReferenceCombo()->ItemIndex(), 0);
    EXPECT_TRUE(form.ReferencePath().isEmpty());
  }
  TPhotoEditorForm middle;
  ASSERT_TRUE(middle.Setup(Project, 1, 0));
  const QStringList& photos = Project.PhotoFiles();
  // ReferencePaths runs parallel to the combo items: the no-reference entry maps to an empty path
  // and the choose-file entry to "?".
  EXPECT_EQ(middle.ReferencePaths(),
            (QStringList{QString(), photos[0], photos[2], photos[2], photos[0], QStringLiteral("?")}));

  TPhotoEditorForm byPath;
  // Opened by path rather than by index, the form offers no neighbour or spread entries, even
  // though the file is in the photo list.
  ASSERT_TRUE(byPath.Setup(Project, photos[1]));
  EXPECT_EQ(byPath.ReferenceCombo()->Items(), (QStringList{none, other}));
}

TEST_F(PhotoEditorTest, PlusAndMinusKeysMoveTheActiveSlider) {
  TPhotoEditorForm form;
  ASSERT_TRUE(form.Setup(Project, MakePhoto(QStringLiteral("foto.png"))));
  ASSERT_EQ(form.ActiveSlider(), form.Slider(1));

  struct Key {
    Qt::Key Code;
    Qt::KeyboardModifiers Modifiers;
    int Expected;  // exposure slider position afterwards
  };
  // Keypad plus, Shift+Plus and an unshifted = all step up one position, and keypad and plain
  // minus step down, so the position goes 0, 1, 2, 3, 2, 1.
  const Key keys[] = {{Qt::Key_Plus, Qt::KeypadModifier, 1},
                      {Qt::Key_Plus, Qt::ShiftModifier, 2},
                      {Qt::Key_Equal, Qt::NoModifier, 3},
                      {Qt::Key_Minus, Qt::KeypadModifier, 2},
                      {Qt::Key_Minus, Qt::NoModifier, 1}};
  for (const Key& k : keys) {
    // The keys go to slider 5 but move the active slider, exposure.
    QTest::keyClick(form.Slider(5), k.Code, k.Modifiers);
    EXPECT_EQ(form.Slider(1)->Position(), k.Expected) << k.Code;
  }
  // One position is 0.01 EV.
  EXPECT_DOUBLE_EQ(form.WorkingAdjustment().Exposure, 0.01);
  EXPECT_EQ(form.SliderLabel(1)->text(), QStringLiteral("Exposição: +0,01 EV"));
  EXPECT_EQ(form.Slider(5)->Position(), 0);  // the focused slider is not the one moved

  // A click on a caption makes its slider active; a disabled slider cannot be.
  QTest::mouseClick(form.SliderLabel(2), Qt::LeftButton);
  EXPECT_EQ(form.ActiveSlider(), form.Slider(2));
  // The active slider's caption is marked by a bold style sheet, which moves with the activation.
  EXPECT_TRUE(form.SliderLabel(2)->styleSheet().contains(QStringLiteral("bold")));
  EXPECT_FALSE(form.SliderLabel(1)->styleSheet().contains(QStringLiteral("bold")));
  form.Slider(3)->setEnabled(false);
  QTest::mouseClick(form.SliderLabel(3), Qt::LeftButton);
  EXPECT_EQ(form.ActiveSlider(), form.Slider(2));
  // A key sent to the form itself also reaches the active slider, which is now contrast.
  QTest::keyClick(&form, Qt::Key_Minus);
  EXPECT_EQ(form.WorkingAdjustment().Contrast, -1);
  EXPECT_EQ(form.SliderLabel(2)->text(), QStringLiteral("Contraste: -1"));
  EXPECT_EQ(form.Slider(1)->Position(), 1);
}

TEST_F(PhotoEditorTest, BurstOfChangesRecomputesOnceWithTheLastValues) {
  TPhotoEditorForm form;
  ASSERT_TRUE(form.Setup(Project, MakePhoto(QStringLiteral("foto.png"))));
  const int before = form.RecomputeCount();
  const QImage unadjusted = form.AfterImage();
  // Positions run 1, 4, …, 40 in steps of 3, and only the last, 40, should reach the preview.
  for (int v = 1; v <= 40; v += 3) form.Slider(1)->SetPosition(v);
  form.Slider(9)->SetPosition(-60);
  form.BlackAndWhiteCheck()->SetChecked(true);
  // Every change so far has only restarted the debounce timer: no recompute has run, and the
  // result is still the unadjusted image.
  EXPECT_TRUE(form.DebounceTimer()->isActive());
  EXPECT_EQ(form.RecomputeCount(), before);
  EXPECT_EQ(form.AfterImage(), unadjusted);
  ASSERT_TRUE(WaitUntil([&] { return form.RecomputeCount() > before; }));
  // One more pass over the event queue would let a second recompute show up before the count is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.RecomputeCount(), before + 1);
  EXPECT_FALSE(form.DebounceTimer()->isActive());

  const TPhotoAdjustment& adj = form.WorkingAdjustment();
  // Position 40 is 0.40 EV.
  EXPECT_DOUBLE_EQ(adj.Exposure, 0.40);
  EXPECT_EQ(adj.Saturation, -60);
  EXPECT_TRUE(adj.BlackAndWhite);
  THistogram expectedHist;
  // The expected image and histogram come from AdjustedPreview on the same base, so the editor's
  // output must match them pixel for pixel.
  const QImage expected = AdjustedPreview(form.BaseImage(), adj, expectedHist);
  EXPECT_EQ(form.AfterImage(), expected);
  EXPECT_EQ(form.Histogram().L, expectedHist.L);
  EXPECT_GT(form.Histogram().Max, 0u);
}

TEST_F(PhotoEditorTest, DisabledStoredAdjustmentShowsValuesUntilRestored) {
  const QString path = MakePhoto(QStringLiteral("foto.png"));
  TPhotoAdjustment stored;
  stored.Enabled = false;
  stored.Exposure = 1.0;
  stored.Contrast = 20;
  stored.BlackAndWhite = true;
  Project.SetPhotoAdjustment(path, &stored);

  TPhotoEditorForm form;
  ASSERT_TRUE(form.Setup(Project, path));
  // The stored values are shown even though the adjustment is disabled, and the result stays the
  // base image.
  EXPECT_EQ(form.Slider(1)->Position(), 100);
  EXPECT_EQ(form.SliderLabel(1)->text(), QStringLiteral("Exposição: +1,00 EV"));
  EXPECT_EQ(form.AfterImage(), form.BaseImage());

  // A slider change keeps the flag: the result stays unadjusted.
  form.Slider(2)->SetPosition(40);
  // Once the timer has stopped, the recompute has run.
  ASSERT_TRUE(WaitUntil([&] { return !form.DebounceTimer()->isActive(); }));
  EXPECT_FALSE(form.WorkingAdjustment().Enabled);
  EXPECT_EQ(form.AfterImage(), form.BaseImage());

  // Reset zeroes every value, turns Enabled back on and restarts the debounce timer.
  form.ResetButton()->PerformClick();
  const TPhotoAdjustment& adj = form.WorkingAdjustment();
  EXPECT_TRUE(adj.Enabled);
  EXPECT_TRUE(adj.IsNeutral());
  for (int tag = 1; tag <= TPhotoEditorForm::SliderCount; ++tag) EXPECT_EQ(form.Slider(tag)->Position(), 0) << tag;
  EXPECT_FALSE(form.BlackAndWhiteCheck()->Checked());
  EXPECT_EQ(form.SliderLabel(1)->text(), QStringLiteral("Exposição: 0,00 EV"));
  EXPECT_EQ(form.SliderLabel(2)->text(), QStringLiteral("Contraste: 0"));
  EXPECT_TRUE(form.DebounceTimer()->isActive());

  form.Slider(1)->SetPosition(80);
  ASSERT_TRUE(WaitUntil([&] { return !form.DebounceTimer()->isActive(); }));
  // With Enabled on again, 0.80 EV changes the result.
  EXPECT_GT(MeanAbsDiff(form.AfterImage(), form.BaseImage()), 5.0);
  // The project keeps what it had.
  EXPECT_FALSE(Project.AdjustmentOf(path)->Enabled);
  EXPECT_EQ(Project.AdjustmentOf(path)->Contrast, 20);
}

TEST_F(PhotoEditorTest, ConcluirReturnsTheAdjustmentAndCancelReturnsNothing) {
  MakeAlbum();
  TPhotoAdjustment stored;
  stored.Shadows = 15;
  Project.SetPhotoAdjustment(Project.PhotoFiles()[2], &stored);
  ModalAnswers answers;
  // Slider 1 at -35 gives -0.35 EV and slider 6 at 12 sets Blacks, while Shadows keeps the stored
  // 15.
  answers.OnEditor = [](TPhotoEditorForm& form) {
    form.Slider(1)->SetPosition(-35);
    form.Slider(6)->SetPosition(12);
    form.OkButton()->PerformClick();
  };
  std::unique_ptr<TPhotoAdjustment> edited;
  // Photo 2 in spread 0 opens through the modal hook. A true result with a filled adjustment means
  // OK was pressed.
  ASSERT_TRUE(TPhotoEditorForm::Edit(nullptr, Project, 2, 0, edited));
  ASSERT_TRUE(edited);
  EXPECT_DOUBLE_EQ(edited->Exposure, -0.35);
  EXPECT_EQ(edited->Blacks, 12);
  EXPECT_EQ(edited->Shadows, 15);
  EXPECT_TRUE(edited->Enabled);
  EXPECT_EQ(Project.AdjustmentOf(Project.PhotoFiles()[2])->Blacks, 0);  // the caller stores it, not the editor

  answers.OnEditor = [](TPhotoEditorForm& form) {
    for (int tag = 1; tag <= TPhotoEditorForm::SliderCount; ++tag) form.Slider(tag)->SetPosition(50);
    form.BlackAndWhiteCheck()->SetChecked(true);
    form.CancelButton()->PerformClick();
  };
  // Cancel returns false and resets edited, which still held the first result, to null. Nothing
  // reaches the project.
  ASSERT_FALSE(TPhotoEditorForm::Edit(nullptr, Project, 2, 0, edited));
  EXPECT_FALSE(edited);
  EXPECT_EQ(Project.AdjustmentOf(Project.PhotoFiles()[2])->Shadows, 15);
  EXPECT_EQ(Project.AdjustmentOf(Project.PhotoFiles()[2])->Exposure, 0);
  // Opened by path with no stored adjustment, a cancelled edit leaves the photo without one.
  ASSERT_FALSE(TPhotoEditorForm::EditPath(nullptr, Project, Project.PhotoFiles()[1], edited));
  EXPECT_EQ(Project.AdjustmentOf(Project.PhotoFiles()[1]), nullptr);
  EXPECT_FALSE(Project.Modified());
  // Three editor runs and no message box. Modified stays false because the editor never writes
  // into the project.
  EXPECT_EQ(answers.EditorRuns, 3);
  EXPECT_TRUE(answers.Messages.empty());
}

// A photo that cannot be decoded opens no editor: the error box says why in
// Portuguese, never in the decoding library's English.
TEST_F(PhotoEditorTest, UndecodablePhotoShowsTheErrorAndNoDialog) {
  // A JPEG whose first Huffman table claims more codes than there can be.
  QByteArray bogusTable;
  {
    QBuffer buffer(&bogusTable);
    // Saving a blank 64 x 48 image gives a JPEG whose Huffman table is then damaged.
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && QImage(64, 48, QImage::Format_RGB32).save(&buffer, "JPG"));
  }
  const qsizetype table = bogusTable.indexOf("\xFF\xC4");
  ASSERT_GT(table, 0);
  // After the marker come two length bytes and a class/id byte, so offset 5 starts the 16 code
  // counts. Setting them all to 0xFF asks for more codes than a table can hold.
  for (int i = 0; i < 16; ++i) bogusTable[table + 5 + i] = char(0xFF);
  // A PNG whose image data is noise (its chunks' lengths still right).
  QByteArray noisyPng = ReadTestFile(MakePhoto(QStringLiteral("inteira.png")));
  // Adding 4 skips the chunk type and lands on the first data byte.
  const qsizetype data = noisyPng.indexOf("IDAT") + 4;
  ASSERT_GT(data, 4);
  for (qsizetype i = data; i < data + 32; ++i) noisyPng[i] = char(0xA5);
  // The same garbage text gets a different expected cause under .jpg than under .png. Only the
  // missing file's cause ends with a space, and it is followed by the path.
  const struct {
    QString Path;
    const char* Cause;
  } cases[] = {
      {MakeGarbage(QStringLiteral("estragada.jpg")), "Falha ao decodificar: não é um arquivo JPEG"},
      {Env.Path(QStringLiteral("tabela.jpg")), "Falha ao decodificar: dados JPEG inválidos"},
      {MakeGarbage(QStringLiteral("estragada.png")), "Falha ao decodificar: formato de imagem não suportado"},
      {Env.Path(QStringLiteral("ruído.png")), "Falha ao decodificar: dados de imagem inválidos ou incompletos"},
      {Env.Path(QStringLiteral("ausente.png")), "Arquivo não encontrado: "},
  };
  ASSERT_TRUE(WriteTestFile(cases[1].Path, bogusTable));
  ASSERT_TRUE(WriteTestFile(cases[3].Path, noisyPng));
  Project.PhotoFiles().append(cases[0].Path);
  ModalAnswers answers;
  std::unique_ptr<TPhotoAdjustment> edited;
  // The index route runs first, on cases[0]'s file, so that case accounts for the first two
  // messages.
  EXPECT_FALSE(TPhotoEditorForm::Edit(nullptr, Project, 0, -1, edited));
  for (const auto& c : cases) EXPECT_FALSE(TPhotoEditorForm::EditPath(nullptr, Project, c.Path, edited));
  EXPECT_FALSE(edited);
  // No editor opens for any of these files.
  EXPECT_EQ(answers.EditorRuns, 0);
  ASSERT_EQ(answers.Messages.size(), std::size(cases) + 1);
  const QString prefix = QStringLiteral("Não foi possível abrir a fotografia para edição:\r\n\r\n");
  for (size_t i = 0; i < answers.Messages.size(); ++i) {
    const TShownMessage& m = answers.Messages[i];
    // Message i pairs with case i - 1, except message 0, which also belongs to case 0.
    const auto& c = cases[i == 0 ? 0 : i - 1];
    EXPECT_EQ(m.Kind, vyxdkError);
    EXPECT_EQ(m.Title, QStringLiteral("Erro"));
    const QString cause = QString::fromUtf8(c.Cause);
    // Each message starts with the fixed prefix, which ends in two CRLF line breaks.
    EXPECT_EQ(m.Text, prefix + cause + (cause.endsWith(u' ') ? c.Path : QString())) << i;
  }
}

TEST_F(PhotoEditorTest, ReferencePhotoReplacesTheBeforePicture) {
  MakeAlbum();
  TPhotoAdjustment refAdj;
  refAdj.Exposure = -1.0;
  // The reference photo carries its own exposure of -1.
  Project.SetPhotoAdjustment(Project.PhotoFiles()[2], &refAdj);
  TPhotoEditorForm form;
  ASSERT_TRUE(form.Setup(Project, 1, 0));
  form.show();
  ModalAnswers answers;

  // Before and after.
  EXPECT_TRUE(form.LeftBox()->isVisible());
  EXPECT_EQ(form.LeftCaption()->text(), QStringLiteral("Antes"));
  EXPECT_EQ(form.RightCaption()->text(), QStringLiteral("Depois"));
  // Side by side, each box is 376 wide with a 12 gap, so the right one starts at 16 + 376 + 12 =
  // 404.
  EXPECT_EQ(form.LeftBox()->geometry(), QRect(16, 34, 376, 694));
  EXPECT_EQ(form.RightBox()->geometry(), QRect(404, 34, 376, 694));
  EXPECT_EQ(form.RightCaption()->x(), 404);

  // A reference: its own stored adjustment applied, the hide-before box disabled.
  SelectReference(form, QStringLiteral("Lâmina: p2.png"));
  EXPECT_EQ(form.ReferencePath(), Project.PhotoFiles()[2]);
  QImage expected;
  QString err;
  // The expected left picture is the reference decoded the same way and given its own stored
  // adjustment.
  ASSERT_TRUE(DecodeProxySRGB(Project.PhotoFiles()[2], expected, err));
  ApplyPhotoAdjustments(&expected, &refAdj);
  EXPECT_EQ(form.LeftPicture(), expected);
  EXPECT_FALSE(form.HideBeforeCheck()->isEnabled());
  EXPECT_EQ(form.LeftCaption()->text(), QStringLiteral("Referência: p2.png"));
  EXPECT_EQ(form.RightCaption()->text(), QStringLiteral("Foto sendo editada"));

  // Decoded once: the cache serves it after the file is gone.
  ASSERT_TRUE(QFile::remove(Project.PhotoFiles()[2]));
  SelectReference(form, QStringLiteral("(sem referência)"));
  EXPECT_TRUE(form.ReferencePath().isEmpty());
  EXPECT_EQ(form.LeftPicture(), form.BaseImage());
  EXPECT_TRUE(form.HideBeforeCheck()->isEnabled());
  // Another entry with the same path is served without reading the removed file, so no warning
  // appears.
  SelectReference(form, QStringLiteral("Próxima foto ▶: p2.png"));
  EXPECT_EQ(form.ReferencePath(), Project.PhotoFiles()[2]);
  EXPECT_TRUE(answers.Messages.empty());

  // Hiding the before picture lets the result fill the zone.
  SelectReference(form, QStringLiteral("(sem referência)"));
  form.HideBeforeCheck()->SetChecked(true);
  EXPECT_FALSE(form.LeftBox()->isVisible());
  // Without the left box, the right one takes both widths plus the gap: 376 + 12 + 376 = 764,
  // starting at 16.
  EXPECT_EQ(form.RightBox()->geometry(), QRect(16, 34, 764, 694));
  EXPECT_EQ(form.LeftCaption()->text(), QString());
  EXPECT_EQ(form.RightCaption()->x(), 16);
}

TEST_F(PhotoEditorTest, FailingOrChosenReference) {
  MakeAlbum();
  const QString bad = MakeGarbage(QStringLiteral("ruim.jpg"));
  // Appended after p3, so photo 3's next entry is this undecodable file.
  Project.PhotoFiles().append(bad);  // photo 4, next to photo 3
  TPhotoEditorForm form;
  ASSERT_TRUE(form.Setup(Project, 3, -1));
  ModalAnswers answers;

  // A failed reference load warns once and puts the combo back on the no-reference entry.
  SelectReference(form, QStringLiteral("Próxima foto ▶: ruim.jpg"));
  ASSERT_EQ(answers.Messages.size(), 1u);
  EXPECT_EQ(answers.Messages[0].Kind, vyxdkWarning);
  EXPECT_EQ(answers.Messages[0].Text, QStringLiteral("Não foi possível carregar a foto de referência."));
  EXPECT_EQ(answers.Messages[0].Title, QStringLiteral("Aviso"));
  EXPECT_TRUE(form.ReferencePath().isEmpty());
  EXPECT_EQ(form.ReferenceCombo()->ItemIndex(), 0);

  // Another file: the combo keeps showing the entry.
  const QString chosen = MakePhoto(QStringLiteral("outra foto.png"), 250);
  answers.FileToChoose = chosen;
  SelectReference(form, QStringLiteral("Escolher outro arquivo..."));
  EXPECT_EQ(form.ReferencePath(), chosen);
  // The combo keeps showing the choose-file entry after a file is picked.
  EXPECT_EQ(form.ReferenceCombo()->Text(), QStringLiteral("Escolher outro arquivo..."));
  EXPECT_EQ(form.LeftCaption()->text(), QStringLiteral("Referência: outra foto.png"));

  // Cancelling the file dialog clears the reference.
  SelectReference(form, QStringLiteral("(sem referência)"));
  answers.FileToChoose.clear();
  // Rejecting the file dialog clears the reference and returns the combo to entry 0, with no new
  // warning.
  SelectReference(form, QStringLiteral("Escolher outro arquivo..."));
  EXPECT_TRUE(form.ReferencePath().isEmpty());
  EXPECT_EQ(form.ReferenceCombo()->ItemIndex(), 0);
  EXPECT_EQ(answers.Messages.size(), 1u);
}

TEST_F(PhotoEditorTest, WindowLayoutAndScrollingControlColumn) {
  TPhotoEditorForm form;
  ASSERT_TRUE(form.Setup(Project, MakePhoto(QStringLiteral("foto.png"))));
  form.show();
  EXPECT_EQ(form.size(), QSize(1180, 748));
  EXPECT_EQ(form.minimumSize(), QSize(1040, 600));
  // The buttons are 96 x 28 with an 8 gap, and the right one ends at 1070 + 96 = 1166, 14 short of
  // the 1180 edge.
  EXPECT_EQ(form.OkButton()->geometry(), QRect(966, 710, 96, 28));
  EXPECT_EQ(form.CancelButton()->geometry(), QRect(1070, 710, 96, 28));
  // The control column's panel is 376 wide at x 792, 12 from the top.
  EXPECT_EQ(form.ControlScroll()->parentWidget()->geometry(), QRect(792, 12, 376, 688));

  // The column is taller than the panel: the themed bar mirrors the hidden one.
  QScrollBar* native = form.ControlScroll()->verticalScrollBar();
  TVYXScrollBar* bar = form.ControlScrollBar();
  // The native maximum is only set after layout, so the test waits for it.
  ASSERT_TRUE(WaitUntil([&] { return native->maximum() > 0; }));
  EXPECT_EQ(bar->Max(), native->maximum());
  EXPECT_TRUE(bar->isVisible());
  // Position flows both ways between the themed bar and the native one.
  bar->SetPosition(100);
  EXPECT_EQ(native->value(), 100);
  native->setValue(40);
  EXPECT_EQ(bar->Position(), 40);

  // At 1200 tall the column fits, so the native range drops to 0 and the themed bar hides.
  form.resize(1040, 1200);
  ASSERT_TRUE(WaitUntil([&] { return native->maximum() == 0; }));
  EXPECT_FALSE(bar->isVisible());
  // The window is 140 narrower, so OK moves from 966 to 826, and 452 taller, so it moves from 710
  // to 1162. Each picture box gives up 70 of width (376 to 306) and grows from 694 to 1146.
  EXPECT_EQ(form.OkButton()->geometry(), QRect(826, 1162, 96, 28));
  EXPECT_EQ(form.RightBox()->geometry(), QRect(334, 34, 306, 1146));
}

TEST_F(PhotoEditorTest, PortraitFollowsTheOrientationMode) {
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  REQUIRE_SHARED_FILE(turned, "photos/astronaut_o6.jpg");
  QImage reference, stored;
  QString err;
  ASSERT_TRUE(DecodeProxySRGB(upright, reference, err)) << err.toStdString();
  // stored is what DecodeProxySRGB gives for the turned file, and the legacy case below shows it
  // is not the upright picture.
  ASSERT_TRUE(DecodeProxySRGB(turned, stored, err)) << err.toStdString();

  // Canonical mode turns the file upright: the base has the reference's size and is within 4 of it
  // on average.
  Project.SetImageOrientationMode(iomExifCanonical);
  TPhotoEditorForm canonical;
  ASSERT_TRUE(canonical.Setup(Project, turned));
  ASSERT_EQ(canonical.BaseImage().size(), reference.size());
  EXPECT_LT(MeanAbsDiff(canonical.BaseImage(), reference), 4.0);

  // Legacy mode keeps the decoded pixels exactly, which differ from the upright picture by more
  // than 20 on average.
  Project.SetImageOrientationMode(iomLegacyRaw);
  TPhotoEditorForm legacy;
  ASSERT_TRUE(legacy.Setup(Project, turned));
  EXPECT_EQ(legacy.BaseImage(), stored);
  EXPECT_GT(MeanAbsDiff(legacy.BaseImage(), reference), 20.0);
}

}  // namespace
