#pragma once
// Opening a file the user named (a photo, template, mask or asset) for
// reading. Anything but a regular file (a FIFO, a device, a folder) is refused
// before a byte is read, and the opening itself never waits: a FIFO without a
// writer would otherwise block the caller for good.

#include <QFile>
#include <QString>
#include <cstdint>

enum TOpenFileResult : std::uint8_t {
  ofrOk = 0,
  ofrMissing = 1,     // no such file
  ofrNotRegular = 2,  // a folder, FIFO, device or socket
  ofrFailed = 3,      // a regular file that could not be opened (reason given)
};

// Opens `file` read-only on `path` (links are followed). `error` receives the
// reason for ofrFailed in Portuguese (ReadErrorCause).
TOpenFileResult OpenRegularFile(const QString& path, QFile& file, QString* error = nullptr);

// OpenRegularFile's outcome as a short Portuguese reason: "arquivo não
// encontrado", "não é um arquivo comum" or the reason it gave.
QString OpenFileFailureText(TOpenFileResult result, const QString& systemError);
