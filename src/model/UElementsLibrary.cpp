/*
 * Keeps the element library as state shared across the process: the item list, the group list, and
 * a map from lower-case id to the image file name found on disk. ReloadElements fills all three,
 * and the public readers trigger it lazily through EnsureLoaded. The folder is listed before the
 * index is read, so the index only contributes elements whose image exists. Images with no index
 * section are appended with their id as the name. Each change goes through Change, which snapshots
 * items and groups, applies a lambda, writes the whole index, and restores the snapshot if the
 * write fails. An index that exists but cannot be opened blocks all writes until a reload
 * succeeds.
 */
#include "model/UElementsLibrary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <new>

#include "model/UStudioIdentity.h"
#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "platform/IniFile.h"
#include "platform/PascalText.h"
#include "platform/PictureFile.h"

namespace {

const QString kGroupsSection = QStringLiteral("groups");
const QString kElementPrefix = QStringLiteral("el:");
const QString kPngSuffix = QStringLiteral(".png");

// Items in index-section order, followed by listed images the index does not name.
TElementArray GItems;
QStringList GGroups;
// Set at the start of a reload, so a library whose index failed to open still counts as loaded.
bool GLoaded = false;
// The index exists but could not be read: writing over it would lose every
// name and group, so changes are refused until a reload reads it.
bool GIndexUnreadable = false;
// Why the last write of the index failed: the file and the cause.
QString GSaveError;
// Image files the last load found, by lower-case id: the file name as listed.
QHash<QString, QString> GFiles;

// A name as the library keeps it: on one line, without blanks at the ends.
QString NormName(const QString& AText) {
  // Line breaks become spaces before trimming, and inner spaces are not collapsed: "A\r\nB "
  // becomes "A  B".
  QString s = AText;
  s.replace(u'\r', u' ').replace(u'\n', u' ');
  return Trim(s);
}

// A linear scan comparing with SameText. An empty name never matches, so -1 also stands for the
// root.
int GroupIndex(const QString& AName) {
  if (AName.isEmpty()) return -1;
  for (int i = 0; i < GGroups.size(); ++i)
    if (SameText(GGroups[i], AName)) return i;
  return -1;
}

// Only the first call scans the folder; later changes on disk are seen only after an explicit
// ReloadElements.
void EnsureLoaded() {
  if (!GLoaded) ReloadElements();
}

// Images in the library folder whose names can be ids, in listing order.
QStringList ListImages() {
  QStringList ids;
  const QDir dir(ElementsDir());
  if (!dir.exists()) return ids;
  // Hidden and system files are included. Names are sorted ignoring case, so of "Star.png" and
  // "star.PNG" only the first listed is kept, because both map to the key "star".
  for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase)) {
    // The name must be longer than ".png" and end in it in any letter case, so "Logo.PNG" yields
    // the id "Logo".
    if (file.size() <= kPngSuffix.size() || !SameText(file.right(kPngSuffix.size()), kPngSuffix)) continue;
    const QString id = file.chopped(kPngSuffix.size());
    const QString key = LowerCase(id);
    if (!IsSafeElementId(id) || GFiles.contains(key)) continue;
    GFiles.insert(key, file);
    ids << id;
  }
  return ids;
}

