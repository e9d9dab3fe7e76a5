#pragma once
// Text helpers with the exact semantics the album files and libraries rely on.

#include <QString>


// Removes code units <= U+0020 at both ends (U+00A0 and other spaces are kept).
QString Trim(const QString& s);
QStringView Trim(QStringView s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

// Case folding of A-Z only: "Ação" and "AÇÃO" stay different.
QString LowerCase(const QString& s);
QString UpperCase(const QString& s);

// Ordinal comparison after folding a-z to A-Z; <0, 0 or >0.
int CompareText(QStringView a, QStringView b);
bool SameText(QStringView a, QStringView b);
inline int CompareText(const QString& a, const QString& b) { return CompareText(QStringView(a), QStringView(b)); }
inline bool SameText(const QString& a, const QString& b) { return SameText(QStringView(a), QStringView(b)); }

// The size of s.toUtf8() without making it (a lone surrogate is written
// as one "?").
qsizetype Utf8Size(QStringView s);

