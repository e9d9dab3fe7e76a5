/*
 * Field-by-field comparators for project records, built on one small collector. FieldDiff is
 * called once per field with the two values; it counts each call and records the field's name when
 * the values are unequal. FIELD_DIFF_MEMBER and FIELD_DIFF_PROPERTY turn a member or accessor name
 * into both the label and the two reads, so they need variables named a and b in scope. Each Diff
 * function creates a fresh FieldDiff, feeds it a fixed list of fields and returns it by value.
 * DiffEffects instead adds the shadow and glow fields to a collector it is given.
 */
#pragma once
// Field-by-field comparison of the records of a project, written out by hand so
// that it does not share a field list with the code under test.

#include <QStringList>

#include "model/UAlbumProject.h"

// The names of the fields in which two records differ, and how many fields were
// compared.
class FieldDiff {
 public:
  // T needs only operator==. A pair counts as differing whenever == is false, so two NaN doubles
  // are reported as different.
  template <class T>
  void operator()(const char* name, const T& a, const T& b) {
    ++FCompared;
    if (!(a == b)) FNames << QString::fromLatin1(name);
  }
  // Names appear in call order, which follows the order of the Diff function's field list.
  const QStringList& Names() const { return FNames; }
  int Compared() const { return FCompared; }
  // True when every compared field differs (a fixture with nothing at its default).
  bool AllDiffer() const { return FCompared > 0 && FNames.size() == FCompared; }

 private:
  QStringList FNames;
  int FCompared = 0;
};

// Expands to d("f", a.f, b.f); the stringized name is both the label in Names and the member read
// on each side.
#define FIELD_DIFF_MEMBER(d, f) d(#f, a.f, b.f)

// Compares 15 fields of a photo slot.
inline FieldDiff DiffSlot(const TPhotoSlot& a, const TPhotoSlot& b) {
  FieldDiff d;
  FIELD_DIFF_MEMBER(d, X);
  FIELD_DIFF_MEMBER(d, Y);
  FIELD_DIFF_MEMBER(d, Width);
  FIELD_DIFF_MEMBER(d, Height);
  FIELD_DIFF_MEMBER(d, PhotoIndex);
  FIELD_DIFF_MEMBER(d, PhotoZoom);
  FIELD_DIFF_MEMBER(d, PhotoOffsetX);
  FIELD_DIFF_MEMBER(d, PhotoOffsetY);
  FIELD_DIFF_MEMBER(d, BorderWidthMm);
  FIELD_DIFF_MEMBER(d, BorderColor);
  FIELD_DIFF_MEMBER(d, RotationDeg);
  FIELD_DIFF_MEMBER(d, FlipH);
  FIELD_DIFF_MEMBER(d, FlipV);
  FIELD_DIFF_MEMBER(d, PhotoRotationDeg);
  FIELD_DIFF_MEMBER(d, PhotoStraightenDeg);
  return d;
}

// The shadow and glow fields shared by spread and cover objects.
template <class R>
void DiffEffects(FieldDiff& d, const R& a, const R& b) {
  // Adds 12 calls to the caller's collector rather than returning one, so these fields count
  // toward the enclosing Diff.
  FIELD_DIFF_MEMBER(d, ShadowEnabled);
  FIELD_DIFF_MEMBER(d, ShadowColor);
  FIELD_DIFF_MEMBER(d, ShadowOpacity);
  FIELD_DIFF_MEMBER(d, ShadowAngleDeg);
  FIELD_DIFF_MEMBER(d, ShadowDistancePx);
  FIELD_DIFF_MEMBER(d, ShadowSizePx);
  FIELD_DIFF_MEMBER(d, ShadowBlurPx);
  FIELD_DIFF_MEMBER(d, GlowEnabled);
  FIELD_DIFF_MEMBER(d, GlowColor);
  FIELD_DIFF_MEMBER(d, GlowOpacity);
  FIELD_DIFF_MEMBER(d, GlowSizePx);
  FIELD_DIFF_MEMBER(d, GlowBlurPx);
}

