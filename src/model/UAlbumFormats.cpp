/*
 * Keeps the user's album formats as sections of an INI file in the data folder, one section per
 * model name. A section holds trim, bleed, safe margin and dpi, and optionally a cover template
 * with its guides. The cover guide image is copied into the models folder under a name derived
 * from the model name. Only the path of that copy is stored. Writing a model replaces its whole
 * section, and only after the file has been saved does the older image copy get removed. Removal
 * only ever happens to files inside the models folder.
 */
#include "model/UAlbumFormats.h"

#include <QFile>
#include <QFileInfo>

#include "model/UStudioIdentity.h"
#include "model/UAlbumCover.h"
#include "platform/DataDir.h"
#include "platform/IniFile.h"

namespace {

// The key that points to a model's cover image copy. It is read both to load a model and to find
// which copy names are already taken.
const QString kCoverFile = QStringLiteral("CoverFile");

QString GuideKey(int i, const char* field) {
  return QStringLiteral("CoverGuide%1.%2").arg(i).arg(QLatin1String(field));
}

// A cover copy named in the file is only ever replaced or removed inside the
// models folder.
bool IsModelCopy(const QString& path) {
  // canonicalFilePath is empty for files that do not exist, so missing files are never treated as
  // copies. The appended '/' stops a sibling folder whose name merely starts with the same text
  // from matching.
  if (path.isEmpty()) return false;
  const QString folder = QFileInfo(ModelsDir()).canonicalFilePath();
  const QString file = QFileInfo(path).canonicalFilePath();
  return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + u'/');
}

void RemoveModelCopy(const QString& path) {
  if (IsModelCopy(path)) QFile::remove(path);
}

