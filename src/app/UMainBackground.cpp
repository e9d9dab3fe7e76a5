// The spread background commands of the main window: the page colours, the
// background picture with its scope, the framing sliders and the removals.
// Every command on the current spread records one undo step of its
// background; the picture maths are canvas/USpreadBackground.
#include <QFileDialog>
#include <QLabel>

#include "app/UMain.h"
#include "canvas/USpreadBackground.h"
#include "panels/USlotInspector.h"
#include "platform/FlagScope.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

void TFrmMain::WireBackgroundControls() {
  if (!FSlotInspector) return;
  TSlotInspector& i = *FSlotInspector;
  i.OnSetBackgroundColorClick = [this](int ATag) { Guarded([this, ATag] { SetBackgroundColorClick(ATag); }); };
  i.OnLoadBackgroundImageClick = [this](QWidget&) { Guarded([this] { LoadBackgroundImageClick(); }); };
  i.OnRemoveBackgroundClick = [this](QWidget&) { Guarded([this] { RemoveBackgroundClick(); }); };
  i.OnBgFramingChanged = [this](const TBgFramingPositions& APositions) {
    Guarded([this, APositions] { BgFramingChange(APositions); });
  };
  i.OnBgFramingCommit = [this](QWidget&) { Guarded([this] { BgFramingCommit(); }); };
  i.OnBgFramingResetClick = [this](QWidget&) { Guarded([this] { BgFramingResetClick(); }); };
  UpdateBackgroundFramingUI();
}

const QImage* TFrmMain::BackgroundBitmap(const QString& APath) {
  QString error;
  const TImageOrientationMode mode = FSession.Project() ? FSession.Project()->ImageOrientationMode() : iomExifCanonical;
  const QImage* picture = FSession.Proxies().Backgrounds().Load(APath, mode, error);
  if (!picture && !error.isEmpty()) ShowBackgroundError(error);
  return picture;
}

void TFrmMain::ShowBackgroundError(const QString& AReason) {
  VYXError(QStringLiteral("Não foi possível carregar a imagem de fundo:\r\n") + AReason, QStringLiteral("Erro"));
}

void TFrmMain::BackgroundChanged() { ApplyRefresh(TEditRefresh::Background(FSession.Edit().CurrentSpread)); }

void TFrmMain::UpdateBackgroundFramingUI() {
  if (!FSlotInspector) return;
  const bool valid = FSession.Edit().HasCurrentSpread(FSession.Project());
  const TAlbumSpread* spread = valid ? FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)].get() : nullptr;
  const bool has = spread && !spread->BackgroundImageFile.isEmpty() && CanEditSpread(FSession.Edit().CurrentSpread);
  const TFlagScope updating(FSession.Edit().UpdatingProperties);
  FSlotInspector->RefreshBgFraming(has, has ? BgFramingPositions(*spread) : TBgFramingPositions());
}

// --- undo --------------------------------------------------------------------------

std::unique_ptr<TUndoStep> TFrmMain::BeginBackgroundStep(bool AWithLayout) {
  FlushBgFramingStep();
  FSession.CommitPendingSlotEdit(false);
  TAlbumSpread* spread = FSession.Edit().CurrentSpreadOf(FSession.Project());
  if (!spread) return nullptr;
  return FSession.BeginBackgroundStep(FSession.Edit().CurrentSpread, SnapshotSpreadBg(*spread), AWithLayout);
}

void TFrmMain::FlushBgFramingStep() {
  const int index = FSession.FramingDrags().CloseBgRun();
  FSession.CommitBackgroundStep(FSession.BeginBackgroundStep(index, FSession.FramingDrags().BgBefore()));
}

// --- commands ----------------------------------------------------------------------

void TFrmMain::EditCurrentBackground(const std::function<void(TAlbumSpread&)>& AEdit) {
  TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread) return;
  auto step = BeginBackgroundStep();
  AEdit(*spread);
  FSession.CommitBackgroundStep(std::move(step));
  BackgroundChanged();
}

