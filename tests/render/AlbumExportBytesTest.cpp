// The bytes of an exported album made of the shared real photos: EXIF-turned
// portraits, a converted Adobe RGB photo, PNGs, a turned and a straightened
// frame, background images, objects, an adjusted photo and a cover. One
// worker and several workers must write exactly the bytes recorded here, so
// that any change to how the export works can be seen not to change what it
// writes.
#include "model/UAlbumProject.h"
#include "model/UPhotoAdjustments.h"
#include "render/UAlbumExport.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The nine shared photo paths, in the order Album puts them into PhotoFiles. That order fixes the
// PhotoIndex each slot names (0 for the first, 8 for Camera).
struct TAlbumPhotos {
  QString Grace, Astronaut, Turned6, Turned3, Turned8, Rocket, TwoFaces, Coffee, Camera;
};

// Appends a slot to the spread and returns it. The reference stays valid after later appends
// because each slot has its own heap allocation behind its unique_ptr. Coordinates are fractions
// of the spread, as the slot at 0, 0, 0.5, 1 filling the left page shows.
TPhotoSlot& AddSlot(TAlbumSpread& s, int photo, double x, double y, double w, double h) {
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = x, slot->Y = y, slot->Width = w, slot->Height = h;
  slot->PhotoIndex = photo;
  s.Slots().push_back(std::move(slot));
  return *s.Slots().back();
}

// Does for spread objects what AddSlot does for slots, with z stored as the object's ZOrder.
TSpreadObject& AddObject(TAlbumSpread& s, TSpreadObjectKind kind, double x, double y, double w, double h, double z) {
  auto o = std::make_unique<TSpreadObject>();
  o->Kind = kind;
  o->X = x, o->Y = y, o->W = w, o->H = h;
  o->ZOrder = z;
  s.Objects().push_back(std::move(o));
  return *s.Objects().back();
}

