// Damaged and hostile project files through the real window: each is opened,
// every spread painted, the cover designer opened and closed, the project
// saved, and the album verified and exported. Each file runs in a child process of its own (this
// program again), so that a hang is caught by a deadline and the memory the
// file costs is the child's peak. The small files are in tests/data/hostile;
// the large ones are made here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QTimer>
#include <sys/resource.h>

#include <cstdio>
#include <functional>

#include "ModalDriver.h"
#include "ProjectTestKit.h"
#include "app/UExportDialog.h"
#include "app/UPreflightDialog.h"
#include "app/UCoverEditor.h"
#include "model/UProjectFile.h"
#include "panels/USpreadCanvas.h"
#include "support/HostilePictures.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

const char* const kCaseVariable = "KELVORA_HOSTILE_PROJECT";

struct THostileCase {
  const char* Name;
  const char* Fixture;  // in tests/data/hostile; null: made by MakeLargeFile
  int PeakLimitMb;      // the child's whole peak, the window included
  bool ExportBlocked;   // the verification refuses the export: no file may be written
  bool ReadInPart = false;  // holds more than a project keeps: the open says so, the save asks
};

const THostileCase kCases[] = {
    {"frame-sizes", "frame-sizes.vyxa", 1024, false},
    {"picture-spellings", "picture-spellings.vyxa", 1024, false},
    {"frame-overflow", "frame-overflow.vyxa", 1024, false},
    {"cover-beyond-print", "cover-beyond-print.vyxa", 1024, true},
    {"many-spread-objects", nullptr, 2048, false},
    {"many-cover-objects", nullptr, 2048, false, true},
};

const THostileCase* FindCase(const QString& AName) {
  for (const THostileCase& c : kCases)
    if (AName == QLatin1String(c.Name)) return &c;
  return nullptr;
}

// About 20 MB of project: 200 spreads of 500 small gradients, or a cover of
// 100,000 objects; written as text, as another program could.
QByteArray MakeLargeFile(const QString& AName) {
  QByteArray text = "[Project]\r\nFormatVersion=2\r\nName=Grande\r\n\r\n";
  if (AName == QLatin1String("many-spread-objects")) {
    text += "[Album]\r\nSpreadCount=200\r\n";
    for (int s = 0; s < 200; ++s) {
      text += QStringLiteral("\r\n[Spread%1]\r\nObjectCount=500\r\n").arg(s, 4, 10, QChar(u'0')).toLatin1();
      for (int o = 0; o < 500; ++o) {
        const QByteArray k = "Obj" + QByteArray::number(o);
        text += k + "Kind=0\r\n" + k + "X=0." + QByteArray::number(100 + o % 80) + "\r\n" + k + "Y=0." +
                QByteArray::number(100 + o / 80 * 12) + "\r\n" + k + "W=0.011\r\n" + k + "H=0.03\r\n" + k +
                "Rotation=" + QByteArray::number(o % 7) + "\r\n" + k + "Z=" + QByteArray::number(o) + "\r\n" + k +
                "Color0=255\r\n" + k + "Alpha0=255\r\n" + k + "Color1=16711680\r\n" + k + "GradAngle=45\r\n" + k +
                "Text=Texto do objeto\r\n" + k + "FontName=Segoe UI\r\n" + k + "Name=Gradiente " +
                QByteArray::number(o) + "\r\n";
      }
    }
  } else {
    text += "[Album]\r\nSpreadCount=1\r\n\r\n[Cover]\r\nEnabled=1\r\nTemplate.BoardWidthCm=40\r\n"
            "Template.BoardHeightCm=20\r\nObjectCount=100000\r\n";
    for (int o = 0; o < 100000; ++o)
      text += QStringLiteral("\r\n[CoverObject%1]\r\nId=%2\r\n").arg(o, 4, 10, QChar(u'0')).arg(o).toLatin1() +
              "Kind=3\r\nX=0." + QByteArray::number(100 + o % 80) + "\r\nY=0.5\r\nW=0.01\r\nH=0.02\r\nRotation=" +
              QByteArray::number(o % 360) + "\r\nZ=" + QByteArray::number(o) +
              "\r\nGradColor0=255\r\nGradAlpha0=255\r\nGradColor1=65280\r\nGradAngle=90\r\nShadowOn=0\r\nGlowOn=0\r\n"
              "DisplayName=Objeto de capa\r\n";
  }
  return text;
}

