/*
 * Implements the aspect and orientation measures the layout uses to compare photos with slots. A
 * ratio becomes a class by how far its logarithm is from 0. A set of ratios becomes landscape,
 * portrait and square counts, and SignatureDistance prices how those counts fill a slot set.
 * CompatibilityScore multiplies an orientation factor by an aspect term that decays with log
 * distance. No state is kept.
 */
#include "layout/UGeometryMatch.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

double AspectRatio(double width, double height) {
  if (width <= 0 || height <= 0) return 1;
  return width / height;
}

TOrientation OrientationOfRatio(double ratio) {
  // The log makes the tolerance symmetric: 1.12 gives ln ≈ 0.113 and 1/1.12 gives -0.113, both
  // square, while 1.2 gives 0.182, landscape. A ratio of 0 or less is square, which keeps it out
  // of log.
  if (ratio <= 0 || std::abs(std::log(ratio)) <= SquareLnTolerance) return goSquare;
  if (ratio > 1) return goLandscape;
  return goPortrait;
}

TSetSignature SignatureOfRatios(std::span<const double> ratios) {
  TSetSignature sig;
  for (double r : ratios) {
    switch (OrientationOfRatio(r)) {
      case goLandscape: ++sig.H; break;
      case goPortrait: ++sig.V; break;
      case goSquare: ++sig.Q; break;
    }
  }
  return sig;
}

QString SignatureLabel(const TSetSignature& sig) {
  QStringList parts;
  if (sig.H != 0) parts << QString::number(sig.H) + QLatin1Char('H');
  if (sig.V != 0) parts << QString::number(sig.V) + QLatin1Char('V');
  if (sig.Q != 0) parts << QString::number(sig.Q) + QLatin1Char('Q');
  return parts.isEmpty() ? QStringLiteral("0") : parts.join(QLatin1Char('+'));
}

// Equal kinds match first at no cost. Example: photos 2H+1V into slots 1H+1V+1Q leave one H
// against one Q, cost 1. Photos 3H into 1V pair one H with V for 2, and the other two H cost 2
// each, total 6.
std::int32_t SignatureDistance(const TSetSignature& photoSig, const TSetSignature& slotSig) {
  const std::int32_t mH = std::min(photoSig.H, slotSig.H);
  const std::int32_t mV = std::min(photoSig.V, slotSig.V);
  const std::int32_t mQ = std::min(photoSig.Q, slotSig.Q);
  std::int32_t pH = photoSig.H - mH, pV = photoSig.V - mV, pQ = photoSig.Q - mQ;
  std::int32_t tH = slotSig.H - mH, tV = slotSig.V - mV, tQ = slotSig.Q - mQ;
  std::int32_t cost = 0;

  // Unlike kinds, cheapest substitutions first.
  auto pair = [&cost](std::int32_t& photoLeft, std::int32_t& slotLeft, std::int32_t perPair) {
    const std::int32_t t = std::min(photoLeft, slotLeft);
    if (t <= 0) return;
    cost += perPair * t;
    photoLeft -= t;
    slotLeft -= t;
  };
  pair(pQ, tH, 1);
  pair(pQ, tV, 1);
  pair(pH, tQ, 1);
  pair(pV, tQ, 1);
  pair(pH, tV, 2);
  pair(pV, tH, 2);

  // Photos without a slot; spare slots cost nothing.
  return cost + 2 * (pH + pV + pQ);
}

double SlotAspectRatio(double widthFrac, double heightFrac, double spreadWidthCm,
                       double spreadHeightCm) {
  return AspectRatio(widthFrac * spreadWidthCm, heightFrac * spreadHeightCm);
}

double AspectLnDistance(double ratioA, double ratioB) {
  // The floor keeps log away from zero and negative ratios.
  const double a = std::max(ratioA, 0.01);
  const double b = std::max(ratioB, 0.01);
  return std::abs(std::log(a / b));
}

double OrientationPenalty(double photoRatio, double slotRatio) {
  return OrientationPenalty(OrientationOfRatio(photoRatio), OrientationOfRatio(slotRatio));
}

double OrientationPenalty(TOrientation photoClass, TOrientation slotClass) {
  if (photoClass == slotClass) return 1;
  if (photoClass == goSquare || slotClass == goSquare) return SquareVsNonSquareFactor;
  return OppositeOrientationFactor;
}

double CompatibilityScore(double photoRatio, double slotRatio) {
  return CompatibilityScore(photoRatio, OrientationOfRatio(photoRatio), slotRatio, OrientationOfRatio(slotRatio));
}

double CompatibilityScore(double photoRatio, TOrientation photoClass, double slotRatio, TOrientation slotClass) {
  const double d = AspectLnDistance(photoRatio, slotRatio);
  // The term is 0.5 when d equals AspectDecayK. Example: photo 1.5 in a square slot 1.0 gives d =
  // 0.405, term = 1/(1 + 0.654²) ≈ 0.70, times 0.85 ≈ 0.595.
  const double aspectTerm = 1 / (1 + (d / AspectDecayK) * (d / AspectDecayK));
  const double score = OrientationPenalty(photoClass, slotClass) * aspectTerm;
  return std::clamp(score, MinScore, 1.0);
}
