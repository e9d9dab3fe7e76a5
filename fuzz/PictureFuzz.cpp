// The picture decoders over arbitrary bytes: the JPEG decoder in memory, then
// the file roads of proxies, full-size pictures and header probing, the bytes
// saved under a JPEG or a PNG name by their first byte.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstddef>
#include <cstdint>

#include "model/UImageHeader.h"
#include "platform/JpegDecoder.h"
#include "render/UProxyDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QImage img;
  QString err;
  DecodeJpegImage(bytes, TJpegDecodeOptions(), img, err);

  static const QString jpeg = QDir::temp().filePath(QStringLiteral("kelvora-fuzz-%1.jpg").arg(QCoreApplication::applicationPid()));
  static const QString png = QDir::temp().filePath(QStringLiteral("kelvora-fuzz-%1.png").arg(QCoreApplication::applicationPid()));
  const QString& path = size > 0 && data[0] == 0xFF ? jpeg : png;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) return 0;
  f.close();
  QImage proxy, whole;
  QByteArray profile;
  DecodeProxySRGB(path, proxy, err);
  DecodeCoverAssetProxy(path, whole, err);
  DecodePictureOnWhite(path, whole, profile, err);
  int w = 0, h = 0;
  ReadImageDimensions(path, w, h);
  return 0;
}
