// The object panel's logic: creation defaults, the inserted picture's box,
// the order buttons' targets, and the percent and centimetre forms.
#include <gtest/gtest.h>

#include "canvas/USpreadObjectEdits.h"
#include "model/UAlbumProject.h"
#include "platform/InstalledFonts.h"
#include "render/UGradientObject.h"

namespace {

// Appends ACount default frames; the expected Z values here count on frames ranking in draw order
// by their index, so five frames take Z 0 through 4.
void AddSlots(TAlbumSpread& ASpread, int ACount) {
  for (int i = 0; i < ACount; ++i) ASpread.Slots().push_back(std::make_unique<TPhotoSlot>());
}

// Returns a reference to the new object through its unique_ptr, so it stays valid when later
// pushes grow the list.
TSpreadObject& AddObjectAt(TAlbumSpread& ASpread, double AZ) {
  ASpread.Objects().push_back(std::make_unique<TSpreadObject>());
  ASpread.Objects().back()->ZOrder = AZ;
  return *ASpread.Objects().back();
}

}  // namespace

TEST(SpreadObjectEdits, ANewObjectStartsAboveEveryFrameAndObject) {
  TAlbumSpread spread;
  AddSlots(spread, 5);
  // Five frames and no objects: the highest Z is frame 4, so a new object is expected one above
  // it, at 5.
  EXPECT_DOUBLE_EQ(NewSpreadObjectDefault(sokText, spread)->ZOrder, 5);
  AddObjectAt(spread, 2);
  AddObjectAt(spread, 7.5);
  // The objects at 2 and 7.5 raise the top to 7.5, above frame 4, so the gradient is expected at
  // 7.5 + 1 = 8.5.
  const auto gradient = NewSpreadObjectDefault(sokGradient, spread);
  EXPECT_DOUBLE_EQ(gradient->ZOrder, 8.5);
  // A horizontal run from transparent white to opaque white over 0.2..0.8.
  EXPECT_EQ(gradient->Kind, sokGradient);
  EXPECT_DOUBLE_EQ(gradient->X, 0.2);
  EXPECT_DOUBLE_EQ(gradient->X + gradient->W, 0.8);
  // Only the far edges are checked here; with X at 0.2 the box spans 0.2..0.8 across.
  EXPECT_DOUBLE_EQ(gradient->Y + gradient->H, 0.8);
  EXPECT_EQ(gradient->Alpha0, 0);
  EXPECT_EQ(gradient->Alpha1, 255);
  EXPECT_EQ(gradient->Color0, 0xFFFFFFu);
  // A text lies on the left page, clear of the fold, in an installed font.
  const auto text = NewSpreadObjectDefault(sokText, spread);
  EXPECT_EQ(text->Text, QStringLiteral("Texto"));
  // A centre of 0.25 is the middle of the left page when the fold sits at 0.5.
  EXPECT_DOUBLE_EQ(text->X + text->W / 2, 0.25);
  EXPECT_LT(text->X + text->W, 0.5);
  EXPECT_GT(text->X, 0);
  EXPECT_DOUBLE_EQ(text->H, 0.12);
  EXPECT_TRUE(FontInstalled(text->FontName)) << text->FontName.toStdString();
  // Creation chooses an installed font, but a default-constructed object still stores Segoe UI.
  EXPECT_EQ(TSpreadObject().FontName, QStringLiteral("Segoe UI")) << "the stored field's default stays";
  EXPECT_DOUBLE_EQ(NewSpreadObjectDefault(sokImage, spread)->H, 0.35);
}

