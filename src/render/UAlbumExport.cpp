#include "render/UAlbumExport.h"

#include <chrono>
#include <exception>
#include <new>

#include "platform/AtomicFile.h"
#include "platform/PascalText.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererCover.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Calls an optional callback.
template <typename F, typename... A>
void Notify(const F& AFn, A&&... args) {
  if (AFn) AFn(std::forward<A>(args)...);
}

// One run's state; the steps below share it.
class TExportRun {
 public:
  TExportRun(const TAlbumProject& AProject, const TExportOptions& AOptions, const TAlbumExportEvents& AEvents)
      : P(AProject), O(AOptions), E(AEvents), Folder(WithTrailingSlash(AOptions.Folder)),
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
      R.Fail = QStringLiteral("Falha ao gravar ") + path + (cause.isEmpty() ? QString() : QStringLiteral(": ") + cause);
      return false;
    }
    ++R.Done;
    AddPdfImg(R.PdfPages, O.MakePdf, path, ABmp.width(), ABmp.height(), ATrim, BleedHpt, BleedVpt);
    return true;
  }
  bool WritePages(QImage& ASpread, int AFirst, int ALast);

  const TAlbumProject& P;
  const TExportOptions& O;
  const TAlbumExportEvents& E;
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
  if (!Write(cover.Bitmap, CoverFileName(O.BaseName, QStringLiteral(".jpg")), ptNone)) return;
  cover.Bitmap = QImage();
  ++R.UnitsDone;
  Notify(E.CompleteUnit, R.UnitsDone);
}

// The two pages of a spread, left then right; a failed left page stops the
// right one. The spread bitmap is released as soon as both halves are taken.
bool TExportRun::WritePages(QImage& ASpread, int AFirst, int ALast) {
  Notify(E.Step, QString::asprintf("Gravando páginas %.2d e %.2d...", AFirst, ALast));
  {
    const QImage left = ExtractPageBitmap(ASpread, false);
    if (!Write(left, PageFileName(O.BaseName, AFirst, QStringLiteral(".jpg")), ptLeftSide)) return false;
  }
  QImage right = ExtractPageBitmap(ASpread, true);
  ASpread = QImage();
  return Write(right, PageFileName(O.BaseName, ALast, QStringLiteral(".jpg")), ptRightSide);
}

void TExportRun::Spreads() {
  const int coverUnits = O.IncludeCover ? 1 : 0;
  for (int k = 0; k < int(O.Spreads.size()); ++k) {
    if (CancelNow()) return;
    const int index = O.Spreads[k];
    const int unit = coverUnits + k + 1;
    int first = 0, last = 0;
    SpreadPageNumbers(index, first, last);
    Notify(E.BeginSpread, unit, first, last);
    Notify(E.Step, QStringLiteral("Renderizando lâmina..."));
    Notify(E.Status, QStringLiteral("Exportando %1 de %2...").arg(unit).arg(R.Total));
    TSpreadRender spread = RenderSpread(&P, index, O.Dpi);
    if (!spread.Ok) {
      R.Fail = spread.ErrorMsg;
      return;
    }
    AccColor(R.Colors, spread.ColorNotes);
    if (CancelNow()) return;
    if (O.Mode == emPages) {
      if (!WritePages(spread.Bitmap, first, last)) return;
    } else {
      Notify(E.Step, QStringLiteral("Gravando JPG..."));
      if (!Write(spread.Bitmap, SpreadFileName(O.BaseName, index, QStringLiteral(".jpg")), ptBothSides)) return;
    }
    spread.Bitmap = QImage();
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

// Partial copies that earlier exports of these files left in the folder when
// they were killed where the file system has no anonymous temporary files.
void RemoveExportLeftovers(const TExportOptions& O) {
  const QString prefix = O.BaseName + u' ', pdf = O.BaseName + QStringLiteral(".pdf");
  RemoveStalePartialCopiesIn(
      O.Folder,
      [&](const QString& name) {
        return (name.startsWith(prefix) && name.endsWith(QStringLiteral(".jpg"))) || name == pdf;
      },
      false, std::chrono::seconds(0));
}

}  // namespace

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
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return QStringLiteral("Album");
  return name;
}

QString WithTrailingSlash(const QString& AFolder) {
  if (AFolder.isEmpty() || AFolder.endsWith(u'/')) return AFolder;
  return AFolder + u'/';
}

TAlbumExportOutcome RunAlbumExport(const TAlbumProject& AProject, const TExportOptions& AOptions,
                                   const TAlbumExportEvents& AEvents, const TCoverRenderer& ARenderCover) {
  TExportRun run(AProject, AOptions, AEvents);
  RemoveExportLeftovers(AOptions);
  try {
    if (AOptions.IncludeCover) run.Cover(ARenderCover);
    if (run.R.Fail.isEmpty() && !run.R.Cancelled) run.Spreads();
    if (AOptions.MakePdf && run.R.Fail.isEmpty() && !run.R.Cancelled && !run.R.PdfPages.empty()) run.Pdf();
  } catch (const std::bad_alloc&) {
    run.R.Fail = QStringLiteral("Memória insuficiente para exportar.");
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