// Four spreads of 24 x 12 cm (945 x 472 pixels at 100 dpi) and a cover.
std::unique_ptr<TAlbumProject> Album(const TAlbumPhotos& ph) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(QStringLiteral("Álbum de teste"));
  p->SetImageOrientationMode(iomExifCanonical);
  p->SetSpreadCount(4);
  p->SetSpreadWidthCm(24);
  p->SetSpreadHeightCm(12);
  p->SetBleedHMm(3);
  p->SetBleedVMm(3);
  // 24 / 2.54 * 100 = 944.9 and 12 / 2.54 * 100 = 472.4, which give the 945 x 472 pixels named
  // above.
  p->SetDpi(100);
  p->PhotoFiles() = {ph.Grace, ph.Astronaut, ph.Turned6, ph.Turned3, ph.Turned8,
                     ph.Rocket, ph.TwoFaces, ph.Coffee, ph.Camera};
  TAlbumSpread& s0 = *p->Spreads()[0];
  s0.LeftBackgroundColor = 0x203040;
  s0.RightBackgroundColor = 0xF0E0D0;
  {
    TPhotoSlot& a = AddSlot(s0, 0, 0.02, 0.05, 0.22, 0.6);
    a.BorderWidthMm = 1;
    a.BorderColor = 0x0000FF;
    // Each slot of this spread sets different properties (border, offset, zoom with rotation, flip
    // with offset). A change in how any of them is drawn therefore changes this spread's recorded
    // hash.
    AddSlot(s0, 2, 0.26, 0.05, 0.2, 0.5).PhotoOffsetX = 0.7;
    TPhotoSlot& c = AddSlot(s0, 3, 0.52, 0.1, 0.3, 0.4);
    c.PhotoZoom = 1.3;
    c.PhotoRotationDeg = 90;
    TPhotoSlot& d = AddSlot(s0, 4, 0.6, 0.55, 0.35, 0.4);
    d.FlipH = true;
    d.PhotoOffsetY = -0.5;
  }
  TAlbumSpread& s1 = *p->Spreads()[1];
  {
    TPhotoSlot& a = AddSlot(s1, 5, 0.05, 0.1, 0.4, 0.7);
    a.RotationDeg = 7;
    a.BorderWidthMm = 2;
    TPhotoSlot& b = AddSlot(s1, 6, 0.5, 0.05, 0.45, 0.45);
    b.PhotoStraightenDeg = 4;
    b.FlipV = true;
    AddSlot(s1, 7, 0.5, 0.55, 0.2, 0.4);
    AddSlot(s1, 8, 0.75, 0.55, 0.2, 0.4).BorderWidthMm = 0.5;
  }
  TAlbumSpread& s2 = *p->Spreads()[2];
  {
    s2.BackgroundImageFile = ph.Turned6;
    s2.BackgroundImageScope = 2;
    s2.BackgroundImageZoom = 1.2;
    s2.BackgroundImageOffsetY = 0.3;
    AddSlot(s2, 6, 0.05, 0.1, 0.3, 0.5).PhotoZoom = 2;
    // PhotoIndex -1 names no photo, so this slot covers a frame that has no photo, with a border
    // set.
    TPhotoSlot& empty = AddSlot(s2, -1, 0.4, 0.1, 0.2, 0.3);
    empty.BorderWidthMm = 1.5;
    empty.BorderColor = 0x00FF00;
    AddSlot(s2, 1, 0.55, 0.3, 0.3, 0.6);
    TSpreadObject& g = AddObject(s2, sokGradient, 0.3, 0.4, 0.4, 0.3, 1.5);
    g.Color0 = 0x0000FF, g.Color1 = 0xFF8000, g.Alpha0 = 60, g.Alpha1 = 230, g.GradientAngleDeg = 30;
    TSpreadObject& im = AddObject(s2, sokImage, 0.7, 0.05, 0.25, 0.35, 5);
    im.FilePath = ph.Coffee;
    im.Opacity = 200;
  }
  TAlbumSpread& s3 = *p->Spreads()[3];
  {
    s3.BackgroundImageFile = ph.Rocket;
    s3.BackgroundImageScope = 1;
    AddSlot(s3, 0, 0, 0, 0.5, 1);  // the whole left page
    AddSlot(s3, 1, 0.45, 0.2, 0.2, 0.5).PhotoZoom = 3;  // enlarged
    TPhotoAdjustment adj;
    adj.Exposure = 0.5;
    adj.Saturation = 20;
    // The adjustment is set by file path, and that photo fills slots on spreads 0 and 3.
    p->SetPhotoAdjustment(ph.Grace, &adj);
  }
  TAlbumCover& c = p->Cover();
  c.Enabled = true;
  c.Template().BoardWidthCm = 30;
  c.Template().BoardHeightCm = 15;
  c.Template().ReferenceDpiX = 100;
  c.Background().BaseColor = 0x404080;
  const auto coverObject = [&c](TCoverObjectKind kind, double x, double y, double w, double h) -> TCoverObject& {
    auto o = std::make_unique<TCoverObject>();
    o->Kind = kind;
    o->X = x, o->Y = y, o->W = w, o->H = h;
    c.Objects().push_back(std::move(o));
    return *c.Objects().back();
  };
  TCoverObject& photo = coverObject(cokPhoto, 0.55, 0.1, 0.35, 0.8);
  photo.FilePath = ph.Turned6;
  photo.BorderWidthMm = 1;
  photo.BorderColor = 0xFFFFFF;
  TCoverObject& grad = coverObject(cokGradient, 0.05, 0.6, 0.4, 0.3);
  grad.GradColor0 = 0x00FFFF, grad.GradColor1 = 0x800000, grad.GradAlpha0 = 255, grad.GradAlpha1 = 128;
  coverObject(cokImage, 0.1, 0.1, 0.3, 0.4).FilePath = ph.Coffee;
  return p;
}

// SHA-256 of every file written (hex, by file name); the PDF's time of making
// is taken out first.
std::map<QString, std::string> Hashes(const QString& folder) {
  std::map<QString, std::string> out;
  // Hidden files are listed too, so a hidden rendering left behind would add an entry and fail the
  // comparison.
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    QByteArray bytes = ReadTestFile(folder + u'/' + name);
    // The date after /CreationDate (D: changes with every run. That prefix is 17 bytes long, so
    // the next 14 bytes, the date's digits, are set to zeros before hashing.
    const qsizetype date = bytes.indexOf("/CreationDate (D:");
    if (name.endsWith(QStringLiteral(".pdf")) && date >= 0) bytes.replace(date + 17, 14, QByteArray(14, '0'));
    // Only the first 16 hex digits of the SHA-256 are kept, the form the recorded maps use.
    out[name] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16).toStdString();
  }
  return out;
}

}  // namespace

