#pragma once
// Qt's own file dialogs as this program shows them: in Portuguese throughout,
// whatever the language of the system.

class QFileDialog;
class QFileInfo;
class QString;

// Makes ADialog Qt's own (not the desktop's) and shows its file list in
// Portuguese: the column titles, the kind of each entry ("Pasta", "Imagem
// JPEG", ...) and the modification dates as day/month/year. Qt's own captions
// come from its Portuguese translation, which the program installs. Its
// completion list closes with it. It opens centred on the window that opened
// it, inside the work area.
void VYXPrepareFileDialog(QFileDialog& ADialog);

// The kind of a file list entry as the dialogs name it: "Pasta" for a folder,
// "Unidade" for the root of a drive, a name for the images and projects the
// program opens, else "Arquivo" and the upper-case extension.
QString VYXFileKindText(const QFileInfo& AInfo);
