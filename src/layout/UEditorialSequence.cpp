#include "layout/UEditorialSequence.h"

#include "model/UAlbumProject.h"
#include "platform/PascalText.h"

#include <algorithm>

namespace {

// Chronological order; photos that compare equal (same time, same bare name
// in two folders) keep their photo-list order, so the sequence is reproducible.
void SortChronologically(QStringList& paths) {
  if (paths.size() > 1)
    std::stable_sort(paths.begin(), paths.end(),
                     [](const QString& a, const QString& b) { return ChronologyCompare(a, b) < 0; });
}

TEditorialItem MakeItem(const TAlbumProject& project, const QString& path, const TPhotoTag* tag, int score,
                        bool sectionBreak) {
  TEditorialItem item;
  item.PhotoFile = path;
  item.PhotoIndex = project.IndexOfPhotoFile(path);
  item.Untagged = tag == nullptr;
  if (tag) {
    item.TagId = tag->Id;
    item.TagName = tag->Name;
    item.TagOrder = tag->EditorialOrder;
  }
  item.Score = score;
  item.SectionBreak = sectionBreak;
  return item;
}

}  // namespace

int ChronoListCompare(const QStringList& list, std::int32_t i1, std::int32_t i2) {
  return ChronologyCompare(list.at(i1), list.at(i2));
}

TEditorialSequence BuildEditorialSequence(const TAlbumProject* project, TUntaggedMode mode) {
  TEditorialSequence result;
  if (!project) return result;
  const QStringList& photos = project->PhotoFiles();

  // Tags by editorial order; equal orders keep their tag-list order.
  std::vector<const TPhotoTag*> tags;
  for (const auto& tag : project->PhotoTags()) tags.push_back(tag.get());
  std::stable_sort(tags.begin(), tags.end(), [](const TPhotoTag* a, const TPhotoTag* b) {
    return a->EditorialOrder < b->EditorialOrder;
  });

  for (const TPhotoTag* tag : tags) {
    QStringList group;
    for (const QString& path : photos) {
      const TPhotoClassification* c = project->ClassificationOf(path);
      if (c && SameText(c->TagId, tag->Id)) group << path;
    }
    SortChronologically(group);
    for (qsizetype i = 0; i < group.size(); ++i)
      result.push_back(MakeItem(*project, group[i], tag, project->ClassificationOf(group[i])->Score, i == 0));
  }

  // Untagged: no classification, or one whose tag is gone; their score is 0.
  QStringList untagged;
  for (const QString& path : photos) {
    const TPhotoClassification* c = project->ClassificationOf(path);
    if (!c || !project->FindTag(c->TagId)) untagged << path;
  }
  SortChronologically(untagged);

  for (qsizetype i = 0; i < untagged.size(); ++i) {
    const QString& path = untagged[i];
    if (mode != umInterleaved) {
      result.push_back(MakeItem(*project, path, nullptr, 0, mode == umSeparateGroup && i == 0));
      continue;
    }
    const auto later = std::find_if(result.begin(), result.end(), [&](const TEditorialItem& item) {
      return ChronologyCompare(item.PhotoFile, path) > 0;
    });
    result.insert(later, MakeItem(*project, path, nullptr, 0, false));
  }
  return result;
}
