#include "model/UProjectFile.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <unordered_map>

#include "model/UCoverSections.h"
#include "model/UIniBytes.h"
#include "model/UObjectLineCodec.h"
#include "model/UPhotoAdjustmentValues.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/PascalText.h"


namespace {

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
  return QLatin1String(prefix) + QString::number(n).rightJustified(4, u'0') + QLatin1String(suffix);
}
QString SpreadSection(int n) { return Key4("Spread", n); }
QString SlotKey(int n, const char* field) {
  return QLatin1String("Slot") + QString::number(n) + QLatin1String(field);
}
QString ObjKey(int n, const char* field) { return QLatin1String("Obj") + QString::number(n) + QLatin1String(field); }
QString ColorKey(int n) { return QLatin1String("Color") + QString::number(n).rightJustified(2, u'0'); }

// Progress of a save: one step per photo, per frame and per spread, plus the
// preparation and the final write.
class TSaveSteps {
 public:
  TSaveSteps(const TAlbumProject& project, const TSaveProgressEvent& progress) : FProgress(progress) {
    qint64 total = qint64(project.PhotoFiles().size()) + 2 + qint64(project.Spreads().size());
    for (const auto& spread : project.Spreads()) total += qint64(spread->Slots().size());
    FTotal = int(std::min<qint64>(total, INT_MAX));
  }
  int Total() const { return FTotal; }
  void Report(int step, const QString& text) const {
    if (FProgress) FProgress(step, FTotal, text);
  }
  void Advance(const QString& text) { Report(++FStep, text); }

 private:
  const TSaveProgressEvent& FProgress;
  int FTotal = 0;
  int FStep = 0;
};