// The case's project file in the test's folder, with the pictures it names.
QString PrepareCase(const THostileCase& ACase, const TestEnv& AEnv) {
  const QString file = AEnv.Path(QStringLiteral("projetos/%1.vyxa").arg(QLatin1String(ACase.Name)));
  EXPECT_TRUE(QDir().mkpath(AEnv.Path(QStringLiteral("projetos"))));
  if (!ACase.Fixture) {
    EXPECT_TRUE(WriteTestFile(file, MakeLargeFile(QLatin1String(ACase.Name))));
    return file;
  }
  QByteArray text = ReadTestFile(QStringLiteral(KELVORA_HOSTILE_FIXTURES "/") + QLatin1String(ACase.Fixture));
  EXPECT_FALSE(text.isEmpty()) << ACase.Fixture;
  QImage photo(2400, 1600, QImage::Format_RGB32);
  photo.fill(qRgb(40, 120, 200));
  EXPECT_TRUE(photo.save(AEnv.Path(QStringLiteral("foto.png")), "PNG"));
  if (text.contains("@DIR@/x/")) {
    EXPECT_TRUE(QDir().mkpath(AEnv.Path(QStringLiteral("x"))));
    EXPECT_TRUE(WriteTestFile(AEnv.Path(QStringLiteral("x/a.png")), hostile::FlatPng(8000, 8000, qRgb(200, 30, 30))));
  }
  text.replace("@DIR@", AEnv.Root().toUtf8());
  EXPECT_TRUE(WriteTestFile(file, text));
  return file;
}

// Runs one step and tells the parent how long it took.
void Step(const char* AName, const std::function<void()>& ARun) {
  QElapsedTimer clock;
  clock.start();
  ARun();
  std::printf("STEP %s %lld ms\n", AName, static_cast<long long>(clock.elapsed()));
  std::fflush(stdout);
}

// Answers whatever the export command shows: the options (every spread and
// the cover, into AFolder, at 100 dpi), the verification report (exporting
// despite warnings, closing on errors) and the outcome box. What each said,
// and the findings of the report, go to ASeen.
void AnswerExport(ModalDriver& AModals, const QString& AFolder, QStringList& ASeen) {
  for (int i = 0; i < 3; ++i)
    AModals.Then([&AFolder, &ASeen](QWidget& AModal) {
      ASeen << DescribeWindow(AModal);
      if (auto* options = dynamic_cast<TExportJpgForm*>(&AModal)) {
        options->FolderEdit()->setText(AFolder);
        options->DpiEdit()->setText(QStringLiteral("100"));
        options->ScopeAll()->setChecked(true);
        if (options->CoverCheck()->isEnabled()) options->CoverCheck()->setChecked(true);
        options->PdfCheck()->setChecked(false);
        options->OkClick();
        return;
      }
      if (auto* report = dynamic_cast<TPreflightForm*>(&AModal))
        for (int i = 0; i < report->List()->topLevelItemCount(); ++i) ASeen << report->List()->topLevelItem(i)->text(4);
      for (const char* caption : {"Exportar mesmo assim", "Fechar", "OK"})
        if (PressButton(AModal, QString::fromUtf8(caption))) return;
      ADD_FAILURE() << "nothing to press in " << DescribeWindow(AModal).toStdString();
    });
}

QString PeakLine() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return QStringLiteral("PEAK_KB %1").arg(usage.ru_maxrss);
}

class HostileProjects : public testing::TestWithParam<THostileCase> {};

}  // namespace

