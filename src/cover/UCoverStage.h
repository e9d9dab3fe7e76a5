#pragma once
// The cover designer's stage picture: the dark stage, the cover's board drawn
// by the same painter as the export, the background regions above the
// objects, the optional guide image and the board's border. An empty board
// shows a notice instead.

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "cover/UCoverGeometry.h"
#include "platform/Colors.h"
#include "render/UExportRendererCover.h"
#include "render/UObjectLayer.h"

class QPainter;

constexpr TColor CoverStageColor = 0x2B2B2B;
constexpr TColor CoverBoardBorderColor = 0x808080;
constexpr TColor CoverStageNoticeColor = 0xC0C0C0;
// How strongly the template's guide picture covers the board.
constexpr double CoverGuideImageOpacity = 0.5;
inline const QString CoverNoBoardNotice = QStringLiteral("Gabarito sem dimensões válidas.");

// What the stage shows besides the cover itself.
struct TCoverStageSources {
  const QImage* BgProxy = nullptr;     // the background picture
  TCoverProxyEvent ResolveProxy;       // objects' and regions' pictures by path
  TCoverFxLiveEvent ResolveLive;       // an editor's live buffers
  const QImage* GuideImage = nullptr;  // stretched over the board, see-through, when set
  int PrintDpi = 0;                    // the texts are laid out as the print at this resolution lays them out
};

// Draws AImage into ADest framed as a photo slot (SlotSourceCrop with the zoom
// and offsets); a picture with an alpha channel is stretched over the whole
// of ADest instead. Nothing without pixels or with an empty ADest.
void DrawCoverImageInto(QPainter& ACanvas, const QImage* AImage, const QRect& ADest, double AZoom, double AOffX,
                        double AOffY);

// What the kept layer of cover object O is found by on a stage of AStage
// pixels showing the board at ABoard: every field that shapes its pixels, the
// drawn font, the template's size and resolution, its picture's identity and
// the print resolution its text is laid out for.
QByteArray CoverObjectLayerKey(const TCoverObject& O, const TCoverTemplate& ATemplate, const QRect& ABoard,
                               QSize AStage, const QImage* APicture, int APrintDpi = 0);

// Paints the whole stage AStage (its size is the view's) for ACover. The
// guide picture is stretched over the board at CoverGuideImageOpacity above
// everything else (its transparent parts leave the cover as it is).
void PaintCoverStage(QImage& AStage, const TAlbumCover& ACover, const TCoverView& AView,
                     const TCoverStageSources& ASources);

// The stage painted with pictures kept between paints. A cover unchanged
// since the last full paint (its values, the view and the identities of every
// picture it shows) is blitted. A full paint lays the objects' layers kept
// from the paint before (found by everything that shapes their pixels), so a
// change of one object builds only that object's layer. While a gesture changes one object (AMoving),
// only that object is painted, over a kept picture of the board under it and
// beneath a kept layer of the objects above it; the layers are made again
// when anything but that object changes. A paint with a live object (an
// editor's buffers, which change without the cover) is never kept, and while
// one other than AMoving is live every paint is a full one.
class TCoverStageCache {
 public:
  TCoverStageCache();
  ~TCoverStageCache();
  TCoverStageCache(const TCoverStageCache&) = delete;
  TCoverStageCache& operator=(const TCoverStageCache&) = delete;

  // Paints AStage (its size is the view's) as PaintCoverStage does.
  void Paint(QImage& AStage, const TAlbumCover& ACover, const TCoverView& AView, const TCoverStageSources& ASources,
             int AMoving = -1);
  void Clear();

  // How the paints so far were made.
  int FullPaints() const { return FFullPaints; }
  int Blits() const { return FBlits; }
  int LayeredPaints() const { return FLayeredPaints; }
  const TObjectLayerCache& ObjectLayers() const { return FObjectLayers; }

 private:
  // What the pictures were painted from, besides the cover's values.
  struct TInputs {
    QSize Stage;
    QRect Board;
    int PrintDpi = 0;
    qint64 Background = 0, Guide = 0;
    std::vector<qint64> Pictures, Regions;  // by object and by region
    std::vector<bool> Live;                 // by object
    bool LiveBesides(int AObject) const;
    // Equal but for the pictures of the object AObject.
    bool SameBut(const TInputs& B, int AObject) const;
  };
  static TInputs InputsOf(const QImage& AStage, const TAlbumCover& ACover, const QRect& ABoard,
                          const TCoverStageSources& ASources);
  void PaintFull(QImage& AStage, const TAlbumCover& ACover, const QRect& ABoard, const TCoverStageSources& ASources);
  void MakeLayers(const QImage& AStage, const TAlbumCover& ACover, const QRect& ABoard,
                  const TCoverStageSources& ASources, int AMoving, const TInputs& AInputs);

  std::unique_ptr<TAlbumCover> FShownCover;  // the cover of FShown
  TInputs FShownInputs;
  QImage FShown;
  std::unique_ptr<TAlbumCover> FLayersCover;  // the cover of the layers
  TInputs FLayersInputs;
  int FLayersObject = -1;
  QImage FUnder, FAbove;
  int FFullPaints = 0, FBlits = 0, FLayeredPaints = 0;
  TObjectLayerCache FObjectLayers;
};
