#pragma once
// Program entry: prepares the floating-point unit and the application object,
// creates the main window and runs the event loop until it closes.

#include <functional>

class QString;
class QTranslator;
class TFrmMain;

// Runs the program inside an existing QApplication: the main window, then the
// usage telemetry and the update check, then the event loop; the services'
// threads are stopped before it returns. `onShown`, when set, is
// called once the main window is shown (tests close the window from it).
int RunKelvora(const std::function<void(TFrmMain&)>& onShown = {});

// Loads Qt's own texts (file dialogs and their questions) in Brazilian
// Portuguese from `folder` and installs them on the application. When they
// cannot be loaded, logs one line saying so and what provides them. True when
// installed.
bool InstallQtTranslations(QTranslator& translator, const QString& folder);
