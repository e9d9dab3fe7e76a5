#include <gtest/gtest.h>

#include "app/KelvoraDesk.h"
#include "app/UMain.h"
#include "support/TestEnv.h"

TEST(MainWindow, OpensWithItsCaptionAndColours) {
  TestEnv env;
  TFrmMain w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kelvora 1.1.4"));
  EXPECT_EQ(w.size(), QSize(1400, 850));
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0x1B, 0x1B, 0x1D));
  EXPECT_EQ(w.font().family(), QStringLiteral("Segoe UI"));
  EXPECT_EQ(w.font().pointSize(), 9);
  EXPECT_TRUE(w.KeyPreview());
  EXPECT_EQ(FrmMain, &w);
}

TEST(MainWindow, EntryRunsTheLoopUntilTheWindowCloses) {
  TestEnv env;
  bool shown = false;
  const int rc = RunKelvora([&](TFrmMain& w) {
    shown = w.isVisible();
    w.close();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(FrmMain, nullptr);
}
