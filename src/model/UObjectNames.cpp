/*
 * Builds the Portuguese phrase that names a spread or cover object in a message. Both ObjectNamed
 * overloads reduce the object's kind to one of four TNamedKind values. They then pass its text,
 * display name and file path to Named, which chooses the wording.
 */
#include "model/UObjectNames.h"

#include <QFileInfo>

#include "model/UAlbumProject.h"
#include "platform/PascalText.h"

namespace {

enum TNamedKind { nkText, nkPhoto, nkImage, nkGradient };

QString Named(TNamedKind AKind, const QString& AText, const QString& ADisplayName, const QString& AFilePath) {
  // The display name is simplified and trimmed, so a name made only of spaces counts as empty.
  QString kind, name = Trim(ADisplayName.simplified());
  switch (AKind) {
    case nkText:
      // A text with a non-empty excerpt is named by it. Otherwise its display name is used, or
      // just "texto".
      if (!TextExcerpt(AText).isEmpty()) return QStringLiteral("texto \"%1\"").arg(TextExcerpt(AText));
      kind = QStringLiteral("texto");
      break;
    case nkPhoto:
    case nkImage:
      kind = AKind == nkPhoto ? QStringLiteral("foto") : QStringLiteral("imagem");
      // Without a display name, the file name is used. For example, "/fotos/a.jpg" gives "a.jpg".
      if (name.isEmpty()) name = QFileInfo(AFilePath).fileName();
      if (name.isEmpty()) return kind + QStringLiteral(" sem arquivo");
      break;
    case nkGradient: kind = QStringLiteral("gradiente linear"); break;
  }
  return name.isEmpty() ? kind : QStringLiteral("%1 \"%2\"").arg(kind, name);
}

}  // namespace

// The text is simplified before the 30-character cut and trimmed after it, since the cut can end
// on a space.
QString TextExcerpt(const QString& AText) { return Trim(AText.simplified().left(30)); }

QString ObjectNamed(const TSpreadObject& AObject) {
  // A spread object that is neither text nor image is named as a gradient. Spread objects never
  // reach the photo wording.
  const TNamedKind kind = AObject.Kind == sokText ? nkText : AObject.Kind == sokImage ? nkImage : nkGradient;
  return Named(kind, AObject.Text, AObject.DisplayName, AObject.FilePath);
}

QString ObjectNamed(const TCoverObject& AObject) {
  TNamedKind kind = nkGradient;
  switch (AObject.Kind) {
    case cokText: kind = nkText; break;
    case cokPhoto: kind = nkPhoto; break;
    case cokImage: kind = nkImage; break;
    case cokGradient: kind = nkGradient; break;
  }
  return Named(kind, AObject.Text, AObject.DisplayName, AObject.FilePath);
}
