/*
 * Keeps the layout template library on disk as one JSON file per template and loads it into
 * TTemplateLibrary::Items. TemplateFromFile parses a file into clamped slot rectangles, and
 * TemplateToJson writes the same keys back. LoadFromFolder reads the native folder, imports the
 * older templates.ini only when that folder gives nothing, appends the user folder, then drops
 * natives named in hidden.txt or replaced by a user template. SeedNativeTemplates and the INI
 * import both build a complete staging folder and rename it to "Templates" through
 * InstallStagedNativeFolder. MigrateLegacyUserTemplates moves JSON files whose id the native-id
 * manifest does not list into the user folder, leaving a backup and a marker.
 */
#include "model/UTemplateLibrary.h"
#include "platform/AtomicFile.h"

#include "platform/DataDir.h"
#include "platform/FileRead.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/PascalText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>


namespace {

const QString kJsonMask = QStringLiteral("*.json");
// Its presence in the user folder stops MigrateLegacyUserTemplates from scanning again; the file
// also holds that migration's log.
const QString kMarkerName = QStringLiteral(".templates-legacy-migrated");
const QString kBackupFolderName = QStringLiteral("Templates.legacy-backup");
const QString kLegacyIniName = QStringLiteral("templates.ini");
// Lists the ids that count as native; JSON files in the native folder with any other id are moved
// by the migration.
const QString kManifestName = QStringLiteral("native-ids.txt");
const QString kImportStagingName = QStringLiteral("Templates.import");
const QString kImportAsideName = QStringLiteral("Templates.before-import");
const QString kSeedStagingName = QStringLiteral("Templates.seed");

// Ceilings of the older INI import: its counts never drive unbounded loops.
constexpr int kMaxLegacyTemplates = 10000;
constexpr int kMaxLegacySlots = 1000;
constexpr int kMaxTemplateIdLength = 128;

// Adds "/" only when missing, so "a/b" and "a/b/" both give "a/b/".
QString WithSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

void SetError(QString* errorText, const QString& text) {
  if (errorText) *errorText = text;
}

bool EnsureFolder(const QString& folder, QString* errorText) {
  if (QDir().mkpath(folder)) return true;
  SetError(errorText, QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(folder)));
  return false;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes) {
  // Any result other than frrOk, a file above kMaxTemplateFileBytes included, counts as
  // unreadable.
  return ReadFileUpTo(path, kMaxTemplateFileBytes, bytes) == frrOk;
}

// The lines of a text file (UTF-8, optional BOM, CRLF or LF), without their
// breaks; a missing file gives none.
QStringList ReadLines(const QString& path) {
  QByteArray bytes;
  if (!ReadWholeFile(path, bytes)) return {};
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringList lines = QString::fromUtf8(bytes).split(u'\n');
  // The break after the last line leaves an empty last piece: "a\nb\n" gives two lines, not three;
  // blank lines elsewhere stay.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  return lines;
}

QByteArray JoinLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text.toUtf8();
}

QStringList TrimmedNonEmpty(const QStringList& lines) {
  QStringList out;
  for (const QString& line : lines) {
    const QString t = Trim(line);
    if (!t.isEmpty()) out << t;
  }
  return out;
}

bool ContainsText(const QStringList& list, const QString& value) {
  return std::any_of(list.begin(), list.end(), [&](const QString& s) { return SameText(s, value); });
}

// The "*.json" files of a folder (no folders), ascending by name with A-Z folded;
// names equal but for case keep their byte order.
QFileInfoList JsonFilesSorted(const QString& folder) {
  // QDir::Hidden lets names starting with "." count too.
  QFileInfoList files = QDir(folder).entryInfoList({kJsonMask}, QDir::Files | QDir::Hidden, QDir::Name);
  std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    return CompareText(a.fileName(), b.fileName()) < 0;
  });
  return files;
}

bool ParseJsonObject(const QString& path, QJsonObject& object) {
  QByteArray bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
  // A top-level array, or any value other than an object, is refused like a syntax error.
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
  object = doc.object();
  return true;
}

// A slot value: a JSON number, or a string read as a number after every ","
// becomes "."; anything else, and non-finite values, give the default.
double JsonNumber(const QJsonObject& object, const QString& key, double def) {
  const QJsonValue value = object.value(key);
  double v = def;
  if (value.isDouble()) {
    v = value.toDouble();
  } else if (value.isString()) {
    QString text = value.toString();
    // This way "0,25" reads as 0.25.
    text.replace(u',', u'.');
    if (!TryStrToFloatSep(text, u'.', v)) v = def;
  }
  return std::isfinite(v) ? v : def;
}

