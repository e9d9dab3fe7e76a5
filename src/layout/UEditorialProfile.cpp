/*
 * Keeps a per-process session of observations, one per spread index, and writes them out as JSON
 * lines. The planner stages a suggestion (and its alternatives) for a spread, and the editing code
 * counts what the user then does to it: alternatives cycled, edit gestures, templates applied.
 * EditorialProfileFlush compares each spread's final slots with what was staged, classifies the
 * outcome, and appends one line per spread to a monthly events file. The observations are erased
 * as the lines are written. The project is identified only by a salted hash of its file name, with
 * the salt kept in profile.json.
 */
#include "layout/UEditorialProfile.h"

#include "layout/UEditorialProfileJson.h"
#include "model/UAlbumProject.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/DataDir.h"
#include "platform/PascalText.h"
#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRandomGenerator>
#include <cerrno>
#include <map>

using namespace EditorialProfile;

namespace {

// Id stays empty until Session() first runs; the map keeps observations ordered by spread index,
// so Flush writes them in that order.
struct TSessionState {
  QString Id;
  std::map<std::int32_t, TSpreadObs> Observations;  // ascending spread index
};

// Hex digest of the SHA-1 of the UTF-8 bytes; callers keep the first 16 characters.
QString Sha1Hex(const QString& text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The seed is the clock to the millisecond plus a random number. Both come through Now and Random,
// so hooks set on those make the id repeatable.
QString NewSessionId() {
  const QString seed = QLocale::c().toString(Now(), QStringLiteral("yyyyMMddhhmmsszzz")) +
                       QString::number(Random(2147483647u));
  return Sha1Hex(seed).left(16);
}

TSessionState& Session() {
  static TSessionState state;
  if (state.Id.isEmpty()) state.Id = NewSessionId();
  return state;
}

// operator[] creates a default observation for an unseen index, so every Note call on a new spread
// adds an entry that Flush later visits.
TSpreadObs& Obs(std::int32_t spreadIx) { return Session().Observations[spreadIx]; }

const char* OriginStr(TSolutionOrigin origin) {
  switch (origin) {
    case soNative: return "native";
    case soSynth: return "synth";
    case soLearned: return "learned";
    case soManual: return "manual";
    default: return "unknown";
  }
}

QByteArray SolIdJson(const TSolutionId& id) {
  return "{\"geomHash\":" + JStr(id.GeomHash) + ",\"layoutClass\":" + JStr(id.LayoutClass) +
         ",\"k\":" + JInt(id.K) + ",\"origin\":\"" + OriginStr(id.Origin) + "\"}";
}

QByteArray CharsJson(const TSpreadCharacteristics& c) {
  return "{\"k\":" + JInt(c.K) + ",\"photoOrient\":{\"land\":" + JInt(c.NLand) + ",\"port\":" + JInt(c.NPort) +
         ",\"square\":" + JInt(c.NSquare) + "},\"stars\":{\"s1\":" + JInt(c.S1) + ",\"s2\":" + JInt(c.S2) +
         ",\"s3\":" + JInt(c.S3) + "},\"spreadAspect\":" + JNum(c.SpreadAspect) +
         ",\"slotAreaP20\":" + JNum(c.SlotAreaP20) + ",\"slotAreaP50\":" + JNum(c.SlotAreaP50) +
         ",\"slotLongEdgeCmP20\":" + JNum(c.SlotLongEdgeCmP20) + ",\"coverageFrac\":" + JNum(c.CoverageFrac) +
         ",\"aspectSpread\":" + JNum(c.AspectSpread) + ",\"symmetryScore\":" + JNum(c.SymmetryScore) + "}";
}

// The installation salt from "profile.json"; a missing file or a salt shorter
// than 8 characters makes a new one and rewrites the file.
bool EnsureInstallSalt(const QString& dir, QString& salt, QString* error) {
  // The salt file lives beside the monthly event files in the same folder.
  const QString path = dir + QStringLiteral("/profile.json");
  QByteArray bytes;
  // Only an oversized file is an error; any other result that leaves no bytes falls through to
  // making a new salt.
  if (ReadFileUpTo(path, PROFILE_MAX_FILE_BYTES, bytes) == frrTooLarge) {
    if (error)
      *error = QStringLiteral("O arquivo de perfil \"%1\" é grande demais (mais de %2 KB).")
                   .arg(path)
                   .arg(PROFILE_MAX_FILE_BYTES / 1024);
    return false;
  }
  if (!bytes.isEmpty()) {
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    salt = doc.object().value(QStringLiteral("installSalt")).toString();
    // Unparsable JSON, a missing key or a salt under 8 characters all give a short salt here and
    // lead to a new one.
    if (salt.size() >= 8) return true;
  }
  static const char kHex[] = "0123456789abcdef";
  salt.clear();
  // 32 hex digits, each drawn with Random(16).
  for (int i = 0; i < 32; ++i) salt += QLatin1Char(kHex[Random(16)]);
  const QByteArray line = "{\"v\":" + JInt(PROFILE_SCHEMA_VERSION) + ",\"installSalt\":" + JStr(salt) +
                          ",\"createdUtc\":" + JStr(Timestamp(Now())) + ",\"engineBaseline\":\"2c927218\"}\r\n";
  // The new salt replaces the whole file with this single line, written atomically.
  return WriteFileAtomically(path, line, error);
}

// The object is left open: callers append their own fields and the closing brace.
QByteArray CommonHead(const QString& ts, const char* kind, const QString& projectKey, std::int32_t spreadIx) {
  return "{\"v\":" + JInt(PROFILE_SCHEMA_VERSION) + ",\"ts\":" + JStr(ts) + ",\"kind\":\"" + kind +
         "\",\"session\":" + JStr(Session().Id) + ",\"projectKey\":" + JStr(projectKey) +
         ",\"spreadIx\":" + JInt(spreadIx);
}

QByteArray OutcomeLine(const TSpreadObs& obs, const TSolutionId& final, const QString& ts, const QString& projectKey,
                       std::int32_t spreadIx) {
  std::int32_t chosenIx = -1;
  const QString outcome = ClassifyOutcome(obs, final, chosenIx);
  // Origin of the final layout: that of the matched alternative, the suggestion's when kept
  // unchanged, and manual in every other outcome, kept_edited included.
  TSolutionId finalId = final;
  if (chosenIx >= 0)
    finalId.Origin = obs.Alternatives[std::size_t(chosenIx)].Origin;
  else if (outcome == u"kept")
    finalId.Origin = obs.Suggested.Origin;
  else
    finalId.Origin = soManual;
  return CommonHead(ts, "spread_outcome", projectKey, spreadIx) + ",\"suggested\":" + SolIdJson(obs.Suggested) +
         ",\"final\":" + SolIdJson(finalId) + ",\"outcome\":" + JStr(outcome) + ",\"altChosenIx\":" + JInt(chosenIx) +
         ",\"altCount\":" + JInt(qint64(obs.Alternatives.size())) + ",\"altCycles\":" + JInt(obs.AltCycles) +
         ",\"editGestures\":" + JInt(obs.EditGestures) + ",\"editKinds\":" + JStr(JoinCommaText(obs.EditKinds)) +
         ",\"characteristics\":" + CharsJson(obs.Chars) + ",\"engineFlags\":" + JStr(obs.Flags) + "}";
}

QByteArray ManualOnlyLine(const TSpreadObs& obs, const TSolutionId& final, const QString& ts,
                          const QString& projectKey, std::int32_t spreadIx) {
  return CommonHead(ts, "manual_only", projectKey, spreadIx) + ",\"final\":" + SolIdJson(final) +
         ",\"editGestures\":" + JInt(obs.EditGestures) + ",\"editKinds\":" + JStr(JoinCommaText(obs.EditKinds)) + "}";
}

}  // namespace

namespace EditorialProfile {

QDateTime Now() { return EditorialProfileClock ? EditorialProfileClock() : QDateTime::currentDateTime(); }

std::uint32_t Random(std::uint32_t bound) {
  // A zero bound returns 0 before any modulo by zero. A hook's value is reduced modulo the bound,
  // so it always lands in [0, bound).
  if (bound == 0) return 0;
  return EditorialProfileRandom ? EditorialProfileRandom(bound) % bound : QRandomGenerator::system()->bounded(bound);
}

// Local time without zone suffix, formatted in the C locale so digits do not depend on the user's
// locale.
QString Timestamp(const QDateTime& t) { return QLocale::c().toString(t, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")); }

QString MonthlyFileName(const QString& prefix, const QDateTime& t) {
  // With prefix "events-", every event of one month goes to the same file, events-YYYYMM.jsonl.
  return prefix + QLocale::c().toString(t, QStringLiteral("yyyyMM")) + QStringLiteral(".jsonl");
}

QString ResolveDir(const QString& dir) {
  // Trailing slashes are removed, but a lone "/" is kept.
  QString d = dir.isEmpty() ? ProfileDir() : dir;
  while (d.size() > 1 && d.endsWith(u'/')) d.chop(1);
  return d;
}

bool AppendLine(const QString& dir, const QString& fileName, const QByteArray& line, QString* error) {
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(dir)) {
    if (error) *error = QStringLiteral("Não foi possível criar a pasta do perfil editorial \"%1\".").arg(dir);
    return false;
  }
  const QString path = dir + u'/' + fileName;
  QFile file;
  QString why;
  if (!OpenFileForAppend(path, file, &why)) {
    if (error) *error = QStringLiteral("Não foi possível abrir o arquivo \"%1\" (%2).").arg(path, why);
    return false;
  }
  // The size before writing lets a short write be cut back off, so the file never ends in a
  // partial line.
  const qint64 sizeBefore = file.size();
  const QByteArray bytes = line + '\n';
  // errno is cleared so a value left by an earlier call is not reported as the cause.
  errno = 0;
  if (file.write(bytes) != bytes.size()) {
    const int code = errno;
    // A short write the system gave no cause for: the disk is full.
    if (error)
      *error = QStringLiteral("Não foi possível gravar no arquivo \"%1\" (%2).")
                   .arg(path, code != 0 ? WriteStepCause(QStringLiteral("os dados não puderam ser gravados"), code)
                                        : WriteErrorCause(ENOSPC));
    file.resize(sizeBefore);
    return false;
  }
  return true;
}

// Lines of the matching files, taken in name order, each trimmed of bytes up to 32 (spaces, CR,
// LF, controls) at both ends. Blank lines are dropped, unopenable files are skipped, and a missing
// folder gives an empty list.
QList<QByteArray> ReadLines(const QString& dir, const QStringList& nameFilters) {
  QList<QByteArray> lines;
  const QDir folder(dir);
  if (!folder.exists()) return lines;
  for (const QString& name : folder.entryList(nameFilters, QDir::Files, QDir::Name)) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    while (!file.atEnd()) {
      const QByteArray line = file.readLine();
      // Nothing read before the end the file reports: a read error or a file
      // shorter than its size. atEnd() would stay false for ever.
      if (line.isEmpty()) break;
      qsizetype from = 0, to = line.size();
      while (from < to && static_cast<unsigned char>(line[from]) <= 32) ++from;
      while (to > from && static_cast<unsigned char>(line[to - 1]) <= 32) --to;
      if (to > from) lines.append(line.mid(from, to - from));
    }
  }
  return lines;
}

// Linear insertion by CompareText keeps the list sorted; text that compares equal to an entry
// already present is not added again.
void AddSortedDistinct(QStringList& list, const QString& text) {
  qsizetype i = 0;
  while (i < list.size() && CompareText(list[i], text) < 0) ++i;
  if (i < list.size() && CompareText(list[i], text) == 0) return;
  list.insert(i, text);
}

// An item holding a comma, a quote or any character up to 32 is quoted with inner quotes doubled:
// a, b,c and say "hi" become a,"b,c","say ""hi""". SplitCommaText reverses this.
QString JoinCommaText(const QStringList& items) {
  QString out;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i > 0) out += u',';
    const QString& item = items[i];
    bool quote = false;
    for (QChar ch : item)
      if (ch.unicode() <= 32 || ch == u',' || ch == u'"') quote = true;
    if (quote) {
      QString doubled = item;
      doubled.replace(u'"', QStringLiteral("\"\""));
      out += u'"' + doubled + u'"';
    } else {
      out += item;
    }
  }
  return out;
}

