// Editing half of the main window: the canvas's mouse events. The decision
// tree and the geometry are TCanvasGestures; the window supplies its guards,
// refreshes its views, shows the hints and the slot menu and starts the
// guided drag.
#include <QDrag>
#include <QMimeData>
#include <QScrollArea>
#include <QTimer>
#include <exception>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "canvas/USlotMagnetism.h"
#include "panels/UObjectPanel.h"
#include "panels/USlotInspector.h"
#include "platform/MenuItems.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControlsCombo.h"
#include "ui/UVYXControlsHint.h"

namespace {

// Scans only the menu's top-level items, not their sub-menus, and returns the first one whose
// caption matches exactly; null when no caption matches.
TMenuItem* ItemByCaption(TMenuItem& AMenu, const QString& ACaption) {
  for (int i = 0; i < AMenu.Count(); ++i)
    if (AMenu.Items(i)->Caption() == ACaption) return AMenu.Items(i);
  return nullptr;
}

// An item keeps its own disabled state while its command is not part of the
// program (no handler on it or on any of its sub-items).
bool HasCommand(const TMenuItem& AItem) {
  if (AItem.OnClick) return true;
  // Depth-first over the sub-items, returning true at the first handler found, so a sub-menu with
  // one wired leaf counts as a command.
  for (int i = 0; i < AItem.Count(); ++i)
    if (HasCommand(*AItem.Items(i))) return true;
  return false;
}

// A caption with no matching item is skipped without notice. An item is enabled only when both
// AEnabled and HasCommand hold: AEnabled true on an item with no handler anywhere below it still
// leaves it disabled.
void ShowItem(TMenuItem& AMenu, const char* ACaption, bool AVisible, bool AEnabled) {
  if (TMenuItem* item = ItemByCaption(AMenu, QString::fromUtf8(ACaption))) {
    item->SetVisible(AVisible);
    item->SetEnabled(AEnabled && HasCommand(*item));
  }
}

}  // namespace

// Each handler captures W by reference, so the window must outlive the canvas. Double click goes
// through W.Guarded, while press, move and release catch their own exceptions in the methods they
// call.
void TMainWindowBuilder::BuildCanvasGestures(TFrmMain& W) {
  W.FCanvas->OnMouseDown = [&W](TSpreadCanvas&, Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers m,
                                QPoint p) { W.CanvasMouseDown(b, held, m, p); };
  W.FCanvas->OnMouseMove = [&W](TSpreadCanvas&, Qt::MouseButton, Qt::MouseButtons held, Qt::KeyboardModifiers m,
                                QPoint p) { W.CanvasMouseMove(held, m, p); };
  W.FCanvas->OnMouseUp = [&W](TSpreadCanvas&, Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers m,
                              QPoint p) { W.CanvasMouseUp(b, held, m, p); };
  W.FCanvas->OnDblClick = [&W](TSpreadCanvas&, QPoint p) { W.Guarded([&W, p] { W.CanvasDblClick(p); }); };
  W.FCanvas->OnMouseWheel = [&W](TSpreadCanvas&, const QWheelEvent& e, bool& handled) {
    W.CanvasMouseWheel(e, handled);
  };
  // The hint shown by ShowSlotHint stays up until this timer fires or the next mouse press hides
  // it.
  QObject::connect(W.FSlotHintTimer, &QTimer::timeout, &W, [] { VYXHideHint(); });
}

