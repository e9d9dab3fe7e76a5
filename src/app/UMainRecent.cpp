// Recent projects: the list (model/URecentProjects), the "Projetos recentes"
// submenu and the start screen that shows them as cards.
#include <QAction>
#include <QBoxLayout>
#include <QFileInfo>
#include <QMenu>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "canvas/UPageThumbnails.h"
#include "panels/UStartScreen.h"
#include "ui/UVYXDialogs.h"

void TMainWindowBuilder::BuildStartScreen(TFrmMain& W) {
  W.FStart = new TStartScreen(W.FHosts.Client);
  W.FHosts.Client->layout()->addWidget(W.FStart);
  W.FStart->OnNew = [&W] { W.Guarded([&W] { W.NewProjectClick(); }); };
  W.FStart->OnOpen = [&W] { W.Guarded([&W] { W.OpenProjectClick(); }); };
  W.FStart->OnOpenRecent = [&W](const QString& path) { W.Guarded([&W, path] { W.OpenRecentProject(path); }); };
  W.FStart->OnRemoveRecent = [&W](const QString& path) { W.Guarded([&W, path] { W.RemoveRecentProject(path); }); };
}

void TFrmMain::SaveRecentProjects() {
  QString error;
  // A file that cannot be written loses the change on disk only.
  if (!FRecent.Save(&error)) DiagnosticLog(QStringLiteral("Lista de recentes não gravada: ") + error);
}

void TFrmMain::AddRecentProject(const QString& AFileName) {
  if (!FRecent.Add(AFileName)) return;
  SaveRecentProjects();
  BuildRecentProjects();
}

void TFrmMain::BuildRecentProjects() {
  FMenu.Recent->clear();
  if (FRecent.Paths().isEmpty()) FMenu.Recent->addAction(QStringLiteral("(nenhum projeto recente)"))->setEnabled(false);
  std::vector<TRecentCardView> cards;
  for (const QString& path : FRecent.Paths()) {
    QAction* item = FMenu.Recent->addAction(QFileInfo(path).fileName());
    item->setToolTip(path);
    connect(item, &QAction::triggered, this, [this, path] { Guarded([this, path] { OpenRecentProject(path); }); });
    cards.push_back({path, PageThumbnailFile(path, 0)});
  }
  FStart->Refresh(cards);
}

void TFrmMain::OpenRecentProject(const QString& APath) {
  if (!QFileInfo::exists(APath)) {
    // The entry stays listed: it may come back (a drive plugged in again).
    VYXWarning(QStringLiteral("O projeto não foi encontrado:\r\n") + APath, QStringLiteral("Aviso"));
    return;
  }
  if (Busy() || !ConfirmProjectChanges()) return;
  OpenProjectFile(APath);
}

void TFrmMain::RemoveRecentProject(const QString& APath) {
  if (!FRecent.Remove(APath)) return;
  SaveRecentProjects();
  BuildRecentProjects();
}