void WriteSpread(const TAlbumSpread& spread, int spreadNumber, TMemIniFile& ini, TSaveSteps& steps) {
  const QString s = SpreadSection(spreadNumber);
  ini.EraseSection(s);
  ini.WriteInteger(s, "SlotCount", int(spread.Slots().size()));
  ini.WriteInteger(s, "LeftBackgroundColor", spread.LeftBackgroundColor);
  ini.WriteInteger(s, "RightBackgroundColor", spread.RightBackgroundColor);
  ini.WriteString(s, "BackgroundImageFile", spread.BackgroundImageFile);
  ini.WriteInteger(s, "BackgroundImageScope", spread.BackgroundImageScope);
  ini.WriteFloat(s, "BackgroundImageZoom", spread.BackgroundImageZoom);
  ini.WriteFloat(s, "BackgroundImageOffsetX", spread.BackgroundImageOffsetX);
  ini.WriteFloat(s, "BackgroundImageOffsetY", spread.BackgroundImageOffsetY);
  ini.WriteBool(s, "Ready", spread.Ready);
  ini.WriteBool(s, "Review", spread.InReview);
  for (int n = 0; n < int(spread.Slots().size()); ++n) {
    const TPhotoSlot& slot = *spread.Slots()[size_t(n)];
    ini.WriteFloat(s, SlotKey(n, "X"), slot.X);
    ini.WriteFloat(s, SlotKey(n, "Y"), slot.Y);
    ini.WriteFloat(s, SlotKey(n, "W"), slot.Width);
    ini.WriteFloat(s, SlotKey(n, "H"), slot.Height);
    ini.WriteInteger(s, SlotKey(n, "Photo"), slot.PhotoIndex);
    ini.WriteFloat(s, SlotKey(n, "Zoom"), slot.PhotoZoom);
    ini.WriteFloat(s, SlotKey(n, "OffsetX"), slot.PhotoOffsetX);
    ini.WriteFloat(s, SlotKey(n, "OffsetY"), slot.PhotoOffsetY);
    ini.WriteFloat(s, SlotKey(n, "BorderWidthMm"), slot.BorderWidthMm);
    ini.WriteInteger(s, SlotKey(n, "BorderColor"), slot.BorderColor);
    ini.WriteFloat(s, SlotKey(n, "Rotation"), slot.RotationDeg);
    ini.WriteBool(s, SlotKey(n, "FlipH"), slot.FlipH);
    ini.WriteBool(s, SlotKey(n, "FlipV"), slot.FlipV);
    ini.WriteInteger(s, SlotKey(n, "PhotoRotation"), slot.PhotoRotationDeg);
    ini.WriteFloat(s, SlotKey(n, "PhotoStraighten"), slot.PhotoStraightenDeg);
    steps.Advance(QStringLiteral("Salvando lâmina %1, quadro %2...").arg(spreadNumber + 1).arg(n + 1));
  }
  ini.WriteInteger(s, "ObjectCount", int(spread.Objects().size()));
  for (int n = 0; n < int(spread.Objects().size()); ++n) {
    const TSpreadObject& o = *spread.Objects()[size_t(n)];
    ini.WriteInteger(s, ObjKey(n, "Kind"), o.Kind);
    ini.WriteFloat(s, ObjKey(n, "X"), o.X);
    ini.WriteFloat(s, ObjKey(n, "Y"), o.Y);
    ini.WriteFloat(s, ObjKey(n, "W"), o.W);
    ini.WriteFloat(s, ObjKey(n, "H"), o.H);
    ini.WriteFloat(s, ObjKey(n, "Rotation"), o.RotationDeg);
    ini.WriteBool(s, ObjKey(n, "FlipH"), o.FlipH);
    ini.WriteBool(s, ObjKey(n, "FlipV"), o.FlipV);
    ini.WriteFloat(s, ObjKey(n, "Z"), o.ZOrder);
    ini.WriteBool(s, ObjKey(n, "Visible"), o.Visible);
    ini.WriteInteger(s, ObjKey(n, "Opacity"), o.Opacity);
    ini.WriteInteger(s, ObjKey(n, "Blend"), o.BlendMode);
    ini.WriteInteger(s, ObjKey(n, "Color0"), o.Color0);
    ini.WriteInteger(s, ObjKey(n, "Alpha0"), o.Alpha0);
    ini.WriteInteger(s, ObjKey(n, "Color1"), o.Color1);
    ini.WriteInteger(s, ObjKey(n, "Alpha1"), o.Alpha1);
    ini.WriteFloat(s, ObjKey(n, "GradAngle"), o.GradientAngleDeg);
    ini.WriteString(s, ObjKey(n, "File"), o.FilePath);
    ini.WriteString(s, ObjKey(n, "Text"), EscNL(o.Text));
    ini.WriteString(s, ObjKey(n, "FontName"), o.FontName);
    ini.WriteFloat(s, ObjKey(n, "FontSize"), o.FontSizePt);
    ini.WriteInteger(s, ObjKey(n, "FontColor"), o.FontColor);
    ini.WriteBool(s, ObjKey(n, "Bold"), o.Bold);
    ini.WriteBool(s, ObjKey(n, "Italic"), o.Italic);
    ini.WriteInteger(s, ObjKey(n, "Align"), o.TextAlign);
    ini.WriteString(s, ObjKey(n, "Name"), EscNL(o.DisplayName));
    if (o.ShadowEnabled) {
      ini.WriteBool(s, ObjKey(n, "Shadow"), true);
      ini.WriteInteger(s, ObjKey(n, "ShColor"), o.ShadowColor);
      ini.WriteInteger(s, ObjKey(n, "ShOpacity"), o.ShadowOpacity);
      ini.WriteFloat(s, ObjKey(n, "ShAngle"), o.ShadowAngleDeg);
      ini.WriteFloat(s, ObjKey(n, "ShDist"), o.ShadowDistancePx);
      ini.WriteFloat(s, ObjKey(n, "ShSize"), o.ShadowSizePx);
      ini.WriteFloat(s, ObjKey(n, "ShBlur"), o.ShadowBlurPx);
    }
    if (o.GlowEnabled) {
      ini.WriteBool(s, ObjKey(n, "Glow"), true);
      ini.WriteInteger(s, ObjKey(n, "GlColor"), o.GlowColor);
      ini.WriteInteger(s, ObjKey(n, "GlOpacity"), o.GlowOpacity);
      ini.WriteFloat(s, ObjKey(n, "GlSize"), o.GlowSizePx);
      ini.WriteFloat(s, ObjKey(n, "GlBlur"), o.GlowBlurPx);
    }
    if (!o.MaskPng.isEmpty()) ini.WriteString(s, ObjKey(n, "Mask"), o.MaskPng);
  }
}