// Makes 39 comparisons: 26 object fields, the 12 effect fields, then MaskPng.
inline FieldDiff DiffSpreadObject(const TSpreadObject& a, const TSpreadObject& b) {
  FieldDiff d;
  FIELD_DIFF_MEMBER(d, Kind);
  FIELD_DIFF_MEMBER(d, X);
  FIELD_DIFF_MEMBER(d, Y);
  FIELD_DIFF_MEMBER(d, W);
  FIELD_DIFF_MEMBER(d, H);
  FIELD_DIFF_MEMBER(d, RotationDeg);
  FIELD_DIFF_MEMBER(d, FlipH);
  FIELD_DIFF_MEMBER(d, FlipV);
  FIELD_DIFF_MEMBER(d, ZOrder);
  FIELD_DIFF_MEMBER(d, Visible);
  FIELD_DIFF_MEMBER(d, Opacity);
  FIELD_DIFF_MEMBER(d, BlendMode);
  FIELD_DIFF_MEMBER(d, DisplayName);
  FIELD_DIFF_MEMBER(d, Color0);
  FIELD_DIFF_MEMBER(d, Color1);
  FIELD_DIFF_MEMBER(d, Alpha0);
  FIELD_DIFF_MEMBER(d, Alpha1);
  FIELD_DIFF_MEMBER(d, GradientAngleDeg);
  FIELD_DIFF_MEMBER(d, FilePath);
  FIELD_DIFF_MEMBER(d, Text);
  FIELD_DIFF_MEMBER(d, FontName);
  FIELD_DIFF_MEMBER(d, FontSizePt);
  FIELD_DIFF_MEMBER(d, FontColor);
  FIELD_DIFF_MEMBER(d, Bold);
  FIELD_DIFF_MEMBER(d, Italic);
  FIELD_DIFF_MEMBER(d, TextAlign);
  DiffEffects(d, a, b);
  FIELD_DIFF_MEMBER(d, MaskPng);
  return d;
}

// Makes 51 comparisons: 38 cover-object fields including the TextShadow ones, the 12 effect
// fields, and MaskPng.
inline FieldDiff DiffCoverObject(const TCoverObject& a, const TCoverObject& b) {
  FieldDiff d;
  FIELD_DIFF_MEMBER(d, Id);
  FIELD_DIFF_MEMBER(d, Kind);
  FIELD_DIFF_MEMBER(d, X);
  FIELD_DIFF_MEMBER(d, Y);
  FIELD_DIFF_MEMBER(d, W);
  FIELD_DIFF_MEMBER(d, H);
  FIELD_DIFF_MEMBER(d, RotationDeg);
  FIELD_DIFF_MEMBER(d, Opacity);
  FIELD_DIFF_MEMBER(d, Visible);
  FIELD_DIFF_MEMBER(d, Locked);
  FIELD_DIFF_MEMBER(d, ZOrder);
  FIELD_DIFF_MEMBER(d, DisplayName);
  FIELD_DIFF_MEMBER(d, FilePath);
  FIELD_DIFF_MEMBER(d, Zoom);
  FIELD_DIFF_MEMBER(d, OffsetX);
  FIELD_DIFF_MEMBER(d, OffsetY);
  FIELD_DIFF_MEMBER(d, BorderWidthMm);
  FIELD_DIFF_MEMBER(d, BorderColor);
  FIELD_DIFF_MEMBER(d, Text);
  FIELD_DIFF_MEMBER(d, FontName);
  FIELD_DIFF_MEMBER(d, FontSizePt);
  FIELD_DIFF_MEMBER(d, FontColor);
  FIELD_DIFF_MEMBER(d, Bold);
  FIELD_DIFF_MEMBER(d, Italic);
  FIELD_DIFF_MEMBER(d, Alignment);
  FIELD_DIFF_MEMBER(d, TextStrokeEnabled);
  FIELD_DIFF_MEMBER(d, TextStrokeColor);
  FIELD_DIFF_MEMBER(d, TextStrokeWidthPt);
  FIELD_DIFF_MEMBER(d, TextShadowEnabled);
  FIELD_DIFF_MEMBER(d, TextShadowColor);
  FIELD_DIFF_MEMBER(d, TextShadowOpacity);
  FIELD_DIFF_MEMBER(d, TextShadowOffsetXPt);
  FIELD_DIFF_MEMBER(d, TextShadowOffsetYPt);
  FIELD_DIFF_MEMBER(d, GradColor0);
  FIELD_DIFF_MEMBER(d, GradColor1);
  FIELD_DIFF_MEMBER(d, GradAlpha0);
  FIELD_DIFF_MEMBER(d, GradAlpha1);
  FIELD_DIFF_MEMBER(d, GradAngleDeg);
  DiffEffects(d, a, b);
  FIELD_DIFF_MEMBER(d, MaskPng);
  return d;
}

