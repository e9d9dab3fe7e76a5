// Photos dragged from the photo column onto the real window's canvas: a drop
// replaces the frame's photo as one undo step, refused drops change nothing
// and say why, a drag ended off the canvas is applied where the canvas last
// took it, the strip's own photo travels, guided mode recomposes, and the
// frame's photo commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

#include "ProjectTestKit.h"
#include "panels/UPhotoColumn.h"
#include "photos/UVYXPhotoThumbs.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"

namespace {

// Offered on every synthetic drag event, so the canvas sees the same allowed actions at enter,
// move and drop.
constexpr Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction;

// Wraps the comma-separated photo indices (as "1,2,0" in the guided test) under the strip's drag
// MIME type; the caller owns the result and must keep it alive while events point to it.
std::unique_ptr<QMimeData> Payload(const QByteArray& AIndices) {
  auto mime = std::make_unique<QMimeData>();
  mime->setData(QString::fromLatin1(ThumbDragMimeType), AIndices);
  return mime;
}

// Enters the canvas and moves to the point; drops there when asked.
void DragOver(QWidget* ACanvas, QPoint APt, const QByteArray& AIndices, bool ADrop) {
  // Held until the function returns, because each event below only keeps a pointer to this data.
  const auto mime = Payload(AIndices);
  QDragEnterEvent enter(APt, Actions, mime.get(), Qt::LeftButton, {});
  QApplication::sendEvent(ACanvas, &enter);
  // The move after the enter gives the canvas its hover point; the refused-drop test reads
  // DragHoverSlot right after a move with no drop.
  QDragMoveEvent move(APt, Actions, mime.get(), Qt::LeftButton, {});
  QApplication::sendEvent(ACanvas, &move);
  if (!ADrop) return;
  // Unlike the enter and move events built from a QPoint, the drop event takes a floating point
  // position.
  QDropEvent drop(QPointF(APt), Actions, mime.get(), Qt::LeftButton, {});
  QApplication::sendEvent(ACanvas, &drop);
}

// A leave carries no position; the tests use it to check that the hover mark clears and that the
// last accepting point survives it.
void Leave(QWidget* ACanvas) {
  QDragLeaveEvent leave;
  QApplication::sendEvent(ACanvas, &leave);
}

// Shows the main window, opens a project whose first spread is 60 x 30 cm with the given photos,
// and pins the canvas at 1000 x 700 so points such as 990,690 fall inside it.
struct Window {
  TestEnv Env;
  TFrmMain W;
  QWidget* Canvas = nullptr;
  explicit Window(const QStringList& APhotos = {}) {
    W.resize(1400, 900);
    W.show();
    // Events are processed after showing and again after sizing, so CanvasPageRect, used by
    // Centre, reflects the final canvas size.
    QCoreApplication::processEvents();
    auto project = NewProject(QStringLiteral("Arrastar"), 2);
    project->SetSpreadWidthCm(60);
    project->SetSpreadHeightCm(30);
    // The photos are appended before the project is handed to the window.
    project->PhotoFiles() << APhotos;
    W.SetProject(std::move(project));
    Canvas = Child(W, "FCanvas");
    Canvas->setFixedSize(1000, 700);
    QCoreApplication::processEvents();
  }
  // Every test works on the first spread only.
  TAlbumSpread& Spread() { return *W.Project()->Spreads()[0]; }
  // A landscape frame (24 x 9 cm) on the left page.
  TPhotoSlot& AddSlot(double X, int APhoto) {
    // The slot is made through the window's own command, then its geometry is overwritten in page
    // fractions: 0.4 x 0.3 of 60 x 30 cm gives the 24 x 9 cm above.
    W.AddEmptySlotClick();
    TPhotoSlot& s = *Spread().Slots().back();
    s.X = X, s.Y = 0.1, s.Width = 0.4, s.Height = 0.3, s.PhotoIndex = APhoto;
    // Discarding the history leaves the undo stack empty, so each test counts its steps from zero.
    W.DiscardUndoHistory();
    return s;
  }
  QPoint Centre(int ASlot) {
    // The centre is the integer midpoint of the canvas rectangle, e.g. Left 100 and Right 301 give
    // x 200.
    const TCanvasRect r = SlotCanvasRect(W.CanvasPageRect(), *Spread().Slots()[size_t(ASlot)]);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // A line of the diagnostic log (after its time stamp).
  bool Logged(const QString& ALine) const {
    // Matches the suffix after the two spaces that follow the time stamp, so the time itself never
    // matters.
    return std::any_of(W.Log().Lines().begin(), W.Log().Lines().end(),
                       [&](const QString& AEntry) { return AEntry.endsWith(QStringLiteral("  ") + ALine); });
  }
  TVYXPhotoThumbs& Strip() { return *PanelControl<TVYXPhotoThumbs>(W.PhotoColumn(), "FPhotos"); }
  // The strip item of a photo, in the strip's own coordinates.
  QPoint ItemPoint(int APhoto) {
    TVYXPhotoThumbs& s = Strip();
    // Walks strip positions and maps each one to its photo with RealIndexByIndex, since a position
    // and a photo index need not match.
    for (int i = 0; i < s.ItemCount(); ++i)
      if (s.RealIndexByIndex(i) == APhoto) return s.Item(i).Bounds.center() - QPoint(0, s.ScrollOffset());
    // A missing item fails the test but still returns the origin, so the caller goes on.
    ADD_FAILURE() << "no strip item for photo " << APhoto;
    return {};
  }
  void Press(int APhoto, Qt::KeyboardModifiers AMods = {}) {
    const QPoint p = ItemPoint(APhoto);
    // Press and release at one point act as a click; with Control it adds to the strip's
    // selection, as the guided test does.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), Strip().mapToGlobal(QPointF(p)), Qt::LeftButton,
                      Qt::LeftButton, AMods);
    QApplication::sendEvent(&Strip(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), Strip().mapToGlobal(QPointF(p)), Qt::LeftButton,
                        Qt::NoButton, AMods);
    QApplication::sendEvent(&Strip(), &release);
  }
  // Drags the photo out of the strip (the drag ends at once off screen).
  void StripDrag(int APhoto) {
    const QPoint p = ItemPoint(APhoto);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), Strip().mapToGlobal(QPointF(p)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(&Strip(), &press);
    // A move 12 pixels down with the left button held starts the strip's own drag, which the
    // guided test expects to end without any drop.
    QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(0, 12)), Strip().mapToGlobal(QPointF(p + QPoint(0, 12))),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&Strip(), &move);
  }
};

}  // namespace

