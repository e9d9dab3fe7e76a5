// Draws the control set's icon images and the application cursors once; the
// outputs are kept in the repository (resources/icons, resources/cursors).
//
//   make_ui_images <resources folder>
//
// Icons: 54 x 54 RGBA PNGs, white on transparent; only their alpha is used, since
// the controls tint every pixel. Cursors: 32 x 32 Windows cursor files with one
// 32-bit image and its hot spot.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kIcon = 54;
const QColor kInk(255, 255, 255);

QImage NewIcon() {
  QImage img(kIcon, kIcon, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

QPen Stroke(qreal w) {
  QPen pen(kInk, w);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

using Painter = std::function<void(QPainter&)>;

QImage Draw(bool antialiased, const Painter& paint) {
  QImage img = NewIcon();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, antialiased);
  paint(p);
  p.end();
  return img;
}

void Dot(QPainter& p, qreal cx, qreal cy, qreal r) {
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(cx, cy), r, r);
}

void Bar(QPainter& p, int x, int y, int w, int h) { p.fillRect(x, y, w, h, kInk); }

QImage Handle() {
  return Draw(true, [](QPainter& p) {
    for (int col : {21, 33})
      for (int row : {15, 27, 39}) Dot(p, col, row, 4);
  });
}

QImage Frame() {
  return Draw(true, [](QPainter& p) {
    p.setPen(Stroke(4));
    p.drawRoundedRect(QRectF(9, 9, 36, 36), 6, 6);
    Bar(p, 25, 18, 4, 18);
    Bar(p, 18, 25, 18, 4);
  });
}

QImage Picture() {
  return Draw(true, [](QPainter& p) {
    p.setPen(Stroke(4));
    p.drawRect(QRectF(7, 11, 40, 32));
    Dot(p, 19, 21, 4.5);
    QPainterPath peaks;
    peaks.moveTo(11, 41);
    peaks.lineTo(23, 26);
    peaks.lineTo(30, 34);
    peaks.lineTo(36, 28);
    peaks.lineTo(45, 41);
    peaks.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(peaks);
  });
}

QImage TextT() {
  return Draw(false, [](QPainter& p) {
    Bar(p, 11, 9, 32, 9);
    Bar(p, 22, 9, 10, 36);
  });
}

QImage Gradient() {
  return Draw(false, [](QPainter& p) {
    const int alphas[] = {55, 90, 130, 175, 220, 255};
    const int left = 9, width = 36;
    for (int i = 0; i < 6; ++i) {
      const int x0 = left + i * width / 6, x1 = left + (i + 1) * width / 6;
      p.fillRect(x0, 13, x1 - x0, 28, QColor(255, 255, 255, alphas[i]));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Stroke(3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6.5, 10.5, 41, 33), 5, 5);
  });
}

QImage Spacing() {
  return Draw(true, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(5, 27), QPointF(19, 16), QPointF(19, 38)}));
    p.drawPolygon(QPolygonF({QPointF(49, 27), QPointF(35, 16), QPointF(35, 38)}));
    Bar(p, 18, 25, 18, 4);
  });
}

QImage Pencil() {
  return Draw(true, [](QPainter& p) {
    p.translate(27, 27);
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(-12, -5, 26, 10));       // body
    p.drawRect(QRectF(16, -5, 6, 10));         // eraser, apart from the body
    p.drawPolygon(QPolygonF({QPointF(-14, -5), QPointF(-14, 5), QPointF(-24, 0)}));  // tip
  });
}

QImage Remove() {
  return Draw(false, [](QPainter& p) {
    p.setPen(Stroke(4));
    p.drawRect(QRectF(9, 9, 36, 36));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawLine(QPointF(18, 18), QPointF(36, 36));
    p.drawLine(QPointF(36, 18), QPointF(18, 36));
  });
}

QImage Duplicate() {
  return Draw(false, [](QPainter& p) {
    p.setPen(Stroke(4));
    p.drawRect(QRectF(8, 8, 26, 26));
    p.drawRect(QRectF(20, 20, 26, 26));
  });
}

