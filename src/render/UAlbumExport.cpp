#include "render/UAlbumExport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "platform/FileNameLimit.h"
#include "platform/PascalText.h"
#include "platform/SystemMemory.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererCover.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

const QString OutOfMemory = QStringLiteral("Memória insuficiente para exportar.");

// How long the calling thread waits for a spread before it reports again.
constexpr std::chrono::milliseconds kWorkingInterval{100};

// Calls an optional callback.
template <typename F, typename... A>
void Notify(const F& AFn, A&&... args) {
  if (AFn) AFn(std::forward<A>(args)...);
}

// The failure text of a file not written, with its cause when there is one.
QString WriteFailure(const QString& APath, const QString& ACause) {
  return QStringLiteral("Falha ao gravar ") + APath + (ACause.isEmpty() ? QString() : QStringLiteral(": ") + ACause);
}

const QString Jpg = QStringLiteral(".jpg");

// The files of spread AIndex: the spread, or its left and right pages.
QStringList SpreadFiles(const TExportOptions& O, int AIndex) {
  if (O.Mode != emPages) return {SpreadFileName(O.BaseName, AIndex, Jpg)};
  int first = 0, last = 0;
  SpreadPageNumbers(AIndex, first, last);
  return {PageFileName(O.BaseName, first, Jpg), PageFileName(O.BaseName, last, Jpg)};
}

// A file a run writes: its final name, the most bytes a path its writing
// goes through takes, and whether it is a JPEG (which the PDF reads back).
struct TRunFile {
  QString Path;
  qsizetype WritePathBytes = 0;
  bool Jpeg = false;
};

// Every file a run writes, in writing order: the cover, the spreads or their
// pages (each written first as a hidden rendering, ".<name>"'s partial file,
// then renamed), the PDF.
std::vector<TRunFile> RunFiles(const TExportOptions& O, const QString& AFolder) {
  std::vector<TRunFile> files;
  const auto direct = [&](const QString& AName, bool AJpeg) {
    files.push_back({AFolder + AName, WritePathBytes(AFolder + AName, lrReplaceLink), AJpeg});
  };
  if (O.IncludeCover) direct(CoverFileName(O.BaseName, Jpg), true);
  for (const int index : O.Spreads)
    for (const QString& name : SpreadFiles(O, index))
      files.push_back(
          {AFolder + name, WritePathBytes(WidestPartialFileName(AFolder + u'.' + name), lrReplaceLink), true});
  if (O.MakePdf) direct(O.BaseName + QStringLiteral(".pdf"), false);
  return files;
}

// Why a run must not start, naming the file and its cause; empty when none.
// Looked at before anything is rendered or written, so that a refused run
// leaves the folder as it was: a base name that is no name (it would lead
// out of the folder, hide the files or hold what no name should), the run's
// longest name when the folder cannot take it, then in writing order the
// first file whose writing needs a path longer than the system takes, whose
// place holds what must not be replaced (ReplaceRefusal; a link there is
// replaced, so what it leads to does not count), or, with a PDF, a JPEG the
// user could not read back once replaced (ReadBackRefusal). The hidden
// renderings and the partial files are kept within the folder's name limit
// by their own names.
QString RunRefusal(const TExportOptions& O, const QString& AFolder) {
  if (const QString problem = ExportBaseNameProblem(O.BaseName); !problem.isEmpty()) return problem;
  const std::vector<TRunFile> files = RunFiles(O, AFolder);
  const auto longest = std::max_element(files.begin(), files.end(), [](const TRunFile& a, const TRunFile& b) {
    return QFile::encodeName(a.Path).size() < QFile::encodeName(b.Path).size();
  });
  if (longest != files.end() && IsNameTooLong(longest->Path))
    return WriteFailure(longest->Path, WriteErrorCause(ENAMETOOLONG));
  for (const TRunFile& file : files) {
    if (IsPathTooLong(file.WritePathBytes, AFolder))
      return WriteFailure(file.Path, QStringLiteral("caminho longo demais"));
    if (const QString refusal = ReplaceRefusal(file.Path, lrReplaceLink); !refusal.isEmpty())
      return WriteFailure(file.Path, refusal);
    if (O.MakePdf && file.Jpeg)
      if (const QString refusal = ReadBackRefusal(file.Path, lrReplaceLink); !refusal.isEmpty())
        return JpegReadError(file.Path, refusal);
  }
  return {};
}

