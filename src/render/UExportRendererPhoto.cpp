// Drawing a photo file into a rectangle at print resolution.
//
// Area reduction is exact, so it commutes with turning and mirroring: the part
// of the stored pixels that the frame shows is reduced to the drawn size (its
// sides exchanged when the photo is turned a quarter), each reduced pixel
// written where the turn puts it. Where the part would be enlarged, it is
// turned first and enlarged as before.

#include "render/UExportRendererPhoto.h"

#include "model/UImageHeader.h"
#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"
#include "platform/JpegDecoder.h"
#include "platform/RegularFile.h"
#include "render/UAreaReduce.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"
#include "render/UProxyDecode.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <array>
#include <cmath>
#include <exception>

namespace {

// The linear part of an orientation's map of stored to oriented pixels.
std::array<int, 4> TurnMatrix(int AOrientation) {
  const TOrientationMapping m = OrientationMapping(AOrientation, 2, 2);
  return {m.XfromX, m.XfromY, m.YfromX, m.YfromY};
}

// The orientation that makes a picture upright by AOrientation, then turns it
// AQuarterTurns times clockwise and mirrors it as asked.
int ComposedOrientation(int AOrientation, int AQuarterTurns, bool AFlipH, bool AFlipV) {
  std::array<int, 4> t = TurnMatrix(AOrientation);
  for (int k = ((AQuarterTurns % 4) + 4) % 4; k > 0; --k) t = {-t[2], -t[3], t[0], t[1]};  // (x, y) -> (-y, x)
  if (AFlipH) t = {-t[0], -t[1], t[2], t[3]};
  if (AFlipV) t = {t[0], t[1], -t[2], -t[3]};
  for (int o = 1; o <= 8; ++o)
    if (TurnMatrix(o) == t) return o;
  return AOrientation;
}

// The part of a picture of AStored pixels, as stored, that shows as ATurned
// once the picture is turned by AOrientation.
QRect StoredPart(const QSize& AStored, int AOrientation, const QRect& ATurned) {
  const TOrientationMapping m = OrientationMapping(AOrientation, AStored.width(), AStored.height());
  // The map's linear part is a signed permutation: its inverse is its transpose.
  const auto stored = [&m](int ox, int oy) {
    ox -= m.X0;
    oy -= m.Y0;
    return QPoint(m.XfromX * ox + m.YfromX * oy, m.XfromY * ox + m.YfromY * oy);
  };
  const QPoint a = stored(ATurned.left(), ATurned.top()), b = stored(ATurned.right(), ATurned.bottom());
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// How a photo of a stored size is drawn into a rectangle.
struct TPhotoPlan {
  int Orientation = 1;  // turns and mirrors the stored part as shown
  QRect Part;           // the part shown, in stored pixels
  QSize Drawn;          // the size the shown part is drawn at
  bool Reducible = false;
};

TPhotoPlan PlanPhoto(const QSize& AStored, int AExifOrientation, const QSize& ARect, const TPhotoFraming& AFraming) {
  TPhotoPlan plan;
  const int turned = ComposedOrientation(AExifOrientation, AFraming.QuarterTurns, false, false);
  plan.Orientation = ComposedOrientation(AExifOrientation, AFraming.QuarterTurns, AFraming.FlipH, AFraming.FlipV);
  const bool swap = ExifOrientationSwapsAxes(turned);
  const QSize shown = swap ? AStored.transposed() : AStored;
  const QRect crop = SlotSourceCrop(shown.width(), shown.height(), ARect.width(), ARect.height(), AFraming.Zoom,
                                    AFraming.OffsetX, AFraming.OffsetY);
  plan.Part = StoredPart(AStored, turned, crop);
  plan.Drawn = StraightenedDrawSize(ARect, AFraming.StraightenDeg);
  plan.Reducible = CanAreaReduce(plan.Part.size(), swap ? plan.Drawn.transposed() : plan.Drawn);
  return plan;
}

QString TurnError(const QString& APath) { return QStringLiteral("Falha ao aplicar orientação EXIF: ") + APath; }

// The stored part of a photo held whole: reduced then turned, or turned then
// enlarged.
bool DrawFromPhoto(QPainter& APainter, const QRect& ARect, QImage APhoto, const TPhotoPlan& APlan,
                   double AStraightenDeg, TRenderBuffers& ABuffers) {
  if (APhoto.format() != QImage::Format_RGB32) APhoto = APhoto.convertToFormat(QImage::Format_RGB32);
  if (APhoto.isNull() || !APhoto.rect().contains(APlan.Part)) return false;
  const QImage part(APhoto.constScanLine(APlan.Part.y()) + 4 * qsizetype(APlan.Part.x()), APlan.Part.width(),
                    APlan.Part.height(), APhoto.bytesPerLine(), APhoto.format());
  if (!APlan.Reducible) {
    const QSize turned = ExifOrientationSwapsAxes(APlan.Orientation) ? part.size().transposed() : part.size();
    QImage shown = ABuffers.Shown.Image(turned.width(), turned.height());
    if (shown.isNull() || !OrientBitmapByExifInto(part, APlan.Orientation, shown)) return false;
    DrawStraightened(&APainter, ARect, shown, AStraightenDeg, true, &ABuffers.Scratch);
    return true;
  }
  QImage reduced = ABuffers.Reduced.Image(APlan.Drawn.width(), APlan.Drawn.height());
  if (reduced.isNull()) return false;
  TAreaReducer reducer(part.size(), reduced, APlan.Orientation);
  for (int y = 0; y < part.height(); ++y) reducer.AddRow(part.constScanLine(y));
  DrawStraightened(&APainter, ARect, reduced, AStraightenDeg, true, &ABuffers.Scratch);
  return true;
}

// The colour note of a JPEG whose decoded pixels are used as they are: no
// adjustment, no colour conversion. False for any other file.
bool ColoursUsedAsDecoded(const QString& APath, const TPhotoAdjustment* AAdj, QFile& AFile, QString& ANote) {
  if (!IsJpegFileName(APath) || HasActiveAdjustments(AAdj) || OpenRegularFile(APath, AFile) != ofrOk) return false;
  QByteArray profile;
  const TJpegICCStatus status = ExtractJpegICC(AFile, profile);
  if (status == jicOk && ICCColorSpace(profile) == "CMYK") return false;  // decoded as CMYK samples
  return ColorPolicyKeepsPixels(status, profile, ANote) && AFile.seek(0);
}

// The stored size and the EXIF turn of a JPEG by its header.
bool JpegHeader(const QString& APath, TImageOrientationMode AMode, QSize& AStored, int& AOrientation) {
  TJpegOrientationInfo info;
  if (!ReadJpegOrientationInfo(APath, info) || info.RawWidth < 1 || info.RawHeight < 1) return false;
  AStored = QSize(info.RawWidth, info.RawHeight);
  AOrientation = AMode == iomExifCanonical ? info.EffectiveOrientation : 1;
  return true;
}

// A JPEG whose colours are used as decoded, reduced row by row as it is
// decoded. False, having drawn nothing, whenever the photo is to be loaded
// whole instead (which then reports any error).
bool DrawStreamed(QPainter& APainter, const QRect& ARect, const QString& APath, const TPhotoAdjustment* AAdj,
                  TImageOrientationMode AMode, const TPhotoFraming& AFraming, TRenderBuffers& ABuffers,
                  QString& ANote) {
  QFile file;
  QString note;
  QSize stored;
  int orientation = 1;
  if (!ColoursUsedAsDecoded(APath, AAdj, file, note) || !JpegHeader(APath, AMode, stored, orientation)) return false;
  const TPhotoPlan plan = PlanPhoto(stored, orientation, ARect.size(), AFraming);
  if (!plan.Reducible) return false;
  bool read = false;
  const QByteArray bytes = ABuffers.FileBytes.ReadAll(file, &read);
  QImage reduced = ABuffers.Reduced.Image(plan.Drawn.width(), plan.Drawn.height());
  if (!read || reduced.isNull()) return false;
  TAreaReducer reducer(plan.Part.size(), reduced, plan.Orientation);
  TJpegDecodeOptions options;
  options.ScaleDenom = 1;
  options.Quality = jdqBest;
  TJpegRowSink sink;
  sink.Begin = [&stored](int w, int h) { return QSize(w, h) == stored; };
  sink.Row = [&plan, &reducer](int y, const std::uint8_t* pixels) {
    if (y >= plan.Part.top() && y <= plan.Part.bottom()) reducer.AddRow(pixels + 4 * qsizetype(plan.Part.x()));
  };
  QString error;
  if (!DecodeJpegRows(bytes, options, sink, error) || !reducer.Done()) return false;
  DrawStraightened(&APainter, ARect, reduced, AFraming.StraightenDeg, true, &ABuffers.Scratch);
  ANote = note;
  return true;
}

}  // namespace

bool DrawPhotoFile(QPainter& APainter, const QRect& ARect, const QString& APath, const TPhotoAdjustment* AAdj,
                   TImageOrientationMode AMode, const TPhotoFraming& AFraming, TRenderBuffers& ABuffers,
                   QString& ANote, QString& AErr) {
  ANote.clear();
  AErr.clear();
  try {
    if (DrawStreamed(APainter, ARect, APath, AAdj, AMode, AFraming, ABuffers, ANote)) return true;
  } catch (const std::exception&) {
    // Loaded whole below, which reports what went wrong.
  }
  QImage photo;
  int orientation = 1;
  if (!LoadOriginalBitmap(APath, AAdj, AMode, photo, ANote, AErr, &orientation, &ABuffers)) return false;
  const TPhotoPlan plan = PlanPhoto(photo.size(), orientation, ARect.size(), AFraming);
  if (!DrawFromPhoto(APainter, ARect, photo, plan, AFraming.StraightenDeg, ABuffers)) {
    ANote.clear();
    AErr = TurnError(APath);
    return false;
  }
  return true;
}

void TPhotoMemory::Max(const TPhotoMemory& AOther) {
  Photo = std::max(Photo, AOther.Photo);
  FileBytes = std::max(FileBytes, AOther.FileBytes);
  Reduced = std::max(Reduced, AOther.Reduced);
  Shown = std::max(Shown, AOther.Shown);
  Scratch = std::max(Scratch, AOther.Scratch);
  Passing = std::max(Passing, AOther.Passing);
}

TPhotoMemory PhotoFileMemory(const QSize& ARect, const QString& APath, const TPhotoAdjustment* AAdj,
                             TImageOrientationMode AMode, const TPhotoFraming& AFraming) {
  TPhotoMemory m;
  const auto bytes = [](const QSize& s) { return std::int64_t(4) * std::max(0, s.width()) * std::max(0, s.height()); };
  QSize stored;
  int orientation = 1;
  const bool jpeg = IsJpegFileName(APath) && JpegHeader(APath, AMode, stored, orientation);
  int w = 0, h = 0;
  if (!jpeg) {
    if (!ReadImageDimensions(APath, w, h)) return m;
    stored = QSize(w, h);
  }
  const TPhotoPlan plan = PlanPhoto(stored, orientation, ARect, AFraming);
  QFile file;
  QString note;
  const bool streamed = jpeg && plan.Reducible && ColoursUsedAsDecoded(APath, AAdj, file, note);
  m.FileBytes = jpeg ? QFileInfo(APath).size() : 0;
  m.Photo = streamed ? 0 : bytes(stored);
  if (!streamed && HasActiveAdjustments(AAdj) && orientation != 1) m.Passing = bytes(stored);  // turned upright whole
  if (jpeg) m.Passing += std::max<std::int64_t>(0, JpegDecodeWorkingBytes(APath));
  if (plan.Reducible) {
    m.Reduced = bytes(plan.Drawn);
    m.Passing += std::int64_t(2) * 16 * plan.Part.width();  // the reduction's column sums
  } else {
    m.Shown = bytes(plan.Part.size());
  }
  if (std::fabs(AFraming.StraightenDeg) >= 0.05) m.Scratch = bytes(ARect);
  return m;
}
