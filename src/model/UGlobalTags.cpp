/*
 * Holds the per-user tag library in memory as three owning lists: tags, groups, and links that
 * join a group id to a tag id with an order and a photo density. Load rebuilds all three lists
 * from the INI file at FilePath. It drops unusable entries, and when the file has tags but no
 * groups it files every tag under one new group. Save rewrites only those three sections,
 * numbering entries 0..n-1, so gaps in the file's numbering close up. Deleting a tag or a group
 * removes its links too, and a newly added link takes the next Order within its group.
 */
#include "model/UGlobalTags.h"

#include "platform/DataDir.h"
#include "platform/IniFile.h"
#include "platform/PascalText.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kTagsSection = QStringLiteral("GlobalTags");
const QString kGroupsSection = QStringLiteral("Groups");
const QString kLinksSection = QStringLiteral("GroupTags");
const QString kCount = QStringLiteral("Count");

// Builds an entry key with the index padded to four digits, e.g. Key("Tag", 7, "Id") gives
// "Tag0007Id". An index above 9999 simply gets more digits, e.g. "Tag12345Id".
QString Key(const char* prefix, int index, const char* suffix) {
  return QString::asprintf("%s%04d%s", prefix, index, suffix);
}

// Indices below `count` of the entries whose key prefix + NNNN + suffix exists
// in the section, ascending. Only stored entries are visited, so a huge count
// in the file costs nothing.
std::vector<int> StoredEntries(const TMemIniFile& ini, const QString& section, const QString& prefix,
                               const QString& suffix, int count) {
  std::vector<int> indices;
  for (const QString& key : ini.ReadSection(section)) {
    // A key must be longer than prefix plus suffix to hold any digits. Prefix and suffix are
    // compared with SameText, not exactly.
    if (key.size() <= prefix.size() + suffix.size() || !SameText(key.left(prefix.size()), prefix) ||
        !SameText(key.right(suffix.size()), suffix))
      continue;
    const QString digits = key.mid(prefix.size(), key.size() - prefix.size() - suffix.size());
    bool ok = false;
    const int index = digits.toInt(&ok);
    // The round trip through "%04d" accepts only the padded form Key writes, so "Tag7Id" or
    // "Tag00007Id" is skipped even though the digits parse.
    if (ok && index >= 0 && index < count && QString::asprintf("%04d", index) == digits) indices.push_back(index);
  }
  // Sorting gives the ascending order Load relies on for first-wins duplicates. Unique drops an
  // index reached twice, as when two keys differ only in letter case.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

// Adapts a predicate on the object to the owning vector. Erasing destroys the objects, so raw
// pointers to them taken earlier dangle afterwards.
template <typename T, typename Pred>
void EraseIf(std::vector<std::unique_ptr<T>>& list, Pred pred) {
  std::erase_if(list, [&](const std::unique_ptr<T>& item) { return pred(*item); });
}

}  // namespace

QString TGlobalTagLibrary::FilePath() { return VYXDataDir() + QStringLiteral("globaltags.ini"); }

QString TGlobalTagLibrary::NormTagName(const QString& s) { return Trim(s); }

QString TGlobalTagLibrary::NewGuid() { return VYXNewGuidStr(); }

