#pragma once
// The common start of the review tools that render windows to PNGs: the
// program's font substitutes, as its entry installs them, and a temporary
// per-user folder, so a review never reads or writes the reviewer's settings.
// Construct it right after the QApplication.
#include <QTemporaryDir>

#include "platform/FontSubstitutes.h"

class TReviewToolEnv {
 public:
  TReviewToolEnv() {
    InstallFontSubstitutes();
    qputenv("LOCALAPPDATA", FDir.path().toUtf8());
    qputenv("TMPDIR", FDir.path().toUtf8());
  }
  QString Path() const { return FDir.path(); }

 private:
  QTemporaryDir FDir;
};
