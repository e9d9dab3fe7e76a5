// A project in which no stored value is at its default goes through save, load
// and a second save: every value comes back and the second file is the first.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FileTestSupport.h"
#include "model/UFieldTable.h"
#include "model/UProjectFile.h"
#include "support/TestEnv.h"

namespace {

// Sets every slot field away from its default; the fixture test below requires DiffSlot against a
// default TPhotoSlot to report all fields as differing, so any field the file drops shows up in
// the round trip.
TPhotoSlot BusySlot() {
  TPhotoSlot s;
  s.X = 0.3;
  s.Y = 0.125;
  s.Width = 0.45;
  s.Height = 0.6;
  s.PhotoIndex = 2;
  s.PhotoZoom = 1.75;
  s.PhotoOffsetX = -0.25;
  s.PhotoOffsetY = 0.5;
  s.BorderWidthMm = 1.5;
  s.BorderColor = 0x112233;
  s.RotationDeg = -7.25;
  s.FlipH = s.FlipV = true;
  s.PhotoRotationDeg = 270;
  s.PhotoStraightenDeg = 2.5;
  return s;
}

// `n` is the object's index on the cover, so each of the four objects gets its own Id, X and
// ZOrder. DisplayName, FilePath and Text hold non-ASCII letters, a CRLF and a backslash, so the
// file's text escaping is exercised.
TCoverObject BusyCoverObject(TCoverObjectKind kind, int n) {
  TCoverObject o;
  o.Id = QStringLiteral("0000000%1-bbbb-cccc-dddd-eeeeeeeeeeee").arg(n);
  o.Kind = kind;
  o.X = 0.2 + n;
  o.Y = 0.25;
  o.W = 0.4;
  o.H = 0.45;
  o.RotationDeg = 12.5;
  o.Opacity = 200;
  o.Visible = false;
  o.Locked = true;
  o.ZOrder = 3 + n;
  o.DisplayName = QString::fromUtf8("Camada ç\r\nduas linhas");
  o.FilePath = QString::fromUtf8("/capa/foto ação.jpg");
  o.Zoom = 1.25;
  o.OffsetX = 0.125;
  o.OffsetY = -0.125;
  o.BorderWidthMm = 0.75;
  o.BorderColor = 0x445566;
  o.Text = QString::fromUtf8("Título\r\nC:\\capa");
  o.FontName = QStringLiteral("Gill Sans");
  o.FontSizePt = 36.5;
  o.FontColor = 0x0000FF;
  o.Bold = o.Italic = true;
  o.Alignment = ctaRight;
  o.TextStrokeEnabled = true;
  o.TextStrokeColor = 0x00FF00;
  o.TextStrokeWidthPt = 2.25;
  o.TextShadowEnabled = true;
  o.TextShadowColor = 0x123456;
  o.TextShadowOpacity = 90;
  o.TextShadowOffsetXPt = 3.5;
  o.TextShadowOffsetYPt = -1.5;
  o.GradColor0 = 0x654321;
  o.GradColor1 = 0x0F0F0F;
  o.GradAlpha0 = 10;
  o.GradAlpha1 = 20;
  o.GradAngleDeg = 33.5;
  SetBusyEffects(o);
  o.MaskPng = QStringLiteral("iVBORw0KGgoAAAANSUhEUg==");
  return o;
}

// Every stored value away from both the constructor's default and the file's.
std::unique_ptr<TAlbumProject> BusyProject() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(QString::fromUtf8("Casamento Ana & João"));
  p->SetImageOrientationMode(iomLegacyRaw);
  p->SetClosedWidthCm(30.5);
  p->SetClosedHeightCm(21.25);
  p->SetSpreadWidthCm(61.5);
  p->SetSpreadHeightCm(22.5);
  p->SetTrimWidthCm(60.75);
  p->SetTrimHeightCm(21.75);
  p->SetCoverWidthCm(64.125);
  p->SetCoverHeightCm(23.5);
  // The loop below indexes spreads 0 and 1, so the project must hold at least two spreads by then.
  p->SetSpreadCount(2);
  p->SetEditorialMaxPerSpread(4);
  p->SetEditorialMixTags(false);
  p->SetEditorialUseFaceAI(true);
  p->SetDpi(254);
  p->SetColorSpace("AdobeRGB");
  p->SetColorProfile("Adobe RGB (1998)");
  p->SetBleedMm(2.5);
  p->SetBleedHMm(1.5);
  p->SetBleedVMm(1.25);
  p->SetSafeMarginMm(4.5);
  p->SetPhotoGapMm(3.25);
  p->SetIdentityClientId("cliente-42");
  p->SetIdentityName(QString::fromUtf8("Estúdio Luz"));
  p->SetIdentityLogoFile("/logos/luz.png");
  p->SetAlbumExportCounted(true);
  p->SetAlbumCountedForPath("/albuns/velho.vyxa");
  // Only a.jpg and b.jpg are classified and adjusted later; ç.jpg checks that a non-ASCII path
  // survives in the plain list.
  p->PhotoFiles() << "/fotos/a.jpg" << "/fotos/b.jpg" << QString::fromUtf8("/fotos/ç.jpg");
  p->Colors() << "#FF0000" << "#00FF00";