void WriteProjectSections(const TAlbumProject& p, TMemIniFile& ini, TSaveSteps& steps) {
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

  ini.EraseSection(kPhotos);
  const int photoCount = int(p.PhotoFiles().size());
  ini.WriteInteger(kPhotos, kCount, photoCount);
  for (int n = 0; n < photoCount; ++n) {
    ini.WriteString(kPhotos, Key4("Photo", n), p.PhotoFiles()[n]);
    steps.Advance(QStringLiteral("Registrando foto %1 de %2...").arg(n + 1).arg(photoCount));
  }

  const int spreadCount = int(p.Spreads().size());
  for (int n = 0; n < spreadCount; ++n) {
    WriteSpread(*p.Spreads()[size_t(n)], n, ini, steps);
    steps.Advance(QStringLiteral("Concluindo lâmina %1 de %2...").arg(n + 1).arg(spreadCount));
  }

  ini.EraseSection(kTags);
  ini.WriteInteger(kTags, kCount, int(p.PhotoTags().size()));
  for (int n = 0; n < int(p.PhotoTags().size()); ++n) {
    const TPhotoTag& tag = *p.PhotoTags()[size_t(n)];
    ini.WriteString(kTags, Key4("Tag", n, "Id"), tag.Id);
    ini.WriteString(kTags, Key4("Tag", n, "Name"), tag.Name);
    ini.WriteInteger(kTags, Key4("Tag", n, "Order"), tag.EditorialOrder);
    if (!tag.SourceTagId.isEmpty()) ini.WriteString(kTags, Key4("Tag", n, "SourceId"), tag.SourceTagId);
    if (tag.DensityMode == dmCustom) {
      ini.WriteString(kTags, Key4("Tag", n, "DensityMode"), "Custom");
      ini.WriteInteger(kTags, Key4("Tag", n, "Min"), tag.MinPhotos);
      ini.WriteInteger(kTags, Key4("Tag", n, "Max"), tag.MaxPhotos);
    }
  }

  ini.EraseSection(kClassifications);
  int written = 0;
  for (const auto& c : p.PhotoClassifications()) {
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
    if (!p.IsKnownPhotoPath(a->PhotoFile) || a->Adj.IsNeutral()) continue;
    ini.WriteString(kAdjustments, Key4("Adj", written, "Photo"), a->PhotoFile);
    WriteAdjustmentValues(a->Adj, ini, kAdjustments, Key4("Adj", written));
    ++written;
  }
  ini.WriteInteger(kAdjustments, kCount, written);

  SaveCoverToIni(p.Cover(), ini);

  ini.EraseSection(kColors);
  ini.WriteInteger(kColors, kCount, int(p.Colors().size()));
  for (int n = 0; n < int(p.Colors().size()); ++n) ini.WriteString(kColors, ColorKey(n), p.Colors()[n]);

  ini.WriteBool(kTelemetry, "AlbumExportCounted", p.AlbumExportCounted());
  ini.WriteString(kTelemetry, "AlbumCountedForPath", p.AlbumCountedForPath());
}

// Photo numbers of the file -> positions in the loaded list (entries that were
// skipped shift the ones after them).
using TPhotoRemap = std::unordered_map<int, int>;

int RemappedPhotoIndex(const TPhotoRemap& remap, int fileIndex) {
  const auto it = remap.find(fileIndex);
  return it == remap.end() ? -1 : it->second;
}