bool TGlobalTagLibrary::Load(QString* errorText) {
  // Clearing first means a failed open returns false with an empty library rather than stale
  // content.
  Items.clear();
  Groups.clear();
  GroupTags.clear();
  const QString path = FilePath();
  if (!QFileInfo::exists(path)) return true;
  TMemIniFile ini;
  if (!ini.Open(path, errorText)) return false;

  // Count bounds the indices read, so entries stored at or above it are ignored.
  const int tagCount = ini.ReadInteger(kTagsSection, kCount, 0);
  for (int i : StoredEntries(ini, kTagsSection, QStringLiteral("Tag"), QStringLiteral("Id"), tagCount)) {
    auto tag = std::make_unique<TGlobalTag>();
    tag->Id = ini.ReadString(kTagsSection, Key("Tag", i, "Id"), QString());
    tag->Name = ini.ReadString(kTagsSection, Key("Tag", i, "Name"), QString());
    // A missing Order falls back to the entry's index.
    tag->EditorialOrder = ini.ReadInteger(kTagsSection, Key("Tag", i, "Order"), i);
    // A blank name or an empty id drops the tag. A repeated id, compared case-insensitively
    // through FindById, keeps the first one read.
    if (!Trim(tag->Name).isEmpty() && !tag->Id.isEmpty() && !FindById(tag->Id)) Items.push_back(std::move(tag));
  }

  const int groupCount = ini.ReadInteger(kGroupsSection, kCount, 0);
  for (int i : StoredEntries(ini, kGroupsSection, QStringLiteral("Group"), QStringLiteral("Id"), groupCount)) {
    auto group = std::make_unique<TTagGroup>();
    group->Id = ini.ReadString(kGroupsSection, Key("Group", i, "Id"), QString());
    group->Name = ini.ReadString(kGroupsSection, Key("Group", i, "Name"), QString());
    // Unlike tags, groups are not checked for repeated ids here.
    if (!group->Id.isEmpty() && !Trim(group->Name).isEmpty()) Groups.push_back(std::move(group));
  }

  const int linkCount = ini.ReadInteger(kLinksSection, kCount, 0);
  for (int i : StoredEntries(ini, kLinksSection, QStringLiteral("Link"), QStringLiteral("GroupId"), linkCount)) {
    auto link = std::make_unique<TGroupTagLink>();
    link->GroupId = ini.ReadString(kLinksSection, Key("Link", i, "GroupId"), QString());
    link->TagId = ini.ReadString(kLinksSection, Key("Link", i, "TagId"), QString());
    link->Order = ini.ReadInteger(kLinksSection, Key("Link", i, "Order"), i);
    const QString mode = ini.ReadString(kLinksSection, Key("Link", i, "DensityMode"), QStringLiteral("Automatic"));
    // Any stored mode other than "Custom", in any letter case, means automatic.
    link->DensityMode = SameText(mode, QStringLiteral("Custom")) ? dmCustom : dmAutomatic;
    link->MinPhotos = ini.ReadInteger(kLinksSection, Key("Link", i, "Min"), 0);
    link->MaxPhotos = ini.ReadInteger(kLinksSection, Key("Link", i, "Max"), 0);
    // A link survives only if its tag was loaded above. Its group id is kept as stored.
    if (!link->GroupId.isEmpty() && !link->TagId.isEmpty() && FindById(link->TagId))
      GroupTags.push_back(std::move(link));
  }

  // Older files kept a flat tag list: every tag goes into one group.
  if (Groups.empty() && !Items.empty()) {
    // The new group gets a fresh GUID and exists only in memory until Save.
    const TTagGroup* group = AddGroup(QStringLiteral("Sem Grupo"));
    for (size_t i = 0; i < Items.size(); ++i) {
      auto link = std::make_unique<TGroupTagLink>();
      link->GroupId = group->Id;
      link->TagId = Items[i]->Id;
      // The links follow the order of Items, which is the ascending index order from the file.
      link->Order = int(i);
      GroupTags.push_back(std::move(link));
    }
  }
  return true;
}

bool TGlobalTagLibrary::Save(QString* errorText) const {
  TMemIniFile ini;
  // Opening the existing file first keeps its other sections when UpdateFile writes it back.
  if (!ini.Open(FilePath(), errorText)) return false;  // other sections of the file survive

  // Erasing before rewriting removes keys left by a longer previous list. For example, Tag0005*
  // would otherwise linger after the list shrinks to three.
  ini.EraseSection(kTagsSection);
  ini.WriteInteger(kTagsSection, kCount, int(Items.size()));
  for (int i = 0; i < int(Items.size()); ++i) {
    const TGlobalTag& tag = *Items[size_t(i)];
    ini.WriteString(kTagsSection, Key("Tag", i, "Id"), tag.Id);
    ini.WriteString(kTagsSection, Key("Tag", i, "Name"), tag.Name);
    ini.WriteInteger(kTagsSection, Key("Tag", i, "Order"), tag.EditorialOrder);
  }

  ini.EraseSection(kGroupsSection);
  ini.WriteInteger(kGroupsSection, kCount, int(Groups.size()));
  for (int i = 0; i < int(Groups.size()); ++i) {
    ini.WriteString(kGroupsSection, Key("Group", i, "Id"), Groups[size_t(i)]->Id);
    ini.WriteString(kGroupsSection, Key("Group", i, "Name"), Groups[size_t(i)]->Name);
  }

  ini.EraseSection(kLinksSection);
  ini.WriteInteger(kLinksSection, kCount, int(GroupTags.size()));
  for (int i = 0; i < int(GroupTags.size()); ++i) {
    const TGroupTagLink& link = *GroupTags[size_t(i)];
    ini.WriteString(kLinksSection, Key("Link", i, "GroupId"), link.GroupId);
    ini.WriteString(kLinksSection, Key("Link", i, "TagId"), link.TagId);
    ini.WriteInteger(kLinksSection, Key("Link", i, "Order"), link.Order);
    // Automatic links write no mode or bounds. Load reads those absent keys back as Automatic, 0
    // and 0.
    if (link.DensityMode == dmCustom) {
      ini.WriteString(kLinksSection, Key("Link", i, "DensityMode"), QStringLiteral("Custom"));
      ini.WriteInteger(kLinksSection, Key("Link", i, "Min"), link.MinPhotos);
      ini.WriteInteger(kLinksSection, Key("Link", i, "Max"), link.MaxPhotos);
    }
  }
  return ini.UpdateFile(errorText);
}

TGlobalTag* TGlobalTagLibrary::FindById(const QString& id) const {
  // An empty id never matches, even if some tag had an empty id.
  if (id.isEmpty()) return nullptr;
  for (const auto& tag : Items)
    if (SameText(tag->Id, id)) return tag.get();
  return nullptr;
}

