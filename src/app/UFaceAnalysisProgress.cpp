/*
 * Fixed 520×190 modal window that follows a face-analysis batch. BeginAnalysis resets the labels,
 * the button and the bar for a new total, and UpdateProgress rewrites the count line and widens
 * the fill. The fill is a child widget inside the track, so it grows from the track's left edge.
 * CancelClick records the request and ends the run with result 2; callers read Cancelled
 * afterwards.
 */
#include "app/UFaceAnalysisProgress.h"

#include <QLabel>
#include <algorithm>

#include "platform/Rounding.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"
#include "ui/UVYXScreenFit.h"

namespace {

const QString AnalysingTitle = QStringLiteral("Otimizando enquadramentos...");
const QString AnalysingDetail = QStringLiteral("Detectando rostos somente nas fotos que precisariam de corte.");
const QString CancelCaption = QStringLiteral("Cancelar");

// A plain widget filled with one colour; both the track and the fill are made this way.
QWidget* NewBar(QWidget* AParent, TColor AColor, const QRect& ABounds) {
  auto* bar = new QWidget(AParent);
  VYXSetBackground(*bar, AColor);
  bar->setGeometry(ABounds);
  return bar;
}

}  // namespace

// The window keeps plain pixel positions: it does not scale with the screen.
TFaceAnalysisProgressForm::TFaceAnalysisProgressForm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(QStringLiteral("Otimização por IA"));
  setModal(true);
  setFixedSize(520, 190);
  VYXOpenCentredOnOpener(*this);
  VYXApplyWindowLook(*this, 9, VYXTheme.Background);

  FTitleLabel = VYXMakeLabel(this, AnalysingTitle, VYXTheme.TextPrimary, QRect(24, 20, 472, 24), {.Bold = true});
  QFont titleFont = FTitleLabel->font();
  titleFont.setPointSize(11);
  FTitleLabel->setFont(titleFont);
  FDetailLabel = VYXMakeLabel(this, AnalysingDetail, VYXTheme.TextSecondary, QRect(24, 49, 472, 34),
                              {.WordWrap = true, .Align = Qt::AlignLeft | Qt::AlignTop});
  FTrack = NewBar(this, VYXTheme.SurfaceAlt, QRect(24, 92, 472, 12));
  FFill = NewBar(FTrack, VYXTheme.Accent, QRect(0, 0, 0, 12));
  // The counts may take the whole row (large batches give long numbers).
  FCountLabel = VYXMakeLabel(this, QStringLiteral("0 de 0 fotos"), VYXTheme.TextSecondary, QRect(24, 112, 472, 22));
  FCancel = new TVYXButton(this);
  FCancel->SetCaption(CancelCaption);
  FCancel->setGeometry(384, 142, 112, 30);
  FCancel->OnClick = [this](QWidget&) { CancelClick(); };
}

void TFaceAnalysisProgressForm::BeginAnalysis(std::int32_t ATotal) {
  // Clearing the flag and re-enabling the button lets a reused window cancel again.
  FCancelled = false;
  FTotal = ATotal;
  FCancel->setEnabled(true);
  FCancel->SetCaption(CancelCaption);
  FTitleLabel->setText(AnalysingTitle);
  FDetailLabel->setText(AnalysingDetail);
  FCountLabel->setText(QStringLiteral("0 de %1 fotos").arg(ATotal));
  ResizeFill(0);
}

void TFaceAnalysisProgressForm::UpdateProgress(std::int32_t ADone, std::int32_t AFaces, std::int32_t AFailures) {
  // The failures part appears only when at least one photo failed.
  const QString extra = AFailures < 1 ? QString() : QStringLiteral("  •  %1 falha(s)").arg(AFailures);
  FCountLabel->setText(
      QStringLiteral("%1 de %2 fotos de risco  •  %3 rosto(s)%4").arg(ADone).arg(FTotal).arg(AFaces).arg(extra));
  ResizeFill(ADone);
}

void TFaceAnalysisProgressForm::SetPhase(const QString& AText) { FTitleLabel->setText(AText); }

void TFaceAnalysisProgressForm::CancelClick() {
  FCancelled = true;
  FCancel->setEnabled(false);
  FCancel->SetCaption(QStringLiteral("Cancelando..."));
  SetPhase(QStringLiteral("Cancelando análise..."));
  // Result 2 is neither Accepted (1) nor Rejected (0), so a caller comparing with Accepted treats
  // it as not completed.
  done(2);
}

void TFaceAnalysisProgressForm::ResizeFill(std::int32_t ADone) {
  const int trackWidth = FTrack->contentsRect().width();
  int width = 0;
  // Trace: 3 of 8 on a 472 px track gives 177 px. A zero total keeps the width at 0, and the clamp
  // stops a done count above the total from overflowing the track.
  if (FTotal > 0) width = int(RoundHalfEven(double(ADone) / FTotal * trackWidth));
  FFill->resize(std::clamp(width, 0, trackWidth), FFill->height());
}
