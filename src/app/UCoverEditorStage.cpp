// The cover designer's stage: its paint, the view's zoom and pan controls,
// the wheel, the keys the window sees first and the Space hand mode.
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>
#include <cmath>

#include "cover/UCoverBoard.h"
#include "app/UCoverEditor.h"
#include "cover/UCoverGestures.h"
#include "cover/UCoverGuides.h"
#include "cover/UCoverStage.h"
#include "platform/FlagScope.h"
#include "platform/Rounding.h"
#include "ui/UHandCursors.h"
#include "ui/UVYXControls.h"

namespace {
// True when the focused control takes typed text (an edit field or memo).
bool TakesText(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}
}  // namespace

void TCoverEditorForm::CanvasPaint(QPainter& ACanvas) {
  const TCoverView view = View();
  if (view.Width <= 0 || view.Height <= 0) return;
  if (FStageImage.size() != QSize(view.Width, view.Height))
    FStageImage = QImage(view.Width, view.Height, QImage::Format_ARGB32_Premultiplied);
  TCoverStageSources sources;
  sources.BgProxy = FProxies.Background();
  sources.ResolveProxy = [this](const QString& APath) { return FProxies.Resolve(APath); };
  sources.ResolveLive = [this](const TCoverObject& O, TCoverFxLiveBuffers& ABuffers) {
    return ObjMaskLive(O, ABuffers);
  };
  if (FGuideImgChk && FGuideImgChk->Checked()) sources.GuideImage = FProxies.GuideImage();
  // The texts show the layout of the cover's print.
  sources.PrintDpi = FProject ? FProject->Dpi() : 0;
  // A gesture or the mask brush changes the selected object only.
  const bool oneObject = FMask.Editing() || FMode == imMove || FMode == imResize || FMode == imRotate;
  FStageCache.Paint(FStageImage, *FWorking, view, sources, oneObject ? FSel : -1);
  {
    QPainter p(&FStageImage);
    const TCoverPxRect board = BoardRect();
    const TCoverTemplate& t = FWorking->Template();
    if (FGuideEditMode || (FGuideChk && FGuideChk->Checked())) DrawCoverGuides(p, board, t, FGuideEditMode, FHotGuide);
    if (FGuideEditMode || (FRulerChk && FRulerChk->Checked())) DrawCoverRulers(p, board, t);
    // The mask brush shows its outline instead of the frame.
    if (const TCoverObject* o = SelObj(); o && !(FMask.Editing() && FMask.CursorShown()) && !board.IsEmpty())
      DrawCoverSelection(p, CoverSelectionFrame(ObjRectPx(*o), o->RotationDeg));
    DrawMaskCursor(p);
  }
  ACanvas.drawImage(0, 0, FStageImage);
}

TCoverObject* TCoverEditorForm::SelObj() const { return CoverObjectAt(*FWorking, FSel); }

void TCoverEditorForm::MeasureText(TCoverObject& AObject) { MeasureCoverText(AObject, FWorking->Template()); }

void TCoverEditorForm::SetStageCursor(std::int16_t ACursor) {
  if (FCanvas) FCanvas->setCursor(ScreenCursor(ACursor));
}

// ---- view ----

void TCoverEditorForm::DoResize() {
  // The closing buttons keep to the bar's right edge (LayoutFrame places them).
  ClampPan();
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::GuideChkChange() {
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::ZoomBarChange() {
  if (FSyncing) return;
  FZoom = FZoomBar->Position() / 100.0;
  ClampPan();
  FCanvas->update();
}

void TCoverEditorForm::FitClick() {
  FZoom = 1.0;
  FPanX = FPanY = 0;
  {
    TFlagScope syncing(FSyncing);
    FZoomBar->SetPosition(100);
  }
  FCanvas->update();
}

void TCoverEditorForm::ZoomTo(double AZoom, QPointF APointer) {
  if (std::abs(AZoom - FZoom) < 0.000001) return;
  TCoverView view = View();
  CoverZoomAround(view, FWorking->Template().BoardWidthCm, FWorking->Template().BoardHeightCm, APointer, AZoom);
  FZoom = view.Zoom;
  FPanX = view.PanX;
  FPanY = view.PanY;
  {
    TFlagScope syncing(FSyncing);
    FZoomBar->SetPosition(RoundToInt(FZoom * 100));
  }
  FCanvas->update();
}

void TCoverEditorForm::CanvasMouseWheel(const QWheelEvent& AEvent, bool& AHandled) {
  AHandled = true;
  // One step per whole notch: a touchpad's many small deltas add up first.
  const int notches = FWheel.Notches(AEvent);
  if (FMask.Editing()) {
    MaskWheel(notches);
    return;
  }
  for (int i = 0; i < std::abs(notches); ++i) ZoomTo(CoverZoomNotch(FZoom, notches), AEvent.position());
}

// ---- keys and the hand mode ----

bool TCoverEditorForm::FormKey(QKeyEvent& AEvent) {
  const Qt::KeyboardModifiers mods = AEvent.modifiers();
  const bool ctrl = mods & Qt::ControlModifier;
  const int key = AEvent.key();
  if (ctrl && key == Qt::Key_Z) {
    if (mods & Qt::ShiftModifier)
      RedoClick();
    else
      UndoClick();
    return true;
  }
  if (ctrl && key == Qt::Key_Y) {
    RedoClick();
    return true;
  }
  if (key == Qt::Key_Space && !FMask.Editing() && !TakesText(focusWidget())) {
    if (!FSpacePan) {
      FSpacePan = true;
      SetStageCursor(HandOpenCursor);
    }
    return true;
  }
  if (key == Qt::Key_Escape && FMask.Editing()) {
    ExitMaskEdit();
    return true;
  }
  if (FGuideEditMode) {
    if (key == Qt::Key_Delete && FHotGuide >= 0) {
      MIGuideDelLineClick();
      return true;
    }
    if (key == Qt::Key_Escape) {
      MIGuideEditClick();
      return true;
    }
    return false;
  }
  if (FMask.Editing() || FSel < 0) return false;
  if (key == Qt::Key_Delete) {
    DelClick();
    return true;
  }
  if (ctrl && key == Qt::Key_D) {
    DupClick();
    return true;
  }
  return false;
}

bool TCoverEditorForm::FormKeyUp(QKeyEvent& AEvent) {
  // Held keys repeat their releases too; only the real one ends the mode.
  if (AEvent.key() != Qt::Key_Space || AEvent.isAutoRepeat() || !FSpacePan) return false;
  EndSpacePan();
  return true;
}

void TCoverEditorForm::FormDeactivate() {
  if (FSpacePan) EndSpacePan();
}

void TCoverEditorForm::EndSpacePan() {
  FSpacePan = false;
  if (FSpacePanning) {
    FSpacePanning = false;
    FMode = imNone;
  }
  SetStageCursor(crDefault);
}

bool TCoverEditorForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate) FormDeactivate();
  return QDialog::event(e);
}
