/*
 * Draws the objects tree row by row and turns mouse, wheel and key input into its On... events.
 * Poll compares the project, current spread, cover flag, context key and signature with the last
 * ones and rebuilds FRows only when one of them differs. FTop is the first row shown, and SyncBar
 * clamps it and mirrors it in the scroll bar. A press on a draggable item arms a drag: on release,
 * ObjTreeDrop turns the gap under the pointer into OnMoveObject or OnMoveSlot. Renaming places
 * FRenameEdit over an object row's caption; Enter or leaving the field commits, Escape cancels,
 * and every rebuild cancels a rename that is still open.
 */
#include "panels/UObjectsPanel.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "platform/PascalText.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXFonts.h"
#include "ui/UVYXControlsText.h"

namespace {

// Plain device pixels: the drag threshold, the rows the wheel moves per notch.
constexpr int DragThreshold = 5;
constexpr int WheelRows = 3;

}  // namespace

void DrawObjIcon(QPainter& ACanvas, const QRect& AR, int ACode, TColor ADim) {
  // Right and bottom are exclusive here: a box of w x h starts at left, top.
  const int w = AR.width(), h = AR.height();
  // l and t are inset by one pixel and r and b are exclusive ends: AR at 0,0 with a size of 13
  // gives l = t = 1 and r = b = 12.
  const int l = AR.left() + 1, t = AR.top() + 1, r = AR.left() + w - 1, b = AR.top() + h - 1;
  const QColor dim = ToQColor(ADim);
  ACanvas.save();
  // The painter state is saved so that the pen, brush, font and hint set here don't carry over to
  // the caller. With antialiasing off, the 1-pixel lines fall on whole pixels.
  ACanvas.setRenderHint(QPainter::Antialiasing, false);
  ACanvas.setPen(QPen(dim, 1));
  ACanvas.setBrush(Qt::NoBrush);
  // With a 1-pixel pen, drawRect covers one pixel more than its width, so the minus one makes the
  // outline run from x1 to x2 - 1 inclusive: box(1, 1, 12, 12) covers pixels 1 to 11.
  const auto box = [&](int x1, int y1, int x2, int y2) { ACanvas.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1); };
  switch (ACode) {
    case oiSlot:
      box(l, t, r, b);
      // A line rises from the lower left to the middle, a third of the way down, and falls to the
      // lower right; a 2-pixel circle sits near the top right.
      ACanvas.drawPolyline(QPolygon({QPoint(l + 1, b - 2), QPoint(l + w / 2, t + h / 3), QPoint(r - 2, b - 2)}));
      ACanvas.drawEllipse(QRect(r - 5, t + 2, 2, 2));
      break;
    case oiImage:
      // Draws the outline with its top right corner cut 4 pixels in, then the two lines that close
      // that corner into a small square.
      ACanvas.drawPolygon(QPolygon({QPoint(l, t), QPoint(r - 4, t), QPoint(r, t + 4), QPoint(r, b), QPoint(l, b)}));
      ACanvas.drawPolyline(QPolygon({QPoint(r - 4, t), QPoint(r - 4, t + 4), QPoint(r, t + 4)}));
      break;
    case oiGradient:
      ACanvas.setBrush(dim);
      // The upper left half is filled as a triangle, and then the whole box is outlined over it.
      ACanvas.drawPolygon(QPolygon({QPoint(l, t), QPoint(r, t), QPoint(l, b)}));
      ACanvas.setBrush(Qt::NoBrush);
      box(l, t, r, b);
      break;
    case oiText: {
      QFont f(QStringLiteral("Segoe UI"));
      // The letter is h - 2 pixels tall but never below 1, and centred across AR by its advance,
      // with its baseline one pixel above top + ascent.
      f.setPixelSize(std::max(1, h - 2));
      f.setBold(true);
      ACanvas.setFont(f);
      const QFontMetrics fm(f);
      const QString letter = QStringLiteral("T");
      ACanvas.drawText(AR.left() + (w - fm.horizontalAdvance(letter)) / 2, AR.top() - 1 + fm.ascent(), letter);
      break;
    }
    case oiCover:
      box(l, t, r, b);
      ACanvas.drawLine(l + 3, t, l + 3, b - 1);
      break;
    case oiSpread: {
      const int mid = (l + r) / 2;
      // Two boxes share the middle column and are one pixel shorter than the others at the top and
      // at the bottom.
      box(l, t + 1, mid, b - 1);
      box(mid, t + 1, r, b - 1);
      break;
    }
    default: break;
  }
  ACanvas.restore();
}

