/*
 * Checks the rules for starting a project and for changing an open project's format. It covers the
 * built-in presets and their captions, the format list with the locks each choice sets, model-name
 * checks, the exported-size and cover texts, the identity taken from the profile, building a
 * project from the dialog values, and changing the surface of an open project. Tests that touch
 * clients, logos or the data directory create a TestEnv first. The text tests set a comma decimal
 * separator through SeparatorScope, and the format-edit test adds frames to the first spread
 * through AddSlot.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <functional>
#include <initializer_list>

#include "model/UNewProjectRules.h"
#include "model/UAlbumCover.h"
#include "model/UAlbumProject.h"
#include "model/UProjectResize.h"
#include "platform/DataDir.h"
#include "platform/LocaleFormat.h"
#include "support/TestEnv.h"
#include "support/TestImages.h"

namespace {


// Adds a slot to the project's first spread and returns a raw pointer so the caller can move it
// later. The spread keeps ownership, so the pointer is good only while the slot stays there. X and
// Width are fractions of the spread width, as the format-edit test reads them: X 0.1 on a 60 cm
// spread is 6 cm from the left edge. The project must already have a spread.
TPhotoSlot* AddSlot(TAlbumProject& p, double x, double w) {
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = x;
  slot->Width = w;
  TPhotoSlot* raw = slot.get();
  p.Spreads()[0]->Slots().push_back(std::move(slot));
  return raw;
}

// The separator used by the texts, restored when the test ends.
struct SeparatorScope {
  // The separator holds from construction until the destructor sets a null QChar, so declare the
  // scope before the first text is formatted.
  explicit SeparatorScope(QChar sep) { SetDecimalSeparator(sep); }
  ~SeparatorScope() { SetDecimalSeparator(QChar()); }
};

}  // namespace

// A built-in preset names its spread as the fields read it (width x height)
// and is recognised by its values alone.
TEST(NewProjectRules, BuiltinPresetsNameTheirSpreadAndAreFoundByTheirValues) {
  for (int i = 0; i < BUILTIN_FORMAT_COUNT; ++i) {
    SCOPED_TRACE(i);
    const TFmtRec preset = BuiltinFormat(i);
    // The caption ends with the trim size, width first: preset 0, a 60 x 20 trim, ends with
    // "(lâmina 60 x 20 cm)".
    EXPECT_TRUE(BuiltinFormatCaption(i).endsWith(
        QStringLiteral("(lâmina %1 x %2 cm)").arg(preset.TrimW).arg(preset.TrimH)))
        << BuiltinFormatCaption(i).toStdString();
    // The unchanged record maps back to its own index.
    EXPECT_EQ(BuiltinFormatOf(preset), i);
    // Each lambda changes one field: trim width, vertical bleed, safe margin or dpi. Any single
    // change must make the record unknown (-1), so every one of these fields takes part in the
    // match.
    for (const auto& change : std::initializer_list<std::function<void(TFmtRec&)>>{
             [](TFmtRec& f) { f.TrimW = 50; }, [](TFmtRec& f) { f.BleedV = 0; }, [](TFmtRec& f) { f.Safe = 4; },
             [](TFmtRec& f) { f.Dpi = 600; }}) {
      TFmtRec other = preset;
      change(other);
      EXPECT_EQ(BuiltinFormatOf(other), -1);
    }
  }
}

TEST(NewProjectRules, FormatListChoicesAndTheirLocks) {
  // The user models go in with mixed case and in no order.
  const QStringList items = FormatItems({QStringLiteral("casamento"), QStringLiteral("Batizado"),
                                         QStringLiteral("Aniversário")});
  // The built-ins come first, then the models sorted without regard to case ("Batizado" before
  // "casamento"), and "Personalizado" closes the list.
  const QStringList expected = {QStringLiteral("20 x 30 cm (lâmina 60 x 20 cm)"),
                                QStringLiteral("30 x 30 cm (lâmina 60 x 30 cm)"), QStringLiteral("Aniversário"),
                                QStringLiteral("Batizado"), QStringLiteral("casamento"),
                                QStringLiteral("Personalizado")};
  EXPECT_EQ(items, expected);
  // The search ignores case: "CASAMENTO" finds "casamento" at index 4.
  EXPECT_EQ(FindFormatItem(items, QStringLiteral("CASAMENTO")), 4);
  EXPECT_EQ(FindFormatItem(items, QStringLiteral("festa")), -1);

  // Built-ins lock the fields, the DPI and the model commands. Models lock the fields and the DPI
  // but offer their commands. The custom entry unlocks the fields and the DPI.
  const struct {
    int index;
    TFormatChoice choice;
    bool readOnly, dpi, commands;
  } cases[] = {{0, fcBuiltin, true, false, false},
               {1, fcBuiltin, true, false, false},
               {2, fcUserModel, true, false, true},
               {4, fcUserModel, true, false, true},
               {5, fcCustom, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // The choice depends on the item count as well as the index: in both counts tested the last
    // index is the custom entry, indexes 0 and 1 are the built-ins and those between are models.
    EXPECT_EQ(FormatChoiceAt(c.index, int(items.size())), c.choice);
    const TFormatLocks locks = LocksFor(c.choice);
    EXPECT_EQ(locks.FieldsReadOnly, c.readOnly);
    EXPECT_EQ(locks.DpiEnabled, c.dpi);
    EXPECT_EQ(locks.ModelCommands, c.commands);
  }
  // Without user models the third item is already the custom one.
  EXPECT_EQ(FormatChoiceAt(2, 3), fcCustom);

  const TFmtRec a = BuiltinFormat(0), b = BuiltinFormat(1);
  // Preset 0 is a 60 x 20 cm trim with 3 mm bleeds on both axes, a 5 mm safe margin and 300 dpi;
  // preset 1 is a 60 x 30 cm trim.
  EXPECT_EQ(std::tuple(a.TrimW, a.TrimH, a.BleedH, a.BleedV, a.Safe, a.Dpi), std::tuple(60.0, 20.0, 3.0, 3.0, 5.0, 300));
  EXPECT_EQ(std::tuple(b.TrimW, b.TrimH), std::tuple(60.0, 30.0));
}

TEST(NewProjectRules, ModelNames) {
  const QString builtin = QStringLiteral("Esse nome é de um preset nativo. Escolha outro nome.");
  const QString brackets = QStringLiteral("O nome do modelo não pode conter colchetes nem quebras de linha.");
  // A name is refused when it is empty, when it equals a built-in caption in any case, or when it
  // holds a bracket or a line break (\n or \r). An empty problem text means the name is accepted.
  const struct {
    QString name;
    QString problem;
  } cases[] = {
      {QStringLiteral("Casamento 2024"), QString()},
      {QString(), QStringLiteral("Informe um nome para o modelo.")},
      {QStringLiteral("20 X 30 CM (LÂMINA 60 X 20 CM)"), builtin},
      {QStringLiteral("30 x 30 cm (lâmina 60 x 30 cm)"), builtin},
      {QStringLiteral("Personalizado"), QString()},  // not a preset: a model may take it
      {QStringLiteral("a]\n[b"), brackets},
      {QStringLiteral("[x"), brackets},
      {QStringLiteral("linha\rdois"), brackets},
  };
  for (const auto& c : cases) EXPECT_EQ(ModelNameProblem(c.name), c.problem) << c.name.toStdString();
}

TEST(NewProjectRules, ExportedSizeAndCoverRowTexts) {
  // Bleeds are in millimetres and count on both sides: 60 cm + 2 × 3 mm = 60.6 cm wide and 20 cm +
  // 2 × 0 mm = 20.0 cm high, written with one decimal and the comma set here.
  const SeparatorScope comma(u',');
  TFmtRec f;
  f.TrimW = 60;
  f.TrimH = 20;
  f.BleedH = 3;
  f.BleedV = 0;
  EXPECT_EQ(ExportedSizeText(true, f), QStringLiteral("60,6 × 20,0 cm"));
  // A false first argument gives the dash whatever the format holds; a zero trim side or a
  // negative bleed gives it too.
  EXPECT_EQ(ExportedSizeText(false, f), QStringLiteral("—"));
  TFmtRec zero = f;
  zero.TrimH = 0;
  EXPECT_EQ(ExportedSizeText(true, zero), QStringLiteral("—"));
  TFmtRec negative = f;
  negative.BleedV = -1;
  EXPECT_EQ(ExportedSizeText(true, negative), QStringLiteral("—"));

  TCoverTemplate tpl;
  tpl.SourceName = QStringLiteral("capa %1 <b>.psd");  // shown as it is
  tpl.BoardWidthCm = 62.5;
  tpl.BoardHeightCm = 32;
  tpl.Guides().push_back(std::make_unique<TCoverGuide>());
  tpl.Guides().push_back(std::make_unique<TCoverGuide>());
  // The source name is shown without argument substitution or markup handling, the board size with
  // one decimal, and the count of the template's guides.
  EXPECT_EQ(CoverRowText(tpl, true, false), QStringLiteral("Capa: capa %1 <b>.psd  —  62,5 × 32,0 cm, 2 linha(s) guia"));
  // When there is no template row to show, the third argument picks between two hints.
  EXPECT_EQ(CoverRowText(tpl, false, false),
            QStringLiteral("(nenhum — a capa também pode ser configurada depois, no Editor de Capa)"));
  EXPECT_EQ(CoverRowText(tpl, false, true), QStringLiteral("(sem gabarito — configure no Editor de Capa)"));
}

TEST(NewProjectRules, IdentityOfANewProjectFollowsTheProfile) {
  TestEnv env;
  QString error;
  // The studio logo is set before the clients are reloaded and added; SaveFlatPng writes the image
  // and gives the path that is passed on.
  ASSERT_TRUE(SetStudioLogo(SaveFlatPng(env.Path(QStringLiteral("estudio.png"))), &error));
  ReloadClients();
  TVYXClient* ana = AddClient(QStringLiteral("Ana"));
  AddClient(QStringLiteral("Bia"));
  ASSERT_TRUE(SetClientLogo(ana->Id, SaveFlatPng(env.Path(QStringLiteral("ana.png"))), &error));

  // The studio profile ignores the index: no client, and the studio logo.
  const TProjectIdentity studio = IdentityForNewProject(mpStudio, 1);
  EXPECT_TRUE(studio.ClientId.isEmpty());
  EXPECT_EQ(studio.LogoSource, StudioLogoPath());

  // Index 0 in the layouter profile means no client, so the whole identity is empty.
  const TProjectIdentity none = IdentityForNewProject(mpLayouter, 0);
  EXPECT_TRUE(none.ClientId.isEmpty() && none.Name.isEmpty() && none.LogoSource.isEmpty());

  // Indexes from 1 up sit one past the client list: index 1 is ClientByIndex(0), Ana.
  const TProjectIdentity first = IdentityForNewProject(mpLayouter, 1);
  EXPECT_EQ(first.ClientId, ClientByIndex(0)->Id);
  EXPECT_EQ(first.Name, QStringLiteral("Ana"));
  EXPECT_EQ(first.LogoSource, ClientLogoPath(first.ClientId));
  const TProjectIdentity second = IdentityForNewProject(mpLayouter, 2);
  EXPECT_EQ(second.Name, QStringLiteral("Bia"));
  // Bia has no logo, so her identity carries none.
  EXPECT_TRUE(second.LogoSource.isEmpty());
}

TEST(NewProjectRules, BuildsTheProjectWithItsIdentityAndCover) {
  TestEnv env;
  TNewProjectValues values;
  values.Name = QStringLiteral("Ensaio");
  values.Format.TrimW = 50;
  values.Format.TrimH = 25;
  values.Format.BleedH = 4;
  values.Format.BleedV = 2;
  values.Format.Safe = 6;
  values.Format.Dpi = 240;
  values.Spreads = 12;
  TProjectIdentity identity{QStringLiteral("11111111-2222-3333-4444-555555555555"), QStringLiteral("Ana"),
                            SaveFlatPng(env.Path(QStringLiteral("logo.png")))};

  const auto plain = BuildNewProject(values, identity, nullptr);
  EXPECT_EQ(plain->Name(), QStringLiteral("Ensaio"));
  // The spread is the trim plus both bleeds: 50 + 2 × 0.4 = 50.8 cm and 25 + 2 × 0.2 = 25.4 cm.
  // The cover takes the spread width, and the closed book takes half of it.
  EXPECT_DOUBLE_EQ(plain->SpreadWidthCm(), 50.8);
  EXPECT_DOUBLE_EQ(plain->SpreadHeightCm(), 25.4);
  EXPECT_DOUBLE_EQ(plain->CoverWidthCm(), 50.8);
  EXPECT_DOUBLE_EQ(plain->ClosedWidthCm(), 25.4);
  EXPECT_DOUBLE_EQ(plain->ClosedHeightCm(), 25.4);
  EXPECT_DOUBLE_EQ(plain->BleedMm(), 4);
  EXPECT_DOUBLE_EQ(plain->BleedVMm(), 2);
  EXPECT_DOUBLE_EQ(plain->SafeMarginMm(), 6);
  EXPECT_EQ(plain->Dpi(), 240);
  EXPECT_EQ(int(plain->Spreads().size()), 12);
  // A freshly built project counts as modified.
  EXPECT_TRUE(plain->Modified());
  EXPECT_EQ(plain->IdentityClientId(), identity.ClientId);
  EXPECT_EQ(plain->IdentityName(), QStringLiteral("Ana"));
  // The project's own copy of the logo, not the source.
  const QString snapshot = plain->IdentityLogoFile();
  // The logo is copied into "project-logos" under the data directory, and the copy must exist.
  EXPECT_EQ(QFileInfo(snapshot).absolutePath(), QFileInfo(VYXDataDir() + QStringLiteral("project-logos")).absoluteFilePath());
  EXPECT_TRUE(QFileInfo::exists(snapshot));
  // A null template leaves the cover off and empty.
  EXPECT_FALSE(plain->Cover().Enabled);
  EXPECT_TRUE(plain->Cover().Objects().empty());

  TCoverTemplate tpl;
  tpl.SourceName = QStringLiteral("capa.psd");
  tpl.BoardWidthCm = 60;
  tpl.BoardHeightCm = 30;
  // With a template the cover is on and keeps the template. It gets one object, which points to
  // the project's own logo copy.
  const auto covered = BuildNewProject(values, identity, &tpl);
  EXPECT_TRUE(covered->Cover().Enabled);
  EXPECT_EQ(covered->Cover().Template().SourceName, QStringLiteral("capa.psd"));
  ASSERT_EQ(covered->Cover().Objects().size(), 1u);
  EXPECT_EQ(covered->Cover().Objects()[0]->FilePath, covered->IdentityLogoFile());
  EXPECT_NE(covered->IdentityLogoFile(), snapshot);  // one snapshot per project

  // Without a logo the cover gets no object and the project no logo file.
  const auto bare = BuildNewProject(values, TProjectIdentity{}, &tpl);
  EXPECT_TRUE(bare->IdentityLogoFile().isEmpty());
  EXPECT_TRUE(bare->Cover().Objects().empty());
}

TEST(NewProjectRules, FormatEditOfAnOpenProject) {
  TAlbumProject p;  // 60 x 20 cm spreads from a 60 x 20 trim without bleeds
  p.SetName(QStringLiteral("A"));
  p.SetTrimWidthCm(60);
  p.SetTrimHeightCm(20);
  p.SetBleedHMm(0);
  p.SetBleedVMm(0);
  TFmtRec same;
  same.TrimW = 60;
  same.TrimH = 20;
  same.BleedH = same.BleedV = 0;

  // A frame outside the spread would fail any resize, even to the same size:
  // an unchanged surface is not checked at all.
  TPhotoSlot* outside = AddSlot(p, 1.5, 0.2);
  ASSERT_EQ(ResizeProjectSpreads(p, 60, 20, false), prrInvalidGeometry);
  EXPECT_EQ(CheckSurfaceChange(p, WorkingSurface(same)), scUnchanged);
  // Moved back to 6 cm, with a 12 cm width, the frame fits the 60 cm spread again.
  outside->X = 0.1;

  TFmtRec narrow = same;
  narrow.TrimW = 20;  // the frame 6 cm from the left edge would start outside
  EXPECT_EQ(CheckSurfaceChange(p, WorkingSurface(narrow)), scIncompatible);
  // A refused apply leaves everything as it was, including the name, the trim, the spread width
  // and the Modified flag.
  EXPECT_FALSE(ApplyProjectFormat(p, QStringLiteral("B"), narrow));
  EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 60);
  EXPECT_DOUBLE_EQ(p.TrimWidthCm(), 60);
  EXPECT_EQ(p.Name(), QStringLiteral("A"));
  EXPECT_FALSE(p.Modified());

  TFmtRec wider = same;
  wider.TrimW = 70;
  wider.TrimH = 24;
  wider.BleedH = 5;
  wider.BleedV = 3;
  wider.Safe = 8;
  wider.Dpi = 600;
  // A 70 + 2 × 0.5 = 71 cm spread holds the frame at 6 to 18 cm.
  EXPECT_EQ(CheckSurfaceChange(p, WorkingSurface(wider)), scFits);
  EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 60);  // checking changes nothing
  ASSERT_TRUE(ApplyProjectFormat(p, QString(), wider));
  // The applied format gives 71 × 24.6 cm spreads (24 + 2 × 0.3), the same cover size, and a
  // closed width of 35.5, half the spread. BleedMm follows the horizontal bleed.
  EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 71);
  EXPECT_DOUBLE_EQ(p.SpreadHeightCm(), 24.6);
  EXPECT_DOUBLE_EQ(p.TrimWidthCm(), 70);
  EXPECT_DOUBLE_EQ(p.TrimHeightCm(), 24);
  EXPECT_DOUBLE_EQ(p.BleedMm(), 5);
  EXPECT_DOUBLE_EQ(p.BleedHMm(), 5);
  EXPECT_DOUBLE_EQ(p.BleedVMm(), 3);
  EXPECT_DOUBLE_EQ(p.CoverWidthCm(), 71);
  EXPECT_DOUBLE_EQ(p.CoverHeightCm(), 24.6);
  EXPECT_DOUBLE_EQ(p.ClosedWidthCm(), 35.5);
  EXPECT_DOUBLE_EQ(p.ClosedHeightCm(), 24.6);
  EXPECT_DOUBLE_EQ(p.SafeMarginMm(), 8);
  EXPECT_EQ(p.Dpi(), 600);
  EXPECT_TRUE(p.Name().isEmpty());  // an empty name is taken as it is
  EXPECT_TRUE(p.Modified());
  // The ten spreads remain; only their size changes.
  EXPECT_EQ(int(p.Spreads().size()), 10);
}