QString JsonText(const QJsonObject& object, const QString& key, const QString& def) {
  const QJsonValue value = object.value(key);
  return value.isString() ? value.toString() : def;
}

std::unique_ptr<TTemplateSlot> SlotFromJson(const QJsonObject& o) {
  auto slot = std::make_unique<TTemplateSlot>();
  // JsonNumber gives only finite values, so the clamps never see NaN; X and Y stop at 0.999 so
  // that 1 - X keeps room for the 0.001 minimum size.
  slot->X = std::clamp(JsonNumber(o, QStringLiteral("x"), 0), 0.0, 0.999);
  slot->Y = std::clamp(JsonNumber(o, QStringLiteral("y"), 0), 0.0, 0.999);
  // The width is cut to end at the right edge: x = 0.9 with width 0.3 gives min(max(0.3, 0.001),
  // 0.1), about 0.1.
  slot->Width = std::min(std::max(JsonNumber(o, QStringLiteral("width"), 0.2), 0.001), 1 - slot->X);
  slot->Height = std::min(std::max(JsonNumber(o, QStringLiteral("height"), 0.2), 0.001), 1 - slot->Y);
  return slot;
}

// Builds a template from one file; null when the file is unreadable, not a JSON
// object or has no "slots" array.
std::unique_ptr<TAlbumTemplate> TemplateFromFile(const QFileInfo& file) {
  QJsonObject root;
  if (!ParseJsonObject(file.filePath(), root)) return nullptr;
  const QJsonValue slotArray = root.value(QStringLiteral("slots"));
  if (!slotArray.isArray()) return nullptr;

  auto tpl = std::make_unique<TAlbumTemplate>();
  // Without an "id" string the file's base name serves, so "abc.json" gives "abc"; the name falls
  // back to that id.
  tpl->Id = JsonText(root, QStringLiteral("id"), file.completeBaseName());
  tpl->Name = JsonText(root, QStringLiteral("name"), tpl->Id);
  tpl->ReplacesId = JsonText(root, QStringLiteral("replaces"), QString());
  for (const QJsonValue& element : slotArray.toArray())
    if (element.isObject()) tpl->Slots.push_back(SlotFromJson(element.toObject()));
  return tpl;
}

QString JsonQuoted(const QString& s) {
  QString out = QStringLiteral("\"");
  for (const QChar c : s) {
    switch (c.unicode()) {
      case u'"': out += QStringLiteral("\\\""); break;
      case u'\\': out += QStringLiteral("\\\\"); break;
      case u'\b': out += QStringLiteral("\\b"); break;
      case u'\f': out += QStringLiteral("\\f"); break;
      case u'\n': out += QStringLiteral("\\n"); break;
      case u'\r': out += QStringLiteral("\\r"); break;
      case u'\t': out += QStringLiteral("\\t"); break;
      default:
        if (c.unicode() < 0x20)
          out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
          out += c;
    }
  }
  return out + u'"';
}

// JSON has no form for non-finite numbers; such a value is written as 0.
QString JsonNumberText(double v) { return std::isfinite(v) ? FloatToStrDot(v) : QStringLiteral("0"); }

QString NativeFileName(int index) { return QString::asprintf("template_%04d", index); }

// The older INI library: section "Library" with "Count", then one section per
// template. Values are taken without limits.
void ReadLegacyIni(const QString& path, std::vector<std::unique_ptr<TAlbumTemplate>>& items) {
  QByteArray bytes;
  if (!ReadWholeFile(path, bytes)) return;
  TMemIniFile ini;
  ini.SetBytes(bytes);
  // A negative or oversized Count is held to 0…10000 before the loop.
  const int count = std::clamp(ini.ReadInteger(QStringLiteral("Library"), QStringLiteral("Count"), 0), 0,
                               kMaxLegacyTemplates);
  for (int i = 0; i < count; ++i) {
    const QString section = QString::asprintf("Template%04d", i);
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Name = ini.ReadString(section, QStringLiteral("Name"), QString::asprintf("Template %d", i + 1));
    const int slotCount =
        std::clamp(ini.ReadInteger(section, QStringLiteral("SlotCount"), 0), 0, kMaxLegacySlots);
    for (int j = 0; j < slotCount; ++j) {
      tpl->AddSlot(ini.ReadFloat(section, QString::asprintf("Slot%dX", j), 0),
                   ini.ReadFloat(section, QString::asprintf("Slot%dY", j), 0),
                   ini.ReadFloat(section, QString::asprintf("Slot%dW", j), 0.2),
                   ini.ReadFloat(section, QString::asprintf("Slot%dH", j), 0.2));
    }
    // Imported templates get no id here; SaveJsonFolder assigns template_NNNN later.
    items.push_back(std::move(tpl));
  }
}

