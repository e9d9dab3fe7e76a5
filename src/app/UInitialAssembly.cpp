/*
 * Draws the dimming layer and the borderless assembly-choice dialog. AskInitialAssembly shows a
 * lightbox over the owner's window, then runs the dialog modally; each card, the close glyph and
 * Esc end it through done with a modal result that ChoiceForResult maps back to a TAssemblyChoice.
 * The lightbox is freed when AskInitialAssembly returns, after the modal run.
 */
#include "app/UInitialAssembly.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/UVYXControlsChoiceCard.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXScreenFit.h"

void PaintFramelessFrame(QPainter& APainter, const QWidget& AWindow, const QRect& ACloseRect, bool AHot) {
  APainter.setPen(QPen(ToQColor(VYXTheme.Border), 1));
  APainter.setBrush(Qt::NoBrush);
  // Inset so the 1 px pen lands inside the widget: QRect's right and bottom edges are inclusive,
  // so the lower side needs the extra pixel.
  APainter.drawRect(AWindow.rect().adjusted(1, 1, -2, -2));
  APainter.setPen(QPen(ToQColor(AHot ? VYXTheme.TextPrimary : VYXTheme.TextSecondary),
                       std::max(1, VYXScale(&AWindow, 2))));
  const QRect& r = ACloseRect;
  // Each diagonal ends one past the inclusive bottom-right corner, so the X spans the full width
  // and height of ACloseRect.
  APainter.drawLine(r.topLeft(), r.bottomRight() + QPoint(1, 1));
  APainter.drawLine(QPoint(r.right() + 1, r.top()), QPoint(r.left(), r.bottom() + 1));
}

bool TrackCloseHot(const QRect& ACloseRect, const QPoint& APos, bool& AHot) {
  const bool hot = ACloseRect.contains(APos);
  // Reports a change only on entering or leaving the glyph, so the caller repaints once per
  // crossing, not on every move.
  if (hot == AHot) return false;
  AHot = hot;
  return true;
}

// ---- lightbox ----

TChoiceLightboxForm::TChoiceLightboxForm(QWidget* AOwner) : QWidget(AOwner ? AOwner->window() : nullptr) {
  setObjectName(QStringLiteral("ChoiceLightbox"));
  // Without a system background only the alpha fill of paintEvent is drawn, so the window beneath
  // shows through dimmed; the layer never takes keyboard focus.
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  if (QWidget* host = parentWidget()) {
    setGeometry(host->rect());
    host->installEventFilter(this);
  }
  hide();
}

void TChoiceLightboxForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor dim = ToQColor(VYXTheme.Background);
  dim.setAlpha(170);
  p.fillRect(rect(), dim);
}

bool TChoiceLightboxForm::eventFilter(QObject* o, QEvent* e) {
  if (o == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(o, e);
}

std::unique_ptr<TChoiceLightboxForm> CreateLightbox(QWidget* AOwner) {
  return std::make_unique<TChoiceLightboxForm>(AOwner);
}

std::unique_ptr<TChoiceLightboxForm> ShowLightbox(QWidget* AOwner) {
  auto lightbox = CreateLightbox(AOwner);
  lightbox->show();
  lightbox->raise();
  // Painted at once rather than queued, so the dimming is already visible when the modal dialog's
  // loop starts.
  lightbox->repaint();
  return lightbox;
}

// ---- assembly choice ----

TInitialAssemblyForm::TInitialAssemblyForm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("InitialAssemblyForm"));
}

int TInitialAssemblyForm::S(int APx96) const { return VYXScale(this, APx96); }

