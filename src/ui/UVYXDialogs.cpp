/*
 * Runs the themed dialogs modally or through a test hook, sends Enter and Esc to a window's
 * default and cancel buttons, and builds the message box. VYXSetupDialogForm and VYXFixClientSize
 * give every form the same flags, font, palette, fixed size and centring. TVYXDialogForm lays
 * itself out in its constructor: the message is measured at a fixed width, and the buttons are
 * right-aligned below whichever of the icon and the message ends lower. Each button stores its
 * answer and closes the form, and done() supplies the set's cancel answer when the window is
 * closed some other way. The VYX… message functions build a form on the stack, pass it to
 * VYXExecModal and return Result().
 */
#include "ui/UVYXDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>

#include "ui/UVYXDialogsShared.h"
#include "ui/UVYXScreenFit.h"

// ---- modal runs ----

namespace {
// A function-local static, so the hook exists on first use whatever the order of static
// initialisation.
TVYXModalHook& ModalHook() {
  static TVYXModalHook hook;
  return hook;
}
}  // namespace

void VYXSetModalHook(TVYXModalHook AHook) { ModalHook() = std::move(AHook); }

int VYXExecModal(QDialog& ADialog) {
  // With a hook, the returned code is whatever result() holds once the hook returns, which is the
  // code a done() call left.
  if (ModalHook()) {
    ModalHook()(ADialog);
    return ADialog.result();
  }
  return ADialog.exec();
}

// ---- key preview ----

TVYXKeyPreview::TVYXKeyPreview(QWidget* AWindow, TVYXButton* ADefault, TVYXButton* ACancel)
    : QObject(AWindow), FWindow(AWindow), FDefault(ADefault), FCancel(ACancel) {
  // Filters the whole application rather than the window, so presses reach it whichever child has
  // the focus. Being parented to AWindow, it goes away with that window.
  qApp->installEventFilter(this);
}

void TVYXKeyPreview::SetButtons(TVYXButton* ADefault, TVYXButton* ACancel) {
  FDefault = ADefault;
  FCancel = ACancel;
}

// Looks the buttons up at each key press, so marks set after construction still count. It takes
// the first match in findChildren order and returns null when none is marked.
TVYXButton* TVYXKeyPreview::Marked(bool ADefault) const {
  for (TVYXButton* b : FWindow->findChildren<TVYXButton*>())
    if (ADefault ? b->Default() : b->Cancel()) return b;
  return nullptr;
}

bool TVYXKeyPreview::eventFilter(QObject* o, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
  auto* target = static_cast<QWidget*>(o);
  // Keys aimed at other windows pass through untouched.
  if (target->window() != FWindow) return false;
  const int key = static_cast<QKeyEvent*>(e)->key();
  TVYXButton* button = nullptr;
  if (VYXIsEnterKey(key)) button = FDefault ? FDefault : Marked(true);
  else if (key == Qt::Key_Escape) button = FCancel ? FCancel : Marked(false);
  else return false;
  // With no button to press, the key is not consumed and reaches the focused widget as usual.
  if (!button) return false;
  button->PerformClick();
  return true;
}

// ---- shared form set-up ----

void VYXSetupDialogForm(QDialog& AForm, const QString& ACaption) {
  // Only a title bar, system menu and close box. CustomizeWindowHint drops the hints that are not
  // listed.
  AForm.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
  AForm.setWindowTitle(ACaption);
  AForm.setModal(true);
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(9);
  AForm.setFont(f);
  QPalette pal = AForm.palette();
  pal.setColor(QPalette::Window, ToQColor(VYXTheme.Background));
  pal.setColor(QPalette::WindowText, ToQColor(VYXTheme.TextPrimary));
  AForm.setPalette(pal);
  AForm.setAutoFillBackground(true);
}

void VYXFixClientSize(QDialog& AForm, int AWidth, int AHeight) {
  // Fixing the size keeps the pixel layout computed by the caller valid.
  AForm.setFixedSize(AWidth, AHeight);
  VYXOpenCentredOnOpener(AForm);
}

namespace {

// AText with every word wider than AWidth pixels shortened in its middle
// ("…"), so that wrapping at AWidth can show it.
QString ElideLongWords(const QString& AText, const QFontMetrics& AMetrics, int AWidth) {
  QString out = AText;
  static const QRegularExpression word(QStringLiteral("\\S+"));
  QList<QRegularExpressionMatch> words;
  // All matches are collected before any replacement, since replacing changes the text's
  // positions.
  for (auto it = word.globalMatch(AText); it.hasNext();) words.append(it.next());
  // From the last word back, so that earlier positions stay valid.
  for (auto w = words.crbegin(); w != words.crend(); ++w)
    if (AMetrics.horizontalAdvance(w->captured()) > AWidth)
      out.replace(w->capturedStart(), w->capturedLength(), AMetrics.elidedText(w->captured(), Qt::ElideMiddle, AWidth));
  return out;
}

}  // namespace

