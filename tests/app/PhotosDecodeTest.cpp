// The window's side of the background decoder and the organizer command:
// thumbnails through the real thread, the generation rule, the command's
// messages and when it marks the project modified, the lightbox behind the
// window's dialogs, and shutting the thread down with the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QThread>
#include <stdexcept>

#include "ProjectTestKit.h"
#include "app/UInitialAssembly.h"
#include "model/UPhotoAdjustments.h"
#include "photos/UPhotoOrganizer.h"
#include "photos/UVYXPhotoThumbs.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"

// Reaches the window's canvas proxies and its decoder.
struct TFrmMainTestAccess {
  static bool HasCanvasProxy(const TFrmMain& w, int AIndex) { return w.FSession.Proxies().CachedWorkBitmapOnly(AIndex) != nullptr; }
  static std::unique_ptr<TProxyWorker> NewProxyWorker(TFrmMain& w, int AThreads) { return w.NewProxyWorker(AThreads); }
};

namespace {

// A saved (unmodified) project holding these photos.
void OpenPhotos(TFrmMain& w, const QStringList& photos) {
  auto project = NewProject(QStringLiteral("Álbum"));
  project->PhotoFiles() = photos;
  w.SetProject(std::move(project));
  w.Project()->SetModified(false);
}

// The visible lightbox over the window, or null.
TChoiceLightboxForm* Lightbox(const TFrmMain& w) {
  auto* box = w.findChild<TChoiceLightboxForm*>();
  return box && !box->isHidden() ? box : nullptr;
}

}  // namespace

TEST(PhotosDecode, ThumbnailsArriveForTheCurrentProjectOnly) {
  TestEnv env;
  TFrmMain w;
  OpenPhotos(w, {SavePhoto(env, QStringLiteral("paisagem.jpg"), 4000, 3000),
                 SavePhoto(env, QStringLiteral("retrato.JPG"), 1500, 2000)});
  std::vector<int> notified;
  w.Session().RequestOrganizerThumbnail(0);
  w.Session().RequestOrganizerThumbnail(1);
  w.Session().RequestOrganizerThumbnail(2);   // no such photo
  w.Session().RequestOrganizerThumbnail(-1);
  ASSERT_TRUE(WaitUntil([&] { return w.Session().OrganizerThumbnail(0) && w.Session().OrganizerThumbnail(1); }, 20000));
  for (int i : {0, 1}) {
    const QImage& thumb = *w.Session().OrganizerThumbnail(i);
    EXPECT_EQ(thumb.size(), QSize(360, 240));
    EXPECT_EQ(thumb.pixel(5, 120), 0xFF232323u) << "photo " << i;  // the dark fill at the side
    EXPECT_NE(thumb.pixel(180, 120), 0xFF232323u) << "photo " << i;
  }
  EXPECT_EQ(w.Session().OrganizerThumbnail(1)->pixel(85, 120), 0xFF232323u);  // portrait: 180 wide from x = 90

  // A result stamped with an older project changes no cache.
  const QImage decoded(40, 30, QImage::Format_RGB32);
  OpenPhotos(w, {SavePhoto(env, QStringLiteral("outra.jpg"), 64, 48)});
  w.OrgThumbReady(0, w.Session().Edit().ProjectGeneration - 1, decoded);
  w.ProxyReady(0, w.Session().Edit().ProjectGeneration - 1, decoded);
  EXPECT_EQ(w.Session().OrganizerThumbnail(0), nullptr);
  EXPECT_FALSE(TFrmMainTestAccess::HasCanvasProxy(w, 0));

  // A photo whose canvas proxy is queued still gets its thumbnail.
  w.Session().ProxyWorker()->Enqueue(0, w.Session().Edit().ProjectGeneration, w.Project()->PhotoFiles()[0], pjkCanvasProxy);
  w.Session().RequestOrganizerThumbnail(0);
  ASSERT_TRUE(WaitUntil([&] { return w.Session().OrganizerThumbnail(0) && TFrmMainTestAccess::HasCanvasProxy(w, 0); }, 20000));
  w.CloseProjectClick();
  EXPECT_EQ(w.Session().OrganizerThumbnail(0), nullptr);
}

