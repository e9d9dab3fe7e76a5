/*
 * Reads and writes an album project as an INI document held in memory. A save is first checked by
 * ProjectSaveRefusal, then merged into the existing file so keys this writer does not own survive.
 * WriteProjectSections rewrites each owned section and reports progress through TSaveSteps.
 * WriteProjectDocument then checks the size and that the bytes would read back as a project before
 * writing atomically. A load validates the bytes in ReadProjectDocument, and ReadProjectFromIni
 * cuts content to the caps, counts what it left out and marks the file as partly read. The same
 * file also sizes the object content budget as half the file ceiling.
 */
#include "model/UProjectFile.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/UCoverSections.h"
#include "model/UObjectLineCodec.h"
#include "model/UProjectCaps.h"
#include "model/UPhotoAdjustmentValues.h"
#include "model/URecordFields.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"


namespace {

// Section names: HasProjectSection matches them without regard to case when deciding whether a
// file is a project.
const QString kProject = QStringLiteral("Project");
const QString kFormat = QStringLiteral("Format");
const QString kAlbum = QStringLiteral("Album");
const QString kEditorial = QStringLiteral("Editorial");
const QString kOutput = QStringLiteral("Output");
const QString kProduction = QStringLiteral("Production");
const QString kIdentity = QStringLiteral("Identity");
const QString kPhotos = QStringLiteral("Photos");
const QString kTags = QStringLiteral("Tags");
const QString kClassifications = QStringLiteral("Classifications");
const QString kAdjustments = QStringLiteral("Adjustments");
const QString kColors = QStringLiteral("Colors");
const QString kTelemetry = QStringLiteral("Telemetry");
const QString kCount = QStringLiteral("Count");

// Keys and sections numbered as "%.4d" (at least four digits) or "%d".
QString Key4(const char* prefix, int n, const char* suffix = "") {
  // Example: Key4("Tag", 7, "Id") gives "Tag0007Id". Numbers with more than four digits are not
  // cut, so 12345 gives "Photo12345".
  return QLatin1String(prefix) + QString::number(n).rightJustified(4, u'0') + QLatin1String(suffix);
}
QString SpreadSection(int n) { return Key4("Spread", n); }
const QString kSlotPrefix = QStringLiteral("Slot");
const QString kObjPrefix = QStringLiteral("Obj");
// Frame and object prefixes are not padded, e.g. "Slot0" and "Obj12", and the field names follow
// them.
QString SlotPrefix(int n) { return kSlotPrefix + QString::number(n); }
QString ObjPrefix(int n) { return kObjPrefix + QString::number(n); }
// Example: ColorKey(3) gives "Color03".
QString ColorKey(int n) { return QLatin1String("Color") + QString::number(n).rightJustified(2, u'0'); }

// Progress of a save: one step per photo, per frame and per spread, plus the
// preparation and the final write.
class TSaveSteps {
 public:
  TSaveSteps(const TAlbumProject& project, const TSaveProgressEvent& progress) : FProgress(progress) {
    // Example: 100 photos, 10 spreads and 40 frames in all give 100 + 2 + 10 + 40 = 152 steps. The
    // total is clamped to INT_MAX.
    qint64 total = qint64(project.PhotoFiles().size()) + 2 + qint64(project.Spreads().size());
    for (const auto& spread : project.Spreads()) total += qint64(spread->Slots().size());
    FTotal = int(std::min<qint64>(total, INT_MAX));
  }
  int Total() const { return FTotal; }
  // Reports an explicit step without moving the counter. SaveToFile uses it for step 0 and for the
  // last two steps.
  void Report(int step, const QString& text) const {
    if (FProgress) FProgress(step, FTotal, text);
  }
  // `text` gives the step's caption; it is only made when someone listens.
  template <typename TText>
  void Advance(const TText& text) {
    // The counter rises before reporting, so the first photo is step 1, after the preparation step
    // 0.
    ++FStep;
    if (FProgress) FProgress(FStep, FTotal, text());
  }