// An empty text gives one empty item, and a trailing comma gives a final empty item.
QStringList SplitCommaText(const QString& text) {
  QStringList items;
  QString current;
  bool inQuotes = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (inQuotes) {
      if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        current += u'"';
        ++i;
      } else if (ch == u'"') {
        inQuotes = false;
      } else {
        current += ch;
      }
    } else if (ch == u'"') {
      inQuotes = true;
    } else if (ch == u',') {
      items.append(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  items.append(current);
  return items;
}

}  // namespace EditorialProfile

QString ProfileDir() {
  if (!EditorialProfileDirOverride.isEmpty()) return ResolveDir(EditorialProfileDirOverride);
  return VYXDataDir() + QStringLiteral("profile");
}

// Unflushed observations are discarded and a fresh id is drawn.
void EditorialProfileResetSession() {
  TSessionState& s = Session();
  s.Observations.clear();
  s.Id = NewSessionId();
}

QString EditorialProfileSessionId() { return Session().Id; }

void EditorialProfileStageSuggestion(std::int32_t spreadIx, const TSpreadPlan& plan, double spreadWidthCm,
                                     double spreadHeightCm, const TPhotoSlotList* spreadSlots,
                                     std::span<const double> ratioBySeq, std::span<const std::int32_t> scoreBySeq) {
  // Restaging a spread clears what the user did to the earlier suggestion, so the counts always
  // refer to the latest one.
  TSpreadObs& o = Obs(spreadIx);
  o.EditKinds.clear();
  o.AltCycles = 0;
  o.AltChosenIx = -1;
  o.EditGestures = 0;
  o.TemplateApplied = false;
  o.Alternatives.clear();

  // The spread's actual slots, when given, take precedence over the plan's rectangles.
  const TRectNArr rects = spreadSlots ? RectsOfSlots(*spreadSlots) : RectsOfPlan(plan);
  const auto placed = std::int32_t(plan.Assignments.size());
  o.Suggested = SolutionIdOfRects(rects, plan.Origin == loSynth ? soSynth : soNative);
  // K is the number of photos placed, whatever the rectangles' solution id computed.
  o.Suggested.K = placed;

  std::vector<double> ratios;
  std::vector<std::int32_t> scores;
  for (const TSlotAssignment& a : plan.Assignments) {
    // A sequence index outside the tables falls back to ratio 1.0 and score 0, so ratios and
    // scores stay aligned with the assignments.
    const bool inRatios = a.SeqIndex >= 0 && std::size_t(a.SeqIndex) < ratioBySeq.size();
    const bool inScores = a.SeqIndex >= 0 && std::size_t(a.SeqIndex) < scoreBySeq.size();
    ratios.push_back(inRatios ? ratioBySeq[std::size_t(a.SeqIndex)] : 1.0);
    scores.push_back(inScores ? scoreBySeq[std::size_t(a.SeqIndex)] : 0);
  }
  o.Chars = CharacteristicsOf(rects, spreadWidthCm, spreadHeightCm, ratios, scores);
  o.Chars.K = placed;
  o.Flags = QStringLiteral("hierK=%1;vf=%2;sg=%3")
                .arg(int(LayoutSwitches.HierarchicalKPlanningEnabled))
                .arg(int(LayoutSwitches.VisualFillEnabled))
                .arg(int(LayoutSwitches.SlotSizeGuardEnabled));
  // Staged selects the spread_outcome line in Flush; without it only edits produce a manual_only
  // line.
  o.Staged = true;
}