void ReadIndex(const TMemIniFile& AIni) {
  const int count = AIni.ReadInteger(kGroupsSection, QStringLiteral("count"), 0);
  for (const int n : NumberedKeys(AIni, kGroupsSection, QString(), QString(), 1, count)) {
    const QString name = NormName(AIni.ReadString(kGroupsSection, QString::number(n), QString()));
    // Empty group names and case-insensitive duplicates are dropped, and the first spelling is
    // kept.
    if (!name.isEmpty() && GroupIndex(name) < 0) GGroups << name;
  }
  for (const QString& section : AIni.ReadSections()) {
    // The "el:" prefix is matched ignoring case, and the id is the rest of the section name.
    if (!SameText(section.left(kElementPrefix.size()), kElementPrefix)) continue;
    const QString id = section.mid(kElementPrefix.size());
    // Only ids whose image was listed: an id can never reach outside the folder.
    if (!GFiles.contains(LowerCase(id)) || ElementIndexOfId(id) >= 0) continue;
    TElementItem item;
    item.Id = id;
    // Only a missing name key falls back to the id; a name key that is present but empty stays
    // empty.
    item.Name = AIni.ValueExists(section, QStringLiteral("name"))
                    ? AIni.ReadString(section, QStringLiteral("name"), QString())
                    : id;
    const int group = GroupIndex(Trim(AIni.ReadString(section, QStringLiteral("group"), QString())));
    // An unknown group leaves the element at the root. A known one is stored in the spelling kept
    // in GGroups.
    if (group >= 0) item.Group = GGroups[group];
    GItems.push_back(item);
  }
}

bool SaveElements() {
  GSaveError.clear();
  // Writing over an index that could not be read would erase every stored name and group.
  if (GIndexUnreadable) {
    GSaveError =
        QStringLiteral("O índice \"%1\" não pôde ser lido e não é gravado por cima.").arg(ElementsIniPath());
    return false;
  }
  // The document starts empty, so what gets written holds only the groups and elements currently
  // in memory.
  TMemIniFile ini;
  ini.SetFileName(ElementsIniPath());
  ini.WriteInteger(kGroupsSection, QStringLiteral("count"), int(GGroups.size()));
  // Group keys are numbered from 0 in list order.
  for (int i = 0; i < GGroups.size(); ++i) ini.WriteString(kGroupsSection, QString::number(i), GGroups[i]);
  for (const TElementItem& item : GItems) {
    ini.WriteString(kElementPrefix + item.Id, QStringLiteral("name"), item.Name);
    ini.WriteString(kElementPrefix + item.Id, QStringLiteral("group"), item.Group);
  }
  // The cause of a failed write lands in GSaveError, which ElementsSaveErrorText appends on a
  // second line.
  return ini.UpdateFile(&GSaveError);
}

// Runs AChange on the loaded library; when it changed something, writes the
// index, and puts the previous state back when that fails.
template <class F>
bool Change(F&& AChange) {
  EnsureLoaded();
  const TElementArray oldItems = GItems;
  const QStringList oldGroups = GGroups;
  // A lambda returning false means nothing changed. Nothing is written then, and the call counts
  // as a success.
  if (!AChange()) return true;
  if (SaveElements()) return true;
  GItems = oldItems;
  GGroups = oldGroups;
  return false;
}

// A PNG keeps its exact bytes; any other picture is converted. A failed
// write names the file and its cause in AError.
bool StoreAsPng(const QString& ASourceFile, const QString& ADstPng, QString& AError) {
  // A file whose extension is png, in any case, is copied byte for byte without decoding.
  // AddElement has already validated it.
  if (SameText(QFileInfo(ASourceFile).suffix(), QStringLiteral("png")))
    return VYXCopyBytes(ASourceFile, ADstPng, &AError);
  try {
    TPictureReader reader;
    // A picture that cannot be opened or decoded fails with AError left empty, so the caller shows
    // only its general message.
    if (!reader.Open(ASourceFile, QByteArray())) return false;
    const QImage image = reader.Reader().read();
    if (image.isNull() || image.width() < 1 || image.height() < 1) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return false;
    // Success also requires the destination to exist after the atomic write.
    return WriteFileAtomically(ADstPng, bytes, &AError) && QFileInfo::exists(ADstPng);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

QString ElementsDir() { return VYXDataDir() + QStringLiteral("Elements/"); }

QString ElementsIniPath() { return ElementsDir() + QStringLiteral("elements.ini"); }

QString ElementFilePath(const QString& AId) {
  const auto found = GFiles.constFind(LowerCase(AId));
  // Ids added since the last load are not in GFiles, so their path falls back to the id plus
  // ".png". That is the same name AddElement wrote.
  return ElementsDir() + (found != GFiles.cend() ? *found : AId + kPngSuffix);
}

bool IsSafeElementId(const QString& AId) {
  // The id ends up both in a file name and in the section "[el:id]". So "../x" fails on its
  // leading dot, "a/b" on its slash, and "a]b" or "a:b" on characters that would break the section
  // name or the prefix.
  if (AId.isEmpty() || AId.startsWith(u'.')) return false;
  for (const QChar c : AId) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || u == u'/' || u == u'\\' || u == u'[' || u == u']' || u == u':') return false;
  }
  return true;
}

