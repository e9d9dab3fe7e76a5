/*
 * Turns a strip drag into project terms: the payload text becomes photo indices, the drop point
 * becomes the highest-index frame that holds it, and a strip item becomes a project photo index,
 * trusting the strip's own index only when its file matches.
 */
#include "canvas/UPhotoDrop.h"

#include "canvas/UPhotoUsage.h"
#include "model/UAlbumProject.h"

std::vector<int> DecodePhotoDragPayload(const QByteArray& APayload) {
  std::vector<int> indices;
  for (const QByteArray& part : APayload.split(',')) {
    bool ok = false;
    const int index = part.trimmed().toInt(&ok);
    if (ok) indices.push_back(index);
  }
  return indices;
}

int DropSlotAt(const TAlbumSpread& ASpread, const TCanvasRect& APage, QPoint APt) {
  const auto& frames = ASpread.Slots();
  // Walking down from the last frame makes the highest index win where frames overlap.
  for (int i = int(frames.size()) - 1; i >= 0; --i)
    if (PointInSlot(APage, *frames[size_t(i)], APt.x(), APt.y())) return i;
  return -1;
}

int DraggedPhotoIndex(const TAlbumProject& AProject, int AStripIndex, const QString& AFileName) {
  const QStringList& files = AProject.PhotoFiles();
  if (AStripIndex >= 0 && AStripIndex < files.size() &&
      (AFileName.isEmpty() || PhotoPathKey(files[AStripIndex]) == PhotoPathKey(AFileName)))
    return AStripIndex;
  return FindPhotoIndex(AProject, AFileName);
}
