#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>

#include <sys/stat.h>

#include "ThumbJpegs.h"
#include "model/UAlbumProject.h"
#include "photos/UVYXPhotoThumbs.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXTheme.h"

namespace {

// Records drags instead of running the platform's drag loop.
class TestStrip : public TVYXPhotoThumbs {
 public:
  int Drags = 0;
  TThumbIntArr Carried;

 protected:
  void StartDrag() override {
    ++Drags;
    Carried = SelectedRealIndices();
  }
};

// Serves the loaders' results until every item has its final state (the
// deadline only guards against a hang).
bool WaitLoaded(TVYXPhotoThumbs& s) {
  const QDeadlineTimer deadline(60000);
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    bool all = s.ActiveLoaders() == 0;
    for (int i = 0; all && i < s.ItemCount(); ++i) all = s.Item(i).State >= mtsDone;
    if (all) return true;
  }
  return false;
}

QStringList Pngs(const TestEnv& env, int n, int w = 200, int h = 100) {
  QStringList out;
  for (int i = 0; i < n; ++i) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(20 * (i % 12), 90, 160));
    const QString path = env.Path(QStringLiteral("f%1.png").arg(i, 3, 10, QChar('0')));
    EXPECT_TRUE(img.save(path, "PNG"));
    out << path;
  }
  return out;
}

QList<int> Range(int first, int n) {
  QList<int> out;
  for (int i = 0; i < n; ++i) out << first + i;
  return out;
}

// Files that are never created: their items end as errors quickly.
QStringList Absent(int n) {
  QStringList out;
  for (int i = 0; i < n; ++i) out << QStringLiteral("/nonexistent/k%1.png").arg(i);
  return out;
}

void Mouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), button, buttons, mods);
  QCoreApplication::sendEvent(&w, &e);
}

void Click(QWidget& w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
  Mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
}

void Wheel(QWidget& w, int delta) {
  QWheelEvent e(QPointF(50, 50), w.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&w, &e);
}

QPoint CentreOf(const TVYXPhotoThumbs& s, int item) { return s.Item(item).Bounds.center(); }

}  // namespace

TEST(PhotoThumbs, LayoutFitsColumnsAndScrollBar) {
  TVYXPhotoThumbs s;
  s.show();
  s.resize(300, 3000);
  s.SetItems(Absent(10), Range(0, 10));
  EXPECT_EQ(s.Columns(), 2);  // (300 - 8) div 136
  EXPECT_FALSE(s.ScrollBar().isVisibleTo(&s));
  EXPECT_EQ(s.ContentHeight(), 8 + 5 * s.CellHeight() + 24);
  EXPECT_EQ(s.Item(3).Bounds, QRect(8 + 136, 8 + s.CellHeight(), 128, s.CellHeight() - 8));
  EXPECT_EQ(s.ItemAtPos(8 + 136, 8), 1);
  EXPECT_EQ(s.ItemAtPos(8 + 128, 8), -1);  // right edge excluded: the gap

  // The scroll bar's width comes off the width before the columns are counted.
  s.resize(290, 3000);
  EXPECT_EQ(s.Columns(), 2);
  s.resize(290, 200);
  EXPECT_TRUE(s.ScrollBar().isVisibleTo(&s));
  EXPECT_EQ(s.Columns(), 1);
  EXPECT_EQ(s.ScrollBar().Max(), s.ContentHeight() - 200);

  s.SetThumbWidth(5);
  EXPECT_EQ(s.ThumbWidth(), 8);
  ASSERT_TRUE(WaitLoaded(s));
}

