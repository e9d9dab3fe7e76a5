#pragma once
// A change of each shadow and glow field of an object, spread or cover, to a
// value other than the one it holds, for the tables that check every field.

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
