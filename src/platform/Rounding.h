#pragma once
// Integer rounding with the semantics stored layouts and files depend on.

#include <cstdint>


// Rounds half to even (1.5 -> 2, 2.5 -> 2, -0.5 -> 0). NaN gives 0; values
// beyond the 64-bit range are clamped.
std::int64_t RoundHalfEven(double v);

// Same, narrowed to int with clamping at the 32-bit range.
int RoundToInt(double v);

// a * b / c with a 64-bit product, rounded half away from zero. Returns -1 when
// c is 0 or the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