// The work of one case, run in the child the test below starts.
TEST(HostileProjectChild, OpenPaintDesignVerifyExport) {
  const THostileCase* hostileCase = FindCase(qEnvironmentVariable(kCaseVariable));
  if (!hostileCase) GTEST_SKIP() << "run by HostileProjects in a child process";
  TestEnv env;
  const QString file = PrepareCase(*hostileCase, env);
  TFrmMain w;
  w.resize(1400, 900);
  w.show();
  QCoreApplication::processEvents();
  ModalDriver modals;

  Step("open", [&] {
    modals.ChooseFile(file);
    if (hostileCase->ReadInPart) modals.Click(QStringLiteral("OK"));
    w.OpenProjectClick();
    ASSERT_TRUE(modals.Done());
    ASSERT_NE(w.Project(), nullptr) << modals.Seen().join("\n").toStdString();
    EXPECT_EQ(w.Project()->FileName(), file);
  });
  ASSERT_NE(w.Project(), nullptr);
  TAlbumProject& project = *w.Project();
  // Whatever the file held, every size a painter gets stays near the page.
  for (const auto& spread : project.Spreads())
    for (const auto& slot : spread->Slots()) {
      EXPECT_LE(std::abs(slot->Width), kMaxBoxFraction);
      EXPECT_LE(std::abs(slot->Y), kMaxBoxFraction);
      EXPECT_LE(slot->PhotoZoom, kMaxPhotoZoom);
    }
  EXPECT_LE(project.Cover().Objects().size(), size_t(kMaxObjectsPerSpread));

  Step("paint", [&] {
    auto* canvas = w.findChild<TSpreadCanvas*>(QStringLiteral("FCanvas"));
    ASSERT_NE(canvas, nullptr);
    for (int s = 0; s < int(project.Spreads().size()); ++s) {
      w.NavigateToSpread(s);
      // Painted once its photos have arrived from the decoder.
      const auto decoded = [&] {
        for (const auto& slot : project.Spreads()[size_t(s)]->Slots())
          if (slot->PhotoIndex >= 0 && !w.Session().AdjustedOrRawProxy(slot->PhotoIndex)) return false;
        return true;
      };
      EXPECT_TRUE(WaitUntil(decoded, 30000)) << "spread " << s;
      canvas->repaint();
      QCoreApplication::processEvents();
    }
  });

  Step("cover designer", [&] {
    if (!project.Cover().Enabled) return;
    modals.Then([](QWidget& AModal) {
      ASSERT_NE(qobject_cast<TCoverEditorForm*>(&AModal), nullptr) << DescribeWindow(AModal).toStdString();
      AModal.repaint();
      QCoreApplication::processEvents();
      EXPECT_TRUE(PressButton(AModal, QStringLiteral("Cancelar")));
    });
    w.EditCoverClick();
    EXPECT_TRUE(modals.Done());
  });

  Step("save", [&] {
    project.SetModified(true);
    if (hostileCase->ReadInPart) modals.Click(QStringLiteral("Substituir"));  // replace the file after all
    w.SaveProjectClick();
    EXPECT_TRUE(modals.Done());
    EXPECT_FALSE(w.Project()->Modified());
    EXPECT_EQ(TAlbumProject::LoadFromFile(file)->Spreads().size(), project.Spreads().size());
  });

  Step("verify and export", [&] {
    const QString folder = env.Path(QStringLiteral("saída"));
    QStringList seen;
    AnswerExport(modals, folder, seen);
    w.ExportJpgClick();
    const QString all = seen.join(QStringLiteral("\n"));
    if (hostileCase->ExportBlocked) {
      EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << all.toStdString();
      EXPECT_TRUE(all.contains(QStringLiteral("a capa não pode ser exportada."))) << all.toStdString();
    } else {
      EXPECT_TRUE(all.contains(QStringLiteral("Exportação concluída."))) << all.toStdString();
      EXPECT_FALSE(QDir(folder).entryList(QDir::Files).isEmpty()) << all.toStdString();
    }
  });
  std::printf("%s\n", qPrintable(PeakLine()));
  std::fflush(stdout);
}

