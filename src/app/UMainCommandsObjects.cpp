// The main window's side of the spread objects: their caches, the painter's
// and the hit tests' window-bound forms, and the object edit protocol that
// turns every object edit into at most one objects undo step. The logic is
// canvas/USpreadObjectCache, canvas/USpreadObjectList and canvas/UCanvasGeometry.
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QScopedValueRollback>

#include "app/UMain.h"
#include "canvas/USpreadObjectEdits.h"
#include "canvas/USpreadObjectList.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"
#include "panels/USlotInspector.h"
#include "render/USpreadObjectPaint.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"
#include "platform/Rounding.h"

const QImage* TFrmMain::SpreadObjImage(const QString& APath) const { return FSession.Proxies().SpreadObjects().Image(APath); }

const QRgb* TFrmMain::SpreadObjRGBABuf(const QString& APath, int& AW, int& AH) {
  return FSession.Proxies().SpreadObjects().RGBABuf(APath, AW, AH);
}

void TFrmMain::RebuildSpreadObjectImages() { FSession.Proxies().SpreadObjects().Rebuild(FSession.Project()); }

const std::uint8_t* TFrmMain::ObjMaskBuf(const TSpreadObject* AObject, int& AW, int& AH) {
  // The object being masked shows its strokes as they are painted.
  if (FSession.Mask().Editing() && FSession.Mask().Buf() && AObject && AObject == SelObj()) return FSession.LiveMask(AW, AH);
  return FSession.Proxies().SpreadObjects().MaskBuf(AObject, AW, AH);
}

TVYXObjFx TFrmMain::SpreadObjFx(const TSpreadObject& AObject, int APageWidth) const {
  if (!FSession.Project()) return VYX_OBJ_NO_FX;
  return SpreadObjectFx(AObject, APageWidth, FSession.Project()->SpreadWidthCm(), FSession.Project()->Dpi());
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
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return -1;
  return ::TopmostSpreadObjectAt(FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)].get(), CanvasPageRect(), X, Y);
}

QString TFrmMain::SerializeSpreadObjects(const TAlbumSpread& ASpread) const { return ::SerializeSpreadObjects(ASpread); }

void TFrmMain::ApplySpreadObjects(TAlbumSpread& ASpread, const QString& AText) {
  FSession.Proxies().SpreadObjects().ClearMasks();
  ::ApplySpreadObjects(ASpread, AText);
}

TSpreadObject* TFrmMain::SelObj() const { return SelectedSpreadObject(FSession.Project(), FSession.Edit()); }

namespace {

TAlbumSpread* CurrentSpreadOf(TAlbumProject* AProject, int AIndex) {
  if (!AProject || AIndex < 0 || AIndex >= int(AProject->Spreads().size())) return nullptr;
  return AProject->Spreads()[size_t(AIndex)].get();
}

}  // namespace

void TFrmMain::BeginGradientUndo() {
  // An open effects run is its own step, never merged into this edit.
  FlushFxUndo();
  const TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit().CurrentSpread);
  FSession.ObjectRuns().Before = spread ? SerializeSpreadObjects(*spread) : QString();
}

void TFrmMain::CommitGradientUndo() {
  const TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit().CurrentSpread);
  if (!spread) return;
  FSession.Undo().PushSpreadObjectsStep(FSession.Edit().CurrentSpread, FSession.ObjectRuns().Before, SerializeSpreadObjects(*spread));
}

void TFrmMain::GradientChanged() { ApplyRefresh(TEditRefresh::Objects(FSession.Edit().CurrentSpread)); }

void TFrmMain::RedrawObjectSpread() {
  FSession.Project()->SetModified(true);
  InvalidatePageThumbnail(FSession.Edit().CurrentSpread);
  TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FSession.Edit().CurrentSpread);
  if (FCanvas) FCanvas->update();
}

// --- the object panel --------------------------------------------------------------------------

