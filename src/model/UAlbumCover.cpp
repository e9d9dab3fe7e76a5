/*
 * Copies, clears and compares the cover model. The guide, object and region classes have plain
 * copy assignment, so their Assign just assigns and their Clone copy-constructs. The template,
 * background and cover own lists of unique pointers and cannot be copied. Their Assign copies each
 * value field and rebuilds the list with CloneListInto, and TAlbumCover::Clone creates an empty
 * cover and then calls Assign. SameCover walks the same parts in a fixed order and returns false
 * at the first difference.
 */
#include "model/UAlbumCover.h"

#include "model/URecordFields.h"
#include "platform/DataDir.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"

namespace {

// Clears the target first, which destroys its old items, then clones each source item in order, so
// the two lists never share an item. Every source entry must be non-null because it is
// dereferenced.
template <typename T>
void CloneListInto(std::vector<std::unique_ptr<T>>& target, const std::vector<std::unique_ptr<T>>& source) {
  target.clear();
  target.reserve(source.size());
  for (const auto& item : source) target.push_back(item->Clone());
}

}  // namespace

// --- TCoverGuide ---------------------------------------------------------------

void TCoverGuide::Assign(const TCoverGuide* source) {
  // Unlike the template's and background's Assign, a null source leaves this guide unchanged
  // instead of clearing it.
  if (source && source != this) *this = *source;
}

std::unique_ptr<TCoverGuide> TCoverGuide::Clone() const { return std::make_unique<TCoverGuide>(*this); }

// --- TCoverTemplate ------------------------------------------------------------

TCoverTemplate::TCoverTemplate() { Clear(); }

TCoverTemplate::~TCoverTemplate() = default;

void TCoverTemplate::Clear() {
  FGuides.clear();
  SourceName.clear();
  BoardWidthCm = BoardHeightCm = 0;
  ReferenceDpiX = ReferenceDpiY = 0;
  GuideImagePath.clear();
}

void TCoverTemplate::Assign(const TCoverTemplate* source) {
  // This self check matters: CloneListInto clears the target before reading the source, so
  // assigning to itself would empty the guide list.
  if (source == this) return;
  if (!source) {
    Clear();
    return;
  }
  // The fields are copied one by one because the unique-pointer list makes the class non-copyable.
  SourceName = source->SourceName;
  BoardWidthCm = source->BoardWidthCm;
  BoardHeightCm = source->BoardHeightCm;
  ReferenceDpiX = source->ReferenceDpiX;
  ReferenceDpiY = source->ReferenceDpiY;
  GuideImagePath = source->GuideImagePath;
  CloneListInto(FGuides, source->FGuides);
}

// --- TCoverObject ----------------------------------------------------------------

void TCoverObject::Assign(const TCoverObject* source) {
  // The copy assignment also copies the TObjectEffects base, so shadow and glow settings come
  // along with the object.
  if (source && source != this) *this = *source;
}

std::unique_ptr<TCoverObject> TCoverObject::Clone() const { return std::make_unique<TCoverObject>(*this); }

// --- TCoverBackgroundRegion ------------------------------------------------------

void TCoverBackgroundRegion::Assign(const TCoverBackgroundRegion* source) {
  if (source && source != this) *this = *source;
}

std::unique_ptr<TCoverBackgroundRegion> TCoverBackgroundRegion::Clone() const {
  return std::make_unique<TCoverBackgroundRegion>(*this);
}

// --- TCoverBackground ------------------------------------------------------------

TCoverBackground::TCoverBackground() { Clear(); }

TCoverBackground::~TCoverBackground() = default;

void TCoverBackground::Clear() {
  FRegions.clear();
  BaseColor = clWhite;
  ImagePath.clear();
  ImageZoom = 1.0;
  ImageOffsetX = ImageOffsetY = 0;
}

void TCoverBackground::Assign(const TCoverBackground* source) {
  // Needed for the same reason as in the template: CloneListInto would clear the regions before
  // cloning them.
  if (source == this) return;
  if (!source) {
    Clear();
    return;
  }
  BaseColor = source->BaseColor;
  ImagePath = source->ImagePath;
  ImageZoom = source->ImageZoom;
  ImageOffsetX = source->ImageOffsetX;
  ImageOffsetY = source->ImageOffsetY;
  CloneListInto(FRegions, source->FRegions);
}

