/*
 * Shows the page strip: a cover card with tag -1, one card for each spread with the spread index
 * as its tag, add and remove buttons, a legend and a status line. All of them sit inside a
 * horizontal scroll box. Refresh keeps the cards whose tag is still in range, frees the others
 * later and makes the missing ones; FCards holds each card at tag + 1, so the cover is at 0. The
 * strip filters the events of every card part and of the box viewport. A left press and a 5-pixel
 * move start a card drag, whose drop sets a pending reorder. A frame dragged in with a guided
 * payload drops onto a card, and a right press opens the status menu. Changes go out only through
 * the On... events. The reorder and the guided drop run from a zero-delay timer, so the cards are
 * not rebuilt while an event on them is still being handled.
 */
#include "panels/UPagesStrip.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "canvas/UCanvasGestures.h"
#include "canvas/UStatusLine.h"
#include "panels/UPagesStripColors.h"
#include "panels/UStripWheel.h"
#include "platform/MenuItems.h"
#include "ui/UHandCursors.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXWindowLook.h"

namespace {

constexpr TColor StripColor = 0x282525;
constexpr TColor StripText = 0xE9E7E7;
constexpr TColor MarkedCardColor = 0xFF8800;
constexpr int DragThresholdPx = 5;
// Cards are 128 wide, one every 138 pixels, which leaves 10-pixel gaps. With CardLeft, spread 0
// starts at 148 and spread 2 at 424, while the cover sits at 10.
constexpr int CardWidth = 128, CardPitch = 138, CardTop = 10, CardHeight = 82;
constexpr int InsertMarkerWidth = 4;

// Left of spread card i in the box.
int CardLeft(int AIndex) { return 148 + CardPitch * AIndex; }

// A 1-pixel raised bevel just inside R.
void DrawRaisedBevel(QPainter& p, const QRect& R) {
  // The top and left edges of R are light and the bottom and right edges are grey, all on R's own
  // edge pixels.
  p.setPen(Qt::white);
  p.drawLine(R.left(), R.top(), R.right(), R.top());
  p.drawLine(R.left(), R.top(), R.left(), R.bottom());
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
  p.drawLine(R.right(), R.top(), R.right(), R.bottom());
}

}  // namespace

// The Tag property lets PageIndexFromControl read the spread index by walking up the parents. The
// paint event fills the whole rect.
TPageCard::TPageCard(QWidget* AParent, int ATag) : QWidget(AParent), FTag(ATag) {
  setProperty("Tag", ATag);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Repaints only when the colour or the inner bevel actually changes.
void TPageCard::SetLook(TColor AColor, bool AInnerBevel) {
  if (FColor == AColor && FInnerBevel == AInnerBevel) return;
  FColor = AColor;
  FInnerBevel = AInnerBevel;
  update();
}

void TPageCard::SetOuterBevel(bool AOn) {
  if (FOuterBevel == AOn) return;
  FOuterBevel = AOn;
  update();
}

void TPageCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(FColor));
  if (FOuterBevel) DrawRaisedBevel(p, rect());
  // The outer bevel uses the edge pixels and the inner bevel sits one pixel in, so both can show
  // at once.
  if (FInnerBevel) DrawRaisedBevel(p, rect().adjusted(1, 1, -1, -1));
}