void TInitialAssemblyForm::BuildUI() {
  setFont(QFont(QStringLiteral("Segoe UI"), 9));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(VYXTheme.Surface));
  setPalette(pal);
  setAutoFillBackground(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setMouseTracking(true);

  const int mg = S(28), gap = S(20), cardW = S(200), cardH = S(210);
  // Three cards with margins and gaps: at scale 1, 3×200 + 2×28 + 2×20 = 696 pixels wide; the
  // height set later is 64 + 210 + 28 = 302.
  const int clientW = 3 * cardW + 2 * mg + 2 * gap;
  // At scale 1 a 12 by 12 square, 16 pixels in from the top and right edges; subtracting
  // QPoint(1,1) makes the bottom-right corner inclusive.
  FCloseRect = QRect(QPoint(clientW - S(28), S(16)), QPoint(clientW - S(16), S(28)) - QPoint(1, 1));

  auto* title = new QLabel(QStringLiteral("Como deseja montar este álbum?"), this);
  QFont tf = font();
  tf.setBold(true);
  tf.setPointSize(12);
  title->setFont(tf);
  QPalette tp = title->palette();
  tp.setColor(QPalette::WindowText, ToQColor(VYXTheme.TextPrimary));
  title->setPalette(tp);
  title->setGeometry(mg, S(22), clientW - 2 * mg - S(40), S(24));

  struct TCardChoice {
    const char* Title;
    const char* Description;
    TVYXChoiceCardGlyph Glyph;
    void (TInitialAssemblyForm::*Pick)();
  };
  static const TCardChoice choices[3] = {
      {"Montagem Automática", "O VYX monta o álbum para você.", mccgAuto, &TInitialAssemblyForm::PickAuto},
      {"Montagem Guiada", "Você escolhe as fotos. O VYX monta cada lâmina.", mccgGuided,
       &TInitialAssemblyForm::PickGuided},
      {"Montagem Livre", "Você controla a montagem.", mccgFree, &TInitialAssemblyForm::PickFree},
  };
  int x = mg;
  for (int i = 0; i < 3; ++i) {
    auto* card = new TVYXChoiceCard(this);
    card->SetTitle(QString::fromUtf8(choices[i].Title));
    card->SetDescription(QString::fromUtf8(choices[i].Description));
    card->SetGlyph(choices[i].Glyph);
    card->setGeometry(x, S(64), cardW, cardH);
    const auto pick = choices[i].Pick;
    // The member pointer is copied into the lambda, so each card calls its own Pick after the
    // loop's locals are gone.
    card->OnClick = [this, pick](QWidget&) { (this->*pick)(); };
    FCards[i] = card;
    x += cardW + gap;
  }
  setFixedSize(clientW, S(64) + cardH + S(28));
  VYXOpenCentredOnOpener(*this);
}

TAssemblyChoice TInitialAssemblyForm::ChoiceForResult(int AModalResult) {
  switch (AModalResult) {
    case mrYes: return acAuto;
    case mrRetry: return acGuided;
    // Any other result, including a dialog ended some other way, counts as free assembly.
    default: return acFree;
  }
}

void TInitialAssemblyForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintFramelessFrame(p, *this, FCloseRect, FCloseHot);
}

void TInitialAssemblyForm::mouseMoveEvent(QMouseEvent* e) {
  if (TrackCloseHot(FCloseRect, e->position().toPoint(), FCloseHot)) update();
  QDialog::mouseMoveEvent(e);
}

void TInitialAssemblyForm::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && FCloseRect.contains(e->position().toPoint())) {
    PickFree();
    return;
  }
  QDialog::mousePressEvent(e);
}

void TInitialAssemblyForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Esc ends with mrNo, the same as the close glyph, instead of the dialog's default rejection.
    PickFree();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

TAssemblyChoice AskInitialAssembly(QWidget* AOwner) {
  TAssemblyChoice choice = acFree;
  // Created before the dialog so the dialog lies above it, and held until the function returns.
  const auto lightbox = ShowLightbox(AOwner);
  TInitialAssemblyForm form(AOwner);
  form.BuildUI();
  choice = TInitialAssemblyForm::ChoiceForResult(VYXExecModal(form));
  return choice;
}
