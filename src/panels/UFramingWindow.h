#pragma once
// The small framing window that opens beside a frame: the photo's zoom and
// straighten sliders and "Concluir". A tool window that stays on top; closing
// it only hides it. The user's acts are reported through the events.

#include <QWidget>

#include "ui/UVYXControlsBase.h"

class QLabel;
class TVYXSlider;

class TFramingWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TFramingWindow(QWidget* AOwner);

  TVYXSlider* ZoomTrack() const { return FZoom; }
  TVYXSlider* StraightenTrack() const { return FStraighten; }
  QLabel* StraightenLabel() const { return FStraightenLabel; }

  TNotifyEvent OnZoomChange, OnZoomMouseDown, OnZoomMouseUp;
  TNotifyEvent OnStraightenChange, OnStraightenMouseDown, OnStraightenMouseUp;
  // The window was hidden ("Concluir", its close box or code).
  TNotifyEvent OnClose;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  TVYXSlider *FZoom = nullptr, *FStraighten = nullptr;
  QLabel* FStraightenLabel = nullptr;
};
