#pragma once
// The photo column on the left of the workspace: heading, import button,
// the used / not-used filter, the thumbnail strip of the project's photos and
// its menu. It shows what Refresh hands it and reports the user's acts
// through its events; the commands belong to the window.

#include <QWidget>
#include <functional>
#include <vector>

#include "photos/UPhotoColumnModel.h"

class TAlbumProject;
class TPhotoUsageIndex;
class TVYXButton;
class TVYXComboBox;
class TVYXContextMenu;
class TVYXPhotoThumbs;
class TMenuItem;

// A drag from the strip: the dragged item's file and project index, and the
// project indices of the strip's selection.
struct TColumnPhotoDrag {
  bool HasItem = false;
  QString FileName;
  int PhotoIndex = -1;
  std::vector<int> Selected;
};

// The filter combo's texts for the counts of all and of used photos.
QStringList PhotoFilterTexts(int APhotoCount, int AUsedCount);

class TPhotoColumn : public QWidget {
  Q_OBJECT
 public:
  explicit TPhotoColumn(QWidget* AParent = nullptr);

  // The combo's item as a filter.
  TColumnPhotoFilter Filter() const;
  void SetFilter(TColumnPhotoFilter AFilter);

  // Shows the project's photos under the filter: the combo's counts and the
  // strip's list (grouped by tag when the project has tags).
  void Refresh(const TAlbumProject& AProject, const TPhotoUsageIndex& AUsage, TColumnPhotoFilter AFilter);
  // No project: an empty strip.
  void Clear();
  // Enables the menu's items for the strip's current photo.
  void PhotosPopupPopup();
  // The photos' usage badges read again, and the strip repainted.
  void RefreshUsage();
  void RepaintPhotos();
  // The strip's current photo: its index in the project (-1: none) and file.
  int SelectedPhoto() const;
  QString SelectedFileName() const;
  void ClearPhotoSelection();
  // What a drag of the strip's selection carries (valid once it started).
  TColumnPhotoDrag DragSource() const;
  // The thumbnail loaders give way to a heavier job until resumed; while
  // held, a new list waits with its loaders.
  void PauseLoaders();
  void ResumeLoaders();
  void HoldLoaders(bool AHold);

  std::function<void(TPhotoColumn& Sender)> OnImport;
  std::function<void(TPhotoColumn& Sender)> OnFilterChange;
  std::function<void(TPhotoColumn& Sender, const QString& AFileName)> OnSelectPhoto;
  std::function<int(const QString& AFileName)> OnItemUsage;
  std::function<int(const QString& AFileName)> OnItemScore;
  std::function<void(TPhotoColumn& Sender)> OnDblClick;
  std::function<void(TPhotoColumn& Sender)> OnAddPhoto;
  // The menu's commands on the strip's current photo.
  std::function<void(TPhotoColumn& Sender)> OnShowPhoto;
  std::function<void(TPhotoColumn& Sender)> OnRemovePhoto;
  // A drag of the strip's selection starts, and ended (dropped or cancelled).
  std::function<void(TPhotoColumn& Sender)> OnPhotoDragStart, OnPhotoDragEnd;
  // Whether a photo may not be removed (shown in the album or on the cover).
  std::function<bool(int APhotoIndex)> OnPhotoIsUsed;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void PhotosContextMouseDown(const QPoint& APoint);
  bool ValidPhoto(int APhotoIndex) const { return APhotoIndex >= 0 && APhotoIndex < FPhotoCount; }

  TVYXButton* FImportButton = nullptr;
  TVYXComboBox* FPhotoFilterCombo = nullptr;
  TVYXPhotoThumbs* FPhotos = nullptr;
  TVYXContextMenu* FPhotosPopup = nullptr;
  TMenuItem* FAddPhotoToSpreadItem = nullptr;
  TMenuItem* FViewPhotoColItem = nullptr;
  TMenuItem* FRemovePhotoItem = nullptr;
  int FPhotoCount = 0;
};
