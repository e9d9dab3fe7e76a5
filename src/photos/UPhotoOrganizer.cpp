/*
 * Modal dialog for tagging and scoring a project's photos: a thumbnail grid with one selection
 * flag per photo, a right panel of tag-list and score commands, and the editorial auto-layout
 * settings. The constructor copies the project's tags and classifications before building
 * anything, and RunEx rebuilds them from that copy whenever the dialog ends other than accepted,
 * so edits made here are discarded on cancel. Commands change the project directly, then
 * FullRefresh marks the change and rebuilds the tag list, grid and status line. Keys arrive
 * through an application-wide event filter that drops keys for widgets in other windows. Concluir
 * writes the editorial settings back and warns when the project has too few spreads.
 */
#include "photos/UPhotoOrganizer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "layout/UEditorialLayoutPlan.h"
#include "layout/UEditorialSequence.h"
#include "platform/PascalText.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXScreenFit.h"

// Colours given to tags by their position in the project's tag list, wrapping after eight (see
// TagDisplayColor).
const std::array<TColor, 8> Pal = {0xC07050, 0x6BAF7E, 0xD0902E, 0xA06BAF,
                                   0x3CB4E0, 0x4A4ACC, 0xB08040, 0x6E9E9E};

namespace {

constexpr TColor clHintGrey = 0x909090;
// Used for a photo with no tag and for a tag pointer that is not in the project's list.
constexpr TColor clNoTag = 0x808080;
constexpr TColor clStarText = 0x00D7FF;

// A plain QWidget only paints its palette's Window colour when auto-fill is on, so both steps are
// needed for the panel to show the colour.
void FillColor(QWidget* AWidget, TColor AColor) {
  QPalette pal = AWidget->palette();
  pal.setColor(QPalette::Window, ToQColor(AColor));
  AWidget->setPalette(pal);
  AWidget->setAutoFillBackground(true);
}

QWidget* NewPanel(QWidget* AParent, TColor AColor) {
  auto* panel = new QWidget(AParent);
  FillColor(panel, AColor);
  return panel;
}

// A label without automatic sizing, 18 px high unless told, transparent.
QLabel* Lab(QWidget* AParent, int ALeft, int ATop, int AWidth, const QString& AText, TColor AColor,
            int AHeight = 18) {
  auto* l = new QLabel(AText, AParent);
  l->setGeometry(ALeft, ATop, AWidth, AHeight);
  // Plain text, so captions and tag names containing markup characters are shown literally.
  l->setTextFormat(Qt::PlainText);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ToQColor(AColor));
  l->setPalette(pal);
  // No fill, so the parent panel's colour shows through behind the text.
  l->setAutoFillBackground(false);
  return l;
}

// A word-wrapped label, text from the top.
QLabel* WrapLab(QWidget* AParent, int ALeft, int ATop, int AWidth, int AHeight, const QString& AText) {
  QLabel* l = Lab(AParent, ALeft, ATop, AWidth, AText, clHintGrey, AHeight);
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return l;
}

// Left edge 12 and width 244 match the right panel's column; only the top varies.
TVYXCheckBox* Check(QWidget* AParent, int ATop, const QString& ACaption, bool AChecked) {
  auto* c = new TVYXCheckBox(AParent);
  c->setGeometry(12, ATop, 244, 20);
  c->SetCaption(ACaption);
  c->SetChecked(AChecked);
  return c;
}

// Height is fixed at 27; the click handler is moved into the OnClick lambda, which ignores the
// sender widget it receives.
TVYXButton* Btn(QWidget* AParent, int ALeft, int ATop, int AWidth, const QString& ACaption,
                std::function<void()> AClick) {
  auto* b = new TVYXButton(AParent);
  b->setGeometry(ALeft, ATop, AWidth, 27);
  b->SetCaption(ACaption);
  b->OnClick = [click = std::move(AClick)](QWidget&) { click(); };
  return b;
}

// Lets the shortcut keys (digits, Ctrl+A, Enter, Escape) leave typing in a text field alone.
bool IsTextEdit(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w);
}

}  // namespace

// Repeats the character once per point with the score clamped to 1..3: a score of 0 gives one, 5
// gives three.
QString ScoreStars(int AScore) {
  return QString(QChar(0x2605)).repeated(std::clamp(AScore, 1, 3));
}

// ---- construction ----

