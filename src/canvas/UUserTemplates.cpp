/*
 * Turns spreads into user templates and keeps the template library's memory in step with its files
 * under ABase. Writes go through AppendUserTemplate or RewriteUserTemplate; memory is changed only
 * after a successful append, and a rewrite rolls back on failure. Items owns each template through
 * a unique_ptr, so replacing or erasing an entry destroys the old template.
 */
#include "canvas/UUserTemplates.h"

#include <QDir>
#include <QFileInfo>

#include "canvas/UTemplateApply.h"

namespace {

bool ValidIndex(const TTemplateLibrary& ALibrary, int AIndex) { return AIndex >= 0 && AIndex < ALibrary.Count(); }

void SetError(QString* AError, const QString& AText) {
  if (AError) *AError = AText;
}

}  // namespace

void SetTemplateSlotsFromSpread(TAlbumTemplate& ATemplate, const TAlbumSpread& ASpread) {
  ATemplate.Slots.clear();
  // Only X, Y, Width and Height are copied from each frame.
  for (const auto& frame : ASpread.Slots()) ATemplate.AddSlot(frame->X, frame->Y, frame->Width, frame->Height);
}

std::unique_ptr<TAlbumTemplate> NewUserTemplateFromSpread(const TAlbumSpread& ASpread, const QString& AName) {
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = QStringLiteral("u_") + VYXLowerGuid();
  tpl->UserOrigin = true;
  tpl->Name = AName;
  SetTemplateSlotsFromSpread(*tpl, ASpread);
  return tpl;
}

QString LearnedTemplateName(int AFrameCount, const QDate& ADate, QChar ADateSeparator) {
  // Formatted with slashes, then each slash is swapped. Example: separator '-' gives dd-MM-yyyy.
  const QString date = ADate.toString(QStringLiteral("dd/MM/yyyy")).replace(u'/', ADateSeparator);
  return QStringLiteral("Aprendido - %1 fotos (%2)").arg(AFrameCount).arg(date);
}

bool AddUserTemplate(TTemplateLibrary& ALibrary, std::unique_ptr<TAlbumTemplate> ATemplate, const QString& ABase,
                     QString* AError) {
  // On a refused write, ATemplate is destroyed when this returns and Items is untouched.
  if (!ALibrary.AppendUserTemplate(*ATemplate, ABase, AError)) return false;
  ALibrary.Items.push_back(std::move(ATemplate));
  return true;
}

TLearnResult LearnNovelTemplates(const TAlbumProject& AProject, TTemplateLibrary& ALibrary, const QString& ABase,
                                 const QDate& AToday, QChar ADateSeparator) {
  TLearnResult result;
  for (const auto& spread : AProject.Spreads()) {
    const auto& frames = spread->Slots();
    // Spreads without frames, and spreads whose frames already match a library template, are
    // skipped.
    if (frames.empty() || TemplateIndexForFrameGeometry(frames, ALibrary) >= 0) continue;
    const QString name = LearnedTemplateName(int(frames.size()), AToday, ADateSeparator);
    // Stops at the first refused write; templates added before it stay in the library.
    if (!AddUserTemplate(ALibrary, NewUserTemplateFromSpread(*spread, name), ABase, &result.Error)) break;
    ++result.Added;
  }
  return result;
}

TAlbumTemplate* EnsureUserEditableTemplate(TTemplateLibrary& ALibrary, int AIndex, const QString& ABase,
                                           QString* AError) {
  if (!ValidIndex(ALibrary, AIndex)) return nullptr;
  std::unique_ptr<TAlbumTemplate>& slot = ALibrary.Items[size_t(AIndex)];
  // A user template is returned as it is, with no write.
  if (slot->UserOrigin) return slot.get();
  auto copy = std::make_unique<TAlbumTemplate>();
  copy->Id = QStringLiteral("u_") + VYXLowerGuid();
  copy->UserOrigin = true;
  copy->ReplacesId = slot->Id;
  copy->Name = slot->Name;
  for (const auto& s : slot->Slots) copy->AddSlot(s->X, s->Y, s->Width, s->Height);
  if (!ALibrary.AppendUserTemplate(*copy, ABase, AError)) return nullptr;
  // The unique_ptr at the same index now holds the copy, and the native template object is
  // destroyed.
  slot = std::move(copy);  // the native's file stays; the copy hides it at the next load
  return slot.get();
}

bool RenameUserTemplate(TTemplateLibrary& ALibrary, TAlbumTemplate& ATemplate, const QString& AName,
                        const QString& ABase, QString* AError) {
  // The old name is kept so a refused rewrite can put it back.
  const QString before = ATemplate.Name;
  ATemplate.Name = AName;
  if (ALibrary.RewriteUserTemplate(ATemplate, ABase, AError)) return true;
  ATemplate.Name = before;
  return false;
}

bool RedrawUserTemplate(TTemplateLibrary& ALibrary, TAlbumTemplate& ATemplate, const TAlbumSpread& ASpread,
                        const QString& ABase, QString* AError) {
  // The old slots are moved out to be kept for the rollback below.
  std::vector<std::unique_ptr<TTemplateSlot>> before = std::move(ATemplate.Slots);
  SetTemplateSlotsFromSpread(ATemplate, ASpread);
  if (ALibrary.RewriteUserTemplate(ATemplate, ABase, AError)) return true;
  ATemplate.Slots = std::move(before);
  return false;
}

bool DeleteLibraryTemplate(TTemplateLibrary& ALibrary, int AIndex, const QString& ABase, QString* AError) {
  if (!ValidIndex(ALibrary, AIndex)) return false;
  const TAlbumTemplate& tpl = *ALibrary.Items[size_t(AIndex)];
  if (tpl.UserOrigin) {
    // Success is judged by whether the file built from the template's id still exists, not by this
    // call.
    ALibrary.RemoveUserTemplateFile(&tpl, ABase);
    const QString file = QDir(UserTemplatesFolder(ABase)).filePath(tpl.Id + QStringLiteral(".json"));
    if (QFileInfo::exists(file)) {
      SetError(AError, QStringLiteral("Não foi possível apagar o arquivo \"%1\".").arg(QDir::toNativeSeparators(file)));
      return false;
    }
  } else if (!ALibrary.HideNativeTemplate(tpl.Id, ABase, AError)) {
    return false;
  }
  // Erased only after the file is gone or the native id is hidden.
  ALibrary.Items.erase(ALibrary.Items.begin() + AIndex);
  return true;
}
