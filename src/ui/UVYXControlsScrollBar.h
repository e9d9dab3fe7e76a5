#pragma once
// The themed scroll bar that every scrolling view uses instead of the native one.

#include "ui/UVYXControlsBase.h"

enum TVYXScrollKind : std::uint8_t { vyxsbVertical = 0, vyxsbHorizontal = 1 };

// Position runs over Min..Max (Max is the last position, not the end of the
// range plus the page); PageSize is the visible amount: it sets the thumb
// length, the paging step and (PageSize div 3) the wheel step.
class TVYXScrollBar : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXScrollBar(QWidget* AParent = nullptr);

  TVYXScrollKind Kind() const { return FKind; }
  void SetKind(TVYXScrollKind V);
  int Min() const { return FMin; }
  // Stores Min without clamping or repainting (the owners set it before Max).
  void SetMinDirect(int V) { FMin = V; }
  int Max() const { return FMax; }
  // Also pulls Position down to the new Max, without OnChange.
  void SetMax(int V);
  int Position() const { return FPosition; }
  // Clamped to Min..Max; fires OnChange when the position changes.
  void SetPosition(int V);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int V);
  // Follows a view of ATotal rows of which AVisible fit, ATop the first shown:
  // Min 0, Max the last top row, PageSize AVisible, then Position ATop (OnChange
  // only when the position moves).
  void ShowRows(int ATotal, int AVisible, int ATop);
  // Custom colours (a track strip and a thumb) instead of the theme's; for
  // vertical bars. There is no way back to the theme look.
  void UseColors(TColor ABackground, TColor ATrack, TColor AThumb, TColor AThumbHot);

  QRect ThumbRect() const;
  bool Dragging() const { return FDragging; }

  TNotifyEvent OnChange;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  int Along(const QPoint& p) const { return FKind == vyxsbVertical ? p.y() : p.x(); }
  int FullLength() const { return FKind == vyxsbVertical ? height() : width(); }

  TVYXScrollKind FKind = vyxsbVertical;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
  int FPageSize = 20;
  bool FDragging = false;
  int FDragAnchor = 0;
  bool FThumbHot = false;
  bool FCustomColors = false;
  TColor FCustomBackground = 0, FCustomTrack = 0, FCustomThumb = 0, FCustomThumbHot = 0;
  TVYXWheelSteps FWheel;
};
