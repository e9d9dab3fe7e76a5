#pragma once
// The per-user tag library: tags reused across album projects, arranged in
// named groups with a per-group order and photo density for each tag. Stored
// in "globaltags.ini" in the per-user data folder.

#include "model/UAlbumProject.h"

#include <QString>
#include <memory>
#include <vector>

class TGlobalTag {
 public:
  QString Id;  // lower-case GUID
  QString Name;
  int EditorialOrder = 0;  // position of the tag in the library when it was added
};

class TTagGroup {
 public:
  QString Id;  // lower-case GUID
  QString Name;
};

// Membership of a tag in a group.
class TGroupTagLink {
 public:
  QString GroupId;
  QString TagId;
  int Order = 0;  // position of the tag inside the group
  TTagDensityMode DensityMode = dmAutomatic;
  int MinPhotos = 0, MaxPhotos = 0;  // used with dmCustom
};

// Ids and names compare with A-Z folded only; names are normalised by NormTagName.
class TGlobalTagLibrary {
 public:
  std::vector<std::unique_ptr<TGlobalTag>> Items;
  std::vector<std::unique_ptr<TTagGroup>> Groups;
  std::vector<std::unique_ptr<TGroupTagLink>> GroupTags;  // in the order they were added

  TGlobalTagLibrary() = default;
  TGlobalTagLibrary(const TGlobalTagLibrary&) = delete;
  TGlobalTagLibrary& operator=(const TGlobalTagLibrary&) = delete;

  // Replaces the content with the file's; a missing file gives an empty
  // library. A file that exists but cannot be read gives false, an empty
  // library and a Portuguese error (so a caller does not save over it).
  bool Load(QString* errorText = nullptr);
  // Writes the three sections, keeping any other section of the file. On
  // failure the previous file is left intact and a Portuguese error is given.
  bool Save(QString* errorText = nullptr) const;

  TGlobalTag* FindById(const QString& id) const;
  TGlobalTag* FindByName(const QString& name) const;
  // The tag of that name, or a new one appended with a new id.
  TGlobalTag* Add(const QString& name);
  void DeleteTagGlobally(const QString& tagId);

  TTagGroup* AddGroup(const QString& name);
  void RenameGroup(TTagGroup* group, const QString& newName);
  void DeleteGroup(const QString& groupId);

  TGroupTagLink* FindLink(const QString& groupId, const QString& tagId) const;
  // The links of a group by Order (stable); still owned by the library.
  std::vector<TGroupTagLink*> TagsInGroup(const QString& groupId) const;
  TGroupTagLink* AddTagToGroup(const QString& groupId, const QString& tagId);
  void RemoveTagFromGroup(const QString& groupId, const QString& tagId);
  // Swaps the link at index with the one at index + delta (positions in
  // TagsInGroup) and renumbers the group 0, 1, 2, ...; nothing when either is outside.
  void MoveTagInGroup(const QString& groupId, int index, int delta);

  static QString FilePath();
  static QString NormTagName(const QString& s);
  static QString NewGuid();
};