TPagesStrip::TPagesStrip(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FPagesStrip"));
  // A single shot with zero interval runs BuildNextPreview on a later turn of the event loop, once
  // per start.
  FPreviewTurn = new QTimer(this);
  FPreviewTurn->setSingleShot(true);
  FPreviewTurn->setInterval(0);
  connect(FPreviewTurn, &QTimer::timeout, this, [this] { BuildNextPreview(); });
  FPages = MakeScrollBox(this, StripColor, QStringLiteral("FPages"));
  FPagesHScroll = MakeHScrollBar(this, FPages);
  // The viewport is filtered as well, so the wheel and drags over the gaps between cards reach the
  // strip.
  FPages->viewport()->installEventFilter(this);
  // Drags over the gaps between the cards come to the box itself.
  FPages->viewport()->setAcceptDrops(true);
  FInsertMarker = MakePanel(FPages->viewport(), MarkedCardColor, QStringLiteral("FInsertMarker"));
  // The marker lets mouse events through, so it never takes a press or a drop meant for what lies
  // under it.
  FInsertMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
  FInsertMarker->hide();
  FStatus = VYXMakeLabel(this, PagesStatusHeading, StripText, PagesStatusHome,
                         {false, false, Qt::AlignLeft | Qt::AlignVCenter, true});
  FStatus->setObjectName(QStringLiteral("FStatus"));
  FStatusMessage = PagesStatusHeading;
  VYXSetBackground(*FStatus, StripColor);
  // The background colour is set, but filling stays off until LayoutStatusLine places the line
  // over the cards.
  FStatus->setAutoFillBackground(false);
  FStatusTimer = new QTimer(this);
  FStatusTimer->setSingleShot(true);
  FStatusTimer->setInterval(PagesStatusOverCardsMs);
  // Fires once, PagesStatusOverCardsMs after it starts, and brings back the heading in place of a
  // message that covers the cards.
  connect(FStatusTimer, &QTimer::timeout, this, [this] {
    FStatusHeadingBack = true;
    LayoutStatusLine();
  });
  FAddPageBtn = AddButton(this, QStringLiteral("+"), 70, 4, 28, 25);
  FAddPageBtn->setObjectName(QStringLiteral("FAddPageBtn"));
  FAddPageBtn->OnClick = [this](QWidget&) {
    if (OnAddPage) OnAddPage(*this);
  };
  FRemovePageBtn = AddButton(this, QStringLiteral("-"), 102, 4, 28, 25);
  FRemovePageBtn->setObjectName(QStringLiteral("FRemovePageBtn"));
  FRemovePageBtn->OnClick = [this](QWidget&) {
    if (OnRemovePage) OnRemovePage(*this);
  };
  QLabel* ready = VYXMakeLabel(this, QStringLiteral("✓"), ReadyGreen, QRect(12, 36, 12, 15));
  SetFontSize(ready, 8, true);
  SetFontSize(VYXMakeLabel(this, QStringLiteral("Pronta: P"), StripText, QRect(27, 38, 110, 14)), 7);
  QLabel* review = VYXMakeLabel(this, QStringLiteral("!"), ReviewAmber, QRect(14, 52, 10, 15));
  SetFontSize(review, 9, true);
  SetFontSize(VYXMakeLabel(this, QStringLiteral("Revisão: R   ·   Desmarcar: U"), StripText, QRect(27, 54, 180, 14)),
              7);

  FPageReadyPopup = new TVYXContextMenu(this);
  FPageReadyPopup->setObjectName(QStringLiteral("FPageReadyPopup"));
  // The menu order sets the statuses 1, 2 and 0, and PageReadyPopupPopup enables items 0, 1 and 2
  // by that same order. Each action reads its spread from the popup component only when it runs.
  const struct {
    const char* Caption;
    int Status;
  } items[] = {{"Marcar como pronta", 1}, {"Marcar como em revisão", 2}, {"Desmarcar", 0}};
  for (const auto& item : items) {
    const int status = item.Status;
    FPageReadyPopup->Items().Add(QString::fromUtf8(item.Caption), [this, status](TMenuItem&) {
      const int index = PopupSpreadIndex();
      if (index >= 0 && OnSetStatus) OnSetStatus(*this, index, status);
    });
  }
  FPageReadyPopup->OnPopup = [this](TVYXContextMenu&) { PageReadyPopupPopup(); };

  // The drag belongs to the strip, not to the card: the card may be freed
  // by a rebuild while the drag's own loop still runs.
  FDragStarter = [this](QWidget&, QMimeData* data) {
    // exec runs the drag's own loop until the drop. While it runs, FDragRunning makes PageDragDrop
    // leave the reorder to PageDragEnd, which is called after exec returns.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    FDragRunning = true;
    drag->exec(Qt::MoveAction);
    FDragRunning = false;
    drag->deleteLater();
    PageDragEnd();
  };
}

void TPagesStrip::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  LayoutParts();
  LayoutStatusLine();
}

