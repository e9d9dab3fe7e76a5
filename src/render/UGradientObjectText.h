#pragma once
// Text rasterising shared by the text painters of UGradientObject: line
// layout, the white-on-black coverage bitmap and the outline accumulation.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "render/UGradientObject.h"

namespace gradient_object {

// A text ready to draw: its lines (CR LF and CR read as LF, a final LF adds
// no line), the font at its pixel height and the alignment.
struct TTextBlock {
  QStringList Lines;
  QFont Font;
  int Hpx = 0;
  int Align = 0;
};

// False when nothing is to be drawn: blank text (line breaks and code units
// up to U+0020 only), a size, board width or destination width <= 0, or a
// pixel height beyond kMaxTextPixelHeight.
bool PrepareText(const QString& AText, const QString& AFontName, double AFontSizePt, bool ABold, bool AItalic,
                 int AAlign, double AUnitWidthCm, int ADestWidthPx, TTextBlock& ABlock);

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
