#pragma once
// The photo editor's recomputation: the adjusted copy of the screen proxy and
// its histogram. Computing only; the dialog calls it after each pause in the
// slider movement.

#include <QImage>

#include "model/UPhotoAdjustments.h"
#include "photos/UHistogram.h"

// The editor samples every second pixel of every second row.
constexpr int PhotoEditorHistogramStep = 2;

// A copy of ABase with AAdj applied (unchanged for a disabled or neutral
// adjustment), and its histogram in AHist.
QImage AdjustedPreview(const QImage& ABase, const TPhotoAdjustment& AAdj, THistogram& AHist);
