// ICC handling over arbitrary bytes: the profile read out of a JPEG's APP2
// markers, and the bytes themselves taken as a profile by the colour engine.
#include <QBuffer>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "render/UColorManagement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer jpeg(&bytes);
  jpeg.open(QIODevice::ReadOnly);
  QByteArray profile;
  ExtractJpegICC(jpeg, profile);

  for (const QByteArray& icc : {profile, bytes}) {
    ICCDescription(icc);
    ICCLooksLikeSRGB(icc);
    const QByteArray space = ICCColorSpace(icc);
    QImage img(7, 5, QImage::Format_RGB32);
    img.fill(qRgb(200, 120, 40));
    QString err;
    ConvertBitmapToSRGB(img, icc, err, space == "CMYK");
  }
  return 0;
}
