#pragma once
// Text rasterising shared by the text painters of UGradientObject: line
// layout, the white-on-black coverage bitmap and the outline accumulation.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "render/UGradientObject.h"

namespace gradient_object {

// A text ready to draw: its lines (CR LF and CR read as LF, a final LF adds
// no line), the font at its pixel height and the alignment. The lines are
// laid out in the pixels of the board at the width the layout was asked for
// and drawn scaled by Scale, the destination's pixels per pixel of the layout
// (1 when the layout is the destination's own).
struct TTextBlock {
  QStringList Lines;
  QFont Font;
  int Hpx = 0;
  int Align = 0;
  double Scale = 1;
};

// False when nothing is to be drawn: blank text (line breaks and code units
// up to U+0020 only), a size, board width or destination width <= 0, or a
// pixel height beyond kMaxTextPixelHeight. The font's pixel height is that of
// the board ALayoutWidthPx wide (the destination's own when 0 or less).
bool PrepareText(const QString& AText, const QString& AFontName, double AFontSizePt, bool ABold, bool AItalic,
                 int AAlign, double AUnitWidthCm, int ADestWidthPx, TTextBlock& ABlock, int ALayoutWidthPx = 0);

// The width of the board a text is laid out on for a destination
// ADestWidthPx wide asked to follow ALayoutWidthPx: that, or the
// destination's own when it is 0 or less or the destination has no width.
int TextLayoutWidth(int ADestWidthPx, int ALayoutWidthPx);
// The destination's pixels per pixel of that layout.
double TextLayoutScale(int ADestWidthPx, int ALayoutWidthPx);

// Where the lines of a text laid out at AScale (TTextBlock::Scale) and drawn
// into ADestBox are placed: that box in the pixels of the layout, anchored
// at its top left, and the mapping from those pixels onto the destination
// (the identity, with the box itself, at scale 1).
struct TTextFrame {
  QRect Box;
  QTransform ToDest;
};
TTextFrame TextFrame(double AScale, const QRect& ADestBox);

// The font a text is drawn with at a pixel height: the family DrawnFontFamily
// gives for AFontName, grey-scale anti-aliased.
QFont TextFont(const QString& AFontName, int APixelHeight, bool ABold, bool AItalic);

// The lines of a text: CR LF and CR read as LF, a final LF adds no line.
QStringList TextLines(const QString& AText);

// Left edge of a line AWidth pixels wide in a box ABoxWidth wide.
int AlignedLeft(int AAlign, int ABoxWidth, int AWidth);

// The text in white with grey-scale anti-aliasing on a black ow x oh bitmap;
// the line height is the font's height plus its leading and the block is
// centred vertically.
class TTextRaster {
 public:
  TTextRaster(const TTextBlock& ABlock, int ow, int oh);
  bool IsNull() const { return FImage.isNull(); }
  void Clear();
  // Draws every line once more, shifted by (ox, oy), over what is there.
  void Draw(int ox, int oy);
  // The coverage (blue byte) of each pixel, ow * oh bytes.
  void ReadCoverage(std::uint8_t* AOut) const;

 private:
  const TTextBlock& FBlock;
  QImage FImage;
};

// The offsets at which the outline repeats the glyphs: dx, dy in -sw..sw with
// dx^2 + dy^2 <= sw^2 + sw, rows (dy) outermost.
std::vector<QPoint> StrokeOffsets(int sw);

// The coverage left by drawing the text at every offset of StrokeOffsets(sw)
// over a black bitmap, from the coverage AFill of one pass at (0, 0): each
// shifted copy is laid over the running result as white with that coverage,
// with the canvas's own arithmetic. AOut receives w * h bytes.
void AccumulateStroke(const std::uint8_t* AFill, int w, int h, int sw, std::uint8_t* AOut);

}  // namespace gradient_object
