/*
 * Checks that album PDF export writes a fixed object layout and copies each JPEG byte for byte.
 * The layout is a shared ICC profile as object 1, then an image, a content stream and a page for
 * each entry, then the page tree, the catalog and the info dictionary, all indexed by a
 * cross-reference table. The helpers build a two-page input: an sRGB-tagged 3543 x 2362 RGB photo
 * and a 600 x 900 grey one. They also parse the table back into offsets, so that tests can compare
 * exact object text. Further tests cover trim and bleed boxes, title encoding, locale-independent
 * numbers, failures that keep the earlier PDF and leave no other file, JPEG component detection,
 * files cut while being read, and outside PDF tools.
 */
#include "render/UColorManagement.h"
#include "render/UJpegWriter.h"
#include "render/UPdfExport.h"
#include "LcmsTestKit.h"
#include "platform/LocaleFormat.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// Red rises with x and green with y, while blue is the low byte of x XOR y. For example, at x =
// w/2 with an even w, red is 127.
QImage Picture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x ^ y) & 0xFF));
  return img;
}

// Makes a one-component JPEG whose sample at (x, y) is (7x + 3y) mod 256.
QByteArray GreyJpeg(int w, int h) {
  return lcmskit::WriteJpeg(w, h, 1, [](int x, int y, unsigned char* out) { out[0] = (x * 7 + y * 3) & 0xFF; });
}

// Hidden entries are listed too, so a dot-named file left next to the PDF would still make the
// list comparisons fail.
QStringList FilesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

// The byte offsets of the cross-reference table, by object number (slot 0 is
// the free entry); empty when the table is not where startxref says.
std::vector<qint64> XrefOffsets(const QByteArray& pdf) {
  // The last occurrence is taken because startxref closes the file; 10 is the length of
  // "startxref\n".
  const qsizetype sx = pdf.lastIndexOf("startxref\n");
  if (sx < 0) return {};
  // The table's offset is the number on the line that follows the keyword.
  const qint64 pos = pdf.mid(sx + 10).split('\n').first().toLongLong();
  if (pdf.mid(pos, 5) != "xref\n") return {};
  const QList<QByteArray> lines = pdf.mid(pos).split('\n');
  const int count = lines[1].split(' ').value(1).toInt();
  std::vector<qint64> out;
  // The first entry starts after the "xref" line and the header line, each with its newline.
  qsizetype p = pos + lines[0].size() + 1 + lines[1].size() + 1;
  // Every entry is exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a space,
  // one letter, a space and a newline.
  for (int k = 0; k < count; ++k, p += 20) {
    const QByteArray entry = pdf.mid(p, 20);
    // One short or badly ended entry discards the whole result, so callers see an empty vector
    // instead of a partial one.
    if (entry.size() != 20 || !entry.endsWith(" \n")) return {};
    out.push_back(entry.left(10).toLongLong());
  }
  return out;
}

// The dictionary text of object k (from its opening line to "endobj" or the
// start of its stream).
QByteArray ObjectText(const QByteArray& pdf, qint64 offset) {
  // The search for "stream\n" starts past the object's header line.
  const qsizetype end = pdf.indexOf("obj\n", offset);
  qsizetype stop = pdf.indexOf("stream\n", end);
  const qsizetype endobj = pdf.indexOf("endobj", end);
  // When there is no stream, or the first "stream\n" comes after this object's endobj and so
  // belongs to a later object, the text stops at endobj.
  if (stop < 0 || stop > endobj) stop = endobj;
  return pdf.mid(offset, stop - offset);
}

struct TTwoPages {
  QString Rgb, Grey, Pdf;
  QByteArray RgbBytes, GreyBytes;
  std::vector<TPdfImageEntry> Entries;
};