// `budget` is what is left of kMaxFramesAndObjects; frames and objects read here
// are taken from it.
void ReadSpread(TAlbumSpread& spread, const TMemIniFile& ini, const QString& s, const TPhotoRemap& remap,
                int& budget) {
  spread.LeftBackgroundColor = ini.ReadInteger(s, "LeftBackgroundColor", 0xFFFFFF);
  spread.RightBackgroundColor = ini.ReadInteger(s, "RightBackgroundColor", 0xFFFFFF);
  spread.BackgroundImageFile = ini.ReadString(s, "BackgroundImageFile", QString());
  spread.BackgroundImageScope = ini.ReadInteger(s, "BackgroundImageScope", 2);
  spread.BackgroundImageZoom = ini.ReadFloat(s, "BackgroundImageZoom", 1);
  spread.BackgroundImageOffsetX = ini.ReadFloat(s, "BackgroundImageOffsetX", 0);
  spread.BackgroundImageOffsetY = ini.ReadFloat(s, "BackgroundImageOffsetY", 0);
  spread.Ready = ini.ReadBool(s, "Ready", false);
  spread.InReview = ini.ReadBool(s, "Review", false) && !spread.Ready;

  const int slotCount = std::min(std::clamp(ini.ReadInteger(s, "SlotCount", 0), 0, kMaxSlotsPerSpread), budget);
  budget -= slotCount;
  for (int n = 0; n < slotCount; ++n) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = ini.ReadFloat(s, SlotKey(n, "X"), 0.1);
    slot->Y = ini.ReadFloat(s, SlotKey(n, "Y"), 0.1);
    slot->Width = ini.ReadFloat(s, SlotKey(n, "W"), 0.35);
    slot->Height = ini.ReadFloat(s, SlotKey(n, "H"), 0.8);
    slot->PhotoIndex = RemappedPhotoIndex(remap, ini.ReadInteger(s, SlotKey(n, "Photo"), -1));
    slot->PhotoZoom = ini.ReadFloat(s, SlotKey(n, "Zoom"), 1);
    slot->PhotoOffsetX = ini.ReadFloat(s, SlotKey(n, "OffsetX"), 0);
    slot->PhotoOffsetY = ini.ReadFloat(s, SlotKey(n, "OffsetY"), 0);
    slot->BorderWidthMm = ini.ReadFloat(s, SlotKey(n, "BorderWidthMm"), 0);
    slot->BorderColor = ini.ReadInteger(s, SlotKey(n, "BorderColor"), 0);
    slot->RotationDeg = ini.ReadFloat(s, SlotKey(n, "Rotation"), 0);
    slot->FlipH = ini.ReadBool(s, SlotKey(n, "FlipH"), false);
    slot->FlipV = ini.ReadBool(s, SlotKey(n, "FlipV"), false);
    slot->PhotoRotationDeg = ini.ReadInteger(s, SlotKey(n, "PhotoRotation"), 0);
    slot->PhotoStraightenDeg = ini.ReadFloat(s, SlotKey(n, "PhotoStraighten"), 0);
    spread.Slots().push_back(std::move(slot));
  }

  const int objectCount =
      std::min(std::clamp(ini.ReadInteger(s, "ObjectCount", 0), 0, kMaxObjectsPerSpread), budget);
  budget -= objectCount;
  for (int n = 0; n < objectCount; ++n) {
    auto o = std::make_unique<TSpreadObject>();
    o->Kind = TSpreadObjectKind(ReadIniLowByte(ini, s, ObjKey(n, "Kind"), 0));
    o->X = ini.ReadFloat(s, ObjKey(n, "X"), 0.1);
    o->Y = ini.ReadFloat(s, ObjKey(n, "Y"), 0.1);
    o->W = ini.ReadFloat(s, ObjKey(n, "W"), 0.5);
    o->H = ini.ReadFloat(s, ObjKey(n, "H"), 0.5);
    o->RotationDeg = ini.ReadFloat(s, ObjKey(n, "Rotation"), 0);
    o->FlipH = ini.ReadBool(s, ObjKey(n, "FlipH"), false);
    o->FlipV = ini.ReadBool(s, ObjKey(n, "FlipV"), false);
    o->ZOrder = ini.ReadFloat(s, ObjKey(n, "Z"), n);
    o->Visible = ini.ReadBool(s, ObjKey(n, "Visible"), true);
    o->Opacity = ReadIniByteClamped(ini, s, ObjKey(n, "Opacity"), 255);
    o->BlendMode = std::uint8_t(std::clamp(ini.ReadInteger(s, ObjKey(n, "Blend"), 0), 0, 4));
    o->Color0 = ini.ReadInteger(s, ObjKey(n, "Color0"), 0xFFFFFF);
    o->Alpha0 = ReadIniLowByte(ini, s, ObjKey(n, "Alpha0"), 0);
    o->Color1 = ini.ReadInteger(s, ObjKey(n, "Color1"), 0xFFFFFF);
    o->Alpha1 = ReadIniLowByte(ini, s, ObjKey(n, "Alpha1"), 255);
    o->GradientAngleDeg = ini.ReadFloat(s, ObjKey(n, "GradAngle"), 0);
    o->FilePath = ini.ReadString(s, ObjKey(n, "File"), QString());
    o->Text = UnescNL(ini.ReadString(s, ObjKey(n, "Text"), QStringLiteral("Texto")));
    o->FontName = ini.ReadString(s, ObjKey(n, "FontName"), QStringLiteral("Segoe UI"));
    o->FontSizePt = ini.ReadFloat(s, ObjKey(n, "FontSize"), 24);
    o->FontColor = ini.ReadInteger(s, ObjKey(n, "FontColor"), 0);
    o->Bold = ini.ReadBool(s, ObjKey(n, "Bold"), false);
    o->Italic = ini.ReadBool(s, ObjKey(n, "Italic"), false);
    o->TextAlign = ini.ReadInteger(s, ObjKey(n, "Align"), 1);
    o->DisplayName = UnescNL(ini.ReadString(s, ObjKey(n, "Name"), QString()));
    o->ShadowEnabled = ini.ReadBool(s, ObjKey(n, "Shadow"), false);
    o->ShadowColor = ini.ReadInteger(s, ObjKey(n, "ShColor"), 0);
    o->ShadowOpacity = ReadIniByteClamped(ini, s, ObjKey(n, "ShOpacity"), 140);
    o->ShadowAngleDeg = ini.ReadFloat(s, ObjKey(n, "ShAngle"), 135);
    o->ShadowDistancePx = ini.ReadFloat(s, ObjKey(n, "ShDist"), 14);
    o->ShadowSizePx = ini.ReadFloat(s, ObjKey(n, "ShSize"), 0);
    o->ShadowBlurPx = ini.ReadFloat(s, ObjKey(n, "ShBlur"), 10);
    o->GlowEnabled = ini.ReadBool(s, ObjKey(n, "Glow"), false);
    o->GlowColor = ini.ReadInteger(s, ObjKey(n, "GlColor"), 0xFFFFFF);
    o->GlowOpacity = ReadIniByteClamped(ini, s, ObjKey(n, "GlOpacity"), 180);
    o->GlowSizePx = ini.ReadFloat(s, ObjKey(n, "GlSize"), 8);
    o->GlowBlurPx = ini.ReadFloat(s, ObjKey(n, "GlBlur"), 18);
    o->MaskPng = ini.ReadString(s, ObjKey(n, "Mask"), QString());
    spread.Objects().push_back(std::move(o));
  }
}

}  // namespace

