#pragma once
// Photos dropped on the canvas: reading the strip's drag payload, finding the
// frame under the drop point and telling which photo was dragged.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <vector>

#include "canvas/UCanvasGeometry.h"

class TAlbumProject;
class TAlbumSpread;

// The photo indices of a strip drag (comma-separated decimal text), in order;
// entries that are not numbers are skipped.
std::vector<int> DecodePhotoDragPayload(const QByteArray& APayload);

// The highest frame index of the spread whose frame contains the point
// (rotation taken into account), or -1.
int DropSlotAt(const TAlbumSpread& ASpread, const TCanvasRect& APage, QPoint APt);

// The project photo a strip item stands for: the strip's own index when it is a
// photo of the project showing that file, else the photo with that file
// (exact path, letter case ignored only where the platform's file names
// ignore it); -1 when none. Two photos of the same file name in different
// folders stay apart.
int DraggedPhotoIndex(const TAlbumProject& AProject, int AStripIndex, const QString& AFileName);
