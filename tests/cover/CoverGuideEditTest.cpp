// The cover designer's guide editing through the real window: guide-edit
// mode, the typed positions of the guide panel, the stage menu and the
// guides made and moved with the pointer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <cmath>

#include "cover/CoverTestObjects.h"
#include "app/UCoverEditor.h"
#include "model/UAlbumProject.h"
#include "platform/LocaleFormat.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"

namespace {

class CoverGuideEdit : public ::testing::Test {
 protected:
  CoverGuideEdit() {
    SetDecimalSeparator(u',');
    TCoverTemplate& t = FProject.Cover().Template();
    t.BoardWidthCm = 60;
    t.BoardHeightCm = 30;
    for (auto [o, cm] : {std::pair{cgoVertical, 20.0}, {cgoHorizontal, 10.0}}) {
      auto g = std::make_unique<TCoverGuide>();
      g->Orientation = o;
      g->PositionCm = cm;
      t.Guides().push_back(std::move(g));
    }
    AddCoverObject(FProject.Cover(), cokImage, 0.6, 0.6, 0.2, 0.2);
    FForm = std::make_unique<TCoverEditorForm>(nullptr, &FProject);
    FForm->resize(1120, 760);
    FForm->show();
    QApplication::processEvents();
  }
  ~CoverGuideEdit() override { SetDecimalSeparator(QChar()); }

  TCoverEditorForm& F() { return *FForm; }
  TCoverGuide& Guide(int i) { return *F().Working().Template().Guides()[std::size_t(i)]; }
  int Guides() { return int(F().Working().Template().Guides().size()); }
  int Steps() const { return FForm->History().Count(); }
  TMenuItem* StageItem(const QString& ACaption) {
    TMenuItem& items = F().StagePopup()->Items();
    for (int i = 0; i < items.Count(); ++i)
      if (items.Items(i)->Caption() == ACaption) return items.Items(i);
    ADD_FAILURE() << ACaption.toStdString();
    return nullptr;
  }
  void ToggleEditMode() { StageItem(QStringLiteral("Editar linhas guia"))->Click(); }

  // Stage pixels of a board position in cm.
  QPoint At(double xCm, double yCm) {
    const TCoverPxRect b = F().BoardRect();
    return {b.Left + int(std::lround((b.Right - b.Left) * xCm / 60)),
            b.Top + int(std::lround((b.Bottom - b.Top) * yCm / 30))};
  }
  void Mouse(QEvent::Type AType, QPoint P, Qt::MouseButton AButton, Qt::MouseButtons AHeld) {
    QMouseEvent e(AType, QPointF(P), F().Stage()->mapToGlobal(QPointF(P)), AButton, AHeld, Qt::NoModifier);
    QApplication::sendEvent(F().Stage(), &e);
  }
  void Hover(QPoint P) { Mouse(QEvent::MouseMove, P, Qt::NoButton, Qt::NoButton); }
  void RightClick(QPoint P) {
    Mouse(QEvent::MouseButtonPress, P, Qt::RightButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, P, Qt::RightButton, Qt::NoButton);
  }
  void Key(int AKey) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(F().Stage(), &press);
  }

  TestEnv FEnv;
  TAlbumProject FProject;
  std::unique_ptr<TCoverEditorForm> FForm;
};

