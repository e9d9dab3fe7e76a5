#pragma once
// Names of the pre-decoded work photos a saved project may keep in its cache
// folder ("<project>.thumbs/Trabalho", "FotosV2", "Fotos"). They are only read.

#include <QString>
#include <cstdint>

class TAlbumProject;

// The project's cache folder: the project file with its extension replaced
// by ".thumbs".
QString ProjectCacheFolder(const QString& AProjectFile);

// FNV-1a (32 bits) over the bytes of the text with A-Z lower-cased; other
// bytes, those of non-ASCII characters included, are hashed as stored (UTF-8).
std::uint32_t WorkPhotoHash(const QString& APath);

// "<eight upper-case hexadecimal digits of the hash of the absolute path>.jpg".
QString WorkPhotoName(const QString& APhotoPath);

// The photo's work photo in "Trabalho", existing or not; empty without a
// project file name or for an index outside the photo list.
QString WorkPhotoFile(const TAlbumProject* AProject, int APhotoIndex);

// The first existing of "Trabalho", "FotosV2" and "Fotos", else the "Fotos"
// path; empty as for WorkPhotoFile.
QString CachedPhotoFile(const TAlbumProject* AProject, int APhotoIndex);