TEST(SpreadObjectEdits, ATextBoxGrowsToItsTextAndKeepsItsAnchor) {
  // 60 x 30 cm: a 60-point line of 30 characters needs more than 0.4 x 0.12.
  const auto make = [](int AAlign) {
    TSpreadObject o;
    o.Kind = sokText;
    o.Text = QStringLiteral("Casamento de Ana e João · 2026\nsegunda linha");
    o.FontName = PreferredTextFont();
    o.FontSizePt = 60;
    o.TextAlign = AAlign;
    o.X = 0.3, o.Y = 0.4, o.W = 0.4, o.H = 0.12;
    return o;
  };
  double needW = 0, needH = 0;
  // The measure is in centimetres. Dividing by the 60 cm width and the 30 cm height gives spread
  // fractions, and the asserts make sure both exceed the 0.4 x 0.12 box, so the fit has to grow
  // it.
  ASSERT_TRUE(MeasureTextBlockCm(make(0).Text, make(0).FontName, 60, false, false, needW, needH));
  ASSERT_GT(needW / 60, 0.4);
  ASSERT_GT(needH / 30, 0.12);
  for (int align : {0, 1, 2}) {
    TSpreadObject o = make(align);
    ASSERT_TRUE(FitTextObjectBox(o, 60, 30));
    EXPECT_DOUBLE_EQ(o.W, needW / 60);
    EXPECT_DOUBLE_EQ(o.H, needH / 30);
    // Before the fit the vertical centre is 0.4 + 0.12 / 2 = 0.46.
    EXPECT_NEAR(o.Y + o.H / 2, 0.46, 1e-12) << "the vertical centre stays";
    // TextAlign 0, 1 and 2 index the left edge, the centre and the right edge.
    const double anchor[] = {o.X, o.X + o.W / 2, o.X + o.W};
    const double before[] = {0.3, 0.5, 0.7};
    EXPECT_NEAR(anchor[align], before[align], 1e-12) << "alignment " << align;
    // Large enough now: nothing changes, also when the text gets smaller.
    o.FontSizePt = 30;
    const TSpreadObject grown = o;
    // The fit only grows a box. A smaller font returns false and leaves the box as it was.
    EXPECT_FALSE(FitTextObjectBox(o, 60, 30));
    EXPECT_EQ(o.X, grown.X);
    EXPECT_EQ(o.W, grown.W);
  }
  // Other kinds, and a spread without a size, keep their box.
  TSpreadObject picture = make(1);
  picture.Kind = sokImage;
  EXPECT_FALSE(FitTextObjectBox(picture, 60, 30));
  TSpreadObject sizeless = make(1);
  // A width of 0 returns false and keeps the 0.4 width.
  EXPECT_FALSE(FitTextObjectBox(sizeless, 0, 30));
  EXPECT_DOUBLE_EQ(sizeless.W, 0.4);
}

// A text grown at an edge of the spread grows toward the inside, on each of
// the four edges and with each alignment; a line longer than the spread is
// as wide as the spread and cut.
TEST(SpreadObjectEdits, ATextBoxAtAnEdgeGrowsTowardTheInside) {
  const QString words = QStringLiteral("Casamento de Ana e João · 2026\nsegunda linha");
  double needW = 0, needH = 0;
  ASSERT_TRUE(MeasureTextBlockCm(words, PreferredTextFont(), 60, false, false, needW, needH));
  // Each box sits where growing from its anchor would cross an edge. For example, centred at 0.01
  // + 0.2 = 0.21, a box wider than 0.42 would start below 0. The expectations are that it is
  // shifted inward instead.
  const struct {
    const char* Edge;
    double X, Y;
    int Align;
  } cases[] = {{"left", 0.01, 0.4, 1}, {"left, right-aligned", 0.05, 0.4, 2}, {"right", 0.59, 0.4, 1},
               {"right, left-aligned", 0.55, 0.4, 0}, {"top", 0.3, 0.0, 1}, {"bottom", 0.3, 0.88, 1}};
  for (const auto& c : cases) {
    TSpreadObject o;
    o.Kind = sokText;
    o.Text = words;
    o.FontName = PreferredTextFont();
    o.FontSizePt = 60;
    o.TextAlign = c.Align;
    o.X = c.X, o.Y = c.Y, o.W = 0.4, o.H = 0.12;
    ASSERT_TRUE(FitTextObjectBox(o, 60, 30)) << c.Edge;
    EXPECT_DOUBLE_EQ(o.W, needW / 60) << c.Edge;
    EXPECT_DOUBLE_EQ(o.H, needH / 30) << c.Edge;
    EXPECT_GE(o.X, 0) << c.Edge;
    EXPECT_LE(o.X + o.W, 1 + 1e-12) << c.Edge;
    EXPECT_GE(o.Y, 0) << c.Edge;
    EXPECT_LE(o.Y + o.H, 1 + 1e-12) << c.Edge;
  }
  TSpreadObject line;
  line.Kind = sokText;
  // Three copies of the words on one line run wider than the spread, so the width is expected to
  // clamp to 1 and the box to start at 0.
  line.Text = QString(words).replace(u'\n', u' ').repeated(3);
  line.FontName = PreferredTextFont();
  line.FontSizePt = 60;
  line.X = 0.3, line.Y = 0.4, line.W = 0.4, line.H = 0.12;
  ASSERT_TRUE(FitTextObjectBox(line, 60, 30));
  EXPECT_DOUBLE_EQ(line.W, 1);
  EXPECT_DOUBLE_EQ(line.X, 0);
}

