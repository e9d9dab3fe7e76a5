// The cover stage's picture, probed pixel by pixel without a window.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "canvas/UCoverCard.h"
#include "cover/UCoverPictures.h"
#include "cover/UCoverStage.h"
#include "model/UAlbumCover.h"
#include "model/UAlbumProject.h"
#include "render/UExportRendererCover.h"
#include "support/TextInk.h"

namespace {

constexpr int kW = 820, kH = 694;

void FillCover(TAlbumCover& ACover) {
  ACover.Template().BoardWidthCm = 60;
  ACover.Template().BoardHeightCm = 30;
  ACover.Background().BaseColor = 0x336699;
  auto grad = std::make_unique<TCoverObject>();
  grad->Kind = cokGradient;
  grad->X = 0.1, grad->Y = 0.1, grad->W = 0.5, grad->H = 0.6;
  grad->GradColor0 = 0xFF0000;  // blue
  grad->GradColor1 = 0x00FF00;
  grad->GradAlpha0 = grad->GradAlpha1 = 255;
  ACover.Objects().push_back(std::move(grad));
}

QRgb Px(const QImage& AImage, int x, int y) { return AImage.pixel(x, y) & 0xFFFFFF; }

TEST(CoverStage, BoardIsTheCoverPainterOnTheStageWithABorder) {
  TAlbumCover cover;
  FillCover(cover);
  const TCoverView view{kW, kH, 1.0, 20, -15};
  QImage stage(kW, kH, QImage::Format_ARGB32_Premultiplied);
  PaintCoverStage(stage, cover, view, {});
  const TCoverPxRect b = CoverBoardRect(cover, view);
  ASSERT_FALSE(b.IsEmpty());

  // The same painter into the same rectangle of a plain image.
  QImage plain(kW, kH, QImage::Format_ARGB32_Premultiplied);
  plain.fill(Qt::black);
  PaintCoverSurface(plain, QRect(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top), &cover, nullptr, {}, {});
  int differing = 0;
  for (int y = b.Top + 1; y < b.Bottom - 1; ++y)
    for (int x = b.Left + 1; x < b.Right - 1; ++x) differing += stage.pixel(x, y) != plain.pixel(x, y);
  EXPECT_EQ(differing, 0);

  const int midY = (b.Top + b.Bottom) / 2, midX = (b.Left + b.Right) / 2;
  for (const QPoint p :
       {QPoint(b.Left, midY), QPoint(b.Right - 1, midY), QPoint(midX, b.Top), QPoint(midX, b.Bottom - 1)})
    EXPECT_EQ(Px(stage, p.x(), p.y()), 0x808080u) << p.x() << "," << p.y();
  for (const QPoint p : {QPoint(0, 0), QPoint(b.Left - 1, midY), QPoint(midX, b.Bottom), QPoint(kW - 1, kH - 1)})
    EXPECT_EQ(Px(stage, p.x(), p.y()), 0x2B2B2Bu) << p.x() << "," << p.y();
}

TEST(CoverStage, RegionsLieAboveTheObjectsAndTheGuideImageSeeThroughAboveThem) {
  TAlbumCover cover;
  FillCover(cover);
  auto region = std::make_unique<TCoverBackgroundRegion>();
  region->RectX = 0.2, region->RectY = 0.2, region->RectW = 0.2, region->RectH = 0.2;
  region->FilePath = QStringLiteral("/fotos/região.jpg");
  cover.Background().Regions().push_back(std::move(region));
  // Stored rectangles beyond any stage draw nothing and overflow nothing.
  for (const double bad : {1e300, -1e300, std::nan("")}) {
    auto r = std::make_unique<TCoverBackgroundRegion>();
    r->RectX = bad;
    r->RectW = std::abs(bad);
    r->FilePath = QStringLiteral("/fotos/região.jpg");
    cover.Background().Regions().push_back(std::move(r));
  }
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  TCoverStageSources sources;
  sources.ResolveProxy = [&red](const QString& APath) { return APath.endsWith(u"região.jpg") ? &red : nullptr; };
  const TCoverView view{kW, kH, 1.0, 0, 0};
  QImage stage(kW, kH, QImage::Format_ARGB32_Premultiplied);
  PaintCoverStage(stage, cover, view, sources);
  const TCoverPxRect b = CoverBoardRect(cover, view);
  const double bw = b.Right - b.Left, bh = b.Bottom - b.Top;
  // Inside the region, over the gradient: the region's picture.
  EXPECT_EQ(Px(stage, b.Left + int(bw * 0.3), b.Top + int(bh * 0.3)), 0xFF0000u);
  // Outside it, the gradient still shows.
  EXPECT_NE(Px(stage, b.Left + int(bw * 0.5), b.Top + int(bh * 0.6)), 0xFF0000u);

  // A guide image is stretched over the whole board, under the border, and
  // lets what lies under it show: see-through where it is opaque, not at all
  // where it is transparent (its right half here).
  const QPoint inGradient(b.Left + int(bw * 0.55), b.Top + int(bh * 0.6));
  const QRgb gradient = Px(stage, inGradient.x(), inGradient.y());
  QImage guide(8, 4, QImage::Format_ARGB32);
  guide.fill(QColor(255, 255, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) guide.setPixel(x, y, qRgba(0, 0, 0, 0));
  sources.GuideImage = &guide;
  PaintCoverStage(stage, cover, view, sources);
  const QRgb mixed = Px(stage, b.Left + int(bw * 0.3), b.Top + int(bh * 0.3));  // yellow over the red region
  EXPECT_EQ(qRed(mixed), 255);
  EXPECT_GT(qGreen(mixed), 40);   // the guide's yellow shows...
  EXPECT_LT(qGreen(mixed), 215);  // ...and the red under it too
  EXPECT_EQ(qBlue(mixed), 0);
  EXPECT_EQ(Px(stage, inGradient.x(), inGradient.y()), gradient);
  EXPECT_EQ(Px(stage, b.Left, b.Top + 5), 0x808080u);
}

TEST(CoverStage, EmptyBoardShowsOnlyTheNotice) {
  for (const double widthCm : {0.0, std::nan("")}) {
    TAlbumCover cover;
    FillCover(cover);
    cover.Template().BoardWidthCm = widthCm;
    QImage stage(kW, kH, QImage::Format_ARGB32_Premultiplied);
    PaintCoverStage(stage, cover, {kW, kH, 1.0, 0, 0}, {});
    int border = 0, inked = 0, inkedOutside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const QRgb c = Px(stage, x, y);
        border += c == 0x808080u;
        if (c != 0x2B2B2Bu) (x >= 15 && y >= 15 && y < 80 ? inked : inkedOutside) += 1;
      }
    EXPECT_EQ(border, 0);
    EXPECT_EQ(inkedOutside, 0);
    if (!QFontDatabase::families().isEmpty()) {
      EXPECT_GT(inked, 0);
    }
  }
}

TEST(CoverStage, ImageIntoAFrameIsCroppedLikeASlot) {
  // Left half black, right half white: offset -1 shows the left edge.
  QImage img(200, 100, QImage::Format_RGB32);
  img.fill(Qt::white);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) img.setPixel(x, y, qRgb(0, 0, 0));
  QImage out(50, 50, QImage::Format_RGB32);
  for (const double off : {-1.0, 1.0}) {
    out.fill(Qt::red);
    QPainter p(&out);
    DrawCoverImageInto(p, &img, QRect(0, 0, 50, 50), 1.0, off, 0);
    p.end();
    EXPECT_EQ(Px(out, 25, 25), off < 0 ? 0x000000u : 0xFFFFFFu) << off;
  }
  // Nothing to draw: the frame is untouched.
  out.fill(Qt::red);
  QPainter p(&out);
  DrawCoverImageInto(p, nullptr, QRect(0, 0, 50, 50), 1, 0, 0);
  DrawCoverImageInto(p, &img, QRect(0, 0, 0, 50), 1, 0, 0);
  p.end();
  EXPECT_EQ(Px(out, 25, 25), 0xFF0000u);
}

