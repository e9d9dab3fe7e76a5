#pragma once
// Names for a copy of a file beside it.

#include <QString>

// The path of a copy of APath in the same folder that names no file yet:
// "<name> (cópia).<ext>", else "<name> (cópia 2).<ext>", "<name> (cópia 3)…".
QString FreeCopyPath(const QString& APath);