void WriteProjectToIni(const TAlbumProject& project, TMemIniFile& ini, const TSaveProgressEvent& progress) {
  TSaveSteps steps(project, progress);
  WriteProjectSections(project, ini, steps);
}

void ReadProjectFromIni(TAlbumProject& p, const TMemIniFile& ini) {
  const int version = StrToIntDef(ini.ReadString(kProject, "FormatVersion", QStringLiteral("1")), 1);
  if (version >= 2) {
    const int mode = ini.ReadInteger(kProject, "ImageOrientationMode", 1);
    p.SetImageOrientationMode(mode == 0 ? iomLegacyRaw : iomExifCanonical);
  } else {
    p.SetImageOrientationMode(iomLegacyRaw);
  }
  p.SetName(ini.ReadString(kProject, "Name", QStringLiteral("Álbum sem nome")));

  p.SetClosedWidthCm(ini.ReadFloat(kFormat, "ClosedWidthCm", 30));
  p.SetClosedHeightCm(ini.ReadFloat(kFormat, "ClosedHeightCm", 20));
  p.SetSpreadWidthCm(ini.ReadFloat(kFormat, "SpreadWidthCm", 60));
  p.SetSpreadHeightCm(ini.ReadFloat(kFormat, "SpreadHeightCm", 20));
  p.SetCoverWidthCm(ini.ReadFloat(kFormat, "CoverWidthCm", p.SpreadWidthCm()));
  p.SetCoverHeightCm(ini.ReadFloat(kFormat, "CoverHeightCm", p.SpreadHeightCm()));
  p.SetTrimWidthCm(ini.ReadFloat(kFormat, "TrimWidthCm", p.SpreadWidthCm()));
  p.SetTrimHeightCm(ini.ReadFloat(kFormat, "TrimHeightCm", p.SpreadHeightCm()));

  p.SetIdentityClientId(ini.ReadString(kIdentity, "ClientId", QString()));
  p.SetIdentityName(ini.ReadString(kIdentity, "Name", QString()));
  p.SetIdentityLogoFile(ini.ReadString(kIdentity, "LogoFile", QString()));
  p.SetBleedHMm(ini.ReadFloat(kProduction, "BleedHMm", 0));
  p.SetBleedVMm(ini.ReadFloat(kProduction, "BleedVMm", 0));

  p.SetSpreadCount(std::min(ini.ReadInteger(kAlbum, "SpreadCount", 10), kMaxSpreads));

  p.SetEditorialMaxPerSpread(ini.ReadInteger(kEditorial, "MaxPerSpread", 0));
  p.SetEditorialMixTags(ini.ReadBool(kEditorial, "MixTags", true));
  p.SetEditorialUseFaceAI(ini.ReadBool(kEditorial, "UseFaceAI", false));
  p.SetDpi(ini.ReadInteger(kOutput, "Dpi", 300));
  p.SetColorSpace(ini.ReadString(kOutput, "ColorSpace", QStringLiteral("sRGB")));
  p.SetColorProfile(ini.ReadString(kOutput, "ColorProfile", QStringLiteral("sRGB IEC61966-2.1")));
  p.SetBleedMm(ini.ReadFloat(kProduction, "BleedMm", 3));
  p.SetSafeMarginMm(ini.ReadFloat(kProduction, "SafeMarginMm", 5));
  p.SetPhotoGapMm(ini.ReadFloat(kProduction, "PhotoGapMm", 0));
  p.SetAlbumExportCounted(ini.ReadBool(kTelemetry, "AlbumExportCounted", false));
  p.SetAlbumCountedForPath(ini.ReadString(kTelemetry, "AlbumCountedForPath", QString()));

  // Photos: entries that exist below Count, in number order; empty ones are skipped.
  TPhotoRemap remap;
  const int photoCount = ini.ReadInteger(kPhotos, kCount, 0);
  for (int n : NumberedKeys(ini, kPhotos, "Photo", "", 4, photoCount)) {
    const QString path = ini.ReadString(kPhotos, Key4("Photo", n), QString());
    if (path.isEmpty()) continue;
    remap.emplace(n, int(p.PhotoFiles().size()));
    p.PhotoFiles().append(path);
  }

  int budget = kMaxFramesAndObjects;
  for (int n = 0; n < int(p.Spreads().size()); ++n)
    ReadSpread(*p.Spreads()[size_t(n)], ini, SpreadSection(n), remap, budget);

  const int tagCount = ini.ReadInteger(kTags, kCount, 0);
  for (int n : NumberedKeys(ini, kTags, "Tag", "Id", 4, tagCount)) {
    auto tag = std::make_unique<TPhotoTag>();
    tag->Id = ini.ReadString(kTags, Key4("Tag", n, "Id"), QString());
    tag->Name = ini.ReadString(kTags, Key4("Tag", n, "Name"), QString());
    tag->EditorialOrder = ini.ReadInteger(kTags, Key4("Tag", n, "Order"), n);
    tag->SourceTagId = ini.ReadString(kTags, Key4("Tag", n, "SourceId"), QString());
    const QString density = ini.ReadString(kTags, Key4("Tag", n, "DensityMode"), QStringLiteral("Automatic"));
    tag->DensityMode = SameText(density, QStringLiteral("Custom")) ? dmCustom : dmAutomatic;
    tag->MinPhotos = ini.ReadInteger(kTags, Key4("Tag", n, "Min"), 0);
    tag->MaxPhotos = ini.ReadInteger(kTags, Key4("Tag", n, "Max"), 0);
    if (tag->Id.isEmpty() || p.FindTag(tag->Id)) continue;
    p.PhotoTags().push_back(std::move(tag));
  }

  const int classCount = ini.ReadInteger(kClassifications, kCount, 0);
  for (int n : NumberedKeys(ini, kClassifications, "Class", "Photo", 4, classCount)) {
    const QString photo = ini.ReadString(kClassifications, Key4("Class", n, "Photo"), QString());
    const QString tagId = ini.ReadString(kClassifications, Key4("Class", n, "Tag"), QString());
    const int score = ini.ReadInteger(kClassifications, Key4("Class", n, "Score"), 1);
    const int index = photo.isEmpty() ? -1 : p.IndexOfPhotoFile(photo);
    const TPhotoTag* tag = p.FindTag(tagId);
    if (index < 0 || !tag) continue;
    const QString& listed = p.PhotoFiles()[index];
    if (p.ClassificationOf(listed)) continue;
    p.SetPhotoClassification(listed, tag, score);
  }

  // The cover before the adjustments: an adjustment may belong to a cover-only photo.
  LoadCoverFromIni(p.Cover(), ini);

  const int adjCount = ini.ReadInteger(kAdjustments, kCount, 0);
  for (int n : NumberedKeys(ini, kAdjustments, "Adj", "Photo", 4, adjCount)) {
    QString photo = ini.ReadString(kAdjustments, Key4("Adj", n, "Photo"), QString());
    if (!p.IsKnownPhotoPath(photo)) continue;
    const int index = p.IndexOfPhotoFile(photo);
    if (index >= 0) photo = p.PhotoFiles()[index];
    if (p.AdjustmentOf(photo)) continue;
    TPhotoAdjustment adj;
    ReadAdjustmentValues(adj, ini, kAdjustments, Key4("Adj", n));
    if (!adj.IsNeutral()) p.SetPhotoAdjustment(photo, &adj);
  }

  p.Colors().clear();
  const int colorCount = ini.ReadInteger(kColors, kCount, -1);
  if (colorCount < 0) {
    p.Colors() = p.CollectUsedColors();
  } else {
    for (int n : NumberedKeys(ini, kColors, "Color", "", 2, colorCount)) {
      const QString color = ini.ReadString(kColors, ColorKey(n), QString());
      if (color.isEmpty() || p.Colors().size() >= 10) continue;
      const bool known = std::any_of(p.Colors().cbegin(), p.Colors().cend(),
                                     [&](const QString& c) { return SameText(c, color); });
      if (!known) p.Colors().append(color);
    }
  }
}

