/*
 * Gives the decimal and date separators, each read from the system locale on first use and then
 * cached; the decimal one yields to an override while one is set.
 */
#include "platform/LocaleFormat.h"

#include <QLocale>
#include <atomic>


namespace {
// Zero means no override is set.
std::atomic<char16_t> g_override{0};
}

QChar DecimalSeparator() {
  const char16_t o = g_override.load();
  if (o != 0) return QChar(o);
  static const QChar system = [] {
    const QString d = QLocale::system().decimalPoint();
    // A locale decimal point longer than one character falls back to '.'.
    return d.size() == 1 ? d[0] : QChar(u'.');
  }();
  return system;
}

void SetDecimalSeparator(QChar sep) { g_override.store(sep.unicode()); }


QChar DateSeparator() {
  static const QChar system = [] {
    for (const QChar c : QLocale::system().dateFormat(QLocale::ShortFormat))
      if (c == u'/' || c == u'.' || c == u'-') return c;
    return QChar(u'/');
  }();
  return system;
}
