// The cover designer's proxy cache over real files.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "cover/UCoverProxies.h"
#include "model/UAlbumCover.h"
#include "model/UAlbumProject.h"
#include "support/TestEnv.h"

namespace {

// Appends an object of the given kind and file to the cover's list and returns it; the cover's
// unique_ptr owns it, so the pointer stays valid until that entry is erased.
TCoverObject* AddObject(TAlbumCover& ACover, TCoverObjectKind AKind, const QString& APath) {
  auto o = std::make_unique<TCoverObject>();
  o->Kind = AKind;
  o->FilePath = APath;
  ACover.Objects().push_back(std::move(o));
  return ACover.Objects().back().get();
}

// Samples every seventh pixel in each direction and returns the mean green level, 0 to 255, so two
// proxies can be compared by brightness.
int MeanGreen(const QImage& AImage) {
  qint64 sum = 0;
  for (int y = 0; y < AImage.height(); y += 7)
    for (int x = 0; x < AImage.width(); x += 7) sum += qGreen(AImage.pixel(x, y));
  // The divisors count the sampled rows and columns: a 20×15 image is sampled at x and y of 0, 7
  // and 14, so (20+6)/7 = 3 and (15+6)/7 = 3, and the sum of nine samples is divided by 3 twice.
  return int(sum / ((AImage.height() + 6) / 7) / ((AImage.width() + 6) / 7));
}

TEST(CoverProxies, ObjectsOfOneFileShareOneAdjustedProxyUntilRefreshed) {
  REQUIRE_SHARED_FILE(src, "photos/rocket.jpg");
  TAlbumProject project;
  TAlbumCover cover;
  AddObject(cover, cokPhoto, src);
  AddObject(cover, cokPhoto, src);
  // A text object names no file, so it adds no proxy; with the two photos sharing one path the
  // cache holds one picture.
  AddObject(cover, cokText, QString());
  TCoverProxies proxies;
  proxies.Rebuild(cover, &project);
  ASSERT_EQ(proxies.Count(), 1);
  const int plain = MeanGreen(*proxies.Resolve(src));

  TPhotoAdjustment adj;
  adj.Enabled = true;
  adj.Exposure = 1.0;
  project.SetPhotoAdjustment(src, &adj);
  proxies.Rebuild(cover, &project);  // a decoded file is not decoded again
  EXPECT_EQ(MeanGreen(*proxies.Resolve(src)), plain);
  // Only after Refresh of this path does the proxy show the exposure set above, and its mean must
  // rise by more than 10 levels.
  proxies.Refresh(src, cover, &project);
  ASSERT_NE(proxies.Resolve(src), nullptr);
  const int brighter = MeanGreen(*proxies.Resolve(src));
  EXPECT_GT(brighter, plain + 10);
  // Applied once per proxy, not once per object of that file.
  TAlbumCover single;
  AddObject(single, cokPhoto, src);
  TCoverProxies once;
  once.Rebuild(single, &project);
  // A fresh cache with one object of the file must give the same mean; if the exposure were
  // applied for each of the two photo objects above, the shared proxy would come out brighter than
  // this.
  EXPECT_EQ(MeanGreen(*once.Resolve(src)), brighter);
  // Paths match exactly.
  EXPECT_EQ(proxies.Resolve(src.toUpper()), nullptr);
  EXPECT_EQ(proxies.Resolve(QString()), nullptr);
}

TEST(CoverProxies, AMissingFileIsRetriedWhenItReappears) {
  REQUIRE_SHARED_FILE(src, "photos/coffee.png");
  QTemporaryDir dir;
  const QString path = dir.filePath("logo.png");
  TAlbumCover cover;
  AddObject(cover, cokImage, path);
  // The background names a file that does not exist yet, so the first Rebuild leaves its proxy
  // null.
  cover.Background().ImagePath = dir.filePath("bg.jpg");
  TCoverProxies proxies;
  // Rebuild accepts a null project here.
  proxies.Rebuild(cover, nullptr);
  EXPECT_EQ(proxies.Resolve(path), nullptr);
  EXPECT_EQ(proxies.Background(), nullptr);
  // The file appears only after a failed decode; the next Rebuild must decode it rather than keep
  // the earlier failure.
  ASSERT_TRUE(QFile::copy(src, path));
  proxies.Rebuild(cover, nullptr);
  ASSERT_NE(proxies.Resolve(path), nullptr);
  EXPECT_TRUE(proxies.Resolve(path)->hasAlphaChannel());  // a PNG keeps its transparency
  // A background picture is decoded once; removing it frees its proxy.
  cover.Background().ImagePath = path;
  proxies.Rebuild(cover, nullptr);
  ASSERT_NE(proxies.Background(), nullptr);
  cover.Background().ImagePath.clear();
  proxies.Rebuild(cover, nullptr);
  EXPECT_EQ(proxies.Background(), nullptr);
  // Clearing the path empties both the kept image and the recorded background path.
  EXPECT_TRUE(proxies.BackgroundPath().isEmpty());
}

TEST(CoverProxies, TheCardKeepsOnlyThePicturesItsObjectsUse) {
  REQUIRE_SHARED_FILE(photo, "photos/rocket.jpg");
  REQUIRE_SHARED_FILE(logo, "photos/coffee.png");
  TAlbumCover cover;
  AddObject(cover, cokPhoto, photo);
  AddObject(cover, cokPhoto, photo);
  AddObject(cover, cokImage, logo);
  cover.Template().GuideImagePath = photo;
  TCoverProxies proxies;
  // SyncForCard loads only what objects use: the guide image is left unloaded though it names the
  // same photo, so the count is the photo plus the logo.
  proxies.SyncForCard(cover, nullptr);
  EXPECT_EQ(proxies.Count(), 2);
  EXPECT_EQ(proxies.GuideImage(), nullptr);  // the card does not paint the guide
  // The address is kept to show that the photo's proxy survives the next sync as the same object.
  const QImage* shared = proxies.Resolve(photo);
  cover.Objects().erase(cover.Objects().begin());  // one user of the photo left
  cover.Objects().pop_back();                      // the logo's only user gone
  proxies.SyncForCard(cover, nullptr);
  EXPECT_EQ(proxies.Resolve(photo), shared);  // kept, not decoded again
  EXPECT_EQ(proxies.Resolve(logo), nullptr);
  EXPECT_EQ(proxies.Count(), 1);
}

// Mean absolute difference of the green channel, sampled.
int GreenDistance(const QImage& A, const QImage& B) {
  // Images of different sizes, such as a turned decode whose width and height are swapped, count
  // as the largest distance, 255.
  if (A.size() != B.size()) return 255;
  // Every fifth pixel in each direction is compared; n counts the samples taken.
  qint64 sum = 0, n = 0;
  for (int y = 0; y < A.height(); y += 5)
    for (int x = 0; x < A.width(); x += 5, ++n) sum += std::abs(qGreen(A.pixel(x, y)) - qGreen(B.pixel(x, y)));
  return int(sum / n);
}

TEST(CoverProxies, PhotosAndTheBackgroundAreUprightInACanonicalProject) {
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  REQUIRE_SHARED_FILE(src, "photos/astronaut_o6.jpg");  // stored turned, tagged 6
  TAlbumCover ref;
  AddObject(ref, cokPhoto, upright);
  TCoverProxies refProxies;
  refProxies.Rebuild(ref, nullptr);
  ASSERT_NE(refProxies.Resolve(upright), nullptr);
  // Both modes read the same tagged file: canonical mode must come within 8 levels of the upright
  // reference for the photo and the background alike, while legacy raw mode must stay more than 20
  // away, as stored.
  for (const TImageOrientationMode mode : {iomExifCanonical, iomLegacyRaw}) {
    TAlbumProject project;
    project.SetImageOrientationMode(mode);
    TAlbumCover cover;
    AddObject(cover, cokPhoto, src);
    AddObject(cover, cokImage, src);
    cover.Background().ImagePath = src;
    TCoverProxies proxies;
    proxies.Rebuild(cover, &project);
    ASSERT_NE(proxies.Resolve(src), nullptr);
    ASSERT_NE(proxies.Background(), nullptr);
    const int photo = GreenDistance(*proxies.Resolve(src), *refProxies.Resolve(upright));
    const int bg = GreenDistance(*proxies.Background(), *refProxies.Resolve(upright));
    if (mode == iomExifCanonical) {
      EXPECT_LT(photo, 8);
      EXPECT_LT(bg, 8);
    } else {
      EXPECT_GT(photo, 20);
      EXPECT_GT(bg, 20);
    }
  }
}

}  // namespace

