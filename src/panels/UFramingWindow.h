#pragma once
// The small framing window that opens beside a frame: the photo's zoom and
// straighten sliders and "Concluir". A tool window that stays on top; closing
// it only hides it. The user's acts are reported through the events, which
// carry the values.

#include <QWidget>

#include "ui/UVYXControlsBase.h"

class QLabel;
class TVYXSlider;
struct TFramingView;

class TFramingWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TFramingWindow(QWidget* AOwner);

  // Shows a frame's framing; the sliders' change events fire (the caller guards).
  void Fill(const TFramingView& AView);
  int Straighten() const;
  // Moving the slider reports its change as the user's move would.
  void SetStraighten(int APosition);
  // The straighten slider's caption for that angle.
  void ShowStraightenAngle(double ADeg);

  // The sliders' positions as they move; a press and a release of the mouse
  // on them.
  std::function<void(int APosition)> OnZoomChanged, OnStraightenChanged;
  TNotifyEvent OnZoomMouseDown, OnZoomMouseUp;
  TNotifyEvent OnStraightenMouseDown, OnStraightenMouseUp;
  // The window was hidden ("Concluir", its close box or code).
  TNotifyEvent OnClose;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  TVYXSlider *FZoom = nullptr, *FStraighten = nullptr;
  QLabel* FStraightenLabel = nullptr;
};
