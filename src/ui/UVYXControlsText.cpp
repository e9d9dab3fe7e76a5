/*
 * Implements themed text controls: a row delegate and list setup shared with other views, a
 * single-line edit, a multi-line memo and a list box. Each control paints its own frame and hosts
 * a frameless native child inside padding. Focus is proxied to the child, and an event filter
 * tracks the child's focus for the border colour. The memo and list box turn off the native
 * vertical bar and show a TVYXScrollBar instead. SyncBar copies the native scroll state to that
 * bar and BarChange copies its position back, with FSyncing stopping each from re-entering the
 * other. Wheel events on the child's viewport are taken over so each notch moves three lines or
 * rows.
 */
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

#include "ui/UVYXControlsText.h"

// ---- row painting ----

TVYXItemDelegate::TVYXItemDelegate(QWidget* AView, const QFont& AFont, int AItemHeight, bool APreviewItemFont)
    : QStyledItemDelegate(AView), FView(AView), FFont(AFont), FItemHeight(AItemHeight),
      FPreviewItemFont(APreviewItemFont) {}

QSize TVYXItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // Every row has the fixed item height; the width of 1 leaves row width to the view.
  return QSize(1, FItemHeight);
}

void TVYXItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const {
  const bool selected = opt.state & QStyle::State_Selected;
  // Selection shows only as the hover surface; no focus rectangle or selected text colour is
  // drawn.
  p->fillRect(opt.rect, ToQColor(selected ? VYXTheme.SurfaceHover : VYXTheme.Surface));
  const QString text = idx.data(Qt::DisplayRole).toString();
  QFont f = FFont;
  if (FPreviewItemFont) {
    // In preview mode each row is drawn in the font named by its own text, at the base point size,
    // or 9 when the base font has none (a pixel-sized font reports -1).
    f = QFont(text);
    f.setPointSizeF(FFont.pointSizeF() > 0 ? FFont.pointSizeF() : 9);
  }
  p->setFont(f);
  p->setPen(ToQColor(VYXTheme.TextPrimary));
  const QFontMetrics fm(f);
  // The text is centred vertically by font height and drawn from its baseline, 8 scaled pixels in
  // from the left.
  const int y = opt.rect.top() + (FItemHeight - fm.height()) / 2;
  p->drawText(opt.rect.left() + VYXScale(FView, 8), y + fm.ascent(), text);
}

TVYXItemDelegate* VYXSetupThemedList(QListWidget& AList, QWidget* AView, const QFont& AFont, int AItemHeight,
                                     bool APreviewItemFont) {
  AList.setFrameShape(QFrame::NoFrame);
  AList.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Per-item scrolling makes the native scroll value a row index, which the list box uses as its
  // top index.
  AList.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  AList.setUniformItemSizes(true);
  AList.setFont(AFont);
  VYXSetInnerColors(AList, VYXTheme.Surface, VYXTheme.TextPrimary);
  // The delegate is a QObject child of AView, which deletes it; the caller keeps the pointer to
  // change the row height or preview mode later.
  auto* delegate = new TVYXItemDelegate(AView, AFont, AItemHeight, APreviewItemFont);
  AList.setItemDelegate(delegate);
  return delegate;
}

// ---- colours of the edit and the memo ----

namespace {

// The inner widget's colours when no custom colours apply.
void SetFieldInnerColors(QWidget& AInner, bool AEnabled, bool AReadOnly) {
  const TVYXTheme& t = VYXTheme;
  // Disabled takes precedence over read-only, and read-only over the normal look.
  if (!AEnabled)
    VYXSetInnerColors(AInner, t.ControlDisabled, t.TextDisabled);
  else if (AReadOnly)
    VYXSetInnerColors(AInner, t.SurfaceAlt, t.TextSecondary);
  else
    VYXSetInnerColors(AInner, t.Surface, t.TextPrimary);
}

// The frame when no custom colours apply: disabled, focused or read-only, the
// first that holds.
void PaintFieldFrame(QWidget& AFrame, bool AFocused, bool AReadOnly) {
  const TVYXTheme& t = VYXTheme;
  TColor bg = t.Surface, border = t.Border;
  // Disabled takes precedence over focus, so a disabled field keeps the plain border.
  if (!AFrame.isEnabled()) bg = t.ControlDisabled;
  else if (AFocused) border = t.BorderFocus;
  else if (AReadOnly) bg = t.SurfaceAlt;
  QPainter p(&AFrame);
  VYXPaintFrame(p, AFrame, bg, border);
}

}  // namespace

// ---- edit ----

