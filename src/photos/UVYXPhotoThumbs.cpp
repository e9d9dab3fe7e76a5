/*
 * Lists are built by SetItems or SetGroupedItems through ApplyList, which stops the old loaders,
 * rebuilds FItems and FGroupBreaks, lays the cells out and starts a new pool of loader threads.
 * Each loader claims a pending item under FLock through GetNextJob, decodes and shrinks it off the
 * main thread, and posts the thumbnail back with a queued call to StoreResult; files no threaded
 * reader handles go to DecodeOnMainThread instead. StopLoaders bumps a generation counter, so
 * results from a replaced list are dropped on arrival. Cells live in content coordinates, and
 * hit-testing, wheel scrolling and painting apply the scroll bar's offset. Selection is a current
 * item plus a list of real indexes toggled with Ctrl-click.
 */
#include "photos/UVYXPhotoThumbs.h"

#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "model/UAlbumProject.h"
#include "photos/UVYXPhotoThumbsDecode.h"
#include "platform/Rounding.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXTheme.h"

namespace {

constexpr std::uint32_t kLoaderStackSize = 4u * 1024u * 1024u;
constexpr TColor clUnusedRing = 0x78C850;  // $BBGGRR: red 80, green 200, blue 120
constexpr TColor clStarGold = 0x52C1E8;    // red 232, green 193, blue 82

QColor Q(TColor c) { return ToQColor(c); }

// The control font one point smaller, at least 7.
QFont SmallerFont(const QFont& AFont, bool ABold) {
  QFont f = AFont;
  // pointSize() is -1 for a pixel-sized font, which then only changes weight. A 9-point font
  // becomes 8, and a 6-point font grows to 7.
  if (f.pointSize() > 0) f.setPointSize(std::max(7, f.pointSize() - 1));
  f.setBold(ABold);
  return f;
}

}  // namespace

// Score 5 gives three stars; zero or a negative score gives an empty string.
QString ThumbScoreStars(int AScore) { return QString(std::clamp(AScore, 0, 3), QChar(0x2605)); }

// --- loader -----------------------------------------------------------------

TVYXThumbLoader::TVYXThumbLoader(TVYXPhotoThumbs& AOwner, quint64 AGeneration)
    : FOwner(AOwner), FGeneration(AGeneration) {
  // Set in the constructor because the stack size only takes effect when start() creates the
  // thread.
  setStackSize(kLoaderStackSize);
}

void TVYXThumbLoader::run() {
  // The lambdas capture the owner pointer and this loader's generation by value, so each posted
  // result names the list it was decoded for.
  TVYXPhotoThumbs* owner = &FOwner;
  const quint64 gen = FGeneration;
  while (!isInterruptionRequested()) {
    QString file;
    // GetNextJob marks the item mtsLoading under the lock, so two loaders never take the same
    // item.
    const int idx = FOwner.GetNextJob(file);
    if (idx < 0) break;
    bool unsupported = false;
    // The box sides are atomic because the main thread may change them while loaders run.
    QImage src = LoadIntfImageThreadSafe(file, FOwner.FThumbWidth.load(), FOwner.FThumbHeight.load(), &unsupported);
    // Checked again after the slow decode, so a stopped loader posts nothing more; the break still
    // reaches the counter decrement below.
    if (isInterruptionRequested()) break;
    // The item stays mtsLoading until the queued DecodeOnMainThread stores its result.
    if (src.isNull() && unsupported) {
      // No reader here handles the file: the fallback decoder finishes the item.
      QMetaObject::invokeMethod(
          owner, [owner, gen, idx, file] { owner->DecodeOnMainThread(gen, idx, file); }, Qt::QueuedConnection);
      continue;
    }
    QImage thumb;
    // An exception while resizing becomes a null thumbnail, which StoreResult records as mtsError.
    try {
      thumb = ResizeToThumbBox(src, FOwner.FThumbWidth.load(), FOwner.FThumbHeight.load());
    } catch (...) {
      thumb = QImage();
    }
    // Drops the full-size decode before the result is posted and the next job is taken.
    src = QImage();
    if (isInterruptionRequested()) break;
    QMetaObject::invokeMethod(
        owner, [owner, gen, idx, thumb] { owner->StoreResult(gen, idx, thumb); }, Qt::QueuedConnection);
  }
  // Runs on every exit from the loop, balancing the count StartLoaders stored before starting the
  // threads.
  FOwner.FActiveLoaders.fetch_sub(1);
}

