#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/KelvoraDesk.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelvora"));
  // Qt's own texts (file dialogs, their questions) in Brazilian Portuguese, like the rest.
  QTranslator qtTexts;
  InstallQtTranslations(qtTexts, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  return RunKelvora();
}