TVYXEdit::TVYXEdit(QWidget* AParent) : QWidget(AParent), FEdit(new QLineEdit(this)) {
  resize(160, VYXTheme.ControlHeight);
  FEdit->setFrame(false);
  FEdit->setAutoFillBackground(true);
  FEdit->installEventFilter(this);
  setFocusProxy(FEdit);
  // QLineEdit emits textChanged for setText as well as for typing, so OnChange reports both.
  connect(FEdit, &QLineEdit::textChanged, this, [this] {
    if (OnChange) OnChange(*this);
  });
  connect(FEdit, &QLineEdit::editingFinished, this, [this] {
    if (OnEditingFinished) OnEditingFinished(*this);
  });
  ApplyInnerStyle();
  LayoutInner();
}

QString TVYXEdit::Text() const { return FEdit->text(); }
void TVYXEdit::SetText(const QString& V) { FEdit->setText(V); }
bool TVYXEdit::ReadOnly() const { return FEdit->isReadOnly(); }

void TVYXEdit::SetReadOnly(bool V) {
  FEdit->setReadOnly(V);
  ApplyInnerStyle();
  update();
}

void TVYXEdit::UseColors(TColor ABackground, TColor ABorder, TColor AFocusBorder, TColor AText) {
  FCustomColors = true;
  FCustomBackground = ABackground;
  FCustomBorder = ABorder;
  FCustomFocusBorder = AFocusBorder;
  FCustomText = AText;
  ApplyInnerStyle();
  update();
}

void TVYXEdit::ApplyInnerStyle() {
  FEdit->setFont(font());
  // Custom colours apply only to an enabled, writable edit; paintEvent uses the same test so the
  // frame and the inner edit agree.
  if (FCustomColors && isEnabled() && !FEdit->isReadOnly())
    VYXSetInnerColors(*FEdit, FCustomBackground, FCustomText);
  else
    SetFieldInnerColors(*FEdit, isEnabled(), FEdit->isReadOnly());
}

void TVYXEdit::LayoutInner() {
  const int pad = VYXScale(this, VYXTheme.BorderWidth + 5);
  FEdit->setGeometry(pad, pad, width() - 2 * pad, height() - 2 * pad);
}

