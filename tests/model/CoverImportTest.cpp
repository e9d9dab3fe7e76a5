// Cover template import: PSD, JPEG and PNG headers and the board-size prompt.
#include <gtest/gtest.h>

#include "FixtureFiles.h"
#include "JpegBytes.h"
#include "model/UAlbumCover.h"
#include "model/UCoverGabarito.h"
#include "ui/UCoverGabaritoDialog.h"
#include "model/UPsdTemplate.h"
#include "platform/LocaleFormat.h"
#include "support/ModalAnswer.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace jpegbytes;

namespace {

// ---- PSD bytes ----

struct TPsdResource {
  // Numeric resource id that Build writes after the signature, big-endian in two bytes.
  std::uint16_t Id;
  // Resource payload. Build records its true size and adds one zero pad byte when the size is odd,
  // so odd-sized data checks that the reader skips the pad.
  QByteArray Data;
  // Pascal-style name. Build writes a length byte and then the characters, padded so length byte
  // plus name is even. An empty name takes two bytes; "thumb" takes six.
  QByteArray Name = {};
  // Signature the parser checks per block. "8BIM" is the usual one. A test shows "MeSa" is still
  // accepted, while "ABCD" stops the scan.
  QByteArray Signature = "8BIM";
};

// Builds a 16-byte resolution resource. Each axis is a 16.16 fixed-point value, so 300 dpi is
// written as 300 * 65536 = 19660800, followed by its unit and a display unit. Unit 1 is per inch;
// unit 2 is per centimetre and turns 100 into 254 dpi.
QByteArray ResolutionData(double dpiX, double dpiY, std::uint16_t unit = 1) {
  return U32(std::uint32_t(dpiX * 65536)) + U16(unit) + U16(1) + U32(std::uint32_t(dpiY * 65536)) + U16(unit) +
         U16(1);
}

// Builds a guide block: four 32-bit words with the count last, then five bytes per guide
// (location, then a direction byte). The count is a separate argument so tests can declare more
// guides than the payload holds.
QByteArray GuidesData(const QList<TRawGuide>& guides, std::uint32_t count) {
  // 16-byte header; a parser needs 16 + 5 * count bytes in total. With two guides and count 3 that
  // is 31, one more than the 30 the inconsistent-count case supplies.
  QByteArray d = U32(1) + U32(0) + U32(0) + U32(count);
  // Locations are in 1/32 pixel, as the tests expect: 9600 / 32 = 300 px, which is 2.54 cm at 300
  // dpi. Direction 0 becomes a vertical guide and 1 a horizontal one.
  for (const TRawGuide& g : guides) d += U32(g.Loc) + char(g.Dir);
  return d;
}
// Normal case: the declared count matches the guides given.
QByteArray GuidesData(const QList<TRawGuide>& guides) { return GuidesData(guides, std::uint32_t(guides.size())); }

// A minimal PSD version 1 whose fields tests override one at a time. The defaults are RGB, 3
// channels, 8 bits, 7087 x 3780 px at 300 dpi. That gives 7087 / 300 * 2.54 ≈ 60.0033 cm by 3780 /
// 300 * 2.54 = 32.004 cm.
struct TPsdLayout {
  QByteArray Signature = "8BPS";
  std::uint16_t Version = 1;
  QByteArray Reserved = QByteArray(6, 0);
  std::uint16_t Channels = 3;
  std::uint32_t Height = 3780, Width = 7087;
  std::uint16_t Depth = 8, Mode = 3;
  QByteArray ColorModeData;
  // Only a resolution resource by default, so the default file parses and has no guides.
  QList<TPsdResource> Resources = {{ID_RESOLUTION, ResolutionData(300, 300)}};

