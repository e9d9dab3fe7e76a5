#pragma once
// The time order of photo files: by last-write time (local time, 2-second
// resolution; a missing file is earlier than any existing one), then by file
// name without folder, A-Z ignoring case. A photo's key is read from its file
// once; sorting compares keys and never touches a file.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

struct TChronologyKey {
  qint64 Time = -1;  // packed local time, -1 for a missing file
  QString Name;      // the file name without folder
};

// One look at the file (one stat, one conversion to local time).
TChronologyKey ChronologyKeyOf(const QString& APath);
// <0, 0 or >0.
int CompareChronology(const TChronologyKey& A, const TChronologyKey& B);

// The key of a photo path, as a sort takes it.
using TChronologyKeyOf = std::function<TChronologyKey(const QString& APath)>;

// The keys of a set of photos, each file read once: those listed up front
// (side by side on the cores), a path asked for later at its first request.
class TChronologyKeys {
 public:
  TChronologyKeys() = default;
  explicit TChronologyKeys(const QStringList& APaths);
  const TChronologyKey& Of(const QString& APath);
  // Of as a key source; the keys must outlive it.
  TChronologyKeyOf Source();

 private:
  QHash<QString, TChronologyKey> FKeys;
};

// Orders two photo files by their keys, reading both files.
int ChronologyCompare(const QString& pathA, const QString& pathB);
