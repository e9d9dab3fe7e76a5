#pragma once
// The photo column on the left of the workspace: heading, import button,
// the used / not-used filter, the thumbnail strip of the project's photos and
// its menu. It shows what Refresh hands it and reports the user's acts
// through its events; the commands belong to the window.

#include <QWidget>
#include <functional>

#include "photos/UPhotoColumnModel.h"

class TAlbumProject;
class TPhotoUsageIndex;
class TVYXButton;
class TVYXComboBox;
class TVYXContextMenu;
class TVYXPhotoThumbs;
class TMenuItem;

// The filter combo's texts for the counts of all and of used photos.
QStringList PhotoFilterTexts(int APhotoCount, int AUsedCount);

class TPhotoColumn : public QWidget {
  Q_OBJECT
 public:
  explicit TPhotoColumn(QWidget* AParent = nullptr);

  TVYXButton* ImportButton() const { return FImportButton; }
  TVYXComboBox* FilterCombo() const { return FPhotoFilterCombo; }
  TVYXPhotoThumbs* Photos() const { return FPhotos; }
  TVYXContextMenu* PhotosPopup() const { return FPhotosPopup; }
  TMenuItem* AddPhotoToSpreadItem() const { return FAddPhotoToSpreadItem; }
  TMenuItem* ViewPhotoColItem() const { return FViewPhotoColItem; }
  TMenuItem* RemovePhotoItem() const { return FRemovePhotoItem; }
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
