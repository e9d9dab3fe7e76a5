#pragma once
// Changes of the fields a spread object and a cover object share, each to a
// value other than the one it holds, for the tables that check every field:
// the shadow and glow, and the box and text.

#include <QString>
#include <functional>
#include <vector>

#include "model/UObjectEffects.h"

struct TEffectChange {
  const char* Name;
  std::function<void(TObjectEffects&)> Change;
};

inline std::vector<TEffectChange> EffectChanges() {
  return {
      {"shadow switched", [](TObjectEffects& E) { E.ShadowEnabled = !E.ShadowEnabled; }},
      {"shadow colour", [](TObjectEffects& E) { E.ShadowColor ^= 0x00FF00; }},
      {"shadow opacity", [](TObjectEffects& E) { E.ShadowOpacity ^= 0x0F; }},
      {"shadow angle", [](TObjectEffects& E) { E.ShadowAngleDeg += 10; }},
      {"shadow distance", [](TObjectEffects& E) { E.ShadowDistancePx += 3; }},
      {"shadow size", [](TObjectEffects& E) { E.ShadowSizePx += 3; }},
      {"shadow blur", [](TObjectEffects& E) { E.ShadowBlurPx += 3; }},
      {"glow switched", [](TObjectEffects& E) { E.GlowEnabled = !E.GlowEnabled; }},
      {"glow colour", [](TObjectEffects& E) { E.GlowColor ^= 0x0000FF; }},
      {"glow opacity", [](TObjectEffects& E) { E.GlowOpacity ^= 0x0F; }},
      {"glow size", [](TObjectEffects& E) { E.GlowSizePx += 3; }},
      {"glow blur", [](TObjectEffects& E) { E.GlowBlurPx += 3; }},
  };
}

template <class TObject>
struct TFieldChange {
  const char* Name;
  std::function<void(TObject&)> Change;
};

// The box, opacity and text fields (spread or cover object).
template <class TObject>
std::vector<TFieldChange<TObject>> BoxAndTextChanges() {
  return {
      {"moved", [](TObject& O) { O.X += 0.1; }},
      {"moved down", [](TObject& O) { O.Y += 0.1; }},
      {"widened", [](TObject& O) { O.W += 0.1; }},
      {"heightened", [](TObject& O) { O.H += 0.1; }},
      {"turned", [](TObject& O) { O.RotationDeg += 10; }},
      {"opacity", [](TObject& O) { O.Opacity ^= 0x0F; }},
      {"text", [](TObject& O) { O.Text += QStringLiteral(" e mais"); }},
      {"font", [](TObject& O) { O.FontName += QStringLiteral(" Outra"); }},
      {"font size", [](TObject& O) { O.FontSizePt += 6; }},
      {"font colour", [](TObject& O) { O.FontColor ^= 0xFF0000; }},
      {"bold", [](TObject& O) { O.Bold = !O.Bold; }},
      {"italic", [](TObject& O) { O.Italic = !O.Italic; }},
  };
}
