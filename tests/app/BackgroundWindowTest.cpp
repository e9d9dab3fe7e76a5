// The spread background through the real window: the removal and its undo,
// a framing drag as one step with the thumbnail rebuilt only on release, a
// marked spread, a picture that cannot be read, a file shared by two spreads,
// and a frame's photo made the background.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>

#include "ProjectTestKit.h"
#include "panels/USlotInspector.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXControlsSlider.h"

namespace {

QString SaveRed(const TestEnv& AEnv, const QString& AName) {
  // A solid 80x40 red picture, so any canvas or thumbnail pixel it covers reads as 230,0,0.
  QImage img(80, 40, QImage::Format_RGB32);
  img.fill(QColor(230, 0, 0));
  const QString path = AEnv.Path(AName);
  EXPECT_TRUE(img.save(path, "PNG"));
  return path;
}

struct Window {
  TestEnv Env;
  TFrmMain W;
  explicit Window(const QStringList& APhotos = {}) {
    // The window is shown at a fixed size and events are processed, so the canvas has a real size
    // before a project is loaded.
    W.resize(1400, 900);
    W.show();
    QCoreApplication::processEvents();
    auto project = NewProject(QStringLiteral("Fundo"), 2);
    project->PhotoFiles() << APhotos;
    W.SetProject(std::move(project));
    QCoreApplication::processEvents();
  }
  TAlbumSpread& Spread(int i = 0) { return *W.Project()->Spreads()[size_t(i)]; }
  TSlotInspector& Inspector() { return *W.SlotInspector(); }
  // A red picture as the spread's background, through the window's cache.
  void SetPicture(const QString& AFile) {
    Spread().BackgroundImageFile = AFile;
    // Scope 2 is the value the window sets when the whole-spread choice is used (see the
    // loaded-picture test).
    Spread().BackgroundImageScope = 2;
    // BackgroundBitmap loads the file into the window's cache; the canvas paint below needs it
    // there.
    ASSERT_NE(W.BackgroundBitmap(AFile), nullptr);
    W.UpdateBackgroundFramingUI();
  }
  QRgb CanvasPixel(QPoint APt) {
    QWidget* canvas = Child(W, "FCanvas");
    // repaint redraws the canvas bitmap at once, so the pixel read reflects the latest state.
    canvas->repaint();
    return static_cast<TSpreadCanvas*>(canvas)->Bitmap().pixel(APt);
  }
  QPoint PageCentre() {
    const TCanvasRect r = W.CanvasPageRect();
    return {(r.Left + r.Right) / 2 + 20, (r.Top + r.Bottom) / 2};
  }
  void Release(QWidget* ASlider) {
    // A release at (5, 5) in slider coordinates ends the slider drag, which is what closes a
    // framing step.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), ASlider->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                   Qt::NoButton, {});
    QApplication::sendEvent(ASlider, &up);
  }
};

}  // namespace

TEST(BackgroundWindow, RemoveBackgroundIsUndoneWhole) {
  Window f;
  const QString red = SaveRed(f.Env, QStringLiteral("vermelho.png"));
  // Page colours other than white, so the reset done by the removal can be seen.
  f.Spread().LeftBackgroundColor = 0xFF0000;
  f.Spread().RightBackgroundColor = 0x00FF00;
  f.SetPicture(red);
  EXPECT_EQ(f.CanvasPixel(f.PageCentre()), qRgb(230, 0, 0));

  f.W.RemoveBackgroundClick();
  EXPECT_TRUE(f.Spread().BackgroundImageFile.isEmpty());
  EXPECT_EQ(f.Spread().LeftBackgroundColor, 0xFFFFFFu);
  EXPECT_EQ(f.Spread().RightBackgroundColor, 0xFFFFFFu);
  EXPECT_EQ(f.CanvasPixel(f.PageCentre()), qRgb(255, 255, 255));
  EXPECT_FALSE(RequiredControl<TVYXSlider>(&f.Inspector(), "FBgZoomTrack")->isEnabled());
  ASSERT_EQ(f.W.UndoStack().size(), 1u);

  // One undo brings back the picture and both colours together, and the zoom slider is enabled
  // again.
  f.W.DoUndo();
  EXPECT_EQ(f.Spread().BackgroundImageFile, red);
  EXPECT_EQ(f.Spread().LeftBackgroundColor, 0xFF0000u);
  EXPECT_EQ(f.Spread().RightBackgroundColor, 0x00FF00u);
  EXPECT_EQ(f.CanvasPixel(f.PageCentre()), qRgb(230, 0, 0));
  EXPECT_TRUE(RequiredControl<TVYXSlider>(&f.Inspector(), "FBgZoomTrack")->isEnabled());
  f.W.DoRedo();
  EXPECT_TRUE(f.Spread().BackgroundImageFile.isEmpty());

  // the image alone goes; its framing stays in the spread
  f.W.DoUndo();
  f.Spread().BackgroundImageZoom = 2;
  f.W.RemoveBackgroundImageClick();
  EXPECT_TRUE(f.Spread().BackgroundImageFile.isEmpty());
  EXPECT_EQ(f.Spread().BackgroundImageZoom, 2);
  EXPECT_EQ(f.Spread().LeftBackgroundColor, 0xFF0000u);
}

