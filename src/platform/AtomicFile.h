#pragma once

#include <QByteArray>
#include <QString>


// Replaces the file with `bytes` in one step: the data go to a temporary file
// beside it, which takes the file's place only when every byte was written. On
// any failure (full disk, read-only folder) the previous file is left as it was
// and `error` gets a Portuguese text naming the file. The folder is created when
// missing.
//
// Use this rather than a plain buffered QSaveFile: with a buffered QSaveFile a
// short write during the final flush can go unnoticed and a truncated file be
// committed.
bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);
