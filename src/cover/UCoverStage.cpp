#include "cover/UCoverStage.h"

#include <QPainter>
#include <QPen>

#include "model/UAlbumCover.h"
#include "render/UExportRenderer.h"

namespace {
// Regions wider or higher than this many pixels (from absurd stored
// fractions) are not drawn.
constexpr long long kMaxRegionPx = 1 << 20;
}  // namespace

void DrawCoverImageInto(QPainter& ACanvas, const QImage* AImage, const QRect& ADest, double AZoom, double AOffX,
                        double AOffY) {
  if (!AImage || AImage->isNull() || ADest.width() <= 0 || ADest.height() <= 0) return;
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
  AStage.fill(ToQColor(CoverStageColor));
  const TCoverPxRect b = CoverBoardRect(ACover, AView);
  if (b.IsEmpty()) {
    QPainter p(&AStage);
    p.setPen(ToQColor(CoverStageNoticeColor));
    p.drawText(20, 20 + p.fontMetrics().ascent(), CoverNoBoardNotice);
    return;
  }
  // The board's rectangle with exclusive right and bottom edges.
  const QRect board(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
  PaintCoverSurface(AStage, board, &ACover, ASources.BgProxy, ASources.ResolveProxy, ASources.ResolveLive);

  QPainter p(&AStage);
  for (const auto& region : ACover.Background().Regions()) {
    const TCoverPxRect r = CoverFractionRectPx(b, region->RectX, region->RectY, region->RectW, region->RectH);
    const long long w = static_cast<long long>(r.Right) - r.Left, h = static_cast<long long>(r.Bottom) - r.Top;
    if (w <= 0 || h <= 0 || w > kMaxRegionPx || h > kMaxRegionPx) continue;
    const QImage* img = ASources.ResolveProxy ? ASources.ResolveProxy(region->FilePath) : nullptr;
    DrawCoverImageInto(p, img, QRect(r.Left, r.Top, int(w), int(h)), region->Zoom,
                       region->OffsetX, region->OffsetY);
  }
  // The printer's picture lies over the cover see-through, so that what the
  // user places on the board stays in sight under it.
  const QImage* guide = ASources.GuideImage;
  if (guide && guide->width() > 0 && guide->height() > 0) {
    p.setOpacity(CoverGuideImageOpacity);
    p.drawImage(board, *guide);
    p.setOpacity(1);
  }
  p.setPen(QPen(ToQColor(CoverBoardBorderColor), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(board.adjusted(0, 0, -1, -1));
}
