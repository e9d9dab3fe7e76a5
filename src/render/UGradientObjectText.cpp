// Text objects: the layout of their lines, the text layer with its outline
// and the direct drawing through the canvas's painter.
#include "render/UGradientObjectText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/InstalledFonts.h"
#include "platform/PascalText.h"
#include "platform/Rounding.h"
#include "render/UExportRendererRotation.h"
#include "render/UGradientObjectPixels.h"
#include "render/UVisibleText.h"

using namespace gradient_object;

bool gradient_object::PrepareText(const QString& AText, const QString& AFontName, double AFontSizePt, bool ABold,
                                  bool AItalic, int AAlign, double AUnitWidthCm, int ADestWidthPx,
                                  TTextBlock& ABlock, int ALayoutWidthPx) {
  const QStringList lines = TextLines(AText);
  if (Trim(lines.join(QString())).isEmpty()) return false;
  if (!(AUnitWidthCm > 0) || ADestWidthPx <= 0 || !(AFontSizePt > 0)) return false;
  const int layoutWidth = TextLayoutWidth(ADestWidthPx, ALayoutWidthPx);
  const double hpx = layoutWidth * ((AFontSizePt / 72 * 2.54) / AUnitWidthCm);
  if (!(hpx <= kMaxTextPixelHeight)) return false;
  ABlock.Hpx = std::max(1, RoundToInt(hpx));
  ABlock.Lines = lines;
  ABlock.Align = AAlign;
  ABlock.Font = TextFont(AFontName, ABlock.Hpx, ABold, AItalic);
  ABlock.Scale = TextLayoutScale(ADestWidthPx, ALayoutWidthPx);
  return true;
}

int gradient_object::TextLayoutWidth(int ADestWidthPx, int ALayoutWidthPx) {
  return ALayoutWidthPx > 0 && ADestWidthPx > 0 ? ALayoutWidthPx : ADestWidthPx;
}

double gradient_object::TextLayoutScale(int ADestWidthPx, int ALayoutWidthPx) {
  const int layoutWidth = TextLayoutWidth(ADestWidthPx, ALayoutWidthPx);
  return layoutWidth == ADestWidthPx ? 1.0 : double(ADestWidthPx) / layoutWidth;
}

TTextFrame gradient_object::TextFrame(double AScale, const QRect& ADestBox) {
  const double s = AScale;
  if (s == 1) return {ADestBox, QTransform()};
  // Sides held far below the int range, so that laying lines out in them
  // cannot overflow.
  constexpr double kMaxSide = 1 << 28;
  const auto side = [s, kMaxSide](int ALength) { return RoundToInt(std::min(ALength / s, kMaxSide)); };
  return {QRect(0, 0, side(ADestBox.width()), side(ADestBox.height())),
          QTransform(s, 0, 0, s, ADestBox.left(), ADestBox.top())};
}

QFont gradient_object::TextFont(const QString& AFontName, int APixelHeight, bool ABold, bool AItalic) {
  QFont font(DrawnFontFamily(AFontName));
  font.setPixelSize(APixelHeight);
  font.setWeight(ABold ? QFont::Bold : QFont::Normal);
  font.setItalic(AItalic);
  // Grey-scale coverage: equal red, green and blue in every pixel.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  return font;
}

QStringList gradient_object::TextLines(const QString& AText) {
  QString text = AText;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
  return lines;
}

bool MeasureTextBlockCm(const QString& AText, const QString& AFontName, double AFontSizePt, bool ABold, bool AItalic,
                        double& AWidthCm, double& AHeightCm) {
  constexpr double kDpi = 300;
  // Painters round the font's pixel height, which makes a text up to a
  // twentieth wider or taller once its em is 10 pixels or more.
  constexpr double kRounding = 1.05;
  constexpr double kMarginEm = 0.08;
  if (!(AFontSizePt > 0)) return false;
  const double hpx = AFontSizePt / 72 * kDpi;
  if (!(hpx <= kMaxTextPixelHeight)) return false;
  QStringList lines = TextLines(AText);
  if (Trim(lines.join(QString())).isEmpty()) lines = QStringList{QStringLiteral(" ")};
  const QFontMetrics fm(TextFont(AFontName, std::max(1, RoundToInt(hpx)), ABold, AItalic));
  // The tallest line pitch any painter uses.
  const int lh = std::max(fm.lineSpacing(), fm.height());
  int widest = 0, overX = 0, overY = 0;
  const int blockH = int(std::min<std::int64_t>(std::int64_t(lh) * lines.size(), kMaxTextPixelHeight * 64));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const int advance = fm.horizontalAdvance(line);
    widest = std::max(widest, advance);
    if (line.isEmpty()) continue;
    // How far the glyphs reach beyond the line's advance and its cell.
    const QRect ink = fm.boundingRect(line).translated(0, int(i) * lh + fm.ascent());
    overX = std::max({overX, -ink.left(), ink.right() + 1 - advance});
    overY = std::max({overY, -ink.top(), ink.bottom() + 1 - blockH});
  }
  const double margin = kMarginEm * hpx;
  AWidthCm = ((widest + 2.0 * overX) * kRounding + 2 * margin) / kDpi * 2.54;
  AHeightCm = ((blockH + 2.0 * overY) * kRounding + 2 * margin) / kDpi * 2.54;
  return true;
}

