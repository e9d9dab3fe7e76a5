#pragma once
// Text encoding of the preference files' JSON lines, which the system composes
// itself: strings escaped byte by byte on their UTF-8 form, real numbers in
// the "%g" form with a full stop whatever the locale.

#include <QByteArray>
#include <QString>

namespace EditorialProfile {

// Backspace, tab, line feed, carriage return, double quote and backslash as
// their two-character escapes, other bytes below 32 as \u00XX (upper-case
// hex); every other byte, UTF-8 sequences included, unchanged.
QByteArray JEsc(const QString& text);
// The escaped text between double quotes.
QByteArray JStr(const QString& text);
// "%.<digits>g" with a full stop; NaN and infinities write 0.
QByteArray JNum(double v, int significantDigits = 6);
// Decimal integer.
QByteArray JInt(qint64 v);

}  // namespace EditorialProfile
