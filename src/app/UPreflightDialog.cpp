/*
 * Builds and shows the preflight report window. Build sets the window size first, then lays out
 * the summary labels at fixed top positions taken from a TPreflightResult, fills a QTreeWidget
 * with one row per finding, and adds the bottom buttons that the mode asks for. TAnchors event
 * filters keep the list stretched and the buttons pinned to the bottom right as the window is
 * resized. Each button closes the dialog through done with its own result. ShowPreflightDialog
 * maps that result so that only the warn mode can return Accepted.
 */
#include "app/UPreflightDialog.h"

#include "render/UExportRenderer.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXScreenFit.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <algorithm>

namespace {

// The size the window opens with; the list's geometry and the anchors' gaps are derived from it.
constexpr int ClientW = 820;
constexpr int ClientH = 520;

// "Segoe UI" 9 pt, falling back to a family that has the report's symbols.
QFont ReportFont() {
  QFont f(QStringLiteral("Segoe UI"), 9);
  f.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
  return f;
}

// A child kept at a fixed distance from the right and bottom edges (and, with
// AStretch, also from the left and top ones) as the window is resized.
class TAnchors : public QObject {
 public:
  // The anchor is parented to the child, so it is deleted with it. The gaps are measured from the
  // child's geometry at construction, so the child must already be placed. QRect::right() is left
  // + width - 1, hence the -1: in a window 820 wide, a child at x 700 with width 100 has right 799
  // and a gap of 820 - 799 - 1 = 20.
  TAnchors(QWidget* AWindow, QWidget* AChild, bool AStretch)
      : QObject(AChild), FChild(AChild), FStretch(AStretch), FStart(AChild->geometry()) {
    FRightGap = AWindow->width() - FStart.right() - 1;
    FBottomGap = AWindow->height() - FStart.bottom() - 1;
    AWindow->installEventFilter(this);
  }
  // Only Resize events of the window are handled. Stretching keeps left and top fixed and grows
  // the size up to the gaps, clamped at 0. Otherwise the child keeps its size and is moved.
  bool eventFilter(QObject* AObj, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Resize) {
      const QSize s = static_cast<QResizeEvent*>(AEvent)->size();
      if (FStretch)
        FChild->setGeometry(FStart.left(), FStart.top(), std::max(0, s.width() - FRightGap - FStart.left()),
                            std::max(0, s.height() - FBottomGap - FStart.top()));
      else
        FChild->move(s.width() - FRightGap - FStart.width(), s.height() - FBottomGap - FStart.height());
    }
    // The event is passed on rather than consumed, so the window still handles its own resize.
    return QObject::eventFilter(AObj, AEvent);
  }

 private:
  QWidget* FChild;
  bool FStretch;
  QRect FStart;
  int FRightGap = 0, FBottomGap = 0;
};

}  // namespace

// Any severity other than warn or error gets the info text.
QString SevText(TPfSeverity ASeverity) {
  if (ASeverity == pfWarn) return QStringLiteral("⚠ AVISO");
  if (ASeverity == pfError) return QStringLiteral("✕ ERRO");
  return QStringLiteral("ℹ INFO");
}

TPreflightForm::TPreflightForm(QWidget* AOwner) : QDialog(AOwner) {}