 private:
  // Held by reference, so the callable passed to the constructor must outlive this object.
  const TSaveProgressEvent& FProgress;
  int FTotal = 0;
  int FStep = 0;
};

void MoveSectionToEnd(TMemIniFile& ini, const QString& section) {
  std::vector<std::pair<QString, QString>> values;
  // Every key and value is copied before the section is erased, because the section is rebuilt
  // from this copy.
  for (const QString& key : ini.ReadSection(section)) values.emplace_back(key, ini.ReadString(section, key, QString()));
  ini.EraseSection(section);
  for (const auto& value : values) ini.WriteString(section, value.first, value.second);
}

void WriteSpread(const TAlbumSpread& spread, int spreadNumber, TMemIniFile& ini, TSaveSteps& steps) {
  const QString s = SpreadSection(spreadNumber);
  // Erased first so frames or objects past the new counts, left by an earlier save, do not linger.
  ini.EraseSection(s);
  ini.WriteInteger(s, "SlotCount", int(spread.Slots().size()));
  WriteFields(SpreadFields(), spread, ini, s, QString());
  for (int n = 0; n < int(spread.Slots().size()); ++n) {
    WriteFields(SlotFields(), *spread.Slots()[size_t(n)], ini, s, SlotPrefix(n));
    // One progress step per frame, matching the count in TSaveSteps.
    steps.Advance([&] { return QStringLiteral("Salvando lâmina %1, quadro %2...").arg(spreadNumber + 1).arg(n + 1); });
  }
  // The object count is written after the frames and read back the same way.
  ini.WriteInteger(s, "ObjectCount", int(spread.Objects().size()));
  for (int n = 0; n < int(spread.Objects().size()); ++n)
    WriteFields(SpreadObjectFields(), *spread.Objects()[size_t(n)], ini, s, ObjPrefix(n));
}

// Written last, as in a new file (keys it does not own kept), so that a save
// over the old file gives the same bytes as a save to a new one.
void WriteTelemetrySection(const TAlbumProject& p, TMemIniFile& ini) {
  // The section is moved before writing, so keys owned elsewhere move with it and owned keys are
  // updated in place.
  MoveSectionToEnd(ini, kTelemetry);
  ini.WriteBool(kTelemetry, "AlbumExportCounted", p.AlbumExportCounted());
  ini.WriteString(kTelemetry, "AlbumCountedForPath", p.AlbumCountedForPath());
}

void WriteProjectSections(const TAlbumProject& p, TMemIniFile& ini, TSaveSteps& steps) {
  // The reader treats a missing or lower version as the legacy orientation mode.
  ini.WriteString(kProject, "FormatVersion", "2");
  ini.WriteInteger(kProject, "ImageOrientationMode", p.ImageOrientationMode());
  ini.WriteString(kProject, "Name", p.Name());

  ini.WriteFloat(kFormat, "ClosedWidthCm", p.ClosedWidthCm());
  ini.WriteFloat(kFormat, "ClosedHeightCm", p.ClosedHeightCm());
  ini.WriteFloat(kFormat, "SpreadWidthCm", p.SpreadWidthCm());
  ini.WriteFloat(kFormat, "SpreadHeightCm", p.SpreadHeightCm());
  ini.WriteFloat(kFormat, "TrimWidthCm", p.TrimWidthCm());
  ini.WriteFloat(kFormat, "TrimHeightCm", p.TrimHeightCm());
  ini.WriteFloat(kFormat, "CoverWidthCm", p.CoverWidthCm());
  ini.WriteFloat(kFormat, "CoverHeightCm", p.CoverHeightCm());

  ini.WriteInteger(kAlbum, "SpreadCount", p.SpreadCount());

  ini.WriteInteger(kEditorial, "MaxPerSpread", p.EditorialMaxPerSpread());
  ini.WriteBool(kEditorial, "MixTags", p.EditorialMixTags());
  ini.WriteBool(kEditorial, "UseFaceAI", p.EditorialUseFaceAI());

  ini.WriteInteger(kOutput, "Dpi", p.Dpi());
  ini.WriteString(kOutput, "ColorSpace", p.ColorSpace());
  ini.WriteString(kOutput, "ColorProfile", p.ColorProfile());

  ini.WriteFloat(kProduction, "BleedMm", p.BleedMm());
  ini.WriteFloat(kProduction, "BleedHMm", p.BleedHMm());
  ini.WriteFloat(kProduction, "BleedVMm", p.BleedVMm());
  ini.WriteFloat(kProduction, "SafeMarginMm", p.SafeMarginMm());
  ini.WriteFloat(kProduction, "PhotoGapMm", p.PhotoGapMm());

  ini.WriteString(kIdentity, "ClientId", p.IdentityClientId());
  ini.WriteString(kIdentity, "Name", p.IdentityName());
  ini.WriteString(kIdentity, "LogoFile", p.IdentityLogoFile());

  // Rebuilt from scratch so photos removed since the last save leave no keys behind.
  ini.EraseSection(kPhotos);
  const int photoCount = int(p.PhotoFiles().size());
  ini.WriteInteger(kPhotos, kCount, photoCount);
  for (int n = 0; n < photoCount; ++n) {
    ini.WriteString(kPhotos, Key4("Photo", n), p.PhotoFiles()[n]);
    steps.Advance([&] { return QStringLiteral("Registrando foto %1 de %2...").arg(n + 1).arg(photoCount); });
  }

  const int spreadCount = int(p.Spreads().size());
  for (int n = 0; n < spreadCount; ++n) {
    WriteSpread(*p.Spreads()[size_t(n)], n, ini, steps);
    // One step per spread, after the steps for its frames.
    steps.Advance([&] { return QStringLiteral("Concluindo lâmina %1 de %2...").arg(n + 1).arg(spreadCount); });
  }
  // Spreads deleted since the file was written leave no section behind.
  for (int n : NumberedSections(ini, QStringLiteral("Spread"), 4, INT_MAX))
    if (n >= spreadCount) ini.EraseSection(SpreadSection(n));

  ini.EraseSection(kTags);
  ini.WriteInteger(kTags, kCount, int(p.PhotoTags().size()));
  for (int n = 0; n < int(p.PhotoTags().size()); ++n) {
    const TPhotoTag& tag = *p.PhotoTags()[size_t(n)];
    ini.WriteString(kTags, Key4("Tag", n, "Id"), tag.Id);
    ini.WriteString(kTags, Key4("Tag", n, "Name"), tag.Name);
    ini.WriteInteger(kTags, Key4("Tag", n, "Order"), tag.EditorialOrder);
    // Written only when set; the reader's default for a missing key is empty.
    if (!tag.SourceTagId.isEmpty()) ini.WriteString(kTags, Key4("Tag", n, "SourceId"), tag.SourceTagId);
    // Minimum and maximum are written only for custom density, and the reader defaults them to 0.
    if (tag.DensityMode == dmCustom) {
      ini.WriteString(kTags, Key4("Tag", n, "DensityMode"), "Custom");
      ini.WriteInteger(kTags, Key4("Tag", n, "Min"), tag.MinPhotos);
      ini.WriteInteger(kTags, Key4("Tag", n, "Max"), tag.MaxPhotos);
    }
  }

  ini.EraseSection(kClassifications);
  // Counts only the entries written, so the numbers stay contiguous when some are skipped and
  // Count matches them.
  int written = 0;
  for (const auto& c : p.PhotoClassifications()) {
    // A classification whose photo is no longer listed, or whose tag is gone, is dropped.
    if (p.IndexOfPhotoFile(c->PhotoFile) < 0 || !p.FindTag(c->TagId)) continue;
    ini.WriteString(kClassifications, Key4("Class", written, "Photo"), c->PhotoFile);
    ini.WriteString(kClassifications, Key4("Class", written, "Tag"), c->TagId);
    ini.WriteInteger(kClassifications, Key4("Class", written, "Score"), c->Score);
    ++written;
  }
  ini.WriteInteger(kClassifications, kCount, written);

  ini.EraseSection(kAdjustments);
  written = 0;
  for (const auto& a : p.PhotoAdjustments()) {
    // Adjustments for unknown photos, or ones with no effect, are not stored.
    if (!p.IsKnownPhotoPath(a->PhotoFile) || a->Adj.IsNeutral()) continue;
    ini.WriteString(kAdjustments, Key4("Adj", written, "Photo"), a->PhotoFile);
    WriteAdjustmentValues(a->Adj, ini, kAdjustments, Key4("Adj", written));
    ++written;
  }
  ini.WriteInteger(kAdjustments, kCount, written);

  SaveCoverToIni(p.Cover(), ini);

  ini.EraseSection(kColors);
  // Count is written before the entries here, but the reader bounds the keys by it either way.
  ini.WriteInteger(kColors, kCount, int(p.Colors().size()));
  for (int n = 0; n < int(p.Colors().size()); ++n) ini.WriteString(kColors, ColorKey(n), p.Colors()[n]);

  // Telemetry goes last so a save over an old file matches a save to a new one.
  WriteTelemetrySection(p, ini);
}

// Photo numbers of the file -> positions in the loaded list (entries that were
// skipped shift the ones after them).
using TPhotoRemap = std::unordered_map<int, int>;

int RemappedPhotoIndex(const TPhotoRemap& remap, int fileIndex) {
  const auto it = remap.find(fileIndex);
  // -1 when the file's photo number was empty or missing, so the frame loses its photo rather than
  // pointing at a shifted one.
  return it == remap.end() ? -1 : it->second;
}

// `budget` is what is left of kMaxFramesAndObjects; frames and objects read here
// are taken from it. Those of the file left out go to `unread`.
void ReadSpread(TAlbumSpread& spread, const TMemIniFile& ini, const QString& s, const TPhotoRemap& remap,
                int& budget, TUnreadContent& unread) {
  ReadFields(SpreadFields(), spread, ini, s, QString());
  // A spread marked ready is not left in review.
  spread.InReview = spread.InReview && !spread.Ready;

  // Frames and objects exist up to the highest number that has a key, whatever
  // larger count the file claims.
  const int slotsInFile =
      std::min(std::max(ini.ReadInteger(s, "SlotCount", 0), 0), NumberedRecordsPresent(ini, s, kSlotPrefix));
  // Example: SlotCount 50 but only Slot0 to Slot29 present gives slotsInFile 30. With a remaining
  // budget of 20, and a per-spread cap above that, 20 are read and 10 counted as unread.
  const int slotCount = std::min({slotsInFile, kMaxSlotsPerSpread, budget});
  unread.Frames += slotsInFile - slotCount;
  // The budget shrinks spread by spread, so once it runs out, later spreads are the ones cut.
  budget -= slotCount;
  for (int n = 0; n < slotCount; ++n) {
    auto slot = std::make_unique<TPhotoSlot>();
    ReadFields(SlotFields(), *slot, ini, s, SlotPrefix(n));
    // Translates the file's photo number into the position in the loaded list.
    slot->PhotoIndex = RemappedPhotoIndex(remap, slot->PhotoIndex);
    spread.Slots().push_back(std::move(slot));
  }

  const int objectsInFile =
      std::min(std::max(ini.ReadInteger(s, "ObjectCount", 0), 0), NumberedRecordsPresent(ini, s, kObjPrefix));
  // Objects draw on the same budget as frames, after this spread's frames.
  const int objectCount = std::min({objectsInFile, kMaxObjectsPerSpread, budget});
  unread.Objects += objectsInFile - objectCount;
  budget -= objectCount;
  for (int n = 0; n < objectCount; ++n) {
    auto o = std::make_unique<TSpreadObject>();
    const QString prefix = ObjPrefix(n);
    ReadFields(SpreadObjectFields(), *o, ini, s, prefix);
    // A missing Z falls back to the object's number.
    o->ZOrder = ini.ReadFloat(s, prefix + QStringLiteral("Z"), n);  // objects without Z keep their number's place
    spread.Objects().push_back(std::move(o));
  }
}

}  // namespace

