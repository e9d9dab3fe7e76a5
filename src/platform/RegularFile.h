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
  ofrNotRegular = 2,  // a folder, FIFO, device or socket (what it is given)
  ofrFailed = 3,      // a regular file that could not be opened (reason given)
};

// Opens `file` read-only on `path` (links are followed). `error` receives in
// Portuguese the reason for ofrFailed (ReadStepCause: "sem permissão de
// leitura", "ciclo de atalhos", ...) and what the path holds for
// ofrNotRegular (NotRegularFileCause).
TOpenFileResult OpenRegularFile(const QString& path, QFile& file, QString* error = nullptr);

// Opens `file` on `path` for appending, unbuffered, creating the file when
// missing (links are followed). Anything but a regular file is refused, and
// the opening never waits (a FIFO without a reader). False with the reason in
// Portuguese in `error`: WriteStepCause, or what the path holds.
bool OpenFileForAppend(const QString& path, QFile& file, QString* error = nullptr);

// What a path holds that is no regular file, by its stat mode: "é uma
// pasta", "é um FIFO, não um arquivo comum", "é um dispositivo, não um
// arquivo comum", "é um socket, não um arquivo comum".
QString NotRegularFileCause(unsigned mode);

// OpenRegularFile's outcome as a short Portuguese reason: "arquivo não
// encontrado", "não é um arquivo comum" or the reason it gave.
QString OpenFileFailureText(TOpenFileResult result, const QString& systemError);
