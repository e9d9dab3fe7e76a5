/*
 * Builds and drives the photo column: a heading, an import button, a three-way filter combo, a
 * thumbnail strip and the strip's context menu. The constructor wires each child's event to one of
 * the column's own std::function events, each checked for being set before it fires, so the owner
 * sees only the column as sender. Refresh relabels the combo from the usage index's counts and
 * hands the strip either a flat filtered list or a tag-grouped model. FPhotoCount, set there,
 * bounds the indices the menu accepts. Right clicks reach the column through an event filter on
 * the strip, which selects the thumbnail under the pointer before the menu opens.
 */
#include "panels/UPhotoColumn.h"

#include <QMouseEvent>

#include "canvas/UPhotoUsage.h"
#include "photos/UVYXPhotoThumbs.h"
#include "platform/MenuItems.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXTheme.h"

namespace {

constexpr TColor kHeadingColor = 0xE9E7E7;

}  // namespace

// The unused count is derived rather than passed: 12 photos with 5 used give "Todas (12)", "Não
// utilizadas (7)" and "Utilizadas (5)". The order matches the combo's items and the indices Filter
// maps to filters.
QStringList PhotoFilterTexts(int APhotoCount, int AUsedCount) {
  return {QStringLiteral("Todas (%1)").arg(APhotoCount),
          QStringLiteral("Não utilizadas (%1)").arg(APhotoCount - AUsedCount),
          QStringLiteral("Utilizadas (%1)").arg(AUsedCount)};
}

TPhotoColumn::TPhotoColumn(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FPhotoColumn"));
  VYXMakeLabel(this, QStringLiteral("FOTOS"), kHeadingColor, QRect(12, 10, 70, 20));
  FImportButton = AddButton(this, QStringLiteral("Importar..."), 116, 7, 94, 27);
  FImportButton->setObjectName(QStringLiteral("FImportButton"));
  FImportButton->SetAccent(true);
  FImportButton->OnClick = [this](QWidget&) {
    if (OnImport) OnImport(*this);
  };

  FPhotoFilterCombo = new TVYXComboBox(this);
  FPhotoFilterCombo->setObjectName(QStringLiteral("FPhotoFilterCombo"));
  FPhotoFilterCombo->setGeometry(8, 40, 204, 24);
  FPhotoFilterCombo->Items() << QStringLiteral("Todas") << QStringLiteral("Não utilizadas")
                             << QStringLiteral("Utilizadas");
  FPhotoFilterCombo->SetItemIndex(0);
  FPhotoFilterCombo->OnChange = [this](QWidget&) {
    if (OnFilterChange) OnFilterChange(*this);
  };

  FPhotos = new TVYXPhotoThumbs(this);
  FPhotos->setObjectName(QStringLiteral("FPhotos"));
  // The strip's height comes from the column's height at construction and is recomputed in
  // resizeEvent. The max keeps it at 0 while the column is under 80 px tall.
  FPhotos->setGeometry(8, 72, 204, std::max(0, height() - 80));
  QPalette pal = FPhotos->palette();
  pal.setColor(QPalette::Window, ToQColor(VYXTheme.Background));
  FPhotos->setPalette(pal);
  FPhotos->SetThumbWidth(174);
  FPhotos->SetThumbHeight(110);
  FPhotos->SetThreadCount(2);
  FPhotos->OnSelect = [this](QWidget&, const QString& file) {
    if (OnSelectPhoto) OnSelectPhoto(*this, file);
  };
  FPhotos->OnStartDrag = [this](TVYXPhotoThumbs&) {
    if (OnPhotoDragStart) OnPhotoDragStart(*this);
  };
  FPhotos->OnEndDrag = [this](TVYXPhotoThumbs&) {
    if (OnPhotoDragEnd) OnPhotoDragEnd(*this);
  };
  // When the owner sets no usage or score callback, the strip gets 0 for every file.
  FPhotos->OnItemUsage = [this](const QString& file) { return OnItemUsage ? OnItemUsage(file) : 0; };
  FPhotos->OnItemScore = [this](const QString& file) { return OnItemScore ? OnItemScore(file) : 0; };
  // Lets eventFilter see the strip's double clicks and right button presses.
  FPhotos->installEventFilter(this);

  // Built as the menu always was: remove, then view and add at the front,
  // then the line after the first item.
  FPhotosPopup = new TVYXContextMenu(this);
  FPhotosPopup->setObjectName(QStringLiteral("FPhotosPopup"));
  TMenuItem& items = FPhotosPopup->Items();
  FRemovePhotoItem = items.Add(QStringLiteral("Remover foto do projeto"), [this](TMenuItem&) {
    if (OnRemovePhoto) OnRemovePhoto(*this);
  });
  FViewPhotoColItem = items.Insert(0, std::make_unique<TMenuItem>(QStringLiteral("Ver foto no tamanho real")));
  FViewPhotoColItem->OnClick = [this](TMenuItem&) {
    if (OnShowPhoto) OnShowPhoto(*this);
  };
  FAddPhotoToSpreadItem = items.Insert(0, std::make_unique<TMenuItem>(QStringLiteral("Adicionar à lâmina")));
  FAddPhotoToSpreadItem->OnClick = [this](TMenuItem&) {
    if (OnAddPhoto) OnAddPhoto(*this);
  };
  // After the two inserts at the front and this separator, the order is: add to spread, separator,
  // view, remove.
  items.Insert(1, std::make_unique<TMenuItem>(QStringLiteral("-")));
  // Enabled states are recomputed each time the menu opens, from the selection at that moment.
  FPhotosPopup->OnPopup = [this](TVYXContextMenu&) { PhotosPopupPopup(); };
}

