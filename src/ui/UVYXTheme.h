#pragma once
// The dark theme of the whole user interface and the drawing helpers that every
// owner-drawn control shares.

#include <QRect>

#include "platform/Colors.h"

class QPainter;
class QWidget;

// Colours ($BBGGRR) and control metrics (pixels at 96 DPI).
struct TVYXTheme {
  TColor Background;
  TColor Surface;
  TColor SurfaceAlt;
  TColor SurfaceHover;
  TColor SurfacePressed;
  TColor Border;
  TColor BorderFocus;
  TColor TextPrimary;
  TColor TextSecondary;
  TColor TextDisabled;
  TColor Accent;
  TColor AccentWarm;
  TColor AccentWarmHi;
  TColor AccentWarmBorder;
  TColor AccentWarmText;
  TColor ControlDisabled;
  TColor SwitchOff;
  TColor SwitchOn;
  TColor SwitchKnob;
  int ControlHeight;
  int CornerRadius;
  int BorderWidth;
  int PaddingH;
  int PaddingV;
  int SliderThumbSize;
  int SliderTrackThickness;
  int ScrollBarSize;
  int IndicatorSize;
  int SwitchWidth;
  int SwitchHeight;
};

// The one theme instance; holds the defaults from program start and is only read.
extern TVYXTheme VYXTheme;

// Sets every field of VYXTheme to its default.
void InitDefaultTheme();

// A 96-DPI length in the pixels of the control's resolution (length x dpi / 96,
// rounded half away from zero). A null control gets the length unchanged.
int VYXScale(const QWidget* AControl, int APx96);

// Makes every control report this resolution (e.g. 144) to VYXScale; 0 returns
// to the controls' own. For tests and screenshots at other resolutions.
void VYXSetScaleDpiOverride(int ADpi);

// The colour visible behind a control: the first visible, filled TVYXShape
// sibling (in child order) under the control's centre, else the parent's
// window colour; Background without a parent.
TColor VYXParentColor(const QWidget* AControl);

// Moves A towards B by AAmount/255 per channel (rounded half to even).
TColor VYXBlend(TColor A, TColor B, int AAmount);

// Fills R with AParentBg, then paints a rounded surface in ABg with an
// ABorderW-wide border (at least 1) in ABorder inside R. Lengths already scaled.
void VYXDrawSurface(QPainter& ACanvas, const QRect& R, TColor ABg, TColor ABorder, TColor AParentBg,
                    int ARadius, int ABorderW);
