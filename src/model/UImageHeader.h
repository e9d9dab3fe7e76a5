#pragma once
// A photo's pixel size read from its file header (PNG, BMP or JPEG, chosen by
// the file's extension), without decoding it, and the project's orientation
// mode applied to that size and to decoded photos.

#include <QImage>
#include <QString>

class TAlbumProject;

// The stored pixel size. False, with W = H = 0, for a missing or unreadable
// file, an extension other than ".png", ".bmp", ".jpg" and ".jpeg", a
// truncated header, a JPEG without a start of frame, and a side that is not
// positive or does not fit a signed 32-bit integer. Never throws.
bool ReadImageDimensions(const QString& AFileName, int& W, int& H);

// The size as the photo is shown in the project: in the EXIF-canonical mode a
// JPEG (".jpg", ".jpeg", ".jpe") whose orientation is 5..8 has its sides
// exchanged. Without a project the stored size stands.
bool ReadImageEffectiveDimensions(const TAlbumProject* AProject, const QString& AFileName, int& W, int& H);

// Replaces ABitmap by an upright copy of the project's photo APhotoIndex when
// the project is in the EXIF-canonical mode and the photo is a JPEG with an
// orientation other than 1. A failed turn keeps the bitmap as it is.
void ApplyProjectOrientationToPhotoBitmap(const TAlbumProject* AProject, int APhotoIndex, QImage& ABitmap);