// The column's thumbnails wait for the shown spread's photos however fast the
// decoder runs: with the window's own decoder, and with one that has run dry
// by the time the window looks (it decodes each job before the request
// returns, while the results still wait in the event queue).
TEST(PhotosDecode, TheShownSpreadsPhotosDecodeBeforeTheColumnsThumbnails) {
  for (const bool runsDry : {false, true}) {
    SCOPED_TRACE(runsDry ? "a decoder run dry" : "the window's decoder");
    TestEnv env;
    TFrmMain w;
    if (runsDry) {
      w.Session().SetProxyWorker(TFrmMainTestAccess::NewProxyWorker(w, 0));
    }
    auto project = NewProject(QStringLiteral("Álbum"));
    for (int i = 0; i < 3; ++i) project->PhotoFiles() << SavePhoto(env, QStringLiteral("f%1.jpg").arg(i), 3000, 2000);
    for (int photo : {0, 1}) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->PhotoIndex = photo;
      project->Spreads()[0]->Slots().push_back(std::move(slot));
    }
    w.SetProject(std::move(project));
    auto* column = w.findChild<TVYXPhotoThumbs*>();
    ASSERT_NE(column, nullptr);
    if (runsDry) {
      ASSERT_EQ(w.Session().ProxyWorker()->BusyCount(), 0);
    }
    EXPECT_TRUE(column->LoadersHeld());
    EXPECT_EQ(column->StartedLoaders(), 0);
    ASSERT_TRUE(WaitUntil([&] { return !column->LoadersHeld(); }, 20000));
    // The notice comes after the proxies' results.
    EXPECT_TRUE(TFrmMainTestAccess::HasCanvasProxy(w, 0) && TFrmMainTestAccess::HasCanvasProxy(w, 1));
    EXPECT_GT(column->StartedLoaders(), 0);
    ASSERT_TRUE(WaitUntil([&] { return column->Item(2).State == mtsDone; }, 20000));

    // A spread without photos to decode holds nothing.
    OpenPhotos(w, w.Project()->PhotoFiles());
    EXPECT_FALSE(column->LoadersHeld());
  }
}

TEST(PhotosDecode, OrganizerCommandMessagesAndModifiedState) {
  TestEnv env;
  TFrmMain w;
  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  w.OrganizePhotosClick();
  w.SetProject(NewProject(QStringLiteral("Vazio")));
  modals.Click(QStringLiteral("OK"));
  w.OrganizePhotosClick();
  ASSERT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Informação: ")));
  EXPECT_TRUE(modals.Seen()[0].contains(QStringLiteral("Abra ou crie um projeto primeiro.")));
  EXPECT_TRUE(modals.Seen()[1].contains(QStringLiteral("Importe fotos antes de organizar.")));

  OpenPhotos(w, {SavePhoto(env, QStringLiteral("a.jpg"), 64, 48)});
  struct TCase {
    bool Change, Confirm, Modified;
  };
  for (const TCase c : {TCase{true, false, false}, TCase{false, true, false}, TCase{true, true, true}}) {
    w.Project()->SetModified(false);
    bool dimmed = false;
    modals.Then([&](QWidget& modal) {
      auto& organizer = dynamic_cast<TPhotoOrganizerForm&>(modal);
      dimmed = Lightbox(w) && Lightbox(w)->geometry() == w.rect();
      if (c.Change) organizer.MixTags()->SetChecked(!organizer.MixTags()->Checked());
      if (c.Confirm)
        organizer.OkClick();
      else
        organizer.CancelClick();
    });
    w.OrganizePhotosClick();
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(Lightbox(w), nullptr);
    EXPECT_EQ(w.Project()->Modified(), c.Modified) << c.Change << c.Confirm;
  }
  EXPECT_TRUE(modals.Done());
}