// ---- message dialogs ----

TVYXDialogForm::TVYXDialogForm(TVYXDlgKind AKind, TVYXDlgButtons AButtons, const QString& AMsg,
                               const QString& ATitle, QWidget* AOwner)
    : QDialog(AOwner), FKind(AKind), FButtons(AButtons) {
  BuildUI(AMsg, ATitle);
}

void TVYXDialogForm::BuildUI(const QString& AMsg, const QString& ATitle) {
  VYXSetupDialogForm(*this, ATitle);
  // S scales a 96-dpi pixel value to this dialog's screen.
  auto S = [this](int v) { return VYXScale(this, v); };
  // At 100% scale this gives contentLeft 64, contentW 360 and clientW 444.
  const int contentLeft = S(64), contentW = S(360), clientW = contentLeft + contentW + S(20);

  FIconBox = new TVYXPaintBox(this);
  FIconBox->setGeometry(S(20), S(20), S(32), S(32));
  FIconBox->OnPaint = [this](TVYXPaintBox&, QPainter& p) { IconPaint(p); };

  VYXMakeLabel(this, ATitle, VYXTheme.TextPrimary, QRect(contentLeft, S(18), contentW, S(20)),
               {true, false, Qt::AlignLeft | Qt::AlignTop, true});
  // A word wider than the message (a long path) cannot wrap: it is shortened
  // and the whole message is in the tooltip.
  const QString shown = ElideLongWords(AMsg, QFontMetrics(font()), contentW);
  // An empty message has no line to measure (Qt would give one line of the
  // font's height): it keeps the 16-pixel minimum whatever the font.
  const QRect measured = shown.isEmpty()
                             ? QRect()
                             : QFontMetrics(font()).boundingRect(QRect(0, 0, contentW, 0), Qt::TextWordWrap, shown);
  const int msgH = std::max(measured.height(), S(16));
  FMessage = VYXMakeLabel(this, shown, VYXTheme.TextSecondary, QRect(contentLeft, S(44), contentW, msgH),
                          {false, true, Qt::AlignLeft | Qt::AlignTop});
  if (shown != AMsg) FMessage->setToolTip(AMsg);

  // The buttons sit 24 px below the lower of the icon bottom (52) and the message bottom. A 16 px
  // message gives max(52, 60) + 24 = 84.
  const int y = std::max(S(20) + S(32), S(44) + msgH) + S(24);
  const int btnH = std::max(S(28), S(VYXTheme.ControlHeight)), btnW = S(96), gap = S(10);
  // The left edge of the rightmost button: 444 − 20 − 96 = 328 at 100%.
  const int bx = clientW - S(20) - btnW;
  switch (FButtons) {
    case vyxdbOK:
      // The single OK button is both default and cancel, so Enter and Esc each press it.
      FDefaultBtn = FCancelBtn = NewBtn(QStringLiteral("OK"), vyxrOK, bx, y, btnW, btnH);
      break;
    case vyxdbYesNo:
      FDefaultBtn = NewBtn(QStringLiteral("Sim"), vyxrYes, bx - btnW - gap, y, btnW, btnH);
      FCancelBtn = NewBtn(QStringLiteral("Não"), vyxrNo, bx, y, btnW, btnH);
      break;
    case vyxdbYesNoCancel:
      // Buttons step left by btnW + gap (106 at 100%), placing Sim at 116, Não at 222 and Cancelar
      // at 328.
      FDefaultBtn = NewBtn(QStringLiteral("Sim"), vyxrYes, bx - 2 * (btnW + gap), y, btnW, btnH);
      NewBtn(QStringLiteral("Não"), vyxrNo, bx - btnW - gap, y, btnW, btnH);
      FCancelBtn = NewBtn(QStringLiteral("Cancelar"), vyxrCancel, bx, y, btnW, btnH);
      break;
  }
  FDefaultBtn->SetDefault(true);
  // Skipped for the OK set, where default and cancel are the same button.
  if (FCancelBtn != FDefaultBtn) FCancelBtn->SetCancel(true);
  // The default button comes first in the tab order and holds the focus.
  if (FAllButtons.first() != FDefaultBtn) QWidget::setTabOrder(FDefaultBtn, FAllButtons.first());
  FDefaultBtn->setFocus();
  // Parented to the dialog, so it lives exactly as long as the dialog.
  new TVYXKeyPreview(this, FDefaultBtn, FCancelBtn);
  VYXFixClientSize(*this, clientW, y + btnH + S(16));
}

