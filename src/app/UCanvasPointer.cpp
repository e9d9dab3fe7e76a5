// The canvas's pointer input. The decision tree and the geometry are
// TCanvasGestures; this side supplies the window's guards, refreshes its views,
// shows the hints and the slot menu and starts the guided drag.
#include "app/UCanvasPointer.h"

#include <QDrag>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTimer>
#include <QWheelEvent>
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

// Looks only at AMenu's direct items, not their sub-items, and returns the first whose caption
// matches exactly, or null. ShowItem then leaves the menu as it is for a caption it does not hold,
// so the captions below must match the menu's own text, accents included.
TMenuItem* ItemByCaption(TMenuItem& AMenu, const QString& ACaption) {
  for (int i = 0; i < AMenu.Count(); ++i)
    if (AMenu.Items(i)->Caption() == ACaption) return AMenu.Items(i);
  return nullptr;
}

// An item keeps its own disabled state while its command is not part of the
// program (no handler on it or on any of its sub-items).
bool HasCommand(const TMenuItem& AItem) {
  // A handler on the item itself is enough. Otherwise the search goes depth-first through the
  // sub-items, so a submenu counts as having a command when any item below it has a handler.
  if (AItem.OnClick) return true;
  for (int i = 0; i < AItem.Count(); ++i)
    if (HasCommand(*AItem.Items(i))) return true;
  return false;
}

// Visibility follows AVisible as given, but enabling needs both AEnabled and a command. For
// example, AEnabled true on an item with no handler anywhere below it still leaves that item
// disabled.
void ShowItem(TMenuItem& AMenu, const char* ACaption, bool AVisible, bool AEnabled) {
  if (TMenuItem* item = ItemByCaption(AMenu, QString::fromUtf8(ACaption))) {
    item->SetVisible(AVisible);
    item->SetEnabled(AEnabled && HasCommand(*item));
  }
}

}  // namespace

// The mouse handlers capture the window's pointer object by reference, so they are valid only
// while W lives. The move handler drops the button argument because the pointer uses only the held
// buttons.
void TMainWindowBuilder::BuildCanvasGestures(TFrmMain& W) {
  TCanvasPointer& pointer = W.FPointer;
  W.FCanvas->OnMouseDown = [&pointer](TSpreadCanvas&, Qt::MouseButton b, Qt::MouseButtons held,
                                      Qt::KeyboardModifiers m, QPoint p) { pointer.MouseDown(b, held, m, p); };
  W.FCanvas->OnMouseMove = [&pointer](TSpreadCanvas&, Qt::MouseButton, Qt::MouseButtons held,
                                      Qt::KeyboardModifiers m, QPoint p) { pointer.MouseMove(held, m, p); };
  W.FCanvas->OnMouseUp = [&pointer](TSpreadCanvas&, Qt::MouseButton b, Qt::MouseButtons held,
                                    Qt::KeyboardModifiers m, QPoint p) { pointer.MouseUp(b, held, m, p); };
  // A double-click skips TCanvasPointer and runs W.CanvasDblClick inside the window's guard.
  W.FCanvas->OnDblClick = [&W](TSpreadCanvas&, QPoint p) { W.Guarded([&W, p] { W.CanvasDblClick(p); }); };
  W.FCanvas->OnMouseWheel = [&pointer](TSpreadCanvas&, const QWheelEvent& e, bool& handled) {
    pointer.Wheel(e, handled);
  };
}

// The timer is a child of the window, which deletes it. It is a single 2600 ms shot whose timeout
// hides the hint; ShowSlotHint restarts it for each hint.
TCanvasPointer::TCanvasPointer(TFrmMain& AWindow) : W(AWindow), FHintTimer(new QTimer(&AWindow)) {
  FHintTimer->setInterval(2600);
  FHintTimer->setSingleShot(true);
  QObject::connect(FHintTimer, &QTimer::timeout, &AWindow, [] { VYXHideHint(); });
}

void TCanvasPointer::HideHint() {
  FHintTimer->stop();
  VYXHideHint();
}

