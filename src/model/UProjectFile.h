#pragma once
// The project file (.vyxa): TAlbumProject::SaveToFile and LoadFromFile, and the
// document-level writer and reader they use.

#include <QString>
#include <stdexcept>

#include "model/UAlbumProject.h"

class TMemIniFile;

// Raised when a project file cannot be found, read or written. Message() is the
// Portuguese text for the user (what() holds it in UTF-8).
class EProjectFile : public std::runtime_error {
 public:
  explicit EProjectFile(const QString& message)
      : std::runtime_error(message.toStdString()), FMessage(message) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

// Ceilings on counts read from a file, so a damaged count cannot make the
// reader loop or allocate without end. No real album comes near them.
constexpr int kMaxSpreads = 1000;
constexpr int kMaxSlotsPerSpread = 500;
constexpr int kMaxObjectsPerSpread = 500;
constexpr int kMaxFramesAndObjects = 100000;  // over all spreads together

// Ceilings on lengths read from a file, far above any real album (the editor's
// borders reach 5 mm, print bleeds a few millimetres): larger values are
// brought down to them, negative ones up to 0.
constexpr double kMaxBorderWidthMm = 100;
constexpr double kMaxBleedMm = 100;

// Ranges the other numbers of frames, objects, backgrounds, guides and cover
// objects read from a file (or from pasted object text) are brought into. Each
// lies well beyond what the editors can set, so no album made with them
// changes; a value outside came from a damaged file and would only hand the
// painters sizes beyond any screen or page. Turns beyond a full turn either way
// are reduced modulo 360 instead (the editors keep them within -360..360).
constexpr double kMaxBoxFraction = 10;     // positions and sizes, in spread or board widths (editors: -2..6)
constexpr double kMaxPhotoZoom = 100;      // photo and picture zoom, at least 0 (editors: 1..4)
constexpr double kMaxPhotoOffset = 1;      // photo and picture pan, either way (editors: -1..1)
constexpr double kMaxFontSizePt = 2000;    // text sizes, at least 0 (editors: 4..800)
constexpr double kMaxEffectPx = 2000;      // shadow and glow distance, size and blur, at least 0 (editors: 0..600)
constexpr double kMaxTextStrokePt = 100;   // cover text outline, at least 0 (editor: 0..12)
constexpr double kMaxTextShadowOffsetPt = 1000;  // the earlier cover text shadow's offsets, either way
constexpr double kMaxBoardCm = 10000;      // cover board sizes and guide positions (boards stay below 200 cm)
constexpr double kMaxReferenceDpi = 100000;  // resolution of a cover template

// The masks, texts, names, fonts and file paths of every spread and cover
// object together may take at most half the file's ceiling in the file (256
// MB; a mask painted all over takes about 200 KB): the editors refuse a mask
// or a text that would take them past it. With all the rest the caps allow
// (about 110 MB) the file stays within the ceiling.
qint64 MaxObjectContentBytes(const TAlbumProject& project);
// What one object's masks and texts take in the file at most: the mask's
// text, and 3 bytes a character for the others (UTF-8 with its escapes).
qint64 ObjectContentBytes(const TSpreadObject& object);
qint64 ObjectContentBytes(const TCoverObject& object);
// The same over every spread object of the project and every object of
// `cover` (the project's own cover when null).
qint64 ObjectContentBytes(const TAlbumProject& project, const TAlbumCover* cover = nullptr);
// The editors' refusal when a change would pass MaxObjectContentBytes: empty
// when an object's content going from `before` to `after` bytes keeps the
// project's (with `cover` in place of its own, when given) within it.
QString ObjectContentRefusal(const TAlbumProject& project, qint64 before, qint64 after,
                             const TAlbumCover* cover = nullptr);

// Writes every section of the project into the document (sections and keys the
// writer does not own stay as they are). `progress` may be empty.
void WriteProjectToIni(const TAlbumProject& project, TMemIniFile& ini, const TSaveProgressEvent& progress);
// Fills a new project (constructor defaults) from the document; `progress`
// (may be empty) hears of each spread read and of the cover, as steps 1 ..
// spread count + 1 of spread count + 2 (step 0 is reading the document).
void ReadProjectFromIni(TAlbumProject& project, const TMemIniFile& ini, const TLoadProgressEvent& progress = nullptr);

// Writes the album's export count into the project's saved file, leaving the
// rest of the file and the project's modified flag as they are. False, with
// the reason, when the project has no file or the file cannot be read as a
// project or written.
bool SaveAlbumExportCount(const TAlbumProject& project, QString& error);
