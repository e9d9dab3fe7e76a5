/*
 * Paints the designer's stage in layers: the ground, the board background, the objects in paint
 * order, then the regions, the guide picture and the border on top. TCoverStageCache saves
 * repainting three ways. It hands back the last stage when inputs and cover are unchanged. It
 * reuses per-object layers keyed by everything that shapes an object's pixels. While one object
 * moves, it keeps the objects under and above it as two pictures, so only the mover is painted.
 * Any live object, whose buffers change outside the cover, turns off reuse of whole pictures.
 */
#include "cover/UCoverStage.h"

#include <QPainter>
#include <QPen>

#include "model/UAlbumCover.h"
#include "platform/InstalledFonts.h"
#include "render/UExportRenderer.h"

namespace {
// Regions wider or higher than this many pixels (from absurd stored
// fractions) are not drawn.
constexpr long long kMaxRegionPx = 1 << 20;

// The board's rectangle with exclusive right and bottom edges; empty when
// the cover has no board on this view.
QRect BoardOf(const TAlbumCover& ACover, const TCoverView& AView) {
  // An empty board rectangle maps to a null QRect, which every caller treats as no board.
  const TCoverPxRect b = CoverBoardRect(ACover, AView);
  return b.IsEmpty() ? QRect() : QRect(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
}

// The stage colour, then the notice when there is no board; false then.
bool PaintStageGround(QImage& AStage, const QRect& ABoard) {
  AStage.fill(ToQColor(CoverStageColor));
  // With a board, the ground is only the fill; the notice is drawn only without one.
  if (!ABoard.isEmpty()) return true;
  QPainter p(&AStage);
  p.setPen(ToQColor(CoverStageNoticeColor));
  p.drawText(20, 20 + p.fontMetrics().ascent(), CoverNoBoardNotice);
  return false;
}

// What lies over the objects: the background regions, the guide image and
// the board's border.
void PaintStageTop(QImage& AStage, const TAlbumCover& ACover, const QRect& ABoard,
                   const TCoverStageSources& ASources) {
  // Rebuilds the exclusive-edge rectangle from the QRect, the reverse of BoardOf.
  const TCoverPxRect b{ABoard.left(), ABoard.top(), ABoard.left() + ABoard.width(), ABoard.top() + ABoard.height()};
  QPainter p(&AStage);
  for (const auto& region : ACover.Background().Regions()) {
    const TCoverPxRect r = CoverFractionRectPx(b, region->RectX, region->RectY, region->RectW, region->RectH);
    // The edges are subtracted in 64 bits so that huge stored fractions cannot overflow. The cap
    // also keeps the later int casts in range.
    const long long w = static_cast<long long>(r.Right) - r.Left, h = static_cast<long long>(r.Bottom) - r.Top;
    if (w <= 0 || h <= 0 || w > kMaxRegionPx || h > kMaxRegionPx) continue;
    // Without a resolver the image is null, and DrawCoverImageInto then draws nothing for the
    // region.
    const QImage* img = ASources.ResolveProxy ? ASources.ResolveProxy(region->FilePath) : nullptr;
    DrawCoverImageInto(p, img, QRect(r.Left, r.Top, int(w), int(h)), region->Zoom, region->OffsetX, region->OffsetY);
  }
  // The printer's picture lies over the cover see-through, so that what the
  // user places on the board stays in sight under it.
  const QImage* guide = ASources.GuideImage;
  if (guide && guide->width() > 0 && guide->height() > 0) {
    p.setOpacity(CoverGuideImageOpacity);
    p.drawImage(ABoard, *guide);
    // Opacity is reset so the border below is drawn fully opaque.
    p.setOpacity(1);
  }
  p.setPen(QPen(ToQColor(CoverBoardBorderColor), 1));
  p.setBrush(Qt::NoBrush);
  // The rectangle is shrunk by one so a 1-pixel pen's outline falls on the board's last row and
  // column, not past them.
  p.drawRect(ABoard.adjusted(0, 0, -1, -1));
}

// A cacheKey changes when the image's data changes, so equal keys mean an unchanged picture; 0
// stands for none.
qint64 PictureKey(const QImage* AImage) { return AImage ? AImage->cacheKey() : 0; }

}  // namespace

void DrawCoverImageInto(QPainter& ACanvas, const QImage* AImage, const QRect& ADest, double AZoom, double AOffX,
                        double AOffY) {
  // A null image or an empty destination leaves the canvas untouched.
  if (!AImage || AImage->isNull() || ADest.width() <= 0 || ADest.height() <= 0) return;
  // Pictures with an alpha channel are stretched whole over ADest; zoom and offsets only apply to
  // opaque ones.
  if (AImage->hasAlphaChannel()) {
    ACanvas.drawImage(ADest, *AImage);
    return;
  }
  const QRect src =
      SlotSourceCrop(AImage->width(), AImage->height(), ADest.width(), ADest.height(), AZoom, AOffX, AOffY);
  ACanvas.drawImage(ADest, *AImage, src);
}

void PaintCoverStage(QImage& AStage, const TAlbumCover& ACover, const TCoverView& AView,
                     const TCoverStageSources& ASources) {
  const QRect board = BoardOf(ACover, AView);
  // Without a board, only the ground and the notice are painted.
  if (!PaintStageGround(AStage, board)) return;
  PaintCoverSurface(AStage, board, &ACover, ASources.BgProxy, ASources.ResolveProxy, ASources.ResolveLive, false,
                    ASources.PrintDpi);
  PaintStageTop(AStage, ACover, board, ASources);
}

// ---- the kept pictures ----

TCoverStageCache::TCoverStageCache() = default;
TCoverStageCache::~TCoverStageCache() = default;

TCoverStageCache::TInputs TCoverStageCache::InputsOf(const QImage& AStage, const TAlbumCover& ACover,
                                                     const QRect& ABoard, const TCoverStageSources& ASources) {
  // Everything besides the cover that the stage's pixels depend on: sizes, dpi, and the cache key
  // of each picture.
  TInputs in;
  in.Stage = AStage.size();
  in.Board = ABoard;
  in.PrintDpi = ASources.PrintDpi;
  in.Background = PictureKey(ASources.BgProxy);
  in.Guide = PictureKey(ASources.GuideImage);
  for (const auto& o : ACover.Objects()) {
    in.Pictures.push_back(ASources.ResolveProxy ? PictureKey(ASources.ResolveProxy(o->FilePath)) : 0);
    TCoverFxLiveBuffers live;
    // The buffers are only probed; only whether each object is live is stored.
    in.Live.push_back(ASources.ResolveLive && ASources.ResolveLive(*o, live));
  }
  for (const auto& region : ACover.Background().Regions())
    in.Regions.push_back(ASources.ResolveProxy ? PictureKey(ASources.ResolveProxy(region->FilePath)) : 0);
  return in;
}

bool TCoverStageCache::TInputs::LiveBesides(int AObject) const {
  // LiveBesides(-1) asks whether any object is live at all.
  for (std::size_t i = 0; i < Live.size(); ++i)
    if (Live[i] && int(i) != AObject) return true;
  return false;
}

bool TCoverStageCache::TInputs::SameBut(const TInputs& B, int AObject) const {
  // The live flags are not compared here; callers check them through LiveBesides.
  if (Stage != B.Stage || Board != B.Board || PrintDpi != B.PrintDpi || Background != B.Background ||
      Guide != B.Guide || Regions != B.Regions || Pictures.size() != B.Pictures.size())
    return false;
  // Index AObject is skipped, so a re-decoded picture of the moving object alone does not
  // invalidate the layers.
  for (std::size_t i = 0; i < Pictures.size(); ++i)
    if (int(i) != AObject && Pictures[i] != B.Pictures[i]) return false;
  return true;
}

void TCoverStageCache::Clear() {
  FObjectLayers.Clear();
  FShownCover.reset();
  FShown = QImage();
  FLayersCover.reset();
  FUnder = FAbove = QImage();
  // -1 means no object's layers are held.
  FLayersObject = -1;
}

void TCoverStageCache::Paint(QImage& AStage, const TAlbumCover& ACover, const TCoverView& AView,
                             const TCoverStageSources& ASources, int AMoving) {
  const QRect board = BoardOf(ACover, AView);
  // Without a board or a stage, all kept pictures are dropped and the stage is painted plainly.
  if (board.isEmpty() || AStage.isNull()) {
    Clear();
    PaintCoverStage(AStage, ACover, AView, ASources);
    return;
  }
  const TInputs inputs = InputsOf(AStage, ACover, board, ASources);
  // A live object's buffers change without the cover: it is never blitted.
  const bool live = inputs.LiveBesides(-1);
  // The last stage is handed back only when no object is live, the inputs match (-1 excludes none)
  // and the cover equals the kept clone.
  if (!live && FShownCover && inputs.SameBut(FShownInputs, -1) && SameCover(ACover, *FShownCover)) {
    AStage = FShown;
    ++FBlits;
    return;
  }
  // Without a valid moving object, or with another object live, the whole stage is painted.
  if (AMoving < 0 || AMoving >= int(ACover.Objects().size()) || inputs.LiveBesides(AMoving)) {
    PaintFull(AStage, ACover, board, ASources);
    ++FFullPaints;
    // A stage showing a live object is not kept, so the next paint cannot hand back stale buffers.
    if (live) {
      FShownCover.reset();
      return;
    }
    FShown = AStage;
    FShownInputs = inputs;
    FShownCover = ACover.Clone();
    return;
  }
  // The layers are rebuilt when a different object moves, or when anything other than the moving
  // object changed in the inputs or the cover.
  if (!FLayersCover || FLayersObject != AMoving || !inputs.SameBut(FLayersInputs, AMoving) ||
      !SameCover(ACover, *FLayersCover, AMoving))
    MakeLayers(AStage, ACover, board, ASources, AMoving, inputs);
  // The copy shares FUnder's data under Qt's implicit sharing; painting on AStage detaches it and
  // leaves FUnder intact.
  AStage = FUnder;
  PaintCoverObject(AStage, board, ACover, *ACover.Objects()[size_t(AMoving)], ASources.ResolveProxy,
                   ASources.ResolveLive, false, ASources.PrintDpi);
  {
    QPainter p(&AStage);
    // FAbove is transparent where no object lies above, so the moving object stays visible there.
    p.drawImage(0, 0, FAbove);
  }
  // Neither layer holds the regions, the guide picture or the border, so they are painted again on
  // top each time.
  PaintStageTop(AStage, ACover, board, ASources);
  ++FLayeredPaints;
}

void TCoverStageCache::PaintFull(QImage& AStage, const TAlbumCover& ACover, const QRect& ABoard,
                                 const TCoverStageSources& ASources) {
  PaintStageGround(AStage, ABoard);
  // Objects are drawn only when PaintCoverBackground returns true; the top is painted either way.
  if (PaintCoverBackground(AStage, ABoard, ACover, ASources.BgProxy)) {
    for (const std::size_t index : CoverPaintOrder(ACover)) {
      const TCoverObject& o = *ACover.Objects()[index];
      // Text objects never resolve a picture, so their key carries 0 in its place.
      const QImage* picture = ASources.ResolveProxy && o.Kind != cokText ? ASources.ResolveProxy(o.FilePath) : nullptr;
      TCoverFxLiveBuffers live;
      // Hidden, live or uncomposed objects are painted directly each time, never through a kept
      // layer.
      const bool kept = o.Visible && !(ASources.ResolveLive && ASources.ResolveLive(o, live)) &&
                        CoverObjectComposed(o, picture);
      if (!kept) {
        PaintCoverObject(AStage, ABoard, ACover, o, ASources.ResolveProxy, ASources.ResolveLive, false,
                         ASources.PrintDpi);
        continue;
      }
      const QByteArray key =
          CoverObjectLayerKey(o, ACover.Template(), ABoard, AStage.size(), picture, ASources.PrintDpi);
      const TObjectLayer* layer = FObjectLayers.Find(key);
      TObjectLayer made;
      if (!layer) {
        QImage sheet(AStage.size(), AStage.format());
        // The object is painted once onto a stage-sized sheet and recorded as a layer that can be
        // blitted again later.
        RecordObjectLayer(
            [&] { PaintCoverObject(sheet, ABoard, ACover, o, ASources.ResolveProxy, {}, false, ASources.PrintDpi); },
            made);
        layer = FObjectLayers.Keep(key, std::move(made));
        if (!layer) layer = &made;  // beyond the budget: laid once, not kept
      }
      // The layer covers the whole stage, so it is laid at the origin.
      BlitObjectLayer(AStage, QPoint(0, 0), *layer);
    }
  }
  // The store is pruned once per full paint, after every Find and Keep of this pass.
  FObjectLayers.DropUnused();
  PaintStageTop(AStage, ACover, ABoard, ASources);
}

QByteArray CoverObjectLayerKey(const TCoverObject& O, const TCoverTemplate& ATemplate, const QRect& ABoard,
                               QSize AStage, const QImage* APicture, int APrintDpi) {
  TLayerKey key;
  // Stage and board sizes and the board's cm width and reference dpi set where and how big the
  // object lands.
  key.Add(AStage.width()).Add(AStage.height()).Add(ABoard).Add(ATemplate.BoardWidthCm).Add(ATemplate.ReferenceDpiX);
  // The print dpi enters only for text, so changing it keeps the layers of pictures and gradients.
  key.Add(O.Kind == cokText ? APrintDpi : 0);
  key.Add(int(O.Kind)).Add(O.X).Add(O.Y).Add(O.W).Add(O.H).Add(O.RotationDeg).Add(O.Opacity);
  key.Add(O.Zoom).Add(O.OffsetX).Add(O.OffsetY).Add(O.BorderWidthMm).Add(O.BorderColor);
  // The family actually drawn is added as well, so a name that resolves to another installed font
  // changes the key.
  key.Add(O.Text).Add(O.FontName).Add(DrawnFontFamily(O.FontName)).Add(O.FontSizePt).Add(O.FontColor);
  key.Add(O.Bold).Add(O.Italic).Add(int(O.Alignment));
  key.Add(O.TextStrokeEnabled).Add(O.TextStrokeColor).Add(O.TextStrokeWidthPt);
  key.Add(O.GradColor0).Add(O.GradColor1).Add(O.GradAlpha0).Add(O.GradAlpha1).Add(O.GradAngleDeg);
  key.Add(O.ShadowEnabled).Add(O.ShadowColor).Add(O.ShadowOpacity).Add(O.ShadowAngleDeg).Add(O.ShadowDistancePx);
  key.Add(O.ShadowSizePx).Add(O.ShadowBlurPx);
  key.Add(O.GlowEnabled).Add(O.GlowColor).Add(O.GlowOpacity).Add(O.GlowSizePx).Add(O.GlowBlurPx);
  // The mask's bytes are keyed whole, so any brush stroke gives a new key.
  key.Add(O.MaskPng);
  // A re-decoded picture has a new cacheKey and so misses the old layer.
  key.Add(std::int64_t(APicture ? APicture->cacheKey() : 0));
  return key.Bytes();
}

void TCoverStageCache::MakeLayers(const QImage& AStage, const TAlbumCover& ACover, const QRect& ABoard,
                                  const TCoverStageSources& ASources, int AMoving, const TInputs& AInputs) {
  FUnder = QImage(AStage.size(), QImage::Format_ARGB32_Premultiplied);
  FAbove = QImage(AStage.size(), QImage::Format_ARGB32_Premultiplied);
  PaintStageGround(FUnder, ABoard);
  FAbove.fill(Qt::transparent);
  PaintCoverBackground(FUnder, ABoard, ACover, ASources.BgProxy);
  // Objects before the moving one in paint order go to FUnder, those after it to FAbove; the
  // moving one is skipped.
  QImage* layer = &FUnder;
  for (const std::size_t index : CoverPaintOrder(ACover)) {
    if (int(index) == AMoving) {
      layer = &FAbove;
      continue;
    }
    PaintCoverObject(*layer, ABoard, ACover, *ACover.Objects()[index], ASources.ResolveProxy, ASources.ResolveLive,
                     false, ASources.PrintDpi);
  }
  // The clone and inputs let the next Paint tell whether these layers still fit.
  FLayersCover = ACover.Clone();
  FLayersInputs = AInputs;
  FLayersObject = AMoving;
}
