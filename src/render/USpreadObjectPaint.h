#pragma once
// One decorative object of a spread painted into a page rectangle: the one
// sequence of object painter calls that the print render and the editor's
// canvas and page previews share. Where the pixels come from (a picture
// decoded for the call, or the editor's caches) is the caller's business.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <cstdint>

#include "render/UGradientObject.h"

class TSpreadObject;

// What an object is painted from, found by the caller; any of it may be null.
struct TSpreadObjectPixels {
  const QImage* Picture = nullptr;  // an image object's decoded picture
  const QRgb* Layer = nullptr;      // its RGBA layer, when one is at hand (painted in place of Picture)
  int LayerW = 0, LayerH = 0;
  const std::uint8_t* Mask = nullptr;  // image and text objects only
  int MaskW = 0, MaskH = 0;
};

// The object's shadow and glow for a page APageWidth pixels wide of a spread
// ASpreadWidthCm wide printed at ADpi: effect sizes are pixels of the print,
// scaled by the page width over the print width (scale 1 when the print is
// less than a pixel wide). No effects when neither is switched on.
TVYXObjFx SpreadObjectFx(const TSpreadObject& AObj, int APageWidth, double ASpreadWidthCm, int ADpi);

// Whether PaintSpreadObjectPixels lays the object only through the compositor
// (so that its layer can be recorded, UObjectLayer.h): all but a text the
// canvas's own text drawing paints.
bool SpreadObjectComposed(const TSpreadObject& AObj, const TSpreadObjectPixels& APixels, int APageWidth,
                          double ASpreadWidthCm, int ADpi);

// The width in pixels of the board whose text layout a page of a spread
// ASpreadWidthCm wide printed at ADpi shows: the print's on screen
// (AForScreen), so that the screen shows the print's lines at its own size;
// 0 for the print itself, which lays texts out at its own size.
int SpreadTextLayoutWidth(double ASpreadWidthCm, int ADpi, bool AForScreen);

// The part of APage that PaintSpreadObjectPixels can touch painting the
// object with the same AForScreen: the rows of an unturned text the canvas's
// text drawing paints (ObjectTextRows), else the whole page.
QRect SpreadObjectArea(const QRect& APage, const TSpreadObject& AObj, const TSpreadObjectPixels& APixels,
                       double ASpreadWidthCm, int ADpi, bool AForScreen = false);

// Paints the object into APage of ABmp (nothing outside APage is touched; no
// painter may be active on ABmp). Invisible objects and pages below 1 pixel
// paint nothing. False, with nothing painted, for an image object with neither
// a picture nor a layer. AForScreen lets large blurs be made at a reduced
// resolution (TVYXObjFx::ReducedBlur) and lays texts out as the print does
// (SpreadTextLayoutWidth); the print leaves it unset.
bool PaintSpreadObjectPixels(QImage& ABmp, const QRect& APage, const TSpreadObject& AObj,
                             const TSpreadObjectPixels& APixels, double ASpreadWidthCm, int ADpi,
                             bool AForScreen = false);
