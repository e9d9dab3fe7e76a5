// Decoding, encoding, colour conversion and profile extraction, each beside a
// floor measured in the same run, run by hand:  build/bin/bench_colour
// Counters: project_ms, floor_ms and their ratio, and the same in processor
// time (cpu_ratio).
#include <benchmark/benchmark.h>

#include "platform/JpegDecoder.h"
#include "render/UColorManagement.h"
#include "render/UJpegWriter.h"

#include "platform/PixelBlock.h"

#include "BenchTiming.h"
#include "JpegFloors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>

namespace {

// A fixed pattern with no randomness; each channel is masked into 0..255.
QImage Photo(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
  }
  return img;
}

const QByteArray& Jpeg24M() {
  // Encoded once on first use (6000 x 4000 at quality 92) and shared by both decode benchmarks and
  // the decoder's check.
  static const QByteArray bytes = [] {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    Photo(6000, 4000).save(&buf, "JPEG", 92);
    return b;
  }();
  return bytes;
}

// Time per iteration of the floors, to report against.
std::map<std::string, TSpent>& Floors() {
  // Floor benchmarks fill this map by key; another benchmark reports ratios only if its floor ran
  // first in this process, which the registration order provides.
  static std::map<std::string, TSpent> f;
  return f;
}

template <typename F>
void Timed(benchmark::State& state, const char* floor, bool isFloor, F&& body) {
  body();  // warm-up outside the measurement: builds the shared inputs and buffers
  TSpent total;
  for (auto _ : state) total += Spent(body);
  const TSpent per = PerRun(total, int(state.iterations()));
  // A floor stores its own time and then reports against itself, so its ratio is 1.
  if (isFloor) Floors()[floor] = per;
  if (Floors().count(floor)) ReportAgainstFloor(state, per, Floors()[floor]);
}

void BM_Floor_LibjpegDecode(benchmark::State& s) {
  // Only the denominators 1 and 8 are registered; any value other than 1 would share the decode8
  // key.
  const int d = int(s.range(0));
  TPlainBuffer into;
  Timed(s, d == 1 ? "decode1" : "decode8", true,
        [&] { benchmark::DoNotOptimize(PlainDecode(Jpeg24M(), d, into).constBits()); });
}
// The decoder into a kept block, as the export decodes photo after photo.
void BM_DecodeJpegImage(benchmark::State& s) {
  const int d = int(s.range(0));
  TPixelBlock block;
  TJpegDecodeOptions o;
  o.ScaleDenom = d;
  o.Pixels = &block;
  QImage img;
  TPlainBuffer plain;
  QString err;
  // The same work as the floor: the same pixels out.
  if (!DecodeJpegImage(Jpeg24M(), o, img, err) || img != PlainDecode(Jpeg24M(), d, plain)) {
    s.SkipWithError("the decoder and the floor disagree");
    return;
  }
  Timed(s, d == 1 ? "decode1" : "decode8", false, [&] {
    DecodeJpegImage(Jpeg24M(), o, img, err);
    benchmark::DoNotOptimize(img.constBits());
  });
}
BENCHMARK(BM_Floor_LibjpegDecode)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpegImage)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

const QImage& Spread() {
  static const QImage img = Photo(7087, 3543);
  return img;
}

void BM_Floor_LibjpegEncodeToFile(benchmark::State& s) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("plain.jpg"));
  // Each run overwrites the same file.
  Timed(s, "encode", true, [&] { PlainEncodeToFile(Spread(), file, SRGBProfileBytes()); });
}
void BM_WriteJpegWithICC(benchmark::State& s) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("spread.jpg"));
  const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
  // The same work as the floor: the same file out, byte for byte.
  if (!WriteJpegWithICC(Spread(), file, 95, 300, SRGBProfileBytes()) ||
      !PlainEncodeToFile(Spread(), plain, SRGBProfileBytes()) || FileBytes(file) != FileBytes(plain)) {
    s.SkipWithError("the writer and the floor disagree");
    return;
  }
  Timed(s, "encode", false, [&] { WriteJpegWithICC(Spread(), file, 95, 300, SRGBProfileBytes()); });
}
BENCHMARK(BM_Floor_LibjpegEncodeToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJpegWithICC)->Unit(benchmark::kMillisecond);

