// The cover designer's effects group through the real window: what its
// controls show for stored values, what they store, the light shared by the
// shadows, the history steps and the project's modified mark.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "cover/CoverDesignerFixture.h"
#include "support/ModalAnswer.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControls.h"

namespace {

// A left click in the middle of the control.
void ClickOn(QWidget* AControl) {
  const QPointF c = QRectF(AControl->rect()).center();
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(t, c, AControl->mapToGlobal(c), Qt::LeftButton,
                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(AControl, &e);
  }
}

class CoverFx : public CoverDesignerTest {
 protected:
  CoverFx() {
    Add(cokPhoto, 0.05, 0.1, 0.4, 0.5);
    Add(cokText, 0.55, 0.1, 0.3, 0.2).Text = QStringLiteral("Ana");
    Add(cokGradient, 0.55, 0.6, 0.3, 0.3);
    Add(cokImage, 0.1, 0.7, 0.2, 0.2);
  }
  int Box(const char* AName) { return Ctl<TVYXSpinEdit>(AName)->Value(); }
};

TEST_F(CoverFx, StoredValuesShowNormalisedAndClampedAndTheNextChangeStoresWhatIsShown) {
  TCoverObject& o = *FProject.Cover().Objects()[0];
  o.ShadowEnabled = true;
  o.ShadowOpacity = 128;
  o.ShadowDistancePx = 350;
  o.ShadowSizePx = -4;
  o.GlowOpacity = 1;
  o.GlowBlurPx = 12.5;
  Open();
  struct Case {
    double Angle;
    int Shown;
  };
  for (const Case c : {Case{-30, 0}, {725, 5}, {359.6, 0}, {180.5, 180}, {45, 45}}) {
    Obj(0).ShadowAngleDeg = c.Angle;
    F().SelectObject(-1);
    F().SelectObject(0);
    EXPECT_EQ(Box("FShAngle"), c.Shown) << c.Angle;
    EXPECT_EQ(Ctl<TVYXAngleDial>("FShDial")->Angle(), c.Shown) << c.Angle;
    EXPECT_EQ(Obj(0).ShadowAngleDeg, c.Angle) << "display only";
  }
  EXPECT_EQ(Box("FShOpa"), 50);
  EXPECT_EQ(Box("FShDist"), 200);
  EXPECT_EQ(Ctl<TVYXSlider>("FShDistSl")->Position(), 200);
  EXPECT_EQ(Box("FShSize"), 0);
  EXPECT_EQ(Box("FGlOpa"), 0);
  EXPECT_EQ(Box("FGlBlur"), 12);
  EXPECT_EQ(Obj(0).ShadowDistancePx, 350);

  // Any change stores the whole group as shown; per cent become bytes with
  // halves to even.
  Ctl<TVYXSpinEdit>("FShBlur")->SetValue(30);
  EXPECT_EQ(Obj(0).ShadowDistancePx, 200);
  EXPECT_EQ(Obj(0).ShadowSizePx, 0);
  EXPECT_EQ(Obj(0).ShadowBlurPx, 30);
  EXPECT_EQ(Obj(0).ShadowOpacity, 128);  // 50 % = 127.5
  EXPECT_EQ(Obj(0).GlowBlurPx, 12);
  Ctl<TVYXSpinEdit>("FGlOpa")->SetValue(10);  // 25.5
  EXPECT_EQ(Obj(0).GlowOpacity, 26);
  EXPECT_EQ(Ctl<TVYXSlider>("FGlOpaSl")->Position(), 10);
  // The slider and the dial drive their boxes and through them the object.
  Ctl<TVYXSlider>("FShSizeSl")->SetPosition(64);
  EXPECT_EQ(Box("FShSize"), 64);
  EXPECT_EQ(Obj(0).ShadowSizePx, 64);
  Ctl<TVYXAngleDial>("FShDial")->SetAngle(270);
  EXPECT_EQ(Obj(0).ShadowAngleDeg, 270);
}

TEST_F(CoverFx, AShadowSwitchedOnTakesTheLightOfTheFirstOtherShadow) {
  FProject.Cover().Objects()[2]->ShadowEnabled = true;  // the gradient, after the text
  FProject.Cover().Objects()[2]->ShadowAngleDeg = 45;
  FProject.Cover().Objects()[3]->ShadowEnabled = true;
  FProject.Cover().Objects()[3]->ShadowAngleDeg = 200;
  Open();
  F().SelectObject(1);
  EXPECT_EQ(Box("FShAngle"), 135);
  ClickOn(Ctl<TVYXCheckBox>("FShOn"));
  EXPECT_TRUE(Obj(1).ShadowEnabled);
  EXPECT_EQ(Obj(1).ShadowAngleDeg, 45);
  EXPECT_EQ(Box("FShAngle"), 45);
  EXPECT_EQ(Ctl<TVYXAngleDial>("FShDial")->Angle(), 45);
  // Once on, the light is the object's own.
  Ctl<TVYXSpinEdit>("FShAngle")->SetValue(90);
  EXPECT_EQ(Obj(1).ShadowAngleDeg, 90);
  EXPECT_EQ(Obj(2).ShadowAngleDeg, 45);
}

TEST_F(CoverFx, ASliderDragIsOneStepAndAColourPickASecond) {
  Open();
  F().show();
  F().SelectObject(3);
  const int steps = Steps();
  auto* slider = Ctl<TVYXSlider>("FGlSizeSl");
  const auto mouse = [&](QEvent::Type type, int x, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(x, 10), slider->mapToGlobal(QPointF(x, 10)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(slider, &e);
  };
  mouse(QEvent::MouseButtonPress, 30, Qt::LeftButton);
  for (int x : {50, 80, 110}) mouse(QEvent::MouseMove, x, Qt::LeftButton);
  EXPECT_EQ(Steps(), steps) << "still dragging";
  mouse(QEvent::MouseButtonRelease, 110, Qt::NoButton);
  EXPECT_GT(Obj(3).GlowSizePx, 8);
  EXPECT_EQ(Box("FGlSize"), int(Obj(3).GlowSizePx));
  EXPECT_EQ(Steps(), steps + 1);

  TColor opened = 0;
  ModalAnswer pick([&](QDialog& d) {
    auto* c = dynamic_cast<TVYXColorDialog*>(&d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Cor do brilho externo"));
    opened = c->CurColor();
    c->LoadColor(0x123456);
    c->OkClick();
  });
  Ctl<TVYXButton>("FGlColorBtn")->PerformClick();
  EXPECT_EQ(opened, TColor(0xFFFFFF));
  EXPECT_EQ(Obj(3).GlowColor, TColor(0x123456));
  EXPECT_EQ(Steps(), steps + 2);
  // Undo takes back only the colour.
  F().UndoClick();
  EXPECT_EQ(Obj(3).GlowColor, TColor(0xFFFFFF));
  EXPECT_EQ(Obj(3).GlowSizePx, Box("FGlSize"));
  EXPECT_GT(Obj(3).GlowSizePx, 8);
}

TEST_F(CoverFx, EveryEffectChangeMarksTheProjectEvenWhenTheDesignerIsCancelled) {
  const auto run = [&](const std::function<void(TCoverEditorForm&)>& AEdit) {
    FProject.SetModified(false);
    ModalAnswer answer([&](QDialog& d) {
      if (auto* f = dynamic_cast<TCoverEditorForm*>(&d)) {
        f->SelectObject(1);
        AEdit(*f);
        Ctl<TVYXButton>(*f, "FBtnCancel")->PerformClick();
      } else {
        d.accept();  // the colour dialog
      }
    });
    EXPECT_FALSE(TCoverEditorForm::Edit(nullptr, &FProject));
  };
  run([](TCoverEditorForm& f) { ClickOn(Ctl<TVYXCheckBox>(f, "FGlOn")); });
  EXPECT_TRUE(FProject.Modified());
  run([](TCoverEditorForm& f) { Ctl<TVYXSlider>(f, "FShBlurSl")->SetPosition(40); });
  EXPECT_TRUE(FProject.Modified());
  run([](TCoverEditorForm& f) { Ctl<TVYXButton>(f, "FShColorBtn")->PerformClick(); });
  EXPECT_TRUE(FProject.Modified());
  // The working copy was discarded each time.
  EXPECT_FALSE(FProject.Cover().Objects()[1]->GlowEnabled);
  EXPECT_EQ(FProject.Cover().Objects()[1]->ShadowBlurPx, 10);
  // Selecting and looking changes nothing.
  run([](TCoverEditorForm&) {});
  EXPECT_FALSE(FProject.Modified());
}

TEST_F(CoverFx, TheGroupSitsBelowTheObjectsGroupAndShowsTheMaskOnlyForMaskableKinds) {
  Open();
  QWidget* grp = Ctl<QWidget>("FFxGrp");
  EXPECT_TRUE(grp->isHidden());
  struct Case {
    int Sel;
    int Top;
    bool Mask;
  };
  // The photo and the image at the object section's foot, the text below its
  // group of 430, the gradient below its group of 300.
  for (const Case c : {Case{0, 904, true}, {1, 904 + 430 + 6, true}, {2, 904 + 300 + 6, false}, {3, 904, true}}) {
    F().SelectObject(c.Sel);
    EXPECT_FALSE(grp->isHidden()) << c.Sel;
    EXPECT_EQ(grp->y(), c.Top) << c.Sel;
    for (const char* name : {"FMkHdr", "FMkEditBtn", "FMkClearBtn"})
      EXPECT_EQ(!Ctl<QWidget>(name)->isHidden(), c.Mask) << c.Sel << name;
    for (const char* name : {"FMkModeBtn", "FMkBrush", "FMkHardSl", "FMkInfoLbl"})
      EXPECT_TRUE(Ctl<QWidget>(name)->isHidden()) << c.Sel << name;
    for (const char* name : {"FShOpa", "FShDist", "FGlBlur", "FShAngle"})
      EXPECT_TRUE(Ctl<QWidget>(name)->isEnabled()) << c.Sel << name;
  }
  F().SelectObject(-1);
  EXPECT_TRUE(grp->isHidden());
  // Without a selection the controls change nothing and open nothing.
  int dialogs = 0;
  ModalAnswer count([&](QDialog& d) {
    ++dialogs;
    d.reject();
  });
  Ctl<TVYXSpinEdit>("FShDist")->SetValue(77);
  Ctl<TVYXButton>("FShColorBtn")->PerformClick();
  EXPECT_EQ(dialogs, 0);
  EXPECT_FALSE(F().History().Dirty());
  EXPECT_FALSE(FProject.Modified());
}

}  // namespace
