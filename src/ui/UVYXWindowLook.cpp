/*
 * Sets the font, background and disabled-text colours of windows built in code, and creates the
 * transparent plain-text labels they use. VYXApplyWindowLook and VYXSetBackground write the Window
 * colour into the widget's own palette with auto-fill turned on. VYXSetDisabledLook changes only
 * the Disabled group, and VYXInstallAppPalette applies that group to the application palette. Both
 * VYXMakeLabel overloads go through one helper that sets plain text and the text colour, and it
 * picks a TVYXElidedLabel when the look asks for elision. That label elides while painting and
 * keeps its own tooltip in step with whether the text fits.
 */
#include "ui/UVYXWindowLook.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include "ui/UVYXTheme.h"


void VYXApplyWindowLook(QWidget& AWindow, int APointSize, TColor ABackground) {
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(APointSize);
  AWindow.setFont(f);
  VYXSetBackground(AWindow, ABackground);
}

void VYXSetDisabledLook(QPalette& APal) {
  const QColor text = ToQColor(VYXTheme.TextDisabled);
  for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    APal.setColor(QPalette::Disabled, role, text);
  APal.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
}

void VYXInstallAppPalette() {
  // The current application palette is read and written back, so every other group and role keeps
  // its value and only Disabled changes.
  QPalette pal = QApplication::palette();
  VYXSetDisabledLook(pal);
  QApplication::setPalette(pal);
}

void VYXSetBackground(QWidget& AWidget, TColor AColor) {
  // Without auto-fill the Window colour set below would not be painted behind the widget.
  AWidget.setAutoFillBackground(true);
  QPalette pal = AWidget.palette();
  pal.setColor(QPalette::Window, ToQColor(AColor));
  AWidget.setPalette(pal);
}

TVYXElidedLabel::TVYXElidedLabel(QWidget* AParent) : QLabel(AParent) {}

QString TVYXElidedLabel::ShownText() const {
  const int m = margin();
  // The width left after the margin on both sides is used: a 200-pixel contents rect with margin 4
  // leaves 192 pixels. elidedText returns the text unchanged when it fits, which is how paintEvent
  // tells the two cases apart.
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - 2 * m);
}

void TVYXElidedLabel::paintEvent(QPaintEvent*) {
  const QString shown = ShownText();
  // An elided text is told by the tooltip (unless the tooltip set by the
  // owner already holds it); that tooltip goes once the text fits again.
  if (shown != text() && !toolTip().contains(text())) {
    FElisionTip = text();
    setToolTip(FElisionTip);
  } else if (shown == text() && !FElisionTip.isEmpty() && toolTip() == FElisionTip) {
    FElisionTip.clear();
    setToolTip(QString());
  }
  QPainter p(this);
  const int m = margin();
  // visualAlignment turns leading/trailing alignment into left/right for the layout direction,
  // which drawItemText needs.
  const int align = int(QStyle::visualAlignment(layoutDirection(), alignment()));
  // The rect is inset by the margin on every side, the same width ShownText elided for. Drawing in
  // the foreground role makes the WindowText colour set by NewPlainLabel apply.
  style()->drawItemText(&p, contentsRect().adjusted(m, m, -m, -m), align, palette(), isEnabled(), shown,
                        foregroundRole());
}

namespace {

QLabel* NewPlainLabel(QWidget* AParent, const QString& AText, TColor AColor, bool AElide = false) {
  auto* label = AElide ? new TVYXElidedLabel(AParent) : new QLabel(AParent);
  label->setTextFormat(Qt::PlainText);
  label->setAutoFillBackground(false);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, ToQColor(AColor));
  label->setPalette(pal);
  label->setText(AText);
  return label;
}

}  // namespace

QLabel* VYXMakeLabel(QWidget* AParent, const QString& AText, TColor AColor, const QPoint& ATopLeft) {
  QLabel* label = NewPlainLabel(AParent, AText, AColor);
  // adjustSize runs after the text is set so the size fits that text; move then places the label
  // without resizing it.
  label->adjustSize();
  label->move(ATopLeft);
  return label;
}

QLabel* VYXMakeLabel(QWidget* AParent, const QString& AText, TColor AColor, const QRect& ABounds,
                     const TVYXLabelLook& ALook) {
  QLabel* label = NewPlainLabel(AParent, AText, AColor, ALook.Elide);
  // Elision needs a single line, so wrapping is turned off whenever Elide is set.
  label->setWordWrap(ALook.WordWrap && !ALook.Elide);
  label->setAlignment(ALook.Align);
  if (ALook.Bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  label->setGeometry(ABounds);
  return label;
}
