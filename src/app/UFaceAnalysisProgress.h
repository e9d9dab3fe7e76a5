#pragma once
// The small modal window "Otimização por IA" shown while the photos whose crop
// is at risk are analysed for faces: counts, a progress bar and a cancel
// button. It only displays what the main window tells it and carries the
// cancel request; the main window closes it when the last result arrives.

#include <QDialog>
#include <cstdint>

class QLabel;
class TVYXButton;

class TFaceAnalysisProgressForm : public QDialog {
  Q_OBJECT
 public:
  explicit TFaceAnalysisProgressForm(QWidget* AOwner = nullptr);

  // Resets the window for a batch of ATotal photos (it may serve several).
  void BeginAnalysis(std::int32_t ATotal);
  // Shows the counts and fills the bar.
  void UpdateProgress(std::int32_t ADone, std::int32_t AFaces, std::int32_t AFailures);
  void SetPhase(const QString& AText);
  // True once the cancel button was pressed (not by the close box).
  bool Cancelled() const { return FCancelled; }
  void CancelClick();
  void ResizeFill(std::int32_t ADone);

  QLabel* TitleLabel() const { return FTitleLabel; }
  QLabel* DetailLabel() const { return FDetailLabel; }
  QLabel* CountLabel() const { return FCountLabel; }
  QWidget* Track() const { return FTrack; }
  QWidget* Fill() const { return FFill; }
  TVYXButton* CancelButton() const { return FCancel; }

 private:
  QLabel* FTitleLabel = nullptr;
  QLabel* FDetailLabel = nullptr;
  QLabel* FCountLabel = nullptr;
  QWidget* FTrack = nullptr;
  QWidget* FFill = nullptr;
  TVYXButton* FCancel = nullptr;
  bool FCancelled = false;
  std::int32_t FTotal = 0;
};