void WriteProjectToIni(const TAlbumProject& project, TMemIniFile& ini, const TSaveProgressEvent& progress) {
  // Writes into the given document only; no file is touched here.
  TSaveSteps steps(project, progress);
  WriteProjectSections(project, ini, steps);
}

void ReadProjectFromIni(TAlbumProject& p, const TMemIniFile& ini, const TLoadProgressEvent& progress) {
  // A missing key reads as "1", and text that is not a number also gives 1.
  const int version = StrToIntDef(ini.ReadString(kProject, "FormatVersion", QStringLiteral("1")), 1);
  if (version >= 2) {
    const int mode = ini.ReadInteger(kProject, "ImageOrientationMode", 1);
    // Any stored mode other than 0 means the EXIF mode; files before version 2 use the legacy
    // mode.
    p.SetImageOrientationMode(mode == 0 ? iomLegacyRaw : iomExifCanonical);
  } else {
    p.SetImageOrientationMode(iomLegacyRaw);
  }
  p.SetName(ini.ReadString(kProject, "Name", QStringLiteral("Álbum sem nome")));

  p.SetClosedWidthCm(ini.ReadFloat(kFormat, "ClosedWidthCm", 30));
  p.SetClosedHeightCm(ini.ReadFloat(kFormat, "ClosedHeightCm", 20));
  p.SetSpreadWidthCm(ini.ReadFloat(kFormat, "SpreadWidthCm", 60));
  p.SetSpreadHeightCm(ini.ReadFloat(kFormat, "SpreadHeightCm", 20));
  // The defaults for the cover and trim sizes use the spread size read just above, so these reads
  // must follow it.
  p.SetCoverWidthCm(ini.ReadFloat(kFormat, "CoverWidthCm", p.SpreadWidthCm()));
  p.SetCoverHeightCm(ini.ReadFloat(kFormat, "CoverHeightCm", p.SpreadHeightCm()));
  p.SetTrimWidthCm(ini.ReadFloat(kFormat, "TrimWidthCm", p.SpreadWidthCm()));
  p.SetTrimHeightCm(ini.ReadFloat(kFormat, "TrimHeightCm", p.SpreadHeightCm()));

  p.SetIdentityClientId(ini.ReadString(kIdentity, "ClientId", QString()));
  p.SetIdentityName(ini.ReadString(kIdentity, "Name", QString()));
  p.SetIdentityLogoFile(ini.ReadString(kIdentity, "LogoFile", QString()));
  // Bleeds are clamped to between 0 and kMaxBleedMm.
  p.SetBleedHMm(std::clamp(ini.ReadFloat(kProduction, "BleedHMm", 0), 0.0, kMaxBleedMm));
  p.SetBleedVMm(std::clamp(ini.ReadFloat(kProduction, "BleedVMm", 0), 0.0, kMaxBleedMm));

  TUnreadContent unread;
  // A file without SpreadCount is read as having 10 spreads.
  const int spreadsInFile = ini.ReadInteger(kAlbum, "SpreadCount", 10);
  p.SetSpreadCount(std::min(spreadsInFile, kMaxSpreads));
  // Spread sections numbered at kMaxSpreads or above are counted as unread spreads.
  for (int n : NumberedSections(ini, QStringLiteral("Spread"), 4, spreadsInFile))
    if (n >= kMaxSpreads) ++unread.Spreads;

  p.SetEditorialMaxPerSpread(ini.ReadInteger(kEditorial, "MaxPerSpread", 0));
  p.SetEditorialMixTags(ini.ReadBool(kEditorial, "MixTags", true));
  p.SetEditorialUseFaceAI(ini.ReadBool(kEditorial, "UseFaceAI", false));
  p.SetDpi(ini.ReadInteger(kOutput, "Dpi", 300));
  p.SetColorSpace(ini.ReadString(kOutput, "ColorSpace", QStringLiteral("sRGB")));
  p.SetColorProfile(ini.ReadString(kOutput, "ColorProfile", QStringLiteral("sRGB IEC61966-2.1")));
  p.SetBleedMm(std::clamp(ini.ReadFloat(kProduction, "BleedMm", 3), 0.0, kMaxBleedMm));
  p.SetSafeMarginMm(ini.ReadFloat(kProduction, "SafeMarginMm", 5));
  p.SetPhotoGapMm(ini.ReadFloat(kProduction, "PhotoGapMm", 0));
  p.SetAlbumExportCounted(ini.ReadBool(kTelemetry, "AlbumExportCounted", false));
  p.SetAlbumCountedForPath(ini.ReadString(kTelemetry, "AlbumCountedForPath", QString()));

  // Photos: entries that exist below Count, in number order; empty ones are skipped.
  TPhotoRemap remap;
  const int photoCount = ini.ReadInteger(kPhotos, kCount, 0);
  // Only keys that exist are visited, bounded by Count, in number order.
  for (int n : NumberedKeys(ini, kPhotos, "Photo", "", 4, photoCount)) {
    const QString path = ini.ReadString(kPhotos, Key4("Photo", n), QString());
    // Example: Photo0000 = a, Photo0001 empty, Photo0002 = c gives the list [a, c] and the mapping
    // 0 to 0, 2 to 1.
    if (path.isEmpty()) continue;
    remap.emplace(n, int(p.PhotoFiles().size()));
    p.PhotoFiles().append(path);
  }

  // One budget for the whole album, shared by frames and objects of every spread.
  int budget = kMaxFramesAndObjects;
  const int spreadCount = int(p.Spreads().size());
  for (int n = 0; n < spreadCount; ++n) {
    ReadSpread(*p.Spreads()[size_t(n)], ini, SpreadSection(n), remap, budget, unread);
    // The total of spreadCount + 2 leaves one step for the cover, after the 0-of-2 step reported
    // at the start of the load.
    if (progress)
      progress(n + 1, spreadCount + 2, QStringLiteral("Lendo lâmina %1 de %2...").arg(n + 1).arg(spreadCount));
  }

  const int tagCount = ini.ReadInteger(kTags, kCount, 0);
  for (int n : NumberedKeys(ini, kTags, "Tag", "Id", 4, tagCount)) {
    auto tag = std::make_unique<TPhotoTag>();
    tag->Id = ini.ReadString(kTags, Key4("Tag", n, "Id"), QString());
    tag->Name = ini.ReadString(kTags, Key4("Tag", n, "Name"), QString());
    // The order defaults to the tag's number.
    tag->EditorialOrder = ini.ReadInteger(kTags, Key4("Tag", n, "Order"), n);
    tag->SourceTagId = ini.ReadString(kTags, Key4("Tag", n, "SourceId"), QString());
    const QString density = ini.ReadString(kTags, Key4("Tag", n, "DensityMode"), QStringLiteral("Automatic"));
    // "Custom" in any case selects custom density; any other value means automatic.
    tag->DensityMode = SameText(density, QStringLiteral("Custom")) ? dmCustom : dmAutomatic;
    tag->MinPhotos = ini.ReadInteger(kTags, Key4("Tag", n, "Min"), 0);
    tag->MaxPhotos = ini.ReadInteger(kTags, Key4("Tag", n, "Max"), 0);
    // Tags with no id, or with an id already read, are skipped, so the first one wins.
    if (tag->Id.isEmpty() || p.FindTag(tag->Id)) continue;
    p.PhotoTags().push_back(std::move(tag));
  }

  const int classCount = ini.ReadInteger(kClassifications, kCount, 0);
  for (int n : NumberedKeys(ini, kClassifications, "Class", "Photo", 4, classCount)) {
    const QString photo = ini.ReadString(kClassifications, Key4("Class", n, "Photo"), QString());
    const QString tagId = ini.ReadString(kClassifications, Key4("Class", n, "Tag"), QString());
    const int score = ini.ReadInteger(kClassifications, Key4("Class", n, "Score"), 1);
    // The photo must be in the loaded list; an empty path is rejected without a lookup.
    const int index = photo.isEmpty() ? -1 : p.IndexOfPhotoFile(photo);
    const TPhotoTag* tag = p.FindTag(tagId);
    if (index < 0 || !tag) continue;
    // The listed entry's text is stored, not the text from the file.
    const QString& listed = p.PhotoFiles()[index];
    // Only the first classification of a photo is kept.
    if (p.ClassificationOf(listed)) continue;
    p.SetPhotoClassification(listed, tag, score);
  }

  // The cover before the adjustments: an adjustment may belong to a cover-only photo.
  LoadCoverFromIni(p.Cover(), ini, &unread.CoverObjects);
  // Set after the cover so the record includes left-out cover objects.
  p.SetUnreadContent(unread);
  if (progress) progress(spreadCount + 1, spreadCount + 2, QStringLiteral("Lendo a capa..."));

  const int adjCount = ini.ReadInteger(kAdjustments, kCount, 0);
  for (int n : NumberedKeys(ini, kAdjustments, "Adj", "Photo", 4, adjCount)) {
    QString photo = ini.ReadString(kAdjustments, Key4("Adj", n, "Photo"), QString());
    if (!p.IsKnownPhotoPath(photo)) continue;
    const int index = p.IndexOfPhotoFile(photo);
    // A listed photo is keyed by its listed text; a cover-only path is kept as read.
    if (index >= 0) photo = p.PhotoFiles()[index];
    // The first adjustment for a photo wins.
    if (p.AdjustmentOf(photo)) continue;
    TPhotoAdjustment adj;
    ReadAdjustmentValues(adj, ini, kAdjustments, Key4("Adj", n));
    if (!adj.IsNeutral()) p.SetPhotoAdjustment(photo, &adj);
  }

  p.Colors().clear();
  // -1 marks a missing Count key. Such files get their palette from the colors in use; otherwise
  // the listed colors are read.
  const int colorCount = ini.ReadInteger(kColors, kCount, -1);
  if (colorCount < 0) {
    p.Colors() = p.CollectUsedColors();
  } else {
    for (int n : NumberedKeys(ini, kColors, "Color", "", 2, colorCount)) {
      const QString color = ini.ReadString(kColors, ColorKey(n), QString());
      // At most 10 colors are kept, empty entries are skipped, and duplicates are dropped without
      // regard to case.
      if (color.isEmpty() || p.Colors().size() >= 10) continue;
      const bool known = std::any_of(p.Colors().cbegin(), p.Colors().cend(),
                                     [&](const QString& c) { return SameText(c, color); });
      if (!known) p.Colors().append(color);
    }
  }
}

