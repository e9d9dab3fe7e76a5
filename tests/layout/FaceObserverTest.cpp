/*
 * These tests cover a face observer that analyses queued photos in the background, reports each
 * result through one callback and caches face data per photo path. TResults records every delivery
 * in a shared list, and WaitFor polls that list until a given number of results has arrived. The
 * fixture copies two shared photos whose names differ only in the case of their first letter. If
 * the runtime, the model or either photo is missing, the test is skipped, or it fails when running
 * under CI. The tests check caching, invalidation, queue deduplication, failure reporting and that
 * destruction drops undelivered results.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include <dlfcn.h>
#include <memory>

#include "FaceTestPaths.h"
#include "layout/UFaceObserver.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// One delivered result, with its fields in the order of the callback's arguments.
struct TResult {
  QString File;
  int Generation;
  bool Success;
  int FaceCount;
  QString Error;
};

// Collects every delivery of an observer.
struct TResults {
  // The callback captures a copy of this shared pointer rather than this object, so it appends to
  // the same list however the TResults value is moved or copied.
  std::shared_ptr<QList<TResult>> List = std::make_shared<QList<TResult>>();
  void Attach(TFaceObserver& observer) {
    auto list = List;
    observer.SetOnResult([list](TFaceObserver&, const QString& file, std::int32_t generation, bool success,
                                std::int32_t faceCount, const QString& error) {
      list->append(TResult{file, generation, success, faceCount, error});
    });
  }
  // Counts are cumulative: after WaitFor(1), WaitFor(2) waits for one more delivery. The result is
  // false if 30000 passes to WaitUntil before the count is reached.
  bool WaitFor(int count) { return WaitUntil([this, count] { return List->size() >= count; }, 30000); }
};

// Returns an empty string when the shared file is not found or the copy fails. The target is
// removed first because QFile::copy refuses to overwrite an existing file.
QString CopyShared(const TestEnv& env, const QString& shared, const QString& name) {
  const QString source = SharedDataFile(shared);
  if (source.isEmpty()) return QString();
  const QString target = env.Path(name);
  QFile::remove(target);
  return QFile::copy(source, target) ? target : QString();
}

// Real runtime and model from the build's folders, and the shared photos.
class FaceObserverReal : public testing::Test {
 protected:
  void SetUp() override {
    // These two names differ only in case, so on a case-sensitive file system they are separate
    // files, and later checks rely on that.
    Astronaut = CopyShared(Env, QStringLiteral("photos/astronaut.jpg"), QStringLiteral("Foto ação.jpg"));
    Rocket = CopyShared(Env, QStringLiteral("photos/rocket.jpg"), QStringLiteral("foto ação.jpg"));
    if (BuiltRuntimePath().isEmpty() || BuiltModelPath().isEmpty() || Astronaut.isEmpty() || Rocket.isEmpty()) {
      // FAIL() returns from SetUp, so under CI the skip below is never reached.
      if (qEnvironmentVariable("CI") == QLatin1String("true")) FAIL() << "runtime, model or photos missing";
      GTEST_SKIP() << "runtime, model or photos missing";
    }
  }
  TestEnv Env;
  QString Astronaut, Rocket;
};

}  // namespace

TEST_F(FaceObserverReal, FindsTheBuiltModelAndCachesResults) {
  TFaceObserver observer;  // model and runtime looked up beside the executable
  TResults results;
  results.Attach(observer);
  observer.Enqueue(Astronaut, 7);
  ASSERT_TRUE(results.WaitFor(1));
  const TResult r = results.List->at(0);
  EXPECT_EQ(r.File, QDir::cleanPath(Astronaut));
  EXPECT_EQ(r.Generation, 7);
  EXPECT_TRUE(r.Success) << r.Error.toStdString();
  EXPECT_EQ(r.FaceCount, 1);
  EXPECT_TRUE(r.Error.isEmpty());
  EXPECT_TRUE(observer.DetectorReady());
  EXPECT_TRUE(observer.InitError().isEmpty());

  TPhotoFaceInfo photo;
  // The "./" form finds the same entry, so lookups clean the path the same way delivered file
  // names are cleaned.
  ASSERT_TRUE(observer.TryGet(Env.Path("./Foto ação.jpg"), photo));
  ASSERT_EQ(photo.Faces.size(), 1u);
  EXPECT_DOUBLE_EQ(photo.OrientedRatio, 1.0);
  EXPECT_EQ(photo.ExifOrient, 1);
  EXPECT_NEAR(photo.Faces[0].X, 0.348, 0.01);

  // A copy: changing it leaves the cache as it was.
  photo.Faces[0].X = 0.9;
  // Changing the returned copy's face list must leave the cached entry with its single face.
  photo.Faces.push_back(TFaceInfo{});
  TPhotoFaceInfo again;
  ASSERT_TRUE(observer.TryGet(Astronaut, again));
  ASSERT_EQ(again.Faces.size(), 1u);
  EXPECT_NEAR(again.Faces[0].X, 0.348, 0.01);

  // A valid cached result is not queued again: only the rocket is delivered.
  observer.Enqueue(Astronaut, 8);
  observer.Enqueue(Rocket, 8);
  ASSERT_TRUE(results.WaitFor(2));
  EXPECT_EQ(results.List->at(1).File, QDir::cleanPath(Rocket));
  EXPECT_EQ(results.List->at(1).FaceCount, 0);

  // Paths differing only in case are two photos with their own results.
  ASSERT_TRUE(observer.TryGet(Rocket, again));
  EXPECT_TRUE(again.Faces.empty());
  // The rocket is a landscape photo with no faces, so its oriented ratio is above 1.4.
  EXPECT_GT(again.OrientedRatio, 1.4);
  ASSERT_TRUE(observer.TryGet(Astronaut, again));
  EXPECT_EQ(again.Faces.size(), 1u);

  // Rewriting the photo invalidates its entry, which is then analysed again.
  {
    // Appending bytes changes the file on disk. The next lookup misses, and it resets the output
    // to its defaults: ratio 0 and no faces.
    QFile f(Astronaut);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("extra");
  }
  EXPECT_FALSE(observer.TryGet(Astronaut, again));
  EXPECT_EQ(again.OrientedRatio, 0);
  EXPECT_TRUE(again.Faces.empty());
  observer.Enqueue(Astronaut, 9);
  ASSERT_TRUE(results.WaitFor(3));
  EXPECT_EQ(results.List->at(2).Generation, 9);
  EXPECT_TRUE(observer.TryGet(Astronaut, again));

  // Clear drops every entry, so both photos miss afterwards.
  observer.Clear();
  EXPECT_FALSE(observer.TryGet(Astronaut, again));
  EXPECT_FALSE(observer.TryGet(Rocket, again));
}

TEST_F(FaceObserverReal, QueueKeepsOneJobPerPhotoWithTheLatestGeneration) {
  // With start=false, jobs only accumulate until Start, which makes the queue order below
  // deterministic.
  TFaceObserver observer(BuiltModelPath(), BuiltRuntimePath(), /*start=*/false);
  TResults results;
  results.Attach(observer);
  const QString bmp = Env.Path("quadro.bmp");
  // Neither the empty .bmp nor the missing path produces a delivery, which is why only three
  // results arrive below.
  ASSERT_TRUE(WriteTestFile(bmp, QByteArray()));
  const QString gone = Env.Path("apagada.jpg");
  ASSERT_TRUE(QFile::copy(Astronaut, gone));
  ASSERT_TRUE(QDir().mkpath(Env.Path("sub")));

  observer.Enqueue(Astronaut, 1);
  observer.Enqueue(bmp, 1);                      // never queued
  observer.Enqueue(Env.Path("inexistente.jpg"), 1);  // never queued
  observer.Enqueue(gone, 1);
  observer.Enqueue(Rocket, 1);
  // This path cleans to the astronaut's path, so it updates the already queued job to generation 2
  // while the job keeps its first place.
  observer.Enqueue(Env.Path("sub/../Foto ação.jpg"), 2);  // the first photo again
  // The file is removed after it was queued but before the worker starts, so it fails at analysis
  // time rather than at Enqueue.
  ASSERT_TRUE(QFile::remove(gone));
  observer.Start();

  ASSERT_TRUE(results.WaitFor(3));
  const QList<TResult>& list = *results.List;
  EXPECT_EQ(list[0].File, QDir::cleanPath(Astronaut));
  EXPECT_EQ(list[0].Generation, 2);
  EXPECT_TRUE(list[0].Success);
  EXPECT_EQ(list[1].File, gone);
  EXPECT_FALSE(list[1].Success);
  EXPECT_EQ(list[1].FaceCount, 0);
  EXPECT_EQ(list[1].Error, QStringLiteral("arquivo indisponível"));
  EXPECT_EQ(list[2].File, Rocket);
  EXPECT_TRUE(list[2].Success);

  // Nothing else arrives: a last job marks the end of the queue.
  observer.Enqueue(Astronaut, 3);  // cached: ignored
  const QString last = Env.Path("última.png");
  ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(last));
  // Jobs are delivered in order, so this file arriving as the fourth result shows that the ignored
  // astronaut job produced nothing before it.
  observer.Enqueue(last, 3);
  ASSERT_TRUE(results.WaitFor(4));
  EXPECT_EQ(list.size(), 4);
  EXPECT_EQ(list[3].File, last);
}

