#pragma once
// Text helpers of the spread-object one-line form (TSpreadObject::ToLine and
// FromLine, defined in UObjectLineCodec.cpp) and of multi-line texts in the
// project file.

#include <QString>


// Every byte of the UTF-8 text as two upper-case hexadecimal digits ("Ab" ->
// "4162"), so the value never holds "|", "=" or a line break.
QString SpreadTextHexEnc(const QString& text);
// Pairs of hexadecimal digits back to UTF-8 text; a pair that is not hexadecimal
// becomes a space, a single character left over at the end is ignored.
QString SpreadTextHexDec(const QString& hex);

// One-line escape: "\" -> "\\", then CRLF, LF and CR each -> "\n"; a
// character no text file holds (NUL, a lone surrogate) -> "\u" and its four
// upper-case hexadecimal digits.
QString EscNL(const QString& text);
// Reverses EscNL with "\n" -> LF and "\u" + four hexadecimal digits -> that
// code unit; "\" + any other character gives that character; a "\" at the very
// end stays.
QString UnescNL(const QString& text);
// As UnescNL, with "\n" turned into the given line break.
QString UnescapeLineBreaks(const QString& text, const QString& lineBreak);