void TPagesStrip::LayoutParts() {
  // The box starts at PagesBoxHome and fills the rest of the width, never less than 0. Its content
  // width is set again for the new size.
  FPages->setGeometry(PagesBoxHome, 0, std::max(0, width() - PagesBoxHome), height());
  SetScrollContentWidth(FPages, FPages->widget()->width());
}

void TPagesStrip::SetStatusText(const QString& AText) {
  FStatusMessage = AText;
  FStatusHeadingBack = false;
  FStatusTimer->stop();  // a new message has its own time
  LayoutStatusLine();
}

void TPagesStrip::LayoutStatusLine() {
  // The heading, or a message whose time over the cards is up, goes to the home place unmeasured;
  // any other message is placed by PlaceStatusLine.
  TStatusLinePlace place{slsHome, PagesStatusHome, PagesStatusHeading};
  if (FStatusMessage != PagesStatusHeading && !FStatusHeadingBack) {
    // The right of the last card with the box at its place, unscrolled: a
    // strip whose cards fill it has no room beside them.
    const int last = int(FCards.size()) - 2;  // the last card's tag (the cover's is -1)
    // last is the tag of the last card. With the cover and 3 spreads, last is 2, so the cards end
    // at PagesBoxHome + 424 + 128. With only the cover they end at PagesBoxHome + 138, and with no
    // cards at PagesBoxHome.
    const int cardsRight = PagesBoxHome + (FCards.empty() ? 0 : (last < 0 ? 10 : CardLeft(last)) + CardWidth);
    // Widths in fractions of a pixel rounded up, as the elision measures.
    const QFontMetricsF metrics(FStatus->font());
    place = PlaceStatusLine(FStatusMessage, {PagesStatusHome, width(), PagesBoxHome, cardsRight},
                            [&](const QString& text) { return int(std::ceil(metrics.horizontalAdvance(text))); });
  }
  // The text is cut to the width of the place less its padding. The full message becomes the
  // tooltip only when it was cut.
  const QString shown = FStatus->fontMetrics().elidedText(place.Shown, Qt::ElideRight,
                                                         place.Bounds.marginsRemoved(place.Padding).width());
  FStatus->setText(shown);
  FStatus->setContentsMargins(place.Padding);
  // Over the cards the line hides what lies under it.
  FStatus->setAutoFillBackground(place.Spot == slsOverCards);
  FStatus->setToolTip(shown == FStatusMessage ? QString() : FStatusMessage);
  // The geometry is written only when it changes; the line is raised above the box on every
  // layout.
  if (FStatus->geometry() != place.Bounds) FStatus->setGeometry(place.Bounds);
  FStatus->raise();
  // A message over the cards gives them back after a while; elsewhere it stays.
  if (place.Spot != slsOverCards)
    FStatusTimer->stop();
  else if (!FStatusTimer->isActive())
    FStatusTimer->start();
}

void TPagesStrip::SyncScrollBar() { SyncHScrollBar(FPages, FPagesHScroll); }

