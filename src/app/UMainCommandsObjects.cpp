// The main window's side of the spread objects: the object panel's wiring and
// filling, and its handlers, each asking what only a window asks (a file, a
// colour) and handing the edit to the session (canvas/UEditSessionObjects).
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QScopedValueRollback>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "canvas/USpreadObjectEdits.h"
#include "panels/UObjectPanel.h"
#include "panels/USlotInspector.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

// A panel edit of the selected object: the open text run closed, then
// AChange as one objects step, then the views updated.
void TFrmMain::EditSelectedObject(const std::function<void()>& AChange) {
  ApplyRefresh(FSession.EditSelectedObject([&](TSpreadObject&) { AChange(); }));
}

// --- the object panel --------------------------------------------------------------------------

void TMainWindowBuilder::WireObjectPanel(TFrmMain& W) {
  TObjectPanel& p = *W.FRightParts.ObjectPanel;
  const auto on = [&W](void (TFrmMain::*AHandler)()) {
    return [&W, AHandler](QWidget&) { W.Guarded([&W, AHandler] { (&W->*AHandler)(); }); };
  };
  // A field losing the focus while the window closes finishes its editing too.
  p.OnGradEditDone = [&W](int ATag, const QString& AText) {
    if (!W.FDestroying) W.Guarded([&] { W.GradEditDone(ATag, AText); });
  };
  p.OnObjectFlipChanged = [&W](bool AFlipH, bool AFlipV) { W.Guarded([&] { W.ObjFlipClick(AFlipH, AFlipV); }); };
  p.OnGradColor0Click = [&W](QWidget&) { W.Guarded([&W] { W.GradColorClick(false); }); };
  p.OnGradColor1Click = [&W](QWidget&) { W.Guarded([&W] { W.GradColorClick(true); }); };
  p.OnObjImgTrocarClick = on(&TFrmMain::ObjImgTrocarClick);
  p.OnTextPropsChanged = [&W](const TObjectTextProps& AProps) { W.Guarded([&] { W.ObjTextPropChange(AProps); }); };
  p.OnObjTextMemoExit = [&W](QWidget&) {
    if (!W.FDestroying) W.Guarded([&W] { W.ObjTextMemoExit(); });
  };
  p.OnObjectSizeChanged = [&W](int ASizePt) { W.Guarded([&] { W.ObjSizePtChange(ASizePt); }); };
  p.OnObjTextColorClick = on(&TFrmMain::ObjTextColorClick);
  p.OnOpacityChanged = [&W](int AOpacityPct) { W.Guarded([&] { W.ObjOpacityChange(AOpacityPct); }); };
  p.OnBlendChanged = [&W](int ABlendMode) { W.Guarded([&] { W.ObjBlendChange(ABlendMode); }); };
  p.OnGradZBackClick = [&W](QWidget&) { W.Guarded([&W] { W.GradientZOrder(-1, true); }); };
  p.OnGradZBwdClick = [&W](QWidget&) { W.Guarded([&W] { W.GradientZOrder(-1, false); }); };
  p.OnGradZFwdClick = [&W](QWidget&) { W.Guarded([&W] { W.GradientZOrder(1, false); }); };
  p.OnGradZFrontClick = [&W](QWidget&) { W.Guarded([&W] { W.GradientZOrder(1, true); }); };
  p.OnRemoveGradientClick = on(&TFrmMain::RemoveGradientClick);
  WireObjectFx(W);
  // An open run of effects changes is its own step, never merged into the next edit.
  W.FSession.SetObjectsEditOpening([&W] { W.FlushFxUndo(); });
}

// Shows and fills the panel for the selected object, or hides it.
void TFrmMain::UpdateGradientPanel() {
  if (!FRightParts.ObjectPanel) return;
  const TSpreadObject* o = FSession.SelectedObject();
  if (!o) {
    ExitMaskEdit();
    FRightParts.ObjectPanel->hide();
    return;
  }
  const bool editable = FSession.CanEditSpread(FSession.Edit().CurrentSpread);
  {
    // The handlers stay quiet while the panel is filled, even if a step throws.
    const QScopedValueRollback<bool> filling(FSession.Edit().UpdatingProperties, true);
    FillFxSection(*o);
    const TAlbumProject& project = *FSession.Project();
    FRightParts.ObjectPanel->Refresh(ObjectPanelView(*o, project.SpreadWidthCm(), project.SpreadHeightCm(), editable));
  }
  UpdateFxPanelVisibility(*o);
  // A disabled panel ends mask editing (which refills the panel).
  if (!editable && FSession.Mask().Editing()) ExitMaskEdit();
  UpdateContextBar();
}

// Makes object AIndex of the current spread the selection (-1 none).
void TFrmMain::SelectGradient(int AIndex) {
  FlushFxUndo();
  ApplyRefresh(FSession.SelectObject(AIndex));
}

void TFrmMain::AddGradientClick() { ApplyRefresh(FSession.AddObject(sokGradient)); }

