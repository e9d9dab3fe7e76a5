// What the native templates installed with the program give a new user, run by
// hand: build/bin/bench_native_templates
//
// A generated album of 600 photos (24 and 12 Mpx shapes, landscape and portrait
// mixed) is laid out automatically on 80 spreads, once at 60 x 30 cm and once
// in the default format, with the library installed beside the executable.
// Counters: photos placed, share of spreads laid out from native templates
// (the rest synthesised), share of frames crossing the fold, and faces cut
// (less than 99 % of the detector's face box visible in the frame) with face
// awareness on and, for comparison, off. Two photos in three show one or two
// people pasted from the shared test photos at varied places and sizes; the
// detector reads each photo once, at 1200 pixels on its long side.
//
// Speed: "x_floor" is the time of the composition with the installed library
// over a floor, the same composition with a library of 12 plain column layouts.
// Needs runtime/libonnxruntime.so.1 and models/face_detection_yunet_2023mar.onnx
// beside the executable for the face counters (skipped without them), and the
// shared test photos (KELVORA_SHARED_DATA, else ../shared/data).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>

#include "canvas/UAutoLayoutCommit.h"
#include "layout/UEditorialSequence.h"
#include "layout/UFaceDetection.h"
#include "model/UAlbumProject.h"
#include "model/UTemplateLibrary.h"
#include "render/UExportRenderer.h"

namespace {

constexpr int kPhotos = 600;
constexpr int kSpreads = 80;

struct TGeneratedPhoto {
  QString File;
  int W = 0, H = 0;  // the camera size the layout sees
  TPhotoFaceInfo Faces;
};

struct TAlbum {
  QTemporaryDir Dir;
  std::vector<TGeneratedPhoto> Photos;
  std::map<QString, int> ByFile;
  bool FacesDetected = false;
};

TAlbum* gAlbum = nullptr;

QString SharedPhoto(const char* name) {
  QString base = qEnvironmentVariable("KELVORA_SHARED_DATA");
  if (base.isEmpty()) base = QStringLiteral(KELVORA_SOURCE_DIR "/../shared/data");
  return base + QStringLiteral("/photos/") + QLatin1String(name);
}

// Camera sizes: 24 Mpx 6000 x 4000 and 12 Mpx 4240 x 2832; two photos in five
// are portraits.
void CameraSize(int i, int& w, int& h) {
  const bool big = i % 2 == 0;
  w = big ? 6000 : 4240;
  h = big ? 4000 : 2832;
  if (i % 5 == 1 || i % 5 == 3) std::swap(w, h);
}

// A small copy of the photo (1200 pixels on its long side) with people pasted
// at a place and size of its own; one photo in three has nobody.
QImage PhotoPixels(int i, int camW, int camH, const std::vector<QImage>& people) {
  const int w = camW > camH ? 1200 : 800, h = camW > camH ? 800 : 1200;
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor::fromHsv((i * 37) % 360, 60, 170));
  if (i % 3 == 2 || people.empty()) return img;
  QPainter p(&img);
  unsigned seed = unsigned(i) * 2654435761u;
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % unsigned(range));
  };
  const QImage& person = people[size_t(i / 3) % people.size()];
  const int height = h * (35 + next(40)) / 100;  // 35 .. 75 % of the photo height
  const QImage scaled = person.scaledToHeight(height, Qt::SmoothTransformation);
  // Anywhere, edges included: a face may sit where a crop takes the border away.
  const int x = next(std::max(1, w - scaled.width() / 2)) - scaled.width() / 4;
  const int y = next(std::max(1, h - scaled.height() / 2)) - scaled.height() / 8;
  p.drawImage(x, y, scaled);
  return img;
}

void MakeAlbum(TAlbum& album, TFaceDetector* detector) {
  std::vector<QImage> people;
  for (const char* name : {"grace_hopper.jpg", "astronaut.png", "two_faces.jpg"}) {
    QImage img(SharedPhoto(name));
    if (!img.isNull()) people.push_back(img.convertToFormat(QImage::Format_RGB32));
  }
  TFaceDetectorConfig config = DefaultFaceDetectorConfig();
  config.ScoreThreshold = 0.7f;
  album.FacesDetected = detector && !people.empty();
  for (int i = 0; i < kPhotos; ++i) {
    TGeneratedPhoto photo;
    CameraSize(i, photo.W, photo.H);
    photo.File = album.Dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QChar(u'0')));
    PhotoPixels(i, photo.W, photo.H, people).save(photo.File, "JPEG", 90);
    photo.Faces.OrientedRatio = double(photo.W) / photo.H;
    photo.Faces.ExifOrient = 1;
    TFaceDetectImageInfo info;
    if (album.FacesDetected && !detector->Detect(photo.File, config, photo.Faces.Faces, info, nullptr))
      photo.Faces.Faces.clear();
    album.ByFile[photo.File] = i;
    album.Photos.push_back(std::move(photo));
  }
}

TTemplateLibrary& InstalledLibrary() {
  static TTemplateLibrary lib;
  if (lib.Count() == 0) lib.LoadJsonFolderInto(NativeTemplatesFolder(QCoreApplication::applicationDirPath()), false);
  return lib;
}

TTemplateLibrary& ColumnLibrary() {
  static TTemplateLibrary lib;
  for (int n = lib.Count() + 1; n <= 12; ++n) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Id = tpl->Name = QStringLiteral("C%1").arg(n);
    for (int c = 0; c < n; ++c) tpl->AddSlot(0.02 + c * 0.96 / n, 0.05, 0.96 / n * 0.9, 0.9);
    lib.Items.push_back(std::move(tpl));
  }
  return lib;
}

