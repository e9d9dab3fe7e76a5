#pragma once
// The main window of the program.

#include <QMainWindow>
#include <QStringList>

#include "platform/Colors.h"

class QTimer;

// Colours of the window's module ($BBGGRR).
constexpr TColor Dark = 0x1D1B1B;
constexpr TColor Dark2 = 0x282525;
constexpr TColor Silver = 0xE9E7E7;

inline const QString KelvoraCaption = QStringLiteral("Kelvora 1.1.4");

class TFrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmMain(QWidget* parent = nullptr);
  ~TFrmMain() override;

  // Keys reach the window before the focused control.
  bool KeyPreview() const { return FKeyPreview; }

  // Diagnostic log: every line since start-up, rewritten whole to
  // DiagnosticLogPath() by a 250 ms timer armed by the first line after a flush.
  void DiagnosticLog(const QString& msg);
  void FlushDiagnosticLog();
  const QStringList& Diagnostics() const { return FDiagnostics; }
  QTimer* DiagTimer() const { return FDiagTimer; }
  static QString DiagnosticLogPath();

  // Set by the canvas painting code; log flushes wait while it is set.
  bool InCanvasPaint() const { return FInCanvasPaint; }
  void SetInCanvasPaint(bool value) { FInCanvasPaint = value; }

 private:
  bool FKeyPreview = true;
  bool FInCanvasPaint = false;
  QStringList FDiagnostics;
  QTimer* FDiagTimer = nullptr;
};

// The one main window while it exists.
extern TFrmMain* FrmMain;
