// JPEG orientation header reads and the bitmap transform, run by hand:
//   build/bin/bench_orientation
#include <benchmark/benchmark.h>

#include "../tests/model/JpegBytes.h"
#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// A camera-like file: SOI, an APP1 with IFD0 orientation 6 and a 160 x 120
// thumbnail, then a real 1200 x 800 JPEG's segments.
QByteArray EncodedJpeg(int width, int height, Qt::GlobalColor color, int quality) {
  // A flat single-colour image encoded in memory by Qt's JPEG writer; it gives both the small
  // embedded thumbnail and the main picture.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", quality);
  return bytes;
}

QByteArray CameraLikeJpeg() {
  const QByteArray thumbBytes = EncodedJpeg(160, 120, Qt::darkCyan, 80);
  const QByteArray mainBytes = EncodedJpeg(1200, 800, Qt::darkYellow, 90);
  // Tag 0x0112 is the EXIF orientation, set here to 6; the read benchmark checks for exactly this
  // value.
  QList<jpegbytes::TIfdEntry> ifd0 = {{0x0112, 3, 1, 6}};
  // Sixty-four extra LONG entries (0x9000 to 0x903F) make IFD0 larger than the single orientation
  // entry.
  for (std::uint16_t tag = 0x9000; tag < 0x9040; ++tag) ifd0.append({tag, 4, 1, 0});  // unrelated entries
  const QByteArray app1 = jpegbytes::App1(jpegbytes::ExifPayload(ifd0, {{0x0103, 3, 1, 6}}, thumbBytes, false));
  // The APP1 segment goes in right after the two-byte SOI marker of the main JPEG, and all its
  // other segments follow unchanged.
  return mainBytes.left(2) + app1 + mainBytes.mid(2);
}

void BM_ReadJpegOrientationInfo(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray bytes = CameraLikeJpeg();
  QStringList files;
  // The same bytes are written under 100 names, so one iteration reads 100 files and the
  // items-per-second figure counts files.
  for (int i = 0; i < 100; ++i) {
    files.append(dir.filePath(QStringLiteral("photo_%1.jpg").arg(i)));
    QFile f(files.last());
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  }
  for (auto _ : state) {
    for (const QString& file : files) {
      TJpegOrientationInfo info;
      // A failed read or any orientation other than 6 marks the run as failed, but the loop still
      // goes on.
      if (!ReadJpegOrientationInfo(file, info) || info.EffectiveOrientation != 6)
        state.SkipWithError("unexpected read");
      benchmark::DoNotOptimize(info);
    }
  }
  state.SetItemsProcessed(state.iterations() * files.size());  // items/s = files per second
}
BENCHMARK(BM_ReadJpegOrientationInfo)->Unit(benchmark::kMicrosecond);

void BM_OrientBitmap90(benchmark::State& state) {
  // The argument is a QImage::Format value, so the same 6000 x 4000 turn is timed for 32-bit and
  // for 24-bit pixels.
  QImage source(6000, 4000, QImage::Format(state.range(0)));  // 24 Mpx
  source.fill(Qt::gray);
  for (auto _ : state) {
    // Orientation 6 is the EXIF quarter-turn case, so each iteration turns the whole picture.
    QImage turned = OrientBitmapByExif(source, 6);
    benchmark::DoNotOptimize(turned.constBits());
  }
}
BENCHMARK(BM_OrientBitmap90)
    ->Arg(QImage::Format_RGB32)
    ->Arg(QImage::Format_RGB888)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
