#pragma once
// Value controls: a horizontal slider for an integer range (optional neutral
// value that the fill starts from and a double-click returns to; optional
// colour-gradient track) and a round dial for an angle in whole degrees.
// The wheel steps the slider by Step while it has the focus; without it, and
// over the dial always, the wheel scrolls what holds the control.

#include <QVector>

#include "ui/UVYXControlsBase.h"

enum TVYXSliderTrack : std::uint8_t { vyxtrSolid = 0, vyxtrGradient = 1 };

// The colour of pixel column AX of a gradient track over AX0..AX1-1 through
// evenly spaced AStops (at least two).
TColor VYXGradientColorAt(const QVector<TColor>& AStops, int AX0, int AX1, int AX);

class TVYXSlider : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXSlider(QWidget* AParent = nullptr);

  int Min() const { return FMin; }
  // Raises Max to V when below it and re-clamps the position (may fire OnChange).
  void SetMin(int V);
  int Max() const { return FMax; }
  // Lowers Min to V when above it and re-clamps the position.
  void SetMax(int V);
  int Position() const { return FPosition; }
  void SetPosition(int V);
  // The arrow-key step.
  int Step() const { return FStep; }
  void SetStep(int V) { FStep = V; }
  int NeutralValue() const { return FNeutral; }
  bool HasNeutral() const { return FHasNeutral; }
  // The value the fill starts from and a double-click returns to.
  void SetNeutral(int AValue, bool AHasNeutral = true);
  TVYXSliderTrack TrackStyle() const { return FTrackStyle; }
  void SetTrackStyle(TVYXSliderTrack V);
  void UseGradientTrack(const QVector<TColor>& AStops);
  void UseGradientTrack(TColor AFrom, TColor AMid, TColor ATo);
  const QVector<TColor>& GradientStops() const { return FGradStops; }

  int ValueToX(int V) const;
  int XToValue(int X) const;
  void ApplyFromMouse(int X) { SetPosition(XToValue(X)); }
  bool Dragging() const { return FDragging; }

  TNotifyEvent OnChange;

 protected:
  void DblClick() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  int ThumbRadius() const { return VYXScale(this, VYXTheme.SliderThumbSize) / 2; }
  void DrawGradientTrack(QPainter& p, int AX0, int AX1, int ATop, int ABot) const;

  int FMin = 0, FMax = 100, FPosition = 0, FStep = 1;
  int FNeutral = 0;
  bool FHasNeutral = false;
  bool FDragging = false;
  TVYXSliderTrack FTrackStyle = vyxtrSolid;
  QVector<TColor> FGradStops;
  TVYXWheelSteps FWheel;
};

// Angles follow the screen: 0 points right, 90 down, 180 left, 270 up.
class TVYXAngleDial : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXAngleDial(QWidget* AParent = nullptr);

  int Angle() const { return FAngle; }
  // Brought into 0..359; fires OnChange when the angle changes.
  void SetAngle(int V);
  // The angle from the centre towards a point; nothing at the centre itself.
  void ApplyFromMouse(int X, int Y);

  TNotifyEvent OnChange;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  int FAngle = 135;
  bool FDragging = false;
};
