/*
 * Builds the field tables that map each project-file record to its members, one static table per
 * record type, built on the first call and shared afterwards. Each entry ties a member to its key,
 * a second short key (null for records that have none), a default, optional bounds or adjustments,
 * and an optional condition for storing it. The spread-object table is assembled from five parts,
 * so the file order and the one-line order differ only in where opacity and blend sit.
 * NumberedRecordsPresent and the escaping helpers serve the code that reads and writes these
 * tables.
 */
#include "model/URecordFields.h"

#include "model/UObjectLineCodec.h"
#include "model/UProjectFile.h"
#include "platform/PascalText.h"

// Returns one past the highest record number found among the section's keys, or 0 when none match.
// A key counts when it starts with the prefix (compared with SameText), then has one to nine
// digits, then at least one more character. With prefix "Obj", the keys "Obj0X" and "Obj4Kind"
// give 5, while a bare "Obj12" is skipped because nothing follows its digits.
int NumberedRecordsPresent(const TMemIniFile& ini, const QString& section, const QString& prefix) {
  int present = 0;
  ini.ForEachKey(section, [&](QStringView key) {
    if (key.size() <= prefix.size() || !SameText(key.left(prefix.size()), prefix)) return;
    qsizetype end = prefix.size();
    int n = 0;
    // Reads at most ten digits, so a tenth digit is enough to mark the number as too long and
    // reject the key.
    while (end < key.size() && end - prefix.size() < 10 && key[end] >= u'0' && key[end] <= u'9')
      n = n * 10 + (key[end++].unicode() - u'0');
    const qsizetype digits = end - prefix.size();
    if (digits == 0 || digits > 9 || end == key.size()) return;
    present = std::max(present, n + 1);
  });
  return present;
}

// Both escaped forms are written through EscNL; they differ only in how they are read back.
QString EscapedFieldText(const QString& text, TFieldTextForm form) { return form == tfPlain ? text : EscNL(text); }

QString UnescapedFieldText(const QString& text, TFieldTextForm form) {
  switch (form) {
    case tfEscapedLF: return UnescNL(text);
    // The CRLF form puts "\r\n" back for each escaped break, where the LF form goes through
    // UnescNL.
    case tfEscapedCRLF: return UnescapeLineBreaks(text, QStringLiteral("\r\n"));
    case tfPlain: break;
  }
  return text;
}

