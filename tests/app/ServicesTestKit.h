#pragma once
// What the tests of the network services share: a temporary per-user folder, a
// fixed clock, the loopback server trusted and named as the API host, and the
// services' threads stopped at the end.

#include <gtest/gtest.h>

#include <QDateTime>

#include "app/UVYXServices.h"
#include "app/UVYXTelemetry.h"
#include "model/UStudioIdentity.h"
#include "platform/HttpsClient.h"
#include "platform/IniFile.h"
#include "platform/ServiceThreads.h"
#include "support/LoopbackHttpsServer.h"
#include "support/TestEnv.h"

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetServiceClockForTests([this] { return FNow; });
    ASSERT_TRUE(FServer.Listening());
    Trust(true);
  }
  void TearDown() override {
    EXPECT_TRUE(StopServiceThreads(10000));
    SetHttpsExtraTrustForTests({});
    SetServiceClockForTests({});
    ResetTelemetryForTests();
  }
  void Trust(bool AYes) { SetHttpsExtraTrustForTests(AYes ? QList{TLoopbackHttpsServer::Certificate()} : QList<QSslCertificate>{}); }
  void PointAtServer() { ASSERT_TRUE(WriteIni("Services", "ApiHost", FServer.HostPort())); }
  static QString Read(const QString& AFile, const QString& ASection, const QString& AKey) {
    return TMemIniFile(AFile).ReadString(ASection, AKey, QStringLiteral("(absent)"));
  }
  // Every thread started so far ends within a bound (the test fails, never hangs).
  static void WaitForThreads() { ASSERT_TRUE(WaitServiceThreads(20000)); }

  TestEnv FEnv;
  QDateTime FNow{QDate(2026, 12, 13), QTime(10, 30, 15)};
  TLoopbackHttpsServer FServer;
};