namespace {

// Rounds up to whole MB: 1 byte gives "1", 1048576 gives "1" and 1048577 gives "2".
QString Megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// Three bytes per UTF-16 unit, the most UTF-8 needs for one unit, so each text is counted at its
// largest.
qint64 TextBytes(const QString& text) { return 3 * qint64(text.size()); }

// Spread and cover objects name their free content alike.
template <typename TObject>
qint64 FreeContentBytes(const TObject& o) {
  // The mask counts at its byte size, and each text field at three bytes per character.
  return o.MaskPng.size() + TextBytes(o.Text) + TextBytes(o.DisplayName) + TextBytes(o.FontName) +
         TextBytes(o.FilePath);
}

}  // namespace

// Masks and texts of objects may fill at most half the file ceiling.
qint64 MaxObjectContentBytes(const TAlbumProject& project) { return project.MaxFileBytes() / 2; }

qint64 ObjectContentBytes(const TSpreadObject& o) { return FreeContentBytes(o); }

qint64 ObjectContentBytes(const TCoverObject& o) { return FreeContentBytes(o); }

qint64 ObjectContentBytes(const TAlbumProject& project, const TAlbumCover* cover) {
  qint64 total = 0;
  for (const auto& spread : project.Spreads())
    for (const auto& o : spread->Objects()) total += ObjectContentBytes(*o);
  // A cover copy passed in is counted instead of the project's cover.
  for (const auto& o : (cover ? *cover : project.Cover()).Objects()) total += ObjectContentBytes(*o);
  return total;
}

