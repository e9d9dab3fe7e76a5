// The start screen: logo, title, welcome line, new/open buttons, hint and the
// row of recent-project cards, centred in the window.
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include "app/UMain.h"
#include "panels/UStripWheel.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXPanels.h"

// Creates the start panel's controls once with placeholder rectangles; LayoutStartScreen later
// places the logo image, labels, buttons and recent row relative to the panel's centre.
void TFrmMain::BuildStartScreen() {
  FStartPanel = MakePanel(FClient, Dark2, QStringLiteral("FStartPanel"));
  FClient->layout()->addWidget(FStartPanel);

  // Created first, so every other control lies above it.
  FStartLogoImg = new TVYXPaintBox(FStartPanel);
  FStartLogoImg->setObjectName(QStringLiteral("FStartLogoImg"));
  FStartLogoImg->OnPaint = [this](TVYXPaintBox&, QPainter& canvas) { StartLogoPaint(canvas); };

  FStartLogo = VYXMakeLabel(FStartPanel, QStringLiteral("KELVORA"), 0xFFFFFF, QRect(0, 150, 1400, 70));
  FStartLogo->setObjectName(QStringLiteral("FStartLogo"));
  FStartLogo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FStartLogo->setFont(QFont(QStringLiteral("Segoe UI Light"), 28));

  FStartWelcome = VYXMakeLabel(FStartPanel, QStringLiteral("Crie um novo Álbum ou continue um projeto existente"),
                               Silver, QRect(0, 225, 1400, 30));
  FStartWelcome->setObjectName(QStringLiteral("FStartWelcome"));
  FStartWelcome->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetFontSize(FStartWelcome, 13);

  FBtnNew = AddButton(FStartPanel, QStringLiteral("Novo projeto"), 520, 285, 160, 48);
  FBtnNew->setObjectName(QStringLiteral("FBtnNew"));
  FBtnNew->OnClick = [this](QWidget&) { Guarded([this] { NewProjectClick(); }); };
  FBtnOpen = AddButton(FStartPanel, QStringLiteral("Abrir projeto"), 700, 285, 160, 48);
  FBtnOpen->setObjectName(QStringLiteral("FBtnOpen"));
  FBtnOpen->OnClick = [this](QWidget&) { Guarded([this] { OpenProjectClick(); }); };

  FStartHint = VYXMakeLabel(FStartPanel, QStringLiteral("Nenhum projeto carregado"), 0x808080, QRect(0, 365, 1400, 24));
  FStartHint->setObjectName(QStringLiteral("FStartHint"));
  FStartHint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  FRecentHost = MakePanel(FStartPanel, Dark2, QStringLiteral("FRecentHost"));
  FRecentScroll = MakeScrollBox(FRecentHost, Dark2, QStringLiteral("FRecentScroll"));
  // The recent row is 158 px high, the same height LayoutStartScreen gives its host.
  FRecentScroll->resize(FRecentScroll->width(), 158);
  FRecentHScroll = MakeHScrollBar(FRecentHost, FRecentScroll);
  // Wheel events on the scroll box's viewport go to RecentMouseWheel, which can mark them handled.
  new TWheelHook(FRecentScroll->viewport(), [this](QWidget& sender, const QWheelEvent& e, bool& handled) {
    RecentMouseWheel(sender, e, handled);
  });
}

// Places everything around the vertical centre. For a 1400×900 panel, centerY is 450: title at y
// 270, welcome at 345, buttons at 405, hint at 485, recent row at 520. The two buttons and their
// gap form a 338 px group, so groupLeft is (1400 - 338) / 2 = 531.
void TFrmMain::LayoutStartScreen() {
  // Returns when the start screen has not been built; the other controls are taken to exist along
  // with the panel.
  if (!FStartPanel) return;
  const int W = FStartPanel->width();
  const int H = FStartPanel->height();
  const int centerY = H / 2;
  constexpr int ButtonWidth = 160, ButtonGap = 18;
  constexpr int GroupWidth = 2 * ButtonWidth + ButtonGap;

  // The paint box covers the whole panel, so the watermark can be drawn anywhere behind the
  // controls.
  FStartLogoImg->setGeometry(0, 0, W, H);
  FStartLogo->setGeometry(0, centerY - 180, W, 62);
  FStartWelcome->setGeometry(0, centerY - 105, W, 30);
  const int groupLeft = (W - GroupWidth) / 2;
  FBtnNew->setGeometry(groupLeft, centerY - 45, ButtonWidth, 48);
  FBtnOpen->setGeometry(groupLeft + ButtonWidth + ButtonGap, centerY - 45, ButtonWidth, 48);
  FStartHint->setGeometry(0, centerY + 35, W, 24);
  // A panel narrower than 40 px gives the row width 0, never a negative one.
  FRecentHost->setGeometry(std::max(20, (W - 960) / 2), centerY + 70, std::max(0, std::min(W - 40, 960)), 158);
  FRecentScroll->setGeometry(FRecentHost->rect());
  // The horizontal bar is refreshed for the scroll box's new width.
  UpdateRecentScrollBar();
  // The watermark's place depends on the panel's size, so it is repainted.
  FStartLogoImg->update();
}

void TFrmMain::StartLogoPaint(QPainter& ACanvas) {
  if (!FStartLogoImg) return;
  // Made on the first paint; when it cannot be made the screen paints without
  // a logo and tries again next time.
  if (FLogoWatermark.isNull()) FLogoWatermark = VYXAppLogoBitmap(64, Dark2);
  if (FLogoWatermark.isNull()) return;
  const int left = (FStartLogoImg->width() - FLogoWatermark.width()) / 2;
  // The image ends 186 px above the centre, just above the title, which starts 180 px above it.
  // For example, with height 900 and an image 64 px high, top = 450 - 186 - 64 = 200.
  const int top = FStartLogoImg->height() / 2 - 186 - FLogoWatermark.height();
  ACanvas.drawImage(left, top, FLogoWatermark);
}
