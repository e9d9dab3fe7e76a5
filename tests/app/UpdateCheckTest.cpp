// The update check: version rules, reply outcomes, and the check against a
// loopback HTTPS server made by the test.
#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include "ServicesTestKit.h"
#include "app/UVYXUpdateCheck.h"

TEST(UpdateCheck, VersionSyntaxAndComparison) {
  const struct {
    const char* A;
    const char* B;
    int Result;
  } compare[] = {
      {"1.1.4", "1.1.4", 0}, {"1.1.4.0", "1.1.4", 0}, {"1.2", "1.1.9", 1},  {"1.1.10", "1.1.9", 1},
      {"1.1", "1.1.4", -1},  {"1..4", "1.0.4", 0},    {"2", "10", -1},      {"1.x.5", "1.0.5", 0},
      {" 1. 2", "1.2", 0},   {"99999999999", "1", -1},
  };
  for (const auto& c : compare)
    EXPECT_EQ(VerCompare(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), c.Result) << c.A << " vs " << c.B;
  // LooksLikeVersion accepts only digits and dots with at least one digit, so "1." passes and
  // "..." fails. Spaces, letters and a leading "v" are rejected. Length is capped: 24 characters
  // pass, 25 fail.
  const struct {
    const char* Text;
    bool Looks;
  } looks[] = {
      {"1.2.3", true},  {"7", true},   {"1.", true},  {"", false},  {"...", false},
      {"1.2a", false},  {"1 .2", false}, {"v1.2", false},
      {"123456789012345678901234", true}, {"1234567890123456789012345", false},
  };
  for (const auto& c : looks) EXPECT_EQ(LooksLikeVersion(QString::fromLatin1(c.Text)), c.Looks) << c.Text;
}

TEST(UpdateCheck, ReplyOutcomes) {
  // Builds a reply marked as answered; a default THttpsReply stands for an exchange that got no
  // answer.
  const auto reply = [](int status, const char* body) {
    THttpsReply r;
    r.Answered = true;
    r.Status = status;
    r.Body = body;
    return r;
  };
  // Unanswered replies, non-200 statuses and empty bodies give "sem resposta", and unparseable
  // JSON gives "json invalido". A non-object, a non-string or malformed version, or a download
  // address that is missing or not https gives "json incompleto". A version equal to or below
  // 1.1.4 is up to date, reported with the server text trimmed.
  const struct {
    THttpsReply Reply;
    const char* Outcome;
  } cases[] = {
      {THttpsReply{}, "sem resposta"},
      {reply(404, "{\"version\":\"9\",\"download_url\":\"https://k.example/d\"}"), "sem resposta"},
      {reply(200, ""), "sem resposta"},
      {reply(200, "{\"version\":"), "json invalido"},
      {reply(200, "[\"9\"]"), "json incompleto"},
      {reply(200, "{\"version\":9,\"download_url\":\"https://k.example/d\"}"), "json incompleto"},
      {reply(200, "{\"version\":\"9a\",\"download_url\":\"https://k.example/d\"}"), "json incompleto"},
      {reply(200, "{\"version\":\"1234567890123456789012345\",\"download_url\":\"https://k.example/d\"}"),
       "json incompleto"},
      {reply(200, "{\"version\":\"9\"}"), "json incompleto"},
      {reply(200, "{\"version\":\"9\",\"download_url\":\"http://k.example/d\"}"), "json incompleto"},
      {reply(200, "{\"version\":\"9\",\"download_url\":\"k.example/d\"}"), "json incompleto"},
      {reply(200, "{\"version\":\"9\",\"download_url\":\"file:///etc/passwd\"}"), "json incompleto"},
      {reply(200, "{\"version\":\" 1.1.4 \",\"download_url\":\"https://k.example/d\"}"), "atualizado (servidor 1.1.4)"},
      {reply(200, "{\"version\":\"1.1.4.0\",\"download_url\":\"https://k.example/d\"}"),
       "atualizado (servidor 1.1.4.0)"},
      {reply(200, "{\"version\":\"1.0\",\"download_url\":\"https://k.example/d\"}"), "atualizado (servidor 1.0)"},
  };
  for (const auto& c : cases) {
    TUpdateOffer offer;
    // No outcome but a newer version may fill NewVersion, so every case here leaves it empty.
    EXPECT_EQ(UpdateOutcome(c.Reply, offer), QString::fromLatin1(c.Outcome)) << c.Reply.Body.constData();
    EXPECT_TRUE(offer.NewVersion.isEmpty());
  }

  // The same offer is reused by both calls below. The second call's expectations show
  // UpdateOutcome overwrites NotesUrl and Mandatory rather than keeping the first call's values.
  TUpdateOffer offer;
  EXPECT_EQ(UpdateOutcome(reply(200, "{\"version\":\" 1.2 \",\"download_url\":\" https://k.example/d \","
                                     "\"notes_url\":\"https://k.example/n\",\"mandatory\":true}"),
                          offer),
            "nova versao 1.2");
  // The installed version is 1.1.4, and both the version and the download address come back with
  // their surrounding spaces trimmed.
  EXPECT_EQ(offer.Installed, "1.1.4");
  EXPECT_EQ(offer.NewVersion, "1.2");
  EXPECT_EQ(offer.DownloadUrl, "https://k.example/d");
  EXPECT_EQ(offer.NotesUrl, "https://k.example/n");
  EXPECT_TRUE(offer.Mandatory);
  // A notes address that is not https shows no notes button; a non-Boolean mandatory is false.
  EXPECT_EQ(UpdateOutcome(reply(200, "{\"version\":\"1.2\",\"download_url\":\"https://k.example/d\","
                                     "\"notes_url\":\"javascript:alert(1)\",\"mandatory\":\"yes\"}"),
                          offer),
            "nova versao 1.2");
  EXPECT_TRUE(offer.NotesUrl.isEmpty());
  EXPECT_FALSE(offer.Mandatory);
}

