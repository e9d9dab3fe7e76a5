#pragma once
// Text lines drawn only as far as they can show. A painter's device shows a
// window of its logical plane: a line outside it draws nothing, and the glyphs
// of a long line beyond its right edge draw nothing either, yet drawing or
// measuring a line shapes every glyph of it. The part of a line that can show
// is drawn instead, which paints the same pixels.

#include <QFont>
#include <QFontMetricsF>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

// The lines a painter draws in its current font with QPainter::drawText at a
// point, each as far as it can reach the painter's device. Only a raster
// device is windowed; on any other every line is drawn whole.
class TVisibleText {
 public:
  // AReach: how far the caller may still shift a line after laying it (the
  // offsets at which an outline repeats it).
  explicit TVisibleText(const QPainter& APainter, int AReach = 0);

  // Whether ALine with its baseline at ABaseline can show at all (asked before
  // a line is measured).
  bool RowShows(const QString& ALine, int ABaseline) const;

  // Makes ready what of ALine drawn with the start of its baseline at APos
  // can show; false when none of its glyphs can reach the device. What is made
  // ready is the whole line or, for a line whose advance is not measured
  // (AAdvance < 0: a left-aligned one), a prefix ending with a space beyond
  // which no glyph can reach the device, shaped once. Only simple
  // left-to-right text (code units below U+0590 but combining marks, common
  // punctuation and currency signs) is left out or cut, and cut only at a
  // size the painter draws from its glyph cache.
  bool Lay(const QString& ALine, QPoint APos, int AAdvance = -1);

  // Draws what Lay made ready with the start of its baseline at APos (there
  // or shifted by up to AReach), with the pixels QPainter::drawText of the
  // whole line paints.
  void Draw(QPainter& APainter, QPoint APos) const;

  // The number of code units Lay made ready (the whole line's unless cut).
  qsizetype LaidLength() const;

 private:
  // Whether a line's cell with its baseline at ABaseline meets FWindow.
  bool InWindowRow(int ABaseline) const;
  // The advance of a simple code unit alone, kept once asked.
  double UnitAdvance(char16_t AUnit) const;
  void LayLeftPart(const QString& ALine, double ANeed);

  bool FWindowed = false;  // FWindow is known
  bool FCuts = false;      // long left-aligned lines may be cut
  QRectF FWindow;          // what can show, widened by the margin
  QFont FFont;
  const QPaintDevice* FDevice = nullptr;
  QFontMetricsF FMetrics;
  mutable std::vector<double> FUnitAdvances;
  QString FLine;                       // drawn whole, unless
  std::unique_ptr<QTextLayout> FPart;  // the part laid out
};
