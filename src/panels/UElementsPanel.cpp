/*
 * Paints the elements library as a scrolled list of collapsible group sections, each a header row
 * over a grid of thumbnail cells. Relayout rebuilds the section and cell geometry from the library
 * and the collapsed keys, and SyncBar fits the scroll bar and FScrollY to it. Layout positions are
 * in content coordinates, and every hit test and drawing step shifts them by FScrollY. Thumbnails
 * are decoded lazily while painting and cached per cell size. Texts collects every caption, so
 * paintEvent draws the same rectangles that CaptionPlaces reports.
 */
#include "panels/UElementsPanel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QWheelEvent>
#include <algorithm>

#include "model/UElementsLibrary.h"
#include "platform/PascalText.h"
#include "platform/PictureFile.h"
#include "render/UAreaReduce.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXFonts.h"

// The scroll bar starts hidden; SyncBar shows it only when the content is taller than the control.
// Its change handler does nothing while SyncBar sets the position, so programmatic updates do not
// feed back into FScrollY.
TVYXElementsGrid::TVYXElementsGrid(QWidget* AParent) : TVYXCustomControl(AParent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  FBar = new TVYXScrollBar(this);
  FBar->setObjectName(QStringLiteral("FElGridBar"));
  FBar->SetKind(vyxsbVertical);
  FBar->hide();
  FBar->OnChange = [this](QWidget&) {
    if (FSyncing) return;
    FScrollY = FBar->Position();
    update();
  };
}

// Only a repaint is needed: the header highlight in paintEvent is the only thing that reads the
// target.
void TVYXElementsGrid::SetTargetGroup(const QString& V) {
  FTargetGroup = V;
  update();
}

// The target is cleared, which falls back to the root, when the reloaded library no longer has
// that group.
void TVYXElementsGrid::Refresh() {
  ReloadElements();
  if (!FTargetGroup.isEmpty() && !ElementGroupExists(FTargetGroup)) FTargetGroup.clear();
  Relayout();
  update();
}

// The width available to cells, minus the scroll bar only while it is shown.
int TVYXElementsGrid::ContentW() const { return width() - (FBar->isHidden() ? 0 : VYXTheme.ScrollBarSize); }

// A case-insensitive match against the collapsed keys, like the other group comparisons here.
bool TVYXElementsGrid::IsCollapsed(const QString& AKey) const {
  return std::any_of(FCollapsed.begin(), FCollapsed.end(), [&](const QString& k) { return SameText(k, AKey); });
}

// Metrics are rescaled on every call, so a change of scale is picked up. The thumbnail cache is
// emptied only when the cell width or thumbnail height changes, because cached pictures are sized
// for the old cell.
void TVYXElementsGrid::Relayout() {
  FMetrics = ScaledElGridMetrics([this](int APx) { return VYXScale(this, APx); });
  QStringList groups;
  for (int i = 0; i < ElementGroupCount(); ++i) groups << ElementGroupName(i);
  QStringList itemGroups;
  for (int i = 0; i < ElementCount(); ++i) itemGroups << ElementByIndex(i).Group;
  FLayout = LayoutElementsGrid(ContentW(), FMetrics, groups, itemGroups, FCollapsed);
  if (FLayout.CellW != FCacheW || FLayout.ThumbH != FCacheH) {
    FThumbs.clear();
    FCacheW = FLayout.CellW;
    FCacheH = FLayout.ThumbH;
  }
  SyncBar();
}

// Content 900 high in a 400-high control gives a maximum of 500, a visible bar, and FScrollY
// clamped into 0..500; content that fits gives 0 and hides the bar. FSyncing stops SetPosition's
// change event from writing FScrollY back.
void TVYXElementsGrid::SyncBar() {
  const int maxY = std::max(0, FLayout.ContentH - height());
  FSyncing = true;
  FBar->setVisible(maxY > 0);
  FBar->SetMinDirect(0);
  FBar->SetMax(maxY);
  FBar->SetPageSize(std::max(1, height()));
  FScrollY = std::clamp(FScrollY, 0, maxY);
  FBar->SetPosition(FScrollY);
  FSyncing = false;
}

void TVYXElementsGrid::resizeEvent(QResizeEvent* e) {
  TVYXCustomControl::resizeEvent(e);
  FBar->setGeometry(width() - VYXTheme.ScrollBarSize, 0, VYXTheme.ScrollBarSize, height());
  Relayout();
}

// Scrolls by half the wheel delta in pixels: a standard 120-unit notch moves 60 pixels. SyncBar
// then clamps FScrollY and moves the bar to match.
void TVYXElementsGrid::wheelEvent(QWheelEvent* e) {
  FScrollY -= e->angleDelta().y() / 2;
  SyncBar();
  update();
  e->accept();
}