bool WriteUserTemplate(TAlbumTemplate& tpl, const QString& base, QString* errorText) {
  // A non-empty id that cannot be a file name is refused rather than replaced, unlike in
  // LoadJsonFolderInto; only an empty id gets a fresh one.
  if (!tpl.Id.isEmpty() && !IsSafeTemplateId(tpl.Id)) {
    SetError(errorText, QStringLiteral("O identificador do template \"%1\" não pode ser usado como nome de arquivo.")
                            .arg(tpl.Id));
    return false;
  }
  // The template is marked as the user's, and given an id, before the write, so both changes
  // remain even when the write fails.
  tpl.UserOrigin = true;
  if (tpl.Id.isEmpty()) tpl.Id = QStringLiteral("u_") + VYXLowerGuid();
  const QString folder = UserTemplatesFolder(base);
  if (!EnsureFolder(folder, errorText)) return false;
  return WriteFileAtomically(WithSlash(folder) + tpl.Id + QStringLiteral(".json"),
                        TTemplateLibrary::TemplateToJson(tpl).toUtf8(), errorText);
}

// A name beside `path` that is not taken yet: path, path-2, path-3, ...
QString FreeSiblingName(const QString& path) {
  QString candidate = path;
  for (int n = 2; QFileInfo::exists(candidate) && n < 1000; ++n) candidate = path + u'-' + QString::number(n);
  return candidate;
}

// Gives a filled staging folder beside "Templates" the native folder's name in
// one rename, so a kill or a full disk part-way never leaves a partial set in
// place. A native folder that is there without templates is removed when empty
// and otherwise moved aside, not deleted. A staging folder that was not filled
// or could not be put in place is removed.
bool InstallStagedNativeFolder(const QString& staging, const QString& base, bool filled) {
  const QString native = NativeTemplatesFolder(base);
  QDir dir;
  // Order matters: nothing is touched unless the staging folder was filled; rmdir succeeds only on
  // an empty native folder, a non-empty one is renamed aside, and only then does the staging
  // folder take the name.
  const bool installed =
      filled &&
      (!QFileInfo::exists(native) || dir.rmdir(native) ||
       dir.rename(native, FreeSiblingName(WithSlash(base) + kImportAsideName))) &&
      dir.rename(staging, native);
  // Also reached when filling succeeded but a rename failed, so no staging folder stays behind.
  if (!installed) QDir(staging).removeRecursively();
  return installed;
}

// Puts the templates imported from the older INI file in place as one set. A
// failure leaves the native folder without templates, so the next start
// imports again instead of keeping a partial set.
bool InstallImportedTemplates(TTemplateLibrary& lib, const QString& base) {
  const QString staging = WithSlash(base) + kImportStagingName;
  QDir(staging).removeRecursively();  // what an interrupted import left
  // At this point Items holds only the imported templates, since the user folder is loaded
  // afterwards; SaveJsonFolder also writes the template_NNNN ids into those in-memory templates.
  return InstallStagedNativeFolder(staging, base, lib.SaveJsonFolder(staging));
}

// Copies the files into a folder (created here). Plain writes, without a sync
// per file: the folder is a staging folder that only a complete copy puts in
// place.
bool CopyFilesInto(const QFileInfoList& files, const QString& target) {
  if (!QDir().mkpath(target)) return false;
  return std::all_of(files.begin(), files.end(), [&](const QFileInfo& file) {
    QByteArray bytes;
    QFile copy(WithSlash(target) + file.fileName());
    return ReadWholeFile(file.filePath(), bytes) && copy.open(QIODevice::WriteOnly) &&
           copy.write(bytes) == bytes.size() && copy.flush();
  });
}

}  // namespace

