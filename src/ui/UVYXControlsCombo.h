#pragma once
// The themed drop-down list: pick one of the items, no free text. Opening shows
// a popup list of at most 8 rows just below the control (over it where the
// screen's work area has no room below; VYXDropDownRect). While it has the
// focus the wheel moves the choice one item per notch within the list; without
// it the wheel scrolls what holds the control.

#include <QRect>
#include <QSize>
#include <QStringList>

#include "ui/UVYXControlsBase.h"

class QListWidget;
class TVYXComboPopup;

// Where a drop-down list of AList's size opens for a box at ABox (both in
// screen coordinates) on a work area AWorkArea: under the box, AGap below it
// and aligned with its left edge; over it when only there the whole list fits;
// else on the side with more room, as high as that room. Moved sideways and,
// where the box itself leaves the area, up or down as little as keeps it
// inside the area; never larger than the area.
QRect VYXDropDownRect(const QRect& ABox, const QSize& AList, const QRect& AWorkArea, int AGap = 1);

class TVYXComboBox : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXComboBox(QWidget* AParent = nullptr);
  ~TVYXComboBox() override;

  // The items; edited by the caller. Changing them does not re-check
  // ItemIndex, repaint or fire anything.
  QStringList& Items() { return FItems; }
  const QStringList& Items() const { return FItems; }
  int ItemIndex() const { return FItemIndex; }
  // Clamped to -1..count-1; fires OnChange when the index changes.
  void SetItemIndex(int V);
  // The selected item's text; empty when none is selected or the index is past
  // the items.
  QString Text() const;
  // The selected text, between the left padding and the chevron.
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;
  bool PreviewItemFont() const { return FPreviewItemFont; }
  void SetPreviewItemFont(bool V);

  void DropDown();
  void CloseUp();
  bool Dropped() const { return FDropped; }
  // The open popup and its list (null while closed).
  QWidget* Popup() const;
  QListWidget* PopupList() const { return FList; }
  // The popup lost the activation: closes it unless it opened less than
  // 350 ms ago.
  void PopupDeactivate();

  TNotifyEvent OnChange;

 protected:
  void Click() override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  friend class TVYXComboPopup;
  void ListClick();
  // True when the popup list consumed the key.
  bool ListKey(int AKey);

  QStringList FItems;
  int FItemIndex = -1;
  TVYXComboPopup* FPopup = nullptr;
  QListWidget* FList = nullptr;
  bool FDropped = false;
  quint64 FOpenTick = 0;
  bool FPreviewItemFont = false;
  TVYXWheelSteps FWheel;
};
