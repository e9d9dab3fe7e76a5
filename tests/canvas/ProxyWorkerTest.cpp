// The background decoder without a window: its queue, the sizes it decodes
// at, the files it gives up on, its shutdown; and the organizer thumbnail card.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <vector>

#include "canvas/UOrganizerThumb.h"
#include "canvas/UProxyWorker.h"
#include "support/TestEnv.h"

namespace {

// One record per delivery. `OnMainThread` records whether the callback ran on the receiver's
// thread; the image is kept for the pixel checks.
struct TDelivered {
  int Index, Generation, Kind;
  QSize Size;
  bool OnMainThread;
  QImage Image;
};

// Collects what a worker delivers to a receiver on the main thread.
struct TCollector {
  // Created on the test thread, so its thread is where deliveries are expected to land.
  QObject Receiver;
  std::vector<TDelivered> Items;
  // The callback captures `this`, so the collector must outlive every worker that holds the
  // callback.
  TProxyDelivery Delivery() {
    return [this](int AIndex, int AGeneration, int AKind, const QImage& AImage) {
      Items.push_back({AIndex, AGeneration, AKind, AImage.size(), QThread::currentThread() == Receiver.thread(),
                       AImage});
    };
  }
  // Returns the first delivery for `AIndex`, or null if none has arrived.
  const TDelivered* Find(int AIndex) const {
    for (const auto& d : Items)
      if (d.Index == AIndex) return &d;
    return nullptr;
  }
};

// Saves at quality 90. A failed save is recorded as a test failure, but the path is returned
// anyway.
QString SaveImage(const TestEnv& env, const QString& name, const QImage& image, const char* format) {
  const QString path = env.Path(name);
  EXPECT_TRUE(image.save(path, format, 90)) << name.toStdString();
  return path;
}

QImage Solid(int w, int h, QColor c, QImage::Format format = QImage::Format_RGB32) {
  QImage img(w, h, format);
  img.fill(c);
  return img;
}

// Builds only the opening bytes of a PNG file, declaring the given size. Each dimension is written
// as four big-endian bytes: 30000 becomes 00 00 75 30.
QByteArray PngHeader(int width, int height) {
  auto be32 = [](int v) { return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v); };
  return QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + be32(width) + be32(height) +
         QByteArray("\x08\x02\0\0\0", 5) + QByteArray(4, 0);
}

// The file is closed, and its bytes flushed, when `f` is destroyed at return; the full path is
// returned.
QString WriteBytes(const TestEnv& env, const QString& name, const QByteArray& bytes) {
  QFile f(env.Path(name));
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return f.fileName();
}

}  // namespace

TEST(ProxyJobQueue, KeepsOneJobPerGenerationIndexAndKindInOrder) {
  TestEnv env;
  const QString a = WriteBytes(env, QStringLiteral("a.jpg"), "x");
  const QString b = WriteBytes(env, QStringLiteral("b.jpg"), "x");
  TProxyJobQueue q;
  EXPECT_TRUE(q.Enqueue(3, 1, a, pjkCanvasProxy));
  // An identical request that is still pending is refused.
  EXPECT_FALSE(q.Enqueue(3, 1, a, pjkCanvasProxy));     // the same request again
  EXPECT_TRUE(q.Enqueue(3, 1, a, pjkOrganizerThumb));   // the other kind of the same photo
  EXPECT_TRUE(q.Enqueue(3, 2, a, pjkCanvasProxy));      // a newer project
  EXPECT_TRUE(q.Enqueue(4, 1, b, pjkOrganizerThumb));
  // Generation, index and kind together tell requests apart, so four distinct jobs are queued.
  EXPECT_EQ(q.Count(), 4);

  // Jobs come out in the order they were accepted.
  const std::vector<std::tuple<int, int, int, QString>> expected{
      {3, 1, pjkCanvasProxy, a}, {3, 1, pjkOrganizerThumb, a}, {3, 2, pjkCanvasProxy, a}, {4, 1, pjkOrganizerThumb, b}};
  for (const auto& [index, generation, kind, file] : expected) {
    TProxyJob job;
    ASSERT_TRUE(q.PopJob(job));
    EXPECT_EQ(job.Index, index);
    EXPECT_EQ(job.Generation, generation);
    EXPECT_EQ(job.Kind, kind);
    EXPECT_EQ(job.FileName, file);
  }
  TProxyJob job;
  EXPECT_FALSE(q.PopJob(job));
  // Once taken, the same request queues again.
  EXPECT_TRUE(q.Enqueue(3, 1, a, pjkCanvasProxy));
}

