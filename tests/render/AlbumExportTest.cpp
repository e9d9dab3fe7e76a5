/*
 * Drives the album export end to end and pins its small helpers. Each whole-run test builds a
 * project with TwoSpreads or SixSpreads, calls RunAlbumExport with options, optional event
 * callbacks, a cover renderer and sometimes a wrapping spread renderer, then checks the outcome's
 * counts, failure text, colour tally and PDF page list against the files left in its own scratch
 * folder. Injected renderers such as FakeCover, or lambdas around RenderSpread, make a failure, a
 * folder or a pause happen at a chosen moment of the run. The pure helpers are checked first:
 * occurrence counting, colour tally, PDF trim insets, base-name cleaning and worker counts from
 * memory.
 */
#include "model/UAlbumProject.h"
#include "platform/AtomicFile.h"
#include "render/UAlbumExport.h"
#include "render/UColorManagement.h"
#include "AlbumExportKit.h"
#include "support/FileSizeLimit.h"
#include "support/PartialNames.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Pixel size, resolution and embedded profile of a written JPEG.
void ExpectPrintJpeg(const QString& path, QSize size) {
  // An ASSERT inside a void helper only leaves the helper, so an unreadable file skips the later
  // checks here while the calling test carries on.
  QImageReader reader(path);
  const QImage img = reader.read();
  ASSERT_FALSE(img.isNull()) << path.toStdString();
  EXPECT_EQ(img.size(), size) << path.toStdString();
  // Qt keeps resolution in dots per metre; times 0.0254 gives dots per inch, e.g. 11811 × 0.0254 ≈
  // 300.
  EXPECT_EQ(std::lround(img.dotsPerMeterX() * 0.0254), 300);
  QByteArray icc;
  EXPECT_EQ(ExtractJpegICC(path, icc), jicOk);
  // The embedded profile must be byte-equal to the program's own sRGB profile, not just any sRGB
  // profile.
  EXPECT_EQ(icc, SRGBProfileBytes());
}

// Bleed in PDF points: 3 mm / 25.4 × 72 ≈ 8.5039 pt across and 2 mm ≈ 5.6693 pt up and down, the
// bleed TwoSpreads sets.
const double kBleedH = 3 / 25.4 * 72, kBleedV = 2 / 25.4 * 72;

void ExpectInsets(const TPdfImageEntry& e, double left, double right, double v) {
  // Exact double equality, so the export must compute insets by the same arithmetic as kBleedH and
  // kBleedV.
  EXPECT_DOUBLE_EQ(e.TrimInsetLeftPt, left) << e.JpegFile.toStdString();
  EXPECT_DOUBLE_EQ(e.TrimInsetRightPt, right) << e.JpegFile.toStdString();
  EXPECT_DOUBLE_EQ(e.TrimInsetVPt, v) << e.JpegFile.toStdString();
}

}  // namespace

TEST(AlbumExport, OccurrencesCountNonOverlappingMatches) {
  const struct {
    const char *s, *sub;
    int n;
  } cases[] = {{"aaaa", "aa", 2}, {"aaa", "aa", 1}, {"abcabc", "abc", 2}, {"abc", "", 0}, {"", "a", 0},
               {"x convertido para sRGB y convertido para sRGB", "convertido para sRGB", 2}};
  // Matches do not overlap: "aaaa" holds "aa" twice but "aaa" only once, and an empty needle
  // counts zero instead of matching everywhere.
  for (const auto& c : cases) EXPECT_EQ(Occurrences(c.s, c.sub), c.n) << c.s << " / " << c.sub;
}

TEST(AlbumExport, ColourTallyCountsConvertedAndAssumedButNotUntouchedPhotos) {
  // Starting at one of each shows that AccColor adds to the counts it is given rather than
  // resetting them.
  TExportColorTally t{1, 1};
  AccColor(t, QStringLiteral("  L1/Q1  ICC \"Adobe\" convertido para sRGB\r\n"
                             "  L1/Q2  Sem perfil — assumido sRGB\r\n"
                             "  L1/Q3  ICC sRGB (\"sRGB\") — sem transformação\r\n"
                             "  L1/Q4  a.png: .png — sem gestão de cor (assumido sRGB)\r\n"
                             "  L1/Q5  ICC \"ProPhoto\" convertido para sRGB\r\n"));
  // Q1 and Q5 are conversions: 1 + 2 = 3.
  EXPECT_EQ(t.Converted, 3);
  // Q2 and Q4 both say assumed sRGB (Q4 inside parentheses): 1 + 2 = 3; Q3, an sRGB-tagged photo
  // left untransformed, counts in neither.
  EXPECT_EQ(t.Assumed, 3);
}

TEST(AlbumExport, PdfEntriesCarryBleedOnlyOnTheirTrimmedEdges) {
  std::vector<TPdfImageEntry> list;
  AddPdfImg(list, false, "a.jpg", 10, 20, ptBothSides, 8.5, 5.7);
  // With the flag false nothing is added, whatever the trim.
  EXPECT_TRUE(list.empty());

  const struct {
    TPdfTrim trim;
    double left, right, v;
  } cases[] = {{ptNone, 0, 0, 0}, {ptBothSides, 8.5, 8.5, 5.7}, {ptLeftSide, 8.5, 0, 5.7}, {ptRightSide, 0, 8.5, 5.7}};
  for (const auto& c : cases) AddPdfImg(list, true, "b.jpg", 10, 20, c.trim, 8.5, 5.7);
  // Entries are appended in call order, so entry i answers to case i.
  ASSERT_EQ(list.size(), std::size(cases));
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].JpegFile, "b.jpg");
    EXPECT_EQ(list[i].WidthPx, 10);
    EXPECT_EQ(list[i].HeightPx, 20);
    ExpectInsets(list[i], cases[i].left, cases[i].right, cases[i].v);
  }
}

