#pragma once
// The pages strip along the bottom of the workspace: on the left the status
// line, the "+" and "-" buttons and the legend of the status badges; on the
// right a box that scrolls sideways with the cover card and one card per
// spread (a 120 x 58 preview, the numbers of its two pages, a ready or review
// badge). A click on a card selects its spread, a right click opens the status
// menu, dragging a card moves its spread to where the insertion marker shows
// (the gap under the pointer, or the side of the card it is over), and in guided mode
// a frame dragged from the canvas onto another spread's card moves its photo
// there. The previews are painted by the owner (OnPreviewPaint) into a picture
// the strip keeps until the owner says the spread changed
// (InvalidatePagePreview, Refresh); the strip blits it and adds the badge.
// A preview is never painted within the paint that shows its card: the card
// asks for it and shows its plain page colour (or, after InvalidatePagePreview,
// its previous picture) until a later turn of the event loop builds it, one
// preview per turn, the cards in view first. The cover card's picture may be
// left to be built the same way (TPagesStripModel::CoverThumbnailDue).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/Colors.h"
#include "platform/ScreenCursors.h"
#include "ui/UVYXControlsBase.h"

class QLabel;
class QMimeData;
class QPainter;
class QScrollArea;
class QTimer;
class TVYXButton;
class TVYXContextMenu;
class TVYXPaintBox;
class TVYXScrollBar;
struct TSlotDragOrigin;

// The MIME type of a card drag; its payload is the dragged spread's index.
inline const char* const PageDragMimeType = "application/x-kelvora-page-index";

// The status line's own place at the top left of the strip, and its heading.
inline const QRect PagesStatusHome(12, 8, 55, 20);
inline const QString PagesStatusHeading = QStringLiteral("PÁGINAS");
// The left of the cards' box; the cards' box and the "+" and "-" buttons
// keep their places whatever the status line shows.
constexpr int PagesBoxHome = 145;
// How long a message shown over the cards stays before the heading comes
// back (the message then in the heading's tooltip).
constexpr int PagesStatusOverCardsMs = 8000;

// What the strip shows.
struct TPagesStripModel {
  bool CoverEnabled = false;
  QImage CoverThumbnail;    // the cover card's picture; empty: a dark box with "CAPA"
  // The cover card's picture is built by OnBuildCoverThumbnail once the card
  // has been shown (CoverThumbnail is empty meanwhile).
  bool CoverThumbnailDue = false;
  std::vector<int> Status;  // per spread: 0 none, 1 ready, 2 in review
};

// One card: a white panel with an inner bevel while it is marked and an outer
// bevel while a card is dragged over it.
class TPageCard : public QWidget {
  Q_OBJECT
 public:
  TPageCard(QWidget* AParent, int ATag);
  int Tag() const { return FTag; }
  TColor Color() const { return FColor; }
  bool InnerBevel() const { return FInnerBevel; }
  bool OuterBevel() const { return FOuterBevel; }
  void SetLook(TColor AColor, bool AInnerBevel);
  void SetOuterBevel(bool AOn);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  int FTag;
  TColor FColor = 0xFFFFFF;
  bool FInnerBevel = false, FOuterBevel = false;
};

class TPagesStrip : public QWidget {
  Q_OBJECT
 public:
  explicit TPagesStrip(QWidget* AParent);

  // The status line: a command's result or the heading. The line is laid
  // out again at once.
  QString StatusText() const { return FStatusMessage; }
  void SetStatusText(const QString& AText);
  // Puts the heading back (a cancel that has no message of its own).
  void ClearStatusText() { SetStatusText(PagesStatusHeading); }
  // Places the line (PlaceStatusLine): in its own corner when the text fits
  // there; else right of the last card, whole or in its short form; else its
  // short form over the right end of the cards until PagesStatusOverCardsMs
  // have passed, then the heading. A text shown other than whole is whole in
  // the tooltip. Follows every change of text, of size and of the cards.
  void LayoutStatusLine();

