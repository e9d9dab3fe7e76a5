// The session's photo look-ups and caches without a window: the usage index it
// keeps for the photo column, the template matching the current spread, and
// what opening and reordering do to the cached pictures.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "canvas/UEditSession.h"
#include "support/SpreadFrames.h"
#include "support/TestFiles.h"

namespace {

// A frame of 0.3 x 0.8 of the spread at (x, 0.1) showing the photo.
void AddSlot(TAlbumProject& p, int spread, int photo, double x = 0.1) {
  AddFrame(*p.Spreads()[std::size_t(spread)], x, 0.1, 0.3, 0.8, photo);
}

// Four photos: 0 in two frames, 1 a background, 3 only on the cover; 2 scored 2.
std::unique_ptr<TAlbumProject> FourPhotos() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(2);
  for (int i = 0; i < 4; ++i) p->PhotoFiles() << QStringLiteral("/album/IMG_%1.jpg").arg(i);
  AddSlot(*p, 0, 0);
  AddSlot(*p, 1, 0);
  p->Spreads()[1]->BackgroundImageFile = QStringLiteral("/album/IMG_1.jpg");
  auto obj = std::make_unique<TCoverObject>();
  obj->Kind = cokPhoto;
  obj->FilePath = QStringLiteral("/album/IMG_3.jpg");
  p->Cover().Objects().push_back(std::move(obj));
  p->SetPhotoClassification(QStringLiteral("/album/IMG_2.jpg"), p->AddTag(QStringLiteral("Festa")), 2);
  return p;
}

}  // namespace

TEST(EditSessionPhotoCaches, UsageLookUpsReadTheLastBuildOfTheProject) {
  TEditSession s;
  s.SetProject(FourPhotos());
  EXPECT_EQ(s.PhotoUsageCount(QStringLiteral("/album/IMG_0.jpg")), 0) << "nothing built yet";
  s.RebuildPhotoScoreIndex();
  struct TCase {
    int Photo, Usage, Score;
    bool Used;
  };
  for (const TCase c : {TCase{0, 2, 0, true}, {1, 1, 0, true}, {2, 0, 2, false}, {3, 0, 0, true}}) {
    const QString file = QStringLiteral("/album/IMG_%1.jpg").arg(c.Photo);
    EXPECT_EQ(s.PhotoUsageCount(file), c.Usage) << c.Photo;
    EXPECT_EQ(s.PhotoScoreOf(file), c.Score) << c.Photo;
    EXPECT_EQ(s.PhotoIsUsed(c.Photo), c.Used) << c.Photo;
  }
  // A frame added later counts only after the next build.
  AddSlot(*s.Project(), 0, 2);
  EXPECT_EQ(s.PhotoUsageCount(QStringLiteral("/album/IMG_2.jpg")), 0);
  s.RebuildPhotoScoreIndex();
  EXPECT_EQ(s.PhotoUsageCount(QStringLiteral("/album/IMG_2.jpg")), 1);

  s.SetProject(nullptr);
  EXPECT_EQ(s.PhotoUsageCount(QStringLiteral("/album/IMG_0.jpg")), 0);
  EXPECT_FALSE(s.PhotoIsUsed(0));
}

namespace {

// Photos in ARoot's "fotos" and "outras", and the folder link "atalho" to "fotos".
bool WritePhotoFolders(const QString& ARoot) {
  for (const char* name : {"fotos/IMG_0.jpg", "fotos/IMG_1.jpg", "outras/IMG_0.jpg", "outras/IMG_2.jpg"})
    if (!WriteTestFile(ARoot + u'/' + QLatin1String(name), name)) return false;
  return QFile::link(ARoot + QStringLiteral("/fotos"), ARoot + QStringLiteral("/atalho"));
}

// "atalho" pointed at ARoot's AFolder.
bool PointLink(const QString& ARoot, const QString& AFolder) {
  const QString link = ARoot + QStringLiteral("/atalho");
  return QFile::remove(link) && QFile::link(ARoot + u'/' + AFolder, link);
}

// Photo 0 spelled through the link, scored 3 under its plain spelling.
std::unique_ptr<TAlbumProject> LinkedPhotos(const QString& ARoot) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(1);
  p->PhotoFiles() << ARoot + QStringLiteral("/atalho/IMG_0.jpg") << ARoot + QStringLiteral("/fotos/IMG_1.jpg");
  p->SetPhotoClassification(ARoot + QStringLiteral("/fotos/IMG_0.jpg"), p->AddTag(QStringLiteral("Festa")), 3);
  return p;
}

}  // namespace

