#include <QApplication>

#include "app/KelvoraDesk.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelvora"));
  return RunKelvora();
}
