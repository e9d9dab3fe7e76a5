// The spread painter's kept canvas: the key of what the canvas holds once the
// spread's stack is painted, and the paint of the stack that resumes from the
// kept canvas under the lowest item that changed.
#include <QPainter>
#include <algorithm>

#include "canvas/UFramePictureCache.h"
#include "canvas/UGuideImage.h"
#include "canvas/USpreadBackground.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadPainter.h"
#include "canvas/USpreadPainterKeptCanvas.h"
#include "model/UAlbumProject.h"
#include "render/UExportRenderer.h"
#include "render/UObjectLayer.h"
#include "render/USpreadObjectPaint.h"

namespace {

// The first draw item whose bytes differ between two stack keys (their
// bytes and where their items start), whatever lies under the items (a
// gesture's first paint changes the paint's quality too); the count of the
// new key's items when none does, -1 without an old key.
int FirstChangedItem(const QByteArray& AOld, const std::vector<int>& AOldStarts, const QByteArray& ANew,
                     const std::vector<int>& ANewStarts) {
  if (AOld.isEmpty() || AOldStarts.empty() || ANewStarts.empty()) return -1;
  const auto bytes = [](const QByteArray& AKey, const std::vector<int>& AStarts, size_t AItem) {
    return QByteArrayView(AKey).sliced(AStarts[AItem], AStarts[AItem + 1] - AStarts[AItem]);
  };
  size_t item = 0;
  while (item + 1 < ANewStarts.size() && item + 1 < AOldStarts.size() &&
         bytes(AOld, AOldStarts, item) == bytes(ANew, ANewStarts, item))
    ++item;
  return int(item);
}

}  // namespace

// Lays a kept canvas over the whole canvas.
void LayCanvas(QPainter& ACanvas, const QImage& APicture) {
  ACanvas.save();
  ACanvas.setCompositionMode(QPainter::CompositionMode_Source);
  ACanvas.drawImage(0, 0, APicture);
  ACanvas.restore();
}

// What the canvas holds once the spread's background, guide, frames and
// objects are painted: the canvas and page, the spread's background, the
// guide, the paint's quality and every frame and object in draw order, with
// the identities of the pictures they show. Empty when the canvas cannot be
// read back or an object shows a live mask.
TSpreadPainter::TStackKey TSpreadPainter::StackKey(const QPainter& ACanvas, QSize ASize, const TCanvasRect& R,
                                                   const TAlbumSpread& ASpread) const {
  const QPaintDevice* device = ACanvas.device();
  if (!device || device->devType() != QInternal::Image || !ACanvas.deviceTransform().isIdentity() ||
      static_cast<const QImage*>(device)->size() != ASize)
    return {};
  const auto identity = [](const QImage* AImage) { return std::int64_t(AImage ? AImage->cacheKey() : 0); };
  TLayerKey key;
  key.Add(ASize.width()).Add(ASize.height()).Add(int(static_cast<const QImage*>(device)->format()));
  key.Add(R.ToQRect()).Add(Project->SpreadWidthCm()).Add(State->InteractiveRendering).Add(Frames != nullptr);
  key.Add(identity(Guide));
  key.Add(ASpread.LeftBackgroundColor).Add(ASpread.RightBackgroundColor).Add(ASpread.BackgroundImageScope);
  key.Add(ASpread.BackgroundImageZoom).Add(ASpread.BackgroundImageOffsetX).Add(ASpread.BackgroundImageOffsetY);
  key.Add(identity(Backgrounds ? Backgrounds->Find(ASpread.BackgroundImageFile) : nullptr));
  TStackKey result;
  result.Bytes = key.Bytes();
  for (const TSpreadDrawItem& item : BuildSpreadDrawOrder(&ASpread)) {
    TLayerKey part;
    QByteArray layer;
    if (item.IsObject) {
      const TSpreadObject& O = *ASpread.Objects()[size_t(item.Index)];
      part.Add(int('o')).Add(O.Visible);
      TSpreadObjectPixels pixels;
      if (O.Visible && !ObjectPixels(O, R.Width(), pixels)) {
        part.Add(O.X).Add(O.Y).Add(O.W).Add(O.H);  // its outline
      } else if (O.Visible) {
        layer = ObjectKey(O, R.ToQRect().size(), pixels);
        if (layer.isEmpty()) return {};
      }
    } else {
      const TPhotoSlot& S = *ASpread.Slots()[size_t(item.Index)];
      part.Add(int('s')).Add(S.X).Add(S.Y).Add(S.Width).Add(S.Height).Add(S.PhotoIndex).Add(S.PhotoZoom);
      part.Add(S.PhotoOffsetX).Add(S.PhotoOffsetY).Add(S.BorderWidthMm).Add(S.BorderColor).Add(S.RotationDeg);
      part.Add(S.FlipH).Add(S.FlipV).Add(S.PhotoRotationDeg).Add(S.PhotoStraightenDeg);
      if (S.PhotoIndex >= 0 && S.PhotoIndex < Project->PhotoFiles().size() && Proxy) {
        const QImage* proxy = Proxy(S.PhotoIndex);
        QImage hold;
        part.Add(identity(proxy)).Add(identity(Turned ? TurnedPhotoPicture(proxy, S.PhotoIndex, S.PhotoRotationDeg,
                                                                           Turned, hold)
                                                      : nullptr));
      }
    }
    result.Starts.push_back(int(result.Bytes.size()));
    result.Bytes += TLayerKey().Add(std::int64_t(part.Bytes().size() + layer.size())).Bytes();
    result.Bytes += part.Bytes();
    result.Bytes += layer;
    result.LayerKeys.push_back(layer);
  }
  result.Starts.push_back(int(result.Bytes.size()));
  return result;
}

