/*
 * Answers font questions from the font database: an exact installed check, a default text font,
 * and a per-name drawn family cached once under a mutex.
 */
#include "platform/InstalledFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include "platform/PascalText.h"

bool FontInstalled(const QString& AName) {
  if (AName.isEmpty()) return false;
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families)
    if (SameText(family, AName)) return true;
  return false;
}

QString PreferredTextFont() {
  static const QStringList preferred = {"Segoe UI", "Arial", "Tahoma", "Verdana", "DejaVu Sans", "Liberation Sans"};
  for (const QString& name : preferred)
    if (FontInstalled(name)) return name;
  const QStringList families = QFontDatabase::families();
  // With an empty font database this still returns "Segoe UI", so the result is never empty.
  return families.isEmpty() ? preferred.first() : families.first();
}

QString DrawnFontFamily(const QString& AName) {
  static QMutex lock;
  static QHash<QString, QString> settled;
  const QMutexLocker guard(&lock);
  auto found = settled.constFind(AName);
  if (found == settled.cend())
    found = settled.insert(AName, FontInstalled(AName) ? AName : QFontInfo(QFont(AName)).family());
  return *found;
}