// Index 1 maps to unused and index 2 to used. Index 0 and any other value, including -1 with
// nothing chosen, give cpfAll.
TColumnPhotoFilter TPhotoColumn::Filter() const {
  switch (FPhotoFilterCombo->ItemIndex()) {
    case 1: return cpfUnused;
    case 2: return cpfUsed;
    default: return cpfAll;
  }
}

// Relies on each filter's integer value matching its combo index, the inverse of Filter.
void TPhotoColumn::SetFilter(TColumnPhotoFilter AFilter) { FPhotoFilterCombo->SetItemIndex(int(AFilter)); }

void TPhotoColumn::Refresh(const TAlbumProject& AProject, const TPhotoUsageIndex& AUsage,
                           TColumnPhotoFilter AFilter) {
  // FPhotoCount counts the project's files, while the combo's counts come from the usage index.
  FPhotoCount = AProject.PhotoFiles().size();
  const QStringList texts = PhotoFilterTexts(AUsage.PhotoCount(), AUsage.UsedCount());
  QStringList& items = FPhotoFilterCombo->Items();
  // The selection is remembered before the texts change so it can be put back if replacing an
  // item's text moved it.
  const int selected = FPhotoFilterCombo->ItemIndex();
  bool changed = false;
  // Only items whose text differs are replaced, and only over the shorter of the two lists. When
  // nothing differs, the combo is neither reselected nor repainted.
  for (int i = 0; i < texts.size() && i < items.size(); ++i)
    if (items[i] != texts[i]) {
      items[i] = texts[i];
      changed = true;
    }
  if (changed) {
    if (selected >= 0 && selected < items.size() && FPhotoFilterCombo->ItemIndex() != selected)
      FPhotoFilterCombo->SetItemIndex(selected);
    FPhotoFilterCombo->update();
  }

  // Without tags the strip gets a flat list. With tags, the grouped model built for the filter
  // takes over.
  if (AProject.PhotoTags().empty()) {
    QStringList files;
    QList<int> indices;
    const QStringList& photos = AProject.PhotoFiles();
    for (int i = 0; i < photos.size(); ++i) {
      // Under a filter, photo i is skipped when its used state differs from the one asked for:
      // cpfUnused drops used photos and cpfUsed drops unused ones.
      if (AFilter != cpfAll && AUsage.Used(i) != (AFilter == cpfUsed)) continue;
      files << photos[i];
      // Keeps each listed file's position in the project, so the strip can report project indices
      // rather than positions in the filtered list.
      indices << i;
    }
    FPhotos->SetItems(files, indices);
  } else {
    FPhotos->SetGroupedItems(&AProject, BuildPhotoColumnModel(&AProject, AFilter));
  }
}