  // Shows the model: a card per spread (cards beyond the new count are freed
  // once the current event has been handled, the missing ones made), every
  // preview painted again; keeps the scroll position.
  void Refresh(const TPagesStripModel& AModel);
  // Frees every card (after the current event), as when the project closes.
  void Clear();
  // Marks the cover card while the cover is shown, else the card of ACurrent.
  void HighlightCurrentPage(int ACurrent, bool AViewingCover);
  // A spread's status changed: its badge is repainted.
  void SetStatus(int AIndex, int AStatus);
  // A new picture for the cover card, repainted at once.
  void SetCoverThumbnail(const QImage& AImage);
  // A spread changed: its preview box (-1: the cover's), or all with
  // AIndex < -1, is painted again by the owner.
  void InvalidatePagePreview(int AIndex);
  // Builds now every preview that is missing or out of date, and the cover
  // card's picture when it is due (for whoever needs the cards final at once).
  void BuildPendingPreviews();
  // Whether a card's preview (-1: the cover card's picture) is yet to be built.
  bool PreviewPending(int AIndex) const;
  // While held (the project is being replaced, or opened with the window
  // pumping its events), no preview is asked for or built and the cards keep
  // what they show; the last release has them ask again. Holds nest.
  void HoldPreviews();
  void ReleasePreviews();
  // Holds the previews for its lifetime.
  class THold {
   public:
    explicit THold(TPagesStrip& AStrip) : FStrip(AStrip) { FStrip.HoldPreviews(); }
    ~THold() { FStrip.ReleasePreviews(); }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

   private:
    TPagesStrip& FStrip;
  };
  // Scrolls so that the card of AIndex is near the middle.
  void CenterOnCard(int AIndex);
  void SyncScrollBar();
  // Places the box right of the left column over the strip's height (the
  // resize does it too; a hidden strip gets its resize only when shown).
  void LayoutParts();

  // The card of a spread, -1 the cover card; null when there is none.
  TPageCard* Card(int AIndex) const;
  int CardCount() const;
  // The spread a control of the strip belongs to, or -1 (the cover card too).
  int PageIndexFromControl(const QObject* AControl) const;
  // The spread the status menu was opened on, or -1.
  int PopupSpreadIndex() const;
  // The card under a guided frame drag, -1 none.
  int DropIndex() const { return FPageDropIndex; }
  // Where a card drag would land: the gap before card g (the count of spreads
  // for the end), -1 while the drop would change nothing.
  int InsertGap() const { return FInsertGap; }
  // The bar shown in that gap.
  const QWidget* InsertMarker() const { return FInsertMarker; }

  // Runs a card drag from ASource with the payload (the default runs QDrag
  // and ends the drag when it returns); tests replace it.
  using TDragStarter = std::function<void(QWidget& ASource, QMimeData* AData)>;
  void SetDragStarter(TDragStarter AStarter) { FDragStarter = std::move(AStarter); }
  // The end of a card drag, dropped or not.
  void PageDragEnd();