void TFrmMain::WireObjectPanel() {
  TObjectPanel& p = *FGradientPanel;
  const auto on = [this](void (TFrmMain::*AHandler)()) {
    return [this, AHandler](QWidget&) { Guarded([this, AHandler] { (this->*AHandler)(); }); };
  };
  // A field losing the focus while the window closes finishes its editing too.
  p.OnGradEditDone = [this](int ATag, const QString& AText) {
    if (!FDestroying) Guarded([&] { GradEditDone(ATag, AText); });
  };
  p.OnObjectFlipChanged = [this](bool AFlipH, bool AFlipV) { Guarded([&] { ObjFlipClick(AFlipH, AFlipV); }); };
  p.OnGradColor0Click = [this](QWidget&) { Guarded([this] { GradColorClick(false); }); };
  p.OnGradColor1Click = [this](QWidget&) { Guarded([this] { GradColorClick(true); }); };
  p.OnObjImgTrocarClick = on(&TFrmMain::ObjImgTrocarClick);
  p.OnTextPropsChanged = [this](const TObjectTextProps& AProps) { Guarded([&] { ObjTextPropChange(AProps); }); };
  p.OnObjTextMemoExit = [this](QWidget&) {
    if (!FDestroying) Guarded([this] { ObjTextMemoExit(); });
  };
  p.OnObjectSizeChanged = [this](int ASizePt) { Guarded([&] { ObjSizePtChange(ASizePt); }); };
  p.OnObjTextColorClick = on(&TFrmMain::ObjTextColorClick);
  p.OnOpacityChanged = [this](int AOpacityPct) { Guarded([&] { ObjOpacityChange(AOpacityPct); }); };
  p.OnBlendChanged = [this](int ABlendMode) { Guarded([&] { ObjBlendChange(ABlendMode); }); };
  p.OnGradZBackClick = [this](QWidget&) { Guarded([this] { GradientZOrder(-1, true); }); };
  p.OnGradZBwdClick = [this](QWidget&) { Guarded([this] { GradientZOrder(-1, false); }); };
  p.OnGradZFwdClick = [this](QWidget&) { Guarded([this] { GradientZOrder(1, false); }); };
  p.OnGradZFrontClick = [this](QWidget&) { Guarded([this] { GradientZOrder(1, true); }); };
  p.OnRemoveGradientClick = on(&TFrmMain::RemoveGradientClick);
  WireObjectFx();
}

void TFrmMain::UpdateGradientPanel() {
  if (!FGradientPanel) return;
  const TSpreadObject* o = SelObj();
  if (!o) {
    ExitMaskEdit();
    FGradientPanel->hide();
    return;
  }
  const bool editable = CanEditSpread(FSession.Edit().CurrentSpread);
  {
    // The handlers stay quiet while the panel is filled, even if a step throws.
    const QScopedValueRollback<bool> filling(FSession.Edit().UpdatingProperties, true);
    FillFxSection(*o);
    FGradientPanel->Refresh(ObjectPanelView(*o, FSession.Project()->SpreadWidthCm(), FSession.Project()->SpreadHeightCm(), editable));
  }
  UpdateFxPanelVisibility(*o);
  // A disabled panel ends mask editing (which refills the panel).
  if (!editable && FSession.Mask().Editing()) ExitMaskEdit();
  UpdateContextBar();
}

void TFrmMain::CloseObjTextRun() {
  if (FSession.ObjectRuns().Close(oerText)) CommitGradientUndo();
}

void TFrmMain::SelectGradient(int AIndex) {
  FlushFxUndo();
  CloseObjTextRun();
  if (FSession.Mask().Editing() && FSession.Mask().Target() != AIndex) ExitMaskEdit();
  FSession.Edit().SelectObject(AIndex);
  UpdateSelectedSlotProperties();
  UpdateGradientPanel();
  if (FCanvas) FCanvas->update();
}

TAlbumSpread* TFrmMain::ObjectInsertSpread() const {
  if (!FSession.Project() || FSession.Edit().ViewingCover) return nullptr;
  return CurrentSpreadOf(FSession.Project(), FSession.Edit().CurrentSpread);
}

void TFrmMain::AddSpreadObject(TSpreadObjectKind AKind) {
  TAlbumSpread* spread = ObjectInsertSpread();
  if (!spread) return;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  BeginGradientUndo();
  spread->Objects().push_back(NewSpreadObjectDefault(AKind, *spread));
  FitTextObjectBox(*spread->Objects().back(), FSession.Project()->SpreadWidthCm(), FSession.Project()->SpreadHeightCm());
  FSession.Edit().SelectedGradient = int(spread->Objects().size()) - 1;
  CommitGradientUndo();
  SelectGradient(FSession.Edit().SelectedGradient);
  GradientChanged();
}

void TFrmMain::AddGradientClick() { AddSpreadObject(sokGradient); }

