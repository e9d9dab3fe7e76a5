// The shadow and glow rows of the object panel through the real window: a run
// of changes is one undo step, a flush splits it, a new shadow takes the
// spread's light, a colour is its own step, out-of-range values show clamped,
// and saving closes the run and leaves mask editing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "ModalDriver.h"
#include "ProjectTestKit.h"
#include "canvas/USpreadObjectList.h"
#include "panels/UObjectPanel.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsToggles.h"

struct TFrmMainTestAccess {
  static QTimer* FxTimer(TFrmMain& w) { return w.FFxTimer; }
};

namespace {

// A window over a 60 x 30 cm album whose first spread holds two gradients.
struct TFxWindow {
  TestEnv env;
  TFrmMain w;
  TObjectPanel* panel = nullptr;
  TFxWindow() {
    auto p = NewProject(QStringLiteral("Efeitos"), 2);
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    w.SetProject(std::move(p));
    panel = w.findChild<TObjectPanel*>(QStringLiteral("FGradientPanel"));
    w.AddGradientClick();
    w.AddGradientClick();
  }
  TSpreadObject& Obj(int index) { return *w.Project()->Spreads()[0]->Objects()[size_t(index)]; }
  size_t Steps() const { return w.UndoStack().size(); }
  // A click on a switch, as the user gives it.
  void Click(QWidget* AControl) {
    const QPoint c = AControl->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, c, AControl->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(AControl, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c, AControl->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(AControl, &release);
  }
  void Drag(TVYXSlider* ASlider, int AFrom, int ATo, int AStep) {
    for (int v = AFrom; v != ATo; v += AStep) ASlider->SetPosition(v + AStep);
  }
  // The panel's controls by name; an effect row's spin edit carries the row's
  // name, its slider that name with "Slider".
  template <class T>
  T* Control(const char* AName) const {
    return PanelControl<T>(panel, AName);
  }
  TVYXSpinEdit* Spin(const char* ARow) const { return Control<TVYXSpinEdit>(ARow); }
  TVYXSlider* Slider(const char* ARow) const {
    return PanelControl<TVYXSlider>(panel, (QByteArray(ARow) + "Slider").constData());
  }
  // Whether every control the tests drive is there.
  bool Found() const {
    for (const char* row : {"ShOpacity", "ShDistance", "GlSize"})
      if (!Spin(row) || !Slider(row)) return false;
    return Control<TVYXToggleSwitch>("FShOn") && Control<TVYXToggleSwitch>("FGlOn") &&
           Control<TVYXSpinEdit>("FShAngle") && Control<TVYXAngleDial>("FShDial");
  }
};

}  // namespace

TEST(ObjectFxWindow, ASliderDragIsOneStepAndAFlushSplitsIt) {
  TFxWindow album;
  ASSERT_TRUE(album.Found());
  album.w.SelectGradient(0);
  const size_t base = album.Steps();
  TVYXSlider* distance = album.Slider("ShDistance");
  ASSERT_EQ(distance->Position(), 14);
  album.Drag(distance, 14, 100, 2);
  EXPECT_DOUBLE_EQ(album.Obj(0).ShadowDistancePx, 100);  // applied live
  EXPECT_EQ(album.Spin("ShDistance")->Value(), 100);
  EXPECT_EQ(album.Steps(), base);
  QTimer* timer = TFrmMainTestAccess::FxTimer(album.w);
  EXPECT_TRUE(timer->isActive());
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(timer->interval(), 250);
  album.w.FxCommitTick();
  EXPECT_FALSE(timer->isActive());
  ASSERT_EQ(album.Steps(), base + 1);
  EXPECT_EQ(album.w.UndoStack().back()->Kind, uskSpreadObjects);
  album.w.DoUndo();
  EXPECT_DOUBLE_EQ(album.Obj(0).ShadowDistancePx, 14);

  // The timer itself closes the run, once.
  timer->setInterval(0);
  album.w.SelectGradient(0);
  album.Drag(distance, 14, 20, 2);
  QCoreApplication::processEvents();
  EXPECT_FALSE(album.w.Session().ObjectRuns().IsOpen(oerFx));
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(album.Steps(), base + 1);
  album.w.DoUndo();
  timer->setInterval(250);

  // A pause (the run closed) in the middle makes two steps.
  album.w.SelectGradient(0);
  album.Drag(distance, 14, 60, 2);
  album.w.FlushFxUndo();
  album.Drag(distance, 60, 100, 2);
  album.w.FlushFxUndo();
  album.w.FlushFxUndo();  // nothing open: nothing more
  EXPECT_EQ(album.Steps(), base + 2);
  album.w.DoUndo();
  EXPECT_DOUBLE_EQ(album.Obj(0).ShadowDistancePx, 60);

  // Undo closes an open run first and takes it back.
  album.w.SelectGradient(0);
  album.Drag(distance, 60, 80, 4);
  album.w.DoUndo();
  EXPECT_DOUBLE_EQ(album.Obj(0).ShadowDistancePx, 60);
  EXPECT_FALSE(album.w.Session().ObjectRuns().IsOpen(oerFx));
}

TEST(ObjectFxWindow, ANewShadowTakesTheLightOfTheSpreadsFirstShadow) {
  TFxWindow album;
  ASSERT_TRUE(album.Found());
  // Alone on its spread: on and off again within a run records nothing.
  album.w.SelectGradient(1);
  const size_t base = album.Steps();
  album.Click(album.Control<TVYXToggleSwitch>("FShOn"));
  EXPECT_TRUE(album.Obj(1).ShadowEnabled);
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 135);
  EXPECT_TRUE(album.Spin("ShDistance")->isEnabled());
  album.Click(album.Control<TVYXToggleSwitch>("FShOn"));
  EXPECT_FALSE(album.Spin("ShDistance")->isEnabled());  // greyed out, value kept
  EXPECT_EQ(album.Spin("ShDistance")->Value(), 14);
  album.w.FxCommitTick();
  EXPECT_EQ(album.Steps(), base);

