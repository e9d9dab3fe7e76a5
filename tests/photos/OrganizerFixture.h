#pragma once
// Projects for the organizer tests. Photo files are never created: photos
// without a readable time sort by their bare file name, so the grid order is
// fixed by the names alone.

#include <QString>
#include <QStringList>

#include "model/UAlbumProject.h"
#include "photos/UOrganizerVisualModel.h"
#include "support/TestEnv.h"

// Appends photos "p00.jpg" .. in the test folder.
inline void AddPhotos(TAlbumProject& AProject, const TestEnv& AEnv, int ACount) {
  const int first = int(AProject.PhotoFiles().size());
  for (int i = first; i < first + ACount; ++i)
    AProject.PhotoFiles() << AEnv.Path(QStringLiteral("p%1.jpg").arg(i, 2, 10, QChar('0')));
}

inline void Classify(TAlbumProject& AProject, int APhoto, const TPhotoTag* ATag, int AScore) {
  AProject.SetPhotoClassification(AProject.PhotoFiles()[APhoto], ATag, AScore);
}

// A visual model as text: "H:name:count" per header, the photo index per photo.
inline QStringList View(const TOrgVisualArr& items) {
  QStringList out;
  for (const TOrgVisualItem& it : items)
    out << (it.Kind == ovkHeader ? QStringLiteral("H:%1:%2").arg(it.TagName).arg(it.GroupCount)
                                 : QString::number(it.RealIndex));
  return out;
}
