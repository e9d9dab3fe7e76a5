// Diagnostic log of the main window (platform/DiagnosticLog).
#include "app/UMain.h"

QString TFrmMain::DiagnosticLogPath() { return TDiagnosticLog::FilePath(); }

void TFrmMain::DiagnosticLog(const QString& msg) { FLog->Add(msg); }

void TFrmMain::FlushDiagnosticLog() { FLog->Flush(); }
