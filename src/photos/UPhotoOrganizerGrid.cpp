// The organizer's grid: model rebuild, layout, painting, selection by mouse,
// wheel, and the thumbnail requests and repaint tick.
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "photos/UPhotoOrganizer.h"
#include "platform/PascalText.h"
#include "ui/UVYXControls.h"

namespace {

constexpr int MARGIN_ROWS = 3;
constexpr TColor clUntaggedBar = 0x585858;
constexpr TColor clNoTag = 0x808080;
constexpr TColor clPlaceholder = 0x555555;
constexpr TColor clStarChip = 0x181818;
constexpr TColor clStarText = 0x00D7FF;

// The paint box of the grid: hands painting, presses and the wheel to the form.
class TOrgGridBox : public QWidget {
 public:
  explicit TOrgGridBox(QWidget* AParent) : QWidget(AParent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  std::function<void(QPainter&)> OnPaint;
  std::function<void(QMouseEvent&)> OnMouseDown;
  std::function<void(QWheelEvent&)> OnWheel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (OnPaint) OnPaint(p);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (OnMouseDown) OnMouseDown(*e);
  }
  void wheelEvent(QWheelEvent* e) override {
    e->accept();
    if (OnWheel) OnWheel(*e);
  }
};

QFont GridFont(int APointSize, bool ABold) {
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(APointSize);
  f.setBold(ABold);
  return f;
}

}  // namespace

QWidget* TPhotoOrganizerForm::CreateGrid(QWidget* AParent) {
  auto* grid = new TOrgGridBox(AParent);
  grid->OnPaint = [this](QPainter& p) { GridPaint(p); };
  grid->OnMouseDown = [this](QMouseEvent& e) {
    GridMouseDown(e.button(), e.modifiers(), int(e.position().x()), int(e.position().y()));
  };
  grid->OnWheel = [this](QWheelEvent& e) { GridMouseWheel(e); };
  return grid;
}

TOrgGridGeometry TPhotoOrganizerForm::Geometry() const {
  TOrgGridGeometry g;
  g.CellW = FCellW;
  g.CellH = FCellH;
  g.LabelH = FLabelH;
  g.Gap = FGap;
  g.HeaderH = FHeaderH;
  return g;
}

// ---- model and layout ----

void TPhotoOrganizerForm::RebuildVisual() {
  FClassIndex.clear();
  for (const auto& c : FProject->PhotoClassifications()) FClassIndex.insert(LowerCase(c->PhotoFile), c.get());
  FVisual = BuildOrgVisualModel(FProject);
  FRealToVisualIdx.assign(std::size_t(PhotoCount()), -1);
  for (std::size_t v = 0; v < FVisual.size(); ++v) {
    const int real = FVisual[v].RealIndex;
    if (FVisual[v].Kind == ovkPhoto && real >= 0 && real < int(FRealToVisualIdx.size()))
      FRealToVisualIdx[std::size_t(real)] = int(v);
  }
  if (int(FSel.size()) != PhotoCount()) FSel.resize(std::size_t(PhotoCount()), false);
  if (int(FReqMark.size()) != PhotoCount()) FReqMark.resize(std::size_t(PhotoCount()), false);
  Relayout();
  // Regrouping can bring photos into view that were never asked for.
  RequestVisibleThumbs();
}

void TPhotoOrganizerForm::Relayout() {
  if (!FGrid) return;
  const TOrgGridGeometry g = Geometry();
  FCols = OrgGridColumns(g, FGrid->width());
  const int contentH = LayoutOrgVisual(FVisual, g, FCols);
  const int gridH = FGrid->height();
  const int before = FVScroll->Position();
  FVScroll->SetPageSize(std::max(1, gridH));
  if (contentH > gridH) {
    FVScroll->setEnabled(true);
    FVScroll->SetMinDirect(0);
    FVScroll->SetMax(contentH - gridH);
    FVScroll->SetPosition(std::min(before, FVScroll->Max()));
  } else {
    FVScroll->setEnabled(false);
    FVScroll->SetMinDirect(0);
    FVScroll->SetMax(0);
    FVScroll->SetPosition(0);
  }
  // SetMax pulls the position down without telling anyone.
  if (FVScroll->Position() != before) VScrollChange();
  FGrid->update();
}

// ---- painting ----