TEST(AlbumExport, DefaultBaseNameIsASafeFileName) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view name;
    const char* base;
  } cases[] = {{"Casamento 12/05/2024"sv, "Casamento 12-05-2024"},
               {"a\\b"sv, "a-b"},
               {"  Ana\tJoão\x01  "sv, "Ana-João-"},
               {" /Festa/ "sv, "-Festa-"},
               {"."sv, "Album"},
               {".."sv, "Album"},
               {" ... "sv, "Album"},
               {"   "sv, "Album"},
               {"..."sv, "Album"},
               {"..a"sv, "a"},
               {". Festa"sv, "Festa"},
               {"a\0b"sv, "a-b"}};
  for (const auto& c : cases) {
    // The explicit length keeps the embedded NUL of the last case, which a plain char pointer
    // would end at.
    const QString name = QString::fromUtf8(c.name.data(), qsizetype(c.name.size()));
    // Slashes, backslashes, tabs and control characters (NUL too) each become a hyphen, outer
    // spaces go, leading dots and the space after them go, and a name with nothing usable left
    // falls back to "Album".
    EXPECT_EQ(DefaultExportBaseName(name), QString::fromUtf8(c.base)) << name.toStdString();
    // Every default name must pass the same check as a typed base name; an empty text means no
    // problem.
    EXPECT_EQ(ExportBaseNameProblem(DefaultExportBaseName(name)), QString());
  }
}

TEST(AlbumExport, SpreadModeWritesTheCoverFirstThenEachSpreadAndThePdf) {
  TestEnv env;
  auto p = TwoSpreads(env);
  const QString out = env.Path("saída");
  ASSERT_TRUE(QDir().mkpath(out));
  QStringList steps, status;
  std::vector<int> completed;
  TAlbumExportEvents ev;
  ev.Step = [&](const QString& s) { steps << s; };
  ev.Status = [&](const QString& s) { status << s; };
  ev.CompleteUnit = [&](int n) { completed.push_back(n); };
  // Cover first, then spreads 0 and 1, and a PDF.
  const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, true, true), ev, FakeCover);

  EXPECT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
  EXPECT_FALSE(r.Cancelled);
  // Total and UnitsDone count the cover and two spreads; Done counts files written, so the PDF
  // makes it 4.
  EXPECT_EQ(r.Total, 3);
  EXPECT_EQ(r.UnitsDone, 3);
  EXPECT_EQ(r.Done, 4);
  EXPECT_EQ(completed, (std::vector<int>{1, 2, 3}));
  // The one conversion comes from FakeCover's note; the two untagged PNGs count as assumed sRGB.
  EXPECT_EQ(r.Colors.Converted, 1);
  EXPECT_EQ(r.Colors.Assumed, 2);
  // The cover is numbered 00, each spread by its page pair, and the PDF carries the bare base
  // name; Files lists by name.
  EXPECT_EQ(Files(out), (QStringList{"Álbum 00 Capa.jpg", "Álbum 01-02.jpg", "Álbum 03-04.jpg", "Álbum.pdf"}));
  // Each unit renders before it writes; both spreads give the same step texts, while the status
  // line counts spreads only, not the cover.
  EXPECT_EQ(steps, (QStringList{"Renderizando capa...", "Gravando JPG da capa...", "Renderizando lâmina...",
                                "Gravando JPG...", "Renderizando lâmina...", "Gravando JPG...",
                                "Montando o PDF do álbum..."}));
  EXPECT_EQ(status, (QStringList{"Exportando capa...", "Exportando 1 de 2...", "Exportando 2 de 2...",
                                 "Montando PDF..."}));

  ExpectPrintJpeg(out + "/Álbum 00 Capa.jpg", {400, 300});
  ExpectPrintJpeg(out + "/Álbum 01-02.jpg", {600, 300});
  ASSERT_EQ(r.PdfPages.size(), 3u);
  EXPECT_EQ(r.PdfPages[0].JpegFile, out + "/Álbum 00 Capa.jpg");
  // The cover gets no insets; spreads get bleed on both sides.
  ExpectInsets(r.PdfPages[0], 0, 0, 0);
  for (int i : {1, 2}) {
    EXPECT_EQ(r.PdfPages[i].WidthPx, 600);
    ExpectInsets(r.PdfPages[i], kBleedH, kBleedH, kBleedV);
  }
  const QByteArray pdf = ReadTestFile(out + "/Álbum.pdf");
  EXPECT_EQ(pdf.count("/Type /Page "), 3);
  // Three pages but two TrimBoxes: the cover, with zero insets, gets none.
  EXPECT_EQ(pdf.count("/TrimBox"), 2);
}

TEST(AlbumExport, PdfPagesAreSizedAtTheExportResolution) {
  // 600 x 300 pixels at 300 dpi become 300 x 150 at 150 dpi: still 2 x 1 inches.
  TestEnv env;
  auto p = TwoSpreads(env);
  const QString out = env.Path("150 dpi");
  ASSERT_TRUE(QDir().mkpath(out));
  TExportOptions o = Options(out, emSpreads, false, true);
  o.Dpi = 150;
  const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover);
  ASSERT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
  const QByteArray pdf = ReadTestFile(out + "/Álbum.pdf");
  // 600 × 300 at 300 dpi re-rendered at 150 dpi gives 300 × 150 pixels, so 144 × 72 pt; on
  // mismatch the message shows the first MediaBox found.
  EXPECT_EQ(pdf.count("/MediaBox [0 0 144.0000 72.0000]"), 2) << pdf.mid(pdf.indexOf("/MediaBox"), 40).constData();
}

