#include "app/UMain.h"

#include <QGuiApplication>
#include <QScreen>

TFrmMain* FrmMain = nullptr;

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(KelvoraCaption);
  resize(1400, 850);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(Dark));
  setPalette(pal);
  setAutoFillBackground(true);
  setFont(QFont(QStringLiteral("Segoe UI"), 9));
  FrmMain = this;
}

TFrmMain::~TFrmMain() {
  if (FrmMain == this) FrmMain = nullptr;
}