int gradient_object::AlignedLeft(int AAlign, int ABoxWidth, int AWidth) {
  switch (AAlign) {
    case 1:
      return (ABoxWidth - AWidth) / 2;
    case 2:
      return ABoxWidth - AWidth;
    default:
      return 0;
  }
}

namespace {

// Draws the lines of a block from (ALeft, ATop) down, ALineHeight apart, each
// aligned within ABoxWidth; a line's y is the top of its cell.
// Each line is drawn only as far as it can show (TVisibleText).
void DrawLines(QPainter& APainter, const TTextBlock& ABlock, int ALeft, int ATop, int ABoxWidth, int ALineHeight) {
  const QFontMetrics fm = APainter.fontMetrics();
  TVisibleText visible(APainter);
  // Only a centred or right-aligned line is measured: measuring shapes the
  // line as drawing it does.
  const bool measured = ABlock.Align == 1 || ABlock.Align == 2;
  for (qsizetype i = 0; i < ABlock.Lines.size(); ++i) {
    const QString& line = ABlock.Lines[i];
    const int baseline = ATop + int(i) * ALineHeight + fm.ascent();
    if (line.isEmpty() || !visible.RowShows(line, baseline)) continue;
    const int advance = measured ? fm.horizontalAdvance(line) : -1;
    const QPoint at(ALeft + AlignedLeft(ABlock.Align, ABoxWidth, std::max(advance, 0)), baseline);
    if (visible.Lay(line, at, advance)) visible.Draw(APainter, at);
  }
}

// White at coverage c laid over d, as the raster engine lays anti-aliased
// glyphs: c + d * (255 - c) / 255 with its rounded division.
inline std::uint8_t OverWhite(unsigned d, unsigned c) {
  const unsigned t = d * (255u - c);
  return std::uint8_t(c + ((t + (t >> 8) + 0x80u) >> 8));
}

// OverWhite along a run; blocks of a fixed length let the compiler use
// vector instructions.
void OverWhiteRun(const std::uint8_t* __restrict ACov, std::uint8_t* __restrict ADst, int n) {
  constexpr int kBlock = 16;
  int i = 0;
  for (; i + kBlock <= n; i += kBlock)
    for (int k = 0; k < kBlock; ++k) ADst[i + k] = OverWhite(ADst[i + k], ACov[i + k]);
  for (; i < n; ++i) ADst[i] = OverWhite(ADst[i], ACov[i]);
}

// The line pitch of a text drawn directly: the height of "Ag".
int DirectLineHeight(const QFontMetrics& AMetrics) {
  return AMetrics.size(Qt::TextSingleLine, QStringLiteral("Ag")).height();
}

int LinesTop(int ABoxHeight, qsizetype ALines, int ALineHeight) {
  return int((ABoxHeight - std::int64_t(ALines) * ALineHeight) / 2);
}

}  // namespace

gradient_object::TTextRaster::TTextRaster(const TTextBlock& ABlock, int ow, int oh) : FBlock(ABlock) {
  if (ow < 1 || oh < 1 || std::int64_t(ow) * oh > kMaxLayerPixels) return;
  FImage = QImage(ow, oh, QImage::Format_RGB32);
  Clear();
}

void gradient_object::TTextRaster::Clear() {
  if (!FImage.isNull()) FImage.fill(qRgb(0, 0, 0));
}

