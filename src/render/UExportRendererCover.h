#pragma once
// The cover: one painter of the board (background colour and image, then every
// visible cover object in Z order) shared by the export, the cover card and the
// cover designer, and the export's rendering of the cover at print resolution
// with every asset loaded once at full size.
//
// Rectangles are QRects read as left, top, width, height; the right and bottom
// edges are exclusive.

#include "model/UAlbumCover.h"
#include "platform/FileIdentity.h"
#include "render/UExportRenderer.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QPainter;

// The caller's already decoded picture of an asset path, or null; the surface
// neither keeps nor frees it.
using TCoverProxyEvent = std::function<const QImage*(const QString& APath)>;

// Ready buffers of one object, handed out by a live editor (RGBA layer and
// mask plane as in UGradientObject.h); either may stay null.
struct TCoverFxLiveBuffers {
  const std::uint8_t* Mask = nullptr;
  int MaskW = 0, MaskH = 0;
  const QRgb* RGBA = nullptr;
  int RGBAW = 0, RGBAH = 0;
};
// True when what it set in ABuffers is to be used for the object.
using TCoverFxLiveEvent = std::function<bool(const TCoverObject& AObject, TCoverFxLiveBuffers& ABuffers)>;

// Full-size pictures of the cover's assets by the file a path names: every
// spelling of a file finds its picture. Each spelling is looked up on the
// disk once for the bag's life, so painting from it asks the disk nothing.
class TCoverAssetBag {
 public:
  // Adds the picture when the file is not in the bag yet; the first picture
  // of a file wins.
  void Put(const QString& APath, QImage AGraphic);
  // The picture of the path's file, or null.
  const QImage* Resolve(const QString& APath) const;
  bool Contains(const QString& APath) const { return Resolve(APath) != nullptr; }
  // Resolve as a proxy event; the bag must outlive it.
  TCoverProxyEvent Resolver() const;

 private:
  mutable TFileIdentityCache FIdentities;
  std::map<QString, QImage> FByFile;  // identity -> picture
};

// Points of a board ABoardWidthCm wide shown ADestWidthPx wide, in pixels; 0
// when the board width is <= 0 or the destination below 1 pixel.
double CoverPtToPx(double APt, double ABoardWidthCm, int ADestWidthPx);
// The pixel height of a font size: 1 for sizes <= 0, else at least 1.
int CoverFontPx(double AFontSizePt, double ABoardWidthCm, int ADestWidthPx);

// The font DrawCoverText draws a text object with.
QFont CoverTextFont(const TCoverObject& O, double ABoardWidthCm, int ADestWidthPx);
// The painter's font and pen for a text object: its face, pixel height, colour,
// bold and italic.
void SetCoverTextFont(QPainter* ACanvas, const TCoverObject& O, double ABoardWidthCm, int ADestWidthPx);
// Draws a text object straight onto the painter: lines centred vertically as
// a block (which may start above a short box), aligned in the box, not
// clipped, with an outline of 1..10 pixels when the object has one. With
// ALayoutWidthPx > 0 the text and its outline are laid out as on the board
// drawn that many pixels wide and drawn scaled (UGradientObject.h).
void DrawCoverText(QPainter* ACanvas, const QRect& ADest, const TCoverObject& O, double ABoardWidthCm,
                   int ADestWidthPx, int ALayoutWidthPx = 0);

// True when the object needs the compositor: shadow, glow, mask or partial opacity.
bool CoverObjHasFx(const TCoverObject& O);

// Whether PaintCoverObject lays the object only through the compositor (so
// that its layer can be recorded, UObjectLayer.h), when no live buffers are
// handed out for it and APicture is its picture: gradients; texts with a
// shadow, a glow or partial opacity; photos and images with a picture,
// without a border, drawn with effects, a mask or partial opacity.
bool CoverObjectComposed(const TCoverObject& O, const QImage* APicture);

// Paints the whole board of ACover into ADest of the canvas. ABgProxy is the
// background picture (may be null); AResolveProxy gives the picture of an
// object's file; AResolveLive may hand out an editor's buffers. A photo or
// image without a picture shows a labelled grey box. AHighQuality reduces
// photos and the background by area averaging (export); the fast form takes
// the nearest pixel and makes large blurs at a reduced resolution (screen,
// TVYXObjFx::ReducedBlur). With APrintDpi > 0 (a screen showing the cover
// printed at that resolution) texts are laid out as that print lays them out
// and drawn scaled to ADest (CoverTextLayoutWidth); at 0 (the print itself)
// at ADest's own size.
void PaintCoverSurface(QImage& ACanvas, const QRect& ADest, const TAlbumCover* ACover, const QImage* ABgProxy,
                       const TCoverProxyEvent& AResolveProxy, const TCoverFxLiveEvent& AResolveLive,
                       bool AHighQuality = false, int APrintDpi = 0);
// The surface in its parts, for painters that keep some of them: the
// background (false when nothing can be painted), the objects' paint order
// (by ZOrder, equal values in list order) and one object.
bool PaintCoverBackground(QImage& ACanvas, const QRect& ADest, const TAlbumCover& ACover, const QImage* ABgProxy,
                          bool AHighQuality = false);
std::vector<std::size_t> CoverPaintOrder(const TAlbumCover& ACover);
void PaintCoverObject(QImage& ACanvas, const QRect& ADest, const TAlbumCover& ACover, const TCoverObject& AObject,
                      const TCoverProxyEvent& AResolveProxy, const TCoverFxLiveEvent& AResolveLive,
                      bool AHighQuality = false, int APrintDpi = 0);
// The width in pixels of the board whose text layout a cover shown for a
// print at APrintDpi follows: the board's at that resolution, 0 without one.
int CoverTextLayoutWidth(const TCoverTemplate& ATemplate, int APrintDpi);

// Where the letters of a visible text object reach when PaintCoverObject
// paints it with no editor's buffers onto a board ABoard of ACover: their ink
// (the outline's included, within the box for a text drawn through a layer),
// turned with the object, in ABoard's pixels; empty when it draws nothing.
QRect CoverTextInk(const QRect& ABoard, const TAlbumCover& ACover, const TCoverObject& AObject);

// A cover asset at full size for export: a PNG keeps its alpha channel when
// AAllowAlpha; anything else loads as an original photo (LoadOriginalBitmap).
// On failure AGraphic is null and AErr says why.
bool LoadCoverAssetFull(const QString& APath, const TPhotoAdjustment* AAdj, bool AAllowAlpha,
                        TImageOrientationMode AOrientationMode, QImage& AGraphic, QString& ANote, QString& AErr);

// Renders the project's cover at ADpi. Never throws.
TSpreadRender RenderCover(const TAlbumProject* AProject, int ADpi);
