/*
 * Checks a shown window for texts that do not fit their place and for controls a user cannot
 * reach. TextFitOffenders walks the window and its descendants and passes each one on show to one
 * check per kind: label, button, tab bar, header, item view or themed control. Each check measures
 * the pixels a text needs (font metrics, style rectangles, a text document or the item delegate)
 * and compares them with the pixels available. UnreachableControls scrolls every scroll area on
 * show to its end and leaves it there. ControlsOutOfReach adds the window frame and the controls
 * cut outside scroll areas, then appends UnreachableControls' lines. All checks write through
 * TReport into one caller-owned list.
 */
#include "app/TextFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTextDocument>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/UVYXControlsBase.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXWindowLook.h"

namespace {

// The single character U+2026; a shown text containing it counts as elided, and ElidedOnPurpose
// splits on it.
constexpr QChar kEllipsis(0x2026);

// Binds a window name to a list the caller owns; the list must outlive the report. Add appends one
// line per offence, and several checks may add lines for the same control.
class TReport {
 public:
  TReport(const QString& AWindow, QStringList& ALines) : FWindow(AWindow), FLines(ALines) {}
  void Add(const QWidget& AControl, const QString& AText, int ANeeded, int AAvailable, const char* AWhat = "width") {
    // Controls without an object name are named by their class, so the line never has an empty
    // name field.
    const QString name = AControl.objectName().isEmpty()
                             ? QString::fromLatin1(AControl.metaObject()->className())
                             : AControl.objectName();
    // E.g. Add on label "FTitle" with "Foo", 120, 80 gives `W | FTitle | "Foo" | width needed 120,
    // available 80`; the AWhat texts ending in "," read as "..., needed 0, available 0".
    FLines << QStringLiteral("%1 | %2 | \"%3\" | %4 needed %5, available %6")
                  .arg(FWindow, name, AText, QString::fromLatin1(AWhat))
                  .arg(ANeeded)
                  .arg(AAvailable);
  }

