/*
 * Checks, without a window, how the canvas finds and caches the decoded proxy images of photos.
 * Work photo names come from a case-folded hash of the path, and the cache file is looked for
 * under the project's .thumbs folder in Trabalho, then FotosV2, then Fotos. PrepareSpreadProxies
 * asks the request callback only for a spread's missing photos, and ProxyReady accepts each
 * delivery once and only for the current generation. The work cache and the adjusted cache each
 * evict their oldest entries above a limit that depends on the photo count, and removing a photo's
 * adjusted proxy also removes its turned proxies.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "canvas/UPhotoProxyCache.h"
#include "canvas/UProxyWorker.h"
#include "canvas/UWorkPhotoFiles.h"
#include "model/UAlbumProject.h"
#include "model/UPhotoAdjustments.h"
#include "render/UColorManagement.h"
#include "support/TestEnv.h"
#include "support/TestImages.h"

namespace {

// A project with one spread whose slots show the given photo indices; the
// photos are "<dir>/p<k>.png" (pictures outside the colour policy).
std::unique_ptr<TAlbumProject> Album(const QString& dir, int photos, const std::vector<int>& frames = {}) {
  // Slots keep their default geometry; only PhotoIndex matters to these tests, so -1 or an index
  // past the list can be placed on purpose.
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(1);
  for (int k = 0; k < photos; ++k) p->PhotoFiles().append(dir + QStringLiteral("/p%1.png").arg(k));
  for (int photo : frames) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->PhotoIndex = photo;
    p->Spreads()[0]->Slots().push_back(std::move(slot));
  }
  return p;
}

// A small uniform image is enough; pixel (0,0) shows whether an adjustment was applied.
QImage Grey(int value = 100) {
  QImage img(8, 6, QImage::Format_RGB32);
  img.fill(QColor(value, value, value));
  return img;
}

void SetExposure(TAlbumProject& p, int photo, double ev) {
  TPhotoAdjustment adj;
  adj.Exposure = ev;
  // Adjustments are keyed by the photo's file path, so the photo must already be in the list.
  p.SetPhotoAdjustment(p.PhotoFiles().at(photo), &adj);
}

struct TRequests {
  std::vector<std::pair<int, QString>> Seen;
  // Records every request in order and checks that it carries the generation 7 passed by the
  // tests.
  TPhotoProxyCache::TRequest Fn() {
    return [this](int AIndex, int AGeneration, const QString& AFile) {
      EXPECT_EQ(AGeneration, 7);
      Seen.emplace_back(AIndex, AFile);
    };
  }
};

void Touch(const QString& file) {
  QDir().mkpath(QFileInfo(file).path());
  QFile f(file);
  // ASSERT inside a void helper only leaves the helper, not the calling test.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

TEST(WorkPhotoFiles, HashAndNames) {
  // Only ASCII A-Z fold before hashing, so paths differing in letter case alone share a name while
  // É and é do not.
  EXPECT_EQ(WorkPhotoHash(QString()), 0x811C9DC5u);
  EXPECT_EQ(WorkPhotoHash(QStringLiteral("a")), 0xE40C292Cu);
  EXPECT_EQ(WorkPhotoHash(QStringLiteral("C:\\FOTOS\\A.JPG")), WorkPhotoHash(QStringLiteral("c:\\fotos\\a.jpg")));
  EXPECT_NE(WorkPhotoHash(QStringLiteral("/fotos/É.jpg")), WorkPhotoHash(QStringLiteral("/fotos/é.jpg")))
      << "only A-Z fold";
  // The name is eight uppercase hex digits of the hash plus the extension in lower case.
  EXPECT_EQ(WorkPhotoName(QStringLiteral("/Fotos/Praia.JPG")), QStringLiteral("3CCE59FC.jpg"));
  EXPECT_EQ(WorkPhotoName(QStringLiteral("/fotos/praia.jpg")), QStringLiteral("3CCE59FC.jpg"));
}

TEST(WorkPhotoFiles, CacheFolderCandidates) {
  TestEnv env;
  auto p = Album(env.Root(), 2);
  // With no project file name or with an index outside the list there is no path.
  EXPECT_TRUE(WorkPhotoFile(p.get(), 0).isEmpty()) << "unsaved project";
  EXPECT_TRUE(CachedPhotoFile(p.get(), 0).isEmpty());
  p->SetFileName(env.Path(QStringLiteral("Meu álbum.alb")));
  EXPECT_TRUE(WorkPhotoFile(p.get(), 2).isEmpty()) << "index outside the list";
  EXPECT_TRUE(WorkPhotoFile(p.get(), -1).isEmpty());
  const QString folder = env.Path(QStringLiteral("Meu álbum.thumbs/"));
  const QString name = WorkPhotoName(p->PhotoFiles().at(1));
  EXPECT_EQ(WorkPhotoFile(p.get(), 1), folder + QStringLiteral("Trabalho/") + name);
  // With no candidate on disk the Fotos path is still returned; FotosV2 wins once it exists and
  // Trabalho wins over both.
  EXPECT_EQ(CachedPhotoFile(p.get(), 1), folder + QStringLiteral("Fotos/") + name) << "none exists";
  Touch(folder + QStringLiteral("FotosV2/") + name);
  EXPECT_EQ(CachedPhotoFile(p.get(), 1), folder + QStringLiteral("FotosV2/") + name);
  Touch(folder + QStringLiteral("Trabalho/") + name);
  EXPECT_EQ(CachedPhotoFile(p.get(), 1), folder + QStringLiteral("Trabalho/") + name);
}

TEST(PhotoProxyCache, PrepareRequestsMissingProxiesOfTheSpread) {
  TestEnv env;
  // Frames show photos 0, nothing, 5 (past the three files), 2 and 1.
  auto p = Album(env.Root(), 3, {0, -1, 5, 2, 1});
  p->SetFileName(env.Path(QStringLiteral("album.alb")));
  p->SetImageOrientationMode(iomLegacyRaw);
  const QString work0 = WorkPhotoFile(p.get(), 0);
  Touch(work0);
  TPhotoProxyCache cache;
  // Photo 1 is delivered first with the current generation, so the spread only needs 0 and 2.
  ASSERT_TRUE(cache.ProxyReady(p.get(), 1, 7, 7, Grey()));

  TRequests legacy;
  // In legacy raw mode photo 0 is read from its existing work file and photo 2, with no work file,
  // from its original path.
  cache.PrepareSpreadProxies(p.get(), 0, 7, legacy.Fn());
  EXPECT_EQ(legacy.Seen, (std::vector<std::pair<int, QString>>{{0, work0}, {2, p->PhotoFiles().at(2)}}))
      << "work photo when it exists; empty, out-of-range and cached photos skipped";

  p->SetImageOrientationMode(iomExifCanonical);
  TRequests canonical;
  cache.PrepareSpreadProxies(p.get(), 0, 7, canonical.Fn());
  ASSERT_EQ(canonical.Seen.size(), 2u);
  EXPECT_EQ(canonical.Seen[0].second, p->PhotoFiles().at(0)) << "work photos are never used in canonical mode";

  TRequests outside;
  // Spreads 1 and -1 do not exist in a one-spread project, and a null project asks for nothing.
  cache.PrepareSpreadProxies(p.get(), 1, 7, outside.Fn());
  cache.PrepareSpreadProxies(p.get(), -1, 7, outside.Fn());
  cache.PrepareSpreadProxies(nullptr, 0, 7, outside.Fn());
  EXPECT_TRUE(outside.Seen.empty());
}

TEST(PhotoProxyCache, StaleAndRepeatedDeliveriesChangeNothing) {
  TestEnv env;
  auto p = Album(env.Root(), 3);
  TPhotoProxyCache cache;
  // The third argument is the delivery's generation and the fourth the current one; 1 against 2 is
  // stale.
  EXPECT_FALSE(cache.ProxyReady(p.get(), 0, 1, 2, Grey())) << "older generation";
  EXPECT_FALSE(cache.ProxyReady(p.get(), 0, 2, 2, QImage())) << "no image";
  EXPECT_FALSE(cache.ProxyReady(p.get(), 3, 2, 2, Grey())) << "photo outside the list";
  EXPECT_TRUE(cache.Empty());
  EXPECT_TRUE(cache.ProxyReady(p.get(), 0, 2, 2, Grey(100)));
  // The first image stays, as the pixel check below shows.
  EXPECT_FALSE(cache.ProxyReady(p.get(), 0, 2, 2, Grey(200))) << "second delivery";
  ASSERT_NE(cache.CachedWorkBitmapOnly(0), nullptr);
  EXPECT_EQ(cache.CachedWorkBitmapOnly(0)->pixelColor(0, 0), QColor(100, 100, 100));
  EXPECT_EQ(cache.WorkCacheOrder(), std::vector<int>{0});
}

TEST(PhotoProxyCache, WorkCacheKeepsMaxOfPhotoCountAnd18OldestLeavingFirst) {
  TestEnv env;
  auto p = Album(env.Root(), 40);
  TPhotoProxyCache cache;
  // With 40 photos the limit is 40, so nothing is evicted.
  for (int k = 0; k < 40; ++k) ASSERT_TRUE(cache.ProxyReady(p.get(), k, 0, 0, Grey()));
  EXPECT_EQ(cache.WorkCacheOrder().size(), 40u) << "40 photos keep 40";

  // The list shrinks to 10 photos: the limit becomes 18.
  cache.Clear();
  for (int k = 20; k < 30; ++k) ASSERT_TRUE(cache.ProxyReady(p.get(), k, 0, 0, Grey()));
  p->PhotoFiles().resize(10);
  // Photos 20..29 stay cached after the list shrinks to 10; adding 0..9 makes 20 entries against a
  // limit of max(10, 18) = 18, so the two oldest, 20 and 21, leave.
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(cache.ProxyReady(p.get(), k, 0, 0, Grey()));
  std::vector<int> expected{22, 23, 24, 25, 26, 27, 28, 29, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(cache.WorkCacheOrder(), expected);
  EXPECT_EQ(cache.CachedWorkBitmapOnly(21), nullptr);
  EXPECT_NE(cache.CachedWorkBitmapOnly(22), nullptr);
}

TEST(PhotoProxyCache, AdjustedCacheKeepsMaxOfPhotoCountAnd12) {
  TestEnv env;
  auto p = Album(env.Root(), 30);
  TPhotoProxyCache cache;
  for (int k = 0; k < 30; ++k) {
    SetExposure(*p, k, 0.5);
    ASSERT_TRUE(cache.ProxyReady(p.get(), k, 0, 0, Grey()));
  }
  EXPECT_EQ(cache.AdjustedOrder().size(), 30u);
  // Turned proxies are keyed as photo * 4 + k; these two entries belong to photos 18 and 19.
  cache.RotatedPhotoCache()[18 * 4 + 1] = Grey();
  cache.RotatedPhotoCache()[19 * 4 + 2] = Grey();
  p->PhotoFiles().resize(10);
  // This call brings the limit to max(10, 12) = 12: photos 0..18 leave, and photo 0, adjusted
  // again, ends as the newest.
  cache.EnsureAdjustedProxy(p.get(), 0);
  std::vector<int> expected{19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 0};
  EXPECT_EQ(cache.AdjustedOrder(), expected);
  EXPECT_EQ(cache.AdjustedBitmap(18), nullptr);
  EXPECT_FALSE(cache.RotatedPhotoCache().count(18 * 4 + 1)) << "an evicted photo's turned proxies go too";
  EXPECT_TRUE(cache.RotatedPhotoCache().count(19 * 4 + 2));
}

TEST(PhotoProxyCache, AdjustedPhotosDrawOnlyFromTheirAdjustedProxy) {
  TestEnv env;
  auto p = Album(env.Root(), 2);
  SetExposure(*p, 0, 1.0);
  TPhotoProxyCache cache;
  // The adjusted photo has no work proxy yet, so nothing is shown.
  EXPECT_EQ(cache.AdjustedOrRawProxy(p.get(), 0), nullptr);
  ASSERT_TRUE(cache.ProxyReady(p.get(), 0, 0, 0, Grey(100)));
  const QImage* shown = cache.AdjustedOrRawProxy(p.get(), 0);
  ASSERT_NE(shown, nullptr);
  // The adjusted proxy is built when the work proxy arrives and is stored as RGB888; +1 EV lifts
  // grey 100 above 120.
  EXPECT_EQ(shown->format(), QImage::Format_RGB888);
  EXPECT_GT(shown->pixelColor(0, 0).red(), 120) << "one stop brighter";
  EXPECT_EQ(cache.AdjustedOrRawProxy(p.get(), 2), nullptr);
  EXPECT_EQ(cache.AdjustedOrRawProxy(nullptr, 0), nullptr);

  // Switched on after the work proxy arrived: grey until built.
  ASSERT_TRUE(cache.ProxyReady(p.get(), 1, 0, 0, Grey(100)));
  SetExposure(*p, 1, 1.0);
  // An adjustment set after delivery shows nothing until InvalidatePhoto rebuilds the proxy.
  EXPECT_EQ(cache.AdjustedOrRawProxy(p.get(), 1), nullptr);
  cache.InvalidatePhoto(p.get(), 1);
  ASSERT_NE(cache.AdjustedOrRawProxy(p.get(), 1), nullptr);

  // Switched off: the adjusted and turned proxies leave, the work proxy shows.
  cache.RotatedPhotoCache()[0 * 4 + 3] = Grey();
  cache.RotatedPhotoCache()[1 * 4 + 1] = Grey();
  p->SetPhotoAdjustment(p->PhotoFiles().at(0), nullptr);
  // With its adjustment removed, photo 0 loses its adjusted proxy and turned entry 3, while photo
  // 1 keeps entry 5 and its place in the order.
  cache.EnsureAdjustedProxy(p.get(), 0);
  EXPECT_EQ(cache.AdjustedBitmap(0), nullptr);
  EXPECT_EQ(cache.AdjustedOrder(), std::vector<int>{1});
  EXPECT_FALSE(cache.RotatedPhotoCache().count(3));
  EXPECT_TRUE(cache.RotatedPhotoCache().count(5));
  // The shown pointer is the work bitmap itself.
  EXPECT_EQ(cache.AdjustedOrRawProxy(p.get(), 0), cache.CachedWorkBitmapOnly(0));
}

TEST(PhotoProxyCache, FailedColourPolicyLeavesAdjustedPhotosWithoutProxy) {
  TestEnv env;
  auto p = Album(env.Root(), 2);
  // JPEG names whose files cannot be read: the colour policy fails.
  p->PhotoFiles()[0] = env.Path(QStringLiteral("falta0.jpg"));
  p->PhotoFiles()[1] = env.Path(QStringLiteral("falta1.jpg"));
  SetExposure(*p, 1, 1.0);
  TPhotoProxyCache cache;
  ASSERT_TRUE(cache.ProxyReady(p.get(), 0, 0, 0, Grey(100)));
  ASSERT_TRUE(cache.ProxyReady(p.get(), 1, 0, 0, Grey(100)));
  ASSERT_NE(cache.AdjustedOrRawProxy(p.get(), 0), nullptr);
  // The unadjusted photo is shown exactly as delivered, while the adjusted one gets no proxy and
  // no adjusted entry.
  EXPECT_EQ(cache.AdjustedOrRawProxy(p.get(), 0)->pixelColor(0, 0), QColor(100, 100, 100)) << "kept as decoded";
  EXPECT_EQ(cache.AdjustedOrRawProxy(p.get(), 1), nullptr);
  EXPECT_TRUE(cache.AdjustedOrder().empty());
}

TEST(PhotoProxyCache, WideGamutPhotoKeepsItsColoursWhenAdjusted) {
  REQUIRE_SHARED_FILE(rocket, "photos/rocket.jpg");
  // Needs the shared sample photo and a colour engine; without the engine the test is skipped, or
  // fails under CI.
  if (!ColorEngineAvailable()) SKIP_OR_FAIL_UNDER_CI("colour engine not available");
  TestEnv env;
  auto p = std::make_unique<TAlbumProject>();
  p->PhotoFiles().append(rocket);
  QImage decoded;
  ASSERT_TRUE(DecodeProxyJob(rocket, pjkCanvasProxy, decoded));

  TPhotoProxyCache plain;
  ASSERT_TRUE(plain.ProxyReady(p.get(), 0, 0, 0, decoded));
  const QImage before = plain.AdjustedOrRawProxy(p.get(), 0)->convertToFormat(QImage::Format_RGB888);
  SetExposure(*p, 0, 0.01);
  TPhotoProxyCache adjusted;
  ASSERT_TRUE(adjusted.ProxyReady(p.get(), 0, 0, 0, decoded));
  const QImage* after = adjusted.AdjustedOrRawProxy(p.get(), 0);
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->size(), before.size());
  // An exposure of 0.01 moves channels by at most 2 against the plain display, while the plain
  // display differs from the raw decode by more than 2, so both paths convert the wide-gamut photo
  // to sRGB.
  EXPECT_LE(LargestChannelDifference(before, *after), 2);
  EXPECT_GT(LargestChannelDifference(before, decoded), 2) << "the unadjusted photo is shown in sRGB too";
}
