#pragma once
// The user's library of decorative elements: PNG images kept in the per-user
// folder "Elements" with the index "elements.ini" (group names, then one
// section per element with its display name and group), shared by every
// project. One library per process, loaded on first use; every change is
// written to the index at once. Projects never point into the library: each
// insertion gets a private copy under "project-elements".
//
// Ids and group names compare with A-Z folded only. Main thread only.

#include <QString>
#include <vector>

struct TElementItem {
  QString Id;     // base name of the image file: a new GUID, or the name of an image found in the folder
  QString Name;   // display name; never empty after RenameElement
  QString Group;  // one of the group names, or empty for the root
};
using TElementArray = std::vector<TElementItem>;

// The library folder with a trailing "/".
QString ElementsDir();
QString ElementsIniPath();
// The element's image: the file the last load found for the id (the ".png"
// matched in any letter case), else ElementsDir() + id + ".png".
QString ElementFilePath(const QString& AId);

// Whether a text can be an element id: it names a file inside the library and
// a section of the index, so it holds no path separator, no bracket, no
// control character and no ":", and does not start with ".".
bool IsSafeElementId(const QString& AId);

// Forgets the memory state and reads the folder and the index again. A missing
// folder or index is an empty library.
void ReloadElements();

int ElementCount();
// A copy; three empty strings out of range.
TElementItem ElementByIndex(int AIndex);
// The first element with that id (letter case ignored) in memory; -1 for an
// empty or unknown id.
int ElementIndexOfId(const QString& AId);
int ElementGroupCount();
QString ElementGroupName(int AIndex);
bool ElementGroupExists(const QString& AName);

// Stores the picture as a new element in the group (created when new; empty =
// the root) and returns its id; empty with a Portuguese text in AErr when the
// picture is not valid or cannot be stored, the library then unchanged.
QString AddElement(const QString& ASourceFile, const QString& AGroup, QString& AErr);

// The changes below do nothing for an unknown id or group and return true;
// they return false only when the index could not be written, and then the
// library keeps its previous state, in memory and on disk.
bool RenameElement(const QString& AId, const QString& ANewName);
bool MoveElementToGroup(const QString& AId, const QString& AGroup);
// Also deletes the element's image; copies handed to projects stay.
bool RemoveElement(const QString& AId);
bool CreateElementGroup(const QString& AName);
bool RenameElementGroup(const QString& AOldName, const QString& ANewName);
// The group's elements stay in the library, at the root.
bool DeleteElementGroup(const QString& AName);

// A new copy of the element's image under "project-elements", or empty when
// the id is unknown or its image is missing, invalid or cannot be copied.
QString SnapshotElementToProject(const QString& AId);

// The text shown when the index cannot be written, with the file and the
// cause of the last failed write ("disco cheio", "somente leitura", ...).
QString ElementsSaveErrorText();
