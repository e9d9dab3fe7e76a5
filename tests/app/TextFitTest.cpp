// Every window and dialog the program builds shows its texts whole, with the
// fonts this machine has (run at several QT_SCALE_FACTOR values by ctest).
// Names are the longest the program meets: a project and a tag of 300
// characters, a photo file name of 255 bytes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "TextFit.h"
#include "model/UAlbumFormats.h"
#include "model/UElementsLibrary.h"
#include "app/UExportDialog.h"
#include "app/UIdentitySettings.h"
#include "app/UFaceAnalysisProgress.h"
#include "app/UMain.h"
#include "app/UNewProject.h"
#include "app/UPreflightDialog.h"
#include "app/UVYXUpdateCheckForm.h"
#include "model/UStudioIdentity.h"
#include "app/UCoverEditor.h"
#include "model/UAlbumCover.h"
#include "platform/LocaleFormat.h"
#include "platform/Monitors.h"
#include "panels/UFramingWindow.h"
#include "canvas/UPhotoFraming.h"
#include "canvas/UStatusLine.h"
#include "model/UGlobalTags.h"
#include "panels/UGuidedBar.h"
#include "panels/UPagesStrip.h"
#include "panels/UObjectPanel.h"
#include "panels/USlotInspector.h"
#include "panels/UStartScreen.h"
#include "photos/UGlobalTagsDialog.h"
#include "photos/UPhotoEditor.h"
#include "photos/UPhotoOrganizer.h"
#include "photos/UPhotoViewer.h"
#include "support/CoverTitle.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UProgressOverlay.h"
#include "ui/UShortcutsSheet.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControlsFontPicker.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXScreenFit.h"
#include "ui/UVYXWindowLook.h"

namespace {

// A name of ALength characters made of words, as a user might type it.
QString LongName(int ALength) {
  QString s;
  while (s.size() < ALength) s += QStringLiteral("Casamento de Ana e João ");
  return s.left(ALength).trimmed();
}

// A photo whose file name is 255 bytes long (the longest a file system takes).
QString LongPhoto(const TestEnv& AEnv) {
  const QString name = QString(251 - 5, u'f') + QStringLiteral("çã.jpg");  // 246 + 4 + 4 + 1 bytes
  const QString path = AEnv.Path(name);
  QImage img(64, 48, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  img.save(path, "JPG");
  return path;
}

// Shows the window at its size, lets it lay itself out and lists what does
// not fit; then scrolls every panel to its end and lists what cannot be
// reached and what does not fit there; then back to the start.
QStringList Offenders(QWidget& AWindow, const QString& AName) {
  AWindow.show();
  QApplication::processEvents();
  QApplication::processEvents();
  QStringList out = TextFitOffenders(AWindow, AName);
  const QString atEnd = AName + QStringLiteral(", scrolled to the end");
  out += UnreachableControls(AWindow, atEnd);
  out += TextFitOffenders(AWindow, atEnd);
  for (QScrollArea* box : AWindow.findChildren<QScrollArea*>()) {
    box->verticalScrollBar()->setValue(0);
    box->horizontalScrollBar()->setValue(0);
  }
  AWindow.hide();
  return out;
}

#define EXPECT_FITS(window, name)                                         \
  do {                                                                    \
    const QStringList offenders = Offenders(window, name);                \
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString(); \
  } while (0)

std::unique_ptr<TAlbumProject> LongProject(const TestEnv& AEnv) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(LongName(300));
  p->SetSpreadCount(6);
  p->PhotoFiles() << LongPhoto(AEnv);
  return p;
}

}  // namespace

TEST(TextFit, MainWindowOnTheStartScreenAndWithAProjectOpen) {
  for (const QSize size : {QSize(1366, 768), QSize(1400, 850), QSize(1920, 1080)}) {
    const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
    TestEnv env;
    // Recent projects with the longest names.
    {
      TFrmMain seed;
      for (int i = 0; i < 3; ++i) {
        TAlbumProject project;
        project.SetName(LongName(300 - i));
        project.SetSpreadCount(4);
        const QString file = env.Path(QStringLiteral("%1 %2.vyxa").arg(i).arg(LongName(200)));
        project.SaveToFile(file);
        seed.AddRecentProject(file);
      }
    }
    TFrmMain w;
    w.setWindowState(Qt::WindowNoState);
    w.resize(size);
    EXPECT_FITS(w, QStringLiteral("start screen") + at);
    w.SetProject(LongProject(env));
    EXPECT_FITS(w, QStringLiteral("workspace") + at);
    // A command's result is read whole, or in its short form, beside a few
    // cards or with the strip full of them.
    for (const int spreads : {6, 20}) {
      w.Project()->SetSpreadCount(spreads);
      w.BuildPages();
      auto* status = w.findChild<TVYXElidedLabel*>(QStringLiteral("FStatus"));
      ASSERT_NE(status, nullptr);
      for (const QString& text : {QStringLiteral("Montagem Guiada desligada"),
                                  QStringLiteral("Montagem concluída · 60 de 60 fotos distribuídas"),
                                  QStringLiteral("Exportação cancelada: 12 de 61 item(ns).")}) {
        SCOPED_TRACE(text.toStdString() + " " + std::to_string(spreads));
        w.PagesStrip()->SetStatusText(text);
        EXPECT_FITS(w, QStringLiteral("workspace") + at);
        EXPECT_TRUE(status->ShownText() == text || status->ShownText() == ShortStatusText(text))
            << status->ShownText().toStdString();
      }
    }
  }
}

