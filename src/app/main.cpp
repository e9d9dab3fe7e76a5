#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/KelvoraDesk.h"
#include "platform/SystemMemory.h"

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kelvora"));
  // Qt's own texts (file dialogs, their questions) in Brazilian Portuguese, like the rest.
  QTranslator qtTexts;
  InstallQtTranslations(qtTexts, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  return RunKelvora();
}
