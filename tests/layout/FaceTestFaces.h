#pragma once
// A detected face for the face-safe crop and face assignment tests.

#include "layout/UFaceTypes.h"

// The box (fractions of the photo), its confidence, and the eyes, nose and mouth
// corners inside the box.
inline TFaceInfo Face(double x, double y, double w, double h, double confidence = 0.9) {
  TFaceInfo f;
  f.X = x;
  f.Y = y;
  f.W = w;
  f.H = h;
  f.Confidence = confidence;
  f.Landmarks = {{{x + 0.3 * w, y + 0.4 * h}, {x + 0.7 * w, y + 0.4 * h}, {x + 0.5 * w, y + 0.6 * h},
                  {x + 0.35 * w, y + 0.8 * h}, {x + 0.65 * w, y + 0.8 * h}}};
  return f;
}