  for (int n = 0; n < 2; ++n) {
    TAlbumSpread& s = *p->Spreads()[size_t(n)];
    s.LeftBackgroundColor = 0x0000FF + n;
    s.RightBackgroundColor = 0x00FF00 + n;
    s.BackgroundImageFile = "/fundos/papel.jpg";
    s.BackgroundImageScope = 1;
    s.BackgroundImageZoom = 1.5;
    s.BackgroundImageOffsetX = 0.25;
    s.BackgroundImageOffsetY = -0.5;
    // A spread in review is never ready: each flag has a spread of its own.
    s.Ready = n == 0;
    s.InReview = n == 1;
    s.Slots().push_back(std::make_unique<TPhotoSlot>(BusySlot()));
    const TSpreadObjectKind kinds[] = {sokGradient, sokImage, sokText};
    for (TSpreadObjectKind kind : kinds) {
      // Kind is overwritten on each pass, so the same object is stored once as each of the three
      // kinds.
      auto o = std::make_unique<TSpreadObject>(BusyObject());
      o->Kind = kind;
      // The file keeps 15 significant digits.
      o->X = 0.3;
      o->Y = 0.375;
      o->RotationDeg = -12.5;
      // Size is read before the push, so the three objects get 0.5, 1.5 and 2.5, each half a step
      // off its index.
      o->ZOrder = double(s.Objects().size()) + 0.5;  // the default is the object's number
      s.Objects().push_back(std::move(o));
    }
  }

  // This tag is added without density arguments; the custom tag below carries dmCustom, and only
  // that one must differ from a default tag in every field.
  TPhotoTag* plain = p->AddTag("Making of");
  plain->EditorialOrder = 5;
  TPhotoTag* custom = p->AddTag(QString::fromUtf8("Festa ç"), "src-id", dmCustom, 2, 5);
  custom->EditorialOrder = 7;
  // Each classification stores the tag's Id. The awkward-text test copies both tag ids and these
  // TagIds, because every BusyProject makes tags of its own.
  p->SetPhotoClassification("/fotos/a.jpg", plain, 3);
  p->SetPhotoClassification("/fotos/b.jpg", custom, 2);
  TPhotoAdjustment adj;
  adj.Enabled = false;
  adj.Exposure = -0.5;
  adj.Contrast = 10;
  adj.Highlights = -20;
  adj.Shadows = 30;
  adj.Whites = -40;
  adj.Blacks = 50;
  adj.Temperature = 12.5;
  adj.Tint = -3.5;
  adj.Saturation = 15;
  adj.Vibrance = 25;
  adj.Sharpen = 35;
  adj.BlackAndWhite = true;
  p->SetPhotoAdjustment("/fotos/a.jpg", &adj);

