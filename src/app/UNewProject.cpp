/*
 * A modal dialog for the name, optional client, format, trim and bleed sizes, cover template,
 * spread count, DPI and safe margin of a new album; PrepareEditMode turns it into the properties
 * dialog of an existing project. The constructor lays the rows out in window coordinates and then
 * moves them into a scrolling body that sits between the title and a bottom bar of model and
 * confirm buttons. The format combo drives the fields: choosing an entry loads its dimensions and
 * cover template and sets which fields are locked. FSyncingPreset is raised while the code itself
 * sets values, so the change handlers do not react to them. BuildProject and ApplyEditTo read and
 * validate the fields again when they build or change a project.
 */
#include "app/UNewProject.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

#include "app/UInitialAssembly.h"
#include "model/UNewProjectRules.h"
#include "model/UStudioIdentity.h"
#include "model/UAlbumCover.h"
#include "model/UAlbumProject.h"
#include "ui/UCoverGabaritoDialog.h"
#include "model/UPsdTemplate.h"
#include "platform/LocaleFormat.h"
#include "platform/NumberText.h"
#include "platform/PascalText.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXScreenFit.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"

namespace {

// Fixed width of the dialog; the body, its scroll bar and the bottom bar are all placed against
// it.
constexpr int kClientW = 600;
constexpr int kBottomBarH = 56;
// The scrolling body: below the title, inside the one-pixel frame; the
// window is never made lower than the title, the bar and kMinBodyH of rows.
constexpr int kBodyTop = 48;
constexpr int kBodyLeft = 1;
// Used only for the minimum window height: 48 + 200 + 56 = 304 px.
constexpr int kMinBodyH = 200;
// How far the rows below the client row move down in the layouter profile.
constexpr int kClientRowShift = 54;

// Makes a 20 px high label at (X, Y), W wide, with an optional colour and look.
QLabel* Lab(QWidget* P, const QString& S, int X, int Y, int W, TColor AColor = VYXTheme.TextPrimary,
            const TVYXLabelLook& ALook = {}) {
  return VYXMakeLabel(P, S, AColor, QRect(X, Y, W, 20), ALook);
}

// Recolours a label through its palette's WindowText; edit mode uses it to grey the labels of the
// controls it disables.
void SetLabelColor(QLabel* ALabel, TColor AColor) {
  QPalette pal = ALabel->palette();
  pal.setColor(QPalette::WindowText, ToQColor(AColor));
  ALabel->setPalette(pal);
}

QString QuotedName(const QString& AName) { return u'"' + AName + u'"'; }

// A long model or client name is drawn elided; the tooltip holds it whole.
void TipWithChoice(TVYXComboBox* ACombo) { ACombo->setToolTip(ACombo->Text()); }

}  // namespace

