/*
 * Rounding of doubles and of integer ratios, with results kept inside the target type by clamping
 * or by a -1 result.
 */
#include "platform/Rounding.h"

#include <cmath>
#include <limits>


std::int64_t RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  // nearbyint rounds in the current floating-point mode, half to even by default, without raising
  // the inexact flag.
  const double r = std::nearbyint(v);
  // 2^63 is exactly representable; anything at or beyond it is clamped.
  if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (r < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

int RoundToInt(double v) {
  const std::int64_t r = RoundHalfEven(v);
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  std::int64_t q = p / c;
  const std::int64_t rem = p % c;
  // Half away from zero: compare twice the remainder with the divisor.
  const std::int64_t twiceRem = rem < 0 ? -2 * rem : 2 * rem;
  const std::int64_t absC = c < 0 ? -static_cast<std::int64_t>(c) : c;
  // For 7 * 1 / 2 this gives q = 3 and rem = 1, and twice 1 >= 2, so q moves away from zero to 4.
  // For -7 the same steps give -4.
  if (twiceRem >= absC) q += ((p < 0) != (c < 0)) ? -1 : 1;
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(q);
}