// --- strip: lifecycle and loaders -------------------------------------------

TVYXPhotoThumbs::TVYXPhotoThumbs(QWidget* AParent) : QWidget(AParent) {
  setAutoFillBackground(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // pixelSize() is -1 for a point-sized font, so 14 is used. With 14, the caption is 22 and the
  // header 32, the fields' defaults.
  const int h = font().pixelSize() > 0 ? font().pixelSize() : 14;
  FCaptionHeight = h + 8;
  FHeaderHeight = h + 18;
  FScrollBar = new TVYXScrollBar(this);
  FScrollBar->SetKind(vyxsbVertical);
  FScrollBar->hide();
  // FSyncing is set while RecalcLayout moves the bar's range, so those changes do not each trigger
  // a repaint.
  FScrollBar->OnChange = [this](QWidget&) {
    if (!FSyncing) update();
  };
  setGeometry(0, 0, 220, 240);
}

// The loaders hold a reference to this strip, so they are interrupted and joined before any member
// goes away.
TVYXPhotoThumbs::~TVYXPhotoThumbs() { StopLoaders(); }

// Releasing the hold starts a list whose start was deferred while held; holding again has no
// effect on loaders already running.
void TVYXPhotoThumbs::HoldLoaders(bool AHold) {
  FLoadersHeld = AHold;
  if (AHold || !FStartWhenReleased) return;
  FStartWhenReleased = false;
  StartLoaders();
}

void TVYXPhotoThumbs::StartLoaders() {
  if (FLoadersHeld) {
    // While held, StartedLoaders reads 0 and the start is remembered for HoldLoaders(false).
    FStartedLoaders = 0;
    FStartWhenReleased = true;
    return;
  }
  // The pool never exceeds the item count. FThreadCount 0 with 5 items starts 1 loader; 8 with 3
  // items starts 3. FLoaders is not cleared here, so callers stop the old pool first, as ApplyList
  // does.
  const int n = std::min(std::clamp(FThreadCount, 1, kMaxThreads), ItemCount());
  FStartedLoaders = std::max(0, n);
  if (n <= 0) return;
  // Stored before any thread starts, so no decrement can run ahead of it.
  FActiveLoaders.store(n);
  const quint64 gen = FGeneration.load();
  for (int i = 0; i < n; ++i) {
    FLoaders.push_back(std::make_unique<TVYXThumbLoader>(*this, gen));
    FLoaders.back()->start(QThread::LowPriority);
  }
}

void TVYXPhotoThumbs::StopLoaders() {
  // A stopped list must not start later when a hold is released.
  FStartWhenReleased = false;
  // Results already queued by these loaders carry the old generation and are
  // dropped on arrival.
  ++FGeneration;
  // Every loader is told to stop before any is waited on, so they wind down in parallel. Each wait
  // blocks the main thread until that run() returns.
  for (auto& l : FLoaders) l->requestInterruption();
  for (auto& l : FLoaders) l->wait();
  FLoaders.clear();
}

int TVYXPhotoThumbs::GetNextJob(QString& AFileName) {
  QMutexLocker lock(&FLock);
  // The scan starts at the top, so items decode roughly in display order.
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].State == mtsPending) {
      FItems[i].State = mtsLoading;
      AFileName = FItems[i].FileName;
      return int(i);
    }
  }
  return -1;
}

void TVYXPhotoThumbs::StoreResult(quint64 AGeneration, int AIndex, const QImage& AImage) {
  // A result from a replaced list is dropped here, before the lock is taken.
  if (AGeneration != FGeneration.load()) return;
  {
    QMutexLocker lock(&FLock);
    if (AIndex < 0 || AIndex >= ItemCount()) return;
    TVYXThumbItem& it = FItems[std::size_t(AIndex)];
    it.Bitmap = AImage;
    it.State = AImage.isNull() ? mtsError : mtsDone;
  }
  update();
}

// Decodes on the main thread and blocks it; the generation check skips work for a list that has
// been replaced since the post.
void TVYXPhotoThumbs::DecodeOnMainThread(quint64 AGeneration, int AIndex, const QString& AFileName) {
  if (AGeneration != FGeneration.load()) return;
  QImage thumb;
  try {
    thumb = ResizeToThumbBox(LoadGraphicAsBitmap(AFileName), FThumbWidth, FThumbHeight);
  } catch (...) {
    thumb = QImage();
  }
  StoreResult(AGeneration, AIndex, thumb);
}