 private:
  QString FWindow;
  // A reference, so each Add lands directly in the caller's list.
  QStringList& FLines;
};

// The text a button shows: "&" marks the shortcut letter, "&&" is one "&".
QString WithoutMnemonic(QString AText) {
  // "&&" is parked as QChar(1) so the next remove keeps it: "Save && &Quit" becomes "Save & Quit".
  AText.replace(QStringLiteral("&&"), QString(QChar(1)));
  AText.remove(u'&');
  AText.replace(QChar(1), u'&');
  return AText;
}

// A shown text that is wider than its place is accepted only when it is shown
// elided and the tooltip holds the whole text (every part of the shown text).
bool ElidedOnPurpose(const QString& AShown, const QString& AToolTip) {
  // No ellipsis, or an empty tooltip, means the text is not accepted as elided.
  if (!AShown.contains(kEllipsis) || AToolTip.isEmpty()) return false;
  // Each non-empty trimmed piece around an ellipsis must appear in the tooltip: "Casamento…João"
  // passes with the tooltip "Casamento de Ana e João".
  for (const QString& part : AShown.split(kEllipsis, Qt::SkipEmptyParts))
    if (!AToolTip.contains(part.trimmed())) return false;
  return true;
}

// A shown text with an ellipsis is elided; its tooltip must say the rest.
void CheckElision(TReport& AReport, const QWidget& AControl, const QString& AShown, const QString& AToolTip) {
  // A lone "…" is skipped by the size test, and an empty tooltip is left to the width checks.
  if (AShown.contains(kEllipsis) && AShown.size() > 1 && !AToolTip.isEmpty() && !ElidedOnPurpose(AShown, AToolTip))
    AReport.Add(AControl, AShown, 0, 0, "tooltip lacks the elided text,");
}

void CheckLabel(TReport& AReport, QLabel& ALabel) {
  // For this label only ShownText is compared with text(); when they differ, the tooltip must
  // contain the full text, and no width is measured.
  if (auto* elided = qobject_cast<TVYXElidedLabel*>(&ALabel)) {
    const QString shown = elided->ShownText();
    if (shown != ALabel.text() && !ALabel.toolTip().contains(ALabel.text()))
      AReport.Add(ALabel, ALabel.text(), 0, 0, "elided without the whole text in the tooltip,");
    return;
  }
  const QString text = ALabel.text();
  if (text.trimmed().isEmpty()) return;
  const int m = ALabel.margin();
  // The margin is taken off each side and a negative indent counts as 0: contents 200 wide, margin
  // 4, indent 10 gives 200 - 8 - 10 = 182.
  const QRect r = ALabel.contentsRect().adjusted(m, m, -m, -m);
  const int avail = r.width() - std::max(0, ALabel.indent());
  // With AutoText, Qt::mightBeRichText decides whether the text is measured as markup.
  const bool rich = ALabel.textFormat() == Qt::RichText ||
                    (ALabel.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  const QFontMetrics fm(ALabel.font());
  if (ALabel.wordWrap()) {
    // The height the label asks for at its current width; a larger value means wrapped lines are
    // cut below.
    const int needH = ALabel.heightForWidth(ALabel.width());
    if (needH > ALabel.height()) AReport.Add(ALabel, text, needH, ALabel.height(), "height");
    if (!rich) {
      // A word longer than the width cannot wrap.
      const int needW = fm.boundingRect(r, Qt::TextWordWrap | int(ALabel.alignment()), text).width();
      if (needW > avail) AReport.Add(ALabel, text, needW, avail);
    }
    return;
  }
  int need = 0;
  if (rich) {
    // Rich text is laid out in a QTextDocument with the label's font and no margin; idealWidth is
    // rounded up to whole pixels.
    QTextDocument doc;
    doc.setDefaultFont(ALabel.font());
    doc.setDocumentMargin(0);
    doc.setHtml(text);
    need = int(std::ceil(doc.idealWidth()));
  } else {
    // The mnemonic is stripped only when a buddy is set; a multi-line text needs the width of its
    // widest line.
    const QString shown = ALabel.buddy() ? WithoutMnemonic(text) : text;
    for (const QString& line : shown.split(u'\n')) need = std::max(need, fm.horizontalAdvance(line));
  }
  // The width check and CheckElision are separate, so one label can add two lines.
  if (need > avail && !ElidedOnPurpose(text, ALabel.toolTip())) AReport.Add(ALabel, text, need, avail);
  CheckElision(AReport, ALabel, text, ALabel.toolTip());
}

void CheckButton(TReport& AReport, QAbstractButton& AButton) {
  // A text that is empty once "&" marks are removed draws nothing, so there is nothing to measure.
  const QString shown = WithoutMnemonic(AButton.text());
  if (shown.isEmpty()) return;
  QStyleOptionButton opt;
  opt.initFrom(&AButton);
  opt.text = AButton.text();
  opt.icon = AButton.icon();
  opt.iconSize = AButton.iconSize();
  // Check boxes and radio buttons use their own content rectangles; any other QAbstractButton
  // subclass that is not a QPushButton is skipped.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<QCheckBox*>(&AButton)) contents = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<QRadioButton*>(&AButton)) contents = QStyle::SE_RadioButtonContents;
  else if (!qobject_cast<QPushButton*>(&AButton)) return;
  // opt carries the real text, icon and icon size, so the style computes the rectangle the button
  // actually draws into.
  int avail = AButton.style()->subElementRect(contents, &opt, &AButton).width();
  // The icon width plus a 4 px gap is not available to text: 100 px of contents with a 16 px icon
  // leaves 80.
  if (!opt.icon.isNull()) avail -= opt.iconSize.width() + 4;
  const int need = AButton.fontMetrics().horizontalAdvance(shown);
  if (need > avail && !ElidedOnPurpose(shown, AButton.toolTip())) AReport.Add(AButton, shown, need, avail);
}

void CheckTabs(TReport& AReport, QTabBar& ABar) {
  // The style's horizontal padding per tab is subtracted from each tab's width.
  const int hspace = ABar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &ABar);
  for (int i = 0; i < ABar.count(); ++i) {
    const QString shown = WithoutMnemonic(ABar.tabText(i));
    if (shown.isEmpty() || !ABar.isTabVisible(i)) continue;
    const QRect r = ABar.tabRect(i);
    // The tab is clipped to the bar: a tab at x = -20, 120 wide, in an 80 px bar gives min(100,
    // 80) - 0 - hspace.
    int avail = std::min(r.right() + 1, ABar.width()) - std::max(0, r.left()) - hspace;
    if (!ABar.tabIcon(i).isNull()) avail -= ABar.iconSize().width() + 4;
    const int need = ABar.fontMetrics().horizontalAdvance(shown);
    // A too-wide tab passes only when the bar elides and that tab's tooltip contains the text.
    if (need > avail && !(ABar.elideMode() != Qt::ElideNone && ABar.tabToolTip(i).contains(shown)))
      AReport.Add(ABar, QStringLiteral("tab ") + shown, need, avail);
  }
}

// The part of a column [ALeft, ALeft + AWidth) inside a viewport AViewW wide.
int VisibleWidth(int ALeft, int AWidth, int AViewW) {
  // E.g. (-30, 100, 50) gives min(70, 50) - 0 = 50; a column wholly outside the viewport gives 0.
  return std::max(0, std::min(ALeft + AWidth, AViewW) - std::max(0, ALeft));
}

void CheckHeader(TReport& AReport, QHeaderView& AHeader) {
  // Only horizontal headers with a model have column captions to check.
  if (AHeader.orientation() != Qt::Horizontal || !AHeader.model()) return;
  for (int i = 0; i < AHeader.count(); ++i) {
    if (AHeader.isSectionHidden(i) || AHeader.sectionSize(i) <= 0) continue;
    const QString text = AHeader.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty()) continue;
    // The header's own size hint for the section is taken as the width its caption needs.
    const int need = AHeader.sectionSizeHint(i);
    const int avail = VisibleWidth(AHeader.sectionViewportPosition(i), AHeader.sectionSize(i), AHeader.width());
    if (need > avail) AReport.Add(AHeader, QStringLiteral("column ") + text, need, avail);
  }
}