namespace {

// Passed to When so a shadow value is stored only while its object's shadow switch is on;
// templated so spread objects and cover objects share it.
template <class R>
bool ShadowOn(const R& r) {
  return r.ShadowEnabled;
}

// The glow counterpart of ShadowOn, used the same way by the glow value tables.
template <class R>
bool GlowOn(const R& r) {
  return r.GlowEnabled;
}

// The shadow values of TObjectEffects, stored only while the shadow is on.
template <class R>
TFieldTable<R> ShadowValueFields() {
  using F = TFieldOf<R>;
  // Cover objects reuse these entries, so their shadow and glow values keep these short keys even
  // though their other entries have none.
  return {
      F::template Member<&R::ShadowColor>("ShColor", "SC", 0).When(ShadowOn<R>),
      F::template Member<&R::ShadowOpacity>("ShOpacity", "SO", 140).Clamp(0, 255).When(ShadowOn<R>),
      F::template Member<&R::ShadowAngleDeg>("ShAngle", "SA", 135).ReduceTurn().When(ShadowOn<R>),
      F::template Member<&R::ShadowDistancePx>("ShDist", "SD", 14).ClampNumber(0, kMaxEffectPx).When(ShadowOn<R>),
      F::template Member<&R::ShadowSizePx>("ShSize", "SZ", 0).ClampNumber(0, kMaxEffectPx).When(ShadowOn<R>),
      F::template Member<&R::ShadowBlurPx>("ShBlur", "SF", 10).ClampNumber(0, kMaxEffectPx).When(ShadowOn<R>),
  };
}

// The glow values of TObjectEffects, stored only while the glow is on.
template <class R>
TFieldTable<R> GlowValueFields() {
  using F = TFieldOf<R>;
  // Opacity is clamped to 0..255 and the sizes to 0..kMaxEffectPx, as in the shadow table.
  return {
      F::template Member<&R::GlowColor>("GlColor", "GC", 0xFFFFFF).When(GlowOn<R>),
      F::template Member<&R::GlowOpacity>("GlOpacity", "GO", 180).Clamp(0, 255).When(GlowOn<R>),
      F::template Member<&R::GlowSizePx>("GlSize", "GZ", 8).ClampNumber(0, kMaxEffectPx).When(GlowOn<R>),
      F::template Member<&R::GlowBlurPx>("GlBlur", "GF", 18).ClampNumber(0, kMaxEffectPx).When(GlowOn<R>),
  };
}

// The spread object's table in parts: the file and the one-line text place
// opacity and blend apart.
struct TSpreadObjectParts {
  // Paint holds only opacity and blend. The file order is Head, Paint, Body, Effects, Tail, while
  // the one-line order is Head, Body, Paint, Effects, Tail.
  TFieldTable<TSpreadObject> Head, Paint, Body, Effects, Tail;
};

// The parts are built once, on the first call, and both joined spread-object tables read them from
// here.
const TSpreadObjectParts& SpreadObjectParts() {
  using O = TSpreadObject;
  using F = TFieldOf<O>;
  // In Effects, each switch entry carries its own When, so a switch is stored only while on and a
  // missing key reads as its default, off. The Mask entry is stored only when non-empty and is
  // marked PlainInLine for the one-line text.
  static const TSpreadObjectParts parts = {
      {
          F::Member<&O::Kind>("Kind", "K", 0).KeepLowByte(),
          F::Member<&O::X>("X", "X", 0.1).Within(kMaxBoxFraction),
          F::Member<&O::Y>("Y", "Y", 0.1).Within(kMaxBoxFraction),
          F::Member<&O::W>("W", "W", 0.5).Within(kMaxBoxFraction),
          F::Member<&O::H>("H", "H", 0.5).Within(kMaxBoxFraction),
          F::Member<&O::RotationDeg>("Rotation", "R", 0).ReduceTurn(),
          F::Member<&O::FlipH>("FlipH", "FH", false),
          F::Member<&O::FlipV>("FlipV", "FV", false),
          F::Member<&O::ZOrder>("Z", "Z", 0),
          F::Member<&O::Visible>("Visible", "V", true),
      },
      {
          F::Member<&O::Opacity>("Opacity", "OP", 255).Clamp(0, 255),
          F::Member<&O::BlendMode>("Blend", "BL", 0).Clamp(0, 4),
      },
      {
          F::Member<&O::Color0>("Color0", "C0", 0xFFFFFF),
          F::Member<&O::Alpha0>("Alpha0", "A0", 0).KeepLowByte(),
          F::Member<&O::Color1>("Color1", "C1", 0xFFFFFF),
          F::Member<&O::Alpha1>("Alpha1", "A1", 255).KeepLowByte(),
          F::Member<&O::GradientAngleDeg>("GradAngle", "GA", 0).ReduceTurn(),
          F::Member<&O::FilePath>("File", "FP", ""),
          F::Member<&O::Text>("Text", "TX", "Texto").Escaped(tfEscapedLF),
          F::Member<&O::FontName>("FontName", "FN", "Segoe UI"),
          F::Member<&O::FontSizePt>("FontSize", "FS", 24).ClampNumber(0, kMaxFontSizePt),
          F::Member<&O::FontColor>("FontColor", "FC", 0),
          F::Member<&O::Bold>("Bold", "BO", false),
          F::Member<&O::Italic>("Italic", "IT", false),
          F::Member<&O::TextAlign>("Align", "AL", 1),
          F::Member<&O::DisplayName>("Name", "DN", "").Escaped(tfEscapedLF),
      },
      JoinFields<O>({
          {F::Member<&O::ShadowEnabled>("Shadow", "SE", false).When(ShadowOn<O>)},
          ShadowValueFields<O>(),
          {F::Member<&O::GlowEnabled>("Glow", "GE", false).When(GlowOn<O>)},
          GlowValueFields<O>(),
      }),
      {
          F::Member<&O::MaskPng>("Mask", "MK", "").PlainInLine().WhenNotEmpty(),
      },
  };
  return parts;
}

}  // namespace

// Slot records have no short keys. Sizes and positions are bounded with Within, zoom and border
// width are clamped from zero, and the three angles go through ReduceTurn.
const TFieldTable<TSlotGeom>& SlotFields() {
  using S = TSlotGeom;
  using F = TFieldOf<S>;
  static const TFieldTable<S> fields = {
      F::Member<&S::X>("X", nullptr, 0.1).Within(kMaxBoxFraction),
      F::Member<&S::Y>("Y", nullptr, 0.1).Within(kMaxBoxFraction),
      F::Member<&S::Width>("W", nullptr, 0.35).Within(kMaxBoxFraction),
      F::Member<&S::Height>("H", nullptr, 0.8).Within(kMaxBoxFraction),
      F::Member<&S::PhotoIndex>("Photo", nullptr, -1),
      F::Member<&S::PhotoZoom>("Zoom", nullptr, 1).ClampNumber(0, kMaxPhotoZoom),
      F::Member<&S::PhotoOffsetX>("OffsetX", nullptr, 0).Within(kMaxPhotoOffset),
      F::Member<&S::PhotoOffsetY>("OffsetY", nullptr, 0).Within(kMaxPhotoOffset),
      F::Member<&S::BorderWidthMm>("BorderWidthMm", nullptr, 0).ClampNumber(0, kMaxBorderWidthMm),
      F::Member<&S::BorderColor>("BorderColor", nullptr, 0),
      F::Member<&S::RotationDeg>("Rotation", nullptr, 0).ReduceTurn(),
      F::Member<&S::FlipH>("FlipH", nullptr, false),
      F::Member<&S::FlipV>("FlipV", nullptr, false),
      F::Member<&S::PhotoRotationDeg>("PhotoRotation", nullptr, 0).ReduceTurn(),
      F::Member<&S::PhotoStraightenDeg>("PhotoStraighten", nullptr, 0).ReduceTurn(),
  };
  return fields;
}