// Built anew for each mouse event, so the page rect, the modes, the editable flag, the magnet and
// the edge snap follow the current state. The host callbacks capture this, so the returned
// gestures must not outlive this object.
TCanvasGestures TCanvasPointer::Gestures() {
  TCanvasGestures g;
  g.Project = W.FSession.Project();
  g.State = &W.FSession.Edit();
  g.Undo = &W.FSession.Undo();
  g.Page = W.CanvasPageRect();
  g.PhotoEditMode = W.PhotoEditMode();
  g.GuidedMode = W.FSession.Edit().GuidedMode;
  g.Editable = W.FSession.CanEditSpread(W.FSession.Edit().CurrentSpread);
  g.Magnet = MakeSlotMagnet(W.FSession.Project(), &W.FSession.Edit(), g.Page);
  g.EdgeSnap = MakeEdgeSnap(W.FSession.Project(), &W.FSession.Edit(), g.Page);
  TCanvasGestureHost& h = g.Host;
  h.Repaint = [this] { W.FCanvas->update(); };
  h.RefreshInspector = [this] { W.UpdateSelectedSlotProperties(); };
  h.RefreshGeometryFields = [this] { W.UpdateGeometryFields(); };
  h.ClearSelectedPhoto = [this] { W.ClearSelectedPhoto(); };
  h.DropThumbnail = [this](int ASpread) { W.InvalidatePageThumbnail(ASpread); };
  h.RebuildThumbnail = [this](int ASpread) { RebuildThumbnail(ASpread); };
  h.SlotGestureFinished = [this] {
    W.RefreshTemplateMatch(false);
    W.RefreshPagePreviews();
    W.FCanvas->update();
  };
  h.Cursor = [this] { return FCursor; };
  h.SetCursor = [this](TCursor ACursor) { SetCursor(ACursor); };
  h.ShowSlotMoveHint = [this](int ASlot) {
    ShowSlotHint(ASlot, 90, QStringLiteral("Duplo clique para ativar mover e zoom da foto"));
  };
  h.ShowGuidedMoveHint = [this](int ASlot) {
    ShowSlotHint(ASlot, 110, QStringLiteral("Arraste para outra lâmina para mover esta foto."));
  };
  h.StartGuidedDrag = [this] { StartGuidedDrag(); };
  h.OpenSlotMenu = [this](int AHit, QPoint APt) { PopupSlotMenu(AHit, APt); };
  h.ObjectAt = [this](QPoint APt) { return W.FSession.TopmostObjectAt(W.CanvasPageRect(), APt.x(), APt.y()); };
  h.ObjectSelected = [this](int AObject) { W.SelectGradient(AObject); };
  h.ObjectMoved = [this] { W.UpdateGradientPanel(); };
  h.BeginObjectEdit = [this] { W.FSession.BeginObjectsEdit(); };
  h.CommitObjectEdit = [this] {
    // A press that only selected the object leaves the project as it was.
    if (W.FSession.CommitObjectsEdit()) W.ApplyRefresh(TEditRefresh::Objects(W.FSession.Edit().CurrentSpread));
  };
  h.ObjectDeselected = [this] {
    if (W.FRightParts.ObjectPanel) W.FRightParts.ObjectPanel->hide();
  };
  return g;
}

void TCanvasPointer::MouseDown(Qt::MouseButton AButton, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods,
                               QPoint APt) {
  // The hint is hidden first, so any press dismisses it. The mask brush then gets the press before
  // the gestures do, and they run only when it declines. Only std::exception is caught and logged.
  if (!W.FSession.Project()) return;
  try {
    HideHint();
    if (MaskPress(AButton, APt)) return;
    Gestures().Press({APt, AButton, AButtons, AMods});
  } catch (const std::exception& e) {
    W.DiagnosticLog(QStringLiteral("CanvasMouseDown erro: ") + QString::fromUtf8(e.what()));
  }
}

