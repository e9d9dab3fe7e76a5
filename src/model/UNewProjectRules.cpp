/*
 * Rules of the new-project dialog, kept apart from any widget: the two built-in presets, the
 * format list and what each index of it means, field locks, model-name checks, the working surface
 * and its texts, and building or reformatting a TAlbumProject. FormatItems fixes the list order:
 * built-ins first, then sorted user models, with the custom item last. FormatChoiceAt relies on
 * exactly that order. BuildNewProject and ApplyProjectFormat both derive sizes from WorkingSurface
 * and mark the project modified.
 */
#include "model/UNewProjectRules.h"

#include <algorithm>
#include <cmath>

#include "model/UStudioLogo.h"
#include "model/UAlbumCover.h"
#include "model/UAlbumProject.h"
#include "model/UProjectResize.h"
#include "platform/LocaleFormat.h"

namespace {

// The presets differ only in trim height. BuiltinFormat fills in every other value.
struct TBuiltinFormat {
  const char* Caption;
  double TrimH;
};
// Both are 60 cm spreads with 3 mm bleeds, a 5 mm safe margin and 300 dpi.
const TBuiltinFormat kBuiltins[BUILTIN_FORMAT_COUNT] = {
    {"20 x 30 cm (lâmina 60 x 20 cm)", 20},
    {"30 x 30 cm (lâmina 60 x 30 cm)", 30},
};

// One decimal with the user's separator.
QString OneDecimal(double v) {
  // For example, 60.6 becomes "60,6" when the user's separator is a comma.
  return QString::number(v, 'f', 1).replace(u'.', DecimalSeparator());
}

}  // namespace

// The index is not checked, so it must lie in 0..BUILTIN_FORMAT_COUNT - 1.
QString BuiltinFormatCaption(int index) { return QString::fromUtf8(kBuiltins[index].Caption); }

TFmtRec BuiltinFormat(int index) {
  TFmtRec rec;
  rec.TrimW = 60;
  rec.TrimH = kBuiltins[index].TrimH;
  rec.BleedH = rec.BleedV = 3;
  rec.Safe = 5;
  rec.Dpi = 300;
  return rec;
}

int BuiltinFormatOf(const TFmtRec& format) {
  // The lengths match within 1e-6, so values that went through a double round-trip still match.
  // Dpi must be equal exactly.
  const auto same = [](double a, double b) { return std::abs(a - b) < 1e-6; };
  for (int i = 0; i < BUILTIN_FORMAT_COUNT; ++i) {
    const TFmtRec b = BuiltinFormat(i);
    if (same(format.TrimW, b.TrimW) && same(format.TrimH, b.TrimH) && same(format.BleedH, b.BleedH) &&
        same(format.BleedV, b.BleedV) && same(format.Safe, b.Safe) && format.Dpi == b.Dpi)
      return i;
  }
  return -1;
}

QString CustomFormatCaption() { return QStringLiteral("Personalizado"); }