void ReloadElements() {
  GItems.clear();
  GGroups.clear();
  GFiles.clear();
  GLoaded = true;
  GIndexUnreadable = false;
  // The folder must be listed first, because ReadIndex accepts only ids present in GFiles.
  const QStringList found = ListImages();
  if (QFileInfo::exists(ElementsIniPath())) {
    TMemIniFile ini;
    // A missing index just means an empty index. Only an index that exists but cannot be opened
    // sets the flag.
    if (ini.Open(ElementsIniPath())) ReadIndex(ini);
    else GIndexUnreadable = true;
  }
  // Listed images without an index section join at the end, named by their id and placed at the
  // root.
  for (const QString& id : found) {
    if (ElementIndexOfId(id) >= 0) continue;
    GItems.push_back(TElementItem{id, id, QString()});
  }
}

int ElementCount() {
  EnsureLoaded();
  return int(GItems.size());
}

TElementItem ElementByIndex(int AIndex) {
  EnsureLoaded();
  if (AIndex < 0 || AIndex >= int(GItems.size())) return {};
  return GItems[size_t(AIndex)];
}

int ElementIndexOfId(const QString& AId) {
  if (AId.isEmpty()) return -1;
  for (size_t i = 0; i < GItems.size(); ++i)
    if (SameText(GItems[i].Id, AId)) return int(i);
  return -1;
}

int ElementGroupCount() {
  EnsureLoaded();
  return int(GGroups.size());
}

QString ElementGroupName(int AIndex) {
  EnsureLoaded();
  return AIndex >= 0 && AIndex < GGroups.size() ? GGroups[AIndex] : QString();
}

bool ElementGroupExists(const QString& AName) {
  EnsureLoaded();
  return GroupIndex(NormName(AName)) >= 0;
}

QString AddElement(const QString& ASourceFile, const QString& AGroup, QString& AErr) {
  AErr.clear();
  EnsureLoaded();
  // The picture is checked and stored before the index changes. A failure at either step leaves
  // memory and the index untouched.
  if (!VYXValidImage(ASourceFile, &AErr)) return {};
  const QString id = VYXNewGuidStr();
  const QString dst = ElementsDir() + id + kPngSuffix;
  QString why;
  if (!StoreAsPng(ASourceFile, dst, why)) {
    // Removes any partly written file so no orphan image is left in the folder.
    QFile::remove(dst);
    AErr = QStringLiteral("Falha ao gravar a imagem na biblioteca.");
    if (!why.isEmpty()) AErr += QStringLiteral("\r\n") + why;
    return {};
  }
  const bool saved = Change([&] {
    QString group = NormName(AGroup);
    if (!group.isEmpty()) {
      const int existing = GroupIndex(group);
      // An existing group is reused in its stored spelling; otherwise the new group is created
      // along with the element.
      if (existing >= 0) group = GGroups[existing];
      else GGroups << group;
    }
    // The display name is the source's base name without the last extension: "Flor.azul.jpg" gives
    // "Flor.azul".
    GItems.push_back(TElementItem{id, NormName(QFileInfo(ASourceFile).completeBaseName()), group});
    return true;
  });
  if (saved) return id;
  // The index write failed and Change has already rolled memory back, so the new image is deleted
  // too.
  QFile::remove(dst);
  AErr = ElementsSaveErrorText();
  return {};
}