TEST(PhotoThumbs, HeadersCloseRowsAndUnchangedListsKeepTheirThumbnails) {
  TestEnv env;
  TAlbumProject project;
  project.PhotoFiles() = Pngs(env, 5);
  const auto header = [](const char* name, int count) {
    TOrgVisualItem h;
    h.TagName = QString::fromUtf8(name);
    h.GroupCount = count;
    return h;
  };
  const auto photo = [](int i) {
    TOrgVisualItem p;
    p.Kind = ovkPhoto;
    p.RealIndex = i;
    return p;
  };
  TOrgVisualArr model = {header("A", 3), photo(0), photo(1), photo(2), header("B", 2), photo(3), photo(4), photo(9)};
  TVYXPhotoThumbs s;
  s.show();
  s.resize(300, 3000);
  int usageQueries = 0;
  s.OnItemUsage = [&](const QString&) { return ++usageQueries, 0; };
  s.SetGroupedItems(&project, model);
  ASSERT_EQ(s.ItemCount(), 5);  // index 9 is not a photo of the project
  ASSERT_EQ(s.GroupBreaks().size(), 2u);
  const int hh = s.GroupBreaks()[0].H, cell = s.CellHeight();
  EXPECT_EQ(s.GroupBreaks()[0].Y, 8);
  EXPECT_EQ(s.Item(1).Bounds.top(), 8 + hh);
  EXPECT_EQ(s.Item(2).Bounds.top(), 8 + hh + cell);
  EXPECT_EQ(s.GroupBreaks()[1].Y, 8 + hh + 2 * cell);  // A's partial row closed first
  EXPECT_EQ(s.GroupBreaks()[1].BeforeIndex, 3);
  EXPECT_EQ(s.Item(3).Bounds.topLeft(), QPoint(8, 8 + 2 * hh + 2 * cell));
  EXPECT_EQ(s.ContentHeight(), 8 + 2 * hh + 3 * cell + 24);

  ASSERT_TRUE(WaitLoaded(s));
  EXPECT_EQ(s.Item(0).Bitmap.size(), QSize(128, 64));
  s.SetItemIndex(2);
  EXPECT_EQ(usageQueries, 5);
  // The same list again: usage asked again, thumbnails and selection kept.
  s.SetGroupedItems(&project, model);
  EXPECT_EQ(usageQueries, 10);
  EXPECT_EQ(s.Item(0).State, mtsDone);
  EXPECT_EQ(s.ItemIndex(), 2);
  // One photo more: everything reloads and the current photo stays current.
  model.insert(model.begin() + 1, photo(4));
  s.SetGroupedItems(&project, model);
  EXPECT_NE(s.Item(0).State, mtsDone);
  EXPECT_EQ(s.SelectedRealIndex(), 2);
  EXPECT_EQ(s.ItemIndex(), 3);
  ASSERT_TRUE(WaitLoaded(s));
  // Without a project there is nothing to list.
  s.SetGroupedItems(nullptr, {header("C", 1), photo(0)});
  EXPECT_EQ(s.ItemCount(), 0);
  EXPECT_EQ(s.ContentHeight(), 0);
}

