#pragma once
// The elements grid's geometry without a window: sections of collapsible
// groups with thumbnail cells, the hit tests on them, the thumbnail size and
// the caption cut to its cell.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Lengths in device pixels (the 96-DPI values already scaled for the screen).
struct TElGridMetrics {
  int NominalCellW = 132;
  int LeastCellW = 90;
  int ThumbH = 96;      // thumbnail area of a cell
  int CaptionH = 20;    // below the thumbnail area
  int HeaderH = 24;
  int TopGap = 2;       // above the first section
  int SectionGap = 4;   // after each section
  int EmptyBodyH = 18;  // body of an expanded section without elements
  int ThumbMarginH = 8;   // the thumbnail fits in ThumbH less this
  int ThumbMarginW = 12;  // and in the cell width less this
};

// The metrics at a screen resolution: AScale converts a 96-DPI length.
TElGridMetrics ScaledElGridMetrics(const std::function<int(int)>& AScale);

// One section: a group's header and its cells.
struct TElSection {
  QString GroupName;       // empty for the root section of ungrouped elements
  std::vector<int> Items;  // library indices of the section's elements, in library order
  int HeaderTop = 0;       // in content coordinates (from the top of the unscrolled content)
  int BodyTop = 0;         // top of the first cell row
  int Rows = 0;            // cell rows shown: 0 when collapsed or empty
  int Height = 0;          // header plus body
};

struct TElGridLayout {
  std::vector<TElSection> Secs;  // the root first, then the groups in library order
  int ContentH = 0;
  int Cols = 0;
  int CellW = 0;
  int CellH = 0;
  int ThumbH = 0;
  int HeaderH = 0;
};

// The key a section's collapse state is kept under: its group name, "#root"
// for the root.
QString ElCollapseKey(const QString& AGroupName);

// Lays the library out for a content width: AGroups are the group names in
// library order, AItemGroups each element's group in library order; a section
// whose key is in ACollapsed (letter case ignored) shows its header only.
TElGridLayout LayoutElementsGrid(int AContentW, const TElGridMetrics& AMetrics, const QStringList& AGroups,
                                 const QStringList& AItemGroups, const QStringList& ACollapsed);

// The first section whose header band holds the content y.
bool ElHeaderAtY(const TElGridLayout& ALayout, int AContentY, int& ASection);
// The element whose cell (caption included) holds the point, x in client and y
// in content coordinates; its library index.
bool ElItemAtPoint(const TElGridLayout& ALayout, int AX, int AContentY, int& ALibIndex);
// A cell's rectangle in content coordinates: the section's ANth element.
QRect ElCellRect(const TElGridLayout& ALayout, const TElSection& ASection, int AN);

// The size a picture is shown at in a cell: scaled down to fit the thumbnail
// area less its margins, never enlarged, each side at least 1 pixel. An empty
// size for an empty picture.
QSize ElThumbSize(const QSize& APicture, const TElGridLayout& ALayout, const TElGridMetrics& AMetrics);

// The caption as a cell shows it: whole when it fits in AMaxW, else cut at a
// whole character and ended with "…", the ellipsis counted in the width.
QString FitElementCaption(const QString& AText, int AMaxW, const std::function<int(const QString&)>& AWidth);