TPhotoOrganizerForm::TPhotoOrganizerForm(QWidget* AOwner, TAlbumProject* AProject, TOrgThumbEvent APeek,
                                         TOrgThumbRequest ARequest, int AMaxPhysicalSlots)
    : QDialog(AOwner),
      FProject(AProject),
      FPeek(std::move(APeek)),
      FRequest(std::move(ARequest)),
      FMaxPhysicalSlots(AMaxPhysicalSlots),
      clBg(VYXTheme.Background),
      clPanel(VYXTheme.Surface),
      clCell(VYXTheme.SurfaceAlt),
      clAccent(VYXTheme.Accent),
      clSilver(VYXTheme.TextPrimary) {
  // -1 marks no anchor; ClearSelClick restores it and SelectAllClick sets it to 0.
  FAnchor = -1;
  FHeaderH = 30;
  // One flag per photo, in PhotoFiles order; IsSelected and SetSelected check indices against this
  // vector's size.
  FSel.assign(std::size_t(PhotoCount()), false);
  FReqMark.assign(std::size_t(PhotoCount()), false);
  // Taken before the UI exists, so RestoreSnapshot returns the tags and classifications to their
  // state as the dialog opened.
  TakeSnapshot();
  BuildUI();
  RefreshTagList();
  RebuildVisual();
  UpdateStatus();
}