  TAlbumCover& cover = p->Cover();
  cover.Enabled = true;
  TCoverTemplate& t = cover.Template();
  t.SourceName = "capa.psd";
  // The backslash and CRLF here are a field that SetEveryText later treats as tfEscapedCRLF, so
  // both survive the file as written.
  t.GuideImagePath = QString::fromUtf8("C:\\Capas\\guia\r\nnovo.png");
  t.BoardWidthCm = 64.25;
  t.BoardHeightCm = 31.5;
  t.ReferenceDpiX = 300;
  t.ReferenceDpiY = 150;
  auto guide = std::make_unique<TCoverGuide>();
  guide->Orientation = cgoHorizontal;
  guide->PositionCm = 1.5;
  guide->Kind = cgkSpine;
  guide->LabelText = "Lombada\r\n2 cm";
  t.Guides().push_back(std::move(guide));
  TCoverBackground& bg = cover.Background();
  bg.BaseColor = 0x202020;
  bg.ImagePath = "/capa/fundo.jpg";
  bg.ImageZoom = 2.5;
  bg.ImageOffsetX = 0.75;
  bg.ImageOffsetY = -0.75;
  auto region = std::make_unique<TCoverBackgroundRegion>();
  region->RectX = 0.1;
  region->RectY = 0.2;
  region->RectW = 0.3;
  region->RectH = 0.4;
  region->FilePath = "/capa/regiao.jpg";
  region->Zoom = 1.5;
  region->OffsetX = 0.5;
  region->OffsetY = -0.5;
  bg.Regions().push_back(std::move(region));
  const TCoverObjectKind kinds[] = {cokPhoto, cokImage, cokText, cokGradient};
  for (TCoverObjectKind kind : kinds)
    cover.Objects().push_back(std::make_unique<TCoverObject>(BusyCoverObject(kind, int(cover.Objects().size()))));
  return p;
}

// Comma-joins the names the diff reports; the tests expect "" when two records match.
std::string Join(const FieldDiff& d) { return d.Names().join(u',').toStdString(); }

// The first line in which two files differ, or "" when they are equal.
std::string FirstDifferentLine(const QByteArray& a, const QByteArray& b) {
  // Splitting on LF keeps any CR inside its line, so a CRLF that turns into LF is still caught. A
  // file ending in LF yields a trailing empty element.
  const QList<QByteArray> la = a.split('\n');
  const QList<QByteArray> lb = b.split('\n');
  for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
    // When one file is shorter, its missing lines read as "(end)", so a length difference is
    // reported rather than ignored.
    const QByteArray x = i < la.size() ? la[i] : QByteArray("(end)");
    const QByteArray y = i < lb.size() ? lb[i] : QByteArray("(end)");
    // Line numbers are 1-based. For example, "x\ny" against "x\nz" gives "2: y / z".
    if (x != y) return QString::number(i + 1).toStdString() + ": " + x.toStdString() + " / " + y.toStdString();
  }
  return "";
}

