/*
 * Lays out a grid of library elements in sections: a section for items whose group is empty comes
 * first, then one section per group in AGroups. Each section has a header followed by rows of
 * equal cells. Metrics are scaled once, the layout is built from the content width, and the later
 * queries use only its numbers.
 */
#include "canvas/UElementsLayout.h"

#include <algorithm>

#include "platform/PascalText.h"
#include "platform/Rounding.h"

TElGridMetrics ScaledElGridMetrics(const std::function<int(int)>& AScale) {
  TElGridMetrics m;
  for (int* v : {&m.NominalCellW, &m.LeastCellW, &m.ThumbH, &m.CaptionH, &m.HeaderH, &m.TopGap, &m.SectionGap,
                 &m.EmptyBodyH, &m.ThumbMarginH, &m.ThumbMarginW})
    *v = AScale(*v);
  return m;
}

QString ElCollapseKey(const QString& AGroupName) {
  // The empty group gets the key "#root", so it collapses like any named group.
  return AGroupName.isEmpty() ? QStringLiteral("#root") : AGroupName;
}

TElGridLayout LayoutElementsGrid(int AContentW, const TElGridMetrics& AMetrics, const QStringList& AGroups,
                                 const QStringList& AItemGroups, const QStringList& ACollapsed) {
  TElGridLayout g;
  // Example: content width 500 with a nominal width of 120 gives 4 columns and a cell width of
  // max(least, 125). A width below the nominal still gives one column.
  g.Cols = std::max(1, AContentW / std::max(1, AMetrics.NominalCellW));
  g.CellW = std::max(AMetrics.LeastCellW, AContentW / g.Cols);
  g.ThumbH = AMetrics.ThumbH;
  g.CellH = AMetrics.ThumbH + AMetrics.CaptionH;
  g.HeaderH = AMetrics.HeaderH;
  QStringList names{QString()};
  names << AGroups;
  int y = AMetrics.TopGap;
  for (const QString& name : names) {
    TElSection s;
    s.GroupName = name;
    for (int i = 0; i < AItemGroups.size(); ++i)
      if (SameText(AItemGroups[i], name)) s.Items.push_back(i);
    s.HeaderTop = y;
    s.BodyTop = y + g.HeaderH;
    const QString key = ElCollapseKey(name);
    const bool collapsed =
        std::any_of(ACollapsed.begin(), ACollapsed.end(), [&](const QString& k) { return SameText(k, key); });
    if (collapsed) {
      s.Height = g.HeaderH;
    } else if (!s.Items.empty()) {
      // A collapsed section is only its header, and an empty one has a fixed body. For example, 9
      // items in 4 columns make 3 rows.
      s.Rows = (int(s.Items.size()) + g.Cols - 1) / g.Cols;
      s.Height = s.Rows * g.CellH + g.HeaderH;
    } else {
      s.Height = AMetrics.EmptyBodyH + g.HeaderH;
    }
    y += s.Height + AMetrics.SectionGap;
    g.Secs.push_back(std::move(s));
  }
  // The total includes the gap after the last section.
  g.ContentH = y;
  return g;
}

bool ElHeaderAtY(const TElGridLayout& ALayout, int AContentY, int& ASection) {
  for (size_t i = 0; i < ALayout.Secs.size(); ++i) {
    const TElSection& s = ALayout.Secs[i];
    if (AContentY >= s.HeaderTop && AContentY < s.HeaderTop + ALayout.HeaderH) {
      ASection = int(i);
      return true;
    }
  }
  return false;
}

bool ElItemAtPoint(const TElGridLayout& ALayout, int AX, int AContentY, int& ALibIndex) {
  if (AX < 0 || ALayout.CellW <= 0 || ALayout.CellH <= 0) return false;
  const int col = AX / ALayout.CellW;
  if (col >= ALayout.Cols) return false;
  for (const TElSection& s : ALayout.Secs) {
    if (s.Rows == 0 || AContentY < s.BodyTop || AContentY >= s.BodyTop + s.Rows * ALayout.CellH) continue;
    // Example: with 4 columns and CellH 100, a y of 250 below BodyTop at column 1 gives n = 2*4+1
    // = 9. An empty cell in the last row returns false.
    const size_t n = size_t((AContentY - s.BodyTop) / ALayout.CellH * ALayout.Cols + col);
    if (n >= s.Items.size()) return false;
    ALibIndex = s.Items[n];
    return true;
  }
  return false;
}

QRect ElCellRect(const TElGridLayout& ALayout, const TElSection& ASection, int AN) {
  const int cols = std::max(1, ALayout.Cols);
  return QRect((AN % cols) * ALayout.CellW, (AN / cols) * ALayout.CellH + ASection.BodyTop, ALayout.CellW,
               ALayout.CellH);
}

QSize ElThumbSize(const QSize& APicture, const TElGridLayout& ALayout, const TElGridMetrics& AMetrics) {
  if (APicture.width() < 1 || APicture.height() < 1) return {};
  // Capped at 1 so small pictures are never enlarged; each side is at least 1 pixel.
  const double k = std::min({double(ALayout.ThumbH - AMetrics.ThumbMarginH) / APicture.height(),
                             double(ALayout.CellW - AMetrics.ThumbMarginW) / APicture.width(), 1.0});
  return QSize(std::max(1, RoundToInt(APicture.width() * k)), std::max(1, RoundToInt(APicture.height() * k)));
}

QString FitElementCaption(const QString& AText, int AMaxW, const std::function<int(const QString&)>& AWidth) {
  if (AWidth(AText) <= AMaxW) return AText;
  const QString ellipsis(QChar(0x2026));
  QString s = AText;
  // Characters are removed from the end until the text plus the ellipsis fits, which can leave the
  // ellipsis alone.
  while (!s.isEmpty() && AWidth(s + ellipsis) > AMaxW) {
    // One whole character: a surrogate pair goes as one.
    const bool pair = s.size() >= 2 && s.back().isLowSurrogate() && s[s.size() - 2].isHighSurrogate();
    s.chop(pair ? 2 : 1);
  }
  return s + ellipsis;
}
