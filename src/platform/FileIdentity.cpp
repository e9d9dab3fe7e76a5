#include "platform/FileIdentity.h"

#include <QFileInfo>

QString FileIdentity(const QString& APath) {
  return APath.isEmpty() ? QString() : QFileInfo(APath).canonicalFilePath();
}