TVYXThumbItem TVYXPhotoThumbs::Item(int AIndex) const {
  QMutexLocker lock(&FLock);
  // An out-of-range index gives a default item: pending, RealIndex -1, no bitmap.
  if (AIndex < 0 || AIndex >= int(FItems.size())) return {};
  return FItems[std::size_t(AIndex)];
}

// --- strip: lists -----------------------------------------------------------

void TVYXPhotoThumbs::ApplyList(const QString& ASignature, const std::function<void()>& ABuild) {
  // The same signature with items present keeps thumbnails, loaders, selection and scroll
  // position, and only refreshes usage, scores and the paint. An empty list is always rebuilt.
  if (ASignature == FCurrentKey && !FItems.empty()) {
    QueryUsage();
    update();
    return;
  }
  // The current photo's real index is saved before the rebuild and restored afterwards by
  // SelectByRealIndex, which does not fire OnSelect.
  const int remembered = SelectedRealIndex();
  FMultiReal.clear();
  FCurrentKey = ASignature;
  // Loaders index into FItems, so they must be stopped before it is cleared.
  StopLoaders();
  FItems.clear();
  FItemIndex = -1;
  FGroupBreaks.clear();
  ABuild();
  QueryUsage();
  RecalcLayout();
  update();
  StartLoaders();
  if (remembered >= 0) SelectByRealIndex(remembered);
}

void TVYXPhotoThumbs::SetItems(const QStringList& AFiles, const QList<int>& ARealIndices) {
  // The signature is built from the paths alone, prefixed so it can never equal a grouped
  // signature.
  QString sig = QStringLiteral("F:");
  for (const QString& f : AFiles) sig += f + QLatin1Char('\n');
  ApplyList(sig, [&] {
    for (qsizetype i = 0; i < AFiles.size(); ++i) {
      // Skipping keeps i running, so each item takes the real index at its original position.
      // Files a, empty, c with indices 4, 5, 6 give items a (4) and c (6).
      if (AFiles[i].isEmpty()) continue;
      TVYXThumbItem it;
      it.FileName = AFiles[i];
      it.DisplayName = QFileInfo(AFiles[i]).fileName();
      it.RealIndex = i < ARealIndices.size() ? ARealIndices[i] : -1;
      FItems.push_back(std::move(it));
    }
  });
}

void TVYXPhotoThumbs::SetGroupedItems(const TAlbumProject* AProject, const TOrgVisualArr& AModel) {
  // Headers contribute their name and count, so a changed group count rebuilds the list.
  QString sig = QStringLiteral("G:");
  for (const TOrgVisualItem& e : AModel) {
    if (e.Kind == ovkPhoto)
      sig += QString::number(e.RealIndex) + QLatin1Char('\n');
    else
      sig += QChar(1) + e.TagName + QLatin1Char('#') + QString::number(e.GroupCount);
  }
  ApplyList(sig, [&] {
    if (!AProject) return;
    const QStringList& photos = AProject->PhotoFiles();
    for (const TOrgVisualItem& e : AModel) {
      if (e.Kind == ovkHeader) {
        // The break records the index of the next photo item; RecalcLayout fills in Y and H. A
        // photo whose index is outside the project's list is skipped.
        FGroupBreaks.push_back({ItemCount(), e.TagName, e.GroupCount, 0, 0});
      } else if (e.RealIndex >= 0 && e.RealIndex < photos.size()) {
        TVYXThumbItem it;
        it.FileName = photos[e.RealIndex];
        it.DisplayName = QFileInfo(it.FileName).fileName();
        it.RealIndex = e.RealIndex;
        FItems.push_back(std::move(it));
      }
    }
  });
}

void TVYXPhotoThumbs::QueryUsage() {
  for (TVYXThumbItem& it : FItems) {
    // Without a callback, usage and score are 0.
    it.Usage = OnItemUsage ? OnItemUsage(it.FileName) : 0;
    it.Score = OnItemScore ? OnItemScore(it.FileName) : 0;
  }
}

void TVYXPhotoThumbs::RefreshUsage() {
  QueryUsage();
  update();
}