// One spread as a worker leaves it: its files written under temporary names
// next to their final ones, in writing order, and the first failure.
struct TSpreadJob {
  struct TFile {
    QString Temp, Final;
    int W = 0, H = 0;
    TPdfTrim Trim = ptNone;
  };
  bool Ready = false;
  bool Rendered = false;
  QString Fail;
  QString ColorNotes;
  std::vector<TFile> Files;
};

// One run's state; the steps below share it.
class TExportRun {
 public:
  TExportRun(const TAlbumProject& AProject, const TExportOptions& AOptions, const TAlbumExportEvents& AEvents,
             const TSpreadRenderer& ARenderSpread)
      : P(AProject), O(AOptions), E(AEvents), RenderSpreadAt(ARenderSpread), Folder(WithTrailingSlash(AOptions.Folder)),
        BleedHpt(MmToPt(AProject.BleedHMm())), BleedVpt(MmToPt(AProject.BleedVMm())) {
    R.Total = (O.IncludeCover ? 1 : 0) + int(O.Spreads.size());
  }

  void Cover(const TCoverRenderer& ARender);
  void Spreads();
  void Pdf();
  TAlbumExportOutcome R;

 private:
  bool CancelNow() {
    if (E.CancelRequested && E.CancelRequested()) R.Cancelled = true;
    return R.Cancelled;
  }
  // Writes one bitmap; false with Fail set when it could not be written.
  bool Write(const QImage& ABmp, const QString& AName, TPdfTrim ATrim) {
    const QString path = Folder + AName;
    QString cause;
    if (!SaveBitmapAsJpeg(ABmp, path, O.Quality, O.Dpi, &cause)) {
      R.Fail = WriteFailure(path, cause);
      return false;
    }
    ++R.Done;
    AddPdfImg(R.PdfPages, O.MakePdf, path, ABmp.width(), ABmp.height(), ATrim, BleedHpt, BleedVpt);
    return true;
  }
  int WorkerCount() const;
  void RenderJob(int AK, const std::atomic<bool>& AStop, TRenderBuffers& ABuffers, TSpreadJob& AJob) const;
  bool WriteTemp(const QImage& ABmp, const QString& AName, TPdfTrim ATrim, TSpreadJob& AJob) const;
  bool Commit(TSpreadJob& AJob);

  const TAlbumProject& P;
  const TExportOptions& O;
  const TAlbumExportEvents& E;
  const TSpreadRenderer& RenderSpreadAt;
  const QString Folder;
  const double BleedHpt, BleedVpt;
};

void TExportRun::Cover(const TCoverRenderer& ARender) {
  if (CancelNow()) return;
  Notify(E.BeginCover);
  Notify(E.Step, QStringLiteral("Renderizando capa..."));
  Notify(E.Status, QStringLiteral("Exportando capa..."));
  TSpreadRender cover = ARender ? ARender(P, O.Dpi) : RenderCover(&P, O.Dpi);
  if (!cover.Ok) {
    R.Fail = cover.ErrorMsg.isEmpty() ? QStringLiteral("Falha ao renderizar a capa.") : cover.ErrorMsg;
    return;
  }
  AccColor(R.Colors, cover.ColorNotes);
  if (CancelNow()) return;
  Notify(E.Step, QStringLiteral("Gravando JPG da capa..."));
  if (!Write(cover.Bitmap, CoverFileName(O.BaseName, Jpg), ptNone)) return;
  cover.Bitmap = QImage();
  ++R.UnitsDone;
  Notify(E.CompleteUnit, R.UnitsDone);
}

int TExportRun::WorkerCount() const {
  if (O.Workers > 0) return std::clamp(O.Workers, 1, std::max(1, int(O.Spreads.size())));
  QString line;
  const int workers = ExportWorkerCount(P, O, AvailableMemoryBytes(), QThread::idealThreadCount(), &line);
  Notify(E.Log, line);
  return workers;
}