// The files of the photo list are asked of the disk once: a refresh after the
// link of photo 0 was pointed at another folder asks nothing and answers as
// before. A changed list (a photo imported or relinked), the photo caches
// dropped (the import command, an opening) or a new project ask again and
// see photo 0 is now another, unscored file.
TEST(EditSessionPhotoCaches, PhotoFilesAreAskedOfTheDiskOnceUntilTheListOrTheProjectChanges) {
  struct TCase {
    const char* Event;
    std::function<void(TEditSession&, const QString&)> Do;
  };
  const std::vector<TCase> cases{
      {"a photo imported",
       [](TEditSession& s, const QString& root) {
         ASSERT_EQ(AppendNewPhotoFiles(*s.Project(), {root + QStringLiteral("/outras/IMG_2.jpg")}), 1);
       }},
      {"a photo relinked",
       [](TEditSession& s, const QString& root) {
         s.Project()->PhotoFiles()[1] = root + QStringLiteral("/outras/IMG_2.jpg");
       }},
      {"the photo caches dropped", [](TEditSession& s, const QString&) { s.ClearPhotoCaches(); }},
      {"a project opened", [](TEditSession& s, const QString& root) { s.StartEditing(LinkedPhotos(root)); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Event);
    QTemporaryDir dir;
    ASSERT_TRUE(WritePhotoFolders(dir.path()));
    TEditSession s;
    s.SetProject(LinkedPhotos(dir.path()));
    const QString linked = s.Project()->PhotoFiles()[0];
    s.RebuildPhotoScoreIndex();
    EXPECT_EQ(s.PhotoScoreOf(linked), 3);
    const int looks = s.PhotoIdentities().Looks();
    EXPECT_EQ(looks, 3);

    ASSERT_TRUE(PointLink(dir.path(), QStringLiteral("outras")));
    for (int refresh = 0; refresh < 2; ++refresh) {
      s.RebuildPhotoScoreIndex();
      EXPECT_EQ(s.PhotoScoreOf(linked), 3);
      EXPECT_EQ(s.PhotoIdentities().Looks(), looks);
    }

    c.Do(s, dir.path());
    s.RebuildPhotoScoreIndex();
    EXPECT_EQ(s.PhotoScoreOf(linked), 0);
    EXPECT_GT(s.PhotoIdentities().Looks(), looks);
  }
}

TEST(EditSessionPhotoCaches, CurrentSpreadMatchesTheTemplateOfItsFrames) {
  TEditSession s;
  s.SetProject(FourPhotos());
  AddSlot(*s.Project(), 1, 1, 0.5);
  // Template 1 has spread 1's two frames; template 0 a single other frame.
  for (const double x : {0.6, 0.1}) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->AddSlot(x, 0.1, 0.3, 0.8);
    if (x == 0.1) tpl->AddSlot(0.5, 0.1, 0.3, 0.8);
    s.Templates().Items.push_back(std::move(tpl));
  }
  struct TCase {
    int Current, Match;
  };
  for (const TCase c : {TCase{1, 1}, {0, -1}, {-1, -1}, {2, -1}}) {
    s.Edit().CurrentSpread = c.Current;
    EXPECT_EQ(s.CurrentSpreadTemplateMatch(), c.Match) << c.Current;
  }
}

// The album counts as laid out once any frame holds a photo; empty frames,
// backgrounds and the cover do not count.
TEST(EditSessionPhotoCaches, AnAlbumIsLaidOutOnceAFrameHoldsAPhoto) {
  TEditSession s;
  EXPECT_FALSE(s.ProjectHasDiagramming()) << "no project";
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(2);
  p->PhotoFiles() << QStringLiteral("/album/IMG_0.jpg");
  AddSlot(*p, 0, -1);
  p->Spreads()[0]->BackgroundImageFile = QStringLiteral("/album/IMG_0.jpg");
  s.SetProject(std::move(p));
  EXPECT_FALSE(s.ProjectHasDiagramming());
  AddSlot(*s.Project(), 1, 0);
  EXPECT_TRUE(s.ProjectHasDiagramming());
}

