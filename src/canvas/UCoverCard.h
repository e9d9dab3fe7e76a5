#pragma once
// The main window's pictures of the album cover: the pages strip's cover card
// (120 x 58) and the canvas's cover preview, both painted by the cover
// painter that the export uses.

#include <QImage>
#include <QRect>

#include "render/UExportRendererCover.h"

// Where a board of ABoardW x ABoardH fits, kept in proportion and centred,
// inside a box of ABoxW x ABoxH centred in an area of AAreaW x AAreaH
// (corners rounded half to even).
QRect CoverFitRect(double ABoardW, double ABoardH, int ABoxW, int ABoxH, int AAreaW, int AAreaH);

// The card picture: the cover inside a 110 x 48 box with a $909090 frame, or
// "CAPA" / "Duplo clique" / "para criar" when there is no usable cover. The
// texts show the layout of the cover printed at APrintDpi (PaintCoverSurface).
QImage BuildCoverThumbnail(const TAlbumCover* ACover, const QImage* ABgProxy, const TCoverProxyEvent& AResolve,
                           int APrintDpi = 0);

// The canvas picture, at least 240 x 160: the cover with a $808080 frame and
// its caption, or "CAPA" / "Duplo clique para criar" without a usable cover.
QImage BuildCoverPreview(const TAlbumCover* ACover, const QImage* ABgProxy, const TCoverProxyEvent& AResolve,
                         int ACanvasW, int ACanvasH, int APrintDpi = 0);
