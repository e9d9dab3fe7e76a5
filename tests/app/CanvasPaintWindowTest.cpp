// The spread canvas of the real window: it paints the current spread through
// the painter, and photo-edit marks only while the switch is ticked and enabled.
#include <gtest/gtest.h>

#include <QApplication>

#include "ProjectTestKit.h"
#include "canvas/USpreadEditState.h"
#include "support/TestEnv.h"
#include "ui/UVYXControlsToggles.h"

TEST(CanvasWindow, PaintsTheSpreadAndPhotoEditMarksOnlyWhileTheSwitchIsTickedAndEnabled) {
  TestEnv env;
  TFrmMain w;
  w.resize(1400, 900);
  w.show();
  QCoreApplication::processEvents();
  w.SetProject(NewProject(QStringLiteral("Tela"), 2));
  w.AddEmptySlotClick();
  ASSERT_EQ(w.SelectedSlotIndex(), 0);
  auto* canvas = static_cast<TSpreadCanvas*>(Child(w, "FCanvas"));
  auto* check = static_cast<TVYXCheckBox*>(Child(w, "FEditPhotoCheck"));
  ASSERT_TRUE(canvas && check);
  const TCanvasRect slot = SlotCanvasRect(w.CanvasPageRect(), *w.Project()->Spreads()[0]->Slots()[0]);
  const auto edgeColour = [&] {
    const QImage img = canvas->grab().toImage();
    return FromQColor(img.pixelColor(slot.Left + 20, slot.Top));
  };
  const QImage img = canvas->grab().toImage();
  EXPECT_EQ(FromQColor(img.pixelColor(2, 2)), 0x1D1B1Bu);
  EXPECT_EQ(edgeColour(), 0xFF8800u);
  check->SetChecked(true);
  check->setEnabled(false);
  EXPECT_EQ(edgeColour(), 0xFF8800u);
  check->setEnabled(true);
  EXPECT_EQ(edgeColour(), 0x50C878u);
  EXPECT_FALSE(w.Session().Edit().InCanvasPaint);
}
