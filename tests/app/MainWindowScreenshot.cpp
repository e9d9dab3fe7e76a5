// Renders the main window to PNGs for review (run under a real display
// server, e.g. xvfb-run): main_window_screenshot start.png [workspace.png]
// It works in a temporary per-user folder with a few recent projects; the
// second picture shows the first of them opened.
#include <QApplication>
#include <QScreen>
#include <QTimer>

#include "app/UMain.h"
#include "platform/DataDir.h"
#include "support/ReviewToolEnv.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const TReviewToolEnv env;
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("start-screen.png");
  QStringList names{QStringLiteral("Casamento Ana e João"), QStringLiteral("Formatura 2026"),
                    QStringLiteral("Ensaio gestante")};
  {
    TFrmMain seed;
    for (const QString& name : names) {
      TAlbumProject project;
      project.SetName(name);
      project.SetSpreadCount(4);
      const QString file = env.Path() + u'/' + name + QStringLiteral(".vyxa");
      project.SaveToFile(file);
      seed.AddRecentProject(file);
    }
  }
  TFrmMain w;
  w.showMaximized();
  const QString workspaceOut = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTimer::singleShot(800, &w, [&] {
    bool ok = w.grab().save(out);
    if (!workspaceOut.isEmpty()) {
      auto project = TAlbumProject::LoadFromFile(w.RecentProjects().value(0));
      project->Spreads()[0]->Slots().push_back(std::make_unique<TPhotoSlot>());
      w.SetProject(std::move(project));
      QTimer::singleShot(500, &w, [&, ok] { app.exit(ok && w.grab().save(workspaceOut) ? 0 : 1); });
      return;
    }
    app.exit(ok ? 0 : 1);
  });
  return app.exec();
}
