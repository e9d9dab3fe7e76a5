/*
 * Asks pathconf for the folder's name and path limits and compares them with the byte length of
 * the encoded name; Utf8Head trims names to a byte budget.
 */
#include "platform/FileNameLimit.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <unistd.h>

long FileNameLimit(const QString& folder) {
  return ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
}

bool IsPathTooLong(qsizetype pathBytes, const QString& folder) {
  const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_PATH_MAX);
  // The +1 counts the closing zero: with a limit of 4096, a 4096-byte path is too long.
  return pathBytes + 1 > (limit > 0 ? limit : PATH_MAX);
}

bool IsNameTooLong(const QString& fileName) {
  const QFileInfo file(fileName);
  const long limit = FileNameLimit(file.absolutePath());
  // An unknown limit (-1) never reports a name as too long.
  return limit > 0 && QFile::encodeName(file.fileName()).size() > limit;
}

QString Utf8Head(const QString& name, qsizetype bytes) {
  const QByteArray utf8 = name.toUtf8();
  if (utf8.size() <= bytes) return name;
  qsizetype cut = std::max<qsizetype>(bytes, 0);
  while (cut > 0 && (uchar(utf8[cut]) & 0xC0) == 0x80) --cut;  // back to the character's first byte
  return QString::fromUtf8(utf8.left(cut));
}