void TFrmMain::AddTextObjectClick() {
  ApplyRefresh(FSession.AddObject(sokText));
  // Typing replaces the default text.
  if (FSession.SelectedObject() && FRightParts.ObjectPanel) FRightParts.ObjectPanel->FocusText();
}

// Asks for a picture file; false when cancelled or the file is gone.
bool TFrmMain::ChooseObjectImageFile(QString& AFile) {
  QFileDialog dialog(this, QStringLiteral("Abrir"));
  SetupOpenFileDialog(dialog, QStringLiteral("Imagens|*.png;*.jpg;*.jpeg;*.bmp"));
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  AFile = dialog.selectedFiles().constFirst();
  return QFileInfo::exists(AFile);
}

void TFrmMain::AddImageObjectClick() {
  if (!FSession.ObjectInsertSpread()) return;
  QString file;
  if (ChooseObjectImageFile(file)) InsertSpreadImageObjectFromFile(file, QString());
}

// Inserts an image object for a file, its box in the picture's proportions.
void TFrmMain::InsertSpreadImageObjectFromFile(const QString& APath, const QString& ADisplayName) {
  ApplyRefresh(FSession.AddImageObject(APath, ADisplayName));
}

// An object item of the insert menu, by its tag (the object kind).
void TFrmMain::InsertObjPopupClick(int ATag) {
  switch (ATag) {
    case sokImage: AddImageObjectClick(); break;
    case sokText: AddTextObjectClick(); break;
    default: AddGradientClick(); break;
  }
}

// Removes the selected object as one objects step; refused on a ready spread.
void TFrmMain::RemoveGradientClick() { ApplyRefresh(FSession.RemoveSelectedObject()); }

// The order buttons: ADelta +1 forward, -1 backward; AToEnd to the top or bottom.
void TFrmMain::GradientZOrder(int ADelta, bool AToEnd) { ApplyRefresh(FSession.MoveSelectedObjectZ(ADelta, AToEnd)); }

void TFrmMain::ObjFlipClick(bool AFlipH, bool AFlipV) { ApplyRefresh(FSession.SetObjectFlip(AFlipH, AFlipV)); }

void TFrmMain::ObjBlendChange(int ABlendMode) { ApplyRefresh(FSession.SetObjectBlend(ABlendMode)); }

void TFrmMain::ObjOpacityChange(int AOpacityPct) { ApplyRefresh(FSession.SetObjectOpacity(AOpacityPct)); }

void TFrmMain::ObjSizePtChange(int ASizePt) { ApplyRefresh(FSession.SetObjectFontSize(ASizePt)); }

void TFrmMain::ObjImgTrocarClick() {
  const TSpreadObject* o = FSession.SelectedObject();
  if (!o || o->Kind != sokImage) return;
  QString file;
  if (!ChooseObjectImageFile(file)) return;
  ApplyRefresh(FSession.SetObjectFile(file));
}

void TFrmMain::ObjTextColorClick() {
  const TSpreadObject* o = FSession.SelectedObject();
  if (!o || o->Kind != sokText) return;
  TColor color = o->FontColor;
  if (!VYXPickColor(this, color, QStringLiteral("Cor do texto"), &FSession.Project()->Colors())) return;
  ApplyRefresh(FSession.EditSelectedObject([&](TSpreadObject& AObject) { AObject.FontColor = color; }));
}

void TFrmMain::GradColorClick(bool AEndColor) {
  const TSpreadObject* o = FSession.SelectedObject();
  if (!o) return;
  TColor color = AEndColor ? o->Color1 : o->Color0;
  const QString title =
      AEndColor ? QStringLiteral("Cor final do gradiente") : QStringLiteral("Cor inicial do gradiente");
  if (!VYXPickColor(this, color, title, &FSession.Project()->Colors())) return;
  ApplyRefresh(FSession.EditSelectedObject([&](TSpreadObject& AObject) {
    (AEndColor ? AObject.Color1 : AObject.Color0) = color;
  }));
}

// A change in the text block: the first of a run opens it; it is one step
// when the text box loses the focus, another object is selected or a
// number is committed.
void TFrmMain::ObjTextPropChange(const TObjectTextProps& AProps) {
  const TEditRefresh refresh =
      FSession.SetObjectText(AProps.Text, AProps.FontName, AProps.Bold, AProps.Italic, AProps.Align);
  // The caret is left where it is.
  if (refresh.Spread >= 0 && FRightParts.ObjectPanel) FRightParts.ObjectPanel->SetTextSample(AProps.Text);
  ApplyRefresh(refresh);
}

void TFrmMain::ObjTextMemoExit() { ApplyRefresh(FSession.CloseObjectText()); }

// A number edit (ATag, a TObjEditTag) finished with AText, or Enter in it.
void TFrmMain::GradEditDone(int ATag, const QString& AText) {
  // The alphas take a whole percent, the other fields a measure.
  double value = 0;
  int percent = 0;
  const bool alpha = ATag == oetStartAlpha || ATag == oetEndAlpha;
  const bool valid = alpha ? TryWholePercent(AText, percent) : TryMeasureValue(AText, value);
  ApplyRefresh(FSession.SetObjectNumber(ATag, valid, alpha ? percent : value));
}
