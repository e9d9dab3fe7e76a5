/*
 * Carries out the album document's own operations: keeping the spread count and the print sizes in
 * step, the once-per-file export-count check, collecting the colours in use, tags, the per-photo
 * classification and adjustment lists, and the paint order of a spread. Per-photo entries are
 * found by an exact, case-sensitive comparison of path strings, so a path spelled differently from
 * the photo list finds nothing. Every list owns its items through unique_ptr, so a pointer
 * returned by a look-up stays valid until its entry is removed, even when the vector grows.
 */
#include "model/UAlbumProject.h"

#include "platform/DataDir.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"

#include <algorithm>

namespace {

// The document's entries of one photo are found by the path the photo list
// holds (a look-up here runs for every photo of a list: no disk access).
bool SamePhotoPath(const QString& a, const QString& b) { return a == b; }

// A linear scan that returns the first entry for the path, or null when there is none.
template <typename T>
T* FindByPhoto(const std::vector<std::unique_ptr<T>>& list, const QString& path) {
  for (const auto& item : list)
    if (SamePhotoPath(item->PhotoFile, path)) return item.get();
  return nullptr;
}

// Erases only the first matching entry. The Set methods below add an entry only when no entry for
// the path is found.
template <typename T>
void RemoveByPhoto(std::vector<std::unique_ptr<T>>& list, const QString& path) {
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const std::unique_ptr<T>& item) { return SamePhotoPath(item->PhotoFile, path); });
  if (it != list.end()) list.erase(it);
}

}  // namespace

// Frees the spread's objects first, then its slots.
TAlbumSpread::~TAlbumSpread() {
  FObjects.clear();
  FSlots.clear();
}

TPhotoTag::TPhotoTag() : Id(VYXNewGuidStr()) {}

// A new project starts with a cover and 10 empty spreads. This replaces the FSpreadCount default
// of 0.
TAlbumProject::TAlbumProject() : FCover(std::make_unique<TAlbumCover>()) { SetSpreadCount(10); }

TAlbumProject::~TAlbumProject() {
  FCover.reset();
  FColors.clear();
  FPhotoAdjustments.clear();
  FPhotoClassifications.clear();
  FPhotoTags.clear();
  FSpreads.clear();
  FPhotoFiles.clear();
}

// The early return keeps the handler from firing on a repeated set. The handler reads the value
// already stored.
void TAlbumProject::SetModified(bool value) {
  if (value == FModified) return;
  FModified = value;
  if (FOnModifiedChanged) FOnModifiedChanged(*this);
}

// For example, 0 becomes 1. A count of 3 on 10 spreads pops the last 7, and their slots and
// objects are freed with them.
void TAlbumProject::SetSpreadCount(int count) {
  count = std::max(count, 1);
  while (int(FSpreads.size()) < count) FSpreads.push_back(std::make_unique<TAlbumSpread>());
  while (int(FSpreads.size()) > count) FSpreads.pop_back();
  FSpreadCount = count;
}

// Bleeds are in mm and there is one on each side, hence 2 × mm / 10. For example, a 60 × 20 cm
// trim with 3 mm bleeds gives a 60.6 × 20.6 cm spread and cover, and a 30.3 × 20.6 cm closed size.
void TAlbumProject::RecalcSpreadFromTrim() {
  FSpreadWidthCm = FTrimWidthCm + 2 * FBleedHMm / 10;
  FSpreadHeightCm = FTrimHeightCm + 2 * FBleedVMm / 10;
  FCoverWidthCm = FSpreadWidthCm;
  FCoverHeightCm = FSpreadHeightCm;
  FClosedWidthCm = FSpreadWidthCm * 0.5;
  FClosedHeightCm = FSpreadHeightCm;
}

// True when the project was never counted. Once counted, it is true again only when a counted path
// was stored and it differs from the current file name, as after saving under a new path. A
// counted project with an empty stored path never counts again.
bool TAlbumProject::ShouldCountAlbumExport() const {
  if (!FAlbumExportCounted) return true;
  return !FAlbumCountedForPath.isEmpty() && !SamePath(FAlbumCountedForPath, FFileName);
}

void TAlbumProject::MarkAlbumExportCounted() {
  FAlbumExportCounted = true;
  FAlbumCountedForPath = FFileName;
}

// Spreads are walked in order, then the cover, and only the first 10 distinct hex strings are kept
// (compared ignoring case). White backgrounds and zero border colours are skipped, but a text
// object's font colour is always added, whatever its value.
QStringList TAlbumProject::CollectUsedColors() const {
  constexpr int kMaxColors = 10;
  QStringList result;
  auto add = [&](TColor c) {
    if (result.size() >= kMaxColors) return;
    const QString text = HexOf(c);
    for (const QString& s : result)
      if (SameText(s, text)) return;
    result.append(text);
  };
  for (const auto& spread : FSpreads) {
    if (spread->LeftBackgroundColor != clWhite) add(spread->LeftBackgroundColor);
    if (spread->RightBackgroundColor != clWhite) add(spread->RightBackgroundColor);
    for (const auto& slot : spread->Slots())
      if (slot->BorderColor != 0) add(slot->BorderColor);
  }
  if (FCover->Background().BaseColor != clWhite) add(FCover->Background().BaseColor);
  for (const auto& obj : FCover->Objects()) {
    if (obj->Kind != cokText) continue;
    add(obj->FontColor);
    if (obj->TextStrokeEnabled) add(obj->TextStrokeColor);
    if (obj->TextShadowEnabled) add(obj->TextShadowColor);
  }
  return result;
}