void TPhotoOrganizerForm::BuildUI() {
  setWindowTitle(QStringLiteral("Organizar fotos"));
  setModal(true);
  setSizeGripEnabled(false);
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(9);
  setFont(f);
  FillColor(this, clBg);
  resize(1240, 820);
  setMinimumSize(760, 520);
  VYXOpenCentredOnOpener(*this);
  FCellW = 210;
  FCellH = 138;
  FLabelH = 20;
  FGap = 12;

  // 1. Bottom bar: status line and the two buttons.
  FBottomBar = NewPanel(this, clPanel);
  // Empty until UpdateStatus fills it at the end of the constructor.
  FStatus = Lab(FBottomBar, 14, 13, 520, QString(), clSilver);
  FBtnBar = NewPanel(FBottomBar, clPanel);
  TVYXButton* ok = Btn(FBtnBar, 8, 8, 112, QStringLiteral("Concluir"), [this] { OkClick(); });
  // Marked as default and cancel, and Enter and Escape are also routed through FormKeyDownH.
  ok->SetDefault(true);
  TVYXButton* cancel = Btn(FBtnBar, 128, 8, 112, QStringLiteral("Cancelar"), [this] { CancelClick(); });
  cancel->SetCancel(true);

  // 2. Right-hand panel: its controls scroll when the window is lower than they are.
  FRight = NewPanel(this, clPanel);
  FRightBox = MakeScrollBox(FRight, clPanel, QStringLiteral("FRightBox"));
  FRightBar = MakeVScrollBar(FRight, FRightBox, QStringLiteral("FRightBar"));
  // Every right-panel control is placed at absolute coordinates inside this scrolled content
  // widget.
  QWidget* R = FRightBox->widget();
  Lab(R, 14, 12, 200, QStringLiteral("TAGS DO PROJETO"), clSilver);
  Lab(R, 14, 32, 244, QStringLiteral("Ordem de montagem do automático"), clHintGrey);
  FTagList = new QListWidget(R);
  FTagList->setGeometry(12, 54, 244, 178);
  FTagList->setFrameShape(QFrame::NoFrame);
  FTagList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FTagList->setTextElideMode(Qt::ElideMiddle);  // the photo count at the end stays in view
  {
    QPalette pal = FTagList->palette();
    // The list's background uses the window background rather than the panel colour.
    pal.setColor(QPalette::Base, ToQColor(clBg));
    pal.setColor(QPalette::Text, ToQColor(clSilver));
    FTagList->setPalette(pal);
  }
  Btn(R, 12, 240, 78, QStringLiteral("Nova..."), [this] { NewTagClick(); });
  Btn(R, 94, 240, 96, QStringLiteral("Renomear..."), [this] { RenameTagClick(); });
  Btn(R, 194, 240, 62, QStringLiteral("Excluir"), [this] { DeleteTagClick(); });
  Btn(R, 12, 271, 120, QStringLiteral("Subir"), [this] { MoveTagUpClick(); });
  Btn(R, 136, 271, 120, QStringLiteral("Descer"), [this] { MoveTagDownClick(); });
  TVYXButton* library =
      Btn(R, 12, 302, 244, QStringLiteral("Biblioteca de Tags..."), [this] { GlobalTagsClick(); });
  library->SetCustomBg(0xE8C2E0);
  library->SetCustomTextColor(clBlack);
  FSelLbl = Lab(R, 14, 344, 244, QStringLiteral("SELEÇÃO"), clSilver);
  Btn(R, 12, 370, 244, QStringLiteral("Aplicar Tag selecionada"), [this] { ApplyTagClick(); })
      ->SetAccent(true);
  TVYXButton* remove =
      Btn(R, 12, 401, 244, QStringLiteral("Remover Tag das selecionadas"), [this] { RemoveTagClick(); });
  remove->SetCustomBg(0xB4B4F0);
  remove->SetCustomTextColor(clBlack);
  Lab(R, 14, 439, 244, QStringLiteral("Pontuação das selecionadas:"), clSilver);
  // Three 78-px buttons at x 12, 94 and 178; the last ends at 256, the same right edge as the
  // 244-wide column starting at 12.
  const int scoreLeft[3] = {12, 94, 178};
  for (int score = 1; score <= 3; ++score) {
    TVYXButton* b = Btn(R, scoreLeft[score - 1], 461, 78, ScoreStars(score),
                        [this, score] { ApplyScoreToSelection(score); });
    b->setProperty("Tag", score);
    b->SetCustomTextColor(clStarText);
  }
  Btn(R, 12, 499, 120, QStringLiteral("Selecionar tudo"), [this] { SelectAllClick(); });
  Btn(R, 136, 499, 120, QStringLiteral("Limpar seleção"), [this] { ClearSelClick(); });
  FHint = WrapLab(R, 12, 535, 244, 60,
                  QStringLiteral("Atalhos: 1 / 2 / 3 pontuam a seleção · Ctrl+A tudo · Ctrl+clique e Shift+clique "
                                 "selecionam"));
  Lab(R, 14, 605, 244, QStringLiteral("MONTAGEM AUTOMÁTICA EDITORIAL"), clSilver);
  Lab(R, 14, 627, 244, QStringLiteral("Máx. de fotos por lâmina (0 = sem limite):"), clSilver);
  // Range 0..50, where 0 means no limit as the caption says; OkClick compares its value with the
  // project's.
  FMaxPerSpread = new TVYXSpinEdit(R);
  FMaxPerSpread->setGeometry(12, 647, 84, 26);
  FMaxPerSpread->SetMin(0);
  FMaxPerSpread->SetMax(50);
  FMaxPerSpread->SetValue(FProject->EditorialMaxPerSpread());
  FMixTags =
      Check(R, 681, QStringLiteral("Permitir misturar Tags na mesma lâmina"), FProject->EditorialMixTags());
  FUseFaceAI = Check(R, 713, QStringLiteral("Usar IA para melhorar a montagem"), FProject->EditorialUseFaceAI());
  // One pixel higher than its design, so that the panel's controls end at the
  // panel's bottom at the window's own size and nothing scrolls there.
  FUseFaceAIHint = WrapLab(R, 14, 734, 240, 42,
                           QStringLiteral("Detecta rostos somente em fotos que precisariam de corte. Sem crop, a IA "
                                          "nem é carregada."));
  // QRect::bottom() is top + height - 1, so the +1 gives the true bottom edge: 734 + 42 - 1 + 1 =
  // 776. AlignControls never makes the content shorter than this.
  FRightContentH = FUseFaceAIHint->geometry().bottom() + 1;

  // 3. The grid and its scroll bar.
  FGridHost = NewPanel(this, clBg);
  FVScroll = new TVYXScrollBar(FGridHost);
  FVScroll->SetKind(vyxsbVertical);
  // The grid has its own scroll bar, separate from the right panel's.
  FVScroll->OnChange = [this](QWidget&) { VScrollChange(); };
  FGrid = CreateGrid(FGridHost);

  // 4. The repaint tick.
  FRefreshTimer = new QTimer(this);
  // A 60 ms tick drives RefreshTick; the timer is parented to the dialog, so it goes with it.
  FRefreshTimer->setInterval(60);
  connect(FRefreshTimer, &QTimer::timeout, this, [this] { RefreshTick(); });
  FRefreshTimer->start();

  // The filter sees every key press in the application; eventFilter lets through those meant for
  // other windows.
  qApp->installEventFilter(this);
  // Called last because it positions every panel created above.
  AlignControls();
}

