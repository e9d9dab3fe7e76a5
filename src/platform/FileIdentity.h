#pragma once
// Caches of decoded files keyed by the file a path names, not by the path's
// text: "x/a.png", "x/./a.png", "x//a.png" and a link to it share one entry.

#include <QHash>
#include <QString>
#include <map>
#include <utility>

// The file's canonical path (links followed, "." and ".." resolved); empty
// when no such file exists.
QString FileIdentity(const QString& APath);

// The identity of a file that may not exist yet: FileIdentity when it exists,
// else the canonical path of its existing folder plus its name, else the
// absolute path.
QString PlannedFileIdentity(const QString& APath);

// Whether two paths name the same file (or, for a file still to be written,
// the same name in the same folder), whatever their spelling.
bool SamePath(const QString& a, const QString& b);

// APath made absolute with ".", ".." and repeated separators taken out, where
// that tidy form still names the same file; after a link, where ".." would
// not lead where the tidy form points, the file's canonical path. A path that
// names no file is only made absolute and tidy.
QString TidyFilePath(const QString& APath);

// The files paths name, each spelling looked up on the disk once: painters
// and refreshes read the answers kept, and the owner drops them (Clear) when
// the files may have changed.
class TFileIdentityCache {
 public:
  // PlannedFileIdentity of APath, from the disk the first time this spelling
  // is asked after the cache was made or cleared.
  QString Identity(const QString& APath);
  // The identity kept for APath (valid until the cache changes); null when
  // this spelling was not asked yet. Never touches the disk.
  const QString* Known(const QString& APath) const;
  void Clear() { FIdentityOf.clear(); }
  // How many spellings were looked up on the disk since the cache was made.
  int Looks() const { return FLooks; }

 private:
  QHash<QString, QString> FIdentityOf;  // spelling -> identity
  int FLooks = 0;
};

// Values per file. Find only looks at spellings met before and never touches
// the disk (painters call it); Knows, Put and Erase learn a new spelling with
// one look at the disk. A path naming no file is keyed as a file still to be
// written (PlannedFileIdentity).
template <class V>
class TFileKeyedMap {
 public:
  const V* Find(const QString& APath) const {
    const QString* identity = FIdentities.Known(APath);
    if (!identity) return nullptr;
    const auto it = FValues.find(*identity);
    return it == FValues.end() ? nullptr : &it->second;
  }
  V* Find(const QString& APath) { return const_cast<V*>(std::as_const(*this).Find(APath)); }
  // The key of the file APath names.
  QString Identity(const QString& APath) { return FIdentities.Identity(APath); }
  // Whether the file APath names has a value (under any spelling).
  bool Knows(const QString& APath) { return FValues.count(Identity(APath)) != 0; }
  V& Put(const QString& APath, V AValue) {
    return FValues.insert_or_assign(Identity(APath), std::move(AValue)).first->second;
  }
  void Erase(const QString& APath) { FValues.erase(Identity(APath)); }
  // Drops the values whose file no spelling in AKeep names.
  template <class TKeep>
  void KeepOnly(const TKeep& AKeep) {
    std::map<QString, V> kept;
    for (const QString& path : AKeep) {
      const auto it = FValues.find(Identity(path));
      if (it != FValues.end()) kept.insert(FValues.extract(it));
    }
    FValues = std::move(kept);
  }
  void Clear() {
    FValues.clear();
    FIdentities.Clear();
  }
  int Count() const { return int(FValues.size()); }

 private:
  TFileIdentityCache FIdentities;
  std::map<QString, V> FValues;  // identity -> value
};
