/*
 * Builds the cover board-size prompt from plain Qt widgets at fixed positions and connects it to
 * the template loader. The constructor fills two spin boxes. AskCoverBoardSizeCm runs the dialog
 * modally and reads it back through TakeResult. The QWidget overload of LoadCoverGabarito passes a
 * lambda wrapping that prompt to the callback overload, so the prompt appears only when that
 * loader calls it.
 */
#include "ui/UCoverGabaritoDialog.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "platform/LocaleFormat.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXScreenFit.h"

namespace {

// The numbers are typed with the user's decimal separator, like every other
// number field, and without group separators.
QLocale SeparatorLocale() {
  // A comma separator selects Brazilian Portuguese, whose decimal separator is a comma. Anything
  // else uses the C locale and its point.
  QLocale locale = DecimalSeparator() == u',' ? QLocale(QLocale::Portuguese, QLocale::Brazil) : QLocale::c();
  // Because group separators are rejected, a typed group separator makes the input invalid instead
  // of being skipped.
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

QDoubleSpinBox* MakeSizeEdit(QWidget* parent, const QRect& geometry, double value, double fallback) {
  auto* edit = new QDoubleSpinBox(parent);
  edit->setGeometry(geometry);
  // The spin box clamps sizes into 1..300 cm, and a given value of 0 or less shows the fallback
  // instead.
  edit->setRange(1, 300);
  edit->setLocale(SeparatorLocale());
  edit->setDecimals(2);
  edit->setValue(value > 0 ? value : fallback);
  return edit;
}

void MakeLabel(QWidget* parent, const QRect& geometry, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
}

}  // namespace

TCoverBoardSizeDialog::TCoverBoardSizeDialog(QWidget* owner, double widthCm, double heightCm) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Dimensão da prancha da capa"));
  setFont(QFont(QStringLiteral("Segoe UI"), 9));
  setFixedSize(320, 150);
  VYXOpenCentredOnOpener(*this);

  MakeLabel(this, {18, 20, 120, 20}, QStringLiteral("Largura (cm):"));
  FWidth = MakeSizeEdit(this, {150, 16, 150, 26}, widthCm, 62);
  MakeLabel(this, {18, 54, 120, 20}, QStringLiteral("Altura (cm):"));
  FHeight = MakeSizeEdit(this, {150, 50, 150, 26}, heightCm, 32);

  FOk = new QPushButton(QStringLiteral("OK"), this);
  FOk->setGeometry(150, 104, 72, 30);
  FOk->setDefault(true);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  FCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  FCancel->setGeometry(228, 104, 72, 30);
  // Cancel is not an auto-default, so Enter keeps triggering OK.
  FCancel->setAutoDefault(false);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well
}

bool TCoverBoardSizeDialog::TakeResult(double& widthCm, double& heightCm) const {
  if (result() != QDialog::Accepted) return false;
  widthCm = FWidth->value();
  heightCm = FHeight->value();
  // The sizes are written before the check. With the spin boxes' minimum of 1, an accepted dialog
  // always passes it.
  return widthCm > 0 && heightCm > 0;
}

bool AskCoverBoardSizeCm(QWidget* owner, double& widthCm, double& heightCm) {
  // The caller's sizes seed the edits and receive the confirmed values, so a cancel leaves them
  // unchanged.
  TCoverBoardSizeDialog dialog(owner, widthCm, heightCm);
  VYXExecModal(dialog);
  return dialog.TakeResult(widthCm, heightCm);
}

bool LoadCoverGabarito(QWidget* owner, const QString& fileName, TCoverTemplate& tpl, QString& error) {
  return LoadCoverGabarito(
      [owner](double& widthCm, double& heightCm) { return AskCoverBoardSizeCm(owner, widthCm, heightCm); }, fileName,
      tpl, error);
}
