/*
 * Reads cover templates from file headers without touching pixels. TPsdStream wraps a QFile with
 * bounded big-endian reads; ReadPsd checks the PSD header, skips the color mode block and walks
 * the image resources for resolution, guides and ICC presence. FillTemplateFromPsd then turns
 * pixels into centimetres. ParsePsd catches both exception kinds as Portuguese error text and
 * assigns the template only after a complete read. The JPEG and PNG readers take size and
 * resolution from segment or chunk headers, and ExtractIrbGuides parses resource blocks already
 * held in memory.
 */
#include "model/UPsdTemplate.h"

#include "model/UAlbumCover.h"
#include "model/UJpegSegments.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <limits>

namespace {

// A failure of the stream itself (short read, bad seek), reported after
// "Falha ao ler o PSD: ".
class EPsdReadError : public std::exception {
 public:
  explicit EPsdReadError(QString message) : FMessage(std::move(message)) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};

// Big-endian reads that fail instead of running past the end of the file.
class TPsdStream {
 public:
  // The size is taken once here; Left, Read and Seek are all bounded by it rather than by the
  // file's current size.
  explicit TPsdStream(QFile& file) : FFile(file), FSize(file.size()) {}

  qint64 Pos() const { return FFile.pos(); }
  qint64 Size() const { return FSize; }
  qint64 Left() const { return FSize - Pos(); }

  // A count past what is left throws before anything is read, so a damaged length cannot read
  // beyond the file.
  void Read(char* buffer, qint64 count) {
    if (count < 0 || count > Left() || FFile.read(buffer, count) != count)
      throw EPsdReadError(QStringLiteral("Fim de arquivo inesperado (PSD truncado)."));
  }
  std::uint8_t U8() {
    char b;
    Read(&b, 1);
    return std::uint8_t(b);
  }
  std::uint16_t U16() {
    char b[2];
    Read(b, 2);
    return BigEndian16(b);
  }
  std::uint32_t U32() {
    char b[4];
    Read(b, 4);
    return BigEndian32(b);
  }
  // Seeking exactly to FSize is allowed and leaves Left at 0; Skip with an oversized count fails
  // here.
  void Seek(qint64 pos) {
    if (pos < 0 || pos > FSize || !FFile.seek(pos))
      throw EPsdReadError(QStringLiteral("Deslocamento inválido no PSD (arquivo corrompido)."));
  }
  void Skip(qint64 count) { Seek(Pos() + count); }

