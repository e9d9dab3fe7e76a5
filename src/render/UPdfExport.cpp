/*
 * Writes the album PDF by hand as a PDF 1.4 file: one ICC stream object, then for each page an
 * image, a content stream and a page object, then the page tree, catalogue, info dictionary,
 * cross-reference table and trailer. Every byte passes through TPdfSink, and its running Offset()
 * is recorded into offsets just before each object starts, so the xref can point at it. Each JPEG
 * is opened and its head scanned by OpenJpeg and ScanComponents to choose its colour space, then
 * copied unchanged through PutFile. Nothing replaces the output until the trailer is flushed and
 * committed, so any early return leaves the earlier file as it was.
 */
#include "render/UPdfExport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>

namespace {

// Real numbers: four decimals and a full stop, after rounding to 15 significant
// digits (850.32 → "850.3200"), whatever the locale.
QByteArray Fx(double V) {
  const double r = QString::number(V, 'g', 15).toDouble();
  return QByteArray::number(r, 'f', 4);
}

QByteArray Int(qint64 V) { return QByteArray::number(V); }

// Escapes the PDF string delimiters and line breaks; with ADropControls the
// other bytes below 0x20 go (text bytes), without it they stay (UTF-16 units).
QByteArray EscapeBytes(const QByteArray& S, bool ADropControls) {
  QByteArray out;
  out.reserve(S.size() + 8);
  for (const char c : S) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\n') {
      out += "\\n";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '(' || b == ')' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 && ADropControls) {
      continue;
    } else {
      out += c;
    }
  }
  return out;
}

// The PDF goes straight to the atomic writer; small pieces are gathered first
// so that the unbuffered file sees few large writes. Offset() counts every
// byte handed over.
class TPdfSink {
 public:
  explicit TPdfSink(TAtomicFileWriter& AFile) : FFile(AFile) {}
  qint64 Offset() const { return FOffset; }
  bool Ok() const { return FOk; }

  // The bytes are counted as soon as they are gathered, even while they sit in FPending, so
  // Offset() is the position they will have in the file.
  void Put(const QByteArray& T) {
    if (T.isEmpty()) return;
    FPending += T;
    FOffset += T.size();
    if (FPending.size() >= kGather) Flush();
  }
  void PutRaw(const QByteArray& A) {
    if (A.isEmpty()) return;
    // Pending bytes go out first so the file keeps the order in which the pieces were handed in.
    Flush();
    if (FOk) FOk = FFile.Write(A.constData(), A.size());
    FOffset += A.size();
  }
  // The whole of an open file; false when it could not be copied whole (Ok()
  // tells whether the writing failed).
  bool PutFile(const QFile& AFile, qint64 ASize) {
    Flush();
    if (!FOk) return false;
    // Append is asked for ASize bytes from offset 0 of the handle. Only what it actually copied
    // advances FOffset, and a short count returns false even when the writer reports no error.
    const qint64 copied = FFile.Append(AFile.handle(), 0, ASize);
    FOffset += copied;
    FOk = FFile.Error().isEmpty();
    return copied == ASize;
  }
  void Flush() {
    if (FPending.isEmpty()) return;
    if (FOk) FOk = FFile.Write(FPending.constData(), FPending.size());
    FPending.clear();
  }

 private:
  static constexpr qsizetype kGather = 64 * 1024;
  TAtomicFileWriter& FFile;
  QByteArray FPending;
  qint64 FOffset = 0;
  bool FOk = true;
};

// Whether the trim box the insets cut from a w x h pt page lies inside it
// and keeps some of it.
bool TrimInsidePage(const TPdfImageEntry& e, double w, double h) {
  // Example: a 720 x 540 pt page with all insets 9 passes (18 < 720 and 18 < 540); side insets of
  // 360 and 360 fail because no page would remain between them.
  const double left = e.TrimInsetLeftPt, right = e.TrimInsetRightPt, v = e.TrimInsetVPt;
  return left >= 0 && right >= 0 && v >= 0 && left + right < w && 2 * v < h;
}

