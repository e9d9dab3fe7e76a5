#pragma once
// The cover designer's stage picture: the dark stage, the cover's board drawn
// by the same painter as the export, the background regions above the
// objects, the optional guide image and the board's border. An empty board
// shows a notice instead.

#include <QImage>
#include <QRect>
#include <QString>

#include "cover/UCoverGeometry.h"
#include "platform/Colors.h"
#include "render/UExportRendererCover.h"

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
};

// Draws AImage into ADest framed as a photo slot (SlotSourceCrop with the zoom
// and offsets); a picture with an alpha channel is stretched over the whole
// of ADest instead. Nothing without pixels or with an empty ADest.
void DrawCoverImageInto(QPainter& ACanvas, const QImage* AImage, const QRect& ADest, double AZoom, double AOffX,
                        double AOffY);

// Paints the whole stage AStage (its size is the view's) for ACover. The
// guide picture is stretched over the board at CoverGuideImageOpacity above
// everything else (its transparent parts leave the cover as it is).
void PaintCoverStage(QImage& AStage, const TAlbumCover& ACover, const TCoverView& AView,
                     const TCoverStageSources& ASources);
