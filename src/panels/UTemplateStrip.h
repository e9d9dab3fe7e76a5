#pragma once
// The template strip across the top of the workspace: one card per layout
// template of the library, with a miniature of its frames and its name, in a
// box that scrolls sideways (themed bar along the bottom, wheel over the box
// and its cards). The template that matches the current spread is outlined in
// the accent colour. A click or a right click on a card is reported through
// the events; applying a template and the template menu belong to the window.

#include <QWidget>
#include <functional>

#include "platform/Colors.h"
#include "ui/UVYXControlsBase.h"

class QPainter;
class QScrollArea;
class QWheelEvent;
class TTemplateLibrary;
class TVYXPaintBox;
class TVYXScrollBar;

class TTemplateStrip : public QWidget {
  Q_OBJECT
 public:
  // The box is filled with AColor.
  TTemplateStrip(QWidget* AParent, TColor AColor);

  // Frees every card (once the current event has been handled: the part
  // being clicked may be among them) and makes one card per template of the
  // library with exactly AFilterCount frames, or per template when
  // AFilterCount is 0, in library order, 158 px apart. The previews paint
  // from this library until the next rebuild. Every part of a card carries
  // the template's library index as its "Tag" property.
  void Rebuild(const TTemplateLibrary& ALibrary, int AFilterCount);
  // Frees every card (no project).
  void Clear();

  // The library index of the outlined template (-1: none); repaints every
  // preview, then centres the strip on its card when ACenter is set.
  void SetMatchedTemplate(int AIndex, bool ACenter);
  int MatchedTemplate() const { return FMatchedTemplate; }
  // Scrolls so that the outlined template's card is in the middle of the
  // strip, clamped at both ends; nothing when no card is outlined.
  void CenterOnMatch();
  // The themed bar takes the box's range, page and position.
  void SyncScrollBar();

  // A left click on a card, its preview or its name.
  std::function<void(TTemplateStrip& Sender, QWidget& APart)> OnTemplateClick;
  // A right press on any part of a card, at that screen point.
  std::function<void(TTemplateStrip& Sender, QWidget& APart, const QPoint& AScreenPoint)> OnTemplateMenu;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  void PreviewPaint(TVYXPaintBox& ASender, QPainter& ACanvas);
  void MouseWheel(const QWheelEvent& AEvent, bool& Handled);

  const TTemplateLibrary* FLibrary = nullptr;
  int FMatchedTemplate = -1;
  QScrollArea* FTemplateScroll = nullptr;
  TVYXScrollBar* FTplHScroll = nullptr;
  TVYXWheelSteps FWheel;
};
