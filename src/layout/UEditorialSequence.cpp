/*
 * Orders a project's photos for layout. Tags are stable-sorted by editorial order; each tag's
 * photos are collected in photo-list order, stable-sorted by their chronology keys, and the first
 * photo of each group opens a section. Untagged photos, sorted the same way, are then appended or
 * interleaved according to the mode. TPhotoLookup indexes the project once per build, and the
 * TChronologyKeys passed in caches keys across calls, so later builds reuse the times already
 * read.
 */
#include "layout/UEditorialSequence.h"

#include "model/UAlbumProject.h"
#include "platform/PascalText.h"

#include <QHash>
#include <algorithm>

namespace {

// Chronological order; photos that compare equal (same time, same bare name
// in two folders) keep their photo-list order, so the sequence is reproducible.
void SortChronologically(QStringList& paths, TChronologyKeys& keys) {
  // A single photo needs no ordering, so its key is not looked up here.
  if (paths.size() < 2) return;
  std::vector<std::pair<const TChronologyKey*, QString>> keyed;
  keyed.reserve(size_t(paths.size()));
  // Each path carries a pointer to its key so the comparator does no lookup; stable_sort keeps
  // list order for equal keys.
  for (const QString& path : paths) keyed.emplace_back(&keys.Of(path), path);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return CompareChronology(*a.first, *b.first) < 0; });
  for (qsizetype i = 0; i < paths.size(); ++i) paths[i] = keyed[size_t(i)].second;
}

// A project's photos looked up by path, as the project finds them (the first
// of equal entries), built once per sequence.
struct TPhotoLookup {
  QHash<QString, int> Index;
  QHash<QString, const TPhotoClassification*> Classification;
  explicit TPhotoLookup(const TAlbumProject& project) {
    const QStringList& photos = project.PhotoFiles();
    // Only the first of duplicate paths, and below the first of duplicate classifications, is
    // indexed, so later duplicates are never consulted.
    for (int i = 0; i < photos.size(); ++i)
      if (!Index.contains(photos[i])) Index.insert(photos[i], i);
    for (const auto& c : project.PhotoClassifications())
      if (!Classification.contains(c->PhotoFile)) Classification.insert(c->PhotoFile, c.get());
  }
  // Null for a path without a classification.
  const TPhotoClassification* ClassificationOf(const QString& path) const { return Classification.value(path); }
};

TEditorialItem MakeItem(const TPhotoLookup& lookup, const QString& path, const TPhotoTag* tag, int score,
                        bool sectionBreak) {
  TEditorialItem item;
  item.PhotoFile = path;
  item.PhotoIndex = lookup.Index.value(path, -1);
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

TEditorialSequence BuildEditorialSequence(const TAlbumProject* project, TUntaggedMode mode) {
  if (!project) return {};
  TChronologyKeys keys(project->PhotoFiles());
  return BuildEditorialSequence(project, mode, keys);
}

TEditorialSequence BuildEditorialSequence(const TAlbumProject* project, TUntaggedMode mode, TChronologyKeys& keys) {
  TEditorialSequence result;
  if (!project) return result;
  const QStringList& photos = project->PhotoFiles();
  const TPhotoLookup lookup(*project);

  // Tags by editorial order; equal orders keep their tag-list order.
  std::vector<const TPhotoTag*> tags;
  for (const auto& tag : project->PhotoTags()) tags.push_back(tag.get());
  std::stable_sort(tags.begin(), tags.end(), [](const TPhotoTag* a, const TPhotoTag* b) {
    return a->EditorialOrder < b->EditorialOrder;
  });

  // Each tag scans the whole photo list; a tag with no photos adds no item and no section break.
  for (const TPhotoTag* tag : tags) {
    QStringList group;
    for (const QString& path : photos) {
      const TPhotoClassification* c = lookup.ClassificationOf(path);
      if (c && SameText(c->TagId, tag->Id)) group << path;
    }
    SortChronologically(group, keys);
    // ClassificationOf cannot be null here, since only classified paths joined the group.
    for (qsizetype i = 0; i < group.size(); ++i)
      result.push_back(MakeItem(lookup, group[i], tag, lookup.ClassificationOf(group[i])->Score, i == 0));
  }

  // Untagged: no classification, or one whose tag is gone; their score is 0.
  QStringList untagged;
  for (const QString& path : photos) {
    const TPhotoClassification* c = lookup.ClassificationOf(path);
    // A classification whose tag no longer exists counts as untagged, with score 0.
    if (!c || !project->FindTag(c->TagId)) untagged << path;
  }
  SortChronologically(untagged, keys);

  for (qsizetype i = 0; i < untagged.size(); ++i) {
    const QString& path = untagged[i];
    // Every mode other than umInterleaved appends the photo; only umSeparateGroup marks the first
    // untagged photo as a section break.
    if (mode != umInterleaved) {
      result.push_back(MakeItem(lookup, path, nullptr, 0, mode == umSeparateGroup && i == 0));
      continue;
    }
    const TChronologyKey& key = keys.Of(path);
    // Interleaving puts the photo before the first item that is later than it in sequence order
    // (not in time order), or at the end when none is. For example, tag items at times 10 and 20
    // with an untagged photo at 15 give 10, 15, 20. Equal times go after, and earlier inserts
    // count, so the sorted untagged photos keep their order.
    const auto later = std::find_if(result.begin(), result.end(), [&](const TEditorialItem& item) {
      return CompareChronology(keys.Of(item.PhotoFile), key) > 0;
    });
    result.insert(later, MakeItem(lookup, path, nullptr, 0, false));
  }
  return result;
}