// Compares only the spread's 9 plain values; its lists are not compared here.
inline FieldDiff DiffSpread(const TAlbumSpread& a, const TAlbumSpread& b) {
  FieldDiff d;
  FIELD_DIFF_MEMBER(d, LeftBackgroundColor);
  FIELD_DIFF_MEMBER(d, RightBackgroundColor);
  FIELD_DIFF_MEMBER(d, BackgroundImageFile);
  FIELD_DIFF_MEMBER(d, BackgroundImageScope);
  FIELD_DIFF_MEMBER(d, BackgroundImageZoom);
  FIELD_DIFF_MEMBER(d, BackgroundImageOffsetX);
  FIELD_DIFF_MEMBER(d, BackgroundImageOffsetY);
  FIELD_DIFF_MEMBER(d, Ready);
  FIELD_DIFF_MEMBER(d, InReview);
  return d;
}

// Compares 7 fields of a tag.
inline FieldDiff DiffTag(const TPhotoTag& a, const TPhotoTag& b) {
  FieldDiff d;
  FIELD_DIFF_MEMBER(d, Id);
  FIELD_DIFF_MEMBER(d, Name);
  FIELD_DIFF_MEMBER(d, EditorialOrder);
  FIELD_DIFF_MEMBER(d, SourceTagId);
  FIELD_DIFF_MEMBER(d, DensityMode);
  FIELD_DIFF_MEMBER(d, MinPhotos);
  FIELD_DIFF_MEMBER(d, MaxPhotos);
  return d;
}

// Compares 13 adjustment fields, with Enabled first.
inline FieldDiff DiffAdjustment(const TPhotoAdjustment& a, const TPhotoAdjustment& b) {
  FieldDiff d;
  FIELD_DIFF_MEMBER(d, Enabled);
  FIELD_DIFF_MEMBER(d, Exposure);
  FIELD_DIFF_MEMBER(d, Contrast);
  FIELD_DIFF_MEMBER(d, Highlights);
  FIELD_DIFF_MEMBER(d, Shadows);
  FIELD_DIFF_MEMBER(d, Whites);
  FIELD_DIFF_MEMBER(d, Blacks);
  FIELD_DIFF_MEMBER(d, Temperature);
  FIELD_DIFF_MEMBER(d, Tint);
  FIELD_DIFF_MEMBER(d, Saturation);
  FIELD_DIFF_MEMBER(d, Vibrance);
  FIELD_DIFF_MEMBER(d, Sharpen);
  FIELD_DIFF_MEMBER(d, BlackAndWhite);
  return d;
}

// Compares 4 fields of a guide.
inline FieldDiff DiffGuide(const TCoverGuide& a, const TCoverGuide& b) {
  FieldDiff d;
  FIELD_DIFF_MEMBER(d, Orientation);
  FIELD_DIFF_MEMBER(d, PositionCm);
  FIELD_DIFF_MEMBER(d, Kind);
  FIELD_DIFF_MEMBER(d, LabelText);
  return d;
}

// Compares 8 fields of a background region.
inline FieldDiff DiffRegion(const TCoverBackgroundRegion& a, const TCoverBackgroundRegion& b) {
  FieldDiff d;
  FIELD_DIFF_MEMBER(d, RectX);
  FIELD_DIFF_MEMBER(d, RectY);
  FIELD_DIFF_MEMBER(d, RectW);
  FIELD_DIFF_MEMBER(d, RectH);
  FIELD_DIFF_MEMBER(d, FilePath);
  FIELD_DIFF_MEMBER(d, Zoom);
  FIELD_DIFF_MEMBER(d, OffsetX);
  FIELD_DIFF_MEMBER(d, OffsetY);
  return d;
}

