// Replacing a spread's frames by a library template's.
#include <gtest/gtest.h>

#include <QRectF>

#include "canvas/UTemplateApply.h"
#include "layout/UEditorialProfile.h"
#include "support/SpreadFrames.h"

namespace {

// Two spreads, spread 0 empty and spread 1 holding three frames whose photo settings all differ
// from a new frame's, plus a library of one template with four slots, so applying it both replaces
// and adds frames.
struct TTwoSpreads {
  TAlbumProject project;
  TTemplateLibrary library;
  TTwoSpreads() {
    project.SetSpreadCount(2);
    for (int i = 0; i < 3; ++i) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->PhotoIndex = i;
      slot->PhotoZoom = 2;
      slot->PhotoOffsetX = 0.5;
      slot->BorderWidthMm = 3;
      slot->RotationDeg = 12;
      slot->FlipH = true;
      slot->PhotoRotationDeg = 270;
      slot->PhotoStraightenDeg = 4;
      project.Spreads()[1]->Slots().push_back(std::move(slot));
    }
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->AddSlot(0.05, 0.1, 0.25, 0.8);
    tpl->AddSlot(0.35, 0.1, 0.25, 0.8);
    tpl->AddSlot(0.65, 0.1, 0.25, 0.8);
    // The fourth slot repeats the third's position at half height, giving four frames where the
    // spread had three.
    tpl->AddSlot(0.65, 0.1, 0.25, 0.4);
    library.Items.push_back(std::move(tpl));
  }
  // Spread 1, the spread the tests apply to.
  const std::vector<std::unique_ptr<TPhotoSlot>>& Frames() const { return project.Spreads()[1]->Slots(); }
};

}  // namespace

TEST(TemplateApply, NewFramesOfTheTemplateTakeThePhotosInOrder) {
  TTwoSpreads album;
  const std::vector<int> photos{7, 5};
  // Template 0 onto spread 1 with two photos for four slots: frames 0 and 1 take photos 7 and 5 in
  // that order, frames 2 and 3 stay empty (-1).
  ASSERT_TRUE(ApplyTemplateToSpread(album.project, album.library, 0, 1, photos));
  const auto& frames = album.Frames();
  ASSERT_EQ(frames.size(), 4u);
  // A default frame is the reference for every setting the template does not give, so the old
  // frames' zoom 2, border 3, flips and rotations must not carry over.
  const TPhotoSlot fresh;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const TTemplateSlot& t = *album.library.Items[0]->Slots[i];
    EXPECT_EQ(QRectF(frames[i]->X, frames[i]->Y, frames[i]->Width, frames[i]->Height),
              QRectF(t.X, t.Y, t.Width, t.Height));
    EXPECT_EQ(frames[i]->PhotoIndex, i < photos.size() ? photos[i] : -1);
    // Everything else is a new frame's.
    EXPECT_EQ(frames[i]->PhotoZoom, fresh.PhotoZoom);
    EXPECT_EQ(frames[i]->PhotoOffsetX, fresh.PhotoOffsetX);
    EXPECT_EQ(frames[i]->BorderWidthMm, fresh.BorderWidthMm);
    EXPECT_EQ(frames[i]->RotationDeg, fresh.RotationDeg);
    EXPECT_EQ(frames[i]->FlipH, fresh.FlipH);
    EXPECT_EQ(frames[i]->PhotoRotationDeg, fresh.PhotoRotationDeg);
    EXPECT_EQ(frames[i]->PhotoStraightenDeg, fresh.PhotoStraightenDeg);
  }
  // Only the target spread changes.
  EXPECT_TRUE(album.project.Spreads()[0]->Slots().empty());
  // The spread now matches the template.
  EXPECT_EQ(TemplateIndexForSlots(&frames, album.library), 0);
}

TEST(TemplateApply, PhotosBeyondTheFramesLeaveTheSpread) {
  TTwoSpreads album;
  // Six photos for four slots: the first four are placed in order and photos 4 and 5 are not
  // placed on the spread.
  const std::vector<int> photos{0, 1, 2, 3, 4, 5};
  ASSERT_TRUE(ApplyTemplateToSpread(album.project, album.library, 0, 1, photos));
  ASSERT_EQ(album.Frames().size(), 4u);
  EXPECT_EQ(album.Frames()[3]->PhotoIndex, 3);
}

