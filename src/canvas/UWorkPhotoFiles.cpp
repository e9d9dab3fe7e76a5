/*
 * Builds cache-folder paths for a project's photos. Each photo's file name comes from a hash of
 * its lower-cased absolute path, so the same photo always maps to the same name. CachedPhotoFile
 * probes the subfolders in a fixed order.
 */
#include "canvas/UWorkPhotoFiles.h"

#include <QFileInfo>

#include "model/UAlbumProject.h"
#include "platform/PascalText.h"

QString ProjectCacheFolder(const QString& AProjectFile) {
  const QFileInfo info(AProjectFile);
  // CompleteBaseName drops only the last suffix. Example: /a/album.v2.prj gives
  // /a/album.v2.thumbs.
  return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".thumbs");
}

std::uint32_t WorkPhotoHash(const QString& APath) {
  std::uint32_t hash = 0x811C9DC5u;
  for (const char c : LowerCase(APath).toUtf8()) {
    // The cast keeps bytes at 0x80 and above unsigned before they are mixed in.
    hash ^= std::uint8_t(c);
    hash *= 0x01000193u;
  }
  return hash;
}

QString WorkPhotoName(const QString& APhotoPath) {
  const std::uint32_t hash = WorkPhotoHash(QFileInfo(APhotoPath).absoluteFilePath());
  // Zero-padded to eight hex digits, then upper-cased. Example: hash 0xAB gives 000000AB.jpg.
  return QStringLiteral("%1").arg(hash, 8, 16, QChar(u'0')).toUpper() + QStringLiteral(".jpg");
}

namespace {

// The photo's file in one subfolder of the cache folder, or empty.
QString CacheCandidate(const TAlbumProject* AProject, int APhotoIndex, const QString& ASubfolder) {
  if (!AProject || AProject->FileName().isEmpty() || APhotoIndex < 0 || APhotoIndex >= AProject->PhotoFiles().size())
    return {};
  return ProjectCacheFolder(AProject->FileName()) + u'/' + ASubfolder + u'/' +
         WorkPhotoName(AProject->PhotoFiles().at(APhotoIndex));
}

}  // namespace

QString WorkPhotoFile(const TAlbumProject* AProject, int APhotoIndex) {
  return CacheCandidate(AProject, APhotoIndex, QStringLiteral("Trabalho"));
}

QString CachedPhotoFile(const TAlbumProject* AProject, int APhotoIndex) {
  for (const char* sub : {"Trabalho", "FotosV2"}) {
    const QString file = CacheCandidate(AProject, APhotoIndex, QString::fromLatin1(sub));
    // An empty first candidate means the input is invalid for every subfolder, so the empty result
    // is returned at once.
    if (file.isEmpty() || QFileInfo::exists(file)) return file;
  }
  // Returned even when this file does not exist either.
  return CacheCandidate(AProject, APhotoIndex, QStringLiteral("Fotos"));
}