void TPagesStrip::Refresh(const TPagesStripModel& AModel) {
  FModel = AModel;
  // The scroll position is kept across the content width reset below. The card drag state and the
  // marker are cleared, because the cards they refer to may change.
  QScrollBar* bar = FPages->horizontalScrollBar();
  const int position = bar->value();
  FPageMayDrag = false;
  FPageDragIndex = FPageDropIndex = -1;
  ShowInsertMarker(-1);
  // Cards of the spreads still there are kept (a card's caption follows its
  // index), those beyond the new count go and the missing ones are made.
  const int count = int(AModel.Status.size());
  // kept has one slot per spread plus the cover's slot, indexed by tag + 1: with 3 spreads, slots
  // 1 to 3 hold spreads 0 to 2. Cards whose tag is 3 or more are freed.
  std::vector<TPageCard*> kept(size_t(count) + 1, nullptr);
  QList<QWidget*> gone;
  for (TPageCard* card : FCards) {
    if (card->Tag() >= count)
      gone << card;
    else
      kept[size_t(card->Tag() + 1)] = card;
  }
  // The card being clicked may be among them: freed after this event.
  FreeWidgetsLater(gone);
  const QString cover = AModel.CoverEnabled ? QStringLiteral("CAPA") : QStringLiteral("CAPA (novo)");
  // A kept cover card gets only its caption changed, because the cover's caption depends on
  // CoverEnabled.
  if (kept[0])
    kept[0]->findChild<QLabel*>()->setText(cover);
  else
    kept[0] = MakeCard(-1, cover);
  // Spread i is captioned with pages 2i + 1 and 2i + 2: spread 0 shows "1 | 2" and spread 1 shows
  // "3 | 4".
  for (int i = 0; i < count; ++i)
    if (!kept[size_t(i) + 1]) kept[size_t(i) + 1] = MakeCard(i, QStringLiteral("%1 | %2").arg(2 * i + 1).arg(2 * i + 2));
  FCards = std::move(kept);
  // The pictures of the spreads before are not shown again: their cards
  // show their plain page until their new ones are built.
  FPreviews.clear();
  FStalePreviews.clear();
  FAskedPreviews.clear();
  InvalidatePagePreview(-2);
  // The content ends where a next card would start, 10 pixels past the last card: with 3 spreads
  // that is 562, after a last card ending at 552.
  SetScrollContentWidth(FPages, CardLeft(count));
  // Only a position above 0 is restored; the bar then clamps it to the new content width.
  if (position > 0) bar->setValue(position);
  SyncScrollBar();
  LayoutStatusLine();
}

// Stops any pending preview turn and clears the drag state before the cards go. With no cards, the
// status line measures the cards' right as PagesBoxHome.
void TPagesStrip::Clear() {
  FAskedPreviews.clear();
  FPreviewTurn->stop();
  FPageMayDrag = false;
  FPageDragIndex = FPageDropIndex = -1;
  ShowInsertMarker(-1);
  FreeWidgetsLater(QList<QWidget*>(FCards.begin(), FCards.end()));
  FCards.clear();
  LayoutStatusLine();
}

TPageCard* TPagesStrip::MakeCard(int ATag, const QString& ACaption) {
  auto* card = new TPageCard(FPages->widget(), ATag);
  // The cover sits at 10 and spreads at CardLeft. The preview fills the top of the card, 120 by
  // 58, with the caption below it.
  card->setGeometry(ATag < 0 ? 10 : CardLeft(ATag), CardTop, CardWidth, CardHeight);
  auto* preview = new TVYXPaintBox(card);
  preview->setProperty("Tag", ATag);
  preview->setGeometry(4, 4, 120, 58);
  preview->OnPaint = [this](TVYXPaintBox& sender, QPainter& canvas) { PreviewPaint(sender, canvas); };
  QLabel* caption = VYXMakeLabel(card, ACaption, 0x000000, QRect(2, 64, 124, 16), {false, false, Qt::AlignCenter});
  caption->setProperty("Tag", ATag);
  SetFontSize(caption, 7);
  // The card, its preview and its caption are all filtered and all carry the tag, so a press on
  // any part finds the spread. Only spread cards accept drops.
  for (QWidget* part : {static_cast<QWidget*>(card), static_cast<QWidget*>(preview), static_cast<QWidget*>(caption)}) {
    part->installEventFilter(this);
    if (ATag >= 0) part->setAcceptDrops(true);
  }
  // The cover card gets a hint and a pointing hand; spread cards get the open hand.
  if (ATag < 0) {
    card->setToolTip(QStringLiteral("Duplo clique para editar a capa"));
    SetCardCursor(*card, crHandPoint);
  } else {
    SetCardCursor(*card, HandOpenCursor);
  }
  card->show();
  return card;
}

void TPagesStrip::SetCardCursor(QWidget& ACard, TCursor ACursor) {
  const QCursor cursor = ScreenCursor(ACursor);
  ACard.setCursor(cursor);
  // The cursor is set on every child too, which also replaces a grab cursor that a press set on a
  // single part.
  for (QWidget* child : ACard.findChildren<QWidget*>()) child->setCursor(cursor);
}

