// The template strip: one card per layout template of the library (only
// templates with as many frames as the current spread has photos), and the
// template whose frames equal the current spread's, outlined in the accent.
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <cmath>

#include "app/UMain.h"
#include "panels/UStripWheel.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXTheme.h"

namespace {

constexpr double kGeoTolerance = 0.0001;
constexpr double kRotatedDeg = 0.01;

bool GeoClose(const TPhotoSlot& A, const TTemplateSlot& B) {
  return std::abs(A.X - B.X) < kGeoTolerance && std::abs(A.Y - B.Y) < kGeoTolerance &&
         std::abs(A.Width - B.Width) < kGeoTolerance && std::abs(A.Height - B.Height) < kGeoTolerance;
}

}  // namespace

void TFrmMain::BuildTemplates() {
  int filterCount = 0;
  if (FProject && FCurrentSpread >= 0 && FCurrentSpread < int(FProject->Spreads().size()))
    for (const auto& slot : FProject->Spreads()[FCurrentSpread]->Slots())
      if (slot->PhotoIndex >= 0) ++filterCount;

  QWidget* content = FTemplateScroll->widget();
  FreeChildrenLater(content);
  int x = 8;
  for (int i = 0; i < FTemplates.Count(); ++i) {
    const TAlbumTemplate& tpl = *FTemplates.Items[i];
    if (filterCount != 0 && tpl.PhotoCount() != filterCount) continue;
    QWidget* card = MakePanel(content, 0x383333);
    card->setProperty("Tag", i);
    card->setGeometry(x, 7, 150, 98);
    auto* preview = new TVYXPaintBox(card);
    preview->setProperty("Tag", i);
    preview->setGeometry(5, 5, 140, 67);
    preview->OnPaint = [this](TVYXPaintBox& sender, QPainter& canvas) { TemplatePreviewPaint(sender, canvas); };
    QLabel* name = VYXMakeLabel(card, tpl.Name, VYXTheme.TextPrimary, QRect(3, 76, 144, 18));
    name->setProperty("Tag", i);
    name->setAlignment(Qt::AlignCenter);
    SetFontSize(name, 7);
    // A right click on any part opens the template menu for this template.
    for (QWidget* part : {card, static_cast<QWidget*>(preview), static_cast<QWidget*>(name)})
      new TCardMouse(part, nullptr, [this](QWidget& sender, const QPoint& at) {
        FTemplatePopup->SetPopupComponent(&sender);
        FTemplatePopup->PopUp(at.x(), at.y());
      });
    // The wheel over a card scrolls the strip.
    new TWheelHook(card, [this](QWidget& sender, const QWheelEvent& e, bool& handled) {
      TemplateMouseWheel(sender, e, handled);
    });
    card->show();
    x += 158;
  }
  SetScrollContentWidth(FTemplateScroll, x);
  RefreshTemplateMatch();
}

int TFrmMain::TemplateIndexForSlots(const std::vector<std::unique_ptr<TPhotoSlot>>* ASlots) const {
  if (!ASlots || ASlots->empty()) return -1;
  for (const auto& slot : *ASlots)
    if (std::abs(slot->RotationDeg) > kRotatedDeg) return -1;
  for (int t = 0; t < FTemplates.Count(); ++t) {
    const TAlbumTemplate& tpl = *FTemplates.Items[t];
    if (tpl.PhotoCount() != int(ASlots->size())) continue;
    // Greedy first-fit pairing in frame order, without backtracking.
    std::vector<bool> used(tpl.Slots.size(), false);
    bool all = true;
    for (const auto& slot : *ASlots) {
      bool found = false;
      for (size_t k = 0; k < tpl.Slots.size() && !found; ++k)
        if (!used[k] && GeoClose(*slot, *tpl.Slots[k])) used[k] = found = true;
      if (!found) {
        all = false;
        break;
      }
    }
    if (all) return t;
  }
  return -1;
}

int TFrmMain::CurrentSpreadTemplateMatch() const {
  if (!FProject || FCurrentSpread < 0 || FCurrentSpread >= int(FProject->Spreads().size())) return -1;
  return TemplateIndexForSlots(&FProject->Spreads()[FCurrentSpread]->Slots());
}

void TFrmMain::RefreshTemplateMatch() {
  FMatchedTemplate = CurrentSpreadTemplateMatch();
  for (auto* preview : FTemplateScroll->widget()->findChildren<TVYXPaintBox*>()) preview->update();
}

void TFrmMain::TemplatePreviewPaint(TVYXPaintBox& ASender, QPainter& ACanvas) {
  const int index = ASender.property("Tag").toInt();
  if (index < 0 || index >= FTemplates.Count()) return;  // the library shrank since the cards were made
  const int W = ASender.width(), H = ASender.height();
  ACanvas.fillRect(0, 0, W, H, ToQColor(0x1E1C1C));
  ACanvas.setPen(ToQColor(0x565050));
  ACanvas.setBrush(Qt::NoBrush);
  ACanvas.drawRect(0, 0, W - 1, H - 1);
  ACanvas.setPen(ToQColor(0x988E8E));
  ACanvas.setBrush(ToQColor(0x655D5D));
  for (const auto& s : FTemplates.Items[index]->Slots) {
    const int l = int(std::nearbyint(W * s->X)), t = int(std::nearbyint(H * s->Y));
    const int r = int(std::nearbyint(W * (s->X + s->Width))), b = int(std::nearbyint(H * (s->Y + s->Height)));
    ACanvas.drawRect(l, t, r - l - 1, b - t - 1);
  }
  if (index == FMatchedTemplate) {
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.setPen(QPen(ToQColor(VYXTheme.Accent), 2));
    ACanvas.drawRect(QRect(1, 1, W - 2, H - 2));
  }
}
