// The window's side of the album cover: the cover card's picture, the cover
// preview on the canvas, entering the cover view, the card's hint and the
// double click that imports the printer's template or opens the designer.
#include <cxxabi.h>

#include <QFileDialog>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/UInitialAssembly.h"
#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "model/UStudioLogo.h"
#include "canvas/UCoverCard.h"
#include "app/UCoverEditor.h"
#include "ui/UCoverGabaritoDialog.h"
#include "panels/UPagesStrip.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXTheme.h"

namespace {
// The readable class name of an exception.
QString ExceptionClassName(const std::exception& E) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(E).name(), nullptr, nullptr, &status),
                                              std::free);
  return QString::fromLatin1(status == 0 && name ? name.get() : typeid(E).name());
}
}  // namespace

void TMainWindowBuilder::WireCoverCard(TFrmMain& W) {
  W.FPagesStrip->OnCoverClick = [&W](TPagesStrip&) { W.Guarded([&W] { W.CoverCardMouseDown(false); }); };
  W.FPagesStrip->OnCoverDoubleClick = [&W](TPagesStrip&) { W.Guarded([&W] { W.CoverCardMouseDown(true); }); };
  W.FPagesStrip->OnCoverHintEnter = [&W](QWidget& ASender) { W.CoverHintMouseEnter(ASender); };
  W.FPagesStrip->OnCoverHintLeave = [&W](QWidget&) { W.CoverHintMouseLeave(); };
}

void TFrmMain::BuildCoverThumbnail() { FCover.BuildThumbnail(FSession.Project(), CoverOpeningRunner()); }

void TFrmMain::PrepareCoverThumbnail() { FCover.PrepareThumbnail(FSession.Project(), CoverOpeningRunner()); }

TWorkRunner TFrmMain::CoverOpeningRunner() {
  return OpeningRunner(90, QStringLiteral("Carregando as imagens da capa..."));
}

// At the canvas size, at least 240 x 160; none without a project or canvas.
void TFrmMain::BuildCoverPreview() {
  if (FCanvas) FCover.BuildPreview(FSession.Project(), FCanvas->width(), FCanvas->height());
}

// After the cover changed: every cover picture decoded and painted again.
void TFrmMain::InvalidateCoverPreview() {
  FCover.Clear();
  BuildCoverThumbnail();
  if (FSession.Edit().ViewingCover) BuildCoverPreview();
  if (FPagesStrip) FPagesStrip->SetCoverThumbnail(FCover.Thumbnail());
  if (FCanvas) FCanvas->update();
}

// Shows the cover on the canvas with no frame selected.
void TFrmMain::EnterCoverView() {
  FSession.Edit().ViewingCover = true;
  // A spread object's panel has nothing to edit on the cover.
  if (FSession.Edit().SelectedGradient >= 0) SelectGradient(-1);
  FSession.Edit().ClearSlotSelection();
  FSession.Edit().SwapSourceSlot = -1;
  FSession.Edit().MarqueeSelecting = FSession.Edit().DraggingSlot = FSession.Edit().DraggingPhoto =
      FSession.Edit().ResizingSlot = FSession.Edit().GroupResizing = false;
  try {
    BuildCoverPreview();
  } catch (...) {
  }
  HighlightCurrentPage();
  UpdateSelectedSlotProperties();
  FPointer.SetCursor(crDefault);
  if (FCanvas) FCanvas->update();
}

// A press on the cover card; the second press of a double click also
// queues the designer (CoverEditAsync) after the event.
void TFrmMain::CoverCardMouseDown(bool ADoubleClick) {
  VYXHideHint();
  EnterCoverView();
  // The designer opens once the mouse event has been handled.
  if (ADoubleClick) QTimer::singleShot(0, this, [this] { Guarded([this] { CoverEditAsync(0); }); });
}

void TFrmMain::CoverHintMouseEnter(QWidget& ASender) {
  const QPoint below(ASender.width() / 2, ASender.height() + VYXScale(&ASender, 4));
  VYXShowHint(ASender.mapToGlobal(below), ASender.toolTip());
}

void TFrmMain::CoverHintMouseLeave() { VYXHideHint(); }

void TFrmMain::CoverEditAsync(int) { EditCoverClick(); }

// Opens the cover designer, or imports the printer's template first when
// the album has no cover (the designer then opens on it).
void TFrmMain::EditCoverClick() {
  if (!FSession.Project()) return;
  EnterCoverView();
  if (FSession.Project()->Cover().Enabled) {
    CoverEditExisting();
    return;
  }
  QFileDialog dialog(this, QStringLiteral("Importar gabarito da capa (PSD ou imagem)"));
  SetupOpenFileDialog(dialog, QStringLiteral("Gabarito da capa (PSD, JPG, PNG)|*.psd;*.jpg;*.jpeg;*.png|"
                                             "Photoshop (*.psd)|*.psd|Imagem (*.jpg;*.jpeg;*.png)|*.jpg;*.jpeg;*.png|"
                                             "Todos os arquivos|*.*"));
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  TCoverTemplate tpl;
  QString error;
  if (!LoadCoverGabarito(this, dialog.selectedFiles().constFirst(), tpl, error)) {
    if (!error.isEmpty())
      VYXError(QStringLiteral("Não foi possível importar o gabarito:\r\n\r\n") + error, QStringLiteral("Erro"));
    return;
  }
  TAlbumCover& cover = FSession.Project()->Cover();
  cover.Template().Assign(&tpl);
  cover.Enabled = true;
  MaybeInsertAlbumLogo(&cover, FSession.Project()->IdentityLogoFile());
  FSession.Project()->SetModified(true);
  BuildPages();
  InvalidateCoverPreview();
  // The user asked to edit the cover: the designer opens on the new template.
  CoverEditExisting();
}

// Runs the designer. A photo retouched in it shows retouched in every view
// whatever its outcome; a confirmed designer also refreshes the cover's views.
void TFrmMain::CoverEditExisting() {
  bool confirmed = false;
  QStringList adjusted;
  {
    const auto lightbox = ShowLightbox(this);
    try {
      confirmed = TCoverEditorForm::Edit(this, FSession.Project(), &adjusted);
    } catch (const std::exception& e) {
      VYXError(QStringLiteral("Não foi possível abrir o Editor de Capa:\r\n\r\n") + ExceptionClassName(e) +
                   QStringLiteral(": ") + QString::fromUtf8(e.what()),
               QStringLiteral("Erro"));
      confirmed = false;
    }
  }
  // A photo retouched in the designer has its new look wherever it shows,
  // whatever became of the designer's other edits.
  for (const QString& path : adjusted) InvalidatePhotoCaches(FSession.Project()->IndexOfPhotoFile(path), path);
  if (!confirmed) return;
  FSession.Edit().ViewingCover = true;
  BuildPages();
  InvalidateCoverPreview();
  HighlightCurrentPage();
  if (FCanvas) FCanvas->update();
}
