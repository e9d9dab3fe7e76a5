// Page thumbnails and the structural spread operations, without a window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <map>

#include "canvas/UPageThumbnails.h"
#include "canvas/USpreadStruct.h"
#include "canvas/UUndoHistory.h"
#include "model/UAlbumProject.h"
#include "platform/Colors.h"
#include "support/TestEnv.h"

namespace {

// A thumbnail filled with a colour that names its spread.
QImage Thumb(int ATag) {
  // Tags up to 12 keep the red value within 0..255, so ThumbTag can read the tag back exactly; for
  // example tag 3 fills with red 60.
  QImage image(PageThumbWidth, PageThumbHeight, QImage::Format_RGB32);
  image.fill(QColor(ATag * 20, 0, 0));
  return image;
}

// The spread whose thumbnail is cached under an index (-1: none).
int ThumbTag(const TPageThumbnailCache& ACache, int AIndex) {
  // Find gives a pointer into the cache or null, so a missing index reads as -1 instead of
  // failing.
  const QImage* image = ACache.Find(AIndex);
  // The red value divided by 20 undoes Thumb: red 60 gives tag 3.
  return image ? image->pixelColor(0, 0).red() / 20 : -1;
}

// A project of N spreads, each marked by its left page colour = its index,
// with thumbnails 0..N-1.
std::unique_ptr<TAlbumProject> MarkedProject(int N, TPageThumbnailCache& AThumbs) {
  // The left page colour acts as each spread's identity, so Order can show where the structural
  // operations moved a spread, and the thumbnail under index i carries the same tag i for Thumbs
  // to compare.
  auto project = std::make_unique<TAlbumProject>();
  project->SetSpreadCount(N);
  for (int i = 0; i < N; ++i) {
    project->Spreads()[size_t(i)]->LeftBackgroundColor = TColor(i);
    AThumbs.Set(i, Thumb(i));
  }
  return project;
}

// Reads the identity tags in the current spread order; a blank spread inserted by
// SpreadStructInsertBlank reads as 0xFFFFFF, its default left colour.
std::vector<int> Order(const TAlbumProject& AProject) {
  std::vector<int> order;
  for (const auto& spread : AProject.Spreads()) order.push_back(int(spread->LeftBackgroundColor));
  return order;
}

// One entry per spread index, with -1 wherever the cache holds nothing, so a shifted or dropped
// thumbnail shows up in the comparison.
std::vector<int> Thumbs(const TAlbumProject& AProject, const TPageThumbnailCache& AThumbs) {
  std::vector<int> tags;
  for (int i = 0; i < int(AProject.Spreads().size()); ++i) tags.push_back(ThumbTag(AThumbs, i));
  return tags;
}

}  // namespace

