#pragma once
// The album PDF: one page per exported JPEG, each JPEG embedded unchanged as a
// DCT-compressed image filling its page, with one shared sRGB ICC colour space.
// A small PDF 1.4 producer of our own; no PDF library is involved.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// One page of the album PDF, in page order.
struct TPdfImageEntry {
  QString JpegFile;           // full path of the JPEG to embed
  int WidthPx = 0;            // pixel size written into the image and giving the page size
  int HeightPx = 0;
  double TrimInsetLeftPt = 0;   // bleed to trim off at the left edge, in points
  double TrimInsetRightPt = 0;  // likewise at the right edge
  double TrimInsetVPt = 0;      // likewise at the top and at the bottom
};

// Writes the PDF to AOutFile (replacing it in one step: a failure keeps any
// earlier file and leaves nothing partial behind; a link at that name is
// replaced, not written through). Page sizes come from the
// pixel sizes and ADpi (below 1 → 300); ASrgbIcc is the profile of the shared
// colour space, ATitle the document title. Pages with an inset above 0.01 pt
// get a BleedBox (the whole page) and a TrimBox; a page whose insets are
// negative or leave no page between them is refused before anything is
// written. Returns an empty text on success, else the error.
QString BuildAlbumPdf(const QString& AOutFile, const std::vector<TPdfImageEntry>& AImages, int ADpi,
                      const QByteArray& ASrgbIcc, const QString& ATitle);

// The failure of a JPEG the PDF cannot take in: "Não foi possível ler o JPG
// "<path>": <cause>".
QString JpegReadError(const QString& APath, const QString& AWhy);

// Tests only, empty in the program: called with the path of each JPEG the PDF
// takes in, once it is open and its size known, before its bytes are read.
inline std::function<void(const QString& AJpegFile)> PdfTestHookJpegOpened;

// The number of colour components of a JPEG held in memory: 1 or 3 (anything
// else, and data that cannot be read, counts as 3).
int JpegComponents(const QByteArray& B);

// S made safe inside a PDF literal string: line feed and carriage return as
// \n and \r, "(", ")" and "\" escaped, other bytes below 0x20 dropped, the
// rest (UTF-8 bytes included) copied.
QByteArray EscapePdfText(const QByteArray& S);

// The bytes of ATitle inside the parentheses of the document's /Title: an
// ASCII title as EscapePdfText gives it; any other as UTF-16BE with a
// byte-order mark (control characters but line breaks dropped), escaped alike.
QByteArray PdfTitleText(const QString& ATitle);
