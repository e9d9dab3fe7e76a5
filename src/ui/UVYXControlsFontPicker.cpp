/*
 * Builds the modal font chooser and the field that opens it. VYXPickFont takes the families from
 * VYXFontFamilies and hands them to TVYXFontDlgForm. The dialog sorts and de-duplicates them
 * through VYXFontFamilyList and refilters them into the list on each search edit. It keeps FChosen
 * in step with the list selection so the preview paints the current family. Finish stores the
 * result before closing, and VYXPickFont copies FChosen back only when the dialog was confirmed
 * and FChosen is not empty. TVYXFontPicker calls VYXPickFont on a click or key and fires OnChange
 * only when the name differs.
 */
#include "ui/UVYXControlsFontPicker.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

#include "platform/PascalText.h"
#include "ui/UVYXControlsText.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXScreenFit.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"

namespace {

// A function-local static, created on first call; while it holds an empty function, the installed
// families are used.
std::function<QStringList()>& FamilySource() {
  static std::function<QStringList()> source;
  return source;
}

}  // namespace

QStringList VYXFontFamilyList(const QStringList& ASystemFamilies) {
  QStringList all = ASystemFamilies;
  // The stable sort keeps names equal but for case in their incoming order, so the loop below
  // keeps the first of each run; e.g. [b, A, a] sorts to [A, a, b] and ends as [A, b].
  std::stable_sort(all.begin(), all.end(), [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
  // The loop walks backwards so removeAt never shifts entries still to be checked; comparing
  // neighbours suffices because equal names are adjacent after sorting.
  for (qsizetype i = all.size() - 1; i >= 1; --i)
    if (SameText(all[i], all[i - 1])) all.removeAt(i);
  return all;
}

QString VYXFontPreviewSample(const QString& ASample) {
  QString sample = ASample;
  // CRLF is replaced first so each pair becomes one LF instead of two after the lone-CR pass.
  sample.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  sample.replace(u'\r', u'\n');
  QString withoutBreaks = sample;
  withoutBreaks.remove(u'\n');
  // A sample of only breaks and blanks would paint nothing, so the fixed text replaces it; any
  // other sample keeps its breaks for PreviewPaint to split on.
  if (Trim(withoutBreaks).isEmpty()) return QStringLiteral("Abc — Álbum 0123");
  return sample;
}

// ---- TVYXFontDlgForm -------------------------------------------------------

TVYXFontDlgForm::TVYXFontDlgForm(QWidget* AOwner, const QString& AFontName, const QString& ASample,
                                 const QStringList& AFamilies)
    : QDialog(AOwner), FSample(ASample), FChosen(AFontName) {
  BuildUI(AFamilies);
}

void TVYXFontDlgForm::BuildUI(const QStringList& AFamilies) {
  setWindowTitle(QStringLiteral("Escolher fonte"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  VYXApplyWindowLook(*this, 9, VYXTheme.Background);

  FSearchLbl = VYXMakeLabel(this, QStringLiteral("Pesquisar"), VYXTheme.TextSecondary);
  FSearch = new TVYXEdit(this);
  // Every edit of the search text refilters the list.
  FSearch->OnChange = [this](QWidget&) { RebuildList(); };
  FListLbl = VYXMakeLabel(this, QStringLiteral("Fontes"), VYXTheme.TextSecondary);
  FList = new TVYXListBox(this);
  FList->SetPreviewItemFont(true);
  FList->SetItemHeight(S(24));
  FList->OnSelectionChange = [this](QWidget&) { ListSelect(); };
  FList->OnDblClick = [this](QWidget&) { ListDouble(); };
  FPreviewLbl = VYXMakeLabel(this, QStringLiteral("Visualização"), VYXTheme.TextSecondary);
  FPreview = new TVYXPaintBox(this);
  FPreview->OnPaint = [this](TVYXPaintBox&, QPainter& p) { PreviewPaint(p); };
  FCancelBtn = new TVYXButton(this);
  FCancelBtn->SetCaption(QStringLiteral("Cancelar"));
  FCancelBtn->SetCancel(true);
  FCancelBtn->OnClick = [this](QWidget&) { Finish(false); };
  FOKBtn = new TVYXButton(this);
  FOKBtn->SetCaption(QStringLiteral("Aplicar"));
  FOKBtn->SetDefault(true);
  FOKBtn->OnClick = [this](QWidget&) { Finish(true); };

  // The size is set before VYXOpenCentredOnOpener, and LayoutControls runs once for it;
  // resizeEvent repeats the layout on later resizes.
  resize(S(560), S(440));
  setMinimumSize(S(440), S(320));
  VYXOpenCentredOnOpener(*this);
  LayoutControls();

  // FAll must be filled before RebuildList, which filters it and preselects FChosen or the first
  // family.
  FAll = VYXFontFamilyList(AFamilies);
  RebuildList();

  // Enter confirms and Esc cancels whichever control has the focus.
  new TVYXKeyPreview(this, FOKBtn, FCancelBtn);
}

void TVYXFontDlgForm::LayoutControls() {
  // The search row spans the top, a 240-unit list sits on the left and the preview fills the rest,
  // both as tall as the space above the buttons. E.g. at scale 1 with ControlHeight 28: topY 72,
  // listTop 90, and a 440-high dialog gives listH 440-90-28-24 = 298.
  const int m = S(14), colGap = S(14), btnW = S(104);
  const int btnH = std::max(S(28), S(VYXTheme.ControlHeight));
  const int cw = width(), ch = height();
  FSearchLbl->setGeometry(m, m, S(80), S(16));
  FSearch->setGeometry(m, m + S(18), cw - 2 * m, S(VYXTheme.ControlHeight));
  const int topY = m + S(18) + S(VYXTheme.ControlHeight) + S(12);
  const int listW = S(240);
  const int listTop = topY + S(18);
  const int listH = std::max(0, ch - listTop - btnH - S(24));
  FListLbl->setGeometry(m, topY, listW, S(16));
  FList->setGeometry(m, listTop, listW, listH);
  const int previewX = m + listW + colGap;
  const int previewW = std::max(0, cw - previewX - m);
  FPreviewLbl->setGeometry(previewX, topY, previewW, S(16));
  FPreview->setGeometry(previewX, listTop, previewW, listH);
  // Cancel sits 10 units left of OK, and both sit 12 units above the bottom edge.
  FCancelBtn->setGeometry(cw - m - 2 * btnW - S(10), ch - btnH - S(12), btnW, btnH);
  FOKBtn->setGeometry(cw - m - btnW, ch - btnH - S(12), btnW, btnH);
}

void TVYXFontDlgForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  LayoutControls();
}

void TVYXFontDlgForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Focus goes to InnerEdit so that typing filters as soon as the dialog opens.
  FSearch->InnerEdit()->setFocus();
}

void TVYXFontDlgForm::RebuildList() {
  // A case-insensitive substring filter on the trimmed query; an empty query lists every family.
  const QString q = LowerCase(Trim(FSearch->Text()));
  QStringList items;
  for (const QString& family : FAll)
    if (q.isEmpty() || LowerCase(family).contains(q)) items.append(family);
  FList->SetItems(items);
  // The previous choice stays selected when it survives the filter, otherwise the first match is
  // taken; with no matches sel stays -1 and FChosen keeps its old value, so the preview still
  // shows it.
  int sel = -1;
  for (qsizetype i = 0; i < items.size() && sel < 0; ++i)
    if (SameText(items[i], FChosen)) sel = int(i);
  if (sel < 0 && !items.isEmpty()) sel = 0;
  FList->SetItemIndex(sel);
  if (sel >= 0) FChosen = items[sel];
  FPreview->update();
}

void TVYXFontDlgForm::ListSelect() {
  const int i = FList->ItemIndex();
  // Ignores -1 and any index outside the items.
  if (i < 0 || i >= FList->Count()) return;
  FChosen = FList->Items().at(i);
  FPreview->update();
}

void TVYXFontDlgForm::ListDouble() {
  const int i = FList->ItemIndex();
  if (i < 0 || i >= FList->Count()) return;
  FChosen = FList->Items().at(i);
  // A double-click takes that family and confirms at once, like Apply.
  Finish(true);
}

void TVYXFontDlgForm::Finish(bool AResult) {
  // FResult is set before done() so Confirmed() reports the outcome after the modal loop; a close
  // that bypasses Finish leaves it false.
  FResult = AResult;
  done(AResult ? QDialog::Accepted : QDialog::Rejected);
}

void TVYXFontDlgForm::PreviewPaint(QPainter& p) {
  const int w = FPreview->width(), h = FPreview->height();
  p.fillRect(0, 0, w, h, ToQColor(VYXTheme.Surface));
  p.setPen(QPen(ToQColor(VYXTheme.Border), 1));
  p.setBrush(Qt::NoBrush);
  // A 1-px rectangle drawn to w-1/h-1 covers exactly w by h pixels, which keeps the border inside
  // the box.
  p.drawRect(0, 0, w - 1, h - 1);

  const QString sample = VYXFontPreviewSample(FSample);
  const int pad = S(16);
  QFont font = p.font();
  // With an empty FChosen the painter's current family stays.
  if (!FChosen.isEmpty()) font.setFamily(FChosen);
  font.setBold(false);
  font.setItalic(false);
  // Qt ignores pixel sizes below 1, hence the clamp.
  font.setPixelSize(std::max(1, S(34)));
  p.setFont(font);
  p.setPen(ToQColor(VYXTheme.TextPrimary));
  const QFontMetrics fm(font);
  const int lh = fm.height() + S(4);
  int y = pad;
  // Lines are stacked lh apart from the top padding, and drawing stops once a line's top passes
  // the bottom padding, so long samples are cut rather than wrapped.
  for (const QString& line : sample.split(u'\n')) {
    if (y > h - pad) break;
    p.drawText(pad, y + fm.ascent(), line);
    y += lh;
  }

  QFont footer = this->font();
  footer.setPixelSize(std::max(1, S(12)));
  p.setFont(footer);
  p.setPen(ToQColor(VYXTheme.TextSecondary));
  const QFontMetrics ffm(footer);
  // The family name is drawn as a footer above the bottom padding, in the dialog's own font so it
  // stays readable whatever face is previewed.
  p.drawText(pad, h - pad - ffm.height() + ffm.ascent(), FChosen);
}

// ---- VYXPickFont -----------------------------------------------------------

QStringList VYXFontFamilies() { return FamilySource() ? FamilySource()() : QFontDatabase::families(); }

// An empty function makes VYXFontFamilies fall back to QFontDatabase::families().
void VYXSetFontFamilySource(std::function<QStringList()> ASource) { FamilySource() = std::move(ASource); }

bool VYXPickFont(QString& AFontName, const QString& ASampleText) {
  TVYXFontDlgForm form(nullptr, AFontName, ASampleText, VYXFontFamilies());
  VYXExecModal(form);
  // Chosen can be empty only when the start name was empty and no family was ever selected; like
  // Cancel, that leaves AFontName untouched.
  if (!form.Confirmed() || form.Chosen().isEmpty()) return false;
  AFontName = form.Chosen();
  return true;
}

// ---- TVYXFontPicker --------------------------------------------------------

TVYXFontPicker::TVYXFontPicker(QWidget* AParent) : TVYXCustomControl(AParent) {
  resize(200, VYXTheme.ControlHeight);
}

void TVYXFontPicker::SetFontName(const QString& V) {
  if (V == FFontName) return;
  FFontName = V;
  update();
}

void TVYXFontPicker::OpenDialog() {
  if (!isEnabled()) return;
  QString name = FFontName;
  // Working on a copy means a cancelled dialog changes nothing, and a confirmed but unchanged
  // family fires no OnChange.
  if (!VYXPickFont(name, FSampleText) || name == FFontName) return;
  FFontName = name;
  update();
  if (OnChange) OnChange(*this);
}

void TVYXFontPicker::Click() {
  TVYXCustomControl::Click();
  OpenDialog();
}

void TVYXFontPicker::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  // The key is accepted so that the base class and the parents do not also handle it.
  if (VYXIsEnterKey(key) || key == Qt::Key_Space || key == Qt::Key_Down || key == Qt::Key_F4) {
    e->accept();
    OpenDialog();
    return;
  }
  TVYXCustomControl::keyPressEvent(e);
}

QVector<TVYXCaptionPlace> TVYXFontPicker::CaptionPlaces() const {
  QFont f = font();
  // The face is switched only when a name is set; bold and italic are cleared so the field shows
  // the family's regular face whatever its own font is.
  if (!FFontName.isEmpty()) {
    f.setFamily(FFontName);
    f.setBold(false);
    f.setItalic(false);
  }
  const int left = VYXScale(this, VYXTheme.PaddingH);
  // A single caption place runs from the left padding to 20 scaled units short of the right edge
  // (room for the chevron), at full height, with inclusive corners.
  return {{FFontName, QRect(QPoint(left, 0), QPoint(width() - 1 - VYXScale(this, 20), height() - 1)), f}};
}

void TVYXFontPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  TColor bg = VYXTheme.Surface, bc = VYXTheme.Border, tc = VYXTheme.TextPrimary;
  // Disabled outranks focus, and focus outranks hover; focus changes only the border and hover
  // only the fill.
  if (!isEnabled()) {
    bg = VYXTheme.ControlDisabled;
    tc = VYXTheme.TextDisabled;
  } else if (hasFocus()) {
    bc = VYXTheme.BorderFocus;
  } else if (Hovered()) {
    bg = VYXTheme.SurfaceHover;
  }
  VYXDrawSurface(p, r, bg, bc, VYXParentColor(this), VYXScale(this, VYXTheme.CornerRadius),
                 VYXScale(this, VYXTheme.BorderWidth));

  p.setPen(ToQColor(tc));
  // Draws the place that CaptionPlaces built, so painting and caption layout always agree.
  VYXDrawCaption(p, CaptionPlaces().constFirst(), false);

  // The chevron is two strokes of half-width ah, centred 12 scaled units left of the right edge;
  // e.g. height 28 and ah 4 give cy 12 and a V from (cx-4,12) through (cx,16) to (cx+4,12).
  const int ah = VYXScale(this, 4);
  const int cx = r.right() + 1 - VYXScale(this, 12);
  const int cy = height() / 2 - ah / 2;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(ToQColor(tc), VYXScale(this, 1)));
  p.drawLine(cx - ah, cy, cx, cy + ah);
  p.drawLine(cx, cy + ah, cx + ah, cy);
}
