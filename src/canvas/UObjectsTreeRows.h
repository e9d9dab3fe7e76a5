#pragma once
// The objects tree of the right panel without its widget: the rows it lists
// for a project (the cover, every spread, and the frames and objects of the
// expanded ones in paint order from the top), the signature that tells when
// they must be built again, the row shown selected, and where a dragged row
// lands.

#include <QString>
#include <cstdint>
#include <vector>

class TAlbumProject;

enum TObjRowKind : std::uint8_t {
  rkCover = 0,      // the cover
  rkSpreadHdr = 1,  // header of one spread
  rkGroup = 2,      // label over a run of objects or of frames
  rkItem = 3,       // one cover object, spread object or frame
  rkNote = 4        // "(vazia)" under an expanded spread with nothing on it
};

// Icon codes of the rows.
enum TObjRowIcon : int {
  oiNone = -1,
  oiSlot = 0,
  oiImage = 1,
  oiGradient = 2,
  oiText = 3,
  oiCover = 4,
  oiSpread = 5
};

struct TObjRow {
  TObjRowKind Kind = rkCover;
  int Spread = -1;      // -1 for the cover and its objects
  int ItemIndex = -1;   // into the spread's Slots or Objects, or the cover's Objects; -1 on cover and headers
  bool IsObject = false;
  QString Caption;
  int Icon = oiNone;
  double Z = 0;         // paint-order Z of a spread's item (frame index or ZOrder); 0 elsewhere
  bool CanDrag = false;  // an item of the current spread
};
using TObjRows = std::vector<TObjRow>;

// The rows, top to bottom. AExpanded (one flag per spread: its items are
// listed) is reset to all false when its length is not the spread count, and
// the current spread's flag is set. Without a project: no rows.
TObjRows BuildObjectTreeRows(const TAlbumProject* AProject, int ACurrentSpread, std::vector<bool>& AExpanded,
                             bool ACoverExpanded);

// A text object's caption: line breaks and tabs as blanks, trimmed, "Texto"
// when empty; longer than 22 UTF-8 bytes it keeps the whole characters of its
// first 22 bytes followed by "…". Between double quotes.
QString ObjTreeSnippet(const QString& AText);

// The name a row's object is given (its DisplayName, even empty); empty for a
// row that is no object row or whose object no longer exists.
QString ObjRowDisplayName(const TAlbumProject* AProject, const TObjRows& ARows, int ARow);

// "spreads/current", or "ctx" without a project.
QString ObjTreeContextKey(const TAlbumProject* AProject, int ACurrentSpread);
// What the rows show of the project: the context key, the current spread's
// frames and objects and the cover's objects.
QString ObjTreeSignature(const TAlbumProject* AProject, int ACurrentSpread);

// The row painted as selected: the last item row of the current spread for the
// selected object (AObjSel >= 0) or else the selected frame; -1 while the
// cover is viewed or when no row matches.
int ObjTreeSelectedRow(const TObjRows& ARows, int ACurrentSpread, bool AViewingCover, int ASlotSel, int AObjSel);

// The insertion gap under a pointer at AY: FTop + (AY + ARowH / 2) / ARowH,
// within 0..the row count.
int ObjTreeDropGap(int ATop, int AY, int ARowH, int ARowCount);

enum TObjDropKind : std::uint8_t { odNone = 0, odObject = 1, odSlot = 2 };

// What a drop asks of the document.
struct TObjDrop {
  TObjDropKind Kind = odNone;
  int Spread = -1;
  int Index = -1;   // the dragged object or frame
  double NewZ = 0;  // odObject: the object's new ZOrder
  int Target = -1;  // odSlot: the frame's new list index
};

// Row ASrc dropped into gap AGap: an object goes between the Z of the nearest
// items of its spread above and below the gap (one beyond the ends), a frame to
// the list index its place among the frame rows gives. odNone for a row that
// is not an item of a spread of the project, a negative gap, or a frame that
// stays where it is.
TObjDrop ObjTreeDrop(const TAlbumProject* AProject, const TObjRows& ARows, int ASrc, int AGap);
