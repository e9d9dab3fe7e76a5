// The verification and export commands through the real window: the options
// dialog answered by the test, files written into a temporary folder, the
// outcome boxes, the busy state and the export counting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QTimer>

#include "ProjectTestKit.h"
#include "render/UColorManagement.h"
#include "app/UExportDialog.h"
#include "app/UVYXServices.h"
#include "app/UVYXTelemetry.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// Writes a solid 400 x 300 PNG under "fotos", creating that folder first, and returns its path for
// use as a project photo.
QString WritePng(const TestEnv& env, const QString& name, QRgb colour) {
  QImage png(400, 300, QImage::Format_RGB32);
  png.fill(colour);
  const QString path = env.Path("fotos/" + name);
  QDir().mkpath(env.Path("fotos"));
  EXPECT_TRUE(png.save(path, "PNG"));
  return path;
}

// A saved project with a cover and two spreads of 5.08 x 2.54 cm at 300 dpi; spread 1 shows
// a PNG made here, spread 2 the given photo (another PNG when none is given).
void FillAlbum(TAlbumProject& p, const TestEnv& env, QString secondPhoto) {
  // 5.08 x 2.54 cm is 2 x 1 in, so at 300 dpi each exported spread JPEG is 600 x 300 pixels, the
  // size checked later; the bleed adds nothing to that size.
  p.SetSpreadCount(2);
  p.SetSpreadWidthCm(5.08);
  p.SetSpreadHeightCm(2.54);
  p.SetBleedHMm(3);
  p.SetBleedVMm(3);
  p.SetDpi(300);
  const QString first = WritePng(env, "praia.png", qRgb(180, 60, 20));
  if (secondPhoto.isEmpty()) secondPhoto = WritePng(env, "campo.png", qRgb(20, 160, 60));
  // Photo indices 0 and 1 refer to these two files in this order; the slots below show one each.
  p.PhotoFiles() = {first, secondPhoto};
  // An enabled cover of 3.81 x 2.54 cm (450 x 300 pixels) showing the PNG.
  p.Cover().Enabled = true;
  p.Cover().Template().BoardWidthCm = 3.81;
  p.Cover().Template().BoardHeightCm = 2.54;
  auto photo = std::make_unique<TCoverObject>();
  photo->Kind = cokPhoto;
  photo->FilePath = first;
  photo->X = 0.1, photo->Y = 0.1, photo->W = 0.5, photo->H = 0.8;
  p.Cover().Objects().push_back(std::move(photo));
  for (int i = 0; i < 2; ++i) {
    auto slot = std::make_unique<TPhotoSlot>();
    // Slot geometry is in fractions of the spread, so this frame takes the left 40% and leaves
    // room for the frame at 0.55 that the preflight test adds.
    slot->X = 0.05, slot->Y = 0.05, slot->Width = 0.4, slot->Height = 0.9;
    slot->PhotoIndex = i;
    p.Spreads()[i]->Slots().push_back(std::move(slot));
  }
}

struct TExportWindow {
  TestEnv env;
  TFrmMain w;
  ModalDriver modals;
  QString projectFile;
  // Saves the project, then marks it as saved and unmodified before the window takes it, so the
  // options dialog offers the project's folder and closing asks nothing.
  explicit TExportWindow(const QString& name, const QString& secondPhoto = {}) {
    auto p = NewProject(name, 2);
    FillAlbum(*p, env, secondPhoto);
    projectFile = env.Path("projetos/álbum.vyxa");
    QDir().mkpath(env.Path("projetos"));
    p->SaveToFile(projectFile);
    p->SetFileName(projectFile);
    p->SetModified(false);
    w.SetProject(std::move(p));
  }
  // The next modal is the options dialog: the test's edits, then OK.
  void AnswerOptions(const std::function<void(TExportJpgForm&)>& edit) {
    // Queues a handler for the next modal, which must be the options dialog; any other modal fails
    // the assertion.
    modals.Then([edit](QWidget& modal) {
      auto* form = dynamic_cast<TExportJpgForm*>(&modal);
      ASSERT_NE(form, nullptr);
      edit(*form);
      form->OkClick();
    });
  }
  // Exports into AFolder (with the PDF when asked) after the test's edits of
  // the options, and answers the outcome box; that box's description.
  QString ExportTo(const QString& AFolder, bool APdf, const std::function<void(TExportJpgForm&)>& edit = {}) {
    // Capturing by reference is fine because ExportTo waits for the modals to finish before
    // returning, so AFolder and APdf outlive the handler.
    AnswerOptions([&](TExportJpgForm& f) {
      if (edit) edit(f);
      f.FolderEdit()->setText(AFolder);
      f.PdfCheck()->setChecked(APdf);
    });
    // This OK answers the outcome box that follows the options dialog.
    modals.Click("OK");
    const qsizetype before = modals.Seen().size();
    w.ExportJpgClick();
    EXPECT_TRUE(modals.Done());
    // A completed or failed run shows exactly two modals, the options dialog and the outcome box,
    // so the outcome text sits at index before + 1.
    EXPECT_EQ(modals.Seen().size(), before + 2);
    return modals.Seen().value(before + 1);
  }
};

QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// This month's telemetry counters: albums_exported, jpg_exports, pdf_exports.
QList<int> ExportCounters() {
  // The counters live in the telemetry file under a section named for the current month; a missing
  // key reads as 0.
  const TMemIniFile ini(TelemetryFile());
  QList<int> out;
  for (const char* key : {"albums_exported", "jpg_exports", "pdf_exports"})
    out << ini.ReadInteger(ServiceMonthStr(), QString::fromLatin1(key), 0);
  return out;
}

}  // namespace

TEST(ExportCommand, WithoutProjectOrWhenTheDialogIsCancelledNothingHappens) {
  TestEnv env;
  {
    TFrmMain w;
    ModalDriver modals;
    modals.Click("OK");
    // With no project, the command shows only an information box and opens no options dialog.
    w.ExportJpgClick();
    EXPECT_TRUE(modals.Done());
    ASSERT_EQ(modals.Seen().size(), 1);
    EXPECT_TRUE(modals.Seen()[0].contains("Abra ou crie um projeto antes de exportar.")) << modals.Seen()[0].toStdString();
    EXPECT_TRUE(modals.Seen()[0].startsWith("Informação")) << modals.Seen()[0].toStdString();
  }
  TExportWindow t(QStringLiteral("Festa"));
  // Cancelling the options dialog must write nothing, so the projects folder still holds only the
  // saved project.
  t.modals.Then([](QWidget& modal) { dynamic_cast<TExportJpgForm&>(modal).CancelClick(); });
  t.w.ExportJpgClick();
  EXPECT_TRUE(t.modals.Done());
  EXPECT_EQ(t.modals.Unexpected(), 0);
  EXPECT_TRUE(Files(t.env.Path("projetos")).contains("álbum.vyxa"));
  EXPECT_EQ(Files(t.env.Path("projetos")).size(), 1);
}