TEST_F(FaceObserverReal, CutPhotosFailAndAreNotCached) {
  const QByteArray whole = ReadTestFile(Astronaut);
  ASSERT_FALSE(whole.isEmpty());
  const QString cut = Env.Path("cortada ação.jpg");
  // Only the first half of the JPEG is written, so decoding fails.
  ASSERT_TRUE(WriteTestFile(cut, whole.left(whole.size() / 2)));

  TFaceObserver observer(BuiltModelPath(), BuiltRuntimePath());
  TResults results;
  results.Attach(observer);
  observer.Enqueue(cut, 1);
  ASSERT_TRUE(results.WaitFor(1));
  EXPECT_FALSE(results.List->at(0).Success);
  EXPECT_EQ(results.List->at(0).Error, QStringLiteral("decode: falha ao decodificar: arquivo JPEG incompleto"));
  TPhotoFaceInfo photo;
  // Failed results are not cached, which is what lets the completed file be analysed again below.
  EXPECT_FALSE(observer.TryGet(cut, photo));

  // Once the whole file is there, the photo is analysed again.
  ASSERT_TRUE(WriteTestFile(cut, whole));
  observer.Enqueue(cut, 2);
  ASSERT_TRUE(results.WaitFor(2));
  EXPECT_TRUE(results.List->at(1).Success) << results.List->at(1).Error.toStdString();
  EXPECT_EQ(results.List->at(1).FaceCount, 1);
  EXPECT_TRUE(observer.TryGet(cut, photo));
}

