// Why a part paints the same pixels as the whole line: QPainter::drawText lays
// the glyphs of a line one after the other from its start, each at the sum of
// the advances before it, and a glyph beyond the device (or the clip) draws
// nothing. Simple left-to-right text is shaped locally (kerning and ligatures
// join neighbours only), so the glyphs of a prefix land where the whole
// line's do; the prefix reaches past the device by a margin of several em, so
// that the glyphs left out (their left bearings, the kerning at the cut) stay
// beyond it. The glyphs of simple text stay within that margin of their line's
// cell too; other text (marks stacked without bound, reordered runs) is drawn
// whole. A prefix is shaped once, by a QTextLayout that measures it and then
// draws it: it lays the glyphs where QPainter::drawText does, through the same
// drawing of text items.
#include "render/UVisibleText.h"

#include <QFontInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

// Up to this pixel size at the device the raster engine draws glyphs from its
// glyph cache, each on its own; larger ones are filled as one outline.
constexpr double kCachedGlyphPx = 64;

// Code units of simple text: below U+0590 (left-to-right scripts and
// neutrals) and the punctuation and currency signs of U+2010..U+20BF; line
// and paragraph separators, direction marks and invisible operators are not
// among them. Their advances are kept in one table, range after range.
struct TUnitRange {
  char16_t First, End;
};
constexpr TUnitRange kSimpleRanges[] = {{0x0000, 0x0590}, {0x2010, 0x2028}, {0x2030, 0x205F}, {0x20A0, 0x20C0}};
constexpr int kSlots = [] {
  int n = 0;
  for (const TUnitRange& r : kSimpleRanges) n += r.End - r.First;
  return n;
}();

// The place of a simple code unit that is not a combining mark in the table,
// else -1.
int SimpleSlot(char16_t u) {
  if ((u >= 0x0300 && u < 0x0370) || (u >= 0x0483 && u < 0x048A)) return -1;
  int slot = 0;
  for (const TUnitRange& r : kSimpleRanges) {
    if (u >= r.First && u < r.End) return slot + (u - r.First);
    slot += r.End - r.First;
  }
  return -1;
}

// How far the glyphs of AFont can reach out of their cells: above the ascent,
// below the descent, left of their start or right of their origin (a slanted
// face made from an upright one leans them by up to half their height), from
// the bounding box of all its glyphs in its header; 0 when it has none.
double GlyphReach(const QFont& AFont) {
  const QRawFont raw = QRawFont::fromFont(AFont);
  const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
  if (head.size() < 54 || raw.unitsPerEm() <= 0) return 0;
  const double scale = raw.pixelSize() / raw.unitsPerEm();
  const auto at = [&](int AOffset) { return scale * qFromBigEndian<qint16>(head.constData() + AOffset); };
  const double xMin = at(36), yMin = at(38), xMax = at(40), yMax = at(42);
  const double lean = std::max(yMax, -yMin) / 2;
  return std::max({-xMin + lean, xMax + lean, yMax - raw.ascent(), -yMin - raw.descent(), 0.0});
}

bool SimpleText(const QString& ALine) {
  return std::all_of(ALine.cbegin(), ALine.cend(), [](QChar c) { return c.unicode() < 0x0300; }) ||
         std::all_of(ALine.cbegin(), ALine.cend(), [](QChar c) { return SimpleSlot(c.unicode()) >= 0; });
}

}  // namespace

