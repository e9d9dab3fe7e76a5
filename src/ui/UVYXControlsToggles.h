#pragma once
// The two-state controls: check box, toggle switch and radio button. Each fires
// OnChange when its state changes (also from code), before any OnClick.

#include "ui/UVYXControlsBase.h"

class TVYXCheckBox : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXCheckBox(QWidget* AParent = nullptr);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  TNotifyEvent OnChange;

 protected:
  void Click() override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  bool FChecked = false;
};

class TVYXToggleSwitch : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXToggleSwitch(QWidget* AParent = nullptr);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  TNotifyEvent OnChange;

 protected:
  void Click() override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  bool FChecked = false;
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
