#pragma once
// Program entry: prepares the floating-point unit and the application object,
// creates the main window and runs the event loop until it closes.

#include <functional>

class TFrmMain;

// Runs the program inside an existing QApplication. `onShown`, when set, is
// called once the main window is shown (tests close the window from it).
int RunKelvora(const std::function<void(TFrmMain&)>& onShown = {});
