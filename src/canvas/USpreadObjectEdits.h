#pragma once
// The object panel's logic: the creation defaults of a new spread object, the
// box an inserted picture gets, where an order button moves an object, the
// percent and centimetre forms of its values, and what the panel shows for an
// object. Nothing here touches a window.

#include <QString>
#include <cstdint>
#include <memory>

#include "canvas/UObjectFxValues.h"
#include "model/UAlbumProject.h"

// The Z that paints above every frame (frame Z = its index) and every object.
double TopSpreadObjectZ(const TAlbumSpread& ASpread);

// A new, not yet added object of kind AKind with its creation defaults, on top
// of ASpread's paint order. An image object's file is the caller's. A text
// starts in an installed font (PreferredTextFont) in a box centred on the
// left page, clear of the fold; FitTextObjectBox then fits it to its text.
std::unique_ptr<TSpreadObject> NewSpreadObjectDefault(TSpreadObjectKind AKind, const TAlbumSpread& ASpread);

// Grows a text object's box on a spread of ASpreadWCm x ASpreadHCm to the box
// its text needs (MeasureTextBlockCm), so that it does not cut its own text:
// the left edge, centre or right edge stays by the alignment, and the
// vertical centre stays, unless the box would leave the spread: then it grows
// toward the inside (GrowBoxSpan). A box already large enough keeps its size;
// it grows to at most the spread's width and height, and a text larger than
// that is cut. True when the box changed; nothing for other kinds or a spread
// without a size.
bool FitTextObjectBox(TSpreadObject& AObject, double ASpreadWCm, double ASpreadHCm);

// Gives an image object a centred box with the picture's proportions on a
// spread of ASpreadWCm x ASpreadHCm: 0.4 of the spread wide, or 0.8 high when
// the width would make it taller. A picture without pixels keeps the box.
void FitImageObjectBox(TSpreadObject& AObject, int AImageW, int AImageH, double ASpreadWCm, double ASpreadHCm);

// Where an order button moves object AObject of ASpread: ADelta +1 forward,
// -1 backward; AToEnd below or above everything, else past its neighbour in
// the paint order by 0.4. False when it stays (an end of the order, or an
// object outside the list).
bool SpreadObjectZTarget(const TAlbumSpread& ASpread, int AObject, int ADelta, bool AToEnd, double& AZ);

// A whole percent typed in an alpha field (blanks around allowed).
bool TryWholePercent(const QString& AText, int& AValue);

// Tags of the object panel's number edits: which value an edit holds.
enum TObjEditTag : int {
  oetX = 200,
  oetY = 201,
  oetWidth = 202,
  oetHeight = 203,
  oetRotation = 204,
  oetStartAlpha = 205,
  oetEndAlpha = 206,
  oetAngle = 207
};

// Stores a number typed in the panel's field ATag (a TObjEditTag other than
// the alphas) into the object: positions and sizes in cm of
// the spread, angles in degrees, each clamped to its range.
void ApplyObjectNumber(TSpreadObject& AObject, int ATag, double AValue, double ASpreadWCm, double ASpreadHCm);

// The name an image object shows: its display name, "(sem arquivo)" without a
// file, "Elemento" for the project's elements and logos, else the file name.
QString SpreadObjectImageName(const TSpreadObject& AObject);

// Everything the object panel shows for one object.
struct TObjectPanelView {
  TSpreadObjectKind Kind = sokGradient;
  bool Enabled = true;  // the spread may be edited
  QString Header;
  double XCm = 0, YCm = 0, WCm = 0, HCm = 0, RotationDeg = 0, AngleDeg = 0;
  bool FlipH = false, FlipV = false;
  int Alpha0Pct = 0, Alpha1Pct = 0;
  TColor Color0 = 0, Color1 = 0, FontColor = 0;
  QString ImageName, Text, FontName;
  int FontSizePt = 24;
  bool Bold = false, Italic = false;
  int TextAlign = 1, OpacityPct = 100, BlendMode = 0;
};
TObjectPanelView ObjectPanelView(const TSpreadObject& AObject, double ASpreadWCm, double ASpreadHCm, bool AEditable);