// Each file in a child of its own: it must finish within the deadline (a
// hang fails here) and stay within its memory.
TEST_P(HostileProjects, OpenPaintDesignVerifyExportWithinLimits) {
  const THostileCase& c = GetParam();
#ifdef __SANITIZE_ADDRESS__
  constexpr int kDeadlineMs = 600000;  // the sanitizer slows every step many times over
#else
  constexpr int kDeadlineMs = 110000;
#endif
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kCaseVariable), QString::fromLatin1(c.Name));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=HostileProjectChild.OpenPaintDesignVerifyExport")});
  ASSERT_TRUE(child.waitForStarted());
  const bool finished = child.waitForFinished(kDeadlineMs);
  if (!finished) {
    child.kill();
    child.waitForFinished();
  }
  const QString output = QString::fromUtf8(child.readAll());
  ASSERT_TRUE(finished) << c.Name << " did not finish within " << kDeadlineMs / 1000 << " s\n" << output.toStdString();
  ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
  ASSERT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
  const QRegularExpressionMatch peak = QRegularExpression(QStringLiteral("PEAK_KB (\\d+)")).match(output);
  ASSERT_TRUE(peak.hasMatch()) << output.toStdString();
  const qint64 peakMb = peak.captured(1).toLongLong() / 1024;
  for (const QString& line : output.split(u'\n'))
    if (line.startsWith(QStringLiteral("STEP "))) std::printf("%s: %s\n", c.Name, qPrintable(line));
  std::printf("%s: peak %lld MB\n", c.Name, static_cast<long long>(peakMb));
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(peakMb, c.PeakLimitMb) << c.Name;
#endif
}

INSTANTIATE_TEST_SUITE_P(Files, HostileProjects, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<THostileCase>& AInfo) {
                           QString name = QString::fromLatin1(AInfo.param.Name);
                           return name.remove(u'-').toStdString();
                         });

// An open that lasts longer than a second shows its progress over the window
// and keeps the event loop turning (a timer started before it keeps firing);
// afterwards the overlay is gone and every picture is in place.
TEST(ProjectOpen, ALongOpenShowsItsProgressAndKeepsTheWindowPainting) {
  TestEnv env;
  // Six different pictures of 6000 x 6000 for image objects: decoding them
  // takes seconds on any machine.
  TAlbumProject album;
  album.SetName(QStringLiteral("Demorado"));
  album.SetSpreadCount(1);
  for (int i = 0; i < 6; ++i) {
    const QString picture = env.Path(QStringLiteral("imagem %1.png").arg(i));
    ASSERT_TRUE(WriteTestFile(picture, hostile::FlatPng(6000, 6000, qRgba(20 * i, 100, 200, 255))));
    auto o = std::make_unique<TSpreadObject>();
    o->Kind = sokImage;
    o->FilePath = picture;
    album.Spreads()[0]->Objects().push_back(std::move(o));
  }
  const QString file = env.Path(QStringLiteral("demorado.vyxa"));
  album.SaveToFile(file);

  TFrmMain w;
  w.resize(1400, 900);
  w.show();
  QCoreApplication::processEvents();
  auto* overlay = w.findChild<QWidget*>(QStringLiteral("FSaveProgressPanel"));
  auto* bar = w.findChild<QProgressBar*>(QStringLiteral("FSaveProgressBar"));
  ASSERT_TRUE(overlay && bar);
  int ticks = 0, ticksWithOverlay = 0, highest = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    if (overlay->isVisible()) {
      ++ticksWithOverlay;
      highest = std::max(highest, bar->value());
    }
  });
  timer.start(20);
  ModalDriver modals;
  modals.ChooseFile(file);
  w.OpenProjectClick();
  timer.stop();
  ASSERT_TRUE(modals.Done());
  ASSERT_NE(w.Project(), nullptr);
  EXPECT_EQ(w.Session().Proxies().SpreadObjects().ImageCount(), 6);
  EXPECT_GE(ticksWithOverlay, 10) << ticks << " ticks in all";
  EXPECT_GE(highest, 60);
  EXPECT_FALSE(overlay->isVisible());
}
