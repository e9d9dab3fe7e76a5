/*
 * Modal editor for one photo's adjustment. Setup decodes a display proxy and copies the project's
 * stored adjustment into a working copy. It then builds the window and computes the first preview.
 * Slider and checkbox changes write straight into the working copy and refresh the captions, while
 * a 100 ms single-shot timer delays the costlier preview and histogram recompute. The picture zone
 * shows either before/after, the adjusted photo alone, or a chosen reference photo beside it. The
 * plus and minus keys step the highlighted slider through an application-wide event filter. Edit
 * and EditPath hand out a copy of the working adjustment only when the dialog is accepted.
 */
#include "photos/UPhotoEditor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "photos/UPhotoEditorPreview.h"
#include "platform/LocaleFormat.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"
#include "platform/Rounding.h"
#include "platform/ScreenCursors.h"
#include "render/UProxyDecode.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsSpin.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXFileDialogs.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXWindowLook.h"
#include "ui/UVYXScreenFit.h"

namespace {

// Field is a pointer to member, so one loop can read or write any slider's value. Min and Max are
// slider positions, not field values.
struct TSliderSetting {
  double TPhotoAdjustment::* Field;
  int Min, Max;
  const char* Caption;
  QVector<TColor> Track;
};

// Tag order: tag N is entry N - 1.
const TSliderSetting& SliderSetting(int ATag) {
  // Entry order defines the tags: 1–6 are built under LUZ, 7–10 under COR and 11 under DETALHE, so
  // reordering the table moves the rows. ATag must be in 1..SliderCount.
  static const TSliderSetting settings[TPhotoEditorForm::SliderCount] = {
      {&TPhotoAdjustment::Exposure, -200, 200, "Exposição: ", {0x1C1C1C, 0x828282, 0xECECEC}},
      {&TPhotoAdjustment::Contrast, -100, 100, "Contraste: ", {0xECECEC, 0x828282, 0x1C1C1C}},
      {&TPhotoAdjustment::Highlights, -100, 100, "Realces: ", {0x1C1C1C, 0x828282, 0xECECEC}},
      {&TPhotoAdjustment::Shadows, -100, 100, "Sombras: ", {0x1C1C1C, 0x828282, 0xECECEC}},
      {&TPhotoAdjustment::Whites, -100, 100, "Brancos: ", {0x1C1C1C, 0x828282, 0xECECEC}},
      {&TPhotoAdjustment::Blacks, -100, 100, "Pretos: ", {0xECECEC, 0x828282, 0x1C1C1C}},
      {&TPhotoAdjustment::Temperature, -100, 100, "Temperatura: ", {0xB48C50, 0x7C7878, 0x5596BE}},
      {&TPhotoAdjustment::Tint, -100, 100, "Matiz: ", {0x739B6E, 0x7C7878, 0xA56EAF}},
      {&TPhotoAdjustment::Saturation, -100, 100, "Saturação: ", {0x968C82, 0xC86E5A, 0xBE50AA, 0x4646D2}},
      {&TPhotoAdjustment::Vibrance, -100, 100, "Vibrance: ", {0x968C82, 0xC86E5A, 0xBE50AA, 0x4646D2}},
      {&TPhotoAdjustment::Sharpen, 0, 100, "Nitidez: ", {0x3E3E3C, 0x3E3E3C, 0x373BBE}},
  };
  return settings[ATag - 1];
}

constexpr int kExposureTag = 1;
constexpr int kSharpenTag = 11;
constexpr int kColumnWidth = 376;
constexpr int kItemWidth = 342;
// Dynamic property set on each slider and its caption label, which lets the event filter map a
// clicked label back to its slider.
const char* const kTagProperty = "sliderTag";
// Marks the last combo entry in FRefPaths. It differs from real paths and from the empty path used
// for "(sem referência)".
const QString kChooseFile = QStringLiteral("?");

// The slider position of a field (exposure in hundredths of a stop).
int SliderPositionOf(const TPhotoAdjustment& AAdj, int ATag) {
  const double v = AAdj.*(SliderSetting(ATag).Field);
  // Exposure positions run -200..200 for -2.00..+2.00 EV, so 0.37 becomes 37. Other fields are
  // rounded to the nearest position.
  return RoundToInt(ATag == kExposureTag ? v * 100 : v);
}

void SetLabelLook(QLabel* ALabel, TColor AColor, bool ABold) {
  ALabel->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-weight: %2;")
                            .arg(ToQColor(AColor).name(), ABold ? QStringLiteral("bold") : QStringLiteral("normal")));
}

