/*
 * Decides whether a file is a usable picture without a full decode. A JPEG is walked segment by
 * segment up to its first frame header, which gives the size and whether it is progressive. The
 * probe then checks that a start-of-scan header is followed by real scan data. A baseline file
 * ending in an end marker passes at that point; otherwise a decode at 1/8 scale decides. A PNG is
 * judged from its chunk walk, and any other format by the header size Qt's reader reports.
 * ImportablePictures runs the probe on each file in turn and turns each failure into a Portuguese
 * message.
 */
#include "model/UPictureProbe.h"

#include "model/UJpegSegments.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureFile.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Trailing bytes searched for the end marker (some writers pad after it).
constexpr qint64 kTailBytes = 64 * 1024;

// The product is taken in 64 bits, so two sizes up to INT32_MAX cannot overflow.
bool TooLarge(const TPictureProbe& p) { return std::int64_t(p.W) * p.H > MaxRGBImagePixels; }

// Keeps any size already found in p and sets only the result.
TPictureProbe With(TPictureProbeResult r, const TPictureProbe& p = {}) {
  TPictureProbe out = p;
  out.Result = r;
  return out;
}

// Reads b[i] and b[i + 1], so the caller must supply two bytes. A stuffed 0xFF 0x00 or a restart
// marker (0xD0-0xD7) does not count as a marker.
bool IsMarkerAt(const QByteArray& b, qsizetype i) {
  const auto m = quint8(b[i + 1]);
  return quint8(b[i]) == 0xFF && m != 0x00 && !(m >= 0xD0 && m <= 0xD7);
}

// The image data ends with an end marker, possibly followed by padding.
bool EndsWithEndMarker(QFile& f) {
  const qint64 size = f.size();
  // Only the last 64 KiB are read; a smaller file is read whole.
  const qint64 from = std::max<qint64>(0, size - kTailBytes);
  if (!f.seek(from)) return false;
  const QByteArray tail = f.read(size - from);
  qsizetype end = tail.size();
  while (end > 0 && tail[end - 1] == '\0') --end;
  // After trailing zero bytes are stripped, the last two bytes must be 0xFF 0xD9.
  return end >= 2 && quint8(tail[end - 2]) == 0xFF && quint8(tail[end - 1]) == 0xD9;
}

// The decoder's verdict at its smallest scale.
TPictureProbe DecodeVerdict(QFile& f, const TPictureProbe& p) {
  if (!f.seek(0)) return With(pprIncomplete, p);
  TJpegDecodeOptions options;
  // The 1/8 scale and fastest quality keep the decode cheap. Only success or the error string
  // matters, and the pixels are discarded.
  options.ScaleDenom = 8;
  options.Quality = jdqFastest;
  TRGBImage img;
  QString error;
  if (DecodeJpegRGB(f.readAll(), options, img, error)) return With(pprOk, p);
  if (error == ImageTooLargeError()) return With(pprTooLarge, p);
  return With(error == JpegIncompleteError() ? pprIncomplete : pprNotImage, p);
}

TPictureProbe ProbeJpeg(QFile& f) {
  TPictureProbe p;
  bool progressive = false, frame = false;
  WalkJpegSegments(f, [&](std::uint8_t marker, qint64 pos, qint64 len) {
    // Returning true continues the walk; any frame header after the first is ignored.
    if (!IsJpegSofMarker(marker) || frame) return true;
    // Five payload bytes are needed: the precision byte, then height and width, big-endian.
    if (len < 6 || !f.seek(pos)) return false;
    const QByteArray sof = f.read(5);
    if (sof.size() < 5) return false;
    frame = true;
    p.H = BigEndian16(sof.constData() + 1);
    p.W = BigEndian16(sof.constData() + 3);
    progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    return true;
  });
  // The walk stops just past the first start-of-scan marker, if there is one.
  const qint64 at = f.pos();
  if (!frame || p.W < 1 || p.H < 1) return With(pprNotImage, p);
  if (TooLarge(p)) return With(pprTooLarge, p);
  // After the walk the file must sit just past 0xFF 0xDA.
  if (at < 4 || !f.seek(at - 2) || f.read(2) != QByteArray("\xFF\xDA", 2)) return With(pprIncomplete, p);
  const QByteArray len = f.read(2);
  // The scan header's length counts its own two bytes, so at plus that length is the first byte of
  // scan data.
  if (len.size() < 2 || !f.seek(at + BigEndian16(len.constData()))) return With(pprIncomplete, p);
  const QByteArray data = f.read(2);
  // Scan data that opens with a marker means the scan is empty.
  if (data.size() < 2 || IsMarkerAt(data, 0)) return With(pprIncomplete, p);
  // A progressive file is always decoded, even when it has an end marker.
  if (!progressive && EndsWithEndMarker(f)) return With(pprOk, p);
  return DecodeVerdict(f, p);
}

