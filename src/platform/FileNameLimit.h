#pragma once
// How long a file name and a path a folder takes, and names cut to fit it.

#include <QString>

// The longest file name, in bytes, that `folder` takes; -1 when unknown (a
// folder that does not exist).
long FileNameLimit(const QString& folder);

// True when a path of `pathBytes` bytes in `folder` is longer than the system
// takes there (PATH_MAX, the closing zero byte included, where the folder
// does not tell).
bool IsPathTooLong(qsizetype pathBytes, const QString& folder);

// True when the name of `fileName` is longer than its folder takes.
bool IsNameTooLong(const QString& fileName);

// The first bytes of `name` in UTF-8, at most `bytes` of them, never cut
// inside a character.
QString Utf8Head(const QString& name, qsizetype bytes);
