// Painting a spread into a bitmap: workspace, page frame and overlays, photo
// slots, texts, selection feedback and the paint's guard.
#include <gtest/gtest.h>

#include <QPainter>
#include <stdexcept>

#include "canvas/UPhotoProxyCache.h"
#include "canvas/USpreadEditState.h"
#include "canvas/URulerTicks.h"
#include "canvas/USpreadPainter.h"
#include "canvas/UTemplateApply.h"
#include "platform/Rounding.h"
#include "model/UAlbumProject.h"
#include "model/UPhotoAdjustments.h"
#include "platform/Colors.h"
#include "render/USpreadObjectPaint.h"
#include "support/SpreadFrames.h"
#include "support/TextInk.h"

namespace {

constexpr QSize CanvasSize(1300, 700);
// A 50 x 25 cm spread on that canvas: the page is 1200 x 600 at (50, 50).
const TCanvasRect Page{50, 50, 1250, 650};
constexpr TColor PageColor = 0xFFFFFF;

TColor At(const QImage& AImage, int X, int Y) { return FromQColor(AImage.pixelColor(X, Y)); }

QImage Flat(int W, int H, QColor AColor) {
  QImage img(W, H, QImage::Format_RGB32);
  img.fill(AColor);
  return img;
}

struct TFixture {
  TAlbumProject Project;
  TSpreadEditState State;
  std::map<int, QImage> Proxies;
  QImage Guide;
  bool PhotoEdit = false;
  QStringList Log;
  int Resets = 0;