// A new gesture object is built for every mouse event, so the page rect, photo-edit mode and
// editability are read fresh each time. Anything a drag must carry from press to release has to
// live in the session state or undo history the pointers reach.
TCanvasGestures TFrmMain::CanvasGestures() {
  TCanvasGestures g;
  g.Project = FSession.Project();
  g.State = &FSession.Edit();
  g.Undo = &FSession.Undo();
  g.Page = CanvasPageRect();
  g.PhotoEditMode = PhotoEditMode();
  g.GuidedMode = FSession.Edit().GuidedMode;
  g.Editable = FSession.CanEditSpread(FSession.Edit().CurrentSpread);
  g.Magnet = MakeSlotMagnet(FSession.Project(), &FSession.Edit(), g.Page);
  g.EdgeSnap = MakeEdgeSnap(FSession.Project(), &FSession.Edit(), g.Page);
  TCanvasGestureHost& h = g.Host;
  h.Repaint = [this] { FCanvas->update(); };
  h.RefreshInspector = [this] { UpdateSelectedSlotProperties(); };
  h.RefreshGeometryFields = [this] { UpdateGeometryFields(); };
  h.ClearSelectedPhoto = [this] { ClearSelectedPhoto(); };
  h.DropThumbnail = [this](int ASpread) { InvalidatePageThumbnail(ASpread); };
  h.RebuildThumbnail = [this](int ASpread) { RebuildGestureThumbnail(ASpread); };
  // Runs once when a frame gesture ends: template match first, then every page preview, then a
  // canvas repaint.
  h.SlotGestureFinished = [this] {
    RefreshTemplateMatch(false);
    RefreshPagePreviews();
    FCanvas->update();
  };
  // Reads the cached cursor that SetCanvasCursor keeps in step with the widget.
  h.Cursor = [this] { return FCanvasCursor; };
  h.SetCursor = [this](TCursor ACursor) { SetCanvasCursor(ACursor); };
  h.ShowSlotMoveHint = [this](int ASlot) {
    ShowSlotHint(ASlot, 90, QStringLiteral("Duplo clique para ativar mover e zoom da foto"));
  };
  h.ShowGuidedMoveHint = [this](int ASlot) {
    ShowSlotHint(ASlot, 110, QStringLiteral("Arraste para outra lâmina para mover esta foto."));
  };
  h.StartGuidedDrag = [this] { CanvasStartGuidedDrag(); };
  h.OpenSlotMenu = [this](int AHit, QPoint APt) { PopupSlotMenu(AHit, APt); };
  h.ObjectAt = [this](QPoint APt) { return FSession.TopmostObjectAt(CanvasPageRect(), APt.x(), APt.y()); };
  h.ObjectSelected = [this](int AObject) { SelectGradient(AObject); };
  h.ObjectMoved = [this] { UpdateGradientPanel(); };
  h.BeginObjectEdit = [this] { FSession.BeginObjectsEdit(); };
  // The commit comes before the refresh, so the views repaint from the committed objects of the
  // current spread.
  h.CommitObjectEdit = [this] {
    FSession.CommitObjectsEdit();
    ApplyRefresh(TEditRefresh::Objects(FSession.Edit().CurrentSpread));
  };
  h.ObjectDeselected = [this] {
    if (FGradientPanel) FGradientPanel->hide();
  };
  return g;
}

// Any pending slot hint is cancelled first. Mask editing gets the press before the gestures, and a
// press it consumes never reaches them. Exceptions are logged and swallowed, so the event handler
// always returns normally.
void TFrmMain::CanvasMouseDown(Qt::MouseButton AButton, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods,
                               QPoint APt) {
  if (!FSession.Project()) return;
  try {
    if (FSlotHintTimer) FSlotHintTimer->stop();
    VYXHideHint();
    if (MaskCanvasPress(AButton, APt)) return;
    CanvasGestures().Press({APt, AButton, AButtons, AMods});
  } catch (const std::exception& e) {
    DiagnosticLog(QStringLiteral("CanvasMouseDown erro: ") + QString::fromUtf8(e.what()));
  }
}

void TFrmMain::CanvasMouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods, QPoint APt) {
  if (!FSession.Project()) return;
  try {
    if (MaskCanvasMove(AButtons, APt)) return;
    // A move changes no button, so NoButton is passed and only the held buttons are reported.
    CanvasGestures().Move({APt, Qt::NoButton, AButtons, AMods});
  } catch (const std::exception& e) {
    DiagnosticLog(QStringLiteral("CanvasMouseMove erro: ") + QString::fromUtf8(e.what()));
  }
}

void TFrmMain::CanvasMouseUp(Qt::MouseButton AButton, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods,
                             QPoint APt) {
  if (!FSession.Project()) return;
  try {
    // Mask editing is given the release first, matching the order used on press and move.
    if (MaskCanvasRelease()) return;
    CanvasGestures().Release({APt, AButton, AButtons, AMods});
  } catch (const std::exception& e) {
    DiagnosticLog(QStringLiteral("CanvasMouseUp erro: ") + QString::fromUtf8(e.what()));
  }
}

// Caches the cursor as well as setting it, because the gesture host reads it back through
// h.Cursor.
void TFrmMain::SetCanvasCursor(TCursor ACursor) {
  FCanvasCursor = ACursor;
  FCanvas->setCursor(ScreenCursor(ACursor));
}