void TPhotoOrganizerForm::GridPaint(QPainter& ACanvas) {
  const int w = FGrid->width(), h = FGrid->height();
  ACanvas.fillRect(0, 0, w, h, ToQColor(clBg));
  if (FCols < 1) return;
  ACanvas.setFont(GridFont(8, false));
  const int p = FVScroll->Position();
  const int cellTotal = FCellH + FLabelH;
  for (const TOrgVisualItem& item : FVisual) {
    const int y = item.Y - p;
    if (y > h) break;  // items are laid out top to bottom
    if (item.Kind == ovkHeader) {
      if (y + FHeaderH >= 0) PaintHeader(ACanvas, item, y, w);
    } else if (y + cellTotal >= 0) {
      PaintPhoto(ACanvas, item, y);
    }
  }
}

void TPhotoOrganizerForm::PaintHeader(QPainter& ACanvas, const TOrgVisualItem& AItem, int AY, int AWidth) {
  const QRect band(QPoint(FGap, AY), QPoint(AWidth - FGap - 1, AY + FHeaderH - FGap / 2 - 1));
  ACanvas.fillRect(band, ToQColor(clPanel));
  const TColor bar = AItem.TagId.isEmpty() ? clUntaggedBar : TagDisplayColor(FProject->FindTag(AItem.TagId));
  ACanvas.fillRect(QRect(band.left(), band.top(), 6, band.height()), ToQColor(bar));
  const QFont bold = GridFont(9, true);
  ACanvas.setFont(bold);
  ACanvas.setPen(Qt::white);
  const QString caption = OrgHeaderCaption(AItem);
  const QFontMetrics fm(bold);
  const int textTop = band.top() + (band.height() - fm.height()) / 2;
  ACanvas.drawText(band.left() + 14, textTop + fm.ascent(), caption);
  ACanvas.setFont(GridFont(8, false));
}

void TPhotoOrganizerForm::PaintPhoto(QPainter& ACanvas, const TOrgVisualItem& AItem, int AY) {
  const int x = FGap + AItem.Col * (FCellW + FGap);
  const QRect cell(x, AY, FCellW, FCellH + FLabelH);
  ACanvas.fillRect(cell, ToQColor(clCell));

  const QImage* thumb = FPeek ? FPeek(AItem.RealIndex) : nullptr;
  if (thumb && thumb->width() > 0 && thumb->height() > 0) {
    const double s = std::min(double(FCellW) / thumb->width(), double(FCellH) / thumb->height());
    const int dw = std::max(1, int(std::nearbyint(thumb->width() * s)));
    const int dh = std::max(1, int(std::nearbyint(thumb->height() * s)));
    ACanvas.drawImage(QRect(x + (FCellW - dw) / 2, AY + (FCellH - dh) / 2, dw, dh), *thumb);
  } else {
    const int cx = x + FCellW / 2, cy = AY + FCellH / 2;
    ACanvas.setPen(ToQColor(clPlaceholder));
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(QRect(cx - 16, cy - 12, 31, 23));
  }

  const TPhotoClassification* cls = ClassOf(AItem.RealIndex);
  const TPhotoTag* tag = cls ? FProject->FindTag(cls->TagId) : nullptr;
  const QFontMetrics regular(ACanvas.font());
  if (tag) {
    const int pillW = std::min(regular.horizontalAdvance(tag->Name) + 12, FCellW - 4);
    ACanvas.fillRect(QRect(x, AY, pillW, 18), ToQColor(TagDisplayColor(tag)));
    ACanvas.setPen(Qt::white);
    ACanvas.drawText(x + 6, AY + 2 + regular.ascent(), tag->Name);
  }
  if (cls) {
    const QFont regularFont = ACanvas.font();
    const QFont starFont = GridFont(12, true);
    ACanvas.setFont(starFont);
    const QFontMetrics sm(starFont);
    const QString stars = ScoreStars(cls->Score);
    const int tw = sm.horizontalAdvance(stars);
    const QRect chip(QPoint(x + FCellW - tw - 12, AY + 2), QPoint(x + FCellW - 2, AY + 25));
    ACanvas.fillRect(chip, ToQColor(clStarChip));
    ACanvas.setPen(Qt::black);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(chip.adjusted(0, 0, -1, -1));
    ACanvas.setPen(ToQColor(clStarText));
    ACanvas.drawText(x + FCellW - tw - 7, AY + 3 + sm.ascent(), stars);
    ACanvas.setFont(regularFont);
  }

  const QRect strip(x, AY + FCellH, FCellW, FLabelH);
  ACanvas.fillRect(strip, ToQColor(clPanel));
  const QString caption = tag ? tag->Name : QStringLiteral("(sem Tag)");
  ACanvas.setPen(ToQColor(tag ? clSilver : clNoTag));
  const int left = std::max(x + 2, x + (FCellW - regular.horizontalAdvance(caption)) / 2);
  ACanvas.drawText(left, AY + FCellH + 3 + regular.ascent(), caption);

  if (IsSelected(AItem.RealIndex)) {
    QPen pen(ToQColor(clAccent));
    pen.setWidth(3);
    pen.setJoinStyle(Qt::MiterJoin);
    ACanvas.setPen(pen);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(cell.adjusted(1, 1, -1, -1));
    ACanvas.setPen(QPen());
  }
}