void TFrmMain::AddTextObjectClick() {
  AddSpreadObject(sokText);
  // Typing replaces the default text.
  if (SelObj() && FGradientPanel) FGradientPanel->FocusText();
}

bool TFrmMain::ChooseObjectImageFile(QString& AFile) {
  QFileDialog dialog(this, QStringLiteral("Abrir"));
  SetupOpenFileDialog(dialog, QStringLiteral("Imagens|*.png;*.jpg;*.jpeg;*.bmp"));
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  AFile = dialog.selectedFiles().constFirst();
  return QFileInfo::exists(AFile);
}

void TFrmMain::AddImageObjectClick() {
  if (!ObjectInsertSpread()) return;
  QString file;
  if (ChooseObjectImageFile(file)) InsertSpreadImageObjectFromFile(file, QString());
}

void TFrmMain::InsertSpreadImageObjectFromFile(const QString& APath, const QString& ADisplayName) {
  TAlbumSpread* spread = ObjectInsertSpread();
  if (!spread || APath.isEmpty() || !QFileInfo::exists(APath)) return;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  BeginGradientUndo();
  auto object = NewSpreadObjectDefault(sokImage, *spread);
  object->FilePath = APath;
  object->DisplayName = ADisplayName;
  TSpreadObject& o = *object;
  spread->Objects().push_back(std::move(object));
  FSession.Edit().SelectedGradient = int(spread->Objects().size()) - 1;
  RebuildSpreadObjectImages();
  if (const QImage* picture = SpreadObjImage(APath))
    FitImageObjectBox(o, picture->width(), picture->height(), FSession.Project()->SpreadWidthCm(), FSession.Project()->SpreadHeightCm());
  CommitGradientUndo();
  SelectGradient(FSession.Edit().SelectedGradient);
  GradientChanged();
}

void TFrmMain::InsertObjPopupClick(int ATag) {
  switch (ATag) {
    case sokImage: AddImageObjectClick(); break;
    case sokText: AddTextObjectClick(); break;
    default: AddGradientClick(); break;
  }
}

void TFrmMain::RemoveGradientClick() {
  TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit().CurrentSpread);
  const int index = FSession.Edit().SelectedGradient;
  if (!spread || index < 0 || index >= int(spread->Objects().size())) return;
  // The Delete key and the context bar reach here with the panel disabled.
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  CloseObjTextRun();
  ExitMaskEdit();
  BeginGradientUndo();
  spread->Objects().erase(spread->Objects().begin() + index);
  FSession.Edit().SelectedGradient = -1;
  if (FGradientPanel) FGradientPanel->hide();
  CommitGradientUndo();
  RedrawObjectSpread();
  UpdateContextBar();
}

void TFrmMain::GradientZOrder(int ADelta, bool AToEnd) {
  TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit().CurrentSpread);
  TSpreadObject* o = SelObj();
  if (!spread || !o) return;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  double z = 0;
  if (!SpreadObjectZTarget(*spread, FSession.Edit().SelectedGradient, ADelta, AToEnd, z)) return;
  CloseObjTextRun();
  BeginGradientUndo();
  o->ZOrder = z;
  CommitGradientUndo();
  GradientChanged();
}

namespace {

// The object a panel handler may change: selected, with the panel not being
// filled, of one of the kinds given (all when none).
bool PanelEditable(const TSpreadEditState& AEdit, const TSpreadObject* AObject,
                   std::initializer_list<TSpreadObjectKind> AKinds = {}) {
  if (AEdit.UpdatingProperties || !AObject) return false;
  return AKinds.size() == 0 || std::find(AKinds.begin(), AKinds.end(), AObject->Kind) != AKinds.end();
}

}  // namespace

void TFrmMain::EditSelectedObject(const std::function<void()>& AChange) {
  CloseObjTextRun();
  BeginGradientUndo();
  AChange();
  CommitGradientUndo();
  GradientChanged();
}

void TFrmMain::ObjFlipClick(bool AFlipH, bool AFlipV) {
  TSpreadObject* o = SelObj();
  if (!PanelEditable(FSession.Edit(), o, {sokImage})) return;
  EditSelectedObject([&] {
    o->FlipH = AFlipH;
    o->FlipV = AFlipV;
  });
}

