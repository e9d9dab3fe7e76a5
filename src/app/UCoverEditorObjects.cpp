// The cover designer's proxies and object commands: insertion of photos,
// images, texts and gradients, the gradient group, duplicate, delete and
// restacking. Each command records one undo step.
#include <QFileDialog>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>

#include "cover/UCoverBoard.h"
#include "app/UCoverEditor.h"
#include "cover/UCoverObjects.h"
#include "model/UAlbumProject.h"
#include "model/UProjectCaps.h"
#include "platform/InstalledFonts.h"
#include "platform/Rounding.h"
#include "platform/WaitCursorScope.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXWindowLook.h"

// ---- proxies ----

void TCoverEditorForm::RefreshObjProxy(const QString& APath) { FProxies.Refresh(APath, *FWorking, FProject); }

// The wait cursor ends with the inner scope, before the repaint is requested.
void TCoverEditorForm::RebuildProxies() {
  {
    TWaitCursorScope wait;
    FProxies.Rebuild(*FWorking, FProject);
  }
  if (FCanvas) FCanvas->update();
}

// ---- insertion ----

bool TCoverEditorForm::BoardCheck(const TCoverObject* ANew) {
  const TCoverTemplate& t = FWorking->Template();
  // Both board sides must be positive, which also guards the width/height division on insertion;
  // then the object's room is checked.
  if (t.BoardWidthCm > 0 && t.BoardHeightCm > 0) return RoomCheck(ANew);
  VYXInfo(QStringLiteral("Importe um gabarito antes de inserir objetos."), QStringLiteral("Informação"));
  return false;
}

bool TCoverEditorForm::RoomCheck(const TCoverObject* ANew) {
  // With a new object and a project the project's refusal for that object is used; otherwise only
  // growth of the cover by one object is checked. An empty string means allowed.
  const QString refusal =
      ANew && FProject ? NewCoverObjectRefusal(*FProject, *FWorking, *ANew) : CoverGrowthRefusal(*FWorking, 1);
  if (refusal.isEmpty()) return true;
  VYXWarning(refusal, QStringLiteral("Aviso"));
  return false;
}

// Each object gets a fresh id and a Z one above the current top, so it lands in front; the return
// value is its index at the end of the list.
int TCoverEditorForm::AppendObject(std::unique_ptr<TCoverObject> AObject) {
  AObject->Id = TAlbumCover::NewObjectId();
  AObject->ZOrder = MaxZ() + 1;
  FWorking->Objects().push_back(std::move(AObject));
  return static_cast<int>(FWorking->Objects().size()) - 1;
}

void TCoverEditorForm::SelectNewObject(int AIndex) {
  // Z values are renumbered before selecting, and the snapshot is pushed last, after the object is
  // in place.
  NormalizeZ();
  SelectObject(AIndex);
  PushHistory();
}

void TCoverEditorForm::InsertObject(TCoverObjectKind AKind) {
  if (!BoardCheck()) return;
  const bool photo = AKind == cokPhoto;
  const QString file =
      ChooseFile(photo ? QStringLiteral("Inserir foto") : QStringLiteral("Inserir PNG / imagem"),
                 photo ? QStringLiteral("Fotografias (*.jpg;*.jpeg)|*.jpg;*.jpeg|Todos os arquivos|*.*")
                       : QStringLiteral("Imagens (*.png;*.jpg;*.jpeg)|*.png;*.jpg;*.jpeg|Todos os arquivos|*.*"));
  if (!file.isEmpty()) InsertObjectFile(AKind, file);
}

void TCoverEditorForm::InsertObjectFile(TCoverObjectKind AKind, const QString& AFileName) {
  auto o = std::make_unique<TCoverObject>();
  o->Kind = AKind;
  o->FilePath = AFileName;
  // The check comes before CommitPending and the append, so a refusal leaves the cover and history
  // unchanged and the unique_ptr frees the object.
  if (!BoardCheck(o.get())) return;
  CommitPending();
  const int idx = AppendObject(std::move(o));
  TCoverObject& obj = *FWorking->Objects()[idx];
  EnsureObjProxy(&obj);
  double asp = 1.0;
  // The aspect is 1 when the proxy is missing or empty; a 3000×2000 picture gives 1.5, passed with
  // the board's width/height ratio to CoverInsertBox.
  if (const QImage* p = ResolveObjProxy(obj.FilePath); p && p->width() >= 1 && p->height() >= 1)
    asp = double(p->width()) / p->height();
  const TCoverTemplate& t = FWorking->Template();
  const TCoverBox box = CoverInsertBox(asp, t.BoardWidthCm / t.BoardHeightCm);
  obj.X = box.X;
  obj.Y = box.Y;
  obj.W = box.W;
  obj.H = box.H;
  SelectNewObject(idx);
}

