/*
 * Reads a photo's pixel size from its PNG, BMP or JPEG header, choosing the reader by the
 * lower-cased extension. It also applies the project's EXIF-canonical mode to that size or to a
 * decoded bitmap. ReadImageDimensions zeroes its outputs, opens the file through OpenRegularFile
 * and dispatches to one reader. It writes W and H only after the reader accepts both sides. The
 * orientation functions read the JPEG orientation only for JPEG extensions.
 */
#include "model/UImageHeader.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "model/UAlbumProject.h"
#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"
#include "model/UJpegSegments.h"
#include "platform/PascalText.h"
#include "platform/RegularFile.h"

namespace {

std::int64_t LittleEndianSigned32(const char* p) {
  // The bytes are assembled little-endian, then reinterpreted as signed, so a stored FF FF FF FF
  // yields -1 rather than 4294967295.
  const std::uint32_t v = std::uint32_t(std::uint8_t(p[0])) | (std::uint32_t(std::uint8_t(p[1])) << 8) |
                          (std::uint32_t(std::uint8_t(p[2])) << 16) | (std::uint32_t(std::uint8_t(p[3])) << 24);
  return std::int64_t(std::int32_t(v));
}

// Takes a size only when both sides are positive and fit a signed 32-bit integer.
bool AcceptSize(std::int64_t w, std::int64_t h, int& W, int& H) {
  constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
  if (w <= 0 || h <= 0 || w > limit || h > limit) return false;
  W = int(w);
  H = int(h);
  return true;
}

bool ReadPngSize(QFile& file, int& W, int& H) {
  if (file.size() < 24) return false;
  char header[24];
  if (file.read(header, 24) != 24) return false;
  // In a PNG the IHDR width and height sit big-endian at bytes 16 and 20, so the first 24 bytes
  // must be present.
  return AcceptSize(BigEndian32(header + 16), BigEndian32(header + 20), W, H);
}

bool ReadBmpSize(QFile& file, int& W, int& H) {
  if (file.size() < 26) return false;
  char fields[8];
  // The BMP info header holds width at offset 18 and height at 22, both little-endian, hence the
  // 26-byte minimum.
  if (!file.seek(18) || file.read(fields, 8) != 8) return false;
  // A top-down bitmap stores a negative height.
  return AcceptSize(LittleEndianSigned32(fields), std::llabs(LittleEndianSigned32(fields + 4)), W, H);
}

bool ReadJpegSize(QFile& file, int& W, int& H) {
  bool found = false;
  // The callback returns true to walk past non-SOF segments and false at the first SOF, which ends
  // the walk whether or not the size was accepted.
  WalkJpegSegments(file, [&](std::uint8_t marker, qint64, qint64 length) {
    if (!IsJpegSofMarker(marker)) return true;
    char sof[5];  // precision, height, width
    // The SOF payload holds precision at byte 0, height at 1 and width at 3, so width is passed
    // first from offset 3.
    found = length >= 5 && file.read(sof, 5) == 5 && AcceptSize(BigEndian16(sof + 3), BigEndian16(sof + 1), W, H);
    return false;
  });
  return found;
}

bool IsJpegExtension(const QString& ext) {
  // Includes "jpe", which ReadImageDimensions itself does not accept.
  return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe");
}

}  // namespace

bool ReadImageDimensions(const QString& AFileName, int& W, int& H) {
  W = 0;
  H = 0;
  const QFileInfo info(AFileName);
  if (AFileName.isEmpty() || !info.isFile()) return false;
  const QString ext = LowerCase(info.suffix());
  const bool png = ext == QLatin1String("png"), bmp = ext == QLatin1String("bmp");
  const bool jpeg = ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
  if (!png && !bmp && !jpeg) return false;
  // Catching every exception lets callers rely on a plain false for any failure.
  try {
    QFile file;
    if (OpenRegularFile(AFileName, file) != ofrOk) return false;
    int w = 0, h = 0;
    const bool ok = png ? ReadPngSize(file, w, h) : bmp ? ReadBmpSize(file, w, h) : ReadJpegSize(file, w, h);
    if (!ok) return false;
    W = w;
    H = h;
    return true;
  } catch (...) {
    return false;
  }
}

bool ReadImageEffectiveDimensions(const TAlbumProject* AProject, const QString& AFileName, int& W, int& H) {
  if (!ReadImageDimensions(AFileName, W, H)) return false;
  // Without a project, or in any other mode, the stored size from the header is returned.
  if (!AProject || AProject->ImageOrientationMode() != iomExifCanonical) return true;
  if (IsJpegExtension(LowerCase(QFileInfo(AFileName).suffix())) &&
      ExifOrientationSwapsAxes(NormalizeExifOrientation(ReadJpegEffectiveOrientation(AFileName))))
    std::swap(W, H);
  return W >= 1 && H >= 1;
}

void ApplyProjectOrientationToPhotoBitmap(const TAlbumProject* AProject, int APhotoIndex, QImage& ABitmap) {
  if (ABitmap.isNull() || !AProject || AProject->ImageOrientationMode() != iomExifCanonical) return;
  // An index outside the project's photo list leaves the bitmap as it is.
  if (APhotoIndex < 0 || APhotoIndex >= AProject->PhotoFiles().size()) return;
  const QString& path = AProject->PhotoFiles().at(APhotoIndex);
  if (!IsJpegExtension(LowerCase(QFileInfo(path).suffix()))) return;
  const int orientation = ReadJpegEffectiveOrientation(path);
  // An unreadable file also yields orientation 1 and so leaves the bitmap as it is.
  if (orientation == 1) return;
  QImage upright = OrientBitmapByExif(ABitmap, orientation);
  // The bitmap is replaced only when the turn produced a non-empty image.
  if (!upright.isNull() && upright.width() >= 1 && upright.height() >= 1) ABitmap = std::move(upright);
}