 private:
  QFile& FFile;
  qint64 FSize;
};

struct TPsdContent {
  TPsdTemplateDiag Diag;
  TRawGuideArr Guides;
};

void ReadPsdHeader(TPsdStream& s, TPsdTemplateDiag& diag) {
  char signature[4];
  s.Read(signature, 4);
  if (std::memcmp(signature, "8BPS", 4) != 0)
    throw EPsdError(QStringLiteral("Assinatura PSD inválida (esperado \"8BPS\")."));
  diag.Version = s.U16();
  if (diag.Version != 1)
    throw EPsdError(
        QStringLiteral("Versão PSD %1 não suportada nesta etapa (apenas versão 1; PSB não suportado).")
            .arg(diag.Version));
  char reserved[6];
  s.Read(reserved, 6);
  for (char c : reserved)
    if (c != 0) throw EPsdError(QStringLiteral("Campo reservado do header PSD não é zero (arquivo corrompido)."));
  diag.Channels = s.U16();
  // Channel count and, below, canvas sides, depth and color mode are checked, so a damaged header
  // fails early with its own message.
  if (diag.Channels < 1 || diag.Channels > 56)
    throw EPsdError(QStringLiteral("Número de canais inválido (%1).").arg(diag.Channels));
  diag.HeightPx = s.U32();
  diag.WidthPx = s.U32();
  if (diag.HeightPx == 0 || diag.WidthPx == 0) throw EPsdError(QStringLiteral("Dimensões do canvas nulas."));
  if (diag.HeightPx > PSD_MAX_DIM || diag.WidthPx > PSD_MAX_DIM)
    throw EPsdError(QStringLiteral("Dimensões do canvas absurdas."));
  diag.BitsPerChannel = s.U16();
  if (diag.BitsPerChannel != 1 && diag.BitsPerChannel != 8 && diag.BitsPerChannel != 16 && diag.BitsPerChannel != 32)
    throw EPsdError(QStringLiteral("Profundidade de bits não suportada (%1).").arg(diag.BitsPerChannel));
  diag.ColorMode = s.U16();
  if (diag.ColorMode > 15) throw EPsdError(QStringLiteral("Color mode inválido (%1).").arg(diag.ColorMode));
}

// 16.16 fixed point: 72 dpi is stored as 0x00480000, 4718592 / 65536 = 72. With unit 2 the value
// is per centimetre, so 118.11 becomes about 300 dpi.
double FixedToDpi(std::uint32_t fixed, std::uint16_t unit) {
  const double value = fixed / 65536.0;
  return unit == 2 ? value * CM_PER_INCH : value;  // unit 2: pixels per centimetre
}

void ReadResolutionInfo(TPsdStream& s, TPsdTemplateDiag& diag) {
  const std::uint32_t hRes = s.U32();
  const std::uint16_t hUnit = s.U16();
  // Only 14 of the resource's bytes are read; ReadImageResources seeks past the rest of the block.
  s.U16();  // width unit
  const std::uint32_t vRes = s.U32();
  const std::uint16_t vUnit = s.U16();
  diag.DpiX = FixedToDpi(hRes, hUnit);
  diag.DpiY = FixedToDpi(vRes, vUnit);
  // A zero resolution on either axis leaves this false, and ReadPsd then refuses the file.
  diag.HasResolutionInfo = diag.DpiX > 0 && diag.DpiY > 0;
}

void ReadGuides(TPsdStream& s, std::uint32_t dataSize, TPsdContent& out) {
  s.Skip(4 + 8);  // version, grid cycle
  const std::uint32_t count = s.U32();
  if (count > PSD_MAX_GUIDES) throw EPsdError(QStringLiteral("Quantidade de guides absurda (%1).").arg(count));
  // The caller only passes dataSize of at least 16, so this cannot wrap. Guides start at byte 16
  // and take 5 bytes each: with dataSize 26 at most 2 fit, and a count of 3 throws.
  if ((dataSize - 16) / 5 < count)
    throw EPsdError(QStringLiteral("Bloco de guides inconsistente (contagem maior que o payload)."));
  out.Diag.RawGuideCount = count;
  // A second guides resource replaces the first rather than adding to it.
  out.Guides.clear();
  out.Guides.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    TRawGuide g;
    g.Loc = s.U32();
    g.Dir = s.U8();
    out.Guides.push_back(g);
  }
}

// Walks the image-resource blocks up to `end`; a foreign signature ends the
// walk quietly.
void ReadImageResources(TPsdStream& s, qint64 end, TPsdContent& out) {
  // 12 bytes is the smallest block: signature, id, name length with its pad, and size.
  while (s.Pos() + 12 <= end) {
    char signature[4];
    s.Read(signature, 4);
    if (std::memcmp(signature, "8BIM", 4) != 0 && std::memcmp(signature, "MeSa", 4) != 0) break;
    const std::uint16_t id = s.U16();
    const std::uint8_t nameLength = s.U8();
    // The name length byte plus the name is padded to an even count: length 0 skips 1 more byte,
    // length 3 skips 3.
    const qint64 namePadded = nameLength % 2 == 0 ? nameLength + 1 : nameLength;
    if (s.Pos() + namePadded + 4 > end)
      throw EPsdError(QStringLiteral("Nome de resource ultrapassa o bloco Image Resources."));
    s.Skip(namePadded);
    const std::uint32_t size = s.U32();
    if (size > end - s.Pos())
      throw EPsdError(QStringLiteral("Resource truncado (tamanho declarado maior que o bloco)."));
    const qint64 data = s.Pos();
    // Resolution and guide blocks shorter than 16 bytes are skipped; the ICC profile is only noted
    // with its size, never read.
    if (id == ID_RESOLUTION && size >= 16) {
      ReadResolutionInfo(s, out.Diag);
    } else if (id == ID_GRIDGUIDES && size >= 16) {
      ReadGuides(s, size, out);
    } else if (id == ID_ICC) {
      out.Diag.HasIccProfile = true;
      out.Diag.IccProfileSize = size;
    }
    // Seeks from the data start whatever the readers consumed, with data padded to even length:
    // size 17 resumes at data + 18. The clamp keeps Seek within the file.
    s.Seek(std::min<qint64>(data + size + (size % 2), s.Size()));
  }
}

