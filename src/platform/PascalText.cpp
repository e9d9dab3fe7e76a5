/*
 * Implements the trimming, A-Z-only case folding, comparison and UTF-8 size helpers. The two
 * folding helpers serve LowerCase, UpperCase and CompareText alike, and the QString Trim does its
 * scanning through the QStringView one.
 */
#include "platform/PascalText.h"


namespace {

bool IsTrimmed(QChar c) { return c.unicode() <= 0x20; }

char16_t FoldUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
char16_t FoldLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

}  // namespace

QStringView Trim(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsTrimmed(s[b])) ++b;
  while (e > b && IsTrimmed(s[e - 1])) --e;
  return s.mid(b, e - b);
}

QString Trim(const QString& s) {
  const QStringView t = Trim(QStringView(s));
  // Hands back s itself when nothing was trimmed, so an untrimmed string is not rebuilt from the
  // view.
  return t.size() == s.size() ? s : t.toString();
}

qsizetype Utf8Size(QStringView s) {
  qsizetype size = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    // A valid surrogate pair counts 4 bytes and skips its low half. A lone surrogate counts 1,
    // matching the single "?" toUtf8 writes. Every other code unit counts 1, 2 or 3 by its range.
    if (c < 0x80)
      size += 1;
    else if (c < 0x800)
      size += 2;
    else if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
      size += 4, ++i;
    else
      size += QChar::isSurrogate(c) ? 1 : 3;
  }
  return size;
}

QString TrimLeft(const QString& s) {
  qsizetype b = 0;
  while (b < s.size() && IsTrimmed(s[b])) ++b;
  return s.mid(b);
}

QString TrimRight(const QString& s) {
  qsizetype e = s.size();
  while (e > 0 && IsTrimmed(s[e - 1])) --e;
  return s.left(e);
}

QString LowerCase(const QString& s) {
  QString r = s;
  for (QChar& c : r) c = QChar(FoldLower(c.unicode()));
  return r;
}

QString UpperCase(const QString& s) {
  QString r = s;
  for (QChar& c : r) c = QChar(FoldUpper(c.unicode()));
  return r;
}

int CompareText(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const int ca = FoldUpper(a[i].unicode());
    const int cb = FoldUpper(b[i].unicode());
    // The sign gives the order and the size is the gap between folded code units: "a" against "C"
    // gives 'A' - 'C' = -2.
    if (ca != cb) return ca - cb;
  }
  // With an equal prefix the shorter string comes first. For "ab" against "abc" this gives 0 - 1 =
  // -1, reduced to a plain sign.
  return int(a.size() - b.size() > 0) - int(a.size() - b.size() < 0);
}

bool SameText(QStringView a, QStringView b) {
  // The size test lets strings of different length skip the fold loop.
  return a.size() == b.size() && CompareText(a, b) == 0;
}


