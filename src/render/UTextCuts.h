#pragma once
// Texts whose letters the export cuts: by the edge of the spread, or by the
// text's own box when the text is drawn through a layer of that box's size.

#include <vector>

class TAlbumSpread;

struct TTextCut {
  int Object = -1;        // index among the spread's objects
  bool BySpread = false;  // letters reach beyond an edge of the spread
  bool ByBox = false;     // letters reach beyond the box that clips them
};

// The visible texts of ASpread, a spread AWidthCm x AHeightCm printed at
// ADpi, whose letters are cut, in object order. The fold cuts nothing.
std::vector<TTextCut> SpreadTextCuts(const TAlbumSpread& ASpread, double AWidthCm, double AHeightCm, int ADpi);
