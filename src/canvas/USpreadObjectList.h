#pragma once
// The object-list text of a spread, the snapshot that an objects undo step
// keeps: one line per object in list order, each the object's one-line form,
// every line ended by CR LF; a spread without objects gives the empty text.

#include <QString>

class TAlbumProject;
class TAlbumSpread;
class TSpreadObject;
struct TSpreadEditState;

QString SerializeSpreadObjects(const TAlbumSpread& ASpread);

// Replaces every object of the spread by those of an object-list text, in
// the order of its lines; blank lines add nothing, so the empty text empties
// the list. The old objects are freed: forget anything keyed by them first.
void ApplySpreadObjects(TAlbumSpread& ASpread, const QString& AText);

// The selected object of the current spread, or null (no project, the
// current spread or the object index out of range).
TSpreadObject* SelectedSpreadObject(const TAlbumProject* AProject, const TSpreadEditState& AState);
