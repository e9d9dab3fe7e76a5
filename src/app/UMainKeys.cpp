// The main window's keyboard: the key preview that sees every key of the
// window before its focused control, the commands the keys run, the arrow-key
// nudge, and the copy and paste of spread settings.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "canvas/UKeyCommands.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"
#include "ui/UVYXDialogs.h"

namespace {

bool IsArrowKey(int AKey) {
  return AKey == Qt::Key_Left || AKey == Qt::Key_Up || AKey == Qt::Key_Right || AKey == Qt::Key_Down;
}

// An application-wide filter, so that it sees a key before the control it is
// sent to; it acts only on keys of its window.
class TMainKeyFilter : public QObject {
 public:
  TMainKeyFilter(TFrmMain* AForm, std::function<bool(QKeyEvent&)> AHandler)
      : QObject(AForm), FForm(AForm), FHandler(std::move(AHandler)) {}

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::KeyPress && AEvent->type() != QEvent::KeyRelease) return false;
    if (!AWatched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(AWatched);
    if (target->window() != FForm) return false;
    // A key a control leaves travels on to its parents: only its first
    // delivery, to the focused control (the window without one), counts.
    QWidget* first = FForm->focusWidget();
    if (target != (first ? first : FForm)) return false;
    return FHandler(*static_cast<QKeyEvent*>(AEvent));
  }

 private:
  TFrmMain* FForm;
  std::function<bool(QKeyEvent&)> FHandler;
};

// The focused widget or one of its parents within its window is a text field
// (edit, memo or combo box).
bool TextFieldHasFocus(const QWidget* AFocus) {
  for (const QWidget* w = AFocus; w; w = w->parentWidget()) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w))
      return true;
    if (w->isWindow()) break;
  }
  return false;
}

}  // namespace

void TMainWindowBuilder::InstallKeyPreview(TFrmMain& W) {
  if (!W.FKeyPreview || W.FKeyFilter) return;
  W.FKeyFilter = new TMainKeyFilter(&W, [&W](QKeyEvent& AEvent) {
    // While a save, the busy overlay or an export runs, keys do nothing.
    if (W.Busy()) return true;
    int key = AEvent.key();
    if (AEvent.type() == QEvent::KeyPress)
      W.Guarded([&] { W.FormKeyDown(key, AEvent.modifiers()); });
    else if (!AEvent.isAutoRepeat())  // the releases between auto-repeats
      W.Guarded([&] { W.FormKeyUp(key); });
    return key == 0;
  });
  qApp->installEventFilter(W.FKeyFilter);
}


// A key pressed while the window is active, before the focused control: a
// command it runs sets AKey to 0, any other key passes on unchanged.
void TFrmMain::FormKeyDown(int& AKey, Qt::KeyboardModifiers AShift) {
  TKeyContext context;
  context.HasProject = FSession.Project() != nullptr;
  context.TextFocus = TextFieldHasFocus(focusWidget());
  context.GuidedMode = FSession.Edit().GuidedMode;
  context.MaskEditing = FSession.Mask().Editing();
  if (FSession.Edit().HasCurrentSpread(FSession.Project()))
    context.SpreadSlotCount = int(FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)]->Slots().size());
  const TKeyPress press{AKey, AShift.testFlag(Qt::ControlModifier), AShift.testFlag(Qt::ShiftModifier),
                        AShift.testFlag(Qt::AltModifier)};
  const TKeyCommand command = KeyCommandFor(press, context, FSession.Edit());
  if (command.Kind == kcPass) return;
  AKey = 0;
  switch (command.Kind) {
    case kcExitMaskEdit: ExitMaskEdit(); break;
    case kcUndo: DoUndo(); break;
    case kcRedo: DoRedo(); break;
    case kcSave: SaveProjectClick(); break;
    case kcImport: ImportPhotosClick(); break;
    case kcCopyLamina: CopyLaminaSettings(); break;
    case kcPasteLamina: PasteLaminaSettings(); break;
    case kcGuidedSuggestion: GuidedNewSuggestionClick(); break;
    case kcAlign: AlignSelectedSlots(command.Arg); break;
    case kcSpreadStatus: SetSpreadStatus(FSession.Edit().CurrentSpread, command.Arg); break;
    case kcDuplicate: DuplicateSlotClick(); break;
    case kcRemoveObject: RemoveGradientClick(); break;
    case kcDeleteSlots: DeleteSelectedSlots(); break;
    case kcNudge: KeyboardNudge(command.Arg, AShift); break;
    case kcPass: break;
  }
}

