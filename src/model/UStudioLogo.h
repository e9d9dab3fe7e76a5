#pragma once
// The album logo: the project's own logo snapshot placed as an image object
// on the back part of the cover board.

#include <QString>
#include <memory>

class TAlbumCover;
class TCoverObject;

// An image object showing `logoFile`, in front of the cover's objects, sized
// 2.5 cm wide (0.3 of the board on boards narrower than 3.125 cm) and centred
// on the back part, left of the first vertical guide of the cover template.
// Null without a logo file that exists and reads as a picture, or a board size.
std::unique_ptr<TCoverObject> NewAlbumLogoObject(const TAlbumCover& cover, const QString& logoFile);
// Appends that object to the cover's objects; false, with nothing added,
// without a cover or the object.
bool InsertAlbumLogoObject(TAlbumCover* cover, const QString& logoFile);

// The same, only for an enabled cover without objects yet.
void MaybeInsertAlbumLogo(TAlbumCover* cover, const QString& logoFile);
