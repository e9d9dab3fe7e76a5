// Pointer gestures through the real window's canvas widget: mouse events
// reach the gesture logic, each drag is one undo step, a protected spread only
// selects, a frame of no size is never resized and the right button opens the
// slot menu with the items the state allows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

#include "ProjectTestKit.h"
#include "panels/USlotInspector.h"
#include "platform/MenuItems.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"

struct TFrmMainTestAccess {
  // Gives the tests access to the window's private slot context menu.
  static TVYXContextMenu& SlotPopup(TFrmMain& w) { return *w.FSlotPopup; }
};

namespace {

void Send(QWidget* AWidget, QEvent::Type AType, QPoint APt, Qt::MouseButton AButton, Qt::MouseButtons AHeld,
          Qt::KeyboardModifiers AMods = {}) {
  // The global position is mapped from the widget point, and sendEvent delivers the event at once,
  // before Send returns.
  QMouseEvent e(AType, QPointF(APt), AWidget->mapToGlobal(QPointF(APt)), AButton, AHeld, AMods);
  QApplication::sendEvent(AWidget, &e);
}

void DragOn(QWidget* ACanvas, QPoint AFrom, QPoint ATo) {
  // Press, a move halfway, a move to the end, then release, all with the left button held: a full
  // drag.
  Send(ACanvas, QEvent::MouseButtonPress, AFrom, Qt::LeftButton, Qt::LeftButton);
  Send(ACanvas, QEvent::MouseMove, (AFrom + ATo) / 2, Qt::NoButton, Qt::LeftButton);
  Send(ACanvas, QEvent::MouseMove, ATo, Qt::NoButton, Qt::LeftButton);
  Send(ACanvas, QEvent::MouseButtonRelease, ATo, Qt::LeftButton, Qt::NoButton);
}

struct Window {
  TestEnv Env;
  TFrmMain W;
  QWidget* Canvas = nullptr;
  Window() {
    W.resize(1400, 900);
    W.show();
    QCoreApplication::processEvents();
    W.SetProject(NewProject(QStringLiteral("Gestos"), 2));
    W.AddEmptySlotClick();
    Canvas = Child(W, "FCanvas");
    // A fixed canvas size keeps the page rectangle, and so the pixel distances, the same on any
    // screen.
    Canvas->setFixedSize(1000, 700);  // whatever the test screen's size
    QCoreApplication::processEvents();
  }
  TPhotoSlot& Slot() { return *W.Project()->Spreads()[0]->Slots()[0]; }
  // The slot's rectangle in canvas pixels, worked out from the page rectangle and the slot's
  // fractions.
  TCanvasRect Rect() { return SlotCanvasRect(W.CanvasPageRect(), Slot()); }
  QPoint Centre() {
    const TCanvasRect r = Rect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
};

}  // namespace

TEST(CanvasGesturesWindow, DragIsOneUndoStepClickIsNone) {
  Window f;
  ASSERT_TRUE(f.Canvas);
  const size_t steps = f.W.UndoStack().size();
  const double x0 = f.Slot().X;
  TVYXEdit* xField = RequiredControl<TVYXEdit>(f.W.SlotInspector(), "FGeometryXEdit");
  // Showing the spread again clears the selection, so the empty X field shows that the click below
  // is what fills it.
  f.W.NavigateToSpread(0);  // nothing selected
  ASSERT_TRUE(xField->Text().isEmpty());
  // Press and release on the same point only select; the undo count does not change.
  Send(f.Canvas, QEvent::MouseButtonPress, f.Centre(), Qt::LeftButton, Qt::LeftButton);
  Send(f.Canvas, QEvent::MouseButtonRelease, f.Centre(), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.W.UndoStack().size(), steps);
  EXPECT_EQ(f.W.SelectedSlotIndex(), 0);
  // X is a fraction of the spread width, so the field shows X times the width in centimetres.
  EXPECT_EQ(xField->Text(), MeasureText(x0 * f.W.Project()->SpreadWidthCm())) << "the click fills the inspector";

  const double pageW = f.W.CanvasPageRect().Width();
  DragOn(f.Canvas, f.Centre(), f.Centre() + QPoint(40, 0));
  // A 40-pixel drag moves X by 40 divided by the page width in pixels; with an 800-pixel page that
  // is 0.05.
  EXPECT_NEAR(f.Slot().X, x0 + 40 / pageW, 1e-9);
  EXPECT_EQ(xField->Text(), MeasureText(float(f.Slot().X) * f.W.Project()->SpreadWidthCm())) << "the fields follow";
  EXPECT_EQ(f.W.UndoStack().size(), steps + 1);
  // Releasing the drag closes the pending slot edit, and the cursor goes back to the arrow.
  EXPECT_FALSE(f.W.Session().Undo().PendingSlotEditOpen());
  EXPECT_EQ(f.Canvas->cursor().shape(), Qt::ArrowCursor);

  // the second press of a double click arrives as a press
  Send(f.Canvas, QEvent::MouseButtonDblClick, f.Centre(), Qt::LeftButton, Qt::LeftButton);
  // The press opens a pending edit; the release closes it without a step, because nothing moved.
  EXPECT_TRUE(f.W.Session().Undo().PendingSlotEditOpen());
  Send(f.Canvas, QEvent::MouseButtonRelease, f.Centre(), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(f.W.Session().Undo().PendingSlotEditOpen());
  EXPECT_EQ(f.W.UndoStack().size(), steps + 1);

  // a protected spread selects but never changes
  f.W.Project()->Spreads()[0]->Ready = true;
  // Modified is cleared, so the check below shows the drag on a protected spread does not set it.
  f.W.Project()->SetModified(false);
  DragOn(f.Canvas, f.Centre(), f.Centre() + QPoint(40, 0));
  EXPECT_NEAR(f.Slot().X, x0 + 40 / pageW, 1e-9);
  EXPECT_EQ(f.W.UndoStack().size(), steps + 1);
  EXPECT_FALSE(f.W.Project()->Modified());
}

TEST(CanvasGesturesWindow, FrameOfNoWidthIsNotResized) {
  Window f;
  f.Slot().Width = 0;  // as a damaged project file leaves it
  const TSlotGeom before = f.Slot();
  const TCanvasRect r = f.Rect();
  const QPoint corner(r.Right, r.Bottom);
  // Hovering over the corner shows the diagonal resize cursor, so the drag that follows is a
  // resize.
  Send(f.Canvas, QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(f.Canvas->cursor().shape(), Qt::SizeFDiagCursor);
  DragOn(f.Canvas, corner, corner + QPoint(60, 30));
  // The resize leaves the width at 0 and the height and position as they were, with every value
  // finite.
  EXPECT_EQ(f.Slot().Width, 0.0);
  EXPECT_TRUE(std::isfinite(f.Slot().Height) && std::isfinite(f.Slot().X) && std::isfinite(f.Slot().Y));
  EXPECT_DOUBLE_EQ(f.Slot().Height, before.Height);
  EXPECT_DOUBLE_EQ(f.Slot().X, before.X);
}

TEST(CanvasGesturesWindow, RightPressOpensTheSlotMenuWithTheAllowedItems) {
  Window f;
  TVYXContextMenu& menu = TFrmMainTestAccess::SlotPopup(f.W);
  // A right press on the frame opens the slot menu, anchored to the canvas widget.
  Send(f.Canvas, QEvent::MouseButtonPress, f.Centre(), Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(menu.PopupComponent(), f.Canvas);
  // Finds an item by its caption, or returns null when no item has that caption.
  const auto item = [&](const char* caption) {
    for (int i = 0; i < menu.Items().Count(); ++i)
      if (menu.Items().Items(i)->Caption() == QString::fromUtf8(caption)) return menu.Items().Items(i);
    return static_cast<TMenuItem*>(nullptr);
  };
  ASSERT_TRUE(item("Limpar foto do quadro") && item("Ver foto no tamanho real"));
  EXPECT_TRUE(item("Limpar foto do quadro")->Visible());
  EXPECT_FALSE(item("Limpar foto do quadro")->Enabled());
  EXPECT_FALSE(item("Ver foto no tamanho real")->Enabled());   // an empty frame
  EXPECT_FALSE(item("Preencher página esquerda")->Visible());  // not in guided mode
  menu.Close();
  // on empty canvas the frame items are hidden
  Send(f.Canvas, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(item("Limpar foto do quadro")->Visible());
  EXPECT_TRUE(item("Remover cor de fundo")->Visible());
  menu.Close();
  // a filled frame: its items are allowed
  f.W.Project()->PhotoFiles() = {QStringLiteral("foto.jpg")};
  f.Slot().PhotoIndex = 0;
  Send(f.Canvas, QEvent::MouseButtonPress, f.Centre(), Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(item("Ver foto no tamanho real")->Enabled());
  EXPECT_TRUE(item("Limpar foto do quadro")->Enabled());
  EXPECT_TRUE(item("Definir foto como fundo")->Enabled());
  EXPECT_TRUE(item("Editar foto...")->Enabled());
  menu.Close();
}

TEST(CanvasGesturesWindow, AnObjectOnTopIsPressedSelectedAndDraggedAsOneObjectsStep) {
  Window f;
  auto object = std::make_unique<TSpreadObject>();
  object->ZOrder = 100;  // above the frame
  f.W.Project()->Spreads()[0]->Objects().push_back(std::move(object));
  const TSpreadObject& o = *f.W.Project()->Spreads()[0]->Objects()[0];
  // The object's box in canvas pixels; its centre is where the drag starts.
  const TCanvasRect box = GradientCanvasRect(f.W.CanvasPageRect(), o);
  const QPoint centre((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  const size_t steps = f.W.UndoStack().size();
  const double x0 = o.X;
  f.W.Project()->SetModified(false);
  DragOn(f.Canvas, centre, centre + QPoint(30, 0));
  EXPECT_EQ(f.W.SelectedGradient(), 0);
  // A 30-pixel drag moves the object by 30 divided by the page width, the same conversion frames
  // use.
  EXPECT_NEAR(o.X, x0 + 30.0 / f.W.CanvasPageRect().Width(), 1e-9);
  EXPECT_TRUE(f.W.Project()->Modified());
  ASSERT_EQ(f.W.UndoStack().size(), steps + 1);
  // The drag is recorded as an objects step, not a slot step.
  EXPECT_EQ(f.W.UndoStack().back()->Kind, uskSpreadObjects);
}

TEST(CanvasGesturesWindow, AClickThatOnlySelectsATextLeavesTheProjectUnmodified) {
  Window f;
  auto text = std::make_unique<TSpreadObject>();
  text->Kind = sokText;
  text->Text = QStringLiteral("Título");
  text->ZOrder = 100;
  f.W.Project()->Spreads()[0]->Objects().push_back(std::move(text));
  const TSpreadObject& o = *f.W.Project()->Spreads()[0]->Objects()[0];
  const TCanvasRect box = GradientCanvasRect(f.W.CanvasPageRect(), o);
  const QPoint centre((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  const QString before = f.W.Project()->Spreads()[0]->Objects()[0]->ToLine();
  const size_t steps = f.W.UndoStack().size();
  f.W.Project()->SetModified(false);
  // A move that stays on the pressed pixel, as a mouse reports one.
  DragOn(f.Canvas, centre, centre);
  EXPECT_EQ(f.W.SelectedGradient(), 0);
  // The text object's serialised line is unchanged, so the press and the zero-length move changed
  // none of its fields.
  EXPECT_EQ(o.ToLine(), before);
  EXPECT_EQ(f.W.UndoStack().size(), steps);
  EXPECT_FALSE(f.W.Project()->Modified());
}
