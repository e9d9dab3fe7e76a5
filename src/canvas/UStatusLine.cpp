#include "canvas/UStatusLine.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr auto Unicode = QRegularExpression::UseUnicodePropertiesOption;

QRegularExpression Pattern(const char* APattern) { return QRegularExpression(QString::fromUtf8(APattern), Unicode); }

// AText with what APattern matches replaced by AAfter (backreferences as \1).
QString Rewrite(QString AText, const QRegularExpression& APattern, const QString& AAfter) {
  return AText.replace(APattern, AAfter);
}

// "40 arquivo(s)" → "40 arquivos", "1 arquivo(s)" → "1 arquivo",
// "12 item(ns)" → "12 itens".
QString SettlePlurals(const QString& AText) {
  static const QRegularExpression marked(QStringLiteral("(\\d+) (\\w+)\\((s|ns)\\)"), Unicode);
  QString out;
  qsizetype from = 0;
  for (auto it = marked.globalMatch(AText); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += AText.mid(from, m.capturedStart() - from);
    QString word = m.captured(2);
    if (m.captured(1) != QStringLiteral("1")) {
      if (m.captured(3) == QStringLiteral("ns") && word.endsWith(u'm')) word.chop(1);
      word += m.captured(3);
    }
    out += m.captured(1) + u' ' + word;
    from = m.capturedEnd();
  }
  return out + AText.mid(from);
}

// Words of five capitals or more after the first word, in small letters.
QString UnstressCapitals(const QString& AText) {
  static const QRegularExpression stressed(QStringLiteral("(?<=\\s)\\p{Lu}{5,}\\b"), Unicode);
  QString out = AText;
  for (auto it = stressed.globalMatch(AText); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out.replace(m.capturedStart(), m.capturedLength(), m.captured().toLower());
  }
  return out;
}

}  // namespace

QString ShortStatusText(const QString& AWhole) {
  // Made once: making a pattern costs far more than matching it.
  static const QRegularExpression heading = Pattern("^PÁGINAS\\s+•\\s+"),
                                  folder = Pattern("^([^:]+: \\d+ \\S+) em .*$"), explanation = Pattern(" — .*$"),
                                  remark = Pattern("\\s+\\([^()]*\\)\\.?$"),
                                  count = Pattern("^(.*?\\b\\d+(?: de \\d+)? (?:fotos|lâminas|arquivos|itens))\\b.+$");
  QString s = AWhole.trimmed();
  // The heading glued in front: the rest begins with a capital.
  const QString headless = Rewrite(s, heading, QString());
  if (headless != s && !headless.isEmpty()) s = headless.left(1).toUpper() + headless.mid(1);
  // A folder after a count of files (before anything else: a folder's name
  // may hold any of the marks below).
  s = Rewrite(s, folder, QStringLiteral("\\1"));
  s = Rewrite(s, explanation, QString());
  s = Rewrite(s, remark, QString());
  s = SettlePlurals(s);
  s = Rewrite(s, count, QStringLiteral("\\1"));
  s = UnstressCapitals(s);
  if (s.endsWith(u'.') && !s.endsWith(QStringLiteral(".."))) s.chop(1);
  return s.isEmpty() ? AWhole : s;
}

TStatusLinePlace PlaceStatusLine(const QString& AText, const TStatusLineRoom& ARoom,
                                 const std::function<int(const QString&)>& AWidth) {
  const int whole = AWidth(AText);
  if (whole <= ARoom.Home.width()) return {slsHome, ARoom.Home, AText};
  const QString brief = ShortStatusText(AText);
  const int briefWidth = AWidth(brief);
  const int rightEdge = ARoom.StripWidth - StatusLineRightGap;
  const int beside = std::max(ARoom.CardsRight, ARoom.BoxLeft) + StatusLineCardGap;
  const int room = rightEdge - beside;
  const QRect besideCards(beside, ARoom.Home.top(), std::max(room, 0), ARoom.Home.height());
  if (whole <= room) return {slsBesideCards, besideCards, AText};
  if (briefWidth <= room) return {slsBesideCards, besideCards, brief};
  const int width = std::clamp(briefWidth, 0, std::max(0, rightEdge - (ARoom.BoxLeft + StatusLineCardGap)));
  const QMargins padding(StatusLineCardGap, 0, StatusLineRightGap, 0);
  return {slsOverCards,
          QRect(rightEdge - width - padding.left(), ARoom.Home.top(), width + padding.left() + padding.right(),
                ARoom.Home.height()),
          brief, padding};
}