// The cover's own values (template, background, enabled flag), without its lists.
inline FieldDiff DiffCoverValues(const TAlbumCover& ca, const TAlbumCover& cb) {
  FieldDiff d;
  // Enabled belongs to the cover itself, not to a or b, so it is passed by hand.
  d("Enabled", ca.Enabled, cb.Enabled);
  {
    const TCoverTemplate& a = ca.Template();
    const TCoverTemplate& b = cb.Template();
    FIELD_DIFF_MEMBER(d, SourceName);
    FIELD_DIFF_MEMBER(d, BoardWidthCm);
    FIELD_DIFF_MEMBER(d, BoardHeightCm);
    FIELD_DIFF_MEMBER(d, ReferenceDpiX);
    FIELD_DIFF_MEMBER(d, ReferenceDpiY);
    FIELD_DIFF_MEMBER(d, GuideImagePath);
  }
  const TCoverBackground& a = ca.Background();
  const TCoverBackground& b = cb.Background();
  // Makes 12 comparisons in all: Enabled, six template fields and five background fields.
  FIELD_DIFF_MEMBER(d, BaseColor);
  FIELD_DIFF_MEMBER(d, ImagePath);
  FIELD_DIFF_MEMBER(d, ImageZoom);
  FIELD_DIFF_MEMBER(d, ImageOffsetX);
  FIELD_DIFF_MEMBER(d, ImageOffsetY);
  return d;
}

// Works like FIELD_DIFF_MEMBER but calls p() on each side, for values reached through accessors.
#define FIELD_DIFF_PROPERTY(d, p) d(#p, a.p(), b.p())

// The project's own values, without its lists.
inline FieldDiff DiffProjectValues(const TAlbumProject& a, const TAlbumProject& b) {
  FieldDiff d;
  // Compares 29 accessor values; PhotoFiles and Colors are compared whole with their own ==.
  FIELD_DIFF_PROPERTY(d, Name);
  FIELD_DIFF_PROPERTY(d, ImageOrientationMode);
  FIELD_DIFF_PROPERTY(d, ClosedWidthCm);
  FIELD_DIFF_PROPERTY(d, ClosedHeightCm);
  FIELD_DIFF_PROPERTY(d, SpreadWidthCm);
  FIELD_DIFF_PROPERTY(d, SpreadHeightCm);
  FIELD_DIFF_PROPERTY(d, TrimWidthCm);
  FIELD_DIFF_PROPERTY(d, TrimHeightCm);
  FIELD_DIFF_PROPERTY(d, CoverWidthCm);
  FIELD_DIFF_PROPERTY(d, CoverHeightCm);
  FIELD_DIFF_PROPERTY(d, SpreadCount);
  FIELD_DIFF_PROPERTY(d, EditorialMaxPerSpread);
  FIELD_DIFF_PROPERTY(d, EditorialMixTags);
  FIELD_DIFF_PROPERTY(d, EditorialUseFaceAI);
  FIELD_DIFF_PROPERTY(d, Dpi);
  FIELD_DIFF_PROPERTY(d, ColorSpace);
  FIELD_DIFF_PROPERTY(d, ColorProfile);
  FIELD_DIFF_PROPERTY(d, BleedMm);
  FIELD_DIFF_PROPERTY(d, BleedHMm);
  FIELD_DIFF_PROPERTY(d, BleedVMm);
  FIELD_DIFF_PROPERTY(d, SafeMarginMm);
  FIELD_DIFF_PROPERTY(d, PhotoGapMm);
  FIELD_DIFF_PROPERTY(d, IdentityClientId);
  FIELD_DIFF_PROPERTY(d, IdentityName);
  FIELD_DIFF_PROPERTY(d, IdentityLogoFile);
  FIELD_DIFF_PROPERTY(d, AlbumExportCounted);
  FIELD_DIFF_PROPERTY(d, AlbumCountedForPath);
  FIELD_DIFF_PROPERTY(d, PhotoFiles);
  FIELD_DIFF_PROPERTY(d, Colors);
  return d;
}