void TVYXPhotoThumbs::SetBoxSide(std::atomic<int>& ASide, int AValue) {
  // Sides below 8 are raised to 8; an unchanged value skips the relayout.
  AValue = std::max(8, AValue);
  if (AValue == ASide.load()) return;
  ASide = AValue;
  RecalcLayout();
  update();
}

// --- strip: layout ----------------------------------------------------------

void TVYXPhotoThumbs::RecalcLayout() {
  const int barW = VYXScale(this, VYXTheme.ScrollBarSize);
  const int avail = std::max(CellWidth(), width() - (!FScrollBar->isHidden() ? barW : 0));
  // With 128-pixel thumbnails and the 8-pixel margin, a cell is 136 wide. A 300-pixel strip
  // without the bar fits (300 - 8) / 136 = 2 columns.
  FColumns = std::max(1, (avail - FMargin) / CellWidth());

  int y = FMargin, col = 0;
  std::size_t nextBreak = 0;
  for (int i = 0; i < ItemCount(); ++i) {
    for (; nextBreak < FGroupBreaks.size() && FGroupBreaks[nextBreak].BeforeIndex == i; ++nextBreak) {
      // A header first closes any partly filled row, then starts a new one at column 0.
      if (col > 0) y += CellHeight();
      FGroupBreaks[nextBreak].Y = y;
      FGroupBreaks[nextBreak].H = FHeaderHeight;
      y += FHeaderHeight;
      col = 0;
    }
    const int x = FMargin + CellWidth() * col;
    // Bounds cover the box and caption, not the margin, so clicks in the gaps hit no item.
    FItems[std::size_t(i)].Bounds = QRect(x, y, FThumbWidth, FThumbHeight + FCaptionHeight);
    if (++col == FColumns) {
      y += CellHeight();
      col = 0;
    }
  }
  if (FItems.empty()) {
    FContentHeight = 0;
  } else {
    if (col > 0) y += CellHeight();
    FContentHeight = y + 3 * FMargin;
  }

  const bool need = FContentHeight > height();
  // When the bar's visibility must change, the layout runs once more because the bar's width
  // changes the column count. It settles after one rerun: showing the bar narrows the strip and
  // can only add rows, and hiding it can only remove them.
  if (need == FScrollBar->isHidden()) {
    FScrollBar->setVisible(need);
    RecalcLayout();
    return;
  }
  if (need) {
    FScrollBar->setGeometry(width() - barW, 0, barW, height());
    FSyncing = true;
    FScrollBar->SetMinDirect(0);
    FScrollBar->SetPageSize(std::max(1, height()));
    FScrollBar->SetMax(std::max(1, FContentHeight - height()));
    FSyncing = false;
  }
}

int TVYXPhotoThumbs::ScrollOffset() const {
  if (FScrollBar->isHidden()) return 0;
  // Clamped so that a position left over from a taller list never scrolls past the content.
  return std::clamp(FScrollBar->Position(), 0, std::max(0, FContentHeight - height()));
}

void TVYXPhotoThumbs::resizeEvent(QResizeEvent*) {
  RecalcLayout();
  update();
}

// --- strip: selection -------------------------------------------------------

void TVYXPhotoThumbs::SetItemIndex(int AValue) {
  // An out-of-range value clears the selection. OnSelect fires only for an actual item, never for
  // a clear.
  if (AValue < -1 || AValue >= ItemCount()) AValue = -1;
  if (AValue == FItemIndex) return;
  FItemIndex = AValue;
  update();
  if (AValue >= 0 && OnSelect) OnSelect(*this, FItems[std::size_t(AValue)].FileName);
}

void TVYXPhotoThumbs::SelectAtPosition(int X, int Y) {
  const int idx = ItemAtPos(X, Y);
  if (idx < 0) return;
  ClearMulti();
  SetItemIndex(idx);
}

void TVYXPhotoThumbs::SelectByRealIndex(int ARealIndex) {
  // Takes the first item with this real index and fires no OnSelect. If none matches, the
  // selection is left as it was.
  if (ARealIndex == -1) return;
  for (int i = 0; i < ItemCount(); ++i) {
    if (FItems[std::size_t(i)].RealIndex == ARealIndex) {
      FItemIndex = i;
      update();
      return;
    }
  }
}