void TAlbumProject::SaveToFile(const QString& fileName, const TSaveProgressEvent& progress) {
  TSaveSteps steps(*this, progress);
  steps.Report(0, QStringLiteral("Preparando projeto..."));

  // The existing file is read first so that what this writer does not own survives.
  TMemIniFile ini;
  QString error;
  if (!ini.Open(fileName, &error)) throw EProjectFile(error);
  WriteProjectSections(*this, ini, steps);

  steps.Report(steps.Total() - 1, QStringLiteral("Gravando arquivo no disco..."));
  if (!ini.UpdateFile(&error)) throw EProjectFile(error);
  FFileName = fileName;
  SetModified(false);
  steps.Report(steps.Total(), QStringLiteral("Projeto gravado."));
}

std::unique_ptr<TAlbumProject> TAlbumProject::LoadFromFile(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) throw EProjectFile(QStringLiteral("Projeto não encontrado."));
  TMemIniFile ini;
  QString error;
  if (!ini.Open(fileName, &error)) throw EProjectFile(error);
  // Every project file has sections; a file with none (a photo or any other
  // file picked by mistake) would otherwise open as an empty album.
  if (ini.ReadSections().isEmpty()) throw EProjectFile(QStringLiteral("O arquivo não é um projeto válido."));
  auto project = std::make_unique<TAlbumProject>();
  ReadProjectFromIni(*project, ini);
  project->FFileName = fileName;
  project->SetModified(false);
  return project;
}