  // Lays out the fixed 26-byte header, then the colour-mode length and data, then the resources
  // length and block, then trailing bytes. With empty colour data, the resources length sits at
  // offsets 30..33.
  QByteArray Build() const {
    QByteArray resources;
    for (const TPsdResource& r : Resources) {
      QByteArray name = char(r.Name.size()) + r.Name;
      // Pads length byte plus name to an even count: an empty name becomes two zero bytes.
      if (name.size() % 2) name += '\0';
      // The size field holds the unpadded data length; the pad byte follows outside that count.
      resources += r.Signature + U16(r.Id) + name + U32(std::uint32_t(r.Data.size())) + r.Data;
      if (r.Data.size() % 2) resources += '\0';
    }
    // Both length fields are computed from the actual bytes, so only hand-built byte arrays can
    // make them lie.
    return Signature + U16(Version) + Reserved + U16(Channels) + U32(Height) + U32(Width) + U16(Depth) + U16(Mode) +
           U32(std::uint32_t(ColorModeData.size())) + ColorModeData + U32(std::uint32_t(resources.size())) +
           resources + QByteArray(8, '\x11');  // layer data, never read
  }
};

// A template with content of its own, to see that failures leave it alone.
void FillPrevious(TCoverTemplate& tpl) {
  // Every field set here is one ExpectPrevious checks, so a failed import that touched any of them
  // is caught.
  tpl.SourceName = QStringLiteral("anterior.psd");
  tpl.BoardWidthCm = 11;
  tpl.BoardHeightCm = 22;
  tpl.ReferenceDpiX = tpl.ReferenceDpiY = 33;
  tpl.GuideImagePath = QStringLiteral("/x/anterior.png");
  // A labelled guide: if an import replaced the guide list, the count or the label would differ.
  auto guide = std::make_unique<TCoverGuide>();
  guide->PositionCm = 4.5;
  guide->LabelText = QStringLiteral("dobra");
  tpl.Guides().push_back(std::move(guide));
}

// Counterpart of FillPrevious. It asserts the template still holds exactly what FillPrevious put
// there.
void ExpectPrevious(const TCoverTemplate& tpl) {
  EXPECT_EQ(tpl.SourceName, QStringLiteral("anterior.psd"));
  EXPECT_EQ(tpl.BoardWidthCm, 11);
  EXPECT_EQ(tpl.BoardHeightCm, 22);
  EXPECT_EQ(tpl.ReferenceDpiX, 33);
  EXPECT_EQ(tpl.GuideImagePath, QStringLiteral("/x/anterior.png"));
  // Exactly one guide: a failed import that appended guides would also fail this.
  ASSERT_EQ(tpl.Guides().size(), 1u);
  EXPECT_EQ(tpl.Guides()[0]->LabelText, QStringLiteral("dobra"));
}

// ---- PNG bytes ----

QByteArray PngChunk(const char* type, const QByteArray& data) {
  // PNG chunk layout: a 32-bit length of the data only, four type bytes, the data, then a zero
  // CRC.
  return U32(std::uint32_t(data.size())) + QByteArray(type, 4) + data + U32(0);  // CRC is not checked
}

// Builds signature, IHDR and IDAT, with optional chunks on either side of IDAT and IEND last.
// Putting pHYs after IDAT tests that the reader stops looking once image data starts.
QByteArray Png(int width, int height, const QList<QByteArray>& chunksBeforeData, const QList<QByteArray>& after = {}) {
  QByteArray out("\x89PNG\r\n\x1A\n", 8);
  out += PngChunk("IHDR", U32(width) + U32(height) + QByteArray("\x08\x02\x00\x00\x00", 5));
  for (const QByteArray& c : chunksBeforeData) out += c;
  out += PngChunk("IDAT", QByteArray(20, '\x55'));
  for (const QByteArray& c : after) out += c;
  return out + PngChunk("IEND", {});
}

// Physical-size chunk: pixels per unit on x and y, then a unit byte where 1 means metre. 11811
// px/m * 0.0254 ≈ 299.9994 dpi.
QByteArray Phys(std::uint32_t x, std::uint32_t y, char unit) { return PngChunk("pHYs", U32(x) + U32(y) + unit); }

// ---- JPEG bytes ----

QByteArray Jfif(std::uint8_t units, int x, int y) {
  // JFIF APP0 with a units byte and x/y densities. Units 0 yields no dpi, 1 is dots per inch, 2 is
  // dots per cm (118 * 2.54 = 299.72 dpi).
  return Segment(0xE0, QByteArray("JFIF\0\x01\x01", 7) + char(units) + U16(x) + U16(y) + QByteArray(2, 0));
}

// Builds an EXIF APP1 whose TIFF data can be either byte order, so both are exercised. Unit 2
// means inches and 3 centimetres: 600/2 is 300 dpi, 118/1 per cm is 299.72 dpi.
QByteArray ExifResolution(std::uint32_t num, std::uint32_t den, std::uint16_t unit, bool bigEndian) {
  // IFD0 with XResolution, YResolution (RATIONAL at offsets 50 and 58) and ResolutionUnit.
  QByteArray tiff = QByteArray(bigEndian ? "MM" : "II") + U16(42, bigEndian) + U32(8, bigEndian) + U16(3, bigEndian);
  // Each IFD entry is 12 bytes: tag, type 5 (rational), count 1, and the offset of the value.
  tiff += U16(0x011A, bigEndian) + U16(5, bigEndian) + U32(1, bigEndian) + U32(50, bigEndian);
  tiff += U16(0x011B, bigEndian) + U16(5, bigEndian) + U32(1, bigEndian) + U32(58, bigEndian);
  // Resolution unit is type 3, a short stored inline and followed by two zero bytes to fill the
  // four-byte value field.
  tiff += U16(0x0128, bigEndian) + U16(3, bigEndian) + U32(1, bigEndian) + U16(unit, bigEndian) + U16(0);
  // Next-IFD offset of zero ends the chain. The 8-byte header, 2-byte count, 3 * 12 entry bytes
  // and this word put the first rational at offset 50.
  tiff += U32(0, bigEndian);
  // The same rational for x and y. A zero denominator lets a test see that such a value is
  // ignored.
  tiff += U32(num, bigEndian) + U32(den, bigEndian) + U32(num, bigEndian) + U32(den, bigEndian);
  return App1(QByteArray("Exif\0\0", 6) + tiff);
}

// APP13 "Photoshop 3.0" with image-resource blocks.
QByteArray PhotoshopApp13(const QByteArray& resources) {
  // APP13 segment: the identifier string including its terminating zero, then 8BIM blocks.
  return Segment(0xED, QByteArray("Photoshop 3.0\0", 14) + resources);
}
// Wraps GuidesData as an 8BIM guide block with an empty name (two zero bytes).
QByteArray GuideResource(const QList<TRawGuide>& guides) {
  const QByteArray data = GuidesData(guides);
  // Data is padded to even length. One guide gives 21 bytes plus a pad; two guides give 26 and no
  // pad.
  return QByteArray("8BIM") + U16(ID_GRIDGUIDES) + QByteArray(2, 0) + U32(std::uint32_t(data.size())) + data +
         (data.size() % 2 ? QByteArray(1, 0) : QByteArray());
}

}  // namespace

// ---- PSD ---------------------------------------------------------------------

