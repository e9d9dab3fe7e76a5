// Where a window opens: centred, frame included, on the window that opened it
// (its owner's window, else the active window), else on the work area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/Monitors.h"
#include "support/TestEnv.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXScreenFit.h"

namespace {

// A laptop's work area and a frame the window manager reports, while it lives.
struct TLaptopDesk {
  static QRect Area() { return QRect(0, 0, 1366, 728); }
  static QMargins Frame() { return QMargins(2, 24, 2, 2); }
  TLaptopDesk() {
    SetWorkAreaProvider([](const QPoint&) { return Area(); });
    VYXSetFrameProvider([](const QWidget&) { return Frame(); });
  }
  ~TLaptopDesk() {
    VYXSetFrameProvider({});
    UseTestDesk();
  }
};

// The frame rectangle of a message box opened by AOwner.
QRect OpenedFrame(QWidget* AOwner) {
  TVYXDialogForm box(vyxdkInfo, vyxdbOK, QStringLiteral("Mensagem"), QStringLiteral("Aviso"), AOwner);
  box.show();
  return box.geometry().marginsAdded(TLaptopDesk::Frame());
}

QPoint Centre(const QRect& ARect) { return {ARect.x() + ARect.width() / 2, ARect.y() + ARect.height() / 2}; }

}  // namespace

TEST(WindowPlacement, OpensCentredOnTheWindowThatOpenedIt) {
  const TLaptopDesk desk;
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  // Opened by nothing: on the work area.
  EXPECT_LE((Centre(OpenedFrame(nullptr)) - Centre(TLaptopDesk::Area())).manhattanLength(), 1);

  // Opened from a control of a window away from the area's centre: on that window.
  QWidget main;
  main.setGeometry(120, 90, 700, 500);
  auto* control = new QWidget(&main);
  EXPECT_LE((Centre(OpenedFrame(control)) - Centre(main.frameGeometry())).manhattanLength(), 1);

  // Opened without an owner while the window is active: on the active window.
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  EXPECT_LE((Centre(OpenedFrame(nullptr)) - Centre(main.frameGeometry())).manhattanLength(), 1);

  // A maximised window fills its work area: on the area.
  main.showMaximized();
  if (main.isMaximized()) {
    EXPECT_LE((Centre(OpenedFrame(control)) - Centre(TLaptopDesk::Area())).manhattanLength(), 1);
  }
}

// A window shown again after it was closed opens centred on its opener again;
// hidden and shown again while in use (as the colour picker's eyedropper
// does), it keeps its place.
TEST(WindowPlacement, OpensCentredEachTimeAndKeepsItsPlaceWhileInUse) {
  const TLaptopDesk desk;
  for (const bool byCloseBox : {false, true}) {
    SCOPED_TRACE(byCloseBox ? "closed by its close box" : "answered");
    QWidget main;
    main.setGeometry(120, 90, 700, 500);
    TVYXDialogForm box(vyxdkInfo, vyxdbOK, QStringLiteral("Mensagem"), QStringLiteral("Aviso"), &main);
    box.show();
    box.move(box.pos() + QPoint(40, 30));  // where the user took it
    const QRect moved = box.geometry();
    box.hide();
    box.show();
    EXPECT_EQ(box.geometry(), moved);
    if (byCloseBox)
      box.close();
    else
      box.done(QDialog::Accepted);
    ASSERT_FALSE(box.isVisible());
    main.move(400, 150);
    box.show();
    EXPECT_LE((Centre(box.geometry().marginsAdded(TLaptopDesk::Frame())) - Centre(main.frameGeometry()))
                  .manhattanLength(),
              1);
  }
}