// Builds every row, then the body and the bottom bar, sizes the window and loads the first format
// entry. All rows below the client row are created at their nominal y plus dy.
TFrmNewProject::TFrmNewProject(QWidget* TheOwner)
    : QDialog(TheOwner, Qt::Dialog | Qt::FramelessWindowHint), FCoverTmpl(std::make_unique<TCoverTemplate>()) {
  setObjectName(QStringLiteral("FrmNewProject"));
  setWindowTitle(QStringLiteral("Novo projeto"));
  setModal(true);
  VYXApplyWindowLook(*this, 9, VYXTheme.Surface);
  setMouseTracking(true);
  // QRect from two corners is inclusive, so the close box covers x 572..583 and y 16..27 (12×12
  // px); the painter and both mouse handlers test against it.
  FCloseRect = QRect(QPoint(572, 16), QPoint(584, 28) - QPoint(1, 1));

  // Every edit made through this helper calls DimChanged on each change, which recomputes the
  // exported size unless a preset load is in progress.
  const auto Ed = [this](QWidget* P, int X, int Y, int W, const QString& S, const char* AName) {
    auto* edit = new TVYXEdit(P);
    edit->setObjectName(QString::fromLatin1(AName));
    edit->setGeometry(X, Y, W, 25);
    edit->SetText(S);
    edit->OnChange = [this](QWidget&) { DimChanged(); };
    return edit;
  };

  FTitleLbl = VYXMakeLabel(this, windowTitle(), VYXTheme.TextPrimary, QRect(28, 14, 532, 24));
  SetFontSize(FTitleLbl, 12, true);

  // The rows below the title are laid out in the window's coordinates, then
  // moved into the body, which scrolls them on a screen lower than the window.
  const QList<QWidget*> titleRow = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  Lab(this, QStringLiteral("Nome do projeto"), 28, 56, 200);
  FNameEdit = new TVYXEdit(this);
  FNameEdit->setObjectName(QStringLiteral("FNameEdit"));
  FNameEdit->setGeometry(28, 78, 544, 28);

  // The profile is read once: a change made meanwhile counts from the next dialog.
  if (VYXProfile() == mpLayouter) FClientDy = kClientRowShift;
  // dy is 0 in the studio profile and 54 in the layouter profile, e.g. the format label moves from
  // y 132 to 186.
  const int dy = FClientDy;
  if (FClientDy > 0) {
    FClientLbl = Lab(this, QStringLiteral("Cliente / Estúdio"), 28, 137, 150);
    FClientCombo = new TVYXComboBox(this);
    FClientCombo->setObjectName(QStringLiteral("FClientCombo"));
    FClientCombo->setGeometry(176, 132, 396, 28);
    // The client list is reloaded before it is counted; "(nenhum)" comes first, so client i ends
    // up at combo index i + 1.
    ReloadClients();
    FClientCombo->Items() << QStringLiteral("(nenhum)");
    for (int i = 0; i < ClientCount(); ++i) FClientCombo->Items() << ClientByIndex(i)->Name;
    FClientCombo->SetItemIndex(0);
    FClientCombo->OnChange = [this](QWidget&) { TipWithChoice(FClientCombo); };
  }

  FPresetLbl = Lab(this, QStringLiteral("Formato do Álbum"), 28, 132 + dy, 200);
  FPreset = new TVYXComboBox(this);
  FPreset->setObjectName(QStringLiteral("FPreset"));
  FPreset->setGeometry(28, 154 + dy, 544, 28);
  FPreset->OnChange = [this](QWidget&) { PresetChanged(); };

  QWidget* dims = MakePanel(this, VYXTheme.Surface, QStringLiteral("DimensionsGroup"));
  dims->setGeometry(28, 214 + dy, 544, 176);
  Lab(dims, QStringLiteral("DIMENSÕES"), 16, 12, 200, VYXTheme.TextSecondary, {.Bold = true});
  Lab(dims, QStringLiteral("Tamanho final / corte"), 16, 46, 150);
  FTrimW = Ed(dims, 176, 42, 66, QString(), "FTrimW");
  Lab(dims, QStringLiteral("x"), 250, 46, 15);
  FTrimH = Ed(dims, 270, 42, 66, QString(), "FTrimH");
  Lab(dims, QStringLiteral("cm"), 344, 46, 30);
  Lab(dims, QStringLiteral("Sangria"), 16, 90, 90);
  FBleedH = Ed(dims, 176, 86, 52, QString(), "FBleedH");
  Lab(dims, QStringLiteral("mm horizontal"), 236, 90, 92);
  FBleedV = Ed(dims, 336, 86, 52, QString(), "FBleedV");
  Lab(dims, QStringLiteral("mm vertical"), 396, 90, 80);
  Lab(dims, QStringLiteral("Arquivo exportado"), 16, 134, 140);
  FExportedLbl = Lab(dims, QStringLiteral("—"), 176, 134, 220, VYXTheme.TextPrimary, {.Bold = true});
  FExportedLbl->setObjectName(QStringLiteral("FExportedLbl"));

  Lab(this, QStringLiteral("Gabarito da capa (opcional)"), 28, 422 + dy, 260);
  // A template's file name is shown as it is, never read as markup.
  FCoverLbl = Lab(this, QString(), 28, 446 + dy, 524, VYXTheme.TextSecondary, {.Elide = true});
  FCoverLbl->setObjectName(QStringLiteral("FCoverLbl"));
  FCoverSelBtn = AddButton(this, QStringLiteral("Selecionar gabarito..."), 28, 472 + dy, 150, 30);
  FCoverSelBtn->OnClick = [this](QWidget&) { SelCoverClicked(); };
  FCoverRemBtn = AddButton(this, QStringLiteral("Remover"), 186, 472 + dy, 96, 30);
  FCoverRemBtn->OnClick = [this](QWidget&) { RemCoverClicked(); };

  FSpreadsLbl = Lab(this, QStringLiteral("Número de lâminas"), 28, 539 + dy, 140);
  FSpreads = new TVYXSpinEdit(this);
  FSpreads->setObjectName(QStringLiteral("FSpreads"));
  FSpreads->setGeometry(172, 534 + dy, 56, 28);
  FSpreads->SetMin(1);
  FSpreads->SetMax(200);
  FSpreads->SetValue(10);
  Lab(this, QStringLiteral("Resolução (DPI)"), 248, 539 + dy, 110);
  FDpi = new TVYXSpinEdit(this);
  FDpi->setObjectName(QStringLiteral("FDpi"));
  FDpi->setGeometry(366, 534 + dy, 76, 28);
  FDpi->SetMin(72);
  FDpi->SetMax(1200);
  FDpi->SetValue(300);
  Lab(this, QStringLiteral("Área segura (mm)"), 28, 593 + dy, 130);
  FSafe = Ed(this, 172, 588 + dy, 76, QStringLiteral("5"), "FSafe");

  // The window height needed to show every row: 648 + dy + 56, i.e. 704 px in the studio profile,
  // giving a body content height FBodyH of 704 - 56 - 48 = 600.
  const int clientH = 648 + dy + kBottomBarH;
  FBody = MakeScrollBox(this, VYXTheme.Surface, QStringLiteral("Body"));
  FBodyH = clientH - kBottomBarH - kBodyTop;
  // Each remaining direct child moves into the scroll body and is shifted by the body's origin (1,
  // 48), so it keeps its place on screen. Its hidden state is saved and restored because setParent
  // hides a widget.
  for (QWidget* row : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (row == FBody || titleRow.contains(row)) continue;
    const bool hidden = row->isHidden();
    row->setParent(FBody->widget());
    row->move(row->pos() - QPoint(kBodyLeft, kBodyTop));
    row->setVisible(!hidden);
  }
  // The scroll bar and the bottom bar are created after the move, so they stay children of the
  // window and are not scrolled.
  FBodyBar = MakeVScrollBar(this, FBody, QStringLiteral("BodyBar"));
  FBottomBar = MakePanel(this, VYXTheme.Surface, QStringLiteral("BottomBar"));
  QWidget* bar = FBottomBar;
  FSaveModelBtn = AddButton(bar, QStringLiteral("Salvar como modelo"), 12, 13, 140, 31);
  FSaveModelBtn->OnClick = [this](QWidget&) { SaveModelClicked(); };
  FUpdModelBtn = AddButton(bar, QStringLiteral("Atualizar"), 160, 13, 92, 31);
  FUpdModelBtn->OnClick = [this](QWidget&) { UpdModelClicked(); };
  FDelModelBtn = AddButton(bar, QStringLiteral("Excluir"), 260, 13, 84, 31);
  FDelModelBtn->OnClick = [this](QWidget&) { DelModelClicked(); };
  FCreateBtn = AddButton(bar, QStringLiteral("Criar"), 404, 13, 86, 31);
  FCreateBtn->SetDefault(true);
  FCreateBtn->SetAccent(true);
  FCreateBtn->OnClick = [this](QWidget&) { CreateClicked(); };
  auto* cancel = AddButton(bar, QStringLiteral("Cancelar"), 496, 13, 84, 31);
  cancel->SetCancel(true);
  cancel->OnClick = [this](QWidget&) { CancelDialog(); };
  new TVYXKeyPreview(this, FCreateBtn, cancel);

  // As high as its rows need, lower only on a lower screen.
  setFixedWidth(kClientW);
  setMinimumHeight(kBodyTop + kMinBodyH + kBottomBarH);
  // The height can shrink down to the minimum on a lower screen; the body then scrolls instead of
  // the rows being cut off.
  setMaximumHeight(clientH);
  resize(kClientW, clientH);
  PlaceBody();
  VYXOpenCentredOnOpener(*this);
  // Rebuilding the list runs with FSyncingPreset raised, so the first entry is applied explicitly
  // to fill the fields and locks.
  RebuildPresetList(QString());
  FPreset->SetItemIndex(0);
  ApplyPreset();
}

