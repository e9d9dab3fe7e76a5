// One main for every test executable: an offscreen QApplication on the test
// desk, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/FontSubstitutes.h"
#include "support/TestEnv.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallFontSubstitutes();
  UseTestDesk();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
