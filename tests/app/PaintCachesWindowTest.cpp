// The pictures the window keeps between paints (the canvas frames' reduced
// pictures, the pages strip's previews): every command that changes what a
// spread shows changes the pixels shown on the canvas and on its card.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <functional>

#include "ProjectTestKit.h"
#include "panels/UPagesStrip.h"
#include "panels/USlotInspector.h"
#include "support/SpreadFrames.h"
#include "support/TestImages.h"
#include "ui/UVYXPanels.h"

struct TFrmMainTestAccess {
  static TSpreadEditState& Edit(TFrmMain& w) { return w.FSession.Edit(); }
};

namespace {

// Three spreads: two frames on the first, one on each other, every photo
// decoded; the first frame selected. With AUndecoded the first spread has a
// third frame whose photo never decodes: its card shows a live preview, as no
// thumbnail can be built.
struct TAlbum {
  TestEnv env;
  TFrmMain w;
  explicit TAlbum(bool AUndecoded) {
    w.resize(1400, 900);
    w.show();
    QCoreApplication::processEvents();
    auto p = NewProject(QStringLiteral("Quadros"), 3);
    for (int k = 0; k < 5; ++k) p->PhotoFiles() << env.Path(QStringLiteral("foto%1.png").arg(k));
    std::vector<std::pair<int, int>> frames = {{0, 0}, {0, 1}, {1, 2}, {2, 3}};
    if (AUndecoded) frames.push_back({0, 4});
    for (const auto& [spread, photo] : frames)
      AddFrame(*p->Spreads()[size_t(spread)], 0.05 + 0.3 * (photo % 3), 0.1, 0.25, 0.8, photo);
    w.SetProject(std::move(p));
    for (int k = 0; k < 4; ++k) w.ProxyReady(k, w.Session().Edit().ProjectGeneration, DetailedPattern(600 + 40 * k, 450, k));
    TFrmMainTestAccess::Edit(w).SelectedSlots = {0};
    TFrmMainTestAccess::Edit(w).SelectedSlotIndex = 0;
    w.UpdateSelectedSlotProperties();
    Child(w, "FCanvas")->setFocus();  // as after a click on the spread
    QCoreApplication::processEvents();
  }
  // An arrow key pressed and released, as the system sends it.
  void Nudge() {
    QWidget* target = w.focusWidget() ? w.focusWidget() : &w;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, Qt::Key_Right, Qt::NoModifier);
      QApplication::sendEvent(target, &e);
    }
  }
  QImage Canvas() { return Child(w, "FCanvas")->grab().toImage(); }
  QImage Card(int AIndex) {
    QWidget* preview = w.PagesStrip()->Card(AIndex)->findChild<TVYXPaintBox*>();
    w.PagesStrip()->BuildPendingPreviews();
    return preview->grab().toImage();
  }
};

// Runs each command on the first spread's first frame, then moves that
// spread to the end: the canvas and the first card show every change.
void EditsShow(bool AUndecoded) {
  TAlbum a(AUndecoded);
  const QString file = a.w.Project()->PhotoFiles()[0];
  EXPECT_EQ(a.w.Session().PageThumbnails().Thumbnail(0).isNull(), AUndecoded);
  const struct {
    const char* Name;
    std::function<void()> Command;
    bool CanvasChanges;
  } commands[] = {
      {"a flip", [&] { a.w.SlotFlipClick(true, false); }, true},
      {"its undo", [&] { a.w.DoUndo(); }, true},
      {"an arrow key", [&] { a.Nudge(); }, true},
      {"a quarter turn", [&] { a.w.RotateSlotPhotoRightClick(); }, true},
      {"an adjustment",
       [&] {
         TPhotoAdjustment adj;
         adj.Exposure = 1;
         a.w.Project()->SetPhotoAdjustment(file, &adj);
         a.w.InvalidatePhotoCaches(0, file);
       },
       true},
      // The moved spread stays the one shown; its card's place shows another.
      {"a reorder", [&] { a.w.CompletePageReorder(0, 2); }, false},
  };
  QImage canvas = a.Canvas(), card = a.Card(0), moved;
  for (const auto& c : commands) {
    SCOPED_TRACE(c.Name);
    moved = card;
    c.Command();
    QCoreApplication::processEvents();
    const QImage canvasNow = a.Canvas(), cardNow = a.Card(0);
    if (c.CanvasChanges) {
      EXPECT_NE(canvasNow, canvas);
    }
    EXPECT_NE(cardNow, card);
    canvas = canvasNow;
    card = cardNow;
  }
  // The moved spread's card shows it at its new place.
  EXPECT_EQ(a.Card(2), moved);
}

}  // namespace

TEST(PaintCachesWindow, EveryEditShowsOnTheCanvasAndOnItsCard) {
  for (const bool undecoded : {false, true}) {
    SCOPED_TRACE(undecoded ? "live preview" : "thumbnail");
    EditsShow(undecoded);
  }
}