QString ObjectContentRefusal(const TAlbumProject& project, qint64 before, qint64 after, const TAlbumCover* cover) {
  const qint64 budget = MaxObjectContentBytes(project);
  // No growth passes at once. Otherwise the project total has the old content swapped for the new.
  // Example: budget 50 MB and total 49 MB; a text growing from 0.5 MB to 2 MB gives 50.5 MB and is
  // refused.
  if (after <= before || ObjectContentBytes(project, cover) - before + after <= budget) return {};
  return QStringLiteral("As máscaras e os textos dos objetos do projeto passariam de %1 MB, o máximo que um projeto "
                        "pode guardar; a alteração não foi feita.")
      .arg(Megabytes(budget));
}

namespace {

const QString kNotAProject = QStringLiteral("O arquivo não é um projeto válido.");

// A project file is UTF-8 text: a NUL byte or a UTF-16 byte-order mark means a
// file of another kind.
bool LooksLikeText(const QByteArray& bytes) {
  // Both byte orders of the UTF-16 mark are rejected.
  return !bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF");
}

// True when the document has a section this writer writes.
bool HasProjectSection(const TMemIniFile& ini) {
  // Names of the sections this writer writes; "Cover" is matched here too.
  static const QString kFixed[] = {kProject, kFormat,          kAlbum,       kEditorial, kOutput,
                                   kProduction, kIdentity,     kPhotos,      kTags,      kClassifications,
                                   kAdjustments, kColors,      kTelemetry,   QStringLiteral("Cover")};
  // Any numbered Spread section is enough on its own.
  if (!NumberedSections(ini, QStringLiteral("Spread"), 4, INT_MAX).empty()) return true;
  const QStringList names = ini.ReadSections();
  // Case-insensitive, so a file whose section names differ only in case still counts.
  return std::any_of(names.begin(), names.end(), [&](const QString& name) {
    return std::any_of(std::begin(kFixed), std::end(kFixed), [&](const QString& k) { return SameText(name, k); });
  });
}

// Writes the document over its file when the reader takes the file back (it
// stays within the ceiling and is text of a project); otherwise nothing is
// written. False with the reason.
bool WriteProjectDocument(const TMemIniFile& ini, qint64 ceiling, QString& error) {
  // The bytes are built once and used for the size check, the text check and the write.
  const QByteArray bytes = ini.ToBytes();
  if (bytes.size() > ceiling) {
    error = QStringLiteral("O projeto ficaria com %1 MB, acima do máximo de %2 MB que um projeto pode ter; o "
                           "arquivo não foi alterado.")
                .arg(Megabytes(bytes.size()), Megabytes(ceiling));
    return false;
  }
  // What this reader would refuse is never written: the old file stays.
  if (!LooksLikeText(bytes) || !HasProjectSection(ini)) {
    // Both checks mirror the reader's, so the file on disk is never replaced with one that would
    // not open.
    error = QStringLiteral("Não foi possível salvar o projeto: o arquivo gravado não poderia ser aberto de novo. O "
                           "arquivo não foi alterado.");
    return false;
  }
  // The document's file name is the target.
  return WriteFileAtomically(ini.FileName(), bytes, &error);
}

// Reads the file into the document. A file above the size ceiling, or one that
// is not text, is refused with its message.
void ReadProjectDocument(const QString& fileName, qint64 ceiling, TMemIniFile& ini) {
  QByteArray bytes;
  QString error;
  // Reads at most ceiling bytes, and any larger file is reported as too large.
  switch (ReadFileUpTo(fileName, ceiling, bytes, &error)) {
    case frrMissing: throw EProjectFile(QStringLiteral("Projeto não encontrado."));
    case frrFailed:
    case frrNotRegular: throw EProjectFile(error);
    case frrTooLarge:
      // The message gives the ceiling in whole MB, rounded down.
      throw EProjectFile(QStringLiteral("O arquivo é grande demais para ser um projeto (mais de %1 MB).")
                             .arg(ceiling / (1024 * 1024)));
    case frrOk: break;
  }
  // Checked before parsing, so binary files are refused before any text is built from them.
  if (!LooksLikeText(bytes)) throw EProjectFile(kNotAProject);
  ini.SetBytes(bytes);
  // The file name is set so a later write goes back to this file.
  ini.SetFileName(fileName);
  // Text with none of the project sections is refused as well.
  if (!HasProjectSection(ini)) throw EProjectFile(kNotAProject);
}

}  // namespace

