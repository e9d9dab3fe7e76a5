// The photo organizer's tag commands: tagging and scoring the selected
// photos, the project's tags (new, renamed, deleted, reordered) and tags
// copied from the studio's global library.
#include <QListWidget>
#include <algorithm>

#include "model/UGlobalTags.h"
#include "photos/UGlobalTagsDialog.h"
#include "photos/UPhotoOrganizer.h"
#include "platform/PascalText.h"
#include "ui/UVYXDialogs.h"

void TPhotoOrganizerForm::ApplyTagClick() {
  TPhotoTag* tag = SelectedTag();
  if (!tag) {
    VYXWarning(QStringLiteral("Selecione uma Tag na lista."), QStringLiteral("Aviso"));
    return;
  }
  if (SelectedCount() == 0) {
    VYXWarning(QStringLiteral("Selecione ao menos uma foto."), QStringLiteral("Aviso"));
    return;
  }
  bool changed = false;
  const QStringList& photos = FProject->PhotoFiles();
  // Bounded by both the selection and the photo list, in case they differ in length.
  for (int i = 0; i < int(FSel.size()) && i < photos.size(); ++i) {
    if (!FSel[std::size_t(i)]) continue;
    const TPhotoClassification* c = FProject->ClassificationOf(photos[i]);
    const TPhotoTag* current = c ? FProject->FindTag(c->TagId) : nullptr;
    // Photos already carrying this tag are skipped, so no change is recorded and nothing is
    // refreshed for them.
    if (current == tag) continue;
    // A tagged photo keeps its score; a photo without a classification starts at 1 star.
    FProject->SetPhotoClassification(photos[i], tag, c ? c->Score : 1);
    changed = true;
  }
  if (changed) FullRefresh();
}

void TPhotoOrganizerForm::RemoveTagClick() {
  if (SelectedCount() == 0) return;
  bool changed = false;
  const QStringList& photos = FProject->PhotoFiles();
  for (int i = 0; i < int(FSel.size()) && i < photos.size(); ++i) {
    if (!FSel[std::size_t(i)] || !FProject->ClassificationOf(photos[i])) continue;
    // Null tag and score 0 remove the classification; photos without one are not counted as
    // changed.
    FProject->SetPhotoClassification(photos[i], nullptr, 0);
    changed = true;
  }
  if (changed) FullRefresh();
}

void TPhotoOrganizerForm::ApplyScoreToSelection(int AScore) {
  if (SelectedCount() == 0) return;
  const TPhotoTag* defaultTag = SelectedTag();
  bool changed = false;
  const QStringList& photos = FProject->PhotoFiles();
  for (int i = 0; i < int(FSel.size()) && i < photos.size(); ++i) {
    if (!FSel[std::size_t(i)]) continue;
    if (TPhotoClassification* c = FProject->ClassificationOf(photos[i])) {
      // A classification is scored in place; an unclassified photo gets the selected tag with this
      // score, or is skipped when no tag is selected.
      if (c->Score == AScore) continue;
      c->Score = AScore;
      changed = true;
    } else if (defaultTag) {
      FProject->SetPhotoClassification(photos[i], defaultTag, AScore);
      changed = true;
    }
  }
  if (changed) FullRefresh();
}

void TPhotoOrganizerForm::NewTagClick() {
  QString name;
  if (!VYXInputText(this, QStringLiteral("Nova Tag"), QStringLiteral("Nome da Tag:"), name)) return;
  name = Trim(name);
  // A name that is empty after trimming adds nothing.
  if (name.isEmpty()) return;
  FProject->AddTag(name);
  SyncEditorialOrder();
  MarkChanged();
  RefreshTagList();
  RebuildVisual();
  SelectTagRow(FTagList->count() - 1);
  UpdateStatus();
}

void TPhotoOrganizerForm::RenameTagClick() {
  TPhotoTag* tag = SelectedTag();
  if (!tag) return;
  QString name = tag->Name;
  if (!VYXInputText(this, QStringLiteral("Renomear Tag"), QStringLiteral("Novo nome:"), name)) return;
  name = Trim(name);
  // An empty name or the same name leaves the project unchanged.
  if (name.isEmpty() || name == tag->Name) return;
  tag->Name = name;
  MarkChanged();
  RefreshTagList();
  RebuildVisual();
}

