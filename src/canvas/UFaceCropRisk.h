#pragma once
// Crop risk of a photo in a slot, and of an automatic layout plan: which
// planned photos would lose a noticeable part of their area to the covering
// crop of their slot, so that face analysis runs only where it can change the
// framing.

#include <QString>
#include <vector>

#include "canvas/UUndoHistory.h"
#include "layout/UEditorialLayoutPlan.h"

// Crop fraction above which a photo is at risk in an ordinary slot.
inline constexpr double FACE_CROP_RISK_NORMAL = 0.15;
// The same in an extreme slot.
inline constexpr double FACE_CROP_RISK_EXTREME = 0.05;
// The same when photo and slot orientations disagree.
inline constexpr double FACE_CROP_RISK_MISMATCH = 0.01;
// A slot wider than 1.85 : 1, or taller than 1 : 1.85, is extreme.
inline constexpr double FACE_EXTREME_ASPECT = 1.85;
// Aspect tolerance: above 1 + eps is landscape, below 1 - eps portrait.
inline constexpr double FACE_ORIENT_EPS = 0.04;

// The fraction of a photo (aspect APhotoAspect) that a covering crop into a
// slot of aspect ASlotAspect cuts away: 0..1, and 1 when either aspect is not
// above 0.
double CoverCropFraction(double APhotoAspect, double ASlotAspect);

// Whether a photo of aspect APhotoAspect covering a slot of aspect ASlotAspect
// loses strictly more than its threshold: FACE_CROP_RISK_MISMATCH when photo
// and slot orientations disagree, else FACE_CROP_RISK_EXTREME for an extreme
// slot, else FACE_CROP_RISK_NORMAL.
bool CropPairAtRisk(double APhotoAspect, double ASlotAspect);

// The real proportions (width / height in centimetres) of slot ASlot of a
// planned spread: a synthesised rectangle or a slot of the plan's library
// template. 0 when the slot cannot be resolved.
double AssignmentSlotAspect(const TSpreadPlan& APlan, int ASlot, const TTemplateLibrary* ATemplates,
                            double ASpreadWidthCm, double ASpreadHeightCm);

// What the crop risk of a plan is judged with.
struct TCropRiskInput {
  const std::vector<double>* Ratios = nullptr;  // photo aspect by sequence index; its size is the sequence's
  const std::vector<bool>* Attempted = nullptr;  // by sequence index; marked photos are never listed
  const TTemplateLibrary* Templates = nullptr;
  double SpreadWidthCm = 0;
  double SpreadHeightCm = 0;
};

// The sequence indices whose planned slot would crop too much of the photo,
// or is a frame across the fold, ascending and each once, into ARisk;
// ALogLine receives the histogram line of the diagnostic log.
void CollectCropRisk(const TLayoutPlan& APlan, const TCropRiskInput& AInput, TIntArray& ARisk, QString& ALogLine);