// Every value of `b` equals the one of `a`; `where` names the record.
void ExpectSameProject(const TAlbumProject& a, const TAlbumProject& b) {
  EXPECT_EQ(Join(DiffProjectValues(a, b)), "");
  // Each list's sizes are asserted before indexing `b` in parallel. A failed ASSERT returns from
  // this helper only, and the test goes on.
  ASSERT_EQ(a.Spreads().size(), b.Spreads().size());
  for (size_t n = 0; n < a.Spreads().size(); ++n) {
    const TAlbumSpread& sa = *a.Spreads()[n];
    const TAlbumSpread& sb = *b.Spreads()[n];
    EXPECT_EQ(Join(DiffSpread(sa, sb)), "") << "spread " << n;
    ASSERT_EQ(sa.Slots().size(), sb.Slots().size());
    for (size_t i = 0; i < sa.Slots().size(); ++i)
      EXPECT_EQ(Join(DiffSlot(*sa.Slots()[i], *sb.Slots()[i])), "") << "spread " << n << " slot " << i;
    ASSERT_EQ(sa.Objects().size(), sb.Objects().size());
    for (size_t i = 0; i < sa.Objects().size(); ++i)
      EXPECT_EQ(Join(DiffSpreadObject(*sa.Objects()[i], *sb.Objects()[i])), "") << "spread " << n << " obj " << i;
  }
  ASSERT_EQ(a.PhotoTags().size(), b.PhotoTags().size());
  for (size_t i = 0; i < a.PhotoTags().size(); ++i)
    EXPECT_EQ(Join(DiffTag(*a.PhotoTags()[i], *b.PhotoTags()[i])), "") << "tag " << i;
  // Classifications have no diff helper and are compared field by field: photo, tag id and score.
  ASSERT_EQ(a.PhotoClassifications().size(), b.PhotoClassifications().size());
  for (size_t i = 0; i < a.PhotoClassifications().size(); ++i) {
    const TPhotoClassification& ca = *a.PhotoClassifications()[i];
    const TPhotoClassification& cb = *b.PhotoClassifications()[i];
    EXPECT_EQ(ca.PhotoFile, cb.PhotoFile);
    EXPECT_EQ(ca.TagId, cb.TagId);
    EXPECT_EQ(ca.Score, cb.Score);
  }
  ASSERT_EQ(a.PhotoAdjustments().size(), b.PhotoAdjustments().size());
  for (size_t i = 0; i < a.PhotoAdjustments().size(); ++i) {
    EXPECT_EQ(a.PhotoAdjustments()[i]->PhotoFile, b.PhotoAdjustments()[i]->PhotoFile);
    EXPECT_EQ(Join(DiffAdjustment(a.PhotoAdjustments()[i]->Adj, b.PhotoAdjustments()[i]->Adj)), "");
  }
  const TAlbumCover& ca = a.Cover();
  const TAlbumCover& cb = b.Cover();
  EXPECT_EQ(Join(DiffCoverValues(ca, cb)), "");
  ASSERT_EQ(ca.Template().Guides().size(), cb.Template().Guides().size());
  for (size_t i = 0; i < ca.Template().Guides().size(); ++i)
    EXPECT_EQ(Join(DiffGuide(*ca.Template().Guides()[i], *cb.Template().Guides()[i])), "") << "guide " << i;
  ASSERT_EQ(ca.Background().Regions().size(), cb.Background().Regions().size());
  for (size_t i = 0; i < ca.Background().Regions().size(); ++i)
    EXPECT_EQ(Join(DiffRegion(*ca.Background().Regions()[i], *cb.Background().Regions()[i])), "") << "region " << i;
  ASSERT_EQ(ca.Objects().size(), cb.Objects().size());
  for (size_t i = 0; i < ca.Objects().size(); ++i)
    EXPECT_EQ(Join(DiffCoverObject(*ca.Objects()[i], *cb.Objects()[i])), "") << "cover object " << i;
}

}  // namespace

// Proves the fixture leaves no value at its default, so a field that save or load loses or resets
// cannot go unnoticed by the round-trip tests.
TEST(ProjectRoundTrip, FixtureHasNothingAtItsDefault) {
  auto p = BusyProject();
  const TAlbumProject fresh;
  const TAlbumSpread& s0 = *p->Spreads()[0];
  const TAlbumSpread& s1 = *p->Spreads()[1];
  // A spread is never ready and in review at once: the two spreads together
  // leave no value at its default.
  const FieldDiff d0 = DiffSpread(s0, TAlbumSpread());
  // Each spread leaves one of Ready and InReview at its default. Merging both spreads' differing
  // names and removing duplicates must cover every field compared: Compared() of one diff is the
  // total field count.
  QStringList spreadFields = d0.Names() + DiffSpread(s1, TAlbumSpread()).Names();
  spreadFields.removeDuplicates();
  EXPECT_EQ(spreadFields.size(), d0.Compared());
  EXPECT_TRUE(DiffProjectValues(*p, fresh).AllDiffer()) << Join(DiffProjectValues(*p, fresh));
  EXPECT_TRUE(DiffSlot(*s0.Slots()[0], TPhotoSlot()).AllDiffer()) << Join(DiffSlot(*s0.Slots()[0], TPhotoSlot()));
  // Only spread 0's objects are checked; spread 1 holds the same values.
  for (const auto& o : s0.Objects()) {
    const FieldDiff d = DiffSpreadObject(*o, TSpreadObject());
    // Kind gradient is the default kind; the other two objects differ there too.
    if (o->Kind != sokGradient) {
      EXPECT_TRUE(d.AllDiffer()) << Join(d);
    }
  }
  for (const auto& t : p->PhotoTags()) {
    TPhotoTag fresh;
    // The reference tag's Id is set empty before the comparison.
    fresh.Id = QString();
    const FieldDiff d = DiffTag(*t, fresh);
    if (t->DensityMode == dmCustom) {
      EXPECT_TRUE(d.AllDiffer()) << Join(d);
    }
  }
  EXPECT_TRUE(DiffAdjustment(p->PhotoAdjustments()[0]->Adj, TPhotoAdjustment()).AllDiffer());
  const TAlbumCover emptyCover;
  EXPECT_TRUE(DiffCoverValues(p->Cover(), emptyCover).AllDiffer()) << Join(DiffCoverValues(p->Cover(), emptyCover));
  EXPECT_TRUE(DiffGuide(*p->Cover().Template().Guides()[0], TCoverGuide()).AllDiffer());
  EXPECT_TRUE(DiffRegion(*p->Cover().Background().Regions()[0], TCoverBackgroundRegion()).AllDiffer());
  for (const auto& o : p->Cover().Objects()) {
    const FieldDiff d = DiffCoverObject(*o, TCoverObject());
    // The photo-kind cover object is exempt from the all-differ check; the other three must differ
    // in every field.
    if (o->Kind != cokPhoto) {
      EXPECT_TRUE(d.AllDiffer()) << Join(d);
    }
  }
}

