#pragma once
// The recent projects: the last ten project files opened or saved, newest
// first, kept in "recent.ini" in the per-user folder. Paths compare as the
// platform does (case-sensitively here): "a.vyxa" and "A.vyxa" are two projects.

#include <QString>
#include <QStringList>

class TRecentProjects {
 public:
  static constexpr int MaxCount = 10;

  // The list file in the per-user folder.
  static QString FileName();

  const QStringList& Paths() const { return FPaths; }

  // Reads the list file; a missing or unreadable file gives an empty list.
  // Gaps and repeated paths are skipped.
  void Load();
  // Rewrites the list's section of the file (the file's other sections stay);
  // false with the reason when it cannot be written.
  bool Save(QString* AError = nullptr) const;
  // Puts the file first as an absolute path (an earlier entry of it goes),
  // keeping the ten newest; false for an empty name.
  bool Add(const QString& AFileName);
  // Drops the path; false when it is not listed.
  bool Remove(const QString& APath);

 private:
  QStringList FPaths;
};