TObjectsPanelTree::TObjectsPanelTree(QWidget* AParent) : TVYXCustomControl(AParent) {
  // The paint event fills the whole rect, so no background is drawn first. The bar stays hidden
  // until SyncBar finds more rows than fit.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetTabStop(true);
  FBar = new TVYXScrollBar(this);
  FBar->setObjectName(QStringLiteral("FObjTreeBar"));
  FBar->SetKind(vyxsbVertical);
  FBar->hide();
  FBar->OnChange = [this](QWidget&) { BarChange(); };
  FRenameEdit = new TVYXEdit(this);
  FRenameEdit->setObjectName(QStringLiteral("FObjTreeRenameEdit"));
  FRenameEdit->hide();
  // Leaving the field commits only while a rename is open. CommitRename clears FRenameRow before
  // it hides the field, so an exit caused by that hiding does not commit twice.
  FRenameEdit->OnEditExit = [this](QWidget&) {
    if (FRenameRow >= 0) CommitRename();
  };
  FRenameEdit->OnKeyDown = [this](QWidget&, int& AKey, Qt::KeyboardModifiers) {
    if (VYXIsEnterKey(AKey)) {
      AKey = 0;
      CommitRename();
    } else if (AKey == Qt::Key_Escape) {
      AKey = 0;
      CancelRename();
    }
  };
}

// RowH and VisibleRows never go below 1, so RowAtY and VisibleRows never divide by zero: a height
// of 110 with rows 20 high gives 5 visible rows.
int TObjectsPanelTree::RowH() const { return std::max(1, VYXScale(this, 20)); }
int TObjectsPanelTree::IconSize() const { return VYXScale(this, 13); }
int TObjectsPanelTree::VisibleRows() const { return std::max(1, height() / RowH()); }
// The bar's width is subtracted only while the bar is shown.
int TObjectsPanelTree::ContentW() const { return width() - (FBar->isHidden() ? 0 : FBar->width()); }

bool TObjectsPanelTree::IsObjectItem(int ARow) const {
  return ValidRow(ARow) && FRows[size_t(ARow)].Kind == rkItem && FRows[size_t(ARow)].IsObject;
}

// With FTop 4 and rows 20 high, a y of 45 gives row 6. A negative y, or a row past the end, gives
// -1.
int TObjectsPanelTree::RowAtY(int AY) const {
  if (AY < 0) return -1;
  const int row = FTop + AY / RowH();
  return ValidRow(row) ? row : -1;
}

// One row more than fits, so that a partial last row shows.
int TObjectsPanelTree::LastVisibleRow() const { return std::min(int(FRows.size()) - 1, FTop + VisibleRows()); }

void TObjectsPanelTree::Poll(const TAlbumProject* AProject, int ACurrentSpread, bool AViewingCover, int ASlotSel,
                             int AObjSel) {
  const QString ctx = ObjTreeContextKey(AProject, ACurrentSpread);
  const QString sig = ObjTreeSignature(AProject, ACurrentSpread);
  // A newly polled project starts with only its current spread open.
  if (AProject != FProject) FExpanded.clear();
  // Viewing the cover opens its objects; they are not closed again by themselves.
  if (AViewingCover) FCoverExpanded = true;
  // Each of the five values is compared separately, so a change to any one of them, including the
  // signature of the same spread, rebuilds the rows.
  if (AProject != FProject || ACurrentSpread != FCurrentSpread || ctx != FCtxKey || AViewingCover != FViewingCover ||
      sig != FSig) {
    FProject = AProject;
    FCurrentSpread = ACurrentSpread;
    FCtxKey = ctx;
    FViewingCover = AViewingCover;
    FSig = sig;
    ForceRebuild();
  }
  // The selected row is worked out on every poll, even without a rebuild. An unchanged selection
  // returns without a repaint, and a new one is scrolled into view.
  const int sel = ObjTreeSelectedRow(FRows, ACurrentSpread, AViewingCover, ASlotSel, AObjSel);
  if (sel == FSelRow) return;
  FSelRow = sel;
  if (sel >= 0) EnsureRowVisible(sel);
  update();
}