TEST(AlbumExportBytes, OneAndSeveralWorkersWriteTheRecordedBytes) {
  REQUIRE_SHARED_FILE(grace, "photos/grace_hopper.jpg");
  REQUIRE_SHARED_FILE(astronaut, "photos/astronaut.png");
  REQUIRE_SHARED_FILE(turned6, "photos/astronaut_o6.jpg");
  REQUIRE_SHARED_FILE(turned3, "photos/astronaut_o3.jpg");
  REQUIRE_SHARED_FILE(turned8, "photos/astronaut_o8.jpg");
  REQUIRE_SHARED_FILE(rocket, "photos/rocket.jpg");
  REQUIRE_SHARED_FILE(twoFaces, "photos/two_faces.jpg");
  REQUIRE_SHARED_FILE(coffee, "photos/coffee.png");
  REQUIRE_SHARED_FILE(camera, "photos/camera.png");
  TestEnv env;
  const auto p = Album({grace, astronaut, turned6, turned3, turned8, rocket, twoFaces, coffee, camera});

  // Recorded from the export as it stood before its buffers, its turned
  // photos and its PDF streams were reworked (image objects already decoded
  // no larger than their box).
  const std::map<QString, std::string> spreadsMode = {
      {"Álbum 00 Capa.jpg", "8c87fcbbc148b061"}, {"Álbum 01-02.jpg", "2919978650bd98d9"},
      {"Álbum 03-04.jpg", "963c27a2916406dd"},   {"Álbum 05-06.jpg", "717c50abb13ed53e"},
      {"Álbum 07-08.jpg", "a219c41a534d9047"},   {"Álbum.pdf", "f504da5a3622176f"},
  };
  // The cover's hash is the same in both modes. In pages mode each spread is written as two page
  // files, eight for the four spreads.
  const std::map<QString, std::string> pagesMode = {
      {"Álbum 00 Capa.jpg", "8c87fcbbc148b061"},   {"Álbum Página 01.jpg", "4e50ee58c02a25ac"},
      {"Álbum Página 02.jpg", "d98f3babf30d2ab2"}, {"Álbum Página 03.jpg", "4aa2cc214648340a"},
      {"Álbum Página 04.jpg", "63e0e27ccf6ea83d"}, {"Álbum Página 05.jpg", "a492d0886d995f56"},
      {"Álbum Página 06.jpg", "0a07de545e3f48be"}, {"Álbum Página 07.jpg", "6847413e39b4f1ad"},
      {"Álbum Página 08.jpg", "c1638fc58c183dbe"}, {"Álbum.pdf", "7da3f32240234914"},
  };
  // Each mode and worker count gets its own folder, so a run never finds another run's files.
  for (const TExportMode mode : {emSpreads, emPages})
    for (const int workers : {1, 3}) {
      TExportOptions o;
      o.Folder = env.Path(QStringLiteral("saída %1 %2").arg(int(mode)).arg(workers));
      ASSERT_TRUE(QDir().mkpath(o.Folder));
      o.BaseName = QStringLiteral("Álbum");
      o.Mode = mode;
      o.Dpi = 100;
      o.Quality = 92;
      o.IncludeCover = true;
      o.MakePdf = true;
      // All four spreads are exported, with the cover and the PDF, so every recorded file is
      // written in each run.
      o.Spreads = {0, 1, 2, 3};
      o.Workers = workers;
      const TAlbumExportOutcome r = RunAlbumExport(*p, o, {});
      ASSERT_TRUE(r.Fail.isEmpty()) << r.Fail.toStdString();
      const std::map<QString, std::string> got = Hashes(o.Folder);
      // Runs with 1 and 3 workers are held to the same map, so the bytes cannot depend on which
      // worker renders which part.
      EXPECT_EQ(got, mode == emSpreads ? spreadsMode : pagesMode) << "mode " << int(mode) << ", " << workers
                                                                  << " worker(s)";
    }
}
