// The slot inspector showing a selection: the numbers in its fields, which
// controls may be used, and the rotation icon.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <cmath>

#include "canvas/UPhotoFraming.h"
#include "canvas/USpreadBackground.h"
#include "panels/USlotInspector.h"
#include "platform/Colors.h"
#include "platform/LocaleFormat.h"
#include "platform/PascalText.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsSpin.h"
#include "ui/UVYXPanels.h"

namespace {

// The placeholder shown in a caption that has no value, as in "Horizonte: --".
const QString NoValue = QStringLiteral("--");

// Rounds in the current floating-point rounding mode, which by default is to nearest with ties to
// even. It puts the icon's computed points on whole pixels.
int Nearest(double V) { return int(std::nearbyint(V)); }

}  // namespace

bool TryMeasureValue(const QString& AText, double& AValue) {
  const QChar sep = DecimalSeparator();
  QString text = Trim(AText);
  // Both separators are mapped to the user's own, so "1.5" and "1,5" read as the same number under
  // any locale.
  text.replace(u'.', sep).replace(u',', sep);
  double value = 0;
  // AValue is written only on success, so a failed read leaves the caller's value as it was.
  if (!VYXReadDecimal(text, sep, value) || !std::isfinite(value)) return false;
  AValue = value;
  return true;
}

QString MeasureText(double AValue) { return VYXFormatFixed(AValue, 2, DecimalSeparator()); }

QString AngleText(double ADeg) {
  const QChar sep = DecimalSeparator();
  QString text = VYXFormatFixed(ADeg, 2, sep);
  // Zeros are trimmed only when a separator is present, and the loop stops at the separator, so
  // the integer part keeps its zeros: 360 gives "360,00", then "360,", then "360"; 12.5 gives
  // "12,50", then "12,5".
  if (text.contains(sep)) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(sep)) text.chop(1);
  }
  return text;
}

QString BorderWidthText(double AMm) {
  return QStringLiteral("Borda: %1 mm").arg(VYXFormatFixed(AMm, 1, DecimalSeparator()));
}

void PaintRotateIcon(QPainter& ACanvas, QSize ASize, bool AEnabled) {
  const int w = ASize.width(), h = ASize.height();
  const int cx = w / 2, cy = h / 2;
  // The radius is half the shorter side less 3 px; a 16 by 16 box gives r = 5 about the centre (8,
  // 8).
  const int r = std::min(w, h) / 2 - 3;
  const QColor color = ToQColor(AEnabled ? VYXTheme.TextSecondary : VYXTheme.TextDisabled);
  ACanvas.setPen(QPen(color, 2));
  ACanvas.setBrush(Qt::NoBrush);
  QPolygon arc;
  // Builds 21 points from -40° to 230° in steps of 13.5°, a 270° arc. With y growing downward,
  // rising angles run clockwise on screen, so the arc ends at 230°.
  for (int k = 0; k <= 20; ++k) {
    const double a = (-40 + 270.0 * k / 20) * M_PI / 180;
    arc << QPoint(Nearest(cx + r * std::cos(a)), Nearest(cy + r * std::sin(a)));
  }
  ACanvas.drawPolyline(arc);
  // The last segment's direction stands in for the arc's tangent at its end. In a tiny box both
  // points can round to the same pixel, so the guard then points the head right.
  const QPoint t = arc.last(), before = arc[arc.size() - 2];
  double ux = t.x() - before.x(), uy = t.y() - before.y();
  const double length = std::hypot(ux, uy);
  if (length <= 0.01) {
    ux = 1;
    uy = 0;
  } else {
    ux /= length;
    uy /= length;
  }
  // The tip sits on the arc's end. The two back corners lie 6 px back along the direction and 4 px
  // to either side across it, making a triangle 8 px wide.
  const QPolygon head{t, QPoint(Nearest(t.x() - 6 * ux - 4 * uy), Nearest(t.y() - 6 * uy + 4 * ux)),
                      QPoint(Nearest(t.x() - 6 * ux + 4 * uy), Nearest(t.y() - 6 * uy - 4 * ux))};
  ACanvas.setPen(Qt::NoPen);
  ACanvas.setBrush(color);
  ACanvas.drawPolygon(head);
}

// Only index 1 gives true; any other index, including no selection, counts as not the whole
// spread.
bool TSlotInspector::WholeSpreadBorders() const { return FBorderScope->ItemIndex() == 1; }

void TSlotInspector::ShowPhotoInfo(const QString& AText, TColor AColor) {
  QPalette pal = FPhotoInfo->palette();
  pal.setColor(QPalette::WindowText, ToQColor(AColor));
  FPhotoInfo->setPalette(pal);
  FPhotoInfo->setText(AText);
  FPhotoInfo->setVisible(true);
  FPhotoInfo->raise();
}

void TSlotInspector::RevealPhotoInfo() { FPhotoInfo->setVisible(true); }

int TSlotInspector::BackgroundScopeItem() const { return FBackgroundScope->ItemIndex(); }

void TSlotInspector::SetBackgroundScopeItem(int AItem) { FBackgroundScope->SetItemIndex(AItem); }

bool TSlotInspector::AspectLocked() const { return FGeometryLockCheck->Checked(); }

// Compares with the application's focus widget, so this holds only while that box has keyboard
// focus.
bool TSlotInspector::AspectLockFocused() const { return QApplication::focusWidget() == FGeometryLockCheck; }

bool TSlotInspector::EditPhoto() const { return FEditPhotoCheck->Checked(); }

bool TSlotInspector::EditPhotoEnabled() const { return FEditPhotoCheck->isEnabled(); }

void TSlotInspector::SetEditPhoto(bool AOn) { FEditPhotoCheck->SetChecked(AOn); }

