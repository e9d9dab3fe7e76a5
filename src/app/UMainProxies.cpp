// The window's side of the photo proxies: requests for the spread shown,
// deliveries from the background decoder, and the repaints they cause. The
// caches themselves are TPhotoProxyCache.
#include <QMetaObject>
#include <QScrollArea>

#include "app/UMain.h"
#include "panels/UPhotoColumn.h"
#include "ui/UVYXPanels.h"

std::unique_ptr<TProxyWorker> TFrmMain::NewProxyWorker(int AThreads) {
  return std::make_unique<TProxyWorker>(
      this,
      [this](int AIndex, int AGeneration, int AKind, const QImage& AImage) {
        if (AKind == pjkOrganizerThumb)
          OrgThumbReady(AIndex, AGeneration, AImage);
        else
          ProxyReady(AIndex, AGeneration, AImage);
      },
      AThreads, [this] { ProxiesDecoded(); });
}

// The current spread's proxies before anything else: the photo column's
// thumbnails wait until the decoder has run out of work (ProxiesDecoded).
// They are held whenever a job was queued, however fast the decoder ran it:
// its idle notice reaches this thread after this call.
void TFrmMain::PrepareSpreadProxiesFirst() {
  const bool queued = FSession.QueueSpreadProxies(FSession.Edit().CurrentSpread);
  if (FColumn.Widget && FSession.ProxyWorker() && (queued || FSession.ProxyWorker()->BusyCount() > 0)) {
    FColumn.Widget->HoldLoaders(true);
    ++FColumn.LoaderHolds;
  }
}

// Jobs queued since the decoder ran empty bring their own notice. A notice
// can be older than the last jobs, whose results then still wait in the event
// queue: the release is queued behind them, so it follows the results of every
// job finished when it was decided; a hold made meanwhile waits for its own.
void TFrmMain::ProxiesDecoded() {
  const auto idle = [this] {
    return FColumn.Widget && FSession.ProxyWorker() && FSession.ProxyWorker()->BusyCount() == 0;
  };
  if (!idle()) return;
  QMetaObject::invokeMethod(
      this,
      [this, idle, holds = FColumn.LoaderHolds] {
        if (holds == FColumn.LoaderHolds && idle()) FColumn.Widget->HoldLoaders(false);
      },
      Qt::QueuedConnection);
}

// A decoded canvas proxy, on the main thread.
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

// After a photo's adjustment changed (AFile is the same photo as AIndex;
// AIndex is -1 for a photo only on the cover): every view of it is painted
// again, the cover's card and preview too.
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
  if (FColumn.Widget) FColumn.Widget->update();
  RefreshPagePreviews();
  if (FCanvas) FCanvas->update();
}
