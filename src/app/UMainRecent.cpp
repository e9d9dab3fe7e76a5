// Recent projects: the list of the last ten project files (recent.ini in the
// per-user folder), the "Projetos recentes" submenu and the start-screen cards.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include "app/UMain.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXBuildKit.h"
#include "platform/DataDir.h"
#include "platform/IniFile.h"
#include "platform/PascalText.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"

namespace {

constexpr int kMaxRecentProjects = 10;
const QString kRecentSection = QStringLiteral("Recent");

// Paths compare as the platform does (case-sensitively here): "a.vyxa" and
// "A.vyxa" are two projects.
int IndexOfPath(const QStringList& AList, const QString& APath) {
  for (int i = 0; i < AList.size(); ++i)
    if (SamePath(AList[i], APath)) return i;
  return -1;
}

}  // namespace

QString TFrmMain::RecentProjectsFile() { return VYXDataDir() + QStringLiteral("recent.ini"); }

QString TFrmMain::RecentCoverThumbnailFile(const QString& AProjectFile) {
  return PageThumbnailFolder(AProjectFile) + QStringLiteral("/Lamina_0000.png");
}

void TFrmMain::LoadRecentProjects() {
  FRecentProjects.clear();
  if (!QFileInfo::exists(RecentProjectsFile())) return;
  TMemIniFile ini;
  if (!ini.Open(RecentProjectsFile())) return;
  // Only keys that exist are visited: a damaged count cannot make this loop long.
  const int count = ini.ReadInteger(kRecentSection, QStringLiteral("Count"), 0);
  for (int i : NumberedKeys(ini, kRecentSection, QStringLiteral("File"), QString(), 1, count)) {
    const QString path = ini.ReadString(kRecentSection, QStringLiteral("File%1").arg(i), QString());
    if (!path.isEmpty() && IndexOfPath(FRecentProjects, path) < 0) FRecentProjects.append(path);
  }
}

void TFrmMain::SaveRecentProjects() {
  TMemIniFile ini;
  QString error;
  if (!ini.Open(RecentProjectsFile(), &error)) ini.SetFileName(RecentProjectsFile());
  ini.EraseSection(kRecentSection);
  ini.WriteInteger(kRecentSection, QStringLiteral("Count"), int(FRecentProjects.size()));
  for (int i = 0; i < FRecentProjects.size(); ++i)
    ini.WriteString(kRecentSection, QStringLiteral("File%1").arg(i), FRecentProjects[i]);
  // A file that cannot be written loses the change on disk only.
  if (!ini.UpdateFile(&error)) DiagnosticLog(QStringLiteral("Lista de recentes não gravada: ") + error);
}

void TFrmMain::AddRecentProject(const QString& AFileName) {
  if (AFileName.isEmpty()) return;
  const QString full = QFileInfo(AFileName).absoluteFilePath();
  const int index = IndexOfPath(FRecentProjects, full);
  if (index >= 0) FRecentProjects.removeAt(index);
  FRecentProjects.prepend(full);
  while (FRecentProjects.size() > kMaxRecentProjects) FRecentProjects.removeLast();
  SaveRecentProjects();
  BuildRecentProjects();
}

void TFrmMain::BuildRecentProjects() {
  FRecentMenu->clear();
  FreeChildrenLater(FRecentScroll->widget());
  if (FRecentProjects.isEmpty()) {
    FRecentMenu->addAction(QStringLiteral("(nenhum projeto recente)"))->setEnabled(false);
    FRecentHost->setVisible(false);
    return;
  }
  FRecentHost->setVisible(true);

  auto onClick = [this](QWidget& part) {
    const QString path = part.toolTip();
    Guarded([this, path] { OpenRecentProject(path); });
  };
  auto onContext = [this](QWidget& part, const QPoint& at) {
    FRecentContextPath = part.toolTip();
    FRecentPopup->SetPopupComponent(&part);
    FRecentPopup->PopUp(at.x(), at.y());
  };
  QWidget* content = FRecentScroll->widget();
  for (int i = 0; i < FRecentProjects.size(); ++i) {
    const QString path = FRecentProjects[i];
    const QFileInfo info(path);
    QAction* item = FRecentMenu->addAction(info.fileName());
    item->setToolTip(path);
    connect(item, &QAction::triggered, this, [this, path] { Guarded([this, path] { OpenRecentProject(path); }); });

    QWidget* card = MakePanel(content, 0x333333);
    card->setGeometry(8 + 200 * i, 8, 190, 138);
    QLabel* cover = VYXMakeLabel(card, QStringLiteral("CAPA"), Silver, QRect(8, 7, 174, 87));
    cover->setAlignment(Qt::AlignCenter);
    cover->setAutoFillBackground(true);
    QPalette pal = cover->palette();
    pal.setColor(QPalette::Window, ToQColor(0x555555));
    cover->setPalette(pal);
    std::vector<QWidget*> parts{card, cover};
    const QString thumbFile = RecentCoverThumbnailFile(path);
    QImage thumb;
    if (QFileInfo::exists(thumbFile) && thumb.load(thumbFile)) {
      auto* image = new QLabel(cover);
      image->setGeometry(0, 0, 174, 87);
      image->setPixmap(QPixmap::fromImage(thumb.scaled(174, 87, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
      parts.push_back(image);
    }
    QLabel* name = VYXMakeLabel(card, info.completeBaseName(), 0xFFFFFF, QRect(8, 98, 174, 18),
                                {false, false, Qt::AlignCenter, true});
    SetFontSize(name, 9);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    QLabel* date = VYXMakeLabel(
        card,
        modified.isValid() ? QStringLiteral("Alterado em ") + modified.toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                           : QStringLiteral("Data indisponível"),
        0x909090, QRect(8, 117, 174, 16));
    date->setAlignment(Qt::AlignCenter);
    SetFontSize(date, 7);
    parts.push_back(name);
    parts.push_back(date);
    for (QWidget* part : parts) {
      part->setToolTip(path);
      new TCardMouse(part, onClick, onContext);
    }
    card->show();
  }
  FRecentScroll->horizontalScrollBar()->setValue(0);
  UpdateRecentScrollBar();
}

void TFrmMain::UpdateRecentScrollBar() {
  const int width = 200 * int(FRecentProjects.size()) + 8;
  SetScrollContentWidth(FRecentScroll, width);
  // Also before the row is first shown, when its own bar has no range yet.
  SyncScrollBar(FRecentHScroll, width, FRecentScroll->width(), FRecentScroll->horizontalScrollBar()->value());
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
  const int index = IndexOfPath(FRecentProjects, APath);
  if (index >= 0) {
    FRecentProjects.removeAt(index);
    SaveRecentProjects();
    BuildRecentProjects();
  }
  FRecentContextPath.clear();
}