void TFrmMain::PopupSlotMenu(int AHit, QPoint APt) {
  const bool editable = FSession.CanEditSpread(FSession.Edit().CurrentSpread);
  // Only the click's x coordinate is passed on, together with the hit frame index.
  const TSlotMenuState m = ComputeSlotMenuState(FSession.Project(), FSession.Edit().CurrentSpread, AHit, APt.x(),
                                                CanvasPageRect(), editable, FSession.Edit().GuidedMode);
  // The inspector's background scope item is set before the menu opens.
  if (FSlotInspector) FSlotInspector->SetBackgroundScopeItem(m.BackgroundScope);
  TMenuItem& items = FSlotPopup->Items();
  ShowItem(items, "Preencher página esquerda", m.FillItemsVisible, m.FillEnabled);
  ShowItem(items, "Preencher página direita", m.FillItemsVisible, m.FillEnabled);
  ShowItem(items, "Limpar foto do quadro", m.SlotItemsVisible, m.ClearEnabled);
  ShowItem(items, "Trocar posição", m.SlotItemsVisible, m.SwapEnabled);
  ShowItem(items, "Editar foto...", m.SlotItemsVisible, m.EditEnabled);
  ShowItem(items, "Definir foto como fundo", m.SlotItemsVisible, m.ToBackgroundEnabled);
  ShowItem(items, "Ver foto no tamanho real", m.SlotItemsVisible, m.ViewRealEnabled);
  // The two background items stay visible whatever was hit; only their enabled state changes.
  ShowItem(items, "Remover cor de fundo", true, m.RemoveColorEnabled);
  ShowItem(items, "Remover imagem de fundo", true, m.RemoveImageEnabled);
  FSlotPopup->SetPopupComponent(FCanvas);
  // The canvas-local point is mapped to screen coordinates for the popup.
  const QPoint at = FCanvas->mapToGlobal(APt);
  FSlotPopup->PopUp(at.x(), at.y());
}

void TFrmMain::ShowSlotHint(int ASlot, int AShiftX, const QString& AText) {
  // Nothing is shown when there is no current spread or ASlot is out of range.
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  const auto& frames = FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)]->Slots();
  if (ASlot < 0 || ASlot >= int(frames.size())) return;
  const TCanvasRect r = SlotCanvasRect(CanvasPageRect(), *frames[size_t(ASlot)]);
  // The hint's x is the frame's centre shifted left by AShiftX, and its y is 10 pixels below the
  // frame's bottom. Example: Left 100, Right 300 and shift 90 give x = 110.
  VYXShowHint(FCanvas->mapToGlobal(QPoint((r.Left + r.Right) / 2 - AShiftX, r.Bottom + 10)), AText);
  // Stopping before starting restarts the countdown, so a repeated hint gets the full interval.
  FSlotHintTimer->stop();
  FSlotHintTimer->start();
}

void TFrmMain::CanvasStartGuidedDrag() {
  const TSlotDragOrigin& arm = FSession.Edit().SlotDragArm;
  // The drag starts only when a photo is armed.
  if (arm.PhotoIndex < 0) return;
  DiagnosticLog(QStringLiteral("[G3] slot-drag início | origem lâmina %1, slot %2, foto %3")
                    .arg(arm.SpreadIndex)
                    .arg(arm.SlotIndex)
                    .arg(arm.PhotoIndex));
  // The drop targets (the pages strip's spread cards) read the origin back.
  auto* mime = new QMimeData;
  mime->setData(GuidedSlotMimeType, EncodeSlotDragOrigin(FSession.Edit().SlotDragArm));
  auto* drag = new QDrag(FCanvas);
  drag->setMimeData(mime);
  // exec blocks until the drop or a cancel, and CanvasEndDrag then runs in either case.
  drag->exec(Qt::MoveAction);
  CanvasEndDrag();
}

// The guided frame drag ended, dropped or not: the frame is no longer armed.
void TFrmMain::CanvasEndDrag() {
  // Both the flag and the origin are cleared, so a later drag cannot read a stale origin.
  FSession.Edit().SlotDragArmed = false;
  FSession.Edit().SlotDragArm = {};
}

// Drops and rebuilds the spread's page thumbnail after a gesture.
void TFrmMain::RebuildGestureThumbnail(int ASpreadIndex) {
  // No thumbnail is built here. The spread's cached thumbnail is dropped, then every page preview
  // is refreshed, not only this spread's.
  InvalidatePageThumbnail(ASpreadIndex);
  RefreshPagePreviews();
}
