#pragma once
// The board-size prompt of the cover template import, built from Qt's
// standard controls, and the import entry point that uses it.

#include "model/UCoverGabarito.h"

#include <QDialog>

class QDoubleSpinBox;
class QPushButton;

// "Dimensão da prancha da capa": width and height of the cover board in cm.
class TCoverBoardSizeDialog : public QDialog {
 public:
  // Sizes of 0 or less show the defaults 62 x 32 cm.
  TCoverBoardSizeDialog(QWidget* owner, double widthCm, double heightCm);

  QDoubleSpinBox* WidthEdit() const { return FWidth; }
  QDoubleSpinBox* HeightEdit() const { return FHeight; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CancelButton() const { return FCancel; }

  // After the dialog closed: confirmed with two sizes above 0 writes them and
  // returns true; otherwise the sizes are left as they were.
  bool TakeResult(double& widthCm, double& heightCm) const;

 private:
  QDoubleSpinBox* FWidth;
  QDoubleSpinBox* FHeight;
  QPushButton* FOk;
  QPushButton* FCancel;
};

// Shows the prompt modally (through VYXExecModal); true with the confirmed sizes.
bool AskCoverBoardSizeCm(QWidget* owner, double& widthCm, double& heightCm);

// LoadCoverGabarito with the board-size prompt over `owner`.
bool LoadCoverGabarito(QWidget* owner, const QString& fileName, TCoverTemplate& tpl, QString& error);
