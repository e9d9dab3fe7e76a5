#include "model/UCoverSections.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "model/UAlbumCover.h"
#include "model/UIniBytes.h"
#include "model/UObjectLineCodec.h"
#include "platform/IniFile.h"


namespace {

const QString kCover = QStringLiteral("Cover");
const QString kObjectSectionPrefix = QStringLiteral("CoverObject");

QString Numbered(const char* prefix, int n) { return QString::asprintf("%s%.4d.", prefix, n); }
QString ObjectSection(int n) { return QString::asprintf("CoverObject%.4d", n); }

void WriteObject(const TCoverObject& o, TMemIniFile& ini, const QString& s) {
  ini.WriteString(s, "Id", o.Id);
  ini.WriteInteger(s, "Kind", o.Kind);
  ini.WriteFloat(s, "X", o.X);
  ini.WriteFloat(s, "Y", o.Y);
  ini.WriteFloat(s, "W", o.W);
  ini.WriteFloat(s, "H", o.H);
  ini.WriteFloat(s, "Rotation", o.RotationDeg);
  ini.WriteInteger(s, "Opacity", o.Opacity);
  ini.WriteBool(s, "Visible", o.Visible);
  ini.WriteBool(s, "Locked", o.Locked);
  ini.WriteInteger(s, "Z", o.ZOrder);
  ini.WriteString(s, "DisplayName", EscapeText(o.DisplayName));
  ini.WriteString(s, "FilePath", o.FilePath);
  ini.WriteFloat(s, "Zoom", o.Zoom);
  ini.WriteFloat(s, "OffsetX", o.OffsetX);
  ini.WriteFloat(s, "OffsetY", o.OffsetY);
  ini.WriteFloat(s, "BorderWidthMm", o.BorderWidthMm);
  ini.WriteInteger(s, "BorderColor", o.BorderColor);
  ini.WriteString(s, "Text", EscapeText(o.Text));
  ini.WriteString(s, "FontName", o.FontName);
  ini.WriteFloat(s, "FontSizePt", o.FontSizePt);
  ini.WriteInteger(s, "FontColor", o.FontColor);
  ini.WriteBool(s, "Bold", o.Bold);
  ini.WriteBool(s, "Italic", o.Italic);
  ini.WriteInteger(s, "Align", o.Alignment);
  ini.WriteBool(s, "TxtStrokeOn", o.TextStrokeEnabled);
  ini.WriteInteger(s, "TxtStrokeColor", o.TextStrokeColor);
  ini.WriteFloat(s, "TxtStrokeWidthPt", o.TextStrokeWidthPt);
  ini.WriteBool(s, "TxtShadowOn", o.TextShadowEnabled);
  ini.WriteInteger(s, "TxtShadowColor", o.TextShadowColor);
  ini.WriteInteger(s, "TxtShadowOpacity", o.TextShadowOpacity);
  ini.WriteFloat(s, "TxtShadowOffXPt", o.TextShadowOffsetXPt);
  ini.WriteFloat(s, "TxtShadowOffYPt", o.TextShadowOffsetYPt);
  ini.WriteInteger(s, "GradColor0", o.GradColor0);
  ini.WriteInteger(s, "GradAlpha0", o.GradAlpha0);
  ini.WriteInteger(s, "GradColor1", o.GradColor1);
  ini.WriteInteger(s, "GradAlpha1", o.GradAlpha1);
  ini.WriteFloat(s, "GradAngle", o.GradAngleDeg);
  ini.WriteBool(s, "ShadowOn", o.ShadowEnabled);
  ini.WriteBool(s, "GlowOn", o.GlowEnabled);
  if (o.ShadowEnabled) {
    ini.WriteInteger(s, "ShColor", o.ShadowColor);
    ini.WriteInteger(s, "ShOpacity", o.ShadowOpacity);
    ini.WriteFloat(s, "ShAngle", o.ShadowAngleDeg);
    ini.WriteFloat(s, "ShDist", o.ShadowDistancePx);
    ini.WriteFloat(s, "ShSize", o.ShadowSizePx);
    ini.WriteFloat(s, "ShBlur", o.ShadowBlurPx);
  }
  if (o.GlowEnabled) {
    ini.WriteInteger(s, "GlColor", o.GlowColor);
    ini.WriteInteger(s, "GlOpacity", o.GlowOpacity);
    ini.WriteFloat(s, "GlSize", o.GlowSizePx);
    ini.WriteFloat(s, "GlBlur", o.GlowBlurPx);
  }
  if (!o.MaskPng.isEmpty()) ini.WriteString(s, "Mask", o.MaskPng);
}

void ReadObject(TCoverObject& o, const TMemIniFile& ini, const QString& s) {
  o.Id = ini.ReadString(s, "Id", QString());
  o.Kind = TCoverObjectKind(ReadIniLowByte(ini, s, "Kind", 0));
  o.X = ini.ReadFloat(s, "X", 0.1);
  o.Y = ini.ReadFloat(s, "Y", 0.1);
  o.W = ini.ReadFloat(s, "W", 0.3);
  o.H = ini.ReadFloat(s, "H", 0.3);
  o.RotationDeg = ini.ReadFloat(s, "Rotation", 0);
  o.Opacity = ReadIniByteClamped(ini, s, "Opacity", 255);
  o.Visible = ini.ReadBool(s, "Visible", true);
  o.Locked = ini.ReadBool(s, "Locked", false);
  o.ZOrder = ini.ReadInteger(s, "Z", 0);
  o.DisplayName = UnescapeText(ini.ReadString(s, "DisplayName", QString()));
  o.FilePath = ini.ReadString(s, "FilePath", QString());
  o.Zoom = ini.ReadFloat(s, "Zoom", 1);
  o.OffsetX = ini.ReadFloat(s, "OffsetX", 0);
  o.OffsetY = ini.ReadFloat(s, "OffsetY", 0);
  o.BorderWidthMm = ini.ReadFloat(s, "BorderWidthMm", 0);
  o.BorderColor = ini.ReadInteger(s, "BorderColor", 0);
  o.Text = UnescapeText(ini.ReadString(s, "Text", QString()));
  o.FontName = ini.ReadString(s, "FontName", QStringLiteral("Arial"));
  o.FontSizePt = ini.ReadFloat(s, "FontSizePt", 24);
  o.FontColor = ini.ReadInteger(s, "FontColor", 0);
  o.Bold = ini.ReadBool(s, "Bold", false);
  o.Italic = ini.ReadBool(s, "Italic", false);
  o.Alignment = TCoverTextAlign(ReadIniLowByte(ini, s, "Align", 0));
  o.TextStrokeEnabled = ini.ReadBool(s, "TxtStrokeOn", false);
  o.TextStrokeColor = ini.ReadInteger(s, "TxtStrokeColor", 0);
  o.TextStrokeWidthPt = ini.ReadFloat(s, "TxtStrokeWidthPt", 1);
  o.TextShadowEnabled = ini.ReadBool(s, "TxtShadowOn", false);
  o.TextShadowColor = ini.ReadInteger(s, "TxtShadowColor", 0);
  o.TextShadowOpacity = ReadIniByteClamped(ini, s, "TxtShadowOpacity", 180);
  o.TextShadowOffsetXPt = ini.ReadFloat(s, "TxtShadowOffXPt", 2);
  o.TextShadowOffsetYPt = ini.ReadFloat(s, "TxtShadowOffYPt", 2);
  o.GradColor0 = ini.ReadInteger(s, "GradColor0", 0xFFFFFF);
  o.GradAlpha0 = ReadIniByteClamped(ini, s, "GradAlpha0", 0);
  o.GradColor1 = ini.ReadInteger(s, "GradColor1", 0xFFFFFF);
  o.GradAlpha1 = ReadIniByteClamped(ini, s, "GradAlpha1", 255);
  o.GradAngleDeg = ini.ReadFloat(s, "GradAngle", 0);
  o.ShadowEnabled = ini.ReadBool(s, "ShadowOn", false);
  o.GlowEnabled = ini.ReadBool(s, "GlowOn", false);
  o.ShadowColor = ini.ReadInteger(s, "ShColor", 0);
  o.ShadowOpacity = ReadIniByteClamped(ini, s, "ShOpacity", 140);
  o.ShadowAngleDeg = ini.ReadFloat(s, "ShAngle", 135);
  o.ShadowDistancePx = ini.ReadFloat(s, "ShDist", 14);
  o.ShadowSizePx = ini.ReadFloat(s, "ShSize", 0);
  o.ShadowBlurPx = ini.ReadFloat(s, "ShBlur", 10);
  o.GlowColor = ini.ReadInteger(s, "GlColor", 0xFFFFFF);
  o.GlowOpacity = ReadIniByteClamped(ini, s, "GlOpacity", 180);
  o.GlowSizePx = ini.ReadFloat(s, "GlSize", 8);
  o.GlowBlurPx = ini.ReadFloat(s, "GlBlur", 18);
  o.MaskPng = ini.ReadString(s, "Mask", QString());
}

}  // namespace

