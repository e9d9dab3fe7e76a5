#pragma once
// The editorial sequence: a project's photos in the order every layout
// operation consumes them. Photos of each tag stay together, tags in their
// editorial order, each tag chronological; untagged photos are placed by a mode.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TAlbumProject;
class TChronologyKeys;

// One photo of the sequence.
struct TEditorialItem {
  QString PhotoFile;             // full path as held in the project's photo list
  std::int32_t PhotoIndex = -1;  // index of PhotoFile in the project's photo list
  QString TagId;                 // empty when untagged
  QString TagName;               // empty when untagged
  std::int32_t TagOrder = -1;    // EditorialOrder of the tag; -1 when untagged
  std::int32_t Score = 0;        // stars of the classification; 0 when untagged
  bool Untagged = true;          // no (existing) tag
  bool SectionBreak = false;     // opens a tag group, or the untagged group under umSeparateGroup
};

// Indexed by the sequence index that the composition records.
using TEditorialSequence = std::vector<TEditorialItem>;

enum TUntaggedMode : std::int32_t {
  umTrailingChronological = 0,  // after all tag groups
  umSeparateGroup = 1,          // after all tag groups, as a section of their own
  umInterleaved = 2             // each inserted before the first later photo
};

// Builds the sequence of a project (only read). A null project gives an empty
// sequence. Reads each photo file's last-write time once.
TEditorialSequence BuildEditorialSequence(const TAlbumProject* project, TUntaggedMode mode);
// The same with the times a command has already read (and adds those missing).
TEditorialSequence BuildEditorialSequence(const TAlbumProject* project, TUntaggedMode mode, TChronologyKeys& keys);

