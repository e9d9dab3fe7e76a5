/*
 * Converts a spread object to and from one "KEY=value|KEY=value" line, and escapes multi-line
 * texts for the project file. ToLine and FromLine both walk SpreadObjectLineFields, so that table
 * fixes the keys, their order, the defaults, the limits and which texts are hex-encoded. FromLine
 * parses through TLineItems, which folds keys to upper case and keeps the first duplicate. EscNL
 * and UnescapeLineBreaks are a pair: one escapes the backslash, line breaks and code units no text
 * file holds, and the other restores them.
 */
#include "model/UObjectLineCodec.h"

#include <QHash>
#include <algorithm>
#include <utility>

#include "model/UAlbumProject.h"
#include "model/URecordFields.h"
#include "platform/NumberText.h"
#include "platform/PascalText.h"


QString SpreadTextHexEnc(const QString& text) {
  // For example, "é" is UTF-8 C3 A9, which gives "C3A9".
  return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

namespace {

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

}  // namespace

QString SpreadTextHexDec(const QString& hex) {
  QByteArray bytes;
  bytes.reserve(hex.size() / 2);
  // The bound i + 1 < size drops a trailing odd digit.
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    // A bad pair becomes one space. For example, "4G41" gives " A".
    bytes.append(hi < 0 || lo < 0 ? ' ' : char(hi * 16 + lo));
  }
  return QString::fromUtf8(bytes);
}

namespace {

// A character a text file cannot hold: NUL, or half of a surrogate pair
// without its other half (no UTF-8 form).
bool NeedsCodeEscape(const QString& text, qsizetype i) {
  const QChar c = text[i];
  if (c.unicode() == 0) return true;
  // A high surrogate needs a low one right after it. A high surrogate at the very end is always
  // escaped.
  if (c.isHighSurrogate()) return i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
  if (c.isLowSurrogate()) return i == 0 || !text[i - 1].isHighSurrogate();
  return false;
}

// "\uXXXX" at `at` (four hexadecimal digits): the code unit, or -1.
int CodeEscapeAt(const QString& text, qsizetype at) {
  if (at + 6 > text.size() || text[at + 1] != u'u') return -1;
  int code = 0;
  for (qsizetype i = at + 2; i < at + 6; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return -1;
    code = code * 16 + digit;
  }
  return code;
}

}  // namespace

QString EscNL(const QString& text) {
  QString r;
  r.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\') {
      // The backslash is doubled, so a literal "\n" in the text becomes "\\n" and is not read back
      // as a line break.
      r += QStringLiteral("\\\\");
    } else if (c == u'\r' || c == u'\n') {
      // CRLF collapses into one escape, so unescaping gives back a single line break in place of
      // the pair.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      r += QStringLiteral("\\n");
    } else if (NeedsCodeEscape(text, i)) {
      r += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
    } else {
      r += c;
    }
  }
  return r;
}

QString UnescapeLineBreaks(const QString& text, const QString& lineBreak) {
  // The text between escapes is copied whole; a text without one is returned as it is.
  qsizetype escape = text.indexOf(u'\\');
  // With no backslash at all, the input string itself is returned.
  if (escape < 0) return text;
  QString r;
  r.reserve(text.size());
  qsizetype from = 0;
  // A backslash ending the text stays as it is.
  for (; escape >= 0 && escape + 1 < text.size(); escape = text.indexOf(u'\\', from)) {
    r += QStringView(text).sliced(from, escape - from);
    const QChar next = text[escape + 1];
    from = escape + 2;
    if (next == u'n') {
      r += lineBreak;
    } else if (const int code = CodeEscapeAt(text, escape); code >= 0) {
      r += QChar(char16_t(code));
      from = escape + 6;
    } else {
      // For example, "\\" gives "\" and "\x" gives "x".
      r += next;
    }
  }
  // This appends whatever follows the last escape, including a trailing lone backslash.
  r += QStringView(text).sliced(from);
  return r;
}

QString UnescNL(const QString& text) { return UnescapeLineBreaks(text, QStringLiteral("\n")); }

namespace {

// The items of one line by key (A-Z folded); the first item of a key wins.
class TLineItems {
 public:
  explicit TLineItems(const QString& line) {
    for (const QString& item : line.split(u'|')) {
      const qsizetype eq = item.indexOf(u'=');
      // Items without "=" or with an empty key (eq <= 0) are skipped.
      if (eq <= 0) continue;
      // Stored keys are upper-cased while Find looks keys up as given. So a field's LineKey only
      // matches when it is written in upper case.
      const QString key = UpperCase(item.left(eq));
      if (!FItems.contains(key)) FItems.insert(key, item.mid(eq + 1));
    }
  }

  int GI(const char* key, int def) const {
    const QString* v = Find(key);
    return v ? StrToIntDef(*v, def) : def;
  }
  double GF(const char* key, double def) const {
    const QString* v = Find(key);
    double out = def;
    // The decimal separator is always '.', which matches FloatToStrDot in ToLine whatever the
    // locale.
    return v && TryStrToFloatSep(*v, u'.', out) ? out : def;
  }
  QString GStr(const char* key, const QString& def) const {
    const QString* v = Find(key);
    return v ? *v : def;
  }
  QString GHex(const char* key, const QString& def) const {
    const QString* v = Find(key);
    return v ? SpreadTextHexDec(*v) : def;
  }

 private:
  const QString* Find(const char* key) const {
    const auto it = FItems.constFind(QString::fromLatin1(key));
    return it == FItems.cend() ? nullptr : &*it;
  }
  QHash<QString, QString> FItems;
};

}  // namespace

QString TSpreadObject::ToLine() const {
  QString line;
  line.reserve(512 + MaskPng.size());
  for (const TRecordField<TSpreadObject>& f : SpreadObjectLineFields()) {
    // The separator goes before every field except the first, so the line never starts or ends
    // with "|".
    if (!line.isEmpty()) line += u'|';
    line += QLatin1String(f.LineKey);
    line += u'=';
    switch (f.Kind) {
      case fkNumber: line += FloatToStrDot(f.GetNumber(*this)); break;
      case fkInteger: line += QString::number(f.GetInteger(*this)); break;
      // Booleans are written as 1 or 0.
      case fkBool: line += f.GetInteger(*this) ? u'1' : u'0'; break;
      case fkText: line += f.HexInLine ? SpreadTextHexEnc(f.GetText(*this)) : f.GetText(*this); break;
    }
  }
  return line;
}

void TSpreadObject::FromLine(const QString& line) {
  const TLineItems it(line);
  for (const TRecordField<TSpreadObject>& f : SpreadObjectLineFields()) {
    switch (f.Kind) {
      // A key missing from the line takes the field's default. Numbers go through Limited before
      // they are stored.
      case fkNumber: f.SetNumber(*this, f.Limited(it.GF(f.LineKey, f.Default.Number))); break;
      case fkInteger: f.SetInteger(*this, f.Limited(it.GI(f.LineKey, int(f.Default.Number)))); break;
      // Any nonzero integer reads as true.
      case fkBool: f.SetInteger(*this, it.GI(f.LineKey, int(f.Default.Number)) != 0); break;
      case fkText:
        f.SetText(*this, f.HexInLine ? it.GHex(f.LineKey, f.Default.Text) : it.GStr(f.LineKey, f.Default.Text));
        break;
    }
  }
}
