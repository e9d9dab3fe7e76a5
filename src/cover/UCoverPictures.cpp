/*
 * Holds the two cover pictures and the proxies they paint from. Each build first syncs FProxies
 * with the project's cover, then renders through a resolver that reads FProxies. PrepareThumbnail
 * only syncs and marks the card picture due, so a later BuildThumbnail can paint it from the
 * already decoded proxies.
 */
#include "cover/UCoverPictures.h"

#include "canvas/UCoverCard.h"
#include "model/UAlbumProject.h"

void TCoverPictures::BuildThumbnail(const TAlbumProject* AProject, const TWorkRunner& ARunner) {
  // The old picture and the due flag are dropped first, so a missing project leaves both empty.
  FThumbnail = QImage();
  FThumbnailDue = false;
  if (!AProject) return;
  FProxies.SyncForCard(AProject->Cover(), AProject, ARunner);
  // The resolver captures this and looks paths up in FProxies while the card is being painted.
  FThumbnail = BuildCoverThumbnail(&AProject->Cover(), FProxies.Background(),
                                   [this](const QString& APath) { return FProxies.Resolve(APath); }, AProject->Dpi());
}

void TCoverPictures::PrepareThumbnail(const TAlbumProject* AProject, const TWorkRunner& ARunner) {
  FThumbnail = QImage();
  // The card is due only when there is a project to paint it from.
  FThumbnailDue = AProject != nullptr;
  if (AProject) FProxies.SyncForCard(AProject->Cover(), AProject, ARunner);
}

void TCoverPictures::BuildPreview(const TAlbumProject* AProject, int ACanvasW, int ACanvasH) {
  FPreview = QImage();
  if (!AProject) return;
  // No runner is passed here, so the preview syncs with the default one.
  FProxies.SyncForCard(AProject->Cover(), AProject);
  FPreview = BuildCoverPreview(&AProject->Cover(), FProxies.Background(),
                               [this](const QString& APath) { return FProxies.Resolve(APath); }, ACanvasW, ACanvasH,
                               AProject->Dpi());
}

void TCoverPictures::Clear() {
  FThumbnail = QImage();
  FPreview = QImage();
  FThumbnailDue = false;
  // Dropping the proxies too means the next build decodes every picture again.
  FProxies.Clear();
}