// A reordered photo list leaves nothing cached or selected by the old indices.
TEST(EditSessionPhotoCaches, ForgettingPhotoIndexCachesDropsThePicturesAndTheSelection) {
  TEditSession s;
  s.SetProject(FourPhotos());
  s.PhotoBitmaps()[1] = QImage(4, 4, QImage::Format_RGB32);
  s.Edit().SelectedPhotoIndex = 1;
  s.Edit().SelectedPhotoFile = QStringLiteral("/album/IMG_1.jpg");
  s.ForgetPhotoIndexCaches();
  EXPECT_TRUE(s.PhotoBitmaps().empty());
  EXPECT_EQ(s.Edit().SelectedPhotoIndex, -1);
  EXPECT_TRUE(s.Edit().SelectedPhotoFile.isEmpty());
}

// Opening decodes every spread's background picture through the runner and
// reports the ones that cannot be decoded.
TEST(EditSessionPhotoCaches, BackgroundPicturesLoadThroughTheRunnerAndNameTheFailures) {
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("fundo.png"));
  const QString broken = dir.filePath(QStringLiteral("quebrado.jpg"));
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(good));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();

  TEditSession s;
  EXPECT_TRUE(s.LoadBackgroundPictures({}).isEmpty()) << "no project";
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(3);
  p->Spreads()[0]->BackgroundImageFile = good;
  p->Spreads()[2]->BackgroundImageFile = broken;
  s.SetProject(std::move(p));
  int runs = 0;
  const QStringList failures = s.LoadBackgroundPictures([&](const std::function<void()>& AWork) {
    ++runs;
    AWork();
  });
  EXPECT_GE(runs, 1);
  EXPECT_EQ(failures.size(), 1);
  EXPECT_NE(s.Proxies().Backgrounds().Find(good), nullptr);
  EXPECT_EQ(s.Proxies().Backgrounds().Find(broken), nullptr);
}

TEST(EditSessionPhotoCaches, ObjectPicturesAreDecodedForTheSpreadShownOrThumbnailedOnly) {
  QTemporaryDir dir;
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(3);
  p->PhotoFiles() << dir.filePath(QStringLiteral("foto.jpg"));  // never decoded
  for (int k = 0; k < 3; ++k) {
    const QString file = dir.filePath(QStringLiteral("objeto%1.png").arg(k));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));
    auto o = std::make_unique<TSpreadObject>();
    o->Kind = sokImage;
    o->FilePath = file;
    p->Spreads()[size_t(k)]->Objects().push_back(std::move(o));
  }
  AddSlot(*p, 2, 0);  // spread 2 waits for its photo
  TEditSession s;
  s.SetProject(std::move(p));
  const TSpreadObjectCache& pictures = s.Proxies().SpreadObjects();
  s.RebuildObjectImages();
  EXPECT_EQ(pictures.ImageCount(), 1) << "opening decodes the first spread's pictures only";
  s.Edit().CurrentSpread = 1;
  s.RebuildObjectImages();
  EXPECT_EQ(pictures.ImageCount(), 2) << "a spread shown gets its pictures";
  s.Edit().CurrentSpread = 0;
  s.BuildMissingPageThumbnails();
  EXPECT_TRUE(s.PageThumbnails().Has(0) && s.PageThumbnails().Has(1));
  EXPECT_FALSE(s.PageThumbnails().Has(2));
  EXPECT_EQ(pictures.ImageCount(), 2) << "no thumbnail can be built for spread 2 yet";
  s.Project()->Spreads()[2]->Slots().clear();
  s.BuildMissingPageThumbnails();
  EXPECT_TRUE(s.PageThumbnails().Has(2));
  EXPECT_EQ(pictures.ImageCount(), 3) << "a thumbnail built shows its spread's pictures";
}
