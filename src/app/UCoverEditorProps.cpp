// The cover designer's side panel commands on the template, the background
// and the selected object: base colour, general background image and its
// framing, template swap, album logo, text group and colours, rotation
// reset, opacity, the photo editor and the object menu. Discrete commands
// record one undo step; slider and typing changes stay pending until their
// commit point.
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <algorithm>

#include "model/UStudioLogo.h"
#include "cover/UCoverBoard.h"
#include "app/UCoverEditor.h"
#include "cover/UCoverGuides.h"
#include "model/UAlbumProject.h"
#include "model/UProjectFile.h"
#include "ui/UCoverGabaritoDialog.h"
#include "photos/UPhotoEditor.h"
#include "platform/FlagScope.h"
#include "platform/InstalledFonts.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsFontPicker.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXWindowLook.h"

double TCoverEditorForm::RefDpi() const { return CoverRefDpi(FWorking->Template()); }

// ---- colours ----

bool TCoverEditorForm::PickCoverColor(TColor& AColor, const QString& ATitle, QWidget* ASample) {
  // Works on a copy so a cancelled dialog leaves AColor untouched; the project's colour list goes
  // to the dialog when there is a project, and null when there is none.
  TColor c = AColor;
  if (!VYXPickColor(this, c, ATitle, FProject ? &FProject->Colors() : nullptr)) return false;
  // Any pending slider or typing change is committed before the colour is written, so it is not
  // folded into this colour's undo step.
  CommitPending();
  AColor = c;
  if (ASample) VYXSetBackground(*ASample, c);
  if (FCanvas) FCanvas->update();
  // The project's colour list changed with the pick, whatever the designer's end.
  if (FProject) FProject->SetModified(true);
  // Each accepted pick records exactly one undo step. A cancelled pick records none and returns
  // false.
  PushHistory();
  return true;
}

void TCoverEditorForm::ColorClick() {
  // The base colour belongs to the background, not to an object, so it needs no selection.
  PickCoverColor(FWorking->Background().BaseColor, QStringLiteral("Cor base da capa"), FColorSample);
}

// Acts only when an object is selected and is of kind AKind. AField is a pointer to member, so one
// routine serves both the text fill and its stroke colour.
void TCoverEditorForm::PickObjectColor(TCoverObjectKind AKind, TColor TCoverObject::*AField, const QString& ATitle,
                                       QWidget* ASample) {
  TCoverObject* o = SelObj();
  if (o && o->Kind == AKind) PickCoverColor(o->*AField, ATitle, ASample);
}

void TCoverEditorForm::TextColorClick() {
  PickObjectColor(cokText, &TCoverObject::FontColor, QStringLiteral("Cor do texto"), FTxtColorSample);
}

void TCoverEditorForm::StrokeColorClick() {
  PickObjectColor(cokText, &TCoverObject::TextStrokeColor, QStringLiteral("Cor do contorno"), FTxtStrokeSample);
}