TPageCard* TPagesStrip::Card(int AIndex) const {
  // Card(-1) is the cover. An index below -1 or past the last card gives null.
  return AIndex >= -1 && size_t(AIndex + 1) < FCards.size() ? FCards[size_t(AIndex + 1)] : nullptr;
}

int TPagesStrip::CardCount() const { return int(FCards.size()); }

int TPagesStrip::PageIndexFromControl(const QObject* AControl) const {
  // Walks up from the control, but stops at the box content or the strip. The first Tag that reads
  // as an integer and is a valid spread index wins, so cover parts, whose tag is -1, give -1.
  for (const QObject* c = AControl; c && c != FPages->widget() && c != this; c = c->parent()) {
    bool ok = false;
    const int tag = c->property("Tag").toInt(&ok);
    if (ok && tag >= 0 && tag < int(FModel.Status.size())) return tag;
  }
  return -1;
}

// The nearest card above the control decides: the control is a cover part only inside the card
// tagged below 0.
bool TPagesStrip::IsCoverPart(const QObject* AControl) const {
  for (const QObject* c = AControl; c && c != FPages->widget() && c != this; c = c->parent())
    if (const auto* card = qobject_cast<const TPageCard*>(c)) return card->Tag() < 0;
  return false;
}

int TPagesStrip::PopupSpreadIndex() const { return PageIndexFromControl(FPageReadyPopup->PopupComponent()); }

int TPagesStrip::StatusOf(int AIndex) const {
  // A spread out of range counts as status 0.
  return AIndex >= 0 && AIndex < int(FModel.Status.size()) ? FModel.Status[size_t(AIndex)] : 0;
}

void TPagesStrip::HighlightCurrentPage(int ACurrent, bool AViewingCover) {
  for (TPageCard* card : FCards) {
    // While the cover is viewed, only the cover card is marked; otherwise only the card of
    // ACurrent is. Marked cards also get the inner bevel.
    const bool marked = AViewingCover ? card->Tag() == -1 : card->Tag() == ACurrent;
    card->SetLook(marked ? MarkedCardColor : 0xFFFFFF, marked);
  }
}

void TPagesStrip::SetStatus(int AIndex, int AStatus) {
  // An index out of range is ignored. Otherwise the new status is stored and that card's preview
  // is invalidated.
  if (AIndex < 0 || AIndex >= int(FModel.Status.size())) return;
  FModel.Status[size_t(AIndex)] = AStatus;
  InvalidatePagePreview(AIndex);
}

void TPagesStrip::SetCoverThumbnail(const QImage& AImage) {
  // The thumbnail is stored and marked as no longer due, and the cover's preview (-1) is
  // invalidated.
  FModel.CoverThumbnail = AImage;
  FModel.CoverThumbnailDue = false;
  InvalidatePagePreview(-1);
}

void TPagesStrip::CenterOnCard(int AIndex) {
  QScrollBar* bar = FPages->horizontalScrollBar();
  // Puts the card's left edge at the middle of the viewport, never scrolling below 0: card 2,
  // whose left is 424, in a 300-wide viewport gives 274.
  bar->setValue(std::max(0, CardLeft(AIndex) - FPages->viewport()->width() / 2));
  SyncScrollBar();
}

