#include "app/UMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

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

  FDiagTimer = new QTimer(this);
  FDiagTimer->setInterval(250);
  connect(FDiagTimer, &QTimer::timeout, this, &TFrmMain::FlushDiagnosticLog);

  FrmMain = this;
}

TFrmMain::~TFrmMain() {
  // The log is not flushed a last time.
  FDiagTimer->stop();
  if (FrmMain == this) FrmMain = nullptr;
}
