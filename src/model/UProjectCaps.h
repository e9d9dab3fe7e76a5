#pragma once
// The most a project file keeps when it is read (the ceilings of UProjectFile)
// turned into the editors' limits: a command that would add spreads, frames or
// objects past them is refused with the message here, and so is a save of an
// album past them, so that everything an album holds is read back. Only growth is refused: a change that leaves a
// count where it was, or lowers it, always passes.

#include <QString>

#include "model/UAlbumProject.h"
#include "model/UProjectFile.h"

// Frames and objects of every spread together.
qint64 AlbumFramesAndObjects(const TAlbumProject& AProject);

// Empty when spread ASpread may come to hold AFrames frames and AObjects
// objects (the other spreads as they are); else the message naming the limit.
QString SpreadContentRefusal(const TAlbumProject& AProject, int ASpread, int AFrames, int AObjects);
// The same for a spread gaining AFrames frames and AObjects objects.
QString SpreadGrowthRefusal(const TAlbumProject& AProject, int ASpread, int AFrames, int AObjects);
// Empty when ACount new spreads holding AFramesAndObjects in all may join.
QString NewSpreadsRefusal(const TAlbumProject& AProject, int ACount, qint64 AFramesAndObjects = 0);
// Empty when the album as it stands keeps within every limit (for commands
// that rebuild many spreads at once and check the result).
QString AlbumContentRefusal(const TAlbumProject& AProject);
// Empty when the project's file, read back, would hold all of it; else the
// message naming the limit passed, for a save that is refused.
QString ProjectSaveRefusal(const TAlbumProject& AProject);
// Empty when the cover may gain AAdded objects.
QString CoverGrowthRefusal(const TAlbumCover& ACover, int AAdded);
// Empty when AObject may join spread ASpread, or ACover (the project's cover
// or a copy of it being designed): one object more within the counts, and its
// masks and texts within the project's budget (ObjectContentRefusal).
QString NewSpreadObjectRefusal(const TAlbumProject& AProject, int ASpread, const TSpreadObject& AObject);
QString NewCoverObjectRefusal(const TAlbumProject& AProject, const TAlbumCover& ACover, const TCoverObject& AObject);
// Empty when AObject (of the project's spreads or cover) may take AValue as
// its text, name or file path AField within that budget.
template <typename TObject>
QString FieldChangeRefusal(const TAlbumProject& AProject, const TObject& AObject, QString TObject::*AField,
                           const QString& AValue) {
  TObject changed = AObject;
  changed.*AField = AValue;
  return ObjectContentRefusal(AProject, ObjectContentBytes(AObject), ObjectContentBytes(changed));
}

// The message shown once when a file held more than the limits, naming what
// was left out; empty when nothing was.
QString UnreadContentMessage(const TUnreadContent& AUnread);
// True when AFileName is the file AProject was read from in part (it still
// holds what was left out).
bool SavingOverPartlyReadFile(const TAlbumProject& AProject, const QString& AFileName);
// The question asked before a save over such a file: yes "Salvar como", no
// replace it, cancel.
QString PartlyReadSaveQuestion(const TUnreadContent& AUnread);
