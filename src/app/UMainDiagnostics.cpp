// Diagnostic log of the main window (platform/DiagnosticLog).
#include "app/UMain.h"

// Every line since start-up, rewritten whole to TDiagnosticLog::FilePath() by a
// 250 ms timer armed by the first line after a flush.
void TFrmMain::DiagnosticLog(const QString& msg) { FLog->Add(msg); }