void TObjectsPanelTree::ForceRebuild() {
  // A rebuild may give rows new indices, so an open rename, which holds a row index, is cancelled
  // first.
  CancelRename();
  FRows = BuildObjectTreeRows(FProject, FCurrentSpread, FExpanded, FCoverExpanded);
  SyncBar();
  update();
}

void TObjectsPanelTree::resizeEvent(QResizeEvent* e) {
  TVYXCustomControl::resizeEvent(e);
  // The bar runs along the right edge at full height and ScrollBarSize wide.
  FBar->setGeometry(width() - VYXTheme.ScrollBarSize, 0, VYXTheme.ScrollBarSize, height());
  SyncBar();
}

void TObjectsPanelTree::SyncBar() {
  // over is the largest FTop allowed. With 12 rows and 5 visible, FTop is clamped to 0..7. When
  // every row fits, the bar hides and FTop goes back to 0.
  const int over = int(FRows.size()) - VisibleRows();
  if (over < 1) {
    FBar->hide();
    FTop = 0;
    return;
  }
  FBar->show();
  FTop = std::clamp(FTop, 0, over);
  FBar->ShowRows(int(FRows.size()), VisibleRows(), FTop);
}

void TObjectsPanelTree::BarChange() {
  // A bar position that already equals FTop does nothing. A real scroll cancels the rename,
  // because the field would no longer sit over its row.
  if (FBar->Position() == FTop) return;
  CancelRename();
  FTop = FBar->Position();
  update();
}

void TObjectsPanelTree::EnsureRowVisible(int ARow) {
  // With FTop 0 and 5 rows visible, row 7 gives FTop 3, which makes it the last whole row. Rows
  // already in view leave FTop as it is.
  if (ARow < FTop) FTop = ARow;
  else if (ARow >= FTop + VisibleRows()) FTop = ARow - VisibleRows() + 1;
  SyncBar();
}

void TObjectsPanelTree::ToggleSpread(int ASpread) {
  // A spread outside FExpanded is ignored. Otherwise its open flag flips, and the rebuild shows or
  // hides its rows.
  if (ASpread < 0 || ASpread >= int(FExpanded.size())) return;
  FExpanded[size_t(ASpread)] = !FExpanded[size_t(ASpread)];
  FSig = QStringLiteral("~");  // the next poll rebuilds again
  ForceRebuild();
}

void TObjectsPanelTree::wheelEvent(QWheelEvent* e) {
  CancelRename();
  const int notches = FWheel.Notches(*e);
  if (notches != 0) {
    // Each notch moves 3 rows, and a positive count scrolls up. Only the floor of 0 is applied
    // here: SyncBar then caps FTop, so FTop 5 with -2 notches becomes 11 and is then clamped.
    FTop = std::max(0, FTop - WheelRows * notches);
    SyncBar();
    update();
  }
  e->accept();
}