bool TPagesStrip::eventFilter(QObject* AWatched, QEvent* AEvent) {
  auto* part = qobject_cast<QWidget*>(AWatched);
  if (!part) return false;
  switch (AEvent->type()) {
    case QEvent::Wheel: {
      // The wheel over any filtered part scrolls the box and is consumed only when
      // StripWheelScroll handled it.
      bool handled = StripWheelScroll(FPages, FPagesWheel, *static_cast<QWheelEvent*>(AEvent));
      return handled;
    }
    case QEvent::MouseButtonPress:
      // Presses, moves and releases on the viewport itself, that is in the gaps between cards,
      // pass through unhandled.
      if (part == FPages->viewport()) return false;
      PageMouseDown(*part, *static_cast<QMouseEvent*>(AEvent));
      return true;
    case QEvent::MouseButtonDblClick: {
      // Only the cover card answers a double click.
      const auto* e = static_cast<QMouseEvent*>(AEvent);
      if (part == FPages->viewport() || e->button() != Qt::LeftButton || !IsCoverPart(part)) return false;
      if (OnCoverDoubleClick) OnCoverDoubleClick(*this);
      return true;
    }
    case QEvent::Enter:
    case QEvent::Leave: {
      // Only the cover card reports entering and leaving. The event still goes on to the card.
      auto* card = qobject_cast<TPageCard*>(part);
      if (!card || card->Tag() >= 0) return false;
      const auto& handler = AEvent->type() == QEvent::Enter ? OnCoverHintEnter : OnCoverHintLeave;
      if (handler) handler(*card);
      return false;
    }
    case QEvent::ToolTip:
      // The owner shows the cover card's hint in its own bubble.
      return OnCoverHintEnter && IsCoverPart(part);
    case QEvent::MouseMove:
      if (part == FPages->viewport()) return false;
      PageMouseMove(*part, *static_cast<QMouseEvent*>(AEvent));
      return true;
    case QEvent::MouseButtonRelease:
      if (part == FPages->viewport()) return false;
      PageMouseUp(*part, *static_cast<QMouseEvent*>(AEvent));
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Entering and moving are accepted only where PageDragOver allows a drop. Both events are
      // consumed either way.
      auto* e = static_cast<QDragMoveEvent*>(AEvent);
      if (PageDragOver(*part, e->position().toPoint(), e->mimeData()))
        e->acceptProposedAction();
      else
        e->ignore();
      return true;
    }
    case QEvent::DragLeave:
      // Leaving clears both the card outline and the insert marker.
      ShowDropTarget(-1);
      ShowInsertMarker(-1);
      return true;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(AEvent);
      PageDragDrop(*part, e->position().toPoint(), e->mimeData());
      e->acceptProposedAction();
      return true;
    }
    default: return false;
  }
}

void TPagesStrip::PageMouseDown(QWidget& ASender, const QMouseEvent& AEvent) {
  // A right press cancels any armed drag or click and records the pressed part, so the menu's
  // actions can find its spread.
  if (AEvent.button() == Qt::RightButton) {
    FPageMayDrag = false;
    FPageDragIndex = -1;
    FPageClickArmed = false;
    FPageReadyPopup->SetPopupComponent(&ASender);
    const QPoint at = AEvent.globalPosition().toPoint();
    FPageReadyPopup->PopUp(at.x(), at.y());
    return;
  }
  const int index = PageIndexFromControl(&ASender);
  // A left press on the cover, whose index is -1, only reports the cover click.
  if (AEvent.button() == Qt::LeftButton && index < 0) {
    // The cover card: its own press handler.
    if (OnCoverClick) OnCoverClick(*this);
    return;
  }
  // Only the left button arms a drag and a click; any other button clears both.
  FPageMayDrag = AEvent.button() == Qt::LeftButton;
  FPageClickArmed = FPageMayDrag;
  FPageDragStart = AEvent.position().toPoint();
  FPageDragIndex = index;
  // The grab cursor goes on the exact part that was pressed, and PageMouseUp or PageDragEnd gives
  // the open hand back.
  if (FPageMayDrag && index >= 0) ASender.setCursor(ScreenCursor(HandGrabCursor));
}

void TPagesStrip::PageMouseMove(QWidget& ASender, const QMouseEvent& AEvent) {
  if (!FPageMayDrag || !(AEvent.buttons() & Qt::LeftButton)) return;
  const QPoint d = AEvent.position().toPoint() - FPageDragStart;
  // A move starts the drag once it reaches 5 pixels on either axis: (3, 4) does nothing, but (0,
  // 5) starts it. Once past the threshold, the click is dropped even when no drag can start.
  if (std::abs(d.x()) < DragThresholdPx && std::abs(d.y()) < DragThresholdPx) return;
  FPageMayDrag = false;
  FPageClickArmed = false;
  FPageDropIndex = -1;
  if (FPageDragIndex < 0) return;
  auto* data = new QMimeData;
  // The payload is the spread index written as decimal text under PageDragMimeType.
  data->setData(QString::fromLatin1(PageDragMimeType), QByteArray::number(FPageDragIndex));
  FDragStarter(ASender, data);
}