TEST(TextFit, StartScreenGuidedBarAndProgressOverlayOnTheirOwn) {
  TestEnv env;
  TStartScreen screen(nullptr);
  screen.resize(1366, 700);
  std::vector<TRecentCardView> cards;
  for (int i = 0; i < 6; ++i) cards.push_back({env.Path(QStringLiteral("%1 %2.vyxa").arg(i).arg(LongName(200))), QString()});
  screen.Refresh(cards);
  EXPECT_FITS(screen, QStringLiteral("start screen"));
  TGuidedBar bar(nullptr);
  bar.resize(700, 34);
  bar.SetGuided(true);
  EXPECT_FITS(bar, QStringLiteral("guided bar"));
  TProgressOverlay overlay(nullptr);
  for (const QString& text : {QStringLiteral("Preparando salvamento..."),
                              QStringLiteral("Salvando miniatura 120 de 120...  (100%)")}) {
    overlay.Start(text);
    EXPECT_FITS(overlay, QStringLiteral("progress overlay: ") + text);
  }
}

TEST(TextFit, RightPanelTabsInspectorAndObjectPanel) {
  TestEnv env;
  // An elements library with a long display name, at the root and in a group.
  QDir().mkpath(ElementsDir());
  for (const QString& id : {QStringLiteral("a"), QStringLiteral("b")}) {
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(ElementsDir() + id + QStringLiteral(".png")));
  }
  ReloadElements();
  for (const QString& id : {QStringLiteral("a"), QStringLiteral("b")}) ASSERT_TRUE(RenameElement(id, LongName(300)));
  ASSERT_TRUE(CreateElementGroup(QStringLiteral("Flores e folhas")));
  ASSERT_TRUE(MoveElementToGroup(QStringLiteral("b"), QStringLiteral("Flores e folhas")));
  TFrmMain w;
  w.setWindowState(Qt::WindowNoState);
  w.resize(1400, 850);
  w.SetProject(LongProject(env));
  // The objects tree's longest captions: a frame of the long photo, an object's long name.
  TAlbumSpread& first = *w.Project()->Spreads()[0];
  first.Slots().push_back(std::make_unique<TPhotoSlot>());
  first.Slots().back()->PhotoIndex = 0;
  first.Objects().push_back(std::make_unique<TSpreadObject>());
  first.Objects().back()->DisplayName = LongName(300);
  for (int tab : {1, 2}) {
    w.SetRightTab(tab);
    EXPECT_FITS(w, QStringLiteral("right panel, tab %1").arg(tab));
  }
  // The whole inspector, not only what its box shows.
  TSlotInspector inspector;
  EXPECT_FITS(inspector, QStringLiteral("slot inspector"));
  // The longest texts a refresh writes: the group captions, wide numbers.
  SetDecimalSeparator(u',');
  TSlotInspectorView view;
  view.HasProject = view.HasSlot = view.HasPhoto = view.Selected = view.HasBorderSlot = true;
  view.BorderScopeEnabled = view.BorderCanApply = true;
  view.X = view.Y = view.W = view.H = 1234.56;
  view.StraightenDeg = -15;
  view.BorderWidthMm = 5;
  for (const bool group : {true, false}) {
    view.Group = group;
    view.Single = !group;
    view.RotationDeg = -359.99;
    inspector.Refresh(view);
    EXPECT_FITS(inspector, QStringLiteral("slot inspector, group %1").arg(group));
  }
  TFramingWindow framing(nullptr);
  RequiredControl<QLabel>(&framing, "FFramingStraightenLabel")->setText(StraightenLabelText(-15, u','));
  EXPECT_FITS(framing, QStringLiteral("framing window"));
  SetDecimalSeparator(QChar());
  TObjectPanel panel;
  for (const TSpreadObjectKind kind : {sokGradient, sokImage, sokText}) {
    for (const TSpreadObjectKind other : {sokGradient, sokImage, sokText})
      for (QWidget* control : panel.KindControls(other)) control->setVisible(other == kind);
    EXPECT_FITS(panel, QStringLiteral("object panel, kind %1").arg(int(kind)));
  }
  // The mask section while editing in restore mode, and with a mask but not editing.
  for (const bool editing : {true, false}) {
    TFxSectionState mask;
    mask.Maskable = mask.HasMask = true;
    mask.Editing = editing;
    mask.Erase = false;
    panel.ShowFxState(mask);
    EXPECT_FITS(panel, QStringLiteral("object panel, mask editing %1").arg(editing));
  }
}

