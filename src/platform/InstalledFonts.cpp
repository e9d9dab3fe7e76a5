#include "platform/InstalledFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/PascalText.h"

bool FontInstalled(const QString& AName) {
  if (AName.isEmpty()) return false;
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families)
    if (SameText(family, AName)) return true;
  return false;
}