// FDownId is cleared on every press, so a double click inserts only when its press hit an element.
// Hit tests add FScrollY to y because the layout is in content coordinates.
void TVYXElementsGrid::mousePressEvent(QMouseEvent* e) {
  TVYXCustomControl::mousePressEvent(e);
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  FDownId.clear();
  const QPoint at = e->position().toPoint();
  int section = -1;
  // Any button on a header makes its group the target; only the left button toggles it, by adding
  // or removing its collapse key.
  if (ElHeaderAtY(FLayout, at.y() + FScrollY, section)) {
    FTargetGroup = FLayout.Secs[size_t(section)].GroupName;
    if (e->button() == Qt::LeftButton) {
      const QString key = ElCollapseKey(FTargetGroup);
      if (IsCollapsed(key)) FCollapsed.removeIf([&](const QString& k) { return SameText(k, key); });
      else FCollapsed << key;
    }
    // Collapsing changes section heights, so the layout and the scroll range are rebuilt.
    Relayout();
    update();
    return;
  }
  int index = -1;
  // A press on empty space leaves the selection and the target as they were.
  if (!ElItemAtPoint(FLayout, at.x(), at.y() + FScrollY, index)) return;
  const TElementItem item = ElementByIndex(index);
  FSelId = FDownId = item.Id;
  FTargetGroup = item.Group;
  update();
  // A right press both selects the element and reports its menu request, at the pressed point in
  // screen coordinates.
  if (e->button() == Qt::RightButton && OnElementContext) OnElementContext(*this, item.Id, mapToGlobal(at));
}

void TVYXElementsGrid::DblClick() {
  if (!FDownId.isEmpty() && OnInsertElement) OnInsertElement(*this, FDownId);
}

// Keys are lower-cased, so ids that differ only in case share one entry. A failed decode is cached
// as a null picture and is not retried until Relayout empties the cache.
QImage TVYXElementsGrid::ThumbFor(const QString& AId) {
  const QString key = LowerCase(AId);
  const auto cached = FThumbs.constFind(key);
  if (cached != FThumbs.cend()) return *cached;
  const QImage thumb = DecodeThumb(AId);
  FThumbs.insert(key, thumb);
  return thumb;
}

QImage TVYXElementsGrid::DecodeThumb(const QString& AId) const {
  TPictureReader reader;
  // The result is null when the file cannot be opened or the computed thumbnail size is empty.
  if (!reader.Open(ElementFilePath(AId), QByteArray())) return {};
  QImage picture = reader.Reader().read();
  const QSize size = ElThumbSize(picture.size(), FLayout, FMetrics);
  if (size.isEmpty()) return {};
  // In place: no second picture of the full size.
  picture.convertTo(QImage::Format_ARGB32_Premultiplied);
  // The picture is reduced only when its size differs; a picture already at thumbnail size is used
  // as is.
  QImage scaled = size == picture.size() ? picture : AreaReduce(picture, size);
  if (scaled.isNull()) return {};
  // The thumbnail is drawn onto an opaque RGB32 picture filled with the alternate surface colour,
  // so transparent parts show that colour.
  QImage thumb(size, QImage::Format_RGB32);
  thumb.fill(ToQColor(VYXTheme.SurfaceAlt));
  QPainter p(&thumb);
  p.drawImage(0, 0, scaled);
  return thumb;
}

// Sections are walked top to bottom: the loop stops at the first header below the control and
// skips sections wholly above it. Cells go in order up to Rows times Cols, capped by the item
// count, with the same stop and skip tests after the shift by FScrollY.
void TVYXElementsGrid::ForVisible(
    const std::function<void(const TElSection&, int AY)>& AHeader,
    const std::function<void(const TElSection&, int AN, const QRect& ACell)>& ACell) const {
  for (const TElSection& s : FLayout.Secs) {
    const int y = s.HeaderTop - FScrollY;
    if (y > height()) break;
    if (y + s.Height < 0) continue;
    AHeader(s, y);
    for (int n = 0; n < s.Rows * FLayout.Cols && n < int(s.Items.size()); ++n) {
      const QRect cell = ElCellRect(FLayout, s, n).translated(0, -FScrollY);
      if (cell.top() > height()) break;
      if (cell.bottom() < 0) continue;
      ACell(s, n, cell);
    }
  }
}

QFont TVYXElementsGrid::TextFont(int APx, bool ABold, bool AItalic) const {
  return VYXPixelFont(this, APx, ABold, AItalic);
}

// The cell is inset by m on the left and top; the box is CellW less 2m wide and ThumbH less m and
// one more pixel high. With m at 3 and that pixel at 1, a 100 by 80 thumb area gives a 94 by 76
// box.
QRect TVYXElementsGrid::ThumbBox(const QRect& ACell) const {
  const int m = VYXScale(this, 3);
  return QRect(ACell.left() + m, ACell.top() + m, FLayout.CellW - 2 * m, FLayout.ThumbH - VYXScale(this, 1) - m);
}

