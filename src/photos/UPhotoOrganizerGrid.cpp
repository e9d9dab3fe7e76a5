// The organizer's grid: model rebuild, layout, painting, selection by mouse,
// wheel, and the thumbnail requests and repaint tick.
#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QRegion>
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
  // Qt does not clear the box before painting, so GridPaint must cover every pixel itself, which
  // it does through the background region and the cells.
  explicit TOrgGridBox(QWidget* AParent) : QWidget(AParent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  // Each handler is optional: while one is unset, the box ignores that event.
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
    // The wheel is accepted even without a handler, so it never reaches the parent widgets.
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

// The grid's three fonts, with every text they have drawn kept laid out: the
// same few names, star strings and captions repeat in every cell.
struct TPhotoOrganizerForm::TGridFonts {
  // The kind indexes Fonts, Metrics and Texts alike, so its values must stay 0 to 2.
  enum TKind { Regular = 0, Header = 1, Stars = 2 };
  struct TText {
    QStaticText Layout;
    int Width = 0;
  };
  const QFont Fonts[3] = {GridFont(8, false), GridFont(9, true), GridFont(12, true)};
  // Built from Fonts, which is declared above and so is constructed first; swapping the two
  // declarations would measure with unbuilt fonts.
  const QFontMetrics Metrics[3] = {QFontMetrics(Fonts[0]), QFontMetrics(Fonts[1]), QFontMetrics(Fonts[2])};
  QHash<QString, TText> Texts[3];

  // Returns the cached layout and width of a text in one font, laying the text out on first use;
  // the reference is read at once, since a later insertion into the same hash may move its
  // entries.
  const TText& Text(TKind AKind, const QString& AText) {
    QHash<QString, TText>& cache = Texts[AKind];
    auto it = cache.find(AText);
    if (it == cache.end()) {
      // Past 4096 entries the whole cache of that kind is dropped rather than trimmed; texts still
      // in use are laid out again on their next draw.
      if (cache.size() > 4096) cache.clear();
      TText t;
      t.Layout.setText(AText);
      t.Layout.setTextFormat(Qt::PlainText);
      t.Layout.setPerformanceHint(QStaticText::AggressiveCaching);
      // Prepared for the identity transform and this kind's font, which Draw sets on the painter
      // before drawing, so the prepared layout matches what is drawn.
      t.Layout.prepare(QTransform(), Fonts[AKind]);
      t.Width = Metrics[AKind].horizontalAdvance(AText);
      it = cache.insert(AText, t);
    }
    return *it;
  }
  int Width(TKind AKind, const QString& AText) { return Text(AKind, AText).Width; }
  // Writes the text with its cell's top-left corner at (AX, ATop) in the pen's colour.
  void Draw(QPainter& ACanvas, TKind AKind, int AX, int ATop, const QString& AText) {
    const TText& t = Text(AKind, AText);
    // The static text is drawn in the painter's current font, so the font must be set first.
    ACanvas.setFont(Fonts[AKind]);
    ACanvas.drawStaticText(QPoint(AX, ATop), t.Layout);
  }
};

// Here, where the grid's text cache is a complete type.
TPhotoOrganizerForm::~TPhotoOrganizerForm() {
  // Removes the form from the application's event filters, so no event reaches eventFilter once
  // the form is gone.
  qApp->removeEventFilter(this);
  FClassIndex.clear();
}

TPhotoOrganizerForm::TGridFonts& TPhotoOrganizerForm::GridFonts() {
  // Made on the first call, which is the first paint of the grid.
  if (!FGridFonts) FGridFonts = std::make_shared<TGridFonts>();
  return *FGridFonts;
}

QWidget* TPhotoOrganizerForm::CreateGrid(QWidget* AParent) {
  auto* grid = new TOrgGridBox(AParent);
  grid->OnPaint = [this](QPainter& p) { GridPaint(p); };
  grid->OnMouseDown = [this](QMouseEvent& e) {
    // The press position is truncated to whole pixels before the hit test.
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
  // Keyed by the lower-cased path, so ClassOf finds a classification whatever the case of the
  // stored file name.
  for (const auto& c : FProject->PhotoClassifications()) FClassIndex.insert(LowerCase(c->PhotoFile), c.get());
  FVisual = BuildOrgVisualModel(FProject);
  // Every real index starts at -1, meaning "not in the grid"; only photo items with an index
  // inside the photo count overwrite it, and headers never do.
  FRealToVisualIdx.assign(std::size_t(PhotoCount()), -1);
  for (std::size_t v = 0; v < FVisual.size(); ++v) {
    const int real = FVisual[v].RealIndex;
    if (FVisual[v].Kind == ovkPhoto && real >= 0 && real < int(FRealToVisualIdx.size()))
      FRealToVisualIdx[std::size_t(real)] = int(v);
  }
  // Resizing keeps the existing selection and request flags and adds false ones, so a rebuild does
  // not lose the selection.
  if (int(FSel.size()) != PhotoCount()) FSel.resize(std::size_t(PhotoCount()), false);
  if (int(FReqMark.size()) != PhotoCount()) FReqMark.resize(std::size_t(PhotoCount()), false);
  Relayout();
  // Regrouping can bring photos into view that were never asked for.
  RequestVisibleThumbs();
}

void TPhotoOrganizerForm::Relayout() {
  // Nothing to lay out before the grid widget exists.
  if (!FGrid) return;
  const TOrgGridGeometry g = Geometry();
  FCols = OrgGridColumns(g, FGrid->width());
  // Assigns each item its Y and column and returns the total content height.
  const int contentH = LayoutOrgVisual(FVisual, g, FCols);
  const int gridH = FGrid->height();
  const int before = FVScroll->Position();
  FVScroll->SetPageSize(std::max(1, gridH));
  // Range 0 to content height minus view height: with 2000 px of content and a 600 px grid, the
  // maximum is 1400, and a previous position of 1500 is pulled down to 1400.
  if (contentH > gridH) {
    FVScroll->setEnabled(true);
    FVScroll->SetMinDirect(0);
    FVScroll->SetMax(contentH - gridH);
    FVScroll->SetPosition(std::min(before, FVScroll->Max()));
  } else {
    // Everything fits, so the bar is disabled and pinned to 0.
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

// Pixels are painted once: the background only where no cell lies, a cell's
// fill only around an opaque thumbnail. The result is the same as filling the
// whole grid first and each cell before its thumbnail.
void TPhotoOrganizerForm::GridPaint(QPainter& ACanvas) {
  const int w = FGrid->width(), h = FGrid->height();
  const QRect all(0, 0, w, h);
  // No columns, before the first layout or on a grid too narrow for a cell: the whole box is
  // background.
  if (FCols < 1) {
    ACanvas.fillRect(all, ToQColor(clBg));
    return;
  }
  const int p = FVScroll->Position();
  const int cellTotal = FCellH + FLabelH;
  // An item counts as visible while its bottom edge is at or below the top of the box.
  auto visible = [&](const TOrgVisualItem& item, int y) {
    return item.Kind == ovkHeader ? y + FHeaderH >= 0 : y + cellTotal >= 0;
  };
  QRegion background(all);
  for (const TOrgVisualItem& item : FVisual) {
    const int y = item.Y - p;
    if (y > h) break;  // items are laid out top to bottom
    // Only photo cells are cut out: a header fills just its band, so the background must still be
    // painted around it.
    if (item.Kind == ovkPhoto && visible(item, y))
      background -= QRect(FGap + item.Col * (FCellW + FGap), y, FCellW, cellTotal);
  }
  for (const QRect& r : background) ACanvas.fillRect(r, ToQColor(clBg));

  TGridFonts& fonts = GridFonts();
  for (const TOrgVisualItem& item : FVisual) {
    const int y = item.Y - p;
    if (y > h) break;
    if (!visible(item, y)) continue;
    if (item.Kind == ovkHeader) PaintHeader(ACanvas, fonts, item, y, w);
    else PaintPhoto(ACanvas, fonts, item, y);
  }
}

void TPhotoOrganizerForm::PaintHeader(QPainter& ACanvas, TGridFonts& AFonts, const TOrgVisualItem& AItem,
                                      int AY, int AWidth) {
  // Inset by FGap on both sides and FGap/2 shorter than FHeaderH: with 30 and 12 the band is 24 px
  // tall, and the 6 px below it stay background as the gap before the cells.
  const QRect band(QPoint(FGap, AY), QPoint(AWidth - FGap - 1, AY + FHeaderH - FGap / 2 - 1));
  ACanvas.fillRect(band, ToQColor(clPanel));
  // The untagged group (empty TagId) gets the fixed bar colour; a tag's group takes the tag's
  // colour from its list position.
  const TColor bar = AItem.TagId.isEmpty() ? clUntaggedBar : TagDisplayColor(FProject->FindTag(AItem.TagId));
  ACanvas.fillRect(QRect(band.left(), band.top(), 6, band.height()), ToQColor(bar));
  ACanvas.setPen(Qt::white);
  // Centres the header font's line height vertically in the band.
  const int textTop = band.top() + (band.height() - AFonts.Metrics[TGridFonts::Header].height()) / 2;
  AFonts.Draw(ACanvas, TGridFonts::Header, band.left() + 14, textTop, OrgHeaderCaption(AItem));
}

void TPhotoOrganizerForm::PaintPhoto(QPainter& ACanvas, TGridFonts& AFonts, const TOrgVisualItem& AItem,
                                     int AY) {
  const int x = FGap + AItem.Col * (FCellW + FGap);
  const QRect cell(x, AY, FCellW, FCellH + FLabelH);
  const QRect area(x, AY, FCellW, FCellH);  // the thumbnail area; the caption strip is filled below

  const QImage* thumb = FPeek ? FPeek(AItem.RealIndex) : nullptr;
  if (thumb && thumb->width() > 0 && thumb->height() > 0) {
    // Fits the thumbnail inside the cell keeping its aspect: a 400x300 thumbnail in a 210x138 cell
    // gives s = min(0.525, 0.46) = 0.46, so it is drawn at 184x138 with 13 px of fill on each
    // side.
    const double s = std::min(double(FCellW) / thumb->width(), double(FCellH) / thumb->height());
    const int dw = std::max(1, int(std::nearbyint(thumb->width() * s)));
    const int dh = std::max(1, int(std::nearbyint(thumb->height() * s)));
    const QRect target(x + (FCellW - dw) / 2, AY + (FCellH - dh) / 2, dw, dh);
    // Transparent pixels would show whatever was painted there before, so a thumbnail with alpha
    // gets the full cell fill beneath it; an opaque one only gets the strips around it.
    if (thumb->hasAlphaChannel()) {
      ACanvas.fillRect(area, ToQColor(clCell));
    } else {
      for (const QRect& r : QRegion(area) - QRegion(target)) ACanvas.fillRect(r, ToQColor(clCell));
    }
    ACanvas.drawImage(target, *thumb);
  } else {
    // No thumbnail yet (no peek callback, none cached, or an empty image): the cell is filled and
    // a small 31x23 frame is centred in it.
    ACanvas.fillRect(area, ToQColor(clCell));
    const int cx = x + FCellW / 2, cy = AY + FCellH / 2;
    ACanvas.setPen(ToQColor(clPlaceholder));
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(QRect(cx - 16, cy - 12, 31, 23));
  }

  const TPhotoClassification* cls = ClassOf(AItem.RealIndex);
  const TPhotoTag* tag = cls ? FProject->FindTag(cls->TagId) : nullptr;
  const int nameW = tag ? AFonts.Width(TGridFonts::Regular, tag->Name) : 0;
  if (tag) {
    // The tag chip in the top-left corner, as wide as the name plus 12 px but never wider than the
    // cell minus 4.
    ACanvas.fillRect(QRect(x, AY, std::min(nameW + 12, FCellW - 4), 18), ToQColor(TagDisplayColor(tag)));
    ACanvas.setPen(Qt::white);
    AFonts.Draw(ACanvas, TGridFonts::Regular, x + 6, AY + 2, tag->Name);
  }
  if (cls) {
    const QString stars = ScoreStars(cls->Score);
    const int tw = AFonts.Width(TGridFonts::Stars, stars);
    // Right-aligned chip, from 12 px before the stars to 2 px from the cell's right edge and 24 px
    // tall; the corner points are inclusive.
    const QRect chip(QPoint(x + FCellW - tw - 12, AY + 2), QPoint(x + FCellW - 2, AY + 25));
    ACanvas.fillRect(chip, ToQColor(clStarChip));
    ACanvas.setPen(Qt::black);
    ACanvas.setBrush(Qt::NoBrush);
    // Shrunk by one pixel because a one-pixel outline covers one pixel beyond the rectangle's
    // right and bottom edges.
    ACanvas.drawRect(chip.adjusted(0, 0, -1, -1));
    ACanvas.setPen(ToQColor(clStarText));
    AFonts.Draw(ACanvas, TGridFonts::Stars, x + FCellW - tw - 7, AY + 3, stars);
  }

  const QRect strip(x, AY + FCellH, FCellW, FLabelH);
  ACanvas.fillRect(strip, ToQColor(clPanel));
  const QString caption = tag ? tag->Name : QStringLiteral("(sem Tag)");
  const int captionW = tag ? nameW : AFonts.Width(TGridFonts::Regular, caption);
  ACanvas.setPen(ToQColor(tag ? clSilver : clNoTag));
  // Centred under the cell, but never starting left of x + 2 when the caption is wider than the
  // cell.
  AFonts.Draw(ACanvas, TGridFonts::Regular, std::max(x + 2, x + (FCellW - captionW) / 2), AY + FCellH + 3, caption);

  if (IsSelected(AItem.RealIndex)) {
    QPen pen(ToQColor(clAccent));
    pen.setWidth(3);
    pen.setJoinStyle(Qt::MiterJoin);
    ACanvas.setPen(pen);
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.drawRect(cell.adjusted(1, 1, -1, -1));
    // Restores the default pen so later drawing does not inherit the 3 px accent pen.
    ACanvas.setPen(QPen());
  }
}

// ---- hit test, mouse, wheel ----

int TPhotoOrganizerForm::CellAt(int AX, int AY) const {
  return OrgCellAt(FVisual, Geometry(), FCols, AX, AY, FVScroll->Position());
}

void TPhotoOrganizerForm::GridMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, int AX, int AY) {
  // Only the left button selects; other buttons leave the selection untouched.
  if (AButton != Qt::LeftButton) return;
  const bool shift = AShift & Qt::ShiftModifier;
  const bool ctrl = AShift & Qt::ControlModifier;
  const int idx = CellAt(AX, AY);
  if (idx < 0) {
    // On empty space a Shift or Ctrl click keeps the selection, while a plain click clears it.
    if (shift || ctrl) return;
    SetAllSel(false);
  } else if (shift) {
    // A Shift click with no anchor makes the clicked photo the anchor, so only that photo is
    // selected.
    if (FAnchor == -1) FAnchor = idx;
    // Shift alone replaces the selection with the range; Shift+Ctrl adds the range to it.
    if (!ctrl) SetAllSel(false);
    auto posOf = [this](int real) {
      return real >= 0 && real < int(FRealToVisualIdx.size()) ? FRealToVisualIdx[std::size_t(real)] : -1;
    };
    // The range runs in visual order, following the grouping rather than the photo order: anchor
    // at visual item 3 and a click at item 9 select every photo among items 3 to 9, skipping
    // headers.
    const int a = posOf(FAnchor), b = posOf(idx);
    if (a >= 0 && b >= 0) {
      for (int v = std::min(a, b); v <= std::max(a, b); ++v)
        if (FVisual[std::size_t(v)].Kind == ovkPhoto) SetSelected(FVisual[std::size_t(v)].RealIndex, true);
    } else {
      // The anchor is no longer in the grid, so only the clicked photo is selected.
      SetSelected(idx, true);
    }
  } else {
    if (!ctrl) {
      SetAllSel(false);
      SetSelected(idx, true);
    } else {
      SetSelected(idx, !IsSelected(idx));
    }
    // Only non-Shift clicks move the anchor, so successive Shift clicks all extend from the same
    // photo.
    FAnchor = idx;
  }
  FGrid->update();
  UpdateStatus();
}

// One photo row per whole notch: a touchpad's many small deltas add up first.
void TPhotoOrganizerForm::GridMouseWheel(const QWheelEvent& AEvent) {
  const int notches = FWheel.Notches(AEvent);
  if (!FVScroll->isEnabled() || notches == 0) return;
  // One RowH per notch, with positive notches scrolling up, clamped to the bar's range.
  const int target = FVScroll->Position() - notches * Geometry().RowH();
  FVScroll->SetPosition(std::clamp(target, FVScroll->Min(), FVScroll->Max()));
}

void TPhotoOrganizerForm::VScrollChange() {
  // Scrolling repaints and asks for the thumbnails the new view needs.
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
  // Margin in items: MARGIN_ROWS whole rows, so with 4 columns 12 items before and after the
  // visible range are also requested.
  const int margin = MARGIN_ROWS * std::max(1, FCols);
  const int from = std::max(0, first - margin);
  const int to = std::min(int(FVisual.size()) - 1, last + margin);
  for (int v = from; v <= to; ++v) {
    const TOrgVisualItem& item = FVisual[std::size_t(v)];
    if (item.Kind != ovkPhoto) continue;
    const int real = item.RealIndex;
    // A photo is requested at most once while its mark is set, so repeated scrolling does not
    // repeat requests.
    if (real < 0 || real >= int(FReqMark.size()) || FReqMark[std::size_t(real)]) continue;
    // A photo already cached is skipped without a mark, so it can still be requested if the caller
    // later drops it.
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
  // Only arrivals inside the visible range mark the grid dirty; others are painted when scrolled
  // into view, since painting peeks each time. RefreshTick turns many arrivals into one repaint.
  if (v >= first && v <= last) FDirty = true;
}

void TPhotoOrganizerForm::RefreshTick() {
  if (!FDirty) return;
  FDirty = false;
  FGrid->update();
}
