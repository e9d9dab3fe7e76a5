#pragma once
// The road of one album export without its windows: the cover and the chosen
// spreads rendered at print resolution and written as JPEG files (one per
// spread, or one per page), then the album PDF built from exactly those files.
// The caller shows the options, the preflight and the progress; this code
// reports to it through callbacks and hands back counters and the outcome.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/UAlbumProject.h"
#include "render/UExportOptions.h"
#include "render/UExportRenderer.h"
#include "render/UPdfExport.h"

// Number of non-overlapping occurrences of Sub in S, searched left to right;
// 0 for an empty Sub.
int Occurrences(const QString& S, const QString& Sub);

// Colour notes of the rendered photos: how many were converted from another
// profile and how many were taken to be sRGB.
struct TExportColorTally {
  int Converted = 0;
  int Assumed = 0;
};

// Adds the notes of one render (one line per photo) to the tally.
void AccColor(TExportColorTally& ATally, const QString& ANotes);

// Which edges of a PDF page carry bleed to be trimmed: a spread on both sides,
// a single page on its outer side only; the cover none.
enum TPdfTrim : std::uint8_t {
  ptNone = 0,
  ptBothSides = 1,
  ptLeftSide = 2,
  ptRightSide = 3,
};

// Appends one PDF page entry when AMakePdf is set (else does nothing). The
// horizontal bleed goes to the sides ATrim names, the vertical bleed to top
// and bottom of every trimmed page.
void AddPdfImg(std::vector<TPdfImageEntry>& AList, bool AMakePdf, const QString& APath, int AW, int AH,
               TPdfTrim ATrim, double ABleedHpt, double ABleedVpt);

// Millimetres to points.
double MmToPt(double AMm);

// The base name the options dialog proposes for a project: the name with "/",
// "\" and control characters replaced by "-", then trimmed, without leading
// dots; an empty result, or one made only of blanks, becomes "Album".
QString DefaultExportBaseName(const QString& AProjectName);

// Why ABaseName cannot begin the names of an export's files, as the warning
// the user reads; empty when it can. It must be a name of the chosen folder
// that shows its files: not empty, with no "/" or "\\" and no control
// character, not made only of spaces or only of dots, not beginning with a
// dot.
QString ExportBaseNameProblem(const QString& ABaseName);

// The folder with one trailing "/" (an empty folder stays empty).
QString WithTrailingSlash(const QString& AFolder);

// What the export reports while it runs; any callback may be empty.
struct TAlbumExportEvents {
  std::function<bool()> CancelRequested;
  std::function<void()> BeginCover;
  std::function<void(int AUnit, int AFirstPage, int ALastPage)> BeginSpread;
  std::function<void(const QString& AText)> Step;    // the progress window's step line
  std::function<void(const QString& AText)> Status;  // the main window's status line
  std::function<void(int AUnitsDone)> CompleteUnit;
  std::function<void(const QString& AText)> Log;  // a line for the diagnostic log
  // While a spread is awaited: the units done and how many more the workers
  // have begun; called when that number changes and at least every tenth of
  // a second, so the caller can keep its window alive.
  std::function<void(int AUnitsDone, int AUnitsUnderWay)> Working;
};

// The most memory an export's renders may hold: 1 GB (10^9 bytes), or half
// of AAvailable (the memory the system says is available, -1 when unknown)
// when less.
std::int64_t ExportMemoryBudget(std::int64_t AAvailable);

// How many spreads an export renders at once: as many as there are cores and
// spreads, as far as the memory each worker's buffers grow to (for every
// buffer, the most any chosen spread needs of it) fits into the budget; one
// when not even that fits. ALogLine gets the diagnostic log's line saying so.
int ExportWorkerCount(const TAlbumProject& AProject, const TExportOptions& AOptions, std::int64_t AAvailable,
                      int ACores, QString* ALogLine = nullptr);

// Renders the cover of a project at a resolution (RenderCover when empty).
using TCoverRenderer = std::function<TSpreadRender(const TAlbumProject& AProject, int ADpi)>;
// Renders spread AIndex of a project at a resolution into a worker's buffers
// (RenderSpread when empty).
using TSpreadRenderer =
    std::function<TSpreadRender(const TAlbumProject& AProject, int AIndex, int ADpi, TRenderBuffers* ABuffers)>;

struct TAlbumExportOutcome {
  int Total = 0;      // units: the cover and each chosen spread
  int Done = 0;       // files written, the PDF included
  int UnitsDone = 0;  // units fully written
  TExportColorTally Colors;
  QString Fail;  // empty while the run is sound
  bool Cancelled = false;
  std::vector<TPdfImageEntry> PdfPages;  // in writing order
};

// Runs the export into AOptions.Folder, which must exist. Spreads are rendered
// by worker threads ahead of the calling thread, which alone calls the events;
// files take their final names in spread order. Unless the options fix it,
// the number of workers comes from the memory a spread's render takes and
// ExportMemoryBudget, and is logged. Before anything is rendered or written,
// or any leftover of an earlier export removed, the run is refused, with
// Fail naming the cause: a base name that is no name
// (ExportBaseNameProblem), and else naming the file, when the longest of its
// names is longer than the folder takes, when a path its writing goes
// through (the partial files included) is longer than the system takes,
// when what is in a file's place must not be replaced (a folder, anything
// that is no regular file or link, a file IsWriteProtected, a link the
// folder's sticky bit keeps), or, with a PDF, when a JPEG it would read back
// would keep a mode that lets the user not read it (ReadBackRefusal); a
// replaced file keeps its mode. Every file lands in the folder: a link in a
// file's place is replaced, and what it leads to is never written. Cancelling is looked at before and after each unit's render; a
// cancelled unit writes nothing. Files written before a failure stay. Never
// throws.
TAlbumExportOutcome RunAlbumExport(const TAlbumProject& AProject, const TExportOptions& AOptions,
                                   const TAlbumExportEvents& AEvents, const TCoverRenderer& ARenderCover = {},
                                   const TSpreadRenderer& ARenderSpread = {});

// The texts of the outcome boxes and status lines (lines joined by CR LF).
QString ExportCancelledStatus(const TAlbumExportOutcome& AOutcome);
QString ExportCancelledText(const TAlbumExportOutcome& AOutcome);
QString ExportFailedText(const TAlbumExportOutcome& AOutcome);
QString ExportDoneStatus(const TAlbumExportOutcome& AOutcome, const TExportOptions& AOptions);
QString ExportDoneText(const TAlbumExportOutcome& AOutcome, const TExportOptions& AOptions);
