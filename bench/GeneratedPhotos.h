#pragma once
// Large photos made by the benchmarks themselves: a pattern of its own per
// index, saved as a JPEG of quality 92.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTransform>

#include "../tests/layout/FaceTestPhotos.h"

// Writes "foto <AIndex>.jpg" of AW x AH pixels into AFolder; its path.
inline QString WriteGeneratedPhoto(const QString& AFolder, int AIndex, int AW, int AH) {
  QImage img(AW, AH, QImage::Format_RGB32);
  for (int y = 0; y < AH; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < AW; ++x)
      line[x] = qRgb((x * (3 + AIndex) + y) & 255, (y * 3 + 40 * AIndex) & 255, ((x ^ y) * 5) & 255);
  }
  const QString path = QDir(AFolder).filePath(QStringLiteral("foto %1.jpg").arg(AIndex));
  img.save(path, "JPEG", 92);
  return path;
}

// Writes APhoto as a camera stores a portrait: its pixels turned a quarter
// counter-clockwise and EXIF orientation 6, so that it shows as before; saved
// as AName in AFolder at quality 92. Its path.
inline QString WriteTurnedCopy(const QString& AFolder, const QString& APhoto, const QString& AName) {
  QImage upright;
  upright.load(APhoto);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  upright.transformed(QTransform().rotate(-90)).save(&buffer, "JPEG", 92);
  InsertExifOrientation(jpeg, 6);
  QFile file(QDir(AFolder).filePath(AName));
  if (file.open(QIODevice::WriteOnly)) file.write(jpeg);
  return file.fileName();
}
