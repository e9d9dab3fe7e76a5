// The mask brush through the real window and its canvas: entering editing
// makes the live buffer, a stroke of mouse events is one undo step whose mask
// decodes back byte for byte, leaving mid-stroke keeps the stored mask, a
// protected spread paints nothing, "Limpar" is one step and the wheel steps
// the radius by whole notches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "ProjectTestKit.h"
#include "model/UProjectFile.h"
#include "panels/UObjectPanel.h"
#include "render/UGradientObject.h"
#include "support/ModalAnswer.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"

namespace {

void Send(QWidget* AWidget, QEvent::Type AType, QPoint APt, Qt::MouseButton AButton, Qt::MouseButtons AHeld) {
  QMouseEvent e(AType, QPointF(APt), AWidget->mapToGlobal(QPointF(APt)), AButton, AHeld, {});
  QApplication::sendEvent(AWidget, &e);
}

// A wheel event of AAngle eighths of a degree; whether the canvas took it.
bool Wheel(QWidget* AWidget, int AAngle) {
  const QPointF at(10, 10);
  QWheelEvent e(at, AWidget->mapToGlobal(at), QPoint(), QPoint(0, AAngle), Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(AWidget, &e);
  return e.isAccepted();
}

// A shown window over a 60 x 30 cm album whose first spread holds a text
// object of 30 x 10 cm, selected.
struct TMaskWindow {
  TestEnv Env;
  TFrmMain W;
  QWidget* Canvas = nullptr;
  TObjectPanel* Panel = nullptr;
  TMaskWindow() {
    W.resize(1400, 900);
    W.show();
    QCoreApplication::processEvents();
    auto p = NewProject(QStringLiteral("Máscaras"), 2);
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    W.SetProject(std::move(p));
    Canvas = Child(W, "FCanvas");
    Canvas->setFixedSize(1000, 700);
    QCoreApplication::processEvents();
    Panel = W.findChild<TObjectPanel*>(QStringLiteral("FGradientPanel"));
    W.AddTextObjectClick();
    Obj().X = 0.25;
    Obj().Y = 0.25;
    Obj().W = 0.5;
    Obj().H = 1.0 / 3;
  }
  TSpreadObject& Obj() { return *W.Project()->Spreads()[0]->Objects()[0]; }
  size_t Steps() const { return W.UndoStack().size(); }
  // The brush rows: their spin edits and sliders.
  TVYXSpinEdit* Spin(const char* ARow) const { return PanelControl<TVYXSpinEdit>(Panel, ARow); }
  TVYXSlider* Slider(const char* ARow) const {
    return PanelControl<TVYXSlider>(Panel, (QByteArray(ARow) + "Slider").constData());
  }
  QPoint At(double u, double v) {
    const TCanvasRect r = GradientCanvasRect(W.CanvasPageRect(), Obj());
    return {r.Left + int(u * r.Width()), r.Top + int(v * r.Height())};
  }
  std::vector<std::uint8_t> Live() {
    int w = 0, h = 0;
    const std::uint8_t* buf = W.Session().LiveMask(w, h);
    return buf ? std::vector<std::uint8_t>(buf, buf + std::size_t(w) * h) : std::vector<std::uint8_t>();
  }
  void Stroke(QPoint AFrom, QPoint ATo) {
    Send(Canvas, QEvent::MouseButtonPress, AFrom, Qt::LeftButton, Qt::LeftButton);
    Send(Canvas, QEvent::MouseMove, ATo, Qt::NoButton, Qt::LeftButton);
    Send(Canvas, QEvent::MouseButtonRelease, ATo, Qt::LeftButton, Qt::NoButton);
  }
  bool Shown(const char* AName) { return Panel->findChild<QWidget*>(QLatin1String(AName))->isVisibleTo(Panel); }
};

int CountBelow(const std::vector<std::uint8_t>& ABuf, int AValue) {
  return int(std::count_if(ABuf.begin(), ABuf.end(), [&](std::uint8_t v) { return v < AValue; }));
}

}  // namespace

TEST(ObjectMaskWindow, EditingStartsFromABlankOrTheStoredMaskAndGradientsHaveNone) {
  TMaskWindow f;
  EXPECT_TRUE(f.Shown("FMkEditBtn"));
  EXPECT_FALSE(f.Shown("FMkClearBtn"));
  EXPECT_FALSE(f.Shown("FMkModeBtn"));
  f.W.MaskEditClick();
  ASSERT_EQ(f.W.Session().Mask().Target(), 0);
  int w = 0, h = 0;
  ASSERT_TRUE(f.W.Session().LiveMask(w, h));
  EXPECT_EQ(QSize(w, h), QSize(1536, 512));
  EXPECT_EQ(CountBelow(f.Live(), 255), 0);
  EXPECT_EQ(f.W.StatusText(),
            QStringLiteral("Editando máscara — pinte sobre o objeto (Esc ou \"Concluir\" para sair)."));
  EXPECT_TRUE(f.Shown("FMkModeBtn"));
  ASSERT_NE(f.Slider("MaskHardness"), nullptr);
  EXPECT_TRUE(f.Slider("MaskHardness")->isVisibleTo(f.Panel));
  EXPECT_EQ(f.Panel->findChild<TVYXButton*>(QStringLiteral("FMkEditBtn"))->Caption(),
            QStringLiteral("Concluir máscara"));
  f.W.MaskModeClick();
  const auto* mode = PanelControl<TVYXButton>(f.Panel, "FMkModeBtn");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->Caption(), QStringLiteral("Modo: Restaurar"));
  f.W.MaskModeClick();
  f.W.MaskEditClick();  // "Concluir máscara"
  EXPECT_EQ(f.W.Session().Mask().Target(), -1);
  EXPECT_FALSE(f.W.Session().LiveMask(w, h));

