// Renders the right panel to PNGs for review (run under a display server or
// offscreen): right_panel_screenshot OUTDIR
// Writes the window with a project open on each tab (tab0..2.png), the whole
// inspector (inspector.png) and the object panel with the block of each
// object kind (object-gradient/image/text.png).
#include <QApplication>
#include <QDir>

#include "app/UMain.h"
#include "panels/UObjectPanel.h"
#include "panels/USlotInspector.h"
#include "support/ReviewToolEnv.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const TReviewToolEnv env;
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  bool ok = true;
  {
    TFrmMain w;
    auto project = std::make_unique<TAlbumProject>();
    project->SetName(QStringLiteral("Casamento Ana e João"));
    project->SetSpreadCount(4);
    w.SetProject(std::move(project));
    w.resize(1400, 850);
    w.show();
    for (int tab : {0, 1, 2}) {
      w.SetRightTab(tab);
      QApplication::processEvents();
      ok &= w.grab().save(out.filePath(QStringLiteral("tab%1.png").arg(tab)));
    }
  }
  TSlotInspector inspector;
  inspector.show();
  QApplication::processEvents();
  ok &= inspector.grab().save(out.filePath(QStringLiteral("inspector.png")));
  TObjectPanel& panel = *inspector.ObjectPanel();
  const std::pair<TSpreadObjectKind, const char*> kinds[] = {
      {sokGradient, "gradient"}, {sokImage, "image"}, {sokText, "text"}};
  for (const auto& [kind, name] : kinds) {
    for (const auto& [other, unused] : kinds)
      for (QWidget* control : panel.KindControls(other)) control->setVisible(other == kind);
    panel.show();
    panel.raise();
    QApplication::processEvents();
    ok &= panel.grab().save(out.filePath(QStringLiteral("object-%1.png").arg(QString::fromLatin1(name))));
  }
  return ok ? 0 : 1;
}
