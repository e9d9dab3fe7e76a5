#include "platform/FixedText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

QString VYXFormatFixed(double V, int ADecimals, QChar ASep) {
  const int dec = std::max(ADecimals, 0);
  QString digits;  // significant digits, the point after the first `point` of them
  int point = 1;
  if (V != 0 && std::isfinite(V)) {
    const QString e = QString::number(std::fabs(V), 'e', 14);  // d.dddddddddddddde+XX
    digits = e.left(1) + e.mid(2, 14);
    point = e.mid(17).toInt() + 1;
  }
  // Keep the digits up to the wanted decimal; round the rest half away from zero.
  const int keep = point + dec;
  if (keep < 0 || digits.isEmpty()) {
    digits.clear();
  } else if (keep < digits.size()) {
    const bool up = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    if (up) {
      int i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
          digits[i] = QLatin1Char('0');
        } else {
          digits[i] = QChar(digits[i].unicode() + 1);
          break;
        }
      }
      if (i < 0) {
        digits.prepend(QLatin1Char('1'));
        ++point;
      }
    }
  }
  // Lay the digits out around the point.
  QString intPart, frac;
  for (int pos = std::min(point, 0); pos < point + dec; ++pos) {
    const int i = pos;  // index into digits for the digit at this place
    const QChar d = (i >= 0 && i < digits.size()) ? digits[i] : QLatin1Char('0');
    (pos < point ? intPart : frac) += d;
  }
  while (intPart.size() > 1 && intPart[0] == QLatin1Char('0')) intPart.remove(0, 1);
  if (intPart.isEmpty()) intPart = QStringLiteral("0");
  QString out = intPart;
  if (dec > 0) out += ASep + frac;
  const bool allZero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
  if (V < 0 && !allZero) out.prepend(QLatin1Char('-'));
  return out;
}

QString VYXFormatOneDecimal(double V, QChar ASep) {
  QString s = VYXFormatFixed(V, 1, ASep);
  if (s.endsWith(QString(ASep) + u'0')) s.chop(2);
  return s;
}
