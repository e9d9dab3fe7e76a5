/*
 * Builds the start screen: a centred logo watermark, the title and welcome text, the new and open
 * buttons, a hint line, and a horizontally scrolling row of recent-project cards with a context
 * menu that removes one. The geometry set at construction is replaced on every resize by
 * LayoutParts, which places everything relative to half the height. Refresh rebuilds the cards
 * from the given views. Each card part carries the project path as its tool tip, which the click
 * and context handlers read back. The context menu keeps that path in FContextPath until its item
 * runs. The row's scroll bar is a separate bar kept in step with the content width.
 */
#include "panels/UStartScreen.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "panels/UStripWheel.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"

namespace {

constexpr int CardPitch = 200;
constexpr int RowHeight = 158;

}  // namespace

TStartScreen::TStartScreen(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FStartPanel"));
  VYXSetBackground(*this, VYXTheme.Surface);

  // Created first, so every other control lies above it.
  FLogoImg = new TVYXPaintBox(this);
  FLogoImg->setObjectName(QStringLiteral("FStartLogoImg"));
  // Painting is handed to PaintLogo, which draws the watermark over the whole screen area.
  FLogoImg->OnPaint = [this](TVYXPaintBox&, QPainter& canvas) { PaintLogo(canvas); };

  FLogo = VYXMakeLabel(this, QStringLiteral("KELVORA"), 0xFFFFFF, QRect(0, 150, 1400, 70));
  FLogo->setObjectName(QStringLiteral("FStartLogo"));
  FLogo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FLogo->setFont(QFont(QStringLiteral("Segoe UI Light"), 28));

  FWelcome = VYXMakeLabel(this, QStringLiteral("Crie um novo Álbum ou continue um projeto existente"),
                          VYXTheme.TextPrimary, QRect(0, 225, 1400, 30));
  FWelcome->setObjectName(QStringLiteral("FStartWelcome"));
  FWelcome->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetFontSize(FWelcome, 13);

  FBtnNew = AddButton(this, QStringLiteral("Novo projeto"), 520, 285, 160, 48);
  FBtnNew->setObjectName(QStringLiteral("FBtnNew"));
  FBtnNew->OnClick = [this](QWidget&) {
    if (OnNew) OnNew();
  };
  FBtnOpen = AddButton(this, QStringLiteral("Abrir projeto"), 700, 285, 160, 48);
  FBtnOpen->setObjectName(QStringLiteral("FBtnOpen"));
  FBtnOpen->OnClick = [this](QWidget&) {
    if (OnOpen) OnOpen();
  };

  FHint = VYXMakeLabel(this, QStringLiteral("Nenhum projeto carregado"), 0x808080, QRect(0, 365, 1400, 24));
  FHint->setObjectName(QStringLiteral("FStartHint"));
  FHint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  FRecentHost = MakePanel(this, VYXTheme.Surface, QStringLiteral("FRecentHost"));
  FRecentScroll = MakeScrollBox(FRecentHost, VYXTheme.Surface, QStringLiteral("FRecentScroll"));
  FRecentScroll->resize(FRecentScroll->width(), RowHeight);
  FRecentHScroll = MakeHScrollBar(FRecentHost, FRecentScroll);
  new TWheelHook(FRecentScroll->viewport(),
                 [this](QWidget&, const QWheelEvent& e, bool& handled) { handled = RecentWheel(e); });

  FRecentPopup = new TVYXContextMenu(this);
  FRecentPopup->setObjectName(QStringLiteral("FRecentPopup"));
  // The path is cleared after the handler runs, so a stale path is not reused by a later pick.
  FRecentPopup->Items().Add(QStringLiteral("Remover da lista de recentes"), [this](TMenuItem&) {
    if (OnRemoveRecent) OnRemoveRecent(FContextPath);
    FContextPath.clear();
  });
}

void TStartScreen::Refresh(const std::vector<TRecentCardView>& AProjects) {
  // Old cards are removed before the new ones are built. FCardCount is updated even for an empty
  // list, so the row's scroll width drops to its 8 px margin.
  FreeChildrenLater(FRecentScroll->widget());
  FCardCount = int(AProjects.size());
  FRecentHost->setVisible(!AProjects.empty());
  if (AProjects.empty()) return;
  for (int i = 0; i < FCardCount; ++i) BuildCard(FRecentScroll->widget(), i, AProjects[size_t(i)]);
  // A rebuilt row starts scrolled to its first card.
  FRecentScroll->horizontalScrollBar()->setValue(0);
  UpdateRecentScrollBar();
}

