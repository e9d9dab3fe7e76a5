// The cover designer's stage through the real window: synthesised pointer,
// wheel and key events on a stage of known size, and what they leave in the
// working copy, the view and the history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>

#include "cover/CoverTestObjects.h"
#include "app/UCoverEditor.h"
#include "cover/UCoverStage.h"
#include "model/UAlbumProject.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"

namespace {

class CoverStage : public ::testing::Test {
 protected:
  CoverStage() {
    TAlbumCover& c = FProject.Cover();
    c.Template().BoardWidthCm = 60;
    c.Template().BoardHeightCm = 30;
    Add(cokPhoto, 0.1, 0.2, 0.3, 0.4);
    TCoverObject& text = Add(cokText, 0.55, 0.3, 0.3, 0.2);
    text.Text = QStringLiteral("Ana & João");
    text.FontSizePt = 40;
    FForm = std::make_unique<TCoverEditorForm>(nullptr, &FProject);
    FForm->resize(1120, 760);
    FForm->show();
    QApplication::processEvents();
  }

  TCoverObject& Add(TCoverObjectKind AKind, double x, double y, double w, double h) {
    return AddCoverObject(FProject.Cover(), AKind, x, y, w, h);
  }

  TCoverEditorForm& F() { return *FForm; }
  QWidget* Stage() { return F().Stage(); }
  TCoverObject& Obj(int i) { return *F().Working().Objects()[std::size_t(i)]; }

  void Mouse(QEvent::Type AType, QPoint P, Qt::MouseButton AButton, Qt::MouseButtons AHeld,
             Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    QMouseEvent e(AType, QPointF(P), Stage()->mapToGlobal(QPointF(P)), AButton, AHeld, AMods);
    QApplication::sendEvent(Stage(), &e);
  }
  // A left-button drag from A through each point of APath, released at the
  // last.
  void Drag(QPoint A, std::initializer_list<QPoint> APath, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, A, Qt::LeftButton, Qt::LeftButton, AMods);
    QPoint last = A;
    for (QPoint p : APath) Mouse(QEvent::MouseMove, last = p, Qt::NoButton, Qt::LeftButton, AMods);
    Mouse(QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton, AMods);
  }
  void Key(QWidget* ATarget, QEvent::Type AType, int AKey, const QString& AText = QString(), bool ARepeat = false) {
    QKeyEvent e(AType, AKey, Qt::NoModifier, AText, ARepeat);
    QApplication::sendEvent(ATarget, &e);
  }
  void Wheel(QPoint P, int ADelta) {
    QWheelEvent e(QPointF(P), Stage()->mapToGlobal(QPointF(P)), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Stage(), &e);
  }
  double BoardW() { return F().BoardRect().Right - F().BoardRect().Left; }
  double BoardH() { return F().BoardRect().Bottom - F().BoardRect().Top; }

  TestEnv FEnv;
  TAlbumProject FProject;
  std::unique_ptr<TCoverEditorForm> FForm;
};