// Bottom bar across the bottom, the right panel above it, the grid host in the rest.
void TPhotoOrganizerForm::AlignControls() {
  const int w = width(), h = height();
  FBottomBar->setGeometry(0, h - 44, w, 44);
  // The bar is 252 wide at the right edge; std::max keeps its x at 0 or above when the window is
  // narrower than that.
  FBtnBar->setGeometry(std::max(0, w - 252), 0, 252, 44);
  FRight->setGeometry(std::max(0, w - 268), 0, 268, std::max(0, h - 44));
  FRightBox->setGeometry(0, 0, 268, FRight->height());
  // The content is at least as tall as the panel: a 600-px panel gets 776 px of content and its
  // bar scrolls, while a 900-px panel gets 900 and nothing scrolls.
  FRightBox->widget()->resize(268, std::max(FRight->height(), FRightContentH));
  const int bar = VYXTheme.ScrollBarSize;
  FRightBar->setGeometry(268 - bar, 0, bar, FRight->height());
  // Keeps the bar above the scroll box it overlaps along the panel's right edge.
  FRightBar->raise();
  FGridHost->setGeometry(0, 0, std::max(0, w - 268), std::max(0, h - 44));
  const int sb = VYXTheme.ScrollBarSize;
  const int hostW = FGridHost->width(), hostH = FGridHost->height();
  // The grid takes the host's width minus the scroll bar, which sits on the host's right edge.
  FVScroll->setGeometry(std::max(0, hostW - sb), 0, sb, hostH);
  FGrid->setGeometry(0, 0, std::max(0, hostW - sb), hostH);
}

void TPhotoOrganizerForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Panels are placed first, so the grid relayout in FormResizeH sees the new host size.
  AlignControls();
  FormResizeH();
}

void TPhotoOrganizerForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Layout and thumbnail requests run again once the dialog has its real size on screen.
  Relayout();
  RequestVisibleThumbs();
}

void TPhotoOrganizerForm::FormResizeH() {
  Relayout();
  RequestVisibleThumbs();
}

TVYXButton* TPhotoOrganizerForm::ButtonByCaption(const QString& ACaption) const {
  // Searches all descendant buttons and returns the first whose caption matches exactly, or
  // nullptr.
  for (TVYXButton* b : findChildren<TVYXButton*>())
    if (b->Caption() == ACaption) return b;
  return nullptr;
}

// ---- running ----

TOrgRunResult TPhotoOrganizerForm::RunEx() {
  const int modal = VYXExecModal(*this);
  TOrgRunResult result;
  // FChanged is read before any restore, so Changed reports edits made during the session even
  // when Confirmed is false.
  result.Changed = FChanged;
  if (modal != QDialog::Accepted) RestoreSnapshot();
  result.Confirmed = modal == QDialog::Accepted;
  return result;
}

void TPhotoOrganizerForm::TakeSnapshot() {
  FSnapTags.clear();
  // Copies field values, not object pointers, so later edits to the project's objects leave the
  // snapshot unchanged.
  for (const auto& t : FProject->PhotoTags())
    FSnapTags.push_back({t->Id, t->Name, t->SourceTagId, t->EditorialOrder, t->DensityMode, t->MinPhotos,
                         t->MaxPhotos});
  FSnapClasses.clear();
  for (const auto& c : FProject->PhotoClassifications()) FSnapClasses.push_back({c->PhotoFile, c->TagId, c->Score});
}

void TPhotoOrganizerForm::RestoreSnapshot() {
  // The grid's lookup points at the classifications about to be freed.
  FClassIndex.clear();
  // Both lists are emptied and rebuilt from new objects in snapshot order; ids, names, order
  // fields and scores match the snapshot, but the objects are new.
  FProject->PhotoClassifications().clear();
  FProject->PhotoTags().clear();
  for (const TSnapTag& s : FSnapTags) {
    auto t = std::make_unique<TPhotoTag>();
    t->Id = s.Id;
    t->Name = s.Name;
    t->EditorialOrder = s.EditorialOrder;
    t->SourceTagId = s.SourceTagId;
    t->DensityMode = s.DensityMode;
    t->MinPhotos = s.MinPhotos;
    t->MaxPhotos = s.MaxPhotos;
    FProject->PhotoTags().push_back(std::move(t));
  }
  for (const TSnapClass& s : FSnapClasses) {
    auto c = std::make_unique<TPhotoClassification>();
    c->PhotoFile = s.PhotoFile;
    c->TagId = s.TagId;
    c->Score = s.Score;
    FProject->PhotoClassifications().push_back(std::move(c));
  }
}

