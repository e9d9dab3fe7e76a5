#pragma once
// Whole-file reads bounded by a size ceiling, so that a file picked by mistake
// (a video, a disk image) is refused before it is read into memory.

#include <QByteArray>
#include <QString>
#include <cstdint>

enum TFileReadResult : std::uint8_t {
  frrOk = 0,
  frrMissing = 1,     // no such file
  frrTooLarge = 2,    // larger than the ceiling; nothing was read
  frrFailed = 3,      // exists but could not be read (error text given)
  frrNotRegular = 4,  // a folder, a FIFO, a device or a socket (error text given)
};

// Reads the whole file into `bytes` when it holds at most `maxBytes` bytes.
// Only the ceiling plus one byte is ever read, even when the file grows while
// it is read. `error` receives a Portuguese text (FileReadError) for
// frrFailed and frrNotRegular.
TFileReadResult ReadFileUpTo(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error = nullptr);

// The text of a file that could not be read: "Não foi possível ler o arquivo
// "<path>": <cause>".
QString FileReadError(const QString& path, const QString& cause);

// The cause of a read that failed with the system error `code` (0: the file
// gave fewer bytes than it held): ReadStepCause of "leitura interrompida".
QString InterruptedReadCause(int code);
