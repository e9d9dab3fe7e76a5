#include "app/UMain.h"
#include "app/UMainBuilder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "app/UFaceAnalysisProgress.h"
#include "layout/UFaceObserver.h"
#include "ui/UVYXDialogs.h"
#include "model/UProjectFile.h"
#include "panels/UPagesStrip.h"
#include "panels/UStartScreen.h"
#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "ui/UHandCursors.h"
#include "ui/UVYXScreenFit.h"

TFrmMain* FrmMain = nullptr;

bool IntArrayHas(const TIntArray& A, int V) {
  for (int x : A)
    if (x == V) return true;
  return false;
}

namespace {

// The kinds of file the program writes into its per-user folder.
bool IsOwnDataFile(const QString& name) {
  static const QStringList kOwnSuffixes{QStringLiteral(".ini"), QStringLiteral(".json"), QStringLiteral(".jsonl"),
                                        QStringLiteral(".txt"), QStringLiteral(".templates-legacy-migrated")};
  return std::any_of(kOwnSuffixes.begin(), kOwnSuffixes.end(),
                     [&](const QString& suffix) { return name.endsWith(suffix); });
}

// Partial copies that saves interrupted in earlier runs left beside the
// per-user files and the recent projects.
void RemoveLeftoverPartialCopies(const QStringList& recentProjects) {
  RemoveStalePartialCopiesIn(VYXDataDir(), IsOwnDataFile, true);
  for (const QString& project : recentProjects) RemoveStalePartialCopies(project);
}

}  // namespace

int ComparePhotoDates(const QStringList& List, int Index1, int Index2) {
  return ChronologyCompare(List.at(Index1), List.at(Index2));
}

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(KelvoraCaption);
  resize(1400, 850);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(Dark));
  setPalette(pal);
  setAutoFillBackground(true);
  setFont(QFont(QStringLiteral("Segoe UI"), 9));
  // Centred on the work area and fitted into it, title bar in view, for when
  // it is restored; then maximised.
  VYXOpenMaximised(*this);

  LoadAppCursors(QCoreApplication::applicationDirPath());

  TMainWindowBuilder::BuildInterface(*this);

  // Log flushes wait while the canvas paints.
  FLog = new TDiagnosticLog(this, [this] { return !FSession.Edit().InCanvasPaint; });

  const QString base = VYXDataDir();
  QString seedProblem;
  SeedNativeTemplates(base, QCoreApplication::applicationDirPath(), &seedProblem);
  if (!seedProblem.isEmpty()) DiagnosticLog(seedProblem);
  FSession.Templates().MigrateLegacyUserTemplates(base);
  FSession.Templates().LoadFromFolder(base);
  BuildTemplates();
  LoadLearnPrefsSetting();

  FRecent.Load();
  BuildRecentProjects();
  RemoveLeftoverPartialCopies(FRecent.Paths());

  // The background decoder hands its results to this window; it decodes on
  // every core, and once it has nothing left the photo column's thumbnails
  // may load.
  FSession.SetProxyWorker(NewProxyWorker(std::max(1, QThread::idealThreadCount())));

  FrmMain = this;
  // Resizes from here on lay out the window (construction's own do not).
  FResizeReady = true;
  FStart->LayoutParts();
  TMainWindowBuilder::InstallKeyPreview(*this);
}

TFrmMain::~TFrmMain() {
  FDestroying = true;
  delete FKeyFilter;  // no key reaches a window being taken apart
  // Timers first (the log is not flushed a last time), then the controls,
  // then the caches and the project (members).
  if (FRightParts.ScrollTimer) FRightParts.ScrollTimer->stop();
  FLog->Stop();
  // The progress window, then the face observer (its thread is joined).
  FFaces.Stop();
  // The decoder before the caches it fills: stop, wake, join.
  FSession.SetProxyWorker(nullptr);
  if (FSession.Project()) FSession.Project()->SetOnModifiedChanged(nullptr);
  delete takeCentralWidget();
  if (FrmMain == this) FrmMain = nullptr;
}

bool TFrmMain::FormCloseQuery() {
  // Nothing is asked while a save runs: the window just stays.
  if (Busy()) return false;
  return ConfirmProjectChanges();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  bool canClose = false;
  Guarded([&] { canClose = FormCloseQuery(); });
  if (canClose)
    event->accept();
  else
    event->ignore();
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (FResizeReady && !FDestroying) FormResized();
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && FResizeReady && !FDestroying) FormResized();
  // A new status text asks its parent for a layout.
  const bool relayout = event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show;
  if (watched == FHosts.Bottom && relayout && !FDestroying && FPagesStrip) FPagesStrip->LayoutStatusLine();
  return QMainWindow::eventFilter(watched, event);
}

// Runs a command; an error it raises is shown as "Erro" with its message.
void TFrmMain::Guarded(const std::function<void()>& ACommand) {
  try {
    ACommand();
  } catch (const EProjectFile& e) {
    ShowError(e.Message());
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowError(QStringLiteral("Erro inesperado."));
  }
}

void ShowError(const QString& AMessage) { VYXError(AMessage, QStringLiteral("Erro")); }

void ProcessPendingMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
