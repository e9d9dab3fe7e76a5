/*
 * Converts shadow and glow values between stored form and box display, rounding half to even, and
 * finds a spread's shared shadow direction.
 */
#include "canvas/UObjectFxValues.h"

#include "model/UAlbumProject.h"
#include "platform/Rounding.h"

int ByteToPercent(int AByte) { return int(RoundHalfEven(AByte * 100.0 / 255)); }

std::uint8_t PercentToByte(double APercent) {
  // Example: 50 % gives 127.5, rounded half to even to 128; 150 % is clamped to 100 and gives 255.
  return std::uint8_t(std::clamp<std::int64_t>(RoundHalfEven(std::clamp(APercent, 0.0, 100.0) * 255 / 100), 0, 255));
}

std::uint8_t FxOpacityFromBox(int APercent, std::uint8_t AStored) {
  return ByteToPercent(AStored) == APercent ? AStored : PercentToByte(APercent);
}

int FxBoxValue(double AValue, int AMin, int AMax) {
  return int(std::clamp<std::int64_t>(RoundHalfEven(AValue), AMin, AMax));
}

int FxWrappedAngle(double ADeg) {
  const std::int64_t r = RoundHalfEven(ADeg) % 360;
  return r < 0 ? 0 : int(r);
}

double SpreadRefShadowAngle(const TAlbumSpread* ASpread, const TSpreadObject* ASkip) {
  return ASpread ? FirstShadowAngle(ASpread->Objects(), ASkip) : -1;
}
