/*
 * Splits the filter on '|' and pairs each description with the patterns that follow it.
 */
#include "platform/FileFilters.h"

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  // A last part with no partner is skipped; "Imagem (*.jpg;*.png)|*.jpg;*.png" gives "Imagem
  // (*.jpg *.png)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed();
    const QString own = QStringLiteral("(") + patterns + QStringLiteral(")");
    if (description.endsWith(own)) description.chop(own.size());
    description = description.trimmed();
    const QString spaced = QString(patterns).replace(u';', u' ');
    out << (description.isEmpty() ? QString() : description + u' ') + u'(' + spaced + u')';
  }
  return out;
}