void gradient_object::TTextRaster::Draw(int ox, int oy) {
  if (FImage.isNull()) return;
  QPainter p(&FImage);
  const TTextFrame frame = TextFrame(FBlock.Scale, QRect(ox, oy, FImage.width(), FImage.height()));
  if (!frame.ToDest.isIdentity()) p.setWorldTransform(frame.ToDest);
  p.setFont(FBlock.Font);
  p.setPen(Qt::white);
  const QFontMetrics fm = p.fontMetrics();
  const int lh = fm.height() + fm.leading();
  const QRect& box = frame.Box;
  DrawLines(p, FBlock, box.left(), box.top() + LinesTop(box.height(), FBlock.Lines.size(), lh), box.width(), lh);
}  // the painter ends here, so the pixels are complete when read

void gradient_object::TTextRaster::ReadCoverage(std::uint8_t* AOut) const {
  const int w = FImage.width();
  for (int y = 0; y < FImage.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(FImage.constScanLine(y));
    std::uint8_t* out = AOut + std::int64_t(y) * w;
    for (int x = 0; x < w; ++x) out[x] = std::uint8_t(qBlue(line[x]));
  }
}

std::vector<QPoint> gradient_object::StrokeOffsets(int sw) {
  std::vector<QPoint> offsets;
  for (int dy = -sw; dy <= sw; ++dy)
    for (int dx = -sw; dx <= sw; ++dx)
      if (dx * dx + dy * dy <= sw * sw + sw) offsets.emplace_back(dx, dy);
  return offsets;
}

void gradient_object::AccumulateStroke(const std::uint8_t* AFill, int w, int h, int sw, std::uint8_t* AOut) {
  std::fill_n(AOut, std::int64_t(w) * h, std::uint8_t(0));
  // Runs of columns holding ink in each row (gaps shorter than kMinGap are
  // bridged: laying coverage 0 changes nothing, and long runs vectorise).
  constexpr int kMinGap = 32;
  struct Run {
    int lo, hi;
  };
  std::vector<Run> runs;
  std::vector<size_t> rowStart(size_t(h) + 1, 0);
  for (int y = 0; y < h; ++y) {
    rowStart[size_t(y)] = runs.size();
    const std::uint8_t* row = AFill + std::int64_t(y) * w;
    for (int x = 0; x < w; ++x) {
      if (!row[x]) continue;
      if (runs.size() > rowStart[size_t(y)] && x - runs.back().hi <= kMinGap)
        runs.back().hi = x;
      else
        runs.push_back({x, x});
    }
  }
  rowStart[size_t(h)] = runs.size();
  for (const QPoint o : StrokeOffsets(sw))
    for (int sy = std::max(0, -o.y()); sy < std::min(h, h - o.y()); ++sy) {
      std::uint8_t* dst = AOut + std::int64_t(sy + o.y()) * w;
      const std::uint8_t* src = AFill + std::int64_t(sy) * w;
      for (size_t r = rowStart[size_t(sy)]; r < rowStart[size_t(sy) + 1]; ++r) {
        const int x0 = std::max(runs[r].lo + o.x(), 0), x1 = std::min(runs[r].hi + o.x(), w - 1);
        if (x0 <= x1) OverWhiteRun(src + (x0 - o.x()), dst + x0, x1 - x0 + 1);
      }
    }
}

