/*
 * Resolves paths to canonical identities through QFileInfo. PlannedFileIdentity builds on
 * FileIdentity, and SamePath and TidyFilePath compare or choose between them. TFileIdentityCache
 * memoises PlannedFileIdentity per spelling, so later look-ups skip the disk.
 */
#include "platform/FileIdentity.h"

#include <QFileInfo>

QString FileIdentity(const QString& APath) {
  return APath.isEmpty() ? QString() : QFileInfo(APath).canonicalFilePath();
}

QString PlannedFileIdentity(const QString& APath) {
  if (APath.isEmpty()) return QString();
  if (QString identity = FileIdentity(APath); !identity.isEmpty()) return identity;
  // The folder as written, not tidied: "link/.." must be followed on disk.
  const QFileInfo info(APath);
  const QString folder = FileIdentity(info.path());
  // Only the root folder ends in '/': a missing "/x" gives "/" plus "x", not "//x".
  if (!folder.isEmpty()) return folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + info.fileName();
  return info.absoluteFilePath();
}

bool SamePath(const QString& a, const QString& b) {
  // An empty path matches only another empty one, with no look at the disk.
  if (a.isEmpty() || b.isEmpty()) return a == b;
  return a == b || PlannedFileIdentity(a) == PlannedFileIdentity(b);
}

QString TidyFilePath(const QString& APath) {
  if (APath.isEmpty()) return QString();
  const QString tidy = QFileInfo(APath).absoluteFilePath();
  const QString identity = FileIdentity(APath);
  // The tidy form is kept while it reaches the same file; a link before ".." makes them differ.
  if (identity.isEmpty() || FileIdentity(tidy) == identity) return tidy;
  return identity;
}

QString TFileIdentityCache::Identity(const QString& APath) {
  if (APath.isEmpty()) return QString();
  const auto it = FIdentityOf.constFind(APath);
  if (it != FIdentityOf.constEnd()) return it.value();
  ++FLooks;
  return FIdentityOf.insert(APath, PlannedFileIdentity(APath)).value();
}

const QString* TFileIdentityCache::Known(const QString& APath) const {
  const auto it = FIdentityOf.constFind(APath);
  return it == FIdentityOf.constEnd() ? nullptr : &it.value();
}