QImage Bin() {
  return Draw(false, [](QPainter& p) {
    Bar(p, 9, 12, 36, 4);   // lid
    Bar(p, 21, 7, 12, 4);   // handle
    p.setPen(Stroke(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(14, 20, 26, 27));
    Bar(p, 22, 24, 3, 19);  // ribs
    Bar(p, 29, 24, 3, 19);
  });
}

QImage AlignLeft() {
  return Draw(false, [](QPainter& p) {
    Bar(p, 7, 6, 4, 42);
    Bar(p, 14, 13, 18, 10);
    Bar(p, 14, 31, 32, 10);
  });
}

QImage Mirrored(const QImage& img, bool horizontal) {
  return img.mirrored(horizontal, !horizontal);
}

QImage AlignTop() {
  // Line at the top; the long bar hangs at the left, the short one at the right.
  return Draw(false, [](QPainter& p) {
    Bar(p, 6, 7, 42, 4);
    Bar(p, 13, 14, 10, 32);
    Bar(p, 31, 14, 10, 18);
  });
}

QImage More() {
  return Draw(true, [](QPainter& p) {
    for (int x : {13, 27, 41}) Dot(p, x, 27, 4.5);
  });
}

QImage RotateLeft() {
  return Draw(true, [](QPainter& p) {
    QPen pen = Stroke(4.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A nearly closed circle that starts at the top left and turns anticlockwise
    // round the bottom; the gap sits at the top left, where the head is.
    const QRectF circle(11, 11, 32, 32);
    p.drawArc(circle, 150 * 16, 300 * 16);
    // Arrowhead at the arc's start (angle 150 degrees), pointing along the turn.
    const double a = 150.0 * M_PI / 180.0;
    const QPointF tip(27 + 16 * std::cos(a), 27 - 16 * std::sin(a));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({tip + QPointF(-9, -3), tip + QPointF(7, -8), tip + QPointF(3, 9)}));
  });
}

// ---- cursors ---------------------------------------------------------------

constexpr int kCur = 32;

QImage NewCursorImage() {
  QImage img(kCur, kCur, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

void Outlined(QPainter& p, const QPainterPath& path) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  p.drawPath(path);
}

QPainterPath Finger(qreal x, qreal top, qreal bottom, qreal w = 4.4) {
  QPainterPath f;
  f.addRoundedRect(QRectF(x, top, w, bottom - top), w / 2, w / 2);
  return f;
}

// Hands are drawn finger by finger, each outlined, so the gaps between the
// fingers stay visible at 32 pixels.
void HandPart(QPainter& p, const QPainterPath& part) { Outlined(p, part); }

QImage OpenHand() {
  QImage img = NewCursorImage();
  QPainter p(&img);
  QPainterPath thumb;
  thumb.addRoundedRect(QRectF(0, 0, 4.6, 12), 2.3, 2.3);
  HandPart(p, QTransform().translate(3, 15).rotate(-35).map(thumb));
  HandPart(p, Finger(7.5, 5, 18, 4.6));
  HandPart(p, Finger(12.3, 2.5, 17, 4.6));
  HandPart(p, Finger(17.1, 3.5, 17, 4.6));
  HandPart(p, Finger(21.9, 7, 18, 4.2));
  QPainterPath palm;
  palm.addRoundedRect(QRectF(7.5, 13, 18.6, 15), 5, 5);
  HandPart(p, palm);
  // Redraw the finger bases over the palm's top edge so the hand reads as one.
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8.6, 13.8, 16.4, 3));
  p.end();
  return img;
}

QImage ClosedHand() {
  QImage img = NewCursorImage();
  QPainter p(&img);
  for (qreal x : {8.0, 12.6, 17.2, 21.8}) HandPart(p, Finger(x, 9, 16, 4.6));
  QPainterPath thumb;
  thumb.addRoundedRect(QRectF(0, 0, 4.6, 9), 2.3, 2.3);
  HandPart(p, QTransform().translate(4.5, 16).rotate(-55).map(thumb));
  QPainterPath palm;
  palm.addRoundedRect(QRectF(7.5, 13, 19, 14), 5, 5);
  HandPart(p, palm);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8.6, 13.8, 16.8, 2.5));
  p.end();
  return img;
}

