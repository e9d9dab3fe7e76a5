/*
 * Builds and runs the template strip. Rebuild frees the old cards and lays out one fixed-size card
 * per template that passes the filter. Each card's parts carry the template's library index and
 * forward clicks, right presses and wheel turns. PreviewPaint draws each miniature from the stored
 * library pointer and the outlined index. SetMatchedTemplate and CenterOnMatch move that outline
 * and scroll the box through its own horizontal bar, then copy the position to the themed bar.
 */
#include "panels/UTemplateStrip.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "model/UTemplateLibrary.h"
#include "panels/UStripWheel.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXTheme.h"

TTemplateStrip::TTemplateStrip(QWidget* AParent, TColor AColor) : QWidget(AParent) {
  setObjectName(QStringLiteral("FTemplateStrip"));
  // The scroll box covers the whole strip, and the themed bar made next is tied to it.
  FTemplateScroll = MakeScrollBox(this, AColor, QStringLiteral("FTemplateScroll"));
  FTemplateScroll->setGeometry(rect());
  FTplHScroll = MakeHScrollBar(this, FTemplateScroll);
  // The hook on the viewport scrolls when the wheel turns over empty strip area; the cards get
  // their own hooks in Rebuild.
  new TWheelHook(FTemplateScroll->viewport(), [this](QWidget&, const QWheelEvent& e, bool& handled) {
    MouseWheel(e, handled);
  });
}

void TTemplateStrip::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  FTemplateScroll->setGeometry(rect());
  // The content width is set again so that the box's range follows the new viewport width.
  SetScrollContentWidth(FTemplateScroll, FTemplateScroll->widget()->width());
}

void TTemplateStrip::Rebuild(const TTemplateLibrary& ALibrary, int AFilterCount) {
  FLibrary = &ALibrary;
  QWidget* content = FTemplateScroll->widget();
  FreeChildrenLater(content);
  // Cards are 150 px wide and placed 158 px apart, leaving 8 px gaps. With three cards x ends at 8
  // + 3 × 158 = 482, which becomes the content width, trailing gap included.
  int x = 8;
  for (int i = 0; i < ALibrary.Count(); ++i) {
    const TAlbumTemplate& tpl = *ALibrary.Items[i];
    if (AFilterCount != 0 && tpl.PhotoCount() != AFilterCount) continue;
    QWidget* card = MakePanel(content, 0x383333);
    // Tag is the library index, not the position in the strip, so a filtered strip still maps each
    // card to its template.
    card->setProperty("Tag", i);
    card->setGeometry(x, 7, 150, 98);
    auto* preview = new TVYXPaintBox(card);
    preview->setProperty("Tag", i);
    preview->setGeometry(5, 5, 140, 67);
    // Each preview finds its template through its own Tag when it paints.
    preview->OnPaint = [this](TVYXPaintBox& sender, QPainter& canvas) { PreviewPaint(sender, canvas); };
    // A long name is elided, whole in the tooltip.
    QLabel* name = VYXMakeLabel(card, tpl.Name, VYXTheme.TextPrimary, QRect(3, 76, 144, 18),
                                {false, false, Qt::AlignCenter, true});
    name->setProperty("Tag", i);
    SetFontSize(name, 7);
    // A click on any part applies the template; a right click opens its menu.
    for (QWidget* part : {card, static_cast<QWidget*>(preview), static_cast<QWidget*>(name)})
      new TCardMouse(
          part,
          [this](QWidget& sender) {
            if (OnTemplateClick) OnTemplateClick(*this, sender);
          },
          [this](QWidget& sender, const QPoint& at) {
            if (OnTemplateMenu) OnTemplateMenu(*this, sender, at);
          });
    // The wheel over a card scrolls the strip.
    new TWheelHook(card, [this](QWidget&, const QWheelEvent& e, bool& handled) { MouseWheel(e, handled); });
    card->show();
    x += 158;
  }
  // With no card shown the width stays 8, so the content fits and the wheel does nothing.
  SetScrollContentWidth(FTemplateScroll, x);
}

void TTemplateStrip::Clear() { FreeChildrenLater(FTemplateScroll->widget()); }

void TTemplateStrip::SetMatchedTemplate(int AIndex, bool ACenter) {
  FMatchedTemplate = AIndex;
  // Every preview repaints, because the previously outlined one must lose its outline as well.
  for (auto* preview : FTemplateScroll->widget()->findChildren<TVYXPaintBox*>()) preview->update();
  if (ACenter) CenterOnMatch();
}

void TTemplateStrip::CenterOnMatch() {
  if (FMatchedTemplate < 0) return;
  const QWidget* card = nullptr;
  // Only direct children are searched; previews and names carry the same Tag but are
  // grandchildren, so only a card can match.
  for (const QWidget* child : FTemplateScroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->property("Tag").toInt() == FMatchedTemplate) {
      card = child;
      break;
    }
  if (!card) return;  // the filter hides the matched template
  const int client = FTemplateScroll->viewport()->width();
  // The target puts the card's centre at the viewport's centre. A card at x 324, 150 wide, in a
  // 600 px viewport gives 324 + 75 − 300 = 99; with 800 px of content the maximum is 200, so the
  // bar goes to 99.
  const int target = std::max(0, card->x() + card->width() / 2 - client / 2);
  const int maximum = std::max(0, FTemplateScroll->widget()->width() - client);
  FTemplateScroll->horizontalScrollBar()->setValue(std::min(maximum, target));
  // The box's bar was moved directly, so the themed bar is brought level with it.
  SyncScrollBar();
}

void TTemplateStrip::SyncScrollBar() { SyncHScrollBar(FTemplateScroll, FTplHScroll); }

void TTemplateStrip::MouseWheel(const QWheelEvent& AEvent, bool& Handled) {
  Handled = StripWheelScroll(FTemplateScroll, FWheel, AEvent);
}

void TTemplateStrip::PreviewPaint(TVYXPaintBox& ASender, QPainter& ACanvas) {
  const int index = ASender.property("Tag").toInt();
  if (!FLibrary || index < 0 || index >= FLibrary->Count()) return;  // the library shrank since the cards were made
  const int W = ASender.width(), H = ASender.height();
  ACanvas.fillRect(0, 0, W, H, ToQColor(0x1E1C1C));
  ACanvas.setPen(ToQColor(0x565050));
  ACanvas.setBrush(Qt::NoBrush);
  ACanvas.drawRect(0, 0, W - 1, H - 1);
  ACanvas.setPen(ToQColor(0x988E8E));
  ACanvas.setBrush(ToQColor(0x655D5D));
  for (const auto& s : FLibrary->Items[index]->Slots) {
    // Slot coordinates are scaled by the preview size and rounded. With W = 140, X = 0.5 and Width
    // = 0.25, l is 70 and r is 105, and the rectangle is drawn 34 px wide to keep one pixel
    // between adjacent frames.
    const int l = int(std::nearbyint(W * s->X)), t = int(std::nearbyint(H * s->Y));
    const int r = int(std::nearbyint(W * (s->X + s->Width))), b = int(std::nearbyint(H * (s->Y + s->Height)));
    ACanvas.drawRect(l, t, r - l - 1, b - t - 1);
  }
  // The 2 px accent pen draws just inside the 1 px border.
  if (index == FMatchedTemplate) {
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.setPen(QPen(ToQColor(VYXTheme.Accent), 2));
    ACanvas.drawRect(QRect(1, 1, W - 2, H - 2));
  }
}