struct TOutcome {
  int Placed = 0;
  int NativeSpreads = 0, Spreads = 0;
  int Frames = 0, FramesOverFold = 0;
  int Faces = 0, FacesCut = 0;
  double ComposeSeconds = 0;
};

// The share of a face box (fractions of the upright photo) inside the part of
// the photo that the frame shows.
double VisibleShare(const TFaceInfo& face, const QRect& shown, int w, int h) {
  const QRectF box(face.X * w, face.Y * h, std::min(face.W, 1 - face.X) * w, std::min(face.H, 1 - face.Y) * h);
  const QRectF inside = box.intersected(QRectF(shown));
  const double area = box.width() * box.height();
  return area > 0 ? inside.width() * inside.height() / area : 1;
}

TOutcome LayOut(const TTemplateLibrary& library, double spreadW, double spreadH, bool faceAware) {
  TOutcome out;
  TAlbumProject project;
  project.SetSpreadCount(kSpreads);
  project.SetSpreadWidthCm(spreadW);
  project.SetSpreadHeightCm(spreadH);
  for (const TGeneratedPhoto& p : gAlbum->Photos) project.PhotoFiles() << p.File;

  TComposeRequest req;
  req.Seq = BuildEditorialSequence(&project, umTrailingChronological);
  for (const TEditorialItem& item : req.Seq) {
    const TGeneratedPhoto& p = gAlbum->Photos[size_t(gAlbum->ByFile.at(item.PhotoFile))];
    req.PhotoRatios.push_back(double(p.W) / p.H);
    req.PhotoFaces.push_back(p.Faces);
  }
  req.Templates = &library;
  req.SpreadCount = kSpreads;
  req.SpreadWidthCm = spreadW;
  req.SpreadHeightCm = spreadH;
  TLayoutPlan plan;
  {
    const TFaceSwitchesGuard faces(faceAware, faceAware);
    const auto start = std::chrono::steady_clock::now();
    plan = ComposeLayout(req, nullptr);
    out.ComposeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (!PlanCoversExactly(plan, kPhotos)) return out;
  for (const TSpreadPlan& s : plan) {
    ++out.Spreads;
    out.NativeSpreads += s.Origin == loNative;
  }
  TSlotSelection selection;
  try {
    out.Placed = CommitLayoutPlan(&project, &library, req.Seq, plan, req.PhotoRatios, ChronologyKeyOf, selection,
                                  nullptr);
  } catch (const ELayoutCommit&) {
    return out;
  }
  for (const auto& spread : project.Spreads())
    for (const auto& slot : spread->Slots()) {
      ++out.Frames;
      out.FramesOverFold += slot->X < 0.5 - 1e-6 && slot->X + slot->Width > 0.5 + 1e-6;
      if (slot->PhotoIndex < 0) continue;
      const TGeneratedPhoto& p = gAlbum->Photos[size_t(gAlbum->ByFile.at(project.PhotoFiles()[slot->PhotoIndex]))];
      // The frame in tenths of a millimetre, as the renderer crops for it.
      const QRect shown = SlotSourceCrop(p.W, p.H, int(slot->Width * spreadW * 100), int(slot->Height * spreadH * 100),
                                         slot->PhotoZoom, slot->PhotoOffsetX, slot->PhotoOffsetY);
      for (const TFaceInfo& face : p.Faces.Faces) {
        ++out.Faces;
        out.FacesCut += VisibleShare(face, shown, p.W, p.H) < 0.99;
      }
    }
  return out;
}

void BM_NativeTemplatesAlbum(benchmark::State& state) {
  const double spreadW = 60, spreadH = double(state.range(0));
  const TTemplateLibrary& library = InstalledLibrary();
  if (library.Count() == 0) return state.SkipWithError("no templates installed beside the executable");
  TOutcome on, off, floor;
  double ownS = 0, floorS = 0;
  for (auto _ : state) {
    on = LayOut(library, spreadW, spreadH, true);
    off = LayOut(library, spreadW, spreadH, false);
    floor = LayOut(ColumnLibrary(), spreadW, spreadH, false);
    ownS += off.ComposeSeconds;
    floorS += floor.ComposeSeconds;
  }
  state.counters["templates"] = library.Count();
  state.counters["placed"] = on.Placed;
  state.counters["native_share"] = on.Spreads ? double(on.NativeSpreads) / on.Spreads : 0;
  state.counters["fold_share"] = on.Frames ? double(on.FramesOverFold) / on.Frames : 0;
  if (gAlbum->FacesDetected) {
    state.counters["faces"] = on.Faces;
    state.counters["faces_cut_aware"] = on.FacesCut;
    state.counters["faces_cut_plain"] = off.FacesCut;
  }
  state.counters["compose_ms"] = ownS / double(state.iterations()) * 1e3;
  state.counters["x_floor"] = floorS > 0 ? ownS / floorS : 0;
}
BENCHMARK(BM_NativeTemplatesAlbum)->Arg(30)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString base = QCoreApplication::applicationDirPath();
  TFaceDetector detector(base + QStringLiteral("/models/face_detection_yunet_2023mar.onnx"),
                         base + QStringLiteral("/runtime/libonnxruntime.so.1"));
  const bool ready = detector.Initialize(nullptr);
  if (!ready) std::fprintf(stderr, "faces not measured: %s\n", detector.LastError().toUtf8().constData());
  TAlbum album;
  MakeAlbum(album, ready ? &detector : nullptr);
  gAlbum = &album;
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  gAlbum = nullptr;
  return 0;
}
