#pragma once
// What the new-project dialog decides without a window: the format list with
// its two built-in presets, which fields a choice locks, the names a format
// model may take, the working surface and its texts, the identity and the
// project a confirmed dialog builds, and the format edit of an open project.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "model/UAlbumFormats.h"
#include "model/UStudioIdentity.h"

class TAlbumProject;
class TCoverTemplate;

// The built-in presets at the top of the format list.
constexpr int BUILTIN_FORMAT_COUNT = 2;
QString BuiltinFormatCaption(int index);
TFmtRec BuiltinFormat(int index);
// The built-in preset with exactly these values, else -1.
int BuiltinFormatOf(const TFmtRec& format);
// The last item of the format list: the fields as the user types them.
QString CustomFormatCaption();

// The built-ins, the user models sorted ignoring case, then "Personalizado".
QStringList FormatItems(QStringList userModelNames);
// The first item equal to the name ignoring case, else -1.
int FindFormatItem(const QStringList& items, const QString& name);

enum TFormatChoice : std::uint8_t { fcBuiltin = 0, fcUserModel = 1, fcCustom = 2 };
// What the item at `index` of a list of `itemCount` items stands for.
TFormatChoice FormatChoiceAt(int index, int itemCount);

// What a choice leaves the user to change.
struct TFormatLocks {
  bool FieldsReadOnly = true;  // the five number fields
  bool DpiEnabled = false;
  bool ModelCommands = false;  // "Atualizar" and "Excluir"
};
TFormatLocks LocksFor(TFormatChoice choice);

// Why a (trimmed) name cannot be saved as a model, or empty when it can: an
// empty name, brackets or line breaks (they would start another section of the
// models file), or the name of a built-in preset in any letter case.
QString ModelNameProblem(const QString& name);

// The exported file's size (the spreads' size), cm.
struct TSurface {
  double W = 0;
  double H = 0;
};
TSurface WorkingSurface(const TFmtRec& format);
// "60,6 × 20,6 cm" (the user's decimal separator); "—" unless the values were
// read, both trims are above 0 and neither bleed is below 0.
QString ExportedSizeText(bool valuesRead, const TFmtRec& format);
// The cover template row: the template's name, board size and guide count,
// or what to do without one.
QString CoverRowText(const TCoverTemplate& tpl, bool hasTemplate, bool editMode);

// Who a new project is made for.
struct TProjectIdentity {
  QString ClientId;
  QString Name;
  QString LogoSource;  // the logo to snapshot, or empty
};
// The studio's logo in the studio profile; in the layouter profile the client
// at `clientChoice` - 1 (0 stands for "(nenhum)": no client, no logo).
TProjectIdentity IdentityForNewProject(TVYXProfile profile, int clientChoice);

struct TNewProjectValues {
  QString Name;
  TFmtRec Format;
  int Spreads = 10;
};
// A new project of that format, named and with that identity (its own logo
// snapshot); with a cover template, an enabled cover on it carrying the album
// logo. Marked modified; the caller owns it.
std::unique_ptr<TAlbumProject> BuildNewProject(const TNewProjectValues& values, const TProjectIdentity& identity,
                                               const TCoverTemplate* coverTemplate);

// Whether an open project can take a new working surface.
enum TSurfaceCheck : std::uint8_t { scUnchanged = 0, scFits = 1, scIncompatible = 2 };
TSurfaceCheck CheckSurfaceChange(TAlbumProject& project, const TSurface& surface);
// Resizes every spread to the format's surface and stores the format, the
// cover and closed sizes and the name. False, with the project unchanged, when
// a frame would fall outside the new surface. Marks the project modified.
bool ApplyProjectFormat(TAlbumProject& project, const QString& name, const TFmtRec& format);
