// The pages strip's previews: the pictures of the spreads' cards, asked for by
// their paint and built one a turn, held while the strip is rebuilt, and their
// paint with the status badge.
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "panels/UPagesStrip.h"
#include "panels/UPagesStripColors.h"
#include "ui/UVYXControls.h"

namespace {

constexpr TColor CoverBoxColor = 0x454545;
constexpr TColor CoverBoxText = 0xC0C0C0;

// The badge of a spread status at the box's top right corner.
void DrawStatusBadge(QPainter& p, const QRect& R, int AStatus) {
  // Only status 1 (ready) and 2 (in review) get a badge; 0 or any other value leaves the box as
  // painted.
  if (AStatus != 1 && AStatus != 2) return;
  // The badge's centre is 11 pixels in from the box's right and top: for a 120-wide box at left 0,
  // R.right() is 119, so cx is 109, cy is 11, and the circle spans 101..117.
  const int cx = R.right() + 1 - 11, cy = R.top() + 11;
  // save and restore leave the caller's pen, brush and hints as they were for whatever is painted
  // after the badge.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(ToQColor(AStatus == 1 ? ReadyGreen : ReviewAmber));
  p.drawEllipse(QRect(QPoint(cx - 8, cy - 8), QPoint(cx + 8, cy + 8)));
  if (AStatus == 1) {
    p.setPen(QPen(Qt::white, 2));
    const QPoint check[] = {QPoint(cx - 4, cy), QPoint(cx - 1, cy + 3), QPoint(cx + 4, cy - 4)};
    p.drawPolyline(check, 3);
  } else {
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(cx, cy - 4, cx, cy + 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(QPoint(cx - 1, cy + 3), QPoint(cx + 1, cy + 5)));
  }
  p.restore();
}

}  // namespace

// A stale picture stays in FPreviews and is still blitted, but PreviewPending now counts it, so
// the next paint queues its rebuild; a spread with no picture is pending already.
void TPagesStrip::InvalidatePagePreview(int AIndex) {
  // The picture shown stays until its new one is built.
  for (const auto& [index, picture] : FPreviews)
    if (AIndex < -1 || index == AIndex) FStalePreviews.insert(index);
  // Only repaints are asked for here; the rebuild comes later through PreviewPaint and
  // AskForPreview.
  for (TPageCard* card : FCards)
    if (AIndex < -1 || card->Tag() == AIndex)
      if (TVYXPaintBox* preview = PreviewBox(card->Tag())) preview->update();
}