TEST(PhotoThumbs, SelectionAndDraggingWithTheMouse) {
  TestStrip s;
  s.show();
  s.resize(300, 3000);
  s.SetItems(Absent(4), Range(10, 4));
  QStringList selected;
  s.OnSelect = [&](QWidget&, const QString& f) { selected << f; };

  Click(s, CentreOf(s, 0));
  EXPECT_EQ(s.ItemIndex(), 0);
  EXPECT_EQ(selected, QStringList{s.FileNameByIndex(0)});
  for (int i : {1, 2, 3}) Click(s, CentreOf(s, i), Qt::ControlModifier);
  Click(s, CentreOf(s, 3), Qt::ControlModifier);  // a second Ctrl-click takes it out
  Click(s, CentreOf(s, 3), Qt::ControlModifier);
  EXPECT_EQ(s.ItemIndex(), 0);
  EXPECT_EQ(s.SelectedRealIndices(), (TThumbIntArr{10, 11, 12, 13}));

  // A plain press on a selected photo keeps the selection for a drag, which
  // starts at 5 pixels and not at 4.
  const QPoint p = CentreOf(s, 2);
  Mouse(s, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  Mouse(s, QEvent::MouseMove, p + QPoint(4, -4), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(s.Drags, 0);
  Mouse(s, QEvent::MouseMove, p + QPoint(0, 5), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(s.Drags, 1);
  EXPECT_EQ(s.DragItemIndex(), 2);
  EXPECT_EQ(s.Carried, (TThumbIntArr{10, 11, 12, 13}));
  Mouse(s, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(s.SelectedRealIndices().size(), 4u);

  // Pressed and released in place: the selection collapses to that photo.
  Click(s, p);
  EXPECT_EQ(s.ItemIndex(), 2);
  EXPECT_EQ(s.SelectedRealIndices(), TThumbIntArr{12});
  EXPECT_EQ(s.Drags, 1);

  // A right press selects nothing; nor does a press between cells.
  Mouse(s, QEvent::MouseButtonPress, CentreOf(s, 1), Qt::RightButton, Qt::RightButton);
  Click(s, QPoint(2, 2));
  EXPECT_EQ(s.ItemIndex(), 2);
  const qsizetype fired = selected.size();
  s.SetItemIndex(-5);
  EXPECT_EQ(s.ItemIndex(), -1);
  EXPECT_TRUE(s.SelectedRealIndices().empty());
  EXPECT_EQ(selected.size(), fired);
  s.SelectByRealIndex(13);
  EXPECT_EQ(s.ItemIndex(), 3);
  EXPECT_EQ(selected.size(), fired);
  ASSERT_TRUE(WaitLoaded(s));
}

TEST(PhotoThumbs, WheelScrollsOneCellPerNotch) {
  TVYXPhotoThumbs s;
  s.show();
  s.resize(300, 200);
  s.SetItems(Absent(20), Range(0, 20));
  ASSERT_TRUE(s.ScrollBar().isVisibleTo(&s));
  const int cell = s.CellHeight();
  Wheel(s, -120);
  EXPECT_EQ(s.ScrollOffset(), cell);
  for (int i = 0; i < 12; ++i) Wheel(s, -10);  // a touchpad's small steps add up
  EXPECT_EQ(s.ScrollOffset(), 2 * cell);
  Wheel(s, 60);
  EXPECT_EQ(s.ScrollOffset(), 2 * cell);
  Wheel(s, 60);
  EXPECT_EQ(s.ScrollOffset(), cell);
  for (int i = 0; i < 5; ++i) Wheel(s, 120);
  EXPECT_EQ(s.ScrollOffset(), 0);
  // Scrolled, the point under the pointer maps to a lower item.
  Wheel(s, -120);
  EXPECT_EQ(s.ItemAtPos(20, 20), 2);
  ASSERT_TRUE(WaitLoaded(s));
}

TEST(PhotoThumbs, ScoreChipShowsAtMostThreeStars) {
  EXPECT_EQ(ThumbScoreStars(5), QStringLiteral("★★★"));
  EXPECT_EQ(ThumbScoreStars(2), QStringLiteral("★★"));
  EXPECT_TRUE(ThumbScoreStars(0).isEmpty());

  TVYXPhotoThumbs s;
  s.show();
  s.resize(300, 400);
  s.OnItemScore = [](const QString& f) { return f.endsWith(QLatin1String("k0.png")) ? 5 : 0; };
  s.SetItems(Absent(2), Range(0, 2));
  ASSERT_TRUE(WaitLoaded(s));
  const QImage shot = s.grab().toImage();
  // Just inside the chip's bottom-right corner (3 pixels in from the box).
  const QPoint chip0 = s.Item(0).Bounds.topLeft() + QPoint(128 - 4, 128 - 4);
  const QPoint chip1 = s.Item(1).Bounds.topLeft() + QPoint(128 - 4, 128 - 4);
  EXPECT_EQ(shot.pixelColor(chip0), ToQColor(VYXBlend(VYXTheme.Background, clBlack, 70)));
  EXPECT_EQ(shot.pixelColor(chip1), ToQColor(VYXBlend(VYXTheme.Background, clBlack, 60)));
}

TEST(PhotoThumbs, LoaderPoolFollowsThreadCountAndPhotos) {
  TestEnv env;
  const QStringList files = Pngs(env, 3);
  TVYXPhotoThumbs s;
  s.show();
  s.SetThreadCount(20);
  s.SetItems(files, Range(0, 3));
  EXPECT_EQ(s.StartedLoaders(), 3);
  ASSERT_TRUE(WaitLoaded(s));
  s.SetThreadCount(0);
  s.SetItems(files.mid(1), Range(1, 2));
  EXPECT_EQ(s.StartedLoaders(), 1);
  ASSERT_TRUE(WaitLoaded(s));
  s.SetItems({}, {});
  EXPECT_EQ(s.StartedLoaders(), 0);
}

TEST(PhotoThumbs, HeldLoadersWaitForTheRelease) {
  TestEnv env;
  const QStringList files = Pngs(env, 3);
  TVYXPhotoThumbs s;
  s.show();
  s.HoldLoaders(true);
  s.SetItems(files, Range(0, 3));
  EXPECT_EQ(s.StartedLoaders(), 0);
  QCoreApplication::processEvents();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Item(i).State, mtsPending) << i;
  s.HoldLoaders(false);
  EXPECT_EQ(s.StartedLoaders(), 2);
  ASSERT_TRUE(WaitLoaded(s));
  // A release with no list waiting starts nothing.
  s.HoldLoaders(true);
  s.HoldLoaders(false);
  EXPECT_EQ(s.ActiveLoaders(), 0);
}

TEST(PhotoThumbs, RebuildAndDestructionMidLoadStopCleanly) {
  TestEnv env;
  const QStringList files = Pngs(env, 40, 900, 600);
  {
    TVYXPhotoThumbs s;
    s.SetThreadCount(4);
    s.SetItems(files, Range(0, 40));
    QCoreApplication::processEvents();
    QStringList reversed(files.rbegin(), files.rend());
    s.SetItems(reversed.mid(0, 10), Range(100, 10));
    ASSERT_TRUE(WaitLoaded(s));
    for (int i = 0; i < s.ItemCount(); ++i) {
      EXPECT_EQ(s.Item(i).State, mtsDone);
      EXPECT_EQ(s.Item(i).Bitmap.size(), QSize(128, 85));
    }
    // Destroyed while loading again.
    s.SetItems(files, Range(0, 40));
  }
  // Results queued by the destroyed strip's loaders must not arrive anywhere.
  QCoreApplication::processEvents();
}

TEST(PhotoThumbs, ResultsOfAnEarlierListNeverLandInTheNewOne) {
  TestEnv env;
  const auto photos = [&](const QString& prefix, QRgb colour) {
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(colour);
    QStringList out;
    for (int i = 0; i < 8; ++i) {
      out << env.Path(prefix + QString::number(i) + QStringLiteral(".png"));
      EXPECT_TRUE(img.save(out.back(), "PNG"));
    }
    return out;
  };
  const QStringList a = photos(QStringLiteral("a"), qRgb(255, 0, 0)), b = photos(QStringLiteral("b"), qRgb(0, 0, 255));
  TVYXPhotoThumbs s;
  s.SetThreadCount(1);
  s.SetItems(a, Range(0, 8));
  // A's loader finishes with every result still queued.
  const QDeadlineTimer deadline(60000);
  while (s.ActiveLoaders() > 0 && !deadline.hasExpired()) QThread::msleep(1);
  ASSERT_EQ(s.ActiveLoaders(), 0);
  s.SetItems(b, Range(0, 8));
  ASSERT_TRUE(WaitLoaded(s));
  for (int i = 0; i < 8; ++i) {
    const QImage thumb = s.Item(i).Bitmap;
    ASSERT_FALSE(thumb.isNull()) << i;
    EXPECT_EQ(thumb.pixel(thumb.rect().center()), qRgb(0, 0, 255)) << i;
  }
}

TEST(PhotoThumbs, BadFilesEndAsErrorsAndLoadingGoesOn) {
  REQUIRE_SHARED_FILE(truncated, "photos/truncated.jpg");
  TestEnv env;
  const QStringList good = Pngs(env, 2);
  const QString broken = env.Path("broken.jpg");
  ASSERT_TRUE(WriteTestFile(broken, thumbjpegs::HeaderOnly(640, 480)));
  const QString disguised = env.Path("png.jpg");  // a PNG under a JPEG name
  ASSERT_TRUE(WriteTestFile(disguised, ReadTestFile(good[1])));
  TVYXPhotoThumbs s;
  s.show();
  s.SetThreadCount(1);
  s.SetItems({good[0], truncated, broken, disguised, good[1]}, Range(0, 5));
  ASSERT_TRUE(WaitLoaded(s));
  const TVYXThumbState expected[] = {mtsDone, mtsError, mtsError, mtsDone, mtsDone};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Item(i).State, expected[i]) << i;
  EXPECT_EQ(s.Item(3).Bitmap.size(), QSize(128, 64));
}

// A FIFO (which no one writes) and folders under picture names end as errors
// instead of holding a loader in open(), so replacing the list and closing the
// strip return. Before the loaders refused them, this test hung.
TEST(PhotoThumbs, FifosAndFoldersUnderPictureNamesEndAsErrors) {
  TestEnv env;
  const QStringList good = Pngs(env, 1);
  QStringList odd;
  for (const char* name : {"pipe.jpg", "pipe.png", "pipe.bmp"}) {
    odd << env.Path(QString::fromLatin1(name));
    ASSERT_EQ(mkfifo(QFile::encodeName(odd.back()).constData(), 0600), 0);
  }
  for (const char* name : {"folder.jpg", "folder.png"}) {
    odd << env.Path(QString::fromLatin1(name));
    ASSERT_TRUE(QDir().mkpath(odd.back()));
  }
  {
    TVYXPhotoThumbs s;
    s.show();
    s.SetThreadCount(2);
    s.SetItems(odd + good, Range(0, int(odd.size()) + 1));
    ASSERT_TRUE(WaitLoaded(s));
    for (int i = 0; i < int(odd.size()); ++i) EXPECT_EQ(s.Item(i).State, mtsError) << odd[i].toStdString();
    EXPECT_EQ(s.Item(int(odd.size())).State, mtsDone);
    s.SetItems(good + odd, Range(10, int(odd.size()) + 1));
  }
  QCoreApplication::processEvents();
}
