#pragma once
// Where the pages strip's status line shows a message, and the shorter form
// it shows where the whole does not fit: pure computations, the text's width
// measured by the caller.

#include <QMargins>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

// The message shortened to what happened and how many: the heading glued in
// front of it, an explanation after a dash, a folder after a count of files,
// a closing remark in brackets, the words after a count of things
// ("60 de 60 fotos distribuídas" reads "60 de 60 fotos") and a closing full
// stop left out; plural marks settled by their count ("40 arquivo(s)" reads
// "40 arquivos"); a word stressed in capitals written in small letters.
// The message itself when nothing of that applies.
QString ShortStatusText(const QString& AWhole);

// The strip's room, in its own pixels: the line's own corner, the strip's
// width, the left of the cards' box and the right of its last card (the box's
// left when it has none), both with the box in its place.
struct TStatusLineRoom {
  QRect Home;
  int StripWidth = 0;
  int BoxLeft = 0;
  int CardsRight = 0;
};

// Where the line went: its own corner, right of the last card, or over the
// right end of the cards (the strip holds no room beside them).
enum TStatusLineSpot : std::uint8_t { slsHome, slsBesideCards, slsOverCards };

struct TStatusLinePlace {
  TStatusLineSpot Spot = slsHome;
  QRect Bounds;
  QString Shown;      // the message or its short form
  QMargins Padding;  // inside Bounds, around the text (over the cards)
};

// Gaps: after the last card, and before the strip's right edge.
constexpr int StatusLineCardGap = 8;
constexpr int StatusLineRightGap = 12;

// The place of AText (AWidth: its width in pixels): its own corner when it
// fits there; else right of the last card, whole where it fits, else short
// where that fits; else its short form over the right end of the cards, as
// wide as it needs and the box allows, on a band reaching the strip's right
// edge with the gaps as padding (the line's own background hides the cards
// under it). Nothing else of the strip moves.
TStatusLinePlace PlaceStatusLine(const QString& AText, const TStatusLineRoom& ARoom,
                                 const std::function<int(const QString&)>& AWidth);
