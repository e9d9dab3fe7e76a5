/*
 * Checks the photo column's filtered version of the organizer grid model. cpfAll gives the same
 * items as BuildOrgVisualModel. cpfUsed keeps only the photos that sit in some spread slot, and
 * cpfUnused only the rest; both drop groups left empty and recount the headers.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "OrganizerFixture.h"
#include "photos/UPhotoColumnModel.h"

namespace {

// Appends a new slot holding APhoto to spread ASpread, which must already exist.
void Place(TAlbumProject& AProject, int ASpread, int APhoto) {
  auto& frames = AProject.Spreads()[std::size_t(ASpread)]->Slots();
  frames.push_back(std::make_unique<TPhotoSlot>());
  frames.back()->PhotoIndex = APhoto;
}

// Photos 0..5: "Festa" holds 1, 3 and 5, "Bolo" holds 4, the rest untagged.
struct ColumnProject {
  TestEnv Env;
  TAlbumProject Project;
  ColumnProject() {
    AddPhotos(Project, Env, 6);
    TPhotoTag* festa = Project.AddTag("Festa");
    TPhotoTag* bolo = Project.AddTag("Bolo");
    Classify(Project, 1, festa, 1);
    Classify(Project, 3, festa, 2);
    Classify(Project, 5, festa, 3);
    Classify(Project, 4, bolo, 1);
    Project.SetSpreadCount(2);
  }
};

}  // namespace

TEST(PhotoColumnModel, AllIsTheOrganizerModelWithRecountedHeaders) {
  ColumnProject c;
  const TOrgVisualArr all = BuildPhotoColumnModel(&c.Project, cpfAll);
  EXPECT_EQ(View(all), View(BuildOrgVisualModel(&c.Project)));
  EXPECT_EQ(View(all), (QStringList{"H:Festa:3", "1", "3", "5", "H:Bolo:1", "4", "H:Sem Tag:2", "0", "2"}));
  EXPECT_TRUE(BuildPhotoColumnModel(nullptr, cpfAll).empty());
  // Nothing placed yet: no used photo, every photo unused.
  EXPECT_TRUE(BuildPhotoColumnModel(&c.Project, cpfUsed).empty());
  EXPECT_EQ(View(BuildPhotoColumnModel(&c.Project, cpfUnused)), View(all));
}

TEST(PhotoColumnModel, UsedAndUnusedDropEmptyGroupsAndCountEachPhotoOnce) {
  ColumnProject c;
  // Spread 0 gets photos 4 and 3 and spread 1 gets photos 3 and 0, so the used photos are 0, 3, 4
  // and the unused ones 1, 2, 5. Bolo disappears from the unused list, and photo 3, placed twice,
  // counts once in Festa's used header.
  Place(c.Project, 0, 4);  // all of "Bolo"
  Place(c.Project, 0, 3);
  Place(c.Project, 1, 3);  // the same photo in a second slot
  Place(c.Project, 1, 0);
  EXPECT_EQ(View(BuildPhotoColumnModel(&c.Project, cpfUnused)),
            (QStringList{"H:Festa:2", "1", "5", "H:Sem Tag:1", "2"}));
  EXPECT_EQ(View(BuildPhotoColumnModel(&c.Project, cpfUsed)),
            (QStringList{"H:Festa:1", "3", "H:Bolo:1", "4", "H:Sem Tag:1", "0"}));
  // Photo 2 sits in no slot.
  EXPECT_TRUE(PassesFilter(c.Project, cpfAll, 2));
  EXPECT_FALSE(PassesFilter(c.Project, cpfUsed, 2));
  EXPECT_TRUE(PassesFilter(c.Project, cpfUnused, 2));
}
