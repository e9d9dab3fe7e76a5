#pragma once
// Monitors and their work areas (the screen minus task bars and docks), in
// screen coordinates.

#include <QPoint>
#include <QRect>
#include <functional>

// The work area of the monitor that contains the point, or of the nearest one.
QRect WorkAreaNearest(const QPoint& AScreenPoint);

// The rectangle that spans every monitor.
QRect VirtualDesktopRect();

// Replaces the monitor geometry for tests: `AWorkArea` answers WorkAreaNearest.
// An empty function goes back to the real screens.
void SetWorkAreaProvider(std::function<QRect(const QPoint&)> AWorkArea);
