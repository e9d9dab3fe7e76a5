#pragma once
// An object's painted layer kept apart from the canvas it lands on: the
// straight colour and final alpha of every pixel the object painters would
// lay on the canvas, with the blend mode they would lay it with. Laying a
// kept layer onto a canvas gives the pixels the painters give, whatever the
// canvas holds, so a screen can keep its objects' layers between paints and
// lay them again without building them again.
//
// Only what the painters lay through the compositor is recorded (gradients,
// images, and texts with effects, a mask, partial opacity, a blend mode or an
// outline); a text the canvas's own text drawing paints is not (see
// TextPaintedDirectly).

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include "render/UGradientObject.h"

// The pixels one compositor call lays: Area in the canvas's pixels, row by
// row; alpha 0 leaves the canvas as it is.
struct TPlacedPiece {
  QRect Area;
  TVYXBlendMode Blend = mbmNormal;
  std::vector<QRgb> Pixels;
};

struct TObjectLayer {
  std::vector<TPlacedPiece> Pieces;  // in the order they were laid
  std::int64_t Bytes() const;
};

// Runs APaint, which paints one object onto a canvas, with the compositor
// recording into ALayer what it would lay instead of laying it; the canvas is
// left untouched by what goes through the compositor. Each piece keeps the
// smallest rectangle holding the pixels it lays. One recording at a time per
// thread.
void RecordObjectLayer(const std::function<void()>& APaint, TObjectLayer& ALayer);

// Lays a layer onto ACanvas moved by AOffset, as the painters would have laid
// it; pixels outside the canvas are left out.
void BlitObjectLayer(QImage& ACanvas, QPoint AOffset, const TObjectLayer& ALayer);

// Lays ACount straight words of a layer onto canvas words by source-over,
// word for word as the painters lay them (alpha 0 leaves a word as it is).
void SourceOverRow(QRgb* ALine, const QRgb* ASrc, int ACount);

// What a layer is found by: the values that shape its pixels, appended as
// bytes (numbers by their bits, so that any value keys exactly).
class TLayerKey {
 public:
  TLayerKey& Add(double AValue);
  TLayerKey& Add(std::int64_t AValue);
  TLayerKey& Add(int AValue) { return Add(std::int64_t(AValue)); }
  TLayerKey& Add(bool AValue) { return Add(std::int64_t(AValue)); }
  TLayerKey& Add(std::uint8_t AValue) { return Add(std::int64_t(AValue)); }
  TLayerKey& Add(std::uint32_t AValue) { return Add(std::int64_t(AValue)); }
  TLayerKey& Add(const QString& AValue);
  TLayerKey& Add(const QRect& AValue);
  const QByteArray& Bytes() const { return FBytes; }

 private:
  QByteArray FBytes;
};

// The layers of one screen, found by their keys. A paint marks the layers it
// lays; its end (DropUnused) drops the others. The kept bytes stay within a
// budget: a new layer pushes out the least recently used layers that the
// current paint has not laid, and is not kept when that is not enough.
class TObjectLayerCache {
 public:
  static constexpr std::int64_t kDefaultBudget = std::int64_t(384) << 20;
  explicit TObjectLayerCache(std::int64_t ABudgetBytes = kDefaultBudget) : FBudget(ABudgetBytes) {}

  // The layer kept under AKey, now marked as laid by this paint; null when
  // there is none.
  const TObjectLayer* Find(const QByteArray& AKey);
  // Keeps a layer just made under AKey when it fits the budget; the kept
  // layer, or null when it was not kept (ALayer is then left as it was).
  const TObjectLayer* Keep(const QByteArray& AKey, TObjectLayer&& ALayer);
  // The end of a paint: drops the layers it did not lay.
  void DropUnused();
  void Clear();

  int Count() const { return int(FItems.size()); }
  std::int64_t Bytes() const { return FBytes; }
  std::int64_t Budget() const { return FBudget; }
  // Layers made (kept or not) since the cache was created.
  int Made() const { return FMade; }

 private:
  struct TItem {
    TObjectLayer Layer;
    std::int64_t Bytes = 0;
    std::uint64_t Paint = 0;  // the last paint that laid it
    std::list<QByteArray>::iterator Recent;
  };
  void Erase(std::map<QByteArray, TItem>::iterator AIt);

  std::int64_t FBudget;
  std::int64_t FBytes = 0;
  std::uint64_t FPaint = 1;
  int FMade = 0;
  std::map<QByteArray, TItem> FItems;
  std::list<QByteArray> FRecent;  // most recently laid first
};
