// Lines drawn only as far as they can show paint the very bytes of the whole
// lines: checked against QPainter::drawText of every whole line (the
// reference), over a table of texts, sizes, styles, places, turns, devices
// and formats, in DejaVu Sans (the fonts setup installs; any font would do).
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPicture>
#include <string>
#include <vector>

#include "RenderCanvas.h"
#include "model/UAlbumCover.h"
#include "model/UAlbumProject.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererRotation.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectText.h"
#include "render/USpreadObjectPaint.h"
#include "render/UVisibleText.h"

namespace {

const QString kFont = QStringLiteral("DejaVu Sans");

QString Repeated(const QString& APiece, int ALength) {
  QString s;
  while (s.size() < ALength) s += APiece;
  return s;
}

// Lines of simple text, which may be left out or cut (Latin with accents,
// kerning pairs, ligatures, tabs, leading and trailing spaces, Greek,
// Cyrillic, Armenian; one without a space to cut after), and lines of complex
// text, always drawn whole (right-to-left, Arabic, combining marks).
struct TLine {
  QString Text;
  bool Simple;
};
std::vector<TLine> Lines() {
  return {
      {Repeated(QStringLiteral("AVATAR To Wa Lâmina 1, ação e coração; São João às 9h\tfim  "), 900), true},
      {QStringLiteral("   \t") +
           Repeated(QStringLiteral("Água fria ÉÊÍÓÔÕÚÇ àèìòù ãõ «aspas» “curvas” ffi fl … "), 700) +
           QStringLiteral("   "),
       true},
      {Repeated(QStringLiteral("Καλημέρα κόσμε Привет мир Բարեւ Yy Vv LT P. "), 600), true},
      // Glyphs that reach left of their start in italics, and above the ascent.
      {Repeated(QStringLiteral("j Ǻ ǿ g, "), 400), true},
      {Repeated(QStringLiteral("Texto שלום עולם texto "), 500), false},
      {Repeated(QStringLiteral("שלום עולם "), 500), false},
      {Repeated(QStringLiteral("مرحبا بالعالم Kelvora "), 500), false},
      {Repeated(QStringLiteral("e\u0301 a\u0303 Kelvora "), 500), false},
      {Repeated(QStringLiteral("Kelvora"), 300), true},
  };
}

// How many pixels of two images of one size differ (all when the sizes do).
qint64 DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return qint64(a.width()) * a.height();
  qint64 n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

struct TDevice {
  const char* Name;
  QSize Size;  // logical
  QImage::Format Format;
  qreal Ratio;
  QRect Clip;  // none when empty
};

// How the lines were drawn as far as they show: cut, left out, and complex
// lines cut or left out.
struct TCount {
  int Cut = 0, Left = 0, Complex = 0;
};

// The lines drawn from each of APlaces one under the other, every second
// place right-aligned there (a measured line).
QImage Drawn(const TDevice& ADevice, const QFont& AFont, double ADeg, const std::vector<QPoint>& APlaces,
             TCount* AVisible) {
  QImage image(ADevice.Size * ADevice.Ratio, ADevice.Format);
  image.setDevicePixelRatio(ADevice.Ratio);
  image.fill(ADevice.Format == QImage::Format_RGB32 ? QColor(0x40, 0x50, 0x60) : QColor(Qt::transparent));
  QPainter p(&image);
  if (!ADevice.Clip.isEmpty()) p.setClipRect(ADevice.Clip);
  p.setFont(AFont);
  p.setPen(QColor(250, 240, 20));
  const TRotState turn = PushRotation(&p, QRect(QPoint(0, 0), ADevice.Size), ADeg);
  const QFontMetrics fm = p.fontMetrics();
  TVisibleText visible(p);
  const std::vector<TLine> lines = Lines();
  for (size_t k = 0; k < APlaces.size(); ++k)
    for (size_t i = 0; i < lines.size(); ++i) {
      const QString& line = lines[i].Text;
      const int advance = k % 2 ? fm.horizontalAdvance(line) : -1;
      const QPoint at = APlaces[k] + QPoint(advance < 0 ? 0 : -advance, int(i) * fm.height());
      if (!AVisible) {
        p.drawText(at, line);
        continue;
      }
      const bool shows = visible.RowShows(line, at.y()) && visible.Lay(line, at, advance);
      const QString part = shows ? line.left(visible.LaidLength()) : QString();
      AVisible->Left += !shows;
      AVisible->Cut += shows && part.size() < line.size();
      AVisible->Complex += !lines[i].Simple && part != line;
      if (part != line) {
        EXPECT_TRUE(part.isEmpty() || part.endsWith(u' '));
      }
      if (shows) visible.Draw(p, at);
    }
  PopRotation(turn);
  return image;
}

TEST(VisibleText, LinesDrawnAsFarAsTheyShowPaintTheBytesOfTheWholeLines) {
  const TDevice devices[] = {{"canvas", {1374, 200}, QImage::Format_RGB32, 1, {}},
                             {"page card", {124, 90}, QImage::Format_ARGB32_Premultiplied, 1, {}},
                             {"page card at twice the pixels", {124, 90}, QImage::Format_RGB32, 2, {}},
                             {"clipped canvas", {1374, 200}, QImage::Format_RGB32, 1, {300, 40, 500, 100}}};
  const double turns[] = {0, 7.5, -90, 180};
  TCount total;
  // Sizes 1..40 px, each with its own device, turn and style.
  for (int px = 1; px <= 40; ++px) {
    const TDevice& device = devices[px % 4];
    const double deg = turns[(px / 4) % 4];
    const bool bold = (px / 5) % 2, italic = (px / 3) % 2;
    const int w = device.Size.width(), h = device.Size.height();
    const QFont font = gradient_object::TextFont(kFont, px, bold, italic);
    const QFontMetrics fm(font);
    std::vector<QPoint> places;
    // Lines start left of, at, within and beyond the device; their cells lie
    // just above it, across its edges, within it and just below it.
    for (const int x : {-400, -3, 0, w / 3, w - 40, w - 2, w, w + 6, w + 300})
      for (const int y : {-fm.descent() - 1, 0, h / 3, h + 2, h + fm.ascent() + 1})
        // Right-aligned lines (odd places) end there, so they start further left.
        places.emplace_back(places.size() % 2 ? x + w / 2 : x, y);
    TCount count;
    const QImage whole = Drawn(device, font, deg, places, nullptr);
    const QImage shown = Drawn(device, font, deg, places, &count);
    EXPECT_EQ(DifferentPixels(shown, whole), 0) << px << " px " << (bold ? "bold " : "") << (italic ? "italic " : "")
                                                << "on the " << device.Name << " turned " << deg;
    total.Cut += count.Cut, total.Left += count.Left, total.Complex += count.Complex;
  }
  // Lines were cut and left out, but none of complex or right-to-left text.
  EXPECT_GT(total.Cut, 500);
  EXPECT_GT(total.Left, 500);
  EXPECT_EQ(total.Complex, 0);
}

// ALine in white from each of APlaces on a marker canvas of ASize, whole or
// as far as it shows (AAdvance as TVisibleText::Lay takes it).
QImage WhiteLines(QSize ASize, const QFont& AFont, const QString& ALine, const std::vector<QPoint>& APlaces,
                  int AAdvance, bool AVisible) {
  QImage image = Canvas(ASize.width(), ASize.height());
  QPainter p(&image);
  p.setFont(AFont);
  p.setPen(Qt::white);
  TVisibleText visible(p);
  for (const QPoint& at : APlaces)
    if (!AVisible)
      p.drawText(at, ALine);
    else if (visible.RowShows(ALine, at.y()) && visible.Lay(ALine, at, AAdvance))
      visible.Draw(p, at);
  return image;
}

// Italic lines placed a pixel apart across an em or two, so that the cut
// falls at every place relative to the device's right edge: one whose every
// word starts with a glyph reaching left of its start, one tightly kerned and
// one in a font whose letters are set 40% closer, so that the advances of
// their letters alone overshoot them. Their cells also step across the bottom
// and top edges, with a glyph rising above the ascent (at a size drawn from
// outlines too).
TEST(VisibleText, CutsAndRowsAtEveryPlaceAcrossTheEdgesKeepTheBytes) {
  const QSize size(160, 60);
  const std::pair<QString, int> lines[] = {{Repeated(QStringLiteral("j Ǻ "), 600), 100},
                                           {Repeated(QStringLiteral("AVAVAVAVAVAV "), 600), 100},
                                           {Repeated(QStringLiteral("Kelvora e ação Ǻ "), 600), 60}};
  for (const auto& [line, spacing] : lines)
    for (const int px : {6, 13, 27, 40, 120}) {
      QFont font = gradient_object::TextFont(kFont, px, px % 2, true);
      font.setLetterSpacing(QFont::PercentageSpacing, spacing);
      const QFontMetrics fm(font);
      std::vector<QPoint> places;
      for (int x = 0; px <= 40 && x < 2 * px + 8; ++x) places.emplace_back(x, size.height() / 2);
      for (int k = -8; k <= 8; ++k) {
        places.emplace_back(0, size.height() + fm.ascent() + k);
        places.emplace_back(0, -fm.descent() + k);
      }
      const auto drawn = [&](bool AVisible) { return WhiteLines(size, font, line, places, -1, AVisible); };
      EXPECT_EQ(DifferentPixels(drawn(true), drawn(false)), 0) << px << " px, spacing " << spacing;
    }
}

// In a font whose glyphs reach far outside their cells (several em above,
// below, left of their start and right of their advance; furthest, ten em,
// to the left), a line placed across each edge of the device, left- or
// right-aligned, paints the bytes of the whole line (each place on a device
// of its own, so that no other line's ink covers what one leaves out).
TEST(VisibleText, GlyphsReachingFarOutsideTheirCellsKeepTheBytesAcrossEveryEdge) {
  QFile file(QStringLiteral(KELVORA_TEST_FONTS "/KelvoraReach.ttf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
  ASSERT_GE(id, 0);
  const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
  const QString line = Repeated(QStringLiteral("V W M a j f aa "), 80);
  const QSize size(160, 60);
  for (const int px : {9, 16, 24, 40}) {
    const QFont font = gradient_object::TextFont(family, px, false, false);
    ASSERT_EQ(QFontInfo(font).family(), family);
    const int advance = QFontMetrics(font).horizontalAdvance(line), reach = 7 * px, leftReach = 11 * px;
    // Starts before, across and past the left and right edges (as far as a
    // glyph reaches back left); baselines above, across and below the top and
    // bottom edges.
    std::vector<std::pair<QPoint, bool>> places;  // where, right-aligned
    for (int x = -reach; x <= size.width() + leftReach; x += 2) {
      places.push_back({{x, size.height() / 2}, false});
      places.push_back({{x, size.height() / 2}, true});
    }
    for (int y = -reach; y <= size.height() + reach; y += 2)
      for (const bool right : {false, true}) places.push_back({{size.width() / 3, y}, right});
    int differing = 0;
    for (const auto& [place, right] : places) {
      const QPoint at = right ? place - QPoint(advance, 0) : place;
      const auto drawn = [&](bool AVisible) {
        return WhiteLines(size, font, line, {at}, right ? advance : -1, AVisible);
      };
      if (DifferentPixels(drawn(true), drawn(false)) > 0 && ++differing == 1)
        ADD_FAILURE() << px << " px, first at (" << at.x() << ", " << at.y() << ")" << (right ? " right-aligned" : "");
    }
    EXPECT_EQ(differing, 0) << px << " px";
  }
  QFontDatabase::removeApplicationFont(id);
}

// On a device that is not a raster (a PDF, a picture), every line is whole.
TEST(VisibleText, OnlyARasterDeviceIsWindowed) {
  QPicture picture;
  QPainter p(&picture);
  p.setFont(gradient_object::TextFont(kFont, 12, false, false));
  const QString line = Lines()[0].Text;
  TVisibleText visible(p);
  EXPECT_TRUE(visible.RowShows(line, 100000));
  EXPECT_TRUE(visible.Lay(line, QPoint(100000, 100000)));
  EXPECT_EQ(visible.LaidLength(), line.size());
}

// The text painters draw a text object on a small device as the same object
// drawn on a device large enough to hold it whole shows in that corner:
// spread texts of each alignment, turned and not, and cover texts with and
// without an outline.
TEST(VisibleText, TextObjectsOnASmallDeviceMatchTheCornerOfALargeOne) {
  constexpr TColor kInk = RGBToColor(20, 30, 200);
  const QString text = Repeated(QStringLiteral("Lâmina 1, AVATAR To Wa; ação e coração às 9h. "), 200) +
                       QStringLiteral("\nCurta\n\n\tTabulada e longa ") + Repeated(QStringLiteral("pão ç "), 200) +
                       QStringLiteral("\nשלום Kelvora ") + Repeated(QStringLiteral("texto "), 100);
  const QRect box(-30, 10, 160, 70);
  const QSize small(300, 80), large(2400, 500);
  for (const int align : {0, 1, 2})
    for (const double deg : {0.0, 12.0})
      for (const int pt : {4, 9}) {
        const std::string what =
            "align " + std::to_string(align) + " turned " + std::to_string(deg) + " at " + std::to_string(pt) + " pt";
        const auto spread = [&](QSize ASize) {
          QImage canvas = Canvas(ASize.width(), ASize.height(), 0xFFFFFFFF);
          PaintObjectText(canvas, box, deg, text, kFont, pt, kInk, false, false, align, 2.54, 72);
          return canvas;
        };
        EXPECT_EQ(DifferentPixels(spread(small), spread(large).copy(QRect(QPoint(0, 0), small))), 0)
            << "spread, " << what;
        for (const bool outline : {false, true}) {
          TCoverObject o;
          o.Kind = cokText;
          o.Text = text, o.FontName = kFont, o.FontSizePt = pt, o.FontColor = kInk;
          o.Alignment = TCoverTextAlign(align);
          o.TextStrokeEnabled = outline, o.TextStrokeWidthPt = 3, o.TextStrokeColor = RGBToColor(240, 20, 20);
          const auto cover = [&](QSize ASize) {
            QImage board = Canvas(ASize.width(), ASize.height(), 0xFFFFFFFF);
            QPainter p(&board);
            p.setClipRect(QRect(-50, 0, 2000, 400));
            const TRotState turn = PushRotation(&p, box, deg);
            DrawCoverText(&p, box, o, 2.54, 72);
            PopRotation(turn);
            return board;
          };
          EXPECT_EQ(DifferentPixels(cover(small), cover(large).copy(QRect(QPoint(0, 0), small))), 0)
              << "cover, " << what << (outline ? " with outline" : "");
        }
      }
}

// A cover card shows a 62.4 cm board 124 pixels wide, its texts laid out as
// the print at 300 dpi lays them out (7,370 pixels wide) and drawn scaled, so
// that a small text's outline, a pixel wide on the card, repeats its letters
// some sixty pixels of that layout away. A left-aligned outlined text whose
// lines run out past the view's right edge, or lie just below its bottom
// edge, shows in a small view as in the corner of a view holding it whole.
TEST(VisibleText, AnOutlinedCoverTextLaidOutAtThePrintsSizeMatchesTheCornerOfALargeView) {
  constexpr double kBoardCm = 62.4;
  constexpr int kCardW = 124, kLayoutW = 7370;
  const QSize small(40, 20), large(400, 60);
  TCoverObject o;
  o.Kind = cokText;
  o.Text = Repeated(QStringLiteral("Wa W ç "), 300);
  o.FontName = kFont, o.FontColor = RGBToColor(20, 30, 200), o.Alignment = ctaLeft;
  o.TextStrokeEnabled = true, o.TextStrokeWidthPt = 1.5, o.TextStrokeColor = RGBToColor(240, 20, 20);
  for (const double pt : {2.0, 3.0}) {
    o.FontSizePt = pt;
    // Lines starting 1 to 4 pixels left of the right edge; boxes whose line
    // lies from a few pixels above the bottom edge to a pixel or two below.
    std::vector<QRect> boxes;
    for (int k = 1; k <= 4; ++k) boxes.emplace_back(small.width() - k, 0, 300, small.height());
    for (int top = small.height() - 10; top <= small.height() - 6; ++top)
      for (int h = 20; h <= 24; ++h) boxes.emplace_back(0, top, 300, h);
    for (const QRect& box : boxes) {
      const auto drawn = [&](QSize AView) {
        QImage view = Canvas(AView.width(), AView.height(), 0xFFFFFFFF);
        QPainter p(&view);
        DrawCoverText(&p, box, o, kBoardCm, kCardW, kLayoutW);
        return view;
      };
      const QImage whole = drawn(large);
      ASSERT_NE(whole, Canvas(large.width(), large.height(), 0xFFFFFFFF));
      EXPECT_EQ(DifferentPixels(drawn(small), whole.copy(QRect(QPoint(0, 0), small))), 0)
          << pt << " pt in the box at (" << box.x() << ", " << box.y() << ") " << box.height() << " high";
    }
  }
}

// A text the canvas draws unturned onto a sheet of only the rows its lines can
// touch leaves the page as a sheet of the whole page does, as the canvas
// paints through a sheet: copied, painted, laid back. Texts of each alignment,
// long and short, near the page's edges and beyond them, small and large, a
// short one in a box far taller than it; a turned one and one with a shadow
// keep the whole page.
TEST(VisibleText, ATextPaintedOnTheRowsOfItsLinesLeavesThePageAsOnTheWholePage) {
  const QString longText = Repeated(QStringLiteral("Lâmina 1, AVATAR To Wa; ação às 9h. "), 300) +
                           QStringLiteral("\nCurta\n\n\tTabulada ") + Repeated(QStringLiteral("pão ç "), 80);
  const QSize canvasSize(700, 420);
  const QRect page(20, 10, 640, 400);
  struct Case {
    QString Text;
    double X, Y, W, H, Pt, Deg;
    int Align;
    bool Shadow, WholePage;
  };
  const Case cases[] = {
      {longText, 0.1, 0.4, 0.1, 0.05, 5, 0, 0, false, false},
      {longText, 0.5, -0.05, 0.2, 0.1, 9, 0, 1, false, false},
      {longText, 0.3, 0.93, 0.2, 0.1, 7, 0, 2, false, false},
      {QStringLiteral("Ǻlbum Kelvora\nÁgua"), 0.2, 0.5, 0.3, 0.2, 40, 0, 0, false, false},
      {QStringLiteral("Fora"), 0.2, 1.3, 0.3, 0.1, 20, 0, 0, false, false},
      // One line centred in a box some seventy lines tall, laid out at the
      // print's size, nine times the page's.
      {QStringLiteral("Ǻlbum Água"), 0.3, 0.05, 0.3, 0.9, 9, 0, 1, false, false},
      {longText, 0.1, 0.4, 0.3, 0.1, 6, 20, 0, false, true},
      {longText, 0.1, 0.4, 0.3, 0.1, 6, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    TSpreadObject o;
    o.Kind = sokText;
    o.X = c.X, o.Y = c.Y, o.W = c.W, o.H = c.H, o.RotationDeg = c.Deg;
    o.Text = c.Text, o.FontName = kFont, o.FontSizePt = c.Pt, o.TextAlign = c.Align, o.FontColor = 0x3050C0;
    o.ShadowEnabled = c.Shadow;
    const QRect area = SpreadObjectArea(page, o, {}, 50, 300, true);
    const std::string what = c.Text.left(12).toStdString() + " at " + std::to_string(c.Y);
    EXPECT_EQ(area == page, c.WholePage) << what;
    const auto throughSheet = [&](const QRect& ASheetArea) {
      QImage canvas = Canvas(canvasSize.width(), canvasSize.height(), 0xFFF0F0F0);
      QImage sheet = canvas.copy(ASheetArea);
      PaintSpreadObjectPixels(sheet, page.translated(-ASheetArea.topLeft()), o, {}, 50, 300, true);
      QPainter p(&canvas);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(ASheetArea.topLeft(), sheet);
      p.end();
      return canvas;
    };
    const QImage whole = throughSheet(page);
    EXPECT_EQ(DifferentPixels(area.isEmpty() ? Canvas(700, 420, 0xFFF0F0F0) : throughSheet(area), whole), 0) << what;
  }
}

}  // namespace
