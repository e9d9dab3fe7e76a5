#pragma once
// Windows on screens smaller than they are: a window that, frame included,
// does not lie inside the work area of its screen (the screen less task bars
// and docks) opens as large as that area allows, never below its minimum
// size, and moved into it. A window inside the area keeps its size and place.

class QWidget;

// Fits AWindow into its work area now. True when it had to change.
bool VYXFitInWorkArea(QWidget& AWindow);
// Fits AWindow into its work area each time it is shown.
void VYXKeepInWorkArea(QWidget& AWindow);
