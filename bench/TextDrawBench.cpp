// Drawing a spread of long plain texts as the canvas and the page cards do:
// 400 left-aligned 5 pt text objects on a 50 cm spread in a 20 x 20 grid, each
// of 28 lines of about 850 characters, so that most of every line lies beyond
// the device. Run by hand, on one core:
//   taskset -c 0 build/bin/bench_text_draw
// Devices: the canvas's page area (1374 x 687) and a page card (124 x 62).
// Three ways over the same objects and places:
// - Whole: every whole line with QPainter::drawText (how the lines were drawn
//   before they were drawn as far as they show);
// - Shown: PaintObjectText, each line as far as it can show;
// - Floor: QPainter::drawText of the very parts Shown draws, worked out
//   beforehand (no looking for the cut).
// Each reports ms per spread (Floor is the floor of Shown), whether its
// pixels equal Whole's (same = 1) and how many characters can show. Each way lays the texts out at the
// device's own size (layout 0, how the screen drew them before it followed
// the print) or as the spread printed at 300 dpi lays them out, scaled to the
// device (layout 1, how the canvas and the page cards draw them).
#include <benchmark/benchmark.h>

#include <QPainter>
#include <chrono>
#include <vector>

#include "render/UExportRenderer.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectText.h"
#include "render/UVisibleText.h"

namespace {

using namespace gradient_object;

constexpr double kSpreadCm = 50, kFontPt = 5;
constexpr int kObjects = 400, kColumns = 20, kLines = 28;
constexpr int kPrintDpi = 300;

struct TDevice {
  int W, H;
};
constexpr TDevice kDevices[] = {{1374, 687}, {124, 62}};

QString Paragraph(int k) {
  // About 850 characters a line, like the lines of the window's text project.
  static const QString body = QStringLiteral(
      "No álbum do casamento, cada página conta um pedaço do dia: a chegada dos noivos à igreja, "
      "o nervosismo das madrinhas, a valsa sob as luzes do salão e o bolo de três andares. ");
  QStringList lines;
  for (int i = 0; i < kLines; ++i)
    lines << QStringLiteral("Texto %1, linha %2: ").arg(k + 1).arg(i + 1) + body.repeated(4) + body.left(140);
  return lines.join(u'\n');
}

struct TObject {
  QRect Box;
  QString Text;
};

// The objects' boxes on a device, as the window's grid places them.
std::vector<TObject> Objects(const TDevice& ADevice) {
  std::vector<TObject> out;
  const double w = 1.0 / kColumns;
  for (int k = 0; k < kObjects; ++k) {
    const double x = 0.01 + w * 0.98 * (k % kColumns), y = 0.01 + w * 0.98 * (k / kColumns);
    out.push_back({QRect(int(x * ADevice.W), int(y * ADevice.H), int(w * 0.75 * ADevice.W), int(w * 0.8 * ADevice.H)),
                   Paragraph(k)});
  }
  return out;
}

// The width of the board whose layout the texts follow: the device's own
// (0) or the print's.
int LayoutWidth(bool APrintLaid) { return APrintLaid ? CmToPx(kSpreadCm, kPrintDpi) : 0; }

// Each object's lines and where they are drawn, as PaintObjectText lays them;
// AShown keeps of each line only the part that can show.
struct TPlaced {
  QFont Font;
  QTransform ToDevice;
  std::vector<std::pair<QPoint, QString>> Lines;
};
std::vector<TPlaced> Placed(const TDevice& ADevice, bool AShown, int ALayoutWidth) {
  QImage device(ADevice.W, ADevice.H, QImage::Format_RGB32);
  std::vector<TPlaced> out;
  for (const TObject& o : Objects(ADevice)) {
    TTextBlock block;
    if (!PrepareText(o.Text, QStringLiteral("DejaVu Sans"), kFontPt, false, false, 0, kSpreadCm, ADevice.W, block,
                     ALayoutWidth))
      continue;
    QPainter p(&device);
    const TTextFrame frame = TextFrame(block.Scale, o.Box);
    p.setWorldTransform(frame.ToDest);
    p.setFont(block.Font);
    const QFontMetrics fm = p.fontMetrics();
    const int lh = fm.size(Qt::TextSingleLine, QStringLiteral("Ag")).height();
    const QRect& box = frame.Box;
    const int top = box.top() + int((box.height() - std::int64_t(block.Lines.size()) * lh) / 2);
    TVisibleText visible(p);
    TPlaced placed{block.Font, frame.ToDest, {}};
    for (qsizetype i = 0; i < block.Lines.size(); ++i) {
      const QPoint at(box.left(), top + int(i) * lh + fm.ascent());
      const QString& line = block.Lines[i];
      if (!AShown)
        placed.Lines.emplace_back(at, line);
      else if (visible.RowShows(line, at.y()) && visible.Lay(line, at))
        placed.Lines.emplace_back(at, line.left(visible.LaidLength()));
    }
    out.push_back(std::move(placed));
  }
  return out;
}

void DrawPlaced(QImage& ADevice, const std::vector<TPlaced>& APlaced) {
  for (const TPlaced& o : APlaced) {
    QPainter p(&ADevice);
    p.setWorldTransform(o.ToDevice);
    p.setFont(o.Font);
    p.setPen(Qt::black);
    for (const auto& [at, line] : o.Lines) p.drawText(at, line);
  }
}

void DrawShown(QImage& ADevice, int ALayoutWidth) {
  for (const TObject& o : Objects({ADevice.width(), ADevice.height()}))
    PaintObjectText(ADevice, o.Box, 0, o.Text, QStringLiteral("DejaVu Sans"), kFontPt, clBlack, false, false, 0,
                    kSpreadCm, ADevice.width(), ALayoutWidth);
}

enum TWay { wWhole, wShown, wFloor };

QImage Drawn(const TDevice& ADevice, TWay AWay, const std::vector<TPlaced>& AWhole,
             const std::vector<TPlaced>& AParts, int ALayoutWidth) {
  QImage device(ADevice.W, ADevice.H, QImage::Format_RGB32);
  device.fill(Qt::white);
  if (AWay == wShown)
    DrawShown(device, ALayoutWidth);
  else
    DrawPlaced(device, AWay == wWhole ? AWhole : AParts);
  return device;
}

void BM_SpreadTexts(benchmark::State& AState) {
  const TDevice& device = kDevices[AState.range(0)];
  const auto way = TWay(AState.range(1));
  const int layout = LayoutWidth(AState.range(2) != 0);
  const std::vector<TPlaced> whole = Placed(device, false, layout), parts = Placed(device, true, layout);
  const QImage reference = Drawn(device, wWhole, whole, parts, layout);
  double ms = 0;
  QImage last;
  for (auto _ : AState) {
    const auto t0 = std::chrono::steady_clock::now();
    last = Drawn(device, way, whole, parts, layout);
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  ms /= double(AState.iterations());
  AState.counters["ms"] = ms;
  AState.counters["same"] = last == reference;
  // The characters of the parts that can show: more of each line shows when
  // its glyphs are smaller.
  double shown = 0;
  for (const TPlaced& o : parts)
    for (const auto& line : o.Lines) shown += double(line.second.size());
  AState.counters["shown_chars"] = shown;
}
BENCHMARK(BM_SpreadTexts)
    ->ArgNames({"device", "way", "layout"})
    ->ArgsProduct({{0, 1}, {wWhole, wShown, wFloor}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
