#pragma once
// Whether a font family is installed, for checks that must not fall back to
// a substitute silently; the font a new text starts with; and the family a
// text whose font is missing is drawn with.

#include <QString>

// True when AName is one of the font families the font database knows
// (compared with A-Z folded); false for an empty name.
bool FontInstalled(const QString& AName);

// The font a new text object starts with: the first installed of "Segoe UI",
// "Arial", "Tahoma", "Verdana", "DejaVu Sans" and "Liberation Sans"; without
// any of them, the first family the font database knows.
QString PreferredTextFont();

// The family a text in the font AName is drawn with: AName itself when it is
// installed; otherwise the one substitute the font database matches to it
// (its registered substitutes first). Settled at the first call for that
// name, so that every later drawing, on screen and in print and in any
// thread, uses the same family. The stored name is never changed.
QString DrawnFontFamily(const QString& AName);
