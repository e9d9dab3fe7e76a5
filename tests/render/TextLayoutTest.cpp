// A text shows on screen as it prints: the ink a screen draws of a text
// object at any zoom is the print's ink scaled to the screen, within one
// screen pixel, for spread and cover texts, drawn directly or through a
// layer, with and without an outline. DejaVu Sans and Liberation Sans are
// requested by name (setup.sh installs both).
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderCanvas.h"
#include "model/UAlbumCover.h"
#include "model/UAlbumProject.h"
#include "platform/Rounding.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererCover.h"
#include "render/UGradientObject.h"
#include "render/USpreadObjectPaint.h"
#include "support/TextInk.h"

namespace {

// A 30 x 30 cm album's spread (60.6 cm with its bleed) and a cover board,
// printed at 300 dpi; the boards are only as high as the texts need.
constexpr double kSpreadCm = 60.6, kCoverCm = 62.4, kBoardHeightCm = 9;
constexpr int kDpi = 300;
// Zoom 100 % shows a board 1,400 pixels wide.
constexpr int kFullZoomPx = 1400;
constexpr QRgb kWhite = 0xFFFFFFFF;

const QString kTitle = QStringLiteral("Ana & Pedro  12 de outubro de 2026 — Jardim das Flores");
const QString kShort = QStringLiteral("Ana & Pedro");
const QString kLines = QStringLiteral("Ana & Pedro\n12 de outubro de 2026\nJardim das Flores");

enum TSurface { sfSpread, sfSpreadLayer, sfCover, sfCoverOutline, sfCoverLayerOutline };
const char* const kSurfaceNames[] = {"spread text", "spread text through a layer", "cover text",
                                     "cover text with an outline", "cover text with an outline through a layer"};

struct TTextCase {
  TSurface Surface;
  QString Text;
  double Pt;
  int Align;               // 0 left, 1 centre, 2 right
  double OutlinePt = 1.5;  // of the outlined surfaces
};

bool OnCover(TSurface ASurface) { return ASurface >= sfCover; }
bool Outlined(TSurface ASurface) { return ASurface == sfCoverOutline || ASurface == sfCoverLayerOutline; }

// The outline the print draws, in its pixels: at most 10 drawing the text
// straight, at most kMaxTextStrokePx through its layer.
int PrintOutlinePx(const TTextCase& ACase, int APrintW) {
  const int px = std::max(1, RoundToInt(CoverPtToPx(ACase.OutlinePt, kCoverCm, APrintW)));
  return std::min(px, ACase.Surface == sfCoverOutline ? 10 : kMaxTextStrokePx);
}

// The board ABoardW pixels wide with the text drawn black on white, in a box
// across the board as high as its lines need; AScreen draws it as the screen
// does (laid out as the print at kDpi lays it out).
QImage Drawn(const QString& AFont, const TTextCase& ACase, int ABoardW, bool AScreen) {
  const TSurface surface = ACase.Surface;
  const double boardCm = OnCover(surface) ? kCoverCm : kSpreadCm;
  const int boardH = RoundToInt(ABoardW * kBoardHeightCm / boardCm);
  QImage img = Canvas(ABoardW, boardH, kWhite);
  const QRect board = img.rect();
  const double boxH = std::min(0.9, (ACase.Text.count(u'\n') + 1) * ACase.Pt * 1.6 / 72 * 2.54 / kBoardHeightCm);
  if (!OnCover(surface)) {
    TSpreadObject o;
    o.Kind = sokText;
    o.X = 0, o.Y = 0.05, o.W = 1, o.H = boxH;
    o.Text = ACase.Text;
    o.FontName = AFont;
    o.FontSizePt = ACase.Pt;
    o.TextAlign = ACase.Align;
    o.FontColor = 0;
    if (surface == sfSpreadLayer) o.Opacity = 254;
    PaintSpreadObjectPixels(img, board, o, {}, boardCm, kDpi, AScreen);
    return img;
  }
  TAlbumCover cover;
  cover.Enabled = true;
  cover.Template().BoardWidthCm = boardCm;
  cover.Template().BoardHeightCm = kBoardHeightCm;
  TCoverObject o;
  o.Kind = cokText;
  o.X = 0.02, o.Y = 0.05, o.W = 0.96, o.H = boxH;
  o.Text = ACase.Text;
  o.FontName = AFont;
  o.FontSizePt = ACase.Pt;
  o.Alignment = TCoverTextAlign(ACase.Align);
  o.TextStrokeEnabled = Outlined(surface);
  o.TextStrokeWidthPt = ACase.OutlinePt;
  o.TextStrokeColor = 0;
  if (surface == sfCoverLayerOutline) o.Opacity = 254;
  PaintCoverObject(img, board, cover, o, {}, {}, !AScreen, AScreen ? kDpi : 0);
  return img;
}

// Bounding box of the pixels that are not white.
QRect InkBox(const QImage& AImg) {
  return InkBoxWhere(AImg, AImg.rect(), [](QRgb APixel) { return APixel != kWhite; });
}

}  // namespace