void TAlbumProject::SaveToFile(const QString& fileName, const TSaveProgressEvent& progress) {
  // What the reader would take back only in part is never written: the old file stays.
  if (const QString refusal = ProjectSaveRefusal(*this); !refusal.isEmpty()) throw EProjectFile(refusal);
  TSaveSteps steps(*this, progress);
  // Step 0 is the preparation; the photo, frame and spread steps follow from 1.
  steps.Report(0, QStringLiteral("Preparando projeto..."));

  // The existing file is read first so that what this writer does not own
  // survives. One above the size ceiling or not text at all (the user chose to
  // replace it) is replaced whole, not merged into.
  TMemIniFile ini;
  // Set before reading, so even a new or replaced file is written under this name.
  ini.SetFileName(fileName);
  QByteArray existing;
  QString error;
  switch (ReadFileUpTo(fileName, FMaxFileBytes, existing, &error)) {
    case frrFailed: throw EProjectFile(error);
    case frrOk:
      // An existing file that is not text is not merged; the document starts empty and replaces
      // it.
      if (LooksLikeText(existing)) ini.SetBytes(existing);
      break;
    // Nothing to keep; what is no file is refused by the writer, by name.
    case frrMissing:
    // Nothing is kept from these; the writer later refuses a path that is no regular file.
    case frrNotRegular:
    case frrTooLarge: break;
  }
  // Rewrites the owned sections over whatever was read, leaving other sections as they were.
  WriteProjectSections(*this, ini, steps);

  // The final write is the step before the last.
  steps.Report(steps.Total() - 1, QStringLiteral("Gravando arquivo no disco..."));
  // On failure the project keeps its old file name and modified state.
  if (!WriteProjectDocument(ini, FMaxFileBytes, error)) throw EProjectFile(error);
  // Saving over the partly read file erases what was left out, so the mark and the counts are
  // cleared.
  if (!FPartlyReadFile.isEmpty() && SamePath(FPartlyReadFile, fileName)) {
    FPartlyReadFile.clear();
    FUnreadContent = TUnreadContent();
  }
  FFileName = fileName;
  SetModified(false);
  // Reports the full total once the file is on disk.
  steps.Report(steps.Total(), QStringLiteral("Projeto gravado."));
}