TEST_F(CoverGuideEdit, EditModeDeselectsAndShowsTheGuides) {
  auto* show = F().findChild<TVYXCheckBox*>(QStringLiteral("FGuideChk"));
  F().SelectObject(0);
  show->SetChecked(false);
  ToggleEditMode();
  EXPECT_TRUE(F().GuideEditMode());
  EXPECT_EQ(F().Sel(), -1);
  EXPECT_TRUE(show->Checked());

  // No object can be chosen while it is on; Esc leaves it, the box untouched.
  const TCoverPxRect r = F().ObjRectPx(*F().Working().Objects()[0]);
  const QPoint inside((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(F().Sel(), -1);
  show->SetChecked(false);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(F().GuideEditMode());
  EXPECT_FALSE(show->Checked());
}

TEST_F(CoverGuideEdit, TypedPositionsAreReadClampedOrRefused) {
  ToggleEditMode();
  auto* gx = F().findChild<TVYXEdit*>(QStringLiteral("FGuideX"));
  auto* gy = F().findChild<TVYXEdit*>(QStringLiteral("FGuideY"));
  EXPECT_FALSE(gx->isEnabled());
  Hover(At(20, 25));  // on the vertical guide
  ASSERT_EQ(F().HotGuide(), 0);
  EXPECT_TRUE(gx->isEnabled());
  EXPECT_FALSE(gy->isEnabled());
  EXPECT_EQ(gx->Text(), "20,0");

  struct {
    const char* Typed;
    double Want;
    const char* Shown;
    int NewSteps;
  } cases[] = {
      {"12,5", 12.5, "12,5", 1}, {" 12,5 ", 12.5, "12,5", 0},  // the same value records nothing
      {"-3", 0, "0,0", 1},       {"99", 60, "60,0", 1},
      {"7,125", 7.125, "7,125", 1},
      {"abc", 7.125, "7,125", 0}, {"nan", 7.125, "7,125", 0}, {"inf", 7.125, "7,125", 0},
      {"", 7.125, "7,125", 0},    {"12.5", 7.125, "7,125", 0},  // not the user's separator
  };
  for (const auto& c : cases) {
    const int steps = Steps();
    gx->SetText(QString::fromUtf8(c.Typed));
    gx->OnEditExit(*gx);
    EXPECT_EQ(Guide(0).PositionCm, c.Want) << c.Typed;
    EXPECT_EQ(gx->Text(), QString::fromUtf8(c.Shown)) << c.Typed;
    EXPECT_EQ(Steps(), steps + c.NewSteps) << c.Typed;
  }

  // Enter applies too; a horizontal guide is typed in the Y field, clamped to the height.
  Hover(At(40, 10));
  ASSERT_EQ(F().HotGuide(), 1);
  EXPECT_FALSE(gx->isEnabled());
  gy->SetText(QStringLiteral("45"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(gy->InnerEdit(), &enter);
  EXPECT_EQ(Guide(1).PositionCm, 30);
  EXPECT_EQ(gy->Text(), "30,0");

  ToggleEditMode();  // outside the mode both fields are off and typing does nothing
  EXPECT_FALSE(gx->isEnabled());
  EXPECT_FALSE(gy->isEnabled());
  gx->SetText(QStringLiteral("5"));
  gx->OnEditExit(*gx);
  EXPECT_EQ(Guide(0).PositionCm, 7.125);
}

TEST_F(CoverGuideEdit, StageMenuOffersOnlyWhatApplies) {
  TMenuItem* edit = StageItem(QStringLiteral("Editar linhas guia"));
  TMenuItem* del = StageItem(QStringLiteral("Excluir linha guia"));
  TMenuItem* remImg = StageItem(QStringLiteral("Remover imagem-guia de fundo"));
  const auto open = [&](QPoint P) {
    RightClick(P);
    F().StagePopup()->Close();
  };
  open(At(20, 25));  // a guide outside the mode
  EXPECT_FALSE(edit->Checked());
  EXPECT_FALSE(del->Visible());
  EXPECT_FALSE(remImg->Visible());

  ToggleEditMode();
  open(At(5, 25));  // off the guides
  EXPECT_TRUE(edit->Checked());
  EXPECT_FALSE(del->Visible());
  open(At(20, 25));
  EXPECT_TRUE(del->Visible());
  EXPECT_EQ(F().HotGuide(), 0);

  int steps = Steps();
  del->Click();
  ASSERT_EQ(Guides(), 1);
  EXPECT_EQ(Guide(0).Orientation, cgoHorizontal);
  EXPECT_EQ(Steps(), ++steps);
  Hover(At(40, 10));
  Key(Qt::Key_Delete);  // Delete in the mode removes the chosen guide
  EXPECT_EQ(Guides(), 0);
  EXPECT_EQ(Steps(), ++steps);
  F().UndoClick();
  EXPECT_EQ(Guides(), 1);

  F().Working().Template().GuideImagePath = FEnv.Path(QStringLiteral("guia.png"));
  open(At(5, 25));
  EXPECT_TRUE(remImg->Visible());
  const int pos = F().History().Pos();
  remImg->Click();
  EXPECT_TRUE(F().Working().Template().GuideImagePath.isEmpty());
  EXPECT_EQ(F().History().Pos(), pos + 1);
}

TEST_F(CoverGuideEdit, RulerBandPressMakesAGuideAndDraggingMovesOne) {
  ToggleEditMode();
  const TCoverPxRect b = F().BoardRect();
  int steps = Steps();
  // A click above the board makes a vertical guide there: one step, even unmoved.
  const QPoint top(At(45, 0).x(), b.Top - 15);
  Mouse(QEvent::MouseButtonPress, top, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, top, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(Guides(), 3);
  EXPECT_EQ(Guide(2).Orientation, cgoVertical);
  EXPECT_EQ(Guide(2).Kind, cgkGeneric);
  EXPECT_NEAR(Guide(2).PositionCm, 45, 0.2);
  EXPECT_EQ(F().HotGuide(), 2);
  EXPECT_EQ(Steps(), ++steps);

  // Left of the board: a horizontal one, dragged down while pressed.
  const QPoint left(b.Left - 15, At(0, 5).y());
  Mouse(QEvent::MouseButtonPress, left, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, QPoint(left.x(), At(0, 12).y()), Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(left.x(), At(0, 12).y()), Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(Guides(), 4);
  EXPECT_EQ(Guide(3).Orientation, cgoHorizontal);
  EXPECT_NEAR(Guide(3).PositionCm, 12, 0.2);
  EXPECT_EQ(Steps(), ++steps);

  // An existing guide dragged beyond the board stops at its edge; pressed and
  // released in place it records nothing.
  Mouse(QEvent::MouseButtonPress, At(20, 25), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, QPoint(b.Right + 80, At(0, 25).y()), Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(b.Right + 80, At(0, 25).y()), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Guide(0).PositionCm, 60);
  EXPECT_EQ(Steps(), ++steps);
  Mouse(QEvent::MouseButtonPress, At(40, 12), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, At(40, 12), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(Guides(), 4);
}

}  // namespace

namespace {

TEST_F(CoverGuideEdit, StageDrawsGuidesRulersAndTheSelectionAsAsked) {
  auto* guides = F().findChild<TVYXCheckBox*>(QStringLiteral("FGuideChk"));
  auto* rulers = F().findChild<TVYXCheckBox*>(QStringLiteral("FRulerChk"));
  const TCoverPxRect b = F().BoardRect();
  const QPoint onGuide(At(20, 0).x(), At(0, 25).y());  // the vertical guide, below the horizontal one
  const QPoint tick(b.Left, b.Top - 10);                 // the 0 cm tick of the top ruler
  const auto shot = [&] { return F().Stage()->grab().toImage(); };
  const auto column = [&](const QImage& AShot, TColor AColor) {
    int n = 0;
    const QRgb want = ToQColor(AColor).rgb() & 0xFFFFFF;
    for (int y = onGuide.y() - 20; y < onGuide.y() + 20; ++y) n += (AShot.pixel(onGuide.x(), y) & 0xFFFFFF) == want;
    return n;
  };
  QImage s = shot();
  EXPECT_GT(column(s, 0xFFFF00), 5);  // dotted cyan
  EXPECT_EQ(s.pixel(tick) & 0xFFFFFF, 0x919191u);

  guides->SetChecked(false);
  rulers->SetChecked(false);
  s = shot();
  EXPECT_EQ(column(s, 0xFFFF00), 0);
  EXPECT_NE(s.pixel(tick) & 0xFFFFFF, 0x919191u);

  ToggleEditMode();  // the mode shows both, whatever the boxes say
  guides->SetChecked(false);
  s = shot();
  EXPECT_EQ(column(s, 0x0AA5FF), 40);
  EXPECT_EQ(s.pixel(tick) & 0xFFFFFF, 0x919191u);
  ToggleEditMode();

  F().SelectObject(0);  // the selection frame in the accent colour
  const TCoverPxRect r = F().ObjRectPx(*F().Working().Objects()[0]);
  s = shot();
  EXPECT_EQ(s.pixel((r.Left + r.Right) / 2 + 20, r.Top) & 0xFFFFFF, ToQColor(0xFF8800).rgb() & 0xFFFFFF);
}

}  // namespace