// The right panel on both screen sizes: with nothing selected, with each kind
// of object selected and with the mask brush on, every control can be
// scrolled into view, down to the object panel's last one.
TEST(TextFit, RightPanelScrollsToItsLastControlOnBothScreens) {
  for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
    const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
    TestEnv env;
    TFrmMain w;
    w.setWindowState(Qt::WindowNoState);
    w.resize(size);
    w.SetProject(LongProject(env));
    w.AddGradientClick();
    w.InsertSpreadImageObjectFromFile(LongPhoto(env), QString());
    w.AddTextObjectClick();
    ASSERT_EQ(w.Project()->Spreads()[0]->Objects().size(), 3u);
    w.SelectGradient(-1);
    EXPECT_FITS(w, QStringLiteral("inspector") + at);
    for (int i = 0; i < 3; ++i) {
      w.SelectGradient(i);
      EXPECT_FITS(w, QStringLiteral("object %1").arg(i) + at);
      if (i == 0) continue;  // gradients have no mask
      w.MaskEditClick();
      EXPECT_FITS(w, QStringLiteral("object %1, mask brush on").arg(i) + at);
      w.MaskEditClick();
    }
  }
}

TEST(TextFit, ProjectDialogs) {
  TestEnv env;
  SetDecimalSeparator(u',');
  // A model with a long name and a cover template with one.
  TFmtRec model;
  model.TrimW = 123.456789;
  model.TrimH = 98.7654321;
  model.BleedH = model.BleedV = 12.3456;
  model.Safe = 10.25;
  TCoverTemplate tpl;
  tpl.SourceName = LongName(200) + QStringLiteral(".psd");
  tpl.BoardWidthCm = 123.45;
  tpl.BoardHeightCm = 67.8;
  ASSERT_TRUE(WriteUserModel(LongName(120), model, &tpl, true));
  for (const TVYXProfile profile : {mpStudio, mpLayouter}) {
    const QString in = profile == mpLayouter ? QStringLiteral(" (layouter)") : QString();
    ASSERT_TRUE(SetVYXProfile(profile));
    ReloadClients();
    AddClient(LongName(150));
    TFrmNewProject created;
    EXPECT_FITS(created, QStringLiteral("new project") + in);
    auto* preset = created.findChild<TVYXComboBox*>(QStringLiteral("FPreset"));
    preset->SetItemIndex(2);  // the long model with its template
    if (auto* client = created.findChild<TVYXComboBox*>(QStringLiteral("FClientCombo"))) client->SetItemIndex(1);
    EXPECT_FITS(created, QStringLiteral("new project with a model") + in);
    auto project = LongProject(env);
    project->SetIdentityName(LongName(160));
    TFrmNewProject props;
    props.PrepareEditMode(*project);
    EXPECT_FITS(props, QStringLiteral("project properties") + in);
  }
  SetDecimalSeparator(QChar());
}

TEST(TextFit, IdentityWindowOnBothPages) {
  TestEnv env;
  QImage logo(300, 80, QImage::Format_RGB32);
  logo.fill(Qt::darkCyan);
  const QString logoFile = env.Path(QStringLiteral("logo.png"));
  ASSERT_TRUE(logo.save(logoFile));
  QString error;
  ASSERT_TRUE(SetStudioLogo(logoFile, &error));
  TIdentityForm studio;
  studio.BuildUI();
  EXPECT_FITS(studio, QStringLiteral("identity, studio logo"));
  ClearStudioLogo();
  TIdentityForm noLogo;
  noLogo.BuildUI();
  EXPECT_FITS(noLogo, QStringLiteral("identity, no studio logo"));

  ASSERT_TRUE(SetVYXProfile(mpLayouter));
  ReloadClients();
  for (int i = 0; i < 12; ++i) AddClient(LongName(100 + i));
  ASSERT_TRUE(SetClientLogo(ClientByIndex(0)->Id, logoFile, &error));
  TIdentityForm clients;
  clients.BuildUI();
  EXPECT_FITS(clients, QStringLiteral("identity, clients"));
}