TTwoPages MakeTwoPages(const TestEnv& env) {
  TTwoPages t;
  t.Rgb = env.Path("Álbum 01-02.jpg");
  t.Grey = env.Path("Álbum 03.jpg");
  t.Pdf = env.Path("saída/Álbum.pdf");
  EXPECT_TRUE(WriteJpegWithICC(Picture(3543, 2362), t.Rgb, 95, 300, SRGBProfileBytes()));
  EXPECT_TRUE(WriteTestFile(t.Grey, GreyJpeg(600, 900)));
  t.RgbBytes = ReadTestFile(t.Rgb);
  t.GreyBytes = ReadTestFile(t.Grey);
  // The fields are the path, the width and height in pixels, and the left, right and vertical trim
  // insets in points, all zero here.
  t.Entries = {{t.Rgb, 3543, 2362, 0, 0, 0}, {t.Grey, 600, 900, 0, 0, 0}};
  return t;
}

// An empty string means success; any other result is the error message. Pages are sized at 300
// dpi.
QString Build(const TTwoPages& t, const QString& title = QStringLiteral("Album")) {
  return BuildAlbumPdf(t.Pdf, t.Entries, 300, SRGBProfileBytes(), title);
}

}  // namespace

TEST(PdfExport, ObjectsOffsetsAndEmbeddedJpegs) {
  TestEnv env;
  const TTwoPages t = MakeTwoPages(env);
  ASSERT_EQ(Build(t), QString());
  const QByteArray pdf = ReadTestFile(t.Pdf);
  ASSERT_TRUE(pdf.startsWith(QByteArray("%PDF-1.4\n\x25\xE2\xE3\xCF\xD3\n")));
  ASSERT_TRUE(pdf.endsWith("%%EOF\n"));

  const std::vector<qint64> off = XrefOffsets(pdf);
  // There are 11 entries: the free entry, the profile, three objects for each of the two pages,
  // then the page tree, the catalog and the info dictionary.
  ASSERT_EQ(off.size(), 11u);
  EXPECT_EQ(off[0], 0);
  EXPECT_TRUE(pdf.contains("xref\n0 11\n0000000000 65535 f \n"));
  for (int k = 1; k <= 10; ++k) {
    // The 7 covers " 0 obj\n", so each offset must land exactly on its object's header.
    EXPECT_EQ(pdf.mid(off[k], QByteArray::number(k).size() + 7), QByteArray::number(k) + " 0 obj\n") << k;
    if (k > 1) {
      EXPECT_LT(off[k - 1], off[k]) << "objects in number order";
    }
  }
  // Objects 9 and 10 are the catalog and the info dictionary, as laid out above.
  EXPECT_TRUE(pdf.contains("trailer\n<< /Size 11 /Root 9 0 R /Info 10 0 R >>\nstartxref\n"));

  // The shared profile, whole.
  const QByteArray icc = SRGBProfileBytes();
  EXPECT_EQ(ObjectText(pdf, off[1]), "1 0 obj\n<< /N 3 /Alternate /DeviceRGB /Length " + QByteArray::number(icc.size()) +
                                          " >>\n");
  // Adding 7 skips "stream\n"; the profile's bytes must follow it unchanged.
  EXPECT_EQ(pdf.mid(pdf.indexOf("stream\n", off[1]) + 7, icc.size()), icc);

  // Images: the files' bytes unchanged, the grey one without the profile.
  EXPECT_EQ(ObjectText(pdf, off[2]),
            "2 0 obj\n<< /Type /XObject /Subtype /Image /Width 3543 /Height 2362 /ColorSpace [/ICCBased 1 0 R] "
            "/BitsPerComponent 8 /Filter /DCTDecode /Length " +
                QByteArray::number(t.RgbBytes.size()) + " >>\n");
  // The one-component JPEG gets DeviceGray and no reference to the shared profile.
  EXPECT_TRUE(ObjectText(pdf, off[5]).contains("/Width 600 /Height 900 /ColorSpace /DeviceGray "));
  const qsizetype s2 = pdf.indexOf("stream\n", off[2]) + 7, s5 = pdf.indexOf("stream\n", off[5]) + 7;
  // The 18 extra bytes are "\nendstream\nendobj\n", so nothing may sit between the copied JPEG and
  // the stream's end.
  EXPECT_EQ(pdf.mid(s2, t.RgbBytes.size()) + pdf.mid(s2 + t.RgbBytes.size(), 18), t.RgbBytes + "\nendstream\nendobj\n");
  EXPECT_EQ(pdf.mid(s5, t.GreyBytes.size()), t.GreyBytes);

  // Content and page of the first page: 3543 x 2362 px at 300 dpi.
  const QByteArray content = "q 850.3200 0 0 566.8800 0 0 cm /Im0 Do Q\n";
  // Points are pixels / dpi x 72, so 3543 / 300 x 72 = 850.32 and 2362 / 300 x 72 = 566.88,
  // written with four decimals.
  EXPECT_EQ(pdf.mid(off[3], off[4] - off[3]),
            "3 0 obj\n<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream\nendobj\n");
  // With all insets at zero, the page carries only a MediaBox.
  EXPECT_EQ(pdf.mid(off[4], off[5] - off[4]),
            "4 0 obj\n<< /Type /Page /Parent 8 0 R /MediaBox [0 0 850.3200 566.8800] /Resources << /XObject << /Im0 "
            "2 0 R >> >> /Contents 3 0 R >>\nendobj\n");
  // The grey page scales by 600 / 300 x 72 = 144 and 900 / 300 x 72 = 216.
  EXPECT_TRUE(pdf.mid(off[6], off[7] - off[6]).contains("q 144.0000 0 0 216.0000 0 0 cm"));
  // Objects 4 and 7 are the page objects, since each page takes the image, content, page triple.
  EXPECT_EQ(pdf.mid(off[8], off[9] - off[8]), "8 0 obj\n<< /Type /Pages /Kids [4 0 R 7 0 R] /Count 2 >>\nendobj\n");
  EXPECT_EQ(pdf.mid(off[9], off[10] - off[9]), "9 0 obj\n<< /Type /Catalog /Pages 8 0 R >>\nendobj\n");
  // The creation date must be D: followed by 14 digits, and the xref table must follow the info
  // object directly.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^10 0 obj\n<< /Producer \\(Kelvora\\) /Title \\(Album\\) "
                                                "/CreationDate \\(D:\\d{14}\\) >>\nendobj\nxref\n"))
                  .match(QString::fromLatin1(pdf.mid(off[10], 100)))
                  .hasMatch());
}

