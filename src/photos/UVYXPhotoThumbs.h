#pragma once
// The photo column's thumbnail strip: an owner-drawn grid of photo thumbnails,
// optionally grouped under tag headers, decoded by a small pool of loader
// threads, with a current item, a Ctrl-click multi-selection, usage rings,
// star chips and dragging of the selection.

#include <QImage>
#include <QMutex>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "photos/UOrganizerVisualModel.h"
#include "ui/UVYXControlsBase.h"

class TVYXScrollBar;
class TVYXPhotoThumbs;

enum TVYXThumbState : std::uint8_t { mtsPending = 0, mtsLoading = 1, mtsDone = 2, mtsError = 3 };

struct TVYXThumbItem {
  QString FileName;
  QString DisplayName;
  int RealIndex = -1;
  int Usage = 0;
  int Score = 0;
  QImage Bitmap;  // the finished thumbnail, at most the box size
  TVYXThumbState State = mtsPending;
  QRect Bounds;  // cell in content coordinates: box plus caption
};

struct TThumbGroupBreak {
  int BeforeIndex = 0;
  QString TagName;
  int Count = 0;
  int Y = 0, H = 0;
};

using TThumbIntArr = std::vector<int>;

// The MIME type of a drag from the strip: the dragged photo indexes as
// comma-separated decimal text.
inline constexpr char ThumbDragMimeType[] = "application/x-kelvora-photo-indices";

// One loader of a strip: takes pending items from the top of the list until
// none is left or it is told to stop.
class TVYXThumbLoader : public QThread {
 public:
  TVYXThumbLoader(TVYXPhotoThumbs& AOwner, quint64 AGeneration);

 protected:
  void run() override;

 private:
  TVYXPhotoThumbs& FOwner;
  quint64 FGeneration;
};

// The star string of a score chip: one star per point, at most three.
QString ThumbScoreStars(int AScore);

class TVYXPhotoThumbs : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxThreads = 20;
  static constexpr int kDragThreshold = 5;

  explicit TVYXPhotoThumbs(QWidget* AParent = nullptr);
  ~TVYXPhotoThumbs() override;

  // Plain list: one item per non-empty path, with the photo index at the same
  // position in ARealIndices (-1 where it is missing).
  void SetItems(const QStringList& AFiles, const QList<int>& ARealIndices);
  // The tag-grouped list; nothing without a project.
  void SetGroupedItems(const TAlbumProject* AProject, const TOrgVisualArr& AModel);
  void RefreshUsage();

  int ThumbWidth() const { return FThumbWidth; }
  int ThumbHeight() const { return FThumbHeight; }
  // A box side is at least 8 pixels.
  void SetThumbWidth(int AValue) { SetBoxSide(FThumbWidth, AValue); }
  void SetThumbHeight(int AValue) { SetBoxSide(FThumbHeight, AValue); }
  int ThreadCount() const { return FThreadCount; }
  void SetThreadCount(int AValue) { FThreadCount = AValue; }

  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int AValue);
  int DragItemIndex() const { return FDragItemIndex; }
  void SelectAtPosition(int X, int Y);
  void SelectByRealIndex(int ARealIndex);
  int SelectedRealIndex() const;
  TThumbIntArr SelectedRealIndices() const;
  QString SelectedFileName() const;
  QString FileNameByIndex(int AIndex) const;
  int RealIndexByIndex(int AIndex) const;
  int ItemAtPos(int X, int Y) const;
  void ClearMulti();

  int CellWidth() const { return FThumbWidth + FMargin; }
  int CellHeight() const { return FThumbHeight + FMargin + FCaptionHeight; }
  int Margin() const { return FMargin; }
  int Columns() const { return FColumns; }
  int ContentHeight() const { return FContentHeight; }
  int ScrollOffset() const;
  TVYXScrollBar& ScrollBar() const { return *FScrollBar; }
  const std::vector<TThumbGroupBreak>& GroupBreaks() const { return FGroupBreaks; }
  int ItemCount() const { return int(FItems.size()); }
  // A copy of the item, taken under the lock.
  TVYXThumbItem Item(int AIndex) const;
  // Loaders started by the last StartLoaders (0 when it started none).
  int StartedLoaders() const { return FStartedLoaders; }
  int ActiveLoaders() const { return FActiveLoaders.load(); }

  void StartLoaders();
  void StopLoaders();
  // While held, a new list waits with its loaders until the hold is released
  // (so that more urgent decodes have the cores first).
  void HoldLoaders(bool AHold);
  bool LoadersHeld() const { return FLoadersHeld; }

  std::function<void(QWidget& Sender, const QString& AFileName)> OnSelect;
  std::function<int(const QString& AFileName)> OnItemUsage;
  std::function<int(const QString& AFileName)> OnItemScore;
  // Around the drag of the selection: before it starts, and when it ended
  // (dropped anywhere or cancelled).
  std::function<void(TVYXPhotoThumbs& Sender)> OnStartDrag, OnEndDrag;

 protected:
  // Starts the drag of the current selection; called once the pointer has
  // moved far enough from a left press on an item.
  virtual void StartDrag();

  void resizeEvent(QResizeEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  friend class TVYXThumbLoader;

  // Loader side: the next pending item (now loading) or -1; its file.
  int GetNextJob(QString& AFileName);
  // Main side: the result of a loader of generation AGeneration.
  void StoreResult(quint64 AGeneration, int AIndex, const QImage& AImage);
  void DecodeOnMainThread(quint64 AGeneration, int AIndex, const QString& AFileName);

  void SetBoxSide(std::atomic<int>& ASide, int AValue);
  void ApplyList(const QString& ASignature, const std::function<void()>& ABuild);
  void QueryUsage();
  void RecalcLayout();
  void PaintItem(QPainter& p, const TVYXThumbItem& AItem, int AIndex, int AOffset);
  void PaintScoreChip(QPainter& p, const QRect& ABox, int AScore);
  void PaintHeader(QPainter& p, const TThumbGroupBreak& ABreak, int AOffset);
  bool IsSelected(const TVYXThumbItem& AItem, int AIndex) const;

  std::vector<TVYXThumbItem> FItems;
  mutable QMutex FLock;
  std::vector<std::unique_ptr<TVYXThumbLoader>> FLoaders;
  std::atomic<int> FActiveLoaders{0};
  std::atomic<quint64> FGeneration{0};
  std::atomic<int> FThumbWidth{128};
  std::atomic<int> FThumbHeight{128};
  int FMargin = 8;
  int FCaptionHeight = 22;
  int FHeaderHeight = 32;
  int FThreadCount = 2;
  int FStartedLoaders = 0;
  bool FLoadersHeld = false;
  bool FStartWhenReleased = false;
  int FItemIndex = -1;
  TVYXScrollBar* FScrollBar = nullptr;
  bool FSyncing = false;
  int FColumns = 1;
  int FContentHeight = 0;
  QString FCurrentKey;
  bool FMayDrag = false;
  QPoint FDragStartPt;
  int FDragItemIndex = -1;
  TThumbIntArr FMultiReal;
  int FPendingCollapse = -1;
  bool FDragStarted = false;
  std::vector<TThumbGroupBreak> FGroupBreaks;
  TVYXWheelSteps FWheel;
};
