#pragma once
// Rendering a spread at print resolution: every photo decoded again at full
// size, upright, colour-managed and adjusted, with the page colours, the
// background image and the decorative objects; the export file names, the page
// numbering of spreads and the JPEG save entry point. The small geometry
// helpers are shared with the preflight, the canvas and the cover designer:
// free functions without state.
//
// Bitmaps are QImages in Format_RGB32. Rectangles are QRects read as left,
// top, width, height; the right and bottom edges are exclusive.

#include "model/UAlbumProject.h"
#include "platform/Colors.h"
#include "render/UExportRendererPhoto.h"
#include "render/UExportRendererRotation.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

// The result of rendering a spread or the cover.
struct TSpreadRender {
  QImage Bitmap;       // set only when Ok
  bool Ok = false;
  QString ErrorMsg;    // why the render failed; empty on success
  QString ColorNotes;  // one line per photo whose colour handling deserves a note, each ended by CR LF
};

enum TExportMode : std::uint8_t {
  emSpreads = 0,  // one file per spread
  emPages = 1,    // one file per page
};

// Largest output bitmap accepted (1 GiB of RGB32); larger sizes are refused
// like an impossible size.
constexpr std::int64_t MaxSpreadPixels = std::int64_t(1) << 28;

// 0 when ACm <= 0 or ADpi < 1; else Round(ADpi * ACm / 2.54), half to even.
int CmToPx(double ACm, int ADpi);

// The source rectangle of an ASrcW x ASrcH image shown cover-fitted in an
// ADestW x ADestH frame: the frame's aspect ratio, reduced by AZoom (at least
// 1), moved by the offsets (-1..1: -1 shows the left/top edge, +1 the
// right/bottom edge). Any size below 1 gives the whole source (at least 1 x 1).
QRect SlotSourceCrop(int ASrcW, int ASrcH, int ADestW, int ADestH, double AZoom, double AOffsetX, double AOffsetY);

// A rectangle from fractions of P, edges rounded half to even; empty when its
// right edge is not past its left or its bottom not below its top. Edges of
// absurd geometry are held within +-2^29 so that sizes cannot overflow.
QRect FractionRect(const QRect& P, double x, double y, double w, double h);

// Whether a frame shows a photo of the project (an index into its photos).
bool SlotShowsPhoto(const TAlbumProject& project, const TPhotoSlot& slot);

// A new image: the source turned clockwise by quarter turns (any integer;
// -1 = 3). Empty for a null or empty source, a copy for 0 turns.
QImage RotateBitmapCW(const QImage& ASrc, int AQuarterTurns);

// A solid frame of ABorderPx pixels inside ARect, narrowed to half the
// rectangle's smaller side; nothing below 1 pixel.
void DrawSlotFrame(QPainter* ACanvas, const QRect& ARect, int ABorderPx, TColor AColor);

// The 1-based page numbers of a 0-based spread.
void SpreadPageNumbers(int ASpreadIndex, int& AFirstPage, int& ALastPage);

// At least two digits, zero-padded: 7 -> "07", 123 -> "123".
QString TwoDigits(int n);
// "Album 01-02.jpg" for spread 0 with base "Album" and extension ".jpg".
QString SpreadFileName(const QString& ABaseName, int ASpreadIndex, const QString& AExt);
// "Album Página 03.jpg".
QString PageFileName(const QString& ABaseName, int APage1Based, const QString& AExt);
// "Album 00 Capa.jpg".
QString CoverFileName(const QString& ABaseName, const QString& AExt);

// Decodes an original photo at full size, ready for print: a JPEG (by
// extension) through the JPEG decoder, upright in the iomExifCanonical mode,
// brought to sRGB by the colour policy; any other picture drawn onto white,
// through the same policy when it carries an ICC profile. Then the active
// adjustment. On success ABmp is RGB32 and ANote may hold a colour note; on
// failure ABmp is null and AErr says why.
//
// With AOrientationLeft given, a JPEG without an active adjustment is left as
// stored: *AOrientationLeft is then the EXIF orientation (1..8) that makes it
// upright, else 1. With ABuffers, a JPEG's bytes and pixels go into their
// FileBytes and Photo blocks (ABmp is then laid over the block).
bool LoadOriginalBitmap(const QString& APath, const TPhotoAdjustment* AAdj, TImageOrientationMode AOrientationMode,
                        QImage& ABmp, QString& ANote, QString& AErr, int* AOrientationLeft = nullptr,
                        TRenderBuffers* ABuffers = nullptr);

// Renders spread ASpreadIndex of the project at ADpi. Never throws. With
// ABuffers, the canvas and every picture-sized buffer come from them: the
// bitmap is then laid over their canvas block, valid until the next render
// with them.
TSpreadRender RenderSpread(const TAlbumProject* AProject, int ASpreadIndex, int ADpi,
                           TRenderBuffers* ABuffers = nullptr);

// The memory rendering the spread with kept buffers and writing it holds:
// the canvas and, for the photos, what PhotoFileMemory gives (each buffer as
// large as the largest photo needs it), the layers of its largest object and
// the JPEG writer's rows.
struct TSpreadMemory {
  std::int64_t Canvas = 0;
  TPhotoMemory Photos;
  std::int64_t Objects = 0;
  std::int64_t Writer = 0;
  void Max(const TSpreadMemory& AOther);
  std::int64_t Total() const { return Canvas + Photos.Total() + Objects + Writer; }
};
TSpreadMemory SpreadRenderMemory(const TAlbumProject& AProject, int ASpreadIndex, int ADpi);

// Draws the spread's background image into its target (left page, right page
// or the whole spread) of an outW x outH bitmap whose fold is at mid. False
// with the load error when the image cannot be loaded.
bool RenderBackgroundImage(QImage& ABmp, const TAlbumSpread& ASpread, int outW, int outH, int mid,
                           TImageOrientationMode AOrientationMode, QString& AErr,
                           TRenderBuffers* ABuffers = nullptr);

// Draws a decorative object whose geometry is in fractions of APage; nothing
// outside APage is touched. Shadow and glow sizes are pixels at ARefDpi on a
// board AUnitWidthCm wide. An image object whose file cannot be loaded, or an
// object whose mask cannot be read, is not drawn: false with the reason in
// AErr (when given).
// AHold, when given, keeps the last picture for the next image object of the
// same file at the same size (the objects of one file tend to come in a row).
struct TObjectPictureHold {
  QString Identity;  // the file's (FileIdentity)
  QSize Size;
  QImage Picture;
};
bool RenderSpreadObject(QImage& ABmp, const QRect& APage, const TSpreadObject* AObj, double AUnitWidthCm,
                        int ARefDpi, QString* AErr = nullptr, TObjectPictureHold* AHold = nullptr);

// A copy of one page of a rendered spread: the left page is columns
// 0..width div 2 - 1, the right page the rest. Empty for an empty source.
QImage ExtractPageBitmap(const QImage& ASpread, bool ARightHalf);
// The same page laid over the spread's own pixels, without a copy: valid
// while the spread is.
QImage PageView(const QImage& ASpread, bool ARightHalf);

// Writes the bitmap as a JPEG carrying the built-in sRGB profile and ADpi;
// ACause as WriteJpegWithICC gives it.
bool SaveBitmapAsJpeg(const QImage& ABitmap, const QString& AFileName, int AQuality, int ADpi,
                      QString* ACause = nullptr);

// The cover renderer and its shared painter.
#include "render/UExportRendererCover.h"