TPictureProbe ProbePng(QFile& f) {
  const TPngChunkWalk walk = WalkPngChunks(f);
  TPictureProbe p;
  if (walk.W > 0 && walk.H > 0) {
    // Widths and heights beyond int range are clamped rather than wrapped, so they still fail as
    // too large.
    p.W = int(std::min<quint32>(walk.W, INT32_MAX));
    p.H = int(std::min<quint32>(walk.H, INT32_MAX));
  }
  // An unsound chunk walk is reported as incomplete before the size is checked.
  if (!walk.Sound) return With(pprIncomplete, p);
  if (p.W < 1 || p.H < 1) return With(pprNotImage, p);
  if (TooLarge(p)) return With(pprTooLarge, p);
  return With(walk.ImageData && walk.End ? pprOk : pprIncomplete, p);
}

TPictureProbe ProbeOther(const QString& path) {
  TPictureReader picture;
  // A file Qt cannot open is reported with a zero size.
  if (!picture.Open(path, {})) return With(pprNotImage);
  TPictureProbe p;
  const QSize size = picture.Reader().size();
  if (!picture.Reader().canRead() || !size.isValid() || size.width() < 1 || size.height() < 1)
    return With(pprNotImage, p);
  p.W = size.width();
  p.H = size.height();
  return With(TooLarge(p) ? pprTooLarge : pprOk, p);
}

}  // namespace

TPictureProbe ProbePictureFile(const QString& path) {
  QFile f;
  // Any open result other than these two counts as missing.
  switch (OpenRegularFile(path, f)) {
    case ofrOk: break;
    case ofrNotRegular: return With(pprNotRegular);
    default: return With(pprMissing);
  }
  if (f.size() == 0) return With(pprEmpty);
  const QByteArray magic = f.read(8);
  // Rewinds so each probe starts reading at byte 0.
  f.seek(0);
  if (magic.startsWith("\xFF\xD8")) return ProbeJpeg(f);
  if (magic == QByteArray("\x89PNG\r\n\x1a\n", 8)) return ProbePng(f);
  // Closed because ProbeOther reopens the file by its path.
  f.close();
  return ProbeOther(path);
}

QString PictureProbeReason(const TPictureProbe& probe) {
  switch (probe.Result) {
    case pprOk: return {};
    case pprMissing: return QStringLiteral("arquivo não encontrado");
    case pprEmpty: return QStringLiteral("arquivo vazio");
    case pprIncomplete: return QStringLiteral("arquivo incompleto");
    case pprTooLarge: return QStringLiteral("imagem grande demais (%1 x %2 px)").arg(probe.W).arg(probe.H);
    case pprNotRegular: return QStringLiteral("não é um arquivo de foto");
    default: return QStringLiteral("não é uma imagem");
  }
}

TPictureProbeResult PhotoPathKind(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return pprMissing;
  return info.isFile() ? pprOk : pprNotRegular;
}

QStringList ImportablePictures(const QStringList& files, QStringList& refused) {
  // Refused is cleared first, so it holds only this call's messages.
  refused.clear();
  QStringList passed;
  for (const QString& file : files) {
    const TPictureProbe probe = ProbePictureFile(file);
    if (probe.Result == pprOk)
      passed.append(file);
    else
      refused.append(QStringLiteral("%1 não pôde ser importado: %2").arg(QFileInfo(file).fileName(),
                                                                         PictureProbeReason(probe)));
  }
  return passed;
}
