#pragma once
// Windows on screens smaller than they are: a window whose size, frame
// included, does not fit in the work area of its screen (the screen less task
// bars and docks) opens as large as that area allows, never below its minimum
// size, centred in it. A window that fits keeps its size and place.

class QWidget;

// Fits AWindow into its work area now. True when it had to change.
bool VYXFitInWorkArea(QWidget& AWindow);
// Fits AWindow into its work area each time it is shown.
void VYXKeepInWorkArea(QWidget& AWindow);