QStringList FormatItems(QStringList userModelNames) {
  // The stable sort keeps names that differ only in letter case in their input order.
  std::stable_sort(userModelNames.begin(), userModelNames.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  QStringList items;
  for (int i = 0; i < BUILTIN_FORMAT_COUNT; ++i) items << BuiltinFormatCaption(i);
  // The custom caption is always the last item, which FormatChoiceAt depends on.
  items << userModelNames << CustomFormatCaption();
  return items;
}

int FindFormatItem(const QStringList& items, const QString& name) {
  for (int i = 0; i < items.size(); ++i)
    if (items[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

TFormatChoice FormatChoiceAt(int index, int itemCount) {
  // The last index is tested first. For example, with 2 built-ins and 3 user models there are 6
  // items: index 5 is custom, 0..1 are built-in and 2..4 are user models.
  if (index == itemCount - 1) return fcCustom;
  return index < BUILTIN_FORMAT_COUNT ? fcBuiltin : fcUserModel;
}

TFormatLocks LocksFor(TFormatChoice choice) {
  TFormatLocks locks;
  // Only the custom choice unlocks the fields and the DPI. The model commands apply only to a
  // saved user model.
  locks.FieldsReadOnly = choice != fcCustom;
  locks.DpiEnabled = choice == fcCustom;
  locks.ModelCommands = choice == fcUserModel;
  return locks;
}

QString ModelNameProblem(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("Informe um nome para o modelo.");
  if (name.contains(u'[') || name.contains(u']') || name.contains(u'\r') || name.contains(u'\n'))
    return QStringLiteral("O nome do modelo não pode conter colchetes nem quebras de linha.");
  // Built-in captions are compared ignoring case, so "20 X 30 CM (...)" is refused too.
  for (int i = 0; i < BUILTIN_FORMAT_COUNT; ++i)
    if (name.compare(BuiltinFormatCaption(i), Qt::CaseInsensitive) == 0)
      return QStringLiteral("Esse nome é de um preset nativo. Escolha outro nome.");
  return {};
}

TSurface WorkingSurface(const TFmtRec& format) {
  // Trims are in cm and bleeds in mm, so each side adds bleed / 10 cm. For example, 60 x 20 cm
  // with 3 mm bleeds gives 60.6 x 20.6 cm.
  return {format.TrimW + 2 * format.BleedH / 10, format.TrimH + 2 * format.BleedV / 10};
}

QString ExportedSizeText(bool valuesRead, const TFmtRec& format) {
  // Writing !(x > 0) also rejects NaN, which a plain x <= 0 test would let through.
  if (!valuesRead || !(format.TrimW > 0) || !(format.TrimH > 0) || format.BleedH < 0 || format.BleedV < 0)
    return QStringLiteral("—");
  const TSurface s = WorkingSurface(format);
  return OneDecimal(s.W) + QStringLiteral(" × ") + OneDecimal(s.H) + QStringLiteral(" cm");
}

QString CoverRowText(const TCoverTemplate& tpl, bool hasTemplate, bool editMode) {
  if (hasTemplate)
    return QStringLiteral("Capa: %1  —  %2 × %3 cm, %4 linha(s) guia")
        .arg(tpl.SourceName, OneDecimal(tpl.BoardWidthCm), OneDecimal(tpl.BoardHeightCm),
             QString::number(tpl.Guides().size()));
  return editMode ? QStringLiteral("(sem gabarito — configure no Editor de Capa)")
                  : QStringLiteral("(nenhum — a capa também pode ser configurada depois, no Editor de Capa)");
}

TProjectIdentity IdentityForNewProject(TVYXProfile profile, int clientChoice) {
  TProjectIdentity identity;
  // Every profile other than the layouter gets the studio logo and no client.
  if (profile != mpLayouter) {
    identity.LogoSource = StudioLogoPath();
    return identity;
  }
  if (clientChoice <= 0) return identity;
  // List item 1 is client 0. When no client is found, the identity stays empty.
  if (const TVYXClient* client = ClientByIndex(clientChoice - 1)) {
    identity.ClientId = client->Id;
    identity.Name = client->Name;
    identity.LogoSource = ClientLogoPath(client->Id);
  }
  return identity;
}

std::unique_ptr<TAlbumProject> BuildNewProject(const TNewProjectValues& values, const TProjectIdentity& identity,
                                               const TCoverTemplate* coverTemplate) {
  auto project = std::make_unique<TAlbumProject>();
  project->SetName(values.Name);
  project->SetTrimWidthCm(values.Format.TrimW);
  project->SetTrimHeightCm(values.Format.TrimH);
  project->SetBleedHMm(values.Format.BleedH);
  project->SetBleedVMm(values.Format.BleedV);
  // This runs after the trim and both bleeds are stored, so it sees the new values. The single
  // bleed then takes the horizontal value.
  project->RecalcSpreadFromTrim();
  project->SetBleedMm(values.Format.BleedH);
  project->SetSpreadCount(values.Spreads);
  project->SetDpi(values.Format.Dpi);
  project->SetSafeMarginMm(values.Format.Safe);
  project->SetIdentityClientId(identity.ClientId);
  project->SetIdentityName(identity.Name);
  // The project keeps a snapshot of the logo rather than the source path. The cover logo below
  // reads that snapshot, so this line must come first.
  project->SetIdentityLogoFile(SnapshotProjectLogo(identity.LogoSource));
  if (coverTemplate) {
    TAlbumCover& cover = project->Cover();
    cover.Template().Assign(coverTemplate);
    cover.Enabled = true;
    MaybeInsertAlbumLogo(&cover, project->IdentityLogoFile());
  }
  project->SetModified(true);
  return project;
}

TSurfaceCheck CheckSurfaceChange(TAlbumProject& project, const TSurface& surface) {
  // Doubles are compared exactly. Any difference at all goes on to the resize check.
  if (surface.W == project.SpreadWidthCm() && surface.H == project.SpreadHeightCm()) return scUnchanged;
  // Every resize result other than prrOk counts as incompatible.
  return ResizeProjectSpreads(project, surface.W, surface.H, false) == prrOk ? scFits : scIncompatible;
}

bool ApplyProjectFormat(TAlbumProject& project, const QString& name, const TFmtRec& format) {
  const TSurface s = WorkingSurface(format);
  // The resize runs first. When it fails, the function returns before any format value is stored.
  if (ResizeProjectSpreads(project, s.W, s.H, true) != prrOk) return false;
  project.SetTrimWidthCm(format.TrimW);
  project.SetTrimHeightCm(format.TrimH);
  project.SetBleedHMm(format.BleedH);
  project.SetBleedVMm(format.BleedV);
  project.SetBleedMm(format.BleedH);
  project.SetCoverWidthCm(s.W);
  project.SetCoverHeightCm(s.H);
  // The closed album is half a spread wide. For example, a 60.6 cm surface gives 30.3 cm.
  project.SetClosedWidthCm(s.W * 0.5);
  project.SetClosedHeightCm(s.H);
  project.SetDpi(format.Dpi);
  project.SetSafeMarginMm(format.Safe);
  project.SetName(name);
  project.SetModified(true);
  return true;
}