TPsdContent ReadPsd(QFile& file) {
  TPsdStream s(file);
  TPsdContent out;
  ReadPsdHeader(s, out.Diag);
  const std::uint32_t colorModeLength = s.U32();
  if (colorModeLength > s.Left()) throw EPsdError(QStringLiteral("Bloco Color Mode Data maior que o arquivo."));
  s.Skip(colorModeLength);
  const std::uint32_t resourcesLength = s.U32();
  if (resourcesLength > s.Left()) throw EPsdError(QStringLiteral("Bloco Image Resources maior que o arquivo."));
  // After the walk the stream is put at the block's end, whether the walk ran through or stopped
  // at a foreign signature.
  const qint64 end = s.Pos() + resourcesLength;
  ReadImageResources(s, end, out);
  s.Seek(end);
  // Without resolution nothing can be converted to centimetres, so the file is refused.
  if (!out.Diag.HasResolutionInfo)
    throw EPsdError(QStringLiteral(
        "PSD sem Resolution Info (Resource 1005) válido — não é possível converter a geometria do gabarito "
        "para centímetros. Informe a resolução manualmente."));
  return out;
}

void FillTemplateFromPsd(const QString& fileName, const TPsdContent& psd, TCoverTemplate& tpl) {
  const TPsdTemplateDiag& d = psd.Diag;
  tpl.Clear();
  tpl.SourceName = QFileInfo(fileName).fileName();
  tpl.ReferenceDpiX = d.DpiX;
  tpl.ReferenceDpiY = d.DpiY;
  // 3000 px at 300 dpi is 10 in, so 25.4 cm.
  tpl.BoardWidthCm = d.WidthPx / d.DpiX * CM_PER_INCH;
  tpl.BoardHeightCm = d.HeightPx / d.DpiY * CM_PER_INCH;
  for (const TRawGuide& raw : psd.Guides) {
    auto guide = std::make_unique<TCoverGuide>();
    const bool vertical = raw.Dir == 0;
    guide->Orientation = vertical ? cgoVertical : cgoHorizontal;
    // Vertical guides use the horizontal resolution: Loc 96000 is 3000 px, 25.4 cm at 300 dpi.
    guide->PositionCm = RawGuidePixels(raw) / (vertical ? d.DpiX : d.DpiY) * CM_PER_INCH;
    tpl.Guides().push_back(std::move(guide));
  }
}

// Reads the EXIF resolution of an APP1 payload into dpiX/dpiY (only the
// values the payload gives).
void ReadExifResolution(const QByteArray& p, double& dpiX, double& dpiY) {
  // The payload is "Exif" plus two bytes, then the TIFF header at offset 6, whose first byte 'M'
  // marks big-endian order. Offset 10 holds the first IFD's offset from the TIFF header; 14 bytes
  // cover that much.
  if (p.size() < 14 || !p.startsWith("Exif")) return;
  constexpr qint64 tiff = 6;
  const TExifBytes bytes(p, p[6] == 'M');
  std::uint32_t ifdOffset = 0, count = 0;
  if (!bytes.U32(10, ifdOffset) || ifdOffset == 0 || !bytes.U16(tiff + ifdOffset, count)) return;
  // Unit starts at 2 (inch), the TIFF default when the file gives no ResolutionUnit tag.
  std::uint32_t unit = 2, num[2] = {0, 0}, den[2] = {1, 1};
  for (std::uint32_t i = 0; i < count; ++i) {
    // IFD entries are 12 bytes after a 2-byte count; the first entry outside the payload ends the
    // loop.
    const qint64 entry = tiff + ifdOffset + 2 + qint64(i) * 12;
    if (!bytes.Inside(entry, 12)) break;
    std::uint32_t tag = 0, type = 0, value = 0;
    bytes.U16(entry, tag);
    bytes.U16(entry + 2, type);
    if ((tag == 0x011A || tag == 0x011B) && type == 5) {
      const int axis = tag == 0x011A ? 0 : 1;
      std::uint32_t n = 0, d = 0;
      // For a rational the value field holds its offset from the TIFF header, where numerator and
      // denominator follow as two 32-bit values.
      bytes.U32(entry + 8, value);
      if (bytes.U32(tiff + value, n) && bytes.U32(tiff + value + 4, d)) {
        num[axis] = n;
        den[axis] = d;
      }
    } else if (tag == 0x0128) {
      bytes.U16(entry + 8, unit);
    }
  }
  const double factor = unit == 3 ? CM_PER_INCH : 1.0;  // unit 3: per centimetre
  // A zero numerator or denominator leaves the caller's value as it was, such as one taken from
  // JFIF.
  if (num[0] != 0 && den[0] != 0) dpiX = double(num[0]) / den[0] * factor;
  if (num[1] != 0 && den[1] != 0) dpiY = double(num[1]) / den[1] * factor;
}

