#pragma once
// Where the program's windows open. A window opens centred on the window that
// opened it (its owner's window; without an owner, the window active then;
// without one, the work area), or where the program places it beside what it
// serves. Then, frame included, it lies inside the work area of its screen
// (the screen less task bars and docks): one larger than that area opens as
// large as the area allows, never below its minimum size, moved into it. A
// window inside the area keeps its size and place.
//
// The frame is often unknown when a window is first shown (the window manager
// adds it afterwards): a usual title bar is counted until the real frame is
// reported, and the window is fitted again then.

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <functional>
#include <optional>

class QWidget;

// Fits AWindow into its work area now. True when it had to change.
bool VYXFitInWorkArea(QWidget& AWindow);

// AWindow opens centred on its opener when the program first shows it (a
// dialog: each time it is shown after it finished); each time it is shown,
// and again when the window manager reports a frame other than the one
// counted, it is fitted into its work area.
void VYXOpenCentredOnOpener(QWidget& AWindow);

// Where a window goes: the top-left corner of its frame on the screen, for
// the size it has with its frame.
using TVYXFramePlace = std::function<QPoint(const QSize& AWithFrame)>;

// Places AWindow now with its frame where APlace puts it, fitted into the work
// area, and keeps it there as a window that opens centred does; for a window
// the program places beside what it serves. Called before each show.
void VYXPlaceWithFrame(QWidget& AWindow, const TVYXFramePlace& APlace);

// AWindow, at the size it has, is placed centred on the primary screen's
// work area and fitted into it, frame included, then maximised: restored, it
// takes that size and place. Each time it is restored to a size and place
// that leave its work area (ones it had on a larger screen), it is fitted
// into that area.
void VYXOpenMaximised(QWidget& AWindow);

// The frame counted for a decorated window whose frame is not known yet.
QMargins VYXAssumedFrame();

// Replaces what the window system reports of a window's frame, for tests:
// nullopt stands for a frame not known yet. An empty function goes back to
// the window system.
void VYXSetFrameProvider(std::function<std::optional<QMargins>(const QWidget&)> AFrame);