TFrmNewProject::~TFrmNewProject() = default;

// The body fills the space between the title and the bottom bar, and its content keeps at least
// FBodyH. For example, a 500 px window in the studio profile gives bodyH 396 against 600 px of
// content, so 204 px scroll. The bar is laid over the body's right edge and raised above it.
void TFrmNewProject::PlaceBody() {
  const int h = height(), bodyH = std::max(0, h - kBodyTop - kBottomBarH);
  FBody->setGeometry(kBodyLeft, kBodyTop, kClientW - 2 * kBodyLeft, bodyH);
  FBody->widget()->resize(FBody->width(), std::max(bodyH, FBodyH));
  const int bar = VYXTheme.ScrollBarSize;
  FBodyBar->setGeometry(kClientW - kBodyLeft - bar, kBodyTop, bar, bodyH);
  FBodyBar->raise();
  FBottomBar->setGeometry(0, h - kBottomBarH, kClientW, kBottomBarH);
}

void TFrmNewProject::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Resizes that happen while the constructor runs, before the body exists, skip the placement;
  // the constructor calls PlaceBody itself.
  if (FBody) PlaceBody();
}

// ---- painting and pointer ----

void TFrmNewProject::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintFramelessFrame(p, *this, FCloseRect, FCloseHot);
}