TEST(PsdTemplate, ReadsBoardResolutionAndGuides) {
  // Each case writes its file into this environment; env.Path gives names inside it.
  TestEnv env;
  TPsdLayout psd;
  // A 768-byte colour-mode block the parser must skip before reaching the resources.
  psd.ColorModeData = QByteArray(768, '\x01');
  // The block order mixes padding cases, a non-"8BIM" signature that is still read, and guides
  // after everything else.
  psd.Resources = {
      {1036, QByteArray(5, 'x'), "thumb"},  // odd sizes: name and data padding
      {ID_RESOLUTION, ResolutionData(300, 150)},
      {ID_ICC, QByteArray(40, 'c'), {}, "MeSa"},
      {ID_GRIDGUIDES, GuidesData({{9600, 0}, {9600, 1}, {48, 0}})},
  };
  // The name has a space and a non-ASCII character; SourceName must come back as the bare file
  // name.
  const QString path = WriteFile(env, "capa ção.psd", psd.Build());
  TCoverTemplate tpl;
  FillPrevious(tpl);
  TPsdTemplateDiag diag;
  // Pre-set text shows that a successful parse empties the error.
  QString error = QStringLiteral("old");
  ASSERT_TRUE(ParsePsd(path, tpl, diag, error)) << error.toStdString();
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(tpl.SourceName, QStringLiteral("capa ção.psd"));
  EXPECT_TRUE(tpl.GuideImagePath.isEmpty());
  EXPECT_DOUBLE_EQ(tpl.ReferenceDpiX, 300);
  EXPECT_DOUBLE_EQ(tpl.ReferenceDpiY, 150);
  EXPECT_NEAR(tpl.BoardWidthCm, 60.0033, 1e-4);
  // Height uses the vertical 150 dpi: 3780 / 150 * 2.54 = 64.008 cm, while width keeps 300 dpi.
  EXPECT_NEAR(tpl.BoardHeightCm, 64.008, 1e-4);
  // The guide from FillPrevious is replaced, not kept next to the new ones.
  ASSERT_EQ(tpl.Guides().size(), 3u);  // the previous guide is gone
  EXPECT_EQ(tpl.Guides()[0]->Orientation, cgoVertical);
  EXPECT_NEAR(tpl.Guides()[0]->PositionCm, 2.54, 1e-12);
  EXPECT_EQ(tpl.Guides()[1]->Orientation, cgoHorizontal);
  EXPECT_NEAR(tpl.Guides()[1]->PositionCm, 5.08, 1e-12);  // uses the vertical resolution
  // Location 48 is 1.5 px, converted with the horizontal 300 dpi.
  EXPECT_NEAR(tpl.Guides()[2]->PositionCm, 1.5 / 300 * 2.54, 1e-12);
  EXPECT_EQ(tpl.Guides()[2]->Kind, cgkUnknown);
  // A parsed guide has no kind or label of its own.
  EXPECT_TRUE(tpl.Guides()[2]->LabelText.isEmpty());

  EXPECT_EQ(diag.Version, 1);
  EXPECT_EQ(diag.Channels, 3);
  EXPECT_EQ(diag.WidthPx, 7087u);
  EXPECT_EQ(diag.HeightPx, 3780u);
  EXPECT_TRUE(diag.HasResolutionInfo);
  // The ICC block carried "MeSa", so a diagnostic flag set here shows that signature did not stop
  // the scan.
  EXPECT_TRUE(diag.HasIccProfile);
  EXPECT_EQ(diag.IccProfileSize, 40u);
  EXPECT_EQ(diag.RawGuideCount, 3u);
}

TEST(PsdTemplate, BoardSizeAndResolutionUnits) {
  TestEnv env;
  TPsdLayout psd;  // 7087 x 3780 at 300 dpi
  TCoverTemplate tpl;
  QString error;
  ASSERT_TRUE(LoadCoverTemplateFromPsd(WriteFile(env, "a.psd", psd.Build()), tpl, error));
  EXPECT_NEAR(tpl.BoardWidthCm, 60.0033, 1e-4);
  EXPECT_NEAR(tpl.BoardHeightCm, 32.004, 1e-9);

  // Unit 2 means pixels per cm: 100 px/cm is 254 dpi, and 7087 px / 100 = 70.87 cm.
  psd.Resources = {{ID_RESOLUTION, ResolutionData(100, 100, 2)}};  // pixels per centimetre
  ASSERT_TRUE(LoadCoverTemplateFromPsd(WriteFile(env, "b.psd", psd.Build()), tpl, error));
  EXPECT_NEAR(tpl.ReferenceDpiX, 254, 1e-9);
  EXPECT_NEAR(tpl.BoardWidthCm, 70.87, 1e-9);

  // A real file written by ImageMagick: 64 x 32 at 150 dpi.
  TPsdTemplateDiag diag;
  // ParsePsd rather than the loader, so the diagnostic colour mode can be checked too.
  ASSERT_TRUE(ParsePsd(Fixture("template_150dpi.psd"), tpl, diag, error)) << error.toStdString();
  EXPECT_NEAR(tpl.ReferenceDpiX, 150, 1e-4);  // stored as 150 + 1/65536
  // Fixture of 64 x 32 px: 64 / 150 * 2.54 ≈ 1.0837 cm; the tolerance absorbs the extra 1/65536
  // dpi.
  EXPECT_NEAR(tpl.BoardWidthCm, 64 / 150.0 * 2.54, 1e-6);
  EXPECT_NEAR(tpl.BoardHeightCm, 32 / 150.0 * 2.54, 1e-6);
  EXPECT_EQ(diag.ColorMode, 3);
}

