#include "canvas/UKnownFaces.h"

#include <cmath>

namespace {

// How far a photo's ratio may be from the analysed one (the file read again
// may round its size differently) before its faces no longer fit it.
constexpr double kRatioTolerance = 0.01;

}  // namespace

void TKnownFaces::Remember(const QString& AFile, const TPhotoFaceInfo& AInfo) {
  if (!AFile.isEmpty() && !AInfo.Faces.empty()) FFaces.insert(AFile, AInfo);
}

TPhotoFaceInfoArray TKnownFaces::For(const TAlbumProject& AProject, std::span<const int> APhotos,
                                     std::span<const double> ARatios, std::span<const int> ATurns) const {
  if (FFaces.isEmpty() || AProject.ImageOrientationMode() != iomExifCanonical) return {};
  TPhotoFaceInfoArray faces(APhotos.size());
  bool any = false;
  for (size_t i = 0; i < APhotos.size(); ++i) {
    const int photo = APhotos[i];
    if (photo < 0 || photo >= AProject.PhotoFiles().size() || i >= ARatios.size() || i >= ATurns.size() ||
        ATurns[i] % 360 != 0)
      continue;
    const auto known = FFaces.constFind(AProject.PhotoFiles()[photo]);
    if (known == FFaces.constEnd() || !(ARatios[i] > 0) ||
        std::abs(known->OrientedRatio / ARatios[i] - 1) > kRatioTolerance)
      continue;
    faces[i] = *known;
    any = true;
  }
  return any ? faces : TPhotoFaceInfoArray{};
}