bool TExportRun::WriteTemp(const QImage& ABmp, const QString& AName, TPdfTrim ATrim, TSpreadJob& AJob) const {
  TSpreadJob::TFile file;
  file.Final = Folder + AName;
  file.Temp = PartialFileName(Folder + u'.' + AName);
  QString cause;
  if (!SaveBitmapAsJpeg(ABmp, file.Temp, O.Quality, O.Dpi, &cause)) {
    AJob.Fail = WriteFailure(file.Final, cause);
    return false;
  }
  file.W = ABmp.width();
  file.H = ABmp.height();
  file.Trim = ATrim;
  AJob.Files.push_back(file);
  return true;
}

// Renders spread AK of the options and writes its files under temporary
// names: the spread, or its two pages left then right (a failed left page
// stops the right one). Nothing is written once the run stops.
void TExportRun::RenderJob(int AK, const std::atomic<bool>& AStop, TRenderBuffers& ABuffers, TSpreadJob& AJob) const {
  const int index = O.Spreads[AK];
  try {
    TSpreadRender spread =
        RenderSpreadAt ? RenderSpreadAt(P, index, O.Dpi, &ABuffers) : RenderSpread(&P, index, O.Dpi, &ABuffers);
    if (!spread.Ok) {
      AJob.Fail = spread.ErrorMsg;
      return;
    }
    AJob.Rendered = true;
    AJob.ColorNotes = spread.ColorNotes;
    if (AStop) return;
    const QStringList files = SpreadFiles(O, index);
    // The pages are written straight from the spread's pixels.
    if (O.Mode == emPages) {
      if (!WriteTemp(PageView(spread.Bitmap, false), files[0], ptLeftSide, AJob)) return;
      WriteTemp(PageView(spread.Bitmap, true), files[1], ptRightSide, AJob);
    } else {
      WriteTemp(spread.Bitmap, files[0], ptBothSides, AJob);
    }
  } catch (const std::bad_alloc&) {
    AJob.Fail = OutOfMemory;
  } catch (const std::exception& e) {
    AJob.Fail = QString::fromUtf8(e.what());
  } catch (...) {
    AJob.Fail = QStringLiteral("Erro inesperado.");
  }
}

// Gives a job's files their final names in writing order; false with Fail
// set at the first one that cannot take it. As with the file writer, a file
// made read-only (or a folder put in a file's place) since the run began is
// not replaced, a link there is replaced (not written through), and a
// replaced file keeps its mode.
bool TExportRun::Commit(TSpreadJob& AJob) {
  for (TSpreadJob::TFile& f : AJob.Files) {
    const QByteArray temp = QFile::encodeName(f.Temp);
    const auto setMode = [&temp](unsigned mode) { return ::chmod(temp.constData(), mode_t(mode)) == 0 ? 0 : errno; };
    const int given = KeepModeOf(f.Final, setMode);
    if (const QString cause = PutInPlace(f.Temp, f.Final, given, setMode); !cause.isEmpty()) {
      R.Fail = WriteFailure(f.Final, cause);
      return false;
    }
    f.Temp.clear();
    ++R.Done;
    AddPdfImg(R.PdfPages, O.MakePdf, f.Final, f.W, f.H, f.Trim, BleedHpt, BleedVpt);
  }
  return AJob.Fail.isEmpty();
}