void ReadJfifResolution(const QByteArray& p, double& dpiX, double& dpiY) {
  // JFIF keeps units at byte 7 and the densities at 8 and 10; units 0 give only an aspect ratio
  // and change nothing.
  if (p.size() < 14 || !p.startsWith("JFIF")) return;
  const std::uint8_t units = std::uint8_t(p[7]);
  if (units != 1 && units != 2) return;
  const double factor = units == 2 ? CM_PER_INCH : 1.0;
  dpiX = BigEndian16(p.constData() + 8) * factor;
  dpiY = BigEndian16(p.constData() + 10) * factor;
}

}  // namespace

bool ParsePsd(const QString& fileName, TCoverTemplate& tpl, TPsdTemplateDiag& diag, QString& error) {
  error.clear();
  // Outputs are reset first; diag is filled only once ReadPsd has returned.
  diag = TPsdTemplateDiag{};
  if (!QFileInfo(fileName).isFile()) {
    error = QStringLiteral("Arquivo não encontrado: ") + fileName;
    return false;
  }
  try {
    QFile file;
    if (OpenRegularFile(fileName, file) != ofrOk) throw EPsdReadError(QStringLiteral("não foi possível abrir o arquivo."));
    // 34 bytes are the 26-byte header plus the two 4-byte block lengths that follow it.
    if (file.size() < 34) throw EPsdError(QStringLiteral("Arquivo pequeno demais para ser um PSD."));
    const TPsdContent psd = ReadPsd(file);
    diag = psd.Diag;
    TCoverTemplate result;
    FillTemplateFromPsd(fileName, psd, result);
    // The template is built apart and assigned only here, so any throw leaves `tpl` as it was.
    tpl.Assign(&result);
    return true;
  } catch (const EPsdError& e) {
    error = e.Message();
  } catch (const EPsdReadError& e) {
    error = QStringLiteral("Falha ao ler o PSD: ") + e.Message();
  } catch (const std::exception& e) {
    error = QStringLiteral("Falha ao ler o PSD: ") + QString::fromUtf8(e.what());
  }
  return false;
}

bool LoadCoverTemplateFromPsd(const QString& fileName, TCoverTemplate& tpl, QString& error) {
  TPsdTemplateDiag diag;
  return ParsePsd(fileName, tpl, diag, error);
}

void ReadJpegHeader(QIODevice& stream, int& widthPx, int& heightPx, double& dpiX, double& dpiY) {
  widthPx = heightPx = 0;
  dpiX = dpiY = 0;
  // Returning false from the callback ends the walk; a frame header ends it only once a resolution
  // is known, so a later APP segment can still supply one.
  WalkJpegSegments(stream, [&](std::uint8_t marker, qint64, qint64 len) {
    if (IsJpegSofMarker(marker)) {
      char sof[5];
      if (len >= 5 && stream.read(sof, 5) == 5) {
        // The frame header starts with the sample precision byte, then height and width.
        heightPx = BigEndian16(sof + 1);
        widthPx = BigEndian16(sof + 3);
      }
      if (widthPx >= 1 && heightPx >= 1 && dpiX > 0) return false;
    } else if (marker == 0xE0 || marker == 0xE1) {
      const QByteArray payload = stream.read(len);
      if (payload.size() != len) return false;
      if (marker == 0xE0)
        ReadJfifResolution(payload, dpiX, dpiY);
      else
        ReadExifResolution(payload, dpiX, dpiY);
    }
    return true;
  });
}

