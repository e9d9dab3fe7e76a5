#pragma once
// The program's one JPEG decoder (libjpeg): from a file or from bytes in
// memory, at full size or DCT-scaled to 1/2, 1/4 or 1/8, in best-quality or
// fastest mode. Results are the face detector's packed RGB buffer or a QImage
// in Format_RGB32. Keeps no state; safe on any thread.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QFile;
class TPixelBlock;

// Pixels row by row from the top, three bytes per pixel: red, green, blue.
struct TRGBImage {
  std::int32_t W = 0;
  std::int32_t H = 0;
  std::vector<std::uint8_t> Data;
};

// Largest image accepted (far above any camera's), in stored pixels as the
// header claims: larger ones are refused before any pixel is decoded, whatever
// the decoding scale, so a picture shown reduced is one the export can print.
// The same ceiling bounds the decoder's buffer.
constexpr std::int64_t MaxRGBImagePixels = 120'000'000;

// The most memory libjpeg may take for one decode: room for the coefficients
// of a progressive colour file at the pixel ceiling (two bytes per sample);
// a progressive CMYK file that needs more is refused as too large.
constexpr std::int64_t MaxJpegDecoderBytes = std::int64_t(768) << 20;

// The decoder's texts for an image above these ceilings and for a file whose
// data ends early.
QString ImageTooLargeError();
QString JpegIncompleteError();

// Sets the size and allocates the pixels zero-filled, reusing the buffer's
// capacity. False (and an empty image) when a side is below 1 or the buffer
// would exceed MaxRGBImagePixels.
bool RGBAlloc(TRGBImage& img, std::int32_t w, std::int32_t h);

// Empties the image; the buffer keeps its capacity for the next one.
void ClearRGB(TRGBImage& img);

enum TJpegDecodeQuality : std::uint8_t {
  jdqBest = 0,     // accurate integer DCT, smooth chroma upsampling
  jdqFastest = 1,  // fast integer DCT, plain chroma replication
};

struct TJpegDecodeOptions {
  std::int32_t ScaleDenom = 1;  // 1, 2, 4 or 8 (other values count as 1)
  TJpegDecodeQuality Quality = jdqBest;
  // Four-component files: false gives RGB through the plain K-weighted
  // conversion; true keeps the stored C, M, Y, K samples, one byte each, in the
  // four bytes of every RGB32 pixel (QImage result only) for a colour engine.
  bool KeepCmyk = false;
  // QImage result only: the pixels go into this block (grown when needed) and
  // the image is laid over it, so that a caller decoding photo after photo
  // does not have a new buffer allocated (and cleared by the system) for each
  // one. The image is valid until the block is used again.
  TPixelBlock* Pixels = nullptr;
  // From a file: its bytes are read into this block rather than fresh memory.
  TPixelBlock* FileBytes = nullptr;
};

// What the decoder saw in the file besides the pixels.
struct TJpegDecodeInfo {
  std::int32_t StoredW = 0, StoredH = 0;  // the frame's size before scaling
  std::int32_t Components = 0;            // 1 grey, 3 colour, 4 CMYK/YCCK
  bool Cmyk = false;                      // four components
  bool AdobeInverted = false;             // CMYK stored inverted (Adobe APP14)
  bool CmykSamples = false;               // the QImage holds raw CMYK samples
};

// Decoding failures give "falha ao decodificar: " + what is wrong with the
// data, in Portuguese ("não é um arquivo JPEG", "dados JPEG inválidos",
// "tipo de JPEG não suportado", "arquivo vazio"),
// JpegIncompleteError() for a file whose image data ends early (with the file
// or at a marker), ImageTooLargeError() above MaxRGBImagePixels stored or
// MaxJpegDecoderBytes of decoder memory, or "imagem vazia". Data that ends
// within the last row of blocks of a single-scan file (typically only the end
// marker missing) still decodes: every row or all but a few are there. A
// progressive file missing any part or any scan is refused. DecodeJpegRGB
// reuses img's buffer.
bool DecodeJpegRGB(const QByteArray& bytes, const TJpegDecodeOptions& options, TRGBImage& img, QString& error,
                   TJpegDecodeInfo* info = nullptr);
bool DecodeJpegImage(const QByteArray& bytes, const TJpegDecodeOptions& options, QImage& img, QString& error,
                     TJpegDecodeInfo* info = nullptr);
// The same from a file; an unreadable file gives "falha ao decodificar: " +
// the system's reason.
bool DecodeJpegFileImage(const QString& fileName, const TJpegDecodeOptions& options, QImage& img, QString& error,
                         TJpegDecodeInfo* info = nullptr);

// The rest of an open JPEG file, read into the options' FileBytes block when
// one is given.
QByteArray ReadJpegFileBytes(QFile& f, const TJpegDecodeOptions& options);

// Where DecodeJpegRows hands the rows: Begin gets the output's size before the
// first row (false stops the decode), Row each row from the top in RGB32
// order (B, G, R, FF), in one buffer that the next row overwrites.
struct TJpegRowSink {
  std::function<bool(int AWidth, int AHeight)> Begin;
  std::function<void(int AY, const std::uint8_t* APixels)> Row;
};

// Decodes like DecodeJpegImage (KeepCmyk and Pixels aside) without keeping the
// picture: every row goes to the sink. A decode stopped by Begin fails with
// an empty error.
bool DecodeJpegRows(const QByteArray& bytes, const TJpegDecodeOptions& options, const TJpegRowSink& sink,
                    QString& error, TJpegDecodeInfo* info = nullptr);

// About the memory libjpeg takes, besides the rows it hands out, to decode
// the JPEG file at full size: every coefficient of a file of several scans
// (progressive ones above all: read whole before the first row comes), else a
// few rows of blocks. Only the header is read; -1 when it cannot be.
std::int64_t JpegDecodeWorkingBytes(const QString& fileName);

// Turns the stored CMYK samples of a RGB32 image (DecodeJpegImage with
// KeepCmyk) into colour by the plain K-weighted conversion, in place.
void CmykSamplesToRGB32(QImage& img, bool adobeInverted);
