// Where a text box lies once it takes its text's size: it grows about its
// anchor, toward the inside at an edge of its board, never past the board.
#include <gtest/gtest.h>

#include "model/UBoxSpan.h"

TEST(BoxSpan, AGrowingBoxTurnsBackAtEachEdgeAndIsNeverLargerThanTheBoard) {
  const struct {
    const char* What;
    double Start, Size, NewSize, Anchor;
    double OutStart, OutSize;
  } cases[] = {
      {"inside: about its centre", 0.3, 0.4, 0.6, 0.5, 0.2, 0.6},
      {"inside: from its start", 0.3, 0.4, 0.6, 0.0, 0.3, 0.6},
      {"inside: from its end", 0.3, 0.4, 0.6, 1.0, 0.1, 0.6},
      {"centre near the start edge", 0.02, 0.2, 0.5, 0.5, 0.0, 0.5},
      {"centre near the end edge", 0.8, 0.18, 0.5, 0.5, 0.5, 0.5},
      {"start anchor at the end edge", 0.7, 0.2, 0.5, 0.0, 0.5, 0.5},
      {"end anchor at the start edge", 0.1, 0.2, 0.5, 1.0, 0.0, 0.5},
      {"larger than the board", 0.2, 0.3, 1.7, 0.5, 0.0, 1.0},
      {"already over the start edge: no further", -0.1, 0.3, 0.6, 0.5, -0.1, 0.6},
      {"already over the end edge: no further", 0.9, 0.3, 0.6, 0.5, 0.6, 0.6},
      {"already larger than the board keeps its length", -0.2, 1.5, 2.0, 0.5, -0.2, 1.5},
      {"smaller: about its anchor", 0.1, 0.5, 0.3, 0.5, 0.2, 0.3},
  };
  for (const auto& c : cases) {
    const TBoxSpan span = GrowBoxSpan(c.Start, c.Size, c.NewSize, c.Anchor);
    EXPECT_NEAR(span.Start, c.OutStart, 1e-12) << c.What;
    EXPECT_NEAR(span.Size, c.OutSize, 1e-12) << c.What;
  }
}
