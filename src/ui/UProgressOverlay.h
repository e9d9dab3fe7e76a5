#pragma once
// A panel that floats centred over its parent while long work runs (a save,
// an open, a busy command): a status line above a progress bar.

#include <QWidget>

class QLabel;
class QProgressBar;

class TProgressOverlay : public QWidget {
 public:
  explicit TProgressOverlay(QWidget* AParent);

  // Centred in the parent, the text at 0 %, shown in front of everything.
  void Start(const QString& AStatus);
  // The bar at APercent (0..100) with the text, painted at once.
  void SetProgress(int APercent, const QString& AStatus);
  // A bar without an end for work of unknown length; off: back to 0..100 at 0.
  void SetIndeterminate(bool AOn);

 private:
  QLabel* FLabel = nullptr;
  QProgressBar* FBar = nullptr;
};
