#pragma once
// The two-state controls: check box, toggle switch and radio button. Each fires
// OnChange when its state changes (also from code), before any OnClick.

#include "ui/UVYXControlsBase.h"

// The check box and the toggle switch: an enabled click or a toggle key
// turns the state over.
class TVYXTwoStateControl : public TVYXCustomControl {
  Q_OBJECT
 public:
  bool Checked() const { return FChecked; }
  // Repaints and fires OnChange when the state changes.
  void SetChecked(bool V);
  TNotifyEvent OnChange;

 protected:
  explicit TVYXTwoStateControl(QWidget* AParent);
  // Space; the toggle switch adds Return and Enter.
  virtual bool IsToggleKey(int AKey) const { return AKey == Qt::Key_Space; }
  void Click() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool FChecked = false;
};

class TVYXCheckBox : public TVYXTwoStateControl {
  Q_OBJECT
 public:
  explicit TVYXCheckBox(QWidget* AParent = nullptr);
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
};

class TVYXToggleSwitch : public TVYXTwoStateControl {
  Q_OBJECT
 public:
  explicit TVYXToggleSwitch(QWidget* AParent = nullptr);
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;

 protected:
  bool IsToggleKey(int AKey) const override;
  void paintEvent(QPaintEvent*) override;
};

// Radio buttons with the same parent and the same group index form a group,
// taken from the parent's current children whenever it is needed.
class TVYXRadioButton : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXRadioButton(QWidget* AParent = nullptr, int AGroupIndex = 0);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  int GroupIndex() const { return FGroupIndex; }
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;
  TNotifyEvent OnChange;

  // Unchecks the other checked buttons of the group (each fires its OnChange).
  void UncheckSiblings();
  // The previous (-1) or next (+1) button of the group, wrapping around; null
  // without a parent.
  TVYXRadioButton* GroupSibling(int ADir) const;

 protected:
  void Click() override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  bool FChecked = false;
  int FGroupIndex = 0;
};
