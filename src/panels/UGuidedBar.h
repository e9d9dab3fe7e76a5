#pragma once
// The bar above the canvas that switches between free and guided assembly
// ("Livre" / "Guiada"); in guided mode it shows the new-suggestion and the
// fill-page buttons. It reports the user's acts through its events.

#include <QWidget>
#include <functional>

class TVYXButton;
class TVYXToggleSwitch;

class TGuidedBar : public QWidget {
 public:
  explicit TGuidedBar(QWidget* AParent);

  // The switch and the actions follow the mode (the switch reports a change
  // through OnToggle, which then finds it in agreement).
  void SetGuided(bool AOn);
  void SetSuggestEnabled(bool AOn);
  void SetFillEnabled(bool AOn);

  std::function<void(bool AGuided)> OnToggle;
  std::function<void()> OnSuggest;
  // APage: 0 the left page, 1 the right page.
  std::function<void(int APage)> OnFill;

 private:
  TVYXToggleSwitch* FToggle = nullptr;
  QWidget* FActions = nullptr;
  TVYXButton* FSuggestBtn = nullptr;
  TVYXButton* FFillLeftBtn = nullptr;
  TVYXButton* FFillRightBtn = nullptr;
};