TEST(PhotoDropWindow, DropReplacesThePhotoAsOneUndoStep) {
  TestEnv env;
  // 60 x 40 and 30 x 40 give one landscape photo and one 3:4 portrait photo.
  const QString wide = SavePhoto(env, QStringLiteral("largo.jpg"), 60, 40);
  const QString tall = SavePhoto(env, QStringLiteral("alto.jpg"), 30, 40);
  Window f({wide, tall});
  TPhotoSlot& slot = f.AddSlot(0.05, 0);
  // Non-neutral framing, so the drop's reset of zoom, offsets and straighten shows, while rotation
  // and border are expected to survive it.
  slot.PhotoZoom = 2, slot.PhotoOffsetX = 0.5, slot.PhotoOffsetY = 0.4, slot.PhotoStraightenDeg = 3;
  slot.PhotoRotationDeg = 90, slot.BorderWidthMm = 2;

  // Payload "1" drops the second photo on the centre of slot 0.
  DragOver(f.Canvas, f.Centre(0), "1", true);
  EXPECT_EQ(slot.PhotoIndex, 1);
  EXPECT_EQ(slot.PhotoZoom, 1);
  EXPECT_EQ(slot.PhotoOffsetX, 0);
  EXPECT_EQ(slot.PhotoOffsetY, -1);  // a 3:4 photo in a landscape frame shows its top
  EXPECT_EQ(slot.PhotoStraightenDeg, 0);
  EXPECT_EQ(slot.PhotoRotationDeg, 90);
  EXPECT_EQ(slot.BorderWidthMm, 2);
  EXPECT_EQ(f.W.SelectedSlotIndex(), 0);
  // The hover mark goes back to -1 once the drop is done.
  EXPECT_EQ(f.W.Session().Edit().DragHoverSlot, -1);
  EXPECT_TRUE(f.Logged(QStringLiteral("Drop aplicado: foto 1 no slot 0")));
  ASSERT_EQ(f.W.UndoStack().size(), 1u);

  // One undo brings back the earlier photo together with all of its framing.
  f.W.DoUndo();
  EXPECT_EQ(slot.PhotoIndex, 0);
  EXPECT_EQ(slot.PhotoZoom, 2);
  EXPECT_EQ(slot.PhotoOffsetY, 0.4);
  EXPECT_EQ(slot.PhotoStraightenDeg, 3);

  // The landscape photo gets vertical offset 0, where the portrait one got -1.
  DragOver(f.Canvas, f.Centre(0), "0", true);  // a landscape photo stays centred
  EXPECT_EQ(slot.PhotoIndex, 0);
  EXPECT_EQ(slot.PhotoOffsetY, 0);
}