TEST(SpreadObjectEdits, AnInsertedPictureGetsItsProportionsCentredOnTheSpread) {
  struct Case {
    int W, H;
    double BoxW, BoxH;
  };
  // A 60 x 30 cm spread: wide pictures are 0.4 wide, tall ones 0.8 high.
  for (const Case& c : {Case{3000, 1000, 0.4, 2 * 0.4 / 3}, Case{1000, 3000, 0.5 * 0.8 / 3, 0.8},
                        Case{1000, 1000, 0.4, 0.8}}) {
    TSpreadObject o;
    // On 60 x 30 cm, a 3000 x 1000 picture 0.4 wide is 24 cm by 8 cm, so its height is 8 / 30 = 2
    // * 0.4 / 3. A tall 1000 x 3000 one 0.8 high is 24 cm by 8 cm, so its width is 8 / 60.
    FitImageObjectBox(o, c.W, c.H, 60, 30);
    EXPECT_NEAR(o.W, c.BoxW, 1e-12) << c.W << "x" << c.H;
    EXPECT_NEAR(o.H, c.BoxH, 1e-12) << c.W << "x" << c.H;
    EXPECT_NEAR(o.X + o.W / 2, 0.5, 1e-12);
    EXPECT_NEAR(o.Y + o.H / 2, 0.5, 1e-12);
  }
  TSpreadObject undecoded;
  // A zero pixel width leaves the default box in place.
  FitImageObjectBox(undecoded, 0, 100, 60, 30);
  EXPECT_DOUBLE_EQ(undecoded.W, TSpreadObject().W);
}

TEST(SpreadObjectEdits, OrderButtonsPassTheNeighbourOrGoToAnEnd) {
  TAlbumSpread spread;
  AddSlots(spread, 3);       // frames at Z 0, 1, 2
  AddObjectAt(spread, 1.5);  // object 0 between frames 1 and 2
  AddObjectAt(spread, 4);    // object 1 on top
  double z = 0;
  // The expected targets sit 0.4 past the neighbour frame: 2 + 0.4 going up and 1 - 0.4 going
  // down.
  ASSERT_TRUE(SpreadObjectZTarget(spread, 0, +1, false, z));
  EXPECT_DOUBLE_EQ(z, 2.4);  // past frame 2
  ASSERT_TRUE(SpreadObjectZTarget(spread, 0, -1, false, z));
  EXPECT_DOUBLE_EQ(z, 0.6);  // under frame 1
  EXPECT_FALSE(SpreadObjectZTarget(spread, 1, +1, false, z));  // already on top
  ASSERT_TRUE(SpreadObjectZTarget(spread, 1, -1, false, z));
  EXPECT_DOUBLE_EQ(z, 1.6);  // passes object 0
  // Going to an end lands one past the extreme: above the top object at 4 gives 5, and below frame
  // 0 at Z 0 gives -1.
  ASSERT_TRUE(SpreadObjectZTarget(spread, 0, +1, true, z));
  EXPECT_DOUBLE_EQ(z, 5);
  ASSERT_TRUE(SpreadObjectZTarget(spread, 1, -1, true, z));
  EXPECT_DOUBLE_EQ(z, -1);
  spread.Objects()[0]->ZOrder = -1;
  EXPECT_FALSE(SpreadObjectZTarget(spread, 0, -1, false, z));  // already at the bottom
  // Index 2 is past the two objects, and the call returns false.
  EXPECT_FALSE(SpreadObjectZTarget(spread, 2, -1, true, z));
}

