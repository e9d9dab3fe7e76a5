// One main for every test executable: an offscreen QApplication, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/FontSubstitutes.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