QString TemplatesBaseFolder() {
  QString base = VYXDataDir();
  if (base.endsWith(u'/')) base.chop(1);
  return base;
}

QString UserTemplatesFolder(const QString& base) { return WithSlash(base) + QStringLiteral("TemplatesUser"); }

QString NativeTemplatesFolder(const QString& base) { return WithSlash(base) + QStringLiteral("Templates"); }

QString HiddenListFile(const QString& base) {
  return WithSlash(UserTemplatesFolder(base)) + QStringLiteral("hidden.txt");
}

QString NativeIdManifestFile(const QString& base) {
  const QString inBase = WithSlash(base) + kManifestName;
  if (QFileInfo::exists(inBase)) return inBase;
  return WithSlash(QCoreApplication::applicationDirPath()) + kManifestName;
}

QString VYXLowerGuid() { return VYXNewGuidStr(); }

bool IsSafeTemplateId(const QString& id) {
  // A leading dot rules out ".", ".." and hidden names such as the migration marker; "/" and "\"
  // are not allowed, so an id cannot leave its folder.
  if (id.isEmpty() || id.size() > kMaxTemplateIdLength || id.startsWith(u'.')) return false;
  return std::all_of(id.begin(), id.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
           u == u'-' || u == u'.';
  });
}

void TTemplateLibrary::LoadFromFolder(const QString& base) {
  Items.clear();
  LoadJsonFolderInto(NativeTemplatesFolder(base), false);
  // The INI import runs before the user folder is read, so only native templates go into the
  // staged folder.
  if (Items.empty()) {
    ReadLegacyIni(WithSlash(base) + kLegacyIniName, Items);
    if (!Items.empty()) InstallImportedTemplates(*this, base);  // a failure only repeats the import
  }
  LoadJsonFolderInto(UserTemplatesFolder(base), true);

  const QStringList hidden = TrimmedNonEmpty(ReadLines(HiddenListFile(base)));
  QStringList replaced;
  // Only user templates can replace; a native's "replaces" value is ignored.
  for (const auto& tpl : Items)
    if (tpl->UserOrigin && !tpl->ReplacesId.isEmpty()) replaced << tpl->ReplacesId;

  // Walks backwards so that an erase does not shift indices still to visit: size 3 visits 2, 1, 0.
  for (auto i = Items.size(); i-- > 0;) {
    const TAlbumTemplate& tpl = *Items[i];
    // Only natives are dropped; a user template whose id is in hidden.txt stays.
    if (!tpl.UserOrigin && (ContainsText(hidden, tpl.Id) || ContainsText(replaced, tpl.Id)))
      Items.erase(Items.begin() + qsizetype(i));
  }
}

void TTemplateLibrary::LoadJsonFolderInto(const QString& folder, bool userFlag) {
  for (const QFileInfo& file : JsonFilesSorted(folder)) {
    std::unique_ptr<TAlbumTemplate> tpl = TemplateFromFile(file);
    if (!tpl) continue;
    tpl->UserOrigin = userFlag;
    // A user template's id names its file; one that cannot gets a fresh id.
    if (userFlag && !IsSafeTemplateId(tpl->Id)) tpl->Id = QStringLiteral("u_") + VYXLowerGuid();
    // The file on disk is neither renamed nor rewritten here, so such a template gets another
    // fresh id at each load until it is written again.
    Items.push_back(std::move(tpl));
  }
}

bool TTemplateLibrary::SaveJsonFolder(const QString& folder, QString* errorText) {
  if (!EnsureFolder(folder, errorText)) return false;
  // The new set is written before the old files go, so a failed write never
  // leaves the folder emptier than it was.
  QStringList written;
  for (int i = 0; i < Count(); ++i) {
    TAlbumTemplate& tpl = *Items[size_t(i)];
    // An empty id takes the file name the template is written under, so it loads back the same.
    if (tpl.Id.isEmpty()) tpl.Id = NativeFileName(i);
    // File names follow position, not id: a template with id "abc" at index 2 becomes
    // template_0002.json.
    const QString name = NativeFileName(i) + QStringLiteral(".json");
    if (!WriteFileAtomically(WithSlash(folder) + name, TemplateToJson(tpl).toUtf8(), errorText)) return false;
    written << name;
  }
  for (const QFileInfo& file : JsonFilesSorted(folder)) {
    // Exact-name match: every other *.json file in the folder is deleted, hidden ones included.
    if (written.contains(file.fileName())) continue;
    // A failed delete returns false, with the new files already written and the remaining old ones
    // still present.
    if (!QFile::remove(file.filePath())) {
      SetError(errorText,
               QStringLiteral("Não foi possível apagar o arquivo \"%1\".").arg(QDir::toNativeSeparators(file.filePath())));
      return false;
    }
  }
  return true;
}