// Workers render and write the spreads ahead under temporary names; this
// thread takes them in spread order, reports and looks at cancelling as a
// single run does, and renames each spread's files to their final names.
// While it waits for a spread it reports the spreads the workers have begun.
// The first failure in spread order ends the run; files of spreads not taken
// are removed.
void TExportRun::Spreads() {
  const int count = int(O.Spreads.size());
  if (count == 0) return;
  const int coverUnits = O.IncludeCover ? 1 : 0;
  std::vector<TSpreadJob> jobs(static_cast<size_t>(count));
  std::mutex lock;
  std::condition_variable ready;
  int begun = 0;  // spreads the workers have taken, under the lock
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  // However this thread leaves, the workers stop and what was not taken goes.
  struct TPoolEnd {
    std::atomic<bool>& Stop;
    std::vector<std::thread>& Workers;
    std::vector<TSpreadJob>& Jobs;
    ~TPoolEnd() {
      Stop = true;
      for (std::thread& t : Workers) t.join();
      for (const TSpreadJob& job : Jobs)
        for (const TSpreadJob::TFile& f : job.Files)
          if (!f.Temp.isEmpty()) QFile::remove(f.Temp);
    }
  } poolEnd{stop, workers, jobs};
  const int workerCount = WorkerCount();
  for (int w = 0; w < workerCount; ++w)
    workers.emplace_back([&] {
      TRenderBuffers buffers;
      for (int k = next++; k < count && !stop; k = next++) {
        {
          const std::lock_guard<std::mutex> guard(lock);
          ++begun;
        }
        ready.notify_all();
        TSpreadJob job;
        RenderJob(k, stop, buffers, job);
        const std::lock_guard<std::mutex> guard(lock);
        job.Ready = true;
        jobs[size_t(k)] = std::move(job);
        ready.notify_all();
      }
    });

  for (int k = 0; k < count; ++k) {
    if (CancelNow()) break;
    const int unit = coverUnits + k + 1;
    int first = 0, last = 0;
    SpreadPageNumbers(O.Spreads[k], first, last);
    Notify(E.BeginSpread, unit, first, last);
    Notify(E.Step, QStringLiteral("Renderizando lâmina..."));
    // The spreads are counted among themselves, as the progress window's
    // spread line counts them once the cover is done.
    Notify(E.Status, QStringLiteral("Exportando %1 de %2...").arg(k + 1).arg(count));
    TSpreadJob* job = &jobs[size_t(k)];
    {
      std::unique_lock<std::mutex> guard(lock);
      while (!job->Ready) {
        // Spreads k and later that are under way; the earlier ones are written.
        const int underWay = begun - k;
        guard.unlock();
        Notify(E.Working, R.UnitsDone, underWay);
        guard.lock();
        ready.wait_for(guard, kWorkingInterval, [&] { return job->Ready || begun - k != underWay; });
      }
    }
    if (!job->Rendered) {
      R.Fail = job->Fail;
      break;
    }
    AccColor(R.Colors, job->ColorNotes);
    if (CancelNow()) break;
    if (O.Mode == emPages)
      Notify(E.Step, QString::asprintf("Gravando páginas %.2d e %.2d...", first, last));
    else
      Notify(E.Step, QStringLiteral("Gravando JPG..."));
    if (!Commit(*job)) {
      if (R.Fail.isEmpty()) R.Fail = job->Fail;
      break;
    }
    ++R.UnitsDone;
    Notify(E.CompleteUnit, R.UnitsDone);
  }
}

void TExportRun::Pdf() {
  Notify(E.Step, QStringLiteral("Montando o PDF do álbum..."));
  Notify(E.Status, QStringLiteral("Montando PDF..."));
  const QString path = Folder + O.BaseName + QStringLiteral(".pdf");
  const QString err = BuildAlbumPdf(path, R.PdfPages, O.Dpi, SRGBProfileBytes(), P.Name());
  if (!err.isEmpty())
    R.Fail = QStringLiteral("Os JPGs foram exportados, mas a montagem do PDF falhou:") + CRLF + err;
  else
    ++R.Done;
}

// Files that earlier exports left in the folder when they were killed: only
// the program's own partial files (AtomicFile.h), never a name a user gives,
// and never one that a running export is writing. Those of this export's own
// names go whatever their age: a spread's hidden rendering (the partial name
// of ".<name>") and the partial copies of the spread, page and cover files of
// this base name and of its PDF. A hidden rendering of the earlier form under
// another base name may be another export's, still under way: it goes only
// once it is older than kPartialCopyMinAge.
void RemoveExportLeftovers(const TExportOptions& O) {
  static const QString kFileKinds = QStringLiteral(" (\\d{2,}-\\d{2,}|Página \\d{2,}|00 Capa)\\.jpg$");
  static const QRegularExpression anyHiddenJpeg(QStringLiteral("^\\..+") + kFileKinds);
  const QRegularExpression ownJpeg(QStringLiteral("^\\.?") + QRegularExpression::escape(O.BaseName) + kFileKinds);
  const QString pdf = O.BaseName + QStringLiteral(".pdf");
  RemoveStalePartialCopiesIn(
      O.Folder, [&](const QString& name) { return name == pdf || ownJpeg.match(name).hasMatch(); }, false,
      std::chrono::seconds(0));
  RemoveStalePartialCopiesIn(
      O.Folder, [&](const QString& name) { return anyHiddenJpeg.match(name).hasMatch(); }, false, kPartialCopyMinAge);
}

}  // namespace