void TPagesStrip::PageMouseUp(QWidget& ASender, const QMouseEvent& AEvent) {
  FPageMayDrag = false;
  const int index = PageIndexFromControl(&ASender);
  if (index >= 0) ASender.setCursor(ScreenCursor(HandOpenCursor));
  // A click counts only if no drag started, the button is left, and the release lands inside the
  // part that was pressed.
  const bool click =
      FPageClickArmed && AEvent.button() == Qt::LeftButton && ASender.rect().contains(AEvent.position().toPoint());
  FPageClickArmed = false;
  if (click && index >= 0 && OnSelectSpread) OnSelectSpread(*this, index);
}

// The dragged spread of a card drag's payload, or -1.
static int PayloadIndex(const QMimeData* AData) {
  // Gives -1 when there is no data, no card payload, or text that is not an integer.
  const QString format = QString::fromLatin1(PageDragMimeType);
  if (!AData || !AData->hasFormat(format)) return -1;
  bool ok = false;
  const int index = AData->data(format).toInt(&ok);
  return ok ? index : -1;
}

// The origin of a guided frame drag's payload; none for another payload.
static std::optional<TSlotDragOrigin> GuidedPayload(const QMimeData* AData) {
  // Data without the guided format gives no origin; what DecodeSlotDragOrigin gives is returned as
  // it is.
  if (!AData || !AData->hasFormat(GuidedSlotMimeType)) return std::nullopt;
  return DecodeSlotDragOrigin(AData->data(GuidedSlotMimeType));
}

bool TPagesStrip::GuidedDropAccepted(const TSlotDragOrigin& AOrigin, int ATarget) const {
  // The target must be a spread in range other than the frame's own spread, and AcceptsGuidedDrop
  // must be set and agree.
  return ATarget >= 0 && ATarget < int(FModel.Status.size()) && ATarget != AOrigin.SpreadIndex &&
         AcceptsGuidedDrop && AcceptsGuidedDrop(AOrigin);
}

bool TPagesStrip::PageDragOver(QWidget& ASender, const QPoint& APos, const QMimeData* AData) {
  // A guided payload outlines the card under the pointer when it may drop there. Any other payload
  // is placed by the insert gap.
  if (const std::optional<TSlotDragOrigin> guided = GuidedPayload(AData)) {
    // A frame goes to the spread of the card it is dropped on.
    const int target = PageIndexFromControl(&ASender);
    const bool accepted = GuidedDropAccepted(*guided, target);
    ShowDropTarget(accepted ? target : -1);
    return accepted;
  }
  // A card goes where the marker shows.
  const int gap = InsertGapAt(PayloadIndex(AData), ASender, APos);
  // A gap of -1 hides the marker and refuses the drop.
  ShowInsertMarker(gap);
  return gap >= 0;
}

int TPagesStrip::InsertGapAt(int ASource, const QWidget& ASender, const QPoint& APos) const {
  // A payload without a spread in range gives -1. x is in box content coordinates, so the scroll
  // position is already counted.
  const int count = int(FModel.Status.size());
  if (ASource < 0 || ASource >= count) return -1;
  const int x = FPages->widget()->mapFromGlobal(ASender.mapToGlobal(APos)).x();
  // The cover card and the margin before it take nothing.
  if (x < CardLeft(0) - (CardPitch - CardWidth)) return -1;
  // The gap nearest the pointer: before the card whose left half it is
  // over, after the card whose right half it is over.
  const double firstCentre = CardLeft(0) + CardWidth / 2.0;
  // Anything left of 138 gives -1. Beyond that, the first card's centre is 212: x 200 gives gap 0
  // and x 300 gives gap 1. The result is clamped to 0..count. The gaps on either side of the
  // source, such as gaps 1 and 2 for source 1, give -1 because dropping there would change
  // nothing.
  const int gap = std::clamp(int(std::floor((x - firstCentre) / CardPitch)) + 1, 0, count);
  return gap == ASource || gap == ASource + 1 ? -1 : gap;
}

