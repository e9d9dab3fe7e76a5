#include "platform/CopyName.h"

#include <QDir>
#include <QFileInfo>

QString FreeCopyPath(const QString& APath) {
  const QFileInfo file(APath);
  const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
  const QDir folder = file.dir();
  for (int n = 1;; ++n) {
    const QString copy = folder.filePath(file.completeBaseName() + QStringLiteral(" (cópia") +
                                         (n > 1 ? u' ' + QString::number(n) : QString()) + u')' + suffix);
    // A link that leads nowhere is a name taken as well.
    const QFileInfo taken(copy);
    if (!taken.exists() && !taken.isSymLink()) return copy;
  }
}