TGlobalTag* TGlobalTagLibrary::FindByName(const QString& name) const {
  // Both sides are trimmed by NormTagName and compared with SameText, so " Beach" and "beach"
  // match.
  const QString wanted = NormTagName(name);
  for (const auto& tag : Items)
    if (SameText(NormTagName(tag->Name), wanted)) return tag.get();
  return nullptr;
}

TGlobalTag* TGlobalTagLibrary::Add(const QString& name) {
  // Adding an existing name returns that tag unchanged, so Add never creates two tags of the same
  // normalised name.
  if (TGlobalTag* existing = FindByName(name)) return existing;
  auto tag = std::make_unique<TGlobalTag>();
  tag->Id = NewGuid();
  tag->Name = NormTagName(name);
  // EditorialOrder records the list size at the time of adding. Later deletions do not renumber
  // it.
  tag->EditorialOrder = int(Items.size());
  Items.push_back(std::move(tag));
  return Items.back().get();
}

void TGlobalTagLibrary::DeleteTagGlobally(const QString& tagId) {
  // Links are removed by id even when no tag with that id exists.
  EraseIf(GroupTags, [&](const TGroupTagLink& l) { return SameText(l.TagId, tagId); });
  // The pointer from FindById picks out exactly one object, the first tag with that id.
  if (const TGlobalTag* tag = FindById(tagId)) EraseIf(Items, [&](const TGlobalTag& t) { return &t == tag; });
}

TTagGroup* TGlobalTagLibrary::AddGroup(const QString& name) {
  auto group = std::make_unique<TTagGroup>();
  group->Id = NewGuid();
  // No check for an existing group of the same name, so AddGroup can create duplicates.
  group->Name = NormTagName(name);
  Groups.push_back(std::move(group));
  return Groups.back().get();
}

void TGlobalTagLibrary::RenameGroup(TTagGroup* group, const QString& newName) {
  if (group) group->Name = NormTagName(newName);
}

void TGlobalTagLibrary::DeleteGroup(const QString& groupId) {
  // The group's links go first, then only the first group with a matching id is erased.
  EraseIf(GroupTags, [&](const TGroupTagLink& l) { return SameText(l.GroupId, groupId); });
  const auto it = std::find_if(Groups.begin(), Groups.end(), [&](const auto& g) { return SameText(g->Id, groupId); });
  if (it != Groups.end()) Groups.erase(it);
}

TGroupTagLink* TGlobalTagLibrary::FindLink(const QString& groupId, const QString& tagId) const {
  for (const auto& link : GroupTags)
    if (SameText(link->GroupId, groupId) && SameText(link->TagId, tagId)) return link.get();
  return nullptr;
}

std::vector<TGroupTagLink*> TGlobalTagLibrary::TagsInGroup(const QString& groupId) const {
  std::vector<TGroupTagLink*> links;
  for (const auto& link : GroupTags)
    if (SameText(link->GroupId, groupId)) links.push_back(link.get());
  // The stable sort keeps links with equal Order in the order they sit in GroupTags.
  std::stable_sort(links.begin(), links.end(), [](const TGroupTagLink* a, const TGroupTagLink* b) {
    return a->Order < b->Order;
  });
  return links;
}

TGroupTagLink* TGlobalTagLibrary::AddTagToGroup(const QString& groupId, const QString& tagId) {
  // An existing link is returned with its Order and density untouched.
  if (TGroupTagLink* existing = FindLink(groupId, tagId)) return existing;
  auto link = std::make_unique<TGroupTagLink>();
  link->GroupId = groupId;
  link->TagId = tagId;
  // The new Order equals the group's current link count, so it sorts last while the group is
  // numbered 0..n-1. After removals it may tie with an existing Order.
  link->Order = int(TagsInGroup(groupId).size());
  GroupTags.push_back(std::move(link));
  return GroupTags.back().get();
}

void TGlobalTagLibrary::RemoveTagFromGroup(const QString& groupId, const QString& tagId) {
  // The other links keep their Orders, leaving a gap that TagsInGroup still sorts around.
  if (const TGroupTagLink* link = FindLink(groupId, tagId))
    EraseIf(GroupTags, [&](const TGroupTagLink& l) { return &l == link; });
}

void TGlobalTagLibrary::MoveTagInGroup(const QString& groupId, int index, int delta) {
  std::vector<TGroupTagLink*> links = TagsInGroup(groupId);
  // Working in qint64 keeps index + delta from overflowing int, e.g. with delta INT_MAX.
  const qint64 n = qint64(links.size()), target = qint64(index) + delta;
  if (index < 0 || index >= n || target < 0 || target >= n) return;
  std::swap(links[size_t(index)], links[size_t(target)]);
  // Renumbering writes through the pointers into the library's links. For example, Orders 0, 2, 5
  // with index 1 and delta 1 become 0, 1, 2, with the former Order 5 link now at position 1.
  for (size_t i = 0; i < links.size(); ++i) links[i]->Order = int(i);
}