QLabel* MakeLabel(QWidget* AParent, const QString& AText, const QRect& AGeometry, TColor AColor, bool ABold) {
  QLabel* label = VYXMakeLabel(AParent, AText, AColor);
  SetLabelLook(label, AColor, ABold);
  label->setGeometry(AGeometry);
  return label;
}

// The hourglass for the lifetime of the object.
class THourglass {
 public:
  // The destructor restores the cursor on every exit from the scope, including the early return
  // inside LoadReference.
  THourglass() { QApplication::setOverrideCursor(ScreenCursor(crHourGlass)); }
  ~THourglass() { QApplication::restoreOverrideCursor(); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;
};

// While a text or spin field has focus, plus and minus are left to typing and do not move a
// slider.
bool TextEditFocused() {
  QWidget* focus = QApplication::focusWidget();
  return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
         qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
}

}  // namespace

// ---- class functions ----

bool TPhotoEditorForm::Edit(QWidget* AOwner, TAlbumProject& AProject, int APhotoIndex, int ASpreadIndex,
                            std::unique_ptr<TPhotoAdjustment>& AEdited) {
  // Cleared first so a failed setup or a cancel leaves the caller with null.
  AEdited.reset();
  TPhotoEditorForm form(AOwner);
  if (!form.Setup(AProject, APhotoIndex, ASpreadIndex)) return false;
  if (VYXExecModal(form) != QDialog::Accepted) return false;
  AEdited = form.TakeResult();
  return true;
}

bool TPhotoEditorForm::EditPath(QWidget* AOwner, TAlbumProject& AProject, const QString& APath,
                                std::unique_ptr<TPhotoAdjustment>& AEdited) {
  AEdited.reset();
  TPhotoEditorForm form(AOwner);
  if (!form.Setup(AProject, APath)) return false;
  if (VYXExecModal(form) != QDialog::Accepted) return false;
  AEdited = form.TakeResult();
  return true;
}

TPhotoEditorForm::TPhotoEditorForm(QWidget* AOwner) : QDialog(AOwner) {}

TPhotoEditorForm::~TPhotoEditorForm() {
  if (FDebounce) FDebounce->stop();
}

// A fresh object receives a copy through Assign, so the caller's result does not share the form's
// working adjustment.
std::unique_ptr<TPhotoAdjustment> TPhotoEditorForm::TakeResult() const {
  auto result = std::make_unique<TPhotoAdjustment>();
  result->Assign(&FWorkingAdj);
  return result;
}

// ---- set-up ----

bool TPhotoEditorForm::Setup(TAlbumProject& AProject, int APhotoIndex, int ASpreadIndex) {
  FPhotoIndex = APhotoIndex;
  FSpreadIndex = ASpreadIndex;
  // An index outside the photo list yields an empty path, which is passed on as is.
  const QString path =
      APhotoIndex >= 0 && APhotoIndex < AProject.PhotoFiles().size() ? AProject.PhotoFiles()[APhotoIndex] : QString();
  return Setup(AProject, path);
}

bool TPhotoEditorForm::Setup(TAlbumProject& AProject, const QString& APath) {
  FProject = &AProject;
  FPath = APath;
  // Only the working copy changes while editing. The project's stored adjustment is left alone.
  FWorkingAdj.Assign(AProject.AdjustmentOf(APath));
  FShowBefore = true;
  QString err;
  bool decoded;
  {
    THourglass wait;
    decoded = DecodeProxyDisplayed(APath, AProject.ImageOrientationMode(), FBaseSRGB, err);
  }
  if (!decoded) {
    VYXError(QStringLiteral("Não foi possível abrir a fotografia para edição:\r\n\r\n") + err, QStringLiteral("Erro"));
    return false;
  }
  // BuildWindow creates the combo, timer, boxes and panel that the next three calls use, so it
  // must come first.
  BuildWindow();
  FillReferenceCombo();
  Recompute();
  RelayoutBoxes();
  return true;
}

// ---- window ----

int TPhotoEditorForm::AddHeader(QWidget* AParent, const QString& ACaption, int AY) {
  // Each header takes 12 px above it plus 22 px for itself, so the next row starts 34 px below the
  // incoming y.
  AY += 12;
  MakeLabel(AParent, ACaption, QRect(12, AY, kItemWidth, 18), VYXTheme.TextSecondary, true);
  return AY + 22;
}

