#pragma once
// Where a text's ink lies in a picture, and whether a screen's ink is the
// print's ink scaled to the screen.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <utility>

// Bounding box of the pixels of AArea (clipped to the picture) for which
// AInk(pixel) holds; empty when there are none.
template <class TInk>
QRect InkBoxWhere(const QImage& AImage, const QRect& AArea, TInk AInk) {
  const QRect area = AArea.intersected(AImage.rect());
  const QImage image = AImage.format() == QImage::Format_RGB32 || AImage.format() == QImage::Format_ARGB32
                           ? AImage
                           : AImage.convertToFormat(QImage::Format_RGB32);
  int left = area.right() + 1, right = area.left() - 1, top = -1, bottom = -1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int x = area.left(), last = area.right();
    while (x <= last && !AInk(row[x])) ++x;
    if (x > last) continue;
    while (!AInk(row[last])) --last;
    left = std::min(left, x);
    right = std::max(right, last);
    if (top < 0) top = y;
    bottom = y;
  }
  return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The top and bottom halves of ABoard, where two texts of a test lie.
inline std::pair<QRect, QRect> BoardHalves(const QRect& ABoard) {
  const int mid = ABoard.top() + ABoard.height() / 2;
  return {QRect(ABoard.left(), ABoard.top(), ABoard.width(), mid - ABoard.top()),
          QRect(ABoard.left(), mid, ABoard.width(), ABoard.top() + ABoard.height() - mid)};
}

// Red text anti-aliased over a white or grey ground: more red than green,
// green and blue alike (guides and selection frames are other colours).
inline bool RedInk(QRgb APixel) {
  return qRed(APixel) > qGreen(APixel) && qGreen(APixel) == qBlue(APixel);
}

// The screen's ink AScreen (in pixels of the board as the screen shows it)
// against the print's ink APrint (in pixels of the printed board) scaled by
// AScale and widened by AGrow on every side: each edge within one pixel of
// the pixel the scaled edge falls in.
inline void ExpectInkFollowsPrint(const QRect& AScreen, const QRect& APrint, double AScale, double AGrow = 0) {
  ASSERT_FALSE(AScreen.isEmpty());
  ASSERT_FALSE(APrint.isEmpty());
  const QRectF scaled(AScale * APrint.left() - AGrow, AScale * APrint.top() - AGrow,
                      AScale * APrint.width() + 2 * AGrow, AScale * APrint.height() + 2 * AGrow);
  EXPECT_NEAR(AScreen.left(), std::floor(scaled.left()), 1);
  EXPECT_NEAR(AScreen.right() + 1, std::ceil(scaled.right()), 1);
  EXPECT_NEAR(AScreen.top(), std::floor(scaled.top()), 1);
  EXPECT_NEAR(AScreen.bottom() + 1, std::ceil(scaled.bottom()), 1);
}