TEST(TextFit, ExportWindows) {
  TExportOptions defaults;
  defaults.Folder = QStringLiteral("/tmp/") + LongName(200);
  defaults.BaseName = LongName(300);
  for (bool cover : {false, true}) {
    TExportJpgForm options(nullptr, 30, 4, cover, cover);
    options.BuildUI(defaults);
    EXPECT_FITS(options, QStringLiteral("export options"));
  }
  TPickSpreadsForm pick(nullptr, 60, {1, 2});
  EXPECT_FITS(pick, QStringLiteral("spread picker"));

  std::unique_ptr<TExportProgressForm> progress(TExportProgressForm::CreateForExport(nullptr, 60));
  progress->BeginSpread(58, 116, 117);
  progress->SetStep(QStringLiteral("Gravando JPG da lâmina 58..."));
  for (int tip = 0; tip < 7; ++tip) {
    progress->NextTip();
    EXPECT_FITS(*progress, QStringLiteral("export progress, tip %1").arg(progress->TipIndex()));
  }
  progress->BeginCover();
  EXPECT_FITS(*progress, QStringLiteral("export progress, cover"));
}

TEST(TextFit, CoverDesignerWithEachObjectKindSelected) {
  TestEnv env;
  TAlbumProject project;
  TAlbumCover& cover = project.Cover();
  cover.Template().SourceName = LongName(300);
  cover.Template().BoardWidthCm = 1234.56;
  cover.Template().BoardHeightCm = 987.65;
  cover.Template().ReferenceDpiX = cover.Template().ReferenceDpiY = 2400;
  cover.Background().ImagePath = LongPhoto(env);
  for (TCoverObjectKind kind : {cokPhoto, cokImage, cokText, cokGradient}) {
    auto o = std::make_unique<TCoverObject>();
    o->Kind = kind;
    o->FilePath = LongPhoto(env);
    o->Text = LongName(300);
    o->FontName = LongName(60);  // not installed: the red line at its longest
    o->RotationDeg = -359.95;
    cover.Objects().push_back(std::move(o));
  }
  TCoverEditorForm f(nullptr, &project);
  // At its own size and at the smallest it can be made.
  for (const QSize size : {f.size(), f.minimumSize()}) {
    f.resize(size);
    for (int sel = -1; sel < 4; ++sel) {
      f.SelectObject(sel);
      EXPECT_FITS(f, QStringLiteral("cover designer %1x%2, object %3").arg(size.width()).arg(size.height()).arg(sel));
    }
    f.SelectObject(0);
    f.MaskEditClick();
    EXPECT_FITS(f, QStringLiteral("cover designer %1x%2, mask brush on").arg(size.width()).arg(size.height()));
    f.MaskEditClick();
  }
  f.resize(1120, 760);
  // The effects group with the brush's rows, its hint and the longer mode
  // caption, scrolled into view part by part.
  f.SelectObject(0);
  f.MaskEditClick();
  f.MaskModeClick();
  for (const char* part : {"FShHdr", "FGlBlur", "FMkInfoLbl"}) {
    f.RightBox()->ensureWidgetVisible(f.findChild<QWidget*>(QString::fromLatin1(part)), 0, 0);
    EXPECT_FITS(f, QStringLiteral("cover designer, effects at ") + QString::fromLatin1(part));
  }
}

TEST(TextFit, PreflightReportInItsThreeModes) {
  TPreflightResult r;
  const TPfCategory cats[] = {pcUsage, pcQuality, pcRepetition, pcIntegrity, pcColor, pcLayout};
  for (TPfCategory cat : cats)
    for (TPfSeverity sev : {pfError, pfWarn, pfInfo}) {
      TPreflightItem it;
      it.Severity = sev;
      it.Category = cat;
      it.SpreadIndex = 58;
      it.PageNumber = 116;
      it.SlotIndex = 11;
      it.PhotoFile = QStringLiteral("/fotos/") + QString(240, u'f') + QStringLiteral(".jpg");
      it.Msg = QStringLiteral("Foto com resolução efetiva de 112 DPI (mínimo recomendado 180 DPI) no quadro 12");
      r.Items.push_back(it);
    }
  r.ErrorCount = r.WarnCount = r.InfoCount = 6;
  r.SpreadCount = 60;
  r.CoverVerified = true;
  r.Usage = {1200, 1100, 100, 40, 1250};
  r.Color.SRGB = 1000;
  r.Color.AssumedSRGB = 100;
  r.Color.ToConvert = 50;
  r.Color.InvalidICC = 20;
  r.Color.ConversionUnavailable = 30;
  r.Color.EngineInfo = QStringLiteral("LittleCMS 2.14 (perfil de saída sRGB IEC61966-2.1)");
  for (TPreflightDlgMode mode : {pdView, pdExportBlocked, pdExportWarn}) {
    TPreflightForm f(nullptr);
    f.Build(r, mode);
    EXPECT_FITS(f, QStringLiteral("preflight mode %1").arg(int(mode)));
  }
}

