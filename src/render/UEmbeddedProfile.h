#pragma once
// The colour profile a picture file carries, as the export acts on it.

#include <QByteArray>
#include <QString>

#include "render/UColorManagement.h"

// The embedded profile the export will act on: a JPEG's APP2 profile, a PNG's
// iCCP profile; other files have none.
TJpegICCStatus EmbeddedProfile(const QString& APath, QByteArray& AProfile);
