// The export options dialog and its spread picker, built from standard
// controls at fixed positions.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

#include "platform/PascalText.h"
#include "render/UAlbumExport.h"
#include "render/UColorManagement.h"
#include "app/UExportDialog.h"
#include "ui/UVYXControlsBase.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXFileDialogs.h"
#include "ui/UVYXScreenFit.h"

namespace {

constexpr int kModalSelectAll = 100;
constexpr int kModalClear = 101;

// A fixed dialog (a plain Qt dialog: title bar with the close box) in "Segoe UI" 9 pt.
void SetupWindow(QDialog& AForm, const QString& ACaption, int AClientW, int AClientH) {
  AForm.setWindowTitle(ACaption);
  AForm.setModal(true);
  AForm.setFont(QFont(QStringLiteral("Segoe UI"), 9));
  // The size is fixed, and BuildUI later calls setFixedSize again only to widen the options
  // window, keeping the height set here.
  AForm.setFixedSize(AClientW, AClientH);
  VYXOpenCentredOnOpener(AForm);
}

// Every label shows its caption as plain text and gets a default box of 460×18. The parent takes
// ownership of the new widget, so callers may drop the pointer.
QLabel* Label(QWidget* AParent, const QString& AText, int ALeft, int ATop, int AW = 460, int AH = 18) {
  auto* l = new QLabel(AText, AParent);
  l->setTextFormat(Qt::PlainText);
  l->setGeometry(ALeft, ATop, AW, AH);
  return l;
}

// With auto-default off, a focused button does not become the default when the user presses Enter.
// Only the button marked with setDefault reacts to Enter.
QPushButton* Button(QWidget* AParent, const QString& AText, int ALeft, int ATop, int AW, int AH) {
  auto* b = new QPushButton(AText, AParent);
  b->setAutoDefault(false);
  b->setGeometry(ALeft, ATop, AW, AH);
  return b;
}

}  // namespace

// Asks SpreadPageNumbers for the spread's first and last page and pads each to at least two
// digits. For example, pages 3 and 4 give "Páginas 03-04", while 112 and 113 print in full.
QString SpreadPagesCaption(int ASpreadIndex) {
  int first = 0, last = 0;
  SpreadPageNumbers(ASpreadIndex, first, last);
  return QString::asprintf("Páginas %.2d-%.2d", first, last);
}

// Sorts ascending in place by insertion, and equal values keep their order. Trace for [5,2,4]: at
// i=1, 5 shifts right to give [2,5,4]; at i=2, 5 shifts again to give [2,4,5]. Empty and
// one-element arrays pass through unchanged.
void SortAsc(TExportDialogIntArray& A) {
  for (qsizetype i = 1; i < A.size(); ++i) {
    const int v = A[i];
    qsizetype j = i - 1;
    while (j >= 0 && A[j] > v) {
      A[j + 1] = A[j];
      --j;
    }
    A[j + 1] = v;
  }
}

// ---- spread picker ----