int TVYXPhotoThumbs::SelectedRealIndex() const { return RealIndexByIndex(FItemIndex); }

TThumbIntArr TVYXPhotoThumbs::SelectedRealIndices() const {
  // Without a multi-selection, the result is just the current item's real index.
  if (FMultiReal.empty()) {
    if (FItemIndex < 0) return {};
    return {SelectedRealIndex()};
  }
  TThumbIntArr out;
  for (int i = 0; i < ItemCount(); ++i) {
    const int r = FItems[std::size_t(i)].RealIndex;
    if (r < 0 || !IsSelected(FItems[std::size_t(i)], i)) continue;
    // Items are taken in display order; negative real indexes are skipped, and an index shared by
    // several items is listed once.
    if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  }
  return out;
}

QString TVYXPhotoThumbs::SelectedFileName() const { return FileNameByIndex(FItemIndex); }

QString TVYXPhotoThumbs::FileNameByIndex(int AIndex) const {
  return AIndex >= 0 && AIndex < ItemCount() ? FItems[std::size_t(AIndex)].FileName : QString();
}

int TVYXPhotoThumbs::RealIndexByIndex(int AIndex) const {
  return AIndex >= 0 && AIndex < ItemCount() ? FItems[std::size_t(AIndex)].RealIndex : -1;
}

int TVYXPhotoThumbs::ItemAtPos(int X, int Y) const {
  // Widget coordinates become content coordinates by adding the scroll offset.
  const QPoint p(X, Y + ScrollOffset());
  for (int i = 0; i < ItemCount(); ++i)
    if (FItems[std::size_t(i)].Bounds.contains(p)) return i;
  return -1;
}

void TVYXPhotoThumbs::ClearMulti() {
  if (FMultiReal.empty()) return;
  FMultiReal.clear();
  update();
}

bool TVYXPhotoThumbs::IsSelected(const TVYXThumbItem& AItem, int AIndex) const {
  // Multi-selection matches by real index, so every item sharing a picked index is highlighted.
  return AIndex == FItemIndex || std::find(FMultiReal.begin(), FMultiReal.end(), AItem.RealIndex) != FMultiReal.end();
}

// --- strip: mouse -----------------------------------------------------------

void TVYXPhotoThumbs::mousePressEvent(QMouseEvent* e) {
  if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
  const QPoint pt = e->position().toPoint();
  const int idx = ItemAtPos(pt.x(), pt.y());
  const bool left = e->button() == Qt::LeftButton;
  // Only a left press on an item can start a drag; the press point and item are kept for
  // mouseMoveEvent and StartDrag.
  FMayDrag = left && idx >= 0;
  if (FMayDrag) {
    FDragStartPt = pt;
    FDragItemIndex = idx;
  } else {
    FDragItemIndex = -1;
  }
  FDragStarted = false;
  FPendingCollapse = -1;
  if (!left || idx < 0) return;

  const TVYXThumbItem& it = FItems[std::size_t(idx)];
  // Ctrl toggles the item's real index in the multi-selection without changing the current item.
  if (e->modifiers() & Qt::ControlModifier) {
    const auto pos = std::find(FMultiReal.begin(), FMultiReal.end(), it.RealIndex);
    if (pos == FMultiReal.end())
      FMultiReal.push_back(it.RealIndex);
    else
      FMultiReal.erase(pos);
    update();
  } else if (!FMultiReal.empty() && IsSelected(it, idx)) {
    // A plain press on an already selected item of a multi-selection waits for the release, so the
    // whole group can still be dragged.
    FPendingCollapse = idx;
  } else {
    ClearMulti();
    SetItemIndex(idx);
  }
}

void TVYXPhotoThumbs::mouseMoveEvent(QMouseEvent* e) {
  if (!FMayDrag || !(e->buttons() & Qt::LeftButton)) return;
  const QPoint d = e->position().toPoint() - FDragStartPt;
  // The threshold is checked per axis: a move of (4, 4) starts nothing, and (5, 0) starts the
  // drag.
  if (std::abs(d.x()) < kDragThreshold && std::abs(d.y()) < kDragThreshold) return;
  FDragStarted = true;
  FMayDrag = false;
  StartDrag();
}