// Labels are 18 pixels high. They are appended in creation order, which is the top-to-bottom order
// that Labels() reports.
QLabel* TPreflightForm::AddLabel(const QString& AText, int ALeft, int ATop, int AWidth, bool ABold) {
  auto* l = new QLabel(AText, this);
  l->setGeometry(ALeft, ATop, AWidth, 18);
  if (ABold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  FLabels.append(l);
  return l;
}

// The lambda captures AModalResult, and BtnClick ends the dialog with it. The default button is
// also made auto-default, so Enter triggers it.
QPushButton* TPreflightForm::AddButton(const QString& ACaption, int AWidth, int AModalResult, bool ADefault) {
  auto* b = new QPushButton(ACaption, this);
  // The design's width, wider when the caption needs it in this font.
  b->resize(std::max(AWidth, b->sizeHint().width()), 30);
  b->setDefault(ADefault);
  b->setAutoDefault(ADefault);
  connect(b, &QPushButton::clicked, this, [this, AModalResult] { BtnClick(AModalResult); });
  FButtons.append(b);
  return b;
}

// Walks the buttons from last to first and places each one 8 pixels left of the next, 40 pixels
// above the bottom edge, leaving 10 pixels below a 30-pixel button. With width 820, margin 12 and
// two 140-wide buttons, the x positions are 668 and 520. Each button is anchored at that spot, so
// this must run after the window's resize and after every button is added.
void TPreflightForm::PlaceButtons(int ARightMargin) {
  int right = width() - ARightMargin;
  for (auto it = FButtons.crbegin(); it != FButtons.crend(); ++it) {
    QPushButton* b = *it;
    b->move(right - b->width(), height() - 40);
    new TAnchors(this, b, false);
    right = b->x() - 8;
  }
}

void TPreflightForm::BtnClick(int ATag) { done(ATag); }

// resize comes before any widget is built, because every anchor records its gaps against the
// window's current size.
void TPreflightForm::Build(const TPreflightResult& AResult, TPreflightDlgMode AMode) {
  setWindowTitle(QStringLiteral("Verificação do Álbum"));
  setFont(ReportFont());
  setSizeGripEnabled(true);
  resize(ClientW, ClientH);
  VYXOpenCentredOnOpener(*this);

  AddLabel(QStringLiteral("VERIFICAÇÃO DO ÁLBUM"), 16, 12, 400, true);
  // The running top of the summary lines. It grows by 20 per line, with larger steps before each
  // block.
  int y = 38;
  const QString spreads = QString::number(AResult.SpreadCount);
  AddLabel(AResult.CoverVerified ? QStringLiteral("✓  capa + %1 lâmina(s) verificada(s)").arg(spreads)
                                 : QStringLiteral("✓  %1 lâmina(s) verificada(s)").arg(spreads),
           24, y, 360);
  y += 20;
  AddLabel(QStringLiteral("✓  %1 de %2 fotografia(s) utilizada(s)").arg(AResult.Usage.Used).arg(AResult.Usage.Imported),
           24, y, 360);
  y += 20;
  const bool errors = AResult.ErrorCount > 0;
  // The errors line is bold only when there is at least one error.
  AddLabel(QStringLiteral("%1  %2 erro(s)").arg(errors ? QStringLiteral("✕") : QStringLiteral("✓")).arg(AResult.ErrorCount),
           24, y, 360, errors);
  y += 20;
  AddLabel(QStringLiteral("⚠  %1 aviso(s)").arg(AResult.WarnCount), 24, y, 360);
  y += 20;
  AddLabel(QStringLiteral("ℹ  %1 informação(ões)").arg(AResult.InfoCount), 24, y, 360);
  y += 24;

  const TPreflightUsage& u = AResult.Usage;
  AddLabel(QStringLiteral("Uso das fotos:  %1 importadas · %2 utilizadas · %3 não utilizadas · %4 repetidas · %5 "
                          "ocorrências nos quadros")
               .arg(u.Imported)
               .arg(u.Used)
               .arg(u.Unused)
               .arg(u.Reused)
               .arg(u.TotalOccurrences),
           24, y, 760);
  y += 20;
  const TPreflightColor& c = AResult.Color;
  AddLabel(QStringLiteral("Cor:  %1 · saída esperada: %2").arg(c.EngineInfo, c.OutputProfile), 24, y, 760);
  y += 18;
  AddLabel(QStringLiteral("      sRGB: %1 · sem perfil (assumidas sRGB): %2 · a converter: %3 · ICC inválido: %4 · "
                          "sem motor de conversão: %5")
               .arg(c.SRGB)
               .arg(c.AssumedSRGB)
               .arg(c.ToConvert)
               .arg(c.InvalidICC)
               .arg(c.ConversionUnavailable),
           24, y, 760);
  y += 26;

  // Only the blocked mode adds the red notice, which pushes the list down by 22 pixels.
  if (AMode == pdExportBlocked) {
    QLabel* l = AddLabel(
        QStringLiteral("O álbum possui erros técnicos que precisam ser corrigidos antes da exportação."), 16, y, 780,
        true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(pal);
    y += 22;
  }
  AddLabel(QStringLiteral("Detalhes (severidade → lâmina → quadro/foto):"), 16, y, 500);
  y += 20;

  FList = new QTreeWidget(this);
  // The list fills down to 52 pixels above the bottom, which leaves room for the buttons. Without
  // the notice it starts at y 226, giving a height of 520 - 226 - 52 = 242 and a width of 788.
  FList->setGeometry(16, y, ClientW - 32, ClientH - y - 52);
  FList->setRootIsDecorated(false);
  FList->setItemsExpandable(false);
  FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList->setSelectionBehavior(QAbstractItemView::SelectRows);
  FList->setAllColumnsShowFocus(true);
  // Grid lines between the cells of the report.
  FList->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d8d8d8; "
                                      "border-bottom: 1px solid #d8d8d8; }"));
  FList->setHeaderLabels({QStringLiteral("Severidade"), QStringLiteral("Categoria"), QStringLiteral("Lâmina"),
                          QStringLiteral("Quadro"), QStringLiteral("Ocorrência")});
  new TAnchors(this, FList, true);

  // The spread column shows the cover, a labelled spread index, or, when there is no index, the
  // PlacedIn text. The frame column shows the slot as a 1-based number and is empty for a negative
  // slot.
  for (const TPreflightItem& it : AResult.Items) {
    QString spread;
    if (it.IsCover)
      spread = QStringLiteral("CAPA");
    else if (it.SpreadIndex >= 0)
      spread = SpreadLabel(it.SpreadIndex);
    else
      spread = it.PlacedIn;
    const QString frame = it.SlotIndex >= 0 ? QString::number(it.SlotIndex + 1) : QString();
    auto* row = new QTreeWidgetItem(FList, {SevText(it.Severity), PfCategoryLabel(it.Category), spread, frame, it.Msg});
    row->setToolTip(4, it.Msg);  // a long finding is elided in its column
  }
  // With no findings, a single placeholder row keeps the list from appearing empty.
  if (AResult.Items.empty())
    new QTreeWidgetItem(FList, {QStringLiteral("✓"), QString(), QString(), QString(),
                                QStringLiteral("Nenhum problema encontrado.")});

  // The first columns as wide as their contents (the design's widths at
  // least); the findings take the rest of the row.
  const int widths[] = {90, 130, 70, 60};
  for (int i = 0; i < 4; ++i) {
    FList->resizeColumnToContents(i);  // the cells' and the header's widths
    FList->setColumnWidth(i, std::max(widths[i], FList->columnWidth(i)));
  }

  // The warn mode offers back (Rejected) and export (Accepted, the default). The other modes have
  // only a close button that returns Rejected.
  if (AMode == pdExportWarn) {
    AddButton(QStringLiteral("Voltar ao álbum"), 140, QDialog::Rejected, false);
    AddButton(QStringLiteral("Exportar mesmo assim"), 140, QDialog::Accepted, true);
    PlaceButtons(12);
  } else {
    AddButton(QStringLiteral("Fechar"), 100, QDialog::Rejected, true);
    PlaceButtons(16);
  }
}

// The form lives on the stack for the modal run. In the view and blocked modes every outcome is
// reported as Rejected.
int ShowPreflightDialog(QWidget* AOwner, const TPreflightResult& AResult, TPreflightDlgMode AMode) {
  TPreflightForm form(AOwner);
  form.Build(AResult, AMode);
  const int r = VYXExecModal(form);
  return AMode == pdExportWarn && r == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
}
