#pragma once
// Painting the current spread on the canvas: the workspace, the page colours,
// the guide image, the photo slots in draw order, the page frame, the fold,
// safe-area and cut-line overlays and the selection, swap, drop and marquee
// feedback. Photos come from the decoded proxies and are never decoded here;
// their reduced pictures may be kept between paints (Frames), as may the
// objects' painted layers (Layers) and the whole painted spread (Stack), with
// the pixels of a paint that keeps nothing. Outlines follow
// the pixel convention of the page rectangles: a rectangle (L, T, R, B) is
// outlined on the pixels L..R-1 and T..B-1, and a line ends one pixel before
// its end point.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/UCanvasGeometry.h"

class QPainter;
class TAlbumProject;
class TAlbumSpread;
class TBackgroundBitmapCache;
class TFramePictureCache;
class TObjectLayerCache;
class TPhotoSlot;
class TSpreadObject;
class TSpreadObjectCache;
struct TSpreadObjectPixels;
struct TSpreadDrawItem;
struct TSpreadEditState;

// The picture to draw for a photo index (the adjusted proxy of a photo with an
// active adjustment, else its decoded proxy), or null when there is none yet.
using TProxySource = std::function<const QImage*(int APhotoIndex)>;
// The picture AProxy of photo APhotoIndex turned clockwise by 1..3 quarter
// turns, kept by the turned-proxy cache; null when there is none.
using TTurnedProxySource = std::function<const QImage*(const QImage* AProxy, int APhotoIndex, int AQuarterTurns)>;

// Paints one spread object into the page rectangle APage of the canvas.
using TSpreadObjectPainter = std::function<void(QPainter& ACanvas, const TCanvasRect& APage, const TSpreadObject& AObject)>;
// The mask plane to paint an object with (W, H set), or null for none.
using TObjectMaskSource = std::function<const std::uint8_t*(const TSpreadObject& AObject, int& AW, int& AH)>;

// What to draw for a photo turned by APhotoRotationDeg (a multiple of 90):
// AProxy itself without a turn or a picture, else its turned picture from
// ATurned, or (ATurned unset) a turned copy made into AHold.
const QImage* TurnedPhotoPicture(const QImage* AProxy, int APhotoIndex, int APhotoRotationDeg,
                                 const TTurnedProxySource& ATurned, QImage& AHold);

class TSpreadPainter {
 public:
  const TAlbumProject* Project = nullptr;
  // Read for the spread, the selection, the toggles and the gestures; the
  // paint sets InCanvasPaint while it runs and drops a stale object selection.
  TSpreadEditState* State = nullptr;
  TProxySource Proxy;
  // Turned photos come from here when set.
  TTurnedProxySource Turned;
  // When set, high-quality paints keep the frames' reduced pictures here and
  // drop those they did not use; the pixels are those of a paint without it.
  TFramePictureCache* Frames = nullptr;
  const QImage* Guide = nullptr;  // the guide image, when one is loaded
  // The decoded background pictures; a picture not cached is not drawn.
  const TBackgroundBitmapCache* Backgrounds = nullptr;
  // The spread objects' pictures, layers and masks; without it image objects
  // show their placeholder.
  TSpreadObjectCache* Objects = nullptr;
  // Where masks come from when set (else from Objects).
  TObjectMaskSource ObjectMask;
  // When set, the objects' painted layers are kept here between paints (found
  // by everything that shapes their pixels) and laid again; a paint drops the
  // layers it did not lay. The pixels are those of a paint without it.
  TObjectLayerCache* Layers = nullptr;
  // When set, the canvas as the spread's background, frames and objects left
  // it is kept here and blitted by the next paint when none of what shapes it
  // changed (a paint for a selection, a hover, a gesture's feedback). So is
  // the canvas just before the lowest frame or object the last paint changed
  // (the one a gesture moves): a paint that changes nothing below it lays
  // that canvas and paints only from that item up.
  struct TKeptStack {
    QByteArray Key;
    std::vector<int> KeyStarts;  // where each draw item's bytes start in Key
    QImage Picture;
    int Blits = 0;
    // The canvas before draw item UnderItem, and the bytes of Key that shape
    // it (those of the items below).
    QImage Under;
    QByteArray UnderKey;
    int UnderItem = -1;
    int Resumes = 0;  // paints that started from Under
  };
  TKeptStack* Stack = nullptr;
  // Photo-edit mode: the switch is ticked and enabled.
  bool PhotoEditMode = false;
  // One line of the diagnostic log (also arms its flush).
  std::function<void(const QString&)> Log;
  // In the cover view: the cover preview, built when there is none yet (null
  // when none can be built); it is stretched over the whole canvas.
  std::function<const QImage*()> CoverPreview;
  // Called when a stale object selection was dropped (the object panel hides).
  std::function<void()> OnObjectSelectionReset;
  // The mask brush's outline, drawn last while the brush is over the canvas:
  // a circle of the brush's canvas radius (at least 2) in the mode's colour,
  // ringed in white.
  struct TMaskCursor {
    bool Show = false;
    QPoint Pt;
    double Radius = 0;
    bool Erase = true;
  } MaskCursor;

