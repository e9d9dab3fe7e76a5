// The window's side of the photo proxies: requests for the spread shown,
// deliveries from the background decoder, and the repaints they cause. The
// caches themselves are TPhotoProxyCache.
#include <QScrollArea>

#include "app/UMain.h"
#include "canvas/UWorkPhotoFiles.h"
#include "panels/UPhotoColumn.h"
#include "ui/UVYXPanels.h"

void TFrmMain::PrepareSpreadProxies(int ASpread) {
  FProxies.PrepareSpreadProxies(FProject.get(), ASpread, FEdit.ProjectGeneration,
                                [this](int AIndex, int AGeneration, const QString& AFile) {
                                  if (FProxyWorker) FProxyWorker->Enqueue(AIndex, AGeneration, AFile, pjkCanvasProxy);
                                });
}

void TFrmMain::PrepareSpreadProxiesFirst() {
  PrepareSpreadProxies(FEdit.CurrentSpread);
  if (FPhotoColumn && FProxyWorker && FProxyWorker->BusyCount() > 0) FPhotoColumn->HoldLoaders(true);
}

void TFrmMain::ProxiesDecoded() {
  // Jobs queued since the decoder ran empty bring their own notice.
  if (FPhotoColumn && FProxyWorker && FProxyWorker->BusyCount() == 0) FPhotoColumn->HoldLoaders(false);
}

void TFrmMain::ProxyReady(int AIndex, int AGeneration, const QImage& AImage) {
  if (!FProxies.ProxyReady(FProject.get(), AIndex, AGeneration, FEdit.ProjectGeneration, AImage)) return;
  DiagnosticLog(QStringLiteral("Proxy background foto %1 pronto: %2x%3").arg(AIndex).arg(AImage.width()).arg(AImage.height()));
  if (FCanvas) FCanvas->update();
  // The spreads waiting for this photo get their thumbnails.
  RefreshPagePreviews();
}

void TFrmMain::EnsureAdjustedProxy(int AIndex) { FProxies.EnsureAdjustedProxy(FProject.get(), AIndex); }

const QImage* TFrmMain::AdjustedOrRawProxy(int AIndex) const { return FProxies.AdjustedOrRawProxy(FProject.get(), AIndex); }

void TFrmMain::InvalidatePhotoCaches(int AIndex, const QString& AFile) {
  if (!FProject) return;
  // The cover's card and preview show the photo as well.
  if (FProject->Cover().ReferencesPhoto(AFile)) InvalidateCoverPreview();
  if (AIndex >= 0) {
    FPhotoBitmaps.erase(AIndex);
    FProxies.InvalidatePhoto(FProject.get(), AIndex);
    for (int s = 0; s < int(FProject->Spreads().size()); ++s)
      for (const auto& slot : FProject->Spreads()[size_t(s)]->Slots())
        if (slot->PhotoIndex == AIndex) {
          InvalidatePageThumbnail(s);
          break;
        }
    if (FOrgThumbReadyProc) RequestThumbnail(AIndex);
  }
  RefreshPhotoUsage();
  if (FPhotoColumn) FPhotoColumn->update();
  RefreshPagePreviews();
  if (FCanvas) FCanvas->update();
}

QString TFrmMain::WorkPhotoFile(int AIndex) const { return ::WorkPhotoFile(FProject.get(), AIndex); }

QString TFrmMain::CachedPhotoFile(int AIndex) const { return ::CachedPhotoFile(FProject.get(), AIndex); }
