/*
 * Tests the album preflight check, which looks at a project's spreads, frames, photos, spread
 * objects and optional cover before export. It returns a report of findings, each with a severity,
 * category, place and measured value, plus usage and colour counts. Most tests build a
 * PreflightAlbum fixture, add photos, frames or objects, then call Run with an optional spread
 * scope, a cover flag and a font callback. The fixture's Sizes map supplies picture dimensions,
 * and Calls counts dimension lookups per path. The expectations are the user-facing Portuguese
 * messages, so wording, order and counts are all pinned.
 */
#include "LcmsTestKit.h"
#include "PreflightTestKit.h"
#include "render/UColorManagement.h"
#include "render/UExportRendererRotation.h"
#include "support/HostilePictures.h"

#include <QColorSpace>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <functional>

namespace {

// Builds a QString from a UTF-8 literal, since the expected messages carry accented letters and
// must compare exactly with the report's texts.
QString Q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// With no project there is nothing else to look at: the report holds one integrity error and
// refuses export, yet its colour summary still names the sRGB output profile.
TEST(AlbumPreflight, WithoutProjectTheOnlyFindingIsInvalidProject) {
  // The scope {0} and the cover flag true are passed to show that neither adds findings when there
  // is no project.
  const auto r = RunAlbumPreflight(nullptr, 300, nullptr, {0}, true, nullptr);
  ASSERT_EQ(r->ItemCount(), 1);
  EXPECT_EQ(r->Items[0].Msg, Q("Projeto inválido."));
  EXPECT_EQ(r->Items[0].Severity, pfError);
  EXPECT_EQ(r->Items[0].Category, pcIntegrity);
  EXPECT_FALSE(r->CanExport());
  EXPECT_EQ(r->Color.OutputProfile, Q("sRGB IEC61966-2.1"));
}

TEST(AlbumPreflight, FrameGeometryFoldAndMissingPhotoIndex) {
  // Aggregate initialisation fills the fields in order, so y and h keep their defaults of 0.1 and
  // 0.5 unless a case lists them after expected. Photo -1 is a frame without a photo.
  struct Case {
    const char* name;
    double x, w;
    int photo;
    QStringList expected;  // layout and integrity findings
    double y = 0.1, h = 0.5;
  };
  // X -0.0005 is accepted and -0.002 rejected, and 0.8 + 0.202 = 1.002 passes the right edge. A
  // zero width or height drops the frame as invalid, so it is not also counted as empty. Spanning
  // the fold from 0.45 leaves an edge 0.05 from the centre, which warns; from 0.40 the edge is
  // 0.10 away and nothing is said.
  const Case cases[] = {
      {"width 0 is skipped, not counted empty", 0.1, 0, -1,
       {Q("Lâmina 01-02 — quadro 1 com geometria inválida (será ignorado na exportação).")}},
      {"X -0.0005 is inside", -0.0005, 0.3, -1, {Q("Lâmina 01-02 possui 1 quadro(s) sem fotografia.")}},
      {"X -0.002 is outside", -0.002, 0.3, -1,
       {Q("Lâmina 01-02 possui 1 quadro(s) sem fotografia."),
        Q("Lâmina 01-02 — quadro 1 ultrapassa os limites da lâmina.")}},
      {"right edge past 1.001", 0.8, 0.202, 0, {Q("Lâmina 01-02 — quadro 1 ultrapassa os limites da lâmina.")}},
      {"Y -0.002 is outside", 0.1, 0.3, 0, {Q("Lâmina 01-02 — quadro 1 ultrapassa os limites da lâmina.")}, -0.002},
      {"bottom edge past 1.001", 0.1, 0.3, 0, {Q("Lâmina 01-02 — quadro 1 ultrapassa os limites da lâmina.")}, 0.5,
       0.502},
      {"height 0 is skipped", 0.1, 0.3, 0,
       {Q("Lâmina 01-02 — quadro 1 com geometria inválida (será ignorado na exportação).")}, 0.1, 0},
      {"fold 0.45-0.80 warns", 0.45, 0.35, 0,
       {Q("Lâmina 01-02 — quadro 1: borda da fotografia muito próxima da dobra central.")}},
      {"fold 0.40-0.80 does not", 0.40, 0.40, 0, {}},
      {"index beyond the list", 0.1, 0.3, 5,
       {Q("Lâmina 01-02 — quadro 1 referencia uma fotografia inexistente (índice 5).")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreflightAlbum a;
    // The single photo makes index 0 valid and index 5 point past the list.
    a.AddPhoto(Q("a.png"));
    a.AddFrame(0, c.photo, c.x, c.y, c.w, c.h);
    const auto r = a.Run();
    // Layout messages precede integrity ones in this concatenation, which fixes the order of the
    // case that expects two findings.
    EXPECT_EQ(Messages(*r, pcLayout) + Messages(*r, pcIntegrity), c.expected);
  }
}

TEST(AlbumPreflight, ScopeIgnoresInvalidAndRepeatedIndicesAndEmptyFramesAreCountedPerSpread) {
  // Three spreads with photo-less frames: one on spread 0, two on spread 1 and one on spread 2.
  PreflightAlbum a(3);
  a.AddFrame(0, -1);
  a.AddFrame(1, -1);
  a.AddFrame(1, -1, 0.6);
  a.AddFrame(2, -1);
  // In the scope {2, 1, 1, 7, -1}, 7 and -1 are out of range and the second 1 repeats. That leaves
  // spreads 1 and 2, so SpreadCount is 2 and spread 0's empty frame is not reported.
  const auto r = a.Run({2, 1, 1, 7, -1});
  EXPECT_EQ(r->SpreadCount, 2);
  // Findings come back in spread order, not scope order, and empty frames are counted per spread:
  // 2 on 03-04 and 1 on 05-06.
  ASSERT_EQ(Messages(*r), (QStringList{Q("Lâmina 03-04 possui 2 quadro(s) sem fotografia."),
                                       Q("Lâmina 05-06 possui 1 quadro(s) sem fotografia.")}));
  EXPECT_EQ(r->Items[0].SpreadIndex, 1);
  // PageNumber is the spread's first page, 2 × 1 + 1 = 3. SlotIndex -1 marks a finding about the
  // whole spread rather than about one frame.
  EXPECT_EQ(r->Items[0].PageNumber, 3);
  EXPECT_EQ(r->Items[0].SlotIndex, -1);
  EXPECT_EQ(r->WarnCount, 2);
  // Two warnings and no errors still allow export.
  EXPECT_TRUE(r->CanExport());
}

TEST(AlbumPreflight, UsageAndRepetitionOverTheWholeAlbumAndASubset) {
  PreflightAlbum a(3);
  // Four photos are imported, but only a.png (p0) and b.png are placed.
  const int p0 = a.AddPhoto(Q("a.png")), p1 = a.AddPhoto(Q("b.png"));
  a.AddPhoto(Q("c.png"));
  a.AddPhoto(Q("d.png"));
  a.AddFrame(0, p0);
  a.AddFrame(0, p0, 0.6);
  a.AddFrame(0, p1, 0.6, 0.7, 0.1, 0.1);
  a.AddFrame(2, p0, 0.55, 0.1, 0.0, 0.5);  // invalid geometry still shows the photo on the spread
  a.AddFrame(2, p0);

  const auto all = a.Run();
  // c.png and d.png are never placed, so 2 of the 4 imported photos are unused.
  EXPECT_EQ(Messages(*all, pcUsage), QStringList{Q("2 fotografia(s) importada(s) não foi(ram) utilizada(s) em nenhum quadro.")});
  EXPECT_EQ(Messages(*all, pcRepetition),
            (QStringList{Q("a.png aparece 2 vezes na mesma lâmina 01-02."), Q("a.png aparece 2 vezes na mesma lâmina 05-06."),
                         Q("a.png é utilizada em 2 lâminas: 01-02,05-06.")}));
  // a and b are used and c and d are not. Only a appears on more than one spread, which makes
  // Reused 1.
  EXPECT_EQ(all->Usage.Imported, 4);
  EXPECT_EQ(all->Usage.Used, 2);
  EXPECT_EQ(all->Usage.Unused, 2);
  EXPECT_EQ(all->Usage.Reused, 1);
  EXPECT_EQ(all->Usage.TotalOccurrences, 4);
  // Unused files are listed by full path, in import order.
  EXPECT_EQ(all->UnusedFiles, (QStringList{a.Env.Path(Q("c.png")), a.Env.Path(Q("d.png"))}));

  // Within spread 2 alone, a.png is the only photo used. The other three count as unused in the
  // selection, and the message switches to the selected-spreads wording.
  const auto subset = a.Run({2});
  EXPECT_EQ(Messages(*subset, pcUsage), QStringList{Q("3 fotografia(s) não é(são) utilizada(s) nas lâminas selecionadas.")});
  // Only the frame of valid geometry counts as a use: no repetition.
  EXPECT_TRUE(Messages(*subset, pcRepetition).isEmpty());
  EXPECT_EQ(subset->Usage.Used, 1);
}

TEST(AlbumPreflight, EffectiveResolutionThresholds) {
  // The frame is 10 x 10 inches, 1000 x 1000 pixels: a square photo of s pixels gives s / 10 dpi.
  struct Case {
    const char* name;
    int side;
    double straighten;
    QString expected;
    double value;
  };
  // The enlargement for a 1000 × 1000 frame straightened by 5°, taken from the same function the
  // check uses. It must exceed 1.05 so that the last case falls below 240.
  const double scale = StraightenSafetyScale(1000, 1000, 5);
  // 2400 px gives exactly 240 dpi, which is not below 240, so there is no finding. 2396 px gives
  // 239.6: the message prints 240 while the comparison uses the unrounded value. 1790 px gives
  // 179, under the lower 180 threshold, which adds the low-resolution wording.
  const Case cases[] = {
      {"exactly 240", 2400, 0, {}, 0},
      {"239.6 prints 240", 2396, 0, Q("Lâmina 01-02 — quadro 1 — a.png: 240 DPI efetivos (abaixo de 240)."), 239.6},
      {"179 is low", 1790, 0, Q("Lâmina 01-02 — quadro 1 — a.png: RESOLUÇÃO BAIXA, 179 DPI efetivos (abaixo de 180)."),
       179},
      {"straightening enlarges the photo", 2400, 5,
       QString::asprintf("%.0f", 240 / scale).prepend(Q("Lâmina 01-02 — quadro 1 — a.png: ")) +
           Q(" DPI efetivos (abaixo de 240)."),
       240 / scale},
  };
  ASSERT_GT(scale, 1.05);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreflightAlbum a;
    const int p = a.AddPhoto(Q("a.png"), c.side, c.side);
    // AddFrame returns the slot, so its straightening angle can be set in place.
    a.AddFrame(0, p).PhotoStraightenDeg = c.straighten;
    const auto r = a.Run();
    const QStringList got = Messages(*r, pcQuality);
    EXPECT_EQ(got, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
    // Item fields are checked only when there is a finding. It is then the only item, carrying the
    // full photo path and slot 0.
    if (!got.isEmpty()) {
      EXPECT_NEAR(r->Items[0].MeasuredValue, c.value, 1e-6);
      EXPECT_EQ(r->Items[0].PhotoFile, a.Env.Path(Q("a.png")));
      EXPECT_EQ(r->Items[0].SlotIndex, 0);
    }
  }
}

TEST(AlbumPreflight, QuarterTurnsExchangeTheSidesBeforeCropping) {
  // 60 x 30 cm at 300 dpi; a 15 x 20 cm frame.
  for (int turn : {90, -90, 270, 180}) {
    SCOPED_TRACE(turn);
    PreflightAlbum a;
    // At 60 × 30 cm the frame is 0.25 × 60 = 15 cm wide and 20/30 × 30 = 20 cm tall, a 3:4
    // portrait.
    a.Project.SetSpreadWidthCm(60);
    a.Project.SetSpreadHeightCm(30);
    a.Project.SetDpi(300);
    // A 1600 × 1200 landscape photo.
    const int p = a.AddPhoto(Q("a.png"), 1600, 1200);
    TPhotoSlot& s = a.AddFrame(0, p, 0.1, 0.1, 0.25, 20.0 / 30);
    s.PhotoRotationDeg = turn;
    const auto r = a.Run();
    ASSERT_EQ(r->ItemCount(), 1);
    // At 180° the sides stay as they are: the 900-pixel crop over 15 cm gives 900 / (15 / 2.54) ≈
    // 152.4 dpi, below 180. A quarter turn makes the photo 1200 × 1600, the frame's own 3:4, so
    // its 1200 pixels give ≈ 203.2 dpi, between 180 and 240.
    if (turn == 180) {
      // Unturned sides: a 900 x 1200 crop over 15 cm.
      EXPECT_EQ(r->Items[0].Msg, Q("Lâmina 01-02 — quadro 1 — a.png: RESOLUÇÃO BAIXA, 152 DPI efetivos (abaixo de 180)."));
    } else {
      EXPECT_NEAR(r->Items[0].MeasuredValue, 1200 / (15 / 2.54), 0.5);
      EXPECT_EQ(r->Items[0].Msg, Q("Lâmina 01-02 — quadro 1 — a.png: 203 DPI efetivos (abaixo de 240)."));
    }
  }
}

TEST(AlbumPreflight, EachPlacementIsJudgedAndEachPhotoSizeIsAskedOnce) {
  PreflightAlbum a(2);
  // low.png at 1000 px gives 100 dpi in the default frame, and bad.png reports zero size. gone.png
  // and pasta.png are registered with the final false and are then reported as missing; pasta.png
  // is next made a folder.
  const int low = a.AddPhoto(Q("low.png"), 1000, 1000);
  const int bad = a.AddPhoto(Q("bad.png"), 0, 0);
  const int gone = a.AddPhoto(Q("gone.png"), 4000, 4000, false);
  const int folder = a.AddPhoto(Q("pasta.png"), 4000, 4000, false);  // there, but no photo
  ASSERT_TRUE(QDir().mkpath(a.Env.Path(Q("pasta.png"))));
  a.AddFrame(0, low);
  a.AddFrame(1, low, 0.6);
  // bad.png is placed three times, on spreads 0, 1 and 0 at x 0.1, 0.4 and 0.7, yet it is reported
  // only once.
  for (int i = 0; i < 3; ++i) a.AddFrame(i % 2, bad, 0.1 + 0.3 * i, 0.1, 0.2, 0.2);
  a.AddFrame(1, gone);
  a.AddFrame(0, folder, 0.6);
  const auto r = a.Run();

  // Each placement of low.png is judged on its own, which gives one quality finding per spread.
  EXPECT_EQ(Messages(*r, pcQuality),
            (QStringList{Q("Lâmina 01-02 — quadro 1 — low.png: RESOLUÇÃO BAIXA, 100 DPI efetivos (abaixo de 180)."),
                         Q("Lâmina 03-04 — quadro 1 — low.png: RESOLUÇÃO BAIXA, 100 DPI efetivos (abaixo de 180).")}));
  // A zero-size photo is named by its file name, while a missing file and a folder are named by
  // full path.
  EXPECT_EQ(Messages(*r, pcIntegrity),
            (QStringList{Q("Fotografia original ilegível ou com dimensões inválidas: bad.png"),
                         Q("Fotografia original não encontrada: ") + a.Env.Path(Q("gone.png")),
                         Q("Fotografia original não é um arquivo de foto: ") + a.Env.Path(Q("pasta.png"))}));
  // Dimensions are asked for once per path, however often the path is placed. They are never asked
  // for a path that is missing or not a regular file.
  EXPECT_EQ(a.Calls.value(a.Env.Path(Q("low.png"))), 1);
  EXPECT_EQ(a.Calls.value(a.Env.Path(Q("bad.png"))), 1);
  EXPECT_EQ(a.Calls.value(a.Env.Path(Q("gone.png"))), 0);
  EXPECT_EQ(a.Calls.value(a.Env.Path(Q("pasta.png"))), 0);
  // bad, gone and pasta are the three errors, and they block export.
  EXPECT_EQ(r->ErrorCount, 3);
  EXPECT_FALSE(r->CanExport());
}

TEST(AlbumPreflight, ColourProfilesAreClassifiedAsTheExportWillTreatThem) {
  if (!ColorEngineAvailable()) GTEST_SKIP() << "colour engine not installed";
  // rocket.jpg is a shared test photo whose embedded profile the expected messages call Adobe RGB
  // (1998). Its profile bytes are extracted to tag a PNG with the same profile.
  REQUIRE_SHARED_FILE(rocket, "photos/rocket.jpg");
  PreflightAlbum a;
  QByteArray adobe;
  ASSERT_EQ(ExtractJpegICC(rocket, adobe), jicOk);
  // Every pixel is grey 80, 80, 80; only the embedded profile matters here.
  const auto pixel = [](int, int, unsigned char* o) { o[0] = o[1] = o[2] = 80; };
  // Three JPEGs: one without a profile, one with the sRGB profile, and one with 300 bytes of 'x'
  // that cannot be read as a profile.
  ASSERT_TRUE(WriteTestFile(a.Env.Path(Q("plain.jpg")), lcmskit::WriteJpeg(4, 4, 3, pixel)));
  ASSERT_TRUE(WriteTestFile(a.Env.Path(Q("srgb.jpg")), lcmskit::WriteJpeg(4, 4, 3, pixel, SRGBProfileBytes())));
  ASSERT_TRUE(WriteTestFile(a.Env.Path(Q("broken.jpg")), lcmskit::WriteJpeg(4, 4, 3, pixel, QByteArray(300, 'x'))));
  QImage tagged(4, 4, QImage::Format_RGB32);
  tagged.fill(Qt::red);
  tagged.setColorSpace(QColorSpace::fromIccProfile(adobe));
  ASSERT_TRUE(tagged.save(a.Env.Path(Q("adobe.png")), "PNG"));

  // plain.png goes through AddPhoto and the rest are appended directly. Sizes gives each of them
  // 4000 × 4000, so no resolution finding mixes with the colour ones.
  const QStringList names = {Q("plain.png"), Q("plain.jpg"), Q("srgb.jpg"), Q("broken.jpg"), Q("adobe.png")};
  a.AddPhoto(names[0]);
  for (int i = 1; i < names.size(); ++i) {
    a.Sizes[a.Env.Path(names[i])] = {4000, 4000};
    a.Project.PhotoFiles().append(a.Env.Path(names[i]));
  }
  a.Project.PhotoFiles().append(rocket);
  a.Sizes[rocket] = {4000, 4000};
  // Six photos, each placed twice. x runs from 0.05 to 0.80 with a width of 0.1, so every frame
  // stays on the spread.
  for (int i = 0; i < int(a.Project.PhotoFiles().size()); ++i) {
    a.AddFrame(0, i, 0.05 + 0.15 * i, 0.1, 0.1, 0.3);
    a.AddFrame(0, i, 0.05 + 0.15 * i, 0.5, 0.1, 0.3);  // placed twice, classified once
  }
  const auto r = a.Run();
  // Only the invalid profile and the two conversions produce messages; untagged and sRGB photos
  // are only counted.
  EXPECT_EQ(Messages(*r, pcColor),
            (QStringList{Q("broken.jpg: perfil ICC embutido inválido ou incompleto."),
                         Q("adobe.png: perfil \"Adobe RGB (1998)\" — será convertido para sRGB IEC61966-2.1 na exportação."),
                         Q("rocket.jpg: perfil \"Adobe RGB (1998)\" — será convertido para sRGB IEC61966-2.1 na exportação.")}));
  // The counts are per photo, not per placement: 2 + 1 + 1 + 2 = 6 photos over twelve frames.
  EXPECT_EQ(r->Color.AssumedSRGB, 2);
  EXPECT_EQ(r->Color.SRGB, 1);
  EXPECT_EQ(r->Color.InvalidICC, 1);
  EXPECT_EQ(r->Color.ToConvert, 2);
  EXPECT_EQ(r->Color.ConversionUnavailable, 0);
  EXPECT_TRUE(r->Color.EngineAvailable);
  EXPECT_EQ(r->Color.EngineInfo, ColorEngineInfo());
  // The invalid-profile finding sorts first and carries the full path.
  EXPECT_EQ(r->Items[0].PhotoFile, a.Env.Path(Q("broken.jpg")));
}

TEST(AlbumPreflight, SpreadBackgroundThatTheRendererCannotLoadIsAnError) {
  PreflightAlbum a(2);
  // Spread 0's background points at a file that is never written.
  a.Project.Spreads()[0]->BackgroundImageFile = a.Env.Path(Q("missing.png"));
  // bg.png exists but reports a size of 0 × 0.
  a.AddPhoto(Q("bg.png"), 0, 0);
  a.Project.Spreads()[1]->BackgroundImageFile = a.Env.Path(Q("bg.png"));
  // Clearing the photo list keeps bg.png from being reported as an unused import.
  a.Project.PhotoFiles().clear();
  const auto r = a.Run();
  // A missing background is named by its full path, an unreadable one by its file name.
  ASSERT_EQ(Messages(*r), (QStringList{Q("Lâmina 01-02 — imagem de fundo não encontrada: ") + a.Env.Path(Q("missing.png")),
                                       Q("Lâmina 03-04 — imagem de fundo ilegível: bg.png")}));
  EXPECT_EQ(r->Items[1].SpreadIndex, 1);
  EXPECT_EQ(r->Items[1].Category, pcIntegrity);
  EXPECT_FALSE(r->CanExport());
  // Outside the scope the background is not looked at.
  EXPECT_EQ(a.Run({1})->ErrorCount, 1);
}

TEST(AlbumPreflight, CoverBoardAssetsAndFonts) {
  PreflightAlbum a;
  TAlbumCover& cover = a.Project.Cover();
  cover.Enabled = true;
  // Adds a cover object of the given kind and file at x with width w; y is fixed at 0.1 and height
  // at 0.2. The returned pointer lets a caller set more fields.
  const auto addObject = [&](TCoverObjectKind kind, const QString& file, double x = 0.1, double w = 0.2) {
    auto o = std::make_unique<TCoverObject>();
    o->Kind = kind;
    o->FilePath = file;
    o->X = x;
    o->W = w;
    o->Y = 0.1;
    o->H = 0.2;
    cover.Objects().push_back(std::move(o));
    return cover.Objects().back().get();
  };
  // A cover photo whose file does not exist.
  addObject(cokPhoto, a.Env.Path(Q("gone.jpg")));
  // logo.png reports a size of 0 × 0, so it is unreadable.
  a.AddPhoto(Q("logo.png"), 0, 0);
  addObject(cokImage, a.Env.Path(Q("logo.png")));
  a.AddPhoto(Q("small.png"), 100, 100);
  // The box is 0.2 × 2000 = 400 px, 4 inches at 100 dpi, so small.png's 100 pixels across it give
  // 25 dpi. Its right edge, 0.9 + 0.2 = 1.1, is also past the board.
  addObject(cokImage, a.Env.Path(Q("small.png")), 0.9, 0.2);  // also beyond the board
  TCoverObject* text = addObject(cokText, {});
  text->Text = Q("  Ana & João — casamento em Lisboa, 2026");
  // The font name carries surrounding spaces; the callback receives it trimmed.
  text->FontName = Q(" Fonte Rara ");
  // A second text, in the one font the callback reports as installed.
  addObject(cokText, {})->FontName = Q("Instalada");
  // A gradient at x -0.5, well off the board.
  addObject(cokGradient, {}, -0.5);
  cover.Objects().back()->Visible = false;  // hidden: nothing reported
  // A folder named like a photo, used as a cover photo.
  const QString folder = a.Env.Path(Q("pasta.jpg"));
  ASSERT_TRUE(QDir().mkpath(folder));
  addObject(cokPhoto, folder);
  // Clearing the photo list keeps AddPhoto's files from being reported as unused imports.
  a.Project.PhotoFiles().clear();

  QStringList askedFonts;
  // Records every font asked about and reports only Instalada as installed.
  const TFontInstalledFunc fonts = [&](const QString& f) {
    askedFonts.append(f);
    return f == Q("Instalada");
  };

  // An invalid board: one error and nothing more of the cover.
  const auto bad = a.Run({}, true, fonts);
  // The report still records that the cover was examined, and its single error is marked as a
  // cover item.
  EXPECT_EQ(Messages(*bad),
            QStringList{Q("CAPA — dimensão física / DPI do gabarito inválidos: a capa não pode ser exportada.")});
  EXPECT_TRUE(bad->CoverVerified);
  EXPECT_TRUE(bad->Items[0].IsCover);

  cover.Template().BoardWidthCm = 50.8;  // 2000 x 1000 px at 100 dpi
  cover.Template().BoardHeightCm = 25.4;
  // Both this cover background and the spread-0 background are missing.
  cover.Background().ImagePath = a.Env.Path(Q("missing-bg.jpg"));
  a.Project.Spreads()[0]->BackgroundImageFile = a.Env.Path(Q("spread-bg.png"));
  const auto r = a.Run({}, true, fonts);
  // Errors come before warnings. Within a severity, cover findings come before the spread-0
  // background error, and findings in the same place sort by their text.
  EXPECT_EQ(Messages(*r),
            (QStringList{
                Q("CAPA — foto não encontrada: ") + a.Env.Path(Q("gone.jpg")),
                Q("CAPA — foto não é um arquivo de foto: ") + folder,
                Q("CAPA — imagem de fundo não encontrada: ") + a.Env.Path(Q("missing-bg.jpg")),
                Q("CAPA — imagem ilegível: logo.png"),
                Q("Lâmina 01-02 — imagem de fundo não encontrada: ") + a.Env.Path(Q("spread-bg.png")),
                Q("CAPA — imagem \"small.png\" ultrapassa a superfície da capa."),
                Q("CAPA — imagem \"small.png\": RESOLUÇÃO BAIXA, 25 DPI efetivos."),
                Q("CAPA — texto \"Ana & João — casamento em Li\": a fonte \"Fonte Rara\" não está instalada; será "
                  "substituída na exportação."),
                // The last photo lies over the text's box, painted after it.
                Q("CAPA — texto \"Ana & João — casamento em Lisb\": coberto por uma foto."),
            }));
  // Each font is asked about once, trimmed, in object order.
  EXPECT_EQ(askedFonts, (QStringList{Q("Fonte Rara"), Q("Instalada")}));
  // Every finding not tied to a spread belongs to the cover and names no frame.
  for (const TPreflightItem& it : r->Items) {
    if (it.SpreadIndex >= 0) continue;
    EXPECT_TRUE(it.IsCover) << it.Msg.toStdString();
    EXPECT_EQ(it.SlotIndex, -1);
  }
  // Without the cover asked for, or disabled, nothing of it is examined.
  EXPECT_FALSE(a.Run({}, false, fonts)->CoverVerified);
  cover.Enabled = false;
  // With the cover disabled, only the spread background error remains.
  EXPECT_EQ(a.Run({}, true, fonts)->ErrorCount, 1);
}

// Every cover object a finding tells of is named as the user finds it on the
// board and in the objects card: its kind and its text, name or file, never a
// number.
TEST(AlbumPreflight, CoverObjectsAreNamedByKindAndTextOrName) {
  struct Case {
    const char* name;
    TCoverObjectKind kind;
    QString text, displayName, file, expected;
  };
  // Images and gradients are named by their display name before their file name. A text is named
  // by its own words, with whitespace and newlines collapsed to single spaces and the ends
  // trimmed, and by its display name only when it has no letters.
  const Case cases[] = {
      {"a photo by its file", cokPhoto, {}, {}, Q("/fotos/praia.jpg"), Q("foto \"praia.jpg\"")},
      {"an image by its name in the objects card", cokImage, {}, Q("Logo do estúdio"), Q("/x/logo.png"),
       Q("imagem \"Logo do estúdio\"")},
      {"a photo without a file", cokPhoto, {}, {}, {}, Q("foto sem arquivo")},
      {"a gradient", cokGradient, {}, {}, {}, Q("gradiente linear")},
      {"a gradient by its name", cokGradient, {}, Q("Faixa"), {}, Q("gradiente linear \"Faixa\"")},
      {"a text by its first characters", cokText, Q("  Ana &\nPedro  "), Q("Título"), {}, Q("texto \"Ana & Pedro\"")},
      {"a text without letters by its name", cokText, {}, Q("Título"), {}, Q("texto \"Título\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreflightAlbum a;
    TAlbumCover& cover = a.Project.Cover();
    cover.Enabled = true;
    // A 50.8 × 25.4 cm board, 2000 × 1000 px at 100 dpi.
    cover.Template().BoardWidthCm = 50.8;
    cover.Template().BoardHeightCm = 25.4;
    auto o = std::make_unique<TCoverObject>();
    o->Kind = c.kind;
    o->Text = c.text;
    o->DisplayName = c.displayName;
    o->FilePath = c.file;
    o->X = 0.9, o->W = 0.3;  // past the right edge, far from any letter
    // A 1-point, left-aligned font keeps any text's letters on the board, so only the box finding
    // names the object.
    o->FontSizePt = 1;
    o->Alignment = ctaLeft;
    o->MaskPng = Q("bm90IGEgcG5n");  // no picture
    cover.Objects().push_back(std::move(o));
    QStringList layout;
    const auto r = a.Run({}, true);
    // Keeps layout findings, plus mask findings from any category, so the naming of both can be
    // compared.
    for (const TPreflightItem& it : r->Items)
      if (it.Category == pcLayout || it.Msg.contains(Q("máscara"))) layout << it.Msg;
    const QString named = Q("CAPA — ") + c.expected;
    // A gradient's mask is not looked at.
    QStringList expected{named + Q(" ultrapassa a superfície da capa.")};
    // The mask finding is listed before the edge finding.
    if (c.kind != cokGradient) expected.prepend(named + Q(": máscara ilegível."));
    EXPECT_EQ(layout, expected);
  }
}

// The effective resolution of a cover picture takes each side of what it shows
// on that side of its box: wide, tall and square pictures on a 2:1 board.
TEST(AlbumPreflight, CoverPicturesAreMeasuredOnBothSidesOfTheBoard) {
  struct Case {
    const char* Name;
    bool Background;  // else an object of a square box, 5 x 5 inches
    int W, H;
    double Dpi;
  };
  // The board is 20 × 10 inches and a background covers it. Each side gives its own density and
  // the lower one counts: 1600 × 200 gives 80 and 20, 200 × 1600 gives 10 and 160, 400 × 400 gives
  // 20 and 40. The object box is 500 × 500 px, 5 inches square: 500 × 250 gives 100 and 50, and
  // 300 × 300 gives 60.
  const Case cases[] = {
      {"wide background", true, 1600, 200, 20},  {"tall background", true, 200, 1600, 10},
      {"square background", true, 400, 400, 20}, {"wide object", false, 500, 250, 50},
      {"tall object", false, 250, 500, 50},      {"square object", false, 300, 300, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PreflightAlbum a;
    TAlbumCover& cover = a.Project.Cover();
    cover.Enabled = true;
    cover.Template().BoardWidthCm = 20 * INCH_CM;  // 2000 x 1000 px at 100 dpi
    cover.Template().BoardHeightCm = 10 * INCH_CM;
    a.AddPhoto(Q("capa.png"), c.W, c.H);
    // The photo only supplies the picture's size; clearing the list keeps it from being an unused
    // import.
    a.Project.PhotoFiles().clear();
    const QString path = a.Env.Path(Q("capa.png"));
    if (c.Background) {
      cover.Background().ImagePath = path;
    } else {
      auto o = std::make_unique<TCoverObject>();
      o->Kind = cokImage;
      o->FilePath = path;
      o->X = o->Y = 0.1;
      o->W = 0.25;
      o->H = 0.5;
      cover.Objects().push_back(std::move(o));
    }
    const auto r = a.Run({}, true);
    // The low-resolution finding must be the only item, so nothing else about the picture or its
    // box is reported.
    ASSERT_EQ(r->Items.size(), 1u) << Messages(*r).join('\n').toStdString();
    EXPECT_NEAR(r->Items[0].MeasuredValue, c.Dpi, 1e-9) << r->Items[0].Msg.toStdString();
  }
}

TEST(AlbumPreflight, ItemsSortBySeverityPlaceFrameAndMessageKeepingTies) {
  const auto item = [](TPfSeverity sev, int spread, int slot, const char* msg, bool cover = false) {
    TPreflightItem it;
    it.Severity = sev;
    it.SpreadIndex = spread;
    it.SlotIndex = slot;
    it.Msg = Q(msg);
    it.IsCover = cover;
    return it;
  };
  // Expected order: the error first, wherever it sits. Among warnings, the cover item comes first,
  // then spread 0 with its spread-level item (slot -1) ahead of slot 1, then spread 2, then the
  // non-cover item with no spread. The info item comes last. Items in the same place sort by their
  // text.
  std::vector<TPreflightItem> items = {
      item(pfInfo, -1, -1, "i"),        item(pfWarn, -1, -1, "global"), item(pfWarn, 2, 0, "s2"),
      item(pfWarn, 0, 1, "b"),          item(pfWarn, 0, -1, "z"),       item(pfWarn, 0, 1, "a"),
      item(pfWarn, -1, -1, "c", true),  item(pfError, 5, 0, "e"),       item(pfWarn, 0, 1, "a"),
      item(pfWarn, 0, 1, "\xC3\xA9"),   item(pfWarn, 0, 1, "\x7A"),
  };
  // Marks the first of the two equal "a" items so that stability can be checked.
  items[5].PhotoFile = Q("first");
  StableSortItems(items);
  QStringList order;
  for (const auto& it : items) order.append(it.Msg);
  EXPECT_EQ(order, (QStringList{Q("e"), Q("c"), Q("z"), Q("a"), Q("a"), Q("b"), Q("z"), Q("\xC3\xA9"), Q("s2"),
                                Q("global"), Q("i")}));
  EXPECT_EQ(items[3].PhotoFile, Q("first"));  // equal items keep their order
}

TEST(AlbumPreflight, LabelsAndCategoryTexts) {
  // Spread index i labels pages 2i + 1 and 2i + 2, padded to two digits; index 49 gives 99-100,
  // wider than the padding.
  EXPECT_EQ(SpreadLabel(0), Q("01-02"));
  EXPECT_EQ(SpreadLabel(1), Q("03-04"));
  EXPECT_EQ(SpreadLabel(49), Q("99-100"));
  EXPECT_EQ(PfCategoryLabel(pcUsage), Q("Uso das fotos"));
  EXPECT_EQ(PfCategoryLabel(pcRepetition), Q("Repetições"));
  EXPECT_EQ(PfCategoryLabel(pcLayout), Q("Layout / área segura"));
}

// A spread's image objects and masks are checked as the export will load
// them; an object without a file is left alone.
TEST(AlbumPreflight, SpreadImageObjectsAndMasksThatCannotBeLoadedAreErrors) {
  PreflightAlbum a(2);
  a.AddPhoto(Q("ok.png"));
  // ok.png is a loadable picture; clearing the list keeps it from counting as an unused import.
  a.Project.PhotoFiles().clear();
  // Plain text bytes under a .png name.
  ASSERT_TRUE(WriteTestFile(a.Env.Path(Q("texto.png")), "isto não é uma imagem"));
  const auto add = [&](int spread, const QString& file, const QString& mask = {}) {
    auto obj = std::make_unique<TSpreadObject>();
    obj->Kind = sokImage;
    obj->FilePath = file;
    obj->MaskPng = mask;
    a.Project.Spreads()[spread]->Objects().push_back(std::move(obj));
  };
  // Spread 0 gets a loadable image, a missing one, and one with no file, which is left alone.
  // Spread 1 gets the text file and a good image whose mask is a hostile PNG.
  add(0, a.Env.Path(Q("ok.png")));
  add(0, a.Env.Path(Q("ausente.png")));
  add(0, {});
  add(1, a.Env.Path(Q("texto.png")));
  add(1, a.Env.Path(Q("ok.png")), QString::fromLatin1(hostile::PngHugeTextChunk(true).toBase64()));
  a.Sizes[a.Env.Path(Q("texto.png"))] = {10, 10};  // the header reader alone would let it pass
  const auto r = a.Run();
  // On spread 1 the mask message sorts before texto.png's by text. The missing image is named by
  // file name and then by full path.
  EXPECT_EQ(Messages(*r),
            (QStringList{Q("Lâmina 01-02 — imagem \"ausente.png\" não encontrada: ") + a.Env.Path(Q("ausente.png")),
                         Q("Lâmina 03-04 — imagem \"ok.png\": máscara ilegível."),
                         Q("Lâmina 03-04 — imagem \"texto.png\" ilegível: texto.png")}));
  EXPECT_EQ(r->ErrorCount, 3);
  // The second item is the mask finding on spread 1.
  EXPECT_EQ(r->Items[1].SpreadIndex, 1);
}

// A spread object a finding tells of is named as the user finds it on the
// canvas and in the objects card: its kind and its text or name, never a
// number (the objects card shows none).
TEST(AlbumPreflight, SpreadObjectsAreNamedByKindAndTextOrName) {
  struct Case {
    const char* name;
    TSpreadObjectKind kind;
    QString text, displayName, file, mask, expected;
  };
  const QString badMask = Q("bm90IGEgcG5n");  // no picture
  // The naming follows the cover's rules: an image's display name before its file name, and a
  // text's own collapsed words before its display name. A text of spaces alone counts as having no
  // letters.
  const Case cases[] = {
      {"a missing image by its name in the objects card", sokImage, {}, Q("Logo do estúdio"), Q("logo.png"), {},
       Q("imagem \"Logo do estúdio\" não encontrada: ")},
      {"a missing image by its file", sokImage, {}, {}, Q("logo.png"), {}, Q("imagem \"logo.png\" não encontrada: ")},
      {"an image's mask", sokImage, {}, Q("Logo do estúdio"), {}, badMask,
       Q("imagem \"Logo do estúdio\": máscara ilegível.")},
      {"an image without a file", sokImage, {}, {}, {}, badMask, Q("imagem sem arquivo: máscara ilegível.")},
      {"a text's mask, by its first characters", sokText, Q(" Ana &\nPedro "), Q("Título"), {}, badMask,
       Q("texto \"Ana & Pedro\": máscara ilegível.")},
      {"a text without letters, by its name", sokText, Q("  "), Q("Título"), {}, badMask,
       Q("texto \"Título\": máscara ilegível.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreflightAlbum a(2);
    auto o = std::make_unique<TSpreadObject>();
    o->Kind = c.kind;
    o->Text = c.text;
    o->DisplayName = c.displayName;
    o->FilePath = c.file.isEmpty() ? QString() : a.Env.Path(c.file);
    o->MaskPng = c.mask;
    a.Project.Spreads()[1]->Objects().push_back(std::make_unique<TSpreadObject>());  // a gradient before it
    a.Project.Spreads()[1]->Objects().push_back(std::move(o));
    // A message about a missing file ends with its full path; a case without a file ends at the
    // object's name.
    const QString expected = Q("Lâmina 03-04 — ") + c.expected + (c.file.isEmpty() ? QString() : a.Env.Path(c.file));
    EXPECT_EQ(Messages(*a.Run()), QStringList{expected});
  }
}

// A folder, a FIFO or a device where a picture is expected is no photo file,
// wherever it stands: a frame's photo, a spread background, an image object,
// a cover photo and the cover background.
TEST(AlbumPreflight, AFolderFifoOrDeviceIsNoPhotoFileAtEveryPictureItsPlaceTakes) {
  TestEnv env;
  const QString folder = env.Path(Q("pasta.jpg"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString fifo = env.Path(Q("fila.jpg"));
  // mkfifo must return 0, or there would be no FIFO to check.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {folder, fifo, Q("/dev/null")}) {
    SCOPED_TRACE(path.toStdString());
    PreflightAlbum a;
    // The same path is used at all five picture places in one album, so a single run yields five
    // integrity findings.
    a.Project.PhotoFiles().append(path);
    a.AddFrame(0, 0);
    a.Project.Spreads()[0]->BackgroundImageFile = path;
    auto object = std::make_unique<TSpreadObject>();
    object->Kind = sokImage;
    object->FilePath = path;
    a.Project.Spreads()[0]->Objects().push_back(std::move(object));
    TAlbumCover& cover = a.Project.Cover();
    cover.Enabled = true;
    cover.Template().BoardWidthCm = 50.8;
    cover.Template().BoardHeightCm = 25.4;
    cover.Background().ImagePath = path;
    auto photo = std::make_unique<TCoverObject>();
    photo->Kind = cokPhoto;
    photo->FilePath = path;
    photo->X = photo->Y = 0.1;
    photo->W = photo->H = 0.2;
    cover.Objects().push_back(std::move(photo));

    // Both lists are sorted because the test checks which findings appear, not their order.
    QStringList found = Messages(*a.Run({}, true), pcIntegrity);
    found.sort();
    QStringList expected = {Q("Fotografia original não é um arquivo de foto: ") + path,
                            Q("Lâmina 01-02 — imagem de fundo não é um arquivo de foto: ") + path,
                            Q("Lâmina 01-02 — imagem \"%1\" não é um arquivo de foto: ").arg(QFileInfo(path).fileName()) + path,
                            Q("CAPA — foto não é um arquivo de foto: ") + path,
                            Q("CAPA — imagem de fundo não é um arquivo de foto: ") + path};
    expected.sort();
    EXPECT_EQ(found, expected);
  }
}

// A text whose letters the spread's edge cuts, or its own box when the box
// clips it (a text drawn through a layer: here, not fully opaque), is a
// layout warning naming the text; the fold cuts nothing. The spread is 4000 x
// 2000 pixels at the output resolution, where 60 pt is an em of 83 pixels.
TEST(AlbumPreflight, TextsCutByTheSpreadsEdgeOrTheirBoxAreNamed) {
  const QString title = Q("Ana & Pedro — Casamento no Jardim das Flores");
  struct Case {
    const char* name;
    QString text;
    double pt, x, y, w, h;
    int align;
    std::uint8_t opacity;
    QStringList expected;
  };
  const QString shortName = Q("Ana & Pedro");
  // Box fractions are taken of 4000 × 2000 px. The fold case spans 1600 to 2400 around the fold at
  // 2000 and yields nothing. A box 0.05 wide is 200 px, narrower than the text, so the letters
  // overflow it; this is reported only at opacity 200, where the box clips. At x -0.02 the
  // 160-pixel box itself crosses the left edge, and the edge finding is the one reported.
  const Case cases[] = {
      {"fits its box and the spread", shortName, 60, 0.3, 0.4, 0.4, 0.2, 1, 255, {}},
      {"across the fold", shortName, 60, 0.4, 0.4, 0.2, 0.2, 1, 255, {}},
      {"centred in a box as wide as the spread, cut at both ends", title, 150, 0, 0.3, 1, 0.4, 1, 255,
       {Q("Lâmina 01-02 — texto \"Ana & Pedro — Casamento no Jar\": letras cortadas pela borda da lâmina.")}},
      {"cut at the left edge", shortName, 60, -0.1, 0.4, 0.3, 0.2, 0, 255,
       {Q("Lâmina 01-02 — texto \"Ana & Pedro\": letras cortadas pela borda da lâmina.")}},
      {"cut at the right edge", shortName, 60, 0.9, 0.4, 0.3, 0.2, 0, 255,
       {Q("Lâmina 01-02 — texto \"Ana & Pedro\": letras cortadas pela borda da lâmina.")}},
      {"cut at the top edge", shortName, 60, 0.3, -0.05, 0.4, 0.06, 1, 255,
       {Q("Lâmina 01-02 — texto \"Ana & Pedro\": letras cortadas pela borda da lâmina.")}},
      {"cut by the box that clips it", shortName, 60, 0.4, 0.4, 0.05, 0.2, 1, 200,
       {Q("Lâmina 01-02 — texto \"Ana & Pedro\": letras cortadas pela caixa do texto.")}},
      {"wider than a box that does not clip it", shortName, 60, 0.4, 0.4, 0.05, 0.2, 1, 255, {}},
      {"cut by the box that clips it and by the left edge the box crosses", shortName, 60, -0.02, 0.4, 0.04, 0.2, 1,
       200, {Q("Lâmina 01-02 — texto \"Ana & Pedro\": letras cortadas pela borda da lâmina.")}},
      // Its letters would reach past the left edge, but the box inside the
      // spread (x 20..100) clips them first.
      {"cut by the box that clips it inside the spread, near the left edge", shortName, 60, 0.005, 0.4, 0.02, 0.2, 1,
       200, {Q("Lâmina 01-02 — texto \"Ana & Pedro\": letras cortadas pela caixa do texto.")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreflightAlbum a;
    auto text = std::make_unique<TSpreadObject>();
    text->Kind = sokText;
    text->Text = c.text;
    text->FontName = Q("DejaVu Sans");
    text->FontSizePt = c.pt;
    text->X = c.x, text->Y = c.y, text->W = c.w, text->H = c.h;
    text->TextAlign = c.align;
    text->Opacity = c.opacity;
    a.Project.Spreads()[0]->Objects().push_back(std::move(text));
    const auto r = a.Run();
    EXPECT_EQ(Messages(*r), c.expected);
    // Only one finding is expected, so Items[0] is it: a layout warning on spread 0.
    if (!c.expected.isEmpty()) {
      EXPECT_EQ(r->Items[0].Category, pcLayout);
      EXPECT_EQ(r->Items[0].Severity, pfWarn);
      EXPECT_EQ(r->Items[0].SpreadIndex, 0);
    }
  }
}

// The trim line and the safe line, for the tables below: 20 mm of bleed (79
// pixels at the output resolution) and a safe margin of 50 mm (197 pixels),
// both counted from the print's edge. "Ana & Pedro" at 60 pt is an em of 83
// pixels, about 550 pixels wide.
void SetPrintMargins(TAlbumProject& AProject) {
  // Sets the bleed on both axes; the text tables may set it again per case afterwards.
  AProject.SetBleedHMm(20);
  AProject.SetBleedVMm(20);
  AProject.SetSafeMarginMm(50);
}

// Message tails shared by the spread and cover text tables.
const char* const kCutByTrim = "letras além da linha de corte (serão cortadas no refile).";
const char* const kOutsideSafe = "letras fora da área segura.";

// A spread's text is named once, by the furthest line its letters cross: the
// spread's edge (or its own box), the trim line, the safe line. Its box
// counts for nothing, nor does the fold. The spread is 4000 x 2000 pixels.
TEST(AlbumPreflight, SpreadTextsPastTheTrimOrOutsideTheSafeAreaAreNamed) {
  struct Case {
    const char* name;
    double x, y, w;
    int align;
    const char* expected;  // what the one finding says of the letters, or nothing
    double turn = 0;
    std::uint8_t opacity = 255;
    double bleedHMm = 20, bleedVMm = 20;  // the trim line at the sides, and at the top and bottom
  };
  const char* const byEdge = "letras cortadas pela borda da lâmina.";
  // At x 0.075 the box starts at 300 px, inside the 197-pixel safe line. x 0.035 is 140 px,
  // between the safe line and the trim, and x 0.01 is 40 px, inside the 79-pixel bleed.
  // Right-aligned boxes end at 0.99 × 4000 = 3960 (40 px from the edge) or 0.965 × 4000 = 3860
  // (140 px). Turned upright, the box centre sits at 0.1275 × 2000 + 50 = 305 px, so centred
  // letters about 550 px long reach up to about 30 px, in the bleed.
  const Case cases[] = {
      {"inside the safe area, near its line", 0.075, 0.4, 0.3, 0, nullptr},
      {"between the safe line and the trim at the left", 0.035, 0.4, 0.3, 0, kOutsideSafe},
      {"in the bleed at the left", 0.01, 0.4, 0.3, 0, kCutByTrim},
      {"past the left edge", -0.01, 0.4, 0.3, 0, byEdge},
      {"in the bleed at the right", 0.69, 0.4, 0.3, 2, kCutByTrim},
      {"between the safe line and the trim at the right", 0.665, 0.4, 0.3, 2, kOutsideSafe},
      {"in the bleed at the top", 0.3, 0.0125, 0.3, 0, kCutByTrim},
      {"between the safe line and the trim at the top", 0.3, 0.0625, 0.3, 0, kOutsideSafe},
      {"in the bleed at the bottom", 0.3, 0.941, 0.3, 0, kCutByTrim},
      {"between the safe line and the trim at the bottom", 0.3, 0.891, 0.3, 0, kOutsideSafe},
      {"centred in a box across the whole spread and the fold", 0, 0.4, 1, 1, nullptr},
      {"turned upright, up into the bleed", 0.4, 0.1275, 0.2, 1, kCutByTrim, 90},
      // Left-aligned in a box 1600 pixels wide: turned upright its letters
      // run down from 800 pixels above the box's middle, none below it.
      {"left-aligned in a wide box turned upright, its start up into the bleed", 0.2, 0.395, 0.4, 0, kCutByTrim, 90},
      {"in the side bleed, wider than the bleed at the top and bottom", 0.01, 0.4, 0.3, 0, kCutByTrim, 0, 255, 20, 5},
      {"in the bleed and cut by the box that clips it", 0.01, 0.4, 0.02, 0, "letras cortadas pela caixa do texto.",
       0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreflightAlbum a;
    SetPrintMargins(a.Project);
    // A case may set its own bleed. With 5 mm at the top and bottom the side trim stays at 79 px,
    // so 40 px from the side is still past it.
    a.Project.SetBleedHMm(c.bleedHMm);
    a.Project.SetBleedVMm(c.bleedVMm);
    auto text = std::make_unique<TSpreadObject>();
    text->Kind = sokText;
    // SetTitle gives the object the title named in the expected messages, in a box 0.05 × 2000 =
    // 100 px tall, turned by the case's angle.
    SetTitle(*text, c.x, c.y, c.w, 0.05, c.turn);
    text->TextAlign = c.align;
    text->Opacity = c.opacity;
    a.Project.Spreads()[0]->Objects().push_back(std::move(text));
    const auto r = a.Run();
    EXPECT_EQ(Messages(*r), c.expected ? QStringList{Q("Lâmina 01-02 — texto \"Ana & Pedro\": ") + Q(c.expected)}
                                       : QStringList());
    // Whatever appears must be a layout warning on spread 0.
    for (const TPreflightItem& it : r->Items) {
      EXPECT_EQ(it.Category, pcLayout);
      EXPECT_EQ(it.Severity, pfWarn);
      EXPECT_EQ(it.SpreadIndex, 0);
    }
  }
}

// The cover's texts likewise, drawn as the cover draws them (outline and
// layer included), against the template's trim and safe guides where it has
// them, else the project's bleed and safe margin counted from the bleed guide
// or the board's edge; letters past the board's edge are named as cut by it.
// A text whose box leaves the board keeps only that finding. The board is
// 2000 x 1000 pixels.
TEST(AlbumPreflight, CoverTextsPastTheTrimOrOutsideTheSafeAreaAreNamed) {
  enum Guides { none, trimAndSafe, bleedOnly, twoTrims };
  struct Case {
    const char* name;
    double x, y, w;
    TCoverTextAlign align;
    QString expected;  // the one finding, or nothing
    Guides guides = none;
    double turn = 0, outlinePt = 0;
    bool shadow = false;
  };
  const auto named = [](const char* what) { return Q("CAPA — texto \"Ana & Pedro\": ") + Q(what); };
  const QString byTrim = named(kCutByTrim), outsideSafe = named(kOutsideSafe);
  const Case cases[] = {
      {"inside the safe area", 0.15, 0.45, 0.3, ctaLeft, {}},
      {"between the safe line and the trim", 0.07, 0.45, 0.3, ctaLeft, outsideSafe},
      {"in the bleed", 0.02, 0.45, 0.3, ctaLeft, byTrim},
      {"past the edge", -0.01, 0.45, 0.3, ctaLeft, named("letras cortadas pela borda da capa.")},
      {"its box past the edge, its letters on the board", -0.01, 0.45, 0.3, ctaRight,
       Q("CAPA — texto \"Ana & Pedro\" ultrapassa a superfície da capa.")},
      {"letters past the edge of a box on the board", 0.02, 0.45, 0.05, ctaCenter,
       named("letras cortadas pela borda da capa.")},
      {"in the bleed at the right", 0.68, 0.45, 0.3, ctaRight, byTrim},
      {"in the bleed at the bottom", 0.3, 0.882, 0.3, ctaLeft, byTrim},
      {"turned upright, up into the bleed", 0.4, 0.255, 0.2, ctaCenter, byTrim, none, 90},
      {"its outline in the bleed", 0.0425, 0.45, 0.3, ctaLeft, byTrim, none, 0, 8},
      {"without the outline, between the safe line and the trim", 0.0425, 0.45, 0.3, ctaLeft, outsideSafe},
      {"with a shadow, in the bleed", 0.02, 0.45, 0.3, ctaLeft, byTrim, none, 0, 0, true},
      {"the trim guide further in than the bleed", 0.06, 0.45, 0.3, ctaLeft, byTrim, trimAndSafe},
      {"the safe guide further in than the safe margin", 0.12, 0.45, 0.3, ctaLeft, outsideSafe, trimAndSafe},
      {"the bleed guide moves the trim in", 0.06, 0.45, 0.3, ctaLeft, byTrim, bleedOnly},
      {"between two trim guides, inside the one nearer the edge", 0.05, 0.45, 0.3, ctaLeft, outsideSafe, twoTrims},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PreflightAlbum a;
    SetPrintMargins(a.Project);
    TAlbumCover& cover = a.Project.Cover();
    cover.Enabled = true;
    cover.Template().BoardWidthCm = 50.8;
    cover.Template().BoardHeightCm = 25.4;
    // Guides at 2 cm (79 pixels), 4 cm (157 pixels) and 8 cm (315 pixels)
    // in from the left edge, and one of another kind nearer to it that
    // bounds nothing.
    const auto guide = [&](double AAt, TCoverGuideKind AKind) {
      auto g = std::make_unique<TCoverGuide>();
      g->PositionCm = AAt;
      g->Kind = AKind;
      cover.Template().Guides().push_back(std::move(g));
    };
    // The generic guide at 1 cm is always added. With the trim at 4 cm (157 px) and safe at 8 cm
    // (315 px), x 0.06 (120 px) is past the trim, and x 0.12 (240 px) is inside the project's
    // 197-pixel safe line but outside the guide's. A bleed guide at 2 cm moves the trim to 79 + 79
    // px, beyond 120. Of two trim guides, the one at 2 cm bounds, so 100 px is not past it.
    guide(1, cgkGeneric);
    if (c.guides == trimAndSafe) guide(4, cgkTrim), guide(8, cgkSafe);
    if (c.guides == bleedOnly) guide(2, cgkBleed);
    if (c.guides == twoTrims) guide(4, cgkTrim), guide(2, cgkTrim);
    auto text = std::make_unique<TCoverObject>();
    text->Kind = cokText;
    // The box is 0.1 × 1000 = 100 px tall; turned upright its centre is at 0.255 × 1000 + 50 = 305
    // px, as in the spread table.
    SetTitle(*text, c.x, c.y, c.w, 0.1, c.turn);
    text->Alignment = c.align;
    // The outline is enabled only when its width is above zero.
    text->TextStrokeEnabled = c.outlinePt > 0;
    text->TextStrokeWidthPt = c.outlinePt;
    text->ShadowEnabled = c.shadow;
    cover.Objects().push_back(std::move(text));
    const auto r = a.Run({}, true);
    EXPECT_EQ(Messages(*r), c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
    for (const TPreflightItem& it : r->Items) {
      EXPECT_EQ(it.Category, pcLayout);
      EXPECT_EQ(it.Severity, pfWarn);
      EXPECT_TRUE(it.IsCover);
    }
  }
}

// Every photo the export would refuse is an error naming its reason, without a
// colour finding, and shows the spreads where it is placed.
TEST(AlbumPreflight, UnreadablePhotosAreErrorsPlacedOnTheirSpreads) {
  using namespace hostile;
  PreflightAlbum a(3);
  // A valid 320 × 240 JPEG from which the broken variants are cut.
  const QByteArray baseline = hostile::Jpeg(320, 240, false);
  // The four files are: no bytes, plain text, the first third of the JPEG, and the JPEG cut 10
  // bytes into its scan data with its frame size set to 20000 × 20000.
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* Reason;
  } photos[] = {
      {"vazia.jpg", {}, "arquivo vazio"},
      {"texto.jpg", "isto não é uma foto", "não é uma imagem"},
      {"cortada.jpg", baseline.left(baseline.size() / 3), "arquivo incompleto"},
      {"enorme.jpg", WithFrameSize(CutWithEnd(baseline, ScanDataStart(baseline) + 10), 20000, 20000),
       "imagem grande demais (20000 x 20000 px)"},
  };
  QStringList expected;
  for (const auto& p : photos) {
    const int i = a.AddPhoto(Q(p.Name));
    // The bytes are written to the path AddPhoto registered.
    ASSERT_TRUE(WriteTestFile(a.Project.PhotoFiles()[i], p.Bytes));
    // Each photo sits on spreads 0 and 2, so its error lists 01-02, 05-06.
    a.AddFrame(0, i, 0.05 + 0.2 * i, 0.1, 0.1, 0.3);
    a.AddFrame(2, i, 0.05 + 0.2 * i, 0.1, 0.1, 0.3);
    expected << Q("Fotografia original ilegível: %1 — %2").arg(Q(p.Name), Q(p.Reason));
  }
  const auto r = a.Run();
  QStringList errors;
  for (const TPreflightItem& it : r->Items)
    if (it.Severity == pfError) {
      errors << it.Msg;
      EXPECT_EQ(it.PlacedIn, Q("01-02, 05-06")) << it.Msg.toStdString();
    }
  expected.sort();  // findings of equal rank sort by their text
  EXPECT_EQ(errors, expected);
  EXPECT_TRUE(Messages(*r, pcColor).isEmpty());
  // No unreadable photo is classified for colour, so all three counters stay at zero.
  EXPECT_EQ(r->Color.InvalidICC + r->Color.AssumedSRGB + r->Color.SRGB, 0);
  // Within a scope, only the spreads in it are named.
  const auto scoped = a.Run({2});
  for (const TPreflightItem& it : scoped->Items)
    if (it.Severity == pfError) EXPECT_EQ(it.PlacedIn, Q("05-06"));
}

// Geometry no export can print is an error, so the export never starts; edges
// far beyond the page are measured without overflowing (the sanitizer build
// fails on any overflow here).
TEST(AlbumPreflight, GeometryNoExportCanPrintIsAnErrorBeforeAnyFileIsWritten) {
  const QString tooLargeFrame = Q("Lâmina 01-02 — quadro 1 grande demais para ser exportado.");
  const QString badSpreads = Q("Dimensões físicas / DPI inválidos para as lâminas: o álbum não pode ser exportado.");
  const QString badBoard = Q("CAPA — dimensão física / DPI do gabarito inválidos: a capa não pode ser exportada.");
  const QString tooLargeCoverObject = Q("CAPA — foto \"a.png\" grande demais para ser exportada.");
  struct TCase {
    const char* Name;
    // Damage breaks one thing in the fresh fixture before the run.
    std::function<void(PreflightAlbum&)> Damage;
    QString Error;  // empty: the album can be exported
  };
  const TCase cases[] = {
      {"a frame from far above to far below the page",
       [](PreflightAlbum& a) { a.AddFrame(0, 0, 0.1, -1e308, 0.3, 1e308); }, tooLargeFrame},
      {"a frame a million spreads wide", [](PreflightAlbum& a) { a.AddFrame(0, 0, 0, 0, 1e6, 0.5); }, tooLargeFrame},
      {"a frame ten spreads wide prints", [](PreflightAlbum& a) { a.AddFrame(0, 0, -5, 0, 10, 1); }, {}},
      {"spreads a kilometre wide", [](PreflightAlbum& a) { a.Project.SetSpreadWidthCm(1e5); }, badSpreads},
      {"spreads without width", [](PreflightAlbum& a) { a.Project.SetSpreadWidthCm(0); }, badSpreads},
      {"a cover board of 50 metres",
       [](PreflightAlbum& a) {
         a.Project.Cover().Template().BoardWidthCm = 5000;
         a.Project.Cover().Template().BoardHeightCm = 5000;
       },
       badBoard},
      {"a cover object a thousand boards wide",
       [](PreflightAlbum& a) {
         auto o = std::make_unique<TCoverObject>();
         o->Kind = cokPhoto;
         o->FilePath = a.Project.PhotoFiles()[0];
         o->X = -500, o->W = 1000, o->H = 1000;
         a.Project.Cover().Objects().push_back(std::move(o));
       },
       tooLargeCoverObject},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from an exportable album: one photo and the cover enabled on a 30 × 20 cm
    // board.
    PreflightAlbum a;
    a.AddPhoto(Q("a.png"));
    a.Project.Cover().Enabled = true;
    a.Project.Cover().Template().BoardWidthCm = 30;
    a.Project.Cover().Template().BoardHeightCm = 20;
    c.Damage(a);
    const auto r = a.Run({}, true);
    // Collects the error messages in an immediately invoked lambda, so the list can be const and
    // joined into the failure text.
    const QStringList errors = [&] {
      QStringList out;
      for (const TPreflightItem& it : r->Items)
        if (it.Severity == pfError) out << it.Msg;
      return out;
    }();
    // An empty Error means the album must stay exportable, as it does with the frame ten spreads
    // wide.
    if (c.Error.isEmpty()) {
      EXPECT_TRUE(r->CanExport()) << errors.join(u'\n').toStdString();
    } else {
      EXPECT_FALSE(r->CanExport());
      // Other errors may come with the expected one; only its presence is required.
      EXPECT_TRUE(errors.contains(c.Error)) << errors.join(u'\n').toStdString();
    }
  }
}