TEST(PdfExport, BleedAndTrimBoxesFollowTheInsets) {
  TestEnv env;
  const QString jpg = env.Path("p.jpg");
  // The file is only 40 x 30, yet the entry claims 3543 x 2362, so the page size comes from the
  // entry and not from the JPEG.
  ASSERT_TRUE(WriteJpegWithICC(Picture(40, 30), jpg, 90, 300, {}));
  struct TCase {
    double L, R, V;
    const char* Trim;  // nullptr: no boxes
  } cases[] = {
      {8.5039, 8.5039, 8.5039, "/TrimBox [8.5039 8.5039 841.8161 558.3761]"},
      {8.5039, 0, 8.5039, "/TrimBox [8.5039 8.5039 850.3200 558.3761]"},
      {0, 8.5039, 8.5039, "/TrimBox [0.0000 8.5039 841.8161 558.3761]"},
      {8.5039, 0, 0, "/TrimBox [8.5039 0.0000 850.3200 566.8800]"},
      {0.01, 0.01, 0.01, nullptr},
      {0, 0, 0, nullptr},
  };
  // Each TrimBox is [L, V, W - R, H - V]. For example, 850.32 - 8.5039 = 841.8161 and 566.88 -
  // 8.5039 = 558.3761. Insets of 0.01 point still give no boxes.
  for (const TCase& c : cases) {
    const QString out = env.Path("b.pdf");
    ASSERT_EQ(BuildAlbumPdf(out, {{jpg, 3543, 2362, c.L, c.R, c.V}}, 300, SRGBProfileBytes(), QStringLiteral("t")),
              QString());
    const QByteArray pdf = ReadTestFile(out);
    // The page is object 4, taken up to the start of object 5.
    const QByteArray page = pdf.mid(pdf.indexOf("4 0 obj\n"), pdf.indexOf("5 0 obj\n") - pdf.indexOf("4 0 obj\n"));
    if (c.Trim) {
      EXPECT_TRUE(page.contains(QByteArray("/MediaBox [0 0 850.3200 566.8800] /BleedBox [0 0 850.3200 566.8800] ") +
                                c.Trim + " /Resources"))
          << page.constData();
    } else {
      EXPECT_TRUE(page.contains("/MediaBox [0 0 850.3200 566.8800] /Resources")) << page.constData();
      EXPECT_FALSE(page.contains("BleedBox") || page.contains("TrimBox")) << c.L;
    }
  }
}