QString TTemplateLibrary::TemplateToJson(const TAlbumTemplate& tpl) {
  QString s = QStringLiteral("{\n");
  s += QStringLiteral("  \"version\": 1,\n");
  s += QStringLiteral("  \"id\": ") + JsonQuoted(tpl.Id) + QStringLiteral(",\n");
  s += QStringLiteral("  \"name\": ") + JsonQuoted(tpl.Name) + QStringLiteral(",\n");
  // Derived from the slots; TemplateFromFile does not read it back.
  s += QStringLiteral("  \"photoCount\": ") + QString::number(tpl.PhotoCount()) + QStringLiteral(",\n");
  if (!tpl.ReplacesId.isEmpty())
    s += QStringLiteral("  \"replaces\": ") + JsonQuoted(tpl.ReplacesId) + QStringLiteral(",\n");
  if (tpl.Slots.empty()) {
    s += QStringLiteral("  \"slots\": []\n");
  } else {
    s += QStringLiteral("  \"slots\": [\n");
    for (size_t i = 0; i < tpl.Slots.size(); ++i) {
      const TTemplateSlot& slot = *tpl.Slots[i];
      s += QStringLiteral("    {\n");
      s += QStringLiteral("      \"x\": ") + JsonNumberText(slot.X) + QStringLiteral(",\n");
      s += QStringLiteral("      \"y\": ") + JsonNumberText(slot.Y) + QStringLiteral(",\n");
      s += QStringLiteral("      \"width\": ") + JsonNumberText(slot.Width) + QStringLiteral(",\n");
      s += QStringLiteral("      \"height\": ") + JsonNumberText(slot.Height) + QStringLiteral("\n");
      s += (i + 1 < tpl.Slots.size()) ? QStringLiteral("    },\n") : QStringLiteral("    }\n");
    }
    s += QStringLiteral("  ]\n");
  }
  return s + QStringLiteral("}\n");
}

bool TTemplateLibrary::AppendUserTemplate(TAlbumTemplate& tpl, const QString& base, QString* errorText) {
  return WriteUserTemplate(tpl, base, errorText);
}

bool TTemplateLibrary::RewriteUserTemplate(TAlbumTemplate& tpl, const QString& base, QString* errorText) {
  return WriteUserTemplate(tpl, base, errorText);
}

void TTemplateLibrary::RemoveUserTemplateFile(const TAlbumTemplate* tpl, const QString& base) {
  if (!tpl || !IsSafeTemplateId(tpl->Id)) return;
  const QString path = WithSlash(UserTemplatesFolder(base)) + tpl->Id + QStringLiteral(".json");
  if (QFileInfo::exists(path)) QFile::remove(path);
}

bool TTemplateLibrary::HideNativeTemplate(const QString& id, const QString& base, QString* errorText) {
  // An empty id is treated as already hidden, and nothing is written.
  if (id.isEmpty()) return true;
  if (!EnsureFolder(UserTemplatesFolder(base), errorText)) return false;
  const QString path = HiddenListFile(base);
  QStringList lines = ReadLines(path);
  // Both sides are trimmed, so " abc " counts as present when "abc" is listed; the appended line
  // is the id as given, and the existing lines, blank ones too, are written back unchanged.
  if (ContainsText(TrimmedNonEmpty(lines), Trim(id))) return true;
  lines << id;
  return WriteFileAtomically(path, JoinLines(lines), errorText);
}

