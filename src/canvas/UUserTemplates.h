#pragma once
// The user's own layout templates: a spread turned into a template, the
// templates learned from the spreads of a saved project, and the edits of the
// template menu (rename, redraw, delete) with a native template turned into a
// user template that replaces it. Every writer changes the library in memory
// only when its file was written, so that a refused write leaves the library
// as it was.

#include <QDate>
#include <QString>
#include <memory>

#include "model/UAlbumProject.h"
#include "model/UTemplateLibrary.h"

// A new user template ("u_" id) with the name and one slot per frame of the
// spread, in frame order, empty frames included. Not yet in any library.
std::unique_ptr<TAlbumTemplate> NewUserTemplateFromSpread(const TAlbumSpread& ASpread, const QString& AName);
// Replaces the template's slots by the spread's frame rectangles.
void SetTemplateSlotsFromSpread(TAlbumTemplate& ATemplate, const TAlbumSpread& ASpread);

// The name of a learned template: "Aprendido - <n> fotos (dd/MM/yyyy)", the
// date's parts joined by ADateSeparator.
QString LearnedTemplateName(int AFrameCount, const QDate& ADate, QChar ADateSeparator);

// Writes the template to the user folder of ABase and appends it to the
// library. On a refused write the library is unchanged, AError has the reason
// and the result is false.
bool AddUserTemplate(TTemplateLibrary& ALibrary, std::unique_ptr<TAlbumTemplate> ATemplate, const QString& ABase,
                     QString* AError);

struct TLearnResult {
  int Added = 0;  // templates written and appended
  QString Error;  // the first refused write; learning stopped there
};
// Every spread with frames whose rectangles (rotation ignored) match no
// template of the library becomes a learned user template, appended to the
// library; a template learned from one spread already serves the next.
TLearnResult LearnNovelTemplates(const TAlbumProject& AProject, TTemplateLibrary& ALibrary, const QString& ABase,
                                 const QDate& AToday, QChar ADateSeparator);

// The template at AIndex made editable: a user template as it is; a native one
// replaced in place by a user copy (same name and slots, ReplacesId the
// native's id) written to the user folder. Null for an index outside the
// library, and for a refused write (AError set, library unchanged).
TAlbumTemplate* EnsureUserEditableTemplate(TTemplateLibrary& ALibrary, int AIndex, const QString& ABase,
                                           QString* AError);

// The template menu's edits of a user template of the library: a new name, or
// the spread's frame rectangles as its slots. A refused write puts the
// template back as it was and gives false with AError.
bool RenameUserTemplate(TTemplateLibrary& ALibrary, TAlbumTemplate& ATemplate, const QString& AName,
                        const QString& ABase, QString* AError);
bool RedrawUserTemplate(TTemplateLibrary& ALibrary, TAlbumTemplate& ATemplate, const TAlbumSpread& ASpread,
                        const QString& ABase, QString* AError);
// Removes the template from the library: a user template's file is deleted, a
// native template's id goes to the hidden list. A file that cannot be deleted
// or a hidden list that cannot be written keeps the template (false, AError).
bool DeleteLibraryTemplate(TTemplateLibrary& ALibrary, int AIndex, const QString& ABase, QString* AError);