int TPhotoEditorForm::AddSliderRow(QWidget* AParent, int ATag, int AY) {
  const TSliderSetting& setting = SliderSetting(ATag);
  QLabel* label = MakeLabel(AParent, QString(), QRect(12, AY, kItemWidth, 18), VYXTheme.TextPrimary, false);
  label->setCursor(ScreenCursor(crHandPoint));
  // Tagging the label lets a click on the caption select this slider through eventFilter.
  label->setProperty(kTagProperty, ATag);
  AY += 19;
  auto* slider = new TVYXSlider(AParent);
  slider->setGeometry(10, AY, 346, 26);
  slider->SetMin(setting.Min);
  slider->SetMax(setting.Max);
  slider->SetPosition(SliderPositionOf(FWorkingAdj, ATag));
  slider->SetNeutral(0);
  slider->UseGradientTrack(setting.Track);
  slider->setProperty(kTagProperty, ATag);
  slider->OnChange = [this](QWidget&) { ControlsChanged(); };
  // A row takes 53 px: the caption, then the slider 19 px lower, then a 34 px step.
  FSliders[ATag - 1] = {slider, label};
  return AY + 34;
}

void TPhotoEditorForm::BuildWindow() {
  // FLoading stays true until the end, so ControlsChanged ignores any change callbacks fired while
  // controls are built and filled.
  FLoading = true;
  setWindowTitle(QStringLiteral("Editar foto — ") + QFileInfo(FPath).fileName());
  VYXApplyWindowLook(*this, 9, VYXTheme.Background);
  setMinimumSize(1040, 600);
  resize(1180, 748);
  VYXOpenCentredOnOpener(*this);

  FLeftCap = MakeLabel(this, QString(), QRect(16, 12, 360, 18), VYXTheme.TextSecondary, false);
  FRightCap = MakeLabel(this, QString(), QRect(400, 12, 360, 18), VYXTheme.TextSecondary, false);
  FLeftBox = new TVYXPaintBox(this);
  FLeftBox->OnPaint = [this](TVYXPaintBox& box, QPainter& p) { PaintPicture(p, box, LeftPicture()); };
  FRightBox = new TVYXPaintBox(this);
  FRightBox->OnPaint = [this](TVYXPaintBox& box, QPainter& p) { PaintPicture(p, box, FAfter); };

  // The control column: a scroll area whose own bar stays off, mirrored by the
  // themed bar over its right edge.
  FPnl = new QWidget(this);
  VYXSetBackground(*FPnl, VYXTheme.Background);
  FCtrlScroll = new QScrollArea(FPnl);
  FCtrlScroll->setFrameShape(QFrame::NoFrame);
  FCtrlScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FCtrlScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content keeps its fixed 376 × (y + 26) size, so a column shorter than that scrolls
  // vertically.
  FCtrlScroll->setWidgetResizable(false);
  auto* content = new QWidget;
  VYXSetBackground(*content, VYXTheme.Background);
  VYXSetBackground(*FCtrlScroll->viewport(), VYXTheme.Background);

  int y = AddHeader(content, QStringLiteral("HISTOGRAMA"), 10);
  FHistBox = new TVYXPaintBox(content);
  FHistBox->setGeometry(12, y, kItemWidth, 118);
  FHistBox->OnPaint = [this](TVYXPaintBox& box, QPainter& p) { PaintHistogram(p, box.rect(), FHist); };
  y += 122;
  y = AddHeader(content, QStringLiteral("LUZ"), y);
  for (int tag = 1; tag <= 6; ++tag) y = AddSliderRow(content, tag, y);
  y = AddHeader(content, QStringLiteral("COR"), y);
  for (int tag = 7; tag <= 10; ++tag) y = AddSliderRow(content, tag, y);
  y = AddHeader(content, QStringLiteral("DETALHE"), y);
  y = AddSliderRow(content, kSharpenTag, y);
  y = AddHeader(content, QStringLiteral("TRATAMENTO"), y);
  FBwChk = new TVYXCheckBox(content);
  FBwChk->setGeometry(12, y, kItemWidth, 22);
  FBwChk->SetCaption(QStringLiteral("Preto & Branco"));
  FBwChk->SetChecked(FWorkingAdj.BlackAndWhite);
  FBwChk->OnChange = [this](QWidget&) { ControlsChanged(); };
  y += 44;
  FResetBtn = new TVYXButton(content);
  FResetBtn->setGeometry(12, y, kItemWidth, 28);
  FResetBtn->SetCaption(QStringLiteral("Restaurar ajustes"));
  FResetBtn->OnClick = [this](QWidget&) { ResetClick(); };
  y += 36;
  FHideBeforeChk = new TVYXCheckBox(content);
  FHideBeforeChk->setGeometry(12, y, kItemWidth, 22);
  FHideBeforeChk->SetCaption(QStringLiteral("Ocultar \"Antes\""));
  // Only the layout changes here. The adjusted preview is not recomputed.
  FHideBeforeChk->OnChange = [this](QWidget&) {
    FShowBefore = !FHideBeforeChk->Checked();
    RelayoutBoxes();
  };
  y += 32;
  MakeLabel(content, QStringLiteral("Foto de referência"), QRect(12, y, kItemWidth, 18), VYXTheme.TextSecondary,
            false);
  y += 20;
  FRefCombo = new TVYXComboBox(content);
  FRefCombo->setGeometry(12, y, kItemWidth, 26);
  FRefCombo->OnChange = [this](QWidget&) { ReferenceChanged(); };
  content->resize(kColumnWidth, y + 26);
  FCtrlScroll->setWidget(content);

  FVScroll = new TVYXScrollBar(FPnl);
  FVScroll->SetKind(vyxsbVertical);
  FVScroll->SetMinDirect(0);
  FVScroll->SetMax(0);
  FVScroll->SetPageSize(1);
  FVScroll->OnChange = [this](QWidget&) { ScrollBarMoved(); };
  QScrollBar* native = FCtrlScroll->verticalScrollBar();
  // Both signals keep the themed bar in step: the range when the column is resized, the value when
  // the wheel or focus changes scroll the hidden native bar.
  connect(native, &QScrollBar::rangeChanged, this, [this] { SyncScrollFromBox(); });
  connect(native, &QScrollBar::valueChanged, this, [this] { SyncScrollFromBox(); });

  FOkBtn = new TVYXButton(this);
  FOkBtn->SetCaption(QStringLiteral("Concluir"));
  FOkBtn->SetAccent(true);
  FOkBtn->OnClick = [this](QWidget&) { accept(); };
  FCancelBtn = new TVYXButton(this);
  FCancelBtn->SetCaption(QStringLiteral("Cancelar"));
  FCancelBtn->OnClick = [this](QWidget&) { reject(); };

  // Each change restarts the timer, so during a drag the preview is rebuilt only after 100 ms
  // without further change.
  FDebounce = new QTimer(this);
  FDebounce->setSingleShot(true);
  FDebounce->setInterval(100);
  connect(FDebounce, &QTimer::timeout, this, [this] { Recompute(); });

  // Exposure starts as the slider the keys move.
  FActiveSlider = FSliders[0].Slider;
  FActiveLbl = FSliders[0].Label;
  SetLabelLook(FActiveLbl, VYXTheme.Accent, true);
  RefreshCaptions();
  LayoutAnchored();
  SyncScrollFromBox();
  // Keyboard preview: the plus and minus keys reach the form before any control.
  qApp->installEventFilter(this);
  FLoading = false;
}

