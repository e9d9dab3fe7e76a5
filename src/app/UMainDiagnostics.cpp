// Diagnostic log of the main window (platform/DiagnosticLog).
#include "app/UMain.h"

void TFrmMain::DiagnosticLog(const QString& msg) { FLog->Add(msg); }

void TFrmMain::FlushDiagnosticLog() { FLog->Flush(); }