TEST(ExportCommand, ExportsSpreadsAndPdfIntoTheChosenFolderAndCountsTheAlbumOnce) {
  // Spread 2 shows this shared JPEG instead of a generated PNG. The summary below counts it as
  // converted from another profile and counts the first PNG's two uses, on the cover and spread 1,
  // as assumed sRGB.
  REQUIRE_SHARED_FILE(rocket, "photos/rocket.jpg");
  if (!ColorEngineAvailable()) GTEST_SKIP() << "colour engine missing: rocket.jpg cannot be converted";
  // The slashes in the project name come back as dashes in the base name the dialog offers.
  TExportWindow t(QStringLiteral("Casamento 12/05/2024"), rocket);
  const QString out = t.env.Path("saída/álbum final");
  const QString summary = t.ExportTo(out, true, [&](TExportJpgForm& f) {
    EXPECT_EQ(f.BaseEdit()->text(), "Casamento 12-05-2024");
    EXPECT_EQ(f.FolderEdit()->text(), t.env.Path("projetos/"));
    EXPECT_EQ(f.DpiEdit()->text(), "300");
  });
  EXPECT_TRUE(summary.startsWith("Informação")) << summary.toStdString();
  // Four files: the cover, two spreads and the PDF.
  EXPECT_TRUE(summary.contains("Exportação concluída.\r\n4 arquivo(s) em:\r\n" + out + "\r\n")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("1 foto(s) convertida(s) de outro perfil; 2 assumida(s) como sRGB."))
      << summary.toStdString();
  EXPECT_TRUE(summary.endsWith("PDF do álbum: Casamento 12-05-2024.pdf")) << summary.toStdString();
  EXPECT_EQ(t.w.StatusText(), "Exportação concluída: 4 arquivo(s) em " + out);

  // The cover is numbered 00, and each spread is named after its page pair (01-02, 03-04).
  EXPECT_EQ(Files(out), (QStringList{"Casamento 12-05-2024 00 Capa.jpg", "Casamento 12-05-2024 01-02.jpg", "Casamento 12-05-2024 03-04.jpg",
                                     "Casamento 12-05-2024.pdf"}));
  QImageReader reader(out + "/Casamento 12-05-2024 03-04.jpg");
  const QImage spread = reader.read();
  EXPECT_EQ(spread.size(), QSize(600, 300));
  // dotsPerMeterX * 0.0254 turns dots per metre back into dots per inch, here 300.
  EXPECT_EQ(std::lround(spread.dotsPerMeterX() * 0.0254), 300);
  QByteArray icc;
  EXPECT_EQ(ExtractJpegICC(out + "/Casamento 12-05-2024 03-04.jpg", icc), jicOk);
  EXPECT_EQ(icc, SRGBProfileBytes());
  // 3.81 x 2.54 cm is 1.5 x 1 in, so at 300 dpi the cover is 450 x 300.
  EXPECT_EQ(QImageReader(out + "/Casamento 12-05-2024 00 Capa.jpg").size(), QSize(450, 300));
  // The cover is the PDF's first page and has no trim; the spreads are trimmed.
  const QByteArray pdf = ReadTestFile(out + "/Casamento 12-05-2024.pdf");
  const qsizetype firstPage = pdf.indexOf("/Type /Page ");
  ASSERT_GE(firstPage, 0);
  // 108 x 72 points is 1.5 x 1 in at 72 points per inch, so the cover page's media box is the
  // board itself with no bleed.
  EXPECT_TRUE(pdf.mid(firstPage, 120).contains("/MediaBox [0 0 108.0000 72.0000] /Resources"))
      << pdf.mid(firstPage, 120).constData();
  // Only the two spread pages carry a trim box.
  EXPECT_EQ(pdf.count("/TrimBox"), 2);

  // How many spreads were rendered at once goes to the diagnostic log.
  const QStringList workers = t.w.Log().Lines().filter(QStringLiteral("  Exportação: "));
  ASSERT_EQ(workers.size(), 1);
  EXPECT_TRUE(workers[0].contains(QStringLiteral(" lâmina(s) em paralelo ("))) << workers[0].toStdString();
  // After a finished export, the album is marked as counted for this project file, and the busy
  // state is fully undone: the menus are enabled again, the progress window is gone and the
  // override cursor is off.
  EXPECT_EQ(t.w.Project()->AlbumCountedForPath(), t.projectFile);
  EXPECT_FALSE(t.w.Project()->ShouldCountAlbumExport());
  EXPECT_TRUE(t.w.menuBar()->isEnabled());
  EXPECT_EQ(t.w.ExportProgress(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ExportCommand, CountsEveryCompletedExportAndTheAlbumOnceWithoutMarkingTheProjectModified) {
  TExportWindow t(QStringLiteral("Festa"));
  // Counters start from zero after TelemetryInit, and each export adds to them.
  TelemetryInit();
  EXPECT_TRUE(t.ExportTo(t.env.Path("um"), true).startsWith("Informação"));
  EXPECT_EQ(ExportCounters(), (QList<int>{1, 1, 1}));
  // Counting is no edit: closing asks nothing, and the saved file holds the mark.
  EXPECT_FALSE(t.w.Project()->Modified());
  const TMemIniFile saved(t.projectFile);
  EXPECT_TRUE(saved.ReadBool("Telemetry", "AlbumExportCounted", false));
  EXPECT_EQ(saved.ReadString("Telemetry", "AlbumCountedForPath", {}), t.projectFile);
  t.w.CloseProjectClick();
  EXPECT_EQ(t.w.Project(), nullptr);
  EXPECT_EQ(t.modals.Unexpected(), 0);
  // The same project file again, reopened and without the PDF: the album is
  // not counted twice.
  t.modals.ChooseFile(t.projectFile);
  t.w.OpenProjectClick();
  ASSERT_NE(t.w.Project(), nullptr);
  EXPECT_FALSE(t.w.Project()->ShouldCountAlbumExport());
  EXPECT_TRUE(t.ExportTo(t.env.Path("dois"), false).startsWith("Informação"));
  // Without the PDF, only the JPEG count rises; the album count stays 1 because the reopened file
  // carries the mark.
  EXPECT_EQ(ExportCounters(), (QList<int>{1, 2, 1}));
  EXPECT_FALSE(t.w.Project()->Modified());
}

TEST(ExportCommand, AFolderThatCannotBeCreatedFailsBeforeRendering) {
  TestEnv env;
  TExportWindow t(QStringLiteral("Festa"));
  // A plain file named "arquivo" makes the folder below it impossible to create.
  ASSERT_TRUE(WriteTestFile(t.env.Path("arquivo"), "x"));
  const QString out = t.env.Path("arquivo/saída");
  const QString statusBefore = t.w.StatusText();
  // This fails before any rendering, so the status line is unchanged and the album is still
  // waiting to be counted.
  EXPECT_EQ(t.ExportTo(out, false), "Erro: Erro | Não foi possível acessar a pasta de destino:\r\n" + out);
  EXPECT_EQ(t.w.StatusText(), statusBefore);
  EXPECT_TRUE(t.w.Project()->ShouldCountAlbumExport());
  EXPECT_FALSE(t.w.Project()->Modified());
}

TEST(ExportCommand, CancelAndFailureCountNothingAndReportTheirOwnOutcome) {
  TestEnv env;
  {  // Cancel pressed as soon as the progress window shows: the window is busy meanwhile.
    TExportWindow t(QStringLiteral("Festa"));
    TelemetryInit();
    const QString out = t.env.Path("cancelada");
    bool menuEnabled = true, closed = true, busyChecked = false;
    // Reschedules itself on zero-delay timers until the progress window exists. It then records
    // whether the menus are enabled and whether the window agrees to close, before pressing
    // Cancel.
    std::function<void()> pressCancel = [&] {
      if (TExportProgressForm* p = t.w.ExportProgress()) {
        menuEnabled = t.w.menuBar()->isEnabled();
        closed = t.w.close();
        busyChecked = true;
        p->CancelClick();
      } else {
        QTimer::singleShot(0, pressCancel);
      }
    };
    QTimer::singleShot(0, pressCancel);
    const QString outcome = t.ExportTo(out, true);
    ASSERT_TRUE(busyChecked);
    EXPECT_FALSE(menuEnabled);
    EXPECT_FALSE(closed);
    // The three items are the cover and the two spreads; cancelling before the first leaves the
    // output folder empty.
    EXPECT_EQ(outcome, "Informação: Informação | Exportação cancelada.\r\n\r\n0 de 3 itens (capa/lâminas) foram "
                                  "exportados antes do cancelamento.");
    EXPECT_EQ(t.w.StatusText(), "Exportação cancelada: 0 de 3 item(ns).");
    EXPECT_TRUE(Files(out).isEmpty());
    EXPECT_TRUE(t.w.Project()->ShouldCountAlbumExport());
    EXPECT_EQ(ExportCounters(), (QList<int>{0, 0, 0}));
    EXPECT_TRUE(t.w.menuBar()->isEnabled());
  }
  {  // The PDF's place holds a folder: the run fails before it writes, naming it.
    TExportWindow t(QStringLiteral("Festa"));
    TelemetryInit();
    const QString out = t.env.Path("falhou");
    // A folder at the PDF's path makes the PDF write fail, and no JPEG is left behind either.
    ASSERT_TRUE(QDir().mkpath(out + "/Festa.pdf"));
    const QString outcome = t.ExportTo(out, true);
    EXPECT_EQ(outcome, "Erro: Erro | Exportação interrompida — NÃO concluída.\r\n\r\nFalha ao gravar " + out +
                           "/Festa.pdf: é uma pasta");
    EXPECT_EQ(t.w.StatusText(), "Exportação FALHOU.");
    EXPECT_TRUE(Files(out).isEmpty()) << Files(out).join(u'|').toStdString();
    EXPECT_TRUE(t.w.Project()->ShouldCountAlbumExport());
    EXPECT_EQ(ExportCounters(), (QList<int>{0, 0, 0}));
    EXPECT_FALSE(t.w.Project()->Modified());
  }
}

// With the cover, the status line counts the spreads as the progress window's
// spread line does while each is exported.
TEST(ExportCommand, TheStatusLineCountsTheSpreadsAsTheProgressWindowDoes) {
  TExportWindow t(QStringLiteral("Festa"));
  QMap<QString, QString> statusWith;  // the progress window's spread line -> the status line last seen with it
  QTimer watch;
  // A zero-interval timer fires on each pass of the event loop during the export, pairing each
  // spread line it sees with the status line shown at that moment.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (TExportProgressForm* p = t.w.ExportProgress(); p && !p->SpreadLabel()->text().isEmpty())
      statusWith[p->SpreadLabel()->text()] = t.w.StatusText();
  });
  watch.start(0);
  t.ExportTo(t.env.Path("lâminas"), false);
  watch.stop();
  // The cover counts as item 1 of 3 in the progress window, but the spread lines and the status
  // line count only the two spreads.
  const QMap<QString, QString> expected{{QStringLiteral("Capa (1 de 3)"), QStringLiteral("Exportando capa...")},
                                        {QStringLiteral("Lâmina 1 de 2"), QStringLiteral("Exportando 1 de 2...")},
                                        {QStringLiteral("Lâmina 2 de 2"), QStringLiteral("Exportando 2 de 2...")}};
  EXPECT_EQ(statusWith, expected);
}