TEST(BackgroundWindow, FramingDragIsOneStepAndRebuildsTheThumbnailOnRelease) {
  Window f;
  f.SetPicture(SaveRed(f.Env, QStringLiteral("vermelho.png")));
  // Thumbnails are built now; the cache key read next changes only when thumbnail 0 is rebuilt.
  f.W.RefreshPagePreviews();
  const qint64 before = f.W.Session().PageThumbnails().Thumbnail(0).cacheKey();
  ASSERT_NE(before, 0);
  TVYXSlider* zoom = RequiredControl<TVYXSlider>(&f.Inspector(), "FBgZoomTrack");
  TVYXSlider* offX = RequiredControl<TVYXSlider>(&f.Inspector(), "FBgOffXTrack");
  // Three moves within one drag. Zoom position 50 gives zoom 1.5, and offset position 30 gives
  // offset 0.3.
  zoom->SetPosition(40);
  zoom->SetPosition(50);
  offX->SetPosition(30);
  EXPECT_DOUBLE_EQ(f.Spread().BackgroundImageZoom, 1.5);  // at once
  EXPECT_DOUBLE_EQ(f.Spread().BackgroundImageOffsetX, 0.3);
  EXPECT_TRUE(f.W.Project()->Modified());
  // While the drag is still in progress the thumbnail is not rebuilt and no undo step exists yet.
  EXPECT_EQ(f.W.Session().PageThumbnails().Thumbnail(0).cacheKey(), before);
  EXPECT_TRUE(f.W.UndoStack().empty());

  // The release rebuilds the thumbnail and records the three moves as a single undo step.
  f.Release(offX);
  EXPECT_NE(f.W.Session().PageThumbnails().Thumbnail(0).cacheKey(), before);
  EXPECT_EQ(f.W.Session().PageThumbnails().Thumbnail(0).pixel(30, 29), qRgb(230, 0, 0));  // the preview shows the picture
  ASSERT_EQ(f.W.UndoStack().size(), 1u);
  f.W.DoUndo();
  EXPECT_EQ(f.Spread().BackgroundImageZoom, 1);
  EXPECT_EQ(f.Spread().BackgroundImageOffsetX, 0);
  // The undo also moves the sliders back, not only the spread's values.
  EXPECT_EQ(zoom->Position(), 0);  // the sliders follow

  f.W.BgFramingResetClick();  // nothing to reset: no step
  EXPECT_EQ(f.W.UndoStack().size(), 0u);
}

TEST(BackgroundWindow, MarkedSpreadIsProtected) {
  Window f;
  f.SetPicture(SaveRed(f.Env, QStringLiteral("vermelho.png")));
  // A spread marked Ready is protected: its framing controls are disabled and its background edits
  // are refused.
  f.Spread().Ready = true;
  f.W.UpdateBackgroundFramingUI();
  EXPECT_FALSE(RequiredControl<TVYXSlider>(&f.Inspector(), "FBgZoomTrack")->isEnabled());
  EXPECT_FALSE(Child(f.W, "FBgResetBtn")->isEnabled());
  RequiredControl<TVYXSlider>(&f.Inspector(), "FBgZoomTrack")->SetPosition(100);  // reached anyway: nothing
  EXPECT_EQ(f.Spread().BackgroundImageZoom, 1);
  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  // The "OK" answer closes the refusal notice; the picture stays and no undo step is added.
  f.W.RemoveBackgroundClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_FALSE(f.Spread().BackgroundImageFile.isEmpty());
  EXPECT_TRUE(f.W.UndoStack().empty());
}