TVisibleText::TVisibleText(const QPainter& APainter, int AReach)
    : FFont(APainter.font()), FDevice(APainter.device()), FMetrics(APainter.font()) {
  const QPaintEngine* engine = APainter.paintEngine();
  if (!APainter.isActive() || !engine || engine->type() != QPaintEngine::Raster || !FDevice) return;
  const QTransform toDevice = APainter.deviceTransform();
  if (toDevice.type() == QTransform::TxProject || !toDevice.isInvertible()) return;
  QRectF window = toDevice.inverted().mapRect(QRectF(0, 0, FDevice->width(), FDevice->height()));
  if (APainter.hasClipping()) window &= APainter.clipBoundingRect();
  // Overhangs, italics, marks and the kerning at a cut stay well within this,
  // widened for a font whose glyphs reach further.
  const double margin = std::max(3 * FMetrics.height(), GlyphReach(FFont)) + 6 + std::max(AReach, 0);
  FWindow = window.adjusted(-margin, -margin, margin, margin);
  FWindowed = true;
  const double scale = std::sqrt(std::fabs(toDevice.determinant()));
  FCuts = APainter.layoutDirection() != Qt::RightToLeft && APainter.backgroundMode() == Qt::TransparentMode &&
          !FFont.underline() && !FFont.overline() && !FFont.strikeOut() &&
          QFontInfo(FFont).pixelSize() * scale <= kCachedGlyphPx;
}

bool TVisibleText::RowShows(const QString& ALine, int ABaseline) const {
  return !FWindowed || !SimpleText(ALine) || InWindowRow(ABaseline);
}

bool TVisibleText::InWindowRow(int ABaseline) const {
  return ABaseline - FMetrics.ascent() <= FWindow.bottom() && ABaseline + FMetrics.descent() >= FWindow.top();
}

bool TVisibleText::Lay(const QString& ALine, QPoint APos, int AAdvance) {
  FLine = ALine;
  FPart.reset();
  if (!FWindowed || !SimpleText(ALine)) return true;
  if (!InWindowRow(APos.y()) || APos.x() > FWindow.right()) return false;
  if (AAdvance >= 0) return APos.x() + AAdvance >= FWindow.left();
  if (FCuts) LayLeftPart(ALine, FWindow.right() - APos.x());
  return true;
}

void TVisibleText::Draw(QPainter& APainter, QPoint APos) const {
  if (!FPart) {
    APainter.drawText(APos, FLine);
    return;
  }
  // Its baseline is its top plus its ascent (both multiples of 1/64 px).
  const QTextLine line = FPart->lineAt(0);
  line.draw(&APainter, QPointF(APos.x(), APos.y() - line.ascent()));
}

qsizetype TVisibleText::LaidLength() const { return FPart ? FPart->text().size() : FLine.size(); }

double TVisibleText::UnitAdvance(char16_t AUnit) const {
  if (FUnitAdvances.empty()) FUnitAdvances.assign(kSlots, -1);
  double& advance = FUnitAdvances[size_t(SimpleSlot(AUnit))];
  if (advance < 0) advance = FMetrics.horizontalAdvance(QChar(AUnit));
  return advance;
}

void TVisibleText::LayLeftPart(const QString& ALine, double ANeed) {
  // A cut is picked from the advances of the code units alone, then the
  // prefix is shaped and measured (its advance without its final space, which
  // only makes it shorter); one that falls short is lengthened by its
  // shortfall and shaped again.
  const qsizetype n = ALine.size();
  const double em = FMetrics.height();
  double sum = 0, target = ANeed * 1.02 + em / 2;
  qsizetype i = 0, from = 0;  // each cut lies after the last one
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  while (i < n) {
    while (i < n && sum < target) sum += UnitAdvance(ALine[i++].unicode());
    // The cut follows the space that reached the target, or the next one.
    if (i > from && ALine[i - 1] == u' ') sum -= UnitAdvance(ALine[--i].unicode());
    while (i < n && ALine[i] != u' ') sum += UnitAdvance(ALine[i++].unicode());
    if (i + 1 >= n) return;  // no space left to cut after: drawn whole
    auto part = std::make_unique<QTextLayout>(ALine.left(i + 1), FFont, FDevice);
    part->setTextOption(option);
    part->setCacheEnabled(true);  // the shaped glyphs kept for drawing
    part->beginLayout();
    const QTextLine line = part->createLine();
    part->endLayout();
    const double advance = line.naturalTextWidth();
    if (advance >= ANeed) {
      FPart = std::move(part);
      return;
    }
    target = sum + (ANeed - advance) * 1.1 + em;
    sum += UnitAdvance(ALine[i++].unicode());
    from = i;
  }
}
