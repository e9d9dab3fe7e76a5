#pragma once
// Answers the modal windows a test expects, in order; any other modal window
// fails the test and is closed so the test cannot hang. Also records what each
// answered window said.
//
// Windows run through VYXExecModal are answered by the modal hook, without a
// loop. Only the windows the hook cannot reach (the questions a file dialog
// asks from inside its own accept) are found by polling for the active modal
// window while it sits in its loop; a polled window that no hooked window
// opened fails the test, as it bypassed VYXExecModal.
//
//   ModalDriver modals;
//   modals.Click("Não");                 // the next modal: press its "Não" button
//   modals.ChooseFile(path);             // the next modal is a file dialog
//   w.CloseProjectClick();
//   EXPECT_TRUE(modals.Done());

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

class ModalDriver : public QObject {
 public:
  ModalDriver();
  ~ModalDriver() override;

  // Presses the button with this caption (the "&" marks ignored).
  void Click(const QString& caption);
  // A file dialog: selects the file and accepts; an empty path cancels.
  void ChooseFile(const QString& path);
  // Runs a custom step on the next modal window (it closes it itself, or the
  // next queued answer goes to the same window).
  void Then(std::function<void(QWidget& modal)> step);

  // Every queued answer was used.
  bool Done() const { return FSteps.empty(); }
  // Title and texts of each modal answered, "title: text1 | text2".
  const QStringList& Seen() const { return FSeen; }
  int Unexpected() const { return FUnexpected; }

 private:
  void Answer(QDialog& dialog);
  void Tick();
  // Takes the next answer, or fails the test and closes the window.
  std::function<void(QWidget&)> NextStep(QWidget& modal);
  std::deque<std::function<void(QWidget&)>> FSteps;
  QStringList FSeen;
  int FUnexpected = 0;
  QTimer FTimer;
  QPointer<QWidget> FAnswering;  // in the hook
  QPointer<QWidget> FQueued;     // its answer is on its way
};

// Presses the visible button of the window with this caption (the "&" marks
// ignored); false when there is none.
bool PressButton(QWidget& window, const QString& caption);
// The texts shown by a window: its title, then its labels in creation order.
QString DescribeWindow(QWidget& window);
// Types a full path into a file dialog's name field, as the user would.
void TypeFileName(QFileDialog& dialog, const QString& path);
