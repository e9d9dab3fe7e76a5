#pragma once
// The main window's dialog dressing: the lightbox that dims the window while a
// modal dialog runs, and the choice of how a new album is assembled after its
// first photos were imported (automatic, guided or free).

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>

class QPainter;
class TVYXChoiceCard;

// The dimming layer: a child of the window laid over its whole client area,
// painting the theme's background at alpha 170 (a translucent top-level window
// is not dimmed without a compositor). It follows the window's size.
class TChoiceLightboxForm : public QWidget {
  Q_OBJECT
 public:
  explicit TChoiceLightboxForm(QWidget* AOwner);

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* o, QEvent* e) override;
};

// The frame of the borderless dialogs: a 1 px border inside the window and the
// close glyph (an X) in ACloseRect, brighter while the pointer is over it.
void PaintFramelessFrame(QPainter& APainter, const QWidget& AWindow, const QRect& ACloseRect, bool AHot);
// Follows the pointer over the close glyph; true when AHot changed (repaint).
bool TrackCloseHot(const QRect& ACloseRect, const QPoint& APos, bool& AHot);

// A new, hidden lightbox over AOwner's window; the caller shows and frees it.
std::unique_ptr<TChoiceLightboxForm> CreateLightbox(QWidget* AOwner);
// CreateLightbox, shown on top and painted at once. Freeing the result
// (also when the dialog it dims fails) removes it.
std::unique_ptr<TChoiceLightboxForm> ShowLightbox(QWidget* AOwner);

enum TAssemblyChoice : std::uint8_t { acAuto = 0, acGuided = 1, acFree = 2 };

// "Como deseja montar este álbum?": three cards; closes with the modal result
// yes (6, automatic), retry (4, guided) or no (7, free).
class TInitialAssemblyForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int mrRetry = 4, mrYes = 6, mrNo = 7;

  explicit TInitialAssemblyForm(QWidget* AOwner);
  void BuildUI();

  void PickAuto() { done(mrYes); }
  void PickGuided() { done(mrRetry); }
  void PickFree() { done(mrNo); }

  QRect CloseRect() const { return FCloseRect; }
  bool CloseHot() const { return FCloseHot; }
  TVYXChoiceCard* Card(int AIndex) const { return FCards[AIndex]; }

  // The choice a modal result stands for: anything but yes and retry is free.
  static TAssemblyChoice ChoiceForResult(int AModalResult);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int S(int APx96) const;

  bool FCloseHot = false;
  QRect FCloseRect;
  TVYXChoiceCard* FCards[3] = {};
};

// Shows the choice modally over a lightbox and returns it; acFree unless a
// card for the automatic or guided assembly was picked.
TAssemblyChoice AskInitialAssembly(QWidget* AOwner);
