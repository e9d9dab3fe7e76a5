#pragma once
// Stacking, selection and panel texts of the cover designer's objects: pure
// computations on a cover, without a window.

#include <QString>
#include <cstdint>

class TAlbumCover;
class TCoverObject;

// Renumbers the objects' ZOrder to 0 .. n-1 keeping their stacking order
// (lower Z behind; equal Z keeps the list order). The list order is kept.
void NormalizeCoverZ(TAlbumCover& ACover);

// The object at AIndex, or null when the index is outside the list.
TCoverObject* CoverObjectAt(const TAlbumCover& ACover, int AIndex);
// The index of the first object with the id AId; -1 for an empty id or none.
int CoverObjectIndexById(const TAlbumCover& ACover, const QString& AId);
// The object at AIndex when it is a photo, else null.
TCoverObject* CoverFramingObject(const TAlbumCover& ACover, int AIndex);

// At most the first AMaxBytes bytes of the text's UTF-8 form, ending on a
// whole character (an accented letter is never cut in two).
QString Utf8Head(const QString& AText, int AMaxBytes);
// The file name of a path, without its folder (either separator).
QString PathFileName(const QString& APath);
// The caption of the selected object in the side panel ("Texto: ...",
// "Foto: ...", "Imagem: ...", "Gradiente linear").
QString CoverObjectCaption(const TCoverObject& AObject);

// A stored opacity byte shown in per cent (nearest, 0 .. 100).
int OpacityBytePercent(std::uint8_t AByte);
