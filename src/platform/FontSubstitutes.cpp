#include "platform/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes() {
  const QString family = QStringLiteral("Segoe UI");
  QFont::removeSubstitutions(family);
  // Liberation Sans keeps captions and wrapped texts within the sizes the
  // windows were laid out for; the others are wider.
  QFont::insertSubstitutions(family, {QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans"),
                                      QStringLiteral("DejaVu Sans")});
}