void TPhotoOrganizerForm::DeleteTagClick() {
  TPhotoTag* tag = SelectedTag();
  if (!tag) return;
  const QString msg = QStringLiteral("Excluir a Tag \"%1\"?").arg(tag->Name) + QStringLiteral("\r\n") +
                      QStringLiteral("As fotos associadas ficarão sem Tag (nenhuma foto é excluída).");
  if (VYXConfirm(msg, QStringLiteral("Confirmação")) != vyxrYes) return;
  // The lookup must not outlive the classifications it points at.
  FClassIndex.clear();
  auto& cls = FProject->PhotoClassifications();
  // Walks backwards so that erasing an entry does not shift the ones still to be checked.
  for (std::size_t i = cls.size(); i-- > 0;)
    if (SameText(cls[i]->TagId, tag->Id)) cls.erase(cls.begin() + std::ptrdiff_t(i));
  auto& tags = FProject->PhotoTags();
  // After this erase the tag pointer is no longer used; SyncEditorialOrder then renumbers the
  // remaining tags.
  tags.erase(std::find_if(tags.begin(), tags.end(), [&](const auto& t) { return t.get() == tag; }));
  SyncEditorialOrder();
  FullRefresh();
}

void TPhotoOrganizerForm::MoveTagUpClick() {
  const int i = FTagList->currentRow();
  auto& tags = FProject->PhotoTags();
  // The list row is used directly as the index into the project's tags; the top row, or no row,
  // cannot move up.
  if (i < 1 || i >= int(tags.size())) return;
  std::swap(tags[std::size_t(i)], tags[std::size_t(i - 1)]);
  SyncEditorialOrder();
  MarkChanged();
  RefreshTagList();
  SelectTagRow(i - 1);
  RebuildVisual();
}

void TPhotoOrganizerForm::MoveTagDownClick() {
  const int i = FTagList->currentRow();
  auto& tags = FProject->PhotoTags();
  // The last row, or no row, cannot move down.
  if (i < 0 || i >= int(tags.size()) - 1) return;
  std::swap(tags[std::size_t(i)], tags[std::size_t(i + 1)]);
  SyncEditorialOrder();
  MarkChanged();
  RefreshTagList();
  SelectTagRow(i + 1);
  RebuildVisual();
}

bool TPhotoOrganizerForm::CopyGlobalTagToProject(const QString& AName, const QString& ASourceTagId,
                                                 TTagDensityMode ADensityMode, int AMinPhotos, int AMaxPhotos) {
  // Both the new name and each existing tag name go through NormTagName before the comparison, so
  // names that differ only in what it normalises count as duplicates.
  const QString name = TGlobalTagLibrary::NormTagName(AName);
  if (name.isEmpty()) return false;
  for (const auto& t : FProject->PhotoTags())
    if (SameText(TGlobalTagLibrary::NormTagName(t->Name), name)) return false;
  FProject->AddTag(name, ASourceTagId, ADensityMode, AMinPhotos, AMaxPhotos);
  return true;
}

void TPhotoOrganizerForm::GlobalTagsClick() {
  TGlobalTagLibrary lib;
  QString error;
  // An unreadable library is not opened: saving it afterwards would replace
  // the user's file with an empty one.
  if (!lib.Load(&error)) {
    VYXError(error, QStringLiteral("Erro"));
    return;
  }
  const bool changed = TGlobalTagsForm::Execute(
      this, &lib, FProject,
      [this](const QString& AName, const QString& ASourceTagId, TTagDensityMode ADensityMode, int AMinPhotos,
             int AMaxPhotos) {
        return CopyGlobalTagToProject(AName, ASourceTagId, ADensityMode, AMinPhotos, AMaxPhotos);
      });
  // The library is saved whatever the dialog returns; a failed save is reported but does not stop
  // the project's refresh.
  if (!lib.Save(&error)) VYXError(error, QStringLiteral("Erro"));
  if (changed) {
    SyncEditorialOrder();
    MarkChanged();
    RefreshTagList();
    UpdateStatus();
    RebuildVisual();
  }
}