// ---- helpers ----

int TPhotoOrganizerForm::PhotoCount() const { return int(FProject->PhotoFiles().size()); }

// Counts the true flags, so it follows FSel rather than the grid.
int TPhotoOrganizerForm::SelectedCount() const { return int(std::count(FSel.begin(), FSel.end(), true)); }

bool TPhotoOrganizerForm::IsSelected(int AIndex) const {
  return AIndex >= 0 && AIndex < int(FSel.size()) && FSel[std::size_t(AIndex)];
}

void TPhotoOrganizerForm::SetSelected(int AIndex, bool AValue) {
  if (AIndex >= 0 && AIndex < int(FSel.size())) FSel[std::size_t(AIndex)] = AValue;
}

TPhotoClassification* TPhotoOrganizerForm::ClassOf(int AIndex) const {
  // Out-of-range indices and photos without a classification both give nullptr; the lookup key is
  // the lower-cased path, so differences in letter case do not matter.
  if (AIndex < 0 || AIndex >= PhotoCount()) return nullptr;
  return FClassIndex.value(LowerCase(FProject->PhotoFiles()[AIndex]), nullptr);
}

TColor TPhotoOrganizerForm::TagDisplayColor(const TPhotoTag* ATag) const {
  if (!ATag) return clNoTag;
  const auto& tags = FProject->PhotoTags();
  // Matched by pointer identity, and the colour follows position: the tag at index 9 gets Pal[1].
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (tags[i].get() == ATag) return Pal[i % Pal.size()];
  return clNoTag;
}

int TPhotoOrganizerForm::TagPhotoCount(const TPhotoTag* ATag) const {
  if (!ATag) return 0;
  const auto& cls = FProject->PhotoClassifications();
  // Case-insensitive comparison of each classification's TagId with the tag's Id.
  return int(std::count_if(cls.begin(), cls.end(), [&](const auto& c) { return SameText(c->TagId, ATag->Id); }));
}

TPhotoTag* TPhotoOrganizerForm::SelectedTag() const {
  const int i = FTagList->currentRow();
  const auto& tags = FProject->PhotoTags();
  // Row i maps to tag i because RefreshTagList adds exactly one item per tag, in order.
  return i >= 0 && i < int(tags.size()) ? tags[std::size_t(i)].get() : nullptr;
}

void TPhotoOrganizerForm::SyncEditorialOrder() {
  auto& tags = FProject->PhotoTags();
  // Renumbers 0..n-1 from list position, so the auto-layout order follows the list's order.
  for (std::size_t i = 0; i < tags.size(); ++i) tags[i]->EditorialOrder = int(i);
}

void TPhotoOrganizerForm::SelectTagRow(int ARow) {
  if (ARow >= 0 && ARow < FTagList->count()) FTagList->setCurrentRow(ARow);
}

void TPhotoOrganizerForm::RefreshTagList() {
  const int keep = FTagList->currentRow();
  // Repaints are held off while the list is emptied and refilled.
  FTagList->setUpdatesEnabled(false);
  FTagList->clear();
  for (const auto& t : FProject->PhotoTags()) {
    // For example, a tag called Festa holding 12 photos shows as "Festa   (12)".
    const QString text = QStringLiteral("%1   (%2)").arg(t->Name).arg(TagPhotoCount(t.get()));
    FTagList->addItem(text);
    // A long name is elided in the list; the tooltip holds it whole.
    FTagList->item(FTagList->count() - 1)->setToolTip(text);
  }
  FTagList->setUpdatesEnabled(true);
  // The previous row is kept when it still exists; otherwise, for example after deleting the last
  // tag, row 0 is chosen, and an empty list has no current row.
  if (keep >= 0 && keep < FTagList->count()) FTagList->setCurrentRow(keep);
  else if (FTagList->count() > 0) FTagList->setCurrentRow(0);
}

void TPhotoOrganizerForm::UpdateStatus() {
  FStatus->setText(QStringLiteral("%1 fotos   •   %2 selecionadas   •   %3 Tags")
                       .arg(PhotoCount())
                       .arg(SelectedCount())
                       .arg(FProject->PhotoTags().size()));
  FSelLbl->setText(QStringLiteral("SELEÇÃO  (%1)").arg(SelectedCount()));
}

