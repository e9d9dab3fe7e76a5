#pragma once
// Preference learning: how the user treats the planner's layout suggestions.
// Each suggestion is staged as the observation of its spread; later gestures on
// the spread are counted on it; after a save every observation is compared
// with the spread's layout, classified and appended as one JSON line to the
// month's event file in the profile folder. The recorded preferences never
// change a suggestion. Main thread only: the switches and the session are
// shared without a lock.

#include "layout/UEditorialProfileIdentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <span>

class TAlbumProject;

// Preference learning is on. The main window sets it from the per-user
// setting and makes the recording calls only while it holds.
inline bool EditorialProfileEnabled = false;
// When not empty, the profile folder (a trailing delimiter is ignored).
inline QString EditorialProfileDirOverride;

// Clock (local time) and random source of the module; tests replace them.
// Empty = the system clock and the operating system's generator. The random
// source returns a value in [0, bound).
inline std::function<QDateTime()> EditorialProfileClock;
inline std::function<std::uint32_t(std::uint32_t bound)> EditorialProfileRandom;

inline constexpr int PROFILE_SCHEMA_VERSION = 1;
// The largest "profile.json" read (it holds one short line); a larger one is
// refused with its own message before it is read whole, and left as it is.
inline constexpr qint64 PROFILE_MAX_FILE_BYTES = 1024 * 1024;

// The observation of one spread.
struct TSpreadObs {
  bool Staged = false;  // a suggestion was staged for the spread
  TSolutionId Suggested;
  std::vector<TSolutionId> Alternatives;  // offer order
  std::int32_t AltCycles = 0;
  std::int32_t AltChosenIx = -1;  // alternative shown last
  std::int32_t EditGestures = 0;
  QStringList EditKinds;  // distinct, sorted, A-Z folded
  bool TemplateApplied = false;
  TSpreadCharacteristics Chars;  // of the suggestion
  QString Flags;                 // planner switches at staging: "hierK=%d;vf=%d;sg=%d"
};

// The profile folder, without a trailing delimiter: the override when set,
// else "profile" in the per-user data folder.
QString ProfileDir();

// Drops every observation and starts a new session id.
void EditorialProfileResetSession();
// The current session id (16 lower-case hex digits).
QString EditorialProfileSessionId();

// Stages the suggestion of a spread, starting its observation over. The
// rectangles are the spread's slots when given, else the plan's synthesised
// ones; ratios and scores are read by the assignments' sequence indices.
void EditorialProfileStageSuggestion(std::int32_t spreadIx, const TSpreadPlan& plan, double spreadWidthCm,
                                     double spreadHeightCm, const TPhotoSlotList* spreadSlots,
                                     std::span<const double> ratioBySeq, std::span<const std::int32_t> scoreBySeq);
// The identities of the offered alternatives, winner first.
void EditorialProfileStageAlternatives(std::int32_t spreadIx, const TLayoutPlan& plans,
                                       const TTemplateLibrary* library);
void EditorialProfileNoteAltCycled(std::int32_t spreadIx, std::int32_t altIx);
void EditorialProfileNoteEdit(std::int32_t spreadIx, const QString& kind);
void EditorialProfileNoteTemplateApplied(std::int32_t spreadIx);

// The observation of a spread, or null (for inspection).
const TSpreadObs* EditorialProfileObservation(std::int32_t spreadIx);

// After a successful save: one event line per observed spread, by ascending
// spread index, each observation dropped once its line is written (or when its
// spread no longer exists or it has nothing to record). On a file error it
// returns false with a Portuguese `error`; the observations not yet written
// stay for the next flush. Lines already written stay in the file.
bool EditorialProfileFlush(const TAlbumProject* project, QString* error = nullptr);

// "kept", "replaced_alternative", "replaced_template", "kept_edited",
// "restructured_same_k" or "restructured"; `chosenIx` is the matched
// alternative for "replaced_alternative", else -1.
QString ClassifyOutcome(const TSpreadObs& obs, const TSolutionId& final, std::int32_t& chosenIx);

namespace EditorialProfile {

QDateTime Now();
// Uniform value in [0, bound).
std::uint32_t Random(std::uint32_t bound);
// Local date and time as 2024-05-01T14:03:09.
QString Timestamp(const QDateTime& t);
// prefix + yyyymm + ".jsonl" of the given local time ("events-202405.jsonl").
QString MonthlyFileName(const QString& prefix, const QDateTime& t);
// `dir` when given (a trailing delimiter is ignored), else ProfileDir().
QString ResolveDir(const QString& dir);
// Appends `line` and one LF to the file in one write, creating the folder and
// the file. A short write is cut back so no partial line stays. False with a
// Portuguese `error` on failure.
bool AppendLine(const QString& dir, const QString& fileName, const QByteArray& line, QString* error);
// The lines of the folder's files matching `nameFilters`, files in name
// order, each without the spaces and control characters at its ends; empty
// lines left out. A missing folder or an unreadable file gives nothing.
QList<QByteArray> ReadLines(const QString& dir, const QStringList& nameFilters);
// Inserts `text` into a list kept sorted with A-Z folding, ignoring a duplicate.
void AddSortedDistinct(QStringList& list, const QString& text);
// Items joined with commas; an item holding a space or control character, a
// comma or a double quote is quoted, its quotes doubled. SplitCommaText reads
// that form back (items untrimmed).
QString JoinCommaText(const QStringList& items);
QStringList SplitCommaText(const QString& text);

}  // namespace EditorialProfile
