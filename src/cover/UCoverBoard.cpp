/*
 * Small helpers over a cover's object list and its side panel texts. They renumber the stacking
 * order, look objects up by index or id, and build the panel's caption and opacity figure. They
 * only read or set fields of objects the cover holds and keep no state of their own. Captions
 * shorten texts by UTF-8 bytes and shorten paths to their file name.
 */
#include "cover/UCoverBoard.h"

#include <algorithm>
#include <vector>

#include "model/UAlbumCover.h"
#include "platform/Rounding.h"

void NormalizeCoverZ(TAlbumCover& ACover) {
  auto& objects = ACover.Objects();
  std::vector<TCoverObject*> order;
  order.reserve(objects.size());
  for (auto& o : objects) order.push_back(o.get());
  // Pointers are sorted, not the list, so the list order stays. The stable sort keeps equal Z
  // values in list order. Example: Z values 5, -2, 5 become 1, 0, 2.
  std::stable_sort(order.begin(), order.end(),
                   [](const TCoverObject* a, const TCoverObject* b) { return a->ZOrder < b->ZOrder; });
  for (std::size_t k = 0; k < order.size(); ++k) order[k]->ZOrder = int(k);
}

TCoverObject* CoverObjectAt(const TAlbumCover& ACover, int AIndex) {
  const auto& objects = ACover.Objects();
  if (AIndex < 0 || AIndex >= int(objects.size())) return nullptr;
  return objects[std::size_t(AIndex)].get();
}

int CoverObjectIndexById(const TAlbumCover& ACover, const QString& AId) {
  if (AId.isEmpty()) return -1;
  const auto& objects = ACover.Objects();
  for (int i = 0; i < int(objects.size()); ++i)
    if (objects[std::size_t(i)]->Id == AId) return i;
  return -1;
}

TCoverObject* CoverFramingObject(const TAlbumCover& ACover, int AIndex) {
  TCoverObject* o = CoverObjectAt(ACover, AIndex);
  return o && o->Kind == cokPhoto ? o : nullptr;
}

QString Utf8Head(const QString& AText, int AMaxBytes) {
  const QByteArray bytes = AText.toUtf8();
  if (bytes.size() <= AMaxBytes) return AText;
  // Example: "café" is 63 61 66 C3 A9. With AMaxBytes 4, byte 4 is A9, a continuation byte, so cut
  // steps back to 3 and the result is "caf".
  int cut = std::max(0, AMaxBytes);
  // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
  while (cut > 0 && (std::uint8_t(bytes[cut]) & 0xC0) == 0x80) --cut;
  return QString::fromUtf8(bytes.left(cut));
}

QString PathFileName(const QString& APath) {
  // lastIndexOf gives -1 when there is no separator, so mid(0) returns the whole path.
  const int slash = std::max(APath.lastIndexOf(u'/'), APath.lastIndexOf(u'\\'));
  return APath.mid(slash + 1);
}

QString CoverObjectCaption(const TCoverObject& AObject) {
  switch (AObject.Kind) {
    case cokText:
      return QStringLiteral("Texto: ") + Utf8Head(AObject.Text, 24);
    case cokPhoto:
      return QStringLiteral("Foto: ") + PathFileName(AObject.FilePath);
    case cokImage:
      return QStringLiteral("Imagem: ") + PathFileName(AObject.FilePath);
    case cokGradient:
      return QStringLiteral("Gradiente linear");
  }
  return QString();
}

// Example: byte 128 gives 50.2, which rounds to 50.
int OpacityBytePercent(std::uint8_t AByte) { return std::clamp(RoundToInt(AByte * 100.0 / 255.0), 0, 100); }