// After the first block with an unknown signature, later blocks are not read, yet the file still
// loads if resolution came first.
TEST(PsdTemplate, ForeignResourceSignatureEndsTheScanQuietly) {
  TestEnv env;
  TPsdLayout psd;
  psd.Resources = {{ID_RESOLUTION, ResolutionData(300, 300)},
                    {ID_GRIDGUIDES, GuidesData({{9600, 0}}), {}, "ABCD"},
                    {ID_GRIDGUIDES, GuidesData({{9600, 1}})}};
  TCoverTemplate tpl;
  QString error;
  ASSERT_TRUE(LoadCoverTemplateFromPsd(WriteFile(env, "a.psd", psd.Build()), tpl, error));
  EXPECT_DOUBLE_EQ(tpl.ReferenceDpiX, 300);
  // Both guide blocks sit at or after the "ABCD" block, so none are read.
  EXPECT_TRUE(tpl.Guides().empty());

  // Resolution after the foreign block is not seen.
  psd.Resources = {{1036, "x", {}, "ABCD"}, {ID_RESOLUTION, ResolutionData(300, 300)}};
  // Now the foreign block comes first, so resolution is never reached and the load fails.
  EXPECT_FALSE(LoadCoverTemplateFromPsd(WriteFile(env, "b.psd", psd.Build()), tpl, error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("PSD sem Resolution Info (Resource 1005)")));
}

TEST(PsdTemplate, BadFilesFailWithTheirMessageAndKeepTheTemplate) {
  TestEnv env;
  const QString noResolution = QStringLiteral(
      "PSD sem Resolution Info (Resource 1005) válido — não é possível converter a geometria do gabarito para "
      "centímetros. Informe a resolução manualmente.");
  // Builds a default layout changed by one lambda, so each case differs from a good file in one
  // field.
  auto with = [](auto change) {
    TPsdLayout psd;
    change(psd);
    return psd.Build();
  };
  const QByteArray good = TPsdLayout().Build();
  // Header (26 bytes) + colour-mode length of 4 and 4 bytes: the resources length is missing.
  const QByteArray cutBeforeResources = good.left(26) + U32(4) + QByteArray(4, 0);
  // 34 bytes of header and lengths, then an 8BIM block whose name claims 200 bytes with only 13
  // following.
  QByteArray nameOverrun = good.left(34) + QByteArray("8BIM") + U16(1036) + char(200) + QByteArray(13, 0);
  // Sets the resources length at offsets 30..33 to 20, exactly the 4 + 2 + 1 + 13 bytes appended.
  // The name overruns the block but not the file.
  nameOverrun.replace(30, 4, U32(20));
  struct Case {
    const char* what;
    QByteArray bytes;
    QString message;
  } cases[] = {
      {"33 bytes", good.left(33), QStringLiteral("Arquivo pequeno demais para ser um PSD.")},
      {"signature", with([](TPsdLayout& s) { s.Signature = "8BPX"; }),
       QStringLiteral("Assinatura PSD inválida (esperado \"8BPS\").")},
      {"PSB", with([](TPsdLayout& s) { s.Version = 2; }),
       QStringLiteral("Versão PSD 2 não suportada nesta etapa (apenas versão 1; PSB não suportado).")},
      {"reserved", with([](TPsdLayout& s) { s.Reserved[5] = 1; }),
       QStringLiteral("Campo reservado do header PSD não é zero (arquivo corrompido).")},
      {"channels 0", with([](TPsdLayout& s) { s.Channels = 0; }), QStringLiteral("Número de canais inválido (0).")},
      {"channels 57", with([](TPsdLayout& s) { s.Channels = 57; }), QStringLiteral("Número de canais inválido (57).")},
      {"height 0", with([](TPsdLayout& s) { s.Height = 0; }), QStringLiteral("Dimensões do canvas nulas.")},
      {"width 300001", with([](TPsdLayout& s) { s.Width = 300001; }), QStringLiteral("Dimensões do canvas absurdas.")},
      {"depth", with([](TPsdLayout& s) { s.Depth = 12; }), QStringLiteral("Profundidade de bits não suportada (12).")},
      {"mode", with([](TPsdLayout& s) { s.Mode = 16; }), QStringLiteral("Color mode inválido (16).")},
      {"colour-mode data", good.left(26) + U32(1000) + QByteArray(20, 0),
       QStringLiteral("Bloco Color Mode Data maior que o arquivo.")},
      {"image resources", good.left(30) + U32(1000) + QByteArray(20, 0),
       QStringLiteral("Bloco Image Resources maior que o arquivo.")},
      {"truncated", cutBeforeResources, QStringLiteral("Falha ao ler o PSD: Fim de arquivo inesperado (PSD truncado).")},
      {"name", nameOverrun, QStringLiteral("Nome de resource ultrapassa o bloco Image Resources.")},
      {"resource size", good.left(30) + U32(16) + QByteArray("8BIM") + U16(1005) + QByteArray(2, 0) + U32(100) +
                            QByteArray(6, 0),
       QStringLiteral("Resource truncado (tamanho declarado maior que o bloco).")},
      {"no 1005", with([](TPsdLayout& s) { s.Resources = {{1036, "x"}}; }), noResolution},
      {"resolution 0", with([](TPsdLayout& s) { s.Resources = {{ID_RESOLUTION, ResolutionData(0, 300)}}; }),
       noResolution},
      {"1005 too short", with([](TPsdLayout& s) { s.Resources = {{ID_RESOLUTION, ResolutionData(300, 300).left(12)}}; }),
       noResolution},
      {"65536 guides",
       with([](TPsdLayout& s) { s.Resources.append({ID_GRIDGUIDES, GuidesData({{1, 0}}, 65536)}); }),
       QStringLiteral("Quantidade de guides absurda (65536).")},
      {"3 guides in 30 bytes",
       with([](TPsdLayout& s) { s.Resources.append({ID_GRIDGUIDES, GuidesData({{1, 0}, {2, 0}}, 3) + QByteArray(4, 0)}); }),
       QStringLiteral("Bloco de guides inconsistente (contagem maior que o payload).")},
  };
  // Every case starts from a filled template and expects the exact message and an untouched
  // template.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCoverTemplate tpl;
    FillPrevious(tpl);
    TPsdTemplateDiag diag;
    QString error;
    EXPECT_FALSE(ParsePsd(WriteFile(env, "bad.psd", c.bytes), tpl, diag, error));
    EXPECT_EQ(error, c.message);
    ExpectPrevious(tpl);
  }

  TCoverTemplate tpl;
  FillPrevious(tpl);
  QString error;
  // A name that is not there, with a non-ASCII character; the message must contain the full path.
  const QString missing = env.Path("não existe.psd");
  EXPECT_FALSE(LoadCoverTemplateFromPsd(missing, tpl, error));
  EXPECT_EQ(error, QStringLiteral("Arquivo não encontrado: ") + missing);
  ExpectPrevious(tpl);
}

