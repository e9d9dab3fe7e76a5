/*
 * Saves and restores an album cover as INI keys: a [Cover] section holds the enabled flag, the
 * template with its numbered guides, and the background with its numbered regions, and each object
 * gets its own CoverObjectNNNN section. Every numbered record is written and read through its
 * field table with WriteFields and ReadFields, so both directions walk the same fields. Loading
 * clears the cover first and brings each read number into its allowed range. It creates records
 * only up to the highest number actually present, and converts a text-only shadow into the object
 * shadow as it reads each object.
 */
#include "model/UCoverSections.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "model/UAlbumCover.h"
#include "model/URecordFields.h"
#include "model/UObjectLineCodec.h"
#include "model/UProjectFile.h"
#include "platform/IniFile.h"


namespace {

const QString kCover = QStringLiteral("Cover");
const QString kObjectSectionPrefix = QStringLiteral("CoverObject");

// A four-digit number and a dot go before each field key, so Numbered("Guide", 3) gives
// "Guide0003." and every guide field is stored as "Guide0003." plus the field's own key.
QString Numbered(const char* prefix, int n) { return QString::asprintf("%s%.4d.", prefix, n); }
// The %.4d width matches the digit count 4 passed to NumberedSections when the sections are swept
// or read back.
QString ObjectSection(int n) { return QString::asprintf("CoverObject%.4d", n); }

// A number of [Cover] brought into lo..hi.
double ReadBounded(const TMemIniFile& ini, const char* key, double def, double lo, double hi) {
  return std::clamp(ini.ReadFloat(kCover, QLatin1String(key), def), lo, hi);
}

}  // namespace

QString EscapeText(const QString& text) { return EscNL(text); }

QString UnescapeText(const QString& text) { return UnescapeLineBreaks(text, QStringLiteral("\r\n")); }

void SaveCoverToIni(const TAlbumCover& cover, TMemIniFile& ini) {
  // Object sections of earlier saves go, up to 8 beyond the larger count. Only
  // existing sections are visited, whatever count the old file claims.
  const int oldCount = std::max(ini.ReadInteger(kCover, "ObjectCount", 0), 0);
  // The sweep covers the larger of the old and new object counts. For example, 5 objects saved
  // before and 3 now give a sweep of 5 and an end of 13.
  const int sweep = std::max(oldCount, int(cover.Objects().size()));
  // Adding 8 near INT_MAX would overflow, so the end saturates instead.
  const int sweepEnd = sweep > INT_MAX - 8 ? INT_MAX : sweep + 8;
  // Erasing [Cover] before writing drops guide and region keys left by a larger earlier save,
  // because only the current count of each is written below.
  ini.EraseSection(kCover);
  for (int n : NumberedSections(ini, kObjectSectionPrefix, 4, sweepEnd)) ini.EraseSection(ObjectSection(n));

  const TCoverTemplate& t = cover.Template();
  ini.WriteBool(kCover, "Enabled", cover.Enabled);
  ini.WriteString(kCover, "Template.SourceName", t.SourceName);
  // Only the guide image path is escaped, and UnescapeText reverses it on load; the source name
  // and Bg.ImagePath are stored as they are.
  ini.WriteString(kCover, "Template.GuideImagePath", EscapeText(t.GuideImagePath));
  ini.WriteFloat(kCover, "Template.BoardWidthCm", t.BoardWidthCm);
  ini.WriteFloat(kCover, "Template.BoardHeightCm", t.BoardHeightCm);
  ini.WriteFloat(kCover, "Template.ReferenceDpiX", t.ReferenceDpiX);
  ini.WriteFloat(kCover, "Template.ReferenceDpiY", t.ReferenceDpiY);
  ini.WriteInteger(kCover, "Template.GuideCount", int(t.Guides().size()));
  for (int i = 0; i < int(t.Guides().size()); ++i)
    WriteFields(CoverGuideFields(), *t.Guides()[size_t(i)], ini, kCover, Numbered("Guide", i));

  const TCoverBackground& bg = cover.Background();
  ini.WriteInteger(kCover, "Bg.BaseColor", bg.BaseColor);
  ini.WriteString(kCover, "Bg.ImagePath", bg.ImagePath);
  ini.WriteFloat(kCover, "Bg.ImageZoom", bg.ImageZoom);
  ini.WriteFloat(kCover, "Bg.ImageOffsetX", bg.ImageOffsetX);
  ini.WriteFloat(kCover, "Bg.ImageOffsetY", bg.ImageOffsetY);
  ini.WriteInteger(kCover, "Bg.RegionCount", int(bg.Regions().size()));
  for (int i = 0; i < int(bg.Regions().size()); ++i)
    WriteFields(CoverRegionFields(), *bg.Regions()[size_t(i)], ini, kCover, Numbered("Region", i));
  // The next save reads this count back to decide how far to sweep old object sections.
  ini.WriteInteger(kCover, "ObjectCount", int(cover.Objects().size()));

  for (int i = 0; i < int(cover.Objects().size()); ++i)
    WriteFields(CoverObjectFields(), *cover.Objects()[size_t(i)], ini, ObjectSection(i), QString());
}

