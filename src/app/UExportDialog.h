#pragma once
// The export's windows: the options dialog with its spread picker, and the
// progress window shown while the export runs on the main thread.

#include <QDialog>
#include <QString>
#include <QVector>
#include <cstdint>

#include "render/UExportOptions.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPushButton;
class QRadioButton;
class QTimer;
class TVYXButton;
class TVYXPaintBox;

// ---- export options ----


// "Páginas 03-04" for the spread of index 1 (its two page numbers).
QString SpreadPagesCaption(int ASpreadIndex);

// Ascending insertion sort in place.
void SortAsc(TExportDialogIntArray& A);

// The spread picker: one checkable line per spread.
class TPickSpreadsForm : public QDialog {
  Q_OBJECT
 public:
  TPickSpreadsForm(QWidget* AOwner, int ASpreadCount, const TExportDialogIntArray& APreselected);
  QListWidget* List() const { return FList; }
  QPushButton* SelectAllButton() const { return FAllBtn; }
  QPushButton* ClearButton() const { return FClearBtn; }
  QPushButton* OkButton() const { return FOkBtn; }
  QPushButton* CancelButton() const { return FCancelBtn; }
  // The indices of the checked lines, ascending.
  TExportDialogIntArray Checked() const;

 private:
  void CheckAll(bool AChecked);
  QListWidget* FList;
  QPushButton *FAllBtn, *FClearBtn, *FOkBtn, *FCancelBtn;
};

// Shows the picker; on OK true with the checked indices (possibly none).
bool PickSpreads(QWidget* AOwner, int ASpreadCount, const TExportDialogIntArray& APreselected,
                 TExportDialogIntArray& AResult);

class TExportJpgForm : public QDialog {
  Q_OBJECT
 public:
  TExportJpgForm(QWidget* AOwner, int ASpreadCount, int ACurrentSpread, bool AHasCover, bool AViewingCover);

  // Creates the window, shows it modally and reads the choice back. False when
  // cancelled or when nothing would be exported.
  static bool Execute(QWidget* AOwner, const TExportOptions& ADefaults, int ASpreadCount, int ACurrentSpread,
                      bool AHasCover, bool AViewingCover, TExportOptions& AResult);

  void BuildUI(const TExportOptions& ADefaults);
  void RefreshScopeInfo();
  // The options the window shows, on ADefaults; true when something is to be
  // exported to a named folder.
  bool ReadResult(const TExportOptions& ADefaults, TExportOptions& AResult) const;

  void ScopeChanged();
  void SelectClick();
  void BrowseClick();
  void OkClick();
  void CancelClick();

  QLineEdit* FolderEdit() const { return FFolderEdit; }
  QLineEdit* BaseEdit() const { return FBaseEdit; }
  QComboBox* ModeCombo() const { return FModeCombo; }
  QComboBox* QualityCombo() const { return FQualityCombo; }
  QLineEdit* DpiEdit() const { return FDpiEdit; }
  QCheckBox* CoverCheck() const { return FCoverCheck; }
  QCheckBox* PdfCheck() const { return FPdfCheck; }
  QRadioButton* ScopeAll() const { return FScopeAll; }
  QRadioButton* ScopeCurrent() const { return FScopeCurrent; }
  QRadioButton* ScopeSelect() const { return FScopeSelect; }
  QRadioButton* ScopeNone() const { return FScopeNone; }
  QPushButton* SelectBtn() const { return FSelectBtn; }
  QLabel* ScopeInfo() const { return FScopeInfo; }
  const TExportDialogIntArray& Picked() const { return FPicked; }

 private:
  bool CoverIncluded() const;

  QLineEdit *FFolderEdit = nullptr, *FBaseEdit = nullptr, *FDpiEdit = nullptr;
  QComboBox *FModeCombo = nullptr, *FQualityCombo = nullptr;
  QCheckBox *FCoverCheck = nullptr, *FPdfCheck = nullptr;
  QRadioButton *FScopeAll = nullptr, *FScopeCurrent = nullptr, *FScopeSelect = nullptr, *FScopeNone = nullptr;
  QPushButton* FSelectBtn = nullptr;
  QLabel* FScopeInfo = nullptr;
  int FSpreadCount;
  int FCurrentSpread;
  bool FHasCover;
  bool FViewingCover;
  TExportDialogIntArray FPicked;
};

// ---- export progress ----

// The tips the progress window shows in turn, every five seconds.
extern const char* const EXPORT_TIPS[7];

class TExportProgressForm : public QDialog {
  Q_OBJECT
 public:
  // A window for ASpreadCount units (below 1 counts as 1); the caller shows it.
  static TExportProgressForm* CreateForExport(QWidget* AOwner, int ASpreadCount);
  ~TExportProgressForm() override;

  // Unit AIndex1 (1-based) is a spread; once the cover was begun it counts
  // as a unit, so the spread line numbers the spreads alone.
  void BeginSpread(int AIndex1, int AFirstPage, int ALastPage);
  void BeginCover();
  void SetStep(const QString& AText);
  // ADoneSpreads units finished; as many of those under way count as finished.
  void CompleteSpread(int ADoneSpreads);
  // ADone units finished and AUnderWay more begun: the percentage counts each
  // unit begun as half done, so it moves as soon as spreads start.
  void ShowWorking(int ADone, int AUnderWay);
  // Repaints the window at once and handles the application's pending events.
  void Tick();
  bool CancelRequested() const { return FCancelRequested; }

  void NextTip();
  void CancelClick();

  int Percent() const { return FPct; }
  int TipIndex() const { return FTipIdx; }
  QLabel* SpreadLabel() const { return FSpreadLbl; }
  QLabel* PagesLabel() const { return FPagesLbl; }
  QLabel* PercentLabel() const { return FPercentLbl; }
  QLabel* StepLabel() const { return FStepLbl; }
  QLabel* TipLabel() const { return FTipLbl; }
  TVYXPaintBox* BarBox() const { return FBarBox; }
  TVYXButton* CancelButton() const { return FCancelBtn; }
  QTimer* TipTimer() const { return FTipTimer; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  TExportProgressForm(QWidget* AOwner, int ASpreadCount);
  void BarPaint(QPainter& ACanvas);
  int S(int APx96) const;
  void ShowPercent();

  TVYXPaintBox* FIcon = nullptr;
  QImage* FLogoBmp = nullptr;
  QLabel *FTitleLbl = nullptr, *FSpreadLbl = nullptr, *FPagesLbl = nullptr, *FPercentLbl = nullptr,
         *FStepLbl = nullptr, *FTipLbl = nullptr;
  TVYXPaintBox* FBarBox = nullptr;
  TVYXButton* FCancelBtn = nullptr;
  QTimer* FTipTimer = nullptr;
  bool FCancelRequested = false;
  int FTotal = 1;
  int FCoverUnits = 0;  // 1 once the cover was begun
  int FPct = 0;
  int FDone = 0, FUnderWay = 0;
  int FTipIdx = -1;
};
