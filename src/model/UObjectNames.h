#pragma once
// How messages name a decorative object of a spread or of the cover, as the
// user finds it on the canvas and in the objects card, never by a number: a
// text by its first characters (by its name when it has no letters), a photo
// or an image by its name there or its file's, a gradient by its kind and
// name.

#include <QString>

class TCoverObject;
class TSpreadObject;

// The first characters of a text, on one line, that name it in a message.
QString TextExcerpt(const QString& AText);

// `texto "Ana & Pedro"`, `imagem "Logo do estúdio"`, `foto sem arquivo`,
// `gradiente linear`, `gradiente linear "Faixa"`.
QString ObjectNamed(const TSpreadObject& AObject);
QString ObjectNamed(const TCoverObject& AObject);
