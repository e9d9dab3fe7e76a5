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
#include "panels/UObjectPanel.h"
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
};

}  // namespace

TEST(ObjectFxWindow, ASliderDragIsOneStepAndAFlushSplitsIt) {
  TFxWindow album;
  album.w.SelectGradient(0);
  const size_t base = album.Steps();
  TVYXSlider* distance = album.panel->ShDistance().Slider;
  ASSERT_EQ(distance->Position(), 14);
  album.Drag(distance, 14, 100, 2);
  EXPECT_DOUBLE_EQ(album.Obj(0).ShadowDistancePx, 100);  // applied live
  EXPECT_EQ(album.panel->ShDistance().Spin->Value(), 100);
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
  EXPECT_FALSE(album.w.ObjectRuns().IsOpen(oerFx));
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
  EXPECT_FALSE(album.w.ObjectRuns().IsOpen(oerFx));
}

TEST(ObjectFxWindow, ANewShadowTakesTheLightOfTheSpreadsFirstShadow) {
  TFxWindow album;
  // Alone on its spread: on and off again within a run records nothing.
  album.w.SelectGradient(1);
  const size_t base = album.Steps();
  album.Click(album.panel->ShOn());
  EXPECT_TRUE(album.Obj(1).ShadowEnabled);
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 135);
  EXPECT_TRUE(album.panel->ShDistance().Spin->isEnabled());
  album.Click(album.panel->ShOn());
  EXPECT_FALSE(album.panel->ShDistance().Spin->isEnabled());  // greyed out, value kept
  EXPECT_EQ(album.panel->ShDistance().Spin->Value(), 14);
  album.w.FxCommitTick();
  EXPECT_EQ(album.Steps(), base);

  album.Obj(0).ShadowEnabled = true;
  album.Obj(0).ShadowAngleDeg = 60;
  album.Click(album.panel->ShOn());
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 60);
  EXPECT_EQ(album.panel->ShAngle()->Value(), 60);
  EXPECT_EQ(album.panel->ShDial()->Angle(), 60);
  album.panel->ShAngle()->SetValue(90);
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 90);
  album.Click(album.panel->ShOn());
  album.Click(album.panel->ShOn());
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 60);
  // Switched off again: the light taken over stays and is recorded.
  album.Click(album.panel->ShOn());
  album.w.FxCommitTick();
  EXPECT_EQ(album.Steps(), base + 1);
  EXPECT_DOUBLE_EQ(album.Obj(1).ShadowAngleDeg, 60);
}

TEST(ObjectFxWindow, AColourPickedDuringARunIsASecondStep) {
  TFxWindow album;
  album.w.SelectGradient(0);
  album.Click(album.panel->GlOn());
  album.Drag(album.panel->GlSize().Slider, 8, 20, 2);
  const size_t base = album.Steps();
  ModalDriver modals;
  modals.Then([](QWidget& modal) { static_cast<TVYXColorDialog&>(modal).LoadColor(0x00FF00); });
  modals.Click(QStringLiteral("OK"));
  album.w.GlColorClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(album.Obj(0).GlowColor, 0x00FF00u);
  ASSERT_EQ(album.Steps(), base + 2);
  EXPECT_FALSE(album.w.ObjectRuns().IsOpen(oerFx));
  album.w.DoUndo();
  EXPECT_EQ(album.Obj(0).GlowColor, 0xFFFFFFu);
  EXPECT_DOUBLE_EQ(album.Obj(0).GlowSizePx, 20);
  album.w.DoUndo();
  EXPECT_DOUBLE_EQ(album.Obj(0).GlowSizePx, 8);
  EXPECT_FALSE(album.Obj(0).GlowEnabled);
}

TEST(ObjectFxWindow, StoredValuesBeyondTheRowsShowClampedAndStayUntilEdited) {
  TFxWindow album;
  album.Obj(0).ShadowEnabled = true;
  album.Obj(0).ShadowAngleDeg = 400;
  album.Obj(0).ShadowOpacity = 128;
  album.Obj(0).GlowSizePx = 512;
  const QString before = album.w.SerializeSpreadObjects(*album.w.Project()->Spreads()[0]);
  const size_t base = album.Steps();
  album.w.SelectGradient(0);
  EXPECT_EQ(album.panel->ShAngle()->Value(), 360);
  EXPECT_EQ(album.panel->ShOpacity().Spin->Value(), 50);
  EXPECT_EQ(album.panel->ShOpacity().Slider->Position(), 50);
  EXPECT_EQ(album.panel->GlSize().Spin->Value(), 300);
  EXPECT_FALSE(album.panel->GlSize().Spin->isEnabled());
  EXPECT_EQ(album.w.SerializeSpreadObjects(*album.w.Project()->Spreads()[0]), before);
  EXPECT_FALSE(album.w.ObjectRuns().IsOpen(oerFx));
  // Editing a shadow control stores what the boxes show.
  album.panel->ShDistance().Spin->SetValue(30);
  EXPECT_DOUBLE_EQ(album.Obj(0).ShadowAngleDeg, 360);
  EXPECT_EQ(album.Obj(0).ShadowOpacity, 128);
  EXPECT_DOUBLE_EQ(album.Obj(0).GlowSizePx, 300);
  album.w.FlushFxUndo();
  EXPECT_EQ(album.Steps(), base + 1);
}

TEST(ObjectFxWindow, SavingRecordsAnOpenRunAndLeavesMaskEditing) {
  TFxWindow album;
  album.w.Project()->SetFileName(album.env.Path(QStringLiteral("efeitos.vyxa")));
  album.Obj(1).Kind = sokText;
  album.w.SelectGradient(1);
  const size_t base = album.Steps();
  album.Click(album.panel->ShOn());  // the file keeps a shadow's values while it is on
  album.Drag(album.panel->ShDistance().Slider, 14, 40, 2);
  album.w.MaskEditClick();
  ASSERT_EQ(album.w.MaskEditGrad(), 1);
  ASSERT_TRUE(album.w.ObjectRuns().IsOpen(oerFx));
  ASSERT_TRUE(album.w.SaveProjectInternal(false));
  EXPECT_FALSE(album.w.ObjectRuns().IsOpen(oerFx));
  ASSERT_EQ(album.Steps(), base + 1);
  EXPECT_EQ(album.w.MaskEditGrad(), -1);
  int w = 0, h = 0;
  EXPECT_EQ(album.w.LiveMask(w, h), nullptr);
  // The saved file holds the run's value.
  const auto saved = TAlbumProject::LoadFromFile(album.w.Project()->FileName());
  EXPECT_DOUBLE_EQ(saved->Spreads()[0]->Objects()[1]->ShadowDistancePx, 40);
}

TEST(ObjectFxWindow, ARunOpenWhenThePagesChangeIsNotRecordedAgainstAnotherSpread) {
  TFxWindow album;
  album.w.SelectGradient(0);
  album.Drag(album.panel->ShDistance().Slider, 14, 40, 2);
  ASSERT_TRUE(album.w.ObjectRuns().IsOpen(oerFx));
  album.w.AddPageClick();  // a blank spread after the first becomes current
  album.w.FxCommitTick();
  ASSERT_EQ(album.Steps(), 1u);
  EXPECT_EQ(album.w.UndoStack().back()->Kind, uskSpreadInsert);
  EXPECT_TRUE(album.w.Project()->Spreads()[1]->Objects().empty());
  EXPECT_DOUBLE_EQ(album.Obj(0).ShadowDistancePx, 40);  // the change itself stays
}
