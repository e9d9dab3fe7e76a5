#pragma once
// Where a printed surface is trimmed and where its safe area ends, as
// distances in cm from each of its edges in to the trim line and in to the
// safe line. The fold of a spread is neither.

class TAlbumProject;

struct TEdgeInsetsCm {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TPrintMargins {
  TEdgeInsetsCm Trim;  // the trim line: what lies outside it is cut off
  TEdgeInsetsCm Safe;  // the safe line: letters belong inside it
};

// A spread: trimmed by the project's horizontal and vertical bleed, its safe
// line the project's safe margin in from its edges (where the canvas draws the
// safe area).
TPrintMargins SpreadPrintMargins(const TAlbumProject& AProject);

// The cover board: on each side, the cover template's trim and safe guides
// nearest to that edge within its half of the board. A side without a trim
// guide is trimmed the project's bleed in, and one without a safe guide has
// its safe line the project's safe margin in, both counted from the side's
// bleed guide when it has one, else from the board's edge.
TPrintMargins CoverPrintMargins(const TAlbumProject& AProject);