TEST(PhotosDecode, LightboxCoversTheWindowWhileItsDialogsRunAndGoesAfterwards) {
  TestEnv env;
  TFrmMain w;
  w.resize(900, 600);
  w.SetProject(NewProject(QStringLiteral("Álbum")));
  const std::vector<std::pair<const char*, std::function<void()>>> commands{
      {"NewProjectClick", [&] { w.NewProjectClick(); }},
      {"ProjectPropertiesClick", [&] { w.ProjectPropertiesClick(); }},
      {"ShortcutsClick", [&] { w.ShortcutsClick(); }},
  };
  for (const auto& [name, command] : commands) {
    ModalDriver modals;
    if (std::string(name) == "NewProjectClick") modals.Click(QStringLiteral("Não"));  // unsaved changes: go on
    QRect covered;
    modals.Then([&](QWidget& modal) {
      if (TChoiceLightboxForm* box = Lightbox(w)) covered = box->geometry();
      static_cast<QDialog&>(modal).reject();
    });
    command();
    EXPECT_EQ(covered, w.rect()) << name;
    EXPECT_EQ(Lightbox(w), nullptr) << name;
    EXPECT_EQ(w.findChild<TChoiceLightboxForm*>(), nullptr) << name;
    EXPECT_TRUE(modals.Done()) << name;

    // A dialog that fails takes its lightbox with it.
    ModalDriver failing;
    if (std::string(name) == "NewProjectClick") failing.Click(QStringLiteral("Não"));
    failing.Then([](QWidget&) { throw std::runtime_error("falhou"); });
    EXPECT_THROW(command(), std::runtime_error) << name;
    EXPECT_EQ(w.findChild<TChoiceLightboxForm*>(), nullptr) << name;
  }
}

TEST(PhotosDecode, ClosingTheWindowWithJobsQueuedEndsTheThread) {
  TestEnv env;
  QStringList photos;
  for (int i = 0; i < 6; ++i) photos << SavePhoto(env, QStringLiteral("f%1.jpg").arg(i), 3000, 2000);
  auto w = std::make_unique<TFrmMain>();
  OpenPhotos(*w, photos);
  bool finished = false;
  QObject::connect(w->Session().ProxyWorker(), &QThread::finished, w->Session().ProxyWorker(), [&] { finished = true; },
                   Qt::DirectConnection);
  for (int i = 0; i < photos.size(); ++i) {
    w->Session().RequestOrganizerThumbnail(i);
    w->Session().ProxyWorker()->Enqueue(i, w->Session().Edit().ProjectGeneration, photos[i], pjkCanvasProxy);
  }
  ASSERT_TRUE(w->close());
  w.reset();
  EXPECT_TRUE(finished);
  QCoreApplication::processEvents();  // deliveries already posted find no window
}

// The current spread's photos are decoded when a project opens and when
// another spread is shown; an adjustment gets its own proxy at once.
TEST(PhotosDecode, ShownSpreadsQueueTheirProxies) {
  TestEnv env;
  TFrmMain w;
  auto project = NewProject(QStringLiteral("Álbum"), 2);
  project->PhotoFiles() = {SavePhoto(env, QStringLiteral("a.jpg"), 400, 300),
                           SavePhoto(env, QStringLiteral("b.jpg"), 400, 300)};
  for (int s = 0; s < 2; ++s) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->PhotoIndex = s;
    project->Spreads()[size_t(s)]->Slots().push_back(std::move(slot));
  }
  w.SetProject(std::move(project));
  ASSERT_TRUE(WaitUntil([&] { return TFrmMainTestAccess::HasCanvasProxy(w, 0); }, 20000));
  EXPECT_EQ(w.Log().Lines().filter(QStringLiteral("  Proxy background foto 0 pronto: 100x75")).size(), 1);
  EXPECT_FALSE(TFrmMainTestAccess::HasCanvasProxy(w, 1)) << "only the spread shown";

  w.NavigateToSpread(1);
  ASSERT_TRUE(WaitUntil([&] { return TFrmMainTestAccess::HasCanvasProxy(w, 1); }, 20000));
  const QImage* raw = w.Session().AdjustedOrRawProxy(1);
  ASSERT_NE(raw, nullptr);

  TPhotoAdjustment adj;
  adj.Exposure = 1.0;
  w.Project()->SetPhotoAdjustment(w.Project()->PhotoFiles()[1], &adj);
  EXPECT_EQ(w.Session().AdjustedOrRawProxy(1), nullptr) << "grey until its adjusted proxy exists";
  w.InvalidatePhotoCaches(1, w.Project()->PhotoFiles()[1]);
  ASSERT_NE(w.Session().AdjustedOrRawProxy(1), nullptr);
  EXPECT_NE(w.Session().AdjustedOrRawProxy(1)->pixelColor(50, 37), raw->pixelColor(50, 37));
}
