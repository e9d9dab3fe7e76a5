#pragma once
// The main window of the program.

#include <QMainWindow>

#include "platform/Colors.h"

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

 private:
  bool FKeyPreview = true;
};

// The one main window while it exists.
extern TFrmMain* FrmMain;
