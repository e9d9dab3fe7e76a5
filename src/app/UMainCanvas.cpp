// Editing half of the main window: the spread canvas and the page thumbnails.
// The canvas is painted by TSpreadPainter.
#include <QPainter>

#include "app/UMain.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"
#include "panels/USlotInspector.h"
#include "ui/UVYXControlsToggles.h"

TCanvasRect TFrmMain::CanvasPageRect() const {
  return FCanvas ? ::CanvasPageRect(FProject.get(), FCanvas->size()) : TCanvasRect{};
}

TSpreadPainter TFrmMain::SpreadPainter() {
  TSpreadPainter painter;
  painter.Project = FProject.get();
  painter.State = &FEdit;
  painter.Proxy = [this](int AIndex) { return FProxies.AdjustedOrRawProxy(FProject.get(), AIndex); };
  painter.Turned = [this](const QImage* ABitmap, int APhoto, int ATurns) {
    return RotatedProxyForSlot(ABitmap, APhoto, ATurns);
  };
  painter.Frames = &FFramePictures;
  painter.Guide = &FGuideBitmap;
  painter.Backgrounds = &FProxies.Backgrounds();
  painter.Objects = &FProxies.SpreadObjects();
  painter.ObjectMask = [this](const TSpreadObject& AObject, int& AW, int& AH) { return ObjMaskBuf(&AObject, AW, AH); };
  painter.PhotoEditMode = PhotoEditMode();
  painter.Log = [this](const QString& ALine) { DiagnosticLog(ALine); };
  painter.CoverPreview = [this]() -> const QImage* {
    if (FCoverPreview.isNull()) BuildCoverPreview();
    return FCoverPreview.isNull() ? nullptr : &FCoverPreview;
  };
  if (FMask.Editing() && FMask.CursorShown() && SelObj()) {
    painter.MaskCursor.Show = true;
    painter.MaskCursor.Pt = FMask.CursorPt();
    painter.MaskCursor.Radius = MaskBrushCanvasRadius(SelObj());
    painter.MaskCursor.Erase = FMask.Brush.Erase;
  }
  painter.OnObjectSelectionReset = [this] {
    if (FGradientPanel) FGradientPanel->setVisible(false);
  };
  return painter;
}

bool TFrmMain::PhotoEditMode() const {
  return FSlotInspector && FSlotInspector->EditPhoto() && FSlotInspector->EditPhotoEnabled();
}

void TFrmMain::CanvasPaint(QPainter& ACanvas) { SpreadPainter().CanvasPaint(ACanvas, FCanvas->size()); }

QString TFrmMain::PageThumbnailFolder(const QString& AProjectFile) { return ::PageThumbnailFolder(AProjectFile); }

QImage TFrmMain::PageThumbnail(int ASpreadIndex) const {
  const QImage* thumbnail = FPageThumbnails.Find(ASpreadIndex);
  return thumbnail ? *thumbnail : QImage();
}

void TFrmMain::SetPageThumbnail(int ASpreadIndex, const QImage& ABitmap) { FPageThumbnails.Set(ASpreadIndex, ABitmap); }

// The card shows the spread's new state at its next paint, whatever else the
// edit repaints.
void TFrmMain::InvalidatePageThumbnail(int ASpreadIndex) {
  FPageThumbnails.Invalidate(ASpreadIndex);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(ASpreadIndex);
}

// The files show the spreads as last saved: an album changed since then
// builds its thumbnails again from the photos.
void TFrmMain::LoadPageThumbnails() {
  if (FProject && !FProject->Modified()) FPageThumbnails.Load(FProject->FileName(), int(FProject->Spreads().size()));
}
