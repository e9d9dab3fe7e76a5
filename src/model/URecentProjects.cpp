/*
 * Keeps the recent-project list in memory as FPaths and moves it to and from the Recent section of
 * the per-user list file. Load rebuilds the list from the file, Add and Remove change it in memory
 * only, and Save writes it back, so an edit is kept on disk only if Save follows. IndexOfPath is
 * the one place paths are compared, through SamePath, so Load, Add and Remove agree on what counts
 * as a repeat.
 */
#include "model/URecentProjects.h"

#include <QFileInfo>

#include "platform/DataDir.h"
#include "platform/IniFile.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"

namespace {

const QString kRecentSection = QStringLiteral("Recent");

int IndexOfPath(const QStringList& AList, const QString& APath) {
  for (int i = 0; i < AList.size(); ++i)
    if (SamePath(AList[i], APath)) return i;
  return -1;
}

}  // namespace

QString TRecentProjects::FileName() { return VYXDataDir() + QStringLiteral("recent.ini"); }

void TRecentProjects::Load() {
  FPaths.clear();
  if (!QFileInfo::exists(FileName())) return;
  TMemIniFile ini;
  if (!ini.Open(FileName())) return;
  // Only keys that exist are visited: a damaged count cannot make this loop long.
  const int count = ini.ReadInteger(kRecentSection, QStringLiteral("Count"), 0);
  for (int i : NumberedKeys(ini, kRecentSection, QStringLiteral("File"), QString(), 1, count)) {
    const QString path = ini.ReadString(kRecentSection, QStringLiteral("File%1").arg(i), QString());
    if (!path.isEmpty() && IndexOfPath(FPaths, path) < 0) FPaths.append(path);
  }
}

bool TRecentProjects::Save(QString* AError) const {
  TMemIniFile ini;
  QString error;
  // When the file cannot be opened, the empty in-memory file is still given the path, so
  // UpdateFile writes a new file holding only this section.
  if (!ini.Open(FileName(), &error)) ini.SetFileName(FileName());
  ini.EraseSection(kRecentSection);
  ini.WriteInteger(kRecentSection, QStringLiteral("Count"), int(FPaths.size()));
  for (int i = 0; i < FPaths.size(); ++i) ini.WriteString(kRecentSection, QStringLiteral("File%1").arg(i), FPaths[i]);
  // Drops the open failure's text, so AError reports only a failed write.
  error.clear();
  const bool written = ini.UpdateFile(&error);
  if (AError) *AError = error;
  return written;
}

bool TRecentProjects::Add(const QString& AFileName) {
  if (AFileName.isEmpty()) return false;
  const QString full = TidyFilePath(AFileName);
  const int index = IndexOfPath(FPaths, full);
  // A path already listed is moved rather than repeated: with [a, b, c], Add(b) gives [b, a, c].
  if (index >= 0) FPaths.removeAt(index);
  FPaths.prepend(full);
  while (FPaths.size() > MaxCount) FPaths.removeLast();
  return true;
}

bool TRecentProjects::Remove(const QString& APath) {
  const int index = IndexOfPath(FPaths, APath);
  if (index < 0) return false;
  FPaths.removeAt(index);
  return true;
}
