// The embedded colour profile of a picture the export reads: a JPEG's APP2
// profile or a PNG's iCCP profile.
#include "render/UEmbeddedProfile.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <zlib.h>

#include "platform/RegularFile.h"
#include "render/UProxyDecode.h"

namespace {

// Largest embedded PNG profile accepted, compressed and inflated.
constexpr qint64 MaxPngProfileBytes = 16 << 20;

quint32 ReadBE32(const char* p) {
  return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) |
         quint32(quint8(p[3]));
}

QByteArray Inflate(const QByteArray& AData) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return {};
  QByteArray out;
  char buf[16384];
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.constData()));
  zs.avail_in = uInt(AData.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(buf, qsizetype(sizeof buf - zs.avail_out));
    if (out.size() > MaxPngProfileBytes) rc = Z_MEM_ERROR;
  }
  inflateEnd(&zs);
  return rc == Z_STREAM_END ? out : QByteArray();
}

// The ICC profile a PNG carries in its iCCP chunk, read from the chunks before
// the image data. The picture decoder hands a profile to the colour policy
// only when it can use it, so a profile it would drop counts as none here too.
TJpegICCStatus ExtractPngICC(const QString& APath, QByteArray& AProfile) {
  AProfile.clear();
  QFile f;
  if (OpenRegularFile(APath, f) != ofrOk) return jicNone;
  if (f.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8)) return jicNone;
  for (;;) {
    const QByteArray head = f.read(8);
    if (head.size() < 8) return jicNone;
    const quint32 len = ReadBE32(head.constData());
    const QByteArray type = head.mid(4, 4);
    if (type == "IDAT" || type == "IEND") return jicNone;
    if (type != "iCCP") {
      if (!f.seek(f.pos() + qint64(len) + 4)) return jicNone;
      continue;
    }
    if (len > MaxPngProfileBytes) return jicNone;
    const QByteArray data = f.read(len);
    const qsizetype nul = data.indexOf('\0');
    // Name (1..79 bytes), NUL, compression method 0, zlib stream.
    if (data.size() != qsizetype(len) || nul < 1 || nul + 2 > data.size() || data[nul + 1] != 0) return jicNone;
    const QByteArray profile = Inflate(data.mid(nul + 2));
    if (profile.isEmpty() || !QColorSpace::fromIccProfile(profile).isValid()) return jicNone;
    AProfile = profile;
    return jicOk;
  }
}

}  // namespace

// The embedded profile the export will act on: a JPEG's APP2 profile, a PNG's
// iCCP profile; other files have none.
TJpegICCStatus EmbeddedProfile(const QString& APath, QByteArray& AProfile) {
  if (IsJpegFileName(APath)) return ExtractJpegICC(APath, AProfile);
  if (QFileInfo(APath).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0)
    return ExtractPngICC(APath, AProfile);
  AProfile.clear();
  return jicNone;
}