TEST(ExportCommand, PreflightErrorsBlockWarningsAskAndInformationGoesStraightOn) {
  // Index 7 points past the two photos and is reported as an error. A frame with index -1 gives a
  // warning. An unused photo with no extra frame is only information, so no report box appears.
  struct Case {
    const char* name;
    int photoIndex;         // of an extra frame on spread 1 (-2: no extra frame)
    bool extraPhoto;        // an imported photo that no frame shows
    const char* reportButton;  // empty: no report
    bool exported;
  } cases[] = {
      {"error", 7, false, "Fechar", false},
      {"warning declined", -1, false, "Voltar ao álbum", false},
      {"warning accepted", -1, false, "Exportar mesmo assim", true},
      {"information only", -2, true, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TExportWindow t(QStringLiteral("Festa"));
    if (c.photoIndex > -2) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.55, slot->Y = 0.05, slot->Width = 0.4, slot->Height = 0.9;
      slot->PhotoIndex = c.photoIndex;
      t.w.Project()->Spreads()[0]->Slots().push_back(std::move(slot));
    }
    if (c.extraPhoto) t.w.Project()->PhotoFiles().append(WritePng(t.env, "sobra.png", qRgb(1, 2, 3)));
    const QString out = t.env.Path("saída");
    t.AnswerOptions([&](TExportJpgForm& f) { f.FolderEdit()->setText(out); });
    // The queued button answers the verification report, and OK answers the outcome box only when
    // the export runs.
    if (*c.reportButton) t.modals.Click(c.reportButton);
    if (c.exported) t.modals.Click("OK");
    t.w.ExportJpgClick();
    EXPECT_TRUE(t.modals.Done());
    EXPECT_EQ(t.modals.Unexpected(), 0);
    if (*c.reportButton) {
      EXPECT_TRUE(t.modals.Seen().value(1).startsWith("Verificação do Álbum: ")) << t.modals.Seen().value(1).toStdString();
    }
    // Three files when exported: the cover and two spreads, with no PDF.
    EXPECT_EQ(Files(out).size(), c.exported ? 3 : 0);
    // The album is counted only when the export actually completes.
    EXPECT_EQ(t.w.Project()->ShouldCountAlbumExport(), !c.exported);
  }
}

