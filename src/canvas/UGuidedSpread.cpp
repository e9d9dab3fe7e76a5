/*
 * Gathers what guided layout needs about a spread's photos: aspect ratios and classification
 * scores, each photo's quarter turn in its current frame, and a fingerprint of the set. Photos are
 * matched to frames by photo index, and each frame is used at most once. A photo placed twice
 * therefore takes the turns of successive frames in order. RestoreGuidedInstanceRotations uses the
 * same matching to put saved turns and straightening back onto the frames.
 */
#include "canvas/UGuidedSpread.h"

#include <QStringList>
#include <algorithm>

#include "layout/UGuidedLocalOps.h"
#include "model/UImageHeader.h"

namespace {

TAlbumSpread* SpreadAt(const TAlbumProject* AProject, int AIndex) {
  if (!AProject || AIndex < 0 || AIndex >= int(AProject->Spreads().size())) return nullptr;
  return AProject->Spreads()[size_t(AIndex)].get();
}

bool ValidPhoto(const TAlbumProject* AProject, int APhotoIndex) {
  return AProject && APhotoIndex >= 0 && APhotoIndex < AProject->PhotoFiles().size();
}

// -90 becomes 270 and 450 becomes 90; adding 360 lifts the negative remainders.
int NormalisedQuarterTurn(int ADegrees) { return ((ADegrees % 360) + 360) % 360; }

}  // namespace

TIntArray CurrentSpreadPhotoIndices(const TAlbumProject* AProject, int ASpreadIndex) {
  return GuidedSpreadPhotoSet(AProject, ASpreadIndex);
}

void GuidedPhotoMeta(const TAlbumProject* AProject, int APhotoIndex, double& ARatio, int& AScore) {
  // These defaults stand when the photo index is out of range or the dimensions cannot be read: a
  // square ratio and a score of 0.
  ARatio = 1.0;
  AScore = 0;
  if (!ValidPhoto(AProject, APhotoIndex)) return;
  const QString& file = AProject->PhotoFiles()[APhotoIndex];
  int w = 0, h = 0;
  if (ReadImageEffectiveDimensions(AProject, file, w, h) && h > 0) ARatio = double(w) / h;
  if (const TPhotoClassification* classification = AProject->ClassificationOf(file)) AScore = classification->Score;
}

TIntArray GuidedPhotoTurns(const TAlbumProject* AProject, int ASpreadIndex, std::span<const int> APhotos) {
  TIntArray turns(APhotos.size(), 0);
  const TAlbumSpread* spread = SpreadAt(AProject, ASpreadIndex);
  if (!spread) return turns;
  const auto& frames = spread->Slots();
  std::vector<bool> matched(frames.size(), false);
  for (size_t i = 0; i < APhotos.size(); ++i) {
    if (!ValidPhoto(AProject, APhotos[i])) continue;
    for (size_t f = 0; f < frames.size(); ++f) {
      // matched stops a second copy of the same photo from taking a frame that is already claimed.
      if (matched[f] || frames[f]->PhotoIndex != APhotos[i]) continue;
      matched[f] = true;
      turns[i] = NormalisedQuarterTurn(frames[f]->PhotoRotationDeg);
      break;
    }
  }
  return turns;
}

void GuidedRatiosScoresFor(const TAlbumProject* AProject, int ASpreadIndex, std::span<const int> APhotos,
                           std::vector<double>& ARatios, TIntArray& AScores) {
  ARatios.assign(APhotos.size(), 1.0);
  AScores.assign(APhotos.size(), 0);
  for (size_t i = 0; i < APhotos.size(); ++i) GuidedPhotoMeta(AProject, APhotos[i], ARatios[i], AScores[i]);
  const TIntArray turns = GuidedPhotoTurns(AProject, ASpreadIndex, APhotos);
  for (size_t i = 0; i < APhotos.size(); ++i)
    if ((turns[i] == 90 || turns[i] == 270) && ARatios[i] > 0) ARatios[i] = 1.0 / ARatios[i];
}

void RestoreGuidedInstanceRotations(TAlbumProject* AProject, int ASpreadIndex, const TSlotGeomArray& ASnapshot) {
  TAlbumSpread* spread = SpreadAt(AProject, ASpreadIndex);
  if (!spread) return;
  std::vector<bool> used(ASnapshot.size(), false);
  for (const auto& frame : spread->Slots()) {
    // Empty frames keep their rotation, and snapshot entries that no frame matches are left
    // unused.
    if (frame->PhotoIndex < 0) continue;
    for (size_t e = 0; e < ASnapshot.size(); ++e) {
      if (used[e] || ASnapshot[e].PhotoIndex != frame->PhotoIndex) continue;
      used[e] = true;
      frame->PhotoRotationDeg = NormalisedQuarterTurn(ASnapshot[e].PhotoRotationDeg);
      frame->PhotoStraightenDeg = ASnapshot[e].PhotoStraightenDeg;
      break;
    }
  }
}

QString GuidedPhotoSetFingerprint(const TAlbumProject* AProject, std::span<const int> APhotos) {
  QStringList texts;
  texts.reserve(qsizetype(APhotos.size()));
  for (int photo : APhotos) texts << QString::number(photo);
  // Sorting as text makes the fingerprint independent of photo order: {10, 2} gives "10,2"
  // whichever order the photos come in.
  texts.sort(Qt::CaseSensitive);
  const double width = AProject ? AProject->SpreadWidthCm() : 0.0;
  const double height = AProject ? AProject->SpreadHeightCm() : 0.0;
  // The spread size is part of the fingerprint, so a resized album yields a new one. %.4g keeps
  // four significant digits, so 30.25 and 30.251 give the same fingerprint.
  return texts.join(u',') + QString::asprintf("|%.4gx%.4g", width, height);
}
