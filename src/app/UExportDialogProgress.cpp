// The export progress window: unit, pages, percentage bar, step and tips, and
// the cancel request that the export polls.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/UExportDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXWindowLook.h"
#include "ui/UVYXScreenFit.h"

// Seven tips. NextTip wraps with % 7, so that modulus and this count must stay equal.
const char* const EXPORT_TIPS[7] = {
    "300 DPI já basta para impressão fotográfica; acima disso o arquivo só cresce.",
    "A capa sai como arquivo separado e não desloca a numeração das páginas.",
    "Qualidade \"Alta\" (95) equilibra nitidez e tamanho para a maioria das gráficas.",
    "O perfil de cor ICC vai gravado dentro de cada JPG; a gráfica lê do arquivo.",
    "Lâminas \"em revisão\" também são exportadas — confira antes de enviar.",
    "No modo \"Páginas\", cada lâmina vira dois arquivos (um por página).",
    "Cancelar interrompe só após terminar a lâmina atual, sem gerar arquivo parcial.",
};

TExportProgressForm* TExportProgressForm::CreateForExport(QWidget* AOwner, int ASpreadCount) {
  return new TExportProgressForm(AOwner, ASpreadCount);
}

// Scales a length given at 96 dpi to the window's screen through VYXScale.
int TExportProgressForm::S(int APx96) const { return VYXScale(this, APx96); }

TExportProgressForm::TExportProgressForm(QWidget* AOwner, int ASpreadCount)
    : QDialog(AOwner), FTotal(std::max(1, ASpreadCount)) {
  // The flags give the window a title and system menu but omit the close-button hint.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
  setWindowTitle(QStringLiteral("Exportando álbum"));
  // The window is non-modal, so the caller's export loop keeps running and drives updates through
  // Tick.
  setModal(false);
  VYXApplyWindowLook(*this, 9, VYXTheme.Background);
  setFixedSize(S(470), S(256));
  VYXOpenCentredOnOpener(*this);

  const int logo = S(44);
  // The form owns this image and deletes it in the destructor.
  FLogoBmp = new QImage(VYXAppLogoBitmap(logo, VYXTheme.Background));
  FIcon = new TVYXPaintBox(this);
  FIcon->setGeometry(S(20), S(20), logo, logo);
  FIcon->OnPaint = [this](TVYXPaintBox& box, QPainter& p) {
    p.fillRect(box.rect(), ToQColor(VYXTheme.Background));
    if (!FLogoBmp->isNull())
      p.drawImage((box.width() - FLogoBmp->width()) / 2, (box.height() - FLogoBmp->height()) / 2, *FLogoBmp);
  };

  FTitleLbl = VYXMakeLabel(this, QStringLiteral("Exportando álbum..."), VYXTheme.TextPrimary,
                           QRect(S(78), S(18), S(372), S(20)), {true, false, Qt::AlignLeft | Qt::AlignVCenter});
  FSpreadLbl = VYXMakeLabel(this, QString(), VYXTheme.TextSecondary, QRect(S(78), S(42), S(372), S(16)));
  FPagesLbl = VYXMakeLabel(this, QString(), VYXTheme.TextSecondary, QRect(S(78), S(60), S(372), S(16)));

  FBarBox = new TVYXPaintBox(this);
  FBarBox->setGeometry(S(20), S(92), S(430), S(14));
  FBarBox->OnPaint = [this](TVYXPaintBox&, QPainter& p) { BarPaint(p); };

  FPercentLbl = VYXMakeLabel(this, QStringLiteral("0%"), VYXTheme.TextSecondary, QRect(S(20), S(112), S(430), S(16)));
  FStepLbl = VYXMakeLabel(this, QString(), VYXTheme.TextSecondary, QRect(S(20), S(130), S(430), S(16)));
  FTipLbl = VYXMakeLabel(this, QString(), VYXTheme.TextSecondary, QRect(S(20), S(160), S(430), S(46)),
                         {false, true, Qt::AlignLeft | Qt::AlignTop});
  QFont italic = FTipLbl->font();
  italic.setItalic(true);
  FTipLbl->setFont(italic);

  FCancelBtn = new TVYXButton(this);
  FCancelBtn->SetCaption(QStringLiteral("Cancelar"));
  FCancelBtn->setGeometry(S(354), S(216), S(96), S(28));
  FCancelBtn->OnClick = [this](QWidget&) { CancelClick(); };

  // Tips change every 5 s. The direct NextTip call fills the label at once instead of after the
  // first timeout.
  FTipTimer = new QTimer(this);
  FTipTimer->setInterval(5000);
  connect(FTipTimer, &QTimer::timeout, this, [this] { NextTip(); });
  FTipTimer->start();
  NextTip();

  // Keyboard preview: Escape reaches the window whatever control has the focus.
  qApp->installEventFilter(this);
}