TEST(TextFit, FaceAnalysisProgress) {
  TFaceAnalysisProgressForm f;
  f.BeginAnalysis(12000);
  f.UpdateProgress(11999, 23456, 1234);
  EXPECT_FITS(f, QStringLiteral("face progress"));
}

TEST(TextFit, UpdateOfferWithAndWithoutNotes) {
  // The longest version the check accepts: 24 characters.
  const QString longest = QStringLiteral("123456789.123456789.1234");
  for (const QString& notes : {QStringLiteral("https://k.example/n"), QString()}) {
    TVYXUpdateForm f;
    f.Build(QStringLiteral("1.1.4"), longest, QStringLiteral("https://k.example/d"), notes, false);
    EXPECT_FITS(f, notes.isEmpty() ? QStringLiteral("update offer, two buttons") : QStringLiteral("update offer"));
  }
}

TEST(TextFit, OrganizerAndTagLibrary) {
  TestEnv env;
  auto project = LongProject(env);
  TPhotoTag* tag = project->AddTag(LongName(300));
  project->SetPhotoClassification(project->PhotoFiles()[0], tag, 5);
  TPhotoOrganizerForm organizer(nullptr, project.get(), TOrgThumbEvent(), TOrgThumbRequest(), 4);
  EXPECT_FITS(organizer, QStringLiteral("organizer"));
  organizer.resize(organizer.minimumSize());
  EXPECT_FITS(organizer, QStringLiteral("organizer at its smallest"));

  TGlobalTagLibrary lib;
  TTagGroup* group = lib.AddGroup(LongName(300));
  TGlobalTag* global = lib.Add(LongName(299));
  lib.AddTagToGroup(group->Id, global->Id);
  TGlobalTagsForm tags(nullptr, &lib, project.get(), TCopyGlobalTagFunc());
  EXPECT_FITS(tags, QStringLiteral("tag library"));
}

