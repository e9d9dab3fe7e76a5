#include "model/UObjectLineCodec.h"

#include <QHash>
#include <algorithm>
#include <utility>

#include "model/UAlbumProject.h"
#include "platform/NumberText.h"
#include "platform/PascalText.h"


QString SpreadTextHexEnc(const QString& text) {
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
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    bytes.append(hi < 0 || lo < 0 ? ' ' : char(hi * 16 + lo));
  }
  return QString::fromUtf8(bytes);
}

QString EscNL(const QString& text) {
  QString r;
  r.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\') {
      r += QStringLiteral("\\\\");
    } else if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      r += QStringLiteral("\\n");
    } else {
      r += c;
    }
  }
  return r;
}

QString UnescapeLineBreaks(const QString& text, const QString& lineBreak) {
  QString r;
  r.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\\' || i + 1 == text.size()) {
      r += c;
      continue;
    }
    const QChar next = text[++i];
    if (next == u'n')
      r += lineBreak;
    else
      r += next;
  }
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
      if (eq <= 0) continue;
      const QString key = UpperCase(item.left(eq));
      if (!FItems.contains(key)) FItems.insert(key, item.mid(eq + 1));
    }
  }

  int GI(const char* key, int def) const {
    const QString* v = Find(key);
    return v ? StrToIntDef(*v, def) : def;
  }
  int GB(const char* key, int def) const { return std::clamp(GI(key, def), 0, 255); }
  double GF(const char* key, double def) const {
    const QString* v = Find(key);
    double out = def;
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
  const auto n = [](double v) { return FloatToStrDot(v); };
  const auto i = [](long long v) { return QString::number(v); };
  const auto b = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
  const std::pair<const char*, QString> items[] = {
      {"K", i(Kind)},         {"X", n(X)},
      {"Y", n(Y)},            {"W", n(W)},
      {"H", n(H)},            {"R", n(RotationDeg)},
      {"FH", b(FlipH)},       {"FV", b(FlipV)},
      {"Z", n(ZOrder)},       {"V", b(Visible)},
      {"C0", i(Color0)},      {"A0", i(Alpha0)},
      {"C1", i(Color1)},      {"A1", i(Alpha1)},
      {"GA", n(GradientAngleDeg)},
      {"FP", SpreadTextHexEnc(FilePath)},
      {"TX", SpreadTextHexEnc(Text)},
      {"FN", SpreadTextHexEnc(FontName)},
      {"FS", n(FontSizePt)},  {"FC", i(FontColor)},
      {"BO", b(Bold)},        {"IT", b(Italic)},
      {"AL", i(TextAlign)},   {"DN", SpreadTextHexEnc(DisplayName)},
      {"OP", i(Opacity)},     {"BL", i(BlendMode)},
      {"SE", b(ShadowEnabled)}, {"SC", i(ShadowColor)},
      {"SO", i(ShadowOpacity)}, {"SA", n(ShadowAngleDeg)},
      {"SD", n(ShadowDistancePx)}, {"SZ", n(ShadowSizePx)},
      {"SF", n(ShadowBlurPx)}, {"GE", b(GlowEnabled)},
      {"GC", i(GlowColor)},   {"GO", i(GlowOpacity)},
      {"GZ", n(GlowSizePx)},  {"GF", n(GlowBlurPx)},
      {"MK", MaskPng},
  };
  QString line;
  line.reserve(512 + MaskPng.size());
  for (const auto& [key, value] : items) {
    if (!line.isEmpty()) line += u'|';
    line += QLatin1String(key);
    line += u'=';
    line += value;
  }
  return line;
}

void TSpreadObject::FromLine(const QString& line) {
  const TLineItems it(line);
  Kind = TSpreadObjectKind(it.GI("K", 0) & 0xFF);
  X = it.GF("X", 0.1);
  Y = it.GF("Y", 0.1);
  W = it.GF("W", 0.5);
  H = it.GF("H", 0.5);
  RotationDeg = it.GF("R", 0);
  FlipH = it.GI("FH", 0) != 0;
  FlipV = it.GI("FV", 0) != 0;
  ZOrder = it.GF("Z", 0);
  Visible = it.GI("V", 1) != 0;
  Color0 = it.GI("C0", 0xFFFFFF);
  Alpha0 = std::uint8_t(it.GI("A0", 0) & 0xFF);
  Color1 = it.GI("C1", 0xFFFFFF);
  Alpha1 = std::uint8_t(it.GI("A1", 255) & 0xFF);
  GradientAngleDeg = it.GF("GA", 0);
  FilePath = it.GHex("FP", QString());
  Text = it.GHex("TX", QStringLiteral("Texto"));
  FontName = it.GHex("FN", QStringLiteral("Segoe UI"));
  FontSizePt = it.GF("FS", 24);
  FontColor = it.GI("FC", 0);
  Bold = it.GI("BO", 0) != 0;
  Italic = it.GI("IT", 0) != 0;
  TextAlign = it.GI("AL", 1);
  DisplayName = it.GHex("DN", QString());
  Opacity = std::uint8_t(it.GB("OP", 255));
  BlendMode = std::uint8_t(std::clamp(it.GI("BL", 0), 0, 4));
  ShadowEnabled = it.GI("SE", 0) != 0;
  ShadowColor = it.GI("SC", 0);
  ShadowOpacity = std::uint8_t(it.GB("SO", 140));
  ShadowAngleDeg = it.GF("SA", 135);
  ShadowDistancePx = it.GF("SD", 14);
  ShadowSizePx = it.GF("SZ", 0);
  ShadowBlurPx = it.GF("SF", 10);
  GlowEnabled = it.GI("GE", 0) != 0;
  GlowColor = it.GI("GC", 0xFFFFFF);
  GlowOpacity = std::uint8_t(it.GB("GO", 180));
  GlowSizePx = it.GF("GZ", 8);
  GlowBlurPx = it.GF("GF", 18);
  MaskPng = it.GStr("MK", QString());
}