void TFrmNewProject::mouseMoveEvent(QMouseEvent* e) {
  // Repaints only when the pointer enters or leaves the close box.
  if (TrackCloseHot(FCloseRect, e->position().toPoint(), FCloseHot)) update();
  QDialog::mouseMoveEvent(e);
}

void TFrmNewProject::mousePressEvent(QMouseEvent* e) {
  // A left click on the close box cancels the dialog and is not passed on to QDialog.
  if (e->button() == Qt::LeftButton && FCloseRect.contains(e->position().toPoint())) {
    CancelDialog();
    return;
  }
  QDialog::mousePressEvent(e);
}

void TFrmNewProject::CancelDialog() { reject(); }

// ---- format list ----

void TFrmNewProject::RebuildPresetList(const QString& ASelectName) {
  // The combo's change handler is muted while its items are replaced, so the caller decides
  // whether to apply the new selection.
  FSyncingPreset = true;
  const int remembered = FPreset->ItemIndex();
  FPreset->Items() = FormatItems(LoadUserModelNames());
  FBuiltinCount = BUILTIN_FORMAT_COUNT;
  int index = ASelectName.isEmpty() ? -1 : FindFormatItem(FPreset->Items(), ASelectName);
  // The named entry is selected when found; otherwise the previous index if it is still in range,
  // else 0. For example, after a model is deleted, an index past the shortened list falls back to
  // 0.
  if (index < 0) index = remembered >= 0 && remembered < FPreset->Items().size() ? remembered : 0;
  FPreset->SetItemIndex(index);
  FPreset->update();
  FSyncingPreset = false;
}

bool TFrmNewProject::CurrentIsUserModel() const {
  return FormatChoiceAt(FPreset->ItemIndex(), FPreset->Items().size()) == fcUserModel;
}

void TFrmNewProject::PresetChanged() {
  if (!FSyncingPreset) ApplyPreset();
}

// A built-in entry loads its dimensions and drops any cover template. A user model loads its
// dimensions and cover template, and leaves the fields untouched when it cannot be read. Any other
// kind of entry keeps the fields as they are and only updates the locks.
void TFrmNewProject::ApplyPreset() {
  const int index = FPreset->ItemIndex();
  const TFormatChoice choice = FormatChoiceAt(index, FPreset->Items().size());
  if (choice == fcBuiltin) {
    LoadDimsInto(BuiltinFormat(index));
    ClearCover();
  } else if (choice == fcUserModel) {
    TFmtRec values;
    bool hasCover = false;
    if (ReadUserModel(FPreset->Text(), values, FCoverTmpl.get(), hasCover)) {
      LoadDimsInto(values);
      FCoverHasGab = hasCover;
    }
  }
  ApplyLocks();
}