TRGBALayer RenderTextRGBA(int ow, int oh, const QString& AText, const QString& AFontName, double AFontSizePt,
                          TColor AFontColor, bool ABold, bool AItalic, int AAlign, double AUnitWidthCm,
                          int ADestWidthPx, int AStrokePx, TColor AStrokeColor, int ALayoutWidthPx) {
  TTextBlock block;
  if (!PrepareText(AText, AFontName, AFontSizePt, ABold, AItalic, AAlign, AUnitWidthCm, ADestWidthPx, block,
                   ALayoutWidthPx))
    return nullptr;
  TRGBALayer layer = AllocPlane<QRgb>(ow, oh);
  TMaskPlane fill = AllocPlane<std::uint8_t>(ow, oh);
  if (!layer || !fill) return nullptr;
  TTextRaster raster(block, ow, oh);
  if (raster.IsNull()) return nullptr;
  raster.Draw(0, 0);
  raster.ReadCoverage(fill.get());
  const std::int64_t n = std::int64_t(ow) * oh;
  const QRgb fillRgb = PlainRgb(AFontColor) & 0x00FFFFFFu;
  if (AStrokePx <= 0) {
    for (std::int64_t i = 0; i < n; ++i) layer[i] = fillRgb | (QRgb(fill[i]) << 24);
    return layer;
  }
  TMaskPlane stroke = AllocPlane<std::uint8_t>(ow, oh);
  if (!stroke) return nullptr;
  // The outline is as wide as the layout's, scaled.
  int sw = std::min(AStrokePx, kMaxTextStrokePx);
  if (block.Scale != 1) sw = std::max(1, RoundToInt(sw * block.Scale));
  AccumulateStroke(fill.get(), ow, oh, sw, stroke.get());
  const QRgb strokeRgb = PlainRgb(AStrokeColor) & 0x00FFFFFFu;
  // The glyphs are laid over the outline; where neither covers, the word is 0.
  for (std::int64_t i = 0; i < n; ++i) {
    const QRgb outline = stroke[i] ? strokeRgb | (QRgb(stroke[i]) << 24) : 0;
    layer[i] = OverStraight(outline, fillRgb, fill[i]);
  }
  return layer;
}

void PaintObjectText(QImage& ADest, const QRect& ADestRectPx, double ARotationDeg, const QString& AText,
                     const QString& AFontName, double AFontSizePt, TColor AFontColor, bool ABold, bool AItalic,
                     int AAlign, double AUnitWidthCm, int ADestWidthPx, int ALayoutWidthPx) {
  if (ADest.isNull()) return;
  TTextBlock block;
  if (!PrepareText(AText, AFontName, AFontSizePt, ABold, AItalic, AAlign, AUnitWidthCm, ADestWidthPx, block,
                   ALayoutWidthPx))
    return;
  TCanvasFormat format(ADest);
  QPainter p(&ADest);
  if (!p.isActive()) return;
  const TRotState rot = std::fabs(ARotationDeg) > 0.05 ? PushRotation(&p, ADestRectPx, ARotationDeg) : TRotState();
  const TTextFrame frame = TextFrame(block.Scale, ADestRectPx);
  if (!frame.ToDest.isIdentity()) p.setWorldTransform(frame.ToDest, true);
  p.setFont(block.Font);
  p.setPen(ToQColor(AFontColor));
  const int lh = DirectLineHeight(p.fontMetrics());
  const QRect& box = frame.Box;
  DrawLines(p, block, box.left(), box.top() + LinesTop(box.height(), block.Lines.size(), lh), box.width(), lh);
  PopRotation(rot);
}

QRect ObjectTextInk(const QRect& ADestRectPx, const QString& AText, const QString& AFontName, double AFontSizePt,
                    bool ABold, bool AItalic, int AAlign, double AUnitWidthCm, int ADestWidthPx, bool AComposed,
                    int ALayoutWidthPx) {
  TTextBlock block;
  if (!PrepareText(AText, AFontName, AFontSizePt, ABold, AItalic, AAlign, AUnitWidthCm, ADestWidthPx, block,
                   ALayoutWidthPx))
    return {};
  // Measured on an image, as both painters measure.
  const QImage probe(1, 1, QImage::Format_RGB32);
  const QFontMetrics fm(block.Font, &probe);
  const int lh = AComposed ? fm.height() + fm.leading() : DirectLineHeight(fm);
  const TTextFrame frame = TextFrame(block.Scale, ADestRectPx);
  const QRect& box = frame.Box;
  const int top = box.top() + LinesTop(box.height(), block.Lines.size(), lh);
  // As DrawLines places them: only centred and right-aligned lines are measured.
  const bool measured = block.Align == 1 || block.Align == 2;
  QRect ink;
  for (qsizetype i = 0; i < block.Lines.size(); ++i) {
    const QString& line = block.Lines[i];
    if (line.isEmpty()) continue;
    const int advance = measured ? fm.horizontalAdvance(line) : 0;
    const QPoint at(box.left() + AlignedLeft(block.Align, box.width(), advance), top + int(i) * lh + fm.ascent());
    ink |= fm.tightBoundingRect(line).translated(at);
  }
  if (ink.isEmpty() || frame.ToDest.isIdentity()) return ink;
  return frame.ToDest.mapRect(QRectF(ink)).toAlignedRect();
}