// ---- JPEG and PNG headers ------------------------------------------------------

TEST(CoverImageHeader, JpegResolutionFromJfifAndExif) {
  // Each case gives the segments in file order and the dpi expected for both axes.
  struct Case {
    const char* what;
    QList<QByteArray> segments;
    double dpiX, dpiY;
  } cases[] = {
      {"JFIF units 0", {Jfif(0, 300, 300), Sof(2000, 1000)}, 0, 0},
      {"JFIF dots per inch", {Jfif(1, 300, 200), Sof(2000, 1000)}, 300, 200},
      {"JFIF dots per cm", {Jfif(2, 118, 118), Sof(2000, 1000)}, 299.72, 299.72},
      {"EXIF inches MM", {ExifResolution(600, 2, 2, true), Sof(2000, 1000)}, 300, 300},
      {"EXIF centimetres II", {ExifResolution(118, 1, 3, false), Sof(2000, 1000)}, 299.72, 299.72},
      {"EXIF after JFIF wins", {Jfif(1, 72, 72), ExifResolution(300, 1, 2, true), Sof(2000, 1000)}, 300, 300},
      {"EXIF without a denominator keeps JFIF", {Jfif(1, 72, 72), ExifResolution(300, 0, 3, true), Sof(2000, 1000)},
       72, 72},
      {"resolution after the frame header", {Sof(2000, 1000), Jfif(1, 96, 96)}, 96, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = Jpeg(c.segments);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // Negative starting values show that the reader wrote width, height and both resolutions.
    int w = -1, h = -1;
    double dx = -1, dy = -1;
    ReadJpegHeader(buffer, w, h, dx, dy);
    EXPECT_EQ(w, 2000);
    EXPECT_EQ(h, 1000);
    EXPECT_NEAR(dx, c.dpiX, 1e-9);
    EXPECT_NEAR(dy, c.dpiY, 1e-9);
  }

  // Real files: ImageMagick's JFIF in pixels per centimetre, Qt's in dots per inch.
  TestEnv env;
  int w = 0, h = 0;
  double dx = 0, dy = 0;
  ASSERT_TRUE(ReadRasterSizeAndDpi(Fixture("template_118ppcm.jpg"), w, h, dx, dy));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  EXPECT_NEAR(dx, 299.72, 1e-9);
  // 11811 dots/m saved by Qt as JPEG comes back as exactly 300 dpi, not the 299.9994 a PNG keeps.
  QImage img(30, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(11811);
  img.setDotsPerMeterY(11811);
  // Upper-case ".JPG" extension: the reader must still treat it as a JPEG.
  const QString qtJpeg = env.Path("qt.JPG");
  ASSERT_TRUE(img.save(qtJpeg, "JPEG"));
  ASSERT_TRUE(ReadRasterSizeAndDpi(qtJpeg, w, h, dx, dy));
  EXPECT_EQ(w, 30);
  EXPECT_NEAR(dx, 300, 1e-9);
}

TEST(CoverImageHeader, PngSizeAndPhysicalResolution) {
  TestEnv env;
  // A positive expected width marks a readable file. Even unreadable ones must leave width, height
  // and dpi at 0, not -1.
  struct Case {
    const char* what;
    QByteArray bytes;
    int w, h;
    double dpi;
  } cases[] = {
      {"pHYs per metre", Png(2000, 1000, {Phys(11811, 11811, 1)}), 2000, 1000, 299.9994},
      {"pHYs unit 0", Png(2000, 1000, {Phys(11811, 11811, 0)}), 2000, 1000, 0},
      {"pHYs after IDAT", Png(2000, 1000, {}, {Phys(11811, 11811, 1)}), 2000, 1000, 0},
      {"chunk running past the end", Png(2000, 1000, {}).left(33) + U32(5000) + "tEXt", 2000, 1000, 0},
      {"not a PNG", QByteArray("GIF89a") + QByteArray(40, 0), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int w = -1, h = -1;
    double dx = -1, dy = -1;
    const bool ok = ReadRasterSizeAndDpi(WriteFile(env, "t.png", c.bytes), w, h, dx, dy);
    EXPECT_EQ(ok, c.w > 0);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_NEAR(dx, c.dpi, 1e-9);
    EXPECT_NEAR(dy, c.dpi, 1e-9);
  }
  // A real PNG written by Qt, with an upper-case extension.
  QImage img(40, 10, QImage::Format_ARGB32);
  img.fill(Qt::red);
  img.setDotsPerMeterX(11811);
  // Different densities per axis: 5906 dots/m * 0.0254 ≈ 150.0124 dpi vertically.
  img.setDotsPerMeterY(5906);
  ASSERT_TRUE(img.save(env.Path("real.PNG"), "PNG"));
  int w = 0, h = 0;
  double dx = 0, dy = 0;
  ASSERT_TRUE(ReadRasterSizeAndDpi(env.Path("real.PNG"), w, h, dx, dy));
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 10);
  EXPECT_NEAR(dx, 299.9994, 1e-9);
  EXPECT_NEAR(dy, 150.0124, 1e-9);
  // A missing file returns false.
  EXPECT_FALSE(ReadRasterSizeAndDpi(env.Path("missing.png"), w, h, dx, dy));
}

TEST(CoverImageHeader, PhotoshopGuidesInJpeg) {
  // A non-guide 8BIM block with a 3-character name (4 bytes, already even) and 3 data bytes plus a
  // pad, placed before the guide block.
  const QByteArray other = QByteArray("8BIM") + U16(1036) + QByteArray("\x03" "abc", 4) + U32(3) + "xyz" + '\0';
  // Guides from both "Photoshop 3.0" APP13 segments are collected in file order. The segment with
  // another identifier adds none.
  QByteArray bytes = Jpeg({PhotoshopApp13(other + GuideResource({{32000, 0}, {16000, 1}})),
                           PhotoshopApp13(GuideResource({{64, 0}})), Segment(0xED, "Photoshop 2.5 junk junk"),
                           Sof(2000, 1000)},
                          PhotoshopApp13(GuideResource({{99, 0}})));  // after the scan: not read
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  // Starts non-empty; a result of three guides shows earlier contents are dropped.
  TRawGuideArr guides{{1, 1}};
  ReadJpegPhotoshopGuides(buffer, guides);
  ASSERT_EQ(guides.size(), 3u);
  // 32000 / 32 = 1000 px.
  EXPECT_EQ(guides[0].Loc, 32000u);
  EXPECT_EQ(guides[0].Dir, 0);
  EXPECT_EQ(guides[1].Loc, 16000u);
  EXPECT_EQ(guides[1].Dir, 1);
  EXPECT_EQ(guides[2].Loc, 64u);

  // A count larger than the block reads only the guides that are there.
  const QByteArray data = U32(1) + U32(0) + U32(0) + U32(1000) + U32(320) + char(0) + U32(640) + char(1);
  const QByteArray block = QByteArray("8BIM") + U16(ID_GRIDGUIDES) + QByteArray(2, 0) + U32(data.size()) + data;
  guides.clear();
  // The range covers the second header but not its claimed 90000 bytes. That block adds nothing
  // and the two guides already read remain.
  ExtractIrbGuides(block + QByteArray("8BIM") + U16(ID_GRIDGUIDES) + QByteArray(2, 0) + U32(90000), 0,
                   block.size() + 12, guides);
  ASSERT_EQ(guides.size(), 2u);
  EXPECT_EQ(guides[1].Loc, 640u);
}

// ---- image import and the dispatch -----------------------------------------------

TEST(CoverGabarito, JpegGuidesArePlacedOnTheBoard) {
  TestEnv env;
  const QString path = WriteFile(
      env, "capa.jpg", Jpeg({Jfif(1, 72, 72), PhotoshopApp13(GuideResource({{32000, 0}, {16000, 1}})), Sof(2000, 1000)}));
  TCoverTemplate tpl;
  FillPrevious(tpl);
  QString error;
  // With a board size given, guides are placed by pixel fraction, not by dpi.
  ASSERT_TRUE(LoadCoverTemplateFromImage(path, tpl, 60, 32, error)) << error.toStdString();
  EXPECT_EQ(tpl.SourceName, QStringLiteral("capa.jpg"));
  EXPECT_EQ(tpl.GuideImagePath, path);
  EXPECT_DOUBLE_EQ(tpl.BoardWidthCm, 60);
  EXPECT_DOUBLE_EQ(tpl.BoardHeightCm, 32);
  EXPECT_DOUBLE_EQ(tpl.ReferenceDpiX, 72);
  ASSERT_EQ(tpl.Guides().size(), 2u);
  EXPECT_EQ(tpl.Guides()[0]->Orientation, cgoVertical);
  // 32000 / 32 = 1000 px of a 2000 px width, so half of 60 cm.
  EXPECT_DOUBLE_EQ(tpl.Guides()[0]->PositionCm, 30);  // 1000 px of 2000 on 60 cm, whatever the resolution
  EXPECT_EQ(tpl.Guides()[1]->Orientation, cgoHorizontal);
  EXPECT_DOUBLE_EQ(tpl.Guides()[1]->PositionCm, 16);  // 500 px of 1000 on 32 cm

  // Board from the resolution: 2000 px at 72 dpi.
  ASSERT_TRUE(LoadCoverTemplateFromImage(path, tpl, 0, 0, error));
  EXPECT_NEAR(tpl.BoardWidthCm, 2000 / 72.0 * 2.54, 1e-9);
  EXPECT_NEAR(tpl.Guides()[0]->PositionCm, 1000 / 72.0 * 2.54, 1e-9);

  // PNG files carry no guides.
  const QString png = WriteFile(env, "capa.png", Png(2000, 1000, {Phys(11811, 11811, 1)}));
  ASSERT_TRUE(LoadCoverTemplateFromImage(png, tpl, 0, 0, error));
  EXPECT_TRUE(tpl.Guides().empty());
  EXPECT_NEAR(tpl.ReferenceDpiX, 299.9994, 1e-9);
}

TEST(CoverGabarito, ImageFailuresKeepTheTemplate) {
  TestEnv env;
  // JFIF units 0: the file has a size but no usable dpi.
  const QString noDpi = WriteFile(env, "sem dpi.jpg", Jpeg({Jfif(0, 1, 1), Sof(2000, 1000)}));
  const QString broken = WriteFile(env, "quebrado.jpg", QByteArray("not a jpeg at all"));
  struct Case {
    QString file;
    double w, h;
    QString message;
  } cases[] = {
      {broken, 60, 32, QStringLiteral("Não foi possível ler as dimensões da imagem.")},
      {env.Path("missing.jpg"), 60, 32, QStringLiteral("Não foi possível ler as dimensões da imagem.")},
      {noDpi, 0, 0,
       QStringLiteral("A imagem não tem DPI embutido. Informe a largura e a altura da prancha em centímetros.")},
      {noDpi, 60, -1,
       QStringLiteral("A imagem não tem DPI embutido. Informe a largura e a altura da prancha em centímetros.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    TCoverTemplate tpl;
    FillPrevious(tpl);
    QString error;
    EXPECT_FALSE(LoadCoverTemplateFromImage(c.file, tpl, c.w, c.h, error));
    EXPECT_EQ(error, c.message);
    ExpectPrevious(tpl);
  }
}

TEST(CoverGabarito, DispatchAsksForTheBoardOnlyWithoutResolution) {
  TestEnv env;
  // Has dpi: 3000 px / 300 dpi = 10 in = 25.4 cm, so no prompt is needed.
  const QString withDpi = WriteFile(env, "com dpi.jpeg", Jpeg({Jfif(1, 300, 300), Sof(3000, 1500)}));
  const QString noDpi = WriteFile(env, "sem dpi.jpg", Jpeg({Jfif(0, 1, 1), Sof(2000, 1000)}));
  const QString bmp = WriteFile(env, "capa.bmp", QByteArray("BM") + QByteArray(60, 0));
  // Upper-case ".PSD" extension must still go to the PSD importer.
  const QString psd = WriteFile(env, "capa.PSD", TPsdLayout().Build());

  int asked = 0;
  double askedW = -1, askedH = -1;
  bool answer = true;
  // Counts calls, records the proposed size, and returns 50 x 25 unless answer is false.
  const TCoverBoardSizePrompt prompt = [&](double& w, double& h) {
    ++asked;
    askedW = w;
    askedH = h;
    if (!answer) return false;
    w = 50;
    h = 25;
    return true;
  };
  TCoverTemplate tpl;
  QString error;
  // A JPEG with dpi never calls the prompt.
  ASSERT_TRUE(LoadCoverGabarito(prompt, withDpi, tpl, error));
  EXPECT_EQ(asked, 0);
  EXPECT_NEAR(tpl.BoardWidthCm, 25.4, 1e-9);

  // PSD board: 3780 / 300 * 2.54 = 32.004 cm high.
  ASSERT_TRUE(LoadCoverGabarito(prompt, psd, tpl, error));
  EXPECT_EQ(asked, 0);
  EXPECT_NEAR(tpl.BoardHeightCm, 32.004, 1e-9);

  // No dpi: the prompt runs once and its answer becomes the board.
  ASSERT_TRUE(LoadCoverGabarito(prompt, noDpi, tpl, error));
  EXPECT_EQ(asked, 1);
  // The proposal has the picture's aspect (2000 x 1000).
  EXPECT_DOUBLE_EQ(askedW, 62);
  EXPECT_DOUBLE_EQ(askedH, 31);
  EXPECT_DOUBLE_EQ(tpl.BoardWidthCm, 50);
  EXPECT_DOUBLE_EQ(tpl.BoardHeightCm, 25);
  // The board came from the user, so no reference dpi is recorded.
  EXPECT_EQ(tpl.ReferenceDpiX, 0);

  // A ".bmp" is read as a JPEG: the prompt opens, and the import then fails.
  FillPrevious(tpl);
  EXPECT_FALSE(LoadCoverGabarito(prompt, bmp, tpl, error));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(askedW + askedH, 0);  // no size to follow: the prompt's defaults
  EXPECT_EQ(error, QStringLiteral("Não foi possível ler as dimensões da imagem."));

  // Cancelled: false with no text; without a prompt, the importer's own message.
  answer = false;
  // FillPrevious appends a guide, so clearing first keeps ExpectPrevious's count of one.
  tpl.Clear();
  FillPrevious(tpl);
  error = QStringLiteral("old");
  // A refused prompt fails with an empty error, unlike real import failures.
  EXPECT_FALSE(LoadCoverGabarito(prompt, noDpi, tpl, error));
  EXPECT_TRUE(error.isEmpty());
  ExpectPrevious(tpl);
  // An empty prompt means no one can be asked, so the no-dpi failure surfaces.
  EXPECT_FALSE(LoadCoverGabarito(TCoverBoardSizePrompt(), noDpi, tpl, error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("A imagem não tem DPI embutido.")));
  ExpectPrevious(tpl);
}

TEST(CoverGabarito, TheProposedBoardFollowsThePicturesAspect) {
  struct TCase {
    int w, h;
    double cmW, cmH;
  };
  // The proposal starts at 62 cm wide and follows the picture's ratio. The height is capped at 300
  // and the width shrinks to keep the ratio.
  const TCase cases[] = {
      {2400, 1000, 62, 62 / 2.4},  // a 2.4 : 1 template
      {620, 320, 62, 32},
      {1000, 5000, 60, 300},  // too tall for 62 cm wide: 300 high
      {100000, 1, 62, 1},     // never below the prompt's 1 cm
      {0, 500, 0, 0},
  };
  for (const TCase& c : cases) {
    double w = -1, h = -1;
    ProposedCoverBoardSizeCm(c.w, c.h, w, h);
    EXPECT_NEAR(w, c.cmW, 1e-9) << c.w << " x " << c.h;
    EXPECT_NEAR(h, c.cmH, 1e-9) << c.w << " x " << c.h;
  }
}

// ---- the board-size prompt ---------------------------------------------------------

TEST(CoverBoardSizeDialog, ConfirmAndCancelFromTheImport) {
  TestEnv env;
  // The JPEG has only a frame header, so there is no resolution and the dialog opens.
  const QString noDpi = WriteFile(env, "sem dpi.jpg", Jpeg({Sof(2000, 1000)}));
  std::function<void(TCoverBoardSizeDialog&)> action;
  // The callback captures action by reference, so each step sets action before starting an import.
  ModalAnswer answer([&](QDialog& modal) {
    auto& dialog = dynamic_cast<TCoverBoardSizeDialog&>(modal);
    dialog.show();
    action(dialog);
  });

  action = [](TCoverBoardSizeDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dimensão da prancha da capa"));
    EXPECT_EQ(dialog.size(), QSize(320, 150));
    // Proposal for a 2000 x 1000 picture: 62 wide, 31 high.
    EXPECT_DOUBLE_EQ(dialog.WidthEdit()->value(), 62);
    EXPECT_DOUBLE_EQ(dialog.HeightEdit()->value(), 31);  // the picture's 2 : 1
    EXPECT_EQ(dialog.WidthEdit()->decimals(), 2);
    EXPECT_DOUBLE_EQ(dialog.WidthEdit()->minimum(), 1);
    EXPECT_DOUBLE_EQ(dialog.HeightEdit()->maximum(), 300);
    dialog.WidthEdit()->setValue(45.5);
    // 400 is over the 300 maximum, so the board height becomes 300.
    dialog.HeightEdit()->setValue(400);  // clamped to the maximum
    QTest::keyClick(&dialog, Qt::Key_Return);  // the default button
  };
  TCoverTemplate tpl;
  QString error;
  // A null QWidget pointer selects the overload that builds the dialog as its prompt.
  EXPECT_TRUE(LoadCoverGabarito(static_cast<QWidget*>(nullptr), noDpi, tpl, error));
  EXPECT_DOUBLE_EQ(tpl.BoardWidthCm, 45.5);
  EXPECT_DOUBLE_EQ(tpl.BoardHeightCm, 300);

  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "Cancelar" : "Esc");
    // Both ways of cancelling must also discard the width typed in the dialog.
    action = [way](TCoverBoardSizeDialog& dialog) {
      dialog.WidthEdit()->setValue(10);
      if (way == 0)
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
      else
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    error = QStringLiteral("old");
    EXPECT_FALSE(LoadCoverGabarito(static_cast<QWidget*>(nullptr), noDpi, tpl, error));
    EXPECT_TRUE(error.isEmpty());
    // Still the board from the confirmed import; the width of 10 typed before cancelling was
    // discarded.
    EXPECT_DOUBLE_EQ(tpl.BoardWidthCm, 45.5);  // unchanged
  }

  // The prompt itself: given sizes are shown; a cancel leaves them alone.
  action = [](TCoverBoardSizeDialog& dialog) {
    EXPECT_DOUBLE_EQ(dialog.WidthEdit()->value(), 70);
    dialog.reject();
  };
  double w = 70, h = 35;
  // A cancel returns false and leaves the caller's proposed sizes as they were.
  EXPECT_FALSE(AskCoverBoardSizeCm(nullptr, w, h));
  EXPECT_EQ(w, 70);
  EXPECT_EQ(h, 35);
}

TEST(CoverBoardSizeDialog, SizesAreTypedWithTheUsersDecimalSeparator) {
  struct Case {
    QChar sep;
    const char* typed;
    bool read;  // the text reads as 2.5
  };
  // Each separator reads only its own character: with ',' set, "2.5" is not read as 2.5, and the
  // reverse.
  const Case cases[] = {{u',', "2,5", true}, {u',', "2.5", false}, {u'.', "2.5", true}, {u'.', "2,5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetDecimalSeparator(c.sep);
    // A zero proposal is still allowed, so the dialog opens without picture data.
    TCoverBoardSizeDialog dialog(nullptr, 0, 0);
    QLineEdit* edit = dialog.WidthEdit()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(c.typed));
    // Forces the typed text to be parsed now, without waiting for focus to leave the field.
    dialog.WidthEdit()->interpretText();
    EXPECT_EQ(dialog.WidthEdit()->value() == 2.5, c.read) << dialog.WidthEdit()->value();
  }
  // Resets the separator so later tests use the default.
  SetDecimalSeparator(QChar());
}
