#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "model/UAlbumCover.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"

namespace {

void Fill(TAlbumCover& cover) {
  cover.Enabled = true;
  TCoverTemplate& t = cover.Template();
  t.SourceName = "capa.psd";
  t.BoardWidthCm = 64.2;
  t.BoardHeightCm = 31;
  t.ReferenceDpiX = t.ReferenceDpiY = 300;
  t.GuideImagePath = "/g/capa.png";
  for (double pos : {1.5, 32.1}) {
    auto g = std::make_unique<TCoverGuide>();
    g->PositionCm = pos;
    g->Kind = cgkFold;
    g->LabelText = "dobra";
    t.Guides().push_back(std::move(g));
  }
  cover.Background().BaseColor = 0x112233;
  cover.Background().ImagePath = "/bg.jpg";
  for (double x : {0.0, 0.5}) {
    auto r = std::make_unique<TCoverBackgroundRegion>();
    r->RectX = x;
    r->RectW = 0.5;
    r->FilePath = "/r.jpg";
    cover.Background().Regions().push_back(std::move(r));
  }
  for (TCoverObjectKind kind : {cokPhoto, cokText, cokGradient}) {
    auto o = std::make_unique<TCoverObject>();
    o->Id = TAlbumCover::NewObjectId();
    o->Kind = kind;
    o->Text = "Ana\r\nPedro";
    o->FilePath = "/f/a.jpg";
    cover.Objects().push_back(std::move(o));
  }
}

}  // namespace

TEST(AlbumCover, CloneIsADeepIndependentCopy) {
  TAlbumCover cover;
  Fill(cover);
  std::unique_ptr<TAlbumCover> copy = cover.Clone();

  EXPECT_TRUE(copy->Enabled);
  EXPECT_EQ(copy->Template().SourceName, "capa.psd");
  EXPECT_DOUBLE_EQ(copy->Template().BoardWidthCm, 64.2);
  ASSERT_EQ(copy->Template().Guides().size(), 2u);
  ASSERT_EQ(copy->Background().Regions().size(), 2u);
  ASSERT_EQ(copy->Objects().size(), 3u);
  EXPECT_EQ(copy->Background().BaseColor, 0x112233);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NE(copy->Template().Guides()[i].get(), cover.Template().Guides()[i].get());
    EXPECT_DOUBLE_EQ(copy->Template().Guides()[i]->PositionCm, cover.Template().Guides()[i]->PositionCm);
    EXPECT_NE(copy->Background().Regions()[i].get(), cover.Background().Regions()[i].get());
    EXPECT_DOUBLE_EQ(copy->Background().Regions()[i]->RectX, cover.Background().Regions()[i]->RectX);
  }
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(copy->Objects()[i].get(), cover.Objects()[i].get());
    EXPECT_EQ(copy->Objects()[i]->Id, cover.Objects()[i]->Id);
    EXPECT_EQ(copy->Objects()[i]->Kind, cover.Objects()[i]->Kind);
    EXPECT_EQ(copy->Objects()[i]->Text, "Ana\r\nPedro");
  }

  copy->Template().Guides()[0]->PositionCm = 9;
  copy->Background().Regions()[1]->FilePath = "/other.jpg";
  copy->Objects()[2]->X = 0.9;
  copy->Objects().pop_back();
  copy->Template().BoardWidthCm = 1;
  EXPECT_DOUBLE_EQ(cover.Template().Guides()[0]->PositionCm, 1.5);
  EXPECT_EQ(cover.Background().Regions()[1]->FilePath, "/r.jpg");
  EXPECT_EQ(cover.Objects().size(), 3u);
  EXPECT_DOUBLE_EQ(cover.Objects()[2]->X, 0.1);
  EXPECT_DOUBLE_EQ(cover.Template().BoardWidthCm, 64.2);

  // Assign over a filled cover replaces its lists instead of appending.
  TAlbumCover target;
  Fill(target);
  target.Assign(copy.get());
  EXPECT_EQ(target.Objects().size(), 2u);
  EXPECT_EQ(target.Template().Guides().size(), 2u);
  EXPECT_DOUBLE_EQ(target.Template().Guides()[0]->PositionCm, 9);
}

TEST(AlbumCover, AssignOfNothingClearsContainersButNotItems) {
  TAlbumCover cover;
  Fill(cover);
  cover.Assign(nullptr);
  EXPECT_FALSE(cover.Enabled);
  EXPECT_TRUE(cover.Objects().empty());
  EXPECT_TRUE(cover.Template().Guides().empty());
  EXPECT_TRUE(cover.Template().SourceName.isEmpty());
  EXPECT_EQ(cover.Template().BoardWidthCm, 0);
  EXPECT_TRUE(cover.Background().Regions().empty());
  EXPECT_EQ(cover.Background().BaseColor, 0xFFFFFF);
  EXPECT_TRUE(cover.Background().ImagePath.isEmpty());

  TCoverGuide guide;
  guide.PositionCm = 3;
  guide.Assign(nullptr);
  EXPECT_DOUBLE_EQ(guide.PositionCm, 3);
  TCoverBackgroundRegion region;
  region.Zoom = 2;
  region.Assign(nullptr);
  EXPECT_DOUBLE_EQ(region.Zoom, 2);
  TCoverObject object;
  object.Id = "x";
  object.Assign(nullptr);
  EXPECT_EQ(object.Id, "x");
}

TEST(AlbumCover, ReferencesPhotoOnlyForPhotoObjects) {
  TAlbumCover cover;
  auto image = std::make_unique<TCoverObject>();
  image->Kind = cokImage;
  image->FilePath = "/f/image.jpg";
  cover.Objects().push_back(std::move(image));
  auto photo = std::make_unique<TCoverObject>();
  photo->FilePath = "/f/Photo.jpg";
  cover.Objects().push_back(std::move(photo));
  cover.Objects().push_back(std::make_unique<TCoverObject>());  // photo object without a file

  EXPECT_FALSE(cover.ReferencesPhoto("/f/image.jpg"));
  EXPECT_FALSE(cover.ReferencesPhoto(""));
  EXPECT_TRUE(cover.ReferencesPhoto("/f/Photo.jpg"));
  EXPECT_EQ(cover.ReferencesPhoto("/f/photo.jpg"), SamePath("/f/Photo.jpg", "/f/photo.jpg"));
}

TEST(AlbumCover, NewObjectIdIsAFreshLowerCaseGuid) {
  const QRegularExpression form("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  QSet<QString> seen;
  for (int i = 0; i < 20; ++i) {
    const QString id = TAlbumCover::NewObjectId();
    EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 20);
}
