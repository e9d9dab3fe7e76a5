#pragma once
// The elements grid of the right panel's elements tab: the user's elements
// library as collapsible group sections of thumbnail cells. A click selects an
// element and makes its group the target for new images; a click on a header
// makes that group the target and (left button) collapses or expands it; a
// double click on an element asks for its insertion and a right press for its
// menu. The grid reads the library and never changes it: whoever changes it
// calls Refresh.

#include <QHash>
#include <QImage>
#include <QStringList>
#include <functional>
#include <vector>

#include "canvas/UElementsLayout.h"
#include "ui/UVYXControlsBase.h"

class TVYXScrollBar;
class TVYXElementsGrid;

using TElInsertEvent = std::function<void(TVYXElementsGrid& Sender, const QString& AId)>;
using TElContextEvent = std::function<void(TVYXElementsGrid& Sender, const QString& AId, const QPoint& AScreenPt)>;

class TVYXElementsGrid : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXElementsGrid(QWidget* AParent = nullptr);

  // Reads the library again, forgets a target group that no longer exists and
  // lays the grid out.
  void Refresh();

  // The group new images go into; empty = the root.
  QString TargetGroup() const { return FTargetGroup; }
  void SetTargetGroup(const QString& V);
  QString SelectedId() const { return FSelId; }
  const TElGridLayout& Layout() const { return FLayout; }
  int ScrollY() const { return FScrollY; }

  // The element's thumbnail at the current cell size, decoded on first use and
  // cached; a null picture for an image that cannot be shown (not retried
  // until the cell size changes).
  QImage ThumbFor(const QString& AId);

  // The headers' and the visible cells' texts, where they are painted.
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;

  TElInsertEvent OnInsertElement;
  TElContextEvent OnElementContext;

 protected:
  void DblClick() override;
  void mousePressEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  int ContentW() const;
  bool IsCollapsed(const QString& AKey) const;
  void Relayout();
  void SyncBar();
  QImage DecodeThumb(const QString& AId) const;
  // The visible headers and cells, top to bottom, in client coordinates.
  void ForVisible(const std::function<void(const TElSection&, int AY)>& AHeader,
                  const std::function<void(const TElSection&, int AN, const QRect& ACell)>& ACell) const;
  QFont TextFont(int APx, bool ABold, bool AItalic) const;
  // A text of the grid: where, in which font and colour, aligned how.
  struct TText {
    TVYXCaptionPlace Place;
    TColor Color;
    int Flags;
  };
  // The texts of the visible headers and cells.
  std::vector<TText> Texts() const;
  QRect ThumbBox(const QRect& ACell) const;

  TVYXScrollBar* FBar = nullptr;
  int FScrollY = 0;
  bool FSyncing = false;
  TElGridMetrics FMetrics;
  TElGridLayout FLayout;
  QStringList FCollapsed;
  QString FTargetGroup;
  QString FSelId;
  QString FDownId;
  QHash<QString, QImage> FThumbs;  // by lower-case id; a null picture cannot be shown
  int FCacheW = 0;
  int FCacheH = 0;
};