TEST(ProxyJobQueue, ConsumesJobsThatCannotBeDecoded) {
  TestEnv env;
  const QString a = WriteBytes(env, QStringLiteral("a.png"), "x");
  TProxyJobQueue q;
  // A negative index and a missing file are both queued, but neither yields a job.
  q.Enqueue(-1, 1, a, pjkCanvasProxy);
  q.Enqueue(0, 1, env.Path(QStringLiteral("missing.jpg")), pjkCanvasProxy);
  q.Enqueue(1, 1, a, pjkCanvasProxy);
  TProxyJob job;
  // These pops return false yet still remove their jobs, so the third pop reaches index 1.
  EXPECT_FALSE(q.PopJob(job));
  EXPECT_FALSE(q.PopJob(job));
  // The "a.png" that only holds "x" still pops, so the picture's content is not judged at this
  // stage.
  ASSERT_TRUE(q.PopJob(job));
  EXPECT_EQ(job.Index, 1);
  EXPECT_TRUE(q.Empty());
}

TEST(ProxyWorker, DecodesJpegsReducedAndOtherPicturesAtFullSizeOnWhite) {
  TestEnv env;
  // A 4000 x 3000 JPEG decodes at 1/8 (500 x 375) for the organizer and at 1/4 (1000 x 750) for
  // the canvas.
  const QString big = SaveImage(env, QStringLiteral("grande.jpg"), Solid(4000, 3000, QColor(200, 40, 40)), "JPEG");
  // The upper-case extension is still treated as JPEG: 800 x 600 at 1/8 gives 100 x 75.
  const QString upper = SaveImage(env, QStringLiteral("FOTO.JPG"), Solid(800, 600, QColor(40, 200, 40)), "JPEG");
  QImage transparent = Solid(30, 20, Qt::transparent, QImage::Format_ARGB32);
  {
    QPainter p(&transparent);
    p.fillRect(0, 0, 10, 20, QColor(0, 0, 255));
  }
  // The PNG and the BMP come back at full size whatever kind is asked for.
  const QString png = SaveImage(env, QStringLiteral("recorte.png"), transparent, "PNG");
  const QString bmp = SaveImage(env, QStringLiteral("quadro.bmp"), Solid(21, 13, QColor(1, 2, 3)), "BMP");

  TCollector got;
  {
    // The worker lives only in this block, so it has been destroyed before the results are
    // checked.
    TProxyWorker worker(&got.Receiver, got.Delivery());
    worker.Enqueue(0, 7, big, pjkOrganizerThumb);
    worker.Enqueue(1, 7, big, pjkCanvasProxy);
    worker.Enqueue(2, 7, upper, pjkOrganizerThumb);
    worker.Enqueue(3, 7, png, pjkOrganizerThumb);
    worker.Enqueue(4, 7, bmp, pjkCanvasProxy);
    ASSERT_TRUE(WaitUntil([&] { return got.Items.size() == 5; }, 20000));
  }
  const std::vector<std::tuple<int, int, QSize>> expected{{0, pjkOrganizerThumb, QSize(500, 375)},
                                                          {1, pjkCanvasProxy, QSize(1000, 750)},
                                                          {2, pjkOrganizerThumb, QSize(100, 75)},
                                                          {3, pjkOrganizerThumb, QSize(30, 20)},
                                                          {4, pjkCanvasProxy, QSize(21, 13)}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& [index, kind, size] = expected[i];
    // Deliveries arrive in the same order as the requests.
    const TDelivered& d = got.Items[i];  // first in, first out
    EXPECT_EQ(d.Index, index);
    EXPECT_EQ(d.Generation, 7);
    EXPECT_EQ(d.Kind, kind);
    EXPECT_EQ(d.Size, size) << "photo " << index;
    EXPECT_TRUE(d.OnMainThread);
  }
  // The transparent part of the PNG is white, the painted part stays blue.
  const QImage& flat = got.Items[3].Image;
  // Masking off alpha compares only RGB: the transparent right part becomes white, and the painted
  // left strip stays blue.
  EXPECT_EQ(flat.pixel(25, 10) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(flat.pixel(5, 10) & 0xFFFFFF, 0x0000FFu);
}

TEST(ProxyWorker, BadFilesDeliverNothingAndCanBeRequestedAgain) {
  TestEnv env;
  REQUIRE_SHARED_FILE(truncated, QStringLiteral("photos/truncated.jpg"));
  const QString good = SaveImage(env, QStringLiteral("boa.jpg"), Solid(64, 48, Qt::gray), "JPEG");
  // A truncated JPEG, 500 bytes of filler, a PNG header claiming 30000 x 30000, a text file and a
  // path that does not exist.
  const QStringList bad{
      truncated,
      WriteBytes(env, QStringLiteral("lixo.jpg"), QByteArray(500, 'z')),
      WriteBytes(env, QStringLiteral("gigante.png"), PngHeader(30000, 30000)),
      WriteBytes(env, QStringLiteral("notas.txt"), "texto"),
      env.Path(QStringLiteral("sumiu.jpg")),
  };
  TCollector got;
  TProxyWorker worker(&got.Receiver, got.Delivery());
  for (int i = 0; i < bad.size(); ++i) worker.Enqueue(i, 1, bad[i], pjkOrganizerThumb);
  // The good file is queued last, so its arrival means every bad job before it has finished.
  worker.Enqueue(99, 1, good, pjkOrganizerThumb);
  // Jobs run in order: once the good one arrived, every bad one was handled.
  ASSERT_TRUE(WaitUntil([&] { return got.Find(99) != nullptr; }, 20000));
  // None of the bad files delivered anything.
  EXPECT_EQ(got.Items.size(), 1u);

  // The same photo can be asked for again once its file is fixed.
  QFile::remove(bad[1]);
  // Replaces the filler with a real JPEG under the same name.
  ASSERT_TRUE(QFile::copy(good, bad[1]));
  // The same index, generation and kind are accepted again, because a failed job leaves no pending
  // entry behind.
  worker.Enqueue(1, 1, bad[1], pjkOrganizerThumb);
  ASSERT_TRUE(WaitUntil([&] { return got.Find(1) != nullptr; }, 20000));
}

TEST(ProxyWorker, ThreadsDecodeSideBySideAndTheIdleNoticeFollowsTheResults) {
  TestEnv env;
  QStringList files;
  for (int i = 0; i < 8; ++i)
    files << SaveImage(env, QStringLiteral("f%1.jpg").arg(i), Solid(800, 600, QColor(10 * i, 90, 160)), "JPEG");
  files << WriteBytes(env, QStringLiteral("lixo.jpg"), QByteArray(500, 'z'));
  TCollector got;
  std::vector<size_t> arrivedAtIdle;
  // Four decoding threads; the idle callback records how many results had arrived when each idle
  // notice came.
  TProxyWorker worker(&got.Receiver, got.Delivery(), 4, [&] { arrivedAtIdle.push_back(got.Items.size()); });
  EXPECT_EQ(worker.ThreadCount(), 4);
  for (int i = 0; i < files.size(); ++i) worker.Enqueue(i, 3, files[i], pjkCanvasProxy);
  // Eight decodable files plus one of filler: the test waits for a notice sent after all eight
  // results had arrived.
  ASSERT_TRUE(WaitUntil([&] { return !arrivedAtIdle.empty() && arrivedAtIdle.back() == 8; }, 20000));
  EXPECT_EQ(got.Items.size(), 8u);
  for (int i = 0; i < 8; ++i) ASSERT_NE(got.Find(i), nullptr) << i;
  EXPECT_EQ(worker.BusyCount(), 0);
  // Work queued afterwards brings its own notice.
  const size_t notices = arrivedAtIdle.size();
  // One more job after the worker has gone idle must produce a fresh notice, this time with 9
  // results.
  worker.Enqueue(20, 3, files[0], pjkCanvasProxy);
  ASSERT_TRUE(WaitUntil([&] { return arrivedAtIdle.size() > notices; }, 20000));
  EXPECT_EQ(arrivedAtIdle.back(), 9u);
}

TEST(ProxyWorker, DestroyedWhileDecodingWaitsAndDeliversNothingAfterwards) {
  TestEnv env;
  // A 6000 x 4000 PNG, large enough to still be decoding when the worker is destroyed.
  const QString big = SaveImage(env, QStringLiteral("grande.png"), Solid(6000, 4000, QColor(9, 9, 9)), "PNG");
  TCollector got;
  auto worker = std::make_unique<TProxyWorker>(&got.Receiver, got.Delivery());
  bool finished = false;
  // A direct connection sets the flag in the finishing thread itself, without needing an event
  // loop.
  QObject::connect(worker.get(), &QThread::finished, worker.get(), [&] { finished = true; }, Qt::DirectConnection);
  worker->Enqueue(0, 1, big, pjkCanvasProxy);
  worker->Enqueue(1, 1, big, pjkOrganizerThumb);
  // The first decode has started once it left the queue.
  ASSERT_TRUE(WaitUntil([&] { return worker->PendingCount() == 1; }));
  // Destroying the worker must wait for its thread to finish.
  worker.reset();
  EXPECT_TRUE(finished);
  // Runs any events that were posted, so that a delivery queued during shutdown would show up
  // here.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(got.Items.empty());
}

TEST(OrganizerThumb, PlacesThePhotoWholeAndCentred) {
  // The card is 360 x 240. For 500 x 375 the scale is min(0.72, 0.64) = 0.64, giving 320 x 240 at
  // x (360 − 320) / 2 = 20. A 1 x 1000 sliver keeps 1 pixel at x 179, and a zero dimension gives
  // an empty rect.
  const std::vector<std::pair<QSize, QRect>> cases{
      {{500, 375}, {20, 0, 320, 240}},   // 4000 x 3000 at 1/8
      {{375, 500}, {90, 0, 180, 240}},   // portrait
      {{360, 240}, {0, 0, 360, 240}},    // exactly the card
      {{3600, 1000}, {0, 70, 360, 100}}, // panorama
      {{1, 1000}, {179, 0, 1, 240}},     // a sliver keeps one pixel
      {{0, 10}, {}},
  };
  for (const auto& [size, rect] : cases) EXPECT_EQ(OrganizerThumbRect(size.width(), size.height()), rect) << size.width() << "x" << size.height();

  // A 375 x 500 portrait fills x 90..269; columns 89 and 270 remain the dark card colour.
  const QImage thumb = MakeOrganizerThumbnail(Solid(375, 500, QColor(250, 250, 250)));
  ASSERT_EQ(thumb.size(), QSize(360, 240));
  EXPECT_EQ(thumb.pixel(89, 120), 0xFF232323u);
  EXPECT_EQ(thumb.pixel(270, 120), 0xFF232323u);
  EXPECT_EQ(thumb.pixel(90, 0), 0xFFFAFAFAu);
  EXPECT_EQ(thumb.pixel(269, 239), 0xFFFAFAFAu);
  // Nothing to draw: the dark card alone.
  EXPECT_EQ(MakeOrganizerThumbnail(QImage()).pixel(180, 120), 0xFF232323u);
}