TEST(TemplateApply, AnUnknownTemplateOrSpreadChangesNothing) {
  // Template 1 and -1 fall outside a one-item library; spreads 2 and -1 fall outside a two-spread
  // album.
  const std::pair<int, int> cases[] = {{1, 1}, {-1, 1}, {0, 2}, {0, -1}};  // template, spread
  for (const auto& [tpl, spread] : cases) {
    SCOPED_TRACE(testing::Message() << tpl << " " << spread);
    // A fresh album per case, so a case that changed the spread cannot hide another's failure.
    TTwoSpreads album;
    EXPECT_FALSE(ApplyTemplateToSpread(album.project, album.library, tpl, spread, std::vector<int>{0}));
    // The third frame keeping photo 2 and zoom 2 shows that nothing was rebuilt.
    ASSERT_EQ(album.Frames().size(), 3u);
    EXPECT_EQ(album.Frames()[2]->PhotoIndex, 2);
    EXPECT_EQ(album.Frames()[2]->PhotoZoom, 2);
  }
}

TEST(TemplateApply, NotedForPreferenceLearningOnlyWhenItIsOn) {
  for (const bool learning : {false, true}) {
    SCOPED_TRACE(learning);
    // The flag and the session are global, so each pass starts from a cleared session and switches
    // the flag back off after it.
    EditorialProfileResetSession();
    EditorialProfileEnabled = learning;
    TTwoSpreads album;
    // An empty photo list still counts as an apply and returns true.
    ASSERT_TRUE(ApplyTemplateToSpread(album.project, album.library, 0, 1, std::vector<int>{}));
    const TSpreadObs* obs = EditorialProfileObservation(1);
    // With learning off there may be no observation at all, so a null pointer counts as not noted.
    EXPECT_EQ(obs && obs->TemplateApplied, learning);
    EditorialProfileEnabled = false;
  }
  // Leaves the global session empty for tests that run later.
  EditorialProfileResetSession();
}

TEST(TemplateApply, ObjectsAboveTheOldFramesStayAboveTheNewOnes) {
  // Both ways of applying must keep the text objects' stacking: the library apply on the project,
  // and the mirrored apply on a spread directly.
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as it is");
    TTwoSpreads album;
    // ASSERT_TRUE returns only from this lambda, so the frame-count check still guards each call.
    const auto apply = [&](int ASpread) {
      TAlbumSpread& spread = *album.project.Spreads()[size_t(ASpread)];
      if (mirrored)
        ApplyTemplateMirrored(spread, *album.library.Items[0]);
      else
        ASSERT_TRUE(ApplyTemplateToSpread(album.project, album.library, 0, ASpread, std::vector<int>{0, 1}));
      ASSERT_EQ(spread.Slots().size(), 4u);
    };
    // A frameless spread's titles, typed before any frame (Z 0, the second over the first).
    TAlbumSpread& frameless = *album.project.Spreads()[0];
    AddTextObject(frameless, 0);
    AddTextObject(frameless, 0.4);
    apply(0);
    // Once the four frames arrive both titles lie above all of them, and the title added at 0.4
    // stays above the one at 0.
    EXPECT_EQ(FramesBelowObject(frameless, 0), 4);
    EXPECT_EQ(FramesBelowObject(frameless, 1), 4);
    EXPECT_LT(frameless.Objects()[0]->ZOrder, frameless.Objects()[1]->ZOrder);

    // Three frames: a text on the last frame's Z (above all), one between frames 0 and 1.
    TAlbumSpread& framed = *album.project.Spreads()[1];
    // Z 2 is the last of the three old frames; 0.5 lies between frames 0 and 1.
    AddTextObject(framed, 2);
    AddTextObject(framed, 0.5);
    apply(1);
    EXPECT_EQ(FramesBelowObject(framed, 0), 4);
    // The in-between text keeps its own Z of 0.5 and ends up above just one of the four new
    // frames, while the top text rises above all four.
    EXPECT_EQ(framed.Objects()[1]->ZOrder, 0.5);
    EXPECT_EQ(FramesBelowObject(framed, 1), 1);
  }
}
