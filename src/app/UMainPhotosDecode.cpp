// The window's side of the background decoder: organizer thumbnails and
// canvas proxies arriving from the decoder thread, and the photo organizer
// command.
#include "app/UInitialAssembly.h"
#include "app/UMain.h"
#include "layout/UEditorialLayoutPlan.h"
#include "ui/UVYXDialogs.h"

// A decoded photo for the organizer, on the main thread.
void TFrmMain::OrgThumbReady(int AIndex, int AGeneration, const QImage& AImage) {
  if (FSession.AcceptOrganizerThumbnail(AIndex, AGeneration, AImage) && FOrgThumbReadyProc) FOrgThumbReadyProc(AIndex);
}

TOrgRunResult TFrmMain::RunOrganizerModal() {
  const auto lightbox = ShowLightbox(this);
  const int maxPhysicalSlots = LargestTemplateSlotCount(&FSession.Templates());
  TPhotoOrganizerForm organizer(
      this, FSession.Project(), [this](int AIndex) { return FSession.OrganizerThumbnail(AIndex); },
      [this](int AIndex) { FSession.RequestOrganizerThumbnail(AIndex); }, maxPhysicalSlots);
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