bool TVYXEdit::eventFilter(QObject* o, QEvent* e) {
  if (o == FEdit) {
    if (e->type() == QEvent::FocusIn) {
      FFocused = true;
      update();
    } else if (e->type() == QEvent::FocusOut) {
      FFocused = false;
      update();
      // OnEditExit fires on every focus loss, after the repaint request.
      if (OnEditExit) OnEditExit(*this);
    } else if (e->type() == QEvent::KeyPress && OnKeyDown) {
      auto* ke = static_cast<QKeyEvent*>(e);
      int key = ke->key();
      // The handler receives the key and may set it to 0 to swallow the keypress, so the edit
      // never sees it.
      OnKeyDown(*this, key, ke->modifiers());
      if (key == 0) return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

void TVYXEdit::resizeEvent(QResizeEvent*) { LayoutInner(); }

void TVYXEdit::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) {
    ApplyInnerStyle();
    update();
  }
}

void TVYXEdit::paintEvent(QPaintEvent*) {
  if (FCustomColors && isEnabled() && !FEdit->isReadOnly()) {
    QPainter p(this);
    VYXPaintFrame(p, *this, FCustomBackground, FFocused ? FCustomFocusBorder : FCustomBorder);
  } else {
    PaintFieldFrame(*this, FFocused, FEdit->isReadOnly());
  }
}

// ---- memo ----

TVYXMemo::TVYXMemo(QWidget* AParent)
    : QWidget(AParent), FMemo(new QPlainTextEdit(this)), FBar(new TVYXScrollBar(this)) {
  resize(200, 4 * VYXTheme.ControlHeight);
  FMemo->setFrameShape(QFrame::NoFrame);
  // Both native bars stay off: the themed bar takes the vertical role, and wrapping at the widget
  // width removes the need for a horizontal one.
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Tab moves focus instead of inserting a tab character.
  FMemo->setTabChangesFocus(true);
  FMemo->document()->setDocumentMargin(0);
  FMemo->installEventFilter(this);
  // Wheel events arrive at the viewport, not the memo, hence the second filter.
  FMemo->viewport()->installEventFilter(this);
  setFocusProxy(FMemo);
  FBar->SetKind(vyxsbVertical);
  FBar->hide();
  FBar->OnChange = [this](QWidget&) { BarChange(); };
  connect(FMemo, &QPlainTextEdit::textChanged, this, [this] {
    SyncBar();
    if (OnChange) OnChange(*this);
  });
  // The memo scrolls itself when the caret moves; the bar follows.
  connect(FMemo->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { SyncBar(); });
  // A range change, such as re-wrapping after a resize, also resyncs the bar.
  connect(FMemo->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { SyncBar(); });
  ApplyInnerStyle();
  LayoutInner();
}

QString TVYXMemo::Text() const { return FMemo->toPlainText(); }

void TVYXMemo::SetText(const QString& V) {
  FMemo->setPlainText(V);
  SyncBar();
}

int TVYXMemo::LineCount() const {
  // The plain-text layout measures the document in display lines.
  return std::max(1, static_cast<int>(FMemo->document()->documentLayout()->documentSize().height()));
}

int TVYXMemo::FirstVisibleLine() const { return FMemo->verticalScrollBar()->value(); }

// Only whole lines count, at least 1; a 100-pixel memo with 16-pixel lines shows 6.
int TVYXMemo::VisibleLines() const { return std::max(1, FMemo->height() / std::max(FLineH, 1)); }

void TVYXMemo::ApplyInnerStyle() {
  FMemo->setFont(font());
  SetFieldInnerColors(*FMemo, isEnabled(), FMemo->isReadOnly());
  // Line height depends on the font, so it is recomputed whenever the style is applied.
  RecalcLineH();
}

void TVYXMemo::RecalcLineH() { FLineH = std::max(1, QFontMetrics(FMemo->font()).lineSpacing()); }

void TVYXMemo::LayoutInner() {
  const int pad = VYXScale(this, VYXTheme.BorderWidth + 5);
  const int sb = VYXTheme.ScrollBarSize;
  // The memo gives up the bar's width only while the bar is shown, unlike the list box, whose bar
  // lies over the list.
  const int bw = FBar->isVisibleTo(this) ? sb : 0;
  FMemo->setGeometry(pad, pad, width() - 2 * pad - bw, height() - 2 * pad);
  if (bw) FBar->setGeometry(width() - pad - sb, pad, sb, height() - 2 * pad);
}

void TVYXMemo::SyncBar() {
  if (FSyncing) return;
  FSyncing = true;
  const int total = LineCount();
  int vis = VisibleLines();
  const bool want = total > vis;
  // Showing or hiding the bar changes the memo's width, so the layout is redone and the visible
  // count read again before ShowRows.
  if (want != FBar->isVisibleTo(this)) {
    FBar->setVisible(want);
    LayoutInner();
    vis = VisibleLines();
  }
  // With 30 lines, 10 visible and top 5, the bar gets Max 20 and a thumb one third of the track.
  if (want) FBar->ShowRows(total, vis, FirstVisibleLine());
  FSyncing = false;
}

void TVYXMemo::BarChange() {
  if (FSyncing) return;
  FSyncing = true;
  // The bar position becomes a relative scroll of the memo; the resulting valueChanged calls
  // SyncBar, which the flag turns away.
  ScrollLines(FBar->Position() - FirstVisibleLine());
  FSyncing = false;
}

void TVYXMemo::ScrollLines(int ADelta) {
  if (ADelta == 0) return;
  QScrollBar* v = FMemo->verticalScrollBar();
  // QScrollBar clamps the value to its range, so scrolling past either end stops there.
  v->setValue(v->value() + ADelta);
}

bool TVYXMemo::eventFilter(QObject* o, QEvent* e) {
  if (o == FMemo) {
    if (e->type() == QEvent::FocusIn) {
      FFocused = true;
      update();
    } else if (e->type() == QEvent::FocusOut) {
      FFocused = false;
      update();
      if (OnEditExit) OnEditExit(*this);
    }
  } else if (o == FMemo->viewport() && e->type() == QEvent::Wheel) {
    // Three lines per wheel notch.
    const int notches = FWheel.Notches(*static_cast<QWheelEvent*>(e));
    if (notches != 0) {
      // Positive notches scroll towards the top.
      ScrollLines(-3 * notches);
      SyncBar();
    }
    // The wheel event is consumed even at zero notches, so it never reaches the viewport.
    return true;
  }
  return QWidget::eventFilter(o, e);
}

void TVYXMemo::resizeEvent(QResizeEvent*) {
  // The line height is recomputed here because VisibleLines depends on it.
  RecalcLineH();
  LayoutInner();
  SyncBar();
}

void TVYXMemo::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) {
    ApplyInnerStyle();
    update();
  }
}

void TVYXMemo::paintEvent(QPaintEvent*) { PaintFieldFrame(*this, FFocused, FMemo->isReadOnly()); }

// ---- list box ----

