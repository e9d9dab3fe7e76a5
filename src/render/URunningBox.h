// The running sums of a centred box window, shared by the box blurs whatever
// the values they sum and however they round.
#pragma once

#include <algorithm>

// Slides a centred window of radius r along n positions, the window shrinking
// at the ends: AEnter(i) adds position i to the running sums, ALeave(i) takes
// it out, and AOut(x, count) writes position x from the sums of the count
// positions its window covers. The sums (one, or a row of them) take the same
// steps in the same order for every caller.
template <typename TEnter, typename TLeave, typename TOut>
inline void SlideBoxWindow(int n, int r, TEnter&& AEnter, TLeave&& ALeave, TOut&& AOut) {
  int count = 0;
  for (int i = 0; i <= std::min(r, n - 1); ++i, ++count) AEnter(i);
  for (int x = 0; x < n; ++x) {
    AOut(x, count);
    if (x + 1 + r <= n - 1) {
      AEnter(x + 1 + r);
      ++count;
    }
    if (x - r >= 0) {
      ALeave(x - r);
      --count;
    }
  }
}