void TStartScreen::BuildCard(QWidget* AContent, int AIndex, const TRecentCardView& AProject) {
  const QString path = AProject.Path;
  const QFileInfo info(path);
  QWidget* card = MakePanel(AContent, 0x333333);
  // Cards step 200 px apart and are 190 px wide, leaving 10 px gaps; the third card (index 2)
  // starts at x 408.
  card->setGeometry(8 + CardPitch * AIndex, 8, 190, 138);
  QLabel* cover = VYXMakeLabel(card, QStringLiteral("CAPA"), VYXTheme.TextPrimary, QRect(8, 7, 174, 87));
  cover->setAlignment(Qt::AlignCenter);
  cover->setAutoFillBackground(true);
  QPalette pal = cover->palette();
  pal.setColor(QPalette::Window, ToQColor(0x555555));
  cover->setPalette(pal);
  std::vector<QWidget*> parts{card, cover};
  QImage thumb;
  // The cover image is used only when the file exists and loads. It is stretched to 174 by 87
  // without keeping its proportions; otherwise the grey "CAPA" label shows.
  if (QFileInfo::exists(AProject.CoverFile) && thumb.load(AProject.CoverFile)) {
    auto* image = new QLabel(cover);
    image->setGeometry(0, 0, 174, 87);
    image->setPixmap(QPixmap::fromImage(thumb.scaled(174, 87, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    parts.push_back(image);
  }
  QLabel* name = VYXMakeLabel(card, info.completeBaseName(), 0xFFFFFF, QRect(8, 98, 174, 18),
                              {false, false, Qt::AlignCenter, true});
  SetFontSize(name, 9);
  // A missing file gives an invalid date, which shows as "Data indisponível".
  const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
  QLabel* date = VYXMakeLabel(
      card,
      modified.isValid() ? QStringLiteral("Alterado em ") + modified.toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                         : QStringLiteral("Data indisponível"),
      0x909090, QRect(8, 117, 174, 16));
  date->setAlignment(Qt::AlignCenter);
  SetFontSize(date, 7);
  parts.push_back(name);
  parts.push_back(date);

  // The handlers read the path back from the clicked part's tool tip, so one lambda serves every
  // part of every card.
  auto onClick = [this](QWidget& part) {
    if (OnOpenRecent) OnOpenRecent(part.toolTip());
  };
  auto onContext = [this](QWidget& part, const QPoint& at) {
    FContextPath = part.toolTip();
    FRecentPopup->SetPopupComponent(&part);
    FRecentPopup->PopUp(at.x(), at.y());
  };
  // Each part, not only the card, gets the tool tip and the mouse handler, so a click or context
  // click on any of them reaches the handlers.
  for (QWidget* part : parts) {
    part->setToolTip(path);
    new TCardMouse(part, onClick, onContext);
  }
  card->show();
}

void TStartScreen::SetHint(const QString& AText) { FHint->setText(AText); }

void TStartScreen::LayoutParts() {
  const int W = width();
  const int H = height();
  const int centerY = H / 2;
  constexpr int ButtonWidth = 160, ButtonGap = 18;
  constexpr int GroupWidth = 2 * ButtonWidth + ButtonGap;

  // Everything is placed relative to centerY: the title 180 px above, the buttons 45 px above, the
  // hint 35 px below and the row 70 px below.
  FLogoImg->setGeometry(0, 0, W, H);
  FLogo->setGeometry(0, centerY - 180, W, 62);
  FWelcome->setGeometry(0, centerY - 105, W, 30);
  // The two buttons with their gap are 338 px wide; at W = 1400 they start at x 531 and 709.
  const int groupLeft = (W - GroupWidth) / 2;
  FBtnNew->setGeometry(groupLeft, centerY - 45, ButtonWidth, 48);
  FBtnOpen->setGeometry(groupLeft + ButtonWidth + ButtonGap, centerY - 45, ButtonWidth, 48);
  FHint->setGeometry(0, centerY + 35, W, 24);
  // A screen narrower than 40 px gives the row width 0, never a negative one.
  FRecentHost->setGeometry(std::max(20, (W - 960) / 2), centerY + 70, std::max(0, std::min(W - 40, 960)), RowHeight);
  // The scroll box fills the host. At W = 1400 the host is 960 wide at x 220; at W = 600 it is 560
  // wide at x 20. The row is centred up to 960 px and keeps a 20 px margin below that.
  FRecentScroll->setGeometry(FRecentHost->rect());
  UpdateRecentScrollBar();
  FLogoImg->update();
}

void TStartScreen::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  LayoutParts();
}

void TStartScreen::UpdateRecentScrollBar() {
  // The content is 200 px per card plus the 8 px left margin; three cards give 608 px.
  const int width = CardPitch * FCardCount + 8;
  SetScrollContentWidth(FRecentScroll, width);
  // Also before the row is first shown, when its own bar has no range yet.
  ::SyncScrollBar(FRecentHScroll, width, FRecentScroll->width(), FRecentScroll->horizontalScrollBar()->value());
}

bool TStartScreen::RecentWheel(const QWheelEvent& AEvent) {
  return StripWheelScroll(FRecentScroll, FRecentWheel, AEvent);
}

void TStartScreen::SyncScrollBar() {
  // Nothing is synced while the row is hidden, as after an empty Refresh.
  if (FRecentHost->isVisible()) SyncHScrollBar(FRecentScroll, FRecentHScroll);
}

void TStartScreen::PaintLogo(QPainter& ACanvas) {
  // Made on the first paint; when it cannot be made the screen paints without
  // a logo and tries again next time.
  if (FLogoWatermark.isNull()) FLogoWatermark = VYXAppLogoBitmap(64, VYXTheme.Surface);
  if (FLogoWatermark.isNull()) return;
  const int left = (FLogoImg->width() - FLogoWatermark.width()) / 2;
  // The watermark's bottom edge sits 186 px above the centre, 6 px above the title's top at
  // centerY - 180.
  const int top = FLogoImg->height() / 2 - 186 - FLogoWatermark.height();
  ACanvas.drawImage(left, top, FLogoWatermark);
}