// Exact, case-sensitive match; the first occurrence wins.
int TAlbumProject::IndexOfPhotoFile(const QString& path) const {
  return FPhotoFiles.indexOf(path);
}

// For example, a third tag gets EditorialOrder 2.
TPhotoTag* TAlbumProject::AddTag(const QString& name) {
  auto tag = std::make_unique<TPhotoTag>();
  tag->Name = name;
  tag->EditorialOrder = int(FPhotoTags.size());
  FPhotoTags.push_back(std::move(tag));
  return FPhotoTags.back().get();
}

TPhotoTag* TAlbumProject::AddTag(const QString& name, const QString& sourceTagId, TTagDensityMode densityMode,
                                 int minPhotos, int maxPhotos) {
  TPhotoTag* tag = AddTag(name);
  tag->SourceTagId = sourceTagId;
  tag->DensityMode = densityMode;
  tag->MinPhotos = minPhotos;
  tag->MaxPhotos = maxPhotos;
  return tag;
}

TPhotoTag* TAlbumProject::FindTag(const QString& id) const {
  if (id.isEmpty()) return nullptr;
  for (const auto& tag : FPhotoTags)
    if (SameText(tag->Id, id)) return tag.get();
  return nullptr;
}

TPhotoClassification* TAlbumProject::ClassificationOf(const QString& photoPath) const {
  return FindByPhoto(FPhotoClassifications, photoPath);
}

// Only the tag's Id is stored, and the tag need not belong to this project. For example, a score
// of 0 becomes 1 and a score of 5 becomes 3.
void TAlbumProject::SetPhotoClassification(const QString& photoPath, const TPhotoTag* tag, int score) {
  if (!tag) {
    RemoveByPhoto(FPhotoClassifications, photoPath);
    return;
  }
  TPhotoClassification* c = ClassificationOf(photoPath);
  if (!c) {
    auto created = std::make_unique<TPhotoClassification>();
    created->PhotoFile = photoPath;
    c = created.get();
    FPhotoClassifications.push_back(std::move(created));
  }
  c->TagId = tag->Id;
  c->Score = std::clamp(score, 1, 3);
}

TPhotoAdjustment* TAlbumProject::AdjustmentOf(const QString& photoPath) const {
  TPhotoAdjustmentEntry* e = FindByPhoto(FPhotoAdjustments, photoPath);
  return e ? &e->Adj : nullptr;
}

// A neutral adjustment removes the entry, so no entry in the list is ever neutral. Assign copies
// the values, so the caller keeps `source`.
void TAlbumProject::SetPhotoAdjustment(const QString& photoPath, const TPhotoAdjustment* source) {
  if (!source || source->IsNeutral()) {
    RemoveByPhoto(FPhotoAdjustments, photoPath);
    return;
  }
  TPhotoAdjustmentEntry* e = FindByPhoto(FPhotoAdjustments, photoPath);
  if (!e) {
    auto created = std::make_unique<TPhotoAdjustmentEntry>();
    created->PhotoFile = photoPath;
    e = created.get();
    FPhotoAdjustments.push_back(std::move(created));
  }
  e->Adj.Assign(source);
}

bool TAlbumProject::IsKnownPhotoPath(const QString& path) const {
  if (path.isEmpty()) return false;
  return IndexOfPhotoFile(path) >= 0 || FCover->ReferencesPhoto(path);
}

// Every slot showing the photo counts, so one photo in two frames of a spread counts 2. A spread
// whose background image resolves to the same index adds 1. Cover use is not counted.
int TAlbumProject::PhotoUsageCountInAlbum(int photoIndex) const {
  if (photoIndex < 0 || photoIndex >= FPhotoFiles.size()) return 0;
  int count = 0;
  for (const auto& spread : FSpreads) {
    for (const auto& slot : spread->Slots())
      if (slot->PhotoIndex == photoIndex) ++count;
    if (!spread->BackgroundImageFile.isEmpty() && IndexOfPhotoFile(spread->BackgroundImageFile) == photoIndex)
      ++count;
  }
  return count;
}

bool TAlbumProject::PhotoUsedInAlbum(int photoIndex) const { return PhotoUsageCountInAlbum(photoIndex) > 0; }

// A null spread gives an empty order. For example, slots 0, 1 and 2 (Z 0, 1, 2) and an object with
// ZOrder 1 paint as slot 0, slot 1, the object, then slot 2.
TSpreadDrawOrder BuildSpreadDrawOrder(const TAlbumSpread* spread) {
  TSpreadDrawOrder order;
  if (!spread) return order;
  const auto& slotList = spread->Slots();
  const auto& objects = spread->Objects();
  order.reserve(slotList.size() + objects.size());
  for (int i = 0; i < int(slotList.size()); ++i) order.push_back({false, i, double(i)});
  for (int i = 0; i < int(objects.size()); ++i) order.push_back({true, i, objects[i]->ZOrder});
  // Insertion sort: stable, and on equal Z a slot goes before an object.
  for (size_t i = 1; i < order.size(); ++i) {
    const TSpreadDrawItem item = order[i];
    size_t j = i;
    // The strict > leaves items of equal Z in list order. The second test moves a slot ahead of an
    // object with the same Z.
    while (j > 0 && (order[j - 1].Z > item.Z ||
                     (order[j - 1].Z == item.Z && order[j - 1].IsObject && !item.IsObject))) {
      order[j] = order[j - 1];
      --j;
    }
    order[j] = item;
  }
  return order;
}
