// Hostile numbers in a project file, through load, preflight and export. Under
// the sanitizer build (scripts/sanitize.sh) any overflow on the way fails here.
#include "model/UAlbumProject.h"
#include "model/UProjectFile.h"
#include "platform/IniFile.h"
#include "render/UAlbumExport.h"
#include "render/UAlbumPreflight.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// One spread of 5.08 x 2.54 cm (600 x 300 px at 300 dpi) with 3 mm of bleed,
// a framed photo and a gradient object with a shadow, saved as a project file.
QString SaveBaseProject(const TestEnv& env) {
  // Bleed of 3 mm on both axes and a 1 mm border are the ordinary values that the bleed and border
  // cases replace in the saved file.
  TAlbumProject p;
  p.SetName(QStringLiteral("Hostil"));
  p.SetSpreadCount(1);
  p.SetSpreadWidthCm(5.08);
  p.SetSpreadHeightCm(2.54);
  p.SetBleedHMm(3);
  p.SetBleedVMm(3);
  p.SetDpi(300);
  QImage photo(30, 20, QImage::Format_RGB32);
  photo.fill(qRgb(200, 40, 40));
  const QString photoPath = env.Path(QStringLiteral("foto.png"));
  EXPECT_TRUE(photo.save(photoPath, "PNG"));
  p.PhotoFiles().append(photoPath);
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = 0.1, slot->Y = 0.1, slot->Width = 0.3, slot->Height = 0.5;
  slot->PhotoIndex = 0;
  slot->BorderWidthMm = 1;
  p.Spreads()[0]->Slots().push_back(std::move(slot));
  auto obj = std::make_unique<TSpreadObject>();
  obj->X = 0.5, obj->Y = 0.2, obj->W = 0.3, obj->H = 0.4;
  obj->Alpha0 = 255;
  obj->Color0 = 0x0000FF;
  // The cases below rewrite keys of this object and this slot, so both must stay at index 0 of the
  // first spread.
  obj->ShadowEnabled = true;
  p.Spreads()[0]->Objects().push_back(std::move(obj));
  const QString file = env.Path(QStringLiteral("hostil.vyxa"));
  p.SaveToFile(file);
  return file;
}

// Both helpers read index 0 of the first spread and rely on the base project's slot and object
// being there.
const TPhotoSlot& Slot(const TAlbumProject& p) { return *p.Spreads()[0]->Slots()[0]; }
const TSpreadObject& Object(const TAlbumProject& p) { return *p.Spreads()[0]->Objects()[0]; }

// The trim boxes of a written PDF lie inside their media boxes.
void ExpectTrimInsideMedia(const QByteArray& pdf) {
  // The width and height captures allow only digits and dots, but the trim captures also allow a
  // minus sign, so a negative trim edge still matches and then fails the check below; the lazy .*?
  // pairs each media box with the nearest trim box after it.
  const QRegularExpression boxes(
      QStringLiteral(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\].*?/TrimBox \[([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)\])"));
  // Latin-1 maps every byte to one character, so binary stream data inside the PDF cannot break
  // the conversion.
  auto it = boxes.globalMatch(QString::fromLatin1(pdf));
  while (it.hasNext()) {
    const auto m = it.next();
    const double w = m.captured(1).toDouble(), h = m.captured(2).toDouble();
    const double l = m.captured(3).toDouble(), b = m.captured(4).toDouble();
    const double r = m.captured(5).toDouble(), t = m.captured(6).toDouble();
    // Requires a trim box of positive width and height whose every edge lies within 0..width and
    // 0..height of the media box; the failing box text is streamed into the message.
    EXPECT_TRUE(0 <= l && l < r && r <= w && 0 <= b && b < t && t <= h) << m.captured(0).toStdString();
  }
}

}  // namespace

