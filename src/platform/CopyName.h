#pragma once
// Names for a copy of a file beside it.

#include <QString>

// The path of a copy of APath in the same folder that names no file yet:
// "<name> (cópia).<ext>", else "<name> (cópia 2).<ext>", "<name> (cópia 3)…".
// Where the folder would not take that name, <name> is cut (never inside a
// character) to leave room for the rest.
QString FreeCopyPath(const QString& APath);
