// Editing half of the main window: the spread canvas and the page thumbnails.
// The canvas is painted by TSpreadPainter.
#include <QPainter>

#include "app/UMain.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"
#include "panels/USlotInspector.h"
#include "ui/UVYXControlsToggles.h"
#include "ui/UVYXDialogs.h"

TCanvasRect TFrmMain::CanvasPageRect() const {
  return FCanvas ? ::CanvasPageRect(FSession.Project(), FCanvas->size()) : TCanvasRect{};
}

// The painter of the current spread over the window's project, state,
// proxies and guide image.
TSpreadPainter TFrmMain::SpreadPainter() {
  TSpreadPainter painter = FSession.Painter();
  painter.PhotoEditMode = PhotoEditMode();
  painter.Log = [this](const QString& ALine) { DiagnosticLog(ALine); };
  painter.CoverPreview = [this]() -> const QImage* {
    if (FCover.Preview().isNull()) BuildCoverPreview();
    return FCover.Preview().isNull() ? nullptr : &FCover.Preview();
  };
  if (FSession.Mask().Editing() && FSession.Mask().CursorShown() && FSession.SelectedObject()) {
    painter.MaskCursor.Show = true;
    painter.MaskCursor.Pt = FSession.Mask().CursorPt();
    painter.MaskCursor.Radius = FSession.MaskBrushCanvasRadius(CanvasPageRect(), FSession.SelectedObject());
    painter.MaskCursor.Erase = FSession.Mask().Brush.Erase;
  }
  painter.OnObjectSelectionReset = [this] {
    if (FRightParts.ObjectPanel) FRightParts.ObjectPanel->setVisible(false);
  };
  return painter;
}

// The photo-edit switch is ticked and enabled.
bool TFrmMain::PhotoEditMode() const {
  return FRightParts.Inspector && FRightParts.Inspector->EditPhoto() && FRightParts.Inspector->EditPhotoEnabled();
}

// The shown spread's object pictures are decoded before it is painted (the
// painter decodes nothing); not while an open, a save or an export turns the
// event loop (the open decodes them with its progress shown).
void TFrmMain::CanvasPaint(QPainter& ACanvas) {
  if (FSession.Project() && !FSession.Edit().ViewingCover && !Busy()) FSession.RebuildObjectImages();
  SpreadPainter().CanvasPaint(ACanvas, FCanvas->size());
}

// The card shows the spread's new state at its next paint, whatever else the
// edit repaints.
void TFrmMain::ApplyRefresh(const TEditRefresh& ARefresh) {
  if (ARefresh.SpreadProtected) {
    WarnSpreadProtected();
    return;
  }
  if (!FSession.Project()) return;
  if (ARefresh.ObjectImages) FSession.RebuildObjectImages();
  if (ARefresh.Spread >= 0) {
    FSession.Project()->SetModified(true);
    InvalidatePageThumbnail(ARefresh.Spread);
  }
  if (ARefresh.RebuildThumbnail) TryBuildPageThumbnail(ARefresh.Spread);
  if (ARefresh.Templates) BuildTemplates();
  if (ARefresh.TemplateMatch) RefreshTemplateMatch(false);
  if (ARefresh.Proxies) FSession.QueueSpreadProxies(ARefresh.Spread);
  if (ARefresh.Usage) RefreshPhotoUsage();
  if (ARefresh.AllPreviews)
    RefreshPagePreviews();
  else if (ARefresh.Spread >= 0 && FPagesStrip)
    FPagesStrip->InvalidatePagePreview(ARefresh.Spread);
  if (ARefresh.Canvas && FCanvas) FCanvas->update();
  if (ARefresh.Inspector) UpdateSelectedSlotProperties();
  if (ARefresh.GeometryFields) UpdateGeometryFields();
  if (ARefresh.BackgroundFraming) UpdateBackgroundFramingUI();
  if (ARefresh.ObjectPanel) UpdateGradientPanel();
  if (ARefresh.RevealObjectPanel && FRightParts.Inspector && FSession.SelectedObject())
    FRightParts.Inspector->RevealObjectPanel();
  // spread objects
  if (ARefresh.ContextBar) UpdateContextBar();
  // guided mode and pages
  if (ARefresh.Pages) {
    BuildPages();
    if (ARefresh.PagesProxies) FSession.QueueSpreadProxies(FSession.Edit().CurrentSpread);
    TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  }
  if (ARefresh.StatusMark >= 0 && FPagesStrip)
    FPagesStrip->SetStatus(ARefresh.StatusMark,
                           TEditSession::SpreadStatus(*FSession.Project()->Spreads()[size_t(ARefresh.StatusMark)]));
  // photo framing and background
  if (ARefresh.SettledSpread) {
    TryBuildPageThumbnail(*ARefresh.SettledSpread);
    if (FPagesStrip) FPagesStrip->InvalidatePagePreview(*ARefresh.SettledSpread);
  }
  if (ARefresh.Modified) FSession.Project()->SetModified(true);
  // frames
  if (ARefresh.DroppedThumbnail >= 0) InvalidatePageThumbnail(ARefresh.DroppedThumbnail);
  if (!ARefresh.Refusal.isEmpty()) VYXWarning(ARefresh.Refusal, QStringLiteral("Aviso"));
}

// Drops a spread's page thumbnail from memory; its file changes at the next save.
void TFrmMain::InvalidatePageThumbnail(int ASpreadIndex) {
  FSession.PageThumbnails().Invalidate(ASpreadIndex);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(ASpreadIndex);
}