TVYXPaintBox* TPagesStrip::PreviewBox(int AIndex) const {
  // The preview is the card's direct TVYXPaintBox child; with no card every caller gets null and
  // does nothing.
  TPageCard* card = Card(AIndex);
  return card ? card->findChild<TVYXPaintBox*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool TPagesStrip::PreviewPending(int AIndex) const {
  // An index past the model's spread count is never pending, so queued entries of cards that are
  // gone drop out.
  if (AIndex < 0) return FModel.CoverThumbnailDue;
  return AIndex < int(FModel.Status.size()) && (!FPreviews.count(AIndex) || FStalePreviews.count(AIndex));
}

void TPagesStrip::HoldPreviews() {
  // Queued asks are dropped, not deferred; the last ReleasePreviews repaints every box, and those
  // paints ask again.
  ++FPreviewHolds;
  FAskedPreviews.clear();
  FPreviewTurn->stop();
}

void TPagesStrip::ReleasePreviews() {
  // A release with no hold is ignored; only the one that brings the count to zero repaints.
  if (FPreviewHolds == 0 || --FPreviewHolds > 0) return;
  for (TPageCard* card : FCards)
    if (TVYXPaintBox* preview = PreviewBox(card->Tag())) preview->update();
}

void TPagesStrip::AskForPreview(int AIndex) {
  if (FPreviewHolds > 0) return;
  // Each card is queued once, in the order its paint first asked.
  if (std::find(FAskedPreviews.begin(), FAskedPreviews.end(), AIndex) == FAskedPreviews.end())
    FAskedPreviews.push_back(AIndex);
  // Restarting a running timer would push its turn back on every paint.
  if (!FPreviewTurn->isActive()) FPreviewTurn->start();
}

void TPagesStrip::BuildNextPreview() {
  // Those built meanwhile, or whose card is gone, leave the queue.
  std::erase_if(FAskedPreviews, [this](int AIndex) { return !PreviewPending(AIndex); });
  if (FAskedPreviews.empty()) return;
  // The first queued card with any part on screen goes first; a card scrolled out of view has an
  // empty visible region.
  auto next = std::find_if(FAskedPreviews.begin(), FAskedPreviews.end(), [this](int AIndex) {
    const TVYXPaintBox* preview = PreviewBox(AIndex);
    return preview && !preview->visibleRegion().isEmpty();
  });
  if (next == FAskedPreviews.end()) next = FAskedPreviews.begin();
  const int index = *next;
  FAskedPreviews.erase(next);
  BuildPreview(index);
  // One preview per turn; the timer is started again while any is left.
  if (!FAskedPreviews.empty()) FPreviewTurn->start();
}

void TPagesStrip::BuildPendingPreviews() {
  if (FPreviewHolds > 0) return;
  FAskedPreviews.clear();
  FPreviewTurn->stop();
  // The cover card's tag (-1) comes first in FCards; BuildPreview skips every card that isn't
  // pending.
  for (TPageCard* card : FCards) BuildPreview(card->Tag());
}

void TPagesStrip::BuildPreview(int AIndex) {
  TVYXPaintBox* preview = PreviewBox(AIndex);
  if (!preview || !PreviewPending(AIndex)) return;
  if (AIndex < 0) {
    // With no builder the thumbnail stays empty, so the card keeps its dark box, and it is no
    // longer due, so it is not asked for again.
    FModel.CoverThumbnail = OnBuildCoverThumbnail ? OnBuildCoverThumbnail() : QImage();
    FModel.CoverThumbnailDue = false;
  } else {
    // Painted once into a picture of its own, blitted until its spread
    // changes (InvalidatePagePreview).
    const QSize size = preview->rect().size();
    const qreal ratio = preview->devicePixelRatioF();
    // The picture is sized in device pixels: at ratio 2 a 120 x 58 box gives a 240 x 116 image,
    // which still blits at 120 x 58.
    QImage picture(size * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    {
      // The painter must end before the picture is moved into the map.
      QPainter p(&picture);
      if (OnPreviewPaint) OnPreviewPaint(AIndex, p, QRect(QPoint(0, 0), size));
    }
    FPreviews[AIndex] = std::move(picture);
    FStalePreviews.erase(AIndex);
  }
  preview->update();
}

void TPagesStrip::PreviewPaint(TVYXPaintBox& ASender, QPainter& ACanvas) {
  // The spread number, -1 for the cover, is read from the box's Tag property.
  const int index = ASender.property("Tag").toInt();
  const QRect R = ASender.rect();
  if (index < 0) {
    if (FModel.CoverThumbnailDue) AskForPreview(index);
    if (!FModel.CoverThumbnail.isNull()) {
      ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
      ACanvas.drawImage(R, FModel.CoverThumbnail);
    } else {
      ACanvas.fillRect(R, ToQColor(CoverBoxColor));
      ACanvas.setPen(ToQColor(CoverBoxText));
      // The baseline puts the text's top about 6 pixels above the box's middle.
      const int base = R.top() + R.height() / 2 - 6 + ACanvas.fontMetrics().ascent();
      ACanvas.drawText(R.left(), base, QStringLiteral("CAPA"));
    }
    return;
  }
  // Cards beyond the model's count, waiting to be freed, paint nothing.
  if (index >= int(FModel.Status.size())) return;
  // A picture made for another pixel ratio is made again.
  const auto found = FPreviews.find(index);
  // After a move to a screen of another ratio, a 120 x 58 picture no longer matches 240 x 116 and
  // is dropped, so the box shows white until it is rebuilt.
  if (found != FPreviews.end() && found->second.size() != R.size() * ASender.devicePixelRatioF()) {
    FPreviews.erase(found);
    FStalePreviews.erase(index);
  }
  if (PreviewPending(index)) AskForPreview(index);
  if (const auto shown = FPreviews.find(index); shown != FPreviews.end())
    ACanvas.drawImage(R.topLeft(), shown->second);
  else
    ACanvas.fillRect(R, Qt::white);
  // The badge is drawn over the picture on each paint, so a status change needs a repaint, not a
  // new preview.
  DrawStatusBadge(ACanvas, R, StatusOf(index));
}