  // Paints the whole picture on a canvas of ASize. An exception inside ends
  // the paint quietly: InCanvasPaint is cleared and no transform is left.
  void CanvasPaint(QPainter& ACanvas, QSize ASize) const;

  // The spread's page colours and its background picture, when cached,
  // painted into R.
  void DrawSpreadBackground(QPainter& ACanvas, const QRect& R, const TAlbumSpread& ASpread) const;

  // One slot in its unrotated rectangle R, turned by its rotation: the grey
  // fill, the photo, the empty outline and the border, whose width scales with
  // APageWidth (the page rectangle's width).
  void DrawPhotoSlot(QPainter& ACanvas, const QRect& R, const TPhotoSlot& S, int APageWidth) const;

  // One spread object in the page rectangle P, as the print shows it: an
  // image object whose picture is not decoded shows the dashed outline of its
  // box instead. Invisible objects and pages below 1 pixel paint nothing.
  void PaintSpreadObject(QPainter& ACanvas, const TCanvasRect& P, const TSpreadObject* O) const;
  // PaintSpreadObject as a callback (the page previews take it; they keep no
  // layers).
  TSpreadObjectPainter ObjectPainter() const;

  // The dashed lines a snapped slot caught, across the page rectangle P.
  void DrawSnapGuides(QPainter& ACanvas, const TCanvasRect& P) const;
  // The centimetre rulers above and left of the page rectangle R, while
  // "Réguas" is ticked.
  void DrawRulers(QPainter& ACanvas, const TCanvasRect& R) const;

 private:
  void PaintSpread(QPainter& ACanvas, QSize ASize) const;
  bool ObjectPixels(const TSpreadObject& O, int APageWidth, TSpreadObjectPixels& APixels) const;
  QByteArray ObjectKey(const TSpreadObject& O, QSize APage, const TSpreadObjectPixels& APixels) const;
  // StackKey's bytes with where each draw item's bytes start (one more entry:
  // their end) and the layer key of each object item (empty for frames and
  // objects without one).
  struct TStackKey {
    QByteArray Bytes;
    std::vector<int> Starts;
    std::vector<QByteArray> LayerKeys;
  };
  TStackKey StackKey(const QPainter& ACanvas, QSize ASize, const TCanvasRect& R, const TAlbumSpread& ASpread) const;
  void PaintStack(QPainter& ACanvas, const TCanvasRect& R, const TAlbumSpread& ASpread, const TStackKey& AKey) const;
  const QImage* SlotBitmap(const TPhotoSlot& S, QImage& AHold) const;
  void MarkUsedBelow(const TCanvasRect& R, const TAlbumSpread& ASpread, const std::vector<TSpreadDrawItem>& AOrder,
                     const TStackKey& AKey, int AItem) const;
  bool PaintKeptLayer(QPainter& ACanvas, const TCanvasRect& P, const TSpreadObject& O,
                      const TSpreadObjectPixels& APixels) const;
  void PaintOverlays(QPainter& ACanvas, const TCanvasRect& R) const;
  void PaintSelection(QPainter& ACanvas, const TCanvasRect& R) const;
  void DrawMaskCursor(QPainter& ACanvas) const;
  void WriteLog(const QString& ALine) const;
};

// What the kept layer of object O is found by on a page of APage pixels: every
// field that shapes its pixels, the drawn font, the identities of its picture,
// RGBA layer and mask (AMaskSerial, see TSpreadObjectCache::MaskSerial) and
// the print size its effects and text scale with.
QByteArray SpreadObjectLayerKey(const TSpreadObject& O, QSize APage, const TSpreadObjectPixels& APixels,
                                std::uint64_t AMaskSerial, double ASpreadWidthCm, int ADpi);

// A 10 x 10 grid over R turned by ADeg about its centre; nothing when R is
// narrower or lower than 20 pixels.
void DrawStraightenGrid(QPainter& ACanvas, const QRect& R, double ADeg);