void TFrmMain::SetBackgroundColorClick(int ATag) {
  const TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread) return;
  TColor color = ATag == 0 ? spread->LeftBackgroundColor : spread->RightBackgroundColor;
  if (!VYXPickColor(this, color, QStringLiteral("Cor de fundo"), &FSession.Project()->Colors())) return;
  EditCurrentBackground([ATag, color](TAlbumSpread& ASpread) {
    if (ATag != 1) ASpread.LeftBackgroundColor = color;
    if (ATag != 0) ASpread.RightBackgroundColor = color;
  });
}

void TFrmMain::LoadBackgroundImageClick() {
  if (!EditableCurrentSpread()) return;
  FDialogs.Background->setWindowTitle(QStringLiteral("Carregar imagem de fundo"));
  if (VYXExecModal(*FDialogs.Background) != QDialog::Accepted || FDialogs.Background->selectedFiles().isEmpty()) return;
  const QString file = FDialogs.Background->selectedFiles().constFirst();
  if (!BackgroundBitmap(file)) return;
  const int scope = BackgroundScopeItem();
  EditCurrentBackground([&file, scope](TAlbumSpread& ASpread) {
    ASpread.BackgroundImageFile = file;
    ASpread.BackgroundImageScope = scope;
    ASpread.BackgroundImageZoom = 1;
    ASpread.BackgroundImageOffsetX = ASpread.BackgroundImageOffsetY = 0;
  });
}

void TFrmMain::RemoveBackgroundImageClick() {
  // scope, zoom and offsets stay
  EditCurrentBackground([](TAlbumSpread& ASpread) { ASpread.BackgroundImageFile.clear(); });
}

void TFrmMain::RemoveBackgroundClick() {
  EditCurrentBackground([](TAlbumSpread& ASpread) {
    ASpread.BackgroundImageFile.clear();
    ASpread.LeftBackgroundColor = ASpread.RightBackgroundColor = 0xFFFFFF;
  });
}

void TFrmMain::RemoveBackgroundColorClick() {
  const int scope = BackgroundScopeItem();
  EditCurrentBackground([scope](TAlbumSpread& ASpread) {
    if (scope != 1) ASpread.LeftBackgroundColor = 0xFFFFFF;
    if (scope != 0) ASpread.RightBackgroundColor = 0xFFFFFF;
  });
}

void TFrmMain::BgFramingResetClick() {
  const TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread || spread->BackgroundImageFile.isEmpty()) return;
  EditCurrentBackground([](TAlbumSpread& ASpread) {
    ASpread.BackgroundImageZoom = 1;
    ASpread.BackgroundImageOffsetX = ASpread.BackgroundImageOffsetY = 0;
  });
}

int TFrmMain::BackgroundScopeItem() const { return FSlotInspector ? FSlotInspector->BackgroundScopeItem() : 2; }

void TFrmMain::BgFramingChange(const TBgFramingPositions& APositions) {
  if (FSession.Edit().UpdatingProperties || !FSession.Project() || !FSlotInspector) return;
  const int current = FSession.Edit().CurrentSpread;
  if (current < 0 || current >= int(FSession.Project()->Spreads().size()) || !CanEditSpread(current)) return;
  TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(current)];
  if (spread.BackgroundImageFile.isEmpty()) return;
  if (!FSession.FramingDrags().BgRunOn(current)) {
    FlushBgFramingStep();
    FSession.CommitPendingSlotEdit(false);
    FSession.FramingDrags().OpenBgRun(current, SnapshotSpreadBg(spread));
  }
  ApplyBgFramingPositions(spread, APositions);
  FSession.Project()->SetModified(true);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::BgFramingCommit() {
  if (!FSession.Project()) return;
  FlushBgFramingStep();
  BackgroundChanged();
}