void TPagesStrip::ShowInsertMarker(int AGap) {
  // The gap is stored before the marker is hidden or placed.
  FInsertGap = AGap;
  if (AGap < 0) {
    FInsertMarker->hide();
    return;
  }
  // Centred in the gap left of card AGap (right of the last card for the end).
  const int left = CardLeft(AGap) - (CardPitch - CardWidth + InsertMarkerWidth) / 2;
  const QPoint at = FPages->widget()->mapTo(FPages->viewport(), QPoint(left, CardTop));
  FInsertMarker->setGeometry(at.x(), at.y(), InsertMarkerWidth, CardHeight);
  FInsertMarker->raise();
  FInsertMarker->show();
}

void TPagesStrip::ShowDropTarget(int ATarget) {
  // Outlines only the target card; -1 clears every outline.
  FPageDropIndex = ATarget;
  for (TPageCard* card : FCards)
    card->SetOuterBevel(ATarget >= 0 && card->Tag() == ATarget);
}

void TPagesStrip::PageDragDrop(QWidget& ASender, const QPoint& APos, const QMimeData* AData) {
  if (const std::optional<TSlotDragOrigin> guided = GuidedPayload(AData)) {
    const int target = PageIndexFromControl(&ASender);
    // The drag came from the canvas: no end of a strip drag clears the look.
    ShowDropTarget(-1);
    if (!GuidedDropAccepted(*guided, target)) return;
    // The move rebuilds the cards and may ask the user: not inside the drop.
    QTimer::singleShot(0, this, [this, origin = *guided, target] {
      // The origin is copied into the queued call, so the call does not depend on the drop's data.
      if (OnGuidedDrop) OnGuidedDrop(*this, origin, target);
    });
    return;
  }
  // The marker is hidden before the gap is checked, so a refused drop also clears it.
  const int source = PayloadIndex(AData);
  const int gap = InsertGapAt(source, ASender, APos);
  ShowInsertMarker(-1);
  if (gap < 0) return;
  // The spread is taken out of the list and inserted at the gap.
  FPendingPageSource = source;
  // The target is the spread's index after it is taken out: source 0 at gap 3 gives 2, and source
  // 3 at gap 1 gives 1.
  FPendingPageTarget = gap > source ? gap - 1 : gap;
  // The cards are rebuilt by the reorder: not while a drag of this strip
  // still runs on them (its end queues it then).
  if (!FDragRunning) QTimer::singleShot(0, this, [this] { CompletePendingReorder(); });
}

void TPagesStrip::CompletePendingReorder() {
  // Both pending values are cleared before the call, so a second queued run finds nothing and does
  // not report the reorder again.
  const int source = FPendingPageSource, target = FPendingPageTarget;
  FPendingPageSource = FPendingPageTarget = -1;
  if (source < 0 || target < 0) return;
  if (OnReorder) OnReorder(*this, source, target);
}

void TPagesStrip::PageDragEnd() {
  // A drop made during this strip's own drag left the reorder pending; it is queued here, after
  // exec has returned.
  if (FPendingPageSource >= 0) QTimer::singleShot(0, this, [this] { CompletePendingReorder(); });
  FPageMayDrag = false;
  FPageDragIndex = -1;
  ShowDropTarget(-1);
  ShowInsertMarker(-1);
  // Every spread card gets the open hand back, whichever part showed the grab cursor.
  for (TPageCard* card : FCards)
    if (card->Tag() >= 0) SetCardCursor(*card, HandOpenCursor);
}

void TPagesStrip::PageReadyPopupPopup() {
  // Each item is enabled only for a real spread whose status differs from the one that item sets.
  // This relies on the items being added in the order 1, 2 and 0.
  const int index = PopupSpreadIndex();
  const bool valid = index >= 0;
  const int status = StatusOf(index);
  TMenuItem& items = FPageReadyPopup->Items();
  items.Items(0)->SetEnabled(valid && status != 1);
  items.Items(1)->SetEnabled(valid && status != 2);
  items.Items(2)->SetEnabled(valid && status != 0);
}