int TTemplateLibrary::MigrateLegacyUserTemplates(const QString& base) {
  const QString userFolder = UserTemplatesFolder(base);
  const QString nativeFolder = NativeTemplatesFolder(base);
  // A marker means the move already ran; without a native folder there is nothing to move.
  if (QFileInfo::exists(WithSlash(userFolder) + kMarkerName) || !QFileInfo(nativeFolder).isDir()) return 0;
  const QString manifest = NativeIdManifestFile(base);
  if (!QFileInfo::exists(manifest)) return 0;
  const QStringList nativeIds = TrimmedNonEmpty(ReadLines(manifest));
  // An empty manifest stops the move, since no id would match it and every native file would be
  // taken for a user one.
  if (nativeIds.isEmpty()) return 0;

  // From here every error ends the move silently: what moved stays moved and,
  // without a marker, the next start scans again.
  int moved = 0;
  const QFileInfoList files = JsonFilesSorted(nativeFolder);
  if (!QDir().mkpath(userFolder)) return 0;
  const QString backupFolder = WithSlash(base) + kBackupFolderName;
  QStringList log;
  for (const QFileInfo& file : files) {
    QJsonObject root;
    // An unreadable file, or one without an "id" string, gives an empty id and is skipped.
    const QString id = ParseJsonObject(file.filePath(), root) ? JsonText(root, QStringLiteral("id"), QString()) : QString();
    // Ids that cannot be file names stay where they are.
    if (id.isEmpty() || ContainsText(nativeIds, id) || !IsSafeTemplateId(id)) continue;

    const QString target = WithSlash(userFolder) + id + QStringLiteral(".json");
    if (QFileInfo::exists(target)) {
      // An existing user file with that id wins; the native file stays and the conflict is logged.
      log << QStringLiteral("CONFLITO (mantido em Templates\\): %1  id=%2").arg(file.fileName(), id);
      continue;
    }
    QByteArray bytes;
    if (!ReadWholeFile(file.filePath(), bytes) || !QDir().mkpath(backupFolder)) return moved;
    const QString backup = WithSlash(backupFolder) + file.fileName();
    // An existing backup from an earlier, interrupted run is kept, so the first backup is never
    // overwritten.
    if (!QFileInfo::exists(backup) && !WriteFileAtomically(backup, bytes, nullptr)) return moved;
    // Backup and target are written before the source is removed; an early return leaves the
    // source in place and writes no marker.
    if (!WriteFileAtomically(target, bytes, nullptr)) return moved;
    if (QFile::remove(file.filePath())) {
      log << QStringLiteral("migrado: %1  ->  TemplatesUser\\%2.json").arg(file.fileName(), id);
      ++moved;
    } else {
      // Undoes the copy so the template does not load twice, once as native and once as user.
      QFile::remove(target);
      log << QStringLiteral("FALHA ao remover origem, revertido: %1").arg(file.fileName());
    }
  }
  log.prepend(QStringLiteral("[%1] migração de templates legados — %2 movido(s)")
                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                  .arg(moved));
  // Written even when nothing moved; its result is ignored, so a failed write only lets the next
  // start scan again.
  WriteFileAtomically(WithSlash(userFolder) + kMarkerName, JoinLines(log), nullptr);
  return moved;
}

TNativeSeedResult SeedNativeTemplates(const QString& base, const QString& programFolder, QString* logLine) {
  const QString staging = WithSlash(base) + kSeedStagingName;
  QDir(staging).removeRecursively();  // what an interrupted seed left
  TTemplateLibrary present;
  // A throwaway library tests for a readable template; a native folder holding only broken JSON
  // files counts as empty and is later moved aside.
  present.LoadJsonFolderInto(NativeTemplatesFolder(base), false);
  // With templates.ini present, the import in LoadFromFolder fills the native folder instead.
  if (present.Count() > 0 || QFileInfo::exists(WithSlash(base) + kLegacyIniName)) return nsrNotNeeded;

  const QString source = NativeTemplatesFolder(programFolder);
  const QFileInfoList files = JsonFilesSorted(source);
  // Nothing is created when the program's folder has no templates.
  if (files.isEmpty()) {
    SetError(logLine, QStringLiteral("Templates nativos: nenhum template instalado em \"%1\"; a biblioteca fica vazia.")
                          .arg(QDir::toNativeSeparators(source)));
    return nsrNoSource;
  }
  // The result of CopyFilesInto is the filled flag: a failed copy only removes the staging folder
  // and leaves the native folder as it was.
  if (!InstallStagedNativeFolder(staging, base, CopyFilesInto(files, staging))) {
    SetError(logLine, QStringLiteral("Templates nativos: não foi possível copiar os templates para \"%1\"; a "
                                     "biblioteca fica vazia.")
                          .arg(QDir::toNativeSeparators(NativeTemplatesFolder(base))));
    return nsrFailed;
  }
  return nsrSeeded;
}