void TPhotoOrganizerForm::SetAllSel(bool AFlag) {
  // assign also resizes the vector, so it follows any change in the photo count.
  FSel.assign(std::size_t(PhotoCount()), AFlag);
}

void TPhotoOrganizerForm::FullRefresh() {
  // The change is marked before the views are rebuilt.
  MarkChanged();
  RefreshTagList();
  RebuildVisual();
  UpdateStatus();
}

// ---- commands ----

void TPhotoOrganizerForm::SelectAllClick() {
  SetAllSel(true);
  FAnchor = 0;
  FGrid->update();
  UpdateStatus();
}

void TPhotoOrganizerForm::ClearSelClick() {
  SetAllSel(false);
  FAnchor = -1;
  FGrid->update();
  UpdateStatus();
}

void TPhotoOrganizerForm::OkClick() {
  // Written and marked changed only when a value differs, so confirming without touching them
  // leaves FChanged alone.
  if (FMaxPerSpread->Value() != FProject->EditorialMaxPerSpread() ||
      FMixTags->Checked() != FProject->EditorialMixTags() ||
      FUseFaceAI->Checked() != FProject->EditorialUseFaceAI()) {
    FProject->SetEditorialMaxPerSpread(FMaxPerSpread->Value());
    FProject->SetEditorialMixTags(FMixTags->Checked());
    FProject->SetEditorialUseFaceAI(FUseFaceAI->Checked());
    MarkChanged();
  }
  // Nothing is checked when no photo is classified. For example, if 14 spreads are needed and the
  // project has 12, the warning is shown and the dialog still closes as accepted.
  if (!FProject->PhotoClassifications().empty()) {
    const TEditorialSequence seq = BuildEditorialSequence(FProject, umTrailingChronological);
    const int needed = EditorialSpreadsNeeded(seq, FProject->EditorialMaxPerSpread(), FProject->EditorialMixTags(),
                                              FMaxPhysicalSlots);
    if (FProject->SpreadCount() < needed)
      VYXWarning(QStringLiteral("Com estas configurações, a montagem automática editorial precisa de PELO MENOS %1 "
                                "lâmina(s) para caber todas as fotos respeitando a capacidade física dos layouts, "
                                "as Tags e o limite por lâmina, mas o projeto tem %2.")
                         .arg(needed)
                         .arg(FProject->SpreadCount()) +
                     QStringLiteral("\r\n\r\n") +
                     QStringLiteral("Aumente o número de lâminas em \"Projeto → Propriedades do Projeto\" ou "
                                    "revise as Tags / o máximo de fotos por lâmina."),
                 QStringLiteral("Aviso"));
  }
  done(QDialog::Accepted);
}

void TPhotoOrganizerForm::CancelClick() { done(QDialog::Rejected); }

// ---- keys ----

bool TPhotoOrganizerForm::eventFilter(QObject* o, QEvent* e) {
  // Only key presses aimed at widgets are handled; every other event passes through untouched.
  if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
  if (static_cast<QWidget*>(o)->window() != this) return false;
  // A key the right panel's controls leave goes on to the window: the panel
  // scrolls by its bar and the wheel, not by the arrow keys.
  if (o == FRightBox) {
    e->ignore();
    return true;
  }
  return FormKeyDownH(*static_cast<QKeyEvent*>(e));
}

bool TPhotoOrganizerForm::FormKeyDownH(QKeyEvent& AKey) {
  const QWidget* focused = QApplication::focusWidget();
  // Returning false lets a focused text field receive digits, letters and Enter as typing.
  if (focused && IsTextEdit(focused)) return false;
  const int key = AKey.key();
  if (key == Qt::Key_Escape) {
    CancelClick();
    return true;
  }
  if (VYXIsEnterKey(key)) {
    // With a button focused, Enter goes to that button instead of confirming the dialog.
    if (qobject_cast<const TVYXButton*>(focused)) return false;
    OkClick();
    return true;
  }
  if (key >= Qt::Key_1 && key <= Qt::Key_3) {
    // The key code minus Key_0 gives the score: Key_2 gives 2.
    ApplyScoreToSelection(key - Qt::Key_0);
    return true;
  }
  // Only Ctrl+A selects all; a plain A falls through.
  if (key == Qt::Key_A && (AKey.modifiers() & Qt::ControlModifier)) {
    SelectAllClick();
    return true;
  }
  // Any other key continues to its target widget.
  return false;
}