void TCanvasPointer::MouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods, QPoint APt) {
  if (!W.FSession.Project()) return;
  try {
    // Mask mode is not checked here. MoveMaskBrush decides whether it takes the move and is told
    // whether the left button is held.
    if (MaskMove(AButtons, APt)) return;
    Gestures().Move({APt, Qt::NoButton, AButtons, AMods});
  } catch (const std::exception& e) {
    W.DiagnosticLog(QStringLiteral("CanvasMouseMove erro: ") + QString::fromUtf8(e.what()));
  }
}

void TCanvasPointer::MouseUp(Qt::MouseButton AButton, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods,
                             QPoint APt) {
  if (!W.FSession.Project()) return;
  try {
    // A release goes to the mask stroke whatever the button, whenever mask editing has a selected
    // object.
    if (MaskRelease()) return;
    Gestures().Release({APt, AButton, AButtons, AMods});
  } catch (const std::exception& e) {
    W.DiagnosticLog(QStringLiteral("CanvasMouseUp erro: ") + QString::fromUtf8(e.what()));
  }
}

// Without mask editing AHandled stays as it came, so the canvas keeps its own wheel behaviour.
void TCanvasPointer::Wheel(const QWheelEvent& AEvent, bool& AHandled) {
  if (!W.FSession.Mask().Editing()) return;
  // Marked handled before counting, so a touchpad step too small to make a notch still does not
  // scroll the canvas.
  AHandled = true;
  // Whole notches only: a touchpad's small steps add up to one.
  const int notches = FMaskWheel.Notches(AEvent);
  if (notches == 0) return;
  W.FSession.Mask().WheelRadius(notches);
  if (W.FRightParts.ObjectPanel) {
    // UpdatingProperties is true only while the panel's radius is set. It goes back to its earlier
    // value afterwards, even if the call throws.
    const QScopedValueRollback<bool> filling(W.FSession.Edit().UpdatingProperties, true);
    W.FRightParts.ObjectPanel->SetMaskBrushRadius(W.FSession.Mask().Brush.RadiusPx);
  }
  if (W.FCanvas) W.FCanvas->update();
}

// Only a left press on a selected object during mask editing starts a stroke. Other buttons fall
// through to the gestures.
bool TCanvasPointer::MaskPress(Qt::MouseButton AButton, QPoint APt) {
  if (!W.FSession.Mask().Editing() || !W.FSession.SelectedObject() || AButton != Qt::LeftButton) return false;
  W.ApplyRefresh(W.FSession.BeginMaskStroke(W.CanvasPageRect(), APt));
  return true;
}

bool TCanvasPointer::MaskMove(Qt::MouseButtons AButtons, QPoint APt) {
  if (!W.FSession.MoveMaskBrush(W.CanvasPageRect(), APt, AButtons & Qt::LeftButton)) return false;
  if (W.FCanvas) W.FCanvas->update();
  return true;
}

bool TCanvasPointer::MaskRelease() {
  if (!W.FSession.Mask().Editing() || !W.FSession.SelectedObject()) return false;
  W.ApplyRefresh(W.FSession.EndMaskStroke());
  return true;
}

// The logical cursor is kept so that the host's Cursor callback can read it back without asking
// the widget.
void TCanvasPointer::SetCursor(TCursor ACursor) {
  FCursor = ACursor;
  W.FCanvas->setCursor(ScreenCursor(ACursor));
}