TEST(PdfExport, TitleTexts) {
  struct TCase {
    QByteArray In, Out;
  } escapes[] = {
      {"Casamento (Ana) \\ Rui", "Casamento \\(Ana\\) \\\\ Rui"},
      {"linha 1\nlinha 2\r", "linha 1\\nlinha 2\\r"},
      {"com\ttab\x01", "comtab"},
      {"Família", "Família"},  // UTF-8 bytes copied
  };
  // Parentheses and backslashes get a backslash, newline and CR become \n and \r, tab and control
  // bytes are dropped, and UTF-8 bytes pass through.
  for (const TCase& c : escapes) EXPECT_EQ(EscapePdfText(c.In), c.Out) << c.In.constData();

  // A title in plain ASCII stays 8-bit, and the trailing tab is dropped.
  EXPECT_EQ(PdfTitleText(QStringLiteral("Ana (2026)\t\\")), "Ana \\(2026\\)\\\\");
  // Accented: UTF-16BE with a byte-order mark; the escapes apply to its bytes
  // and the zero high bytes stay.
  EXPECT_EQ(PdfTitleText(QStringLiteral("Álbum (1)")),
            QByteArray("\xFE\xFF\x00\xC1\x00l\x00" "b\x00u\x00m\x00 \x00\\(\x00" "1\x00\\)", 22));
  // The tab disappears with both of its bytes, while the newline keeps its zero high byte and its
  // low byte becomes \n, giving 2 + 2 + 2 + 3 = 9 bytes.
  EXPECT_EQ(PdfTitleText(QStringLiteral("é\tx\n")), QByteArray("\xFE\xFF\x00\xE9\x00x\x00\\n", 9));

  TestEnv env;
  TTwoPages t = MakeTwoPages(env);
  t.Entries.resize(1);
  ASSERT_EQ(Build(t, QStringLiteral("Álbum da Família")), QString());
  const QByteArray pdf = ReadTestFile(t.Pdf);
  QByteArray be;
  // Builds the expected UTF-16BE text by hand, high byte first, for each code unit of the title.
  for (const QChar ch : QStringLiteral("Álbum da Família")) {
    be += char(ch.unicode() >> 8);
    be += char(ch.unicode() & 0xFF);
  }
  EXPECT_TRUE(pdf.contains("/Title (\xFE\xFF" + be + ") /CreationDate"));
}

TEST(PdfExport, NumbersIgnoreACommaLocale) {
  TestEnv env;
  TTwoPages t = MakeTwoPages(env);
  t.Entries[0].TrimInsetLeftPt = t.Entries[0].TrimInsetVPt = 8.5039;
  ASSERT_EQ(Build(t), QString());
  const QByteArray plain = ReadTestFile(t.Pdf);

  // The C numeric locale is saved as a copy, because the pointer setlocale returns may not survive
  // the next call.
  const std::string oldC = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "pt_BR.UTF-8");  // where installed; Qt's default and ours are set below anyway
  const QLocale oldQ;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  SetDecimalSeparator(u',');
  const QString result = Build(t);
  SetDecimalSeparator(QChar());
  // The locales are restored before the ASSERT, so that a failed build cannot leave the comma
  // locale in place for later tests.
  QLocale::setDefault(oldQ);
  std::setlocale(LC_NUMERIC, oldC.c_str());
  ASSERT_EQ(result, QString());

  const QRegularExpression date(QStringLiteral("D:\\d{14}"));
  // Only the creation dates may differ between the two builds; every other byte must match.
  EXPECT_EQ(QString::fromLatin1(ReadTestFile(t.Pdf)).replace(date, QString()),
            QString::fromLatin1(plain).replace(date, QString()));
  EXPECT_TRUE(plain.contains("/TrimBox [8.5039 8.5039 850.3200 558.3761]"));
}

