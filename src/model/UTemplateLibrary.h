#pragma once
// Layout templates: named sets of photo-slot rectangles given as fractions of
// the whole spread. Native templates live in "Templates" under the per-user
// data folder, the user's own in "TemplatesUser"; a user template may replace
// a native one, and the user may hide natives without touching their files.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One slot rectangle, fractions of the spread width (X, Width) and height (Y, Height).
class TTemplateSlot {
 public:
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
};

// One layout template. Its photo count is the number of its slots.
class TAlbumTemplate {
 public:
  std::vector<std::unique_ptr<TTemplateSlot>> Slots;  // stored order
  QString Id;
  QString Name;
  bool UserOrigin = false;  // from the user folder or written by a user operation
  QString ReplacesId;       // user template: the native template it replaces

  TAlbumTemplate() = default;
  TAlbumTemplate(const TAlbumTemplate&) = delete;
  TAlbumTemplate& operator=(const TAlbumTemplate&) = delete;

  int PhotoCount() const { return int(Slots.size()); }
  // Appends a slot with the given rectangle and returns it (owned by the template).
  TTemplateSlot* AddSlot(double x, double y, double width, double height) {
    auto slot = std::make_unique<TTemplateSlot>();
    slot->X = x;
    slot->Y = y;
    slot->Width = width;
    slot->Height = height;
    Slots.push_back(std::move(slot));
    return Slots.back().get();
  }
};

// Folder and file names under a base folder B (normally VYXDataDir()).
// The per-user data folder (without the final slash) the user's templates live under.
QString TemplatesBaseFolder();
QString UserTemplatesFolder(const QString& base);    // B + "TemplatesUser"
QString NativeTemplatesFolder(const QString& base);  // B + "Templates"
QString HiddenListFile(const QString& base);         // user folder + "hidden.txt"
// B + "native-ids.txt" when it exists, else that name in the program's folder.
QString NativeIdManifestFile(const QString& base);

// A new GUID: 36 lower-case characters without braces.
QString VYXLowerGuid();

// True when the id can serve as a file name inside a template folder: only
// letters, digits, "_", "-" and ".", not starting with ".", at most 128 characters.
bool IsSafeTemplateId(const QString& id);

// The largest template file read (a JSON template or the older templates.ini);
// a larger file is skipped like an unreadable one, before it is read whole.
constexpr qint64 kMaxTemplateFileBytes = 16LL * 1024 * 1024;

// What SeedNativeTemplates did.
enum TNativeSeedResult : int {
  nsrNotNeeded = 0,  // the native folder already holds templates, or "templates.ini" will be imported
  nsrSeeded = 1,     // the native folder was filled from the program's folder
  nsrNoSource = 2,   // the program's folder has no native templates
  nsrFailed = 3,     // the per-user folder refused the copy; nothing was left half-done
};

// Fills the native folder of a new user, at start-up and before the first
// load, from the "Templates" folder installed in the program's folder. Only
// when the native folder holds no template and B has no "templates.ini" to
// import; so it happens once, and the user folder (the hidden list with it)
// is never touched. The files are copied into a staging folder beside
// "Templates" that then takes its name in one rename; a staging folder left by
// an interrupted seed is removed first. For nsrNoSource and nsrFailed the
// logLine (when given) receives a line for the diagnostic log.
TNativeSeedResult SeedNativeTemplates(const QString& base, const QString& programFolder,
                                      QString* logLine = nullptr);

class TTemplateLibrary {
 public:
  // After a load: native templates first, then user templates, each group in
  // ascending order of file name (A-Z folded).
  std::vector<std::unique_ptr<TAlbumTemplate>> Items;

  TTemplateLibrary() = default;
  TTemplateLibrary(const TTemplateLibrary&) = delete;
  TTemplateLibrary& operator=(const TTemplateLibrary&) = delete;

  int Count() const { return int(Items.size()); }

  // Replaces Items with the native and user templates of the base folder, minus
  // hidden and replaced natives. Never fails: bad files are skipped. When the
  // native folder gives nothing, the older "templates.ini" is imported once
  // (at most 10000 templates of at most 1000 slots each). The imported set is
  // written to a staging folder beside "Templates" and renamed into place in
  // one step, so an interrupted import is redone whole at the next load.
  void LoadFromFolder(const QString& base);

  // Moves, once, user templates that older versions saved among the native
  // ones. Returns the number moved; swallows every error.
  int MigrateLegacyUserTemplates(const QString& base);

  // Writers. They return false with a Portuguese error text when the file
  // system refuses the write; a failed write leaves the previous file intact.
  // Marks the template as the user's, gives it a "u_" id when it has none and
  // writes it to the user folder as <id>.json. Does not add it to Items.
  bool AppendUserTemplate(TAlbumTemplate& tpl, const QString& base, QString* errorText = nullptr);
  // Same as AppendUserTemplate; used after a rename or a change of the slots.
  bool RewriteUserTemplate(TAlbumTemplate& tpl, const QString& base, QString* errorText = nullptr);
  // Deletes the user folder's <id>.json when it exists.
  void RemoveUserTemplateFile(const TAlbumTemplate* tpl, const QString& base);
  // Adds the id to "hidden.txt" unless already there (A-Z folded).
  bool HideNativeTemplate(const QString& id, const QString& base, QString* errorText = nullptr);

  // The JSON text of a template file (keys version, id, name, photoCount,
  // replaces, slots; two-space indent; numbers with a full stop).
  static QString TemplateToJson(const TAlbumTemplate& tpl);

  // Rewrites a native folder from Items: removes its *.json files and writes
  // template_NNNN.json per template, giving empty ids "template_NNNN".
  bool SaveJsonFolder(const QString& folder, QString* errorText = nullptr);
  // Appends the templates of every readable *.json file of the folder.
  void LoadJsonFolderInto(const QString& folder, bool userFlag);
};