  std::function<void(TPagesStrip&, int ASpread)> OnSelectSpread;
  std::function<void(TPagesStrip&, int ASpread, int AStatus)> OnSetStatus;
  // Spread S moved to index T by a card drag; called after the drag has ended.
  std::function<void(TPagesStrip&, int S, int T)> OnReorder;
  // Whether a guided frame drag from this origin may land on a card now;
  // unassigned, none may. The card of the origin's own spread never takes it.
  std::function<bool(const TSlotDragOrigin& AOrigin)> AcceptsGuidedDrop;
  // A guided frame drag dropped on the card of ATarget; called once the drop
  // event has been handled.
  std::function<void(TPagesStrip&, const TSlotDragOrigin& AOrigin, int ATarget)> OnGuidedDrop;
  // A press on the cover card; the second press of a double click comes as
  // OnCoverDoubleClick instead.
  std::function<void(TPagesStrip&)> OnCoverClick;
  std::function<void(TPagesStrip&)> OnCoverDoubleClick;
  // The pointer entered or left the cover card (the sender); while
  // OnCoverHintEnter is assigned the owner shows the card's hint (its tool
  // tip text) itself.
  std::function<void(QWidget& ASender)> OnCoverHintEnter;
  std::function<void(QWidget& ASender)> OnCoverHintLeave;
  std::function<void(TPagesStrip&)> OnAddPage;
  std::function<void(TPagesStrip&)> OnRemovePage;
  // Paints the preview of a spread into R (the cached thumbnail or a live one).
  std::function<void(int ASpread, QPainter& ACanvas, const QRect& R)> OnPreviewPaint;
  // Builds the cover card's picture when the model left it due.
  std::function<QImage()> OnBuildCoverThumbnail;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  TPageCard* MakeCard(int ATag, const QString& ACaption);
  void PreviewPaint(TVYXPaintBox& ASender, QPainter& ACanvas);
  TVYXPaintBox* PreviewBox(int AIndex) const;
  // A paint found the card's preview missing or out of date: it is built
  // on a later turn of the event loop.
  void AskForPreview(int AIndex);
  // Builds the preview asked for first (a card in view before the others)
  // and asks the event loop for the next turn while any is left.
  void BuildNextPreview();
  // Builds the preview of a card (-1 the cover's picture) if it is pending,
  // and has the card painted again.
  void BuildPreview(int AIndex);
  void PageMouseDown(QWidget& ASender, const QMouseEvent& AEvent);
  void PageMouseMove(QWidget& ASender, const QMouseEvent& AEvent);
  void PageMouseUp(QWidget& ASender, const QMouseEvent& AEvent);
  bool PageDragOver(QWidget& ASender, const QPoint& APos, const QMimeData* AData);
  void PageDragDrop(QWidget& ASender, const QPoint& APos, const QMimeData* AData);
  // The gap a card drag from ASource at APos of ASender lands in, -1 where
  // it would change nothing (over the cover card or beside its own card).
  int InsertGapAt(int ASource, const QWidget& ASender, const QPoint& APos) const;
  void ShowInsertMarker(int AGap);
  bool GuidedDropAccepted(const TSlotDragOrigin& AOrigin, int ATarget) const;
  // Raises the card of ATarget (none for -1) as the one under the drag.
  void ShowDropTarget(int ATarget);
  void CompletePendingReorder();
  void PageReadyPopupPopup();
  void SetCardCursor(QWidget& ACard, TCursor ACursor);
  int StatusOf(int AIndex) const;
  // True for the cover card and its parts.
  bool IsCoverPart(const QObject* AControl) const;

  TPagesStripModel FModel;
  std::map<int, QImage> FPreviews;  // the spreads' preview pictures, by spread
  std::set<int> FStalePreviews;     // those shown until they are built again
  std::vector<int> FAskedPreviews;  // cards whose preview a paint asked for, in order
  QTimer* FPreviewTurn = nullptr;   // the next turn that builds one of them
  int FPreviewHolds = 0;
  std::vector<TPageCard*> FCards;   // the cards shown, by spread + 1 (the cover's first)
  QScrollArea* FPages = nullptr;
  TVYXScrollBar* FPagesHScroll = nullptr;
  QLabel* FStatus = nullptr;
  QString FStatusMessage;          // the last text given, heading or message
  bool FStatusHeadingBack = false;  // the message over the cards has had its time
  QTimer* FStatusTimer = nullptr;
  TVYXButton* FAddPageBtn = nullptr;
  TVYXButton* FRemovePageBtn = nullptr;
  TVYXContextMenu* FPageReadyPopup = nullptr;
  TVYXWheelSteps FPagesWheel;
  TDragStarter FDragStarter;
  bool FPageMayDrag = false;
  bool FPageClickArmed = false;
  bool FDragRunning = false;
  QPoint FPageDragStart;
  int FPageDragIndex = -1, FPageDropIndex = -1;
  int FPendingPageSource = -1, FPendingPageTarget = -1;
  int FInsertGap = -1;
  QWidget* FInsertMarker = nullptr;
};
