/*
 * Builds the per-user data folder path, the settings file path inside it, and new GUID strings.
 */
#include "platform/DataDir.h"

#include <QStandardPaths>
#include <QUuid>


QString VYXDataDir() {
  QString root = qEnvironmentVariable("LOCALAPPDATA");
  if (root.isEmpty()) root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  // Ensures the separator before the "VYX/Kelvora/" suffix.
  if (!root.endsWith(u'/')) root += u'/';
  return root + QStringLiteral("VYX/Kelvora/");
}

QString SettingsIniPath() { return VYXDataDir() + QStringLiteral("settings.ini"); }

QString VYXNewGuidStr() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); }

