#pragma once
// Who the user works as and for whom: the usage profile, the studio logo and
// the list of clients with their logos, kept in settings.ini (through the INI
// document, so the file's other sections stay as they are) and in managed
// logo copies inside the per-user data folder. A new project takes its own
// logo snapshot, so later changes here never alter existing projects.
//
// Every call runs on the main thread.

#include <QString>
#include <cstdint>

enum TVYXProfile : std::uint8_t { mpStudio = 0, mpLayouter = 1 };

class TVYXClient {
 public:
  QString Id;        // lower-case GUID without braces
  QString Name;      // trimmed by AddClient and RenameClient
  QString LogoFile;  // the managed logo copy, or empty
};

// The managed studio logo: data folder + "studio-logo.png".
QString CanonLogoPath();

// Copies the file's bytes to `dst` (folder created when missing) through a
// temporary file, so an existing `dst` keeps its content when the copy fails.
// A source that is `dst` itself succeeds without copying. On failure `error`
// names the file and the cause ("disco cheio", "somente leitura", ...).
bool VYXCopyBytes(const QString& src, const QString& dst, QString* error = nullptr);

// True when the file exists and reads as a picture with a size; otherwise
// false with the reason in `error`.
bool VYXValidImage(const QString& sourceFile, QString* error);

// One text value of settings.ini; the default when the file, the key or a
// readable file is missing.
QString ReadIni(const QString& section, const QString& key, const QString& def);
// Writes one text value; the file's other contents are kept, and a file that
// exists but cannot be read is not replaced.
bool WriteIni(const QString& section, const QString& key, const QString& value, QString* error = nullptr);

// Read from the file on every call: "Layouter" in any letter case, else studio.
TVYXProfile VYXProfile();
bool SetVYXProfile(TVYXProfile profile, QString* error = nullptr);

// The configured studio logo when it exists, else the managed copy when it
// exists, else empty.
QString StudioLogoPath();
// Copies the picture over the managed studio logo and records it. On failure
// the configured logo is untouched and `error` says why.
bool SetStudioLogo(const QString& sourceFile, QString* error);
void ClearStudioLogo();

// The client list, loaded on first use; the returned clients belong to the
// list and are not kept across a reload.
void EnsureClients();
// Reads the list again. An id that is not a GUID is replaced by a new one
// (written at the next save); an entry without name and id is dropped.
void ReloadClients();
bool SaveClients(QString* error = nullptr);
int ClientCount();
TVYXClient* ClientByIndex(int index);
// Letter case ignored; null for an empty or unknown id.
TVYXClient* ClientById(const QString& id);
TVYXClient* AddClient(const QString& name);
void RenameClient(const QString& id, const QString& newName);
// Removes the client and its managed logo copy.
void DeleteClient(const QString& id);
bool SetClientLogo(const QString& id, const QString& sourceFile, QString* error);
void ClearClientLogo(const QString& id);
// The client's logo when it exists, else its managed copy when that exists,
// else empty; empty for an unknown id.
QString ClientLogoPath(const QString& id);
// Data folder + "client-logos/" + id + ".png"; empty for an id that is not a GUID.
QString ClientLogoManagedPath(const QString& id);

// A fresh copy of the logo for one project under "project-logos", or empty
// when the source is not a valid picture or the copy fails.
QString SnapshotProjectLogo(const QString& sourceLogo);