void TObjectsPanelTree::mousePressEvent(QMouseEvent* e) {
  TVYXCustomControl::mousePressEvent(e);
  // The tree takes focus on a press, so that F2 reaches keyPressEvent afterwards.
  if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::LeftButton) return;
  FDownRow = RowAtY(int(e->position().y()));
  if (FDownRow < 0) return;
  ClearDrag();
  // The row is copied because the cover branch rebuilds FRows before OnSelect runs.
  const TObjRow row = FRows[size_t(FDownRow)];
  switch (row.Kind) {
    case rkCover:
      FCoverExpanded = !FCoverExpanded;
      ForceRebuild();
      if (OnSelect) OnSelect(-1, false, -1);
      break;
    case rkSpreadHdr:
      // A header of the current spread opens or closes it, while the header of another spread only
      // reports that spread with no item.
      if (row.Spread == FCurrentSpread) ToggleSpread(row.Spread);
      else if (OnSelect) OnSelect(row.Spread, false, -1);
      break;
    case rkItem:
      // Items of spread -1 are the cover's objects: they are reported as objects of spread -1 and
      // never arm a drag.
      if (row.Spread == -1) {
        if (OnSelect) OnSelect(-1, true, row.ItemIndex);
        break;
      }
      if (OnSelect) OnSelect(row.Spread, row.IsObject, row.ItemIndex);
      if (row.CanDrag) {
        FDragRow = FDownRow;
        FDragStartY = int(e->position().y());
      }
      break;
    default: break;
  }
}

void TObjectsPanelTree::mouseMoveEvent(QMouseEvent* e) {
  TVYXCustomControl::mouseMoveEvent(e);
  if (FDragRow < 0 || !(e->buttons() & Qt::LeftButton)) return;
  const int y = int(e->position().y());
  // Moves do nothing until the pointer has gone 5 pixels up or down from the press. After that, a
  // repaint happens only when the drop gap changes.
  if (!FDragActive && std::abs(y - FDragStartY) >= DragThreshold) FDragActive = true;
  if (!FDragActive) return;
  const int gap = ObjTreeDropGap(FTop, y, RowH(), int(FRows.size()));
  if (gap == FDropGap) return;
  FDropGap = gap;
  update();
}

void TObjectsPanelTree::mouseReleaseEvent(QMouseEvent* e) {
  TVYXCustomControl::mouseReleaseEvent(e);
  // Only a drag that became active drops and then rebuilds. Every release clears the drag state
  // and repaints.
  if (FDragActive && FDragRow >= 0) {
    DoDrop();
    ForceRebuild();
  }
  ClearDrag();
  update();
}

void TObjectsPanelTree::ClearDrag() {
  FDragRow = -1;
  FDragActive = false;
  FDropGap = -1;
}

void TObjectsPanelTree::DoDrop() {
  // ObjTreeDrop decides the move. An object drop reports a new Z value and a frame drop reports a
  // target index; other results report nothing.
  const TObjDrop drop = ObjTreeDrop(FProject, FRows, FDragRow, FDropGap);
  if (drop.Kind == odObject && OnMoveObject) OnMoveObject(drop.Spread, drop.Index, drop.NewZ);
  else if (drop.Kind == odSlot && OnMoveSlot) OnMoveSlot(drop.Spread, drop.Index, drop.Target);
}

// Renames the row of the last press; StartRename ignores rows that are not objects.
void TObjectsPanelTree::DblClick() { StartRename(FDownRow); }

void TObjectsPanelTree::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F2 && IsObjectItem(FSelRow)) {
    StartRename(FSelRow);
    e->accept();
    return;
  }
  TVYXCustomControl::keyPressEvent(e);
}

void TObjectsPanelTree::StartRename(int ARow) {
  CancelRename();
  if (!IsObjectItem(ARow)) return;
  EnsureRowVisible(ARow);
  update();
  // The field starts at the same x as an item's caption in RowText, so it covers that caption. It
  // is at least 40 scaled pixels wide, keeps a 4-pixel right margin, and is inset one scaled pixel
  // at the top and at the bottom.
  const int capX = VYXScale(this, 34) + IconSize() + 6;
  const int rowY = (ARow - FTop) * RowH();
  FRenameEdit->setGeometry(capX, rowY + VYXScale(this, 1),
                           std::max(ContentW() - capX - VYXScale(this, 4), VYXScale(this, 40)),
                           RowH() - VYXScale(this, 2));
  FRenameEdit->SetText(ObjRowDisplayName(FProject, FRows, ARow));
  FRenameRow = ARow;
  FRenameEdit->show();
  FRenameEdit->raise();
  // Focus is given only when the inner field accepts it. The whole name is selected either way.
  if (FRenameEdit->InnerEdit()->focusPolicy() != Qt::NoFocus) FRenameEdit->InnerEdit()->setFocus();
  FRenameEdit->InnerEdit()->selectAll();
}

