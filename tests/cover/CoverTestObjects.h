#pragma once
// Objects placed on a test cover.

#include <memory>

#include "model/UAlbumCover.h"

// Appends an object of AKind with a new id and the box (x, y, w, h) in board
// fractions; returns it.
inline TCoverObject& AddCoverObject(TAlbumCover& ACover, TCoverObjectKind AKind, double x, double y, double w,
                                    double h) {
  auto o = std::make_unique<TCoverObject>();
  o->Id = TAlbumCover::NewObjectId();
  o->Kind = AKind;
  o->X = x, o->Y = y, o->W = w, o->H = h;
  ACover.Objects().push_back(std::move(o));
  return *ACover.Objects().back();
}
