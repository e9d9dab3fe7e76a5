#pragma once
// Windows on screens smaller than they are: a window that, frame included,
// does not lie inside the work area of its screen (the screen less task bars
// and docks) opens as large as that area allows, never below its minimum
// size, and moved into it. A window inside the area keeps its size and place.
//
// The frame is often unknown when a window is first shown (the window manager
// adds it afterwards): a usual title bar is counted until the real frame is
// reported, and the window is fitted again then.

#include <QMargins>
#include <functional>
#include <optional>

class QWidget;

// Fits AWindow into its work area now. True when it had to change.
bool VYXFitInWorkArea(QWidget& AWindow);
// Fits AWindow into its work area each time it is shown, and again when the
// window manager reports a frame other than the one it was fitted with.
void VYXKeepInWorkArea(QWidget& AWindow);

// The frame counted for a decorated window whose frame is not known yet.
QMargins VYXAssumedFrame();

// Replaces what the window system reports of a window's frame, for tests:
// nullopt stands for a frame not known yet. An empty function goes back to
// the window system.
void VYXSetFrameProvider(std::function<std::optional<QMargins>(const QWidget&)> AFrame);
