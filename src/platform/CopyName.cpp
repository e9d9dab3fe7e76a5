#include "platform/CopyName.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileNameLimit.h"

namespace {

// The usual limit, where the folder does not tell its own.
constexpr long kUsualNameBytes = 255;

}  // namespace

QString FreeCopyPath(const QString& APath) {
  const QFileInfo file(APath);
  const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
  const QDir folder = file.dir();
  const long limit = FileNameLimit(file.absolutePath());
  const qsizetype room = limit > 0 ? limit : kUsualNameBytes;
  for (int n = 1;; ++n) {
    const QString tail =
        QStringLiteral(" (cópia") + (n > 1 ? u' ' + QString::number(n) : QString()) + u')' + suffix;
    const QString copy = folder.filePath(Utf8Head(file.completeBaseName(), room - tail.toUtf8().size()) + tail);
    // A link that leads nowhere is a name taken as well.
    const QFileInfo taken(copy);
    if (!taken.exists() && !taken.isSymLink()) return copy;
  }
}