// --- TAlbumCover -----------------------------------------------------------------

TAlbumCover::TAlbumCover()
    : FTemplate(std::make_unique<TCoverTemplate>()), FBackground(std::make_unique<TCoverBackground>()) {}

TAlbumCover::~TAlbumCover() {
  FObjects.clear();
  FBackground.reset();
  FTemplate.reset();
}

// The template and background objects are cleared in place, not reset. References returned earlier
// by Template() and Background() therefore stay valid. This relies on the constructor having
// created both objects.
void TAlbumCover::Clear() {
  Enabled = false;
  FTemplate->Clear();
  FBackground->Clear();
  FObjects.clear();
}

void TAlbumCover::Assign(const TAlbumCover* source) {
  if (source == this) return;
  if (!source) {
    Clear();
    return;
  }
  Enabled = source->Enabled;
  // Assigning into the existing template and background, instead of cloning new ones, keeps the
  // owned objects and any references to them.
  FTemplate->Assign(source->FTemplate.get());
  FBackground->Assign(source->FBackground.get());
  CloneListInto(FObjects, source->FObjects);
}

std::unique_ptr<TAlbumCover> TAlbumCover::Clone() const {
  auto copy = std::make_unique<TAlbumCover>();
  copy->Assign(this);
  return copy;
}

QString TAlbumCover::NewObjectId() { return VYXNewGuidStr(); }

// Only photo objects count, and paths are matched with SamePath. An empty path is rejected up
// front, so it never matches.
bool TAlbumCover::ReferencesPhoto(const QString& path) const {
  if (path.isEmpty()) return false;
  for (const auto& obj : FObjects)
    if (obj->IsPhoto() && SamePath(obj->FilePath, path)) return true;
  return false;
}

namespace {

// Lists of different length differ at once. Otherwise items are compared pairwise by index through
// the field table, so the same items in another order count as different.
template <class T>
bool SameLists(const std::vector<std::unique_ptr<T>>& a, const std::vector<std::unique_ptr<T>>& b,
               const TFieldTable<T>& fields) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameFields(fields, *a[i], *b[i])) return false;
  return true;
}

}  // namespace

bool SameCover(const TAlbumCover& A, const TAlbumCover& B, int ASkipObject) {
  const TCoverTemplate &ta = A.Template(), &tb = B.Template();
  const TCoverBackground &ba = A.Background(), &bb = B.Background();
  // Stored numbers go through SameStoredNumber rather than a plain ==. Texts and colours are
  // compared directly.
  if (A.Enabled != B.Enabled || ta.SourceName != tb.SourceName || ta.GuideImagePath != tb.GuideImagePath ||
      !SameStoredNumber(ta.BoardWidthCm, tb.BoardWidthCm) || !SameStoredNumber(ta.BoardHeightCm, tb.BoardHeightCm) ||
      !SameStoredNumber(ta.ReferenceDpiX, tb.ReferenceDpiX) || !SameStoredNumber(ta.ReferenceDpiY, tb.ReferenceDpiY))
    return false;
  if (ba.BaseColor != bb.BaseColor || ba.ImagePath != bb.ImagePath || !SameStoredNumber(ba.ImageZoom, bb.ImageZoom) ||
      !SameStoredNumber(ba.ImageOffsetX, bb.ImageOffsetX) || !SameStoredNumber(ba.ImageOffsetY, bb.ImageOffsetY))
    return false;
  if (!SameLists(ta.Guides(), tb.Guides(), CoverGuideFields()) ||
      !SameLists(ba.Regions(), bb.Regions(), CoverRegionFields()))
    return false;
  const auto &oa = A.Objects(), &ob = B.Objects();
  if (oa.size() != ob.size()) return false;
  for (std::size_t i = 0; i < oa.size(); ++i) {
    // For example, with ASkipObject = 2, objects 0, 1 and 3 must match in every field, while
    // object 2 only needs the same ZOrder. The default of -1 equals no index, so every object is
    // compared in full.
    const bool same = int(i) == ASkipObject ? oa[i]->ZOrder == ob[i]->ZOrder
                                            : SameFields(CoverObjectFields(), *oa[i], *ob[i]);
    if (!same) return false;
  }
  return true;
}
