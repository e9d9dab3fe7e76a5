#pragma once
// The geometric vocabulary with which the layout engine compares photos and
// slots: aspect ratios, orientation classes, orientation signatures of a set,
// the cost of placing a photo set into a slot set and the fit of one photo in
// one slot. Pure functions.

#include <QString>
#include <cstdint>
#include <span>

enum TOrientation : std::int32_t { goLandscape = 0, goPortrait = 1, goSquare = 2 };

// Numbers of landscape (H), portrait (V) and square (Q) members of a set.
struct TSetSignature {
  std::int32_t H = 0;
  std::int32_t V = 0;
  std::int32_t Q = 0;
  bool operator==(const TSetSignature&) const = default;
};

constexpr double SquareLnTolerance = 0.12;        // |ln r| <= this is square
constexpr double AspectDecayK = 0.62;             // scale of the aspect term
constexpr double SquareVsNonSquareFactor = 0.85;  // exactly one side square
constexpr double OppositeOrientationFactor = 0.55;  // landscape against portrait
constexpr double MinScore = 0.02;                 // floor of CompatibilityScore

// width / height; 1 when either is <= 0.
double AspectRatio(double width, double height);
// Square when ratio <= 0 or |ln ratio| <= SquareLnTolerance.
TOrientation OrientationOfRatio(double ratio);
TSetSignature SignatureOfRatios(std::span<const double> ratios);
// "2H+1Q" style; "0" for an empty signature.
QString SignatureLabel(const TSetSignature& sig);
// Cost of placing the photos (P) into the slots (T); 0 when they match one to
// one or the slots are a superset.
std::int32_t SignatureDistance(const TSetSignature& photoSig, const TSetSignature& slotSig);
// Shape of a slot in centimetres from its fractions of the spread.
double SlotAspectRatio(double widthFrac, double heightFrac, double spreadWidthCm,
                       double spreadHeightCm);
// |ln(A / B)| with each ratio raised to at least 0.01.
double AspectLnDistance(double ratioA, double ratioB);
// 1 for the same class, 0.85 when exactly one is square, else 0.55.
double OrientationPenalty(double photoRatio, double slotRatio);
double OrientationPenalty(TOrientation photoClass, TOrientation slotClass);
// Fit of one photo in one slot, 0.02..1.
double CompatibilityScore(double photoRatio, double slotRatio);
// The same for ratios whose classes (OrientationOfRatio) are already known.
double CompatibilityScore(double photoRatio, TOrientation photoClass, double slotRatio, TOrientation slotClass);