void TFrmNewProject::ApplyLocks() {
  const TFormatLocks locks = LocksFor(FormatChoiceAt(FPreset->ItemIndex(), FPreset->Items().size()));
  // The five text fields are locked or freed together; the DPI box and the model buttons follow
  // their own flags.
  for (TVYXEdit* edit : {FTrimW, FTrimH, FBleedH, FBleedV, FSafe}) edit->SetReadOnly(locks.FieldsReadOnly);
  FDpi->setEnabled(locks.DpiEnabled);
  FUpdModelBtn->setEnabled(locks.ModelCommands);
  FDelModelBtn->setEnabled(locks.ModelCommands);
  TipWithChoice(FPreset);
  UpdateCoverRow();
}

void TFrmNewProject::LoadDimsInto(const TFmtRec& AValues) {
  // The edits' DimChanged is muted so that the exported size is not recomputed from half-loaded
  // fields; it is recomputed once at the end.
  FSyncingPreset = true;
  FTrimW->SetText(FloatToStr(AValues.TrimW));
  FTrimH->SetText(FloatToStr(AValues.TrimH));
  FBleedH->SetText(FloatToStr(AValues.BleedH));
  FBleedV->SetText(FloatToStr(AValues.BleedV));
  FSafe->SetText(FloatToStr(AValues.Safe));
  FDpi->SetValue(AValues.Dpi);
  FSyncingPreset = false;
  UpdateExported();
}

void TFrmNewProject::DimChanged() {
  if (!FSyncingPreset) UpdateExported();
}

// ---- numbers ----

namespace {

// A number typed with the user's decimal separator; no group separators.
bool ReadNumber(const TVYXEdit* E, double& AValue) {
  // The text is trimmed before parsing.
  return VYXReadDecimal(Trim(E->Text()), DecimalSeparator(), AValue);
}

}  // namespace

void TFrmNewProject::UpdateExported() {
  TFmtRec values;
  // The reads stop at the first field that fails, and the label then shows the unread state; the
  // safe margin and DPI play no part.
  const bool read = ReadNumber(FTrimW, values.TrimW) && ReadNumber(FTrimH, values.TrimH) &&
                    ReadNumber(FBleedH, values.BleedH) && ReadNumber(FBleedV, values.BleedV);
  FExportedLbl->setText(ExportedSizeText(read, values));
}

// Validates the fields in order: final width, final height, horizontal bleed, vertical bleed, safe
// margin. It stops at the first bad one and returns it in ABadField. Negative values are always
// refused, and zero is accepted only for the bleeds: a bleed of "0" passes, a safe margin of "0"
// fails. The DPI comes from its spin box (72..1200) unchecked, and AValues may be partly filled
// when the result is false.
bool TFrmNewProject::ReadFields(TFmtRec& AValues, TVYXEdit*& ABadField) const {
  const struct {
    TVYXEdit* Edit;
    double* Value;
    bool AllowZero;
  } fields[] = {{FTrimW, &AValues.TrimW, false},
                {FTrimH, &AValues.TrimH, false},
                {FBleedH, &AValues.BleedH, true},
                {FBleedV, &AValues.BleedV, true},
                {FSafe, &AValues.Safe, false}};
  for (const auto& f : fields) {
    double v = 0;
    if (!ReadNumber(f.Edit, v) || v < 0 || (v == 0 && !f.AllowZero)) {
      ABadField = f.Edit;
      return false;
    }
    *f.Value = v;
  }
  AValues.Dpi = FDpi->Value();
  return true;
}

bool TFrmNewProject::ReadFormat(TFmtRec& AValues) {
  TVYXEdit* bad = nullptr;
  if (ReadFields(AValues, bad)) return true;
  // The last branch covers FSafe, the only remaining field ReadFields can return.
  const QString name = bad == FTrimW    ? QStringLiteral("largura final")
                       : bad == FTrimH  ? QStringLiteral("altura final")
                       : bad == FBleedH ? QStringLiteral("sangria horizontal")
                       : bad == FBleedV ? QStringLiteral("sangria vertical")
                                        : QStringLiteral("área segura");
  VYXWarning(QStringLiteral("Informe um valor válido para ") + name + u'.', QStringLiteral("Aviso"));
  // Focus goes to the bad field's inner edit so the user can correct it at once.
  bad->InnerEdit()->setFocus();
  return false;
}

// ---- confirming ----