TEST(VerifyAlbum, ReportsTheWholeAlbum) {
  TestEnv env;
  {
    TFrmMain w;
    ModalDriver modals;
    modals.Click("OK");
    // With no project, verifying shows only an information box.
    w.VerifyAlbumClick();
    ASSERT_EQ(modals.Seen().size(), 1);
    EXPECT_EQ(modals.Seen()[0], "Informação: Informação | Abra ou crie um projeto antes de verificar.");
  }
  {  // Every spread, whichever is shown; nothing changes.
    TExportWindow t(QStringLiteral("Festa"));
    // "Fechar" closes the report; verification changes nothing in the project.
    t.modals.Click("Fechar");
    t.w.VerifyAlbumClick();
    ASSERT_TRUE(t.modals.Done());
    ASSERT_EQ(t.modals.Seen().size(), 1);
    EXPECT_TRUE(t.modals.Seen()[0].startsWith("Verificação do Álbum: ")) << t.modals.Seen()[0].toStdString();
    EXPECT_TRUE(t.modals.Seen()[0].contains("2 lâmina(s) verificada(s)")) << t.modals.Seen()[0].toStdString();
    EXPECT_FALSE(t.w.Project()->Modified());
  }
  // The export is offered the project's resolution, 300 for a project without one.
  for (const auto& [dpi, offered] : {std::pair{0, 300}, std::pair{254, 254}}) {
    TExportWindow t(QStringLiteral("Festa"));
    t.w.Project()->SetDpi(dpi);
    // The init-capture copies the structured binding into the lambda.
    t.modals.Then([offered = offered](QWidget& modal) {
      auto& form = dynamic_cast<TExportJpgForm&>(modal);
      EXPECT_EQ(form.DpiEdit()->text(), QString::number(offered));
      form.CancelClick();
    });
    t.w.ExportJpgClick();
    EXPECT_TRUE(t.modals.Done());
  }
}
