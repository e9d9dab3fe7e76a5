/*
 * Pins down how album projects are saved to and loaded from their INI-style text file, using
 * gtest. Each test builds a TAlbumProject, often the SmallProject fixture. It saves it through
 * SaveToFile or SaveAlbumExportCount, then checks the bytes on disk or what LoadFromFile and
 * TMemIniFile read back, often under a SeparatorScope that sets the decimal mark. The cases cover
 * the exact bytes of a fresh save, round trips across decimal marks, keeping lines the writer does
 * not own, repairing and capping damaged or huge values, and progress reports. They also cover
 * failures that must leave the old file and the Modified flag as they were. TestEnv gives each
 * test a scratch folder through Path and Root.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <sys/stat.h>
#include <functional>

#include "FileTestSupport.h"
#include "model/UProjectFile.h"
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// One photo, one spread with a frame and a two-line text object, a tag, a
// classification, an adjustment, a cover with a guide and an object, one colour.
std::unique_ptr<TAlbumProject> SmallProject() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(QString::fromUtf8("Casamento Ana & João"));
  p->SetTrimWidthCm(60.5);
  p->SetBleedHMm(2.5);
  // One spread, so Spreads()[0] below exists.
  p->SetSpreadCount(1);
  // Photo index 0, which the frame's PhotoIndex below refers to.
  p->PhotoFiles() << "/fotos/a.jpg";
  TAlbumSpread& spread = *p->Spreads()[0];
  // Written to the file as 255.
  spread.LeftBackgroundColor = 0x0000FF;
  spread.Slots().push_back(std::make_unique<TPhotoSlot>());
  spread.Slots()[0]->PhotoIndex = 0;
  // 0.1 + 0.2 is not exactly 0.3 in binary floating point, yet the pinned file holds 0{d}3 and the
  // round trip reads back exactly 0.3, so the writer does not keep the last bits.
  spread.Slots()[0]->X = 0.1 + 0.2;
  spread.Objects().push_back(std::make_unique<TSpreadObject>());
  spread.Objects()[0]->Kind = sokText;
  // A real newline and a real backslash; in the file they appear escaped as a backslash-n and a
  // doubled backslash (see Obj0Text in kSmallProjectFile).
  spread.Objects()[0]->Text = "Linha 1\nC:\\dir";
  spread.Objects()[0]->ShadowEnabled = true;
  TPhotoTag* tag = p->AddTag("Making of");
  // A fixed id keeps the pinned bytes stable; the classification below is written with this id in
  // Class0000Tag.
  tag->Id = "11111111-2222-3333-4444-555555555555";
  p->SetPhotoClassification("/fotos/a.jpg", tag, 2);
  TPhotoAdjustment adj;
  adj.Exposure = -0.5;
  // Written under [Adjustments] with Enabled=1 and every other field at its default.
  p->SetPhotoAdjustment("/fotos/a.jpg", &adj);
  p->Cover().Enabled = true;
  p->Cover().Template().Guides().push_back(std::make_unique<TCoverGuide>());
  p->Cover().Template().Guides()[0]->PositionCm = 30.25;
  p->Cover().Objects().push_back(std::make_unique<TCoverObject>());
  // A fixed id, so the [CoverObject0000] section is predictable.
  p->Cover().Objects()[0]->Id = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
  p->Colors() << "#FF0000";
  return p;
}

// The fresh save of SmallProject, "{d}" standing for the decimal separator.
const char* const kSmallProjectFile = R"([Project]
FormatVersion=2
ImageOrientationMode=1
Name=Casamento Ana & João

[Format]
ClosedWidthCm=30
ClosedHeightCm=20
SpreadWidthCm=60
SpreadHeightCm=20
TrimWidthCm=60{d}5
TrimHeightCm=20
CoverWidthCm=60
CoverHeightCm=20

[Album]
SpreadCount=1

[Editorial]
MaxPerSpread=0
MixTags=1
UseFaceAI=0

[Output]
Dpi=300
ColorSpace=sRGB
ColorProfile=sRGB IEC61966-2.1

[Production]
BleedMm=3
BleedHMm=2{d}5
BleedVMm=0
SafeMarginMm=5
PhotoGapMm=0

[Identity]
ClientId=
Name=
LogoFile=

[Photos]
Count=1
Photo0000=/fotos/a.jpg

[Spread0000]
SlotCount=1
LeftBackgroundColor=255
RightBackgroundColor=16777215
BackgroundImageFile=
BackgroundImageScope=0
BackgroundImageZoom=1
BackgroundImageOffsetX=0
BackgroundImageOffsetY=0
Ready=0
Review=0
Slot0X=0{d}3
Slot0Y=0{d}1
Slot0W=0{d}35
Slot0H=0{d}8
Slot0Photo=0
Slot0Zoom=1
Slot0OffsetX=0
Slot0OffsetY=0
Slot0BorderWidthMm=0
Slot0BorderColor=0
Slot0Rotation=0
Slot0FlipH=0
Slot0FlipV=0
Slot0PhotoRotation=0
Slot0PhotoStraighten=0
ObjectCount=1
Obj0Kind=2
Obj0X=0{d}1
Obj0Y=0{d}1
Obj0W=0{d}5
Obj0H=0{d}5
Obj0Rotation=0
Obj0FlipH=0
Obj0FlipV=0
Obj0Z=0
Obj0Visible=1
Obj0Opacity=255
Obj0Blend=0
Obj0Color0=16777215
Obj0Alpha0=0
Obj0Color1=16777215
Obj0Alpha1=255
Obj0GradAngle=0
Obj0File=
Obj0Text=Linha 1\nC:\\dir
Obj0FontName=Segoe UI
Obj0FontSize=24
Obj0FontColor=0
Obj0Bold=0
Obj0Italic=0
Obj0Align=1
Obj0Name=
Obj0Shadow=1
Obj0ShColor=0
Obj0ShOpacity=140
Obj0ShAngle=135
Obj0ShDist=14
Obj0ShSize=0
Obj0ShBlur=10

[Tags]
Count=1
Tag0000Id=11111111-2222-3333-4444-555555555555
Tag0000Name=Making of
Tag0000Order=0

[Classifications]
Class0000Photo=/fotos/a.jpg
Class0000Tag=11111111-2222-3333-4444-555555555555
Class0000Score=2
Count=1

[Adjustments]
Adj0000Photo=/fotos/a.jpg
Adj0000Enabled=1
Adj0000Exposure=-0{d}5
Adj0000Contrast=0
Adj0000Highlights=0
Adj0000Shadows=0
Adj0000Whites=0
Adj0000Blacks=0
Adj0000Temperature=0
Adj0000Tint=0
Adj0000Saturation=0
Adj0000Vibrance=0
Adj0000Sharpen=0
Adj0000BlackAndWhite=0
Count=1

[Cover]
Enabled=1
Template.SourceName=
Template.GuideImagePath=
Template.BoardWidthCm=0
Template.BoardHeightCm=0
Template.ReferenceDpiX=0
Template.ReferenceDpiY=0
Template.GuideCount=1
Guide0000.Orientation=0
Guide0000.PositionCm=30{d}25
Guide0000.Kind=0
Guide0000.Label=
Bg.BaseColor=16777215
Bg.ImagePath=
Bg.ImageZoom=1
Bg.ImageOffsetX=0
Bg.ImageOffsetY=0
Bg.RegionCount=0
ObjectCount=1

[CoverObject0000]
Id=aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee
Kind=0
X=0{d}1
Y=0{d}1
W=0{d}3
H=0{d}3
Rotation=0
Opacity=255
Visible=1
Locked=0
Z=0
DisplayName=
FilePath=
Zoom=1
OffsetX=0
OffsetY=0
BorderWidthMm=0
BorderColor=0
Text=
FontName=Arial
FontSizePt=24
FontColor=0
Bold=0
Italic=0
Align=0
TxtStrokeOn=0
TxtStrokeColor=0
TxtStrokeWidthPt=1
TxtShadowOn=0
TxtShadowColor=0
TxtShadowOpacity=180
TxtShadowOffXPt=2
TxtShadowOffYPt=2
GradColor0=16777215
GradAlpha0=0
GradColor1=16777215
GradAlpha1=255
GradAngle=0
ShadowOn=0
GlowOn=0

[Colors]
Count=1
Color00=#FF0000

[Telemetry]
AlbumExportCounted=0
AlbumCountedForPath=
)";

// Crlf turns the LF lines of the raw string into CRLF, the breaks the writer emits, and every {d}
// becomes the given mark, so SmallProjectFile(",") is the save made under a comma locale.
QByteArray SmallProjectFile(const char* separator) {
  return Crlf(kSmallProjectFile).replace("{d}", separator);
}

// Every call overwrites the same loaded.vyxa, so each load sees only the text just given, with
// CRLF breaks. EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in
// functions returning void.
std::unique_ptr<TAlbumProject> LoadText(TestEnv& env, const char* text) {
  const QString path = env.Path("loaded.vyxa");
  EXPECT_TRUE(WriteTestFile(path, Crlf(text))) << path.toStdString();
  return TAlbumProject::LoadFromFile(path);
}

}  // namespace

// Runs the same save under a comma and a dot decimal mark. The file must carry the current mark
// inside numbers and otherwise match SmallProjectFile byte for byte. The target folder does not
// yet exist, and the name holds a space and a non-ASCII letter, so the save must create the folder
// and cope with such names.
TEST(ProjectFile, FreshSaveWritesThePinnedBytesInBothLocales) {
  TestEnv env;
  for (const char* sep : {",", "."}) {
    // Scoped: the previous mark returns at the end of each loop pass.
    SeparatorScope scope{QChar(sep[0])};
    const QString path = env.Path(QStringLiteral("novo %1/álbum.vyxa").arg(sep));
    auto p = SmallProject();
    // Set beforehand so the checks below show that a successful save clears the flag and takes the
    // path as the file name.
    p->SetModified(true);
    p->SaveToFile(path);
    EXPECT_EQ(ReadTestFile(path).toStdString(), SmallProjectFile(sep).toStdString()) << sep;
    EXPECT_EQ(p->FileName(), path);
    EXPECT_FALSE(p->Modified());
  }
}

// Saves with a comma and loads with a dot. Then it compares every field changed away from its
// default, plus defaults that must survive, such as MixTags.
TEST(ProjectFile, SaveAndLoadRoundTrip) {
  TestEnv env;
  SeparatorScope comma(u',');
  auto p = SmallProject();
  p->SetImageOrientationMode(iomLegacyRaw);
  p->SetIdentityName("Estúdio Luz");
  p->SetDpi(254);
  p->SetEditorialUseFaceAI(true);
  p->SetAlbumExportCounted(true);
  p->SetAlbumCountedForPath("/x/old.vyxa");
  p->PhotoFiles() << "/fotos/b.jpg"
                  << "/fotos/capa.jpg";
  p->Spreads()[0]->Ready = true;
  // The checks below expect Opacity 17, BlendMode 3 and ZOrder 2.5 on this object; the test does
  // not set them, so they come from BusyObject.
  p->Spreads()[0]->Objects().push_back(std::make_unique<TSpreadObject>(BusyObject()));
  TSpreadObject* plain = p->Spreads()[0]->Objects().back().get();
  // A CRLF inside text comes back as a single LF.
  plain->Text = "um\r\ndois";
  plain->X = 0.125;
  plain->ShadowEnabled = false;
  plain->ShadowColor = 0x0000FF;  // not kept while the shadow is off
  plain->GlowEnabled = false;
  // Glow values are not kept while the glow is off, like the shadow colour: this comes back as the
  // default 180.
  plain->GlowOpacity = 3;
  // The second tag of the project, so it reads back with EditorialOrder 1 after the first at 0.
  TPhotoTag* custom = p->AddTag("Festa", "src-id", dmCustom, 2, 5);
  p->SetPhotoClassification("/fotos/b.jpg", custom, 3);
  // An adjustment of a photo used only on the cover survives; one of an unknown photo does not.
  p->Cover().Objects()[0]->FilePath = "/cover/only.jpg";
  TPhotoAdjustment warm;
  warm.Temperature = 12.5;
  warm.BlackAndWhite = true;
  p->SetPhotoAdjustment("/cover/only.jpg", &warm);
  // /nowhere.jpg is neither a project photo nor used on the cover, so this adjustment is gone
  // after the round trip.
  p->SetPhotoAdjustment("/nowhere.jpg", &warm);

  const QString path = env.Path("round trip.vyxa");
  p->SaveToFile(path);
  // Read on a machine with the other decimal mark: values are kept.
  SeparatorScope dot(u'.');
  auto back = TAlbumProject::LoadFromFile(path);
  EXPECT_EQ(back->FileName(), path);
  EXPECT_FALSE(back->Modified());
  EXPECT_EQ(back->Name(), p->Name());
  EXPECT_EQ(back->ImageOrientationMode(), iomLegacyRaw);
  EXPECT_EQ(back->TrimWidthCm(), 60.5);
  EXPECT_EQ(back->BleedHMm(), 2.5);
  EXPECT_EQ(back->Dpi(), 254);
  EXPECT_TRUE(back->EditorialUseFaceAI());
  EXPECT_TRUE(back->EditorialMixTags());
  EXPECT_EQ(back->IdentityName(), p->IdentityName());
  EXPECT_TRUE(back->AlbumExportCounted());
  EXPECT_EQ(back->AlbumCountedForPath(), "/x/old.vyxa");
  EXPECT_EQ(back->PhotoFiles(), p->PhotoFiles());
  ASSERT_EQ(back->SpreadCount(), 1);
  const TAlbumSpread& s = *back->Spreads()[0];
  EXPECT_TRUE(s.Ready);
  EXPECT_EQ(s.LeftBackgroundColor, 0x0000FF);
  ASSERT_EQ(s.Slots().size(), 1u);
  // The 0.1 + 0.2 of SmallProject reads back as exactly 0.3.
  EXPECT_EQ(s.Slots()[0]->X, 0.3);
  EXPECT_EQ(s.Slots()[0]->PhotoIndex, 0);
  ASSERT_EQ(s.Objects().size(), 2u);
  EXPECT_EQ(s.Objects()[0]->Text, "Linha 1\nC:\\dir");
  EXPECT_TRUE(s.Objects()[0]->ShadowEnabled);
  const TSpreadObject& o = *s.Objects()[1];
  EXPECT_EQ(o.Text, "um\ndois");
  EXPECT_EQ(o.X, 0.125);
  EXPECT_EQ(o.DisplayName, plain->DisplayName);
  EXPECT_EQ(o.FilePath, plain->FilePath);
  EXPECT_EQ(o.FontName, plain->FontName);
  EXPECT_EQ(o.MaskPng, plain->MaskPng);
  EXPECT_EQ(o.Opacity, 17);
  EXPECT_EQ(o.BlendMode, 3);
  EXPECT_EQ(o.ZOrder, 2.5);
  EXPECT_FALSE(o.ShadowEnabled);
  // ShadowColor was set while the shadow was off, so the default 0 returns instead of 0x0000FF.
  EXPECT_EQ(o.ShadowColor, 0);
  EXPECT_EQ(o.ShadowDistancePx, 14);
  EXPECT_EQ(o.GlowOpacity, 180);
  ASSERT_EQ(back->PhotoTags().size(), 2u);
  const TPhotoTag& t = *back->PhotoTags()[1];
  EXPECT_EQ(t.Id, custom->Id);
  EXPECT_EQ(t.SourceTagId, "src-id");
  EXPECT_EQ(t.DensityMode, dmCustom);
  EXPECT_EQ(t.MinPhotos, 2);
  EXPECT_EQ(t.MaxPhotos, 5);
  EXPECT_EQ(t.EditorialOrder, 1);
  // One from SmallProject for a.jpg and one for b.jpg.
  ASSERT_EQ(back->PhotoClassifications().size(), 2u);
  EXPECT_EQ(back->ClassificationOf("/fotos/b.jpg")->Score, 3);
  // a.jpg and the cover-only photo remain; the one for /nowhere.jpg does not.
  ASSERT_EQ(back->PhotoAdjustments().size(), 2u);
  EXPECT_EQ(back->AdjustmentOf("/fotos/a.jpg")->Exposure, -0.5);
  ASSERT_NE(back->AdjustmentOf("/cover/only.jpg"), nullptr);
  EXPECT_EQ(back->AdjustmentOf("/cover/only.jpg")->Temperature, 12.5);
  EXPECT_TRUE(back->AdjustmentOf("/cover/only.jpg")->BlackAndWhite);
  EXPECT_EQ(back->AdjustmentOf("/nowhere.jpg"), nullptr);
  EXPECT_TRUE(back->Cover().Enabled);
  EXPECT_EQ(back->Colors(), QStringList({"#FF0000"}));
}

// Saves twelve spreads and plants keys the writer does not write, some in new sections and some in
// its own. Then it loads, shrinks to ten spreads and saves again. Unknown keys in [Project] and
// [Telemetry] are kept. A spread section is rewritten whole, so Spread0000's extra key is lost,
// and Spread0010 and Spread0011 disappear.
TEST(ProjectFile, ResaveKeepsForeignSectionsAndDropsDeletedSpreads) {
  TestEnv env;
  const QString path = env.Path("old.vyxa");
  auto p = SmallProject();
  p->SetSpreadCount(12);
  p->SaveToFile(path);
  TMemIniFile edited(path);
  edited.WriteString("Extra", "Keep", "me");
  edited.WriteString("Project", "Foo", "bar");
  edited.WriteString("Telemetry", "Foo", "bar");
  edited.WriteString("Spread0000", "Foo", "gone");
  // Sections named like spreads but not written by this writer are not its own.
  edited.WriteString("SpreadNotes", "Keep", "me");
  // Five and two digits: only the four-digit form the writer uses counts as a spread section, so
  // these must survive the removal of surplus spreads.
  edited.WriteString("Spread00012", "Keep", "me");
  edited.WriteString("Spread12", "Keep", "me");
  // Writes the edited contents back to path before the reload.
  ASSERT_TRUE(edited.UpdateFile());

  auto loaded = TAlbumProject::LoadFromFile(path);
  loaded->SetSpreadCount(10);
  loaded->SaveToFile(path);
  TMemIniFile after(path);
  EXPECT_EQ(after.ReadString("Extra", "Keep", ""), "me");
  EXPECT_EQ(after.ReadString("Project", "Foo", ""), "bar");
  EXPECT_EQ(after.ReadString("Telemetry", "Foo", ""), "bar");
  EXPECT_FALSE(after.ValueExists("Spread0000", "Foo"));
  EXPECT_TRUE(after.SectionExists("Spread0009"));
  EXPECT_FALSE(after.SectionExists("Spread0010"));
  EXPECT_FALSE(after.SectionExists("Spread0011"));
  for (const char* name : {"SpreadNotes", "Spread00012", "Spread12"})
    EXPECT_EQ(after.ReadString(name, "Keep", ""), "me") << name;
  // The file reloads with exactly ten spreads.
  EXPECT_EQ(TAlbumProject::LoadFromFile(path)->Spreads().size(), 10u);
}

// Deleting spreads from a loaded project and saving over its own file must leave no stale or
// misnumbered spread sections. The result must equal, byte for byte, a save of the same project to
// a file that never existed.
TEST(ProjectFile, SavingOverTheOldFileAfterDeletingSpreadsEqualsASaveToANewFile) {
  TestEnv env;
  const QString old = env.Path("antigo.vyxa");
  auto p = SmallProject();
  p->SetSpreadCount(5);
  for (const auto& spread : p->Spreads()) {
    spread->Slots().push_back(std::make_unique<TPhotoSlot>());
    spread->Slots().back()->PhotoIndex = 0;
  }
  p->SaveToFile(old);

  auto loaded = TAlbumProject::LoadFromFile(old);
  auto& spreads = loaded->Spreads();
  // Erasing index 3 first leaves index 1 still pointing at the second spread; in the other order
  // the second erase would hit what had been the fifth.
  spreads.erase(spreads.begin() + 3);  // the fourth and the second spread go
  spreads.erase(spreads.begin() + 1);
  // Three spreads remain, so the save writes Spread0000 to Spread0002.
  loaded->SetSpreadCount(int(spreads.size()));
  loaded->SaveToFile(old);
  const QString fresh = env.Path("novo.vyxa");
  loaded->SaveToFile(fresh);
  const QByteArray bytes = ReadTestFile(fresh);
  ASSERT_TRUE(bytes.contains("[Spread0002]"));
  EXPECT_FALSE(bytes.contains("[Spread0003]"));
  EXPECT_EQ(ReadTestFile(old).toStdString(), bytes.toStdString());
}

// SaveAlbumExportCount puts only the export mark into the file on disk and leaves the in-memory
// edits unsaved with Modified set. It must refuse, without creating or altering anything, when
// there is no file name, when the file is gone and when the file is not a project.
TEST(ProjectFile, TheExportCountGoesIntoTheSavedFileAloneAndNeverCreatesOne) {
  TestEnv env;
  const QString path = env.Path("contado.vyxa");
  auto p = SmallProject();
  p->SaveToFile(path);
  const QByteArray before = ReadTestFile(path);
  p->SetName("Editado e não gravado");
  p->SetModified(true);
  // Sets the counted state in memory; the call below puts it in the file.
  p->MarkAlbumExportCounted();
  QString error;
  ASSERT_TRUE(SaveAlbumExportCount(*p, error)) << error.toStdString();
  EXPECT_TRUE(p->Modified());  // the unsaved edit is still to be asked about
  const QByteArray marked = ReadTestFile(path);
  EXPECT_NE(marked, before);
  auto back = TAlbumProject::LoadFromFile(path);
  EXPECT_TRUE(back->AlbumExportCounted());
  // The mark records the file's own path.
  EXPECT_EQ(back->AlbumCountedForPath(), path);
  EXPECT_EQ(back->Name(), QString::fromUtf8("Casamento Ana & João"));  // only the mark was written
  // The file is what a save of the counted project writes.
  back->SaveToFile(path);
  EXPECT_EQ(ReadTestFile(path).toStdString(), marked.toStdString());

  // No file name, a file gone or one that is no project: nothing is written.
  TAlbumProject unsaved;
  unsaved.MarkAlbumExportCounted();
  EXPECT_FALSE(SaveAlbumExportCount(unsaved, error));
  p->SetFileName(env.Path("sumiu.vyxa"));
  EXPECT_FALSE(SaveAlbumExportCount(*p, error));
  EXPECT_FALSE(QFileInfo::exists(env.Path("sumiu.vyxa")));
  const QString foreign = env.Path("notas.vyxa");
  ASSERT_TRUE(WriteTestFile(foreign, "lista de compras\r\n"));
  p->SetFileName(foreign);
  EXPECT_FALSE(SaveAlbumExportCount(*p, error));
  EXPECT_EQ(ReadTestFile(foreign), "lista de compras\r\n");
}

// The project as a fresh save writes it.
QByteArray ProjectBytes(const TAlbumProject& p) {
  // WriteProjectToIni into an empty TMemIniFile, so the bytes depend on the project alone;
  // comparing them for two projects compares everything a save would write.
  TMemIniFile ini;
  WriteProjectToIni(p, ini, {});
  return ini.ToBytes();
}

// Lines the writer does not own go back as they were read, whatever their
// breaks, blanks and marks: reading, writing and reading again gives the same
// project. A byte-order mark inside a line makes no section of it.
TEST(ProjectFile, LinesTheWriterDoesNotOwnAreWrittenBackAsRead) {
  // Inserts a block of foreign lines into a pinned file that starts with a byte-order mark. An
  // export-count write must change only the two telemetry lines, and whole saves must keep every
  // foreign byte.
  TestEnv env;
  SeparatorScope dot(u'.');
  // Mixed LF, lone CR and CRLF breaks, a key padded with spaces, a blank line of whitespace, a
  // byte that is never valid UTF-8, a second [Extra] header, and a byte-order mark before a spread
  // header and inside a comment.
  const QByteArray foreign =
      "[Extra]\nA = 1 \n\xEF\xBB\xBF[Spread0000]\nSlotCount=0\nObjectCount=0\n\n \t\n"
      "[Notes]\rLine one\rB=\xFF\r\r"
      "[Extra]\r\nA=2\r\n;\xEF\xBB\xBF comment\r\n\r\n";
  QByteArray crafted = "\xEF\xBB\xBF" + SmallProjectFile(".");
  // The block goes just before [Telemetry].
  crafted.replace("[Telemetry]", foreign + "[Telemetry]");
  const QString path = env.Path("manual.vyxa");
  ASSERT_TRUE(WriteTestFile(path, crafted));

  auto read = TAlbumProject::LoadFromFile(path);
  // The byte-order mark kept that [Spread0000] line from opening a section, so its SlotCount=0 did
  // not replace the pinned spread's one frame.
  ASSERT_EQ(read->Spreads()[0]->Slots().size(), 1u);
  read->MarkAlbumExportCounted();
  QString error;
  ASSERT_TRUE(SaveAlbumExportCount(*read, error)) << error.toStdString();
  QByteArray counted = crafted;
  // The only change expected: the mark flips to 1 and the path is filled in, while every other
  // byte, foreign ones included, stays.
  counted.replace("AlbumExportCounted=0\r\nAlbumCountedForPath=\r\n",
                  "AlbumExportCounted=1\r\nAlbumCountedForPath=" + path.toUtf8() + "\r\n");
  EXPECT_EQ(ReadTestFile(path).toStdString(), counted.toStdString());
  auto again = TAlbumProject::LoadFromFile(path);
  // Reading the marked file gives the same project as before, compared through a fresh save of
  // each.
  EXPECT_EQ(ProjectBytes(*again).toStdString(), ProjectBytes(*read).toStdString());

  // A whole save rewrites the sections it owns (they come after the foreign
  // ones) and keeps every foreign line; reading it gives the same project.
  again->SaveToFile(path);
  // Expected layout: the foreign block moves from before [Telemetry] to just before [Photos], with
  // everything else as in the counted file.
  QByteArray saved = counted;
  saved.remove(saved.indexOf(foreign), foreign.size());
  saved.insert(saved.indexOf("[Photos]"), foreign);
  EXPECT_EQ(ReadTestFile(path).toStdString(), saved.toStdString());
  again->SetName("Outro nome");
  again->SaveToFile(path);
  const QByteArray edited = ReadTestFile(path);
  // The leading byte-order mark survives a whole save.
  EXPECT_TRUE(edited.startsWith("\xEF\xBB\xBF[Project]\r\n"));
  EXPECT_TRUE(edited.contains(foreign)) << edited.toStdString();
  auto last = TAlbumProject::LoadFromFile(path);
  EXPECT_EQ(last->Spreads()[0]->Slots().size(), 1u);
  EXPECT_EQ(ProjectBytes(*last).toStdString(), ProjectBytes(*again).toStdString());
}

// Loads scraps of files and checks the defaults taken for missing keys and the repairs made to bad
// values.
TEST(ProjectFile, LoadTakesDefaultsAndMendsDamagedEntries) {
  TestEnv env;
  {
    // SpreadCount 0 is raised to 1. A missing BackgroundImageScope reads as 2, unlike the 0 a
    // fresh save writes.
    auto p = LoadText(env, "[Project]\nImageOrientationMode=1\n[Album]\nSpreadCount=0\n");
    EXPECT_EQ(p->ImageOrientationMode(), iomLegacyRaw);  // no FormatVersion: an older file
    EXPECT_EQ(p->Name(), QString::fromUtf8("Álbum sem nome"));
    EXPECT_EQ(p->SpreadCount(), 1);
    EXPECT_EQ(p->Spreads()[0]->BackgroundImageScope, 2);
  }
  struct ModeCase { const char* project; TImageOrientationMode mode; };
  // FormatVersion=2 with the unknown mode 5 gives the canonical mode. An unreadable FormatVersion
  // counts as an older file whatever the mode key says. Version 3 without a mode key gives
  // canonical.
  const ModeCase modes[] = {
      {"[Project]\nFormatVersion=2\nImageOrientationMode=5\n", iomExifCanonical},
      {"[Project]\nFormatVersion=2\nImageOrientationMode=0\n", iomLegacyRaw},
      {"[Project]\nFormatVersion=x\nImageOrientationMode=1\n", iomLegacyRaw},
      {"[Project]\nFormatVersion=3\n", iomExifCanonical},
  };
  for (const ModeCase& c : modes) EXPECT_EQ(LoadText(env, c.project)->ImageOrientationMode(), c.mode) << c.project;
  {
    // A comma and a dot are both taken as the decimal mark. Missing trim and cover sizes follow
    // the spread size, so 61,5 becomes the trim width and 31.25 the cover height.
    auto p = LoadText(env, "[Format]\nSpreadWidthCm=61,5\nSpreadHeightCm=31.25\n");
    EXPECT_EQ(p->TrimWidthCm(), 61.5);
    EXPECT_EQ(p->CoverHeightCm(), 31.25);
  }
  {
    // Photo0001 empty: the photos after it move down, and so do the frames showing them.
    auto p = LoadText(env,
                      "[Album]\nSpreadCount=1\n[Photos]\nCount=4\nPhoto0000=/a.jpg\nPhoto0001=\nPhoto0002=/c.jpg\n"
                      "Photo0004=/beyond-count.jpg\n"
                      "[Spread0000]\nSlotCount=5\nSlot0Photo=2\nSlot1Photo=1\nSlot2Photo=9\nSlot3Photo=0\n"
                      "Slot4Photo=-7\nSlot0X=abc\nSlot0W=inf\nReady=1\nReview=1\nObjectCount=1\n"
                      "Obj0Opacity=300\nObj0Blend=-2\nObj0Kind=513\nObj0Alpha1=256\nObj0ShOpacity=-3\n"
                      "Obj0Text=a\\nb\\\\\nObj0Z=abc\n");
    // Photo0001 is empty and Photo0003 is missing, so two photos remain; Photo0004 lies beyond
    // Count=4 and is not taken.
    EXPECT_EQ(p->PhotoFiles(), QStringList({"/a.jpg", "/c.jpg"}));
    const TAlbumSpread& s = *p->Spreads()[0];
    ASSERT_EQ(s.Slots().size(), 5u);
    // Old index 0 stays 0 and 2 becomes 1. Index 1 (the empty photo), 9 (past the list) and -7 all
    // become -1, no photo.
    const int expected[] = {1, -1, -1, 0, -1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Slots()[size_t(i)]->PhotoIndex, expected[i]) << i;
    // abc and inf are not usable numbers, so X and W take their defaults 0.1 and 0.35.
    EXPECT_EQ(s.Slots()[0]->X, 0.1);
    EXPECT_EQ(s.Slots()[0]->Width, 0.35);
    EXPECT_TRUE(s.Ready);
    // Ready=1 and Review=1 together leave only Ready set.
    EXPECT_FALSE(s.InReview);
    const TSpreadObject& o = *s.Objects()[0];
    // Out-of-range integers come back as listed: opacity 300 as 255, blend -2 as 0, kind 513 as 1,
    // alpha 256 as 0 and shadow opacity -3 as 0.
    EXPECT_EQ(o.Opacity, 255);
    EXPECT_EQ(o.BlendMode, 0);
    EXPECT_EQ(o.Kind, 1);
    EXPECT_EQ(o.Alpha1, 0);
    EXPECT_EQ(o.ShadowOpacity, 0);
    // The file held a, backslash-n, b and an escaped backslash; reading turns them into a newline
    // and one backslash.
    EXPECT_EQ(o.Text, "a\nb\\");
    // An unreadable Z reads as 0.
    EXPECT_EQ(o.ZOrder, 0);
  }
}

// Drops tags without an id or whose id repeats an earlier one ignoring case. Drops classifications
// naming an unknown photo or tag, and any second classification of a photo. Seeds colours from the
// backgrounds when [Colors] is absent, and caps the list when it is given.
TEST(ProjectFile, LoadDropsInvalidTagsClassificationsAndSeedsColours) {
  TestEnv env;
  auto p = LoadText(env,
                    "[Photos]\nCount=2\nPhoto0000=/a.jpg\nPhoto0001=/b.jpg\n"
                    "[Tags]\nCount=5\nTag0000Id=t1\nTag0000Name=Um\nTag0001Id=T1\nTag0001Name=Dup\n"
                    "Tag0002Name=SemId\nTag0003Id=t2\nTag0003DensityMode=custom\nTag0003Min=1\nTag0003Max=4\n"
                    "Tag0004Id=t3\nTag0004Order=9\n"
                    "[Classifications]\nCount=5\nClass0000Photo=/zz.jpg\nClass0000Tag=t1\n"
                    "Class0001Photo=/a.jpg\nClass0001Tag=t1\nClass0001Score=9\n"
                    "Class0002Photo=/a.jpg\nClass0002Tag=t2\n"
                    "Class0003Photo=/b.jpg\nClass0003Tag=nope\n"
                    "Class0004Photo=/b.jpg\nClass0004Tag=T2\nClass0004Score=0\n"
                    "[Spread0000]\nLeftBackgroundColor=255\nRightBackgroundColor=65280\n"
                    "[Spread0001]\nLeftBackgroundColor=255\n");
  // t1, t2 and t3 remain: T1 repeats t1 and SemId has no id.
  ASSERT_EQ(p->PhotoTags().size(), 3u);
  EXPECT_EQ(p->PhotoTags()[0]->Name, "Um");
  EXPECT_EQ(p->PhotoTags()[1]->Id, "t2");
  EXPECT_EQ(p->PhotoTags()[1]->DensityMode, dmCustom);
  EXPECT_EQ(p->PhotoTags()[1]->MaxPhotos, 4);
  // With no Order key, t2 takes its index in the file, 3; t3 keeps its explicit 9.
  EXPECT_EQ(p->PhotoTags()[1]->EditorialOrder, 3);
  EXPECT_EQ(p->PhotoTags()[2]->EditorialOrder, 9);
  ASSERT_EQ(p->PhotoClassifications().size(), 2u);
  // /zz.jpg is no photo, so Class0001 is the first for /a.jpg and wins over Class0002; its Score 9
  // comes back as 3.
  EXPECT_EQ(p->ClassificationOf("/a.jpg")->TagId, "t1");
  EXPECT_EQ(p->ClassificationOf("/a.jpg")->Score, 3);
  // Class0003 names no tag. T2 matches t2 ignoring case, and its Score 0 comes back as 1.
  EXPECT_EQ(p->ClassificationOf("/b.jpg")->TagId, "t2");
  EXPECT_EQ(p->ClassificationOf("/b.jpg")->Score, 1);
  // No [Colors]: the colours in use.
  EXPECT_EQ(p->Colors(), QStringList({"#FF0000", "#00FF00"}));

  auto listed = LoadText(env, "[Colors]\nCount=15\nColor00=#FF0000\nColor01=#ff0000\nColor02=\nColor03=#000003\n"
                              "Color04=#000004\nColor05=#000005\nColor06=#000006\nColor07=#000007\n"
                              "Color08=#000008\nColor09=#000009\nColor10=#000010\nColor11=#000011\nColor12=#000012\n"
                              "[Spread0000]\nLeftBackgroundColor=255\n");
  // Color01 repeats Color00 ignoring case and Color02 is empty, so #000003 comes second. The list
  // stops at ten entries, ending at #000011, and Color12 is not taken.
  ASSERT_EQ(listed->Colors().size(), 10);
  EXPECT_EQ(listed->Colors()[0], "#FF0000");
  EXPECT_EQ(listed->Colors()[1], "#000003");
  EXPECT_EQ(listed->Colors()[9], "#000011");
  // An explicit Count=0 keeps the list empty instead of seeding it from the backgrounds.
  EXPECT_TRUE(LoadText(env, "[Colors]\nCount=0\n[Spread0000]\nLeftBackgroundColor=255\n")->Colors().isEmpty());
}

TEST(ProjectFile, HugeCountsCreateOnlyTheRecordsTheFileHolds) {
  TestEnv env;
  // Frames and objects up to the highest number that has a key (the ones below
  // it take their defaults); a count with no keys behind it creates nothing.
  auto p = LoadText(env,
                    "[Album]\nSpreadCount=2000000000\n[Photos]\nCount=2000000000\nPhoto0000=/a.jpg\n"
                    "[Spread0000]\nSlotCount=2000000000\nObjectCount=2000000000\nSlot2X=0,5\nobj1kind=2\n"
                    "[Spread0001]\nSlotCount=2000000000\nObjectCount=2000000000\nSlotCountX=1\nObjX=1\n"
                    "[Tags]\nCount=2000000000\n[Classifications]\nCount=2000000000\n"
                    "[Adjustments]\nCount=2000000000\n[Colors]\nCount=2000000000\n"
                    "[Cover]\nObjectCount=2000000000\nTemplate.GuideCount=2000000000\nBg.RegionCount=2000000000\n");
  // SpreadCount is capped at kMaxSpreads; [Photos] holds a single key, so there is a single photo.
  EXPECT_EQ(p->SpreadCount(), kMaxSpreads);
  EXPECT_EQ(p->PhotoFiles().size(), 1);
  const TAlbumSpread& first = *p->Spreads()[0];
  // Slot2X makes frames 0 to 2 exist, 0 and 1 with defaults; its 0,5 reads as 0.5.
  ASSERT_EQ(first.Slots().size(), 3u);
  EXPECT_EQ(first.Slots()[0]->X, 0.1);
  EXPECT_EQ(first.Slots()[2]->X, 0.5);
  // obj1kind matches the object key regardless of case, giving two objects with the second a text.
  ASSERT_EQ(first.Objects().size(), 2u);
  EXPECT_EQ(first.Objects()[1]->Kind, sokText);
  EXPECT_EQ(first.Objects()[0]->ZOrder, 0);
  // SlotCountX and ObjX are not frame or object keys, so the huge counts of Spread0001 create
  // nothing.
  EXPECT_EQ(p->Spreads()[1]->Slots().size(), 0u);
  EXPECT_EQ(p->Spreads()[1]->Objects().size(), 0u);
  EXPECT_TRUE(p->PhotoTags().empty());
  EXPECT_TRUE(p->Cover().Objects().empty());
  EXPECT_TRUE(p->Cover().Template().Guides().empty());

  // Saved again, the file holds only what was read.
  const QString path = env.Path("regravado.vyxa");
  p->SaveToFile(path);
  TMemIniFile saved;
  ASSERT_TRUE(saved.Open(path));
  // The counts written are the records held, 3 and 2, not the two billion read.
  EXPECT_EQ(saved.ReadInteger("Spread0000", "SlotCount", -1), 3);
  EXPECT_EQ(saved.ReadInteger("Spread0000", "ObjectCount", -1), 2);

  // Every spread holding the most: the whole project stays within its ceiling.
  QByteArray many = "[Album]\nSpreadCount=300\n";
  // 300 spreads, each naming the last frame and object a spread may hold; %.4d gives the
  // four-digit section names.
  for (int i = 0; i < 300; ++i)
    many += QString::asprintf("[Spread%.4d]\nSlotCount=2000000000\nObjectCount=2000000000\nSlot%dX=1\nObj%dX=1\n", i,
                              kMaxSlotsPerSpread - 1, kMaxObjectsPerSpread - 1)
                .toLatin1();
  auto crowded = LoadText(env, many.constData());
  // The first spread gets its full share of frames, but the sum over all spreads stops at
  // kMaxFramesAndObjects.
  EXPECT_EQ(crowded->Spreads()[0]->Slots().size(), size_t(kMaxSlotsPerSpread));
  size_t items = 0;
  for (const auto& spread : crowded->Spreads()) items += spread->Slots().size() + spread->Objects().size();
  EXPECT_EQ(items, size_t(kMaxFramesAndObjects));
}

// The total is 8: one step to prepare, one per photo (2), one per frame (2), one per spread (2)
// and one to write. The callback runs from 0 up to the total, and when current reaches total the
// file is already on disk.
TEST(ProjectFile, ProgressOfATinySave) {
  TestEnv env;
  TAlbumProject p;
  p.SetSpreadCount(2);
  p.PhotoFiles() << "/a.jpg"
                 << "/b.jpg";
  // Two frames on the first spread and none on the second, so only spread 1 has frame lines.
  p.Spreads()[0]->Slots().push_back(std::make_unique<TPhotoSlot>());
  p.Spreads()[0]->Slots().push_back(std::make_unique<TPhotoSlot>());
  QStringList calls;
  bool savedWhenDone = false;
  const QString path = env.Path("p.vyxa");
  p.SaveToFile(path, [&](int current, int total, const QString& text) {
    calls << QStringLiteral("%1/%2 %3").arg(current).arg(total).arg(text);
    // Records whether the file exists by the time the final report arrives.
    if (current == total) savedWhenDone = QFile::exists(path);
  });
  const QStringList expected = {
      "0/8 Preparando projeto...",
      "1/8 Registrando foto 1 de 2...",
      "2/8 Registrando foto 2 de 2...",
      QString::fromUtf8("3/8 Salvando lâmina 1, quadro 1..."),
      QString::fromUtf8("4/8 Salvando lâmina 1, quadro 2..."),
      QString::fromUtf8("5/8 Concluindo lâmina 1 de 2..."),
      QString::fromUtf8("6/8 Concluindo lâmina 2 de 2..."),
      "7/8 Gravando arquivo no disco...",
      "8/8 Projeto gravado.",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(savedWhenDone);
}

// Under a file-size limit a little above the old file's size, a save grown by a 5000-character
// photo path must throw. It must keep the old bytes, keep Modified set and leave no partial file
// beside the target.
TEST(ProjectFile, FailedSaveKeepsTheOldFileAndReportsIt) {
  TestEnv env;
  const QString path = env.Path("album.vyxa");
  auto p = SmallProject();
  p->SaveToFile(path);
  const QByteArray before = ReadTestFile(path);

  p->PhotoFiles() << QString(5000, u'x');
  p->SetModified(true);
  {
    // Scoped limit; Active() confirms it took hold before the save is tried.
    FileSizeLimit diskFull(before.size() + 100);
    ASSERT_TRUE(diskFull.Active());
    try {
      p->SaveToFile(env.Path("album.vyxa"));
      ADD_FAILURE() << "the save reported success";
    } catch (const EProjectFile& e) {
      EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8("Não foi possível gravar"))) << e.what();
    }
  }
  EXPECT_EQ(ReadTestFile(path), before);
  EXPECT_TRUE(p->Modified());
  // Only the original file is in the folder: nothing from the failed save was left.
  EXPECT_EQ(QDir(env.Root()).entryList(QDir::Files), QStringList({"album.vyxa"}));
}

// A project saves under every name the folder takes, new and over the file it
// saved there before, and opens again, leaving nothing beside it. A name past
// the folder's limit is refused in Portuguese.
TEST(ProjectFile, SavesUnderEveryNameTheFolderTakes) {
  // Names from 240 to 255 bytes, built from ASCII a and from ã, two bytes in UTF-8, each saved
  // twice so the second save goes over the first.
  TestEnv env;
  const QString dir = env.Path("nomes");
  auto p = SmallProject();
  for (const char* piece : {"a", "ã"}) {
    for (qsizetype bytes = 240; bytes <= 255; ++bytes) {
      const QString name = FileNameOfBytes(bytes, piece, QStringLiteral(".vyxa"));
      const QString path = dir + u'/' + name;
      for (const QString& albumName : {QStringLiteral("Primeiro"), QStringLiteral("Segundo")}) {
        p->SetName(albumName);
        try {
          p->SaveToFile(path);
        } catch (const EProjectFile& e) {
          ADD_FAILURE() << bytes << ' ' << piece << ": " << e.what();
        }
        EXPECT_EQ(TAlbumProject::LoadFromFile(path)->Name(), albumName);
      }
      // Hidden files are listed too, so a leftover partial file would show up here.
      EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{name});
      ASSERT_TRUE(QFile::remove(path));
    }
  }
  // 256 bytes is past the folder's name limit.
  const QString tooLong = dir + u'/' + FileNameOfBytes(256, "ã", QStringLiteral(".vyxa"));
  try {
    p->SaveToFile(tooLong);
    ADD_FAILURE() << "the save reported success";
  } catch (const EProjectFile& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Não foi possível gravar o arquivo \"") + tooLong +
                               QStringLiteral("\": nome de arquivo longo demais"));
  }
  EXPECT_TRUE(QDir(dir).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ProjectFile, SaveWhereTheFolderCannotExistFailsCleanly) {
  TestEnv env;
  // A plain file where the project's folder should be: no user, root included,
  // can write there.
  ASSERT_TRUE(WriteTestFile(env.Path("pasta"), "x"));
  // Modified is set so the test can check that the failure leaves it set.
  auto p = SmallProject();
  p->SetModified(true);
  try {
    p->SaveToFile(env.Path("pasta/album.vyxa"));
    ADD_FAILURE() << "the save reported success";
  } catch (const EProjectFile& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Não foi possível gravar o arquivo \"") + env.Path("pasta/album.vyxa") +
                               QStringLiteral("\": a pasta não pôde ser criada (erro do sistema 17)"));
  }
  // The failed save keeps Modified, does not take the path as the file name and leaves the
  // blocking file untouched.
  EXPECT_TRUE(p->Modified());
  EXPECT_TRUE(p->FileName().isEmpty());
  EXPECT_EQ(ReadTestFile(env.Path("pasta")), QByteArray("x"));
  EXPECT_EQ(QDir(env.Root()).entryList(QDir::Files), QStringList({"pasta"}));
}

// Each foreign file must be refused with the same message and left exactly as it was. A missing
// file gets its own message, and a file holding any one section the writer writes is accepted.
TEST(ProjectFile, MissingOrForeignFileIsReported) {
  TestEnv env;
  const QString notAProject = QString::fromUtf8("O arquivo não é um projeto válido.");
  // Foreign files, each with lines that look like sections or keys.
  const QString text = QStringLiteral("[Project]\r\nName=x\r\n");
  // The same [Project] text stored as raw UTF-16 units after two lead bytes.
  const QByteArray utf16 =
      QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  // Section-like lines behind a binary header, with a NUL before a spread header.
  QByteArray binary("\x89PNG\r\n\x1A\n[Project]\r\nName=x\r\n");
  binary.append('\0').append("[Spread0000]\r\n");
  const struct {
    const char* name;
    QByteArray bytes;
    QString message;
  } cases[] = {
      {"foto.vyxa", "\xFF\xD8\xFF\xE0 not an album\r\nName=x\r\n", notAProject},
      {"utf16.vyxa", utf16, notAProject},
      {"binario.vyxa", binary, notAProject},
      {"notas.vyxa", "[Notas]\r\nA=1\r\n[x]\r\n", notAProject},
  };
  for (const auto& c : cases) {
    const QString path = env.Path(c.name);
    ASSERT_TRUE(WriteTestFile(path, c.bytes));
    try {
      TAlbumProject::LoadFromFile(path);
      ADD_FAILURE() << "no error for " << c.name;
    } catch (const EProjectFile& e) {
      EXPECT_EQ(e.Message(), c.message) << c.name;
    }
    // A refused load never changes the file.
    EXPECT_EQ(ReadTestFile(path), c.bytes) << c.name;
  }
  try {
    TAlbumProject::LoadFromFile(env.Path("nao existe.vyxa"));
    ADD_FAILURE() << "no error for a missing file";
  } catch (const EProjectFile& e) {
    EXPECT_EQ(e.Message(), QString::fromUtf8("Projeto não encontrado."));
  }
  // Any one section the writer writes is enough (files of older versions).
  auto older = LoadText(env, "[Spread0000]\nSlotCount=1\nSlot0X=0.5\n");
  EXPECT_EQ(older->Spreads()[0]->Slots().size(), 1u);
}

// A project path that holds something other than a file is named by what it
// holds, not "not found": a folder, a FIFO (opened without waiting), a device
// through a link, a chain of links that loops.
TEST(ProjectFile, APathThatHoldsNoFileIsNamedByWhatItHolds) {
  // Each path holds something other than a regular file; the message must name the path and what
  // it holds.
  TestEnv env;
  const QString folder = env.Path("pasta.vyxa"), fifo = env.Path("fila.vyxa"), device = env.Path("nulo.vyxa"),
                loop = env.Path("laço.vyxa");
  ASSERT_TRUE(QDir().mkpath(folder));
  // mkfifo returns 0 on success.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
  // A link to its own name, so resolving it loops.
  ASSERT_TRUE(QFile::link(loop, loop));
  const struct {
    QString Path;
    const char* Cause;
  } cases[] = {{folder, "é uma pasta"},
               {fifo, "é um FIFO, não um arquivo comum"},
               {device, "é um dispositivo, não um arquivo comum"},
               {loop, "ciclo de atalhos"}};
  for (const auto& c : cases) {
    try {
      TAlbumProject::LoadFromFile(c.Path);
      ADD_FAILURE() << "no error for " << c.Path.toStdString();
    } catch (const EProjectFile& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Não foi possível ler o arquivo \"") + c.Path + QStringLiteral("\": ") +
                                 QString::fromUtf8(c.Cause));
    }
  }
}

// A project saved through a link: the user's own link is written through
// and stays a link; one that leads nowhere makes no file where it leads, and
// the save fails saying so; links put at the names the save's partial file
// will take (foreseeable from the process's id and start) are neither
// opened nor followed. Whatever they lead to keeps its bytes.
TEST(ProjectFile, ASaveThroughALinkWritesOnlyWhereTheUserChose) {
  TestEnv env;
  const QString here = env.Path("projetos"), there = env.Path("fora");
  ASSERT_TRUE(QDir().mkpath(here) && QDir().mkpath(there));
  auto p = SmallProject();
  const QString own = here + "/Meu.vyxa", real = there + "/real.vyxa";
  ASSERT_TRUE(WriteTestFile(real, "[Project]\r\nName=velho\r\n"));
  ASSERT_TRUE(QFile::link(real, own));
  // The save goes through to real.vyxa, and Meu.vyxa must still be a link afterwards.
  p->SaveToFile(own);
  EXPECT_TRUE(QFileInfo(own).isSymLink());
  EXPECT_EQ(TAlbumProject::LoadFromFile(real)->Name(), p->Name());

  const QString dangling = here + "/Solto.vyxa", nowhere = there + "/nenhum.vyxa";
  ASSERT_TRUE(QFile::link(nowhere, dangling));
  try {
    p->SaveToFile(dangling);
    ADD_FAILURE() << "the save reported success";
  } catch (const EProjectFile& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Não foi possível gravar o arquivo \"") + dangling +
                               QStringLiteral("\": o atalho leva a um arquivo que não existe"));
  }
  // The failed save created nothing where the dangling link points.
  EXPECT_FALSE(QFileInfo::exists(nowhere));

  const QString album = here + "/Álbum.vyxa", target = there + "/alvo.vyxa";
  ASSERT_TRUE(WriteTestFile(target, "outside"));
  p->SaveToFile(album);
  // PartialFileName gives a name ending in -N. The 24 numbers after N, appended to the prefix of
  // WidestPartialFileName, are planted as links to target.
  const QString probe = PartialFileName(album);
  const quint64 next = probe.mid(probe.lastIndexOf(u'-') + 1).toULongLong() + 1;
  const QString widest = WidestPartialFileName(album);
  for (quint64 n = next; n < next + 24; ++n)
    ASSERT_TRUE(QFile::link(target, widest.left(widest.lastIndexOf(u'-') + 1) + QString::number(n)));
  p->SetName(QStringLiteral("Depois dos atalhos"));
  p->SaveToFile(album);
  // The save landed on album itself, not through any planted link.
  EXPECT_FALSE(QFileInfo(album).isSymLink());
  EXPECT_EQ(TAlbumProject::LoadFromFile(album)->Name(), QStringLiteral("Depois dos atalhos"));
  EXPECT_EQ(ReadTestFile(target), "outside");
  EXPECT_EQ(QDir(there).entryList(QDir::Files), QStringList({"alvo.vyxa", "real.vyxa"}));
  const QString after = PartialFileName(album);
  // The counter moved past every planted number, so the save met those names and went on to free
  // ones.
  EXPECT_GE(after.mid(after.lastIndexOf(u'-') + 1).toULongLong(), next + 24) << "the planted names were not met";
}

// A sparse file one byte over kMaxProjectFileBytes must be refused before reading. Saving over it,
// or over a file holding NUL bytes, must write only the fresh project and keep none of the old
// lines.
TEST(ProjectFile, FileAboveTheCeilingIsRefusedUnreadAndReplacedWholeOnSave) {
  TestEnv env;
  SeparatorScope dot(u'.');
  const QString path = env.Path("enorme.vyxa");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Project]\r\nName=x\r\n");
    ASSERT_TRUE(f.resize(kMaxProjectFileBytes + 1));  // sparse: no disk used
  }
  try {
    TAlbumProject::LoadFromFile(path);
    ADD_FAILURE() << "no error for a file above the ceiling";
  } catch (const EProjectFile& e) {
    EXPECT_EQ(e.Message(), QString::fromUtf8("O arquivo é grande demais para ser um projeto (mais de 512 MB)."));
  }
  // Saving over it (or over a binary file) writes the project alone.
  const QString binary = env.Path("binario.vyxa");
  // Length 17 is given explicitly: the 14 text bytes and three raw bytes starting with a NUL,
  // where the literal alone would stop.
  ASSERT_TRUE(WriteTestFile(binary, QByteArray("[Extra]\r\nA=1\r\n\0\1\2", 17)));
  for (const QString& target : {path, binary}) {
    auto p = SmallProject();
    p->SaveToFile(target);
    EXPECT_EQ(ReadTestFile(target).toStdString(), SmallProjectFile(".").toStdString());
  }
}

// What the program writes it reads back: a save or an export-count write that
// would pass the reader's ceiling stops with its message and leaves the file
// as it was; one that reaches it exactly is written and opens.
TEST(ProjectFile, NoWriteMakesAFileTheReaderRefuses) {
  // The ceiling is set with SetMaxFileBytes. One byte too small refuses the save and keeps the old
  // file and Modified. Exactly the file's size is accepted. An export-count write that would grow
  // a file already at the ceiling is refused.
  TestEnv env;
  SeparatorScope dot(u'.');
  const QString path = env.Path("limite.vyxa");
  auto p = SmallProject();
  p->SaveToFile(path);
  const QByteArray before = ReadTestFile(path);
  // Sizes are shown rounded up to whole megabytes with (size + 2^20 - 1) >> 20, so 1 byte shows as
  // 1 MB and 1048577 bytes as 2 MB.
  const auto tooLarge = [](qint64 size, qint64 ceiling) {
    return QStringLiteral("O projeto ficaria com %1 MB, acima do máximo de %2 MB que um projeto pode ter; o "
                          "arquivo não foi alterado.")
        .arg((size + (1 << 20) - 1) >> 20)
        .arg((ceiling + (1 << 20) - 1) >> 20);
  };

  p->SetName(QString(3000, u'x'));
  p->SetModified(true);
  // The old name takes 21 bytes in UTF-8 and the new one 3000, so the file grows by 2979 bytes.
  const qint64 grown = before.size() + 3000 - QString::fromUtf8("Casamento Ana & João").toUtf8().size();
  p->SetMaxFileBytes(grown - 1);
  try {
    p->SaveToFile(path);
    ADD_FAILURE() << "the save reported success";
  } catch (const EProjectFile& e) {
    EXPECT_EQ(e.Message(), tooLarge(grown, grown - 1));
  }
  EXPECT_EQ(ReadTestFile(path), before);
  EXPECT_TRUE(p->Modified());
  p->SetMaxFileBytes(grown);
  p->SaveToFile(path);
  EXPECT_EQ(ReadTestFile(path).size(), grown);
  // grown is passed as the reader's ceiling so the file at that size can be read.
  EXPECT_EQ(TAlbumProject::LoadFromFile(path, nullptr, grown)->Name(), p->Name());

  // The export count adds its path to a file at the ceiling: refused, untouched.
  const QByteArray atCeiling = ReadTestFile(path);
  p->MarkAlbumExportCounted();
  QString error;
  EXPECT_FALSE(SaveAlbumExportCount(*p, error));
  // The size the marked file would reach, which passes the ceiling of atCeiling.size().
  const qint64 counted = atCeiling.size() + 1 + path.toUtf8().size();
  EXPECT_EQ(error, tooLarge(counted, atCeiling.size()));
  EXPECT_EQ(ReadTestFile(path), atCeiling);
  // The refused write left the mark out of the file.
  EXPECT_FALSE(TAlbumProject::LoadFromFile(path, nullptr, grown)->AlbumExportCounted());
}

// Every number a painter turns into pixels is brought into what an album can
// hold; values the editors can set come back as they were written.
TEST(ProjectFile, NumbersBeyondAnyAlbumAreBroughtIntoRange) {
  TestEnv env;
  struct TCase {
    const char* Key;  // in [Spread0000], which holds one frame and one object
    const char* Value;
    std::function<double(const TAlbumSpread&)> Read;
    double Expected;
  };
  const auto slot = [](const TAlbumSpread& s) -> const TPhotoSlot& { return *s.Slots()[0]; };
  const auto object = [](const TAlbumSpread& s) -> const TSpreadObject& { return *s.Objects()[0]; };
  // Box values beyond kMaxBoxFraction are capped, while -2 and 6 stay. Zoom goes into
  // 0..kMaxPhotoZoom and offsets into -1..1. Angles past a full turn are reduced with fmod: 725
  // gives 5, 1000 gives 280, -721 gives -1 and 2147483647 gives 127, while -360 stays. Font sizes
  // and effect distances cap at their maximum, and a negative blur becomes 0.
  const TCase cases[] = {
      {"Slot0W", "1E308", [&](auto& s) { return slot(s).Width; }, kMaxBoxFraction},
      {"Slot0Y", "-1E308", [&](auto& s) { return slot(s).Y; }, -kMaxBoxFraction},
      {"Slot0X", "-2", [&](auto& s) { return slot(s).X; }, -2},
      {"Slot0H", "6", [&](auto& s) { return slot(s).Height; }, 6},
      {"Slot0Zoom", "1E9", [&](auto& s) { return slot(s).PhotoZoom; }, kMaxPhotoZoom},
      {"Slot0Zoom", "-3", [&](auto& s) { return slot(s).PhotoZoom; }, 0},
      {"Slot0Zoom", "4", [&](auto& s) { return slot(s).PhotoZoom; }, 4},
      {"Slot0OffsetX", "7", [&](auto& s) { return slot(s).PhotoOffsetX; }, 1},
      {"Slot0OffsetY", "-1", [&](auto& s) { return slot(s).PhotoOffsetY; }, -1},
      {"Slot0Rotation", "725", [&](auto& s) { return slot(s).RotationDeg; }, 5},
      {"Slot0Rotation", "-360", [&](auto& s) { return slot(s).RotationDeg; }, -360},
      {"Slot0Rotation", "1E308", [&](auto& s) { return slot(s).RotationDeg; }, std::fmod(1e308, 360.0)},
      {"Slot0PhotoRotation", "2147483647", [&](auto& s) { return slot(s).PhotoRotationDeg; }, 2147483647 % 360},
      {"Slot0PhotoRotation", "270", [&](auto& s) { return slot(s).PhotoRotationDeg; }, 270},
      {"Slot0PhotoStraighten", "-1E9", [&](auto& s) { return slot(s).PhotoStraightenDeg; }, std::fmod(-1e9, 360.0)},
      {"BackgroundImageZoom", "1E300", [](auto& s) { return s.BackgroundImageZoom; }, kMaxPhotoZoom},
      {"BackgroundImageOffsetX", "-1E300", [](auto& s) { return s.BackgroundImageOffsetX; }, -1},
      {"Obj0X", "1E20", [&](auto& s) { return object(s).X; }, kMaxBoxFraction},
      {"Obj0W", "4", [&](auto& s) { return object(s).W; }, 4},
      {"Obj0H", "-1E20", [&](auto& s) { return object(s).H; }, -kMaxBoxFraction},
      {"Obj0Rotation", "1000", [&](auto& s) { return object(s).RotationDeg; }, 280},
      {"Obj0GradAngle", "-721", [&](auto& s) { return object(s).GradientAngleDeg; }, -1},
      {"Obj0FontSize", "1E9", [&](auto& s) { return object(s).FontSizePt; }, kMaxFontSizePt},
      {"Obj0FontSize", "400", [&](auto& s) { return object(s).FontSizePt; }, 400},
      {"Obj0ShDist", "1E9", [&](auto& s) { return object(s).ShadowDistancePx; }, kMaxEffectPx},
      {"Obj0ShDist", "600", [&](auto& s) { return object(s).ShadowDistancePx; }, 600},
      {"Obj0ShBlur", "-4", [&](auto& s) { return object(s).ShadowBlurPx; }, 0},
      {"Obj0ShAngle", "1E300", [&](auto& s) { return object(s).ShadowAngleDeg; }, std::fmod(1e300, 360.0)},
      {"Obj0GlSize", "1E300", [&](auto& s) { return object(s).GlowSizePx; }, kMaxEffectPx},
  };
  for (const TCase& c : cases) {
    // Obj0Shadow=1 and Obj0Glow=1 turn the effects on, since their values are not kept while they
    // are off.
    const QByteArray text = QByteArray("[Album]\nSpreadCount=1\n[Spread0000]\nSlotCount=1\nObjectCount=1\n"
                                       "Obj0Shadow=1\nObj0Glow=1\n") +
                            c.Key + "=" + c.Value + "\n";
    // Each case loads its own file, so only its key differs from the defaults.
    const auto p = LoadText(env, text.constData());
    EXPECT_EQ(c.Read(*p->Spreads()[0]), c.Expected) << c.Key << "=" << c.Value;
  }
}

// The cover template, background, regions and objects go through the same caps, and the object
// list is cut to kMaxObjectsPerSpread.
TEST(ProjectFile, CoverNumbersAndObjectsAreBroughtIntoRange) {
  TestEnv env;
  // Height -5 comes back as 0, the guide's -1E300 as -kMaxBoardCm and Bg.ImageOffsetY 3 as 1.
  QByteArray text = "[Cover]\nEnabled=1\nTemplate.BoardWidthCm=1E12\nTemplate.BoardHeightCm=-5\n"
                    "Template.ReferenceDpiX=1E9\nTemplate.GuideCount=1\nGuide0000.PositionCm=-1E300\n"
                    "Bg.ImageZoom=1E9\nBg.ImageOffsetY=3\nBg.RegionCount=1\nRegion0000.RectW=1E300\n"
                    "Region0000.Zoom=1E9\nObjectCount=100000\n";
  text += "[CoverObject0000]\nW=1E308\nY=-1E308\nZoom=1E9\nOffsetX=-9\nRotation=-1E300\nFontSizePt=1E9\n"
          "TxtStrokeWidthPt=1E9\nShadowOn=1\nShDist=1E9\n";
  // Text shadows of the earlier form, migrated at a resolution beyond any template.
  text += "[CoverObject0001]\nTxtShadowOn=1\nTxtShadowOffXPt=1E300\nTxtShadowOffYPt=2\n";
  // Sections 0 to 699 make 700 objects: far fewer than ObjectCount=100000 but still more than the
  // cap.
  for (int n = 2; n < 700; ++n)
    text += QStringLiteral("[CoverObject%1]\nKind=3\n").arg(n, 4, 10, QChar(u'0')).toLatin1();
  const auto p = LoadText(env, text.constData());
  const TAlbumCover& c = p->Cover();
  EXPECT_EQ(c.Template().BoardWidthCm, kMaxBoardCm);
  EXPECT_EQ(c.Template().BoardHeightCm, 0);
  EXPECT_EQ(c.Template().ReferenceDpiX, kMaxReferenceDpi);
  ASSERT_EQ(c.Template().Guides().size(), 1u);
  EXPECT_EQ(c.Template().Guides()[0]->PositionCm, -kMaxBoardCm);
  EXPECT_EQ(c.Background().ImageZoom, kMaxPhotoZoom);
  EXPECT_EQ(c.Background().ImageOffsetY, 1);
  ASSERT_EQ(c.Background().Regions().size(), 1u);
  EXPECT_EQ(c.Background().Regions()[0]->RectW, kMaxBoxFraction);
  EXPECT_EQ(c.Background().Regions()[0]->Zoom, kMaxPhotoZoom);
  // As many objects as a spread may hold, the first ones.
  ASSERT_EQ(c.Objects().size(), size_t(kMaxObjectsPerSpread));
  const TCoverObject& o = *c.Objects()[0];
  EXPECT_EQ(o.W, kMaxBoxFraction);
  EXPECT_EQ(o.Y, -kMaxBoxFraction);
  EXPECT_EQ(o.Zoom, kMaxPhotoZoom);
  EXPECT_EQ(o.OffsetX, -1);
  EXPECT_EQ(o.RotationDeg, std::fmod(-1e300, 360.0));
  EXPECT_EQ(o.FontSizePt, kMaxFontSizePt);
  EXPECT_EQ(o.TextStrokeWidthPt, kMaxTextStrokePt);
  EXPECT_EQ(o.ShadowDistancePx, kMaxEffectPx);
  // The older text-shadow keys turn the object shadow on, and the huge offset is capped at
  // kMaxEffectPx.
  EXPECT_TRUE(c.Objects()[1]->ShadowEnabled);
  EXPECT_EQ(c.Objects()[1]->ShadowDistancePx, kMaxEffectPx);
}

TEST(ProjectFile, LoadingReportsTheDocumentEachSpreadAndTheCover) {
  TestEnv env;
  const QString path = env.Path("três.vyxa");
  ASSERT_TRUE(WriteTestFile(path, Crlf("[Album]\nSpreadCount=3\n")));
  QStringList heard;
  TAlbumProject::LoadFromFile(path, [&](int current, int total, const QString& status) {
    heard << QStringLiteral("%1/%2 %3").arg(current).arg(total).arg(status);
  });
  // The first report counts 0 of 2 while the file is read. Once the spread count is known, the
  // total becomes 5 for three spreads and the cover. The last report heard is 4/5 for the cover;
  // no 5/5 follows.
  EXPECT_EQ(heard, QStringList({"0/2 Lendo o arquivo do projeto...", "1/5 Lendo lâmina 1 de 3...",
                                "2/5 Lendo lâmina 2 de 3...", "3/5 Lendo lâmina 3 de 3...", "4/5 Lendo a capa..."}));
}
