#pragma once
// A photo dragged from the photo column towards the canvas: the photo that
// travels (its project index when it is one, and its file), the set that
// travels with it in guided mode, the last point where the canvas took it and
// whether a drop applied it.

#include <QPoint>
#include <QString>
#include <optional>
#include <span>
#include <vector>

class TPhotoDragState {
 public:
  // A drag starts with the photo (-1 when it is no project photo) and its file
  // (empty without an item). The column's selection travels when it holds the
  // photo, else the photo alone.
  void Start(int APhoto, const QString& AFile, std::span<const int> ASelected);
  // Something of a strip drag travels.
  bool Active() const { return FPhoto >= 0 || !FFile.isEmpty(); }
  // The canvas would take the drop at the point.
  void NoteValidPoint(QPoint APt);
  // A drop on the canvas happened; true when it changed the album.
  void NoteDrop(bool AApplied) { FDropCompleted = AApplied; }
  // The drag ended at AEnd: where a drag not dropped on the canvas is still
  // applied (the last point the canvas took, else the end point outside guided
  // mode), or nothing.
  std::optional<QPoint> PendingDropAt(QPoint AEnd, bool AGuided) const;
  // The drag is over; the guided set and the drop's outcome stay for reading.
  void End();

  int Photo() const { return FPhoto; }
  const QString& File() const { return FFile; }
  const std::vector<int>& GuidedSet() const { return FGuidedSet; }
  bool DropCompleted() const { return FDropCompleted; }

 private:
  int FPhoto = -1;
  QString FFile;
  std::vector<int> FGuidedSet;
  QPoint FLastValidPoint;
  bool FHasValidPoint = false;
  bool FDropCompleted = false;
};