void TPhotoEditorForm::LayoutAnchored() {
  if (!FPnl) return;
  const int cw = width(), ch = height();
  const int ph = std::max(0, ch - 60);
  // The column hugs the right edge with a 12 px margin, 376 wide. A width of 1180 places it at x
  // 792, and its height is the dialog height minus 60.
  FPnl->setGeometry(cw - 388, 12, kColumnWidth, ph);
  FCtrlScroll->setGeometry(0, 0, kColumnWidth, ph);
  const int bar = VYXTheme.ScrollBarSize;
  FVScroll->setGeometry(kColumnWidth - bar, 0, bar, ph);
  // The themed bar overlays the scroll area's right edge, so it must stay raised above it.
  FVScroll->raise();
  FOkBtn->setGeometry(cw - 214, ch - 38, 96, 28);
  FCancelBtn->setGeometry(cw - 110, ch - 38, 96, 28);
}

void TPhotoEditorForm::resizeEvent(QResizeEvent* AEvent) {
  QDialog::resizeEvent(AEvent);
  // LayoutAnchored must run first, because RelayoutBoxes sizes the pictures from the column's new
  // x.
  LayoutAnchored();
  RelayoutBoxes();
}

// ---- captions, changes and recomputation ----

void TPhotoEditorForm::RefreshCaptions() {
  for (int tag = 1; tag <= SliderCount; ++tag) {
    const TSliderSetting& setting = SliderSetting(tag);
    const double v = FWorkingAdj.*(setting.Field);
    QString text;
    if (tag == kExposureTag) {
      // Exposure shows two decimals with the locale separator and a plus only above zero, for
      // example "+0.37 EV".
      text = (v > 0 ? QStringLiteral("+") : QString()) + VYXFormatFixed(v, 2, DecimalSeparator()) +
             QStringLiteral(" EV");
    } else {
      const int rounded = RoundToInt(v);
      // Other fields show the rounded value, with a plus from 1 upward except on Nitidez. So -12.4
      // shows "-12" and 0.4 shows "0".
      text = (tag != kSharpenTag && rounded >= 1 ? QStringLiteral("+") : QString()) + QString::number(rounded);
    }
    FSliders[tag - 1].Label->setText(QString::fromUtf8(setting.Caption) + text);
  }
}

