/*
 * Checks where the program keeps its data and how it makes GUID strings: the VYX/Kelvora/ folder
 * goes under LOCALAPPDATA when that variable holds a path, and under Qt's generic data location
 * otherwise.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/DataDir.h"
#include "support/TestEnv.h"

TEST(DataDir, FollowsLocalAppDataThenXdg) {
  TestEnv env;
  EXPECT_EQ(VYXDataDir(), env.Root() + QStringLiteral("/VYX/Kelvora/"));
  EXPECT_EQ(SettingsIniPath(), env.Root() + QStringLiteral("/VYX/Kelvora/settings.ini"));

  // A trailing slash on the variable is not doubled: "/tmp/x/" gives "/tmp/x/VYX/Kelvora/".
  qputenv("LOCALAPPDATA", "/tmp/x/");
  EXPECT_EQ(VYXDataDir(), QStringLiteral("/tmp/x/VYX/Kelvora/"));

  const QString xdg = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                      QStringLiteral("/VYX/Kelvora/");
  // An empty value counts the same as an unset one.
  qputenv("LOCALAPPDATA", "");
  EXPECT_EQ(VYXDataDir(), xdg);
  qunsetenv("LOCALAPPDATA");
  EXPECT_EQ(VYXDataDir(), xdg);
}

TEST(DataDir, GuidIsLowerCaseWithoutBraces) {
  const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
  const QString a = VYXNewGuidStr();
  EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
  EXPECT_NE(a, VYXNewGuidStr());
}
