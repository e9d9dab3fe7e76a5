// The cover designer's guide editing: the guide panel's typed positions, the
// stage menu, guide-edit mode, deleting a guide and removing the template's
// guide image. Every guide change is one undo step.
#include "app/UCoverEditor.h"
#include "cover/UCoverGuides.h"
#include "platform/LocaleFormat.h"
#include "ui/UHandCursors.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"

namespace {

// A position in cm as "0.0##": one to three decimals, trailing zeros dropped
// after the first, with the user's decimal separator.
QString GuideCmText(double ACm) {
  const QChar sep = DecimalSeparator();
  QString s = VYXFormatFixed(ACm, 3, sep);
  const int keep = s.indexOf(sep) + 2;
  while (s.size() > keep && s.endsWith(u'0')) s.chop(1);
  return s;
}

}  // namespace

int TCoverEditorForm::GuideAt(int mx, int my) const { return CoverGuideAt(BoardRect(), FWorking->Template(), mx, my); }

double TCoverEditorForm::GuideCmFromPos(bool AVert, int mx, int my) const {
  return CoverGuideCmFromPos(BoardRect(), FWorking->Template(), AVert, mx, my);
}

int TCoverEditorForm::CurrentGuide() const {
  const int count = int(FWorking->Template().Guides().size());
  if (FDragGuide >= 0 && FDragGuide < count) return FDragGuide;
  if (FHotGuide >= 0 && FHotGuide < count) return FHotGuide;
  return -1;
}

void TCoverEditorForm::UpdateGuidePanel() {
  if (!FGuideX || !FGuideY) return;
  const int g = CurrentGuide();
  TVYXEdit* shown = nullptr;
  QString text;
  if (FGuideEditMode && g >= 0) {
    const TCoverGuide& guide = *FWorking->Template().Guides()[std::size_t(g)];
    shown = guide.Orientation == cgoHorizontal ? FGuideY : FGuideX;
    text = GuideCmText(guide.PositionCm);
  }
  for (TVYXEdit* e : {FGuideX, FGuideY}) {
    e->SetText(e == shown ? text : QString());
    e->setEnabled(e == shown);
  }
}

void TCoverEditorForm::GuidePosExit() {
  const int g = CurrentGuide();
  if (!FGuideEditMode || g < 0) return;
  TCoverTemplate& t = FWorking->Template();
  TCoverGuide& guide = *t.Guides()[std::size_t(g)];
  const bool horizontal = guide.Orientation == cgoHorizontal;
  const QString s = (horizontal ? FGuideY : FGuideX)->Text().trimmed();
  double v = 0;
  // Empty, not a number or not finite: the field shows the position again.
  if (!s.isEmpty() && VYXReadDecimal(s, DecimalSeparator(), v)) {
    v = CoverClampGuideCm(v, horizontal ? t.BoardHeightCm : t.BoardWidthCm);
    if (v != guide.PositionCm) {
      guide.PositionCm = v;
      PushHistory();
      FCanvas->update();
    }
  }
  UpdateGuidePanel();
}

void TCoverEditorForm::GuidePosKey(int& AKey) {
  if (AKey != Qt::Key_Return && AKey != Qt::Key_Enter) return;
  GuidePosExit();
  AKey = 0;
}

void TCoverEditorForm::ShowStagePopup(QPoint AScreenPos) {
  FMIGuideEdit->SetChecked(FGuideEditMode);
  FMIGuideDelLine->SetVisible(FGuideEditMode && FHotGuide >= 0);
  FMIGuideRemImg->SetVisible(!FWorking->Template().GuideImagePath.isEmpty());
  FStagePopup->PopUp(AScreenPos.x(), AScreenPos.y());
}

void TCoverEditorForm::MIGuideEditClick() {
  FGuideEditMode = !FGuideEditMode;
  if (FGuideEditMode) {
    SelectObject(-1);
    FGuideChk->SetChecked(true);
  }
  FHotGuide = -1;
  FDragGuide = -1;
  FMode = imNone;
  SetStageCursor(crDefault);
  UpdateGuidePanel();
  FCanvas->update();
}

void TCoverEditorForm::MIGuideRemImgClick() {
  if (FWorking->Template().GuideImagePath.isEmpty()) return;
  CommitPending();
  FWorking->Template().GuideImagePath.clear();
  // The proxies drop the guide picture whose path is gone.
  RebuildProxies();
  UpdateInfo();
  FCanvas->update();
  PushHistory();
}

void TCoverEditorForm::MIGuideDelLineClick() {
  auto& guides = FWorking->Template().Guides();
  if (FHotGuide < 0 || FHotGuide >= int(guides.size())) return;
  CommitPending();
  guides.erase(guides.begin() + FHotGuide);
  FHotGuide = -1;
  FDragGuide = -1;
  UpdateInfo();
  UpdateGuidePanel();
  FCanvas->update();
  PushHistory();
}

void TCoverEditorForm::GuideImgChkChange() {
  if (FCanvas) FCanvas->update();
}
