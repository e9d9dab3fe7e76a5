#pragma once
// The shadow and glow of a free object, shared by spread objects and cover
// objects.

#include <cstdint>

#include "platform/Colors.h"

struct TObjectEffects {
  bool ShadowEnabled = false;
  TColor ShadowColor = 0;
  std::uint8_t ShadowOpacity = 140;
  double ShadowAngleDeg = 135;
  double ShadowDistancePx = 14;
  double ShadowSizePx = 0;
  double ShadowBlurPx = 10;
  bool GlowEnabled = false;
  TColor GlowColor = 0xFFFFFF;
  std::uint8_t GlowOpacity = 180;
  double GlowSizePx = 8;
  double GlowBlurPx = 18;
};
