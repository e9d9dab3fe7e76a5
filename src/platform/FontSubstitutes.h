#pragma once
// The interface face "Segoe UI" is missing on Linux, where the font database
// would fall back to the wide DejaVu Sans and cut captions sized for it.

// Registers, in this order, "Liberation Sans", "Noto Sans" and "DejaVu Sans"
// as the substitutes of "Segoe UI" (the first installed one is
// used). Replaces any earlier substitutes of that family, so calling it again
// changes nothing.
void InstallFontSubstitutes();