TVYXListBox::TVYXListBox(QWidget* AParent)
    : QWidget(AParent), FList(new QListWidget(this)), FBar(new TVYXScrollBar(this)) {
  resize(200, 160);
  // The row height is 22 pixels scaled for this widget.
  FItemHeight = VYXScale(this, 22);
  FDelegate = VYXSetupThemedList(*FList, this, font(), FItemHeight, false);
  FList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->viewport()->installEventFilter(this);
  setFocusProxy(FList);
  FBar->SetKind(vyxsbVertical);
  FBar->hide();
  FBar->OnChange = [this](QWidget&) { BarChange(); };
  connect(FList, &QListWidget::currentRowChanged, this, [this] {
    // SyncBar runs here because changing the current row may scroll the list to show it.
    SyncBar();
    if (OnSelectionChange) OnSelectionChange(*this);
  });
  connect(FList, &QListWidget::itemClicked, this, [this] {
    SyncBar();
    if (OnClick) OnClick(*this);
  });
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] {
    if (OnDblClick) OnDblClick(*this);
  });
  connect(FList->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { SyncBar(); });
  LayoutInner();
}

QStringList TVYXListBox::Items() const {
  QStringList out;
  for (int i = 0; i < FList->count(); ++i) out << FList->item(i)->text();
  return out;
}

void TVYXListBox::SetItems(const QStringList& V) {
  FList->clear();
  FList->addItems(V);
  RefreshView();
}

int TVYXListBox::Count() const { return FList->count(); }
int TVYXListBox::ItemIndex() const { return FList->currentRow(); }

void TVYXListBox::SetItemIndex(int V) {
  // Indices outside -1..Count-1 are ignored, and the bar is still synced; -1 also clears any
  // selection.
  if (V >= -1 && V < FList->count()) {
    FList->setCurrentRow(V);
    if (V == -1) FList->clearSelection();
  }
  SyncBar();
}

int TVYXListBox::TopIndex() const { return FList->verticalScrollBar()->value(); }
// Negative tops become 0; values past the end are clamped by the native bar.
void TVYXListBox::SetTopIndex(int V) { FList->verticalScrollBar()->setValue(std::max(V, 0)); }

void TVYXListBox::SetPreviewItemFont(bool V) {
  FPreviewItemFont = V;
  FDelegate->SetPreviewItemFont(V);
  // Only a repaint is needed, since preview mode leaves row height unchanged.
  FList->viewport()->update();
}

void TVYXListBox::SetItemHeight(int V) {
  V = std::max(V, 1);
  if (V == FItemHeight) return;
  FItemHeight = V;
  FDelegate->SetItemHeight(V);
  RefreshView();
}

void TVYXListBox::RefreshView() {
  FList->doItemsLayout();  // the rows' scroll range now, not at the next event
  SyncBar();
  FList->viewport()->update();
}

void TVYXListBox::LayoutInner() {
  const int pad = VYXScale(this, VYXTheme.BorderWidth + 2);
  const int sb = VYXTheme.ScrollBarSize;
  // The bar lies over the list's right end; the last pixels of long rows sit
  // under it.
  FList->setGeometry(pad, pad, width() - 2 * pad, height() - 2 * pad);
  // The bar's geometry is set even while it is hidden, so showing it needs no relayout.
  FBar->setGeometry(width() - pad - sb, pad, sb, height() - 2 * pad);
}

void TVYXListBox::SyncBar() {
  if (FSyncing) return;
  FSyncing = true;
  const int ih = std::max(FItemHeight, 1);
  const int total = FList->count();
  // Only whole rows count, at least 1; a 150-pixel list with 22-pixel rows shows 6.
  const int vis = std::max(1, FList->height() / ih);
  const bool want = total > vis;
  // The bar lies over the list, so showing or hiding it needs no relayout, unlike the memo.
  if (want != FBar->isVisibleTo(this)) FBar->setVisible(want);
  if (want) FBar->ShowRows(total, vis, TopIndex());
  FSyncing = false;
}

void TVYXListBox::BarChange() {
  if (FSyncing) return;
  FSyncing = true;
  // SetTopIndex emits valueChanged, whose SyncBar the flag turns away.
  if (TopIndex() != FBar->Position()) SetTopIndex(FBar->Position());
  FSyncing = false;
}

bool TVYXListBox::eventFilter(QObject* o, QEvent* e) {
  if (o == FList->viewport() && e->type() == QEvent::Wheel) {
    const int notches = FWheel.Notches(*static_cast<QWheelEvent*>(e));
    if (notches != 0) {
      // Three rows per notch; per-item scrolling makes the native value a row index, so this moves
      // whole rows.
      SetTopIndex(TopIndex() - 3 * notches);
      SyncBar();
    }
    // The wheel event is consumed even at zero notches, so the list never scrolls it by its own
    // step.
    return true;
  }
  return QWidget::eventFilter(o, e);
}

void TVYXListBox::resizeEvent(QResizeEvent*) {
  LayoutInner();
  SyncBar();
}

void TVYXListBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The frame always has the enabled, unfocused look; the list box tracks neither focus nor
  // enabled state for it.
  VYXPaintFrame(p, *this, VYXTheme.Surface, VYXTheme.Border);
}