TEST(TextFit, PhotoEditorAndViewer) {
  TestEnv env;
  auto project = LongProject(env);
  TPhotoEditorForm editor;
  ASSERT_TRUE(editor.Setup(*project, project->PhotoFiles()[0]));
  EXPECT_FITS(editor, QStringLiteral("photo editor"));
  editor.resize(editor.minimumSize());
  EXPECT_FITS(editor, QStringLiteral("photo editor at its smallest"));
  QImage picture(800, 600, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  TPhotoViewerForm viewer(picture, project->PhotoFiles()[0], QRect(0, 0, 1400, 850));
  EXPECT_FITS(viewer, QStringLiteral("viewer"));
}

TEST(TextFit, ColourPickerFontChooserAndShortcuts) {
  const QStringList colours{QStringLiteral("#FFFFFF"), QStringLiteral("#102030")};
  // The longest colour name: "azul-petróleo".
  for (const TColor start : {RGBToColor(200, 40, 40), RGBToColor(0, 128, 128)}) {
    TVYXColorDialog colour(nullptr, start, QStringLiteral("Cor do texto"), &colours);
    EXPECT_FITS(colour, QStringLiteral("colour picker"));
  }
  TVYXFontDlgForm font(nullptr, QStringLiteral("DejaVu Sans"), QStringLiteral("Casamento de Ana e João"),
                       QFontDatabase::families());
  EXPECT_FITS(font, QStringLiteral("font chooser"));
  TShortcutsForm shortcuts;
  EXPECT_FITS(shortcuts, QStringLiteral("shortcuts sheet"));
}

TEST(TextFit, MessageBoxesAndPromptsWithTheirLongestTexts) {
  const QString longest =
      QStringLiteral("Com estas configurações, a montagem automática editorial precisa de PELO MENOS 120 lâmina(s) "
                     "para caber todas as fotos respeitando a capacidade física dos layouts, as Tags e o limite "
                     "por lâmina, mas o projeto tem 60.\r\n\r\nAumente o número de lâminas em \"Projeto → "
                     "Propriedades do Projeto\" ou revise as Tags / o máximo de fotos por lâmina.");
  const QString withPath = QStringLiteral("Não foi possível acessar a pasta de destino:\r\n/home/fotografo/") +
                           QString(251, u'f') + QStringLiteral("/álbuns");
  for (const QString& msg : {longest, withPath})
    for (TVYXDlgButtons buttons : {vyxdbOK, vyxdbYesNo, vyxdbYesNoCancel}) {
      TVYXDialogForm box(vyxdkWarning, buttons, msg, LongName(300));
      EXPECT_FITS(box, QStringLiteral("message box %1").arg(int(buttons)));
    }
  TVYXOptionsForm options(nullptr, QStringLiteral("Opções de remontagem"), QStringLiteral("Remontar"),
                          {QStringLiteral("Manter as fotos fixadas nas lâminas onde estão"),
                           QStringLiteral("Usar a IA facial para proteger rostos nos cortes")},
                          {true, false});
  EXPECT_FITS(options, QStringLiteral("options prompt"));
  TVYXInputForm input(nullptr, QStringLiteral("Novo Grupo"),
                      QStringLiteral("Nome do Grupo (ex.: Aniversário, Casamento):"), LongName(300));
  EXPECT_FITS(input, QStringLiteral("text prompt"));
  TVYXSpacingForm spacing(nullptr, 12.5, true);
  EXPECT_FITS(spacing, QStringLiteral("spacing prompt"));
}

namespace {

// A screen whose work area is AArea while the object lives.
class FakeWorkArea {
 public:
  explicit FakeWorkArea(const QRect& AArea) { SetWorkAreaProvider([AArea](const QPoint&) { return AArea; }); }
  ~FakeWorkArea() { UseTestDesk(); }
  FakeWorkArea(const FakeWorkArea&) = delete;
  FakeWorkArea& operator=(const FakeWorkArea&) = delete;
};

// The commonest laptop screen, 1366 x 768, less a 40-pixel panel: the work
// area every window opens in while the object lives.
class LaptopScreen : public FakeWorkArea {
 public:
  static QRect Area() { return QRect(0, 0, 1366, 728); }
  LaptopScreen() : FakeWorkArea(Area()) {}
};

// The window's own buttons, found by caption: outside every scroll area and
// wholly on the screen.
QStringList ButtonsOffScreen(QWidget& AWindow, const QStringList& ACaptions, const QString& AName) {
  QStringList out;
  for (const QString& caption : ACaptions) {
    QWidget* button = nullptr;
    for (QWidget* w : AWindow.findChildren<QWidget*>()) {
      const auto* themed = qobject_cast<TVYXButton*>(w);
      const auto* plain = qobject_cast<QPushButton*>(w);
      if (w->isVisible() && ((themed && themed->Caption() == caption) || (plain && plain->text() == caption))) button = w;
    }
    if (!button) {
      out << AName + QStringLiteral(" | no button \"%1\"").arg(caption);
      continue;
    }
    for (QWidget* up = button->parentWidget(); up; up = up->parentWidget())
      if (qobject_cast<QAbstractScrollArea*>(up)) out << AName + QStringLiteral(" | \"%1\" scrolls").arg(caption);
    if (!LaptopScreen::Area().contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
      out << AName + QStringLiteral(" | \"%1\" off the screen").arg(caption);
  }
  return out;
}

// Opens the window as the program does on the laptop's screen and lists what
// cannot be seen or reached, at the size it opens at and, when it can be made
// smaller, at its smallest; its buttons stay on the screen at both.
QStringList OutOfReachOnLaptop(QWidget& AWindow, const QString& AName, const QStringList& AButtons) {
  const LaptopScreen screen;
  QStringList out;
  const auto check = [&](const QString& at) {
    QApplication::processEvents();
    QApplication::processEvents();
    out += ButtonsOffScreen(AWindow, AButtons, AName + at);
    out += ControlsOutOfReach(AWindow, LaptopScreen::Area(), AName + at);
  };
  AWindow.show();
  check(QStringLiteral(" as opened"));
  const QSize smallest = AWindow.minimumSize();
  if (!smallest.isEmpty() && smallest != AWindow.size()) {
    AWindow.resize(smallest);
    check(QStringLiteral(" at its smallest"));
  }
  AWindow.hide();
  return out;
}


}  // namespace

namespace {

using TWindowVisit = std::function<void(QWidget& AWindow, const QString& AName, const QStringList& AButtons)>;

// Each window the laptop tests open, built as the program builds it (opened
// by AOpener), with its name and the buttons of its own that must stay on the
// screen.
void ForEachLaptopWindow(TestEnv& AEnv, const TWindowVisit& AVisit, QWidget* AOpener = nullptr) {
  auto project = LongProject(AEnv);
  TPhotoOrganizerForm organizer(AOpener, project.get(), TOrgThumbEvent(), TOrgThumbRequest(), 4);
  AVisit(organizer, QStringLiteral("organizer"), {QStringLiteral("Concluir"), QStringLiteral("Cancelar")});

  TPhotoEditorForm editor(AOpener);
  ASSERT_TRUE(editor.Setup(*project, project->PhotoFiles()[0]));
  AVisit(editor, QStringLiteral("photo editor"), {QStringLiteral("Concluir"), QStringLiteral("Cancelar")});

  AddCoverTitle(project->Cover());
  TCoverEditorForm designer(AOpener, project.get());
  for (int sel : {-1, 0}) {
    designer.SelectObject(sel);
    AVisit(designer, QStringLiteral("cover designer, object %1").arg(sel),
           {QStringLiteral("Concluir"), QStringLiteral("Cancelar")});
  }

  TExportOptions defaults;
  defaults.Folder = AEnv.Root();
  TExportJpgForm options(AOpener, 30, 4, true, false);
  options.BuildUI(defaults);
  AVisit(options, QStringLiteral("export options"), {QStringLiteral("Exportar"), QStringLiteral("Cancelar")});
  const std::unique_ptr<TExportProgressForm> progress(TExportProgressForm::CreateForExport(AOpener, 21));
  AVisit(*progress, QStringLiteral("export progress"), {QStringLiteral("Cancelar")});

  TVYXColorDialog colour(AOpener, 0x336699, QStringLiteral("Cor de fundo"), &project->Colors());
  AVisit(colour, QStringLiteral("colour picker"), {QStringLiteral("OK"), QStringLiteral("Cancelar")});

  TPreflightResult report;
  for (int i = 0; i < 40; ++i) {
    TPreflightItem item;
    item.Severity = pfWarn;
    item.SpreadIndex = i;
    item.Msg = QStringLiteral("Foto com resolução efetiva de 112 DPI");
    report.Items.push_back(item);
  }
  report.WarnCount = 40;
  TPreflightForm preflight(AOpener);
  preflight.Build(report, pdExportWarn);
  AVisit(preflight, QStringLiteral("preflight report"),
         {QStringLiteral("Voltar ao álbum"), QStringLiteral("Exportar mesmo assim")});

  for (const TVYXProfile profile : {mpStudio, mpLayouter}) {
    ASSERT_TRUE(SetVYXProfile(profile));
    TFrmNewProject created(AOpener);
    AVisit(created, QStringLiteral("new project, profile %1").arg(int(profile)),
           {QStringLiteral("Criar"), QStringLiteral("Cancelar")});
    TIdentityForm identity(AOpener);
    identity.BuildUI();
    AVisit(identity, QStringLiteral("identity, profile %1").arg(int(profile)), {QStringLiteral("Fechar")});
  }
}

}  // namespace

// On a 1366 x 768 laptop every window opens inside the work area, at its own
// size or as large as the area allows, and every control can be seen or
// scrolled into view, at that size and at the smallest the window allows.
TEST(TextFit, EveryWindowCanBeReachedOnALaptopScreen) {
  TestEnv env;
  ForEachLaptopWindow(env, [](QWidget& AWindow, const QString& AName, const QStringList& AButtons) {
    const QStringList offenders = OutOfReachOnLaptop(AWindow, AName, AButtons);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
  });
}

// The window manager frames a window only after it is first shown: the window
// opens counting a usual title bar, and once the real frame is reported (here
// thinner and thicker than the one counted) it lies inside the work area,
// frame included, with its buttons on the screen; one that fits as it stands
// keeps its size and place.
TEST(TextFit, EveryWindowStaysInsideTheWorkAreaOnceItsFrameIsReported) {
  TestEnv env;
  ForEachLaptopWindow(env, [](QWidget& AWindow, const QString& AName, const QStringList& AButtons) {
    // The window manager draws no frame around a frameless window.
    const bool framed = !AWindow.windowFlags().testFlag(Qt::FramelessWindowHint);
    for (const QMargins drawn : {QMargins(0, 20, 0, 0), QMargins(6, 40, 6, 6)}) {
      const LaptopScreen screen;
      const QMargins reported = framed ? drawn : QMargins();
      std::optional<QMargins> frame;  // not known at the first show
      VYXSetFrameProvider([&frame](const QWidget&) { return frame; });
      const QString name = AName + QStringLiteral(", frame top %1").arg(reported.top());
      AWindow.show();
      QApplication::processEvents();
      EXPECT_TRUE(LaptopScreen::Area().contains(
          AWindow.geometry().marginsAdded(framed ? VYXAssumedFrame() : QMargins())))
          << name.toStdString() << " opens under the panel";
      const QRect opened = AWindow.geometry();
      frame = reported;
      QMoveEvent moved(AWindow.pos(), AWindow.pos());  // as the window manager's move reports it
      QApplication::sendEvent(&AWindow, &moved);
      QApplication::processEvents();
      EXPECT_TRUE(LaptopScreen::Area().contains(AWindow.geometry().marginsAdded(reported)))
          << name.toStdString() << " reaches outside the work area";
      if (LaptopScreen::Area().contains(opened.marginsAdded(reported))) {
        EXPECT_EQ(AWindow.geometry(), opened) << name.toStdString() << " moved although it fitted";
      }
      const QStringList offenders = ButtonsOffScreen(AWindow, AButtons, name);
      EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
      AWindow.hide();
      VYXSetFrameProvider({});
    }
  });
}

namespace {

// Where a window of outer (frame included) size AWhole opens over AOpener in
// AArea: centred on the opener, moved as little as takes it into the area
// (at the area's left or top when it is larger).
QPoint CentredWithinArea(const QRect& AOpener, const QRect& AArea, const QSize& AWhole) {
  const auto axis = [](int AOpenerStart, int AOpenerSize, int AAreaStart, int AAreaSize, int ASize) {
    const int centred = AOpenerStart + (AOpenerSize - ASize) / 2;
    return std::max(AAreaStart, std::min(centred, AAreaStart + AAreaSize - ASize));
  };
  return {axis(AOpener.x(), AOpener.width(), AArea.x(), AArea.width(), AWhole.width()),
          axis(AOpener.y(), AOpener.height(), AArea.y(), AArea.height(), AWhole.height())};
}

}  // namespace

// Every window opens centred on the window that opened it, frame included, as
// far as the work area allows: on a laptop and on a full HD screen, with the
// frame counted before the window manager reports it and inside the area once
// reported. The opener lies off the area's centre, so that a window left at
// the screen's corner or centred on the screen is told apart.
TEST(TextFit, EveryWindowOpensCentredOnItsOpenerInsideTheWorkArea) {
  TestEnv env;
  struct TDesk {
    QRect Area, Opener;
  };
  const TDesk desks[] = {{QRect(0, 0, 1366, 728), QRect(420, 150, 900, 560)},
                         {QRect(0, 0, 1920, 1080), QRect(760, 260, 1100, 780)}};
  // As high as the frame counted before it is known, 4 px off it on each side.
  const QMargins drawn(4, 26, 4, 4);
  for (const TDesk& desk : desks) {
    const FakeWorkArea screen(desk.Area);
    QWidget opener;
    opener.setGeometry(desk.Opener);
    std::vector<QPointer<QWidget>> opened;  // a window visited again has opened already
    ForEachLaptopWindow(
        env,
        [&](QWidget& AWindow, const QString& AName, const QStringList&) {
          if (std::find(opened.begin(), opened.end(), &AWindow) != opened.end()) return;
          opened.emplace_back(&AWindow);
          const QString name = AName + QStringLiteral(" on %1 x %2").arg(desk.Area.width()).arg(desk.Area.height());
          const bool framed = !AWindow.windowFlags().testFlag(Qt::FramelessWindowHint);
          const QMargins counted = framed ? VYXAssumedFrame() : QMargins();
          const QMargins reported = framed ? drawn : QMargins();
          std::optional<QMargins> frame;  // not known at the first show
          VYXSetFrameProvider([&frame](const QWidget&) { return frame; });
          AWindow.show();
          QApplication::processEvents();
          const QRect first = AWindow.geometry().marginsAdded(counted);
          EXPECT_EQ(first.topLeft(), CentredWithinArea(desk.Opener, desk.Area, first.size())) << name.toStdString();
          frame = reported;
          QMoveEvent moved(AWindow.pos(), AWindow.pos());  // as the window manager's move reports it
          QApplication::sendEvent(&AWindow, &moved);
          QApplication::processEvents();
          const QRect shown = AWindow.geometry().marginsAdded(reported);
          EXPECT_TRUE(desk.Area.contains(shown)) << name.toStdString() << " reaches outside the work area";
          const QPoint want = CentredWithinArea(desk.Opener, desk.Area, shown.size());
          EXPECT_LE((shown.topLeft() - want).manhattanLength(), 8)
              << name.toStdString() << " at " << shown.x() << "," << shown.y() << ", not " << want.x() << ","
              << want.y();
          AWindow.hide();
          VYXSetFrameProvider({});
        },
        &opener);
  }
}

// The main window opens maximised. Restored (the title bar's button), it lies
// inside the work area, frame and title bar included, as large as the area
// allows: on a laptop, and on a laptop after it opened on a full HD screen
// (the size and place it is restored to came from there).
TEST(TextFit, TheMainWindowRestoredLiesInsideTheWorkArea) {
  TestEnv env;
  const QMargins frame(8, 31, 8, 8);
  VYXSetFrameProvider([&frame](const QWidget&) { return frame; });
  for (const bool fromFullHd : {false, true}) {
    SCOPED_TRACE(fromFullHd ? "opened on a full HD screen" : "opened on the laptop");
    std::optional<LaptopScreen> screen;
    if (!fromFullHd) screen.emplace();
    TFrmMain w;
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(w.isMaximized());
    if (fromFullHd) screen.emplace();
    w.showNormal();
    // The window system reports the restored size and place after the state.
    const auto filled = [&] { return w.geometry().marginsAdded(frame) == LaptopScreen::Area(); };
    EXPECT_TRUE(WaitUntil(filled, 5000)) << "restored to " << w.geometry().x() << "," << w.geometry().y() << " "
                                         << w.width() << " x " << w.height();
    EXPECT_FALSE(w.isMaximized());
  }
  VYXSetFrameProvider({});
}
