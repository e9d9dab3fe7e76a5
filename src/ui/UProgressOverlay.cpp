/*
 * Provides a fixed 480 x 112 panel that is created hidden. Start centres it over the parent and
 * shows it. SetProgress updates the bar and text and paints at once. SetIndeterminate switches the
 * bar between a busy range and 0..100.
 */
#include "ui/UProgressOverlay.h"

#include <QLabel>
#include <QProgressBar>

#include "ui/UVYXBuildKit.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"

TProgressOverlay::TProgressOverlay(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FSaveProgressPanel"));
  VYXSetBackground(*this, VYXTheme.Surface);
  setGeometry(0, 0, 480, 112);
  setVisible(false);
  FLabel = VYXMakeLabel(this, QStringLiteral("Salvando projeto..."), 0xFFFFFF, QRect(18, 18, 444, 26));
  FLabel->setObjectName(QStringLiteral("FSaveProgressLabel"));
  FLabel->setAlignment(Qt::AlignCenter);
  SetFontSize(FLabel, 10);
  FBar = new QProgressBar(this);
  FBar->setObjectName(QStringLiteral("FSaveProgressBar"));
  FBar->setGeometry(20, 58, 440, 24);
  FBar->setRange(0, 100);
  FBar->setValue(0);
}

void TProgressOverlay::Start(const QString& AStatus) {
  // The panel is centred only here, so a later resize of the parent leaves it where it was.
  if (const QWidget* parent = parentWidget())
    move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
  FLabel->setText(AStatus);
  FBar->setValue(0);
  setVisible(true);
  raise();
}

void TProgressOverlay::SetProgress(int APercent, const QString& AStatus) {
  FBar->setValue(APercent);
  FLabel->setText(AStatus);
  // repaint paints immediately instead of scheduling a paint, so the change shows even while the
  // work keeps the event loop busy.
  repaint();
}

void TProgressOverlay::SetIndeterminate(bool AOn) {
  if (AOn) {
    // A 0..0 range makes QProgressBar show a busy indicator.
    FBar->setRange(0, 0);
    return;
  }
  FBar->setRange(0, 100);
  FBar->setValue(0);
}
