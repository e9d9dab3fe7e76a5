#pragma once
// The faces the analysis found in the photos of the open project, kept by
// photo file after the command that analysed them ends, so that later layout
// choices of guided mode can weigh them.

#include <QHash>
#include <QString>
#include <span>

#include "layout/UFaceTypes.h"
#include "model/UAlbumProject.h"

class TKnownFaces {
 public:
  // Keeps the faces found in AFile; a result without faces keeps nothing.
  void Remember(const QString& AFile, const TPhotoFaceInfo& AInfo);
  void Clear() { FFaces.clear(); }

  // The faces of APhotos (indices into the project's photo list) laid with
  // the ratios ARatios and turned in their frames by ATurns degrees, in their
  // order; empty when none of them has a face that may be weighed. A photo
  // turned in its frame, or whose ratio is no longer the one analysed, gets
  // none. Only a project whose photos are decoded upright has faces weighed.
  TPhotoFaceInfoArray For(const TAlbumProject& AProject, std::span<const int> APhotos,
                          std::span<const double> ARatios, std::span<const int> ATurns) const;

 private:
  QHash<QString, TPhotoFaceInfo> FFaces;
};
