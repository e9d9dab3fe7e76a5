#pragma once
// The vertical tab strip on the right edge of the right panel: one band per
// view ("Propriedades", "Objetos", "Meus Elementos"), each with an outline
// icon and its caption turned to read upwards; the active band is lit with
// an accent bar. A left click on a band reports its tab; hovering a band
// shows its caption in the shared hint.

#include <QWidget>
#include <functional>

class TRightTabStrip : public QWidget {
  Q_OBJECT
 public:
  explicit TRightTabStrip(QWidget* AParent = nullptr);

  int ActiveTab() const { return FActiveTab; }
  // Repaints with ATab lit.
  void SetActiveTab(int ATab);
  // The tab under the vertical position AY of the strip, -1 when none.
  int TabAtY(int AY) const;

  std::function<void(TRightTabStrip& Sender, int ATab)> OnSelectTab;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void PaintIcon(QPainter& ACanvas, int ATab, int AMid, int ATop) const;
  int FActiveTab = 0;
};
