#pragma once
// The cover designer's stage geometry: the board fitted into the stage and
// scaled by the view, the objects' boxes in stage pixels (y downwards), what
// lies under the pointer, and the stacking bounds. Pure computations over
// (cover, stage size, zoom, pan).

#include <QPoint>

class TAlbumCover;
class TCoverObject;

// Pixels kept free on each side of the fitted board.
constexpr int CoverBoardMargin = 34;
// Hit tolerance of every handle, in each axis.
constexpr int CoverHandleHit = 10;
// Distance of the rotation handle above the middle of the box's top edge.
constexpr int CoverRotHandleGap = 26;
// The pan may move the board's centre by this share of the stage size.
constexpr double CoverPanLimit = 0.8;

// The stage and its view.
struct TCoverView {
  int Width = 0, Height = 0;  // the stage in pixels
  double Zoom = 1.0;
  double PanX = 0, PanY = 0;
};

// A rectangle in stage pixels, edges included.
struct TCoverPxRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TCoverPxRect&) const = default;
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

// The board's rectangle on the stage; (0,0,0,0) without a board size or
// without room for it beside the margins.
TCoverPxRect CoverBoardRect(const TAlbumCover& ACover, const TCoverView& AView);
// Keeps the pan within the limits of the stage size.
void ClampCoverPan(TCoverView& AView);

// The box (AX, AY, AW, AH), in fractions of the board ABoard, in stage pixels;
// edges saturate instead of overflowing.
TCoverPxRect CoverFractionRectPx(const TCoverPxRect& ABoard, double AX, double AY, double AW, double AH);
// The object's unrotated box on the board ABoard.
TCoverPxRect CoverObjRectPx(const TCoverPxRect& ABoard, const TCoverObject& AObject);
// The centre of a box (integer halves truncated towards zero).
QPoint CoverRectCenter(const TCoverPxRect& ARect);
// P turned about C by ADeg degrees (clockwise on screen for positive angles).
QPoint CoverRotPt(QPoint P, QPoint C, double ADeg);

// The hit tests below find nothing on an empty board (nothing is shown).

// The resize handle of AObject under (mx, my): true with AHX, AHV in -1, 0, 1
// (left/centre/right, top/middle/bottom). Overlapping handles: the first in
// the order (-1,-1), (-1,0), (-1,1), (0,-1), (0,1), (1,-1), (1,0), (1,1).
bool CoverHandleAt(const TCoverPxRect& ABoard, const TCoverObject& AObject, int mx, int my, int& AHX, int& AHV);
// True when (mx, my) is on AObject's rotation handle.
bool CoverRotHandleAt(const TCoverPxRect& ABoard, const TCoverObject& AObject, int mx, int my);
// The index of the frontmost visible object under (mx, my), or -1. Edges
// count as inside; among equal ZOrder the later object in the list wins.
int CoverObjectHit(const TAlbumCover& ACover, const TCoverPxRect& ABoard, int mx, int my);

// The greatest / least ZOrder, each compared with 0.
int CoverMaxZ(const TAlbumCover& ACover);
int CoverMinZ(const TAlbumCover& ACover);
