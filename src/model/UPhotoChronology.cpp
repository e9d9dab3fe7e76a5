/*
 * Builds a photo's sort key from one look at its file: the local last-write time packed into one
 * integer, plus the bare file name. Keys compare by time first, then by name. TChronologyKeys
 * fills a hash of keys up front, computing them in parallel, and adds any other path the first
 * time Of is asked for it. Source returns a function that captures this, so the key set must
 * outlive every use of that function.
 */
#include "model/UPhotoChronology.h"

#include <QDateTime>
#include <QFileInfo>

#include <vector>

#include "platform/ParallelFor.h"
#include "platform/PascalText.h"

TChronologyKey ChronologyKeyOf(const QString& APath) {
  TChronologyKey key;
  const QFileInfo info(APath);
  key.Name = info.fileName();
  // A missing path keeps Time at -1.
  if (APath.isEmpty() || !info.exists()) return key;
  const QDateTime t = info.lastModified().toLocalTime();
  const QDate d = t.date();
  const QTime tm = t.time();
  qint64 v = d.year();
  v = v * 13 + d.month();
  v = v * 32 + d.day();
  v = v * 24 + tm.hour();
  v = v * 60 + tm.minute();
  // A mixed-radix number where each field stays below its multiplier (month < 13, day < 32, and so
  // on), so numeric order equals time order; halving the seconds gives the 2-second resolution.
  v = v * 30 + tm.second() / 2;
  key.Time = v;
  return key;
}

int CompareChronology(const TChronologyKey& A, const TChronologyKey& B) {
  if (A.Time != B.Time) return A.Time < B.Time ? -1 : 1;
  const int byName = CompareText(A.Name, B.Name);
  // Folds any CompareText result into -1, 0 or 1.
  return (byName > 0) - (byName < 0);
}

TChronologyKeys::TChronologyKeys(const QStringList& APaths) {
  // The files are read side by side; the keys are kept here afterwards.
  std::vector<TChronologyKey> keys(size_t(APaths.size()));
  // Each index writes only its own slot in keys, so the parallel workers need no lock.
  ParallelFor(int(APaths.size()), [&](int i) { keys[size_t(i)] = ChronologyKeyOf(APaths[i]); });
  FKeys.reserve(APaths.size());
  for (qsizetype i = 0; i < APaths.size(); ++i) FKeys.insert(APaths[i], std::move(keys[size_t(i)]));
}

const TChronologyKey& TChronologyKeys::Of(const QString& APath) {
  auto it = FKeys.find(APath);
  if (it == FKeys.end()) it = FKeys.insert(APath, ChronologyKeyOf(APath));
  return it.value();
}

TChronologyKeyOf TChronologyKeys::Source() {
  return [this](const QString& APath) { return Of(APath); };
}

int ChronologyCompare(const QString& pathA, const QString& pathB) {
  return CompareChronology(ChronologyKeyOf(pathA), ChronologyKeyOf(pathB));
}