QRect ObjectTextRows(const QRect& AArea, const QRect& ADestRectPx, const QString& AText, const QString& AFontName,
                     double AFontSizePt, bool ABold, bool AItalic, double AUnitWidthCm, int ADestWidthPx,
                     int ALayoutWidthPx) {
  TTextBlock block;
  if (!PrepareText(AText, AFontName, AFontSizePt, ABold, AItalic, 0, AUnitWidthCm, ADestWidthPx, block,
                   ALayoutWidthPx))
    return {};
  // Measured on an image, as PaintObjectText measures.
  const QImage probe(1, 1, QImage::Format_RGB32);
  const QFontMetrics fm(block.Font, &probe);
  const int lh = DirectLineHeight(fm);
  const TTextFrame frame = TextFrame(block.Scale, ADestRectPx);
  const std::int64_t top = frame.Box.top() + std::int64_t(LinesTop(frame.Box.height(), block.Lines.size(), lh));
  // Glyphs stay well within this of their lines' cells: four em of the
  // layout and 8 pixels of the destination.
  const std::int64_t em4 = 4 * std::int64_t(fm.height()), slack = 8;
  std::int64_t from = top - em4, to = top + std::int64_t(block.Lines.size()) * lh + em4;
  if (!frame.ToDest.isIdentity()) {
    // The layout's rows onto the destination's, widened to whole rows.
    const double s = block.Scale, y0 = ADestRectPx.top();
    from = std::int64_t(std::floor(std::max(y0 + s * double(from), -1e15)));
    to = std::int64_t(std::ceil(std::min(y0 + s * double(to), 1e15)));
  }
  from -= slack;
  to += slack;
  const std::int64_t first = std::max<std::int64_t>(from, AArea.top());
  const std::int64_t end = std::min<std::int64_t>(to, std::int64_t(AArea.top()) + AArea.height());
  if (first >= end) return {};
  return QRect(AArea.left(), int(first), AArea.width(), int(end - first));
}

bool TextPaintedDirectly(const TVYXObjFx& AFx, bool AMasked, std::uint8_t AOpacity, TVYXBlendMode ABlend,
                         int AStrokePx) {
  return !AFx.ShadowOn && !AFx.GlowOn && !AMasked && AOpacity == 255 && ABlend == mbmNormal && AStrokePx <= 0;
}

void PaintObjectTextFx(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg,
                       const QString& AText, const QString& AFontName, double AFontSizePt, TColor AFontColor,
                       bool ABold, bool AItalic, int AAlign, double AUnitWidthCm, int ADestWidthPx,
                       std::uint8_t AOpacity, TVYXBlendMode ABlend, const TVYXObjFx& AFx,
                       const std::uint8_t* AMask, int AMaskW, int AMaskH, int AStrokePx, TColor AStrokeColor,
                       int ALayoutWidthPx) {
  if (TextPaintedDirectly(AFx, AMask != nullptr, AOpacity, ABlend, AStrokePx)) {
    PaintObjectText(ADest, ADestRectPx, ARotationDeg, AText, AFontName, AFontSizePt, AFontColor, ABold, AItalic,
                    AAlign, AUnitWidthCm, ADestWidthPx, ALayoutWidthPx);
    return;
  }
  // Made no larger than the compositor makes the object (see LayerScale): the
  // text and its outline shrink with the box.
  const double scale = LayerScale(ADestRectPx.width(), ADestRectPx.height(), AClipPx);
  const int ow = ScaledSide(ADestRectPx.width(), scale), oh = ScaledSide(ADestRectPx.height(), scale);
  const int destWidth = scale < 1 ? ScaledSide(ADestWidthPx, scale) : ADestWidthPx;
  // A text with a layout of its own keeps it, and its outline, at any scale.
  const int stroke =
      ALayoutWidthPx <= 0 && scale < 1 && AStrokePx > 0 ? ScaledSide(AStrokePx, scale) : AStrokePx;
  const TRGBALayer layer = RenderTextRGBA(ow, oh, AText, AFontName, AFontSizePt, AFontColor, ABold, AItalic, AAlign,
                                          AUnitWidthCm, destWidth, stroke, AStrokeColor, ALayoutWidthPx);
  if (!layer) return;
  ComposeObjectLayer(ADest, ADestRectPx, AClipPx, ARotationDeg, false, false, layer.get(), ow, oh, AMask, AMaskW,
                     AMaskH, AOpacity, ABlend, AFx);
}
