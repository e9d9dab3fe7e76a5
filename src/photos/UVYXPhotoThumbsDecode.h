#pragma once
// Thumbnail decoding for the photo column: the cheapest route to a small,
// upright picture of a photo (the embedded EXIF thumbnail, else the JPEG
// decoded at a reduced DCT scale, else any other picture format at full size)
// and the bilinear resize into the thumbnail box. Keeps no state; safe on any
// thread (Qt's image readers are reentrant).

#include <QImage>
#include <QString>
#include <cstdint>

// What the JPEG header says about the main image and its EXIF thumbnail.
struct TImageParams {
  int Width = 0, Height = 0;  // stored size from the first SOF
  int Orientation = 1;        // EXIF orientation to apply to the main image
  int ThumbWidth = 0, ThumbHeight = 0;  // declared thumbnail size; 0 when not declared
  int ThumbOrientation = 1;
  std::int64_t ThumbOffset = 0;  // file offset of the thumbnail's JPEG stream; 0 = none
  std::int64_t ThumbSize = 0;
};

enum TJPEGScale : std::uint8_t { jsFullSize = 1, jsHalf = 2, jsQuarter = 4, jsEighth = 8 };

// Zeroes the record, then fills it from the file's JPEG header; false when the
// file is not a JPEG or has no pixel size.
bool ReadImageParamsFromAuthority(const QString& AFileName, TImageParams& AParams);

// The coarsest DCT scale that still covers the box in its limiting direction;
// full size when any argument is 0 or less.
TJPEGScale PickJpegScale(int W, int H, int AMaxW, int AMaxH);

// Turns or mirrors the image by an EXIF orientation (1 and values outside 1..8
// leave it as it is).
void RotateImage(QImage& AImg, int AOrientation);

// An embedded thumbnail stored landscape for a portrait photo (or the other
// way round) is turned by the main image's orientation 5..8, so that it shows
// the photo the way the main image does.
void NormalizeThumbnailToMainVisual(QImage& AImg, const TImageParams& AParams);

// Removes uniform dark bands (rows or columns that are dark from edge to edge)
// along the four edges; an image that is dark all over stays as it is.
void TrimDarkBands(QImage& AImg);

// Corner-aligned bilinear resample, each channel at 16 bits. Keeps the
// source's pixel format; a side of 0 (source or target) gives an unfilled
// image of the target size.
QImage BilinearResize(const QImage& ASrc, int ANewW, int ANewH);

// The size a source takes in the box: scaled to fit, never enlarged, at least
// 1 x 1. False for a source with a side of 0.
bool ThumbSizeInBox(int ASrcW, int ASrcH, int ABoxW, int ABoxH, int& ANewW, int& ANewH);

// ThumbSizeInBox then BilinearResize; a null image for an empty source.
QImage ResizeToThumbBox(const QImage& ASrc, int ABoxW, int ABoxH);

// Which route a threaded load took.
enum TThumbSource : std::uint8_t {
  tsNone = 0,         // nothing decoded
  tsExifThumb = 1,    // the embedded EXIF thumbnail
  tsMainImage = 2,    // the JPEG's main image at a DCT scale
  tsOtherFormat = 3,  // another picture format at full size
};

// The JPEG part of LoadIntfImageThreadSafe with the header already read.
QImage LoadJpegForThumb(const QString& AFileName, const TImageParams& AParams, int AMaxW, int AMaxH,
                        TThumbSource* ASource = nullptr);

// A picture of the file at least as large as the box in its limiting
// direction (smaller only when the photo is), upright. A null image when it
// cannot be decoded; AUnsupported (when given) then says whether no reader
// here handles the file (so the caller may try LoadGraphicAsBitmap) rather
// than a reader failing on it. Never throws.
QImage LoadIntfImageThreadSafe(const QString& AFileName, int AMaxW, int AMaxH, bool* AUnsupported = nullptr,
                               TThumbSource* ASource = nullptr);

// The fallback decoder: any picture Qt recognises by its content, at full size,
// drawn onto white (transparency becomes white). Null when it cannot be read.
QImage LoadGraphicAsBitmap(const QString& AFileName);
