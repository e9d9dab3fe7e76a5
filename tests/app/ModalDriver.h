#pragma once
// Answers the modal windows a test expects, in order, while the code under test
// sits in their event loops; any other modal window fails the test and is
// closed so the test cannot hang. Also records what each answered window said.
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
  // Runs a custom step on the next modal window (it must close it itself or
  // through a later queued answer of the same window).
  void Then(std::function<void(QWidget& modal)> step);

  // Every queued answer was used.
  bool Done() const { return FSteps.empty(); }
  // Title and texts of each modal answered, "title: text1 | text2".
  const QStringList& Seen() const { return FSeen; }
  int Unexpected() const { return FUnexpected; }

 private:
  void Tick();
  std::deque<std::function<void(QWidget&)>> FSteps;
  QStringList FSeen;
  int FUnexpected = 0;
  QTimer FTimer;
  QPointer<QWidget> FPending;
};

// The texts shown by a window: its title, then its labels in creation order.
QString DescribeWindow(QWidget& window);
// Types a full path into a file dialog's name field, as the user would.
void TypeFileName(QFileDialog& dialog, const QString& path);
