// Copying a spread's frame layout and background and pasting them onto
// another spread that keeps its own photos.
#include <gtest/gtest.h>

#include "canvas/ULaminaSettings.h"
#include "support/SpreadFrames.h"

namespace {

// Only x, rotation and photo vary between frames; y, width and height are shared. Every other
// field is set away from its default so the tests can prove a pasted layout drops it.
TSlotGeom Geom(double x, double rotation, int photo) {
  TSlotGeom g;
  g.X = x, g.Y = 0.1, g.Width = 0.2, g.Height = 0.7;
  g.RotationDeg = rotation;
  g.PhotoIndex = photo;
  // Settings a paste never carries.
  g.PhotoZoom = 1.8, g.PhotoOffsetX = 0.3, g.PhotoOffsetY = -0.2, g.BorderWidthMm = 2, g.BorderColor = 0xFF;
  g.FlipH = g.FlipV = true, g.PhotoRotationDeg = 90, g.PhotoStraightenDeg = 3;
  return g;
}

// A project of two spreads; spread 1 holds frames with the photos given (-1 empty).
std::unique_ptr<TAlbumProject> Album(const TIntArray& photos) {
  // Spread 0 stays empty. Frame i on spread 1 sits at x = 0.05 × i and holds photos[i].
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(2);
  for (size_t i = 0; i < photos.size(); ++i) {
    auto slot = std::make_unique<TPhotoSlot>();
    WriteSlotGeom(*slot, Geom(0.05 * double(i), 0, photos[i]));
    p->Spreads()[1]->Slots().push_back(std::move(slot));
  }
  return p;
}


}  // namespace

// Frames holding -1 are skipped, and the remaining photos keep frame order.
TEST(LaminaSettings, TheCopiedLayoutTakesTheTargetsPhotosInFrameOrder) {
  auto album = Album({-1, 7, 2, -1, 0, 5, 9, 4});
  EXPECT_EQ(GatherSpreadPhotos(*album->Spreads()[1]), (TIntArray{7, 2, 0, 5, 9, 4}));

  // Four frames onto six photos: the first four stay, two leave the spread.
  const TSlotGeomArray four{Geom(0.1, 0, 3), Geom(0.3, 12.5, -1), Geom(0.5, 0, 1), Geom(0.7, -4, 1)};
  ApplyLayoutToSpread(album.get(), four, 1, GatherSpreadPhotos(*album->Spreads()[1]));
  const TAlbumSpread& target = *album->Spreads()[1];
  ASSERT_EQ(target.Slots().size(), 4u);
  EXPECT_EQ(FramePhotos(target), (TIntArray{7, 2, 0, 5}));
  const TPhotoSlot fresh;
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const TPhotoSlot& s = *target.Slots()[i];
    EXPECT_EQ(s.X, four[i].X);
    EXPECT_EQ(s.Y, 0.1);
    EXPECT_EQ(s.Width, 0.2);
    EXPECT_EQ(s.Height, 0.7);
    EXPECT_EQ(s.RotationDeg, four[i].RotationDeg);
    // The fields a paste does carry are reset to a fresh slot's values. The whole snapshot must
    // then equal a fresh slot's, so any other carried setting fails the check.
    TSlotGeom rest = SnapshotSlot(s);
    rest.X = fresh.X, rest.Y = fresh.Y, rest.Width = fresh.Width, rest.Height = fresh.Height;
    rest.RotationDeg = fresh.RotationDeg, rest.PhotoIndex = fresh.PhotoIndex;
    EXPECT_TRUE(GeomEqual(rest, SnapshotSlot(fresh)));  // zoom 1, no offsets, border, flips or turns
  }

  // Three frames onto an empty spread: three empty frames.
  ApplyLayoutToSpread(album.get(), {Geom(0.1, 5, 3), Geom(0.4, 0, 2), Geom(0.7, 0, 1)}, 0,
                      GatherSpreadPhotos(*album->Spreads()[0]));
  EXPECT_EQ(FramePhotos(*album->Spreads()[0]), (TIntArray{-1, -1, -1}));
  EXPECT_EQ(album->Spreads()[0]->Slots()[0]->RotationDeg, 5);

  // An unknown spread changes nothing.
  ApplyLayoutToSpread(album.get(), {}, 2, {});
  ApplyLayoutToSpread(nullptr, {}, 0, {});
  EXPECT_EQ(album->Spreads()[0]->Slots().size(), 3u);
}