TEST(BackgroundWindow, UnreadablePictureIsReportedAndNotCached) {
  Window f;
  QFile junk(f.Env.Path(QStringLiteral("ruim.jpg")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // Bytes that do not form an image, behind a .jpg name.
  junk.write("não é imagem");
  junk.close();
  ModalDriver modals;
  // The file chooser gets the junk file, and the error dialog that follows is closed with "OK".
  modals.ChooseFile(junk.fileName());
  modals.Click(QStringLiteral("OK"));
  f.W.LoadBackgroundImageClick();
  EXPECT_TRUE(modals.Done());
  // Two dialogs are recorded: the file chooser first, then the error, so the error is at index 1.
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_TRUE(modals.Seen()[1].startsWith(QStringLiteral("Erro: Erro | Não foi possível carregar a imagem de fundo:")))
      << modals.Seen()[1].toStdString();
  EXPECT_TRUE(f.Spread().BackgroundImageFile.isEmpty());
  // A picture that failed to decode leaves nothing in the background cache.
  EXPECT_EQ(f.W.Session().Proxies().Backgrounds().Count(), 0);
  EXPECT_TRUE(f.W.UndoStack().empty());
}

TEST(BackgroundWindow, LoadedPictureAndAFileSharedBySpreadsDecodedOnce) {
  Window f;
  const QString red = SaveRed(f.Env, QStringLiteral("vermelho.png"));
  // A zoom left over from earlier; loading a new picture sets it back to 1.
  f.Spread(0).BackgroundImageZoom = 3;
  ModalDriver modals;
  modals.ChooseFile(red);
  f.W.LoadBackgroundImageClick();  // the scope combo starts at "Lâmina inteira"
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(f.Spread(0).BackgroundImageFile, red);
  EXPECT_EQ(f.Spread(0).BackgroundImageScope, 2);
  EXPECT_EQ(f.Spread(0).BackgroundImageZoom, 1);
  EXPECT_EQ(f.W.UndoStack().size(), 1u);

  // The second spread now names the same file. After a refresh the cache holds one entry, decoded
  // once for both spreads.
  f.Spread(1).BackgroundImageFile = red;
  const int decodes = f.W.Session().Proxies().Backgrounds().DecodeCount();
  f.W.RefreshProject();
  EXPECT_EQ(f.W.Session().Proxies().Backgrounds().Count(), 1);
  EXPECT_EQ(f.W.Session().Proxies().Backgrounds().DecodeCount(), decodes + 1);
}

TEST(BackgroundWindow, PhotoToBackgroundIsOneStepUndoneCompletely) {
  TestEnv env;
  const QString photo = SaveRed(env, QStringLiteral("foto.png"));
  Window f({photo});
  // One frame holding photo 0. The history is then discarded, so the only step later on is the
  // conversion.
  f.W.AddEmptySlotClick();
  f.Spread().Slots()[0]->PhotoIndex = 0;
  f.W.DiscardUndoHistory();
  f.W.Session().RestoreSelectionSnapshot({0}, 0);
  {
    ModalDriver modals;
    // "Não" declines the confirmation, so the frame stays and no background is set.
    modals.Click(QStringLiteral("Não"));
    f.W.SlotToBackgroundClick(1);
    EXPECT_TRUE(modals.Done());
    ASSERT_EQ(modals.Seen().size(), 1);
    EXPECT_EQ(modals.Seen()[0],
              QStringLiteral("Confirmação: Confirmação | A foto vai para o fundo e o quadro será removido. Continuar?"));
  }
  EXPECT_EQ(f.Spread().Slots().size(), 1u);
  EXPECT_TRUE(f.Spread().BackgroundImageFile.isEmpty());

  ModalDriver modals;
  modals.Click(QStringLiteral("Sim"));
  f.W.SlotToBackgroundClick(1);
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(f.Spread().Slots().empty());
  EXPECT_EQ(f.Spread().BackgroundImageFile, photo);
  // Scope 1 here, unlike the 2 set when a picture is loaded for the whole spread.
  EXPECT_EQ(f.Spread().BackgroundImageScope, 1);
  ASSERT_EQ(f.W.UndoStack().size(), 1u);

  // The undo restores the frame with its photo, clears the background and leaves one step to redo.
  f.W.DoUndo();
  ASSERT_EQ(f.Spread().Slots().size(), 1u);
  EXPECT_EQ(f.Spread().Slots()[0]->PhotoIndex, 0);
  EXPECT_TRUE(f.Spread().BackgroundImageFile.isEmpty());
  EXPECT_TRUE(f.W.RedoStack().size() == 1u);
}