// Every shown cell of a list, tree or table: the delegate's size for its text
// against the visible part of its rectangle.
void CheckCells(TReport& AReport, QAbstractItemView& AView) {
  const QAbstractItemModel* model = AView.model();
  if (!model) return;
  // Icon-mode lists are not checked.
  if (auto* list = qobject_cast<QListView*>(&AView); list && list->viewMode() == QListView::IconMode) return;
  const int viewW = AView.viewport()->width();
  // One budget for the whole recursion: at most 2000 rows are visited, which keeps large models
  // bounded.
  int budget = 2000;
  // Held in a std::function so the lambda can call itself for child rows.
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& AParent) {
    for (int row = 0; row < model->rowCount(AParent) && budget > 0; ++row, --budget) {
      for (int col = 0; col < model->columnCount(AParent); ++col) {
        const QModelIndex index = model->index(row, col, AParent);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect r = AView.visualRect(index);
        // Cells without text or without a rectangle in the view are skipped.
        if (text.isEmpty() || r.isEmpty()) continue;
        QStyleOptionViewItem opt;
        opt.initFrom(&AView);
        opt.font = AView.font();
        opt.widget = &AView;
        opt.rect = r;
        // Falls back to 16x16 when the view's icon size is invalid.
        opt.decorationSize = AView.iconSize().isValid() ? AView.iconSize() : QSize(16, 16);
        opt.features = QStyleOptionViewItem::HasDisplay;
        // The delegate's size hint for this index is the width the cell needs.
        const int need = AView.itemDelegateForIndex(index)->sizeHint(opt, index).width();
        const int avail = VisibleWidth(r.left(), r.width(), viewW);
        const QString tip = index.data(Qt::ToolTipRole).toString();
        // A cut cell passes when its tooltip role contains the whole text.
        if (need > avail && !tip.contains(text)) AReport.Add(AView, text, need, avail);
      }
      // Only rows expanded in a tree are descended into, through their column-0 index.
      if (auto* tree = qobject_cast<QTreeView*>(&AView); tree && tree->isExpanded(model->index(row, 0, AParent)))
        walk(model->index(row, 0, AParent));
    }
  };
  walk(AView.rootIndex());
}

// The texts a themed control draws itself, at the places it draws them.
void CheckCaptions(TReport& AReport, const TVYXCustomControl& AControl) {
  // Each place gives a text, font, rectangle, wrap flag and optional tooltip, as the control
  // reports them.
  for (const TVYXCaptionPlace& place : AControl.CaptionPlaces()) {
    if (place.Text.isEmpty()) continue;
    const QFontMetrics fm(place.Font);
    if (place.WordWrap) {
      // A wrapped caption is laid out inside its rectangle; height and width overflows are
      // reported separately.
      const QRect used = fm.boundingRect(place.Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, place.Text);
      if (used.height() > place.Rect.height())
        AReport.Add(AControl, place.Text, used.height(), place.Rect.height(), "height");
      if (used.width() > place.Rect.width()) AReport.Add(AControl, place.Text, used.width(), place.Rect.width());
      continue;
    }
    const int need = fm.horizontalAdvance(place.Text);
    // The control draws a text that is too wide elided; the tooltip must hold it.
    const QString tip = place.ToolTip.isEmpty() ? AControl.toolTip() : place.ToolTip;
    if (need > place.Rect.width() && !tip.contains(place.Text))
      AReport.Add(AControl, place.Text, need, place.Rect.width());
  }
}

}  // namespace

