// Usage telemetry: the report text, the counters file and the exchange with a
// loopback HTTPS server made by the test.
#include <QDir>
#include <QFile>

#include "ServicesTestKit.h"

namespace {

// A fixed valid lower-case id. It is used by the report tests and written into the file before the
// server exchange, so the expected JSON can be spelled out in full.
const QString Id = QStringLiteral("0f8e3c2a-1b4d-4e6f-9a0b-c1d2e3f4a5b6");

// A new TMemIniFile is built on each call, so it reads what the code under test has just written.
// The "(absent)" default lets a check tell a missing key apart from any stored value.
QString TelRead(const QString& ASection, const QString& AKey) {
  return TMemIniFile(TelemetryFile()).ReadString(ASection, AKey, QStringLiteral("(absent)"));
}

// The folder is made first because the telemetry file may sit in a directory that does not exist
// yet. WriteOnly truncates, so the file holds exactly AText. On a failed open, ASSERT_TRUE returns
// from this helper only, not from the calling test.
void WriteTelemetry(const QByteArray& AText) {
  QDir().mkpath(QFileInfo(TelemetryFile()).path());
  QFile f(TelemetryFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(AText);
}

}  // namespace

// Valid means 36 characters with dashes at fixed places and hex digits in either case. The quote
// case shows that a character able to end a JSON string is refused.
TEST(Telemetry, GuidTest) {
  const struct {
    const char* Text;
    bool Valid;
  } cases[] = {
      {"0f8e3c2a-1b4d-4e6f-9a0b-c1d2e3f4a5b6", true},
      {"0F8E3C2A-1B4D-4E6F-9A0B-C1D2E3F4A5B6", true},   // upper case passes
      {"0f8e3c2a-1b4d-4e6f-9a0b-c1d2e3f4a5b", false},   // 35 characters
      {"0f8e3c2a-1b4d-4e6f-9a0b-c1d2e3f4a5b67", false}, // 37
      {"0f8e3c2a1-b4d-4e6f-9a0b-c1d2e3f4a5b6", false},  // a dash out of place
      {"0f8e3c2a-1b4d-4e6f-9a0b-c1d2e3f4a5g6", false},  // not hexadecimal
      {"0f8e3c2a-1b4d-4e6f-9a0b-c1d2e3f4a5\"6", false}, // would break the report
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidGuid(QString::fromLatin1(c.Text)), c.Valid) << c.Text;
}

// The keys come out in a fixed order. The five counters follow m.Counts in order: run_count 3,
// projects_created 1, albums_exported 2, jpg_exports 5, pdf_exports 0. They are written as bare
// integers.
TEST(Telemetry, ReportTextKeepsTheKeyOrderAndLeavesOutEmptyOrMalformedDates) {
  TTelemetryMonth m;
  m.FirstActivity = "2026-12-01";
  m.LastActivity = "2026-12-13";
  m.Counts = {3, 1, 2, 5, 0};
  EXPECT_EQ(TelemetryReport(Id, "2026-12", m),
            "{\"installation_id\":\"" + Id +
                "\",\"vyx_version\":\"1.1.4\",\"reference_month\":\"2026-12\",\"first_activity\":\"2026-12-01\","
                "\"last_activity\":\"2026-12-13\",\"run_count\":3,\"projects_created\":1,\"albums_exported\":2,"
                "\"jpg_exports\":5,\"pdf_exports\":0}");
  // The bad dates are empty, one carrying a quote that would inject a key, a day-first date and
  // one with a trailing space. Each drops both activity keys but leaves the counters as they were.
  for (const QString& bad : {QString(), QStringLiteral("2026-12-1\",\"x\":\"1"), QStringLiteral("13/12/2026"),
                             QStringLiteral("2026-12-13 ")}) {
    m.FirstActivity = bad;
    m.LastActivity = bad;
    EXPECT_EQ(TelemetryReport(Id, "2026-12", m),
              "{\"installation_id\":\"" + Id +
                  "\",\"vyx_version\":\"1.1.4\",\"reference_month\":\"2026-12\",\"run_count\":3,"
                  "\"projects_created\":1,\"albums_exported\":2,\"jpg_exports\":5,\"pdf_exports\":0}")
        << bad.toStdString();
  }
}

// The fixture clock reads 2026-12-13, so the id's "created" date and the month section "2026-12"
// both come from it.
TEST_F(ServicesTest, InitAndCountersKeepTheFileSound) {
  // First start: an id and its date, then the month's counters.
  TelemetryInit();
  const QString id = TelRead("Install", "installation_id");
  EXPECT_TRUE(IsValidGuid(id)) << id.toStdString();
  EXPECT_EQ(id, id.toLower());
  EXPECT_EQ(TelRead("Install", "created"), "2026-12-13");
  // Counters live in a section named after the month, and the first and last activity dates are
  // both today.
  TelemetryTrackRun();
  TelemetryTrackPdfExport();
  TelemetryTrackPdfExport();
  EXPECT_EQ(TelRead("2026-12", "run_count"), "1");
  EXPECT_EQ(TelRead("2026-12", "pdf_exports"), "2");
  EXPECT_EQ(TelRead("2026-12", "first_activity"), "2026-12-13");
  EXPECT_EQ(TelRead("2026-12", "last_activity"), "2026-12-13");

  // Edited by hand: a negative, a non-integer and a saturated counter, an id in upper case.
  ResetTelemetryForTests();
  // The expected results trace as follows. -5 and "abc" are both read as 0, then each tracked
  // event makes them 1. jpg_exports holds 2147483647, the largest 32-bit int, and stays there
  // after an export instead of wrapping. first_activity 2026-12-02 is earlier than today and is
  // kept. The upper-case id is valid, so it is not rewritten.
  WriteTelemetry("[Install]\r\ninstallation_id=0F8E3C2A-1B4D-4E6F-9A0B-C1D2E3F4A5B6\r\n\r\n[2026-12]\r\nrun_count=-5\r\n"
                 "projects_created=abc\r\njpg_exports=2147483647\r\nfirst_activity=2026-12-02\r\n");
  TelemetryInit();
  TelemetryTrackRun();
  TelemetryTrackProjectCreated();
  TelemetryTrackJpgExport();
  EXPECT_EQ(TelRead("Install", "installation_id"), "0F8E3C2A-1B4D-4E6F-9A0B-C1D2E3F4A5B6");
  EXPECT_EQ(TelRead("2026-12", "run_count"), "1");
  EXPECT_EQ(TelRead("2026-12", "projects_created"), "1");
  EXPECT_EQ(TelRead("2026-12", "jpg_exports"), "2147483647");
  EXPECT_EQ(TelRead("2026-12", "first_activity"), "2026-12-02");

  // A damaged id is replaced at the next start.
  ResetTelemetryForTests();
  // This id has 35 characters, so it fails IsValidGuid. A new id replaces it, and "created" is set
  // to today.
  WriteTelemetry("[Install]\r\ninstallation_id=0f8e3c2a-1b4d-4e6f-9a0b-c1d2e3f4a5b\r\ncreated=2020-01-01\r\n");
  TelemetryInit();
  EXPECT_TRUE(IsValidGuid(TelRead("Install", "installation_id")));
  EXPECT_EQ(TelRead("Install", "created"), "2026-12-13");

  // The month rolls over with the clock; the old month stays.
  TelemetryTrackRun();
  // One run was counted in December. The clock then moves to 2027-01-01 00:00:05, so the next run
  // opens a new section, while December keeps its count and last date.
  FNow = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5));
  TelemetryTrackRun();
  EXPECT_EQ(TelRead("2027-01", "run_count"), "1");
  EXPECT_EQ(TelRead("2027-01", "first_activity"), "2027-01-01");
  EXPECT_EQ(TelRead("2026-12", "run_count"), "1");
  EXPECT_EQ(TelRead("2026-12", "last_activity"), "2026-12-13");
}

