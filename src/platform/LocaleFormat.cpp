#include "platform/LocaleFormat.h"

#include <QLocale>
#include <atomic>


namespace {
std::atomic<char16_t> g_override{0};
}

QChar DecimalSeparator() {
  const char16_t o = g_override.load();
  if (o != 0) return QChar(o);
  static const QChar system = [] {
    const QString d = QLocale::system().decimalPoint();
    return d.size() == 1 ? d[0] : QChar(u'.');
  }();
  return system;
}

void SetDecimalSeparator(QChar sep) { g_override.store(sep.unicode()); }

