#pragma once
// Non-destructive tone and colour adjustment of one photo and the pixel
// pipeline that applies it.

class QImage;

class TPhotoAdjustment {
 public:
  TPhotoAdjustment() { Reset(); }

  bool Enabled;
  double Exposure;    // stops: linear light is multiplied by 2^Exposure
  double Contrast;    // percent
  double Highlights;  // percent
  double Shadows;     // percent
  double Whites;      // percent
  double Blacks;      // percent
  double Temperature; // percent; positive warms (more red, less blue)
  double Tint;        // percent; positive reduces green
  double Saturation;  // percent
  double Vibrance;    // percent
  double Sharpen;     // percent; only positive values sharpen
  bool BlackAndWhite;

  // Enabled, every number 0, black and white off.
  void Reset();
  // Copies all 13 values; a null source resets.
  void Assign(const TPhotoAdjustment* source);
  // Every number below 1e-6 in magnitude and black and white off (Enabled is
  // not considered).
  bool IsNeutral() const;
};

// True when the adjustment exists, is enabled and is not neutral.
bool HasActiveAdjustments(const TPhotoAdjustment* adj);

// Applies the adjustment to the image in place. 32-bit formats (RGB32, ARGB32,
// ARGB32_Premultiplied) and 24-bit formats (RGB888, BGR888) are processed with
// their own channel order; alpha is never changed. Any other format, an empty
// or null image, or an inactive adjustment leaves the image unchanged.
void ApplyPhotoAdjustments(QImage* bitmap, const TPhotoAdjustment* adj);