TEST(AlbumExport, PageModeWritesTwoPagesPerSpreadTrimmedOnTheirOuterEdge) {
  TestEnv env;
  auto p = TwoSpreads(env);
  const QString out = env.Path("páginas");
  ASSERT_TRUE(QDir().mkpath(out));
  std::vector<int> completed;
  TAlbumExportEvents ev;
  ev.CompleteUnit = [&](int n) { completed.push_back(n); };
  // The folder ends in a slash; JpegFile below must still be out plus a single slash.
  const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out + "/", emPages, false, true), ev, FakeCover);

  ASSERT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
  // Total counts spreads, not pages; Done is four page JPEGs plus the PDF.
  EXPECT_EQ(r.Total, 2);
  EXPECT_EQ(completed, (std::vector<int>{1, 2}));
  EXPECT_EQ(r.Done, 5);
  EXPECT_EQ(Files(out), (QStringList{"Álbum Página 01.jpg", "Álbum Página 02.jpg", "Álbum Página 03.jpg",
                                     "Álbum Página 04.jpg", "Álbum.pdf"}));
  // A page is half a spread: 300 × 300 pixels.
  ExpectPrintJpeg(out + "/Álbum Página 03.jpg", {300, 300});
  ASSERT_EQ(r.PdfPages.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Even indices are left-hand pages, trimmed on their left (outer) edge; odd ones on their
    // right; all get vertical bleed.
    const bool left = i % 2 == 0;
    EXPECT_EQ(r.PdfPages[i].JpegFile, out + QStringLiteral("/Álbum Página 0%1.jpg").arg(i + 1));
    ExpectInsets(r.PdfPages[i], left ? kBleedH : 0.0, left ? 0.0 : kBleedH, kBleedV);
  }
  // Pages of 72 x 72 pt: 8.5039 pt trimmed on the outer side, 5.6693 pt at top and bottom.
  const QByteArray pdf = ReadTestFile(out + "/Álbum.pdf");
  // Left page: x from 8.5039 to 72, y from 5.6693 to 72 − 5.6693 = 66.3307; the right page ends at
  // 72 − 8.5039 = 63.4961.
  EXPECT_EQ(pdf.count("/TrimBox [8.5039 5.6693 72.0000 66.3307]"), 2);
  EXPECT_EQ(pdf.count("/TrimBox [0.0000 5.6693 63.4961 66.3307]"), 2);
  // An outside reader agrees.
  REQUIRE_OUTSIDE_TOOL(pdfinfo, "pdfinfo", "poppler-utils");
  QProcess proc;
  // -box prints page boxes; pages 1 and 2 are the first left and right pages.
  proc.start(pdfinfo, {"-box", "-f", "1", "-l", "2", out + "/Álbum.pdf"});
  ASSERT_TRUE(proc.waitForFinished(60000));
  const QString text = QString::fromUtf8(proc.readAllStandardOutput());
  // pdfinfo prints boxes to two decimals, so 8.5039 appears as 8.50.
  EXPECT_TRUE(text.contains(QRegularExpression(R"(Page\s+1\s+TrimBox:\s+8\.50\s+5\.67\s+72\.00\s+66\.33)")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression(R"(Page\s+2\s+TrimBox:\s+0\.00\s+5\.67\s+63\.50\s+66\.33)")))
      << text.toStdString();
}

TEST(AlbumExport, CancelAfterARenderWritesNothingOfThatUnit) {
  TestEnv env;
  auto p = TwoSpreads(env);
  // The n-th look at the cancel request answers yes: 2 = right after the
  // cover render, 4 = right after the first spread's render.
  for (int cancelAt : {1, 2, 4}) {
    const QString out = env.Path(QStringLiteral("c%1").arg(cancelAt));
    ASSERT_TRUE(QDir().mkpath(out));
    int polls = 0;
    TAlbumExportEvents ev;
    ev.CancelRequested = [&] { return ++polls >= cancelAt; };
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, true, true), ev, FakeCover);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_TRUE(r.Fail.isEmpty());
    // After a yes the export must return without asking again.
    EXPECT_EQ(polls, cancelAt) << "nothing is looked at after the cancel";
    const int unitsDone = cancelAt == 4 ? 1 : 0;
    EXPECT_EQ(r.UnitsDone, unitsDone);
    EXPECT_EQ(r.Done, unitsDone);
    EXPECT_EQ(Files(out), cancelAt == 4 ? QStringList{"Álbum 00 Capa.jpg"} : QStringList{}) << cancelAt;
    // The cover's colour note is tallied once it is rendered, even when the cancel then keeps it
    // from being written; only cancelAt 1 never renders it.
    EXPECT_EQ(r.Colors.Converted, cancelAt == 1 ? 0 : 1);
    // The text reports units done out of Total, 3 here.
    EXPECT_EQ(ExportCancelledText(r), QStringLiteral("Exportação cancelada.\r\n\r\n%1 de 3 itens (capa/lâminas) foram "
                                                     "exportados antes do cancelamento.")
                                          .arg(unitsDone));
  }
}