void TPhotoEditorForm::ControlsChanged() {
  if (FLoading) return;
  // Every slider is read back, not just the one that moved, so the working copy always matches all
  // positions.
  for (int tag = 1; tag <= SliderCount; ++tag) {
    const int pos = FSliders[tag - 1].Slider->Position();
    FWorkingAdj.*(SliderSetting(tag).Field) = tag == kExposureTag ? pos / 100.0 : pos;
  }
  FWorkingAdj.BlackAndWhite = FBwChk->Checked();
  RefreshCaptions();
  FDebounce->start();
}

void TPhotoEditorForm::ResetClick() {
  // Moving the sliders under FLoading keeps their callbacks from re-reading positions. The working
  // copy is then cleared by its own Reset, and the preview follows after the delay.
  FLoading = true;
  for (const TSliderRow& row : FSliders) row.Slider->SetPosition(0);
  FBwChk->SetChecked(false);
  FLoading = false;
  FWorkingAdj.Reset();
  RefreshCaptions();
  FDebounce->start();
}

// Calling this directly also cancels a pending delayed run. AdjustedPreview returns the new
// picture and fills FHist. Only the right box and the histogram are repainted, because the left
// picture does not depend on the adjustment.
void TPhotoEditorForm::Recompute() {
  FDebounce->stop();
  FAfter = AdjustedPreview(FBaseSRGB, FWorkingAdj, FHist);
  ++FRecomputeCount;
  FRightBox->update();
  FHistBox->update();
}

// ---- pictures ----

void TPhotoEditorForm::RelayoutBoxes() {
  if (!FPnl) return;
  const int zoneLeft = 16, zoneTop = 34;
  // The picture zone runs from x 16 to 12 px left of the column, at least 200 × 120.
  const int zoneW = std::max(200, FPnl->x() - 28);
  const int zoneH = std::max(120, height() - 54);
  const int half = (zoneW - 12) / 2;
  // With a 1180-wide window the zone is 764 wide, giving halves of 376 with the right box at x
  // 404. While a reference is chosen, the hide-Before box is disabled, because the left box shows
  // the reference regardless of it.
  if (!FRefPath.isEmpty() || FShowBefore) {
    FHideBeforeChk->setEnabled(FRefPath.isEmpty());
    FLeftBox->setGeometry(zoneLeft, zoneTop, half, zoneH);
    FLeftBox->show();
    FRightBox->setGeometry(zoneLeft + half + 12, zoneTop, half, zoneH);
    if (!FRefPath.isEmpty()) {
      FLeftCap->setText(QStringLiteral("Referência: ") + QFileInfo(FRefPath).fileName());
      FRightCap->setText(QStringLiteral("Foto sendo editada"));
    } else {
      FLeftCap->setText(QStringLiteral("Antes"));
      FRightCap->setText(QStringLiteral("Depois"));
    }
    FRightCap->move(FRightBox->x(), FRightCap->y());
  } else {
    FHideBeforeChk->setEnabled(true);
    FLeftBox->hide();
    FRightBox->setGeometry(zoneLeft, zoneTop, zoneW, zoneH);
    FLeftCap->setText(QString());
    FRightCap->setText(QStringLiteral("Depois"));
    FRightCap->move(zoneLeft, FRightCap->y());
  }
  FLeftBox->update();
  FRightBox->update();
}