void EditorialProfileStageAlternatives(std::int32_t spreadIx, const TLayoutPlan& plans,
                                       const TTemplateLibrary* library) {
  TSpreadObs& o = Obs(spreadIx);
  // Alternatives are replaced, but AltCycles and AltChosenIx are left as they are.
  o.Alternatives.clear();
  for (const TSpreadPlan& plan : plans) o.Alternatives.push_back(SolutionIdOfPlanL(plan, library));
}

void EditorialProfileNoteAltCycled(std::int32_t spreadIx, std::int32_t altIx) {
  TSpreadObs& o = Obs(spreadIx);
  ++o.AltCycles;
  o.AltChosenIx = altIx;
}

void EditorialProfileNoteEdit(std::int32_t spreadIx, const QString& kind) {
  TSpreadObs& o = Obs(spreadIx);
  ++o.EditGestures;
  if (!kind.isEmpty()) AddSortedDistinct(o.EditKinds, kind);
}

void EditorialProfileNoteTemplateApplied(std::int32_t spreadIx) { Obs(spreadIx).TemplateApplied = true; }

const TSpreadObs* EditorialProfileObservation(std::int32_t spreadIx) {
  const auto& all = Session().Observations;
  const auto it = all.find(spreadIx);
  return it == all.end() ? nullptr : &it->second;
}

