/*
 * Converts between doubles, ints, booleans and text. The parsers check the grammar on UTF-16 text
 * and copy it as ASCII into a per-thread scratch string that std::from_chars reads. FloatToStr
 * builds the INI form from the 15-digit scientific output of std::to_chars.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/LocaleFormat.h"
#include "platform/PascalText.h"


namespace {

// Checks the number grammar on ASCII text and writes it to `out` with the
// decimal mark replaced by '.', ready for from_chars. False when the text is
// not a number.
bool NormalizeNumber(QStringView text, QChar sep, std::string& out) {
  const QStringView s = Trim(text);
  out.clear();
  qsizetype i = 0;
  const qsizetype n = s.size();
  if (i < n && (s[i] == u'+' || s[i] == u'-')) {
    // A '+' sign is dropped because from_chars accepts only '-'.
    if (s[i] == u'-') out.push_back('-');
    ++i;
  }
  // Integer and fraction digits count together, so "5." and ".5" (with '.' as the mark) both pass,
  // while a lone sign or mark does not.
  int digits = 0;
  while (i < n && s[i] >= u'0' && s[i] <= u'9') { out.push_back(char(s[i].unicode())); ++i; ++digits; }
  if (i < n && s[i] == sep) {
    out.push_back('.');
    ++i;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') { out.push_back(char(s[i].unicode())); ++i; ++digits; }
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    out.push_back('e');
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
      if (s[i] == u'-') out.push_back('-');
      ++i;
    }
    int expDigits = 0;
    while (i < n && s[i] >= u'0' && s[i] <= u'9') { out.push_back(char(s[i].unicode())); ++i; ++expDigits; }
    // An 'e' must be followed by digits: "1e" and "1e+" fail.
    if (expDigits == 0) return false;
  }
  // Anything left over, such as a second mark or a group separator, means the text is no number.
  return i == n;
}

// A text buffer kept per thread, so reading a number allocates nothing; one
// grown past 1 KiB by an absurd value is given back after use.
class TNumberScratch {
 public:
  TNumberScratch() : FText(Buffer()) {}
  ~TNumberScratch() {
    if (FText.capacity() > 1024) std::string().swap(FText);
  }
  TNumberScratch(const TNumberScratch&) = delete;
  TNumberScratch& operator=(const TNumberScratch&) = delete;
  std::string& Text() { return FText; }

 private:
  static std::string& Buffer() {
    thread_local std::string buffer;
    return buffer;
  }
  std::string& FText;
};

}  // namespace

QString FloatToStr(double v) { return FloatToStr(v, DecimalSeparator()); }

QString FloatToStr(double v, QChar sep) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  if (v == 0) return QStringLiteral("0");

  // "d.dddddddddddddde±x": 15 significant digits, exponent after rounding.
  char buf[64];
  // Precision 14 after the point gives 15 significant digits with rounding already done. For
  // example, 1234.5 yields "1.23450000000000e+03", which becomes digits "12345" after trimming and
  // exponent 3.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  const std::string sci(buf, r.ptr);
  const size_t ePos = sci.find('e');
  const bool negative = sci[0] == '-';
  std::string digits;
  for (size_t k = negative ? 1 : 0; k < ePos; ++k)
    if (sci[k] != '.') digits.push_back(sci[k]);
  const int exponent = std::atoi(sci.c_str() + ePos + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  QString out;
  if (negative) out += u'-';
  // For a negative exponent, fixed notation writes "0", the mark and -exponent-1 zeros before the
  // digits, e.g. 1.5e-3 gives "0,0015".
  if (exponent >= -5 && exponent <= 14) {
    if (exponent < 0) {
      out += u'0';
      out += sep;
      out += QString(-exponent - 1, u'0');
      out += QString::fromLatin1(digits);
    } else {
      // The digits fill the integer part: 1234.5 has intLen 4 and gives "1234,5". Too few digits
      // are padded with zeros, so 1.5e10 gives "15000000000".
      const size_t intLen = size_t(exponent) + 1;
      if (digits.size() <= intLen) {
        out += QString::fromLatin1(digits);
        out += QString(qsizetype(intLen - digits.size()), u'0');
      } else {
        out += QString::fromLatin1(digits.substr(0, intLen));
        out += sep;
        out += QString::fromLatin1(digits.substr(intLen));
      }
    }
  } else {
    // Rounding can carry into a new exponent: 999999999999999.9 becomes mantissa 1 with exponent
    // 15, so it takes this form. The exponent is written without a plus sign.
    out += QChar(digits[0]);
    if (digits.size() > 1) {
      out += sep;
      out += QString::fromLatin1(digits.substr(1));
    }
    out += u'E';
    out += QString::number(exponent);
  }
  return out;
}

bool TryStrToFloatSep(QStringView s, QChar sep, double& out) {
  TNumberScratch scratch;
  std::string& text = scratch.Text();
  if (!NormalizeNumber(s, sep, text)) return false;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars reports out-of-range text such as "1e999" as an error, so it fails instead of
  // becoming infinite.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool TryStrToFloat(QStringView s, double& out) {
  const QChar sep = DecimalSeparator();
  if (TryStrToFloatSep(s, sep, out)) return true;
  // The fallback is ',' when the user's mark is '.', and '.' otherwise. For example, with ',' as
  // the mark, "2.5" fails the first pass and reads 2.5 on the second.
  const QChar other = sep == u'.' ? QChar(u',') : QChar(u'.');
  return TryStrToFloatSep(s, other, out);
}

double StrToFloatDef(QStringView s, double def) {
  double v = 0;
  return TryStrToFloat(s, v) ? v : def;
}

QString FloatToStrDot(double v) {
  char buf[64];
  // to_chars with no format gives the shortest form that reads back exactly. Non-finite values
  // come out as its "inf"/"nan" spellings, which the parsers here refuse.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return QString::fromLatin1(buf, r.ptr - buf);
}

bool TryStrToInt(QStringView text, int& out) {
  const QStringView s = Trim(text);
  TNumberScratch scratch;
  std::string& ascii = scratch.Text();
  ascii.clear();
  qsizetype i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') ascii.push_back('-');
    ++i;
  }
  // Empty text or a lone sign is no integer.
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return false;
    ascii.push_back(char(s[i].unicode()));
  }
  int v = 0;
  const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  // from_chars rejects values outside int, e.g. "2147483648". "-2147483648" passes because the
  // minus is kept in the text.
  if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size()) return false;
  out = v;
  return true;
}

int StrToIntDef(QStringView s, int def) {
  int v = 0;
  return TryStrToInt(s, v) ? v : def;
}

bool StrToBoolDef(QStringView s, bool def) {
  if (s.isEmpty()) return def;
  // The text is not trimmed, so " 1" reads false.
  return s[0] == u'1';
}
