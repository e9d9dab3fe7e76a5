#pragma once
// A picture file opened for Qt's image readers: only a regular file is opened
// (see RegularFile.h), a PNG's chunks are checked before the image library
// sees them, and every reader gets the same allocation limit.

#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QString>

// Qt's allocation limit for one decoded picture, in megabytes: room for the
// largest accepted picture (MaxRGBImagePixels) at 16 bits per channel with
// alpha.
int PictureAllocationLimitMb();

// Largest ancillary PNG chunk accepted (text, metadata, profiles): those of
// real pictures stay far below it, while the image library would allocate
// whatever length a chunk declares.
constexpr qint64 MaxPngAncillaryChunkBytes = 8 << 20;

// What a walk over a PNG's chunk headers found.
struct TPngChunkWalk {
  bool Png = false;        // the PNG signature is there
  bool Sound = true;       // see PngChunksSound
  int Chunks = 0;          // chunks walked
  quint32 W = 0, H = 0;    // the size in a leading IHDR chunk
  bool ImageData = false;  // an IDAT chunk was met
  bool End = false;        // the walk reached IEND
};

// Walks the chunks of the PNG on `device` from its start, by their headers
// alone, up to IEND, an unsound chunk or the end of the data; the device's
// position is restored.
TPngChunkWalk WalkPngChunks(QIODevice& device);

// False when a chunk of the PNG on `device` declares more bytes than remain in
// the data, or an ancillary chunk is above MaxPngAncillaryChunkBytes. Data
// that is not a PNG passes.
bool PngChunksSound(QIODevice& device);

// Why the reader gave no picture, as a short Portuguese reason ("formato de
// imagem não suportado", ...).
QString PictureReadErrorText(const QImageReader& reader);

class TPictureReader {
 public:
  // Opens `path` and sets the reader on it: `format` names the reader ("png"),
  // an empty one lets the content decide. False with a short Portuguese
  // reason in `why` when the file cannot be opened or fails PngChunksSound.
  bool Open(const QString& path, const QByteArray& format, QString* why = nullptr);
  QImageReader& Reader() { return FReader; }

 private:
  QFile FFile;
  QImageReader FReader;
};