std::int64_t ExportMemoryBudget(std::int64_t AAvailable) {
  constexpr std::int64_t kCeiling = 1'000'000'000;
  return AAvailable < 0 ? kCeiling : std::min(kCeiling, AAvailable / 2);
}

int ExportWorkerCount(const TAlbumProject& AProject, const TExportOptions& AOptions, std::int64_t AAvailable,
                      int ACores, QString* ALogLine) {
  const int spreads = std::max(1, int(AOptions.Spreads.size()));
  TSpreadMemory worker;
  for (const int index : AOptions.Spreads) worker.Max(SpreadRenderMemory(AProject, index, AOptions.Dpi));
  const std::int64_t budget = ExportMemoryBudget(AAvailable);
  const std::int64_t perWorker = std::max<std::int64_t>(1, worker.Total());
  const int workers = int(std::clamp<std::int64_t>(budget / perWorker, 1, std::max(1, std::min(ACores, spreads))));
  if (ALogLine) {
    const auto mb = [](std::int64_t bytes) { return QString::number((bytes + (1 << 19)) >> 20); };
    *ALogLine = QStringLiteral("Exportação: %1 lâmina(s) em paralelo (%2 MB por lâmina; limite %3 MB; %4 MB "
                               "disponíveis)")
                    .arg(workers)
                    .arg(mb(perWorker), mb(budget), AAvailable < 0 ? QStringLiteral("?") : mb(AAvailable));
  }
  return workers;
}

int Occurrences(const QString& S, const QString& Sub) {
  if (Sub.isEmpty()) return 0;
  int count = 0;
  for (qsizetype at = S.indexOf(Sub); at >= 0; at = S.indexOf(Sub, at + Sub.size())) ++count;
  return count;
}

void AccColor(TExportColorTally& ATally, const QString& ANotes) {
  ATally.Converted += Occurrences(ANotes, QStringLiteral("convertido para sRGB"));
  ATally.Assumed += Occurrences(ANotes, QStringLiteral("assumido sRGB"));
}

void AddPdfImg(std::vector<TPdfImageEntry>& AList, bool AMakePdf, const QString& APath, int AW, int AH,
               TPdfTrim ATrim, double ABleedHpt, double ABleedVpt) {
  if (!AMakePdf) return;
  TPdfImageEntry e;
  e.JpegFile = APath;
  e.WidthPx = AW;
  e.HeightPx = AH;
  if (ATrim != ptNone) {
    e.TrimInsetLeftPt = ATrim == ptRightSide ? 0.0 : ABleedHpt;
    e.TrimInsetRightPt = ATrim == ptLeftSide ? 0.0 : ABleedHpt;
    e.TrimInsetVPt = ABleedVpt;
  }
  AList.push_back(e);
}

double MmToPt(double AMm) { return AMm / 25.4 * 72.0; }

QString DefaultExportBaseName(const QString& AProjectName) {
  QString name = AProjectName;
  for (QChar& c : name)
    if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) c = u'-';
  name = Trim(name);
  // A leading dot would hide every file of the export.
  while (name.startsWith(u'.')) name = Trim(name.mid(1));
  // What is left can only fail by being empty or blanks alone.
  return ExportBaseNameProblem(name).isEmpty() ? name : QStringLiteral("Album");
}