TEST_F(CoverStage, PaintsTheStageTheBoardAndItsBorder) {
  ASSERT_EQ(Stage()->size(), QSize(820, 694));
  const QImage shot = Stage()->grab().toImage();
  const TCoverPxRect b = F().BoardRect();
  ASSERT_FALSE(b.IsEmpty());
  const int midY = (b.Top + b.Bottom) / 2;
  EXPECT_EQ(shot.pixel(3, 3) & 0xFFFFFF, 0x2B2B2Bu);
  EXPECT_EQ(shot.pixel(b.Left, midY) & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(shot.pixel(b.Left + 2, b.Top + 2) & 0xFFFFFF,
            0xFFFFFFu);  // the white background
}

TEST_F(CoverStage, MovingIsOneHistoryStepAndAClickIsNone) {
  const int pos0 = F().History().Pos();
  const QPoint c = F().ObjCenterPx(Obj(0));
  // A press and release without movement selects but records nothing.
  Drag(c, {});
  EXPECT_EQ(F().Sel(), 0);
  EXPECT_EQ(F().History().Pos(), pos0);
  EXPECT_EQ(F().Mode(), imNone);
  // A drag through many steps is a single step.
  Drag(c, {c + QPoint(5, 2), c + QPoint(20, 8), c + QPoint(41, -30)});
  EXPECT_EQ(F().History().Pos(), pos0 + 1);
  EXPECT_NEAR(Obj(0).X, 0.1 + 41 / BoardW(), 1e-12);
  EXPECT_NEAR(Obj(0).Y, 0.2 - 30 / BoardH(), 1e-12);
  EXPECT_DOUBLE_EQ(Obj(0).W, 0.3);
  // Undo puts it back.
  F().UndoClick();
  EXPECT_DOUBLE_EQ(Obj(0).X, 0.1);
}

TEST_F(CoverStage, HandlesResizeAndRotateTheSelection) {
  F().SelectObject(0);
  const int pos0 = F().History().Pos();
  TCoverPxRect r = F().ObjRectPx(Obj(0));
  // The right side's handle widens only the box.
  Drag(QPoint(r.Right, (r.Top + r.Bottom) / 2), {QPoint(r.Right + 30, (r.Top + r.Bottom) / 2 + 40)});
  EXPECT_NEAR(Obj(0).W, 0.3 + 30 / BoardW(), 1e-12);
  EXPECT_DOUBLE_EQ(Obj(0).H, 0.4);
  EXPECT_EQ(F().History().Pos(), pos0 + 1);
  // The rotation handle dragged a little right of straight above stays upright,
  // then to the right of the centre turns a quarter.
  r = F().ObjRectPx(Obj(0));
  const QPoint c = F().ObjCenterPx(Obj(0));
  Drag(QPoint(c.x(), r.Top - CoverRotHandleGap), {QPoint(c.x() + 5, r.Top - 100)});
  EXPECT_DOUBLE_EQ(Obj(0).RotationDeg, 0);
  EXPECT_EQ(F().History().Pos(), pos0 + 1);  // nothing changed, nothing recorded
  Drag(QPoint(c.x(), r.Top - CoverRotHandleGap), {QPoint(c.x() + 200, c.y() + 6)});
  EXPECT_DOUBLE_EQ(Obj(0).RotationDeg, 90);
  EXPECT_EQ(F().History().Pos(), pos0 + 2);
}

TEST_F(CoverStage, TextCornerScalesTheFontAndItsSideIsInert) {
  F().SelectObject(1);
  const int pos0 = F().History().Pos();
  const TCoverPxRect r = F().ObjRectPx(Obj(1));
  const double w0 = Obj(1).W, h0 = Obj(1).H;
  Drag(QPoint(r.Right, (r.Top + r.Bottom) / 2), {QPoint(r.Right + 80, (r.Top + r.Bottom) / 2)});
  EXPECT_DOUBLE_EQ(Obj(1).W, w0);
  EXPECT_DOUBLE_EQ(Obj(1).H, h0);
  EXPECT_DOUBLE_EQ(Obj(1).FontSizePt, 40);
  EXPECT_EQ(F().History().Pos(), pos0);
  // The bottom-right corner dragged by the box's width doubles the font.
  const int dx = r.Right - r.Left;
  Drag(QPoint(r.Right, r.Bottom), {QPoint(r.Right + dx, r.Bottom + 3)});
  EXPECT_NEAR(Obj(1).FontSizePt, 40.0 * (w0 + dx / BoardW()) / w0, 1e-9);
  EXPECT_DOUBLE_EQ(Obj(1).X, 0.55);
  EXPECT_DOUBLE_EQ(Obj(1).Y, 0.3);
  EXPECT_EQ(F().History().Pos(), pos0 + 1);
}

TEST_F(CoverStage, EmptyStagePansAndDeselects) {
  F().SelectObject(0);
  const int pos0 = F().History().Pos();
  Drag(QPoint(10, 10), {QPoint(30, 25), QPoint(40, 30)});
  EXPECT_EQ(F().Sel(), -1);
  EXPECT_DOUBLE_EQ(F().PanX(), 30);
  EXPECT_DOUBLE_EQ(F().PanY(), 20);
  EXPECT_EQ(F().History().Pos(), pos0);
}

TEST_F(CoverStage, SpaceHeldPansUntilItsReleaseOrDeactivation) {
  QWidget* memo = F().findChild<TVYXMemo*>(QStringLiteral("FTxtContent"))->InnerMemo();
  F().SelectObject(1);
  memo->setFocus();
  // Space typed in the text memo reaches it.
  ASSERT_EQ(F().focusWidget(), memo);
  Key(memo, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
  EXPECT_FALSE(F().SpacePan());
  EXPECT_TRUE(static_cast<QPlainTextEdit*>(memo)->toPlainText().contains(QLatin1Char(' ')));

  Stage()->setFocus();
  for (bool repeat : {false, true}) Key(Stage(), QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), repeat);
  ASSERT_TRUE(F().SpacePan());
  // A press on an object pans instead of selecting or moving it.
  const QPoint c = F().ObjCenterPx(Obj(0));
  Mouse(QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, c + QPoint(12, 7), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(F().Mode(), imPan);
  EXPECT_DOUBLE_EQ(F().PanX(), 12);
  EXPECT_DOUBLE_EQ(F().PanY(), 7);
  EXPECT_EQ(F().Sel(), 1);
  EXPECT_DOUBLE_EQ(Obj(0).X, 0.1);
  // An auto-repeated release keeps the mode; the real one ends the pan.
  Key(Stage(), QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), true);
  EXPECT_TRUE(F().SpacePan());
  Key(Stage(), QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
  EXPECT_FALSE(F().SpacePan());
  EXPECT_EQ(F().Mode(), imNone);
  Mouse(QEvent::MouseButtonRelease, c + QPoint(12, 7), Qt::LeftButton, Qt::NoButton);

  // Losing the focus ends the mode as well.
  Key(Stage(), QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
  ASSERT_TRUE(F().SpacePan());
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(&F(), &deactivate);
  EXPECT_FALSE(F().SpacePan());
}

TEST_F(CoverStage, UndoKeysActOnTheStage) {
  const QPoint c = F().ObjCenterPx(Obj(0));
  Drag(c, {c + QPoint(30, 0)});
  const double moved = Obj(0).X;
  Stage()->setFocus();
  QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
  QApplication::sendEvent(Stage(), &undo);
  EXPECT_DOUBLE_EQ(Obj(0).X, 0.1);
  QKeyEvent redo(QEvent::KeyPress, Qt::Key_Y, Qt::ControlModifier);
  QApplication::sendEvent(Stage(), &redo);
  EXPECT_DOUBLE_EQ(Obj(0).X, moved);
}

TEST_F(CoverStage, WheelZoomsAroundThePointerByWholeNotches) {
  auto* zoomBar = F().findChild<TVYXSlider*>(QStringLiteral("FZoomBar"));
  const QPoint p(250, 300);
  TCoverPxRect b = F().BoardRect();
  const double u = (p.x() - b.Left) / BoardW(), v = (p.y() - b.Top) / BoardH();
  Wheel(p, 120);
  EXPECT_DOUBLE_EQ(F().Zoom(), 1.15);
  EXPECT_EQ(zoomBar->Position(), 115);
  b = F().BoardRect();
  EXPECT_NEAR(b.Left + u * BoardW(), p.x(), 1.0);
  EXPECT_NEAR(b.Top + v * BoardH(), p.y(), 1.0);
  // Twelve small touchpad deltas make one notch, not twelve.
  for (int i = 0; i < 12; ++i) Wheel(p, -10);
  EXPECT_DOUBLE_EQ(F().Zoom(), 1.15 / 1.15);
  // At 400 % the wheel does nothing more.
  zoomBar->SetPosition(400);
  EXPECT_DOUBLE_EQ(F().Zoom(), 4.0);
  const double panX = F().PanX();
  Wheel(p, 120);
  EXPECT_DOUBLE_EQ(F().Zoom(), 4.0);
  EXPECT_DOUBLE_EQ(F().PanX(), panX);
  // "Ajustar" fits the board again.
  F().findChild<TVYXButton*>(QStringLiteral("FBtnFit"))->PerformClick();
  EXPECT_DOUBLE_EQ(F().Zoom(), 1.0);
  EXPECT_DOUBLE_EQ(F().PanX(), 0);
  EXPECT_DOUBLE_EQ(F().PanY(), 0);
  EXPECT_EQ(zoomBar->Position(), 100);
}


TEST_F(CoverStage, APressOnTheStageFinishesTheFieldBeingTypedInBeforeItsGesture) {
  F().activateWindow();
  QApplication::setActiveWindow(&F());
  QApplication::processEvents();
  F().SelectObject(1);  // the text, its box measured from its 40 pt
  TVYXMemo* content = F().findChild<TVYXMemo*>(QStringLiteral("FTxtContent"));
  content->SetText(Obj(1).Text);
  F().CommitPending();
  QWidget* field = F().findChild<TVYXSpinEdit*>(QStringLiteral("FTxtSize"))->focusProxy();
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(QApplication::focusWidget(), field);
  static_cast<QLineEdit*>(field)->selectAll();
  QTest::keyClicks(field, QStringLiteral("60"));
  const int pos0 = F().History().Pos();
  const QPoint c = F().ObjCenterPx(Obj(1));
  QTest::mousePress(Stage(), Qt::LeftButton, {}, c);
  QTest::mouseMove(Stage(), c + QPoint(20, 0));
  QTest::mouseMove(Stage(), c + QPoint(40, 0));
  QTest::mouseRelease(Stage(), Qt::LeftButton, {}, c + QPoint(40, 0));
  // The typed size is applied as its own step, then the drag moves the text.
  EXPECT_NE(QApplication::focusWidget(), field);
  EXPECT_EQ(F().Sel(), 1);
  EXPECT_DOUBLE_EQ(Obj(1).FontSizePt, 60);
  EXPECT_EQ(F().History().Pos(), pos0 + 2);
  const double moved = Obj(1).X;
  F().UndoClick();
  EXPECT_NEAR(moved - Obj(1).X, 40 / BoardW(), 1e-12);
  EXPECT_DOUBLE_EQ(Obj(1).FontSizePt, 60);
}

}  // namespace
