#pragma once
// The preflight report: a summary of the album check and one row per finding,
// shown after the verify command and before an export that has errors
// (blocked) or warnings (asks for confirmation).

#include "render/UAlbumPreflight.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

enum TPreflightDlgMode : std::uint8_t { pdView = 0, pdExportBlocked = 1, pdExportWarn = 2 };

// The severity column's text: "⚠ AVISO", "✕ ERRO" or "ℹ INFO".
QString SevText(TPfSeverity ASeverity);

class TPreflightForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPreflightForm(QWidget* AOwner);
  void Build(const TPreflightResult& AResult, TPreflightDlgMode AMode);

  QTreeWidget* List() const { return FList; }
  // The window's labels from top to bottom, and its buttons from left to right.
  const QList<QLabel*>& Labels() const { return FLabels; }
  const QList<QPushButton*>& Buttons() const { return FButtons; }

 private:
  QLabel* AddLabel(const QString& AText, int ALeft, int ATop, int AWidth, bool ABold = false);
  // A bottom button of at least AWidth; PlaceButtons lines them up from the
  // right edge, ARightMargin from it, in the order they were added.
  QPushButton* AddButton(const QString& ACaption, int AWidth, int AModalResult, bool ADefault);
  void PlaceButtons(int ARightMargin);
  void BtnClick(int ATag);

  QTreeWidget* FList = nullptr;
  QList<QLabel*> FLabels;
  QList<QPushButton*> FButtons;
};

// Shows the report modally: QDialog::Accepted only when "Exportar mesmo
// assim" was pressed in the warn mode, QDialog::Rejected otherwise (also when
// the window is closed).
int ShowPreflightDialog(QWidget* AOwner, const TPreflightResult& AResult, TPreflightDlgMode AMode);
