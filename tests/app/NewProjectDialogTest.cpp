/*
 * Exercises the new-project dialog, TFrmNewProject: preset choice and field locking, confirmation
 * checks under a comma decimal separator, keyboard and close-glyph handling, cover template
 * choice, edit mode on an existing project, user format models and the layouter profile's client
 * row. Each test starts with a TestEnv, and most set a comma separator through CommaSeparator so
 * the expected texts hold on any machine. A ModalDriver answers the windows an action opens; its
 * steps are queued before the action runs, in the order the windows appear, and Done and Seen then
 * confirm which windows came up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include "ModalDriver.h"
#include "model/UAlbumFormats.h"
#include "app/UNewProject.h"
#include "model/UStudioIdentity.h"
#include "model/JpegBytes.h"
#include "model/UAlbumCover.h"
#include "model/UAlbumProject.h"
#include "model/UNewProjectRules.h"
#include "model/UPsdTemplate.h"
#include "platform/DataDir.h"
#include "platform/LocaleFormat.h"
#include "support/TestEnv.h"
#include "support/TestImages.h"
#include "support/TestFiles.h"
#include "ui/UVYXControls.h"

using namespace jpegbytes;

namespace {

// The dialog's texts use a comma, whatever the machine's locale.
struct CommaSeparator {
  // Set when constructed and reset to a null QChar when destroyed, so the choice lasts only for
  // the scope of one test.
  CommaSeparator() { SetDecimalSeparator(u','); }
  ~CommaSeparator() { SetDecimalSeparator(QChar()); }
};

// These lookups return null when no child has that type and object name; callers dereference the
// result unchecked, so each name used must exist in the dialog.
TVYXEdit* Edit(const QWidget& d, const char* name) { return d.findChild<TVYXEdit*>(QString::fromLatin1(name)); }
TVYXComboBox* Combo(const QWidget& d, const char* name) {
  return d.findChild<TVYXComboBox*>(QString::fromLatin1(name));
}
TVYXSpinEdit* Spin(const QWidget& d, const char* name) {
  return d.findChild<TVYXSpinEdit*>(QString::fromLatin1(name));
}
QString LabelText(const QWidget& d, const char* name) {
  return d.findChild<QLabel*>(QString::fromLatin1(name))->text();
}
// Matches the caption exactly and returns the first match, or null when none has it.
TVYXButton* Button(const QWidget& d, const QString& caption) {
  for (TVYXButton* b : d.findChildren<TVYXButton*>())
    if (b->Caption() == caption) return b;
  return nullptr;
}
// This order is the order of every expected list the tests pass to Texts.
QStringList FieldTexts(const QWidget& d) {
  QStringList out;
  for (const char* name : {"FTrimW", "FTrimH", "FBleedH", "FBleedV", "FSafe"}) out << Edit(d, name)->Text();
  return out;
}
// Reads each literal as UTF-8, so accented captions compare equal to the dialog's QStrings.
QStringList Texts(std::initializer_list<const char*> texts) {
  QStringList out;
  for (const char* t : texts) out << QString::fromUtf8(t);
  return out;
}
// Picks the last preset, which the list checked in the first test shows to be "Personalizado",
// after the built-ins and user models.
void SelectCustom(TFrmNewProject& d) {
  TVYXComboBox* preset = Combo(d, "FPreset");
  preset->SetItemIndex(int(preset->Items().size()) - 1);
}

// A 60 x 32 cm PSD template at 300 dpi with one vertical guide at 30 cm.
QString WritePsd(const TestEnv& env, const QString& name) {
  // Frames one image resource: the "8BIM" signature, the 16-bit id, two zero bytes, the 32-bit
  // data length, then the data.
  const auto resource = [](std::uint16_t id, const QByteArray& data) {
    return QByteArray("8BIM") + U16(id) + QByteArray(2, 0) + U32(std::uint32_t(data.size())) + data;
  };
  const QByteArray resolution = U32(300 * 65536) + U16(1) + U16(1) + U32(300 * 65536) + U16(1) + U16(1);
  const QByteArray guides = U32(1) + U32(0) + U32(0) + U32(1) + U32(3543 * 32 + 16) + char(0);
  const QByteArray resources = resource(ID_RESOLUTION, resolution) + resource(ID_GRIDGUIDES, guides);
  const QByteArray psd = QByteArray("8BPS") + U16(1) + QByteArray(6, 0) + U16(3) + U32(3780) + U32(7087) + U16(8) +
                         U16(3) + U32(0) + U32(std::uint32_t(resources.size())) + resources + QByteArray(8, 0);
  const QString path = env.Path(name);
  // A failed write is reported, but the path is still returned and the test goes on.
  EXPECT_TRUE(WriteTestFile(path, psd));
  return path;
}

// A 10 x 6 cm JPEG template at 300 dpi.
QString WriteJpegTemplate(const TestEnv& env) {
  // 1181 x 709 pixels at 11811 dots per metre gives 1181 / 11811 m = 10,0 cm by 709 / 11811 m =
  // 6,0 cm, the size the cover label shows for this file.
  QImage image(1181, 709, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setDotsPerMeterX(11811);
  image.setDotsPerMeterY(11811);
  const QString path = env.Path(QStringLiteral("capa.jpg"));
  EXPECT_TRUE(image.save(path, "JPEG"));
  return path;
}


}  // namespace

TEST(NewProjectDialog, PresetsFillAndLockTheFields) {
  TestEnv env;
  CommaSeparator comma;
  // Saved as a user model with a one-guide cover template before the dialog exists, so the dialog
  // lists it among the presets.
  TFmtRec model;
  model.TrimW = 40.5;
  model.TrimH = 25;
  model.BleedH = model.BleedV = 2;
  model.Safe = 4;
  model.Dpi = 350;
  TCoverTemplate tpl;
  tpl.SourceName = QStringLiteral("capa <i>.psd");
  tpl.BoardWidthCm = 62;
  tpl.BoardHeightCm = 32;
  tpl.Guides().push_back(std::make_unique<TCoverGuide>());
  ASSERT_TRUE(WriteUserModel(QStringLiteral("Meu álbum"), model, &tpl, true));

  TFrmNewProject d;
  // The studio profile has no client row; the layouter test expects a dialog 54 px taller.
  EXPECT_EQ(d.size(), QSize(600, 704));
  EXPECT_EQ(Combo(d, "FClientCombo"), nullptr);  // studio profile
  TVYXComboBox* preset = Combo(d, "FPreset");
  EXPECT_EQ(preset->Items(), Texts({"20 x 30 cm (lâmina 60 x 20 cm)", "30 x 30 cm (lâmina 60 x 30 cm)", "Meu álbum",
                                    "Personalizado"}));
  // Locked means the five size fields are read-only and the dpi spin is disabled.
  const auto expectLocked = [&](bool locked) {
    for (const char* name : {"FTrimW", "FTrimH", "FBleedH", "FBleedV", "FSafe"})
      EXPECT_EQ(Edit(d, name)->ReadOnly(), locked) << name;
    EXPECT_EQ(Spin(d, "FDpi")->isEnabled(), !locked);
  };

  EXPECT_EQ(preset->ItemIndex(), 0);
  EXPECT_EQ(FieldTexts(d), Texts({"60", "20", "3", "3", "5"}));
  EXPECT_EQ(Spin(d, "FDpi")->Value(), 300);
  EXPECT_EQ(Spin(d, "FSpreads")->Value(), 10);
  // The exported size adds the bleed on both sides: 60 + 2 × 0,3 = 60,6 cm wide and 20 + 2 × 0,3 =
  // 20,6 cm high.
  EXPECT_EQ(LabelText(d, "FExportedLbl"), QStringLiteral("60,6 × 20,6 cm"));
  expectLocked(true);
  // Update and delete act on user models, so both stay disabled on a built-in preset.
  EXPECT_FALSE(Button(d, QStringLiteral("Atualizar"))->isEnabled());
  EXPECT_FALSE(Button(d, QStringLiteral("Excluir"))->isEnabled());

  // Index 2 is the model saved above; its values fill the fields, which stay locked.
  preset->SetItemIndex(2);
  EXPECT_EQ(FieldTexts(d), Texts({"40,5", "25", "2", "2", "4"}));
  EXPECT_EQ(Spin(d, "FDpi")->Value(), 350);
  expectLocked(true);
  EXPECT_TRUE(Button(d, QStringLiteral("Atualizar"))->isEnabled());
  EXPECT_TRUE(Button(d, QStringLiteral("Excluir"))->isEnabled());
  EXPECT_EQ(LabelText(d, "FCoverLbl"), QStringLiteral("Capa: capa <i>.psd  —  62,0 × 32,0 cm, 1 linha(s) guia"));
  // The template name holds "<i>", so the label must show it as plain text, not as markup.
  EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("FCoverLbl"))->textFormat(), Qt::PlainText);
  EXPECT_TRUE(Button(d, QStringLiteral("Remover"))->isEnabled());

  // A built-in preset drops the model's cover template.
  preset->SetItemIndex(1);
  EXPECT_EQ(FieldTexts(d), Texts({"60", "30", "3", "3", "5"}));
  EXPECT_FALSE(d.CurrentCoverHasTemplate());
  EXPECT_EQ(LabelText(d, "FCoverLbl"),
            QStringLiteral("(nenhum — a capa também pode ser configurada depois, no Editor de Capa)"));
  EXPECT_FALSE(Button(d, QStringLiteral("Remover"))->isEnabled());

  // "Personalizado" keeps the values and unlocks them.
  SelectCustom(d);
  EXPECT_EQ(FieldTexts(d), Texts({"60", "30", "3", "3", "5"}));
  expectLocked(false);
  EXPECT_FALSE(Button(d, QStringLiteral("Atualizar"))->isEnabled());

  // The cases run in order on one dialog, so each starts from the text left by the ones before; an
  // invalid field shows "—" as the exported size.
  const struct {
    const char* field;
    const char* text;
    const char* shown;
  } cases[] = {{"FTrimW", "abc", "—"},           {"FTrimW", "2.5", "—"},
               {"FTrimW", "0", "—"},             {"FTrimW", "2,5", "3,1 × 30,6 cm"},
               {"FBleedV", "-1", "—"},           {"FBleedV", "0", "3,1 × 30,0 cm"},
               {"FSafe", "x", "3,1 × 30,0 cm"}};
  // With width 2,5 the exported width is 2,5 + 0,6 = 3,1 cm; a zero vertical bleed leaves the
  // height at 30,0; the safe area is not part of the exported size, so "x" changes nothing.
  for (const auto& c : cases) {
    Edit(d, c.field)->SetText(QString::fromLatin1(c.text));
    EXPECT_EQ(LabelText(d, "FExportedLbl"), QString::fromUtf8(c.shown)) << c.field << " " << c.text;
  }
}

TEST(NewProjectDialog, ConfirmingChecksEveryFieldWithTheUsersSeparator) {
  TestEnv env;
  CommaSeparator comma;
  // Each case changes one field of an otherwise valid custom format on a fresh dialog and driver.
  const struct {
    const char* field;
    const char* text;
    const char* refusedAs;  // null: accepted
  } cases[] = {
      {"FTrimW", "2,5", nullptr},       {"FTrimW", "2.5", "largura final"},   {"FTrimW", "1.200", "largura final"},
      {"FTrimW", "nan", "largura final"}, {"FTrimW", "inf", "largura final"}, {"FTrimW", "-3", "largura final"},
      {"FTrimH", "0", "altura final"},  {"FBleedH", "0", nullptr},          {"FBleedV", "0,0", nullptr},
      {"FBleedV", "", "sangria vertical"}, {"FSafe", "0", "área segura"},   {"FSafe", " 7,25 ", nullptr},
  };
  // With a comma separator "2.5" and "1.200" are refused, as are nan, inf, negatives and blanks;
  // zero passes for bleeds but not for the trim or the safe area, and surrounding spaces are
  // allowed.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
    ModalDriver modals;
    TFrmNewProject d;
    d.show();
    Edit(d, "FNameEdit")->SetText(QStringLiteral("A"));
    SelectCustom(d);
    TVYXEdit* field = Edit(d, c.field);
    field->SetText(QString::fromUtf8(c.text));
    // An accepted case queues nothing, so any window it opened would fail the test as unexpected.
    if (c.refusedAs) modals.Click(QStringLiteral("OK"));
    d.CreateClicked();
    EXPECT_TRUE(modals.Done());
    if (!c.refusedAs) {
      EXPECT_EQ(d.result(), QDialog::Accepted);
      EXPECT_TRUE(modals.Seen().isEmpty());
      continue;
    }
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(modals.Seen().size(), 1);
    EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Aviso: ")));
    EXPECT_TRUE(modals.Seen()[0].contains(QStringLiteral("Informe um valor válido para ") +
                                          QString::fromUtf8(c.refusedAs) + u'.'))
        << modals.Seen()[0].toStdString();
    // After the warning, focus returns to the inner editor of the refused field.
    EXPECT_EQ(d.focusWidget(), field->InnerEdit());
  }

  // The name is needed for a new project.
  ModalDriver modals;
  // This dialog is never shown, and a name of only spaces counts as missing.
  TFrmNewProject d;
  Edit(d, "FNameEdit")->SetText(QStringLiteral("   "));
  modals.Click(QStringLiteral("OK"));
  d.CreateClicked();
  EXPECT_TRUE(modals.Done());
  EXPECT_NE(d.result(), QDialog::Accepted);
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].contains(QStringLiteral("Informe o nome do projeto.")));
}

TEST(NewProjectDialog, EnterConfirmsAndEscOrTheCloseGlyphCancel) {
  TestEnv env;
  // Way 0 presses Return in the last size field, way 1 Escape in the name field, way 2 clicks the
  // centre of the close glyph's rectangle.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    TFrmNewProject d;
    d.show();
    TVYXEdit* name = Edit(d, "FNameEdit");
    name->SetText(QStringLiteral("A"));
    if (way == 0) QTest::keyClick(Edit(d, "FSafe")->InnerEdit(), Qt::Key_Return);
    if (way == 1) QTest::keyClick(name->InnerEdit(), Qt::Key_Escape);
    if (way == 2) QTest::mouseClick(&d, Qt::LeftButton, {}, d.CloseRect().center());
    // Only Return accepts, and every way hides the dialog.
    EXPECT_EQ(d.result(), way == 0 ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
  }
}

TEST(NewProjectDialog, BuildsTheProjectWithTheChosenCoverTemplate) {
  TestEnv env;
  CommaSeparator comma;
  QString error;
  // The studio logo set here is what BuildProject copies under the project-logos folder below.
  ASSERT_TRUE(SetStudioLogo(SaveFlatPng(env.Path(QStringLiteral("logo.png"))), &error));
  const QString psd = WritePsd(env, QStringLiteral("capa.psd"));
  const QString jpeg = WriteJpegTemplate(env);
  const QString broken = env.Path(QStringLiteral("quebrado.psd"));
  ASSERT_TRUE(WriteTestFile(broken, QByteArray("não é um PSD")));
  const QString noDpi = env.Path(QStringLiteral("sem dpi.jpg"));
  // The dialog asks for a board size for this file; the loop below cancels that prompt.
  ASSERT_TRUE(WriteTestFile(noDpi, Jpeg({Sof(2000, 1000)})));

  ModalDriver modals;
  TFrmNewProject d;
  Edit(d, "FNameEdit")->SetText(QStringLiteral("  Casamento  "));

  // Without a template: the defaults and the studio's logo snapshot.
  const auto plain = d.BuildProject();
  EXPECT_EQ(plain->Name(), QStringLiteral("Casamento"));
  EXPECT_EQ(int(plain->Spreads().size()), 10);
  EXPECT_EQ(plain->Dpi(), 300);
  EXPECT_DOUBLE_EQ(plain->TrimWidthCm(), 60);
  EXPECT_DOUBLE_EQ(plain->SpreadWidthCm(), 60.6);
  EXPECT_DOUBLE_EQ(plain->SpreadHeightCm(), 20.6);
  EXPECT_DOUBLE_EQ(plain->BleedMm(), 3);
  EXPECT_TRUE(plain->Modified());
  EXPECT_TRUE(plain->IdentityLogoFile().startsWith(VYXDataDir() + QStringLiteral("project-logos/")));
  EXPECT_FALSE(plain->Cover().Enabled);

  struct Step {
    QString file;
    QString coverRow;  // after the choice
    bool error;
  };
  const Step steps[] = {
      {psd, QStringLiteral("Capa: capa.psd  —  60,0 × 32,0 cm, 1 linha(s) guia"), false},
      {jpeg, QStringLiteral("Capa: capa.jpg  —  10,0 × 6,0 cm, 0 linha(s) guia"), false},
      // An unreadable file and a cancelled board size keep the template chosen before.
      {broken, QStringLiteral("Capa: capa.jpg  —  10,0 × 6,0 cm, 0 linha(s) guia"), true},
      {noDpi, QStringLiteral("Capa: capa.jpg  —  10,0 × 6,0 cm, 0 linha(s) guia"), false},
  };
  // Answers are queued in the order the windows appear: the file dialog first, then the read error
  // or the board-size prompt.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.file.toStdString());
    const int seen = int(modals.Seen().size());
    modals.ChooseFile(s.file);
    if (s.error) modals.Click(QStringLiteral("OK"));
    if (s.file == noDpi) modals.Click(QStringLiteral("Cancelar"));  // the board-size prompt
    d.SelCoverClicked();
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(LabelText(d, "FCoverLbl"), s.coverRow);
    // Each step sees the file dialog, plus one more window when it brings an error or the
    // board-size prompt.
    EXPECT_EQ(int(modals.Seen().size()), seen + 1 + (s.error || s.file == noDpi ? 1 : 0));
    if (s.error) {
      EXPECT_TRUE(modals.Seen().last().contains(QStringLiteral("Não foi possível ler o gabarito:\r\n\r\n")))
          << modals.Seen().last().toStdString();
    }
  }
  // Cancelling the file dialog changes nothing either.
  modals.ChooseFile(QString());
  d.SelCoverClicked();
  EXPECT_TRUE(d.CurrentCoverHasTemplate());

  modals.ChooseFile(psd);
  d.SelCoverClicked();
  // The PSD is chosen again, so the built project gets its template and a logo object.
  const auto covered = d.BuildProject();
  EXPECT_TRUE(covered->Cover().Enabled);
  EXPECT_EQ(covered->Cover().Template().SourceName, QStringLiteral("capa.psd"));
  // The board width comes from the PSD's pixel width at 300 dpi: 7087 / 300 × 2,54 ≈ 60,0 cm, as
  // the label for capa.psd shows.
  EXPECT_DOUBLE_EQ(covered->Cover().Template().BoardWidthCm, 7087 / 300.0 * 2.54);
  ASSERT_EQ(covered->Cover().Objects().size(), 1u);
  const TCoverObject& logo = *covered->Cover().Objects()[0];
  EXPECT_EQ(logo.Kind, cokImage);
  EXPECT_EQ(logo.FilePath, covered->IdentityLogoFile());
  EXPECT_LT(logo.X + logo.W, 0.5);  // on the back, left of the guide in the middle

  // "Remover" drops it again.
  Button(d, QStringLiteral("Remover"))->PerformClick();
  EXPECT_FALSE(d.CurrentCoverHasTemplate());
  EXPECT_FALSE(d.BuildProject()->Cover().Enabled);
}

// A project made with a built-in preset shows that preset in its properties,
// its fields locked until "Personalizado" is chosen, and its cover template
// kept; any other shows "Personalizado".
TEST(NewProjectDialog, EditModeShowsTheBuiltinPresetTheProjectWasMadeWith) {
  TestEnv env;
  CommaSeparator comma;
  TNewProjectValues values;
  values.Name = QStringLiteral("Álbum");
  // Index 1 is the second built-in, the 30 x 30 preset.
  values.Format = BuiltinFormat(1);
  TCoverTemplate tpl;
  tpl.SourceName = QStringLiteral("capa.psd");
  tpl.BoardWidthCm = 62;
  tpl.BoardHeightCm = 32;
  const std::unique_ptr<TAlbumProject> made = BuildNewProject(values, TProjectIdentity(), &tpl);
  {
    TFrmNewProject d;
    d.PrepareEditMode(*made);
    EXPECT_EQ(Combo(d, "FPreset")->Text(), QStringLiteral("30 x 30 cm (lâmina 60 x 30 cm)"));
    EXPECT_EQ(FieldTexts(d), Texts({"60", "30", "3", "3", "5"}));
    EXPECT_TRUE(Edit(d, "FTrimW")->ReadOnly());
    EXPECT_TRUE(d.CurrentCoverHasTemplate());
    SelectCustom(d);
    EXPECT_FALSE(Edit(d, "FTrimW")->ReadOnly());
    EXPECT_EQ(FieldTexts(d), Texts({"60", "30", "3", "3", "5"}));
  }
  // A 4 mm safe margin no longer matches the built-in's 5 mm, so the project counts as custom.
  made->SetSafeMarginMm(4);
  TFrmNewProject d;
  d.PrepareEditMode(*made);
  EXPECT_EQ(Combo(d, "FPreset")->Text(), QStringLiteral("Personalizado"));
  EXPECT_FALSE(Edit(d, "FTrimW")->ReadOnly());
}

TEST(NewProjectDialog, EditModeResizesOnlyACompatibleSurface) {
  TestEnv env;
  CommaSeparator comma;
  TAlbumProject p;
  p.SetName(QStringLiteral("A"));
  p.SetSpreadCount(4);
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = 1.5;  // outside the spread: any resize would refuse it
  slot->Width = 0.2;
  TPhotoSlot* frame = slot.get();
  p.Spreads()[0]->Slots().push_back(std::move(slot));
  // The cover is set on the project by hand, so edit mode has a template to show and keep.
  p.Cover().Enabled = true;
  p.Cover().Template().SourceName = QStringLiteral("capa.psd");
  p.Cover().Template().BoardWidthCm = 62;
  p.Cover().Template().BoardHeightCm = 32;

  {
    TFrmNewProject d;
    d.PrepareEditMode(p);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Propriedades do Projeto"));
    EXPECT_NE(Button(d, QStringLiteral("Aplicar")), nullptr);
    EXPECT_EQ(Edit(d, "FNameEdit")->Text(), QStringLiteral("A"));
    EXPECT_EQ(Spin(d, "FSpreads")->Value(), 4);
    // The spread count is fixed in edit mode, and the template button and "Remover" are disabled
    // there.
    EXPECT_FALSE(Spin(d, "FSpreads")->isEnabled());
    EXPECT_EQ(Combo(d, "FPreset")->Text(), QStringLiteral("Personalizado"));
    EXPECT_FALSE(Edit(d, "FTrimW")->ReadOnly());
    EXPECT_EQ(FieldTexts(d), Texts({"60", "20", "0", "0", "5"}));
    EXPECT_FALSE(Button(d, QStringLiteral("Selecionar gabarito..."))->isEnabled());
    EXPECT_FALSE(Button(d, QStringLiteral("Remover"))->isEnabled());
    EXPECT_EQ(LabelText(d, "FCoverLbl"), QStringLiteral("Capa: capa.psd  —  62,0 × 32,0 cm, 0 linha(s) guia"));
    // The surface is unchanged: no resize check, so the stray frame does not matter.
    Edit(d, "FNameEdit")->SetText(QString());
    d.CreateClicked();
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  // With the frame back inside the spread, the narrower width below is refused as incompatible.
  frame->X = 0.1;
  {
    ModalDriver modals;
    TFrmNewProject d;
    d.PrepareEditMode(p);
    Edit(d, "FTrimW")->SetText(QStringLiteral("20"));
    modals.Click(QStringLiteral("OK"));
    d.CreateClicked();
    EXPECT_TRUE(modals.Done());
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(modals.Seen().size(), 1);
    EXPECT_TRUE(modals.Seen()[0].contains(QStringLiteral("é incompatível com a diagramação já existente")));
    // Refusing in the dialog leaves the project untouched.
    EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 60);
    EXPECT_DOUBLE_EQ(frame->X, 0.1);
    // Applied anyway, the resize is refused and nothing changes.
    EXPECT_FALSE(d.ApplyEditTo(p));
    EXPECT_DOUBLE_EQ(p.TrimWidthCm(), 60);
    EXPECT_FALSE(p.Modified());
  }
  {
    TFrmNewProject d;
    d.PrepareEditMode(p);
    Edit(d, "FNameEdit")->SetText(QStringLiteral(" B "));
    Edit(d, "FTrimW")->SetText(QStringLiteral("70"));
    Edit(d, "FBleedH")->SetText(QStringLiteral("5"));
    Spin(d, "FDpi")->SetValue(600);
    d.CreateClicked();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    ASSERT_TRUE(d.ApplyEditTo(p));
  }
  EXPECT_EQ(p.Name(), QStringLiteral("B"));
  EXPECT_DOUBLE_EQ(p.TrimWidthCm(), 70);
  // Width 70 with a 5 mm bleed gives 70 + 2 × 0,5 = 71 cm for the spread and the cover, and half
  // of that, 35,5 cm, closed.
  EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 71);
  EXPECT_DOUBLE_EQ(p.CoverWidthCm(), 71);
  EXPECT_DOUBLE_EQ(p.ClosedWidthCm(), 35.5);
  EXPECT_DOUBLE_EQ(p.BleedMm(), 5);
  EXPECT_EQ(p.Dpi(), 600);
  // The spread count and the cover template survive the resize.
  EXPECT_EQ(int(p.Spreads().size()), 4);
  EXPECT_EQ(p.Cover().Template().SourceName, QStringLiteral("capa.psd"));
  EXPECT_TRUE(p.Modified());
}

TEST(NewProjectDialog, FormatModelsAreSavedUpdatedAndDeleted) {
  TestEnv env;
  CommaSeparator comma;
  // Returns a step that types into the prompt's first TVYXEdit without closing it, so the next
  // queued OK goes to the same prompt.
  const auto typeName = [](const QString& name) {
    return [name](QWidget& prompt) { prompt.findChild<TVYXEdit*>()->SetText(name); };
  };
  ModalDriver modals;
  TFrmNewProject d;
  SelectCustom(d);
  Edit(d, "FTrimW")->SetText(QStringLiteral("45,5"));

  // Names that cannot be saved.
  for (const QString& name : {QStringLiteral("a[b]"), QStringLiteral("20 X 30 CM (LÂMINA 60 X 20 CM)"),
                              QStringLiteral("   ")}) {
    // Three answers per name: type it, confirm the prompt, dismiss the warning; the names hold
    // brackets, match a built-in preset in another case, or are blank.
    modals.Then(typeName(name));
    modals.Click(QStringLiteral("OK"));
    modals.Click(QStringLiteral("OK"));  // the warning
    d.SaveModelClicked();
    EXPECT_TRUE(modals.Done());
  }
  // Only warnings are kept, since Seen also lists each name prompt.
  const QStringList warnings = modals.Seen().filter(QRegularExpression(QStringLiteral("^Aviso: ")));
  ASSERT_EQ(warnings.size(), 3) << modals.Seen().join(u'\n').toStdString();
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("O nome do modelo não pode conter colchetes nem quebras de linha.")));
  EXPECT_TRUE(warnings[1].contains(QStringLiteral("Esse nome é de um preset nativo. Escolha outro nome.")));
  EXPECT_TRUE(warnings[2].contains(QStringLiteral("Informe um nome para o modelo.")));
  // None of the refused names left a model behind.
  EXPECT_TRUE(LoadUserModelNames().isEmpty()) << modals.Seen().join(u'\n').toStdString();

  modals.Then(typeName(QStringLiteral(" Meu Modelo ")));
  modals.Click(QStringLiteral("OK"));
  modals.Click(QStringLiteral("OK"));  // saved
  d.SaveModelClicked();
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(modals.Seen().last().contains(QStringLiteral("Modelo \"Meu Modelo\" salvo.")));
  // Once saved, the model becomes the selected preset and its fields lock.
  EXPECT_EQ(Combo(d, "FPreset")->Text(), QStringLiteral("Meu Modelo"));
  EXPECT_TRUE(Edit(d, "FTrimW")->ReadOnly());
  TFmtRec read;
  bool hasCover = true;
  ASSERT_TRUE(ReadUserModel(QStringLiteral("Meu Modelo"), read, nullptr, hasCover));
  EXPECT_DOUBLE_EQ(read.TrimW, 45.5);
  // No cover template had been chosen yet, so the model has none.
  EXPECT_FALSE(hasCover);

  // An update stores the cover template chosen since.
  modals.ChooseFile(WritePsd(env, QStringLiteral("capa.psd")));
  d.SelCoverClicked();
  modals.Click(QStringLiteral("OK"));
  d.UpdModelClicked();
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(modals.Seen().last().contains(QStringLiteral("Modelo \"Meu Modelo\" atualizado.")));
  TCoverTemplate tpl;
  ASSERT_TRUE(ReadUserModel(QStringLiteral("Meu Modelo"), read, &tpl, hasCover));
  EXPECT_TRUE(hasCover);
  EXPECT_EQ(tpl.SourceName, QStringLiteral("capa.psd"));

  // "Não" keeps it, "Sim" deletes it and goes back to the first preset.
  modals.Click(QStringLiteral("Não"));
  d.DelModelClicked();
  EXPECT_EQ(LoadUserModelNames(), QStringList{QStringLiteral("Meu Modelo")});
  modals.Click(QStringLiteral("Sim"));
  d.DelModelClicked();
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(modals.Seen().last().contains(QStringLiteral("Excluir o modelo \"Meu Modelo\"?")));
  EXPECT_TRUE(LoadUserModelNames().isEmpty());
  EXPECT_EQ(Combo(d, "FPreset")->ItemIndex(), 0);
  // With the model gone, two built-ins and "Personalizado" remain, and the fields show the first
  // preset again.
  EXPECT_EQ(Combo(d, "FPreset")->Items().size(), 3);
  EXPECT_EQ(FieldTexts(d), Texts({"60", "20", "3", "3", "5"}));
  EXPECT_FALSE(d.CurrentCoverHasTemplate());
}

TEST(NewProjectDialog, LayouterProfileChoosesTheClient) {
  TestEnv env;
  // The layouter profile adds the client combo; the clients are loaded before the dialog is built.
  ASSERT_TRUE(SetVYXProfile(mpLayouter));
  ReloadClients();
  TVYXClient* ana = AddClient(QStringLiteral("Ana"));
  AddClient(QStringLiteral("Bia"));
  QString error;
  const QString source = SaveFlatPng(env.Path(QStringLiteral("ana.png")));
  ASSERT_TRUE(SetClientLogo(ana->Id, source, &error));
  const QString anaId = ana->Id;

  TFrmNewProject d;
  EXPECT_EQ(d.size(), QSize(600, 758));
  TVYXComboBox* client = Combo(d, "FClientCombo");
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->Items(), Texts({"(nenhum)", "Ana", "Bia"}));
  EXPECT_EQ(client->ItemIndex(), 0);
  d.show();  // lays out the scrolling rows
  // The client row adds 54 px, the same amount the dialog grew, above the preset combo.
  EXPECT_EQ(Combo(d, "FPreset")->mapTo(&d, QPoint()).y(), 154 + 54);
  Edit(d, "FNameEdit")->SetText(QStringLiteral("A"));
  const auto nobody = d.BuildProject();
  // With "(nenhum)" chosen the project has no client id and no logo file.
  EXPECT_TRUE(nobody->IdentityClientId().isEmpty());
  EXPECT_TRUE(nobody->IdentityLogoFile().isEmpty());
  client->SetItemIndex(1);
  const auto forAna = d.BuildProject();
  EXPECT_EQ(forAna->IdentityClientId(), anaId);
  EXPECT_EQ(forAna->IdentityName(), QStringLiteral("Ana"));
  // The client's logo is copied: same bytes, but a file other than the client's own logo path.
  EXPECT_EQ(ReadTestFile(forAna->IdentityLogoFile()), ReadTestFile(source));
  EXPECT_NE(forAna->IdentityLogoFile(), ClientLogoPath(anaId));

  // In edit mode the project's own client is shown and cannot be changed.
  forAna->SetIdentityName(QStringLiteral("Carla"));
  TFrmNewProject props;
  props.PrepareEditMode(*forAna);
  TVYXComboBox* shown = Combo(props, "FClientCombo");
  EXPECT_EQ(shown->Text(), QStringLiteral("Carla"));
  EXPECT_FALSE(shown->isEnabled());
}