TExportProgressForm::~TExportProgressForm() {
  // The filter is removed first, so the application stops routing events to an object being
  // destroyed.
  qApp->removeEventFilter(this);
  delete FLogoBmp;
}

// Repaints immediately and processes pending events. This lets the window redraw, and cancel
// clicks or Escape arrive, while the caller's loop holds the thread.
void TExportProgressForm::Tick() {
  repaint();
  QCoreApplication::processEvents();
}

void TExportProgressForm::BeginSpread(int AIndex1, int AFirstPage, int ALastPage) {
  FSpreadLbl->setText(
      QStringLiteral("Lâmina %1 de %2").arg(AIndex1 - FCoverUnits).arg(std::max(1, FTotal - FCoverUnits)));
  FPagesLbl->setText(QString::asprintf("Páginas %.2d-%.2d", AFirstPage, ALastPage));
  Tick();
}

void TExportProgressForm::BeginCover() {
  // BeginCover must come before the BeginSpread calls for their numbers to shift.
  FCoverUnits = 1;
  FSpreadLbl->setText(QStringLiteral("Capa (1 de %1)").arg(FTotal));
  FPagesLbl->setText(QString());
  Tick();
}

void TExportProgressForm::SetStep(const QString& AText) {
  FStepLbl->setText(AText);
  Tick();
}

void TExportProgressForm::CompleteSpread(int ADoneSpreads) {
  // Newly finished units leave the under-way count. Trace: FDone 2, FUnderWay 3 and ADoneSpreads 4
  // give FUnderWay 1 and FDone 4.
  FUnderWay = std::max(0, FUnderWay - std::max(0, ADoneSpreads - FDone));
  FDone = ADoneSpreads;
  ShowPercent();
}

void TExportProgressForm::ShowWorking(int ADone, int AUnderWay) {
  FDone = ADone;
  FUnderWay = std::max(0, AUnderWay);
  ShowPercent();
}

void TExportProgressForm::ShowPercent() {
  // Finished units count fully and units under way count half. Trace: 3 done and 2 under way out
  // of 10 give (3+1)/10 = 40%.
  const double pct = std::nearbyint((FDone + 0.5 * FUnderWay) / FTotal * 100.0);
  FPct = static_cast<int>(std::clamp(pct, 0.0, 100.0));
  FBarBox->repaint();
  FPercentLbl->setText(QString::number(FPct) + u'%');
  Tick();
}

void TExportProgressForm::NextTip() {
  FTipIdx = (FTipIdx + 1) % 7;
  FTipLbl->setText(QStringLiteral("Dica: ") + QString::fromUtf8(EXPORT_TIPS[FTipIdx]));
  FTipLbl->repaint();
}

void TExportProgressForm::BarPaint(QPainter& ACanvas) {
  const int w = FBarBox->width(), h = FBarBox->height(), r = S(4);
  ACanvas.fillRect(0, 0, w, h, ToQColor(VYXTheme.Background));
  ACanvas.setRenderHint(QPainter::Antialiasing, true);
  ACanvas.setPen(QPen(ToQColor(VYXTheme.Border), 1));
  ACanvas.setBrush(ToQColor(VYXTheme.Surface));
  ACanvas.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), r, r);
  // The fill is proportional to the inner width. For example, a bar 430 px wide at 50% gives 214
  // px, and a fill under 1 px is not drawn.
  const int filled = static_cast<int>(std::nearbyint(FPct * (w - 2) / 100.0));
  if (filled >= 1) {
    ACanvas.setPen(Qt::NoPen);
    ACanvas.setBrush(ToQColor(VYXTheme.Accent));
    ACanvas.drawRoundedRect(QRectF(1, 1, filled, h - 2), r, r);
  }
}

void TExportProgressForm::CancelClick() {
  // The export polls this flag. Disabling the button makes the request happen once.
  FCancelRequested = true;
  FCancelBtn->setEnabled(false);
  FTipTimer->stop();
  FStepLbl->setText(QStringLiteral("Cancelando após a lâmina atual..."));
  Tick();
}

bool TExportProgressForm::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    auto* w = qobject_cast<QWidget*>(o);
    // The filter is installed on the whole application, so Escape typed into any widget of this
    // window arrives here and cancels once. Later presses are still swallowed.
    if (w && w->window() == this) {
      if (FCancelBtn->isEnabled()) CancelClick();
      return true;  // swallowed: the window never closes by Escape
    }
  }
  return QDialog::eventFilter(o, e);
}

void TExportProgressForm::closeEvent(QCloseEvent* e) {
  // Closing by the system menu asks to cancel and only hides the window; the
  // export closes it when it stops.
  FCancelRequested = true;
  FTipTimer->stop();
  e->ignore();
  hide();
}

// Escape's default path ends up here. It requests the cancel and hides the window instead of
// ending it with a result.
void TExportProgressForm::reject() {
  FCancelRequested = true;
  FTipTimer->stop();
  hide();
}