// Returns the first chosen path. On cancel, or when no file was chosen, it returns an empty
// string, which every caller here treats as doing nothing.
QString TCoverEditorForm::ChooseFile(const QString& ATitle, const QString& AFilter) {
  QFileDialog dialog(this, ATitle);
  SetupOpenFileDialog(dialog, AFilter);
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

// ---- background image and framing ----

void TCoverEditorForm::SelImgClick() {
  const QString file =
      ChooseFile(QStringLiteral("Imagem geral de fundo da capa"),
                 QStringLiteral("Imagens (*.jpg;*.jpeg;*.png)|*.jpg;*.jpeg;*.png|Todos os arquivos|*.*"));
  if (!file.isEmpty()) SelImgFile(file);
}

void TCoverEditorForm::SelImgFile(const QString& AFileName) {
  CommitPending();
  TCoverBackground& bg = FWorking->Background();
  bg.ImagePath = AFileName;
  // A new picture always starts unframed, with zoom 1 and zero offsets, so the framing of the
  // previous image does not carry over.
  bg.ImageZoom = 1;
  bg.ImageOffsetX = 0;
  bg.ImageOffsetY = 0;
  // Proxies are rebuilt before the controls are synced and the stage repaints, so the preview and
  // the name label both reflect the new path.
  RebuildProxies();
  SyncControls();
  FCanvas->update();
  PushHistory();
}

void TCoverEditorForm::RemImgClick() {
  // With no picture to remove, nothing is committed and no empty undo step is recorded.
  if (FWorking->Background().ImagePath.isEmpty()) return;
  CommitPending();
  FWorking->Background().ImagePath.clear();
  // The proxies drop the background picture whose path is gone.
  RebuildProxies();
  SyncControls();
  FCanvas->update();
  PushHistory();
}

void TCoverEditorForm::ImgFramingChange() {
  // SyncControls moves these sliders under FSyncing. Ignoring those moves keeps the panel fill
  // from writing back into the model.
  if (FSyncing) return;
  // The sliders hold percentages. A zoom position of 150 gives 1.5, and a horizontal position of
  // -25 gives an offset of -0.25.
  const double zoom = FImgZoom->Position() / 100.0, offX = FImgH->Position() / 100.0,
               offY = FImgV->Position() / 100.0;
  TCoverBackground& bg = FWorking->Background();
  // A framing object, when FramingObj returns one, takes precedence over the background picture.
  // With neither, nothing changes and no pending change is marked.
  if (TCoverObject* o = FramingObj()) {
    o->Zoom = zoom;
    o->OffsetX = offX;
    o->OffsetY = offY;
  } else if (!bg.ImagePath.isEmpty()) {
    bg.ImageZoom = zoom;
    bg.ImageOffsetX = offX;
    bg.ImageOffsetY = offY;
  } else {
    return;
  }
  FCanvas->update();
  // Drags stay pending, so one undo step is recorded at the commit point rather than one on each
  // slider tick.
  MarkPending();
}

void TCoverEditorForm::ResetImgClick() {
  CommitPending();
  // Resets the same target the sliders edit. Unlike the sliders, it records a step even when there
  // is no background picture.
  if (TCoverObject* o = FramingObj()) {
    o->Zoom = 1;
    o->OffsetX = o->OffsetY = 0;
  } else {
    TCoverBackground& bg = FWorking->Background();
    bg.ImageZoom = 1;
    bg.ImageOffsetX = bg.ImageOffsetY = 0;
  }
  // SyncControls puts the sliders back to 100, 0 and 0 under FSyncing, so ImgFramingChange ignores
  // those moves.
  SyncControls();
  FCanvas->update();
  PushHistory();
}

// ---- template swap ----

void TCoverEditorForm::SwapTemplateClick() {
  const QString file =
      ChooseFile(QStringLiteral("Trocar gabarito da capa (PSD ou imagem)"),
                 QStringLiteral("Gabarito da capa (PSD, JPG, PNG)|*.psd;*.jpg;*.jpeg;*.png|"
                                "Photoshop (*.psd)|*.psd|Imagem (*.jpg;*.jpeg;*.png)|*.jpg;*.jpeg;*.png|"
                                "Todos os arquivos|*.*"));
  if (!file.isEmpty()) SwapTemplateFile(file);
}

void TCoverEditorForm::SwapTemplateFile(const QString& AFileName) {
  TCoverTemplate loaded;
  QString error;
  // The template is loaded into a local first, so a failed or cancelled import leaves the working
  // copy untouched.
  if (!LoadCoverGabarito(this, AFileName, loaded, error)) {
    // No text: the user cancelled the board-size prompt.
    if (!error.isEmpty())
      VYXError(QStringLiteral("Não foi possível importar o gabarito:\r\n\r\n") + error, QStringLiteral("Erro"));
    return;
  }
  CommitPending();
  FWorking->Template().Assign(&loaded);
  // The view returns to fit the new board, with zoom 1 and no pan. The zoom bar is set to 100
  // under FSyncing, so ZoomBarChange is not triggered.
  FZoom = 1;
  FPanX = FPanY = 0;
  {
    TFlagScope syncing(FSyncing);
    FZoomBar->SetPosition(100);
  }
  // Guide indices refer to the old template's guides, so guide editing is left and the hot and
  // dragged guides are cleared (-1 means none).
  FGuideEditMode = false;
  FHotGuide = FDragGuide = -1;
  UpdateGuidePanel();
  RebuildProxies();
  UpdateInfo();
  FCanvas->update();
  // The history is cleared rather than extended, so undo cannot step back into the old template.
  // FTemplateSwapped records that a swap took place.
  HistoryReset();
  FTemplateSwapped = true;
}

// ---- album logo ----

void TCoverEditorForm::InsLogoClick() {
  if (!FProject) return;
  const QString logo = FProject->IdentityLogoFile();
  const TCoverTemplate& t = FWorking->Template();
  // Requires a logo path naming an existing file and a board of positive width and height. The
  // negated comparison also rejects NaN sizes.
  if (logo.isEmpty() || !QFileInfo(logo).isFile() || !(t.BoardWidthCm > 0) || !(t.BoardHeightCm > 0)) return;
  std::unique_ptr<TCoverObject> logoObject = NewAlbumLogoObject(*FWorking, logo);
  // When creation fails or RoomCheck refuses the object, nothing is committed or added.
  if (!logoObject || !RoomCheck(logoObject.get())) return;
  CommitPending();
  FWorking->Objects().push_back(std::move(logoObject));
  // The logo is appended as the last object. Its index is used to build its proxy and to select
  // it.
  const int idx = int(FWorking->Objects().size()) - 1;
  EnsureObjProxy(FWorking->Objects()[std::size_t(idx)].get());
  SelectNewObject(idx);
}

// ---- text group ----

void TCoverEditorForm::TextPropChange() {
  TCoverObject* o = SelObj();
  if (FSyncing || !o || o->Kind != cokText) return;
  // The new text is tried on a copy first. The content check compares the object's bytes before
  // and after the change, and the object is modified only if no refusal text comes back.
  TCoverObject changed = *o;
  changed.Text = FTxtContent->Text();
  if (const QString refusal =
          FProject ? ObjectContentRefusal(*FProject, ObjectContentBytes(*o), ObjectContentBytes(changed), FWorking.get())
                   : QString();
      !refusal.isEmpty()) {
    {
      // Restoring the old text under FSyncing keeps this handler from running again on that
      // restore.
      TFlagScope syncing(FSyncing);
      FTxtContent->SetText(o->Text);  // the text box shows the object's text again
    }
    VYXWarning(refusal, QStringLiteral("Aviso"));
    return;
  }
  o->Text = changed.Text;
  FTxtFont->SetSampleText(o->Text);
  // An empty name from the font picker keeps the object's current font.
  if (const QString font = FTxtFont->FontName(); !font.isEmpty()) o->FontName = font;
  o->FontSizePt = FTxtSize->Value();
  o->Bold = FTxtBold->Checked();
  o->Italic = FTxtItalic->Checked();
  // An index is accepted only within 0..ctaRight. A combo with no selection (-1) leaves the
  // alignment unchanged.
  if (const int align = FTxtAlign->ItemIndex(); align >= 0 && align <= int(ctaRight))
    o->Alignment = TCoverTextAlign(align);
  o->TextStrokeEnabled = FTxtStrokeChk->Checked();
  // The stroke width is clamped to 0..12 pt, the same range UpdateObjPanel shows.
  o->TextStrokeWidthPt = std::clamp(FTxtStrokeW->Value(), 0.0, 12.0);
  FTxtStrokeColorBtn->setEnabled(o->TextStrokeEnabled);
  FTxtStrokeW->setEnabled(o->TextStrokeEnabled);
  // Measurement runs only after every property is applied, so it sees the final text, font, size
  // and style.
  MeasureText(*o);
  FLblObj->setText(CoverObjectCaption(*o));
  FLblFontMissing->setText(FontInstalled(o->FontName)
                               ? QString()
                               : QStringLiteral("fonte \"") + o->FontName +
                                     QStringLiteral("\" não instalada — exibindo com substituta"));
  FCanvas->update();
  MarkPending();
}

void TCoverEditorForm::EditTextClick() {
  // The text group is visible only while a text object is selected (see UpdateObjPanel), so
  // otherwise there is nothing to edit.
  if (!FTxtGrp->isVisible() || !FTxtContent->isEnabled()) return;
  FTxtContent->InnerMemo()->setFocus();
  FTxtContent->InnerMemo()->selectAll();
}

// ---- object commands ----

void TCoverEditorForm::Rot0Click() {
  TCoverObject* o = SelObj();
  // An object already at 0 degrees needs no commit and no step.
  if (!o || o->RotationDeg == 0) return;
  CommitPending();
  o->RotationDeg = 0;
  UpdateObjPanel();
  FCanvas->update();
  PushHistory();
}

void TCoverEditorForm::OpacityChange() {
  TCoverObject* o = SelObj();
  if (FSyncing || !o) return;
  const int p = FOpaBar->Position();
  // The bar position is a percent. CoverOpacityFromPercent converts it to the stored opacity,
  // while the label shows the raw percent.
  o->Opacity = CoverOpacityFromPercent(p);
  FLblOpa->setText(QStringLiteral("Opacidade: %1%").arg(p));
  FCanvas->update();
  MarkPending();
}

void TCoverEditorForm::EditPhotoClick() {
  const TCoverObject* o = SelObj();
  if (!o || !o->IsPhoto() || !FProject) return;
  const QString path = o->FilePath;
  std::unique_ptr<TPhotoAdjustment> edited;
  // The editor returning false, or returning no adjustment, means there is nothing to apply.
  if (!TPhotoEditorForm::EditPath(this, *FProject, path, edited) || !edited) return;
  // The adjustment belongs to the photo file, on the cover and the spreads
  // alike: the designer's history and its cancel leave it in place.
  FProject->SetPhotoAdjustment(path, edited.get());
  FProject->SetModified(true);
  // Each path is listed once, however many times it is edited.
  if (!FAdjustedPhotos.contains(path)) FAdjustedPhotos << path;
  // The proxies built from this path are refreshed so the stage shows the adjusted photo.
  RefreshObjProxy(path);
  FCanvas->update();
}

void TCoverEditorForm::PopupPop() {
  TMenuItem& items = FPopup->Items();
  // The first menu item is for photos and the second for texts. With fewer than two items there is
  // nothing to toggle.
  if (items.Count() < 2) return;
  const TCoverObject* o = SelObj();
  items.Items(0)->SetVisible(o && o->Kind == cokPhoto);
  items.Items(1)->SetVisible(o && o->Kind == cokText);
}
