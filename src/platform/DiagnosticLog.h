#pragma once
// The program's diagnostic log: every line since start-up with its time,
// rewritten whole to a file in the user's temporary folder by a 250 ms timer
// that the first line after a flush arms.

#include <QObject>
#include <QStringList>
#include <functional>

class QTimer;

class TDiagnosticLog : public QObject {
 public:
  // A flush while ACanFlush answers false waits for the next tick.
  TDiagnosticLog(QObject* AOwner, std::function<bool()> ACanFlush);
  ~TDiagnosticLog() override;

  // A line for the newest log still alive, from any thread (it is added on
  // the log's own thread); dropped when there is none, and while that log
  // writes its own file (a note on that write would call for another). For
  // code below the window that has no log of its own to write to.
  static void Note(const QString& AMessage);

  // "KelvoraDesk-diagnostic.log" in TMPDIR, else the per-user runtime folder,
  // else the system's temporary folder.
  static QString FilePath();

  void Add(const QString& AMessage);
  // Writes every line; a failed write loses nothing (the next flush writes them again).
  void Flush();
  // No flush from now on until the next line.
  void Stop();
  const QStringList& Lines() const { return FLines; }
  QTimer* Timer() const { return FTimer; }

 private:
  std::function<bool()> FCanFlush;
  QStringList FLines;
  QTimer* FTimer = nullptr;
  bool FFlushing = false;
};