// Every entry here has a null short key, so these values have no one-line form.
const TFieldTable<TAlbumSpread>& SpreadFields() {
  using S = TAlbumSpread;
  using F = TFieldOf<S>;
  static const TFieldTable<S> fields = {
      F::Member<&S::LeftBackgroundColor>("LeftBackgroundColor", nullptr, 0xFFFFFF),
      F::Member<&S::RightBackgroundColor>("RightBackgroundColor", nullptr, 0xFFFFFF),
      F::Member<&S::BackgroundImageFile>("BackgroundImageFile", nullptr, ""),
      F::Member<&S::BackgroundImageScope>("BackgroundImageScope", nullptr, 2),
      F::Member<&S::BackgroundImageZoom>("BackgroundImageZoom", nullptr, 1).ClampNumber(0, kMaxPhotoZoom),
      F::Member<&S::BackgroundImageOffsetX>("BackgroundImageOffsetX", nullptr, 0).Within(kMaxPhotoOffset),
      F::Member<&S::BackgroundImageOffsetY>("BackgroundImageOffsetY", nullptr, 0).Within(kMaxPhotoOffset),
      F::Member<&S::Ready>("Ready", nullptr, false),
      F::Member<&S::InReview>("Review", nullptr, false),
  };
  return fields;
}

// Joined once, inside a lambda that runs at the first call, and then shared by every caller.
const TFieldTable<TSpreadObject>& SpreadObjectFields() {
  static const TFieldTable<TSpreadObject> fields = [] {
    const TSpreadObjectParts& p = SpreadObjectParts();
    return JoinFields<TSpreadObject>({p.Head, p.Paint, p.Body, p.Effects, p.Tail});
  }();
  return fields;
}

const TFieldTable<TSpreadObject>& SpreadObjectLineFields() {
  static const TFieldTable<TSpreadObject> fields = [] {
    const TSpreadObjectParts& p = SpreadObjectParts();
    // The same parts as SpreadObjectFields, with Paint moved after Body.
    return JoinFields<TSpreadObject>({p.Head, p.Body, p.Paint, p.Effects, p.Tail});
  }();
  return fields;
}

