#pragma once
// Whole-file reads bounded by a size ceiling, so that a file picked by mistake
// (a video, a disk image) is refused before it is read into memory.

#include <QByteArray>
#include <QString>
#include <cstdint>

enum TFileReadResult : std::uint8_t {
  frrOk = 0,
  frrMissing = 1,   // no such regular file (missing, a folder, a FIFO...)
  frrTooLarge = 2,  // larger than the ceiling; nothing was read
  frrFailed = 3,    // exists but could not be read (error text given)
};

// Reads the whole file into `bytes` when it holds at most `maxBytes` bytes.
// Only the ceiling plus one byte is ever read, even when the file grows while
// it is read. `error` receives a Portuguese text for frrFailed.
TFileReadResult ReadFileUpTo(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error = nullptr);