TEST(SpreadStruct, InsertBlankClampsAndShiftsTheThumbnails) {
  // at is the requested index and used is the index the call returns: with 5 spreads, 99 is
  // clamped to 5 (append) and -4 to 0. Thumbnails at or after used move up by one and the blank
  // gets none, so the cache still holds 5.
  const struct {
    int at, used;
    std::vector<int> order, thumbs;
  } cases[] = {
      {3, 3, {0, 1, 2, 0xFFFFFF, 3, 4}, {0, 1, 2, -1, 3, 4}},
      {5, 5, {0, 1, 2, 3, 4, 0xFFFFFF}, {0, 1, 2, 3, 4, -1}},
      {99, 5, {0, 1, 2, 3, 4, 0xFFFFFF}, {0, 1, 2, 3, 4, -1}},
      {-4, 0, {0xFFFFFF, 0, 1, 2, 3, 4}, {-1, 0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    TPageThumbnailCache thumbs;
    auto project = MarkedProject(5, thumbs);
    // The return value is the index actually used, and the blank is looked up there below.
    EXPECT_EQ(SpreadStructInsertBlank(*project, thumbs, c.at), c.used) << c.at;
    EXPECT_EQ(project->SpreadCount(), 6);
    EXPECT_EQ(Order(*project), c.order) << c.at;
    EXPECT_EQ(Thumbs(*project, thumbs), c.thumbs) << c.at;
    EXPECT_EQ(thumbs.Count(), 5);
    // The new spread starts empty: no slots, neither Ready nor InReview, and a white right page.
    const TAlbumSpread& blank = *project->Spreads()[size_t(c.used)];
    EXPECT_TRUE(blank.Slots().empty());
    EXPECT_FALSE(blank.Ready || blank.InReview);
    EXPECT_EQ(blank.RightBackgroundColor, TColor(0xFFFFFF));
  }
}

TEST(SpreadStruct, RemoveHandsTheSpreadOverAndReinsertPutsTheSameObjectBack) {
  TPageThumbnailCache thumbs;
  auto project = MarkedProject(4, thumbs);
  // A slot on spread 1 lets the reinsert check show that the object came back with its content,
  // not as a fresh spread.
  project->Spreads()[1]->Slots().push_back(std::make_unique<TPhotoSlot>());
  TAlbumSpread* second = project->Spreads()[1].get();

  // Ownership passes to the caller; the thumbnails after index 1 move down one place and the
  // removed spread's own thumbnail is dropped.
  std::unique_ptr<TAlbumSpread> removed = SpreadStructRemove(*project, thumbs, 1);
  ASSERT_EQ(removed.get(), second);
  EXPECT_EQ(project->SpreadCount(), 3);
  EXPECT_EQ(Order(*project), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(Thumbs(*project, thumbs), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(thumbs.Count(), 3);  // the removed spread's thumbnail is gone

  // Reinsert returns the index used and hands back the same object, but its thumbnail is not
  // restored: index 1 reads -1 while the later ones move back up.
  EXPECT_EQ(SpreadStructReinsert(*project, thumbs, 1, std::move(removed)), 1);
  EXPECT_EQ(project->Spreads()[1].get(), second);
  EXPECT_EQ(project->Spreads()[1]->Slots().size(), 1u);
  EXPECT_EQ(Order(*project), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Thumbs(*project, thumbs), (std::vector<int>{0, -1, 2, 3}));

  // Outside the list, and the only spread: nothing changes.
  for (int bad : {-1, 4}) EXPECT_EQ(SpreadStructRemove(*project, thumbs, bad), nullptr) << bad;
  // Neither out-of-range index removed anything, so the project still has 4 spreads.
  EXPECT_EQ(project->SpreadCount(), 4);
  // A project of a single spread refuses removal, returns null and keeps its thumbnail.
  TPageThumbnailCache single;
  auto one = MarkedProject(1, single);
  EXPECT_EQ(SpreadStructRemove(*one, single, 0), nullptr);
  EXPECT_EQ(one->Spreads().size(), 1u);
  EXPECT_EQ(ThumbTag(single, 0), 0);
}

TEST(SpreadStruct, MoveTakesTheSpreadOutAndPutsItInAtTheTarget) {
  const struct {
    // S is the source and T the target. For 1 to 3 over [0,1,2,3,4], taking 1 out leaves [0,2,3,4]
    // and putting it in at 3 gives [0,2,3,1,4].
    int S, T;
    std::vector<int> order;
  } cases[] = {
      {1, 3, {0, 2, 3, 1, 4}},
      {3, 1, {0, 3, 1, 2, 4}},
      {0, 4, {1, 2, 3, 4, 0}},
      {4, 0, {4, 0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    TPageThumbnailCache thumbs;
    auto project = MarkedProject(5, thumbs);
    EXPECT_TRUE(SpreadStructMove(*project, thumbs, c.S, c.T));
    EXPECT_EQ(Order(*project), c.order) << c.S << "->" << c.T;
    // The thumbnails move with their spreads, so their tags match the new order.
    EXPECT_EQ(Thumbs(*project, thumbs), c.order) << c.S << "->" << c.T;
    // The index map for the same move equals the new order: position i holds the old index now
    // found there.
    EXPECT_EQ(SpreadMoveIndexMap(5, c.S, c.T), c.order);
  }
  TPageThumbnailCache thumbs;
  auto project = MarkedProject(5, thumbs);
  // A move onto itself, a negative source and a target equal to the count (5) are all refused,
  // unlike InsertBlank, which clamps.
  for (auto [S, T] : {std::pair{2, 2}, {-1, 2}, {2, 5}}) EXPECT_FALSE(SpreadStructMove(*project, thumbs, S, T));
  EXPECT_EQ(Order(*project), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Spread 0 has a decoded photo, spread 1 a decoded and an undecoded one, spread 2 only photo 5,
// which is beyond the two-file list even though the proxy map holds it, and spread 3 only an empty
// frame.
TEST(PageThumbnails, BuiltOnlyWhenEveryPhotoOfTheSpreadIsDecoded) {
  TAlbumProject project;
  project.SetSpreadCount(4);
  project.PhotoFiles() << QStringLiteral("a.jpg") << QStringLiteral("b.jpg");
  auto addSlot = [&](int spread, int photo) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = 0.1;
    slot->Y = 0.1;
    slot->Width = 0.3;
    slot->Height = 0.8;
    slot->PhotoIndex = photo;
    project.Spreads()[size_t(spread)]->Slots().push_back(std::move(slot));
  };
  addSlot(0, 0);  // decoded
  addSlot(1, 0);
  addSlot(1, 1);   // photo 1 not decoded yet
  addSlot(2, 5);   // outside the photo list
  addSlot(3, -1);  // empty frame
  QImage decoded(40, 20, QImage::Format_RGB32);
  decoded.fill(Qt::green);
  std::map<int, QImage> proxies{{0, decoded}, {5, decoded}};
  // Stands in for the decoder: a pointer into the map, or null for a photo not decoded yet.
  const TProxySource proxy = [&](int index) -> const QImage* {
    const auto it = proxies.find(index);
    return it == proxies.end() ? nullptr : &it->second;
  };

  TPageThumbnailCache thumbs;
  // An empty frame does not hold spread 3 back, while an undecoded or out-of-list photo stops
  // spreads 1 and 2.
  const bool built[] = {true, false, false, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(thumbs.TryBuild(&project, i, proxy), built[i]) << i;
  EXPECT_EQ(thumbs.Find(0)->size(), QSize(PageThumbWidth, PageThumbHeight));
  // TryBuild reports false when the thumbnail is already cached, and false for index 4, which is
  // past the four spreads.
  EXPECT_FALSE(thumbs.TryBuild(&project, 0, proxy));  // already there
  EXPECT_FALSE(thumbs.TryBuild(&project, 4, proxy));
  // Once photo 1 decodes, spread 1 can be built; spread 2 still cannot.
  proxies[1] = decoded;
  EXPECT_TRUE(thumbs.TryBuild(&project, 1, proxy));
  EXPECT_FALSE(thumbs.Has(2));
}

TEST(PageThumbnails, PreviewCropsToTheFrameAndFollowsTheFlips) {
  TAlbumProject project;
  project.SetSpreadCount(1);
  project.PhotoFiles() << QStringLiteral("a.jpg");
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = 0;
  slot->Y = 0;
  slot->Width = 0.5;
  slot->Height = 1;
  slot->PhotoIndex = 0;
  // The reference stays valid after the move because only the owning pointer moves, so the loop
  // below can toggle FlipH on the frame inside the spread.
  TPhotoSlot& frame = *slot;
  project.Spreads()[0]->Slots().push_back(std::move(slot));
  // 4:1, red | green | blue | yellow quarters: a 60 x 58 frame shows the
  // middle.
  QImage photo(400, 100, QImage::Format_RGB32);
  const QColor quarters[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int q = 0; q < 4; ++q) QPainter(&photo).fillRect(q * 100, 0, 100, 100, quarters[q]);
  // Every photo index resolves to the same four-colour image.
  const TProxySource proxy = [&](int) { return &photo; };

  for (const bool flip : {false, true}) {
    frame.FlipH = flip;
    QImage out(PageThumbWidth, PageThumbHeight, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    DrawSpreadPreview(painter, out.rect(), &project, 0, proxy);
    // The painter is ended before pixels are read so the drawing is finished.
    painter.end();
    // Cropping the wide photo to the near-square frame keeps its middle, green then blue from left
    // to right; the horizontal flip swaps them.
    EXPECT_EQ(out.pixelColor(5, 29), flip ? QColor(Qt::blue) : QColor(Qt::green)) << flip;
    EXPECT_EQ(out.pixelColor(54, 29), flip ? QColor(Qt::green) : QColor(Qt::blue)) << flip;
    // The fold is drawn in light grey, and the right page, with no frame, shows its white
    // background.
    EXPECT_EQ(out.pixelColor(60, 10), QColor(0xC0, 0xC0, 0xC0));  // the fold
    EXPECT_EQ(out.pixelColor(90, 10), QColor(Qt::white));         // right page colour
  }
}

TEST(PageThumbnails, FilesAreWrittenAtTheSaveOnlyAndFollowTheSpreads) {
  TestEnv env;
  // A name with a non-ASCII letter and spaces checks that the derived folder and file paths carry
  // it unchanged.
  const QString project = env.Path(QStringLiteral("álbum de teste.vyxa"));
  TPageThumbnailCache thumbs;
  for (int i = 0; i < 3; ++i) thumbs.Set(i, Thumb(i + 1));
  const QString folder = PageThumbnailFolder(project);
  EXPECT_TRUE(folder.endsWith(QStringLiteral(".thumbs/ThumbsLaminas")));
  // File names are the spread index padded to four digits inside the thumbnail folder; a project
  // without a file name gets no path.
  EXPECT_EQ(PageThumbnailFile(project, 7), folder + QStringLiteral("/Lamina_0007.png"));
  EXPECT_TRUE(PageThumbnailFile(QString(), 0).isEmpty());

  // An empty problem list means every file was written; this writes tags 1..3 for spreads 0..2.
  EXPECT_TRUE(thumbs.WriteFiles(project, 3).isEmpty());
  // Editing changes the memory only.
  thumbs.Invalidate(1);
  // After invalidating spread 1 the remap keeps old spreads 0 and 2 as new 0 and 1, so new spread
  // 1 carries tag 3.
  thumbs.Remap(3, {0, 2});
  EXPECT_TRUE(QFileInfo::exists(PageThumbnailFile(project, 2)));
  // The save: spread 1 (the old 2) written, no file for index 2 any more.
  QList<int> progress;
  // The callback gets the count of spreads done so far, once per spread.
  EXPECT_TRUE(thumbs.WriteFiles(project, 2, [&](int done, int) { progress << done; }).isEmpty());
  EXPECT_EQ(progress, (QList<int>{1, 2}));
  EXPECT_FALSE(QFileInfo::exists(PageThumbnailFile(project, 2)));
  // A spread without a cached thumbnail loses its file.
  thumbs.Invalidate(0);
  EXPECT_TRUE(thumbs.WriteFiles(project, 2).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(PageThumbnailFile(project, 0)));
  // Only Lamina_0001.png is left: 0 lost its file with its thumbnail and 2 lies beyond the two
  // spreads.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Lamina_0001.png")});

  // Loading: wrong sizes and unreadable files are skipped.
  QImage small(60, 20, QImage::Format_RGB32);
  small.fill(Qt::blue);
  ASSERT_TRUE(small.save(PageThumbnailFile(project, 0), "PNG"));
  QFile junk(PageThumbnailFile(project, 2));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  junk.close();
  TPageThumbnailCache loaded;
  loaded.Load(project, 3);
  // Of the three files, only the valid one is loaded.
  EXPECT_EQ(loaded.Count(), 1);
  EXPECT_EQ(ThumbTag(loaded, 1), 3);
}

TEST(PageThumbnails, AnUnwritableFolderIsReportedAndTheThumbnailStays) {
  TestEnv env;
  const QString project = env.Path(QStringLiteral("p.vyxa"));
  // A file where the cache folder should be.
  QFile blocker(env.Path(QStringLiteral("p.thumbs")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TPageThumbnailCache thumbs;
  thumbs.Set(0, Thumb(1));
  // One problem entry per failed spread, and its text begins with the spread's index.
  const QStringList problems = thumbs.WriteFiles(project, 1);
  ASSERT_EQ(problems.size(), 1);
  EXPECT_TRUE(problems[0].startsWith(QStringLiteral("Miniatura 0")));
  // A failed write keeps the thumbnail in memory, so a later save can try again.
  EXPECT_TRUE(thumbs.Has(0));
}

namespace {
// A spread that reports when it is freed.
struct TWatchedSpread : TAlbumSpread {
  // Freed is held by reference, so the flag must outlive the spread; the override needs the base
  // destructor to be virtual.
  explicit TWatchedSpread(bool& AFreed) : Freed(AFreed) {}
  ~TWatchedSpread() override { Freed = true; }
  bool& Freed;
};
}  // namespace

TEST(SpreadStruct, ARemovedSpreadLivesInItsUndoStepUntilTheHistoryIsDiscarded) {
  TPageThumbnailCache thumbs;
  auto project = MarkedProject(3, thumbs);
  bool freed = false;
  // The watched spread becomes index 1, making four spreads, so removing it below takes out
  // exactly this object.
  SpreadStructReinsert(*project, thumbs, 1, std::make_unique<TWatchedSpread>(freed));
  TUndoHistory history;
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskSpreadRemove;
  step->SpreadIndex = 1;
  // The removed spread is owned by the undo step; registering the step keeps it alive, and only
  // discarding the history frees it.
  step->RemovedSpread = SpreadStructRemove(*project, thumbs, 1);
  ASSERT_TRUE(step->RemovedOwned());
  history.RegisterUndoStep(std::move(step));
  EXPECT_FALSE(freed);
  // Back to 3 after the reinsert and the removal.
  EXPECT_EQ(project->SpreadCount(), 3);
  history.DiscardUndoHistory();
  EXPECT_TRUE(freed);
}
