/*
 * Checks a PNG's chunk layout by its headers alone, before Qt's reader sees the file, and turns
 * reader errors into short Portuguese reasons. TPictureReader::Open opens the path through
 * OpenRegularFile, runs PngChunksSound on it, then sets the reader on the file with the given
 * format and the shared allocation limit. WalkPngChunks seeks freely but puts the device back
 * where it found it, so the reader starts at the position Open left.
 */
#include "platform/PictureFile.h"

#include "platform/JpegDecoder.h"
#include "platform/RegularFile.h"

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

quint32 BigEndian32(const char* p) {
  return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) |
         quint32(quint8(p[3]));
}

}  // namespace

TPngChunkWalk WalkPngChunks(QIODevice& device) {
  TPngChunkWalk walk;
  // The saved position is restored after the walk, which seeks to 0 and then across every chunk.
  const qint64 start = device.pos();
  if (!device.seek(0)) {
    walk.Sound = false;
    return walk;
  }
  // Data without the signature skips the loop and keeps Sound true, so other formats pass.
  walk.Png = device.read(8) == QByteArray::fromRawData(kPngSignature, 8);
  const qint64 size = device.size();
  while (walk.Png) {
    char head[8];
    if (device.read(head, 8) != 8) break;  // an early end is the decoder's to report
    const qint64 length = BigEndian32(head);
    const QByteArray type = QByteArray::fromRawData(head + 4, 4);
    // Bit 5 of the type's first byte marks an ancillary chunk. Only those chunks are held to
    // MaxPngAncillaryChunkBytes.
    const bool ancillary = (quint8(head[4]) & 0x20) != 0;
    // The data and its four-byte CRC must be in the file.
    if (length + 4 > size - device.pos() || (ancillary && length > MaxPngAncillaryChunkBytes)) {
      walk.Sound = false;
      break;
    }
    // Only the first chunk is read for the size. peek leaves the position at the chunk data, so
    // the seek below still skips length + 4.
    if (walk.Chunks++ == 0 && length >= 8 && type == "IHDR") {
      char dims[8];
      if (device.peek(dims, 8) == 8) walk.W = BigEndian32(dims), walk.H = BigEndian32(dims + 4);
    }
    walk.ImageData = walk.ImageData || type == "IDAT";
    walk.End = type == "IEND";
    if (walk.End) break;
    // Skips the data and its 4-byte CRC: a 13-byte IHDR moves 17 bytes past its header.
    if (!device.seek(device.pos() + length + 4)) break;
  }
  device.seek(start);
  return walk;
}

bool PngChunksSound(QIODevice& device) { return WalkPngChunks(device).Sound; }

// Eight bytes per pixel (four 16-bit channels), shifted right by 20 to give whole megabytes,
// rounding down.
int PictureAllocationLimitMb() { return int((MaxRGBImagePixels * 8) >> 20); }

QString PictureReadErrorText(const QImageReader& reader) {
  switch (reader.error()) {
    case QImageReader::FileNotFoundError: return QStringLiteral("arquivo não encontrado");
    case QImageReader::DeviceError: return QStringLiteral("falha ao ler o arquivo");
    case QImageReader::UnsupportedFormatError: return QStringLiteral("formato de imagem não suportado");
    case QImageReader::InvalidDataError: return QStringLiteral("dados de imagem inválidos ou incompletos");
    default: return QStringLiteral("falha ao decodificar a imagem");
  }
}

bool TPictureReader::Open(const QString& path, const QByteArray& format, QString* why) {
  // Detaches the reader before the file is closed and reopened, so a failed Open leaves it with no
  // device.
  FReader.setDevice(nullptr);
  QString error;
  const TOpenFileResult opened = OpenRegularFile(path, FFile, &error);
  if (opened != ofrOk) {
    if (why) *why = OpenFileFailureText(opened, error);
    return false;
  }
  if (!PngChunksSound(FFile)) {
    if (why) *why = QStringLiteral("estrutura PNG inválida");
    FFile.close();
    return false;
  }
  FReader.setDevice(&FFile);
  FReader.setFormat(format);
  FReader.setAllocationLimit(PictureAllocationLimitMb());
  return true;
}