// The window itself is prepended, because findChildren returns only descendants.
QStringList TextFitOffenders(QWidget& AWindow, const QString& AWindowName) {
  QStringList lines;
  TReport report(AWindowName, lines);
  QList<QWidget*> widgets = AWindow.findChildren<QWidget*>();
  widgets.prepend(&AWindow);
  for (QWidget* w : widgets) {
    // Only what is on show: a control scrolled out of its view shows nothing.
    if (!w->isVisible() || w->visibleRegion().isEmpty()) continue;
    // Polishing applies the style and font before anything is measured.
    w->ensurePolished();
    // The first matching cast wins; QHeaderView comes before QAbstractItemView because a header is
    // also an item view.
    if (auto* label = qobject_cast<QLabel*>(w)) CheckLabel(report, *label);
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) CheckButton(report, *button);
    else if (auto* tabs = qobject_cast<QTabBar*>(w)) CheckTabs(report, *tabs);
    else if (auto* header = qobject_cast<QHeaderView*>(w)) CheckHeader(report, *header);
    else if (auto* view = qobject_cast<QAbstractItemView*>(w)) CheckCells(report, *view);
    else if (auto* themed = qobject_cast<TVYXCustomControl*>(w)) CheckCaptions(report, *themed);
  }
  return lines;
}

namespace {

// Gives the class name, the object name (or the nearest ancestor's when empty) and, for labels,
// buttons and themed controls, the quoted text: e.g. QPushButton FOk "OK".
QString ControlName(const QWidget& AControl) {
  const QString text = qobject_cast<const QLabel*>(&AControl)            ? qobject_cast<const QLabel*>(&AControl)->text()
                       : qobject_cast<const QAbstractButton*>(&AControl) ? qobject_cast<const QAbstractButton*>(&AControl)->text()
                       : qobject_cast<const TVYXCustomControl*>(&AControl)
                           ? qobject_cast<const TVYXCustomControl*>(&AControl)->Caption()
                           : QString();
  QString name = AControl.objectName();
  for (const QWidget* w = &AControl; name.isEmpty() && w; w = w->parentWidget()) name = w->objectName();
  return QStringLiteral("%1 %2%3")
      .arg(QString::fromLatin1(AControl.metaObject()->className()), name,
           text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

// The controls inside AContent a user works with: shown widgets without shown
// widgets of their own, less the islands drawn behind sections, empty labels
// and what lies inside a scroll area within AContent.
QList<QWidget*> ContentControls(QWidget& AContainer) {
  QList<QWidget*> out;
  QWidget* content = &AContainer;
  for (QWidget* w : content->findChildren<QWidget*>()) {
    // Hidden, zero-sized, or not visible relative to the container are all left out.
    if (w->isHidden() || !w->isVisibleTo(content) || w->width() <= 0 || w->height() <= 0) continue;
    if (qobject_cast<TVYXShape*>(w)) continue;
    if (auto* label = qobject_cast<QLabel*>(w); label && label->text().trimmed().isEmpty() && label->pixmap().isNull())
      continue;
    bool nested = false;
    // Anything below a scroll area inside the container is skipped; UnreachableControls visits
    // that area on its own.
    for (QWidget* up = w->parentWidget(); up && up != content; up = up->parentWidget())
      if (qobject_cast<QAbstractScrollArea*>(up)) nested = true;
    if (nested) continue;
    bool leaf = true;
    // A control counts as a leaf when none of its direct children is unhidden and sized;
    // isVisibleTo is not used here.
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!child->isHidden() && child->width() > 0 && child->height() > 0) leaf = false;
    if (leaf) out << w;
  }
  return out;
}

// AControl's rectangle in the coordinates of AContent.
QRect InContent(const QWidget& AControl, const QWidget& AContent) {
  // mapTo needs AContent to be an ancestor of AControl.
  return QRect(AControl.mapTo(&AContent, QPoint(0, 0)), AControl.size());
}

// The part of AWidget (in its own coordinates) that its parents up to the
// window leave on show; empty when it is hidden.
QRect ShownRect(const QWidget& AWidget) {
  if (!AWidget.isVisible()) return QRect();
  // Works in window coordinates: the widget's rectangle is intersected with each ancestor up to
  // and including the window, then moved back. A 50x50 widget at window y 500, inside a parent
  // ending at y 520, gives (0,0,50,20).
  const auto inWindow = [](const QWidget& w) { return QRect(w.mapTo(w.window(), QPoint(0, 0)), w.size()); };
  QRect r = inWindow(AWidget);
  for (const QWidget* up = AWidget.parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget())
    r &= inWindow(*up);
  return r.translated(-inWindow(AWidget).topLeft());
}

void CheckReachable(TReport& AReport, QScrollArea& ABox) {
  QWidget* content = ABox.widget();
  if (!content) return;
  // The area is scrolled to its maximum on both axes and left there.
  ABox.verticalScrollBar()->setValue(ABox.verticalScrollBar()->maximum());
  ABox.horizontalScrollBar()->setValue(ABox.horizontalScrollBar()->maximum());
  QWidget* lowest = nullptr;
  QWidget* rightmost = nullptr;
  for (QWidget* control : ContentControls(*content)) {
    // Every parent up to the content must hold the whole control.
    bool cut = false;
    // The walk goes from the control's parent to the content; the first parent that does not hold
    // the whole control is reported as "bottom", whichever side overflows.
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
      const QRect r(control->mapTo(up, QPoint(0, 0)), control->size());
      if (!up->rect().contains(r)) {
        AReport.Add(*control, ControlName(*control), r.bottom() + 1, up->height(), "outside its parent, bottom");
        cut = true;
        break;
      }
      // Stopping at the content lets the content extend beyond the viewport.
      if (up == content) break;
    }
    if (cut) continue;
    const QRect r = InContent(*control, *content);
    // Compared in content coordinates; on a tie the earlier control is kept.
    if (!lowest || r.bottom() > InContent(*lowest, *content).bottom()) lowest = control;
    if (!rightmost || r.right() > InContent(*rightmost, *content).right()) rightmost = control;
  }
  // After scrolling, the lowest and rightmost controls must lie inside the part of the viewport on
  // show.
  const QRect view = ShownRect(*ABox.viewport());
  const auto inView = [&](QWidget* ALast, bool AVertical) {
    const QRect r(ALast->mapTo(ABox.viewport(), QPoint(0, 0)), ALast->size());
    // The vertical check looks only at top and bottom; the horizontal check only at left and
    // right.
    const bool shown = AVertical ? r.top() >= view.top() && r.bottom() <= view.bottom()
                                 : r.left() >= view.left() && r.right() <= view.right();
    if (!shown)
      AReport.Add(*ALast, ABox.objectName() + QStringLiteral(": last control ") + ControlName(*ALast),
                  AVertical ? r.bottom() + 1 : r.right() + 1, AVertical ? view.height() : view.width(),
                  AVertical ? "not in view at the end, bottom" : "not in view at the end, right edge");
  };
  if (lowest) inView(lowest, true);
  if (rightmost) inView(rightmost, false);
}

}  // namespace