void TFrmMain::ObjBlendChange(int ABlendMode) {
  TSpreadObject* o = SelObj();
  if (!PanelEditable(FSession.Edit(), o, {sokImage})) return;
  if (ABlendMode < 0 || ABlendMode == o->BlendMode) return;
  EditSelectedObject([&] { o->BlendMode = std::uint8_t(std::clamp(ABlendMode, 0, 4)); });
}

void TFrmMain::ObjOpacityChange(int AOpacityPct) {
  TSpreadObject* o = SelObj();
  if (!PanelEditable(FSession.Edit(), o)) return;
  const std::uint8_t opacity = PercentToByte(AOpacityPct);
  if (opacity == o->Opacity) return;
  EditSelectedObject([&] { o->Opacity = opacity; });
}

void TFrmMain::ObjSizePtChange(int ASizePt) {
  TSpreadObject* o = SelObj();
  if (!PanelEditable(FSession.Edit(), o, {sokText})) return;
  const int size = ASizePt;
  if (size == RoundHalfEven(o->FontSizePt)) return;
  EditSelectedObject([&] {
    o->FontSizePt = std::clamp(size, 4, 400);
    FitTextObjectBox(*o, FSession.Project()->SpreadWidthCm(), FSession.Project()->SpreadHeightCm());
  });
}

void TFrmMain::ObjImgTrocarClick() {
  TSpreadObject* o = SelObj();
  if (!o || o->Kind != sokImage) return;
  QString file;
  if (!ChooseObjectImageFile(file)) return;
  EditSelectedObject([&] { o->FilePath = file; });
}

void TFrmMain::ObjTextColorClick() {
  TSpreadObject* o = SelObj();
  if (!o || o->Kind != sokText) return;
  TColor color = o->FontColor;
  if (!VYXPickColor(this, color, QStringLiteral("Cor do texto"), &FSession.Project()->Colors())) return;
  EditSelectedObject([&] { o->FontColor = color; });
}

void TFrmMain::GradColorClick(bool AEndColor) {
  TSpreadObject* o = SelObj();
  if (!o) return;
  TColor color = AEndColor ? o->Color1 : o->Color0;
  const QString title =
      AEndColor ? QStringLiteral("Cor final do gradiente") : QStringLiteral("Cor inicial do gradiente");
  if (!VYXPickColor(this, color, title, &FSession.Project()->Colors())) return;
  EditSelectedObject([&] { (AEndColor ? o->Color1 : o->Color0) = color; });
}

void TFrmMain::ObjTextPropChange(const TObjectTextProps& AProps) {
  TSpreadObject* o = SelObj();
  if (!PanelEditable(FSession.Edit(), o, {sokText})) return;
  if (!FSession.ObjectRuns().IsOpen(oerText)) {
    BeginGradientUndo();
    FSession.ObjectRuns().Open(oerText);
  }
  o->Text = AProps.Text;
  if (FGradientPanel) FGradientPanel->SetTextSample(o->Text);
  if (!AProps.FontName.isEmpty()) o->FontName = AProps.FontName;
  o->Bold = AProps.Bold;
  o->Italic = AProps.Italic;
  if (AProps.Align >= 0) o->TextAlign = AProps.Align;
  FitTextObjectBox(*o, FSession.Project()->SpreadWidthCm(), FSession.Project()->SpreadHeightCm());
  // Shown at once; recorded when the run closes, the caret left where it is.
  RedrawObjectSpread();
}

void TFrmMain::ObjTextMemoExit() {
  if (!FSession.ObjectRuns().IsOpen(oerText)) return;
  CloseObjTextRun();
  GradientChanged();
}

void TFrmMain::GradEditDone(int ATag, const QString& AText) {
  TSpreadObject* o = SelObj();
  if (!PanelEditable(FSession.Edit(), o)) return;
  CloseObjTextRun();
  if (ATag == oetStartAlpha || ATag == oetEndAlpha) {
    int percent = 0;
    if (!TryWholePercent(AText, percent)) {
      UpdateGradientPanel();
      return;
    }
    EditSelectedObject([&] { (ATag == oetStartAlpha ? o->Alpha0 : o->Alpha1) = PercentToByte(percent); });
    return;
  }
  double value = 0;
  if (!TryMeasureValue(AText, value)) {
    UpdateGradientPanel();
    return;
  }
  EditSelectedObject([&] { ApplyObjectNumber(*o, ATag, value, FSession.Project()->SpreadWidthCm(), FSession.Project()->SpreadHeightCm()); });
}

