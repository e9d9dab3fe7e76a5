/*
 * Scales a photo by the smaller fit ratio onto a card filled dark first, which shows around the
 * picture where the aspects differ.
 */
#include "canvas/UOrganizerThumb.h"

#include <QPainter>
#include <algorithm>

#include "platform/Rounding.h"

QRect OrganizerThumbRect(int AW, int AH) {
  if (AW < 1 || AH < 1) return {};
  // Example: 4000 x 3000 gives scale 0.08 and a 320 x 240 picture at x 20.
  const double scale = std::min(double(OrgThumbW) / AW, double(OrgThumbH) / AH);
  const int w = std::max(1, int(RoundHalfEven(AW * scale)));
  const int h = std::max(1, int(RoundHalfEven(AH * scale)));
  return {(OrgThumbW - w) / 2, (OrgThumbH - h) / 2, w, h};
}

QImage MakeOrganizerThumbnail(const QImage& ASrc) {
  QImage thumb(OrgThumbW, OrgThumbH, QImage::Format_RGB32);
  thumb.fill(OrgThumbFill);
  const QRect target = OrganizerThumbRect(ASrc.width(), ASrc.height());
  if (!target.isEmpty()) {
    QPainter painter(&thumb);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, ASrc);
  }
  return thumb;
}