// The stage (painting the whole cover, laying a kept layer, or one object
// moved between the kept pictures under and above it), the canvas's preview
// and the pages strip's card show the cover's texts as its print at the
// project's resolution lays them out, scaled: a title across the board and a
// see-through block of lines, each in its half of the board.
TEST(CoverStage, TheStageAndTheCoverPicturesShowTextsAsThePrintLaysThemOut) {
  TAlbumProject project;
  project.SetDpi(300);
  TAlbumCover& cover = project.Cover();
  cover.Enabled = true;
  cover.Template().BoardWidthCm = 62.4;
  cover.Template().BoardHeightCm = 12;
  cover.Background().BaseColor = 0xFFFFFF;
  const auto text = [&](double AY, const QString& AText, const QString& AFont, double APt, TCoverTextAlign AAlign) {
    auto o = std::make_unique<TCoverObject>();
    o->Kind = cokText;
    o->X = 0.02, o->Y = AY, o->W = 0.96, o->H = 0.4;
    o->Text = AText;
    o->FontName = AFont;
    o->FontSizePt = APt;
    o->Alignment = AAlign;
    o->FontColor = 0x0000FF;  // red
    o->ZOrder = int(cover.Objects().size());
    cover.Objects().push_back(std::move(o));
    return cover.Objects().back().get();
  };
  text(0.05, QStringLiteral("Ana & Pedro  12 de outubro de 2026 — Jardim das Flores"), QStringLiteral("DejaVu Sans"),
       36, ctaCenter);
  text(0.55, QStringLiteral("Ana & Pedro\n12 de outubro de 2026"), QStringLiteral("Liberation Sans"), 28, ctaRight)
      ->Opacity = 200;  // through its kept layer

  const TSpreadRender print = RenderCover(&project, project.Dpi());
  ASSERT_TRUE(print.Ok) << print.ErrorMsg.toStdString();
  const auto [printTop, printBottom] = BoardHalves(print.Bitmap.rect());
  const QRect printInk[] = {InkBoxWhere(print.Bitmap, printTop, RedInk),
                            InkBoxWhere(print.Bitmap, printBottom, RedInk)};
  const auto expectPrinted = [&](const QImage& APicture, const QRect& ABoard) {
    const auto [top, bottom] = BoardHalves(ABoard);
    const double s = double(ABoard.width()) / print.Bitmap.width();
    ExpectInkFollowsPrint(InkBoxWhere(APicture, top, RedInk).translated(-ABoard.topLeft()), printInk[0], s);
    ExpectInkFollowsPrint(InkBoxWhere(APicture, bottom, RedInk).translated(-ABoard.topLeft()), printInk[1], s);
  };

  TCoverStageSources sources;
  sources.PrintDpi = project.Dpi();
  for (const double zoom : {0.45, 1.0}) {
    const TCoverView view{kW, kH, zoom, 0, 0};
    const TCoverPxRect b = CoverBoardRect(cover, view);
    const QRect board(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
    for (const int moving : {-1, 0, 1}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", moving object " << moving);
      TCoverStageCache cache;
      QImage stage(kW, kH, QImage::Format_ARGB32_Premultiplied);
      cache.Paint(stage, cover, view, sources, moving);
      EXPECT_EQ(cache.LayeredPaints(), moving < 0 ? 0 : 1);
      expectPrinted(stage, board);
    }
  }

  TCoverPictures pictures;
  pictures.BuildPreview(&project, 1300, 420);
  const QImage& preview = pictures.Preview();
  SCOPED_TRACE("the canvas's preview and the card");
  expectPrinted(preview, CoverFitRect(62.4, 12, preview.width() - 100, preview.height() - 100, preview.width(),
                                      preview.height()));
  pictures.BuildThumbnail(&project);
  expectPrinted(pictures.Thumbnail(), CoverFitRect(62.4, 12, 110, 48, 120, 58));
}

}  // namespace
