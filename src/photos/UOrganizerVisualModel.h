#pragma once
// The tag-grouped photo list of the organizer grid (and of the photo column):
// one header per tag that has photos, in tag order, each followed by its photos
// in chronological order; photos without a tag come last under "Sem Tag".
// Also the grid arithmetic that works on that list: rows, hit test and the
// visible range.

#include <QString>
#include <cstdint>
#include <vector>

class TAlbumProject;

enum TOrgVisualKind : std::uint8_t { ovkHeader = 0, ovkPhoto = 1 };

struct TOrgVisualItem {
  TOrgVisualKind Kind = ovkHeader;
  int RealIndex = -1;  // photo: index in the project's photo list; header: -1
  QString TagId;       // header: the group's tag id, empty for the untagged group
  QString TagName;     // header: the tag's name, or "Sem Tag"
  int GroupCount = 0;  // header: photos in the group
  int Col = 0;         // photo: column in its row (set by the layout)
  int Y = 0;           // top in content pixels (set by the layout)
};
using TOrgVisualArr = std::vector<TOrgVisualItem>;

// The model of a project; empty for a null project or one without photos.
TOrgVisualArr BuildOrgVisualModel(const TAlbumProject* AProject);

// The caption of a header: name, count and "foto" or "fotos".
QString OrgHeaderCaption(const TOrgVisualItem& AHeader);

// Cell and band sizes of the grid, in plain pixels.
struct TOrgGridGeometry {
  int CellW = 210;  // thumbnail area width
  int CellH = 138;  // thumbnail area height
  int LabelH = 20;  // caption strip under the thumbnail
  int Gap = 12;
  int HeaderH = 30;
  // Height of a photo cell, and of a photo row with its gap.
  int CellTotalH() const { return CellH + LabelH; }
  int RowH() const { return CellH + LabelH + Gap; }
};

// Columns that fit a grid of this width; at least 1.
int OrgGridColumns(const TOrgGridGeometry& AGeom, int AGridWidth);

// Sets Col and Y of every item for ACols columns; returns the content height.
int LayoutOrgVisual(TOrgVisualArr& AItems, const TOrgGridGeometry& AGeom, int ACols);

// The photo index of the cell under the grid point (edges included), the
// content scrolled by AScrollPos; -1 on a header, a gap or with no columns.
int OrgCellAt(const TOrgVisualArr& AItems, const TOrgGridGeometry& AGeom, int ACols, int AX, int AY,
              int AScrollPos);

// First and last item (model positions) that show in a view of AHeight pixels
// from AScrollPos; first 0 and last -1 when none does.
void OrgVisibleRange(const TOrgVisualArr& AItems, const TOrgGridGeometry& AGeom, int AScrollPos, int AHeight,
                     int& AFirst, int& ALast);
