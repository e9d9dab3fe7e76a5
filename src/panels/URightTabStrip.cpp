/*
 * Paints and handles the vertical tab strip. Band heights and hit testing come from the shared
 * RightTabHeight and RightTabAtY helpers, both given the same scaled DPI, so painting and clicking
 * agree on where each band lies. The widget keeps only the active tab: a click is reported through
 * OnSelectTab, and the lit band changes only when the owner calls SetActiveTab.
 */
#include "panels/URightTabStrip.h"

#include <QMouseEvent>
#include <QPainter>

#include "canvas/URightTabs.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXTheme.h"

namespace {

// 96 passed through VYXScale, so the tab helpers see this widget's scale.
int StripDpi(const QWidget* AStrip) { return VYXScale(AStrip, 96); }

}  // namespace

TRightTabStrip::TRightTabStrip(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FRightTabsBox"));
  // Lets mouseMoveEvent show hints without a button held.
  setMouseTracking(true);
}

void TRightTabStrip::SetActiveTab(int ATab) {
  FActiveTab = ATab;
  update();
}

int TRightTabStrip::TabAtY(int AY) const { return RightTabAtY(AY, StripDpi(this)); }

void TRightTabStrip::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  // Mid is the horizontal centre that both the icon and the rotated caption are placed on.
  const int W = width(), Mid = W / 2;
  canvas.fillRect(rect(), ToQColor(VYXTheme.Background));
  canvas.setPen(ToQColor(VYXTheme.Border));
  // A one pixel border down the strip's left edge.
  canvas.drawLine(0, 0, 0, height() - 1);
  int y = 0;
  for (int i = 0; i < RTAB_COUNT; ++i) {
    const int H = RightTabHeight(i, StripDpi(this));
    TColor color = VYXTheme.TextSecondary;
    if (i == FActiveTab) {
      canvas.fillRect(0, y, W, H, ToQColor(VYXTheme.SurfaceAlt));
      // The accent bar is 3 scaled pixels wide at the band's left.
      canvas.fillRect(0, y, VYXScale(this, 3), H, ToQColor(VYXTheme.Accent));
      color = VYXTheme.TextPrimary;
    }
    canvas.setPen(QPen(ToQColor(color), 1));
    canvas.setBrush(Qt::NoBrush);
    PaintIcon(canvas, i, Mid, y);
    // The caption reads upwards, from the bottom of its band.
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(VYXScale(this, 11));
    canvas.setFont(font);
    canvas.save();
    canvas.translate(Mid - VYXScale(this, 6), y + H - VYXScale(this, 14));
    canvas.rotate(-90);
    // Anchored at the text's top left, as the band's layout expects.
    canvas.drawText(0, canvas.fontMetrics().ascent(), RTAB_LABELS[size_t(i)]);
    canvas.restore();
    // Bands stack top-down in tab order, each at its own height.
    y += H;
  }
}

// Offsets are unscaled pixels from the band's top and centre. The shapes are drawn with the pen
// set by paintEvent and no brush, so they stay outlines.
void TRightTabStrip::PaintIcon(QPainter& ACanvas, int ATab, int AMid, int ATop) const {
  const int Y = ATop;
  switch (ATab) {
    case 0:  // three stacked bars: the properties
      for (int top : {20, 27, 34}) ACanvas.drawRect(QRect(QPoint(AMid - 8, Y + top), QPoint(AMid + 8, Y + top + 4)));
      break;
    case 1:  // two stacked diamonds: the object layers
      for (int dy : {0, 7}) {
        const QPoint diamond[] = {
            {AMid, Y + 18 + dy}, {AMid + 9, Y + 23 + dy}, {AMid, Y + 28 + dy}, {AMid - 9, Y + 23 + dy}};
        ACanvas.drawPolygon(diamond, 4);
      }
      break;
    default: {  // a page with a folded corner: the elements
      const QPoint page[] = {
          {AMid - 8, Y + 18}, {AMid + 4, Y + 18}, {AMid + 8, Y + 22}, {AMid + 8, Y + 34}, {AMid - 8, Y + 34}};
      ACanvas.drawPolygon(page, 5);
      const QPoint fold[] = {{AMid + 4, Y + 18}, {AMid + 4, Y + 22}, {AMid + 8, Y + 22}};
      ACanvas.drawPolyline(fold, 3);
      break;
    }
  }
}

void TRightTabStrip::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const int tab = TabAtY(int(e->position().y()));
  // A press outside every band is ignored.
  if (tab >= 0 && OnSelectTab) OnSelectTab(*this, tab);
}

void TRightTabStrip::mouseMoveEvent(QMouseEvent* e) {
  const int y = int(e->position().y());
  const int tab = TabAtY(y);
  if (tab < 0) {
    VYXHideHint();
    return;
  }
  const QPoint at = mapToGlobal(QPoint(0, y));
  // The hint sits 140 px left of the strip's left edge, at the pointer's height, so it shows over
  // the panel's views.
  VYXShowHint(QPoint(at.x() - 140, at.y()), RTAB_LABELS[size_t(tab)]);
}

void TRightTabStrip::leaveEvent(QEvent* e) {
  // Leaving the strip hides any hint left showing from the last move.
  VYXHideHint();
  QWidget::leaveEvent(e);
}
