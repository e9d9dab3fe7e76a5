#pragma once
// The application's table of mouse cursors, addressed by number as the windows
// assign them: negative numbers are the stock shapes, positive numbers are
// cursors the program registers at run time (loaded from files).

#include <QCursor>
#include <cstdint>

using TCursor = std::int16_t;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// Registers (or replaces) the cursor shown for `id`.
void SetScreenCursor(TCursor id, const QCursor& cursor);
// True when a cursor was registered under `id`.
bool HasScreenCursor(TCursor id);
// Removes a registered cursor; the number then maps to its stock shape again.
void RemoveScreenCursor(TCursor id);
// The cursor for `id`: the registered one, else the stock shape for the stock
// numbers above, else the arrow.
QCursor ScreenCursor(TCursor id);