TEST(PdfExport, FailuresKeepTheEarlierPdfAndLeaveNothingBehind) {
  TestEnv env;
  TTwoPages t = MakeTwoPages(env);
  const QString dir = QFileInfo(t.Pdf).absolutePath();
  ASSERT_TRUE(WriteTestFile(t.Pdf, "earlier"));

  // An empty entry list is refused before any file is created.
  EXPECT_EQ(BuildAlbumPdf(env.Path("vazio.pdf"), {}, 300, SRGBProfileBytes(), QStringLiteral("x")),
            QStringLiteral("Nenhuma imagem para o PDF."));
  EXPECT_FALSE(QFile::exists(env.Path("vazio.pdf")));

  const QString missing = env.Path("não existe.jpg");
  // The missing JPEG comes after two good entries, so the failure happens partway through the
  // build.
  t.Entries.push_back({missing, 10, 10, 0, 0, 0});
  EXPECT_EQ(Build(t), QStringLiteral("JPG não encontrado: ") + missing);
  EXPECT_EQ(ReadTestFile(t.Pdf), "earlier");
  // Only the earlier PDF remains, with no temporary or partial file beside it.
  EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("Álbum.pdf")});
  t.Entries.pop_back();

  // Insets that would put the trim box outside the page (850.32 x 566.88 pt).
  for (const TPdfImageEntry& bad : {TPdfImageEntry{t.Rgb, 3543, 2362, -1, 0, 0}, TPdfImageEntry{t.Rgb, 3543, 2362, 0, 0, -0.5},
                                    TPdfImageEntry{t.Rgb, 3543, 2362, 500, 351, 0},
                                    TPdfImageEntry{t.Rgb, 3543, 2362, 0, 0, 284}}) {
    // Left −1 and vertical −0.5 are negative. For 500 and 351 the sum is 851 > 850.32, and for
    // vertical 284 the sum is 2 x 284 = 568 > 566.88. Each bad entry is the third, hence "página
    // 3".
    t.Entries.push_back(bad);
    EXPECT_EQ(Build(t), QStringLiteral("A sangria não cabe na página 3 do PDF: a área de corte ficaria fora da página."))
        << bad.TrimInsetLeftPt << " " << bad.TrimInsetRightPt << " " << bad.TrimInsetVPt;
    t.Entries.pop_back();
  }
  EXPECT_EQ(ReadTestFile(t.Pdf), "earlier");
  EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("Álbum.pdf")});

  // A full disk in the middle of the first image.
  {
    // Caps the file size at half the first image, so the write fails in the middle of copying that
    // image.
    FileSizeLimit limit(t.RgbBytes.size() / 2);
    ASSERT_TRUE(limit.Active());
    const QString error = Build(t);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Não foi possível gravar o arquivo"))) << error.toStdString();
  }
  EXPECT_EQ(ReadTestFile(t.Pdf), "earlier");
  EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("Álbum.pdf")});

  // A folder that cannot be made (a file stands in its place).
  ASSERT_TRUE(WriteTestFile(env.Path("arquivo"), "x"));
  EXPECT_FALSE(BuildAlbumPdf(env.Path("arquivo/a.pdf"), t.Entries, 300, SRGBProfileBytes(), {}).isEmpty());

  // After all the failures, a good build still replaces the placeholder with a real PDF.
  ASSERT_EQ(Build(t), QString());
  EXPECT_TRUE(ReadTestFile(t.Pdf).startsWith("%PDF-1.4"));
  EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("Álbum.pdf")});
}