  TFixture() {
    Project.SetSpreadWidthCm(50);
    Project.SetSpreadHeightCm(25);
    Project.SetTrimWidthCm(50);
    Project.SetTrimHeightCm(25);
    Project.SetSpreadCount(1);
    Spread().LeftBackgroundColor = PageColor;
    Spread().RightBackgroundColor = PageColor;
    for (int k = 0; k < 4; ++k) Project.PhotoFiles().append(QStringLiteral("/fotos/p%1.png").arg(k));
  }
  TAlbumSpread& Spread() { return *Project.Spreads()[0]; }
  TPhotoSlot& AddSlot(double X, double Y, double W, double H, int APhoto = -1) {
    return AddFrame(Spread(), X, Y, W, H, APhoto);
  }
  TSpreadPainter Painter() {
    TSpreadPainter p;
    p.Project = &Project;
    p.State = &State;
    p.Proxy = [this](int AIndex) -> const QImage* {
      const auto it = Proxies.find(AIndex);
      return it == Proxies.end() ? nullptr : &it->second;
    };
    p.Guide = &Guide;
    p.PhotoEditMode = PhotoEdit;
    p.Log = [this](const QString& ALine) { Log << ALine; };
    p.OnObjectSelectionReset = [this] { ++Resets; };
    return p;
  }
  QImage Paint() {
    QImage img(CanvasSize, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    Painter().CanvasPaint(p, CanvasSize);
    return img;
  }
};

}  // namespace

TEST(SpreadPainter, WorkspacePageFrameAndOverlaysFollowTheirToggles) {
  {
    // Without a project the canvas is the workspace colour only.
    TSpreadEditState state;
    TSpreadPainter painter;
    painter.State = &state;
    QImage img(CanvasSize, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    painter.CanvasPaint(p, CanvasSize);
    p.end();
    EXPECT_EQ(img, Flat(1300, 700, ToQColor(0x1D1B1B)));
  }
  TFixture f;
  f.Project.SetSafeMarginMm(5);  // 0.5 cm of 50 x 25: DX = DY = 12
  const int mid = 650, dx = 12;
  struct TCase {
    bool Fold, Safe, Cut;
    double TrimW, TrimH;
    bool FoldShown, SafeShown, CutShown;
  };
  const TCase cases[] = {
      {false, false, false, 48, 23, false, false, false},
      {true, true, true, 48, 23, true, true, true},
      // Only the width difference decides the cut frame.
      {true, true, true, 50, 23, true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Fold << c.Safe << c.Cut << " trim " << c.TrimW << "x" << c.TrimH);
    f.State.ShowFold = c.Fold;
    f.State.ShowSafeArea = c.Safe;
    f.State.ShowCutLine = c.Cut;
    f.Project.SetTrimWidthCm(c.TrimW);
    f.Project.SetTrimHeightCm(c.TrimH);
    const QImage img = f.Paint();
    EXPECT_EQ(At(img, 10, 10), 0x1D1B1Bu);
    // The page frame lies on the page's own edge pixels, not one beyond.
    EXPECT_EQ(At(img, Page.Left, 300), 0xC0C0C0u);
    EXPECT_EQ(At(img, Page.Right - 1, 300), 0xC0C0C0u);
    EXPECT_EQ(At(img, Page.Right, 300), 0x1D1B1Bu);
    EXPECT_EQ(At(img, 300, Page.Bottom - 1), 0xC0C0C0u);
    EXPECT_EQ(At(img, 300, Page.Bottom), 0x1D1B1Bu);
    EXPECT_EQ(At(img, mid, 300) == 0xC0C0C0u, c.FoldShown);
    // The safe frame's corner and the safe lines beside the fold start on a dash.
    EXPECT_EQ(At(img, Page.Left + dx, Page.Top + dx) == 0x4646DCu, c.SafeShown);
    EXPECT_EQ(At(img, mid - dx, Page.Top + dx) == 0x4646DCu, c.SafeShown);
    EXPECT_EQ(At(img, mid + dx, Page.Top + dx) == 0x4646DCu, c.SafeShown);
    // Trim 48 of 50 cm: 1 cm of each side, 24 pixels.
    EXPECT_EQ(At(img, Page.Left + 24, 300) == 0xFF00FFu, c.CutShown);
    EXPECT_EQ(At(img, Page.Right - 25, 300) == 0xFF00FFu, c.CutShown);
  }
}

TEST(SpreadPainter, SlotBorderWidthScalesWithThePageAndIsAtLeastOnePixel) {
  struct TCase {
    double Mm, SpreadCm;
    int PageWidth, Expected;
  };
  for (const TCase& c : {TCase{1, 50, 1000, 2}, TCase{0.1, 50, 1000, 1}, TCase{5, 60, 1200, 10}}) {
    SCOPED_TRACE(testing::Message() << c.Mm << " mm");
    TFixture f;
    f.Project.SetSpreadWidthCm(c.SpreadCm);
    TPhotoSlot& slot = f.AddSlot(0, 0, 1, 1);
    slot.BorderWidthMm = c.Mm;
    slot.BorderColor = 0x0000FF;
    QImage img = Flat(200, 200, Qt::white);
    QPainter p(&img);
    f.Painter().DrawPhotoSlot(p, QRect(50, 50, 100, 100), slot, c.PageWidth);
    p.end();
    int width = 0;
    while (At(img, 50 + width, 100) == 0x0000FFu) ++width;
    EXPECT_EQ(width, c.Expected);
    EXPECT_EQ(At(img, 49, 100), 0xFFFFFFu);
  }
}

TEST(SpreadPainter, PhotoIsTurnedMirroredAndStraightenedLikeThePrint) {
  TFixture f;
  // Quadrants of a 200 x 100 proxy: red, green over blue, yellow.
  QImage proxy = Flat(200, 100, Qt::red);
  {
    QPainter p(&proxy);
    p.fillRect(100, 0, 100, 50, Qt::green);
    p.fillRect(0, 50, 100, 50, Qt::blue);
    p.fillRect(100, 50, 100, 50, Qt::yellow);
  }
  f.Proxies[0] = proxy;
  // 120 x 240 pixels: the turned proxy's own shape, so the crop is whole.
  TPhotoSlot& slot = f.AddSlot(0.1, 0.1, 0.1, 0.4, 0);
  slot.PhotoRotationDeg = 90;
  slot.FlipH = true;
  const TCanvasRect sr = SlotCanvasRect(Page, slot);
  ASSERT_EQ(sr.Width(), 120);
  ASSERT_EQ(sr.Height(), 240);
  // A quarter turn clockwise puts blue top left, red top right, yellow bottom
  // left and green bottom right; the mirror swaps the columns.
  for (bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "fast" : "high quality");
    f.State.InteractiveRendering = interactive;
    const QImage img = f.Paint();
    EXPECT_EQ(At(img, sr.Left + 30, sr.Top + 60), 0x0000FFu);   // red
    EXPECT_EQ(At(img, sr.Left + 90, sr.Top + 60), 0xFF0000u);   // blue
    EXPECT_EQ(At(img, sr.Left + 30, sr.Top + 180), 0x00FF00u);  // green
    EXPECT_EQ(At(img, sr.Left + 90, sr.Top + 180), 0x00FFFFu);  // yellow
  }

  // Straightened: enlarged so that no corner of the frame is left empty.
  slot.PhotoRotationDeg = 0;
  slot.FlipH = false;
  slot.PhotoStraightenDeg = 12;
  f.Proxies[0] = Flat(200, 100, QColor(30, 90, 160));
  const QImage img = f.Paint();
  for (const QPoint corner : {QPoint(sr.Left, sr.Top), QPoint(sr.Right - 1, sr.Top), QPoint(sr.Left, sr.Bottom - 1),
                              QPoint(sr.Right - 1, sr.Bottom - 1)})
    EXPECT_EQ(At(img, corner.x(), corner.y()), 0xA05A1Eu) << corner.x() << "," << corner.y();
}

TEST(SpreadPainter, SlotsWithoutAPictureToShowStayGrey) {
  TFixture f;
  TPhotoProxyCache cache;
  ASSERT_TRUE(cache.ProxyReady(&f.Project, 1, 0, 0, Flat(40, 40, QColor(200, 40, 40))));
  TPhotoSlot& adjusted = f.AddSlot(0.05, 0.1, 0.2, 0.4, 1);
  TPhotoSlot& outside = f.AddSlot(0.3, 0.1, 0.2, 0.4, 7);
  TPhotoSlot& undecoded = f.AddSlot(0.55, 0.1, 0.2, 0.4, 2);
  TSpreadPainter painter = f.Painter();
  painter.Proxy = [&](int AIndex) { return cache.AdjustedOrRawProxy(&f.Project, AIndex); };
  const auto centre = [&](const QImage& img, const TPhotoSlot& s) {
    const TCanvasRect r = SlotCanvasRect(Page, s);
    return At(img, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  const auto paint = [&] {
    QImage img(CanvasSize, QImage::Format_RGB32);
    QPainter p(&img);
    painter.CanvasPaint(p, CanvasSize);
    return img;
  };
  EXPECT_EQ(centre(paint(), adjusted), 0x2828C8u);
  // An active adjustment whose adjusted proxy is not built yet: grey, not the raw proxy.
  TPhotoAdjustment adj;
  adj.Exposure = 1;
  f.Project.SetPhotoAdjustment(f.Project.PhotoFiles().at(1), &adj);
  const QImage img = paint();
  EXPECT_EQ(centre(img, adjusted), 0x555555u);
  EXPECT_EQ(centre(img, outside), 0x555555u);
  EXPECT_EQ(centre(img, undecoded), 0x555555u);
}

TEST(SpreadPainter, ATitleStaysOverThePhotosATemplateBrings) {
  TFixture f;
  for (const int photo : {0, 1}) f.Proxies[photo] = Flat(40, 40, QColor(0, 0, 255));
  // A red title on the left page of a spread without frames, typed first (Z 0).
  TSpreadObject& title = AddTextObject(f.Spread(), 0);
  title.Text = QStringLiteral("MMMM");
  title.FontName = QStringLiteral("DejaVu Sans");
  title.FontSizePt = 40;
  title.FontColor = RGBToColor(255, 0, 0);
  title.X = 0.1, title.Y = 0.3, title.W = 0.3, title.H = 0.3;
  // The template's second frame (painted after the first) covers the whole left page.
  TTemplateLibrary library;
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->AddSlot(0.55, 0.1, 0.4, 0.8);
  tpl->AddSlot(0, 0, 0.5, 1);
  library.Items.push_back(std::move(tpl));
  ASSERT_TRUE(ApplyTemplateToSpread(f.Project, library, 0, 0, std::vector<int>{0, 1}));

  const QImage img = f.Paint();
  const TCanvasRect box = GradientCanvasRect(Page, title);
  const QRect area(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top);
  EXPECT_FALSE(InkBoxWhere(img, area, RedInk).isEmpty()) << "the title is painted over the photo";
  EXPECT_EQ(At(img, box.Left - 5, box.Top - 5), 0xFF0000u) << "the photo fills the left page";
}

TEST(SpreadPainter, EmptySlotShowsTheGuideThroughItsOutline) {
  TFixture f;
  const TPhotoSlot& slot = f.AddSlot(0.1, 0.1, 0.2, 0.4);
  const TCanvasRect r = SlotCanvasRect(Page, slot);
  QImage img = f.Paint();
  EXPECT_EQ(At(img, r.Left + 10, r.Top + 10), 0x555555u);
  EXPECT_EQ(At(img, r.Left, r.Top + 10), 0x808080u);
  EXPECT_EQ(At(img, r.Right - 1, r.Top + 10), 0x808080u);
  f.Guide = Flat(120, 60, QColor(0, 200, 0));
  img = f.Paint();
  EXPECT_EQ(At(img, r.Left + 10, r.Top + 10), 0x00C800u);
  EXPECT_EQ(At(img, r.Left, r.Top + 10), 0x808080u);
}

TEST(SpreadPainter, SelectionFeedback) {
  TFixture f;
  const TPhotoSlot& a = f.AddSlot(0.1, 0.1, 0.2, 0.3, 0);
  const TPhotoSlot& b = f.AddSlot(0.5, 0.5, 0.2, 0.3, 0);
  f.Proxies[0] = Flat(40, 40, Qt::black);
  const TCanvasRect ra = SlotCanvasRect(Page, a), rb = SlotCanvasRect(Page, b);
  const int mx = (ra.Left + ra.Right) / 2;

  // One active slot: its outline and eight handles, each 11 pixels with a white border.
  f.State.SelectedSlots = {0};
  f.State.SelectedSlotIndex = 0;
  QImage img = f.Paint();
  EXPECT_EQ(At(img, ra.Left + 20, ra.Top), 0xFF8800u);
  EXPECT_EQ(At(img, ra.Left - 6, ra.Top - 6), 0xFFFFFFu);
  EXPECT_EQ(At(img, ra.Left + 4, ra.Top + 4), 0xFFFFFFu);
  EXPECT_EQ(At(img, ra.Left - 3, ra.Top - 3), 0xFF8800u);
  EXPECT_EQ(At(img, ra.Left + 5, ra.Top - 6), PageColor);
  EXPECT_EQ(At(img, mx - 3, ra.Top - 5), 0xFF8800u);

  // Photo-edit mode: a green outline, no handles, and the straighten grid.
  f.PhotoEdit = true;
  img = f.Paint();
  EXPECT_EQ(At(img, ra.Left + 20, ra.Top), 0x50C878u);
  EXPECT_EQ(At(img, ra.Left - 3, ra.Top - 3), PageColor);
  EXPECT_EQ(At(img, ra.Left + ra.Width() / 2, ra.Top + 20), 0xE8E8E8u);
  f.PhotoEdit = false;

  // Two selected: each outlined, a dashed group box with filled corner squares
  // (-5..+5, no border), and no handles on the active slot.
  f.State.SelectedSlots = {0, 1};
  img = f.Paint();
  EXPECT_EQ(At(img, rb.Left + 20, rb.Top), 0xFF8800u);
  EXPECT_EQ(At(img, ra.Left - 5, ra.Top - 5), 0xFF8800u);
  EXPECT_EQ(At(img, ra.Left + 5, ra.Top + 5), 0xFF8800u);
  EXPECT_EQ(At(img, rb.Right + 5, rb.Bottom + 5), 0xFF8800u);
  EXPECT_EQ(At(img, rb.Right + 6, rb.Bottom + 6), PageColor);
  EXPECT_EQ(At(img, mx - 3, ra.Top - 5), PageColor);

  // An out-of-range object selection is dropped and the object panel told.
  f.State.SelectedSlots.clear();
  f.State.SelectedSlotIndex = -1;
  f.Spread().Objects().push_back(std::make_unique<TSpreadObject>());
  f.State.SelectedGradient = 0;
  f.Paint();
  EXPECT_EQ(f.State.SelectedGradient, 0);
  EXPECT_EQ(f.Resets, 0);
  f.State.SelectedGradient = 1;
  f.Paint();
  EXPECT_EQ(f.State.SelectedGradient, -1);
  EXPECT_EQ(f.Resets, 1);
}

// The canvas paints a text through a sheet of only the rows its lines can
// touch, and lays it out as the print does, so those rows are the print's
// layout's. A block of many small lines, which the screen's own layout (its
// em rounded down) would make shorter by the first and last lines, shows
// every line on a zoomed page, as painting it over the whole page does.
TEST(SpreadPainter, ATextOfManySmallLinesShowsEveryLine) {
  TFixture f;
  const struct {
    int PageW, Lines;
    double Pt;
  } cases[] = {{2000, 118, 4.5}, {2400, 177, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Lines << " lines at " << c.Pt << " pt on a page " << c.PageW << " wide");
    const TCanvasRect page{10, 10, 10 + c.PageW, 10 + c.PageW / 2};
    TSpreadObject o;
    o.Kind = sokText;
    o.X = 0.1, o.Y = 0, o.W = 0.3, o.H = 1;
    for (int i = 1; i <= c.Lines; ++i) o.Text += QStringLiteral("Linha %1 do texto\n").arg(i);
    o.FontName = QStringLiteral("DejaVu Sans"), o.FontSizePt = c.Pt, o.FontColor = 0x202020;
    const QImage blank = Flat(page.Right + 10, page.Bottom + 10, Qt::white);
    QImage painted = blank;
    QPainter p(&painted);
    f.Painter().PaintSpreadObject(p, page, &o);
    p.end();
    QImage whole = blank;
    PaintSpreadObjectPixels(whole, page.ToQRect(), o, {}, f.Project.SpreadWidthCm(), f.Project.Dpi(), true);
    ASSERT_NE(whole, blank);
    EXPECT_EQ(painted, whole);
  }
}

TEST(SpreadPainter, AnExceptionInsideASlotEndsThePaintCleanly) {
  TFixture f;
  TPhotoSlot& slot = f.AddSlot(0.1, 0.1, 0.2, 0.3, 0);
  slot.RotationDeg = 30;
  TSpreadPainter painter = f.Painter();
  painter.Proxy = [&](int) -> const QImage* {
    EXPECT_TRUE(f.State.InCanvasPaint);
    throw std::runtime_error("falha");
  };
  QImage img(CanvasSize, QImage::Format_RGB32);
  QPainter p(&img);
  EXPECT_NO_THROW(painter.CanvasPaint(p, CanvasSize));
  EXPECT_FALSE(f.State.InCanvasPaint);
  EXPECT_TRUE(p.worldTransform().isIdentity());
  ASSERT_FALSE(f.Log.isEmpty());
  EXPECT_TRUE(f.Log.first().startsWith(QStringLiteral("CanvasPaint início | lâmina 0")));
  EXPECT_TRUE(f.Log.last().startsWith(QStringLiteral("CanvasPaint fim: "))) << f.Log.last().toStdString();
}

TEST(SpreadPainter, RulerTicksEveryCentimetreNumbersEveryFive) {
  const TCanvasRect R{200, 50, 1100, 650};  // 30 x 20 cm at 30 px/cm
  for (const double width : {30.0, 30.9}) {
    SCOPED_TRACE(width);
    const TRulerTicks t = RulerTicks(R, width, 20);
    ASSERT_EQ(t.Top.size(), 31u);
    ASSERT_EQ(t.Left.size(), 21u);
    const double sx = 900 / width;
    for (int i = 0; i <= 30; ++i) {
      EXPECT_EQ(t.Top[size_t(i)].Pos, 200 + RoundToInt(i * sx));
      EXPECT_EQ(t.Top[size_t(i)].Length, i % 5 == 0 ? 8 : 4);
      EXPECT_EQ(t.Top[size_t(i)].Label, i % 5 == 0 ? i : -1);
    }
    for (int i = 0; i <= 20; ++i) {
      EXPECT_EQ(t.Left[size_t(i)].Pos, 50 + 30 * i);
      EXPECT_EQ(t.Left[size_t(i)].Label, i % 5 == 0 && i > 0 ? i : -1);
    }
  }
  const TRulerTicks none = RulerTicks(R, 0, -3);
  EXPECT_TRUE(none.Top.empty());
  EXPECT_TRUE(none.Left.empty());
}

TEST(SpreadPainter, RulersAndSnapGuidesAroundThePage) {
  TFixture f;
  f.Project.SetSpreadWidthCm(30);
  f.Project.SetSpreadHeightCm(20);
  f.Project.SetTrimWidthCm(30);
  f.Project.SetTrimHeightCm(20);
  const TCanvasRect R = CanvasPageRect(&f.Project, CanvasSize);
  ASSERT_EQ(R.Width(), 900);  // 30 px per centimetre
  const TColor ws = 0x1D1B1B, rule = 0x919191, guide = 0xEBAA23;
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    f.State.ShowRulers = shown;
    const QImage img = f.Paint();
    for (int i = 0; i <= 31; ++i) {
      const int x = R.Left + 30 * i;
      // short ticks reach 4 pixels above the base line, long ones 8
      EXPECT_EQ(At(img, x, R.Top - 11), shown && i <= 30 ? rule : ws) << i;
      EXPECT_EQ(At(img, x, R.Top - 15), shown && i <= 30 && i % 5 == 0 ? rule : ws) << i;
    }
    EXPECT_EQ(At(img, R.Left + 15, R.Top - 9), shown ? rule : ws);  // base line
    EXPECT_EQ(At(img, R.Left + 15, R.Top - 11), ws);
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(At(img, R.Left - 15, R.Top + 30 * i), shown && i % 5 == 0 ? rule : ws);
    EXPECT_EQ(At(img, R.Left - 9, R.Top + 15), shown ? rule : ws);
  }
  f.State.ShowRulers = false;
  f.State.SnapGuideX = 0.5;
  f.State.SnapGuideY = 0.25;
  QImage img = f.Paint();
  EXPECT_EQ(At(img, R.Left + 450, R.Top - 18), guide);
  EXPECT_EQ(At(img, R.Left - 18, R.Top + 150), guide);
  f.State.SnapGuideX = f.State.SnapGuideY = -1;
  img = f.Paint();
  EXPECT_EQ(At(img, R.Left + 450, R.Top - 18), ws);
  EXPECT_EQ(At(img, R.Left - 18, R.Top + 150), ws);
}

TEST(SpreadPainter, TheMaskBrushRingShowsItsModeRingedInWhite) {
  TFixture f;
  for (bool erase : {true, false}) {
    TSpreadPainter painter = f.Painter();
    painter.MaskCursor = {true, QPoint(400, 300), 20.4, erase};
    QImage img(CanvasSize, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    painter.CanvasPaint(p, CanvasSize);
    p.end();
    const TColor ring = erase ? 0x3C3CFF : 0x64C864;
    EXPECT_EQ(At(img, 380, 300), ring) << erase;  // radius nearest(20.4) left of the centre
    EXPECT_EQ(At(img, 400, 280), ring) << erase;
    EXPECT_EQ(At(img, 379, 300), 0xFFFFFFu) << erase;
    EXPECT_EQ(At(img, 400, 300), PageColor) << "the inside stays clear";
  }
  // Not shown: the page only.
  TSpreadPainter painter = f.Painter();
  painter.MaskCursor = {false, QPoint(400, 300), 20, true};
  QImage img(CanvasSize, QImage::Format_RGB32);
  QPainter p(&img);
  painter.CanvasPaint(p, CanvasSize);
  p.end();
  EXPECT_EQ(At(img, 380, 300), PageColor);
}