// A count of 0 makes every index fail ValidPhoto, so the menu's add and view items stay disabled.
void TPhotoColumn::Clear() {
  FPhotoCount = 0;
  FPhotos->SetItems({}, {});
}

// Add and view need an index inside the photo count. Remove needs only a selection, and is
// disabled while OnPhotoIsUsed reports that photo; it stays enabled when that callback is unset.
// With 10 photos and an unused r = 3, all three are enabled; with r = -1, all three are disabled.
void TPhotoColumn::PhotosPopupPopup() {
  const int r = FPhotos->SelectedRealIndex();
  FAddPhotoToSpreadItem->SetEnabled(ValidPhoto(r));
  FViewPhotoColItem->SetEnabled(ValidPhoto(r));
  FRemovePhotoItem->SetEnabled(r >= 0 && !(OnPhotoIsUsed && OnPhotoIsUsed(r)));
}

void TPhotoColumn::RefreshUsage() { FPhotos->RefreshUsage(); }

void TPhotoColumn::RepaintPhotos() { FPhotos->update(); }

int TPhotoColumn::SelectedPhoto() const { return FPhotos->SelectedRealIndex(); }

QString TPhotoColumn::SelectedFileName() const { return FPhotos->SelectedFileName(); }

void TPhotoColumn::ClearPhotoSelection() { FPhotos->SetItemIndex(-1); }

TColumnPhotoDrag TPhotoColumn::DragSource() const {
  TColumnPhotoDrag drag;
  // The item being dragged wins, and without one the strip's current item is used. Both are strip
  // positions, turned into a file name and a project index below.
  const int item = FPhotos->DragItemIndex() >= 0 ? FPhotos->DragItemIndex() : FPhotos->ItemIndex();
  if (item >= 0) {
    drag.HasItem = true;
    drag.FileName = FPhotos->FileNameByIndex(item);
    drag.PhotoIndex = FPhotos->RealIndexByIndex(item);
  }
  // Filled even when HasItem stays false.
  drag.Selected = FPhotos->SelectedRealIndices();
  return drag;
}

void TPhotoColumn::PauseLoaders() { FPhotos->PauseLoaders(); }

void TPhotoColumn::ResumeLoaders() { FPhotos->ResumeLoaders(); }

void TPhotoColumn::HoldLoaders(bool AHold) { FPhotos->HoldLoaders(AHold); }

// Selecting first makes the menu, opened at the pointer's screen position, act on the thumbnail
// under the pointer.
void TPhotoColumn::PhotosContextMouseDown(const QPoint& APoint) {
  FPhotos->SelectAtPosition(APoint.x(), APoint.y());
  FPhotosPopup->SetPopupComponent(FPhotos);
  const QPoint at = FPhotos->mapToGlobal(APoint);
  FPhotosPopup->PopUp(at.x(), at.y());
}

void TPhotoColumn::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  // The filter and the strip keep 8 px on both sides.
  FPhotoFilterCombo->setGeometry(8, 40, std::max(0, width() - 16), 24);
  FPhotos->setGeometry(8, 72, std::max(0, width() - 16), std::max(0, height() - 80));
}

bool TPhotoColumn::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // The event always goes on to the base filter rather than being consumed, so the strip still
  // handles the press and the double click itself.
  if (AWatched == FPhotos) {
    if (AEvent->type() == QEvent::MouseButtonDblClick && OnDblClick) OnDblClick(*this);
    if (AEvent->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(AEvent);
      // The point is in the strip's coordinates, since the event was sent to the strip.
      if (e->button() == Qt::RightButton) PhotosContextMouseDown(e->position().toPoint());
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}
