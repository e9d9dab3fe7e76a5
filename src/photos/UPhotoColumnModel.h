#pragma once
// The photo column's list: the organizer's tag-grouped model filtered to all,
// the unused or the used photos, each remaining header counting its listed
// photos and the groups left empty dropped.

#include "photos/UOrganizerVisualModel.h"

enum TColumnPhotoFilter : std::uint8_t { cpfAll = 0, cpfUnused = 1, cpfUsed = 2 };

// True for cpfAll; otherwise whether the photo is (cpfUsed) or is not
// (cpfUnused) placed in the album.
bool PassesFilter(const TAlbumProject& AProject, TColumnPhotoFilter AFilter, int ARealIndex);

// Empty without a project or without photos.
TOrgVisualArr BuildPhotoColumnModel(const TAlbumProject* AProject, TColumnPhotoFilter AFilter);