TEST_F(ServicesTest, AnUnwritableFolderTurnsCountingOff) {
  // A plain file named "arquivo" is made and set as LOCALAPPDATA, so no telemetry folder can be
  // created under it. The test expects counting to write nothing.
  ASSERT_TRUE(QFile(FEnv.Path("arquivo")).open(QIODevice::WriteOnly));
  qputenv("LOCALAPPDATA", FEnv.Path("arquivo").toUtf8());
  TelemetryInit();
  TelemetryTrackRun();
  EXPECT_FALSE(QFile::exists(TelemetryFile()));
}

TEST_F(ServicesTest, ExchangesWithTheServer) {
  struct TRow {
    const char* Name;
    TLoopbackBehaviour Reply;
    bool Trusted;
    bool Accepted;
  };
  // Only the exact text {"ok":true with no blank is accepted. The 1 MiB body and the reply padded
  // with 9000 bytes both pass a size cap and count as failures, even though the second starts as
  // an accepted reply.
  const TRow rows[] = {
      {"ok", Respond(200, "{\"ok\":true,\"next\":1}"), true, true},
      {"blank before true", Respond(200, "{\"ok\": true}"), true, false},
      {"server error", Respond(500, "{\"ok\":true}"), true, false},
      {"redirect", Respond(307, "{\"ok\":true}", "Location: /v1/elsewhere\r\n"), true, false},
      {"1 MiB body", Huge(), true, false},
      {"accepted but cut at the cap", Respond(200, "{\"ok\":true,\"pad\":\"" + QByteArray(9000, 'x') + "\"}"), true,
       false},
      {"garbage", Raw("not an answer\r\n\r\n"), true, false},
      {"untrusted certificate", Respond(200, "{\"ok\":true}"), false, false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // Each row gets a fresh environment and server. The ApiHost and the known id are written
    // before the reset and TelemetryInit, so the sent body is fully predictable.
    TestEnv env;
    TLoopbackHttpsServer server;
    ASSERT_TRUE(server.Listening());
    server.SetBehaviour(row.Reply);
    ASSERT_TRUE(WriteIni("Services", "ApiHost", server.HostPort()));
    WriteTelemetry("[Install]\r\ninstallation_id=" + Id.toUtf8() + "\r\n");
    Trust(row.Trusted);
    ResetTelemetryForTests();
    TelemetryInit();
    TelemetryTrackRun();
    TelemetrySendIfDue();
    // The send runs on a thread, so its results are checked only after WaitForThreads.
    WaitForThreads();

    const QList<TLoopbackRequest> requests = server.Requests();
    // There is exactly one connection in every row. The redirect is not followed, and with an
    // untrusted certificate no request arrives at all.
    EXPECT_EQ(server.Connections(), 1);
    ASSERT_EQ(requests.size(), row.Trusted ? 1 : 0);
    if (row.Trusted) {
      const TLoopbackRequest& r = requests[0];
      EXPECT_EQ(r.Method, "POST");
      EXPECT_EQ(r.Path, "/v1/telemetry");
      EXPECT_EQ(r.Headers.value("user-agent"), "Kelvora/1.1.4");
      EXPECT_EQ(r.Headers.value("content-type"), "application/json");
      EXPECT_EQ(r.Headers.value("accept-language"), "*");
      EXPECT_EQ(r.Headers.value("accept-encoding"), "identity");
      EXPECT_EQ(r.Body, "{\"installation_id\":\"" + Id.toUtf8() +
                            "\",\"vyx_version\":\"1.1.4\",\"reference_month\":\"2026-12\",\"first_activity\":"
                            "\"2026-12-13\",\"last_activity\":\"2026-12-13\",\"run_count\":1,\"projects_created\":0,"
                            "\"albums_exported\":0,\"jpg_exports\":0,\"pdf_exports\":0}");
    }
    if (row.Reply.Kind == lrHuge) {
      // With the huge reply, the client closes the connection before reading the whole body.
      EXPECT_TRUE(WaitUntil([&] { return server.ClientLeftEarly(); }));
    }
    // last_send_date is written only on acceptance. The status is "ok" with a date, or "falha"
    // with date and time from the fixture clock.
    EXPECT_EQ(TelRead("State", "last_send_date"), row.Accepted ? "2026-12-13" : "(absent)");
    EXPECT_EQ(TelRead("State", "last_send_status"), row.Accepted ? "ok 2026-12-13" : "falha 2026-12-13 10:30");

    // Accepted: no second send today. Failed: the next export tries again.
    TelemetrySendIfDue();
    WaitForThreads();
    EXPECT_EQ(server.Connections(), row.Accepted ? 1 : 2);
    // Service threads are stopped, with a 10000 limit, before the next row builds its environment.
    ASSERT_TRUE(StopServiceThreads(10000));
  }
}

TEST_F(ServicesTest, WithoutAnApiHostNothingIsSentOrRecorded) {
  TelemetryInit();
  TelemetryTrackRun();
  // An empty host, a blank one and one carrying a path all give no URL. Nothing connects to
  // FServer and no status is recorded.
  for (const QString& host : {QString(), QStringLiteral("  "), QStringLiteral("127.0.0.1:1/x")}) {
    ASSERT_TRUE(WriteIni("Services", "ApiHost", host));
    TelemetrySendIfDue();
    WaitForThreads();
  }
  EXPECT_EQ(FServer.Connections(), 0);
  EXPECT_EQ(TelRead("State", "last_send_status"), "(absent)");
}

// The host is trimmed, and the URL is always https. The port must be 1 to 65535. User info, path,
// query, fragment, a scheme or an inner space gives an empty URL. An IPv6 literal keeps its
// brackets.
TEST(Services, ApiHostGivesAnHttpsAddressOrNone) {
  const struct {
    const char* Host;
    const char* Url;
  } cases[] = {
      {"", ""},
      {"api.example.com", "https://api.example.com/v1/telemetry"},
      {" api.example.com:8443 ", "https://api.example.com:8443/v1/telemetry"},
      {"[::1]:8443", "https://[::1]:8443/v1/telemetry"},
      {"api.example.com:0", ""},
      {"api.example.com:99999", ""},
      {"user@api.example.com", ""},
      {"api.example.com/other", ""},
      {"api.example.com?x=1", ""},
      {"api.example.com#x", ""},
      {"http://api.example.com", ""},
      {"api example.com", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ServiceApiUrlFor(QString::fromLatin1(c.Host), "/v1/telemetry").toString(), QString::fromLatin1(c.Url))
        << c.Host;
}