bool RenameElement(const QString& AId, const QString& ANewName) {
  return Change([&] {
    const int i = ElementIndexOfId(AId);
    if (i < 0) return false;
    TElementItem& item = GItems[size_t(i)];
    item.Name = NormName(ANewName);
    // An empty new name falls back to the id, which keeps every renamed element's name non-empty.
    if (item.Name.isEmpty()) item.Name = item.Id;
    return true;
  });
}

bool MoveElementToGroup(const QString& AId, const QString& AGroup) {
  return Change([&] {
    const int i = ElementIndexOfId(AId);
    const QString group = NormName(AGroup);
    const int g = GroupIndex(group);
    // An unknown id or an unknown non-empty group changes nothing; an empty group moves the
    // element to the root.
    if (i < 0 || (!group.isEmpty() && g < 0)) return false;
    GItems[size_t(i)].Group = g >= 0 ? GGroups[g] : QString();
    return true;
  });
}

bool RemoveElement(const QString& AId) {
  EnsureLoaded();
  const int i = ElementIndexOfId(AId);
  if (i < 0) return true;
  // The path is taken while GFiles still holds the element's entry, because that entry is removed
  // below.
  const QString image = ElementFilePath(GItems[size_t(i)].Id);
  // The index first: when it cannot be written the element stays whole.
  if (!Change([&] {
        GItems.erase(GItems.begin() + i);
        return true;
      }))
    return false;
  GFiles.remove(LowerCase(AId));
  // An image that is already gone counts as removed. A failed delete returns false even though the
  // index no longer lists the element.
  return !QFileInfo::exists(image) || QFile::remove(image);
}

bool CreateElementGroup(const QString& AName) {
  return Change([&] {
    const QString name = NormName(AName);
    if (name.isEmpty() || GroupIndex(name) >= 0) return false;
    GGroups << name;
    return true;
  });
}

bool RenameElementGroup(const QString& AOldName, const QString& ANewName) {
  return Change([&] {
    const QString oldName = NormName(AOldName);
    const QString newName = NormName(ANewName);
    const int g = GroupIndex(oldName);
    if (newName.isEmpty() || g < 0) return false;
    // Renaming to the same name in another letter case is allowed, but taking another group's name
    // is refused.
    if (!SameText(newName, oldName) && GroupIndex(newName) >= 0) return false;
    for (TElementItem& item : GItems)
      if (SameText(item.Group, oldName)) item.Group = newName;
    GGroups[g] = newName;
    return true;
  });
}

bool DeleteElementGroup(const QString& AName) {
  return Change([&] {
    const QString name = NormName(AName);
    const int g = GroupIndex(name);
    if (g < 0) return false;
    GGroups.removeAt(g);
    for (TElementItem& item : GItems)
      if (SameText(item.Group, name)) item.Group.clear();
    return true;
  });
}

QString SnapshotElementToProject(const QString& AId) {
  EnsureLoaded();
  if (ElementIndexOfId(AId) < 0) return {};
  const QString source = ElementFilePath(AId);
  if (!QFileInfo::exists(source) || !VYXValidImage(source, nullptr)) return {};
  // Each snapshot gets a new GUID name, so repeated insertions of one element never share a file.
  const QString dst = VYXDataDir() + QStringLiteral("project-elements/") + VYXNewGuidStr() + kPngSuffix;
  return VYXCopyBytes(source, dst) ? dst : QString();
}

QString ElementsSaveErrorText() {
  const QString text = QStringLiteral("Não foi possível gravar a biblioteca de elementos.");
  // The general message alone when no write has failed yet, otherwise followed by the last cause
  // on its own line.
  return GSaveError.isEmpty() ? text : text + QStringLiteral("\r\n") + GSaveError;
}
