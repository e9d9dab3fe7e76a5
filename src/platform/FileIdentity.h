#pragma once
// Caches of decoded files keyed by the file a path names, not by the path's
// text: "x/a.png", "x/./a.png", "x//a.png" and a link to it share one entry.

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

// Values per file. Find only looks at spellings met before and never touches
// the disk (painters call it); Knows, Put and Erase learn a new spelling with
// one look at the disk. A path naming no file stands for itself until the
// file exists.
template <class V>
class TFileKeyedMap {
 public:
  const V* Find(const QString& APath) const {
    const auto spelling = FIdentityOf.find(APath);
    if (spelling == FIdentityOf.end()) return nullptr;
    const auto it = FValues.find(spelling->second);
    return it == FValues.end() ? nullptr : &it->second;
  }
  V* Find(const QString& APath) { return const_cast<V*>(std::as_const(*this).Find(APath)); }
  // The key of the file APath names (its identity, or APath for no file).
  QString Identity(const QString& APath) { return Learn(APath); }
  // Whether the file APath names has a value (under any spelling).
  bool Knows(const QString& APath) { return FValues.count(Learn(APath)) != 0; }
  V& Put(const QString& APath, V AValue) {
    return FValues.insert_or_assign(Learn(APath), std::move(AValue)).first->second;
  }
  void Erase(const QString& APath) { FValues.erase(Learn(APath)); }
  // Drops the values whose file no spelling in AKeep names.
  template <class TKeep>
  void KeepOnly(const TKeep& AKeep) {
    std::map<QString, V> kept;
    for (const QString& path : AKeep) {
      const auto it = FValues.find(Learn(path));
      if (it != FValues.end()) kept.insert(FValues.extract(it));
    }
    FValues = std::move(kept);
  }
  void Clear() {
    FValues.clear();
    FIdentityOf.clear();
  }
  int Count() const { return int(FValues.size()); }

 private:
  QString Learn(const QString& APath) {
    const auto it = FIdentityOf.find(APath);
    if (it != FIdentityOf.end()) return it->second;
    const QString identity = FileIdentity(APath);
    if (identity.isEmpty()) return APath;
    FIdentityOf.emplace(APath, identity);
    return identity;
  }

  std::map<QString, QString> FIdentityOf;  // spelling -> identity
  std::map<QString, V> FValues;            // identity -> value
};