void TObjectsPanelTree::HideRenameEdit() {
  // Hiding a focused field would pass the keyboard to the next control.
  if (FRenameEdit->InnerEdit()->hasFocus()) setFocus(Qt::OtherFocusReason);
  FRenameEdit->hide();
}

// With no rename open, nothing happens. The name is trimmed before it is reported, and the rows
// are rebuilt afterwards.
void TObjectsPanelTree::CommitRename() {
  if (FRenameRow < 0) return;
  const int row = FRenameRow;
  FRenameRow = -1;
  HideRenameEdit();
  if (!IsObjectItem(row)) return;
  const TObjRow item = FRows[size_t(row)];
  if (OnRenameObject) OnRenameObject(item.Spread, item.ItemIndex, Trim(FRenameEdit->Text()));
  ForceRebuild();
}

void TObjectsPanelTree::CancelRename() {
  // With no rename open, this only hides a field that is still shown, with no repaint.
  if (FRenameRow < 0) {
    if (!FRenameEdit->isHidden()) FRenameEdit->hide();
    return;
  }
  FRenameRow = -1;
  HideRenameEdit();
  update();
}

TObjectsPanelTree::TRowText TObjectsPanelTree::RowText(int ARow) const {
  const TObjRow& row = FRows[size_t(ARow)];
  const int y = (ARow - FTop) * RowH();
  int x = 0;
  TRowText text;
  switch (row.Kind) {
    case rkCover:
    case rkSpreadHdr:
      // Headers put their caption after the unscaled 20-pixel icon place that PaintRow uses. Items
      // start at 34 scaled pixels plus the icon, and other rows start at 34 scaled pixels with no
      // icon.
      x = 20 + IconSize() + 6;
      text = {{row.Caption, {}, VYXPixelFont(this, 10, true, false), false, {}}, VYXTheme.TextPrimary};
      break;
    case rkGroup:
      x = VYXScale(this, 20);
      text = {{row.Caption, {}, VYXPixelFont(this, 8, false, false), false, {}}, VYXTheme.TextSecondary};
      break;
    case rkItem:
      x = VYXScale(this, 34) + IconSize() + 6;
      text = {{row.Caption, {}, VYXPixelFont(this, 9, false, false), false, {}},
              ARow == FSelRow ? TColor(0xFFFFFF) : VYXTheme.TextPrimary};
      break;
    default:
      x = VYXScale(this, 34);
      text = {{row.Caption, {}, VYXPixelFont(this, 8, false, true), false, {}}, VYXTheme.TextDisabled};
      break;
  }
  // The caption box ends 4 scaled pixels before the content edge, and its width never goes below
  // 0.
  text.Place.Rect = QRect(x, y, std::max(0, ContentW() - x - VYXScale(this, 4)), RowH());
  // A caption too long for the row is shown cut, and whole in its tooltip.
  if (QFontMetrics(text.Place.Font).horizontalAdvance(row.Caption) > text.Place.Rect.width())
    text.Place.ToolTip = row.Caption;
  return text;
}

QVector<TVYXCaptionPlace> TObjectsPanelTree::CaptionPlaces() const {
  QVector<TVYXCaptionPlace> places;
  // Covers the same rows that paintEvent draws, including the partial last one.
  for (int i = FTop; i <= LastVisibleRow(); ++i) places.push_back(RowText(i).Place);
  return places;
}