void TVYXPhotoThumbs::mouseReleaseEvent(QMouseEvent*) {
  FMayDrag = false;
  // The deferred collapse to a single item happens only when the press did not become a drag.
  if (FPendingCollapse >= 0 && !FDragStarted) {
    const int idx = FPendingCollapse;
    ClearMulti();
    SetItemIndex(idx);
  }
  FPendingCollapse = -1;
}

void TVYXPhotoThumbs::mouseDoubleClickEvent(QMouseEvent*) {
  // The press before a double click already selected the item, so this fires OnSelect for it once
  // more.
  if (FItemIndex >= 0 && OnSelect) OnSelect(*this, FItems[std::size_t(FItemIndex)].FileName);
}

void TVYXPhotoThumbs::StartDrag() {
  if (OnStartDrag) OnStartDrag(*this);
  QStringList indices;
  for (int r : SelectedRealIndices()) indices << QString::number(r);
  auto* mime = new QMimeData;
  // Real indexes as decimal text, such as "3,7,12"; digits, commas and a minus sign all fit in
  // Latin-1.
  mime->setData(QString::fromLatin1(ThumbDragMimeType), indices.join(QLatin1Char(',')).toLatin1());
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  const QImage bmp = Item(FDragItemIndex).Bitmap;
  if (!bmp.isNull()) drag->setPixmap(QPixmap::fromImage(bmp));
  // exec blocks until the drop or cancel, so OnEndDrag runs after the drag is over.
  drag->exec(Qt::CopyAction | Qt::MoveAction);
  if (OnEndDrag) OnEndDrag(*this);
}

void TVYXPhotoThumbs::wheelEvent(QWheelEvent* e) {
  if (FScrollBar->isHidden()) {
    // Ignored when there is nothing to scroll, so the parent receives the wheel.
    e->ignore();
    return;
  }
  const int notches = FWheel.Notches(*e);
  // Each notch moves one cell height: with 128-pixel boxes, an 8-pixel margin and a 22-pixel
  // caption, that is 158 pixels. Positive notches scroll up.
  const int pos = FScrollBar->Position() - notches * CellHeight();
  FScrollBar->SetPosition(std::clamp(pos, 0, std::max(0, FContentHeight - height())));
  e->accept();
}

// --- strip: painting --------------------------------------------------------

void TVYXPhotoThumbs::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Q(VYXTheme.Background));
  const int off = ScrollOffset();
  // The lock keeps loaders in GetNextJob from changing item states while the items are read.
  QMutexLocker lock(&FLock);
  for (int i = 0; i < ItemCount(); ++i) {
    const QRect r = FItems[std::size_t(i)].Bounds.translated(0, -off);
    // Items more than 4 pixels outside the view are skipped; 4 is how far the selection backdrop
    // reaches.
    if (r.bottom() + 4 < 0 || r.top() - 4 >= height()) continue;
    PaintItem(p, FItems[std::size_t(i)], i, off);
  }
  // Headers are painted after the items, so they lie on top of them.
  for (const TThumbGroupBreak& b : FGroupBreaks) {
    if (b.Y - off + b.H < 0 || b.Y - off >= height()) continue;
    PaintHeader(p, b, off);
  }
}