void LoadCoverFromIni(TAlbumCover& cover, const TMemIniFile& ini, int* unreadObjects) {
  cover.Clear();
  if (!ini.SectionExists(kCover)) return;

  TCoverTemplate& t = cover.Template();
  cover.Enabled = ini.ReadBool(kCover, "Enabled", false);
  t.SourceName = ini.ReadString(kCover, "Template.SourceName", QString());
  t.GuideImagePath = UnescapeText(ini.ReadString(kCover, "Template.GuideImagePath", QString()));
  t.BoardWidthCm = ReadBounded(ini, "Template.BoardWidthCm", 0, 0, kMaxBoardCm);
  t.BoardHeightCm = ReadBounded(ini, "Template.BoardHeightCm", 0, 0, kMaxBoardCm);
  t.ReferenceDpiX = ReadBounded(ini, "Template.ReferenceDpiX", 0, 0, kMaxReferenceDpi);
  t.ReferenceDpiY = ReadBounded(ini, "Template.ReferenceDpiY", 0, 0, kMaxReferenceDpi);
  // Guides and regions exist up to the highest number that has a key.
  const int guideCount = std::min(std::clamp(ini.ReadInteger(kCover, "Template.GuideCount", 0), 0, kMaxCoverGuides),
                                  NumberedRecordsPresent(ini, kCover, QStringLiteral("Guide")));
  // Suppose the file claims 50 guides but keys exist only up to Guide0009: then 10 guides are
  // created. A gap such as a missing Guide0002 still creates that guide, with every field at its
  // default.
  for (int i = 0; i < guideCount; ++i) {
    auto g = std::make_unique<TCoverGuide>();
    ReadFields(CoverGuideFields(), *g, ini, kCover, Numbered("Guide", i));
    t.Guides().push_back(std::move(g));
  }

  TCoverBackground& bg = cover.Background();
  // A cover with no stored base color reads as 0xFFFFFF.
  bg.BaseColor = ini.ReadInteger(kCover, "Bg.BaseColor", 0xFFFFFF);
  bg.ImagePath = ini.ReadString(kCover, "Bg.ImagePath", QString());
  bg.ImageZoom = ReadBounded(ini, "Bg.ImageZoom", 1, 0, kMaxPhotoZoom);
  bg.ImageOffsetX = ReadBounded(ini, "Bg.ImageOffsetX", 0, -kMaxPhotoOffset, kMaxPhotoOffset);
  bg.ImageOffsetY = ReadBounded(ini, "Bg.ImageOffsetY", 0, -kMaxPhotoOffset, kMaxPhotoOffset);
  const int regionCount =
      std::min(std::clamp(ini.ReadInteger(kCover, "Bg.RegionCount", 0), 0, kMaxCoverListEntries),
               NumberedRecordsPresent(ini, kCover, QStringLiteral("Region")));
  for (int i = 0; i < regionCount; ++i) {
    auto r = std::make_unique<TCoverBackgroundRegion>();
    ReadFields(CoverRegionFields(), *r, ini, kCover, Numbered("Region", i));
    bg.Regions().push_back(std::move(r));
  }

  // As many objects as a spread may hold, the first ones that exist.
  const int objectCount = ini.ReadInteger(kCover, "ObjectCount", 0);
  const std::vector<int> present = NumberedSections(ini, kObjectSectionPrefix, 4, objectCount);
  // The counter is added to, not set. With N sections present and a cap below N, N minus the cap
  // is added.
  if (unreadObjects) *unreadObjects += std::max(int(present.size()) - kMaxObjectsPerSpread, 0);
  for (int n : present) {
    if (int(cover.Objects().size()) >= kMaxObjectsPerSpread) break;
    const QString s = ObjectSection(n);
    auto o = std::make_unique<TCoverObject>();
    ReadFields(CoverObjectFields(), *o, ini, s, QString());
    // The template's horizontal reference resolution was read above, so the template must be
    // loaded before the objects for this conversion. Only a section with no ShadowOn key and the
    // text shadow flag on is converted.
    if (!ini.ValueExists(s, "ShadowOn") && o->TextShadowEnabled) MigrateLegacyTextShadow(*o, t.ReferenceDpiX);
    cover.Objects().push_back(std::move(o));
  }
}

// Example: at 300 dpi a text offset of (3, 4) pt becomes (12.5, 16.67) px, so the distance is
// 20.83 px and the angle is atan2(-16.67, -12.5), about -126.87 degrees. A zero offset gives a
// distance of 0 and an angle of 135.
void MigrateLegacyTextShadow(TCoverObject& obj, double referenceDpi) {
  const double dpi = referenceDpi > 0 ? referenceDpi : 300;
  const double pxPerPt = dpi / 72;
  const double ox = obj.TextShadowOffsetXPt * pxPerPt;
  const double oy = obj.TextShadowOffsetYPt * pxPerPt;
  const double dist = std::sqrt(ox * ox + oy * oy);
  obj.ShadowEnabled = true;
  obj.ShadowColor = obj.TextShadowColor;
  obj.ShadowOpacity = obj.TextShadowOpacity;
  obj.ShadowBlurPx = 0;
  obj.ShadowSizePx = 0;
  // The distance is capped at kMaxEffectPx. Blur and size stay 0, so the shadow stays a hard copy
  // offset as before.
  obj.ShadowDistancePx = std::min(dist, kMaxEffectPx);
  obj.ShadowAngleDeg = dist > 0.01 ? std::atan2(-oy, -ox) * 180 / std::numbers::pi : 135;
  // The text shadow is switched off, so only the object shadow remains enabled.
  obj.TextShadowEnabled = false;
}