TEST(PhotoDropWindow, RefusedDropsChangeNothing) {
  TestEnv env;
  const QString wide = SavePhoto(env, QStringLiteral("largo.jpg"));
  Window f({wide});
  TPhotoSlot& slot = f.AddSlot(0.05, -1);

  // 990,690 lies on the canvas but outside every frame, so nothing is hovered.
  DragOver(f.Canvas, QPoint(990, 690), "0", false);
  EXPECT_EQ(f.W.Session().Edit().DragHoverSlot, -1);
  DragOver(f.Canvas, f.Centre(0), "0", false);
  EXPECT_EQ(f.W.Session().Edit().DragHoverSlot, 0);
  Leave(f.Canvas);
  EXPECT_EQ(f.W.Session().Edit().DragHoverSlot, -1);

  // Dropping there is refused and the log names the point.
  DragOver(f.Canvas, QPoint(990, 690), "0", true);
  EXPECT_TRUE(f.Logged(QStringLiteral("Drop recusado: nenhum slot em 990,690")));
  const QString gone = env.Path(QStringLiteral("sumiu.jpg"));
  // A missing file and an empty path are each refused with their own log line.
  EXPECT_FALSE(f.W.AssignDraggedPhotoToPoint(gone, f.Centre(0).x(), f.Centre(0).y()));
  EXPECT_TRUE(f.Logged(QStringLiteral("Drop recusado: arquivo não encontrado | ") + gone));
  EXPECT_FALSE(f.W.AssignDraggedPhotoToPoint(QString(), f.Centre(0).x(), f.Centre(0).y()));
  EXPECT_TRUE(f.Logged(QStringLiteral("Drop recusado: projeto ou arquivo ausente")));
  // A Ready spread is protected: the drop only shows one notice, answered with OK.
  f.Spread().Ready = true;
  {
    ModalDriver modals;
    modals.Click(QStringLiteral("OK"));
    DragOver(f.Canvas, f.Centre(0), "0", true);
    EXPECT_TRUE(modals.Done());
    ASSERT_EQ(modals.Seen().size(), 1);
    EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Lâmina protegida")));
  }
  // After all the refusals the slot is still empty, there is no undo step and the photo list is
  // unchanged.
  EXPECT_EQ(slot.PhotoIndex, -1);
  EXPECT_TRUE(f.W.UndoStack().empty());
  EXPECT_EQ(f.W.Project()->PhotoFiles().size(), 1);

  // a file from outside the list joins the project on the drop
  f.Spread().Ready = false;
  const QString outside = SavePhoto(env, QStringLiteral("fora.jpg"));
  // A file not yet in the list is appended on the drop, so it becomes index 1 and fills the slot.
  EXPECT_TRUE(f.W.AssignDraggedPhotoToPoint(outside, f.Centre(0).x(), f.Centre(0).y()));
  EXPECT_EQ(f.W.Project()->PhotoFiles().size(), 2);
  EXPECT_EQ(slot.PhotoIndex, 1);
  EXPECT_TRUE(f.Logged(QStringLiteral("Foto importada pelo drag: índice 1 | ") + outside));
}

TEST(PhotoDropWindow, DragEndedOffTheCanvasAppliesAtTheLastAcceptingPoint) {
  TestEnv env;
  const QString a = SavePhoto(env, QStringLiteral("a.jpg")), b = SavePhoto(env, QStringLiteral("b.jpg"));
  Window f({a, b});
  f.AddSlot(0.05, -1);
  TPhotoSlot& second = f.AddSlot(0.55, -1);
  // Selecting photo 1 in the strip makes it what the drag source carries.
  f.Strip().SelectByRealIndex(1);

  // Starting and ending the drag directly stands for a drag whose release lands outside the
  // canvas.
  f.W.PhotoDragStart(f.W.PhotoColumn()->DragSource());
  DragOver(f.Canvas, f.Centre(1), "1", false);
  Leave(f.Canvas);
  // -40,20 lies left of the canvas, yet photo 1 lands in slot 1, where the canvas last accepted,
  // even after the leave.
  f.W.PhotoDragEnd(QPoint(-40, 20));  // released over the photo column
  EXPECT_EQ(second.PhotoIndex, 1);
  EXPECT_TRUE(f.Logged(QStringLiteral("Drag fim | aplicado=True | ponto=%1,%2 | destino=-1")
                           .arg(f.Centre(1).x())
                           .arg(f.Centre(1).y())));
  EXPECT_EQ(f.W.UndoStack().size(), 1u);

  // never over an accepting place: the release point, outside every frame
  // (the drop selected the frame, which clears the column's selection)
  f.Strip().SelectByRealIndex(1);
  f.W.PhotoDragStart(f.W.PhotoColumn()->DragSource());
  // With no accepting point, the release point 5,5 is tried; it hits no frame, so the drop is
  // refused and the stack stays at one step.
  f.W.PhotoDragEnd(QPoint(5, 5));
  EXPECT_TRUE(f.Logged(QStringLiteral("Drop recusado: nenhum slot em 5,5")));
  EXPECT_TRUE(f.Logged(QStringLiteral("Drag fim | aplicado=False | ponto=5,5 | destino=-1")));
  EXPECT_EQ(f.W.UndoStack().size(), 1u);
}