TEST(AlbumExport, FailuresStopTheRunAndKeepWhatWasWritten) {
  TestEnv env;
  {  // A spread whose photo is gone: the renderer's text, earlier files stay, no PDF.
    auto p = TwoSpreads(env);
    // The second spread shows photo 1; pointing it at a missing file makes that spread's render
    // fail.
    p->PhotoFiles()[1] = env.Path("sumiu.png");
    const QString out = env.Path("render");
    ASSERT_TRUE(QDir().mkpath(out));
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, true, true), {}, FakeCover);
    // The renderer's text is prefixed with the 1-based spread and frame.
    EXPECT_TRUE(r.Fail.startsWith("Lâmina 2, quadro 1: ")) << r.Fail.toStdString();
    // The cover and first spread completed before the failure.
    EXPECT_EQ(r.UnitsDone, 2);
    // The failure stops the run before the PDF is assembled.
    EXPECT_EQ(Files(out), (QStringList{"Álbum 00 Capa.jpg", "Álbum 01-02.jpg"}));
  }
  {  // The cover renderer fails: nothing is written.
    auto p = TwoSpreads(env);
    const QString out = env.Path("capa");
    ASSERT_TRUE(QDir().mkpath(out));
    // Ok stays false and only ErrorMsg is set; the export must report that message as it is.
    const auto broken = [](const TAlbumProject&, int) {
      TSpreadRender r;
      r.ErrorMsg = QStringLiteral("Capa sem modelo.");
      return r;
    };
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, true, false), {}, broken);
    EXPECT_EQ(r.Fail, "Capa sem modelo.");
    EXPECT_TRUE(Files(out).isEmpty());
  }
  {  // A JPEG that cannot be written names its path and the cause.
    auto p = TwoSpreads(env);
    // A plain file at "arquivo" means no folder can ever be made beneath it.
    ASSERT_TRUE(WriteTestFile(env.Path("arquivo"), "x"));
    const QString out = env.Path("arquivo/saída");
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emPages, false, false), {}, FakeCover);
    // Page mode, so the first file tried is page 01; the cause reads "path does not exist".
    EXPECT_EQ(r.Fail, "Falha ao gravar " + out + "/Álbum Página 01.jpg: caminho inexistente");
    EXPECT_EQ(r.Done, 0);
    // The export must not create the missing output folder.
    EXPECT_FALSE(QFileInfo::exists(out));
  }
  {  // A disk that fills up during the first JPEG.
    auto p = TwoSpreads(env);
    const QString out = env.Path("cheio");
    ASSERT_TRUE(QDir().mkpath(out));
    // The limit lasts for this block; the assertion stops the test if it could not be set, since
    // the expected failure depends on it.
    FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.Active());
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, false, false), {}, FakeCover);
    EXPECT_EQ(r.Fail, "Falha ao gravar " + out + "/Álbum 01-02.jpg: arquivo grande demais para este disco");
    // Nothing remains, not even the partial file of the failed JPEG.
    EXPECT_TRUE(Files(out).isEmpty());
  }
  {  // The PDF cannot replace a folder made in its place while the run went on
     // (one there before is refused before anything is written): the JPEGs
     // stay and are said to, and the cause is named.
    auto p = TwoSpreads(env);
    const QString out = env.Path("pdf");
    ASSERT_TRUE(QDir().mkpath(out));
    // Wraps RenderSpread; while spread index 1 renders, a folder appears at the PDF's path, after
    // the up-front check has already passed.
    const TSpreadRenderer render = [&](const TAlbumProject& AProject, int AIndex, int ADpi, TRenderBuffers* ABuffers) {
      if (AIndex == 1) QDir().mkpath(out + "/Álbum.pdf");
      return RenderSpread(&AProject, AIndex, ADpi, ABuffers);
    };
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, false, true), {}, FakeCover, render);
    EXPECT_EQ(r.Fail, "Os JPGs foram exportados, mas a montagem do PDF falhou:\r\n"
                      "Não foi possível gravar o arquivo \"" + out + "/Álbum.pdf\": é uma pasta");
    // Both JPEGs count; ExportFailedText puts its headline before the failure text.
    EXPECT_EQ(r.Done, 2);
    EXPECT_EQ(Files(out), (QStringList{"Álbum 01-02.jpg", "Álbum 03-04.jpg"}));
    EXPECT_EQ(ExportFailedText(r), "Exportação interrompida — NÃO concluída.\r\n\r\n" + r.Fail);
  }
}

// A folder, a FIFO or a device where a picture is expected stops the export
// with "não é um arquivo de foto", wherever it stands.
TEST(AlbumExport, AFolderFifoOrDeviceIsNoPhotoFileAtEveryPictureItsPlaceTakes) {
  TestEnv env;
  const QString folder = env.Path("pasta.jpg");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString fifo = env.Path("fila.jpg");
  // A named pipe with mode 0600 and no writer stands where a picture is expected.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // Each place puts the path where one kind of picture is read: a frame's photo, the first
  // spread's background, an image object on that spread, or a cover photo; Cover says whether the
  // cover must be exported for that place to be read.
  const struct {
    const char* Place;
    std::function<void(TAlbumProject&, const QString&)> Put;
    bool Cover;
  } places[] = {
      {"foto", [](TAlbumProject& p, const QString& path) { p.PhotoFiles()[0] = path; }, false},
      {"fundo", [](TAlbumProject& p, const QString& path) { p.Spreads()[0]->BackgroundImageFile = path; }, false},
      {"objeto",
       [](TAlbumProject& p, const QString& path) {
         auto o = std::make_unique<TSpreadObject>();
         o->Kind = sokImage;
         o->FilePath = path;
         p.Spreads()[0]->Objects().push_back(std::move(o));
       },
       false},
      {"capa",
       [](TAlbumProject& p, const QString& path) {
         // The cover is enabled with a 5.08 × 2.54 cm board, the spread's size, so it has
         // something to render.
         TAlbumCover& cover = p.Cover();
         cover.Enabled = true;
         cover.Template().BoardWidthCm = 5.08;
         cover.Template().BoardHeightCm = 2.54;
         auto o = std::make_unique<TCoverObject>();
         o->Kind = cokPhoto;
         o->FilePath = path;
         o->X = o->Y = 0.1;
         o->W = o->H = 0.5;
         cover.Objects().push_back(std::move(o));
       },
       true},
  };
  // /dev/null is a character device.
  for (const QString& path : {folder, fifo, QStringLiteral("/dev/null")}) {
    for (const auto& place : places) {
      SCOPED_TRACE(path.toStdString() + " " + place.Place);
      auto p = TwoSpreads(env);
      place.Put(*p, path);
      // One folder per place, reused for all three paths; every run fails before writing.
      const QString out = env.Path(QStringLiteral("saída %1").arg(place.Place));
      ASSERT_TRUE(QDir().mkpath(out));
      // No cover renderer is passed, so the export's own cover rendering reads the "capa" photo.
      const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, place.Cover, false), {});
      // The path must be named in the message, and the second check rules out the wording for a
      // missing file.
      EXPECT_TRUE(r.Fail.contains(QStringLiteral("não é um arquivo de foto: ") + path, Qt::CaseInsensitive))
          << r.Fail.toStdString();
      EXPECT_FALSE(r.Fail.contains(QStringLiteral("não encontrad"))) << r.Fail.toStdString();
    }
  }
}