std::unique_ptr<TAlbumProject> TAlbumProject::LoadFromFile(const QString& fileName,
                                                           const TLoadProgressEvent& progress,
                                                           qint64 maxFileBytes) {
  // The first report uses a total of 2, before the number of spreads is known.
  if (progress) progress(0, 2, QStringLiteral("Lendo o arquivo do projeto..."));
  TMemIniFile ini;
  ReadProjectDocument(fileName, maxFileBytes, ini);
  auto project = std::make_unique<TAlbumProject>();
  // Kept on the project for later saves, refusals and the object content budget.
  project->FMaxFileBytes = maxFileBytes;
  ReadProjectFromIni(*project, ini, progress);
  project->FFileName = fileName;
  // A load that left anything out remembers its file, so a later save over it asks first.
  if (project->FUnreadContent.Any()) project->FPartlyReadFile = fileName;
  // Marked unmodified after reading, so the setters used while reading do not count as changes.
  project->SetModified(false);
  return project;
}

bool SaveAlbumExportCount(const TAlbumProject& project, QString& error) {
  error.clear();
  const QString& fileName = project.FileName();
  // A project never saved has nothing to update, and the error stays empty.
  if (fileName.isEmpty()) return false;
  // Only a project file that is still there is updated: a missing or foreign
  // file is never created or overwritten for a counter.
  TMemIniFile ini;
  try {
    // The file must still read as a project; if not, nothing is written and its message is
    // returned.
    ReadProjectDocument(fileName, project.MaxFileBytes(), ini);
  } catch (const EProjectFile& e) {
    error = e.Message();
    return false;
  }
  // Only the telemetry section changes; the rest of the file is written back as read.
  WriteTelemetrySection(project, ini);
  // The same size and readability checks as a full save apply before the write.
  return WriteProjectDocument(ini, project.MaxFileBytes(), error);
}
