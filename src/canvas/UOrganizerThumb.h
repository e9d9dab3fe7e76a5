#pragma once
// The photo organizer's thumbnails: a decoded photo shown whole, centred on a
// dark 360 x 240 card.

#include <QImage>
#include <QRect>

constexpr int OrgThumbW = 360;
constexpr int OrgThumbH = 240;
constexpr QRgb OrgThumbFill = 0xFF232323;

// Where a picture of AW x AH lands inside the card: scaled to fit, aspect
// kept, sides rounded half to even and at least 1, centred. Empty for a
// picture without area.
QRect OrganizerThumbRect(int AW, int AH);

// The 360 x 240 card (RGB32) for an upright decoded photo.
QImage MakeOrganizerThumbnail(const QImage& ASrc);