TEST(LaminaSettings, APasteAppliesTheChosenPartsAsOneStep) {
  auto source = Album({1, 2});
  TAlbumSpread& from = *source->Spreads()[1];
  // Every background field gets a value unlike a fresh spread's, so the test can tell a pasted
  // background from an untouched one.
  from.LeftBackgroundColor = 0x112233;
  from.RightBackgroundColor = 0x445566;
  from.BackgroundImageFile = QStringLiteral("fundo.jpg");
  from.BackgroundImageScope = 1;
  from.BackgroundImageZoom = 1.5;
  from.BackgroundImageOffsetX = 0.2;
  from.BackgroundImageOffsetY = -0.1;

  struct Case {
    bool layout, bg;
  };
  // Each mix of layout and background is pasted onto a fresh target. The case with neither is
  // checked last, as an invalid copy.
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " background " << c.bg);
    const TLaminaCopy copy = TakeLaminaCopy(from, c.layout, c.bg);
    EXPECT_TRUE(copy.Valid);
    auto target = Album({4, -1, 6});
    TAlbumSpread& to = *target->Spreads()[1];
    const TSlotGeomArray framesBefore = SnapshotAllSlots(to);
    const std::unique_ptr<TUndoStep> step = PasteLaminaCopy(*target, 1, copy);

    EXPECT_EQ(step->Kind, uskPasteLamina);
    EXPECT_EQ(step->SpreadIndex, 1);
    EXPECT_EQ(step->PasteLayout, c.layout);
    EXPECT_EQ(step->PasteBg, c.bg);
    // Before holds the target's three frames, and the target starts with a white (0xFFFFFF) left
    // background.
    EXPECT_TRUE(step->UsageChanged);
    EXPECT_EQ(step->Before.size(), 3u);
    EXPECT_EQ(step->BgBefore.LeftColor, 0xFFFFFF);
    EXPECT_EQ(step->After.size(), to.Slots().size());
    EXPECT_EQ(step->BgAfter.ImageFile, to.BackgroundImageFile);
    if (c.layout) {
      // The source has two frames, so the target's non-empty photos 4 and 6 fill them. Frame 1
      // takes the source's x of 0.05.
      EXPECT_EQ(FramePhotos(to), (TIntArray{4, 6}));
      EXPECT_EQ(to.Slots()[1]->X, 0.05);
    } else {
      // Without a layout, every frame must match its snapshot taken before the paste.
      ASSERT_EQ(to.Slots().size(), framesBefore.size());
      for (size_t i = 0; i < framesBefore.size(); ++i) EXPECT_TRUE(GeomEqual(SnapshotSlot(*to.Slots()[i]), framesBefore[i]));
    }
    // A part not pasted keeps a fresh spread's values: white colours, no file, scope 0, zoom 1 and
    // zero offsets.
    EXPECT_EQ(to.LeftBackgroundColor, c.bg ? 0x112233 : 0xFFFFFF);
    EXPECT_EQ(to.RightBackgroundColor, c.bg ? 0x445566 : 0xFFFFFF);
    EXPECT_EQ(to.BackgroundImageFile, c.bg ? QStringLiteral("fundo.jpg") : QString());
    EXPECT_EQ(to.BackgroundImageScope, c.bg ? 1 : 0);
    EXPECT_EQ(to.BackgroundImageZoom, c.bg ? 1.5 : 1.0);
    EXPECT_EQ(to.BackgroundImageOffsetX, c.bg ? 0.2 : 0.0);
    EXPECT_EQ(to.BackgroundImageOffsetY, c.bg ? -0.1 : 0.0);
  }
  EXPECT_FALSE(TakeLaminaCopy(from, false, false).Valid);
}

TEST(LaminaSettings, TextsOfTheCopyAndTheQuestion) {
  // There is one status text for each of the four mixes, including one for nothing chosen.
  EXPECT_EQ(LaminaCopyStatus(false, false), QStringLiteral("Nada selecionado para copiar."));
  EXPECT_EQ(LaminaCopyStatus(true, true), QStringLiteral("Layout e fundo da lâmina copiados."));
  EXPECT_EQ(LaminaCopyStatus(true, false), QStringLiteral("Layout dos quadros copiado."));
  EXPECT_EQ(LaminaCopyStatus(false, true), QStringLiteral("Fundo da lâmina copiado."));
  const QString tail = QStringLiteral("\r\n\r\nAs fotografias não são coladas. Aplicar nesta lâmina?");
  // The question lists each chosen part on its own bullet line after a CRLF-separated heading,
  // then ends with the same fixed tail.
  EXPECT_EQ(LaminaPasteQuestion(false, true),
            QStringLiteral("Colar nesta lâmina:\r\n\r\n   •  Fundo da lâmina") + tail);
  EXPECT_EQ(LaminaPasteQuestion(true, true),
            QStringLiteral("Colar nesta lâmina:\r\n\r\n   •  Layout dos quadros\r\n   •  Fundo da lâmina") + tail);
}