TEST(PdfExport, JpegComponentsReadsTheFrameHeader) {
  // Only a frame header that declares one component yields 1. Four components, a bare start
  // marker, a cut header and empty data all yield 3.
  QByteArray cmyk = lcmskit::WriteJpeg(8, 8, 4, [](int, int, unsigned char* o) { o[0] = o[1] = o[2] = o[3] = 9; });
  QByteArray rgb = lcmskit::WriteJpeg(8, 8, 3, [](int, int, unsigned char* o) { o[0] = o[1] = o[2] = 9; });
  QByteArray grey = GreyJpeg(8, 8);
  // A frame header cut short before its component count.
  QByteArray cut("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x08\x00\x08", 11);
  // A grey progressive frame after an application segment.
  QByteArray prog("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC2\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00\xFF\xDA", 23);
  struct TCase {
    QByteArray Data;
    int Want;
  } cases[] = {{grey, 1}, {rgb, 3}, {cmyk, 3}, {QByteArray("\xFF\xD8", 2), 3}, {cut, 3}, {prog, 1}, {QByteArray(), 3}};
  for (const TCase& c : cases) EXPECT_EQ(JpegComponents(c.Data), c.Want) << c.Data.toHex().left(40).constData();
}

// The JPEGs are copied into the PDF from their files; their colour space is
// read from the frame header also when long segments (as a large embedded
// profile makes) put it far from the start.
TEST(PdfExport, FrameHeadersBehindLongSegmentsAreRead) {
  TestEnv env;
  const QByteArray plain = GreyJpeg(60, 40);
  // Each filler is a segment of maximal length: 0xFFFD payload bytes plus the 2 length bytes make
  // 0xFFFF. The two together put the frame header about 131 KB from the start.
  const QByteArray filler = QByteArray("\xFF\xE2\xFF\xFF", 4) + QByteArray(0xFFFD, 'p');
  // The fillers go right after the two-byte start marker.
  const QByteArray grey = plain.left(2) + filler + filler + plain.mid(2);
  const QString file = env.Path("cinza.jpg");
  ASSERT_TRUE(WriteTestFile(file, grey));
  const QString pdfFile = env.Path("Álbum.pdf");
  ASSERT_EQ(BuildAlbumPdf(pdfFile, {{file, 60, 40, 0, 0, 0}}, 300, SRGBProfileBytes(), "x"), QString());
  const QByteArray pdf = ReadTestFile(pdfFile);
  const qsizetype image = pdf.indexOf("/Subtype /Image");
  ASSERT_GE(image, 0);
  EXPECT_TRUE(pdf.mid(image, 100).contains("/ColorSpace /DeviceGray ")) << pdf.mid(image, 100).constData();
  const qsizetype stream = pdf.indexOf("stream\n", image) + 7;
  // The whole file, fillers included, must be copied unchanged up to "\nendstream".
  EXPECT_TRUE(pdf.mid(stream, grey.size() + 10) == grey + "\nendstream");
}