QString ExportBaseNameProblem(const QString& ABaseName) {
  const auto only = [&ABaseName](const auto& AKind) { return std::all_of(ABaseName.begin(), ABaseName.end(), AKind); };
  if (ABaseName.isEmpty()) return QStringLiteral("Informe o nome base.");
  if (ABaseName.contains(u'/') || ABaseName.contains(u'\\'))
    return QStringLiteral("O nome base não pode conter / ou \\.");
  if (std::any_of(ABaseName.begin(), ABaseName.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
    return QStringLiteral("O nome base não pode conter caracteres de controle.");
  if (only([](QChar c) { return c.isSpace(); })) return QStringLiteral("O nome base não pode ser formado só de espaços.");
  if (only([](QChar c) { return c == u'.'; })) return QStringLiteral("O nome base não pode ser formado só de pontos.");
  if (ABaseName.startsWith(u'.')) return QStringLiteral("O nome base não pode começar com ponto.");
  return {};
}

QString WithTrailingSlash(const QString& AFolder) {
  if (AFolder.isEmpty() || AFolder.endsWith(u'/')) return AFolder;
  return AFolder + u'/';
}

TAlbumExportOutcome RunAlbumExport(const TAlbumProject& AProject, const TExportOptions& AOptions,
                                   const TAlbumExportEvents& AEvents, const TCoverRenderer& ARenderCover,
                                   const TSpreadRenderer& ARenderSpread) {
  KeepFreedMemoryForReuse();  // what one photo's decode frees serves the next
  TExportRun run(AProject, AOptions, AEvents, ARenderSpread);
  run.R.Fail = RunRefusal(AOptions, WithTrailingSlash(AOptions.Folder));
  if (!run.R.Fail.isEmpty()) return std::move(run.R);
  RemoveExportLeftovers(AOptions);
  try {
    if (AOptions.IncludeCover) run.Cover(ARenderCover);
    if (run.R.Fail.isEmpty() && !run.R.Cancelled) run.Spreads();
    if (AOptions.MakePdf && run.R.Fail.isEmpty() && !run.R.Cancelled && !run.R.PdfPages.empty()) run.Pdf();
  } catch (const std::bad_alloc&) {
    run.R.Fail = OutOfMemory;
  } catch (const std::exception& e) {
    run.R.Fail = QString::fromUtf8(e.what());
  } catch (...) {
    run.R.Fail = QStringLiteral("Erro inesperado.");
  }
  return std::move(run.R);
}

QString ExportCancelledStatus(const TAlbumExportOutcome& AOutcome) {
  return QStringLiteral("Exportação cancelada: %1 de %2 item(ns).").arg(AOutcome.UnitsDone).arg(AOutcome.Total);
}

QString ExportCancelledText(const TAlbumExportOutcome& AOutcome) {
  return QStringLiteral("Exportação cancelada.") + CRLF + CRLF +
         QStringLiteral("%1 de %2 itens (capa/lâminas) foram exportados antes do cancelamento.")
             .arg(AOutcome.UnitsDone)
             .arg(AOutcome.Total);
}

QString ExportFailedText(const TAlbumExportOutcome& AOutcome) {
  return QStringLiteral("Exportação interrompida — NÃO concluída.") + CRLF + CRLF + AOutcome.Fail;
}

QString ExportDoneStatus(const TAlbumExportOutcome& AOutcome, const TExportOptions& AOptions) {
  return QStringLiteral("Exportação concluída: %1 arquivo(s) em %2").arg(AOutcome.Done).arg(AOptions.Folder);
}

QString ExportDoneText(const TAlbumExportOutcome& AOutcome, const TExportOptions& AOptions) {
  QStringList lines{
      QStringLiteral("Exportação concluída."),
      QStringLiteral("%1 arquivo(s) em:").arg(AOutcome.Done),
      AOptions.Folder,
      QString(),
      QStringLiteral("Perfil de saída: sRGB IEC61966-2.1 (ICC incorporado, %1 DPI gravado).").arg(AOptions.Dpi),
      ColorEngineInfo(),
      QStringLiteral("%1 foto(s) convertida(s) de outro perfil; %2 assumida(s) como sRGB.")
          .arg(AOutcome.Colors.Converted)
          .arg(AOutcome.Colors.Assumed),
  };
  if (AOptions.MakePdf) {
    lines << QString() << QStringLiteral("PDF do álbum: ") + AOptions.BaseName + QStringLiteral(".pdf");
  }
  return lines.join(CRLF);
}
