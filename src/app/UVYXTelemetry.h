#pragma once
// Usage telemetry: per calendar month, how often the program starts and how
// many projects, albums, JPEG exports and PDF exports are made, kept with a
// random installation id in "telemetry.ini" in the per-user data folder, and
// reported to the API server (settings.ini [Services] ApiHost) at start-up and
// after each export until one report has been accepted that day. Nothing is
// shown to the user and every failure is silent.
//
// The public routines are called on the main thread and never fail; the report
// goes out on a service thread. Without an ApiHost nothing is sent and nothing
// is recorded as sent.

#include <QString>
#include <array>

struct THttpsReply;

void TelemetryInit();
void TelemetryTrackRun();
void TelemetryTrackProjectCreated();
void TelemetryTrackAlbumExported();
void TelemetryTrackJpgExport();
void TelemetryTrackPdfExport();
// Starts a report unless one was accepted today.
void TelemetrySendIfDue();

// ---- the parts, exposed for tests ----

// VYXDataDir() + "telemetry.ini".
QString TelemetryFile();
// 36 characters, "-" at the 9th, 14th, 19th and 24th, hexadecimal digits
// (either case) everywhere else.
bool IsValidGuid(const QString& S);

// One month's section as the report reads it.
struct TTelemetryMonth {
  QString FirstActivity, LastActivity;
  // run_count, projects_created, albums_exported, jpg_exports, pdf_exports
  std::array<int, 5> Counts{};
};
// The report: one line of JSON in a fixed key order. A date that is not
// "yyyy-mm-dd" is left out with its key.
QString TelemetryReport(const QString& AInstallationId, const QString& AMonth, const TTelemetryMonth& AData);
// True when the server accepted the report: status 200 and the exact text
// "ok":true somewhere in the whole body (a body cut at the size cap is a
// failure).
bool TelemetryAccepted(const THttpsReply& AReply);
// For tests: counting off again, as before TelemetryInit.
void ResetTelemetryForTests();