QString EscapeText(const QString& text) { return EscNL(text); }

QString UnescapeText(const QString& text) { return UnescapeLineBreaks(text, QStringLiteral("\r\n")); }

void SaveCoverToIni(const TAlbumCover& cover, TMemIniFile& ini) {
  // Object sections of earlier saves go, up to 8 beyond the larger count. Only
  // existing sections are visited, whatever count the old file claims.
  const int oldCount = std::max(ini.ReadInteger(kCover, "ObjectCount", 0), 0);
  const int sweep = std::max(oldCount, int(cover.Objects().size()));
  const int sweepEnd = sweep > INT_MAX - 8 ? INT_MAX : sweep + 8;
  ini.EraseSection(kCover);
  for (int n : NumberedSections(ini, kObjectSectionPrefix, 4, sweepEnd)) ini.EraseSection(ObjectSection(n));

  const TCoverTemplate& t = cover.Template();
  ini.WriteBool(kCover, "Enabled", cover.Enabled);
  ini.WriteString(kCover, "Template.SourceName", t.SourceName);
  ini.WriteString(kCover, "Template.GuideImagePath", EscapeText(t.GuideImagePath));
  ini.WriteFloat(kCover, "Template.BoardWidthCm", t.BoardWidthCm);
  ini.WriteFloat(kCover, "Template.BoardHeightCm", t.BoardHeightCm);
  ini.WriteFloat(kCover, "Template.ReferenceDpiX", t.ReferenceDpiX);
  ini.WriteFloat(kCover, "Template.ReferenceDpiY", t.ReferenceDpiY);
  ini.WriteInteger(kCover, "Template.GuideCount", int(t.Guides().size()));
  for (int i = 0; i < int(t.Guides().size()); ++i) {
    const TCoverGuide& g = *t.Guides()[size_t(i)];
    const QString p = Numbered("Guide", i);
    ini.WriteInteger(kCover, p + "Orientation", g.Orientation);
    ini.WriteFloat(kCover, p + "PositionCm", g.PositionCm);
    ini.WriteInteger(kCover, p + "Kind", g.Kind);
    ini.WriteString(kCover, p + "Label", EscapeText(g.LabelText));
  }

  const TCoverBackground& bg = cover.Background();
  ini.WriteInteger(kCover, "Bg.BaseColor", bg.BaseColor);
  ini.WriteString(kCover, "Bg.ImagePath", bg.ImagePath);
  ini.WriteFloat(kCover, "Bg.ImageZoom", bg.ImageZoom);
  ini.WriteFloat(kCover, "Bg.ImageOffsetX", bg.ImageOffsetX);
  ini.WriteFloat(kCover, "Bg.ImageOffsetY", bg.ImageOffsetY);
  ini.WriteInteger(kCover, "Bg.RegionCount", int(bg.Regions().size()));
  for (int i = 0; i < int(bg.Regions().size()); ++i) {
    const TCoverBackgroundRegion& r = *bg.Regions()[size_t(i)];
    const QString p = Numbered("Region", i);
    ini.WriteFloat(kCover, p + "RectX", r.RectX);
    ini.WriteFloat(kCover, p + "RectY", r.RectY);
    ini.WriteFloat(kCover, p + "RectW", r.RectW);
    ini.WriteFloat(kCover, p + "RectH", r.RectH);
    ini.WriteString(kCover, p + "Path", r.FilePath);
    ini.WriteFloat(kCover, p + "Zoom", r.Zoom);
    ini.WriteFloat(kCover, p + "OffsetX", r.OffsetX);
    ini.WriteFloat(kCover, p + "OffsetY", r.OffsetY);
  }
  ini.WriteInteger(kCover, "ObjectCount", int(cover.Objects().size()));

  for (int i = 0; i < int(cover.Objects().size()); ++i) WriteObject(*cover.Objects()[size_t(i)], ini, ObjectSection(i));
}