// ---- hit test, mouse, wheel ----

int TPhotoOrganizerForm::CellAt(int AX, int AY) const {
  return OrgCellAt(FVisual, Geometry(), FCols, AX, AY, FVScroll->Position());
}

void TPhotoOrganizerForm::GridMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, int AX, int AY) {
  if (AButton != Qt::LeftButton) return;
  const bool shift = AShift & Qt::ShiftModifier;
  const bool ctrl = AShift & Qt::ControlModifier;
  const int idx = CellAt(AX, AY);
  if (idx < 0) {
    if (shift || ctrl) return;
    SetAllSel(false);
  } else if (shift) {
    if (FAnchor == -1) FAnchor = idx;
    if (!ctrl) SetAllSel(false);
    auto posOf = [this](int real) {
      return real >= 0 && real < int(FRealToVisualIdx.size()) ? FRealToVisualIdx[std::size_t(real)] : -1;
    };
    const int a = posOf(FAnchor), b = posOf(idx);
    if (a >= 0 && b >= 0) {
      for (int v = std::min(a, b); v <= std::max(a, b); ++v)
        if (FVisual[std::size_t(v)].Kind == ovkPhoto) SetSelected(FVisual[std::size_t(v)].RealIndex, true);
    } else {
      SetSelected(idx, true);
    }
  } else {
    if (!ctrl) {
      SetAllSel(false);
      SetSelected(idx, true);
    } else {
      SetSelected(idx, !IsSelected(idx));
    }
    FAnchor = idx;
  }
  FGrid->update();
  UpdateStatus();
}

// One photo row per whole notch: a touchpad's many small deltas add up first.
void TPhotoOrganizerForm::GridMouseWheel(const QWheelEvent& AEvent) {
  const int notches = FWheel.Notches(AEvent);
  if (!FVScroll->isEnabled() || notches == 0) return;
  const int target = FVScroll->Position() - notches * Geometry().RowH();
  FVScroll->SetPosition(std::clamp(target, FVScroll->Min(), FVScroll->Max()));
}

void TPhotoOrganizerForm::VScrollChange() {
  FGrid->update();
  RequestVisibleThumbs();
}

// ---- thumbnails ----

void TPhotoOrganizerForm::VisibleVisualRange(int& AFirst, int& ALast) const {
  OrgVisibleRange(FVisual, Geometry(), FVScroll->Position(), FGrid->height(), AFirst, ALast);
}

void TPhotoOrganizerForm::RequestVisibleThumbs() {
  if (!FRequest) return;
  int first = 0, last = -1;
  VisibleVisualRange(first, last);
  if (last < first) return;
  const int margin = MARGIN_ROWS * std::max(1, FCols);
  const int from = std::max(0, first - margin);
  const int to = std::min(int(FVisual.size()) - 1, last + margin);
  for (int v = from; v <= to; ++v) {
    const TOrgVisualItem& item = FVisual[std::size_t(v)];
    if (item.Kind != ovkPhoto) continue;
    const int real = item.RealIndex;
    if (real < 0 || real >= int(FReqMark.size()) || FReqMark[std::size_t(real)]) continue;
    if (FPeek && FPeek(real)) continue;
    FReqMark[std::size_t(real)] = true;
    FRequest(real);
  }
}

void TPhotoOrganizerForm::HandleThumbReady(int AIndex) {
  if (AIndex < 0 || AIndex >= int(FRealToVisualIdx.size())) return;
  const int v = FRealToVisualIdx[std::size_t(AIndex)];
  if (v < 0) return;
  int first = 0, last = -1;
  VisibleVisualRange(first, last);
  if (v >= first && v <= last) FDirty = true;
}

void TPhotoOrganizerForm::RefreshTick() {
  if (!FDirty) return;
  FDirty = false;
  FGrid->update();
}