  // A stored mask is loaded at its own size; an undecodable one starts blank.
  std::vector<std::uint8_t> plane(40 * 20, 255);
  plane[5] = 7;
  f.Obj().MaskPng = VYXEncodeMask(plane.data(), 40, 20);
  f.W.MaskEditClick();
  EXPECT_EQ(f.Live(), plane);
  f.W.ExitMaskEdit();
  f.Obj().MaskPng = QStringLiteral("bm90IGEgcG5n");
  f.W.MaskEditClick();
  ASSERT_TRUE(f.W.Session().LiveMask(w, h));
  EXPECT_EQ(QSize(w, h), QSize(1536, 512));
  EXPECT_EQ(CountBelow(f.Live(), 255), 0);

  // A gradient has no mask section and cannot be edited.
  f.W.AddGradientClick();
  EXPECT_EQ(f.W.Session().Mask().Target(), -1) << "selecting another object leaves editing";
  f.W.MaskEditClick();
  EXPECT_EQ(f.W.Session().Mask().Target(), -1);
  EXPECT_FALSE(f.Shown("FMkEditBtn"));
}

TEST(ObjectMaskWindow, AStrokeIsOneStepThatDecodesBackByteForByte) {
  TMaskWindow f;
  f.W.MaskEditClick();
  const size_t base = f.Steps();
  f.Stroke(f.At(0.2, 0.5), f.At(0.6, 0.5));
  ASSERT_EQ(f.Steps(), base + 1);
  EXPECT_EQ(f.W.UndoStack().back()->Kind, uskSpreadObjects);
  const std::vector<std::uint8_t> live = f.Live();
  EXPECT_GT(CountBelow(live, 1), 0) << "the hard core erased";
  ASSERT_FALSE(f.Obj().MaskPng.isEmpty());
  int w = 0, h = 0;
  const TMaskPlane stored = VYXDecodeMask(f.Obj().MaskPng, w, h);
  ASSERT_EQ(QSize(w, h), QSize(1536, 512));
  EXPECT_TRUE(std::equal(live.begin(), live.end(), stored.get()));
  // The painter shows the live buffer for the edited object.
  int pw = 0, ph = 0;
  EXPECT_EQ(f.W.Session().ObjectMaskBuf(&f.Obj(), pw, ph), f.W.Session().LiveMask(w, h));

  // Undo while editing reloads the live buffer from the restored object.
  f.W.DoUndo();
  EXPECT_TRUE(f.Obj().MaskPng.isEmpty());
  EXPECT_EQ(f.W.Session().Mask().Target(), 0);
  EXPECT_EQ(CountBelow(f.Live(), 255), 0);
}

