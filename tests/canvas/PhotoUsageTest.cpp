// The photo column's logic: usage counts and look-up by file, importing
// files, the frame a photo goes into and removing a photo from the list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "canvas/UPhotoUsage.h"
#include "support/PathSpellings.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// Appends a frame to spread `spread` that shows photo index `photo`; -1 leaves the frame empty.
// `spread` must be below the spread count, because `operator[]` does no bounds check. The returned
// pointer stays valid after later appends: reallocating the vector moves the `unique_ptr`s, not
// the frames they own.
TPhotoSlot* AddSlot(TAlbumProject& p, int spread, int photo) {
  auto& frames = p.Spreads()[std::size_t(spread)]->Slots();
  frames.push_back(std::make_unique<TPhotoSlot>());
  frames.back()->PhotoIndex = photo;
  return frames.back().get();
}

// Ten photos in /album: 0 in two frames, 4 in one, 7 only as a background,
// 9 only in a cover photo object; photo 2 scored 3.
std::unique_ptr<TAlbumProject> TenPhotos() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(3);
  for (int i = 0; i < 10; ++i) p->PhotoFiles() << QStringLiteral("/album/IMG_%1.jpg").arg(i);
  AddSlot(*p, 0, 0);
  AddSlot(*p, 1, 0);
  AddSlot(*p, 1, 4);
  // An empty frame on the last spread adds no usage to any photo.
  AddSlot(*p, 2, -1);
  // The background names its photo by path rather than by index, so the index has to match the
  // path to count photo 7.
  p->Spreads()[2]->BackgroundImageFile = QStringLiteral("/album/IMG_7.jpg");
  auto obj = std::make_unique<TCoverObject>();
  obj->Kind = cokPhoto;
  obj->FilePath = QStringLiteral("/album/IMG_9.jpg");
  // Photo 9 is referenced only by a cover object, never by a frame or a background.
  p->Cover().Objects().push_back(std::move(obj));
  // Only IMG_2 gets a classification, so every other file should score 0.
  p->SetPhotoClassification(QStringLiteral("/album/IMG_2.jpg"), p->AddTag(QStringLiteral("Festa")), 3);
  return p;
}

}  // namespace

TEST(PhotoUsage, IndexCountsSlotsAndBackgroundsAndAgreesWithTheProject) {
  const auto p = TenPhotos();
  TPhotoUsageIndex index;
  index.Build(*p, PhotoPathKey);
  EXPECT_EQ(index.PhotoCount(), 10);
  // Photos 0, 4 and 7 count as used; photo 9 does not, because the index ignores cover objects.
  EXPECT_EQ(index.UsedCount(), 3);
  // The index must give the same count as the project's own per-photo count for every photo, the
  // unused ones included.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(index.UsageCount(i), p->PhotoUsageCountInAlbum(i)) << i;
  EXPECT_EQ(index.UsageCount(0), 2);
  EXPECT_EQ(index.UsageCount(7), 1);
  // Indices outside 0..9 report zero uses instead of failing.
  EXPECT_EQ(index.UsageCount(-1), 0);
  EXPECT_EQ(index.UsageCount(10), 0);

  // The cover photo counts for removal only.
  EXPECT_FALSE(index.Used(9));
  // `PhotoIsUsed` also looks at the cover, which is why removal treats photo 9 as in use while the
  // index does not.
  EXPECT_TRUE(PhotoIsUsed(*p, 9));
  EXPECT_TRUE(PhotoIsUsed(*p, 7));
  EXPECT_FALSE(PhotoIsUsed(*p, 3));
  EXPECT_FALSE(PhotoIsUsed(*p, 10));

  EXPECT_EQ(index.ScoreOf(QStringLiteral("/album/IMG_2.jpg")), 3);
  // A "./" in the path leads to the same key as the plain spelling.
  EXPECT_EQ(index.ScoreOf(QStringLiteral("/album/./IMG_2.jpg")), 3);
  // Keys keep letter case, so a lower-case spelling finds no score.
  EXPECT_EQ(index.ScoreOf(QStringLiteral("/album/img_2.jpg")), 0);
  EXPECT_EQ(index.ScoreOf(QStringLiteral("/album/IMG_3.jpg")), 0);

  // The index follows the album once rebuilt.
  p->Spreads()[0]->Slots()[0]->PhotoIndex = 5;
  index.Build(*p, PhotoPathKey);
  EXPECT_EQ(index.UsageCount(0), 1);
  EXPECT_EQ(index.UsageCount(5), 1);
  // The used set becomes photos 0, 4, 5 and 7: photo 0 is still used by the frame on spread 1.
  EXPECT_EQ(index.UsedCount(), 4);
}