void TPhotoEditorForm::PaintPicture(QPainter& ACanvas, const QWidget& ABox, const QImage& APicture) const {
  ACanvas.fillRect(ABox.rect(), ToQColor(0x1E1E1E));
  if (APicture.isNull() || APicture.width() < 1 || APicture.height() < 1) return;
  // The picture fits inside the box keeping its aspect. An 800 × 400 picture in a 400 × 300 box
  // scales by 0.5 to 400 × 200, drawn 50 px from the top.
  const double scale = std::min(static_cast<double>(ABox.width()) / APicture.width(),
                                static_cast<double>(ABox.height()) / APicture.height());
  const int w = std::max(1, RoundToInt(APicture.width() * scale));
  const int h = std::max(1, RoundToInt(APicture.height() * scale));
  ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
  ACanvas.drawImage(QRect((ABox.width() - w) / 2, (ABox.height() - h) / 2, w, h), APicture);
}

// ---- reference photo ----

void TPhotoEditorForm::FillReferenceCombo() {
  // FRefBusy keeps ReferenceChanged from reacting while entries are rebuilt. FRefPaths stays
  // parallel to the combo items, entry by entry.
  FRefBusy = true;
  QStringList& items = FRefCombo->Items();
  items.clear();
  FRefPaths.clear();
  auto add = [&](const QString& caption, const QString& path) {
    items.append(caption);
    FRefPaths.append(path);
  };
  add(QStringLiteral("(sem referência)"), QString());
  const QStringList& photos = FProject->PhotoFiles();
  // Neighbours follow the project's photo order: a previous entry only from index 1, a next entry
  // only when one exists.
  if (FPhotoIndex > 0 && FPhotoIndex < photos.size())
    add(QStringLiteral("◀ Foto anterior: ") + QFileInfo(photos[FPhotoIndex - 1]).fileName(), photos[FPhotoIndex - 1]);
  if (FPhotoIndex >= 0 && FPhotoIndex + 1 < photos.size())
    add(QStringLiteral("Próxima foto ▶: ") + QFileInfo(photos[FPhotoIndex + 1]).fileName(), photos[FPhotoIndex + 1]);
  if (FSpreadIndex >= 0 && FSpreadIndex < static_cast<int>(FProject->Spreads().size())) {
    QStringList listed;
    for (const auto& slot : FProject->Spreads()[FSpreadIndex]->Slots()) {
      if (slot->PhotoIndex < 0 || slot->PhotoIndex >= photos.size()) continue;
      const QString& path = photos[slot->PhotoIndex];
      // Spread entries skip invalid slots, empty paths, the photo being edited and paths already
      // listed, all compared with SamePath.
      if (path.isEmpty() || SamePath(path, FPath)) continue;
      if (std::any_of(listed.begin(), listed.end(), [&](const QString& p) { return SamePath(p, path); })) continue;
      listed.append(path);
      add(QStringLiteral("Lâmina: ") + QFileInfo(path).fileName(), path);
    }
  }
  add(QStringLiteral("Escolher outro arquivo..."), kChooseFile);
  FRefCombo->SetItemIndex(0);
  FRefCombo->update();
  FRefBusy = false;
}

void TPhotoEditorForm::ClearReference(bool ASelectFirst) {
  FRefPath.clear();
  FRefBmp = QImage();
  // Selecting entry 0 puts the combo back on "(sem referência)" after a cancelled or failed
  // choice.
  if (ASelectFirst) FRefCombo->SetItemIndex(0);
}