TEST(PhotoDropWindow, TheStripsOwnPhotoTravelsWhenFileNamesRepeat) {
  TestEnv env;
  QDir().mkpath(env.Path(QStringLiteral("cartao 1")));
  QDir().mkpath(env.Path(QStringLiteral("cartao 2")));
  // Both files are named IMG_0001.JPG in different folders, so only the strip's own index can tell
  // them apart.
  const QString first = SavePhoto(env, QStringLiteral("cartao 1/IMG_0001.JPG"));
  const QString second = SavePhoto(env, QStringLiteral("cartao 2/IMG_0001.JPG"));
  Window f({first, second});
  TPhotoSlot& slot = f.AddSlot(0.05, -1);
  f.Press(1);
  f.W.PhotoDragStart(f.W.PhotoColumn()->DragSource());
  // The start log names the full path of the second file, not merely its name.
  EXPECT_TRUE(f.Logged(QStringLiteral("Drag início: ") + second));
  DragOver(f.Canvas, f.Centre(0), "1", true);
  f.W.PhotoDragEnd(f.Centre(0));
  EXPECT_EQ(slot.PhotoIndex, 1);
}

TEST(PhotoDropWindow, GuidedDropRecomposesWithTheDraggedSet) {
  TestEnv env;
  QStringList files;
  for (int i = 0; i < 4; ++i) files << SavePhoto(env, QStringLiteral("g%1.jpg").arg(i));
  Window f(files);
  // Templates are loaded before guided mode is switched on.
  LoadColumnTemplates(f.W);
  f.AddSlot(0.05, 0);
  f.W.SetGuidedMode(true);
  f.Press(1);
  // Control presses add photos 2 and 0; photo 0 is already in the spread's slot.
  f.Press(2, Qt::ControlModifier);
  f.Press(0, Qt::ControlModifier);  // already on the spread
  // The guided set is recorded at drag start even though nothing is applied.
  f.StripDrag(1);                   // ends at once off screen: nothing applied
  TIntArray travels = f.W.Session().PhotoDrag().GuidedSet();
  // Sorted because the order of the set is not asserted.
  std::sort(travels.begin(), travels.end());
  EXPECT_EQ(travels, (TIntArray{0, 1, 2}));
  EXPECT_EQ(f.Spread().Slots().size(), 1u);

  // In guided mode the drop is taken away from any frame and recomposes the spread to show photos
  // 0, 1 and 2.
  DragOver(f.Canvas, QPoint(990, 690), "1,2,0", true);  // guided: anywhere on the canvas
  TIntArray shown = f.W.Session().CurrentSpreadPhotoIndices();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (TIntArray{0, 1, 2}));
}

TEST(PhotoDropWindow, ClearAndSwapCommands) {
  TestEnv env;
  const QString a = SavePhoto(env, QStringLiteral("a.jpg"));
  Window f({a});
  TPhotoSlot& slot = f.AddSlot(0.05, 0);
  TPhotoSlot& empty = f.AddSlot(0.55, -1);
  slot.PhotoZoom = 1.7, slot.PhotoOffsetX = -0.3, slot.PhotoStraightenDeg = 2;

  f.W.Session().RestoreSelectionSnapshot({1}, 1);
  // Slot 1 has no photo, so SwapSourceSlot stays -1.
  f.W.SwapSlotPhotoClick();  // an empty frame does not enter swap mode
  EXPECT_EQ(f.W.Session().Edit().SwapSourceSlot, -1);
  f.W.Session().RestoreSelectionSnapshot({0}, 0);
  f.W.SwapSlotPhotoClick();
  EXPECT_EQ(f.W.Session().Edit().SwapSourceSlot, 0);

  // Clearing empties the swap source frame, resets its framing and leaves swap mode, all as one
  // undo step.
  f.W.ClearSlotPhotoClick();
  EXPECT_EQ(f.Spread().Slots().size(), 2u);  // the frame stays, empty
  EXPECT_EQ(slot.PhotoIndex, -1);
  EXPECT_EQ(slot.PhotoZoom, 1);
  EXPECT_EQ(slot.PhotoOffsetX, 0);
  EXPECT_EQ(slot.PhotoStraightenDeg, 0);
  EXPECT_EQ(f.W.Session().Edit().SwapSourceSlot, -1);
  ASSERT_EQ(f.W.UndoStack().size(), 1u);
  // Undo restores the photo and its framing; the empty frame is untouched.
  f.W.DoUndo();
  EXPECT_EQ(slot.PhotoIndex, 0);
  EXPECT_EQ(slot.PhotoZoom, 1.7);
  EXPECT_EQ(empty.PhotoIndex, -1);
}
