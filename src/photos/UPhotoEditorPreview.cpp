/*
 * Adjusts a copy of the proxy and samples its histogram, leaving ABase untouched.
 */
#include "photos/UPhotoEditorPreview.h"

QImage AdjustedPreview(const QImage& ABase, const TPhotoAdjustment& AAdj, THistogram& AHist) {
  QImage after = ABase.copy();
  ApplyPhotoAdjustments(&after, &AAdj);
  AHist = ComputeHistogram(after, PhotoEditorHistogramStep);
  return after;
}
