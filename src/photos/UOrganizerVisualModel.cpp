/*
 * Turns the project's editorial sequence into a flat list of headers and photos, then lays that
 * list out on a fixed-size grid. BuildOrgVisualModel emits one header per run of consecutive items
 * sharing a tag key. LayoutOrgVisual then writes Col and Y into every item. OrgCellAt and
 * OrgVisibleRange read those positions back, so they need a layout done with the current geometry
 * and column count.
 */
#include "photos/UOrganizerVisualModel.h"

#include <algorithm>

#include "layout/UEditorialSequence.h"

TOrgVisualArr BuildOrgVisualModel(const TAlbumProject* AProject) {
  TOrgVisualArr result;
  if (!AProject) return result;
  const TEditorialSequence seq = BuildEditorialSequence(AProject, umTrailingChronological);
  if (seq.empty()) return result;

  // The untagged group's key starts with NUL, which no tag id contains.
  static const QString untaggedKey = QString(QChar(0)) + QStringLiteral("UNTAGGED");
  // Untagged items share the sentinel key, so consecutive untagged items form one run, just as
  // items of the same tag do.
  auto KeyOf = [&](const TEditorialItem& item) -> const QString& {
    return item.Untagged ? untaggedKey : item.TagId;
  };
  auto EmitHeader = [&](const TEditorialItem& first, int count) {
    TOrgVisualItem h;
    h.Kind = ovkHeader;
    h.RealIndex = -1;
    if (!first.Untagged) {
      h.TagId = first.TagId;
      h.TagName = first.TagName;
    } else {
      h.TagName = QStringLiteral("Sem Tag");
    }
    // The count is the length of the run in the sequence.
    h.GroupCount = count;
    result.push_back(std::move(h));
  };
  auto EmitPhoto = [&](const TEditorialItem& item) {
    if (item.PhotoIndex < 0) return;
    TOrgVisualItem p;
    p.Kind = ovkPhoto;
    p.RealIndex = item.PhotoIndex;
    result.push_back(std::move(p));
  };

  result.reserve(seq.size() + 16);
  std::size_t i = 0;
  // Only adjacent items are merged. Each tag therefore gets one header only as far as the sequence
  // keeps its items together.
  while (i < seq.size()) {
    const QString& key = KeyOf(seq[i]);
    std::size_t end = i + 1;
    while (end < seq.size() && KeyOf(seq[end]) == key) ++end;
    EmitHeader(seq[i], int(end - i));
    for (std::size_t k = i; k < end; ++k) EmitPhoto(seq[k]);
    i = end;
  }
  return result;
}

QString OrgHeaderCaption(const TOrgVisualItem& AHeader) {
  return QStringLiteral("%1  ·  %2 %3")
      .arg(AHeader.TagName)
      .arg(AHeader.GroupCount)
      .arg(AHeader.GroupCount == 1 ? QStringLiteral("foto") : QStringLiteral("fotos"));
}

int OrgGridColumns(const TOrgGridGeometry& AGeom, int AGridWidth) {
  // Each column takes CellW + Gap, after one leading gap. With the default geometry, a width of
  // 700 gives (700 - 12) / 222 = 3 columns.
  return std::max(1, (AGridWidth - AGeom.Gap) / (AGeom.CellW + AGeom.Gap));
}

// Headers start a fresh row. With default sizes and 3 columns, a header plus 4 photos puts the
// header at Y 12, photos 1–3 at Y 54, and photo 4 at Y 224. The returned height is 394.
int LayoutOrgVisual(TOrgVisualArr& AItems, const TOrgGridGeometry& AGeom, int ACols) {
  int y = AGeom.Gap;
  int c = 0;
  for (TOrgVisualItem& item : AItems) {
    if (item.Kind == ovkPhoto) {
      item.Col = c;
      item.Y = y;
      if (++c >= ACols) {
        y += AGeom.RowH();
        c = 0;
      }
    } else {
      if (c != 0) y += AGeom.RowH();  // finish the open photo row
      item.Y = y;
      item.Col = 0;
      y += AGeom.HeaderH + AGeom.Gap;
      c = 0;
    }
  }
  if (c != 0) y += AGeom.RowH();
  return y;
}

int OrgCellAt(const TOrgVisualArr& AItems, const TOrgGridGeometry& AGeom, int ACols, int AX, int AY,
              int AScrollPos) {
  if (ACols <= 0) return -1;
  const int contentY = AY + AScrollPos;
  for (const TOrgVisualItem& item : AItems) {
    if (item.Kind != ovkPhoto) continue;
    // The scan is linear over all photos. AY is converted to content coordinates first, so the
    // scroll offset is handled here and not by the caller.
    if (contentY < item.Y || contentY > item.Y + AGeom.CellTotalH()) continue;
    // Column 1 starts at 12 + 222 = 234 and covers x 234..444, both edges included.
    const int x0 = AGeom.Gap + item.Col * (AGeom.CellW + AGeom.Gap);
    if (AX >= x0 && AX <= x0 + AGeom.CellW) return item.RealIndex;
  }
  return -1;
}

void OrgVisibleRange(const TOrgVisualArr& AItems, const TOrgGridGeometry& AGeom, int AScrollPos, int AHeight,
                     int& AFirst, int& ALast) {
  AFirst = 0;
  ALast = -1;
  bool any = false;
  for (int v = 0; v < int(AItems.size()); ++v) {
    const TOrgVisualItem& item = AItems[std::size_t(v)];
    // Y never decreases along a laid-out list, so the first item starting below the view ends the
    // scan.
    if (item.Y > AScrollPos + AHeight) break;
    const int bottom = item.Y + (item.Kind == ovkPhoto ? AGeom.CellTotalH() : AGeom.HeaderH);
    // Items touching the top edge still count as visible.
    if (bottom < AScrollPos) continue;
    if (!any) AFirst = v;
    any = true;
    ALast = v;
  }
}
