// The right panel's tab bands at two resolutions.
#include <gtest/gtest.h>

#include "canvas/URightTabs.h"

// At 96 dpi the bands are 132, 104 and 142 pixels tall, starting at y 0, 132 and 236; anything
// above 377 or below 0 is -1. At 144 dpi each band is 1.5 times as tall: 198, 156 and 213.
TEST(RightTabs, BandsFollowEachOtherAtTheScreenResolution) {
  const struct {
    int Dpi, Y, Tab;
  } cases[] = {
      {96, -1, -1},  {96, 0, 0},    {96, 131, 0},   {96, 132, 1},  {96, 235, 1},  {96, 236, 2},
      {96, 377, 2},  {96, 378, -1}, {96, 380, -1},  {144, 197, 0}, {144, 198, 1}, {144, 353, 1},
      {144, 354, 2}, {144, 566, 2}, {144, 567, -1}, {144, -5, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(RightTabAtY(c.Y, c.Dpi), c.Tab) << c.Dpi << " dpi, y " << c.Y;
  EXPECT_EQ(RightTabHeight(0, 144), 198);
  EXPECT_EQ(RightTabHeight(1, 144), 156);
  EXPECT_EQ(RightTabHeight(2, 144), 213);
}
