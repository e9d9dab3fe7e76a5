/*
 * Each tab takes a band whose height is its 96-DPI height scaled to the screen's DPI; the bands
 * are stacked from 0 in tab order.
 */
#include "canvas/URightTabs.h"

#include "platform/Rounding.h"

int RightTabHeight(int ATab, int ADpi) {
  if (ATab < 0 || ATab >= RTAB_COUNT) return 0;
  // A zero or negative DPI keeps the 96-DPI height. For example, tab 0 at 144 DPI gives 132 * 144
  // / 96 = 198.
  return ADpi > 0 && ADpi != 96 ? MulDiv(RTAB_HS[size_t(ATab)], ADpi, 96) : RTAB_HS[size_t(ATab)];
}

int RightTabAtY(int AY, int ADpi) {
  if (AY < 0) return -1;
  int top = 0;
  for (int i = 0; i < RTAB_COUNT; ++i) {
    const int height = RightTabHeight(i, ADpi);
    if (AY < top + height) return i;
    top += height;
  }
  return -1;
}