QImage EyeDropper() {
  QImage img = NewCursorImage();
  QPainter p(&img);
  // Drawn along the diagonal from the tip (bottom left, the hot spot) to the bulb.
  p.translate(2, 29);
  p.rotate(-45);
  QPainterPath tool;
  tool.moveTo(0, 0);
  tool.lineTo(5, -2);
  tool.lineTo(22, -2);
  tool.lineTo(22, 2);
  tool.lineTo(5, 2);
  tool.closeSubpath();
  QPainterPath collar;
  collar.addRoundedRect(QRectF(21, -5, 4, 10), 1, 1);
  QPainterPath bulb;
  bulb.addRoundedRect(QRectF(24, -3.5, 11, 7), 3.5, 3.5);
  Outlined(p, tool.united(collar).united(bulb).simplified());
  p.end();
  return img;
}

// A cursor file with one 32-bit image: the icon directory (type 2), one entry
// carrying the hot spot, then a DIB of double height (colour rows, then an
// all-zero AND mask, both bottom-up).
bool WriteCur(const QString& path, const QImage& image, int hotX, int hotY) {
  const QImage img = image.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width(), h = img.height();
  const int maskStride = ((w + 31) / 32) * 4;
  const quint32 dibSize = 40 + quint32(w * h * 4) + quint32(maskStride * h);
  QByteArray out;
  auto u16 = [&out](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
  auto u32 = [&out](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
  u16(0); u16(2); u16(1);
  out.append(char(w)); out.append(char(h)); out.append(char(0)); out.append(char(0));
  u16(quint16(hotX)); u16(quint16(hotY));
  u32(dibSize); u32(6 + 16);
  u32(40); u32(quint32(w)); u32(quint32(2 * h)); u16(1); u16(32); u32(0);
  u32(quint32(w * h * 4 + maskStride * h)); u32(0); u32(0); u32(0); u32(0);
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      out.append(char(qBlue(row[x]))); out.append(char(qGreen(row[x])));
      out.append(char(qRed(row[x]))); out.append(char(qAlpha(row[x])));
    }
  }
  out.append(QByteArray(maskStride * h, '\0'));
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_ui_images <resources folder>\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  root.mkpath(QStringLiteral("icons"));
  root.mkpath(QStringLiteral("cursors"));

  const QImage rotateLeft = RotateLeft();
  const QImage alignLeft = AlignLeft();
  const QImage alignTop = AlignTop();
  const std::pair<const char*, QImage> icons[] = {
      {"vyx_handle", Handle()},
      {"vyx_frame", Frame()},
      {"vyx_image", Picture()},
      {"vyx_text", TextT()},
      {"vyx_gradient", Gradient()},
      {"vyx_spacing", Spacing()},
      {"vyx_edit", Pencil()},
      {"vyx_remove", Remove()},
      {"vyx_duplicate", Duplicate()},
      {"vyx_delete", Bin()},
      {"vyx_align_left", alignLeft},
      {"vyx_align_top", alignTop},
      {"vyx_align_right", Mirrored(alignLeft, true)},
      {"vyx_align_bottom", Mirrored(alignTop, false)},
      {"vyx_more", More()},
      {"vyx_rotate_left", rotateLeft},
      {"vyx_rotate_right", Mirrored(rotateLeft, true)},
  };
  bool ok = true;
  for (const auto& [name, img] : icons)
    ok &= img.save(root.filePath(QStringLiteral("icons/%1.png").arg(QLatin1String(name))), "PNG");

  ok &= WriteCur(root.filePath(QStringLiteral("cursors/openhand.cur")), OpenHand(), 16, 15);
  ok &= WriteCur(root.filePath(QStringLiteral("cursors/closedhand.cur")), ClosedHand(), 16, 16);
  ok &= WriteCur(root.filePath(QStringLiteral("cursors/eyedropper.cur")), EyeDropper(), 2, 29);
  if (!ok) std::fprintf(stderr, "could not write every image\n");
  return ok ? 0 : 1;
}