// A JPEG that ends short while the PDF reads it (it was cut after it was
// opened) is named with "leitura interrompida", whether its frame header lies
// in its first bytes (the cut meets the copy) or behind long segments (the
// cut meets the read of its header); the earlier PDF stays.
TEST(PdfExport, AJpegThatEndsShortWhileItIsReadIsNamed) {
  TestEnv env;
  const QByteArray plain = GreyJpeg(60, 40);
  const QByteArray filler = QByteArray("\xFF\xE2\xFF\xFF", 4) + QByteArray(0xFFFD, 'p');
  const QString pdf = env.Path("Álbum.pdf");
  ASSERT_TRUE(WriteTestFile(pdf, "earlier"));
  // Clears the hook even when an ASSERT returns early, so later tests do not truncate their files.
  const auto reset = qScopeGuard([] { PdfTestHookJpegOpened = nullptr; });
  for (const QByteArray& jpeg : {plain, plain.left(2) + filler + filler + plain.mid(2)}) {
    SCOPED_TRACE(jpeg.size());
    const QString file = env.Path("lâmina.jpg");
    ASSERT_TRUE(WriteTestFile(file, jpeg));
    // The hook runs once the file has been opened and cuts it to 3/4 of its size. For the padded
    // JPEG, 3/4 of about 131 KB falls before the frame header, so the cut interrupts the header
    // read; for the plain one it interrupts the copy.
    PdfTestHookJpegOpened = [&](const QString& opened) { ASSERT_TRUE(QFile::resize(opened, jpeg.size() * 3 / 4)); };
    EXPECT_EQ(BuildAlbumPdf(pdf, {{file, 60, 40, 0, 0, 0}}, 300, SRGBProfileBytes(), "x"),
              QStringLiteral("Não foi possível ler o JPG \"") + file + QStringLiteral("\": leitura interrompida"));
    EXPECT_EQ(ReadTestFile(pdf), "earlier");
    // Only the JPEG and the earlier PDF are left behind.
    EXPECT_EQ(FilesIn(env.Root()), QStringList({QStringLiteral("lâmina.jpg"), QStringLiteral("Álbum.pdf")}));
  }
}

// Outside checkers read the file.
TEST(PdfExport, OutsideToolsReadThePdf) {
  REQUIRE_OUTSIDE_TOOL(qpdf, "qpdf", "qpdf");
  REQUIRE_OUTSIDE_TOOL(pdfinfo, "pdfinfo", "poppler-utils");
  REQUIRE_OUTSIDE_TOOL(pdfimages, "pdfimages", "poppler-utils");
  TestEnv env;
  TTwoPages t = MakeTwoPages(env);
  t.Entries[0].TrimInsetLeftPt = t.Entries[0].TrimInsetVPt = 8.5039;
  ASSERT_EQ(Build(t, QStringLiteral("Álbum da Família")), QString());
  // Waits up to 60 seconds, expects exit code 0 and returns the tool's standard output as UTF-8.
  auto run = [](const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << p.readAllStandardError().constData();
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  EXPECT_TRUE(run(qpdf, {QStringLiteral("--check"), t.Pdf}).contains(QStringLiteral("No syntax or stream encoding errors")));

  // -box prints the page boxes, and -enc UTF-8 makes the accented title comparable.
  const QString info = run(pdfinfo, {QStringLiteral("-box"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), t.Pdf});
  EXPECT_TRUE(info.contains(QStringLiteral("Álbum da Família"))) << info.toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("MediaBox:\\s+0\\.00\\s+0\\.00\\s+850\\.32\\s+566\\.88")).match(info).hasMatch());
  // The right inset is zero, so the trim box reaches 850.32, and the top becomes 566.88 - 8.50 =
  // 558.38.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("TrimBox:\\s+8\\.50\\s+8\\.50\\s+850\\.32\\s+558\\.38")).match(info).hasMatch())
      << info.toStdString();

  // Only empty lines are skipped, so exactly two header lines and one row per image must remain.
  const QStringList list = run(pdfimages, {QStringLiteral("-list"), t.Pdf}).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(list.size(), 4);  // two header lines, two images
  const QStringList first = list[2].simplified().split(u' '), second = list[3].simplified().split(u' ');
  // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
  EXPECT_EQ(first.mid(3, 6), (QStringList{"3543", "2362", "icc", "3", "8", "jpeg"}));
  // 3543 pixels across 850.32 pt (11.81 in) give 300 ppi.
  EXPECT_EQ(first.mid(12, 2), (QStringList{"300", "300"}));
  EXPECT_EQ(second.mid(3, 6), (QStringList{"600", "900", "gray", "1", "8", "jpeg"}));

  // -j writes each DCT stream out as a .jpg file, and these must equal the source files byte for
  // byte.
  run(pdfimages, {QStringLiteral("-j"), t.Pdf, env.Path("img")});
  EXPECT_EQ(ReadTestFile(env.Path("img-000.jpg")), t.RgbBytes);
  EXPECT_EQ(ReadTestFile(env.Path("img-001.jpg")), t.GreyBytes);
}