// A stroke that would take the project's masks and texts past what its file
// may hold is taken back, and the window says why.
TEST(ObjectMaskWindow, AStrokeBeyondTheProjectsBudgetIsTakenBackWithAWarning) {
  TMaskWindow f;
  f.W.Project()->SetMaxFileBytes(2 * ObjectContentBytes(*f.W.Project()));  // no room left
  QStringList shown;
  ModalAnswer answer([&](QDialog& d) {
    for (const QLabel* label : d.findChildren<QLabel*>()) shown << label->text();
    d.reject();
  });
  f.W.MaskEditClick();
  const size_t base = f.Steps();
  f.Stroke(f.At(0.2, 0.5), f.At(0.6, 0.5));
  EXPECT_TRUE(shown.contains(QString::fromUtf8(
      "As máscaras e os textos dos objetos do projeto passariam de 1 MB, o máximo que um projeto pode guardar; a "
      "alteração não foi feita.")))
      << shown.join(u'|').toStdString();
  EXPECT_EQ(f.Steps(), base);
  EXPECT_TRUE(f.Obj().MaskPng.isEmpty());
  EXPECT_EQ(CountBelow(f.Live(), 255), 0);
}

TEST(ObjectMaskWindow, OnAnObjectMirroredOneWayTheBrushPaintsTheSpotMirroredThatWayOnly) {
  // A dab at a quarter across and a quarter down the object's box on the
  // canvas; the mask's four mirror images of that spot, one of them painted.
  const struct {
    bool flipH, flipV;
    double u, v;  // the painted spot in the mask
  } cases[] = {{false, false, 0.2, 0.25}, {true, false, 0.8, 0.25}, {false, true, 0.2, 0.75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "FlipH " << c.flipH << " FlipV " << c.flipV);
    TMaskWindow f;
    f.Obj().FlipH = c.flipH;
    f.Obj().FlipV = c.flipV;
    f.W.MaskEditClick();
    f.Stroke(f.At(0.2, 0.25), f.At(0.2, 0.25));
    const std::vector<std::uint8_t> live = f.Live();
    ASSERT_EQ(live.size(), 1536u * 512u);
    const auto value = [&](double u, double v) { return int(live[size_t(v * 512) * 1536 + size_t(u * 1536)]); };
    for (const double u : {0.2, 0.8})
      for (const double v : {0.25, 0.75})
        EXPECT_EQ(value(u, v), u == c.u && v == c.v ? 0 : 255) << u << " " << v;
  }
}

