/*
 * The drop-down choice box: a self-painted field showing the chosen string and a chevron, plus a
 * frameless popup list that opens below or above it. DropDown builds a new popup and list each
 * time and places them with VYXDropDownRect inside the monitor's work area; CloseUp detaches,
 * hides and frees them. The popup reports outside presses, deactivation, its own closing and Enter
 * or Escape back to the combo through FCombo. A 350 ms guard after opening ignores deactivation,
 * and the choice changes only through SetItemIndex, which clamps and fires OnChange.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/Monitors.h"
#include "ui/UVYXControlsCombo.h"
#include "ui/UVYXControlsText.h"

QRect VYXDropDownRect(const QRect& ABox, const QSize& AList, const QRect& AWorkArea, int AGap) {
  // Without a work area the list simply goes below the box at its full size.
  if (AWorkArea.isEmpty()) return QRect(ABox.left(), ABox.bottom() + 1 + AGap, AList.width(), AList.height());
  // Room is measured from the box edge plus the gap to the area edge. Example: area height 768
  // from 0, box 700 to 723, gap 2, list 176 high: below = 767 - 725 = 42, above = 698, so the list
  // opens above, top at 700 - 2 - 176 = 522.
  const int below = AWorkArea.bottom() - (ABox.bottom() + AGap);
  const int above = ABox.top() - AGap - AWorkArea.top();
  // Below is chosen when the list fits there, or when neither side fits but below has at least as
  // much room; the height is then cut to that side's room.
  const bool under = below >= AList.height() || (above < AList.height() && below >= above);
  int h = std::min(AList.height(), under ? below : above);
  // A box off the area's top or bottom: the list as high as the area takes.
  if (h <= 0) h = std::min(AList.height(), AWorkArea.height());
  const int w = std::min(AList.width(), AWorkArea.width());
  const int top = under ? ABox.bottom() + 1 + AGap : ABox.top() - AGap - h;
  // Width and height never exceed the area, so the clamp bounds stay ordered and the list is
  // pushed back fully inside.
  return QRect(std::clamp(ABox.left(), AWorkArea.left(), AWorkArea.right() + 1 - w),
               std::clamp(top, AWorkArea.top(), AWorkArea.bottom() + 1 - h), w, h);
}

// The popup window: a 1 px BorderFocus frame around the list. A press outside
// it (Qt sends those to the popup) counts as losing the activation.
class TVYXComboPopup : public QWidget {
 public:
  explicit TVYXComboPopup(TVYXComboBox* ACombo) : QWidget(ACombo, Qt::Popup | Qt::FramelessWindowHint), FCombo(ACombo) {
    // The press that closes the popup is not replayed to the widget under it, so clicking the
    // combo to close the list does not reopen it.
    setAttribute(Qt::WA_NoMouseReplay);
    // The window background shows only as a 1 px frame, because the list is placed 1 px inside it.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(VYXTheme.BorderFocus));
    setPalette(pal);
  }
  // After Detach the popup makes no more calls into the combo; the combo detaches before hiding or
  // freeing it.
  void Detach() { FCombo = nullptr; }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (!rect().contains(e->position().toPoint()) && FCombo) FCombo->PopupDeactivate();
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowDeactivate && FCombo) FCombo->PopupDeactivate();
    return QWidget::event(e);
  }
  void closeEvent(QCloseEvent* e) override {
    // Closed from outside (the application quitting, another popup or modal
    // window taking over): the combo forgets it at once.
    if (TVYXComboBox* combo = FCombo) {
      // FCombo is cleared before CloseUp, whose own Detach and hide would otherwise reach this
      // handler again.
      FCombo = nullptr;
      combo->CloseUp();
    }
    QWidget::closeEvent(e);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    // Installed on the list: Enter and Escape are swallowed when ListKey handles them, other keys
    // go on to the list.
    if (FCombo && e->type() == QEvent::KeyPress)
      return FCombo->ListKey(static_cast<QKeyEvent*>(e)->key());
    return QWidget::eventFilter(o, e);
  }

 private:
  TVYXComboBox* FCombo;
};

TVYXComboBox::TVYXComboBox(QWidget* AParent) : TVYXCustomControl(AParent) { resize(180, height()); }

TVYXComboBox::~TVYXComboBox() {
  // The popup is the combo's child and is freed with it; detaching and hiding first stop its close
  // and deactivate handlers from calling into the combo during destruction.
  if (FPopup) {
    FPopup->Detach();
    FPopup->hide();
  }
}

QWidget* TVYXComboBox::Popup() const { return FPopup; }

void TVYXComboBox::SetItemIndex(int V) {
  // Clamped to -1 through count - 1, so an empty list always gives -1 and 5 with three items gives
  // 2; OnChange fires only on a real change.
  if (V < -1) V = -1;
  if (V >= FItems.size()) V = int(FItems.size()) - 1;
  if (V == FItemIndex) return;
  FItemIndex = V;
  update();
  if (OnChange) OnChange(*this);
}

QString TVYXComboBox::Text() const {
  return (FItemIndex >= 0 && FItemIndex < FItems.size()) ? FItems[FItemIndex] : QString();
}

void TVYXComboBox::SetPreviewItemFont(bool V) {
  if (V == FPreviewItemFont) return;
  FPreviewItemFont = V;
  update();
}

void TVYXComboBox::DropDown() {
  // No popup for a disabled or empty box, and no second one while the list is open.
  if (FDropped || !isEnabled() || FItems.isEmpty()) return;
  FPopup = new TVYXComboPopup(this);
  FList = new QListWidget(FPopup);
  const int ih = VYXScale(this, 22);
  VYXSetupThemedList(*FList, FList, font(), ih, FPreviewItemFont);
  FList->addItems(FItems);
  FList->installEventFilter(FPopup);
  connect(FList, &QListWidget::itemClicked, this, [this] { ListClick(); });
  if (FItemIndex >= 0 && FItemIndex < FList->count()) FList->setCurrentRow(FItemIndex);
  // At most 8 rows high; the extra 2 px leave room for the 1 px frame on each side.
  const int rows = std::min<int>(FItems.size(), 8);
  const QRect box(mapToGlobal(QPoint(0, 0)), size());
  const QRect place = VYXDropDownRect(box, QSize(width(), rows * ih + 2), WorkAreaNearest(box.center()));
  FPopup->setGeometry(place);
  FList->setGeometry(1, 1, place.width() - 2, place.height() - 2);
  FDropped = true;
  // The open time arms the 350 ms guard in PopupDeactivate.
  FOpenTick = VYXTickCount();
  update();
  FPopup->show();
  // The list takes the keyboard so Enter and Escape reach the popup's filter.
  if (FList->isEnabled()) FList->setFocus(Qt::PopupFocusReason);
}

void TVYXComboBox::CloseUp() {
  if (!FDropped) return;
  // FDropped is cleared first, so a CloseUp re-entered from the popup's closeEvent returns at
  // once.
  FDropped = false;
  if (FPopup) {
    FPopup->Detach();
    FPopup->hide();
    // deleteLater, because CloseUp can run inside the list's click signal or the popup's own event
    // handlers.
    FPopup->deleteLater();
    FPopup = nullptr;
    FList = nullptr;
  }
  update();
  // The box takes the focus back so its keys work again after closing.
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::PopupFocusReason);
}

void TVYXComboBox::PopupDeactivate() {
  // Deactivation or an outside press within 350 ms of opening is ignored, so the press that opened
  // the list cannot also close it.
  if (VYXTickCount() - FOpenTick < 350) return;
  CloseUp();
}

void TVYXComboBox::ListClick() {
  // The choice changes only when the list has a selected current row; the list closes either way.
  if (FList && FList->currentRow() >= 0 && !FList->selectedItems().isEmpty()) SetItemIndex(FList->currentRow());
  CloseUp();
}

bool TVYXComboBox::ListKey(int AKey) {
  if (VYXIsEnterKey(AKey)) {
    ListClick();
    return true;
  }
  if (AKey == Qt::Key_Escape) {
    CloseUp();
    return true;
  }
  return false;
}

void TVYXComboBox::Click() {
  // OnClick fires first, then the click toggles the list.
  TVYXCustomControl::Click();
  if (FDropped) CloseUp();
  else DropDown();
}

void TVYXComboBox::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  // Enter, Space, F4 and Alt+Down open the list; Up and Down alone step the choice, clamped by
  // SetItemIndex, so Up from -1 stays at -1 and Down from -1 gives 0.
  if (VYXIsEnterKey(key) || key == Qt::Key_Space || key == Qt::Key_F4 ||
      (key == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)))
    DropDown();
  else if (key == Qt::Key_Up)
    SetItemIndex(FItemIndex - 1);
  else if (key == Qt::Key_Down)
    SetItemIndex(FItemIndex + 1);
  else
    return TVYXCustomControl::keyPressEvent(e);
  e->accept();
}

// Away from the user goes up the list, as the Up key; the wheel stops at either
// end and never leaves the combo without a choice.
void TVYXComboBox::wheelEvent(QWheelEvent* e) {
  if (!VYXWheelIsForValue(*this, *e)) return;
  const int notches = FWheel.Notches(*e);
  // A notch away from the user (+1) moves up one row; from index -1 a notch towards the user gives
  // clamp(0, 0, n - 1) = 0.
  if (notches != 0 && !FItems.isEmpty()) SetItemIndex(std::clamp(FItemIndex - notches, 0, int(FItems.size()) - 1));
}

QVector<TVYXCaptionPlace> TVYXComboBox::CaptionPlaces() const {
  const QString s = Text();
  QFont f = font();
  if (FPreviewItemFont && !s.isEmpty()) {
    // The chosen text doubles as a font family name; the box's point size is kept, or 9 when that
    // size is set in pixels and pointSizeF reports none.
    f = QFont(s);
    f.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() : 9);
  }
  const int x = VYXScale(this, VYXTheme.PaddingH);
  // The caption ends 20 scaled px short of the right edge, leaving the chevron's column free.
  return {{s, QRect(QPoint(x, 0), QPoint(width() - VYXScale(this, 20) - 1, height() - 1)), f}};
}

void TVYXComboBox::paintEvent(QPaintEvent*) {
  const TVYXTheme& t = VYXTheme;
  TColor bg = t.Surface, border = t.Border, text = t.TextPrimary;
  if (!isEnabled()) {
    bg = t.ControlDisabled;
    text = t.TextDisabled;
  } else if (FDropped || hasFocus()) {
    border = t.BorderFocus;
  } else if (Hovered()) {
    bg = t.SurfaceHover;
  }
  QPainter p(this);
  VYXPaintFrame(p, *this, bg, border);
  p.setPen(ToQColor(text));
  VYXDrawCaption(p, CaptionPlaces().constFirst(), false);
  // At 96 DPI the chevron is a V 8 px wide and 4 px tall, centred 12 px from the right edge.
  const int ah = VYXScale(this, 4), cx = width() - VYXScale(this, 12), cy = height() / 2 - ah / 2;
  QPen pen(ToQColor(text));
  pen.setWidth(VYXScale(this, 1));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(pen);
  const QPoint chevron[3] = {{cx - ah, cy}, {cx, cy + ah}, {cx + ah, cy}};
  p.drawPolyline(chevron, 3);
}
