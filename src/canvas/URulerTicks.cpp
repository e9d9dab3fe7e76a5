// Ruler ticks in whole centimetres.
#include "canvas/URulerTicks.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "platform/Rounding.h"

namespace {

// Places one tick per whole centimetre at AStart + round(i * ASpan / ACm). For example, a span of
// 300 px over 30 cm gives 31 ticks, 10 px apart, from AStart to AStart + 300.
std::vector<TRulerTick> Ticks(int AStart, int ASpan, double ACm, bool ALabelZero) {
  std::vector<TRulerTick> ticks;
  // The negated comparison also refuses NaN. The upper bound keeps the tick count at no more than
  // 100001.
  if (!(ACm > 0) || !std::isfinite(ACm) || ACm > 100000) return ticks;
  const double scale = ASpan / ACm;
  const int last = int(std::trunc(ACm));
  for (int i = 0; i <= last; ++i) {
    // Every fifth centimetre is long and numbered. ALabelZero decides whether the 0 gets a number.
    const bool major = i % 5 == 0;
    ticks.push_back({AStart + RoundToInt(i * scale), major ? 8 : 4, major && (ALabelZero || i > 0) ? i : -1});
  }
  return ticks;
}

// An axis-aligned line from (X0, Y0) that stops one pixel before (X1, Y1).
void LineTo(QPainter &p, int X0, int Y0, int X1, int Y1) {
  // Each of dx and dy is -1, 0 or 1. For example, (10, 5) to (10, 0) gives dy = -1, so the line is
  // drawn to (10, 1).
  const int dx = (X1 > X0) - (X1 < X0), dy = (Y1 > Y0) - (Y1 < Y0);
  if (dx == 0 && dy == 0) return;
  p.drawLine(X0, Y0, X1 - dx, Y1 - dy);
}

}  // namespace

TRulerTicks RulerTicks(const TCanvasRect &APage, double AWidthCm, double AHeightCm) {
  return {Ticks(APage.Left, APage.Width(), AWidthCm, true), Ticks(APage.Top, APage.Height(), AHeightCm, false)};
}

void DrawCmRulers(QPainter &ACanvas, const TCanvasRect &APage, double AWidthCm, double AHeightCm) {
  const TRulerTicks ticks = RulerTicks(APage, AWidthCm, AHeightCm);
  const QPen line(ToQColor(RulerLineColor), 1), text(ToQColor(RulerTextColor), 1);
  ACanvas.setPen(line);
  ACanvas.setBrush(Qt::NoBrush);
  QFont font(QStringLiteral("Segoe UI"));
  font.setPointSize(7);
  ACanvas.setFont(font);
  const QFontMetrics metrics(font);
  const auto write = [&](int ALeft, int ATop, int ANumber) {
    ACanvas.setPen(text);
    ACanvas.drawText(QPoint(ALeft, ATop + metrics.ascent()), QString::number(ANumber));
    ACanvas.setPen(line);
  };
  // Top ticks rise upward from this baseline by their length.
  const int base = APage.Top - 9;
  LineTo(ACanvas, APage.Left, base, APage.Right, base);
  for (const TRulerTick &t : ticks.Top) {
    LineTo(ACanvas, t.Pos, base, t.Pos, base - t.Length);
    // Centres the number on its tick, using the number's advance width.
    if (t.Label >= 0) write(t.Pos - metrics.horizontalAdvance(QString::number(t.Label)) / 2, APage.Top - 31, t.Label);
  }
  const int side = APage.Left - 9;
  LineTo(ACanvas, side, APage.Top, side, APage.Bottom);
  for (const TRulerTick &t : ticks.Left) {
    LineTo(ACanvas, side, t.Pos, side - t.Length, t.Pos);
    // The numbers of the left ruler all start at the same x, with their top 7 px above the tick.
    if (t.Label >= 0) write(APage.Left - 35, t.Pos - 7, t.Label);
  }
  // Restores a solid brush in the brush's current colour, because NoBrush was set for the lines.
  ACanvas.setBrush(QBrush(ACanvas.brush().color(), Qt::SolidPattern));
}