TEST(PhotoUsage, FilesAreFoundByTheirCleanedPathWithTheirCase) {
  TAlbumProject p;
  // The two names differ only in letter case, so they must stay two separate entries.
  p.PhotoFiles() << QStringLiteral("/fotos/IMG_1.JPG") << QStringLiteral("/fotos/img_1.jpg");
  TPhotoUsageIndex index;
  index.Build(p, PhotoPathKey);
  const std::vector<std::pair<QString, int>> cases{
      {QStringLiteral("/fotos/IMG_1.JPG"), 0},
      {QStringLiteral("/fotos/img_1.jpg"), 1},
      {QStringLiteral("/fotos/../fotos/img_1.jpg"), 1},
      {QStringLiteral("/fotos//IMG_1.JPG"), 0},
      {QStringLiteral("/fotos/Img_1.jpg"), -1},
      {QString(), -1},
  };
  for (const auto& [file, expected] : cases) {
    EXPECT_EQ(index.IndexOf(file), expected) << file.toStdString();
    // The project's own look-up must agree with the index on every case.
    EXPECT_EQ(FindPhotoIndex(p, file), expected) << file.toStdString();
  }
}

TEST(PhotoUsage, ImportAppendsNewFilesInOrderAsCleanAbsolutePaths) {
  TestEnv env;
  TAlbumProject p;
  p.PhotoFiles() << env.Path(QStringLiteral("b.jpg"));
  // Changes the working directory so that the relative "a.jpg" resolves under the test root.
  QDir::setCurrent(env.Root());
  const QStringList chosen{env.Path(QStringLiteral("c.jpg")), env.Path(QStringLiteral("sub/../b.jpg")),
                           QStringLiteral("a.jpg"), env.Path(QStringLiteral("IMG_1.JPG")),
                           env.Path(QStringLiteral("img_1.jpg")), env.Path(QStringLiteral("c.jpg"))};
  // Four of the six names are new: c, a, IMG_1 and img_1. "sub/../b.jpg" folds into the b already
  // listed, and the second c repeats a name from the same batch.
  EXPECT_EQ(AppendNewPhotoFiles(p, chosen), 4);
  EXPECT_EQ(p.PhotoFiles(), (QStringList{env.Path(QStringLiteral("b.jpg")), env.Path(QStringLiteral("c.jpg")),
                                         env.Path(QStringLiteral("a.jpg")), env.Path(QStringLiteral("IMG_1.JPG")),
                                         env.Path(QStringLiteral("img_1.jpg"))}));
  // A second import of the same list adds nothing.
  EXPECT_EQ(AppendNewPhotoFiles(p, chosen), 0);
}

// The import folds the spellings of one file, and stores a path that names
// that file: "link/.." is never tidied into a folder that does not exist.
TEST(PhotoUsage, ImportFoldsEverySpellingOfAFileAndStoresAPathThatExists) {
  TestEnv env;
  // Builds several spellings of one file under the root; `Ok` is false when they could not be
  // prepared.
  const TPathSpellings spellings(env.Root(), QStringLiteral("IMG_9.png"));
  ASSERT_TRUE(spellings.Ok);
  ASSERT_TRUE(WriteTestFile(spellings.File(), "x"));
  // Each spelling is tried as the first name, so the stored path is whatever that spelling turns
  // into.
  for (const QString& first : spellings.Others()) {
    SCOPED_TRACE(first.toStdString());
    TAlbumProject p;
    // All spellings plus the file's own path must fold into one entry.
    EXPECT_EQ(AppendNewPhotoFiles(p, QStringList{first} + spellings.Others() + QStringList{spellings.File()}), 1);
    ASSERT_EQ(p.PhotoFiles().size(), 1);
    // The stored path may be spelled differently from `File()`, but its canonical form must name
    // the same existing file.
    EXPECT_EQ(QFileInfo(p.PhotoFiles()[0]).canonicalFilePath(), QFileInfo(spellings.File()).canonicalFilePath())
        << p.PhotoFiles()[0].toStdString();
    EXPECT_TRUE(QFileInfo(p.PhotoFiles()[0]).isAbsolute());
    // Looking the file up by its plain path finds the entry even when it was stored from another
    // spelling.
    EXPECT_EQ(FindPhotoIndex(p, spellings.File()), 0);
  }
}