// The menu state comes from the current spread, the hit frame, the press's x, the page rect,
// whether the spread may be edited and the guided mode. The two background items stay visible in
// every case, and only their enabled state changes.
void TCanvasPointer::PopupSlotMenu(int AHit, QPoint APt) {
  const bool editable = W.FSession.CanEditSpread(W.FSession.Edit().CurrentSpread);
  const TSlotMenuState m = ComputeSlotMenuState(W.FSession.Project(), W.FSession.Edit().CurrentSpread, AHit, APt.x(),
                                                W.CanvasPageRect(), editable, W.FSession.Edit().GuidedMode);
  if (W.FRightParts.Inspector) W.FRightParts.Inspector->SetBackgroundScopeItem(m.BackgroundScope);
  TMenuItem& items = W.FSlotPopup->Items();
  ShowItem(items, "Preencher página esquerda", m.FillItemsVisible, m.FillEnabled);
  ShowItem(items, "Preencher página direita", m.FillItemsVisible, m.FillEnabled);
  ShowItem(items, "Limpar foto do quadro", m.SlotItemsVisible, m.ClearEnabled);
  ShowItem(items, "Trocar posição", m.SlotItemsVisible, m.SwapEnabled);
  ShowItem(items, "Editar foto...", m.SlotItemsVisible, m.EditEnabled);
  ShowItem(items, "Definir foto como fundo", m.SlotItemsVisible, m.ToBackgroundEnabled);
  ShowItem(items, "Ver foto no tamanho real", m.SlotItemsVisible, m.ViewRealEnabled);
  ShowItem(items, "Remover cor de fundo", true, m.RemoveColorEnabled);
  ShowItem(items, "Remover imagem de fundo", true, m.RemoveImageEnabled);
  W.FSlotPopup->SetPopupComponent(W.FCanvas);
  // The press point is in canvas coordinates, so it is mapped to the screen before the popup
  // opens.
  const QPoint at = W.FCanvas->mapToGlobal(APt);
  W.FSlotPopup->PopUp(at.x(), at.y());
}

// Nothing is shown without a current spread or for a frame index out of range.
void TCanvasPointer::ShowSlotHint(int ASlot, int AShiftX, const QString& AText) {
  if (!W.FSession.Edit().HasCurrentSpread(W.FSession.Project())) return;
  const auto& frames = W.FSession.Project()->Spreads()[size_t(W.FSession.Edit().CurrentSpread)]->Slots();
  if (ASlot < 0 || ASlot >= int(frames.size())) return;
  const TCanvasRect r = SlotCanvasRect(W.CanvasPageRect(), *frames[size_t(ASlot)]);
  // The hint is centred under the frame, moved left by AShiftX and placed 10 px below it. For
  // example, Left 100, Right 300, Bottom 400 and shift 90 give the canvas point (110, 410).
  VYXShowHint(W.FCanvas->mapToGlobal(QPoint((r.Left + r.Right) / 2 - AShiftX, r.Bottom + 10)), AText);
  // Stopping and then starting gives each new hint the full interval, even while an earlier hint
  // is still timing.
  FHintTimer->stop();
  FHintTimer->start();
}

// Returns at once when no photo is armed (PhotoIndex below zero).
void TCanvasPointer::StartGuidedDrag() {
  const TSlotDragOrigin& arm = W.FSession.Edit().SlotDragArm;
  if (arm.PhotoIndex < 0) return;
  W.DiagnosticLog(QStringLiteral("[G3] slot-drag início | origem lâmina %1, slot %2, foto %3")
                    .arg(arm.SpreadIndex)
                    .arg(arm.SlotIndex)
                    .arg(arm.PhotoIndex));
  // The drop targets (the pages strip's spread cards) read the origin back.
  auto* mime = new QMimeData;
  mime->setData(GuidedSlotMimeType, EncodeSlotDragOrigin(W.FSession.Edit().SlotDragArm));
  auto* drag = new QDrag(W.FCanvas);
  // The drag takes the mime data. exec runs until the drop or the cancel, so EndDrag always clears
  // the armed frame afterwards.
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
  EndDrag();
}

// The guided frame drag ended, dropped or not: the frame is no longer armed.
void TCanvasPointer::EndDrag() {
  W.FSession.Edit().SlotDragArmed = false;
  W.FSession.Edit().SlotDragArm = {};
}

// Drops and rebuilds the spread's page thumbnail after a gesture.
void TCanvasPointer::RebuildThumbnail(int ASpreadIndex) {
  // The thumbnail is dropped before the previews refresh, so the refresh that follows finds this
  // spread without its old picture.
  W.InvalidatePageThumbnail(ASpreadIndex);
  W.RefreshPagePreviews();
}