// Tests run in a fixed order: a geometry hash equal to the suggestion's means kept even if an
// alternative matches too, and the first matching alternative wins. After that, an applied
// template, then the same layout class, then the same photo count decide.
QString ClassifyOutcome(const TSpreadObs& obs, const TSolutionId& final, std::int32_t& chosenIx) {
  chosenIx = -1;
  if (final.GeomHash == obs.Suggested.GeomHash) return QStringLiteral("kept");
  for (std::size_t i = 0; i < obs.Alternatives.size(); ++i) {
    if (final.GeomHash == obs.Alternatives[i].GeomHash) {
      chosenIx = std::int32_t(i);
      return QStringLiteral("replaced_alternative");
    }
  }
  if (obs.TemplateApplied) return QStringLiteral("replaced_template");
  if (final.LayoutClass == obs.Suggested.LayoutClass) return QStringLiteral("kept_edited");
  if (final.K == obs.Suggested.K) return QStringLiteral("restructured_same_k");
  return QStringLiteral("restructured");
}

bool EditorialProfileFlush(const TAlbumProject* project, QString* error) {
  TSessionState& s = Session();
  // With no project or nothing observed it returns true without touching the disk, so no salt file
  // is created.
  if (project == nullptr || s.Observations.empty()) return true;

  const QString dir = ProfileDir();
  QString salt;
  if (!EnsureInstallSalt(dir, salt, error)) return false;
  // The salted hash of the lower-cased file name lets events of one project be grouped without its
  // name being written.
  const QString projectKey = project->FileName().isEmpty()
                                 ? QStringLiteral("unsaved")
                                 : Sha1Hex(salt + LowerCase(project->FileName())).left(16);
  const QDateTime now = Now();
  const QString ts = Timestamp(now);
  const QString fileName = MonthlyFileName(QStringLiteral("events-"), now);

  const auto& spreads = project->Spreads();
  // An observation whose index is outside the project, or that was neither staged nor edited, is
  // erased without a line.
  for (auto it = s.Observations.begin(); it != s.Observations.end();) {
    const std::int32_t ix = it->first;
    const TSpreadObs& obs = it->second;
    QByteArray line;
    if (ix >= 0 && std::size_t(ix) < spreads.size()) {
      const TSolutionId final = SolutionIdOfSlots(spreads[std::size_t(ix)]->Slots());
      if (obs.Staged)
        line = OutcomeLine(obs, final, ts, projectKey, ix);
      else if (obs.EditGestures > 0)
        line = ManualOnlyLine(obs, final, ts, projectKey, ix);
    }
    // On a failed append it returns at once. Spreads already written are gone, while this one and
    // the later ones stay for the next Flush.
    if (!line.isEmpty() && !AppendLine(dir, fileName, line, error)) return false;
    it = s.Observations.erase(it);
  }
  return true;
}
