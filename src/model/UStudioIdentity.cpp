/*
 * Manages the profile setting, the studio logo, a cached list of clients with their logos, and
 * per-project logo copies, kept in the settings ini file and the per-user data folder. A logo set
 * here is first checked as a readable image, then copied by VYXCopyBytes to a managed path in the
 * data folder, and only then is that path written to the ini. The client list lives in GClients
 * and is loaded once, on first use, through EnsureClients; each edit that finds its client changes
 * the list in memory and then rewrites every client section through SaveClients.
 */
#include "model/UStudioIdentity.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "platform/FileRead.h"
#include "platform/IniFile.h"
#include "platform/PictureFile.h"
#include "platform/RegularFile.h"

namespace {

const QString kCopyFailed = QStringLiteral("Falha ao copiar a logo para a área do VYX.");
const QString kClientsSection = QStringLiteral("Clients");
// SaveClients erases sections Client0000 to Client0999 before writing, so sections left from a
// longer earlier list within that range are removed.
constexpr int kClientSectionsErased = 1000;

std::vector<std::unique_ptr<TVYXClient>> GClients;
bool GClientsLoaded = false;

// Zero-padded to four digits: 7 gives "Client0007".
QString ClientSection(int i) { return QStringLiteral("Client%1").arg(i, 4, 10, QLatin1Char('0')); }

// Client ids become file names: only a GUID is accepted.
bool IsGuidShaped(const QString& id) {
  // Compiled once; the pattern takes 8-4-4-4-12 hex digits with no braces.
  static const QRegularExpression guid(
      QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
  return guid.match(id).hasMatch();
}

// Copies the source over the managed logo unless it is that file already.
bool ReplaceManagedLogo(const QString& sourceFile, const QString& managed, QString* error) {
  // The source is validated before copying, so a bad picture leaves the managed file as it was.
  if (!VYXValidImage(sourceFile, error)) return false;
  if (VYXCopyBytes(sourceFile, managed)) return true;
  // VYXCopyBytes is called without an error pointer, so this general message takes the place of
  // its detail.
  if (error) *error = kCopyFailed;
  return false;
}

}  // namespace

QString CanonLogoPath() { return VYXDataDir() + QStringLiteral("studio-logo.png"); }

bool VYXCopyBytes(const QString& src, const QString& dst, QString* error) {
  const auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  const QString srcCanon = QFileInfo(src).canonicalFilePath();
  // canonicalFilePath is empty for a missing file. When both names resolve to one existing file,
  // the call succeeds without writing, so the source is never written over itself.
  if (!srcCanon.isEmpty() && srcCanon == QFileInfo(dst).canonicalFilePath()) return true;
  QFile in;
  QString why;
  const TOpenFileResult opened = OpenRegularFile(src, in, &why);
  const auto unreadable = [&] {
    return QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(src, OpenFileFailureText(opened, why));
  };
  if (opened != ofrOk) return fail(unreadable());
  // The destination is written through TAtomicFileWriter, and the data is finished only by the
  // Commit at the end.
  TAtomicFileWriter out(dst);
  if (!out.Open()) return fail(out.Error());
  // 64 KiB buffer, left uninitialized because each read overwrites the part that is used.
  QByteArray chunk(1 << 16, Qt::Uninitialized);
  for (;;) {
    // errno is reset, so InterruptedReadCause sees only this read's cause.
    errno = 0;
    const qint64 n = in.read(chunk.data(), chunk.size());
    if (n < 0) {
      why = InterruptedReadCause(errno);
      return fail(unreadable());
    }
    if (n == 0) break;
    if (!out.Write(chunk.constData(), n)) return fail(out.Error());
  }
  return out.Commit() || fail(out.Error());
}

bool VYXValidImage(const QString& sourceFile, QString* error) {
  auto fail = [error](const QString& text) {
    if (error) *error = text;
    return false;
  };
  // Cleared first, so success leaves the error empty.
  if (error) error->clear();
  if (sourceFile.isEmpty() || !QFileInfo::exists(sourceFile))
    return fail(QStringLiteral("Arquivo não encontrado."));
  TPictureReader reader;
  QString why;
  if (!reader.Open(sourceFile, QByteArray(), &why))
    return fail(QStringLiteral("Não foi possível ler a imagem: ") + why);
  // A picture without pixels: an empty file (Qt gives no picture of size 0).
  if (QFileInfo(sourceFile).size() == 0) return fail(QStringLiteral("Imagem inválida ou vazia."));
  // The picture is decoded in full, not just opened, so a file with a readable header but bad data
  // is rejected.
  const QImage image = reader.Reader().read();
  if (image.isNull())
    return fail(QStringLiteral("Não foi possível ler a imagem: ") + PictureReadErrorText(reader.Reader()));
  return true;
}

QString ReadIni(const QString& section, const QString& key, const QString& def) {
  TMemIniFile ini;
  // A settings file that cannot be opened gives the default, as a missing key does.
  if (!ini.Open(SettingsIniPath())) return def;
  return ini.ReadString(section, key, def);
}

bool WriteIni(const QString& section, const QString& key, const QString& value, QString* error) {
  TMemIniFile ini;
  // Unlike the recent list's Save, this fails when the settings file cannot be opened, and each
  // call rewrites the whole file.
  if (!ini.Open(SettingsIniPath(), error)) return false;
  ini.WriteString(section, key, value);
  return ini.UpdateFile(error);
}

TVYXProfile VYXProfile() {
  // Only "Layouter", in any letter case, selects that profile; a missing key or any other value
  // gives mpStudio.
  return ReadIni(QStringLiteral("VYX"), QStringLiteral("Profile"), QStringLiteral("Studio"))
                     .compare(QLatin1String("Layouter"), Qt::CaseInsensitive) == 0
             ? mpLayouter
             : mpStudio;
}

bool SetVYXProfile(TVYXProfile profile, QString* error) {
  return WriteIni(QStringLiteral("VYX"), QStringLiteral("Profile"),
                  profile == mpLayouter ? QStringLiteral("Layouter") : QStringLiteral("Studio"), error);
}

QString StudioLogoPath() {
  // The configured path is used while that file exists; otherwise the managed logo, if present;
  // otherwise an empty string.
  const QString configured = ReadIni(QStringLiteral("Studio"), QStringLiteral("LogoFile"), QString());
  if (!configured.isEmpty() && QFileInfo::exists(configured)) return configured;
  return QFileInfo::exists(CanonLogoPath()) ? CanonLogoPath() : QString();
}

bool SetStudioLogo(const QString& sourceFile, QString* error) {
  // The copy comes first, so the ini is pointed at the managed file only after it has been
  // written.
  if (!ReplaceManagedLogo(sourceFile, CanonLogoPath(), error)) return false;
  return WriteIni(QStringLiteral("Studio"), QStringLiteral("LogoFile"), CanonLogoPath(), error);
}

void ClearStudioLogo() {
  // The managed file is removed even when there is no settings file to update.
  QFile::remove(CanonLogoPath());
  TMemIniFile ini;
  if (!QFileInfo::exists(SettingsIniPath()) || !ini.Open(SettingsIniPath())) return;
  ini.DeleteKey(QStringLiteral("Studio"), QStringLiteral("LogoFile"));
  ini.UpdateFile();
}

void EnsureClients() {
  if (!GClientsLoaded) ReloadClients();
}

void ReloadClients() {
  GClients.clear();
  // Marked loaded before the file is opened, so a settings file that fails to open gives an empty
  // list without a retry on every call.
  GClientsLoaded = true;
  TMemIniFile ini;
  if (!ini.Open(SettingsIniPath())) return;
  const int count = ini.ReadInteger(kClientsSection, QStringLiteral("Count"), 0);
  for (int i : NumberedSections(ini, QStringLiteral("Client"), 4, count)) {
    const QString section = ClientSection(i);
    auto client = std::make_unique<TVYXClient>();
    client->Id = ini.ReadString(section, QStringLiteral("Id"), QString());
    client->Name = ini.ReadString(section, QStringLiteral("Name"), QString());
    client->LogoFile = ini.ReadString(section, QStringLiteral("LogoFile"), QString());
    // An entry with neither a name nor an id is dropped.
    if (client->Name.trimmed().isEmpty() && client->Id.trimmed().isEmpty()) continue;
    // A malformed id is replaced by a new GUID in memory only; the ini keeps the old id until the
    // next SaveClients.
    if (!IsGuidShaped(client->Id)) client->Id = VYXNewGuidStr();
    GClients.push_back(std::move(client));
  }
}

bool SaveClients(QString* error) {
  TMemIniFile ini;
  if (!ini.Open(SettingsIniPath(), error)) return false;
  for (int i = 0; i < kClientSectionsErased; ++i) ini.EraseSection(ClientSection(i));
  ini.WriteInteger(kClientsSection, QStringLiteral("Count"), int(GClients.size()));
  for (int i = 0; i < int(GClients.size()); ++i) {
    const TVYXClient& client = *GClients[i];
    ini.WriteString(ClientSection(i), QStringLiteral("Id"), client.Id);
    ini.WriteString(ClientSection(i), QStringLiteral("Name"), client.Name);
    ini.WriteString(ClientSection(i), QStringLiteral("LogoFile"), client.LogoFile);
  }
  return ini.UpdateFile(error);
}

int ClientCount() {
  EnsureClients();
  return int(GClients.size());
}

TVYXClient* ClientByIndex(int index) {
  EnsureClients();
  // An out-of-range index gives null.
  return index >= 0 && index < int(GClients.size()) ? GClients[index].get() : nullptr;
}

TVYXClient* ClientById(const QString& id) {
  EnsureClients();
  if (id.isEmpty()) return nullptr;
  for (const auto& client : GClients)
    if (client->Id.compare(id, Qt::CaseInsensitive) == 0) return client.get();
  return nullptr;
}

TVYXClient* AddClient(const QString& name) {
  EnsureClients();
  auto client = std::make_unique<TVYXClient>();
  client->Id = VYXNewGuidStr();
  client->Name = name.trimmed();
  GClients.push_back(std::move(client));
  // The save result is not checked. The returned pointer stays valid until the client is erased or
  // the list is reloaded.
  SaveClients();
  return GClients.back().get();
}

void RenameClient(const QString& id, const QString& newName) {
  if (TVYXClient* client = ClientById(id)) {
    client->Name = newName.trimmed();
    SaveClients();
  }
}

void DeleteClient(const QString& id) {
  TVYXClient* client = ClientById(id);
  if (!client) return;
  QFile::remove(ClientLogoManagedPath(client->Id));
  // Erased by pointer identity, which frees the client, so the pointer is not used after this
  // line.
  std::erase_if(GClients, [client](const auto& c) { return c.get() == client; });
  SaveClients();
}

bool SetClientLogo(const QString& id, const QString& sourceFile, QString* error) {
  TVYXClient* client = ClientById(id);
  if (!client) {
    if (error) *error = QStringLiteral("Cliente não encontrado.");
    return false;
  }
  const QString managed = ClientLogoManagedPath(client->Id);
  // On failure, neither the client's LogoFile nor the ini changes.
  if (!ReplaceManagedLogo(sourceFile, managed, error)) return false;
  client->LogoFile = managed;
  return SaveClients(error);
}

void ClearClientLogo(const QString& id) {
  if (TVYXClient* client = ClientById(id)) {
    QFile::remove(ClientLogoManagedPath(client->Id));
    client->LogoFile.clear();
    SaveClients();
  }
}

QString ClientLogoPath(const QString& id) {
  const TVYXClient* client = ClientById(id);
  if (!client) return {};
  // A stored path is used while that file exists; otherwise the managed path, if that file exists.
  if (!client->LogoFile.isEmpty() && QFileInfo::exists(client->LogoFile)) return client->LogoFile;
  const QString managed = ClientLogoManagedPath(client->Id);
  return QFileInfo::exists(managed) ? managed : QString();
}

QString ClientLogoManagedPath(const QString& id) {
  // A malformed id gives an empty path, which then matches no existing file.
  if (!IsGuidShaped(id)) return {};
  return VYXDataDir() + QStringLiteral("client-logos/") + id + QStringLiteral(".png");
}

QString SnapshotProjectLogo(const QString& sourceLogo) {
  if (!VYXValidImage(sourceLogo, nullptr)) return {};
  // A fresh GUID name on each call gives each project its own copy; an empty string is returned
  // when validation or the copy fails.
  const QString dst = VYXDataDir() + QStringLiteral("project-logos/") + VYXNewGuidStr() + QStringLiteral(".png");
  return VYXCopyBytes(sourceLogo, dst) ? dst : QString();
}