void TSlotInspector::SetZoom(int APosition) { FZoomTrack->SetPosition(APosition); }

void TSlotInspector::SetStraighten(int APosition) { FPhotoStraightenTrack->SetPosition(APosition); }

void TSlotInspector::ShowStraightenAngle(double ADeg) {
  FPhotoStraightenLabel->setText(StraightenLabelText(ADeg, DecimalSeparator()));
}

void TSlotInspector::RefreshBgFraming(bool AOffered, const TBgFramingPositions& APositions) {
  for (QWidget* control : FBgFramingControls) control->setEnabled(AOffered);
  // When not offered, the sliders keep their last positions and are only disabled.
  if (!AOffered) return;
  FBgZoomTrack->SetPosition(APositions.Zoom);
  FBgOffXTrack->SetPosition(APositions.OffsetX);
  FBgOffYTrack->SetPosition(APositions.OffsetY);
}

void TSlotInspector::ShowBorderWidth(double AMm) { FBorderLabel->setText(BorderWidthText(AMm)); }

void TSlotInspector::Refresh(const TSlotInspectorView& AView) {
  ShowSpreadSections(!AView.Cover);
  // The five photo-framing controls are switched together in the three places below.
  QWidget* framing[] = {FEditPhotoCheck, FZoomTrack, FPhotoStraightenTrack, FResetStraightenButton, FResetCropButton};
  if (AView.HasSlot) {
    // With a slot but no photo, the controls are disabled while the sliders and caption are still
    // written from the view.
    for (QWidget* control : framing) control->setEnabled(AView.HasPhoto);
    FZoomTrack->SetPosition(AView.ZoomPosition);
    FPhotoStraightenTrack->SetPosition(AView.StraightenPosition);
    ShowStraightenAngle(AView.StraightenDeg);
  } else {
    // With no slot, the photo-editing box is unticked as well as disabled.
    FEditPhotoCheck->SetChecked(false);
    for (QWidget* control : framing) control->setEnabled(false);
    FPhotoStraightenLabel->setText(QStringLiteral("Horizonte: ") + NoValue);
  }

  FBorderScope->setEnabled(AView.HasProject && AView.BorderScopeEnabled);
  if (AView.HasProject && AView.HasBorderSlot) {
    FBorderTrack->SetPosition(AView.BorderPosition);
    ShowBorderWidth(AView.BorderWidthMm);
  } else {
    FBorderLabel->setText(QStringLiteral("Borda: ") + NoValue);
  }
  // The border width slider and colour button follow BorderCanApply, while the scope box follows
  // its own flag.
  const bool canApply = AView.HasProject && AView.BorderCanApply;
  FBorderTrack->setEnabled(canApply);
  FBorderColorButton->setEnabled(canApply);

  RefreshGeometry(AView);

  // The protection step runs last so that it overrides every enable set above, including
  // RefreshGeometry's. Moved earlier, its effect would be undone.
  if (AView.HasProject && AView.Protected) {
    FEditPhotoCheck->SetChecked(false);
    for (QWidget* control : framing) control->setEnabled(false);
    FBorderTrack->setEnabled(false);
    FBorderColorButton->setEnabled(false);
  }
}

void TSlotInspector::RefreshGeometry(const TSlotInspectorView& AView) {
  // The tags double as indexes: setX to setHeight are 0 to 3 in FGeometryEdits and in values
  // below, and setRotation is 4.
  for (int tag = setX; tag <= setHeight; ++tag) FGeometryEdits[tag]->setEnabled(AView.Selected);
  FGeometryLockCheck->setEnabled(AView.Selected);

  TVYXEdit* rotation = FGeometryEdits[setRotation];
  // Rotation, mirroring and ordering need exactly one selected item. With several items, the
  // rotation text is emptied and the flip boxes are unticked.
  rotation->setEnabled(AView.Single);
  rotation->SetText(AView.Single ? AngleText(AView.RotationDeg) : QString());
  FSlotFlipH->setEnabled(AView.Single);
  FSlotFlipV->setEnabled(AView.Single);
  for (TVYXButton* button : FSlotZ) button->setEnabled(AView.Single && AView.CanReorder);
  FSlotFlipH->SetChecked(AView.Single && AView.FlipH);
  FSlotFlipV->SetChecked(AView.Single && AView.FlipV);
  for (TVYXButton* button : FSlotAlign) button->setEnabled(AView.CanAlign);

  const bool group = AView.Selected && AView.Group;
  FGeometryWidthLabel->setText(group ? QStringLiteral("Largura grupo (cm)") : QStringLiteral("Largura (cm)"));
  FGeometryHeightLabel->setText(group ? QStringLiteral("Altura grupo (cm)") : QStringLiteral("Altura (cm)"));
  const double values[] = {AView.X, AView.Y, AView.W, AView.H};
  for (int tag = setX; tag <= setHeight; ++tag)
    FGeometryEdits[tag]->SetText(AView.Selected ? MeasureText(values[tag]) : QString());
  // On a protected spread the texts stay visible, but all five edits, rotation included, and every
  // button are disabled.
  if (AView.Selected && AView.Protected) {
    for (TVYXEdit* edit : FGeometryEdits) edit->setEnabled(false);
    FGeometryLockCheck->setEnabled(false);
    FSlotFlipH->setEnabled(false);
    FSlotFlipV->setEnabled(false);
    for (TVYXButton* button : FSlotZ) button->setEnabled(false);
    for (TVYXButton* button : FSlotAlign) button->setEnabled(false);
  }
  // The icon is asked to repaint after the rotation edit's enabled state has changed.
  FGeometryRotationIcon->update();
}