namespace {

// Writes the files into `folder`, last written `ageSeconds` ago.
void WriteAged(const QString& folder, const QStringList& names, int ageSeconds) {
  for (const QString& name : names) {
    ASSERT_TRUE(WriteTestFile(folder + u'/' + name, "parcial"));
    // Reopened because QFile::setFileTime works only on an open file.
    QFile f(folder + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Modification time is now minus the age; e.g. 3700 s is just over an hour.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
  }
}

}  // namespace

// Every name the folder takes is exported, spread, page, cover and PDF names
// alike (the spreads go through hidden renderings and every file through a
// partial name, all kept within the limit), and nothing is left beside them.
// (A name one byte longer: AlbumExportGuardsTest.)
TEST(AlbumExport, EveryNameTheFolderTakesIsExported) {
  TestEnv env;
  auto p = TwoSpreads(env);
  for (const TExportMode mode : {emSpreads, emPages}) {
    // The run's longest name: a page's, or the cover's in spread mode.
    const QString tail = mode == emPages ? QStringLiteral(" Página 01.jpg") : QStringLiteral(" 00 Capa.jpg");
    // 255 bytes is the common limit for a single file name; 240 and 247 leave more room for the
    // hidden and partial forms.
    for (const qsizetype longest : {240, 247, 255}) {
      SCOPED_TRACE(longest);
      const QString out = env.Path(QStringLiteral("nomes %1 %2").arg(int(mode)).arg(longest));
      ASSERT_TRUE(QDir().mkpath(out));
      TExportOptions o = Options(out, mode, true, true);
      // The base is what FileNameOfBytes returns with the tail chopped off, so base plus tail hits
      // the target length.
      o.BaseName = FileNameOfBytes(longest, "ã", tail).chopped(tail.size());
      const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover);
      ASSERT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
      // Cover and PDF names come in both modes.
      QStringList expected{o.BaseName + " 00 Capa.jpg", o.BaseName + ".pdf"};
      if (mode == emPages)
        for (int page = 1; page <= 4; ++page) expected << o.BaseName + QStringLiteral(" Página 0%1.jpg").arg(page);
      else
        expected << o.BaseName + " 01-02.jpg" << o.BaseName + " 03-04.jpg";
      expected.sort();
      EXPECT_EQ(Files(out), expected);
      // The limit is counted in bytes, and two-byte characters make bytes differ from characters,
      // so the byte length is checked directly.
      EXPECT_EQ((o.BaseName + tail).toUtf8().size(), longest);
    }
  }
}

// Only the program's own partial files go (they carry its marker); a user's
// file is never taken for one, whatever its name or age.
TEST(AlbumExport, LeftoversOfKilledExportsGoAtTheNextExportIntoTheFolder) {
  TestEnv env;
  auto p = TwoSpreads(env);
  const QString out = env.Path("saída");
  // Leftovers of this base name's files go at once; another export's hidden
  // rendering only once it is an hour old (it may still be under way).
  const QStringList ours = {"Álbum 01-02.jpg.kelvora-parcial",
                            "Álbum 01-02.jpg.kelvora-parcial.a1B2c3",
                            "Álbum Página 07.jpg.kelvora-parcial.Zz9xY8",
                            "Álbum 00 Capa.jpg.kelvora-parcial",
                            "Álbum.pdf.kelvora-parcial",
                            "Álbum.pdf.kelvora-parcial.000000",
                            ".Álbum 05-06.jpg.kelvora-parcial",
                            ".Álbum 05-06.jpg.kelvora-parcial.kelvora-parcial.a1B2c3"};
  const QStringList oldOfOthers = {".Outro 101-102.jpg.kelvora-parcial", ".Festa Página 07.jpg.kelvora-parcial",
                                   ".Festa Página 07.jpg.kelvora-parcial.kelvora-parcial.a1B2c3"};
  const QStringList youngOfOthers = {".Álbum 2 01-02.jpg.kelvora-parcial", ".Festa 00 Capa.jpg.kelvora-parcial"};
  // Names of the user's own and of other exports: they stay, however old.
  const QStringList others = {"Álbum.pdf.backup",
                              "Álbum 01-02.jpg.copia1",
                              "Álbum 01-02.jpg.a1B2c3",
                              "Álbum Página 07.jpg.Zz9xY8",
                              "Álbum.pdf.000000",
                              ".Álbum 05-06.jpg.part",
                              ".Álbum 05-06.jpg.part.a1B2c3",
                              "Álbum 01-02.jpg.kelvora-parcial.a1B2c",
                              "Álbum 01-02.jpg.kelvora-parcialx",
                              "Álbum 01-02.png.kelvora-parcial",
                              "Álbum.pdf.kelvora-parcial.a1B2c3d",
                              "Outro 01-02.jpg",
                              "Outro.pdf",
                              "Outro 01-02.jpg.kelvora-parcial.a1B2c3",
                              "Outro.pdf.kelvora-parcial",
                              "foto.jpg.kelvora-parcial.a1B2c3",
                              ".foto.jpg.kelvora-parcial",
                              ".Outro 01-02.png.kelvora-parcial",
                              "Álbum 2 01-02.jpg.kelvora-parcial.a1B2c3"};
  // Hidden renderings that name their writer go, however young, once it has
  // ended, and stay while it runs (another export of this name, say); so do
  // those of a long name, shortened, which do not tell whose they are.
  const qint64 ended = EndedProcessId();
  // The hidden partial file name an export uses for a rendering of the given name in this folder.
  const auto hidden = [&](const QString& name) { return QFileInfo(PartialFileName(out + "/." + name)).fileName(); };
  const QString longName = QString(240, u'v') + " 01-02.jpg";
  // Marked as written by a process that has ended, so these go whatever their age.
  const QStringList killed = {AsWrittenBy(hidden("Álbum 05-06.jpg"), ended, "1"),
                              AsWrittenBy(hidden("Festa 00 Capa.jpg"), ended, "1"),
                              AsWrittenBy(hidden(longName), ended, "1")};
  // No writer mark: kept though young and under this base name.
  const QStringList running = {hidden("Álbum 07-08.jpg"), hidden(longName)};
  // The long name's partial is shortened, shown by its '~', so it cannot say whose it is and must
  // stay.
  ASSERT_TRUE(running.last().contains(u'~')) << running.last().toStdString();
  // Ages: ours, killed, running and young ones are new; old ones of others are past the hour; the
  // user's files are ten days old, to show age alone never removes them.
  WriteAged(out, ours + killed + running, 0);
  WriteAged(out, youngOfOthers, 0);
  WriteAged(out, oldOfOthers, 3700);
  WriteAged(out, others, 10 * 24 * 3600);
  // No cover and no PDF, so the export adds only the two spread JPEGs.
  const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, false, false), {}, FakeCover);
  ASSERT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
  // Survivors: the user's names, other exports' young renderings and the running ones, plus the
  // new output.
  QStringList expected = others + youngOfOthers + running + QStringList{"Álbum 01-02.jpg", "Álbum 03-04.jpg"};
  expected.sort();
  EXPECT_EQ(Files(out), expected);
}

