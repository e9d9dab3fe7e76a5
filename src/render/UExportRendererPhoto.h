#pragma once
// A photo file drawn into a rectangle at print resolution: the cover-fit part
// with zoom and offsets, upright by its EXIF orientation, turned by quarter
// turns, mirrored and straightened, brought to sRGB and adjusted. The part is
// taken in the stored orientation and reduced to the rectangle, each reduced
// pixel written where the turn puts it, so a turned photo costs what an
// upright one does; a JPEG whose
// colours are used as decoded goes through the reduction row by row as it is
// decoded, without the photo ever being held whole. The pixels come out as if
// the whole photo had been decoded, turned, cropped and reduced.

#include "model/UAlbumProject.h"
#include "platform/PixelBlock.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

// What one caller rendering spread after spread keeps between them, so that
// no picture-sized buffer is allocated (and cleared by the system) again for
// each spread or photo. Belongs to one thread. Images laid over these blocks
// are valid until the next render with the same buffers.
struct TRenderBuffers {
  TPixelBlock Canvas;     // the spread
  TPixelBlock Photo;      // a photo decoded whole
  TPixelBlock FileBytes;  // the bytes of the photo file being decoded
  TPixelBlock Reduced;    // the shown part reduced, turned and mirrored as shown
  TPixelBlock Shown;      // the shown part turned and mirrored before it is enlarged
  TPixelBlock Scratch;    // the frame a straightened photo is turned in
};

// How a photo is framed.
struct TPhotoFraming {
  double Zoom = 1.0, OffsetX = 0, OffsetY = 0;  // as SlotSourceCrop takes them
  int QuarterTurns = 0;                         // clockwise, after the EXIF turn
  bool FlipH = false, FlipV = false;            // after turning
  double StraightenDeg = 0;
};

// Draws the photo into ARect of the painter (whose transform, such as a
// frame's rotation, applies) as LoadOriginalBitmap loads it and
// PaintStraightenedBitmap draws it in high quality. False with the load error
// in AErr; ANote gets the colour note.
bool DrawPhotoFile(QPainter& APainter, const QRect& ARect, const QString& APath, const TPhotoAdjustment* AAdj,
                   TImageOrientationMode AMode, const TPhotoFraming& AFraming, TRenderBuffers& ABuffers,
                   QString& ANote, QString& AErr);

// The most memory DrawPhotoFile holds in each of the buffers for that photo
// in a rectangle of that size, by what the file's header says (a file that
// cannot be read counts nothing). Buffers grow to the largest of these.
struct TPhotoMemory {
  std::int64_t Photo = 0, FileBytes = 0, Reduced = 0, Shown = 0, Scratch = 0;
  // Memory taken and given back within the one photo (the decoder's own, a
  // turned copy of an adjusted photo, the reduction's sums).
  std::int64_t Passing = 0;
  void Max(const TPhotoMemory& AOther);
  std::int64_t Total() const { return Photo + FileBytes + Reduced + Shown + Scratch + Passing; }
};
TPhotoMemory PhotoFileMemory(const QSize& ARect, const QString& APath, const TPhotoAdjustment* AAdj,
                             TImageOrientationMode AMode, const TPhotoFraming& AFraming);
