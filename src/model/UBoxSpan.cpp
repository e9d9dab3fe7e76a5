#include "model/UBoxSpan.h"

#include <algorithm>

TBoxSpan GrowBoxSpan(double AStart, double ASize, double ANewSize, double AAnchor) {
  const double low = std::min(0.0, AStart), high = std::max(1.0, AStart + ASize);
  TBoxSpan span;
  span.Size = std::min(ANewSize, std::max(1.0, ASize));
  span.Start = AStart + (ASize - span.Size) * AAnchor;
  // The length fits between low and high, so both ends can be kept.
  span.Start = std::max(low, std::min(span.Start, high - span.Size));
  return span;
}