  album.Obj(0).ShadowEnabled = true;
  album.Obj(0).ShadowAngleDeg = 60;
  album.Click(album.Control<TVYXToggleSwitch>("FShOn"));
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 60);
  EXPECT_EQ(album.Control<TVYXSpinEdit>("FShAngle")->Value(), 60);
  EXPECT_EQ(album.Control<TVYXAngleDial>("FShDial")->Angle(), 60);
  album.Control<TVYXSpinEdit>("FShAngle")->SetValue(90);
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 90);
  album.Click(album.Control<TVYXToggleSwitch>("FShOn"));
  album.Click(album.Control<TVYXToggleSwitch>("FShOn"));
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 60);
  // Switched off again: the light taken over stays and is recorded.
  album.Click(album.Control<TVYXToggleSwitch>("FShOn"));
  album.w.FxCommitTick();
  EXPECT_EQ(album.Steps(), base + 1);
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 60);
}

TEST(ObjectFxWindow, AColourPickedDuringARunIsASecondStep) {
  TFxWindow album;
  ASSERT_TRUE(album.Found());
  album.w.SelectGradient(0);
  album.Click(album.Control<TVYXToggleSwitch>("FGlOn"));
  album.Drag(album.Slider("GlSize"), 8, 20, 2);
  const size_t base = album.Steps();
  ModalDriver modals;
  modals.Then([](QWidget& modal) { static_cast<TVYXColorDialog&>(modal).LoadColor(0x00FF00); });
  modals.Click(QStringLiteral("OK"));
  album.w.GlColorClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(album.Obj(0).GlowColor, 0x00FF00u);
  ASSERT_EQ(album.Steps(), base + 2);
  EXPECT_FALSE(album.w.Session().ObjectRuns().IsOpen(oerFx));
  album.w.DoUndo();
  EXPECT_EQ(album.Obj(0).GlowColor, 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(album.Obj(0).GlowSizePx, 20);
  album.w.DoUndo();
  EXPECT_DOUBLE_EQ(album.Obj(0).GlowSizePx, 8);
  EXPECT_FALSE(album.Obj(0).GlowEnabled);
}

TEST(ObjectFxWindow, StoredValuesBeyondTheRowsShowClampedAndStayUntilEdited) {
  TFxWindow album;
  ASSERT_TRUE(album.Found());
  album.Obj(0).ShadowEnabled = true;
  album.Obj(0).ShadowAngleDeg = 400;
  album.Obj(0).ShadowOpacity = 128;
  album.Obj(0).GlowSizePx = 512;
  const QString before = SerializeSpreadObjects(*album.w.Project()->Spreads()[0]);
  const size_t base = album.Steps();
  album.w.SelectGradient(0);
  EXPECT_EQ(album.Control<TVYXSpinEdit>("FShAngle")->Value(), 360);
  EXPECT_EQ(album.Spin("ShOpacity")->Value(), 50);
  EXPECT_EQ(album.Slider("ShOpacity")->Position(), 50);
  EXPECT_EQ(album.Spin("GlSize")->Value(), 300);
  EXPECT_FALSE(album.Spin("GlSize")->isEnabled());
  EXPECT_EQ(SerializeSpreadObjects(*album.w.Project()->Spreads()[0]), before);
  EXPECT_FALSE(album.w.Session().ObjectRuns().IsOpen(oerFx));
  // Editing a shadow control stores what the boxes show.
  album.Spin("ShDistance")->SetValue(30);
  EXPECT_DOUBLE_EQ(album.Obj(0).ShadowAngleDeg, 360);
  EXPECT_EQ(album.Obj(0).ShadowOpacity, 128);
  EXPECT_DOUBLE_EQ(album.Obj(0).GlowSizePx, 300);
  album.w.FlushFxUndo();
  EXPECT_EQ(album.Steps(), base + 1);
}

TEST(ObjectFxWindow, SavingRecordsAnOpenRunAndLeavesMaskEditing) {
  TFxWindow album;
  ASSERT_TRUE(album.Found());
  album.w.Project()->SetFileName(album.env.Path(QStringLiteral("efeitos.vyxa")));
  album.Obj(1).Kind = sokText;
  album.w.SelectGradient(1);
  const size_t base = album.Steps();
  album.Click(album.Control<TVYXToggleSwitch>("FShOn"));  // the file keeps a shadow's values while it is on
  album.Drag(album.Slider("ShDistance"), 14, 40, 2);
  album.w.MaskEditClick();
  ASSERT_EQ(album.w.Session().Mask().Target(), 1);
  ASSERT_TRUE(album.w.Session().ObjectRuns().IsOpen(oerFx));
  ASSERT_TRUE(album.w.SaveProjectInternal(false));
  EXPECT_FALSE(album.w.Session().ObjectRuns().IsOpen(oerFx));
  ASSERT_EQ(album.Steps(), base + 1);
  EXPECT_EQ(album.w.Session().Mask().Target(), -1);
  int w = 0, h = 0;
  EXPECT_EQ(album.w.Session().LiveMask(w, h), nullptr);
  // The saved file holds the run's value.
  const auto saved = TAlbumProject::LoadFromFile(album.w.Project()->FileName());
  EXPECT_DOUBLE_EQ(saved->Spreads()[0]->Objects()[1]->ShadowDistancePx, 40);
}

TEST(ObjectFxWindow, ARunOpenWhenThePagesChangeIsNotRecordedAgainstAnotherSpread) {
  TFxWindow album;
  ASSERT_TRUE(album.Found());
  album.w.SelectGradient(0);
  album.Drag(album.Slider("ShDistance"), 14, 40, 2);
  ASSERT_TRUE(album.w.Session().ObjectRuns().IsOpen(oerFx));
  album.w.AddPageClick();  // a blank spread after the first becomes current
  album.w.FxCommitTick();
  ASSERT_EQ(album.Steps(), 1u);
  EXPECT_EQ(album.w.UndoStack().back()->Kind, uskSpreadInsert);
  EXPECT_TRUE(album.w.Project()->Spreads()[1]->Objects().empty());
  EXPECT_DOUBLE_EQ(album.Obj(0).ShadowDistancePx, 40);  // the change itself stays
}
