/*
 * Tests for the themed button, check box, toggle switch and radio button. They check which colours
 * each button state maps to, what gets painted, and which mouse and key input fires OnClick or
 * OnChange. Each widget is created as a child of a ThemedParent, so the parent deletes it when the
 * test ends and PixelAt can read its painted pixels. The two-state tests run the same checks over
 * the check box and the switch through their shared TVYXCustomControl base. The radio test builds
 * groups keyed by parent and group number.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "UiTestKit.h"
#include "ui/UVYXControls.h"

namespace {

// Short alias so the expected colours in the table below stay readable.
const TVYXTheme& T = VYXTheme;

// One row of the colour table: a label printed on failure, the input look, and the face, border
// and text colours expected back.
struct LookCase {
  const char* name;
  TVYXButtonLook look;
  TVYXButtonColors want;
};

}  // namespace

// VYXButtonColors is checked as a pure function of the look. Disabled beats accent, custom face
// and custom text alike. A custom background beats accent, and CustomTextColor sets the text.
// Focus changes only the border, to BorderFocus.
TEST(Button, ColourTable) {
  const TColor red = 0x0000FF;
  // Every override is set on this look, so its row shows that being disabled ignores all of them.
  TVYXButtonLook disabledAccentCustom;
  disabledAccentCustom.Enabled = false;
  disabledAccentCustom.Accent = true;
  disabledAccentCustom.CustomBg = red;
  disabledAccentCustom.CustomTextColor = 0x00FF00;
  // In the custom rows the border and the hover and pressed faces are fixed shades tied to the
  // custom colour, not theme colours. Only focus brings back a theme colour (BorderFocus), and a
  // custom pressed look keeps the custom border.
  const LookCase cases[] = {
      {"rest", {}, {T.Surface, T.Border, T.TextPrimary}},
      {"hover", {.Hovered = true}, {T.SurfaceHover, T.Border, T.TextPrimary}},
      {"pressed", {.Pressed = true, .Hovered = true}, {T.SurfacePressed, T.BorderFocus, T.TextPrimary}},
      {"focused", {.Focused = true}, {T.Surface, T.BorderFocus, T.TextPrimary}},
      {"disabled accent custom", disabledAccentCustom, {T.ControlDisabled, T.Border, T.TextDisabled}},
      {"accent", {.Accent = true}, {T.AccentWarm, T.AccentWarmBorder, T.AccentWarmText}},
      {"accent hover", {.Hovered = true, .Accent = true}, {T.AccentWarmHi, T.AccentWarmBorder, T.AccentWarmText}},
      {"accent focused", {.Focused = true, .Accent = true}, {T.AccentWarm, T.BorderFocus, T.AccentWarmText}},
      {"custom", {.CustomBg = red}, {red, 0x0000B2, T.TextPrimary}},
      {"custom hover", {.Hovered = true, .CustomBg = red}, {0x0000E0, 0x0000B2, T.TextPrimary}},
      {"custom pressed", {.Pressed = true, .CustomBg = red}, {0x0000C2, 0x0000B2, T.TextPrimary}},
      {"custom focused", {.Focused = true, .CustomBg = red}, {red, T.BorderFocus, T.TextPrimary}},
      {"custom over accent",
       {.Accent = true, .CustomBg = red, .CustomTextColor = 0x123456},
       {red, 0x0000B2, 0x123456}},
  };
  // Each colour is compared on its own and tagged with the row name, so a failure names both the
  // state and the colour that differ.
  for (const LookCase& c : cases) {
    const TVYXButtonColors got = VYXButtonColors(c.look);
    EXPECT_EQ(got.Face, c.want.Face) << c.name;
    EXPECT_EQ(got.Border, c.want.Border) << c.name;
    EXPECT_EQ(got.Text, c.want.Text) << c.name;
  }
}

// (48, 3) lies on the face and (0, 0) on a corner, which must show the parent's Background rather
// than the face. Accent and custom together paint the custom colour, as in the table. Disabling
// alone repaints the face with ControlDisabled.
TEST(Button, PaintsItsStateAndCornersInTheParentColour) {
  ThemedParent parent;
  auto* b = new TVYXButton(&parent);
  b->move(10, 10);
  b->SetAccent(true);
  b->SetCustomBg(0x0000FF);
  EXPECT_EQ(PixelAt(b, 48, 3), 0x0000FF);
  EXPECT_EQ(PixelAt(b, 0, 0), VYXTheme.Background);
  b->setEnabled(false);
  EXPECT_EQ(PixelAt(b, 48, 3), VYXTheme.ControlDisabled);
}

TEST(Button, ClickNeedsPressAndReleaseInside) {
  ThemedParent parent;
  auto* b = new TVYXButton(&parent);
  int clicks = 0;
  b->OnClick = [&](QWidget& sender) {
    EXPECT_EQ(&sender, b);
    ++clicks;
  };
  ClickAt(b, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);

  // Dragging outside while pressed clears both the pressed and hovered flags, so the later release
  // outside is not a click.
  Press(b, QPoint(10, 10));
  EXPECT_TRUE(b->MousePressed());
  DragTo(b, QPoint(200, 10));
  EXPECT_FALSE(b->MousePressed());
  EXPECT_FALSE(b->Hovered());
  Release(b, QPoint(200, 10));
  EXPECT_EQ(clicks, 1);

  // A right click is no click.
  SendMouse(b, QEvent::MouseButtonPress, QPoint(10, 10), Qt::RightButton);
  SendMouse(b, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::RightButton);
  EXPECT_EQ(clicks, 1);
}

// Space, Return and Enter click once each, A does nothing, and PerformClick adds one more: 3 + 1 =
// 4. Once disabled, neither keys nor PerformClick fire OnClick, so the count stays at 4.
TEST(Button, KeysAndPerformClickOnlyWhenEnabled) {
  ThemedParent parent;
  auto* b = new TVYXButton(&parent);
  int clicks = 0;
  b->OnClick = [&](QWidget&) { ++clicks; };
  for (int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)}) SendKey(b, key);
  SendKey(b, Qt::Key_A);
  b->PerformClick();
  EXPECT_EQ(clicks, 4);
  b->setEnabled(false);
  SendKey(b, Qt::Key_Space);
  SendKey(b, Qt::Key_Return);
  b->PerformClick();
  EXPECT_EQ(clicks, 4);
}

// For both two-state controls, SetChecked to the current state fires nothing and a real change
// fires OnChange once. A mouse click toggles the state and fires OnChange before OnClick.
TEST(TwoState, SetCheckedFiresOnceBeforeClick) {
  ThemedParent parent;
  auto* cb = new TVYXCheckBox(&parent);
  auto* sw = new TVYXToggleSwitch(&parent);
  sw->move(0, 40);
  // On each pass exactly one of the two qobject_cast results is non-null, and the lambdas below
  // dispatch on it.
  for (TVYXCustomControl* c : {static_cast<TVYXCustomControl*>(cb), static_cast<TVYXCustomControl*>(sw)}) {
    QStringList log;
    auto* box = qobject_cast<TVYXCheckBox*>(c);
    auto* toggle = qobject_cast<TVYXToggleSwitch*>(c);
    auto checked = [&] { return box ? box->Checked() : toggle->Checked(); };
    auto set = [&](bool v) { box ? box->SetChecked(v) : toggle->SetChecked(v); };
    (box ? box->OnChange : toggle->OnChange) = [&](QWidget&) { log << QStringLiteral("change"); };
    c->OnClick = [&](QWidget&) { log << QStringLiteral("click"); };

    set(false);
    // The controls start unchecked, so setting false is no change and must log nothing.
    EXPECT_TRUE(log.isEmpty());
    set(true);
    EXPECT_EQ(log, QStringList{"change"});
    log.clear();
    // The click toggles the state from true back to false and logs the change before the click.
    ClickAt(c, QPoint(5, 5));
    EXPECT_FALSE(checked());
    EXPECT_EQ(log, (QStringList{"change", "click"}));
  }
}

// Keys toggle the state without firing OnClick. On the check box only Space toggles, so Return
// leaves it checked. On the switch, Return, Enter and Space all toggle, tracing false, true,
// false, true.
TEST(TwoState, SpaceAndEnter) {
  ThemedParent parent;
  auto* cb = new TVYXCheckBox(&parent);
  auto* sw = new TVYXToggleSwitch(&parent);
  int clicks = 0;
  // One counting handler is shared by both controls, so any click from either one would show up.
  cb->OnClick = sw->OnClick = [&](QWidget&) { ++clicks; };
  SendKey(cb, Qt::Key_Space);
  EXPECT_TRUE(cb->Checked());
  SendKey(cb, Qt::Key_Return);
  EXPECT_TRUE(cb->Checked());
  SendKey(sw, Qt::Key_Return);
  EXPECT_TRUE(sw->Checked());
  SendKey(sw, Qt::Key_Enter);
  EXPECT_FALSE(sw->Checked());
  SendKey(sw, Qt::Key_Space);
  EXPECT_TRUE(sw->Checked());
  EXPECT_EQ(clicks, 0);  // keys change the state without a click
  // A disabled check box ignores both Space and a mouse click, so it stays checked.
  cb->setEnabled(false);
  SendKey(cb, Qt::Key_Space);
  ClickAt(cb, QPoint(5, 5));
  EXPECT_TRUE(cb->Checked());
}

// The check box face near the left of its middle row is Surface, and a point far to the right
// shows the parent Background. The switch track shows SwitchOff at x = 30 while off and SwitchOn
// at x = 9 once checked.
TEST(TwoState, PaintedState) {
  ThemedParent parent;
  auto* cb = new TVYXCheckBox(&parent);
  auto* sw = new TVYXToggleSwitch(&parent);
  sw->move(0, 40);
  const int mid = cb->height() / 2;
  EXPECT_EQ(PixelAt(cb, 8, mid - 3), VYXTheme.Surface);
  EXPECT_EQ(PixelAt(cb, 150, mid), VYXTheme.Background);
  // The track colour shows between the knob and the far end.
  EXPECT_EQ(PixelAt(sw, 30, 12), VYXTheme.SwitchOff);
  sw->SetChecked(true);
  EXPECT_EQ(PixelAt(sw, 9, 12), VYXTheme.SwitchOn);
}

// A radio button's group is its parent plus the group number passed to the constructor. Checking
// r[2] therefore unchecks r[0], but not otherGroup or otherParent.
TEST(Radio, GroupsUncheckAndArrowKeysWrap) {
  ThemedParent parent;
  QWidget other(&parent);
  TVYXRadioButton* r[3];
  for (int i = 0; i < 3; ++i) r[i] = new TVYXRadioButton(&parent);
  // Same parent as r[], group 1.
  auto* otherGroup = new TVYXRadioButton(&parent, 1);
  // Same group number as r[], but under another parent.
  auto* otherParent = new TVYXRadioButton(&other);
  otherGroup->SetChecked(true);
  otherParent->SetChecked(true);

  QStringList log;
  for (int i = 0; i < 3; ++i)
    r[i]->OnChange = [&, i](QWidget& s) {
      log << QStringLiteral("%1:%2").arg(i).arg(static_cast<TVYXRadioButton&>(s).Checked());
    };
  r[0]->SetChecked(true);
  log.clear();
  r[2]->SetChecked(true);
  EXPECT_EQ(log, (QStringList{"0:0", "2:1"}));  // the sibling first
  EXPECT_FALSE(r[0]->Checked());
  EXPECT_TRUE(otherGroup->Checked());
  EXPECT_TRUE(otherParent->Checked());

  // Down on the last wraps to the first, Up on the first back to the last.
  SendKey(r[2], Qt::Key_Down);
  EXPECT_TRUE(r[0]->Checked());
  EXPECT_FALSE(r[2]->Checked());
  SendKey(r[0], Qt::Key_Up);
  EXPECT_TRUE(r[2]->Checked());
  // A disabled neighbour is not skipped: nothing moves.
  r[0]->setEnabled(false);
  // Right also moves within the group, but the next button (r[0], by wrapping) is disabled, so the
  // check stays on r[2].
  SendKey(r[2], Qt::Key_Right);
  EXPECT_TRUE(r[2]->Checked());
  EXPECT_FALSE(r[0]->Checked());
  // A click on a checked button keeps it checked; unchecking from code leaves none.
  ClickAt(r[2], QPoint(5, 5));
  EXPECT_TRUE(r[2]->Checked());
  // Unchecking from code is allowed, even though a click never unchecks.
  r[2]->SetChecked(false);
  EXPECT_FALSE(r[0]->Checked() || r[1]->Checked() || r[2]->Checked());
  // A group of one moves to itself.
  SendKey(otherParent, Qt::Key_Down);
  // The only member of its group is its own sibling, so Down keeps it checked.
  EXPECT_EQ(otherParent->GroupSibling(1), otherParent);
  EXPECT_TRUE(otherParent->Checked());
}