// One arrow-key press of a nudge of the selected frames or the active photo.
void TFrmMain::KeyboardNudge(int ADir, Qt::KeyboardModifiers AShift) {
  const double step = NudgeStep(AShift.testFlag(Qt::ControlModifier), AShift.testFlag(Qt::ShiftModifier));
  ApplyRefresh(FSession.NudgeSelection(ADir, step, PhotoEditMode(), CanvasPageRect()));
}

// An arrow key released ends a nudge as one undo step (AKey set to 0).
void TFrmMain::FormKeyUp(int& AKey) {
  if (!IsArrowKey(AKey) || !FSession.Edit().KeyboardEditing) return;
  FSession.Edit().KeyboardEditing = false;
  FSession.Edit().InteractiveRendering = false;
  FSession.CommitPendingSlotEdit(false);
  if (FSession.Project()) {
    // Rebuilt in memory; its file is written by the next save.
    InvalidatePageThumbnail(FSession.Edit().CurrentSpread);
    TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  }
  if (FCanvas) FCanvas->update();
  AKey = 0;
}

// --- copy and paste of spread settings -----------------------------------------------

void TFrmMain::CopyLaminaSettings() {
  if (FSession.Edit().ViewingCover || !FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  QVector<bool> checked;
  if (!VYXPickOptions(this, QStringLiteral("Copiar configurações da lâmina"), QStringLiteral("Copiar"),
                      {QStringLiteral("Layout dos quadros"), QStringLiteral("Fundo da lâmina")}, {true, true},
                      checked))
    return;
  FSession.LaminaCopy() = TakeLaminaCopy(*FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)],
                                         checked.value(0), checked.value(1));
  FPagesStrip->SetStatusText(LaminaCopyStatus(FSession.LaminaCopy().Layout, FSession.LaminaCopy().Bg));
}

void TFrmMain::PasteLaminaSettings() {
  if (!FSession.LaminaCopy().Valid) {
    VYXInfo(QStringLiteral("Nada foi copiado ainda.\r\nUse Ctrl+Shift+C numa lâmina para copiar as configurações."),
            QStringLiteral("Informação"));
    return;
  }
  const int current = FSession.Edit().CurrentSpread;
  if (FSession.Edit().ViewingCover || !FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  const QString refusal = LaminaPasteRefusal(*FSession.Project(), current, FSession.LaminaCopy());
  if (!refusal.isEmpty()) return ApplyRefresh(TEditRefresh::Refused(refusal));
  // A spread marked ready takes the paste too.
  if (VYXConfirm(LaminaPasteQuestion(FSession.LaminaCopy().Layout, FSession.LaminaCopy().Bg),
                 QStringLiteral("Colar configurações da lâmina")) != vyxrYes)
    return;
  FSession.PasteLaminaCopyOnCurrentSpread();
  FSession.Project()->SetModified(true);

  const TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(current)];
  if (FSession.LaminaCopy().Bg && !spread.BackgroundImageFile.isEmpty()) BackgroundBitmap(spread.BackgroundImageFile);
  InvalidatePageThumbnail(current);
  TryBuildPageThumbnail(current);
  FSession.QueueSpreadProxies(current);
  BuildTemplates();
  RefreshTemplateMatch(true);
  RefreshPhotoUsage();
  UpdateBackgroundFramingUI();
  UpdateSelectedSlotProperties();
  if (FPagesStrip) FPagesStrip->update();
  if (FCanvas) FCanvas->update();
  FPagesStrip->SetStatusText(QStringLiteral("Configurações da lâmina coladas."));
}