// A picture named through several spellings of its path (and a link) is
// decoded once, at screen size, and kept while any of its spellings is used.
TEST(CoverProxies, SpellingsOfOneFileShareOneScreenSizedProxy) {
  TestEnv env;
  // A 3000×1000 half-transparent green PNG; its proxy must come out 1500×500, half each side, with
  // alpha 128 intact.
  QImage wide(3000, 1000, QImage::Format_ARGB32);
  wide.fill(QColor(0, 200, 0, 128));
  const QString path = env.Path("selo.png");
  ASSERT_TRUE(wide.save(path, "PNG"));
  const QString linked = env.Path("atalho.png");
  // A link to the file counts as one more spelling of it.
  ASSERT_TRUE(QFile::link(path, linked));
  // Four spellings: plain, with a ./ step, with a doubled slash, and through the link.
  const QStringList spellings = {path, env.Path("./selo.png"), env.Root() + "//selo.png", linked};
  TAlbumProject project;
  TAlbumCover cover;
  for (const QString& spelling : spellings) AddObject(cover, cokImage, spelling);
  TCoverProxies proxies;
  proxies.SyncForCard(cover, &project);
  ASSERT_EQ(proxies.Count(), 1);
  const QImage* shared = proxies.Resolve(path);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->size(), QSize(1500, 500));
  EXPECT_EQ(qAlpha(shared->pixel(10, 10)), 128);
  // Every spelling, not only the plain path, must give back the same pointer.
  for (const QString& spelling : spellings) EXPECT_EQ(proxies.Resolve(spelling), shared) << spelling.toStdString();
  cover.Objects().erase(cover.Objects().begin(), cover.Objects().begin() + 3);  // only the link is left
  proxies.SyncForCard(cover, &project);
  EXPECT_EQ(proxies.Count(), 1);
  // The proxy is kept under the link's spelling although no object uses the plain path any more.
  EXPECT_EQ(proxies.Resolve(linked), shared);
}
