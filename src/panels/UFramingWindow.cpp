/*
 * Builds the framing tool window with fixed pixel geometry: a zoom slider, a straighten slider
 * whose caption shows the angle, and a done button. Slider moves and mouse presses and releases
 * reach the public events through ReportPosition and ForwardMouseButton. Fill pushes a frame's
 * values in, and closing only fires OnClose.
 */
#include "panels/UFramingWindow.h"

#include <QCloseEvent>
#include <QLabel>

#include "canvas/UPhotoFraming.h"
#include "canvas/USlotInspectorState.h"
#include "panels/UInspectorKit.h"
#include "ui/UVYXBuildKit.h"
#include "platform/Colors.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXTheme.h"

// Qt::Tool with WindowStaysOnTopHint keeps the window above its owner. The fixed 248 by 146 size
// matches the hard-coded control rectangles below.
TFramingWindow::TFramingWindow(QWidget* AOwner) : QWidget(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FFramingPopup"));
  setWindowTitle(QStringLiteral("Enquadramento"));
  setFixedSize(248, 146);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(VYXTheme.Surface));
  setPalette(pal);

  AddInspectorLabel(this, QStringLiteral("Zoom da foto"), QRect(12, 8, 180, 18), false, VYXTheme.TextSecondary);
  FZoom = AddInspectorTrack(this, QStringLiteral("FFramingZoom"), QRect(8, 24, 232, 30), ZoomSliderMin, ZoomSliderMax);
  ReportPosition(FZoom, OnZoomChanged);
  ForwardMouseButton(FZoom, &OnZoomMouseDown, &OnZoomMouseUp);
  FStraightenLabel = Named(AddInspectorLabel(this, QStringLiteral("Horizonte: 0,0°"), QRect(12, 58, 180, 18), false,
                                             VYXTheme.TextSecondary),
                           QStringLiteral("FFramingStraightenLabel"));
  FStraighten = AddInspectorTrack(this, QStringLiteral("FFramingStraighten"), QRect(8, 74, 232, 30),
                                StraightenSliderMin, StraightenSliderMax);
  ReportPosition(FStraighten, OnStraightenChanged);
  ForwardMouseButton(FStraighten, &OnStraightenMouseDown, &OnStraightenMouseUp);
  // The done button goes through close(), so like the close box it ends in closeEvent and OnClose.
  TVYXButton* done = Named(AddButton(this, QStringLiteral("Concluir"), 158, 114, 82, 24), QStringLiteral("FFramingDone"));
  done->OnClick = [this](QWidget&) { close(); };
}

void TFramingWindow::closeEvent(QCloseEvent* AEvent) {
  // No delete-on-close attribute is set here, so accepting only hides the window and it is kept
  // for reuse.
  AEvent->accept();  // hidden, not freed
  if (OnClose) OnClose(*this);
}

// Setting the positions fires the sliders' change events. The caption comes from the view's angle,
// not from the slider position.
void TFramingWindow::Fill(const TFramingView& AView) {
  FZoom->SetPosition(AView.ZoomPosition);
  FStraighten->SetPosition(AView.StraightenPosition);
  ShowStraightenAngle(AView.StraightenDeg);
}

int TFramingWindow::Straighten() const { return FStraighten->Position(); }

void TFramingWindow::SetStraighten(int APosition) { FStraighten->SetPosition(APosition); }

// Formats the angle with the locale's decimal separator, as in the first caption "Horizonte:
// 0,0°".
void TFramingWindow::ShowStraightenAngle(double ADeg) {
  FStraightenLabel->setText(StraightenLabelText(ADeg, DecimalSeparator()));
}