TEST(ProjectRoundTrip, EveryValueSurvivesAndTheSecondSaveIsTheFirstInBothLocales) {
  // The whole save, load and save cycle runs once with each decimal mark in scope. Each pass gets
  // its own TestEnv, so files from the first pass cannot leak into the second.
  for (const QChar separator : {u',', u'.'}) {
    SCOPED_TRACE(std::string("decimal mark ") + char(separator.unicode()));
    TestEnv env;
    SeparatorScope scope(separator);
    auto original = BusyProject();
    const QString first = env.Path("primeiro.vyxa");
    original->SaveToFile(first);
    auto loaded = TAlbumProject::LoadFromFile(first);
    // Every value read back must equal the one saved.
    ExpectSameProject(*original, *loaded);

    const QString second = env.Path("segundo.vyxa");
    loaded->SaveToFile(second);
    const QByteArray bytes = ReadTestFile(first);
    // Guards against both saves writing nothing, since two empty files would compare equal below.
    EXPECT_FALSE(bytes.isEmpty());
    // The reloaded project saved again must reproduce the first file line for line.
    EXPECT_EQ(FirstDifferentLine(bytes, ReadTestFile(second)), "");
  }
}

namespace {

// Control characters, NUL, byte-order marks (one leading), a line separator,
// lone surrogates on either side of a pair, CR, LF, CRLF, tab and an
// escape-like "\u0041" and "\n" of the text itself.
QString AwkwardText() {
  // NUL and the lone surrogates are appended as QChar. fromUtf16 on a literal stops at the first
  // NUL, and a lone surrogate cannot be written in a u"" literal. D800 sits before the pair and
  // DC00 after it.
  return QString::fromUtf16(u"\uFEFFa\u0001b") + QChar(0) + QString::fromUtf16(u"c\uFEFFd\u2028e\tf\rg\nh\r\ni") +
         QChar(0xD800) + QString::fromUtf16(u"x\U0001F600") + QChar(0xDC00) +
         QString::fromUtf16(u"\u001F\u007F \\u0041 \\n\\");
}

// The text a field of that form keeps in the file: a multi-line text keeps
// every character, its line breaks read back as LF or CRLF; a one-line value
// holds each line break and NUL as a space and a lone surrogate as "?".
QString KeptText(const QString& text, TFieldTextForm form) {
  // Walks the text once and maps each character by the field's form. For example, "a\r\nb" becomes
  // "a b" for tfPlain, "a\nb" for tfEscapedLF and "a\r\nb" for tfEscapedCRLF. A lone CR or LF
  // counts as one line break.
  QString kept;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool lineBreak = c == u'\r' || c == u'\n';
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;  // CRLF: the LF stands for both
    if (lineBreak && form == tfPlain)
      kept += u' ';
    else if (lineBreak)
      kept += form == tfEscapedLF ? QStringLiteral("\n") : QStringLiteral("\r\n");
    else if (form == tfPlain && c.unicode() == 0)
      kept += u' ';
    else if (form == tfPlain && c.isSurrogate() &&
             !(c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) &&
             !(c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
      kept += u'?';
    else
      kept += c;
  }
  return kept;
}

// Puts `text(form)` into every text field the project file stores.
void SetEveryText(TAlbumProject& p, const std::function<QString(TFieldTextForm)>& text) {
  // The plain form is built once and shared. The escaped forms are asked for per field, so each
  // field gets the text its form keeps.
  const QString plain = text(tfPlain);
  p.SetName(plain);
  p.SetColorSpace(plain);
  p.SetColorProfile(plain);
  p.SetIdentityClientId(plain);
  p.SetIdentityName(plain);
  p.SetIdentityLogoFile(plain);
  p.SetAlbumCountedForPath(plain);
  // Index 0 of these lists and the second tag exist because BusyProject fills them; SetEveryText
  // needs a BusyProject, not an empty project.
  p.PhotoFiles()[0] = plain;
  p.Colors()[0] = plain;
  p.PhotoTags()[0]->Name = plain;
  p.PhotoTags()[1]->SourceTagId = plain;
  p.PhotoClassifications()[0]->PhotoFile = plain;
  p.PhotoAdjustments()[0]->PhotoFile = plain;
  for (const auto& s : p.Spreads()) {
    s->BackgroundImageFile = plain;
    for (const auto& o : s->Objects()) {
      o->FilePath = plain;
      o->FontName = plain;
      o->Text = text(tfEscapedLF);
      o->DisplayName = text(tfEscapedLF);
    }
  }
  TAlbumCover& cover = p.Cover();
  cover.Template().SourceName = plain;
  cover.Template().GuideImagePath = text(tfEscapedCRLF);
  cover.Template().Guides()[0]->LabelText = text(tfEscapedCRLF);
  cover.Background().ImagePath = plain;
  cover.Background().Regions()[0]->FilePath = plain;
  for (const auto& o : cover.Objects()) {
    o->FilePath = plain;
    o->FontName = plain;
    o->Text = text(tfEscapedCRLF);
    o->DisplayName = text(tfEscapedCRLF);
  }
}

}  // namespace

// Whatever a text holds, the saved file opens again and gives back what each
// field keeps; a text without such characters is written as before. Among
// them a text whose only such character is a NUL (no line break beside it)
// and texts that end with an escaped character.
TEST(ProjectRoundTrip, AwkwardCharactersInEveryTextComeBackAsKept) {
  // Built from QChar(0) so the NUL is a real character of the string rather than its end.
  const QString nul(QChar(0));
  const std::pair<const char*, QString> texts[] = {
      {"every kind", AwkwardText()},
      {"a NUL alone", QStringLiteral("Ana") + nul + QStringLiteral("Maria")},
      {"ending with NUL", QStringLiteral("fim") + nul},
      {"ending with a lone high surrogate", QStringLiteral("fim") + QChar(0xD83D)},
      {"ending with a lone low surrogate", QStringLiteral("fim") + QChar(0xDC00)},
  };
  for (const auto& [what, text] : texts) {
    SCOPED_TRACE(what);
    TestEnv env;
    auto written = BusyProject();
    // `written` gets the raw text in every field, while `expected` gets what each field's form is
    // meant to keep. Comparing the loaded project with `expected` therefore checks the lossy
    // one-line fields too.
    SetEveryText(*written, [&](TFieldTextForm) { return text; });
    auto expected = BusyProject();
    SetEveryText(*expected, [&](TFieldTextForm form) { return KeptText(text, form); });
    // Each project made its own tag ids: the expected one takes the written ones.
    for (size_t i = 0; i < written->PhotoTags().size(); ++i)
      expected->PhotoTags()[i]->Id = written->PhotoTags()[i]->Id;
    for (size_t i = 0; i < written->PhotoClassifications().size(); ++i)
      expected->PhotoClassifications()[i]->TagId = written->PhotoClassifications()[i]->TagId;

    const QString path = env.Path("estranho.vyxa");
    written->SaveToFile(path);
    // A NUL in any text must be escaped or replaced, never written to the file as a raw byte.
    EXPECT_FALSE(ReadTestFile(path).contains('\0'));
    auto loaded = TAlbumProject::LoadFromFile(path);
    ExpectSameProject(*expected, *loaded);
    // What was read back is saved again unchanged.
    loaded->SaveToFile(env.Path("de novo.vyxa"));
    // A project read back from an awkward file must save to the same bytes, so loading does not
    // change what the next save writes.
    EXPECT_EQ(FirstDifferentLine(ReadTestFile(path), ReadTestFile(env.Path("de novo.vyxa"))), "");
  }
}