void TVYXPhotoThumbs::PaintItem(QPainter& p, const TVYXThumbItem& AItem, int AIndex, int AOffset) {
  const QRect r = AItem.Bounds.translated(0, -AOffset);
  const QRect t(r.left(), r.top(), FThumbWidth, FThumbHeight);
  if (IsSelected(AItem, AIndex))
    p.fillRect(QRect(QPoint(r.left() - 4, r.top() - 4), QPoint(r.right() + 4, r.bottom() + 2)),
               Q(VYXBlend(VYXTheme.Background, VYXTheme.Accent, 90)));
  p.fillRect(t, Q(VYXBlend(VYXTheme.Background, clBlack, 60)));
  p.setPen(QPen(Q(VYXTheme.Border), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(t.adjusted(0, 0, -1, -1));

  if (AItem.State == mtsDone && !AItem.Bitmap.isNull()) {
    // The bitmap is centred in the box. A 128x96 thumbnail in a 128-square box starts 16 pixels
    // down.
    p.drawImage(t.left() + (t.width() - AItem.Bitmap.width()) / 2, t.top() + (t.height() - AItem.Bitmap.height()) / 2,
                AItem.Bitmap);
  } else {
    p.setPen(Q(VYXTheme.TextDisabled));
    p.setFont(font());
    const QFontMetrics fm(font());
    p.drawText(t.left() + 6, t.top() + 6 + fm.ascent(),
               AItem.State == mtsError ? QStringLiteral("!") : QStringLiteral("..."));
  }

  // Rings are drawn only when a usage callback exists: green for unused photos, the accent colour
  // for used ones, which also get a count badge at the top right.
  if (OnItemUsage) {
    p.setPen(QPen(Q(AItem.Usage == 0 ? clUnusedRing : VYXTheme.Accent), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(t.left() - 1, t.top() - 1, t.width() + 1, t.height() + 1));
    if (AItem.Usage > 0) {
      QFont f = font();
      if (f.pointSize() > 0) f.setPointSize(f.pointSize() + 1);
      p.setFont(f);
      const QFontMetrics fm(f);
      const QString text = QString::number(AItem.Usage);
      const int bw = fm.horizontalAdvance(text) + 10, bh = FCaptionHeight + 3;
      const QRect badge(t.right() + 1 - bw, t.top(), bw, bh);
      p.fillRect(badge, Q(VYXTheme.Accent));
      p.setPen(Qt::white);
      p.drawText(badge.left() + 5, badge.top() + 3 + fm.ascent(), text);
    }
  }
  if (AItem.Score > 0) PaintScoreChip(p, t, AItem.Score);

  p.setFont(SmallerFont(font(), false));
  p.setPen(Q(AIndex == FItemIndex ? VYXTheme.TextPrimary : VYXTheme.TextSecondary));
  // The caption starts 4 pixels below the box and is elided to fit the cell plus 2 pixels on each
  // side.
  const QRect cap(QPoint(r.left() - 2, t.bottom() + 1 + 4), QPoint(r.right() + 2, r.bottom()));
  p.drawText(cap, Qt::AlignCenter | Qt::TextSingleLine,
             p.fontMetrics().elidedText(AItem.DisplayName, Qt::ElideRight, cap.width()));
}

void TVYXPhotoThumbs::PaintScoreChip(QPainter& p, const QRect& ABox, int AScore) {
  const QString stars = ThumbScoreStars(AScore);
  QFont f = font();
  // The star size follows the caption height, at least 9 pixels: a 22-pixel caption gives 15.4,
  // rounded to 15.
  f.setPixelSize(std::max(9, int(RoundHalfEven(FCaptionHeight * 0.7))));
  f.setBold(false);
  f.setItalic(false);
  p.setFont(f);
  const QFontMetrics fm(f);
  const int w = fm.horizontalAdvance(stars) + 8, h = fm.height() + 4;
  // The chip sits 3 pixels inside the box's bottom-right corner.
  const int right = ABox.right() + 1 - 3, bottom = ABox.bottom() + 1 - 3;
  const QRect chip(right - w, bottom - h, w, h);
  p.fillRect(chip, Q(VYXBlend(VYXTheme.Background, clBlack, 70)));
  p.setPen(Q(clStarGold));
  p.drawText(chip.left() + 4, chip.top() + 2 + fm.ascent(), stars);
  p.setFont(font());
}

void TVYXPhotoThumbs::PaintHeader(QPainter& p, const TThumbGroupBreak& ABreak, int AOffset) {
  const QRect band(0, ABreak.Y - AOffset, width(), ABreak.H);
  p.fillRect(band, Q(VYXTheme.SurfaceAlt));
  p.fillRect(QRect(band.left(), band.bottom(), band.width(), 1), Q(VYXTheme.Border));
  const QFont f = SmallerFont(font(), true);
  p.setFont(f);
  p.setPen(Q(VYXTheme.TextPrimary));
  const QFontMetrics fm(f);
  // Gives, for example, "Praia · 3 fotos"; a count of 1 takes the singular "foto".
  const QString text = QStringLiteral("%1 · %2 %3")
                           .arg(ABreak.TagName)
                           .arg(ABreak.Count)
                           .arg(ABreak.Count == 1 ? QStringLiteral("foto") : QStringLiteral("fotos"));
  // Text is centred vertically by the height of "Ag", so the line stays level whatever letters the
  // tag name contains.
  const int top = band.top() + (band.height() - fm.boundingRect(QStringLiteral("Ag")).height()) / 2;
  p.drawText(FMargin, top + fm.ascent(), text);
}
