#pragma once
// Test photos written by the tests: a plain JPEG of a given size, optionally
// carrying an EXIF orientation tag.

#include <QFile>
#include <QImage>
#include <QString>

// Puts an APP1 Exif segment holding orientation tag AOrientation right after
// the SOI of AJpeg.
inline void InsertExifOrientation(QByteArray& AJpeg, int AOrientation) {
  // "Exif\0\0", little-endian TIFF header, IFD0 with one SHORT entry 0x0112.
  const char exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0,
                       char(AOrientation), 0, 0, 0, 0, 0, 0, 0};
  QByteArray app1;
  app1.append(char(0xFF)).append(char(0xE1));
  const int len = int(sizeof exif) + 2;
  app1.append(char(len >> 8)).append(char(len & 0xFF));
  app1.append(exif, int(sizeof exif));
  AJpeg.insert(2, app1);
}

// Writes a w x h JPEG filled with (200, 60, 30); with orientation 1..8 an APP1
// Exif segment holding that tag follows the SOI.
inline bool WriteTestJpeg(const QString& file, int w, int h, int orientation, int quality = 90) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(200, 60, 30));
  QByteArray jpeg;
  {
    QFile out(file);
    if (!img.save(file, "JPG", quality)) return false;
    if (!out.open(QIODevice::ReadOnly)) return false;
    jpeg = out.readAll();
  }
  if (orientation < 1 || orientation > 8) return true;
  InsertExifOrientation(jpeg, orientation);
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  return out.write(jpeg) == jpeg.size();
}
