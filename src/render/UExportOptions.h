#pragma once
// The choices of one export run, as the options dialog hands them back.

#include <QString>
#include <QVector>

#include "render/UExportRenderer.h"  // TExportMode

using TExportDialogIntArray = QVector<int>;

struct TExportOptions {
  QString Folder;
  QString BaseName;
  TExportMode Mode = emSpreads;
  int Dpi = 300;
  int Quality = 95;
  QString Profile;
  bool IncludeCover = false;
  bool MakePdf = false;
  TExportDialogIntArray Spreads;  // ascending
  int Workers = 0;  // spreads rendered at once; 0: one per processor, as memory allows
};