TEST(ObjectMaskWindow, LeavingMidStrokeOrAProtectedSpreadKeepsTheStoredMask) {
  TMaskWindow f;
  f.W.MaskEditClick();
  f.Stroke(f.At(0.1, 0.5), f.At(0.2, 0.5));
  const QString stored = f.Obj().MaskPng;
  const size_t base = f.Steps();
  Send(f.Canvas, QEvent::MouseButtonPress, f.At(0.5, 0.5), Qt::LeftButton, Qt::LeftButton);
  Send(f.Canvas, QEvent::MouseMove, f.At(0.7, 0.5), Qt::NoButton, Qt::LeftButton);
  f.W.ExitMaskEdit();  // Esc
  Send(f.Canvas, QEvent::MouseButtonRelease, f.At(0.7, 0.5), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(f.Obj().MaskPng, stored);
  EXPECT_EQ(f.Steps(), base);

  // A press on a ready spread paints nothing.
  f.W.MaskEditClick();
  const std::vector<std::uint8_t> before = f.Live();
  f.W.Project()->Spreads()[0]->Ready = true;
  f.Stroke(f.At(0.5, 0.5), f.At(0.7, 0.5));
  EXPECT_EQ(f.Live(), before);
  EXPECT_EQ(f.Obj().MaskPng, stored);
  EXPECT_EQ(f.Steps(), base);
  // The panel refilled on a ready spread is disabled, which ends editing.
  f.W.UpdateGradientPanel();
  EXPECT_EQ(f.W.Session().Mask().Target(), -1);
}

TEST(ObjectMaskWindow, ClearingAMaskIsOneStep) {
  TMaskWindow f;
  std::vector<std::uint8_t> plane(16 * 8, 0);
  f.Obj().MaskPng = VYXEncodeMask(plane.data(), 16, 8);
  f.W.UpdateGradientPanel();
  EXPECT_TRUE(f.Shown("FMkClearBtn"));
  EXPECT_EQ(f.Panel->findChild<QLabel*>(QStringLiteral("FMkInfoLbl"))->text(),
            QStringLiteral("Máscara ativa. \"Editar máscara\" para ajustar."));
  const size_t base = f.Steps();
  f.W.MaskEditClick();
  f.W.MaskClearClick();
  EXPECT_TRUE(f.Obj().MaskPng.isEmpty());
  EXPECT_EQ(f.Steps(), base + 1);
  EXPECT_EQ(CountBelow(f.Live(), 255), 0) << "the object being edited shows at once";
  f.W.ExitMaskEdit();
  f.W.MaskClearClick();  // no mask, not editing: nothing
  EXPECT_EQ(f.Steps(), base + 1);
  f.W.DoUndo();
  EXPECT_FALSE(f.Obj().MaskPng.isEmpty());
}

TEST(ObjectMaskWindow, TheWheelStepsTheRadiusByWholeNotchesOnlyWhileEditing) {
  TMaskWindow f;
  TVYXSpinEdit* radius = f.Spin("MaskBrush");
  TVYXSlider* radiusSlider = f.Slider("MaskBrush");
  ASSERT_NE(radius, nullptr);
  ASSERT_NE(radiusSlider, nullptr);
  EXPECT_FALSE(Wheel(f.Canvas, 120));
  EXPECT_EQ(f.W.Session().Mask().Brush.RadiusPx, 40);
  f.W.MaskEditClick();
  EXPECT_TRUE(Wheel(f.Canvas, 120));
  EXPECT_EQ(f.W.Session().Mask().Brush.RadiusPx, 47);
  EXPECT_EQ(radius->Value(), 47);
  EXPECT_EQ(radiusSlider->Position(), 47);
  EXPECT_TRUE(Wheel(f.Canvas, 120));
  EXPECT_EQ(f.W.Session().Mask().Brush.RadiusPx, 55);
  // A touchpad's small steps: twelve of a tenth of a notch make one.
  radius->SetValue(40);
  EXPECT_EQ(f.W.Session().Mask().Brush.RadiusPx, 40);
  for (int i = 0; i < 11; ++i) Wheel(f.Canvas, 10);
  EXPECT_EQ(f.W.Session().Mask().Brush.RadiusPx, 40);
  Wheel(f.Canvas, 10);
  EXPECT_EQ(f.W.Session().Mask().Brush.RadiusPx, 47);
  radiusSlider->SetPosition(40);  // the slider sets the box, the box the brush
  EXPECT_EQ(f.W.Session().Mask().Brush.RadiusPx, 40);
  Wheel(f.Canvas, -120);
  EXPECT_EQ(f.W.Session().Mask().Brush.RadiusPx, 35);
}
