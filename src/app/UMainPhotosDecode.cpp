// The window's side of the background decoder: organizer thumbnails and
// canvas proxies arriving from the decoder thread, and the photo organizer
// command.
#include <QFileInfo>

#include "app/UInitialAssembly.h"
#include "app/UMain.h"
#include "canvas/UOrganizerThumb.h"
#include "layout/UEditorialLayoutPlan.h"
#include "ui/UVYXDialogs.h"

const QImage* TFrmMain::PeekThumbnail(int AIndex) const {
  if (!FSession.Project() || AIndex < 0) return nullptr;
  const auto it = FSession.PhotoBitmaps().find(AIndex);
  return it == FSession.PhotoBitmaps().end() ? nullptr : &it->second;
}

void TFrmMain::RequestThumbnail(int AIndex) {
  if (!FSession.Project() || !FSession.ProxyWorker() || AIndex < 0 || AIndex >= FSession.Project()->PhotoFiles().size() ||
      FSession.PhotoBitmaps().count(AIndex))
    return;
  // A pre-decoded copy in the legacy mode when one exists, else the photo's
  // own file; its orientation is applied on arrival.
  QString file =
      FSession.Project()->ImageOrientationMode() == iomExifCanonical ? QString() : FSession.CachedPhotoFile(AIndex);
  if (file.isEmpty() || !QFileInfo(file).isFile()) file = FSession.Project()->PhotoFiles().at(AIndex);
  if (QFileInfo(file).isFile()) FSession.ProxyWorker()->Enqueue(AIndex, FSession.Edit().ProjectGeneration, file, pjkOrganizerThumb);
}

void TFrmMain::OrgThumbReady(int AIndex, int AGeneration, const QImage& AImage) {
  if (AGeneration != FSession.Edit().ProjectGeneration || AImage.isNull() || !FSession.Project() || FSession.PhotoBitmaps().count(AIndex)) return;
  QImage src = AImage;
  FSession.ApplyProjectOrientationToPhotoBitmap(AIndex, src);
  FSession.PhotoBitmaps()[AIndex] = MakeOrganizerThumbnail(src);
  if (FOrgThumbReadyProc) FOrgThumbReadyProc(AIndex);
}

TOrgRunResult TFrmMain::RunOrganizerModal() {
  const auto lightbox = ShowLightbox(this);
  const int maxPhysicalSlots = LargestTemplateSlotCount(&FSession.Templates());
  TPhotoOrganizerForm organizer(
      this, FSession.Project(), [this](int AIndex) { return PeekThumbnail(AIndex); },
      [this](int AIndex) { RequestThumbnail(AIndex); }, maxPhysicalSlots);
  // The notice goes before the organizer and the lightbox, also after an error.
  struct TClearNotice {
    std::function<void(int)>& Proc;
    ~TClearNotice() { Proc = nullptr; }
  } clearNotice{FOrgThumbReadyProc};
  FOrgThumbReadyProc = [&organizer](int AIndex) { organizer.HandleThumbReady(AIndex); };
  return organizer.RunEx();
}

void TFrmMain::OrganizePhotosClick() {
  if (!FSession.Project()) {
    VYXInfo(QStringLiteral("Abra ou crie um projeto primeiro."), QStringLiteral("Informação"));
    return;
  }
  if (FSession.Project()->PhotoFiles().isEmpty()) {
    VYXInfo(QStringLiteral("Importe fotos antes de organizar."), QStringLiteral("Informação"));
    return;
  }
  const TOrgRunResult result = RunOrganizerModal();
  if (result.Confirmed && result.Changed) FSession.Project()->SetModified(true);
}
