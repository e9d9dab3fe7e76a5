/*
 * Converts a spread's object list to and from a text of one line per object, and finds the
 * selected object of the current spread.
 */
#include "canvas/USpreadObjectList.h"

#include <QRegularExpression>

#include "canvas/USpreadEditState.h"
#include "model/UAlbumProject.h"
#include "platform/PascalText.h"

QString SerializeSpreadObjects(const TAlbumSpread& ASpread) {
  QString text;
  for (const auto& object : ASpread.Objects()) text += object->ToLine() + QStringLiteral("\r\n");
  return text;
}

void ApplySpreadObjects(TAlbumSpread& ASpread, const QString& AText) {
  auto& objects = ASpread.Objects();
  objects.clear();
  // CR LF, CR and LF all end a line, so texts from any platform split alike.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  for (const QString& line : AText.split(lineBreak)) {
    if (Trim(line).isEmpty()) continue;
    auto object = std::make_unique<TSpreadObject>();
    object->FromLine(line);
    objects.push_back(std::move(object));
  }
}

TSpreadObject* SelectedSpreadObject(const TAlbumProject* AProject, const TSpreadEditState& AState) {
  if (!AState.HasCurrentSpread(AProject)) return nullptr;
  const auto& objects = AProject->Spreads()[size_t(AState.CurrentSpread)]->Objects();
  const int index = AState.SelectedGradient;
  // The index is checked against the list, so a stale selection gives null.
  return index >= 0 && index < int(objects.size()) ? objects[size_t(index)].get() : nullptr;
}
