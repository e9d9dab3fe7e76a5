// The window's side of the photo proxies: requests for the spread shown,
// deliveries from the background decoder, and the repaints they cause. The
// caches themselves are TPhotoProxyCache.
#include <QScrollArea>

#include "app/UMain.h"
#include "panels/UPhotoColumn.h"
#include "ui/UVYXPanels.h"

void TFrmMain::PrepareSpreadProxiesFirst() {
  FSession.QueueSpreadProxies(FSession.Edit().CurrentSpread);
  if (FPhotoColumn && FSession.ProxyWorker() && FSession.ProxyWorker()->BusyCount() > 0)
    FPhotoColumn->HoldLoaders(true);
}

void TFrmMain::ProxiesDecoded() {
  // Jobs queued since the decoder ran empty bring their own notice.
  if (FPhotoColumn && FSession.ProxyWorker() && FSession.ProxyWorker()->BusyCount() == 0)
    FPhotoColumn->HoldLoaders(false);
}

void TFrmMain::ProxyReady(int AIndex, int AGeneration, const QImage& AImage) {
  if (!FSession.Proxies().ProxyReady(FSession.Project(), AIndex, AGeneration, FSession.Edit().ProjectGeneration,
                                     AImage))
    return;
  DiagnosticLog(
      QStringLiteral("Proxy background foto %1 pronto: %2x%3").arg(AIndex).arg(AImage.width()).arg(AImage.height()));
  if (FCanvas) FCanvas->update();
  // The spreads waiting for this photo get their thumbnails.
  RefreshPagePreviews();
}

void TFrmMain::InvalidatePhotoCaches(int AIndex, const QString& AFile) {
  if (!FSession.Project()) return;
  // The cover's card and preview show the photo as well.
  if (FSession.Project()->Cover().ReferencesPhoto(AFile)) InvalidateCoverPreview();
  if (AIndex >= 0) {
    FSession.PhotoBitmaps().erase(AIndex);
    FSession.Proxies().InvalidatePhoto(FSession.Project(), AIndex);
    for (int s = 0; s < int(FSession.Project()->Spreads().size()); ++s)
      for (const auto& slot : FSession.Project()->Spreads()[size_t(s)]->Slots())
        if (slot->PhotoIndex == AIndex) {
          InvalidatePageThumbnail(s);
          break;
        }
    if (FOrgThumbReadyProc) FSession.RequestOrganizerThumbnail(AIndex);
  }
  RefreshPhotoUsage();
  if (FPhotoColumn) FPhotoColumn->update();
  RefreshPagePreviews();
  if (FCanvas) FCanvas->update();
}