// Joins four lists in order: the main fields, the shared shadow and glow value fields, and the
// mask.
const TFieldTable<TCoverObject>& CoverObjectFields() {
  using O = TCoverObject;
  using F = TFieldOf<O>;
  // Text fields here use the CRLF escape, unlike spread objects, which use the LF form. The mask
  // is stored only when non-empty and has no PlainInLine, since cover objects have no one-line
  // keys.
  static const TFieldTable<O> fields = JoinFields<O>({
      {
          F::Member<&O::Id>("Id", nullptr, ""),
          F::Member<&O::Kind>("Kind", nullptr, 0).KeepLowByte(),
          F::Member<&O::X>("X", nullptr, 0.1).Within(kMaxBoxFraction),
          F::Member<&O::Y>("Y", nullptr, 0.1).Within(kMaxBoxFraction),
          F::Member<&O::W>("W", nullptr, 0.3).Within(kMaxBoxFraction),
          F::Member<&O::H>("H", nullptr, 0.3).Within(kMaxBoxFraction),
          F::Member<&O::RotationDeg>("Rotation", nullptr, 0).ReduceTurn(),
          F::Member<&O::Opacity>("Opacity", nullptr, 255).Clamp(0, 255),
          F::Member<&O::Visible>("Visible", nullptr, true),
          F::Member<&O::Locked>("Locked", nullptr, false),
          F::Member<&O::ZOrder>("Z", nullptr, 0),
          F::Member<&O::DisplayName>("DisplayName", nullptr, "").Escaped(tfEscapedCRLF),
          F::Member<&O::FilePath>("FilePath", nullptr, ""),
          F::Member<&O::Zoom>("Zoom", nullptr, 1).ClampNumber(0, kMaxPhotoZoom),
          F::Member<&O::OffsetX>("OffsetX", nullptr, 0).Within(kMaxPhotoOffset),
          F::Member<&O::OffsetY>("OffsetY", nullptr, 0).Within(kMaxPhotoOffset),
          F::Member<&O::BorderWidthMm>("BorderWidthMm", nullptr, 0).ClampNumber(0, kMaxBorderWidthMm),
          F::Member<&O::BorderColor>("BorderColor", nullptr, 0),
          F::Member<&O::Text>("Text", nullptr, "").Escaped(tfEscapedCRLF),
          F::Member<&O::FontName>("FontName", nullptr, "Arial"),
          F::Member<&O::FontSizePt>("FontSizePt", nullptr, 24).ClampNumber(0, kMaxFontSizePt),
          F::Member<&O::FontColor>("FontColor", nullptr, 0),
          F::Member<&O::Bold>("Bold", nullptr, false),
          F::Member<&O::Italic>("Italic", nullptr, false),
          F::Member<&O::Alignment>("Align", nullptr, 0).KeepLowByte(),
          F::Member<&O::TextStrokeEnabled>("TxtStrokeOn", nullptr, false),
          F::Member<&O::TextStrokeColor>("TxtStrokeColor", nullptr, 0),
          F::Member<&O::TextStrokeWidthPt>("TxtStrokeWidthPt", nullptr, 1).ClampNumber(0, kMaxTextStrokePt),
          // The earlier text-only shadow (see MigrateLegacyTextShadow).
          F::Member<&O::TextShadowEnabled>("TxtShadowOn", nullptr, false),
          F::Member<&O::TextShadowColor>("TxtShadowColor", nullptr, 0),
          F::Member<&O::TextShadowOpacity>("TxtShadowOpacity", nullptr, 180).Clamp(0, 255),
          F::Member<&O::TextShadowOffsetXPt>("TxtShadowOffXPt", nullptr, 2).Within(kMaxTextShadowOffsetPt),
          F::Member<&O::TextShadowOffsetYPt>("TxtShadowOffYPt", nullptr, 2).Within(kMaxTextShadowOffsetPt),
          F::Member<&O::GradColor0>("GradColor0", nullptr, 0xFFFFFF),
          F::Member<&O::GradAlpha0>("GradAlpha0", nullptr, 0).Clamp(0, 255),
          F::Member<&O::GradColor1>("GradColor1", nullptr, 0xFFFFFF),
          F::Member<&O::GradAlpha1>("GradAlpha1", nullptr, 255).Clamp(0, 255),
          F::Member<&O::GradAngleDeg>("GradAngle", nullptr, 0).ReduceTurn(),
          // Both switches are always stored; a section without ShadowOn is
          // from before the object shadow.
          F::Member<&O::ShadowEnabled>("ShadowOn", nullptr, false),
          F::Member<&O::GlowEnabled>("GlowOn", nullptr, false),
      },
      ShadowValueFields<O>(),
      GlowValueFields<O>(),
      {F::Member<&O::MaskPng>("Mask", nullptr, "").WhenNotEmpty()},
  });
  return fields;
}

// Position is bounded by kMaxBoardCm; the label uses the CRLF escape like the other cover texts.
const TFieldTable<TCoverGuide>& CoverGuideFields() {
  using G = TCoverGuide;
  using F = TFieldOf<G>;
  static const TFieldTable<G> fields = {
      F::Member<&G::Orientation>("Orientation", nullptr, 0).KeepLowByte(),
      F::Member<&G::PositionCm>("PositionCm", nullptr, 0).Within(kMaxBoardCm),
      F::Member<&G::Kind>("Kind", nullptr, 0).KeepLowByte(),
      F::Member<&G::LabelText>("Label", nullptr, "").Escaped(tfEscapedCRLF),
  };
  return fields;
}

const TFieldTable<TCoverBackgroundRegion>& CoverRegionFields() {
  using G = TCoverBackgroundRegion;
  using F = TFieldOf<G>;
  // The defaults span the whole unit box: origin (0, 0) with width and height 1.
  static const TFieldTable<G> fields = {
      F::Member<&G::RectX>("RectX", nullptr, 0).Within(kMaxBoxFraction),
      F::Member<&G::RectY>("RectY", nullptr, 0).Within(kMaxBoxFraction),
      F::Member<&G::RectW>("RectW", nullptr, 1).Within(kMaxBoxFraction),
      F::Member<&G::RectH>("RectH", nullptr, 1).Within(kMaxBoxFraction),
      F::Member<&G::FilePath>("Path", nullptr, ""),
      F::Member<&G::Zoom>("Zoom", nullptr, 1).ClampNumber(0, kMaxPhotoZoom),
      F::Member<&G::OffsetX>("OffsetX", nullptr, 0).Within(kMaxPhotoOffset),
      F::Member<&G::OffsetY>("OffsetY", nullptr, 0).Within(kMaxPhotoOffset),
  };
  return fields;
}
