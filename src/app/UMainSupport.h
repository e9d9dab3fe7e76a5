#pragma once
// What the main window's files and their tests share outside the window
// class: the module's colours and caption, the photo filter, and the small
// computations of the project workflow.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "canvas/UUndoHistory.h"
#include "platform/Colors.h"
#include "platform/KelvoraVersion.h"

class TAlbumProject;

// Colours of the window's module ($BBGGRR).
constexpr TColor Dark = 0x1D1B1B;
constexpr TColor Dark2 = 0x282525;
constexpr TColor Silver = 0xE9E7E7;

inline const QString KelvoraCaption = QStringLiteral("Kelvora ") + QString::fromLatin1(KelvoraVersion);

using TDblArray = std::vector<double>;

enum TPhotoFilter : std::uint8_t { pfAll = 0, pfUnused = 1, pfUsed = 2 };

// True when V occurs in A.
bool IntArrayHas(const TIntArray& A, int V);
// Sort comparison of two photo paths of a list by file date, then name.
int ComparePhotoDates(const QStringList& List, int Index1, int Index2);

// Progress of a save, in per cent of the bar: the project file fills 0..85,
// the page thumbnails 85..100 (halves round to the even neighbour).
int SaveWriterPercent(int ACurrent, int ATotal);
int SaveThumbnailPercent(int ADone, int ACount);

// The window title for a project name and state (no project: the caption).
QString ProjectWindowTitle(const TAlbumProject* AProject);

// The "Erro" box with AMessage.
void ShowError(const QString& AMessage);
// Lets painting and timers run; the user's input waits until the work is done.
void ProcessPendingMessages();

// The folder the project open and save dialogs start in: the current
// project's folder, else the user's documents folder (the home folder when
// there is none); never the process's current folder.
QString ProjectDialogFolder(const TAlbumProject* AProject);