bool TObjectsPanelTree::event(QEvent* e) {
  // Shows the tooltip of the row under the pointer, or hides any tooltip when that row has none.
  // It always returns true, so the base class shows no tip of its own.
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    const int row = RowAtY(help->pos().y());
    const QString tip = row >= 0 ? RowText(row).Place.ToolTip : QString();
    if (tip.isEmpty()) {
      QToolTip::hideText();
      e->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
  }
  return TVYXCustomControl::event(e);
}

void TObjectsPanelTree::PaintRow(QPainter& p, int ARow) {
  const TObjRow& row = FRows[size_t(ARow)];
  const int y = (ARow - FTop) * RowH();
  const int cw = ContentW();
  const int ic = IconSize();
  const TRowText text = RowText(ARow);
  TColor iconColor = VYXTheme.TextSecondary;
  int iconX = -1;
  if (row.Kind == rkCover || row.Kind == rkSpreadHdr) {
    // The cover row is highlighted while the cover is viewed. A header is highlighted when it is
    // the current spread and the cover is not being viewed.
    const bool current = row.Kind == rkCover ? FViewingCover : row.Spread == FCurrentSpread && !FViewingCover;
    if (current) p.fillRect(0, y, cw, RowH(), ToQColor(VYXTheme.SurfaceAlt));
    const bool expanded = row.Kind == rkCover ? FCoverExpanded
                                              : row.Spread >= 0 && row.Spread < int(FExpanded.size()) &&
                                                    FExpanded[size_t(row.Spread)];
    // The triangle keeps its plain pixel size at every resolution.
    const int m = y + RowH() / 2;
    // An open row gets a triangle pointing down; a closed row gets one pointing right.
    const QPolygon triangle = expanded ? QPolygon({QPoint(6, m - 2), QPoint(14, m - 2), QPoint(10, m + 3)})
                                       : QPolygon({QPoint(8, m - 4), QPoint(8, m + 4), QPoint(13, m)});
    p.setPen(ToQColor(VYXTheme.TextSecondary));
    p.setBrush(ToQColor(VYXTheme.TextSecondary));
    p.drawPolygon(triangle);
    p.setBrush(Qt::NoBrush);
    iconX = 20;
  } else if (row.Kind == rkItem) {
    if (ARow == FSelRow) {
      // The selected item gets a darkened accent fill, and its icon turns white to match its
      // caption.
      p.fillRect(0, y, cw, RowH(), ToQColor(VYXBlend(VYXTheme.Accent, clBlack, 90)));
      iconColor = 0xFFFFFF;
    }
    iconX = VYXScale(this, 34);
  }
  if (iconX >= 0) DrawObjIcon(p, QRect(iconX, y + (RowH() - ic) / 2, ic, ic), row.Icon, iconColor);
  p.setPen(ToQColor(text.Color));
  VYXDrawCaption(p, text.Place, false);
  // A group row gets a rule from 6 pixels after its caption as shown, cut if it is long, to 6
  // pixels before the content edge. The rule is drawn only when there is room for it.
  if (row.Kind == rkGroup) {
    const QFontMetrics fm(text.Place.Font);
    const QString shown = fm.elidedText(row.Caption, Qt::ElideRight, text.Place.Rect.width());
    const int from = text.Place.Rect.left() + fm.horizontalAdvance(shown) + 6;
    if (from < cw - 6) {
      p.setPen(ToQColor(VYXTheme.Border));
      p.drawLine(from, y + RowH() / 2, cw - 6 - 1, y + RowH() / 2);
    }
  }
}

void TObjectsPanelTree::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(VYXTheme.Background));
  // The clip keeps the rows off the scroll bar.
  p.setClipRect(0, 0, ContentW(), height());
  for (int i = FTop; i <= LastVisibleRow(); ++i) PaintRow(p, i);
  if (FDragActive && FDropGap >= 0) {
    // The drop line lies on the top edge of row FDropGap, between that row and the one above it.
    const int y = (FDropGap - FTop) * RowH();
    p.setPen(QPen(ToQColor(VYXTheme.Accent), 2));
    p.drawLine(VYXScale(this, 20), y, ContentW() - 4, y);
  }
}
