/*
 * Builds the byte pieces of the hand-written JSON lines: escaped strings, quoted strings and
 * numbers.
 */
#include "layout/UEditorialProfileJson.h"

#include <cmath>

namespace EditorialProfile {

QByteArray JEsc(const QString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  out.reserve(utf8.size() + 8);
  for (char ch : utf8) {
    // The cast keeps UTF-8 bytes from 128 up non-negative where char is signed, so they pass
    // through unchanged instead of being taken as control bytes.
    const auto b = static_cast<unsigned char>(ch);
    switch (b) {
      case 8: out += "\\b"; break;
      case 9: out += "\\t"; break;
      case 10: out += "\\n"; break;
      case 13: out += "\\r"; break;
      case 34: out += "\\\""; break;
      case 92: out += "\\\\"; break;
      default:
        if (b < 32) {
          out += "\\u00";
          out += kHex[b >> 4];
          out += kHex[b & 15];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

QByteArray JStr(const QString& text) { return '"' + JEsc(text) + '"'; }

QByteArray JNum(double v, int significantDigits) {
  // JSON has no NaN or infinity literal, so those become 0.
  if (!std::isfinite(v)) return "0";
  return QString::asprintf("%.*g", significantDigits, v).toLatin1();
}

QByteArray JInt(qint64 v) { return QByteArray::number(v); }

}  // namespace EditorialProfile
