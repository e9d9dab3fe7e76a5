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

QLabel* VYXMakeLabel(QWidget* AParent, const QString& AText, TColor AColor) {
  auto* label = new QLabel(AText, AParent);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ToQColor(AColor).name()));
  label->adjustSize();
  return label;
}
