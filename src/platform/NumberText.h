#pragma once
// Text forms of numbers, integers and booleans.
//
// Two families:
//  - INI text (project file, libraries, settings): FloatToStr / StrToFloatDef use
//    the user's decimal separator (DecimalSeparator()), 15 significant digits.
//      FloatToStr(0.1 + 0.2)  -> "0,3"      (separator ",")
//      FloatToStr(9.9e-6)     -> "9,9E-6"
//      FloatToStr(1e20)       -> "1E20"
//    Reading accepts the text written on a machine with the other decimal mark
//    ("." vs ","), so files moved between locales keep their values.
//  - Full-stop text (one-line object text, keys, JSON-like texts): FloatToStrDot
//    writes the shortest form that reads back to the same double; TryStrToFloatSep
//    with u'.' reads it strictly.
//
// Non-finite values never parse ("Inf", "NaN"); what does not parse takes the
// caller's default.

#include <QChar>
#include <QString>


// 15 significant digits; fixed notation for decimal exponents -5..14, else
// mantissa "E" exponent ("1,5E-7", "1E15"); no trailing zeros; -0 writes "0".
// Non-finite values write "NAN", "INF" or "-INF" (which read back as defaults).
QString FloatToStr(double v);
QString FloatToStr(double v, QChar decimalSeparator);

// Strict parse with one decimal mark: trimmed (code units <= U+0020), optional
// sign, digits with an optional fraction, optional exponent ("e"/"E", optional
// sign, digits); the whole text consumed; no group separators; finite only.
bool TryStrToFloatSep(QStringView s, QChar decimalSeparator, double& out);
inline bool TryStrToFloatSep(const QString& s, QChar decimalSeparator, double& out) {
  return TryStrToFloatSep(QStringView(s), decimalSeparator, out);
}

// INI reading: the user's separator first, then the other mark ("." <-> ",").
bool TryStrToFloat(QStringView s, double& out);
inline bool TryStrToFloat(const QString& s, double& out) { return TryStrToFloat(QStringView(s), out); }
double StrToFloatDef(QStringView s, double def);
inline double StrToFloatDef(const QString& s, double def) { return StrToFloatDef(QStringView(s), def); }

// Shortest text that reads back to the same double, always with a full stop
// ("0.1", "1e+20", "-2.5e-07").
QString FloatToStrDot(double v);

// Decimal 32-bit integers: trimmed, optional sign; out of range or not an
// integer -> false / the default.
bool TryStrToInt(QStringView s, int& out);
inline bool TryStrToInt(const QString& s, int& out) { return TryStrToInt(QStringView(s), out); }
int StrToIntDef(QStringView s, int def);
inline int StrToIntDef(const QString& s, int def) { return StrToIntDef(QStringView(s), def); }

// Booleans: written "1" / "0"; a non-empty text reads true exactly when its
// first character is "1"; an empty text gives the default.
inline QString BoolToStr(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
bool StrToBoolDef(QStringView s, bool def);
inline bool StrToBoolDef(const QString& s, bool def) { return StrToBoolDef(QStringView(s), def); }
