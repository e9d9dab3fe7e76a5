#pragma once
// Whole files read and written by the tests.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadTestFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes over the file, making its folder when missing; with a valid
// `modified` the file's last-write time is set to it. True when all went well.
inline bool WriteTestFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = QDateTime()) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return false;
  if (!modified.isValid()) return true;
  // Flushed first: a later flush would stamp the file with the current time.
  return f.flush() && f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// The first bytes of a PNG file of that size: enough for its size to be read
// from the header (the pixels are not there).
inline QByteArray PngHeaderBytes(int width, int height) {
  auto be32 = [](int v) { return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v); };
  return QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + be32(width) + be32(height) + QByteArray(9, 0);
}

// A file name of exactly `bytes` UTF-8 bytes ending in `suffix`: `piece` as
// often as it fits, then "x".
inline QString FileNameOfBytes(qsizetype bytes, const char* piece, const QString& suffix) {
  const QString unit = QString::fromUtf8(piece);
  const qsizetype room = bytes - suffix.toUtf8().size();
  QString name;
  while ((name + unit).toUtf8().size() <= room) name += unit;
  while (name.toUtf8().size() < room) name += u'x';
  return name + suffix;
}