// Empty sections that are not collapsed get a "(vazio)" line under their header. A cell shows
// "(sem prévia)" only when its cache entry exists and is null, so this text appears after
// paintEvent has tried to decode. Captions are fitted to the cell width less 10 scaled pixels, and
// the selected element's caption is white.
std::vector<TVYXElementsGrid::TText> TVYXElementsGrid::Texts() const {
  std::vector<TText> texts;
  const auto add = [&texts](const QString& AText, const QRect& ARect, const QFont& AFont, TColor AColor,
                            int AFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine) {
    texts.push_back({{AText, ARect, AFont, false, QString()}, AColor, AFlags});
  };
  const auto S = [this](int APx) { return VYXScale(this, APx); };
  const int cw = ContentW();
  const QFont small = TextFont(8, false, false);
  ForVisible(
      [&](const TElSection& s, int y) {
        const QString name = s.GroupName.isEmpty() ? QStringLiteral("Sem grupo") : s.GroupName;
        // The header shows the name and the item count: a group "Fotos" with 12 elements reads
        // "Fotos  (12)". It starts 20 pixels in, past the triangle.
        add(QStringLiteral("%1  (%2)").arg(name, QString::number(s.Items.size())),
            QRect(S(20), y, std::max(0, cw - S(20)), FLayout.HeaderH), TextFont(10, true, false),
            VYXTheme.TextPrimary, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
        if (s.Items.empty() && !IsCollapsed(ElCollapseKey(s.GroupName)))
          add(QStringLiteral("(vazio)"),
              QRect(S(22), y + FLayout.HeaderH + S(2), std::max(0, cw - S(22)), FMetrics.EmptyBodyH - S(2)),
              TextFont(8, false, true), VYXTheme.TextDisabled);
      },
      [&](const TElSection& s, int n, const QRect& cell) {
        const TElementItem item = ElementByIndex(s.Items[size_t(n)]);
        const auto thumb = FThumbs.constFind(LowerCase(item.Id));
        if (thumb != FThumbs.cend() && thumb->isNull())
          add(QStringLiteral("(sem prévia)"), ThumbBox(cell).adjusted(4, 4, -4, -4), small, VYXTheme.TextDisabled);
        const int avail = FLayout.CellW - S(10);
        const QFontMetrics fm(small);
        const QString caption =
            FitElementCaption(item.Name, avail, [&](const QString& t) { return fm.horizontalAdvance(t); });
        const bool selected = !FSelId.isEmpty() && SameText(item.Id, FSelId);
        add(caption,
            QRect(cell.left() + S(5), cell.top() + FLayout.ThumbH + S(2), avail,
                  FLayout.CellH - FLayout.ThumbH - S(2)),
            small, selected ? TColor(0xFFFFFF) : VYXTheme.TextSecondary);
      });
  return texts;
}

// Built from Texts, so the reported places match what paintEvent draws.
QVector<TVYXCaptionPlace> TVYXElementsGrid::CaptionPlaces() const {
  QVector<TVYXCaptionPlace> places;
  for (const TText& t : Texts()) places.push_back(t.Place);
  return places;
}

// Draws in layers: the background, then the header highlights and triangles, then cell selection,
// boxes and thumbnails, and all texts last.
void TVYXElementsGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(VYXTheme.Background));
  const int cw = ContentW();
  const QString target = ElCollapseKey(FTargetGroup);
  ForVisible(
      [&](const TElSection& s, int y) {
        const QString key = ElCollapseKey(s.GroupName);
        // Only the target group's header gets the alternate surface colour.
        if (SameText(key, target)) p.fillRect(0, y, cw, FLayout.HeaderH, ToQColor(VYXTheme.SurfaceAlt));
        // The triangle keeps its plain pixel size at every resolution.
        const int m = y + FLayout.HeaderH / 2;
        // A collapsed section gets a right-pointing triangle; an expanded one gets a downward
        // triangle.
        const QPolygon triangle = IsCollapsed(key) ? QPolygon({QPoint(8, m - 4), QPoint(8, m + 4), QPoint(13, m)})
                                                   : QPolygon({QPoint(6, m - 2), QPoint(14, m - 2), QPoint(10, m + 3)});
        p.setPen(ToQColor(VYXTheme.TextSecondary));
        p.setBrush(ToQColor(VYXTheme.TextSecondary));
        p.drawPolygon(triangle);
      },
      [&](const TElSection& s, int n, const QRect& cell) {
        const TElementItem item = ElementByIndex(s.Items[size_t(n)]);
        if (!FSelId.isEmpty() && SameText(item.Id, FSelId))
          p.fillRect(cell.adjusted(1, 1, -1, -1), ToQColor(VYXTheme.Accent));
        const QRect box = ThumbBox(cell);
        p.fillRect(box, ToQColor(VYXTheme.SurfaceAlt));
        p.setPen(ToQColor(VYXTheme.Border));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0, 0, -1, -1));
        // Decoding fills the cache that Texts() reads for "(sem prévia)".
        const QImage thumb = ThumbFor(item.Id);
        // The thumbnail is centred in its box.
        if (!thumb.isNull())
          p.drawImage(box.left() + (box.width() - thumb.width()) / 2, box.top() + (box.height() - thumb.height()) / 2,
                      thumb);
      });
  // The texts, over what is drawn above.
  for (const TText& t : Texts()) {
    p.setFont(t.Place.Font);
    p.setPen(ToQColor(t.Color));
    p.drawText(t.Place.Rect, t.Flags, t.Place.Text);
  }
}