void ReadPngHeader(QIODevice& stream, int& widthPx, int& heightPx, double& dpiX, double& dpiY) {
  widthPx = heightPx = 0;
  dpiX = dpiY = 0;
  char signature[8];
  // Only the first 4 signature bytes are compared.
  if (!stream.seek(0) || stream.read(signature, 8) != 8 || std::memcmp(signature, "\x89PNG", 4) != 0) return;
  const qint64 size = stream.size();
  // Sizes above the int range become 0, the same as no usable size.
  auto toInt = [](std::uint32_t v) { return v > std::uint32_t(std::numeric_limits<int>::max()) ? 0 : int(v); };
  while (size - stream.pos() >= 8) {
    char head[8];
    if (stream.read(head, 8) != 8) return;
    const qint64 length = BigEndian32(head);
    const QByteArray type(head + 4, 4);
    const qint64 data = stream.pos();
    // A chunk longer than the file ends the read, as does the first image data chunk, since the
    // header chunks precede it.
    if (length > size - data) return;
    if (type == "IDAT") return;
    if (type == "IHDR" && length >= 8) {
      char b[8];
      if (stream.read(b, 8) != 8) return;
      widthPx = toInt(BigEndian32(b));
      heightPx = toInt(BigEndian32(b + 4));
    } else if (type == "pHYs" && length >= 9) {
      char b[9];
      if (stream.read(b, 9) != 9) return;
      // Unit 1 is pixels per metre: 11811 × 0.0254 gives about 300 dpi.
      if (b[8] == 1) {  // pixels per metre
        dpiX = BigEndian32(b) * 0.0254;
        dpiY = BigEndian32(b + 4) * 0.0254;
      }
    }
    if (!stream.seek(data + length + 4)) return;  // past the data and the CRC
  }
}

void ReadJpegPhotoshopGuides(QIODevice& stream, TRawGuideArr& guides) {
  guides.clear();
  // APP13 segments starting with this 14-byte signature (its NUL included) hold Photoshop resource
  // blocks; guides of every such segment are appended.
  static const QByteArray kPhotoshop("Photoshop 3.0\0", 14);
  WalkJpegSegments(stream, [&](std::uint8_t marker, qint64, qint64 len) {
    if (marker != 0xED || len < 14) return true;
    const QByteArray payload = stream.read(len);
    if (payload.size() != len) return false;
    if (payload.startsWith(kPhotoshop)) ExtractIrbGuides(payload, 14, payload.size(), guides);
    return true;
  });
}

// Unlike ReadImageResources, only "8BIM" blocks are accepted, and nothing throws: a block that
// does not fit ends the parse quietly.
void ExtractIrbGuides(const QByteArray& buffer, qsizetype start, qsizetype end, TRawGuideArr& guides) {
  end = std::min(end, buffer.size());
  const char* b = buffer.constData();
  qint64 p = start;
  while (p >= 0 && p + 12 <= end) {
    if (std::memcmp(b + p, "8BIM", 4) != 0) return;
    const std::uint16_t id = BigEndian16(b + p + 4);
    const std::uint8_t nameLength = std::uint8_t(b[p + 6]);
    // The offset counts the name length byte: length 0 puts the size at p + 8, giving a 12-byte
    // header.
    const qint64 sizePos = p + 6 + (nameLength % 2 == 0 ? nameLength + 2 : nameLength + 1);
    if (sizePos + 4 > end) return;
    const qint64 size = BigEndian32(b + sizePos);
    const qint64 data = sizePos + 4;
    const qint64 dataEnd = std::min<qint64>(data + size, end);
    if (id == ID_GRIDGUIDES && data + 16 <= dataEnd) {
      const std::uint32_t count = BigEndian32(b + data + 12);
      qint64 g = data + 16;
      // The count sits at data + 12 and guides start at data + 16; the loop is also bounded by the
      // block's end, so a large count reads only the guides present.
      for (std::uint32_t i = 0; i < count && g + 5 <= dataEnd; ++i, g += 5)
        guides.push_back({BigEndian32(b + g), std::uint8_t(b[g + 4])});
    }
    // A size running past `end` leaves p past it and ends the loop.
    p = data + size + (size % 2);
  }
}