void TCoverEditorForm::InsertText() {
  auto o = std::make_unique<TCoverObject>();
  o->Kind = cokText;
  o->Text = QStringLiteral("Texto");
  o->FontName = PreferredTextFont();
  o->FontSizePt = 48;
  o->Alignment = ctaCenter;
  o->RotationDeg = 0;
  o->Opacity = 255;
  o->Visible = true;
  o->Locked = false;
  o->FontColor = CoverTextColorFor(FWorking->Background().BaseColor);
  if (!BoardCheck(o.get())) return;
  CommitPending();
  const int idx = AppendObject(std::move(o));
  TCoverObject& obj = *FWorking->Objects()[idx];
  // Measuring sets W and H first; X and Y then centre the text on the board, e.g. W 0.4 gives X
  // 0.3.
  MeasureText(obj);
  obj.X = 0.5 - obj.W * 0.5;
  obj.Y = 0.5 - obj.H * 0.5;
  SelectNewObject(idx);
  // The content memo gets focus with all text selected, so typing replaces the placeholder.
  if (FTxtContent && FTxtContent->isVisible() && FTxtContent->isEnabled()) {
    FTxtContent->InnerMemo()->setFocus();
    FTxtContent->InnerMemo()->selectAll();
  }
}

void TCoverEditorForm::InsertGradient() {
  if (!BoardCheck()) return;
  CommitPending();
  auto o = std::make_unique<TCoverObject>();
  o->Kind = cokGradient;
  // A new gradient covers the middle 60% of each board side, with alpha rising from 0 at the start
  // to 255 at the end.
  o->X = 0.2;
  o->Y = 0.2;
  o->W = 0.6;
  o->H = 0.6;
  o->RotationDeg = 0;
  o->Visible = true;
  o->Locked = false;
  o->GradColor0 = 0xFFFFFF;
  o->GradAlpha0 = 0;
  o->GradColor1 = 0xFFFFFF;
  o->GradAlpha1 = 255;
  o->GradAngleDeg = 0;
  const int idx = AppendObject(std::move(o));
  SelectNewObject(idx);
}

void TCoverEditorForm::InsPhotoClick() { InsertObject(cokPhoto); }
void TCoverEditorForm::InsImgClick() { InsertObject(cokImage); }
void TCoverEditorForm::InsTextClick() { InsertText(); }
void TCoverEditorForm::InsGradClick() { InsertGradient(); }

// ---- gradient group ----

void TCoverEditorForm::GradPropChange() {
  TCoverObject* o = SelObj();
  if (FSyncing || !o || o->Kind != cokGradient) return;
  // Percent to byte with half-even rounding and clamping: 50% gives 127.5, which rounds to 128,
  // and 120% clamps to 255.
  const auto alpha = [](int APercent) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(RoundHalfEven(APercent * 255.0 / 100.0), 0, 255));
  };
  o->GradAlpha0 = alpha(FGradA0->Value());
  o->GradAlpha1 = alpha(FGradA1->Value());
  // The angle from the box is kept within -360 to 360 degrees.
  o->GradAngleDeg = std::clamp(FGradAngle->Value(), -360.0, 360.0);
  if (FCanvas) FCanvas->update();
  MarkPending();
}

void TCoverEditorForm::GradC0Click() {
  PickObjectColor(cokGradient, &TCoverObject::GradColor0, QStringLiteral("Cor inicial do gradiente"), FGradC0Sample);
}

void TCoverEditorForm::GradC1Click() {
  PickObjectColor(cokGradient, &TCoverObject::GradColor1, QStringLiteral("Cor final do gradiente"), FGradC1Sample);
}

// ---- commands on the selection ----

void TCoverEditorForm::DuplicateSelected() {
  // The selected object is passed as the new object, so the copy is checked for room as if it were
  // that object.
  if (!SelObj() || !RoomCheck(SelObj())) return;
  CommitPending();
  const int idx = DuplicateCoverObject(*FWorking, FSel);
  EnsureObjProxy(CoverObjectAt(*FWorking, idx));
  SelectNewObject(idx);
}

void TCoverEditorForm::DeleteSelected() {
  if (!SelObj()) return;
  CommitPending();
  // FSel is a valid index here because SelObj returned an object for it; Z is then renumbered to
  // close the gap, and the selection is cleared before the snapshot.
  FWorking->Objects().erase(FWorking->Objects().begin() + FSel);
  NormalizeZ();
  SelectObject(-1);
  PushHistory();
}

// ADelta gives the direction and AToEnd whether the object goes all the way to the front or back;
// the handlers below map each button onto this.
void TCoverEditorForm::ZOrderSelected(int ADelta, bool AToEnd) {
  if (!SelObj()) return;
  CommitPending();
  RestackCoverObject(*FWorking, FSel, ADelta, AToEnd);
  UpdateObjPanel();
  if (FCanvas) FCanvas->update();
  PushHistory();
}

void TCoverEditorForm::DupClick() { DuplicateSelected(); }
void TCoverEditorForm::DelClick() { DeleteSelected(); }
void TCoverEditorForm::FrontClick() { ZOrderSelected(1, true); }
void TCoverEditorForm::BackClick() { ZOrderSelected(-1, true); }
void TCoverEditorForm::FwdClick() { ZOrderSelected(1, false); }
void TCoverEditorForm::BwdClick() { ZOrderSelected(-1, false); }