// The spread's background, guide, frames and objects; with a kept stack, from
// the kept canvas under the lowest item that changed when nothing below it
// did, and keeping the canvas under the lowest item this paint changed.
void TSpreadPainter::PaintStack(QPainter& ACanvas, const TCanvasRect& R, const TAlbumSpread& ASpread,
                                const TStackKey& AKey) const {
  const TSpreadDrawOrder order = BuildSpreadDrawOrder(&ASpread);
  const bool keep = Stack && !AKey.Bytes.isEmpty();
  const int count = int(order.size());
  int from = -1;
  if (keep && Stack->UnderItem >= 0 && Stack->UnderItem <= count &&
      AKey.Starts[size_t(Stack->UnderItem)] == Stack->UnderKey.size() && AKey.Bytes.startsWith(Stack->UnderKey))
    from = Stack->UnderItem;
  const int changed = keep ? FirstChangedItem(Stack->Key, Stack->KeyStarts, AKey.Bytes, AKey.Starts) : -1;
  const auto keepUnder = [&](int AItem, const QImage& APicture) {
    Stack->Under = APicture;
    Stack->UnderKey = AKey.Bytes.left(AKey.Starts[size_t(AItem)]);
    Stack->UnderItem = AItem;
  };
  const auto device = [&] { return static_cast<const QImage*>(ACanvas.device()); };

  if (from >= 0) {
    LayCanvas(ACanvas, Stack->Under);
    ++Stack->Resumes;
    MarkUsedBelow(R, ASpread, order, AKey, from);
  } else {
    // The fold lies at width div 2, an odd width gives the right page the
    // extra column.
    const QRect page = R.ToQRect();
    DrawSpreadBackground(ACanvas, page, ASpread);
    if (Guide) DrawGuideImage(ACanvas, page, *Guide);
  }
  for (int i = std::max(from, 0); i < count; ++i) {
    if (i == changed && i != from) keepUnder(i, device()->copy());
    const TSpreadDrawItem& item = order[size_t(i)];
    if (item.IsObject) {
      PaintSpreadObject(ACanvas, R, ASpread.Objects()[size_t(item.Index)].get());
    } else {
      const TPhotoSlot& slot = *ASpread.Slots()[size_t(item.Index)];
      DrawPhotoSlot(ACanvas, SlotCanvasRect(R, slot).ToQRect(), slot, R.Width());
    }
  }
  if (Frames && !State->InteractiveRendering) Frames->DropUnused();
  if (Layers) Layers->DropUnused();
  if (!Stack) return;
  Stack->Key = AKey.Bytes;
  Stack->KeyStarts = AKey.Starts;
  Stack->Picture = keep ? device()->copy() : QImage();
  if (!keep) {
    Stack->Under = QImage();
    Stack->UnderKey.clear();
    Stack->UnderItem = -1;
  } else if (changed == count && changed != from) {
    keepUnder(count, Stack->Picture);
  }
}

// Marks the kept layers and frame pictures of the draw items below AItem as
// used by this paint, which lays them with the kept canvas under AItem.
void TSpreadPainter::MarkUsedBelow(const TCanvasRect& R, const TAlbumSpread& ASpread, const TSpreadDrawOrder& AOrder,
                                   const TStackKey& AKey, int AItem) const {
  for (int i = 0; i < AItem; ++i) {
    const TSpreadDrawItem& item = AOrder[size_t(i)];
    if (item.IsObject) {
      if (Layers && !AKey.LayerKeys[size_t(i)].isEmpty()) Layers->Find(AKey.LayerKeys[size_t(i)]);
      continue;
    }
    if (!Frames || State->InteractiveRendering) continue;
    const TPhotoSlot& slot = *ASpread.Slots()[size_t(item.Index)];
    QImage hold;
    const QImage* bitmap = SlotBitmap(slot, hold);
    if (!bitmap || bitmap->width() < 1 || bitmap->height() < 1) continue;
    const QRect r = SlotCanvasRect(R, slot).ToQRect();
    Frames->MarkUsed(*bitmap,
                     SlotSourceCrop(bitmap->width(), bitmap->height(), r.width(), r.height(), slot.PhotoZoom,
                                    slot.PhotoOffsetX, slot.PhotoOffsetY),
                     r.size(), slot.FlipH, slot.FlipV, slot.PhotoStraightenDeg);
  }
}