TEST(FaceObserver, WithoutTheModelEveryJobFailsAndTheRuntimeStaysUnloaded) {
  TestEnv env;
  const QString photo = env.Path("foto.jpg");
  ASSERT_TRUE(QImage(20, 20, QImage::Format_RGB32).save(photo));
  const QByteArray stub = QByteArrayLiteral(KELVORA_ORT_STUB_STATUS);

  TFaceObserver observer(env.Path("modelos/face_detection_yunet_2023mar.onnx"), QString::fromUtf8(stub));
  TResults results;
  results.Attach(observer);
  observer.Enqueue(photo, 1);
  ASSERT_TRUE(results.WaitFor(1));
  observer.Enqueue(photo, 2);
  ASSERT_TRUE(results.WaitFor(2));
  // The initialisation error is repeated on every job, not only the first one.
  for (const TResult& r : *results.List) {
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.Error, QStringLiteral("modelo YuNet não encontrado"));
  }
  EXPECT_FALSE(observer.DetectorReady());
  EXPECT_EQ(observer.InitError(), QStringLiteral("modelo YuNet não encontrado"));
  // With RTLD_NOLOAD, dlopen returns null unless the library is already loaded, so this proves the
  // runtime was never loaded when the model is missing.
  EXPECT_EQ(dlopen(stub.constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(FaceObserver, BrokenRuntimeIsReportedWithEveryJob) {
  TestEnv env;
  const QString photo = env.Path("foto.png");
  ASSERT_TRUE(QImage(20, 20, QImage::Format_RGB32).save(photo));
  const QString model = env.Path("modelo.onnx");
  ASSERT_TRUE(WriteTestFile(model, "x"));

  TFaceObserver observer(model, QStringLiteral(KELVORA_ORT_STUB_INCOMPLETE));
  TResults results;
  results.Attach(observer);
  observer.Enqueue(photo, 1);
  ASSERT_TRUE(results.WaitFor(1));
  EXPECT_EQ(results.List->at(0).Error,
            QStringLiteral("Tabela OrtApi incompleta — versão do runtime fora do esperado."));
  // The same message is kept as InitError and sent with each job.
  EXPECT_EQ(observer.InitError(), results.List->at(0).Error);
}

TEST_F(FaceObserverReal, DestroyingDropsUndeliveredResults) {
  // The observer is held in a unique_ptr so that it can be destroyed in the middle of the test
  // with reset.
  auto observer = std::make_unique<TFaceObserver>(BuiltModelPath(), BuiltRuntimePath());
  TResults results;
  results.Attach(*observer);
  observer->Enqueue(Astronaut, 1);
  observer->Enqueue(Rocket, 1);

  // Wait for both results without serving events, so their deliveries are
  // still queued when the observer goes.
  TPhotoFaceInfo photo;
  // The cache is filled on the worker, so two successful lookups show both analyses are done while
  // their callbacks are still waiting in this thread's event queue. The loop waits at most 3000 ×
  // 10 ms.
  for (int i = 0; i < 3000 && !(observer->TryGet(Astronaut, photo) && observer->TryGet(Rocket, photo)); ++i)
    QThread::msleep(10);
  // Fails here if the loop ended on its count rather than on success.
  ASSERT_TRUE(observer->TryGet(Rocket, photo));
  // More work pending at destruction.
  for (int i = 0; i < 5; ++i) {
    const QString copy = Env.Path(QStringLiteral("cópia %1.jpg").arg(i));
    ASSERT_TRUE(QFile::copy(Astronaut, copy));
    // Each copy has its own path, so five separate jobs are still pending at destruction.
    observer->Enqueue(copy, 2);
  }
  observer.reset();
  // Serving events after reset must deliver nothing, whether from the two queued results or from
  // the unfinished jobs.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(results.List->isEmpty());
}