bool TPhotoEditorForm::ChooseReferenceFile(QString& APath) {
  QFileDialog dialog(this);
  VYXPrepareFileDialog(dialog);
  dialog.setNameFilter(QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  APath = dialog.selectedFiles().first();
  return true;
}

bool TPhotoEditorForm::LoadReference(const QString& APath) {
  // The cache is keyed by path, and a failed decode returns before insertion, so a failing path is
  // tried again next time. FRefPath and FRefBmp change only on success.
  auto cached = FRefCache.constFind(APath);
  if (cached == FRefCache.constEnd()) {
    QImage proxy;
    QString err;
    {
      THourglass wait;
      if (!DecodeProxyDisplayed(APath, FProject->ImageOrientationMode(), proxy, err)) return false;
      // The reference gets that photo's own stored adjustment, so it appears with its adjustments
      // applied.
      ApplyPhotoAdjustments(&proxy, FProject->AdjustmentOf(APath));
    }
    cached = FRefCache.insert(APath, proxy);
  }
  FRefPath = APath;
  FRefBmp = *cached;
  return true;
}

void TPhotoEditorForm::ReferenceChanged() {
  if (FRefBusy) return;
  // Set here as well as in FillReferenceCombo, because ClearReference(true) moves the combo index
  // and would re-enter this handler.
  FRefBusy = true;
  QString path = FRefPaths.value(FRefCombo->ItemIndex());
  if (path == kChooseFile) {
    // A cancelled file dialog puts the combo back on entry 0, and the cleared path then falls into
    // the no-reference branch.
    if (!ChooseReferenceFile(path)) {
      ClearReference(true);
      path.clear();
    }
  }
  if (path.isEmpty()) {
    ClearReference(false);
  } else if (!LoadReference(path)) {
    ClearReference(true);
    VYXWarning(QStringLiteral("Não foi possível carregar a foto de referência."), QStringLiteral("Aviso"));
  }
  FRefBusy = false;
  RelayoutBoxes();
}

// ---- keys and the active slider ----

void TPhotoEditorForm::ActivateSlider(int ATag) {
  if (ATag < 1 || ATag > SliderCount) return;
  const TSliderRow& row = FSliders[ATag - 1];
  // Tags out of range and disabled sliders leave the current highlight untouched.
  if (!row.Slider->isEnabled()) return;
  if (FActiveLbl) SetLabelLook(FActiveLbl, VYXTheme.TextPrimary, false);
  FActiveSlider = row.Slider;
  FActiveLbl = row.Label;
  SetLabelLook(FActiveLbl, VYXTheme.Accent, true);
}

bool TPhotoEditorForm::HandleStepKey(int AKey) {
  int direction = 0;
  // Key_Equal counts as plus as well. Each press moves the active slider by its own Step.
  if (AKey == Qt::Key_Plus || AKey == Qt::Key_Equal) direction = 1;
  else if (AKey == Qt::Key_Minus) direction = -1;
  if (direction == 0 || !FActiveSlider || !FActiveSlider->isEnabled() || TextEditFocused()) return false;
  FActiveSlider->SetPosition(FActiveSlider->Position() + direction * FActiveSlider->Step());
  return true;
}

bool TPhotoEditorForm::eventFilter(QObject* AObject, QEvent* AEvent) {
  // Only widgets of this dialog's window are handled. Everything else falls through untouched.
  if (!AObject->isWidgetType() || static_cast<QWidget*>(AObject)->window() != this)
    return QDialog::eventFilter(AObject, AEvent);
  if (AEvent->type() == QEvent::KeyPress) {
    // A handled step key is consumed, so the focused control never sees it.
    if (HandleStepKey(static_cast<QKeyEvent*>(AEvent)->key())) return true;
  } else if (AEvent->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(AObject)) {
    const QVariant tag = AObject->property(kTagProperty);
    // A left click on a tagged caption selects its slider. The click is still passed on.
    if (tag.isValid() && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) ActivateSlider(tag.toInt());
  }
  return QDialog::eventFilter(AObject, AEvent);
}

// ---- control column scrolling ----

void TPhotoEditorForm::SyncScrollFromBox() {
  if (FScrollSync || !FVScroll) return;
  // FScrollSync breaks the loop between the two bars: moving the themed bar here must not write
  // back to the native one.
  FScrollSync = true;
  const QScrollBar* native = FCtrlScroll->verticalScrollBar();
  const int max = std::max(0, native->maximum() - native->minimum());
  FVScroll->SetMax(max);
  FVScroll->SetPageSize(std::max(1, native->pageStep()));
  FVScroll->SetPosition(native->value());
  // The themed bar is hidden when the whole column fits, because the native range is then zero.
  FVScroll->setVisible(max > 0);
  FScrollSync = false;
}

void TPhotoEditorForm::ScrollBarMoved() {
  if (FScrollSync) return;
  FScrollSync = true;
  // The resulting valueChanged reaches SyncScrollFromBox, which returns at once while FScrollSync
  // is set.
  FCtrlScroll->verticalScrollBar()->setValue(FVScroll->Position());
  FScrollSync = false;
}