TPickSpreadsForm::TPickSpreadsForm(QWidget* AOwner, int ASpreadCount, const TExportDialogIntArray& APreselected)
    : QDialog(AOwner) {
  SetupWindow(*this, QStringLiteral("Selecionar lâminas"), 300, 420);
  FList = new QListWidget(this);
  FList->setGeometry(14, 14, 272, 320);
  // One checkable row per spread, so a row's index equals its spread index, and Checked relies on
  // this. A preselected index outside 0..ASpreadCount-1 has no row and is dropped.
  for (int i = 0; i < ASpreadCount; ++i) {
    auto* item = new QListWidgetItem(SpreadPagesCaption(i), FList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(APreselected.contains(i) ? Qt::Checked : Qt::Unchecked);
  }
  FAllBtn = Button(this, QStringLiteral("Selecionar todas"), 14, 344, 130, 26);
  FClearBtn = Button(this, QStringLiteral("Limpar seleção"), 156, 344, 130, 26);
  FOkBtn = Button(this, QStringLiteral("OK"), 110, 380, 84, 28);
  // Enter accepts the picker, because the other three buttons have auto-default off.
  FOkBtn->setDefault(true);
  FCancelBtn = Button(this, QStringLiteral("Cancelar"), 200, 380, 84, 28);
  // The two select buttons act in place; the window stays open.
  connect(FAllBtn, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(FClearBtn, &QPushButton::clicked, this, [this] { CheckAll(false); });
  // OK and Cancel end the run with accept or reject, which PickSpreads tests.
  connect(FOkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPickSpreadsForm::CheckAll(bool AChecked) {
  for (int i = 0; i < FList->count(); ++i) FList->item(i)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

// Collects checked row indices in row order, so the result is already ascending. For example, rows
// 0 and 2 checked give [0,2].
TExportDialogIntArray TPickSpreadsForm::Checked() const {
  TExportDialogIntArray out;
  for (int i = 0; i < FList->count(); ++i)
    if (FList->item(i)->checkState() == Qt::Checked) out.append(i);
  return out;
}

// AResult is cleared first, so a cancelled picker returns false with an empty result. Accepting
// with nothing checked returns true with an empty array.
bool PickSpreads(QWidget* AOwner, int ASpreadCount, const TExportDialogIntArray& APreselected,
                 TExportDialogIntArray& AResult) {
  AResult.clear();
  TPickSpreadsForm form(AOwner, ASpreadCount, APreselected);
  if (VYXExecModal(form) != QDialog::Accepted) return false;
  AResult = form.Checked();
  return true;
}

// ---- options dialog ----

TExportJpgForm::TExportJpgForm(QWidget* AOwner, int ASpreadCount, int ACurrentSpread, bool AHasCover,
                               bool AViewingCover)
    : QDialog(AOwner),
      FSpreadCount(std::max(0, ASpreadCount)),
      FCurrentSpread(ACurrentSpread),
      FHasCover(AHasCover),
      FViewingCover(AViewingCover) {
  // Only the window is set up here. BuildUI must run before any other member, because it creates
  // every control that the readers use; Execute keeps that order.
  SetupWindow(*this, QStringLiteral("Exportar álbum"), 500, 520);
}

void TExportJpgForm::BuildUI(const TExportOptions& ADefaults) {
  const QString pdfCaption = QStringLiteral("Gerar também um PDF do álbum (capa + lâminas na ordem, mesmo DPI/sRGB)");
  const QString pdfNote =
      QStringLiteral("O PDF embute os JPGs sem recomprimir; com sangria, marca a linha de corte (TrimBox).");
  const QString profileNote = QStringLiteral("Perfil de saída:  sRGB IEC61966-2.1  (ICC incorporado no JPG e no PDF)");
  const QString engineNote =
      ColorEngineAvailable()
          ? QStringLiteral("Fotos de outro perfil serão convertidas para sRGB (LittleCMS).")
          : QStringLiteral("liblcms2.so.2 ausente: fotos de outro perfil que não sRGB farão a exportação falhar.");
  // The window is 500 px wide, wider when the notes need it in this font; the
  // full-width controls and the right-hand buttons follow.
  const QFontMetrics fm(font());
  // The space a checkbox needs before its label text: the indicator, the label spacing and 4 px of
  // slack.
  const int checkIndent = style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                          style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 4;
  // Takes the widest of 500 and each note's text width plus its margins. For example, a pdfNote
  // advance of 520 px gives 30+520+14 = 564.
  const int width = std::max({500, 30 + fm.horizontalAdvance(pdfNote) + 14,
                              14 + checkIndent + fm.horizontalAdvance(pdfCaption) + 14,
                              14 + fm.horizontalAdvance(profileNote) + 14, 14 + fm.horizontalAdvance(engineNote) + 14});
  // The widening is added to the width of each full-width control and to the left edge of each
  // right-hand button. With no widening, the Browse button ends at 408+78 = 486, leaving the 14 px
  // right margin; any extra keeps that margin.
  const int extra = width - 500;
  // Only the width changes; the 520 px height set in the constructor stays.
  setFixedSize(width, height());

  Label(this, QStringLiteral("Pasta de destino:"), 14, 12);
  FFolderEdit = new QLineEdit(ADefaults.Folder, this);
  FFolderEdit->setGeometry(14, 32, 386 + extra, 26);
  QPushButton* browse = Button(this, QStringLiteral("Procurar..."), 408 + extra, 31, 78, 28);
  connect(browse, &QPushButton::clicked, this, [this] { BrowseClick(); });

  Label(this, QStringLiteral("Nome base:"), 14, 66);
  FBaseEdit = new QLineEdit(ADefaults.BaseName, this);
  FBaseEdit->setGeometry(14, 86, 472 + extra, 26);

  Label(this, QStringLiteral("Modo:"), 14, 120);
  FModeCombo = new QComboBox(this);
  FModeCombo->setGeometry(14, 140, 150, 26);
  FModeCombo->addItems({QStringLiteral("Lâminas"), QStringLiteral("Páginas")});
  // Index 1 means pages mode, and ReadResult maps the index back the same way.
  FModeCombo->setCurrentIndex(ADefaults.Mode == emPages ? 1 : 0);
  VYXWheelOnlyWithFocus(*FModeCombo);

  Label(this, QStringLiteral("DPI:"), 180, 120);
  // DPI is free text here; ReadResult validates it.
  FDpiEdit = new QLineEdit(QString::number(ADefaults.Dpi), this);
  FDpiEdit->setGeometry(180, 140, 70, 26);

  Label(this, QStringLiteral("Qualidade JPG:"), 270, 120);
  FQualityCombo = new QComboBox(this);
  FQualityCombo->setGeometry(270, 140, 150, 26);
  FQualityCombo->addItems({QStringLiteral("Máxima"), QStringLiteral("Alta (padrão)"), QStringLiteral("Média")});
  // The quality always starts at "Alta", whatever ADefaults holds. ReadResult turns indices 0, 1
  // and 2 into 100, 95 and 85.
  FQualityCombo->setCurrentIndex(1);
  VYXWheelOnlyWithFocus(*FQualityCombo);

  auto* box = new QGroupBox(QStringLiteral("O que exportar"), this);
  box->setGeometry(14, 176, 472 + extra, 196);
  FCoverCheck = new QCheckBox(QStringLiteral("Incluir a capa  (arquivo \"… 00 Capa.jpg\")"), box);
  FCoverCheck->setGeometry(14, 26, 300, 20);
  // Without a cover, the box is hidden and unchecked. CoverIncluded also tests FHasCover, so the
  // hidden box can never count.
  FCoverCheck->setVisible(FHasCover);
  FCoverCheck->setChecked(FHasCover);
  Label(box, QStringLiteral("Lâminas:"), 14, 54, 200, 18);
  auto radio = [box](const QString& ACaption, int ATop, int AW) {
    auto* r = new QRadioButton(ACaption, box);
    r->setGeometry(14, ATop, AW, 20);
    return r;
  };
  FScopeAll = radio(QStringLiteral("Todas as lâminas"), 76, 170);
  FScopeCurrent = radio(FViewingCover ? QStringLiteral("Página/lâmina atual (nenhuma)") : QStringLiteral("Lâmina atual"),
                        100, 220);
  FScopeSelect = radio(QStringLiteral("Selecionar lâminas..."), 124, 170);
  FSelectBtn = Button(box, QStringLiteral("Selecionar..."), 190, 122, 110, 24);
  // The Select button is enabled only while its radio is checked. RefreshScopeInfo keeps the two
  // in step.
  FSelectBtn->setEnabled(false);
  connect(FSelectBtn, &QPushButton::clicked, this, [this] { SelectClick(); });
  FScopeNone = radio(QStringLiteral("Nenhuma lâmina"), 148, 220);
  FScopeInfo = Label(box, QString(), 312, 76, 150, 108);
  FScopeInfo->setWordWrap(true);
  FScopeInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // The radios share the group box, so checking one clears the others. The default is "none" when
  // there are no spreads, or when the user is viewing an existing cover; otherwise it is "all".
  if (FSpreadCount == 0 || (FViewingCover && FHasCover))
    FScopeNone->setChecked(true);
  else
    FScopeAll->setChecked(true);
  // With zero spreads, only "Nenhuma lâmina" can be chosen.
  if (FSpreadCount == 0)
    for (QRadioButton* r : {FScopeAll, FScopeCurrent, FScopeSelect}) r->setEnabled(false);
  // The handlers are connected after the initial checks, so building the dialog triggers no
  // refresh. The single refresh runs at the end of BuildUI.
  connect(FCoverCheck, &QCheckBox::toggled, this, [this] { ScopeChanged(); });
  for (QRadioButton* r : {FScopeAll, FScopeCurrent, FScopeSelect, FScopeNone})
    connect(r, &QRadioButton::toggled, this, [this] { ScopeChanged(); });

  FPdfCheck = new QCheckBox(pdfCaption, this);
  FPdfCheck->setGeometry(14, 384, 472 + extra, 20);
  FPdfCheck->setChecked(ADefaults.MakePdf);
  // The note starts at 30 px so that it sits under the PDF checkbox's text.
  Label(this, pdfNote, 30, 406, width - 30 - 10);
  Label(this, profileNote, 14, 430, width - 28);
  Label(this, engineNote, 14, 450, width - 28);

  QPushButton* ok = Button(this, QStringLiteral("Exportar"), 300 + extra, 478, 90, 30);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
  QPushButton* cancel = Button(this, QStringLiteral("Cancelar"), 396 + extra, 478, 90, 30);
  connect(cancel, &QPushButton::clicked, this, [this] { CancelClick(); });

  RefreshScopeInfo();
}

bool TExportJpgForm::CoverIncluded() const { return FHasCover && FCoverCheck->isChecked(); }

// Describes the checked scope and prefixes the cover when it is included. For example, "all" with
// 12 spreads and the cover checked gives "Capa + Todas as 12 lâminas."
void TExportJpgForm::RefreshScopeInfo() {
  FSelectBtn->setEnabled(FScopeSelect->isChecked());
  QString s;
  if (FScopeCurrent->isChecked())
    s = FViewingCover ? QStringLiteral("Nenhuma lâmina (você está na capa).")
                      : QStringLiteral("Lâmina atual: ") + SpreadPagesCaption(FCurrentSpread) + u'.';
  else if (FScopeSelect->isChecked())
    s = QStringLiteral("%1 lâmina(s) selecionada(s).").arg(FPicked.size());
  else if (FScopeAll->isChecked())
    s = QStringLiteral("Todas as %1 lâminas.").arg(FSpreadCount);
  else
    s = QStringLiteral("Nenhuma lâmina.");
  if (CoverIncluded()) s = QStringLiteral("Capa + ") + s;
  FScopeInfo->setText(s);
}

void TExportJpgForm::ScopeChanged() { RefreshScopeInfo(); }

// Opens the picker with the current picks already checked. On cancel, FPicked is kept as it was,
// and the count is refreshed either way.
void TExportJpgForm::SelectClick() {
  TExportDialogIntArray picks;
  if (PickSpreads(this, FSpreadCount, FPicked, picks)) FPicked = picks;
  RefreshScopeInfo();
}

void TExportJpgForm::BrowseClick() {
  const QString current = FFolderEdit->text();
  // The folder dialog starts in the typed folder only when that folder exists; otherwise it opens
  // in its default place.
  const QString start = !current.isEmpty() && QDir(current).exists() ? current : QString();
  QFileDialog dialog(this, QStringLiteral("Pasta de destino"));
  VYXPrepareFileDialog(dialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (!start.isEmpty()) dialog.setDirectory(start);
  // A cancelled dialog, or one with no selection, leaves the field untouched.
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  FFolderEdit->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

// Checks run in order: folder, then base name, then scope. The first failure shows a warning and
// leaves the dialog open; only a full pass accepts.
void TExportJpgForm::OkClick() {
  const QString title = QStringLiteral("Aviso");
  const QString base = Trim(FBaseEdit->text());
  if (Trim(FFolderEdit->text()).isEmpty()) {
    VYXWarning(QStringLiteral("Escolha a pasta de destino."), title);
    return;
  }
  // The base name begins every file name: it must stay a name of the folder.
  if (const QString problem = ExportBaseNameProblem(base); !problem.isEmpty()) {
    VYXWarning(problem, title);
    return;
  }
  // The select scope with no picks passes only when the cover is included.
  if (FScopeSelect->isChecked() && FPicked.isEmpty() && !CoverIncluded()) {
    VYXWarning(QStringLiteral("Selecione pelo menos uma lâmina para exportar."), title);
    return;
  }
  // Any scope other than "none" accepts, as does an included cover, even when the current-spread
  // scope yields no spread while the user views the cover.
  if (!FScopeNone->isChecked() || CoverIncluded()) {
    accept();
    return;
  }
  VYXWarning(QStringLiteral("Nada selecionado para exportar (marque a capa ou escolha lâminas)."), title);
}

void TExportJpgForm::CancelClick() { reject(); }

bool TExportJpgForm::ReadResult(const TExportOptions& ADefaults, TExportOptions& AResult) const {
  // Starting from the defaults carries over every field the dialog does not show.
  AResult = ADefaults;
  AResult.IncludeCover = CoverIncluded();
  AResult.MakePdf = FPdfCheck->isChecked();
  AResult.Folder = Trim(FFolderEdit->text());
  AResult.BaseName = Trim(FBaseEdit->text());
  AResult.Mode = FModeCombo->currentIndex() == 1 ? emPages : emSpreads;

  bool ok = false;
  const int dpi = Trim(FDpiEdit->text()).toInt(&ok);
  // Unparsable text or a value below 1 falls back to the default. For example, "abc" or "0" keeps
  // ADefaults.Dpi, while " 300 " gives 300.
  AResult.Dpi = ok && dpi >= 1 ? dpi : ADefaults.Dpi;

  const int q = FQualityCombo->currentIndex();
  AResult.Quality = q == 0 ? 100 : q == 2 ? 85 : 95;
  AResult.Profile = ADefaults.Profile;

  AResult.Spreads.clear();
  if (FScopeCurrent->isChecked()) {
    // The current spread is clamped into range; for example, index 15 with 10 spreads becomes 9.
    // Nothing is added while the cover is being viewed.
    if (!FViewingCover && FSpreadCount > 0) AResult.Spreads.append(std::clamp(FCurrentSpread, 0, FSpreadCount - 1));
  } else if (FScopeSelect->isChecked()) {
    AResult.Spreads = FPicked;
    // Sorted so the export follows album order whatever order the picks arrived in.
    SortAsc(AResult.Spreads);
  } else if (FScopeAll->isChecked()) {
    for (int i = 0; i < FSpreadCount; ++i) AResult.Spreads.append(i);
  }
  // Returns false, even after the dialog was accepted, when the folder or base name is empty or
  // there is nothing to export.
  return !AResult.Folder.isEmpty() && !AResult.BaseName.isEmpty() &&
         (AResult.IncludeCover || !AResult.Spreads.isEmpty());
}

bool TExportJpgForm::Execute(QWidget* AOwner, const TExportOptions& ADefaults, int ASpreadCount, int ACurrentSpread,
                             bool AHasCover, bool AViewingCover, TExportOptions& AResult) {
  // AResult equals the defaults whenever the dialog is cancelled.
  AResult = ADefaults;
  TExportJpgForm form(AOwner, ASpreadCount, ACurrentSpread, AHasCover, AViewingCover);
  form.BuildUI(ADefaults);
  if (VYXExecModal(form) != QDialog::Accepted) return false;
  return form.ReadResult(ADefaults, AResult);
}