// The colour components of the JPEG whose first bytes are AHead (the whole
// file when AWhole); false when the head ends before they are known.
bool ScanComponents(const QByteArray& AHead, bool AWhole, int& AComponents) {
  int result = 3;
  bool known = AWhole;
  const qsizetype n = AHead.size();
  auto at = [&AHead](qsizetype i) { return static_cast<unsigned char>(AHead[i]); };
  qsizetype p = 2;
  // p + 4 < n keeps the two length bytes at p + 2 and p + 3 inside the head.
  while (n >= 4 && p + 4 < n) {
    if (at(p) != 0xFF) {
      ++p;
      continue;
    }
    const unsigned char code = at(p + 1);
    // These are standalone markers with no length field (start and end of image, TEM and the
    // restarts), so they are stepped over by two bytes.
    if (code == 0xD8 || code == 0xD9 || code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
      p += 2;
      continue;
    }
    // Start of scan: frame headers come before it, so reading further would tell nothing more, and
    // the default of 3 counts as known.
    if (code == 0xDA) {
      known = true;
      break;
    }
    const int segLen = (at(p + 2) << 8) | at(p + 3);
    // A start-of-frame marker (C0 to CF without C4, C8 and CC). Its component count follows length
    // (2), precision (1), height (2) and width (2), so it sits at p + 9.
    if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
      if (p + 9 < n) {
        result = at(p + 9);
        known = true;
      }
      break;
    }
    // Any other segment is skipped by its length, which counts its own two bytes but not the
    // marker's two.
    p += segLen + 2;
  }
  AComponents = (result == 1 || result == 3) ? result : 3;
  return known;
}

// One exported JPEG about to be copied into the PDF: its size and colour
// components, read from its head (the whole file only when the head does not
// tell them).
struct TJpegSource {
  QFile File;
  qint64 Size = 0;
  int Components = 3;
};

// Opens a regular file, records its size and scans at most its first 64 KiB. Only when that head
// does not settle the count is the rest read, and then every byte must arrive. Returns an empty
// text on success.
QString OpenJpeg(const QString& APath, TJpegSource& AJpeg) {
  QString why;
  const TOpenFileResult opened = OpenRegularFile(APath, AJpeg.File, &why);
  if (opened == ofrMissing) return QStringLiteral("JPG não encontrado: ") + APath;
  if (opened != ofrOk) return JpegReadError(APath, OpenFileFailureText(opened, why));
  AJpeg.Size = AJpeg.File.size();
  if (PdfTestHookJpegOpened) PdfTestHookJpegOpened(APath);
  constexpr qint64 kHead = 64 * 1024;
  // errno is cleared before each read so InterruptedReadCause sees only what that read set.
  errno = 0;
  QByteArray head = AJpeg.File.read(std::min(kHead, AJpeg.Size));
  if (AJpeg.File.error() != QFileDevice::NoError) return JpegReadError(APath, InterruptedReadCause(errno));
  if (!ScanComponents(head, head.size() == AJpeg.Size, AJpeg.Components)) {
    errno = 0;
    head += AJpeg.File.readAll();
    // A short total means the read stopped early or the file's size changed since it was taken;
    // both count as read failures.
    if (AJpeg.File.error() != QFileDevice::NoError || head.size() != AJpeg.Size)
      return JpegReadError(APath, InterruptedReadCause(errno));
    ScanComponents(head, true, AJpeg.Components);
  }
  return QString();
}

}  // namespace

QString JpegReadError(const QString& APath, const QString& AWhy) {
  return QStringLiteral("Não foi possível ler o JPG \"%1\": %2").arg(APath, AWhy);
}

int JpegComponents(const QByteArray& B) {
  int components = 3;
  ScanComponents(B, true, components);
  return components;
}

QByteArray EscapePdfText(const QByteArray& S) { return EscapeBytes(S, true); }