QStringList UnreachableControls(QWidget& AWindow, const QString& AWindowName) {
  QStringList lines;
  TReport report(AWindowName, lines);
  // Only areas whose viewport has a part on show are scrolled and checked.
  for (QScrollArea* box : AWindow.findChildren<QScrollArea*>())
    if (!ShownRect(*box->viewport()).isEmpty()) CheckReachable(report, *box);
  // Handles the events the scroll changes queued before the list is returned.
  QApplication::processEvents();
  return lines;
}

QStringList ControlsOutOfReach(QWidget& AWindow, const QRect& AWorkArea, const QString& AWindowName) {
  QStringList lines;
  const QRect frame = AWindow.frameGeometry();
  // frameGeometry includes the window frame, so the whole frame must lie inside the work area.
  if (!AWorkArea.contains(frame))
    lines << QStringLiteral("%1 | window %2,%3 %4x%5 | outside the work area %6,%7 %8x%9")
                 .arg(AWindowName)
                 .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                 .arg(AWorkArea.x()).arg(AWorkArea.y()).arg(AWorkArea.width()).arg(AWorkArea.height());
  TReport report(AWindowName, lines);
  // Controls inside scroll areas are left to the UnreachableControls call below.
  for (QWidget* control : ContentControls(AWindow)) {
    // A label needs only the part its text covers.
    QRect needed = control->rect();
    // A text label needs only its text's bounding box, clipped to the label: a 60 px tall label
    // with one 18 px line at the top is not reported when only its bottom is cut.
    if (const auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull())
      needed = label->fontMetrics().boundingRect(label->contentsRect(),
                                                 int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0),
                                                 label->text()) & label->rect();
    const QRect shown = ShownRect(*control);
    // A control not shown at all is reported with 0 available.
    if (!shown.contains(needed))
      report.Add(*control, ControlName(*control), needed.bottom() + 1, shown.isEmpty() ? 0 : shown.bottom() + 1,
                 "cut by the window, bottom");
  }
  // Appended with a ", scrolled to the end" suffix; the areas stay scrolled afterwards.
  lines += UnreachableControls(AWindow, AWindowName + QStringLiteral(", scrolled to the end"));
  return lines;
}
