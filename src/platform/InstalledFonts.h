#pragma once
// Whether a font family is installed, for checks that must not fall back to
// a substitute silently.

#include <QString>

// True when AName is one of the font families the font database knows
// (compared with A-Z folded); false for an empty name.
bool FontInstalled(const QString& AName);
