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
    // Frames and objects for the objects tab: a text between two frames, a gradient on top.
    TAlbumSpread& first = *project->Spreads()[0];
    for (int i = 0; i < 3; ++i) first.Slots().push_back(std::make_unique<TPhotoSlot>());
    for (const auto& [kind, z] : {std::pair{sokText, 0.5}, std::pair{sokGradient, 4.0}}) {
      first.Objects().push_back(std::make_unique<TSpreadObject>());
      first.Objects().back()->Kind = kind;
      first.Objects().back()->ZOrder = z;
    }
    first.Objects()[0]->Text = QStringLiteral("Álbum da família — capítulo um");
    w.SetProject(std::move(project));
    w.Session().RestoreSelectionSnapshot({1}, 1);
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
