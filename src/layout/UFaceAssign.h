#pragma once
// Face suitability of a photo for a slot aspect, the face-safe crop turned into
// a slot's zoom and offsets, and the mappings from the upright photo back to its
// stored pixels. Pure functions.

#include "layout/UFaceTypes.h"

#include <QString>
#include <cstdint>

TFaceAssignConfig DefaultFaceAssignConfig();

// Fraction of the area of bb inside crop (1 for a box of no area).
double BboxKept(const TCropRectF& bb, const TCropRectF& crop);

// A multiplier in config.Floor..1: 1 when the photo's faces fit the slot aspect
// untouched, less for every face the crop cuts, a sacrificed margin and a large
// centre shift. `crop` receives the face-safe crop (zero-filled without faces);
// `explanation` a one-line summary for the diagnostic log.
double FaceAssignFactor(const TPhotoFaceInfo& photo, double slotAspect, const TFaceAssignConfig& config,
                        TSafeCropResult& crop, QString& explanation);

// Inverse of the EXIF display transform for a normalised point (orientations
// 2..8; any other value maps a point to itself).
void ExifDisplayPointToRaw(double xd, double yd, std::int32_t orientation, double& xr, double& yr);
// A crop's corners mapped back; the result is their bounding box.
TCropRectF ExifCropOrientedToRaw(const TCropRectF& crop, std::int32_t orientation);
// The stored pixels' aspect ratio for an upright ratio.
double ExifRawRatio(double orientedRatio, std::int32_t orientation);

// Turns a crop into the zoom (>= 1) and offsets (-1..1) of a photo cover-fitted
// into a slot. Handles orientations 0 and 1 only (stored pixels = upright);
// false with zoom 1 and offsets 0 otherwise and for degenerate input.
bool SafeCropToSlotOffset(const TCropRectF& crop, double photoOrientedRatio, double slotAspect,
                          std::int32_t orientation, double& zoom, double& offsetX, double& offsetY);

// The zoom and offsets that frame an upright photo's faces in a slot of that
// aspect (the face-safe crop of FaceAssignFactor, turned into the slot's
// framing). False, with zoom 1 and offsets 0, when the crop falls back or
// cannot be turned. `explanation` receives FaceAssignFactor's summary.
bool FaceSafeSlotFraming(const TPhotoFaceInfo& photo, double slotAspect, const TFaceAssignConfig& config,
                         double& zoom, double& offsetX, double& offsetY, QString& explanation);

// Keeps the faces of an upright photo off a vertical line across the frame
// that shows it (the fold of a frame that crosses it): the photo fills a frame
// of that aspect at `zoom` (>= 1, else 1) with `offsetY`, the line lies at `at`
// of the frame's width from its left edge, and no part of a face the frame
// shows may lie within `clearance` of it (a fraction of the frame's width).
// Moves `offsetX` (-1..1) the least that does so, keeping whole every face the
// frame showed whole; with `mayShift` false only `offsetX` itself is judged.
// False, `offsetX` untouched, when no offset does so. Non-finite faces are skipped.
bool KeepFacesOffLine(const TFaceInfoArray& faces, double photoRatio, double frameAspect, double zoom,
                      double offsetY, double at, double clearance, bool mayShift, double& offsetX);