TEST(HostileNumbers, ProjectValuesAreLimitedAndEveryTurnRendersOrTheExportSaysWhy) {
  // Each case overwrites one key. Expected is the value the loaded project must report. PdfRefused
  // marks the cases where the JPEG is still written but the PDF must be refused.
  struct TCase {
    const char* Section;
    const char* Key;
    const char* Value;
    std::function<double(const TAlbumProject&)> Read;
    double Expected;  // the value as loaded
    bool PdfRefused;
  };
  const auto rotation = [](const TAlbumProject& p) { return Object(p).RotationDeg; };
  const auto slotTurn = [](const TAlbumProject& p) { return Slot(p).RotationDeg; };
  const auto straighten = [](const TAlbumProject& p) { return Slot(p).PhotoStraightenDeg; };
  const auto border = [](const TAlbumProject& p) { return Slot(p).BorderWidthMm; };
  const auto bleedH = [](const TAlbumProject& p) { return p.BleedHMm(); };
  const auto bleedV = [](const TAlbumProject& p) { return p.BleedVMm(); };
  // Rotations are expected to be reduced with fmod, which keeps the sign of the input, so 725
  // loads as 5 and -1.5E307 loads as a negative angle above -360. Border widths and bleeds are
  // expected to be clamped to 0 below and to their maxima above.
  const TCase cases[] = {
      {"Spread0000", "Obj0Rotation", "1E308", rotation, std::fmod(1e308, 360.0), false},
      {"Spread0000", "Obj0Rotation", "-1.5E307", rotation, std::fmod(-1.5e307, 360.0), false},
      {"Spread0000", "Obj0Rotation", "725", rotation, 5, false},
      {"Spread0000", "Slot0Rotation", "1E308", slotTurn, std::fmod(1e308, 360.0), false},
      {"Spread0000", "Slot0PhotoStraighten", "-1E308", straighten, std::fmod(-1e308, 360.0), false},
      {"Spread0000", "Slot0BorderWidthMm", "1E9", border, kMaxBorderWidthMm, false},
      {"Spread0000", "Slot0BorderWidthMm", "-7", border, 0, false},
      {"Production", "BleedHMm", "1E9", bleedH, kMaxBleedMm, true},
      {"Production", "BleedHMm", "-3", bleedH, 0, false},
      {"Production", "BleedVMm", "1E300", bleedV, kMaxBleedMm, true},
      {"Production", "BleedVMm", "-1E300", bleedV, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
    // A fresh environment and a freshly saved project for each case keep one hostile value from
    // carrying over into the next case.
    TestEnv env;
    const QString file = SaveBaseProject(env);
    {
      // The writer lives in its own block, so the changed file is written and the writer is gone
      // before LoadFromFile reads the file.
      TMemIniFile ini(file);
      ini.WriteString(QString::fromLatin1(c.Section), QString::fromLatin1(c.Key), QString::fromLatin1(c.Value));
      ASSERT_TRUE(ini.UpdateFile());
    }
    const auto p = TAlbumProject::LoadFromFile(file);
    ASSERT_TRUE(p);
    // The comparison is exact, so the loader must produce bit for bit the same fmod or clamp
    // result as the one computed in the table.
    EXPECT_EQ(c.Read(*p), c.Expected);

    // Takes the pixel size from the image file through QImageReader without keeping decoded
    // pixels, and returns false when the size cannot be read.
    const auto dims = [](const QString& path, int& w, int& h) {
      const QSize s = QImageReader(path).size();
      w = s.width(), h = s.height();
      return s.isValid();
    };
    // Preflight must allow export in every case, including the cases whose PDF the export later
    // refuses.
    const auto pre = RunAlbumPreflight(p.get(), 300, dims, {0}, false, nullptr);
    EXPECT_TRUE(pre->CanExport());

    const QString out = env.Path(QStringLiteral("saída"));
    ASSERT_TRUE(QDir().mkpath(out));
    TExportOptions o;
    o.Folder = out;
    o.BaseName = QStringLiteral("Hostil");
    o.Mode = emSpreads;
    o.Dpi = 300;
    o.Quality = 90;
    o.MakePdf = true;
    o.Spreads = {0};
    const TAlbumExportOutcome r = RunAlbumExport(*p, o, {});
    // The spread JPEG must exist in every case, even when the PDF is refused.
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/Hostil 01-02.jpg")));
    if (c.PdfRefused) {
      // Even the clamped kMaxBleedMm is expected not to fit the PDF page. The export must name
      // page 1 in Fail and write no PDF.
      EXPECT_TRUE(r.Fail.contains(QStringLiteral("A sangria não cabe na página 1 do PDF"))) << r.Fail.toStdString();
      EXPECT_FALSE(QFile::exists(out + QStringLiteral("/Hostil.pdf")));
    } else {
      EXPECT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
      // Otherwise the export must report no failure, and every trim box in the written PDF must
      // lie inside its media box despite the extreme rotations.
      ExpectTrimInsideMedia(ReadTestFile(out + QStringLiteral("/Hostil.pdf")));
    }
  }
}