// A bare transform of the engine on the same pixels.
void BM_Floor_BareTransform(benchmark::State& s) {
  // lcms is loaded by name at run time and its four functions are resolved by symbol; if any is
  // missing, the benchmark is skipped.
  QLibrary lib(QStringLiteral("liblcms2.so.2"));
  using H = void*;
  auto open = reinterpret_cast<H (*)(const void*, unsigned)>(lib.resolve("cmsOpenProfileFromMem"));
  auto srgb = reinterpret_cast<H (*)()>(lib.resolve("cmsCreate_sRGBProfile"));
  auto create = reinterpret_cast<H (*)(H, unsigned, H, unsigned, unsigned, unsigned)>(lib.resolve("cmsCreateTransform"));
  auto run = reinterpret_cast<void (*)(H, const void*, void*, unsigned)>(lib.resolve("cmsDoTransform"));
  if (!open || !srgb || !create || !run) {
    s.SkipWithError("liblcms2.so.2 missing");
    return;
  }
  QFile f(QStringLiteral(KELVORA_SHARED_DATA_DIR "/icc/compatibleWithAdobeRGB1998.icc"));
  f.open(QIODevice::ReadOnly);
  const QByteArray profile = f.readAll();
  QImage img = Photo(6000, 4000);
  Timed(s, "convert", true, [&] {
    // Opening both profiles and creating the transform happen inside each timed run; the pixels
    // are converted in place, 24,000,000 of them.
    H in = open(profile.constData(), unsigned(profile.size())), out = srgb();
    H t = create(in, LCMS_BGRA_8, out, LCMS_BGRA_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
    run(t, img.constBits(), img.bits(), unsigned(img.width()) * unsigned(img.height()));
  });
}
void BM_ConvertBitmapToSRGB(benchmark::State& s) {
  QFile f(QStringLiteral(KELVORA_SHARED_DATA_DIR "/icc/compatibleWithAdobeRGB1998.icc"));
  f.open(QIODevice::ReadOnly);
  const QByteArray profile = f.readAll();
  QImage img = Photo(6000, 4000);
  Timed(s, "convert", false, [&] {
    QString err;
    ConvertBitmapToSRGB(img, profile, err);
  });
}
BENCHMARK(BM_Floor_BareTransform)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertBitmapToSRGB)->Unit(benchmark::kMillisecond);

// 500 large JPEG files (hard links of one 12 Mpx file with a profile).
struct TManyFiles {
  QTemporaryDir Dir;
  QStringList Files;
  qint64 Size = 0;
  TManyFiles() {
    const QImage img = Photo(4000, 3000);
    const QString first = Dir.filePath(QStringLiteral("f0.jpg"));
    WriteJpegWithICC(img, first, 90, 300, SRGBProfileBytes());
    Size = QFileInfo(first).size();
    for (int i = 0; i < 500; ++i) {
      const QString f = Dir.filePath(QStringLiteral("f%1.jpg").arg(i));
      // Index 0 is skipped because f0.jpg is the file being linked to.
      if (i > 0) ::link(QFile::encodeName(first).constData(), QFile::encodeName(f).constData());
      Files << f;
    }
  }
};
TManyFiles& Many() {
  // Built on first use and kept until exit, so the floor and the extractor read the same files.
  static TManyFiles m;
  return m;
}
void BM_Floor_ReadWholeFiles(benchmark::State& s) {
  Timed(s, "extract", true, [&] {
    for (const QString& f : Many().Files) {
      QFile file(f);
      file.open(QIODevice::ReadOnly);
      benchmark::DoNotOptimize(file.readAll().size());
    }
  });
  // The floor reads whole files, so its bytes per file is the file size.
  s.counters["bytes_read_per_file"] = double(Many().Size);
}
void BM_ExtractJpegICC(benchmark::State& s) {
  qint64 read = 0;
  Timed(s, "extract", false, [&] {
    for (const QString& f : Many().Files) {
      QFile file(f);
      file.open(QIODevice::ReadOnly);
      QByteArray profile;
      ExtractJpegICC(file, profile);
      // The file position after extraction shows how far the extractor read; the last file's value
      // is the one reported, for comparison with the floor's whole size.
      read = file.pos();
    }
  });
  s.counters["bytes_read_per_file"] = double(read);
}
BENCHMARK(BM_Floor_ReadWholeFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractJpegICC)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