TVYXButton* TVYXDialogForm::NewBtn(const QString& ACap, TVYXDlgResult ARes, int ALeft, int ATop, int AW, int AH) {
  auto* b = new TVYXButton(this);
  b->SetCaption(ACap);
  // The answer is stored on the button so Button() can find it later.
  b->setProperty("vyxResult", int(ARes));
  b->setGeometry(ALeft, ATop, AW, AH);
  // Every button, Cancel included, closes with Accepted, so callers read Result() rather than the
  // exec code. FResult is set before done(), so done() keeps it.
  b->OnClick = [this, ARes](QWidget&) {
    FResult = ARes;
    done(QDialog::Accepted);
  };
  FAllButtons.append(b);
  return b;
}

TVYXButton* TVYXDialogForm::Button(TVYXDlgResult AResult) const {
  for (TVYXButton* b : FAllButtons)
    if (b->property("vyxResult").toInt() == int(AResult)) return b;
  return nullptr;
}

void TVYXDialogForm::done(int r) {
  // Closed without a button (close box, system menu): the set's cancel answer.
  if (FResult == vyxrNone) FResult = FButtons == vyxdbOK ? vyxrOK : FButtons == vyxdbYesNo ? vyxrNo : vyxrCancel;
  QDialog::done(r);
}

void TVYXDialogForm::IconPaint(QPainter& p) {
  const int w = FIconBox->width(), h = FIconBox->height();
  // The box is first filled with its parent's colour so the shape's corners blend in.
  p.fillRect(0, 0, w, h, ToQColor(VYXParentColor(FIconBox)));
  TColor base = VYXTheme.Accent;
  QString glyph = FKind == vyxdkQuestion ? QStringLiteral("?") : QStringLiteral("i");
  if (FKind == vyxdkWarning) {
    base = RGBToColor(200, 160, 70);
    glyph = QStringLiteral("!");
  } else if (FKind == vyxdkError) {
    base = RGBToColor(190, 90, 90);
    glyph = QString(QChar(0x00D7));
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(base));
  if (FKind == vyxdkWarning) {
    // The triangle is inset a pixel from the box edges. Every other kind draws a circle that fills
    // the box.
    const QPoint tri[3] = {{w / 2, 1}, {w - 1, h - 2}, {1, h - 2}};
    p.drawPolygon(tri, 3);
  } else {
    p.drawEllipse(QRect(0, 0, w, h));
  }
  QFont f = font();
  f.setBold(true);
  // The glyph is three fifths of the box height, and at least one pixel.
  f.setPixelSize(std::max(1, h * 3 / 5));
  p.setFont(f);
  p.setPen(Qt::white);
  const QFontMetrics fm(f);
  const int x = (w - fm.horizontalAdvance(glyph)) / 2;
  // The glyph is centred, and for a warning it is lowered a tenth of the height toward the
  // triangle's wide base.
  const int y = (h - fm.height()) / 2 + (FKind == vyxdkWarning ? h / 10 : 0);
  p.drawText(x, y + fm.ascent(), glyph);
}

TVYXDlgResult VYXDialog(TVYXDlgKind AKind, TVYXDlgButtons AButtons, const QString& AMsg, const QString& ATitle) {
  TVYXDialogForm form(AKind, AButtons, AMsg, ATitle);
  VYXExecModal(form);
  return form.Result();
}

TVYXDlgResult VYXInfo(const QString& AMsg, const QString& ATitle) {
  return VYXDialog(vyxdkInfo, vyxdbOK, AMsg, ATitle);
}
TVYXDlgResult VYXWarning(const QString& AMsg, const QString& ATitle) {
  return VYXDialog(vyxdkWarning, vyxdbOK, AMsg, ATitle);
}
TVYXDlgResult VYXError(const QString& AMsg, const QString& ATitle) {
  return VYXDialog(vyxdkError, vyxdbOK, AMsg, ATitle);
}
TVYXDlgResult VYXConfirm(const QString& AMsg, const QString& ATitle) {
  return VYXDialog(vyxdkQuestion, vyxdbYesNo, AMsg, ATitle);
}
TVYXDlgResult VYXConfirmCancel(const QString& AMsg, const QString& ATitle) {
  return VYXDialog(vyxdkQuestion, vyxdbYesNoCancel, AMsg, ATitle);
}
TVYXDlgResult VYXChooseCancel(const QString& AMsg, const QString& ATitle, const QString& AYes, const QString& ANo) {
  TVYXDialogForm form(vyxdkQuestion, vyxdbYesNoCancel, AMsg, ATitle);
  // The captions are replaced after construction. The Yes/No/Cancel set always has both of these
  // buttons, so Button() finds them.
  form.Button(vyxrYes)->SetCaption(AYes);
  form.Button(vyxrNo)->SetCaption(ANo);
  VYXExecModal(form);
  return form.Result();
}