void TFrmNewProject::CreateClicked() {
  TFmtRec values;
  if (!ReadFormat(values)) return;
  if (FEditMode) {
    if (CheckSurfaceChange(*FEditProject, WorkingSurface(values)) == scIncompatible) {
      VYXWarning(QStringLiteral("A nova superfície de trabalho (tamanho final + sangria) é incompatível com a "
                                "diagramação já existente em uma ou mais lâminas: algum quadro ficaria fora da "
                                "superfície. Ajuste a medida ou reorganize os quadros afetados antes de aplicar."),
                 QStringLiteral("Aviso"));
      return;
    }
    accept();
    return;
  }
  if (Trim(FNameEdit->Text()).isEmpty()) {
    FNameEdit->InnerEdit()->setFocus();
    VYXWarning(QStringLiteral("Informe o nome do projeto."), QStringLiteral("Aviso"));
    return;
  }
  accept();
}

// Returns null when a field is invalid; otherwise it builds the project from the re-read fields,
// the spread count and the client choice. The cover template is passed only when one is held.
std::unique_ptr<TAlbumProject> TFrmNewProject::BuildProject() {
  TNewProjectValues values;
  TVYXEdit* bad = nullptr;
  if (!ReadFields(values.Format, bad)) return nullptr;
  values.Name = Trim(FNameEdit->Text());
  values.Spreads = FSpreads->Value();
  // The client combo exists only in the layouter profile.
  const TProjectIdentity identity =
      IdentityForNewProject(FClientCombo ? mpLayouter : mpStudio, FClientCombo ? FClientCombo->ItemIndex() : 0);
  return BuildNewProject(values, identity, FCoverHasGab ? FCoverTmpl.get() : nullptr);
}

// Switches the dialog to editing AProject: the spread count and the client are shown but disabled,
// and the project's format and cover template are loaded. A client name not in the list is
// appended and selected.
void TFrmNewProject::PrepareEditMode(TAlbumProject& AProject) {
  FEditMode = true;
  FEditProject = &AProject;
  setWindowTitle(QStringLiteral("Propriedades do Projeto"));
  FTitleLbl->setText(windowTitle());
  FCreateBtn->SetCaption(QStringLiteral("Aplicar"));
  FNameEdit->SetText(AProject.Name());
  FSpreads->SetValue(int(AProject.Spreads().size()));
  FSpreads->setEnabled(false);
  FSpreadsLbl->setEnabled(false);
  SetLabelColor(FSpreadsLbl, VYXTheme.TextDisabled);
  if (FClientCombo) {
    int index = 0;
    if (!AProject.IdentityName().isEmpty()) {
      index = FindFormatItem(FClientCombo->Items(), AProject.IdentityName());
      if (index < 0) {
        FClientCombo->Items() << AProject.IdentityName();
        index = FClientCombo->Items().size() - 1;
      }
    }
    FClientCombo->SetItemIndex(index);
    TipWithChoice(FClientCombo);
    FClientCombo->setEnabled(false);
    FClientLbl->setEnabled(false);
    SetLabelColor(FClientLbl, VYXTheme.TextDisabled);
  }
  TFmtRec values;
  values.TrimW = AProject.TrimWidthCm();
  values.TrimH = AProject.TrimHeightCm();
  values.BleedH = AProject.BleedHMm();
  values.BleedV = AProject.BleedVMm();
  values.Safe = AProject.SafeMarginMm();
  values.Dpi = AProject.Dpi();
  // The built-in preset the project was made with, else "Personalizado";
  // selected without applying it, so the project's cover template stays.
  const int builtin = BuiltinFormatOf(values);
  FSyncingPreset = true;
  // Selected with the change handler muted, so ApplyPreset does not run and cannot clear the
  // project's cover template.
  FPreset->SetItemIndex(builtin >= 0 ? builtin : FPreset->Items().size() - 1);
  FSyncingPreset = false;
  // Locks are set for the selected entry before the project's own values are written into the
  // fields.
  ApplyLocks();
  LoadDimsInto(values);
  const TCoverTemplate& tpl = AProject.Cover().Template();
  // The cover template is copied only when the project's cover is enabled and has a source name.
  if (AProject.Cover().Enabled && !tpl.SourceName.isEmpty()) {
    FCoverTmpl->Assign(&tpl);
    FCoverHasGab = true;
  }
  UpdateCoverRow();
}

