#pragma once
// A cover board of 62 x 32 cm holding one text, "Ana & Pedro": what the cover
// designer's window tests open.

#include <QString>
#include <memory>

#include "model/UAlbumCover.h"

inline void AddCoverTitle(TAlbumCover& ACover) {
  ACover.Template().BoardWidthCm = 62;
  ACover.Template().BoardHeightCm = 32;
  auto text = std::make_unique<TCoverObject>();
  text->Kind = cokText;
  text->Text = QStringLiteral("Ana & Pedro");
  ACover.Objects().push_back(std::move(text));
}
