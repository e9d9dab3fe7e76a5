#pragma once
// The values the shadow and glow controls of a free object show and store:
// opacity bytes as whole percent and back, a stored value as its number box
// shows it, and the light direction shared by the shadows of one surface.
// Spread objects and cover objects use the same rules.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/UObjectEffects.h"

class TAlbumSpread;
class TSpreadObject;

// The values the shadow and glow rows show: the switches, the opacities in
// whole percent, the light direction in degrees and the lengths in pixels.
struct TFxBoxValues {
  bool ShadowOn = false;
  int ShadowOpacityPct = 0, ShadowAngle = 0, ShadowDistance = 0, ShadowSize = 0, ShadowSoftness = 0;
  bool GlowOn = false;
  int GlowOpacityPct = 0, GlowSize = 0, GlowSoftness = 0;
};

// An alpha or opacity byte as whole percent, and back (nearest, halves to
// even; the percent clamped to 0..100 first).
int ByteToPercent(int AByte);
std::uint8_t PercentToByte(double APercent);
// The opacity byte an effect row's box of APercent stores: AStored itself
// while the box still shows it (71 % shows 180 and would store 181), else the
// box's percent as a byte.
std::uint8_t FxOpacityFromBox(int APercent, std::uint8_t AStored);

// A stored effect value as a number box of range AMin..AMax shows it: nearest
// whole number (halves to even), clamped. The stored value is not touched.
int FxBoxValue(double AValue, int AMin, int AMax);

// A light direction as a 0..359 box shows it: nearest whole degree taken
// modulo 360, a negative remainder shown as 0.
int FxWrappedAngle(double ADeg);

// The light direction of the first object of AObjects (list order) other than
// ASkip (by identity) whose shadow is on; -1 when there is none.
template <class TObj>
double FirstShadowAngle(const std::vector<std::unique_ptr<TObj>>& AObjects, const TObjectEffects* ASkip) {
  const auto it = std::find_if(AObjects.begin(), AObjects.end(), [&](const std::unique_ptr<TObj>& o) {
    return static_cast<const TObjectEffects*>(o.get()) != ASkip && o->ShadowEnabled;
  });
  return it == AObjects.end() ? -1 : (*it)->ShadowAngleDeg;
}

// The light direction a shadow switched on in ASpread takes over: that of the
// spread's first other shadowed object; -1 without a spread or without one.
double SpreadRefShadowAngle(const TAlbumSpread* ASpread, const TSpreadObject* ASkip);