// Names that differ only in letter case are kept apart, also where the file
// system would not.
bool SamePath(const QString& a, const QString& b) {
  // Compares absolute paths without regard to letter case.
  return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// An empty or missing first path yields an empty canonical path and thus false. This lets the old
// copy be removed when the model gets no new copy.
bool SameFile(const QString& a, const QString& b) {
  const QString canonical = QFileInfo(a).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Where the model's cover copy goes: the slug, or the slug with a number when
// another model's copy already has that name.
QString CopyDestination(const TMemIniFile& ini, const QString& name, const QString& ext) {
  // Tries the slug, then slug-2, slug-3 and so on. A name is taken only when another section's
  // CoverFile names it. The model's own section is skipped, so re-saving can overwrite its own
  // copy. For example, "Foto:1" finds "Foto_1.jpg" used by "Foto/1" and gets "Foto_1-2.jpg".
  const QString slug = Slug(name);
  for (int n = 1;; ++n) {
    const QString candidate =
        ModelsDir() + (n == 1 ? slug : QStringLiteral("%1-%2").arg(slug).arg(n)) + ext;
    bool taken = false;
    for (const QString& other : ini.ReadSections())
      if (other.compare(name, Qt::CaseInsensitive) != 0 && SamePath(ini.ReadString(other, kCoverFile, {}), candidate))
        taken = true;
    if (!taken) return candidate;
  }
}

bool CanBeSectionName(const QString& name) {
  // Rejects names that would break the INI syntax: blank names, a leading ';' that would read as a
  // comment, brackets and line breaks.
  return !name.trimmed().isEmpty() && !name.startsWith(u';') && !name.contains(u'[') && !name.contains(u']') &&
         !name.contains(u'\r') && !name.contains(u'\n');
}

}  // namespace

QString ModelsRoot() { return VYXDataDir(); }
QString FormatsIni() { return ModelsRoot() + QStringLiteral("album-formats.ini"); }
QString ModelsDir() { return ModelsRoot() + QStringLiteral("models/"); }

QString Slug(const QString& name) {
  // Works on UTF-8 bytes, so each byte of a non-ASCII character becomes '_'. For example, "Á"
  // turns into "__". Path separators are replaced too, so the slug cannot leave the models folder.
  // A slug that is blank after trimming falls back to "modelo".
  QByteArray bytes = name.toUtf8();
  for (char& c : bytes) {
    const bool keep = c == ' ' || c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') ||
                      (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!keep) c = '_';
  }
  const QString slug = QString::fromLatin1(bytes).trimmed();
  return slug.isEmpty() ? QStringLiteral("modelo") : slug;
}

QStringList LoadUserModelNames() {
  TMemIniFile ini;
  // Without a readable file the list is empty.
  if (!ini.Open(FormatsIni())) return {};
  return ini.ReadSections();
}

bool ReadUserModel(const QString& name, TFmtRec& rec, TCoverTemplate* coverTmpl, bool& hasCover) {
  // hasCover is set false before any early return, so the caller never sees a stale true on
  // failure.
  hasCover = false;
  TMemIniFile ini;
  if (!ini.Open(FormatsIni()) || !ini.SectionExists(name)) return false;
  // Missing keys take defaults: 60 x 20 cm trim, 3 mm bleeds, 5 mm safe margin, 300 dpi.
  rec.TrimW = ini.ReadFloat(name, QStringLiteral("TrimWCm"), 60);
  rec.TrimH = ini.ReadFloat(name, QStringLiteral("TrimHCm"), 20);
  rec.BleedH = ini.ReadFloat(name, QStringLiteral("BleedHMm"), 3);
  rec.BleedV = ini.ReadFloat(name, QStringLiteral("BleedVMm"), 3);
  rec.Safe = ini.ReadFloat(name, QStringLiteral("SafeMm"), 5);
  rec.Dpi = ini.ReadInteger(name, QStringLiteral("Dpi"), 300);
  if (coverTmpl && ini.ReadBool(name, QStringLiteral("HasCover"), false)) {
    coverTmpl->Clear();
    coverTmpl->SourceName = ini.ReadString(name, QStringLiteral("CoverSourceName"), {});
    coverTmpl->BoardWidthCm = ini.ReadFloat(name, QStringLiteral("CoverBoardWCm"), 0);
    coverTmpl->BoardHeightCm = ini.ReadFloat(name, QStringLiteral("CoverBoardHCm"), 0);
    coverTmpl->ReferenceDpiX = ini.ReadFloat(name, QStringLiteral("CoverDpiX"), 0);
    coverTmpl->ReferenceDpiY = ini.ReadFloat(name, QStringLiteral("CoverDpiY"), 0);
    const QString copy = ini.ReadString(name, kCoverFile, {});
    // A copy that no longer exists is ignored, and GuideImagePath stays empty after Clear.
    if (!copy.isEmpty() && QFileInfo::exists(copy)) coverTmpl->GuideImagePath = copy;
    const int count = ini.ReadInteger(name, QStringLiteral("CoverGuideCount"), 0);
    for (int i : NumberedKeys(ini, name, QStringLiteral("CoverGuide"), QStringLiteral(".Pos"), 1, count)) {
      auto guide = std::make_unique<TCoverGuide>();
      guide->Orientation = ini.ReadInteger(name, GuideKey(i, "Orient"), 0) == 0 ? cgoVertical : cgoHorizontal;
      guide->PositionCm = ini.ReadFloat(name, GuideKey(i, "Pos"), 0);
      coverTmpl->Guides().push_back(std::move(guide));
    }
    hasCover = true;
  }
  return true;
}

bool WriteUserModel(const QString& name, const TFmtRec& rec, const TCoverTemplate* coverTmpl, bool hasCover,
                    QString* error) {
  if (!CanBeSectionName(name)) {
    if (error)
      *error = QStringLiteral("O nome do modelo não pode ficar vazio, começar com \";\" nem conter \"[\", \"]\" ou "
                              "quebras de linha.");
    return false;
  }
  TMemIniFile ini;
  if (!ini.Open(FormatsIni(), error)) return false;
  // Read before EraseSection wipes the section, because it is needed to remove the old copy after
  // the save.
  const QString oldCopy = ini.ReadString(name, kCoverFile, {});
  QString newCopy;
  bool copyFailed = false;
  if (hasCover && coverTmpl) {
    const QString image = coverTmpl->GuideImagePath;
    if (!image.isEmpty() && QFileInfo(image).isFile()) {
      const QString dst = CopyDestination(ini, name, QStringLiteral(".") + QFileInfo(image).suffix().toLower());
      copyFailed = !VYXCopyBytes(image, dst);
      if (!copyFailed) newCopy = dst;
    }
  }
  // The whole section is erased and rewritten, so keys no longer written, such as HasCover for a
  // model without a cover, disappear. If copying failed, newCopy is empty and an empty CoverFile
  // is stored.
  ini.EraseSection(name);
  ini.WriteFloat(name, QStringLiteral("TrimWCm"), rec.TrimW);
  ini.WriteFloat(name, QStringLiteral("TrimHCm"), rec.TrimH);
  ini.WriteFloat(name, QStringLiteral("BleedHMm"), rec.BleedH);
  ini.WriteFloat(name, QStringLiteral("BleedVMm"), rec.BleedV);
  ini.WriteFloat(name, QStringLiteral("SafeMm"), rec.Safe);
  ini.WriteInteger(name, QStringLiteral("Dpi"), rec.Dpi);
  if (hasCover && coverTmpl) {
    ini.WriteBool(name, QStringLiteral("HasCover"), true);
    ini.WriteString(name, QStringLiteral("CoverSourceName"), coverTmpl->SourceName);
    ini.WriteFloat(name, QStringLiteral("CoverBoardWCm"), coverTmpl->BoardWidthCm);
    ini.WriteFloat(name, QStringLiteral("CoverBoardHCm"), coverTmpl->BoardHeightCm);
    ini.WriteFloat(name, QStringLiteral("CoverDpiX"), coverTmpl->ReferenceDpiX);
    ini.WriteFloat(name, QStringLiteral("CoverDpiY"), coverTmpl->ReferenceDpiY);
    ini.WriteString(name, kCoverFile, newCopy);
    const auto& guides = coverTmpl->Guides();
    ini.WriteInteger(name, QStringLiteral("CoverGuideCount"), int(guides.size()));
    for (int i = 0; i < int(guides.size()); ++i) {
      // Each guide is stored as two keys: orientation (0 vertical, 1 horizontal) and position in
      // cm.
      ini.WriteInteger(name, GuideKey(i, "Orient"), guides[i]->Orientation == cgoVertical ? 0 : 1);
      ini.WriteFloat(name, GuideKey(i, "Pos"), guides[i]->PositionCm);
    }
  }
  if (!ini.UpdateFile(error)) return false;
  // The old copy goes once the file no longer names it; a model saved without
  // a cover, or whose new copy failed, leaves it in place.
  if (hasCover && coverTmpl && !copyFailed && !SameFile(oldCopy, newCopy)) RemoveModelCopy(oldCopy);
  return true;
}

bool DeleteUserModel(const QString& name, QString* error) {
  TMemIniFile ini;
  // A missing file or section counts as success, since there is nothing to delete.
  if (!QFileInfo::exists(FormatsIni())) return true;
  if (!ini.Open(FormatsIni(), error)) return false;
  if (!ini.SectionExists(name)) return true;
  const QString copy = ini.ReadString(name, kCoverFile, {});
  ini.EraseSection(name);
  if (!ini.UpdateFile(error)) return false;
  // The copy is removed only after the file no longer names it. If saving fails, the model and its
  // image stay consistent.
  RemoveModelCopy(copy);
  return true;
}
