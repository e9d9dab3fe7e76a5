#pragma once
// The start screen: logo, title, welcome line, the new and open buttons, a
// hint and the row of recent-project cards, centred in its own area. It shows
// the recent projects it is given and reports the user's acts through its events.

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/UVYXControlsBase.h"

class QLabel;
class QScrollArea;
class QWheelEvent;
class TVYXButton;
class TVYXContextMenu;
class TVYXPaintBox;
class TVYXScrollBar;

// One card of the recent row: the project file and the picture of its cover
// (a file that may be missing).
struct TRecentCardView {
  QString Path;
  QString CoverFile;
};

class TStartScreen : public QWidget {
 public:
  explicit TStartScreen(QWidget* AParent);

  // The cards, newest first; without any the row is hidden.
  void Refresh(const std::vector<TRecentCardView>& AProjects);
  void SetHint(const QString& AText);
  // Centres the parts in the screen's current size.
  void LayoutParts();
  // Sideways wheel scrolling of the recent row: false when its cards fit.
  bool RecentWheel(const QWheelEvent& AEvent);
  // Brings the row's themed bar up to date with its box.
  void SyncScrollBar();

  std::function<void()> OnNew;
  std::function<void()> OnOpen;
  std::function<void(const QString& APath)> OnOpenRecent;
  // "Remover da lista de recentes" on a card's menu.
  std::function<void(const QString& APath)> OnRemoveRecent;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  void BuildCard(QWidget* AContent, int AIndex, const TRecentCardView& AProject);
  void UpdateRecentScrollBar();
  void PaintLogo(QPainter& ACanvas);

  TVYXPaintBox* FLogoImg = nullptr;
  QLabel* FLogo = nullptr;
  QLabel* FWelcome = nullptr;
  TVYXButton* FBtnNew = nullptr;
  TVYXButton* FBtnOpen = nullptr;
  QLabel* FHint = nullptr;
  QWidget* FRecentHost = nullptr;
  QScrollArea* FRecentScroll = nullptr;
  TVYXScrollBar* FRecentHScroll = nullptr;
  TVYXContextMenu* FRecentPopup = nullptr;
  TVYXWheelSteps FRecentWheel;
  int FCardCount = 0;
  QString FContextPath;  // the card whose menu opened last
  QImage FLogoWatermark;
};
