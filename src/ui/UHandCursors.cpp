/*
 * Loads optional .cur files into the three cursor globals and registers them in the screen cursor
 * table. LoadCurFile reads the whole file and parses the cursor directory itself to choose an
 * image and its hot spot, then lets Qt's "cur" image reader decode that image. Reg registers a
 * loaded cursor under its id and points the global at it. ResetAppCursors removes the three ids
 * and restores the stock values.
 */
#include "ui/UHandCursors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>
#include <cstdlib>


// These stock values are the same ones ResetAppCursors restores.
TCursor HandOpenCursor = crHandPoint;
TCursor HandGrabCursor = crSizeAll;
TCursor EyeDropperCursor = crCross;

namespace {

// Files larger than 4 MiB are refused before any reading.
constexpr qint64 kMaxCursorFileSize = 4 * 1024 * 1024;
// The directory header holds a reserved word, a type word (2 for cursors) and an entry count,
// followed by 16-byte entries.
constexpr int kDirectoryHeader = 6;
constexpr int kDirectoryEntry = 16;
constexpr int kPreferredSize = 32;

quint16 U16(const QByteArray& data, int at) {
  return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(data.constData()) + at);
}

struct TCurEntry {
  int Index = -1;
  int HotX = 0;
  int HotY = 0;
};

// Picks the directory entry nearest to the usual cursor size (the first of equal
// distance), as the system does when it loads a cursor at its default size.
std::optional<TCurEntry> PickEntry(const QByteArray& data) {
  if (data.size() < kDirectoryHeader) return std::nullopt;
  if (U16(data, 0) != 0 || U16(data, 2) != 2) return std::nullopt;
  const int count = U16(data, 4);
  // A directory whose entries would run past the data is refused.
  if (count < 1 || data.size() < kDirectoryHeader + count * kDirectoryEntry) return std::nullopt;
  TCurEntry best;
  int bestDistance = 0;
  for (int i = 0; i < count; ++i) {
    const int at = kDirectoryHeader + i * kDirectoryEntry;
    // A width byte of 0 means 256 pixels.
    const int width = uchar(data[at]) == 0 ? 256 : uchar(data[at]);
    const int distance = std::abs(width - kPreferredSize);
    // The strict comparison keeps the first of equally near entries. For example, widths 48 and 16
    // are both 16 away from 32, so whichever is listed first wins.
    if (best.Index < 0 || distance < bestDistance) {
      // In a cursor entry, the words at offsets 4 and 6 hold the hot spot's x and y.
      best = {i, U16(data, at + 4), U16(data, at + 6)};
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

std::optional<QCursor> LoadCurFile(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.isFile() || info.size() > kMaxCursorFileSize) return std::nullopt;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray data = file.readAll();
  const std::optional<TCurEntry> entry = PickEntry(data);
  if (!entry) return std::nullopt;

  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "cur");
  // The reader starts at entry 0, so only later entries need a jump. A failed jump gives up on the
  // file.
  if (entry->Index > 0 && !reader.jumpToImage(entry->Index)) return std::nullopt;
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  // The hot spot is clamped inside the decoded image in case the entry's values exceed its size.
  const int hotX = qBound(0, entry->HotX, image.width() - 1);
  const int hotY = qBound(0, entry->HotY, image.height() - 1);
  return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

void Reg(const QString& fileName, TCursor id, TCursor& dest) {
  const std::optional<QCursor> cursor = LoadCurFile(fileName);
  if (!cursor) return;
  SetScreenCursor(id, *cursor);
  dest = id;
}

void LoadAppCursors(const QString& dir) {
  QString folder = dir;
  // An empty dir leaves bare file names, which QFile resolves against the current directory.
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  Reg(folder + QStringLiteral("openhand.cur"), crHandOpen, HandOpenCursor);
  Reg(folder + QStringLiteral("closedhand.cur"), crHandGrab, HandGrabCursor);
  Reg(folder + QStringLiteral("eyedropper.cur"), crEyeDropper, EyeDropperCursor);
}

void ResetAppCursors() {
  RemoveScreenCursor(crHandOpen);
  RemoveScreenCursor(crHandGrab);
  RemoveScreenCursor(crEyeDropper);
  HandOpenCursor = crHandPoint;
  HandGrabCursor = crSizeAll;
  EyeDropperCursor = crCross;
}
