// Ruler ticks in whole centimetres.
#include "canvas/URulerTicks.h"

#include <cmath>

#include "platform/Rounding.h"

namespace {

std::vector<TRulerTick> Ticks(int AStart, int ASpan, double ACm, bool ALabelZero) {
  std::vector<TRulerTick> ticks;
  if (!(ACm > 0) || !std::isfinite(ACm) || ACm > 100000) return ticks;
  const double scale = ASpan / ACm;
  const int last = int(std::trunc(ACm));
  for (int i = 0; i <= last; ++i) {
    const bool major = i % 5 == 0;
    ticks.push_back({AStart + RoundToInt(i * scale), major ? 8 : 4, major && (ALabelZero || i > 0) ? i : -1});
  }
  return ticks;
}

}  // namespace

TRulerTicks RulerTicks(const TCanvasRect &APage, double AWidthCm, double AHeightCm) {
  return {Ticks(APage.Left, APage.Width(), AWidthCm, true), Ticks(APage.Top, APage.Height(), AHeightCm, false)};
}