// A base name is a name, not a pattern: its characters match only themselves.
TEST(AlbumExport, TheSweepTakesABaseNameWithPatternCharactersLiterally) {
  const struct {
    const char* Base;
    QStringList NearNames;  // other exports' bases that a pattern would take
  } cases[] = {
      {"Casamento (Ana)", {"Casamento Ana", "Casamento (Ana"}},
      {"Ana+Rui", {"AnaRui", "AnaaRui"}},
      {"A.B", {"AxB", "A-B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Base);
    // A fresh environment per case keeps each case's leftovers apart.
    TestEnv env;
    auto p = TwoSpreads(env);
    const QString out = env.Path("saída");
    const QString base = QString::fromUtf8(c.Base);
    // One visible partial with a suffix, one hidden rendering and one PDF partial per base.
    const QStringList ours = {base + " 01-02.jpg.kelvora-parcial.a1B2c3", "." + base + " 03-04.jpg.kelvora-parcial",
                              base + ".pdf.kelvora-parcial"};
    QStringList theirs;
    for (const QString& near : c.NearNames)
      theirs << near + " 01-02.jpg.kelvora-parcial.a1B2c3" << "." + near + " 03-04.jpg.kelvora-parcial"
             << near + ".pdf.kelvora-parcial";
    // All are new, so only their names decide what the sweep takes.
    WriteAged(out, ours + theirs, 0);
    TExportOptions o = Options(out, emSpreads, false, false);
    o.BaseName = base;
    const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover);
    ASSERT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
    // Only the near names' files survive beside the new output.
    QStringList expected = theirs + QStringList{base + " 01-02.jpg", base + " 03-04.jpg"};
    expected.sort();
    EXPECT_EQ(Files(out), expected);
  }
}

TEST(AlbumExport, SummaryListsFilesProfileAndColourCounts) {
  TAlbumExportOutcome r;
  r.Done = 4;
  // One photo converted, two assumed.
  r.Colors = {1, 2};
  TExportOptions o;
  o.Folder = "/fotos/saída/";
  o.BaseName = "Álbum";
  o.Dpi = 240;
  // The colour-engine text sits between the profile line and the counts; the DPI comes from the
  // options.
  const QString head = "Exportação concluída.\r\n4 arquivo(s) em:\r\n/fotos/saída/\r\n\r\n"
                       "Perfil de saída: sRGB IEC61966-2.1 (ICC incorporado, 240 DPI gravado).\r\n" +
                       ColorEngineInfo() +
                       "\r\n1 foto(s) convertida(s) de outro perfil; 2 assumida(s) como sRGB.";
  EXPECT_EQ(ExportDoneText(r, o), head);
  o.MakePdf = true;
  // With a PDF, only its file name is added, not the folder.
  EXPECT_EQ(ExportDoneText(r, o), head + "\r\n\r\nPDF do álbum: Álbum.pdf");
  EXPECT_EQ(ExportDoneStatus(r, o), "Exportação concluída: 4 arquivo(s) em /fotos/saída/");
}

namespace {

// Six spreads, each with its own photo in two frames, one of them turned.
std::unique_ptr<TAlbumProject> SixSpreads(const TestEnv& env) {
  // Built on TwoSpreads, so photos 0 and 1 stay in PhotoFiles and spread s's new photo takes index
  // s + 2.
  auto p = TwoSpreads(env);
  p->SetSpreadCount(6);
  for (int s = 0; s < 6; ++s) {
    QImage photo(90, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 90; ++x) photo.setPixel(x, y, qRgb((x * 3 + s * 40) % 256, (y * 4) % 256, 30 * s));
    const QString path = env.Path(QStringLiteral("seis %1.png").arg(s));
    EXPECT_TRUE(photo.save(path, "PNG"));
    p->PhotoFiles().append(path);
    // The old slots go, so only the new frames refer to photos.
    p->Spreads()[s]->Slots().clear();
    for (int f = 0; f < 2; ++f) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.05 + 0.5 * f, slot->Y = 0.1, slot->Width = 0.4, slot->Height = 0.8;
      slot->PhotoIndex = int(p->PhotoFiles().size()) - 1;
      // The 7° turn on the second frame brings rotated drawing into the comparison.
      slot->RotationDeg = f == 1 ? 7 : 0;
      p->Spreads()[s]->Slots().push_back(std::move(slot));
    }
  }
  return p;
}

QStringList AllFiles(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(AlbumExport, WorkersWriteTheSameFilesInTheSameOrder) {
  TestEnv env;
  auto p = SixSpreads(env);
  for (const TExportMode mode : {emSpreads, emPages}) {
    QStringList reference;
    std::vector<QByteArray> referenceBytes;
    // One worker runs first and becomes the reference for each mode.
    for (const int workers : {1, 2, 8}) {
      const QString out = env.Path(QStringLiteral("w%1-%2").arg(workers).arg(int(mode)));
      ASSERT_TRUE(QDir().mkpath(out));
      TExportOptions o = Options(out, mode, true, true);
      o.Spreads = {0, 1, 2, 3, 4, 5};
      o.Workers = workers;
      std::vector<int> completed;
      TAlbumExportEvents ev;
      ev.CompleteUnit = [&](int n) { completed.push_back(n); };
      const TAlbumExportOutcome r = RunAlbumExport(*p, o, ev, FakeCover);
      ASSERT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
      // Completions arrive in unit order, cover plus six spreads, whichever render finishes first.
      EXPECT_EQ(completed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
      // Six spreads × two frames of untagged PNGs; the cover's note counts as converted instead.
      EXPECT_EQ(r.Colors.Assumed, 12);
      QStringList pages;
      for (const TPdfImageEntry& e : r.PdfPages) pages << QFileInfo(e.JpegFile).fileName();
      // Page mode: cover plus 12 pages; spread mode: cover plus 6 spreads.
      EXPECT_EQ(pages.size(), mode == emPages ? 13 : 7);
      const QStringList files = AllFiles(out);
      std::vector<QByteArray> bytes;  // of the JPEGs (the PDF carries its time of making)
      for (const QString& f : files)
        if (f.endsWith(".jpg")) bytes.push_back(ReadTestFile(out + u'/' + f));
      if (reference.isEmpty()) {
        reference = pages;
        referenceBytes = bytes;
        // One more than the pages, for the PDF.
        EXPECT_EQ(files.size(), pages.size() + 1);  // and the PDF; nothing else
      } else {
        EXPECT_EQ(pages, reference) << workers;
        ASSERT_EQ(bytes.size(), referenceBytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
          EXPECT_TRUE(bytes[i] == referenceBytes[i]) << workers << " " << i;
      }
    }
  }
}

TEST(AlbumExport, ParallelCancelAndFailureKeepSpreadOrder) {
  TestEnv env;
  auto p = SixSpreads(env);
  TExportOptions o = Options(QString(), emSpreads, false, false);
  o.Spreads = {0, 1, 2, 3, 4, 5};
  o.Workers = 8;
  {  // Cancel before the third spread is taken: two spreads, no other file.
    o.Folder = env.Path("cancelada");
    ASSERT_TRUE(QDir().mkpath(o.Folder));
    int polls = 0;
    TAlbumExportEvents ev;
    // The fifth poll says yes; per the block's comment, before the third spread is taken.
    ev.CancelRequested = [&] { return ++polls >= 5; };
    const TAlbumExportOutcome r = RunAlbumExport(*p, o, ev);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.UnitsDone, 2);
    EXPECT_EQ(AllFiles(o.Folder), (QStringList{"Álbum 01-02.jpg", "Álbum 03-04.jpg"}));
  }
  {  // The fourth and sixth spreads fail: the fourth is reported, nothing after it stays.
    o.Folder = env.Path("falha");
    ASSERT_TRUE(QDir().mkpath(o.Folder));
    // Frame 0 of the fourth and sixth spreads (indices 3 and 5) now shows photos 0 and 1, which no
    // other frame uses after SixSpreads cleared the first two spreads' slots; both paths then go
    // missing.
    p->Spreads()[3]->Slots()[0]->PhotoIndex = 0;
    p->Spreads()[5]->Slots()[0]->PhotoIndex = 1;
    p->PhotoFiles()[0] = env.Path("sumiu 0.png");
    p->PhotoFiles()[1] = env.Path("sumiu 1.png");
    const TAlbumExportOutcome r = RunAlbumExport(*p, o, {});
    // The earlier failing spread is reported even when another worker hits the sixth one first.
    EXPECT_TRUE(r.Fail.startsWith("Lâmina 4, quadro 1: ")) << r.Fail.toStdString();
    EXPECT_EQ(r.UnitsDone, 3);
    // The fifth spread may have rendered, but nothing after the failing spread is kept.
    EXPECT_EQ(AllFiles(o.Folder), (QStringList{"Álbum 01-02.jpg", "Álbum 03-04.jpg", "Álbum 05-06.jpg"}));
  }
}

// Spreads are rendered at once as far as their memory fits into 1 GB or
// half of what is available, whichever is less, and never fewer than one;
// the count is said in the diagnostic log.
TEST(AlbumExport, WorkersComeFromTheMemoryASpreadNeeds) {
  constexpr std::int64_t MB = std::int64_t(1) << 20;
  // -1 means available memory is unknown, so the budget is the 1 GB cap.
  EXPECT_EQ(ExportMemoryBudget(-1), 1'000'000'000);
  EXPECT_EQ(ExportMemoryBudget(24 * 1024 * MB), 1'000'000'000);
  // Half of 1500 MB is below the cap.
  EXPECT_EQ(ExportMemoryBudget(1500 * MB), 750 * MB);
  // No memory gives no budget; the worker count still stays at one, as the 100 MB case shows.
  EXPECT_EQ(ExportMemoryBudget(0), 0);

  // 60 x 30 cm at 300 dpi: a canvas of 7087 x 3543 pixels (about 96 MB) and
  // the rows the writer keeps.
  TAlbumProject p;
  p.SetSpreadCount(6);
  p.SetSpreadWidthCm(60);
  p.SetSpreadHeightCm(30);
  TExportOptions o;
  o.Dpi = 300;
  o.Spreads = {0, 1, 2, 3, 4, 5};
  // Limit 954 MB is 10^9 bytes in MiB, room for nine 97 MB spreads, capped to six spreads and
  // eight cores; two cores cap at 2; 800 MB halves to 400, fitting 4 (5 × 97 = 485 is too many);
  // 100 MB halves to 50, below one spread, yet 1; unknown memory prints "?".
  const struct {
    std::int64_t Available;
    int Cores, Workers;
    const char* Line;
  } cases[] = {
      {24 * 1024 * MB, 8, 6, "Exportação: 6 lâmina(s) em paralelo (97 MB por lâmina; limite 954 MB; 24576 MB disponíveis)"},
      {24 * 1024 * MB, 2, 2, nullptr},
      {800 * MB, 8, 4, "Exportação: 4 lâmina(s) em paralelo (97 MB por lâmina; limite 400 MB; 800 MB disponíveis)"},
      {100 * MB, 8, 1, "Exportação: 1 lâmina(s) em paralelo (97 MB por lâmina; limite 50 MB; 100 MB disponíveis)"},
      {-1, 16, 6, "Exportação: 6 lâmina(s) em paralelo (97 MB por lâmina; limite 954 MB; ? MB disponíveis)"},
  };
  for (const auto& c : cases) {
    QString line;
    EXPECT_EQ(ExportWorkerCount(p, o, c.Available, c.Cores, &line), c.Workers) << c.Available << " " << c.Cores;
    // A null line leaves the log text unchecked.
    if (c.Line) {
      EXPECT_EQ(line, QString::fromUtf8(c.Line));
    }
  }
  o.Spreads = {2};
  // A single selected spread means a single worker, whatever memory and cores allow.
  EXPECT_EQ(ExportWorkerCount(p, o, 24 * 1024 * MB, 8), 1);

  // The export itself says it.
  TestEnv env;
  auto small = TwoSpreads(env);
  const QString out = env.Path("saída");
  ASSERT_TRUE(QDir().mkpath(out));
  QStringList log;
  TAlbumExportEvents ev;
  ev.Log = [&log](const QString& text) { log << text; };
  ASSERT_TRUE(RunAlbumExport(*small, Options(out, emSpreads, false, false), ev).Fail.isEmpty());
  // Each run logs its worker line exactly once.
  ASSERT_EQ(log.size(), 1);
  // One or two, since the count depends on this machine's cores and memory.
  EXPECT_TRUE(QRegularExpression("^Exportação: [12] lâmina\\(s\\) em paralelo \\(").match(log[0]).hasMatch())
      << log[0].toStdString();
}

// While the first spread still renders, the export reports the spreads the
// workers have begun, so its progress moves before any unit is done.
TEST(AlbumExport, SpreadsUnderWayAreReportedBeforeTheFirstIsDone) {
  TestEnv env;
  auto p = SixSpreads(env);
  TExportOptions o = Options(env.Path("andamento"), emSpreads, false, false);
  ASSERT_TRUE(QDir().mkpath(o.Folder));
  o.Spreads = {0, 1, 2, 3, 4, 5};
  o.Workers = 3;
  // No render ends before the export has reported three spreads under way
  // (or half a minute has passed, which the checks below then show).
  std::mutex lock;
  std::condition_variable opened;
  bool open = false;
  // Each render waits until the gate opens or 30 s pass, then renders as usual.
  const TSpreadRenderer render = [&](const TAlbumProject& AProject, int AIndex, int ADpi, TRenderBuffers* ABuffers) {
    {
      std::unique_lock<std::mutex> guard(lock);
      // The predicate covers a gate opened before the wait begins and spurious wakeups.
      opened.wait_for(guard, std::chrono::seconds(30), [&] { return open; });
    }
    return RenderSpread(&AProject, AIndex, ADpi, ABuffers);
  };
  struct TReport {
    bool Completed;  // a unit completed, else a report while waiting
    int Done, UnderWay;
  };
  std::vector<TReport> reports;
  TAlbumExportEvents ev;
  // Reports how many spreads are done and under way; three under way opens the gate.
  ev.Working = [&](int done, int underWay) {
    reports.push_back({false, done, underWay});
    if (underWay < 3) return;
    // Setting open under the lock keeps a render from checking the predicate and then sleeping
    // past the notify.
    const std::lock_guard<std::mutex> guard(lock);
    open = true;
    opened.notify_all();
  };
  // Completions are recorded with UnderWay 0; only waiting reports are checked below.
  ev.CompleteUnit = [&](int done) { reports.push_back({true, done, 0}); };
  const TAlbumExportOutcome r = RunAlbumExport(*p, o, ev, FakeCover, render);
  ASSERT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
  EXPECT_EQ(r.UnitsDone, 6);
  const auto firstDone = std::find_if(reports.begin(), reports.end(), [](const TReport& x) { return x.Completed; });
  // Before the first completion some report must show none done and all three workers begun.
  EXPECT_TRUE(std::any_of(reports.begin(), firstDone, [](const TReport& x) { return x.Done == 0 && x.UnderWay == 3; }));
  for (const TReport& x : reports) {
    if (!x.Completed) {
      // No waiting report counts more spreads than the six selected.
      EXPECT_LE(x.Done + x.UnderWay, 6);
    }
  }
  // Six spread JPEGs: no cover, no PDF.
  EXPECT_EQ(AllFiles(o.Folder).size(), 6);
}
