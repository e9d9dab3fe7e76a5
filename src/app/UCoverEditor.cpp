// The cover designer's window: its working copy, the frame of stage, side
// panel and bottom bar, the keys it sees first, and the commit on "Concluir".
#include "app/UCoverEditor.h"

#include <QApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QScrollArea>

#include "model/UAlbumProject.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

// The window's key preview: while the window is shown, its keys reach the
// stage's shortcuts before the focused control sees them.
class TCoverEditorForm::TKeyPreview : public QObject {
 public:
  explicit TKeyPreview(TCoverEditorForm* AForm) : QObject(AForm), FForm(AForm) {}

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != FForm) return false;
    auto& key = static_cast<QKeyEvent&>(*e);
    return e->type() == QEvent::KeyPress ? FForm->FormKey(key) : FForm->FormKeyUp(key);
  }

 private:
  TCoverEditorForm* FForm;
};

TCoverEditorForm::TCoverEditorForm(QWidget* AOwner, TAlbumProject* AProject)
    : QDialog(AOwner), FProject(AProject), FWorking(std::make_unique<TAlbumCover>()) {
  FWorking->Assign(&FProject->Cover());
  FKeyPreview = new TKeyPreview(this);
  BuildUI();
  NormalizeZ();
  SyncControls();
  RebuildProxies();
  UpdateObjPanel();
  HistoryReset();
}

TCoverEditorForm::~TCoverEditorForm() {
  // The key preview goes first: no key may reach a window being taken apart.
  qApp->removeEventFilter(FKeyPreview);
  // Hidden while still whole: hiding takes the focus away, and a field losing
  // it (the text content, a guide position) reports to this form.
  hide();
  FMask.FreeBuffers();
  FHistory = TCoverHistory();
  FProxies.Clear();
  FWorking.reset();
}

bool TCoverEditorForm::Edit(QWidget* AOwner, TAlbumProject* AProject, QStringList* AAdjustedPhotos) {
  if (!AProject) return false;
  // Freed on every way out; the project's cover changes only after an OK.
  auto form = std::make_unique<TCoverEditorForm>(AOwner, AProject);
  const int result = VYXExecModal(*form);
  if (AAdjustedPhotos) *AAdjustedPhotos = form->FAdjustedPhotos;
  if (result != QDialog::Accepted) return false;
  form->CommitPending();
  TAlbumCover& cover = AProject->Cover();
  cover.Assign(form->FWorking.get());
  cover.Enabled = true;
  if (form->FHistory.Pos() > 0 || form->FTemplateSwapped) AProject->SetModified(true);
  return true;
}

void TCoverEditorForm::OkClick() {
  CommitPending();
  accept();
}

void TCoverEditorForm::CancelClick() { reject(); }

void TCoverEditorForm::SelectObject(int AIndex) {
  if (FMask.Editing() && AIndex != FSel) ExitMaskEdit();
  CommitPending();
  if (AIndex < -1 || AIndex >= int(FWorking->Objects().size())) AIndex = -1;
  FSel = AIndex;
  UpdateObjPanel();
  SyncControls();
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  LayoutFrame();
  DoResize();
}

void TCoverEditorForm::LayoutFrame() {
  // Bottom bar across the whole width, the side panel at the right above
  // it, the stage in the rest; the closing buttons keep to the right edge.
  const int w = width(), h = height();
  const int bottomH = 66, rightW = 300;
  const int top = std::max(0, h - bottomH);
  FBottom->setGeometry(0, top, w, bottomH);
  FBtnOk->move(w - 190, 10);
  FBtnCancel->move(w - 98, 10);
  FRightHost->setGeometry(std::max(0, w - rightW), 0, rightW, top);
  FRight->setGeometry(FRightHost->rect());
  FVScroll->setGeometry(rightW - VYXTheme.ScrollBarSize, 0, VYXTheme.ScrollBarSize, top);
  FVScroll->raise();
  FCanvas->setGeometry(0, 0, std::max(0, w - rightW), top);
}

void TCoverEditorForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  qApp->installEventFilter(FKeyPreview);
}

void TCoverEditorForm::hideEvent(QHideEvent* e) {
  qApp->removeEventFilter(FKeyPreview);
  QDialog::hideEvent(e);
}