QByteArray PdfTitleText(const QString& ATitle) {
  const QByteArray utf8 = ATitle.toUtf8();
  bool ascii = true;
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  if (ascii) return EscapePdfText(utf8);
  QByteArray utf16("\xFE\xFF", 2);
  for (const QChar ch : ATitle) {
    const char16_t u = ch.unicode();
    if (u < 0x20 && u != '\n' && u != '\r') continue;
    utf16 += static_cast<char>(u >> 8);
    utf16 += static_cast<char>(u & 0xFF);
  }
  // Bytes below 0x20 are kept here because they are halves of UTF-16 units, such as the zero high
  // byte of every Latin letter. Delimiter and line-break bytes are still escaped.
  return EscapeBytes(utf16, false);
}

QString BuildAlbumPdf(const QString& AOutFile, const std::vector<TPdfImageEntry>& AImages, int ADpi,
                      const QByteArray& ASrgbIcc, const QString& ATitle) {
  if (AImages.empty()) return QStringLiteral("Nenhuma imagem para o PDF.");
  const double dpi = ADpi < 1 ? 300.0 : ADpi;
  // All pages are checked before the writer opens, so a bad inset never touches the output file.
  for (size_t i = 0; i < AImages.size(); ++i)
    if (!TrimInsidePage(AImages[i], AImages[i].WidthPx / dpi * 72.0, AImages[i].HeightPx / dpi * 72.0))
      return QStringLiteral("A sangria não cabe na página %1 do PDF: a área de corte ficaria fora da página.")
          .arg(i + 1);
  const qint64 n = static_cast<qint64>(AImages.size());
  // Object 1 is the ICC profile, and page i uses 3i+2 for its image, 3i+3 for its content and 3i+4
  // for its page object. With n = 2 the page tree is 8, the catalogue 9 and the info 10, which is
  // also total.
  const qint64 iccObj = 1, pagesObj = 3 * n + 2, catalogObj = 3 * n + 3, infoObj = 3 * n + 4, total = 3 * n + 4;
  // Indexed by object number; entry 0 stays unused because object 0 is the free head of the xref.
  std::vector<qint64> offsets(static_cast<size_t>(total + 1), 0);

  TAtomicFileWriter file(AOutFile, {}, lrReplaceLink);
  if (!file.Open()) return file.Error();
  TPdfSink out(file);

  out.Put(QByteArrayLiteral("%PDF-1.4\n"));
  out.Put(QByteArray("\x25\xE2\xE3\xCF\xD3\x0A", 6));

  offsets[iccObj] = out.Offset();
  out.Put(Int(iccObj) + " 0 obj\n");
  out.Put("<< /N 3 /Alternate /DeviceRGB /Length " + Int(ASrgbIcc.size()) + " >>\nstream\n");
  out.PutRaw(ASrgbIcc);
  out.Put(QByteArrayLiteral("\nendstream\nendobj\n"));

  QByteArray kids;
  for (qint64 i = 0; i < n && out.Ok(); ++i) {
    const TPdfImageEntry& e = AImages[static_cast<size_t>(i)];
    TJpegSource jpeg;
    const QString openError = OpenJpeg(e.JpegFile, jpeg);
    if (!openError.isEmpty()) return openError;  // the writer drops the partial file

    const double w = e.WidthPx / dpi * 72.0, h = e.HeightPx / dpi * 72.0;
    // Grey JPEGs use DeviceGray; every other JPEG shares the three-component ICC space of object
    // 1.
    const QByteArray colorSpace =
        jpeg.Components == 1 ? QByteArrayLiteral("/DeviceGray") : "[/ICCBased " + Int(iccObj) + " 0 R]";
    const qint64 imageObj = 3 * i + 2, contentObj = 3 * i + 3, pageObj = 3 * i + 4;

    offsets[imageObj] = out.Offset();
    out.Put(Int(imageObj) + " 0 obj\n");
    out.Put("<< /Type /XObject /Subtype /Image /Width " + Int(e.WidthPx) + " /Height " + Int(e.HeightPx) +
            " /ColorSpace " + colorSpace + " /BitsPerComponent 8 /Filter /DCTDecode /Length " + Int(jpeg.Size) +
            " >>\nstream\n");
    // The JPEG's bytes go from its file to the PDF's without a copy here.
    if (out.Ok() && !out.PutFile(jpeg.File, jpeg.Size)) {
      // A writer failure reports the writer's error; a short copy while the writer is healthy is
      // reported as the JPEG's read failure.
      if (!out.Ok()) return file.Error();
      return JpegReadError(e.JpegFile, InterruptedReadCause(0));
    }
    jpeg.File.close();
    out.Put(QByteArrayLiteral("\nendstream\nendobj\n"));

    // The cm matrix stretches the image's unit square to w x h points at the origin, so the
    // picture fills the MediaBox; for example "q 720.0000 0 0 540.0000 0 0 cm".
    const QByteArray content = "q " + Fx(w) + " 0 0 " + Fx(h) + " 0 0 cm /Im0 Do Q\n";
    offsets[contentObj] = out.Offset();
    out.Put(Int(contentObj) + " 0 obj\n<< /Length " + Int(content.size()) + " >>\nstream\n");
    out.Put(content);
    out.Put(QByteArrayLiteral("endstream\nendobj\n"));

    offsets[pageObj] = out.Offset();
    out.Put(Int(pageObj) + " 0 obj\n");
    QByteArray page = "<< /Type /Page /Parent " + Int(pagesObj) + " 0 R /MediaBox [0 0 " + Fx(w) + " " + Fx(h) + "]";
    const double left = e.TrimInsetLeftPt, right = e.TrimInsetRightPt, v = e.TrimInsetVPt;
    // Insets of 0.01 pt or less count as none, and the page then gets no boxes. Otherwise the
    // TrimBox is cut from each side: with w = 720, h = 540 and all insets 9 it is [9 9 711 531].
    if (left > 0.01 || right > 0.01 || v > 0.01)
      page += " /BleedBox [0 0 " + Fx(w) + " " + Fx(h) + "] /TrimBox [" + Fx(left) + " " + Fx(v) + " " +
              Fx(w - right) + " " + Fx(h - v) + "]";
    // Each page names its image /Im0 in its own resources, so the name never clashes across pages.
    page += " /Resources << /XObject << /Im0 " + Int(imageObj) + " 0 R >> >> /Contents " + Int(contentObj) +
            " 0 R >>\nendobj\n";
    out.Put(page);
    kids += Int(pageObj) + " 0 R ";
  }
  if (!out.Ok()) return file.Error();

  offsets[pagesObj] = out.Offset();
  out.Put(Int(pagesObj) + " 0 obj\n<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + Int(n) +
          " >>\nendobj\n");
  offsets[catalogObj] = out.Offset();
  out.Put(Int(catalogObj) + " 0 obj\n<< /Type /Catalog /Pages " + Int(pagesObj) + " 0 R >>\nendobj\n");

  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  const QByteArray stamp = QString::asprintf("%04d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(),
                                             t.minute(), t.second())
                               .toLatin1();
  offsets[infoObj] = out.Offset();
  out.Put(Int(infoObj) + " 0 obj\n<< /Producer (Kelvora) /Title (" + PdfTitleText(ATitle) + ") /CreationDate (D:" +
          stamp + ") >>\nendobj\n");

  const qint64 xrefPos = out.Offset();
  QByteArray xref = "xref\n0 " + Int(total + 1) + "\n0000000000 65535 f \n";
  // Each entry is exactly 20 bytes: a ten-digit offset, a space, a five-digit generation, a space,
  // n, a space and a line feed.
  xref.reserve(xref.size() + 20 * total);
  for (qint64 k = 1; k <= total; ++k)
    xref += QByteArray::number(offsets[static_cast<size_t>(k)]).rightJustified(10, '0') + " 00000 n \n";
  out.Put(xref);
  out.Put("trailer\n<< /Size " + Int(total + 1) + " /Root " + Int(catalogObj) + " 0 R /Info " + Int(infoObj) +
          " 0 R >>\nstartxref\n" + Int(xrefPos) + "\n");
  out.Put(QByteArrayLiteral("%%EOF\n"));
  out.Flush();
  // Commit runs only when every write succeeded; otherwise the writer's error is returned and the
  // target is not replaced.
  if (!out.Ok() || !file.Commit()) return file.Error();
  return QString();
}
