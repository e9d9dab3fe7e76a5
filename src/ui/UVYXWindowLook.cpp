#include "ui/UVYXWindowLook.h"

#include <QLabel>
#include <QWidget>


void VYXApplyWindowLook(QWidget& AWindow, int APointSize, TColor ABackground) {
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(APointSize);
  AWindow.setFont(f);
  VYXSetBackground(AWindow, ABackground);
}

void VYXSetBackground(QWidget& AWidget, TColor AColor) {
  AWidget.setAutoFillBackground(true);
  QPalette pal = AWidget.palette();
  pal.setColor(QPalette::Window, ToQColor(AColor));
  AWidget.setPalette(pal);
}

namespace {

QLabel* NewPlainLabel(QWidget* AParent, const QString& AText, TColor AColor) {
  auto* label = new QLabel(AParent);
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
  label->adjustSize();
  label->move(ATopLeft);
  return label;
}

QLabel* VYXMakeLabel(QWidget* AParent, const QString& AText, TColor AColor, const QRect& ABounds,
                     const TVYXLabelLook& ALook) {
  QLabel* label = NewPlainLabel(AParent, AText, AColor);
  label->setWordWrap(ALook.WordWrap);
  label->setAlignment(ALook.Align);
  if (ALook.Bold) {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  }
  label->setGeometry(ABounds);
  return label;
}
