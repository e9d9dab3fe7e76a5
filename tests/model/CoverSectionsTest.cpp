/*
 * Round-trip and load tests for SaveCoverToIni and LoadCoverFromIni. Each test builds a cover in
 * memory or as INI text, passes it through a save or a load, and checks either the keys in the
 * file or the fields of the loaded TAlbumCover. A save writes the [Cover] section and one
 * CoverObjectNNNN section per object, numbered with four digits. A load rebuilds guides,
 * background regions and objects from counts and numbered keys, and clamps values that are out of
 * range. The last test pins how older text-shadow keys become the object shadow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FileTestSupport.h"
#include "model/UAlbumCover.h"
#include "model/UCoverSections.h"
#include "platform/IniFile.h"

namespace {

// Appends an object of the given kind with a fresh id from TAlbumCover::NewObjectId. The returned
// raw pointer is still owned by the cover's unique_ptr list and stays valid only while that
// element remains in the list.
TCoverObject* AddObject(TAlbumCover& cover, TCoverObjectKind kind) {
  cover.Objects().push_back(std::make_unique<TCoverObject>());
  cover.Objects().back()->Kind = kind;
  cover.Objects().back()->Id = TAlbumCover::NewObjectId();
  return cover.Objects().back().get();
}

// Builds an in-memory INI from literal text, to hand straight to LoadCoverFromIni or to save into.
TMemIniFile Doc(const char* text) {
  TMemIniFile ini;
  ini.SetBytes(text);
  return ini;
}

}  // namespace

TEST(CoverSections, RoundTripKeepsTheCover) {
  // Keeps the comma separator in force for the whole test, so the saves and loads of values such
  // as 64.25 and 1.25 run under it.
  SeparatorScope comma(u',');
  TAlbumCover cover;
  cover.Enabled = true;
  TCoverTemplate& t = cover.Template();
  t.SourceName = "capa.psd";
  t.GuideImagePath = "C:\\Capas\\guia novo.png";
  t.BoardWidthCm = 64.25;
  t.BoardHeightCm = 31.5;
  t.ReferenceDpiX = t.ReferenceDpiY = 300;
  for (int i = 0; i < 2; ++i) {
    t.Guides().push_back(std::make_unique<TCoverGuide>());
    t.Guides().back()->Orientation = i ? cgoHorizontal : cgoVertical;
    t.Guides().back()->PositionCm = 1.5 + i;
    t.Guides().back()->Kind = i ? cgkSpine : cgkFold;
    t.Guides().back()->LabelText = QString::fromUtf8("Lombada\nà esquerda");
  }
  cover.Background().BaseColor = 0x112233;
  cover.Background().ImageZoom = 1.25;
  for (int i = 0; i < 2; ++i) {
    cover.Background().Regions().push_back(std::make_unique<TCoverBackgroundRegion>());
    cover.Background().Regions().back()->RectX = 0.5 * i;
    cover.Background().Regions().back()->FilePath = QStringLiteral("/img/r%1.jpg").arg(i);
  }
  TCoverObject* text = AddObject(cover, cokText);
  text->Text = "Ana\r\nPedro";
  text->DisplayName = QString::fromUtf8("Título");
  text->TextStrokeEnabled = true;
  text->ShadowColor = 0x0000FF;  // shadow off: not kept
  TCoverObject* photo = AddObject(cover, cokPhoto);
  photo->ShadowEnabled = photo->GlowEnabled = true;
  photo->ShadowDistancePx = 7.5;
  photo->GlowColor = 0x00FF00;
  photo->MaskPng = "iVBORw0KGgo=";
  // In double, 0.1 + 0.2 is 0.30000000000000004, one step away from 0.3; the check on X after
  // loading shows what the file keeps.
  photo->X = 0.1 + 0.2;
  AddObject(cover, cokGradient)->GradAlpha0 = 12;

  TMemIniFile ini;
  SaveCoverToIni(cover, ini);
  // Backslashes are doubled in the file, so each backslash of the path is stored escaped.
  EXPECT_EQ(ini.ReadString("Cover", "Template.GuideImagePath", ""), "C:\\\\Capas\\\\guia novo.png");
  // The CR LF pair in the text is written as the two characters backslash and n.
  EXPECT_EQ(ini.ReadString("CoverObject0000", "Text", ""), "Ana\\nPedro");
  // With the shadow off, the colour key is left out, but ShadowOn is still written.
  EXPECT_FALSE(ini.ValueExists("CoverObject0000", "ShColor"));
  EXPECT_TRUE(ini.ValueExists("CoverObject0000", "ShadowOn"));

  TAlbumCover back;
  LoadCoverFromIni(back, ini);
  EXPECT_TRUE(back.Enabled);
  EXPECT_EQ(back.Template().GuideImagePath, t.GuideImagePath);
  EXPECT_EQ(back.Template().BoardWidthCm, 64.25);
  ASSERT_EQ(back.Template().Guides().size(), 2u);
  EXPECT_EQ(back.Template().Guides()[1]->Kind, cgkSpine);
  EXPECT_EQ(back.Template().Guides()[1]->Orientation, cgoHorizontal);
  // The label was saved with a bare LF and loads with CR LF, so line ends come back as CR LF.
  EXPECT_EQ(back.Template().Guides()[1]->LabelText, QString::fromUtf8("Lombada\r\nà esquerda"));
  EXPECT_EQ(back.Background().BaseColor, 0x112233);
  ASSERT_EQ(back.Background().Regions().size(), 2u);
  EXPECT_EQ(back.Background().Regions()[1]->RectX, 0.5);
  EXPECT_EQ(back.Background().Regions()[1]->FilePath, "/img/r1.jpg");
  ASSERT_EQ(back.Objects().size(), 3u);
  EXPECT_EQ(back.Objects()[0]->Id, text->Id);
  EXPECT_EQ(back.Objects()[0]->Text, "Ana\r\nPedro");
  EXPECT_EQ(back.Objects()[0]->DisplayName, text->DisplayName);
  EXPECT_TRUE(back.Objects()[0]->TextStrokeEnabled);
  // ShColor was never written, so the loaded colour is 0, not the 0x0000FF set before the save.
  EXPECT_EQ(back.Objects()[0]->ShadowColor, 0);
  EXPECT_FALSE(back.Objects()[0]->ShadowEnabled);
  EXPECT_TRUE(back.Objects()[1]->ShadowEnabled);
  EXPECT_EQ(back.Objects()[1]->ShadowDistancePx, 7.5);
  EXPECT_EQ(back.Objects()[1]->GlowColor, 0x00FF00);
  EXPECT_EQ(back.Objects()[1]->MaskPng, "iVBORw0KGgo=");
  EXPECT_EQ(back.Objects()[1]->X, 0.3);  // INI numbers keep 15 significant digits
  EXPECT_EQ(back.Objects()[2]->Kind, cokGradient);
  EXPECT_EQ(back.Objects()[2]->GradAlpha0, 12);
}

// Builds 2000 guides, 0.01 cm apart. The last one, 0.01 * 1999, is 19.990000000000002 in double
// and reads back as 19.99.
TEST(CoverSections, EveryGuideATemplateImportCanGiveSurvivesTheFile) {
  TAlbumCover cover;
  for (int i = 0; i < 2000; ++i) {
    cover.Template().Guides().push_back(std::make_unique<TCoverGuide>());
    cover.Template().Guides().back()->PositionCm = 0.01 * i;
  }
  TMemIniFile ini;
  SaveCoverToIni(cover, ini);
  TAlbumCover back;
  LoadCoverFromIni(back, ini);
  ASSERT_EQ(back.Template().Guides().size(), 2000u);
  EXPECT_EQ(back.Template().Guides().back()->PositionCm, 19.99);
}

TEST(CoverSections, SaveSweepsObjectSectionsOfEarlierSaves) {
  TMemIniFile ini;
  // Leaves sections from an earlier, longer save: the count says 12, numbered sections run from
  // 0000 to 0021, and one named section sits outside the numbering.
  ini.WriteInteger("Cover", "ObjectCount", 12);
  for (int n = 0; n <= 21; ++n) ini.WriteString(QString::asprintf("CoverObject%.4d", n), "Foo", "1");
  ini.WriteString("CoverObjectNotes", "Foo", "1");
  TAlbumCover cover;
  AddObject(cover, cokImage);
  AddObject(cover, cokText);
  SaveCoverToIni(cover, ini);
  // Section 0000 is rewritten rather than merged, so its stale Foo key is gone.
  EXPECT_FALSE(ini.ValueExists("CoverObject0000", "Foo"));
  EXPECT_TRUE(ini.ValueExists("CoverObject0001", "Id"));
  // With a stored count of 12, sections 0002 to 0019 are removed while 0020 survives, so the sweep
  // reaches past the stored count but not to 0020.
  for (int n = 2; n <= 19; ++n) EXPECT_FALSE(ini.SectionExists(QString::asprintf("CoverObject%.4d", n))) << n;
  EXPECT_TRUE(ini.SectionExists("CoverObject0020"));
  // A section whose suffix is not a number is left alone.
  EXPECT_TRUE(ini.SectionExists("CoverObjectNotes"));

  // A damaged count does not make the save loop over it.
  TMemIniFile damaged = Doc("[Cover]\nObjectCount=2000000000\n[CoverObject0005]\nId=x\n[CoverObject12345]\nId=y\n");
  // The count of two billion is not looped over, yet both 0005 and the five-digit 12345 are
  // removed, and the count is rewritten to the two objects saved.
  SaveCoverToIni(cover, damaged);
  EXPECT_FALSE(damaged.SectionExists("CoverObject0005"));
  EXPECT_FALSE(damaged.SectionExists("CoverObject12345"));
  EXPECT_EQ(damaged.ReadInteger("Cover", "ObjectCount", -1), 2);
}

TEST(CoverSections, LoadSkipsMissingSectionsAndClampsValues) {
  TAlbumCover cover;
  cover.Enabled = true;
  AddObject(cover, cokText);
  // A document with no [Cover] section resets the cover: Enabled goes false and the earlier
  // objects are cleared.
  LoadCoverFromIni(cover, Doc("[Project]\nName=x\n"));
  EXPECT_FALSE(cover.Enabled);
  EXPECT_TRUE(cover.Objects().empty());

  // ObjectCount=3 with no CoverObject0001 section yields two objects; the third section becomes
  // the second object.
  LoadCoverFromIni(cover, Doc("[Cover]\nEnabled=1\nObjectCount=3\nTemplate.GuideCount=2000000000\n"
                              "Bg.RegionCount=2\nRegion0001.RectW=0.5\n"
                              "[CoverObject0000]\nKind=259\nGradAlpha0=300\nOpacity=-4\nAlign=2\n"
                              "[CoverObject0002]\nText=a\\nb\\\\c\\\n"));
  EXPECT_TRUE(cover.Enabled);
  // A count is believed only as far as numbered keys go: no guide key, no guide;
  // region 0 is missing below region 1 and takes the defaults.
  EXPECT_TRUE(cover.Template().Guides().empty());
  ASSERT_EQ(cover.Background().Regions().size(), 2u);
  EXPECT_EQ(cover.Background().Regions()[0]->RectW, 1);
  EXPECT_EQ(cover.Background().Regions()[1]->RectW, 0.5);
  ASSERT_EQ(cover.Objects().size(), 2u);
  // Out-of-range input is mapped or clamped: Kind 259 reads as cokGradient, GradAlpha0 300 becomes
  // 255, Opacity -4 becomes 0, Align 2 is ctaRight, and the absent font is Arial.
  EXPECT_EQ(cover.Objects()[0]->Kind, cokGradient);
  EXPECT_EQ(cover.Objects()[0]->GradAlpha0, 255);
  EXPECT_EQ(cover.Objects()[0]->Opacity, 0);
  EXPECT_EQ(cover.Objects()[0]->Alignment, ctaRight);
  EXPECT_EQ(cover.Objects()[0]->FontName, "Arial");
  EXPECT_EQ(cover.Objects()[1]->Text, "a\r\nb\\c\\");
}

// Covers TxtShadow* keys from older files. When TxtShadowOn is set and no ShadowOn key is present,
// the text shadow moves to the object shadow. Its point offsets become a pixel distance at the
// template's X reference DPI, and TextShadowEnabled goes false.
TEST(CoverSections, LegacyTextShadowBecomesTheObjectShadow) {
  struct Case {
    const char* extra;  // keys added to the object section
    double dpi;
    bool migrated;
    double distance, angle;
  };
  // With no offset keys, d2 is √2 · 2 · 300/72 ≈ 11.79 px, the length of a 2 pt by 2 pt offset at
  // 300 dpi, and the angle is -135.
  const double d2 = std::sqrt(2.0) * 2 * 300 / 72;
  // A DPI of 0 gives the same distance as 300. Zero offsets give distance 0 at angle 135. X = -3
  // pt at 144 dpi gives 3·144/72 = 6 px at angle 0. An explicit ShadowOn=0 stops the migration:
  // the text shadow stays on and the object shadow keeps distance 14 and angle 135.
  const Case cases[] = {
      {"", 300, true, d2, -135},
      {"", 0, true, d2, -135},
      {"TxtShadowOffXPt=0\nTxtShadowOffYPt=0\n", 300, true, 0, 135},
      {"TxtShadowOffXPt=-3\nTxtShadowOffYPt=0\n", 144, true, 6, 0},
      {"ShadowOn=0\n", 300, false, 14, 135},
  };
  for (const Case& c : cases) {
    const QByteArray text = QByteArray("[Cover]\nObjectCount=1\nTemplate.ReferenceDpiX=") + QByteArray::number(c.dpi) +
                            "\n[CoverObject0000]\nKind=2\nTxtShadowOn=1\nTxtShadowColor=255\nTxtShadowOpacity=77\n" +
                            c.extra;
    TMemIniFile ini;
    ini.SetBytes(text);
    TAlbumCover cover;
    LoadCoverFromIni(cover, ini);
    ASSERT_EQ(cover.Objects().size(), 1u);
    const TCoverObject& o = *cover.Objects()[0];
    EXPECT_EQ(o.ShadowEnabled, c.migrated) << c.extra << c.dpi;
    EXPECT_EQ(o.TextShadowEnabled, !c.migrated) << c.extra;
    EXPECT_NEAR(o.ShadowDistancePx, c.distance, 1e-9) << c.extra << c.dpi;
    EXPECT_NEAR(o.ShadowAngleDeg, c.angle, 1e-9) << c.extra << c.dpi;
    // Colour and opacity carry over unchanged, and blur and size are zero.
    if (c.migrated) {
      EXPECT_EQ(o.ShadowColor, 255);
      EXPECT_EQ(o.ShadowOpacity, 77);
      EXPECT_EQ(o.ShadowBlurPx, 0);
      EXPECT_EQ(o.ShadowSizePx, 0);
    }
  }
}