// Rereads the fields; false when one is invalid, else the result of writing the trimmed name and
// format into AProject.
bool TFrmNewProject::ApplyEditTo(TAlbumProject& AProject) {
  TFmtRec values;
  TVYXEdit* bad = nullptr;
  if (!ReadFields(values, bad)) return false;
  return ApplyProjectFormat(AProject, Trim(FNameEdit->Text()), values);
}

// ---- cover template ----

void TFrmNewProject::ClearCover() {
  FCoverTmpl->Clear();
  FCoverHasGab = false;
}

void TFrmNewProject::UpdateCoverRow() {
  // In edit mode the cover template can be neither chosen nor removed; the row text reflects that
  // mode.
  FCoverLbl->setText(CoverRowText(*FCoverTmpl, FCoverHasGab, FEditMode));
  FCoverSelBtn->setEnabled(!FEditMode);
  FCoverRemBtn->setEnabled(FCoverHasGab && !FEditMode);
}

void TFrmNewProject::SelCoverClicked() {
  QFileDialog dialog(this, QStringLiteral("Gabarito da capa da encadernadora"));
  dialog.setObjectName(QStringLiteral("CoverTemplateDialog"));
  SetupOpenFileDialog(dialog, COVER_GABARITO_FILTER);
  // A cancelled dialog or an empty selection leaves the current template and row unchanged.
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The import fills a template of its own, so a failure keeps the one chosen before.
  TCoverTemplate imported;
  QString err;
  if (LoadCoverGabarito(&dialog, dialog.selectedFiles().constFirst(), imported, err)) {
    FCoverTmpl->Assign(&imported);
    FCoverHasGab = true;
  } else if (!err.isEmpty()) {
    VYXError(QStringLiteral("Não foi possível ler o gabarito:\r\n\r\n") + err, QStringLiteral("Erro"));
  }
  UpdateCoverRow();
}

void TFrmNewProject::RemCoverClicked() {
  ClearCover();
  UpdateCoverRow();
}

// ---- format models ----

void TFrmNewProject::SaveModelClicked() {
  TFmtRec values;
  if (!ReadFormat(values)) return;
  QString name;
  if (!VYXInputText(this, QStringLiteral("Salvar como modelo"), QStringLiteral("Nome do modelo:"), name)) return;
  name = Trim(name);
  if (const QString problem = ModelNameProblem(name); !problem.isEmpty()) {
    VYXWarning(problem, QStringLiteral("Aviso"));
    return;
  }
  QString err;
  if (!WriteUserModel(name, values, FCoverTmpl.get(), FCoverHasGab, &err)) {
    VYXError(err, QStringLiteral("Erro"));
    return;
  }
  if (!FEditMode) {
    RebuildPresetList(name);
    ApplyPreset();
  }
  VYXInfo(QStringLiteral("Modelo ") + QuotedName(name) +
              (FCoverHasGab ? QStringLiteral(" salvo com o gabarito da capa.") : QStringLiteral(" salvo.")),
          QStringLiteral("Informação"));
}

// Overwrites the selected user model, found by the combo's text, with the current fields and cover
// template, without asking first.
void TFrmNewProject::UpdModelClicked() {
  if (!CurrentIsUserModel()) return;
  TFmtRec values;
  if (!ReadFormat(values)) return;
  const QString name = FPreset->Text();
  QString err;
  if (!WriteUserModel(name, values, FCoverTmpl.get(), FCoverHasGab, &err)) {
    VYXError(err, QStringLiteral("Erro"));
    return;
  }
  VYXInfo(QStringLiteral("Modelo ") + QuotedName(name) + QStringLiteral(" atualizado."), QStringLiteral("Informação"));
}

// After a confirmed delete the list is rebuilt and its first entry is selected with the handler
// muted, then applied explicitly so the fields follow it.
void TFrmNewProject::DelModelClicked() {
  if (!CurrentIsUserModel()) return;
  const QString name = FPreset->Text();
  if (VYXConfirm(QStringLiteral("Excluir o modelo ") + QuotedName(name) + u'?', QStringLiteral("Confirmação")) !=
      vyxrYes)
    return;
  QString err;
  if (!DeleteUserModel(name, &err)) {
    VYXError(err, QStringLiteral("Erro"));
    return;
  }
  RebuildPresetList(QString());
  FSyncingPreset = true;
  FPreset->SetItemIndex(0);
  FSyncingPreset = false;
  ApplyPreset();
}
