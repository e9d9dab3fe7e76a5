#pragma once
// Text lines drawn only as far as they can show. A painter's device shows a
// window of its logical plane: a line outside it draws nothing, and the glyphs
// of a long line beyond its right edge draw nothing either, yet drawing or
// measuring a line shapes every glyph of it. The part of a line that can show
// is drawn instead, which paints the same pixels.

#include <QFontMetricsF>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

// The lines a painter draws in its current font with QPainter::drawText at a
// point, each as far as it can reach the painter's device. Only a raster
// device is windowed; on any other every line is drawn whole.
class TVisibleText {
 public:
  // AReach: how far the caller may still shift a line after asking (the
  // offsets at which an outline repeats it).
  explicit TVisibleText(const QPainter& APainter, int AReach = 0);

  // Whether ALine with its baseline at ABaseline can show at all (asked before
  // a line is measured).
  bool RowShows(const QString& ALine, int ABaseline) const;

  // What of ALine drawn with the start of its baseline at APos can show:
  // empty when none of its glyphs can reach the device, else the whole line
  // or, for a line whose advance is not measured (AAdvance < 0: a left-aligned
  // one), a prefix ending with a space beyond which no glyph can reach the
  // device. Only simple left-to-right text (code units below U+0590 but
  // combining marks, common punctuation and currency signs) is left out or
  // cut, and cut only at a size the painter draws from its glyph cache.
  QString Part(const QString& ALine, QPoint APos, int AAdvance = -1) const;

 private:
  // Whether a line's cell with its baseline at ABaseline meets FWindow.
  bool InWindowRow(int ABaseline) const;
  // The advance of a simple code unit alone, kept once asked.
  double UnitAdvance(char16_t AUnit) const;
  QString LeftPart(const QString& ALine, double ANeed) const;

  bool FWindowed = false;  // FWindow is known
  bool FCuts = false;      // long left-aligned lines may be cut
  QRectF FWindow;          // what can show, widened by the margin
  double FMargin = 0;
  QFontMetricsF FMetrics;
  mutable std::vector<double> FUnitAdvances;
};
