/*
 * Runs the face detector end to end against a real runtime library and model. A shared fixture
 * builds one detector for the whole suite, and each test runs it on sample photos, checking the
 * normalised face boxes, the landmarks and the decode, padding, orientation and timing figures it
 * reports. Other tests build their own detectors to check model variants, initialisation failures,
 * and that the loaded runtime stays usable while detectors are made and destroyed. Tests skip when
 * the runtime, the model or a shared photo is absent, except that the fixture fails instead when
 * the CI variable is "true".
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <memory>

#include "FaceTestPaths.h"
#include "FaceTestPhotos.h"
#include "layout/UFaceAssign.h"
#include "layout/UFaceDetection.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// The face observer's settings.
TFaceDetectorConfig ObserverConfig() {
  // Starts from the defaults so that only these three settings differ. Preview mode lets a JPEG
  // decode at a reduced scale near a long side of 1280, and the 0.7 threshold drops weaker
  // candidates before the boxes are compared.
  TFaceDetectorConfig c = DefaultFaceDetectorConfig();
  c.ScoreThreshold = 0.7f;
  c.DecodeMode = fdmPreview;
  c.PreviewTargetLong = 1280;
  return c;
}

// Holds one Detect call's outcome so a test can assert on success, faces, image figures and error
// text together. Ok stays false unless Detect returns true.
struct TDetection {
  bool Ok = false;
  TFaceInfoArray Faces;
  TFaceDetectImageInfo Info;
  QString Error;
};

// Reads LastError right after the call, before a later call on the same detector can replace it.
// Diagnostics are collected only because Detect takes a list; they are not returned.
TDetection DetectIn(TFaceDetector& d, const QString& file, const TFaceDetectorConfig& config = ObserverConfig()) {
  TDetection r;
  QStringList diagnostics;
  r.Ok = d.Detect(file, config, r.Faces, r.Info, &diagnostics);
  r.Error = d.LastError();
  return r;
}

// Compares each coordinate with an absolute tolerance in normalised units, so the default 0.01 is
// one percent of the photo's width or height.
void ExpectBox(const TFaceInfo& f, double x, double y, double w, double h, double tol = 0.01) {
  EXPECT_NEAR(f.X, x, tol);
  EXPECT_NEAR(f.Y, y, tol);
  EXPECT_NEAR(f.W, w, tol);
  EXPECT_NEAR(f.H, h, tol);
}

// One detector with the real runtime and model for the whole suite.
class FaceDetectorReal : public testing::Test {
 protected:
  // Runs once before the first test. When either path is empty it leaves Detector null, so that
  // SetUp skips or fails every test. A failed Initialize is recorded in InitOk rather than
  // aborting, and the diagnostics are kept for the first test to check.
  static void SetUpTestSuite() {
    const QString runtime = BuiltRuntimePath(), model = BuiltModelPath();
    if (runtime.isEmpty() || model.isEmpty()) return;
    Detector = new TFaceDetector(model, runtime);
    Detector->SetIntraOpThreads(1);
    QStringList diagnostics;
    InitOk = Detector->Initialize(&diagnostics);
    Diagnostics = diagnostics;
  }
  // Deletes the shared detector after the last test and nulls the pointer, so nothing refers to a
  // freed detector.
  static void TearDownTestSuite() {
    delete Detector;
    Detector = nullptr;
  }
  // Runs before each test. A missing runtime or model is a skip on a local machine but a failure
  // when CI is "true". A failed initialisation fails each test with the detector's own error.
  void SetUp() override {
    if (!Detector) {
      if (qEnvironmentVariable("CI") == QLatin1String("true")) FAIL() << "ONNX Runtime or YuNet model missing";
      GTEST_SKIP() << "ONNX Runtime or YuNet model missing beside the test executable";
    }
    ASSERT_TRUE(InitOk) << Detector->LastError().toStdString();
  }
  // Static so that the costly initialisation happens once. Every test therefore runs on a detector
  // that has already processed earlier photos.
  static TFaceDetector* Detector;
  static bool InitOk;
  static QStringList Diagnostics;
};
TFaceDetector* FaceDetectorReal::Detector = nullptr;
bool FaceDetectorReal::InitOk = false;
QStringList FaceDetectorReal::Diagnostics;

}  // namespace

// A fixed width of 0 stands for a model that takes any input size. Exactly two diagnostic lines
// are expected: one for loading the runtime and one describing the model's input and outputs.
TEST_F(FaceDetectorReal, InitialisationReportsTheModel) {
  EXPECT_TRUE(Detector->Ready());
  EXPECT_EQ(Detector->FixedW(), 0);  // free input size
  EXPECT_GT(Detector->InitMs(), 0);
  ASSERT_EQ(Diagnostics.size(), 2);
  EXPECT_EQ(Diagnostics[0], QStringLiteral("[face] ONNX Runtime carregado — versão 1.20.1"));
  EXPECT_EQ(Diagnostics[1], QStringLiteral("[face] entrada \"input\"  tamanho=dinâmico  12 saídas"));
}

// The same picture stored as JPEG and as PNG must give the same box within 0.01, so the choice of
// decoder must not move the coordinates.
TEST_F(FaceDetectorReal, FindsTheAstronautInJpegAndPng) {
  REQUIRE_SHARED_FILE(jpg, "photos/astronaut.jpg");
  REQUIRE_SHARED_FILE(png, "photos/astronaut.png");
  for (const QString& file : {jpg, png}) {
    SCOPED_TRACE(file.toStdString());
    const TDetection r = DetectIn(*Detector, file);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(r.Faces.size(), 1u);
    EXPECT_GT(r.Faces[0].Confidence, 0.9);
    ExpectBox(r.Faces[0], 0.348, 0.123, 0.176, 0.221);
    // Landmarks lie inside the face box.
    for (const TFaceLandmark& lm : r.Faces[0].Landmarks) {
      EXPECT_GT(lm.X, r.Faces[0].X);
      EXPECT_LT(lm.X, r.Faces[0].X + r.Faces[0].W);
      EXPECT_GT(lm.Y, r.Faces[0].Y);
      EXPECT_LT(lm.Y, r.Faces[0].Y + r.Faces[0].H);
    }
    // Eyes above the mouth corners.
    EXPECT_LT(r.Faces[0].Landmarks[0].Y, r.Faces[0].Landmarks[3].Y);
    // The 512-pixel width is already a multiple of 32, so padding adds nothing. A scale
    // denominator of 1 means the JPEG was decoded at full size, because it is already smaller than
    // the 1280 preview target.
    EXPECT_EQ(r.Info.OrigW, 512);
    EXPECT_EQ(r.Info.JpegScaleDenom, 1);
    EXPECT_EQ(r.Info.PadW, 512);
    EXPECT_EQ(r.Info.ExifOrientation, 1);
    // The total time must equal the sum of the four stage timings, so no stage goes uncounted.
    EXPECT_NEAR(r.Info.TotalMs, r.Info.DecodeMs + r.Info.PreprocessMs + r.Info.InferenceMs + r.Info.PostprocessMs,
                1e-9);
  }
}

// Each astronaut_oN file stores the same scene turned, tagged with EXIF orientation N. Applying
// the orientation must give back the upright box within 0.01, at the same square 512 x 512 size.
TEST_F(FaceDetectorReal, TurnedPhotosGiveTheUprightBox) {
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  const TDetection base = DetectIn(*Detector, upright);
  ASSERT_EQ(base.Faces.size(), 1u);
  // Keeps the upright box centre, which is later mapped into each turned file's stored pixels.
  const double cx = base.Faces[0].X + base.Faces[0].W / 2, cy = base.Faces[0].Y + base.Faces[0].H / 2;

  for (int orientation : {3, 6, 8}) {
    SCOPED_TRACE(orientation);
    REQUIRE_SHARED_FILE(file, QStringLiteral("photos/astronaut_o%1.jpg").arg(orientation));
    const TDetection r = DetectIn(*Detector, file);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(r.Faces.size(), 1u);
    ExpectBox(r.Faces[0], base.Faces[0].X, base.Faces[0].Y, base.Faces[0].W, base.Faces[0].H);
    EXPECT_EQ(r.Info.ExifOrientation, orientation);
    EXPECT_EQ(r.Info.OrientedW, 512);
    EXPECT_EQ(r.Info.OrientedH, 512);

    // Without orientation the face is found where the stored pixels hold it.
    TFaceDetectorConfig raw = ObserverConfig();
    // With orientation off, the reported orientation is 1 and the box lies in stored-pixel
    // coordinates. ExifDisplayPointToRaw carries the upright centre there, and the check allows
    // 0.03 because a detection on turned pixels need not give the same box.
    raw.ApplyExifOrientation = false;
    const TDetection stored = DetectIn(*Detector, file, raw);
    ASSERT_EQ(stored.Faces.size(), 1u);
    EXPECT_EQ(stored.Info.ExifOrientation, 1);
    double rx, ry;
    ExifDisplayPointToRaw(cx, cy, orientation, rx, ry);
    EXPECT_NEAR(stored.Faces[0].X + stored.Faces[0].W / 2, rx, 0.03);
    EXPECT_NEAR(stored.Faces[0].Y + stored.Faces[0].H / 2, ry, 0.03);
  }
}

TEST_F(FaceDetectorReal, TwoFacesAndNone) {
  REQUIRE_SHARED_FILE(two, "photos/two_faces.jpg");
  TDetection r = DetectIn(*Detector, two);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  ASSERT_EQ(r.Faces.size(), 2u);
  // Strongest first; one face on each side. The astronaut (left, 512 of the
  // 949 pixels) has the box it has in its own photo.
  EXPECT_GE(r.Faces[0].Confidence, r.Faces[1].Confidence);
  // Faces come in confidence order, not by position, so the left and right faces are picked by
  // their X.
  const TFaceInfo& left = r.Faces[0].X < r.Faces[1].X ? r.Faces[0] : r.Faces[1];
  const TFaceInfo& right = r.Faces[0].X < r.Faces[1].X ? r.Faces[1] : r.Faces[0];
  ExpectBox(left, 0.348 * 512 / 949, 0.123, 0.176 * 512 / 949, 0.221);
  EXPECT_GT(right.X, 512.0 / 949);

  // Photos without faces must still succeed, reporting an empty list rather than an error.
  for (const char* none : {"photos/coffee.png", "photos/rocket.jpg"}) {
    REQUIRE_SHARED_FILE(file, QString::fromLatin1(none));
    r = DetectIn(*Detector, file);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(r.Faces.empty()) << none;
  }
}

TEST_F(FaceDetectorReal, LargePhotosArePaddedAndMapped) {
  TestEnv env;
  // Orientation 6 on 1000 x 750 stored pixels, decoded in full: upright 750 x 1000.
  const QString file = env.Path("virada 6.jpg");
  ASSERT_TRUE(WriteTestJpeg(file, 1000, 750, 6));
  TFaceDetectorConfig full = DefaultFaceDetectorConfig();
  TDetection r = DetectIn(*Detector, file, full);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  // The generated image contains no face. Only the size and orientation figures are checked.
  EXPECT_TRUE(r.Faces.empty());
  EXPECT_EQ(r.Info.OrigW, 1000);
  EXPECT_EQ(r.Info.OrientedW, 750);
  EXPECT_EQ(r.Info.OrientedH, 1000);
  // 768 and 1024 are the next multiples of 32 at or above the upright 750 and 1000.
  EXPECT_EQ(r.Info.PadW, 768);
  EXPECT_EQ(r.Info.PadH, 1024);
  EXPECT_EQ(r.Info.ExifOrientation, 6);

  full.ApplyExifOrientation = false;
  // MaxSide 500 scales the longer stored side down to 500 and keeps the aspect: 1000 x 750 becomes
  // 500 x 375, which pads to 512 x 384.
  full.MaxSide = 500;
  r = DetectIn(*Detector, file, full);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_EQ(r.Info.ExifOrientation, 1);
  EXPECT_EQ(r.Info.OrientedW, 1000);
  EXPECT_EQ(r.Info.InputW, 500);
  EXPECT_EQ(r.Info.InputH, 375);
  EXPECT_EQ(r.Info.PadW, 512);
  EXPECT_EQ(r.Info.PadH, 384);
}

TEST_F(FaceDetectorReal, PhotoErrorsLeaveTheDetectorUsable) {
  TestEnv env;
  // A missing file and a short file of header bytes followed by junk both fail at decode, with the
  // error text prefixed by the stage and an empty face list. The real photo afterwards must still
  // be found, so a failed photo leaves the detector usable.
  TDetection r = DetectIn(*Detector, env.Path("sumiu.jpg"));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, QStringLiteral("decode: arquivo não encontrado"));
  const QString junk = env.Path("quebrada.jpg");
  ASSERT_TRUE(WriteTestFile(junk, QByteArray("\xFF\xD8\xFF\xC0\x00\x11garbage", 14)));
  r = DetectIn(*Detector, junk);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Error.startsWith(QStringLiteral("decode: falha ao decodificar: "))) << r.Error.toStdString();
  EXPECT_TRUE(r.Faces.empty());

  REQUIRE_SHARED_FILE(jpg, "photos/astronaut.jpg");
  r = DetectIn(*Detector, jpg);
  EXPECT_TRUE(r.Ok);
  EXPECT_EQ(r.Faces.size(), 1u);
}

TEST_F(FaceDetectorReal, EachPhotoGetsTheSameFacesWhateverCameBefore) {
  // The detector keeps its buffers from photo to photo. The top of the
  // two-face photo, cut through the right face, has the same padded width as
  // the whole photo: what the whole photo left below the cut must be gone.
  TestEnv env;
  REQUIRE_SHARED_FILE(two, "photos/two_faces.jpg");
  const QString top = env.Path("topo.png");
  // Keeping the top 200 rows leaves the width at 949, so the padded width stays 960 while the
  // padded height drops to 224.
  ASSERT_TRUE(QImage(two).copy(0, 0, 949, 200).save(top));
  const TFaceDetectorConfig config = DefaultFaceDetectorConfig();

  // This detector has never seen another photo, so its result on the cut photo is the reference.
  TFaceDetector fresh(BuiltModelPath(), BuiltRuntimePath());
  ASSERT_TRUE(fresh.Initialize(nullptr)) << fresh.LastError().toStdString();
  const TDetection expected = DetectIn(fresh, top, config);
  ASSERT_TRUE(expected.Ok);
  ASSERT_FALSE(expected.Faces.empty());

  // The whole two-face photo runs first on the shared detector, so that its buffers hold the
  // taller image before the cut one arrives.
  ASSERT_EQ(DetectIn(*Detector, two, config).Faces.size(), 2u);
  const TDetection r = DetectIn(*Detector, top, config);
  EXPECT_EQ(r.Info.PadW, 960);
  EXPECT_EQ(r.Info.PadH, 224);
  ASSERT_EQ(r.Faces.size(), expected.Faces.size());
  for (std::size_t i = 0; i < r.Faces.size(); ++i) {
    // Exact equality is required: pixels left over below the cut would change the scores and
    // boxes.
    EXPECT_EQ(r.Faces[i].Confidence, expected.Faces[i].Confidence);
    EXPECT_EQ(r.Faces[i].Y, expected.Faces[i].Y);
    EXPECT_EQ(r.Faces[i].H, expected.Faces[i].H);
  }
}

// A model with a fixed 640 x 640 input and one with renamed outputs must find the same two faces
// as the standard model. The fixed model sees the photo resampled to its own input size, hence the
// looser 0.02 tolerance, while renamed outputs alone should change nothing beyond 1e-6.
TEST(FaceDetector, ModelVariantsGiveTheSameFaces) {
  REQUIRE_ORT_RUNTIME(runtime);
  REQUIRE_SHARED_FILE(two, "photos/two_faces.jpg");
  TFaceDetector reference(BuiltModelPath(), runtime);
  ASSERT_TRUE(reference.Initialize(nullptr)) << reference.LastError().toStdString();
  const TDetection expected = DetectIn(reference, two);
  ASSERT_EQ(expected.Faces.size(), 2u);
  // The reference detector is shut down before the variants are created, so each variant
  // initialises after a detector has released the runtime.
  reference.Shutdown();

  struct Case { const char* model; int fixedW; double tol; };
  for (const Case& c : {Case{"models/yunet_fixed_640x640.onnx", 640, 0.02}, Case{"models/yunet_renamed_outputs.onnx", 0, 1e-6}}) {
    SCOPED_TRACE(c.model);
    REQUIRE_SHARED_FILE(model, QString::fromLatin1(c.model));
    TFaceDetector d(model, runtime);
    QStringList diagnostics;
    ASSERT_TRUE(d.Initialize(&diagnostics)) << d.LastError().toStdString();
    EXPECT_EQ(d.FixedW(), c.fixedW);
    const TDetection r = DetectIn(d, two);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    ASSERT_EQ(r.Faces.size(), 2u);
    for (int i = 0; i < 2; ++i)
      ExpectBox(r.Faces[i], expected.Faces[i].X, expected.Faces[i].Y, expected.Faces[i].W, expected.Faces[i].H, c.tol);
    // Only the fixed model reports a fixed size in its last diagnostic line and pads every photo
    // to exactly 640 x 640.
    if (c.fixedW) {
      EXPECT_EQ(diagnostics.last(), QStringLiteral("[face] entrada \"input\"  tamanho=640x640 (FIXO)  12 saídas"));
      EXPECT_EQ(r.Info.PadW, 640);
      EXPECT_EQ(r.Info.PadH, 640);
    }
  }
}

TEST(FaceDetector, InitialisationErrors) {
  TestEnv env;
  const QString runtime = BuiltRuntimePath();
  const QString model = BuiltModelPath();

  // Without a model nothing else is tried.
  TFaceDetector noModel(env.Path("modelos/yunet.onnx"), env.Path("nada.so"));
  QStringList diagnostics;
  EXPECT_FALSE(noModel.Initialize(&diagnostics));
  EXPECT_EQ(noModel.LastError(), QStringLiteral("Modelo YuNet não encontrado: ") + env.Path("modelos/yunet.onnx"));
  EXPECT_EQ(diagnostics, QStringList{QStringLiteral("[face] ") + noModel.LastError()});
  // faces starts non-empty so that the test shows a failing Detect clears it.
  TFaceInfoArray faces{TFaceInfo{}};
  TFaceDetectImageInfo info;
  EXPECT_FALSE(noModel.Detect(env.Path("x.jpg"), DefaultFaceDetectorConfig(), faces, info, nullptr));
  EXPECT_EQ(noModel.LastError(), QStringLiteral("detector não inicializado"));
  EXPECT_TRUE(faces.empty());

  // A model file with a missing runtime.
  const QString garbage = env.Path("lixo.onnx");
  ASSERT_TRUE(WriteTestFile(garbage, "this is not an ONNX model"));
  // The model file now exists, even though its contents are invalid, so the runtime library is
  // checked next and its absence becomes the reported error.
  TFaceDetector noRuntime(garbage, env.Path("runtime/libonnxruntime.so.1"));
  EXPECT_FALSE(noRuntime.Initialize(nullptr));
  EXPECT_EQ(noRuntime.LastError(),
            QStringLiteral("Biblioteca ONNX Runtime não encontrada: ") + env.Path("runtime/libonnxruntime.so.1"));

  // Past this point the runtime is loaded, and runs on one thread as the
  // program runs it: a pool of threads per core would outlive its unloading.
  if (runtime.isEmpty()) GTEST_SKIP() << "ONNX Runtime missing beside the test executable";
  // With a real runtime, the invalid model fails when the session is created. The length check
  // shows the runtime's own message follows the prefix.
  TFaceDetector badModel(garbage, runtime);
  badModel.SetIntraOpThreads(1);
  EXPECT_FALSE(badModel.Initialize(nullptr));
  EXPECT_TRUE(badModel.LastError().startsWith(QStringLiteral("CreateSession: "))) << badModel.LastError().toStdString();
  EXPECT_GT(badModel.LastError().size(), 20);
  EXPECT_FALSE(badModel.Ready());
  // Detect after Shutdown on a detector that never became ready still returns false.
  badModel.Shutdown();
  EXPECT_FALSE(badModel.Detect(env.Path("x.jpg"), DefaultFaceDetectorConfig(), faces, info, nullptr));

  // The runtime unloads and loads again for a new detector.
  if (model.isEmpty()) GTEST_SKIP() << "YuNet model missing beside the test executable";
  TFaceDetector again(model, runtime);
  again.SetIntraOpThreads(1);
  EXPECT_TRUE(again.Initialize(nullptr)) << again.LastError().toStdString();
}

// Two detectors share one loaded runtime. Destroying the first must not unload it while the second
// still runs, and a third detector made later must keep working after the second shuts down.
TEST(FaceDetector, DestroyingOneDetectorLeavesTheRuntimeToTheOthers) {
  REQUIRE_ORT_RUNTIME(runtime);
  REQUIRE_YUNET_MODEL(model);
  REQUIRE_SHARED_FILE(photo, "photos/astronaut.jpg");
  auto first = std::make_unique<TFaceDetector>(model, runtime);
  TFaceDetector second(model, runtime);
  ASSERT_TRUE(first->Initialize(nullptr)) << first->LastError().toStdString();
  ASSERT_TRUE(second.Initialize(nullptr)) << second.LastError().toStdString();
  EXPECT_EQ(DetectIn(*first, photo).Faces.size(), 1u);
  EXPECT_EQ(DetectIn(second, photo).Faces.size(), 1u);

  // Destroys the first detector. The second then runs three more times, checking that the runtime
  // stays loaded for it.
  first.reset();
  for (int i = 0; i < 3; ++i) {
    const TDetection r = DetectIn(second, photo);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Faces.size(), 1u);
  }
  // A detector made after the first one went shares the runtime as well.
  TFaceDetector third(model, runtime);
  ASSERT_TRUE(third.Initialize(nullptr)) << third.LastError().toStdString();
  second.Shutdown();
  EXPECT_EQ(DetectIn(third, photo).Faces.size(), 1u);
}