TEST_F(ServicesTest, UpdateCheckAgainstTheServer) {
  PointAtServer();
  const struct {
    TLoopbackBehaviour Reply;
    const char* Outcome;
    bool Offered;
  } rows[] = {
      {Respond(404, "{}"), "sem resposta", false},
      {Respond(200, ""), "sem resposta", false},
      {Respond(200, "{\"version\":\"1.2\",\"download_url\":\"http://k.example/d\"}"), "json incompleto", false},
      {Respond(200, "{\"version\":\"1.2\",\"download_url\":\"https://k.example/d\"}"), "nova versao 1.2", true},
  };
  // Counts one expected request per row. It indexes FServer.Requests() and is compared with the
  // server's connection count after the second, suppressed call.
  int connections = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Outcome);
    // Removing the state file makes the check due again for this row; the assertion also holds
    // when there was no file to remove.
    ASSERT_TRUE(QFile::remove(UpdateFile()) || !QFile::exists(UpdateFile()));
    FServer.SetBehaviour(row.Reply);
    QObject context;
    int shown = 0;
    bool onMainThread = false;
    TUpdateOffer seen;
    // The presenter records how often it ran, whether it ran on the application's main thread, and
    // the offer it was given.
    UpdateCheckIfDue(&context, [&](const TUpdateOffer& offer) {
      ++shown;
      onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
      seen = offer;
    });
    WaitForThreads();
    ++connections;
    EXPECT_EQ(Read(UpdateFile(), "Check", "last_check"), "2026-12-13");
    EXPECT_EQ(Read(UpdateFile(), "Check", "last_result"), row.Outcome);
    // This row's request is entry connections - 1: a bodiless GET to the version path with a user
    // agent ending in the installed version and no content type.
    const TLoopbackRequest r = FServer.Requests().value(connections - 1);
    EXPECT_EQ(r.Method, "GET");
    EXPECT_EQ(r.Path, "/v1/version");
    EXPECT_EQ(r.Headers.value("user-agent"), "Kelvora/1.1.4");
    EXPECT_EQ(r.Headers.value("accept-language"), "*");
    EXPECT_FALSE(r.Headers.contains("content-type"));
    EXPECT_TRUE(r.Body.isEmpty());

    // The offer arrives through the event loop, once: the check's thread has
    // ended, so whatever it posted is waiting there.
    EXPECT_EQ(shown, 0);
    // Only the event loop delivers the posted offer, which is why shown was still 0 just above.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, row.Offered ? 1 : 0);
    if (row.Offered) {
      EXPECT_TRUE(onMainThread);
      EXPECT_EQ(seen.NewVersion, "1.2");
    }
    // Whatever the outcome, no second check that day.
    UpdateCheckIfDue(&context, [&](const TUpdateOffer&) { ++shown; });
    WaitForThreads();
    // The state file now exists with today's check, so the second call opens no connection
    // whatever the outcome was.
    EXPECT_EQ(FServer.Connections(), connections);
  }
}

// The context is destroyed before the event loop runs. The outcome is still written to the state
// file, but the posted offer is never shown.
TEST_F(ServicesTest, AnOfferForAContextThatIsGoneIsDropped) {
  PointAtServer();
  FServer.SetBehaviour(Respond(200, "{\"version\":\"2.0\",\"download_url\":\"https://k.example/d\"}"));
  int shown = 0;
  {
    QObject context;
    UpdateCheckIfDue(&context, [&](const TUpdateOffer&) { ++shown; });
    WaitForThreads();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(Read(UpdateFile(), "Check", "last_result"), "nova versao 2.0");
  EXPECT_EQ(shown, 0);
}

// Hold makes the server keep both requests unanswered. WaitUntil gives them up to 10000 ms to
// arrive, and WaitServiceThreads(50) failing proves the threads are still blocked on the server.
TEST_F(ServicesTest, AHeldRequestNeverBlocksTheCallerAndStopEndsIt) {
  PointAtServer();
  FServer.SetBehaviour(Hold());
  TelemetryInit();
  TelemetryTrackRun();
  QObject context;
  int shown = 0;
  // Both return at once although the server never answers (a blocking call
  // would run into the test's time-out).
  TelemetrySendIfDue();
  UpdateCheckIfDue(&context, [&](const TUpdateOffer&) { ++shown; });
  ASSERT_TRUE(WaitUntil([&] { return FServer.Requests().size() == 2; }, 10000));
  EXPECT_FALSE(WaitServiceThreads(50));
  // The shutdown aborts both exchanges; a cut-short exchange records nothing.
  EXPECT_TRUE(StopServiceThreads(5000));
  EXPECT_EQ(Read(TelemetryFile(), "State", "last_send_status"), "(absent)");
  EXPECT_EQ(Read(UpdateFile(), "Check", "last_check"), "(absent)");
  EXPECT_EQ(shown, 0);
}

// With no PointAtServer call there is no host to contact, so no connection is made and no state
// file is written.
TEST_F(ServicesTest, WithoutAnApiHostNoCheckStarts) {
  QObject context;
  UpdateCheckIfDue(&context, [](const TUpdateOffer&) {});
  WaitForThreads();
  EXPECT_EQ(FServer.Connections(), 0);
  EXPECT_FALSE(QFile::exists(UpdateFile()));
}