TEST(TextLayout, TheScreenShowsThePrintsInkAtEveryZoom) {
  const TTextCase cases[] = {
      {sfSpread, kTitle, 8, 1},
      {sfSpread, kTitle, 24, 0},
      {sfSpread, kTitle, 60, 1},
      {sfSpread, kShort, 120, 2},
      {sfSpread, kLines, 14, 2},
      {sfSpread, kLines, 60, 0},
      {sfSpreadLayer, kTitle, 24, 1},
      {sfSpreadLayer, kLines, 60, 0},
      {sfCover, kTitle, 8, 1},
      {sfCover, kTitle, 60, 1},
      {sfCover, kShort, 120, 2},
      {sfCover, kLines, 14, 0},
      {sfCoverOutline, kTitle, 8, 1},
      {sfCoverOutline, kLines, 14, 2},
      {sfCoverOutline, kShort, 24, 0},
      {sfCoverOutline, kShort, 14, 2, 4},  // wider than the print draws it
      {sfCoverLayerOutline, kTitle, 14, 1},
      {sfCoverLayerOutline, kShort, 60, 2},
      {sfCoverLayerOutline, kShort, 14, 0, 7},  // wider than the layer draws it
  };
  const double zooms[] = {0.25, 0.5, 0.8, 1.0, 1.5, 2.0};
  for (const QString font : {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")})
    for (const TTextCase& c : cases) {
      const int printW = CmToPx(OnCover(c.Surface) ? kCoverCm : kSpreadCm, kDpi);
      const QRect print = InkBox(Drawn(font, c, printW, false));
      const int outlinePx = Outlined(c.Surface) ? PrintOutlinePx(c, printW) : 0;
      for (const double zoom : zooms) {
        SCOPED_TRACE(testing::Message() << font.toStdString() << ", " << kSurfaceNames[c.Surface] << ", " << c.Pt
                                        << " pt, \"" << c.Text.left(12).toStdString() << "\", align " << c.Align
                                        << ", zoom " << zoom * 100 << " %");
        const int screenW = RoundToInt(kFullZoomPx * zoom);
        const double s = double(screenW) / printW;
        // An outline thinner than a pixel on screen is drawn a pixel wide.
        const double grow = outlinePx > 0 ? std::max(0.0, 1 - s * outlinePx) : 0;
        ExpectInkFollowsPrint(InkBox(Drawn(font, c, screenW, true)), print, s, grow);
      }
    }
}

// A text layer holds no more than sixteen times the pixels of its view (or
// 4,000,000 when that is more): an outlined text in a box 4,000 pixels square
// on a 600 x 400 view is made at half size and shown scaled up. Laid out as
// the print lays it out (here a board as wide on screen as in print, whose
// page is large enough for the whole layer), the reduced layer keeps the
// print's outline: each edge of its ink within a pixel of that layer (two of
// the view) of the print's.
TEST(TextLayout, AnOutlinedTextReducedToItsViewKeepsThePrintsOutline) {
  constexpr double kBoardCm = 40, kPt = 24;
  constexpr int kBoardW = 4000, kOutlinePx = 12;
  const QRect box(-1700, -1800, 4000, 4000);
  const auto inkOn = [&](QSize AView, int ALayoutW) {
    QImage img = Canvas(AView.width(), AView.height(), kWhite);
    PaintObjectTextFx(img, box, img.rect(), 0, kShort, QStringLiteral("DejaVu Sans"), kPt, 0, false, false, 1,
                      kBoardCm, kBoardW, 255, mbmNormal, TVYXObjFx(), nullptr, 0, 0, kOutlinePx,
                      RGBToColor(200, 0, 0), ALayoutW);
    return InkBox(img);
  };
  const QRect print = inkOn({1200, 1000}, 0), screen = inkOn({600, 400}, kBoardW);
  ASSERT_FALSE(print.isEmpty());
  ASSERT_FALSE(screen.isEmpty());
  EXPECT_NEAR(screen.left(), print.left(), 2);
  EXPECT_NEAR(screen.right(), print.right(), 2);
  EXPECT_NEAR(screen.top(), print.top(), 2);
  EXPECT_NEAR(screen.bottom(), print.bottom(), 2);
}
