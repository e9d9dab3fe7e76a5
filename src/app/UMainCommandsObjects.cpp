// The main window's side of the spread objects: their caches, the painter's
// and the hit tests' window-bound forms, and the object edit protocol that
// turns every object edit into at most one objects undo step. The logic is
// canvas/USpreadObjectCache, canvas/USpreadObjectList and canvas/UCanvasGeometry.
#include <QPainter>

#include "app/UMain.h"
#include "canvas/USpreadObjectList.h"
#include "panels/UPagesStrip.h"
#include "render/USpreadObjectPaint.h"

const QImage* TFrmMain::SpreadObjImage(const QString& APath) const { return FProxies.SpreadObjects().Image(APath); }

const QRgb* TFrmMain::SpreadObjRGBABuf(const QString& APath, int& AW, int& AH) {
  return FProxies.SpreadObjects().RGBABuf(APath, AW, AH);
}

void TFrmMain::RebuildSpreadObjectImages() { FProxies.SpreadObjects().Rebuild(FProject.get()); }

const std::uint8_t* TFrmMain::ObjMaskBuf(const TSpreadObject* AObject, int& AW, int& AH) {
  return FProxies.SpreadObjects().MaskBuf(AObject, AW, AH);
}

TVYXObjFx TFrmMain::SpreadObjFx(const TSpreadObject& AObject, int APageWidth) const {
  if (!FProject) return VYX_OBJ_NO_FX;
  return SpreadObjectFx(AObject, APageWidth, FProject->SpreadWidthCm(), FProject->Dpi());
}

void TFrmMain::PaintSpreadObject(QPainter& ACanvas, const TCanvasRect& APage, const TSpreadObject* AObject) {
  SpreadPainter().PaintSpreadObject(ACanvas, APage, AObject);
}

TCanvasRect TFrmMain::GradientCanvasRect(const TSpreadObject& AObject) const {
  return ::GradientCanvasRect(CanvasPageRect(), AObject);
}

bool TFrmMain::PointInGradient(const TSpreadObject& AObject, int X, int Y) const {
  return ::PointInGradient(CanvasPageRect(), AObject, X, Y);
}

int TFrmMain::TopmostSpreadObjectAt(int X, int Y) const {
  if (!FProject || FEdit.CurrentSpread < 0 || FEdit.CurrentSpread >= int(FProject->Spreads().size())) return -1;
  return ::TopmostSpreadObjectAt(FProject->Spreads()[size_t(FEdit.CurrentSpread)].get(), CanvasPageRect(), X, Y);
}

QString TFrmMain::SerializeSpreadObjects(const TAlbumSpread& ASpread) const { return ::SerializeSpreadObjects(ASpread); }

void TFrmMain::ApplySpreadObjects(TAlbumSpread& ASpread, const QString& AText) {
  FProxies.SpreadObjects().ClearMasks();
  ::ApplySpreadObjects(ASpread, AText);
}

TSpreadObject* TFrmMain::SelObj() const { return SelectedSpreadObject(FProject.get(), FEdit); }

namespace {

TAlbumSpread* CurrentSpreadOf(TAlbumProject* AProject, int AIndex) {
  if (!AProject || AIndex < 0 || AIndex >= int(AProject->Spreads().size())) return nullptr;
  return AProject->Spreads()[size_t(AIndex)].get();
}

}  // namespace

void TFrmMain::BeginGradientUndo() {
  const TAlbumSpread* spread = CurrentSpreadOf(FProject.get(), FEdit.CurrentSpread);
  FGradUndoText = spread ? SerializeSpreadObjects(*spread) : QString();
}

void TFrmMain::CommitGradientUndo() {
  const TAlbumSpread* spread = CurrentSpreadOf(FProject.get(), FEdit.CurrentSpread);
  if (!spread) return;
  FUndoHistory.PushSpreadObjectsStep(FEdit.CurrentSpread, FGradUndoText, SerializeSpreadObjects(*spread));
}

void TFrmMain::GradientChanged() {
  if (!FProject) return;
  FProject->SetModified(true);
  RebuildSpreadObjectImages();
  InvalidatePageThumbnail(FEdit.CurrentSpread);
  TryBuildPageThumbnail(FEdit.CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FEdit.CurrentSpread);
  if (FCanvas) FCanvas->update();
}