TEST(PhotoUsage, NewFrameAlternatesSidesAndPortraitsInLandscapeFramesShowTheirTop) {
  // The argument is the number of frames already present: counts 0 and 4 place the frame at x
  // 0.08, counts 3 and 7 at x 0.54.
  for (const auto& [before, x] : std::vector<std::pair<int, double>>{{0, 0.08}, {3, 0.54}, {4, 0.08}, {7, 0.54}}) {
    const TPhotoSlot s = NewPhotoSlot(before);
    EXPECT_DOUBLE_EQ(s.X, x) << before;
    EXPECT_DOUBLE_EQ(s.Y, 0.14);
    EXPECT_DOUBLE_EQ(s.Width, 0.36);
    EXPECT_DOUBLE_EQ(s.Height, 0.72);
    EXPECT_EQ(s.PhotoIndex, -1);
  }
  struct TCase {
    int W, H;
    double SpreadW, SpreadH, OffsetY;
  };
  // 0.36 x 0.72 is landscape only on a spread more than twice as wide as high.
  for (const TCase c : {TCase{2000, 3000, 60, 20, -1}, TCase{2000, 3000, 40, 20, 0}, TCase{2000, 3000, 30, 20, 0},
                        TCase{3000, 2000, 60, 20, 0}, TCase{2000, 2000, 60, 20, 0}, TCase{0, 0, 60, 20, 0}}) {
    TPhotoSlot s = NewPhotoSlot(0);
    // Zoom and offsets are set to non-default values first, to show that placing a photo resets
    // them.
    s.PhotoZoom = 2;
    s.PhotoOffsetX = 0.5;
    s.PhotoOffsetY = 0.5;
    PlacePhotoInSlot(s, 6, c.W, c.H, c.SpreadW, c.SpreadH);
    EXPECT_EQ(s.PhotoIndex, 6);
    EXPECT_DOUBLE_EQ(s.PhotoZoom, 1.0);
    EXPECT_DOUBLE_EQ(s.PhotoOffsetX, 0);
    EXPECT_DOUBLE_EQ(s.PhotoOffsetY, c.OffsetY) << c.W << "x" << c.H << " on " << c.SpreadW << "x" << c.SpreadH;
  }
}

TEST(PhotoUsage, RemovingAPhotoRenumbersLaterFramesAndDropsItsEntries) {
  TAlbumProject p;
  p.SetSpreadCount(2);
  for (int i = 0; i < 5; ++i) p.PhotoFiles() << QStringLiteral("/a/%1.jpg").arg(i);
  // Spread 0 shows photos 0 and 3, and spread 1 shows 4, 1 and an empty frame; no frame shows
  // photo 2.
  for (int photo : {0, 3}) AddSlot(p, 0, photo);
  for (int photo : {4, 1, -1}) AddSlot(p, 1, photo);
  TPhotoTag* tag = p.AddTag(QStringLiteral("T"));
  p.SetPhotoClassification(QStringLiteral("/a/2.jpg"), tag, 2);
  p.SetPhotoClassification(QStringLiteral("/a/3.jpg"), tag, 1);
  TPhotoAdjustment adj;
  adj.Exposure = 0.5;
  p.SetPhotoAdjustment(QStringLiteral("/a/2.jpg"), &adj);
  p.SetPhotoAdjustment(QStringLiteral("/a/4.jpg"), &adj);

  // Removes photo 2, which only has a classification and an adjustment.
  ASSERT_TRUE(RemovePhotoFromProject(p, 2));
  EXPECT_EQ(p.PhotoFiles(), (QStringList{QStringLiteral("/a/0.jpg"), QStringLiteral("/a/1.jpg"),
                                         QStringLiteral("/a/3.jpg"), QStringLiteral("/a/4.jpg")}));
  std::vector<int> shown;
  for (const auto& spread : p.Spreads())
    for (const auto& slot : spread->Slots()) shown.push_back(slot->PhotoIndex);
  // Indices above 2 drop by one (3→2, 4→3); 0, 1 and the empty -1 are unchanged.
  EXPECT_EQ(shown, (std::vector<int>{0, 2, 3, 1, -1}));
  EXPECT_EQ(p.ClassificationOf(QStringLiteral("/a/2.jpg")), nullptr);
  EXPECT_NE(p.ClassificationOf(QStringLiteral("/a/3.jpg")), nullptr);
  EXPECT_EQ(p.AdjustmentOf(QStringLiteral("/a/2.jpg")), nullptr);
  EXPECT_NE(p.AdjustmentOf(QStringLiteral("/a/4.jpg")), nullptr);
  // The tag survives because `/a/3.jpg` still uses it.
  EXPECT_EQ(p.PhotoTags().size(), 1u);

  // Four files remain, so index 4 and -1 are both out of range: nothing is removed and false is
  // returned.
  EXPECT_FALSE(RemovePhotoFromProject(p, 4));
  EXPECT_FALSE(RemovePhotoFromProject(p, -1));
  EXPECT_EQ(p.PhotoFiles().size(), 4);
}