TEST(SpreadObjectEdits, PercentAndByteRoundHalvesToEven) {
  struct Case {
    int Byte, Percent;
  };
  // 51 * 100 / 255 = 20; 255 -> 100; 128 -> 50.196 -> 50; 1 -> 0.39 -> 0.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{51, 20}, Case{128, 50}, Case{255, 100}})
    EXPECT_EQ(ByteToPercent(c.Byte), c.Percent) << c.Byte;
  // 2 % = 5.1 -> 5; 50 % = 127.5 -> 128 (even); 30 % = 76.5 -> 76 (even);
  // out of range clamps.
  struct Back {
    double Percent;
    int Byte;
  };
  // 70 % is 178.5, which goes to the even 178. The last two cases clamp into 0..255.
  for (const Back& c : {Back{2, 5}, Back{50, 128}, Back{30, 76}, Back{70, 178}, Back{-5, 0}, Back{150, 255}})
    EXPECT_EQ(PercentToByte(c.Percent), c.Byte) << c.Percent;
  int v = 0;
  // Surrounding spaces are accepted. A fraction or a non-number returns false.
  EXPECT_TRUE(TryWholePercent(QStringLiteral(" 40 "), v));
  EXPECT_EQ(v, 40);
  EXPECT_FALSE(TryWholePercent(QStringLiteral("40.5"), v));
  EXPECT_FALSE(TryWholePercent(QStringLiteral("abc"), v));
}

TEST(SpreadObjectEdits, TypedNumbersAreStoredAsFractionsWithinTheirRanges) {
  struct Case {
    int Tag;
    double Value;
    double TSpreadObject::* Field;
    double Stored;
  };
  for (const Case& c : {Case{oetX, 999, &TSpreadObject::X, 2}, Case{oetX, 15, &TSpreadObject::X, 0.25},
                        Case{oetY, -999, &TSpreadObject::Y, -2}, Case{oetY, 15, &TSpreadObject::Y, 0.5},
                        Case{oetWidth, 0, &TSpreadObject::W, 0.01}, Case{oetHeight, 999, &TSpreadObject::H, 4},
                        Case{oetRotation, 400, &TSpreadObject::RotationDeg, 360},
                        Case{oetAngle, 400, &TSpreadObject::GradientAngleDeg, 400}}) {
    TSpreadObject o;
    // The typed values are centimetres on a 60 x 30 cm spread, so X 15 is stored as 0.25 and Y 15
    // as 0.5. Positions clamp to -2..2, the height to 4 and the width to at least 0.01. Rotation
    // caps at 360, while the gradient angle is stored unclamped.
    ApplyObjectNumber(o, c.Tag, c.Value, 60, 30);
    EXPECT_DOUBLE_EQ(o.*c.Field, c.Stored) << c.Tag << " " << c.Value;
  }
}

TEST(SpreadObjectEdits, ThePanelViewNamesPicturesAndClampsShownValues) {
  TSpreadObject o;
  o.Kind = sokImage;
  // A picture without a file is named "(sem arquivo)". Files under project-elements or
  // project-logos folders show as "Elemento", other files show their own file name, and a
  // DisplayName takes precedence over both.
  EXPECT_EQ(ObjectPanelView(o, 60, 30, true).ImageName, QStringLiteral("(sem arquivo)"));
  o.FilePath = QStringLiteral("C:\\Albuns\\x\\project-elements\\star.png");
  EXPECT_EQ(SpreadObjectImageName(o), QStringLiteral("Elemento"));
  o.FilePath = QStringLiteral("/home/u/project-logos/logo.png");
  EXPECT_EQ(SpreadObjectImageName(o), QStringLiteral("Elemento"));
  o.FilePath = QStringLiteral("C:\\Fotos\\praia.jpg");
  EXPECT_EQ(SpreadObjectImageName(o), QStringLiteral("praia.jpg"));
  o.DisplayName = QStringLiteral("Moldura");
  EXPECT_EQ(SpreadObjectImageName(o), QStringLiteral("Moldura"));

  o.X = 0.25;
  o.H = 0.5;
  o.FontSizePt = 900;
  o.TextAlign = 7;
  o.BlendMode = 9;
  o.Opacity = 128;
  // The panel shows X 0.25 * 60 = 15 cm and H 0.5 * 30 = 15 cm. Out-of-range values are clamped
  // for display: the font size to 400, the alignment to 2 and the blend mode to 4. Opacity 128
  // shows as 50 %, and Enabled follows the flag passed in.
  const TObjectPanelView v = ObjectPanelView(o, 60, 30, false);
  EXPECT_EQ(v.Header, QStringLiteral("IMAGEM / PNG"));
  EXPECT_FALSE(v.Enabled);
  EXPECT_DOUBLE_EQ(v.XCm, 15);
  EXPECT_DOUBLE_EQ(v.HCm, 15);
  EXPECT_EQ(v.FontSizePt, 400);
  EXPECT_EQ(v.TextAlign, 2);
  EXPECT_EQ(v.BlendMode, 4);
  EXPECT_EQ(v.OpacityPct, 50);
}