void LoadCoverFromIni(TAlbumCover& cover, const TMemIniFile& ini) {
  cover.Clear();
  if (!ini.SectionExists(kCover)) return;

  TCoverTemplate& t = cover.Template();
  cover.Enabled = ini.ReadBool(kCover, "Enabled", false);
  t.SourceName = ini.ReadString(kCover, "Template.SourceName", QString());
  t.GuideImagePath = UnescapeText(ini.ReadString(kCover, "Template.GuideImagePath", QString()));
  t.BoardWidthCm = ini.ReadFloat(kCover, "Template.BoardWidthCm", 0);
  t.BoardHeightCm = ini.ReadFloat(kCover, "Template.BoardHeightCm", 0);
  t.ReferenceDpiX = ini.ReadFloat(kCover, "Template.ReferenceDpiX", 0);
  t.ReferenceDpiY = ini.ReadFloat(kCover, "Template.ReferenceDpiY", 0);
  const int guideCount = std::clamp(ini.ReadInteger(kCover, "Template.GuideCount", 0), 0, kMaxCoverGuides);
  for (int i = 0; i < guideCount; ++i) {
    auto g = std::make_unique<TCoverGuide>();
    const QString p = Numbered("Guide", i);
    g->Orientation = TCoverGuideOrientation(ReadIniLowByte(ini, kCover, p + "Orientation", 0));
    g->PositionCm = ini.ReadFloat(kCover, p + "PositionCm", 0);
    g->Kind = TCoverGuideKind(ReadIniLowByte(ini, kCover, p + "Kind", 0));
    g->LabelText = UnescapeText(ini.ReadString(kCover, p + "Label", QString()));
    t.Guides().push_back(std::move(g));
  }

  TCoverBackground& bg = cover.Background();
  bg.BaseColor = ini.ReadInteger(kCover, "Bg.BaseColor", 0xFFFFFF);
  bg.ImagePath = ini.ReadString(kCover, "Bg.ImagePath", QString());
  bg.ImageZoom = ini.ReadFloat(kCover, "Bg.ImageZoom", 1);
  bg.ImageOffsetX = ini.ReadFloat(kCover, "Bg.ImageOffsetX", 0);
  bg.ImageOffsetY = ini.ReadFloat(kCover, "Bg.ImageOffsetY", 0);
  const int regionCount = std::clamp(ini.ReadInteger(kCover, "Bg.RegionCount", 0), 0, kMaxCoverListEntries);
  for (int i = 0; i < regionCount; ++i) {
    auto r = std::make_unique<TCoverBackgroundRegion>();
    const QString p = Numbered("Region", i);
    r->RectX = ini.ReadFloat(kCover, p + "RectX", 0);
    r->RectY = ini.ReadFloat(kCover, p + "RectY", 0);
    r->RectW = ini.ReadFloat(kCover, p + "RectW", 1);
    r->RectH = ini.ReadFloat(kCover, p + "RectH", 1);
    r->FilePath = ini.ReadString(kCover, p + "Path", QString());
    r->Zoom = ini.ReadFloat(kCover, p + "Zoom", 1);
    r->OffsetX = ini.ReadFloat(kCover, p + "OffsetX", 0);
    r->OffsetY = ini.ReadFloat(kCover, p + "OffsetY", 0);
    bg.Regions().push_back(std::move(r));
  }

  const int objectCount = ini.ReadInteger(kCover, "ObjectCount", 0);
  for (int n : NumberedSections(ini, kObjectSectionPrefix, 4, objectCount)) {
    const QString s = ObjectSection(n);
    auto o = std::make_unique<TCoverObject>();
    ReadObject(*o, ini, s);
    if (!ini.ValueExists(s, "ShadowOn") && o->TextShadowEnabled) MigrateLegacyTextShadow(*o, t.ReferenceDpiX);
    cover.Objects().push_back(std::move(o));
  }
}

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
  obj.ShadowDistancePx = dist;
  obj.ShadowAngleDeg = dist > 0.01 ? std::atan2(-oy, -ox) * 180 / std::numbers::pi : 135;
  obj.TextShadowEnabled = false;
}
