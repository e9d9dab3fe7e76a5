#pragma once
// One object's mask being painted with the brush: the brush settings a window
// keeps from one object to the next, the live 8-bit buffer the strokes paint
// into (row by row from the top, 255 = shown) and, for a window that composes
// them live, the picture under it, the stroke under way and where the brush
// ring is. The spread editor and the cover designer each hold one; they say
// which object is edited, where its box lies on their canvas, and record one
// undo step per stroke (Press begins it, a true Release ends it).

#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>
#include <cstdint>

#include "canvas/UMaskBrush.h"
#include "render/UGradientObject.h"

class TMaskBrushSession {
 public:
  TMaskBrushSettings Brush;

  // The edited object's index, -1 when no mask is being edited.
  int Target() const { return FTarget; }
  bool Editing() const { return FTarget >= 0; }
  // Marks object ATarget as edited, with no stroke and no ring yet; the
  // buffer is loaded apart (Load).
  void Start(int ATarget);
  // Leaves editing: the stroke under way is dropped, the buffers freed.
  void Stop();

  // Replaces the live buffer with the stored mask AMaskPng (base64 PNG), or
  // with a blank one of ANewSize when there is none or it does not decode.
  // The picture layer is dropped; the stroke and the ring are kept.
  void Load(const QString& AMaskPng, QSize ANewSize);
  // Frees the live buffer and the picture layer.
  void FreeBuffers();
  const std::uint8_t* Buf() const { return FBuf.get(); }
  int BufW() const { return FBufW; }
  int BufH() const { return FBufH; }
  // The live buffer as a stored mask (base64 PNG); empty without a buffer.
  QString Encoded() const;
  // Every pixel of the live buffer shown again.
  void Clear();

  // The picture the mask is composed over while editing (row by row).
  void SetPicture(TRGBALayer APicture, int AW, int AH);
  const QRgb* Picture() const { return FPicture.get(); }
  int PictureW() const { return FPictureW; }
  int PictureH() const { return FPictureH; }

  // The brush: radius (print pixels, 2..400) and hardness (0..100 %) from the
  // panel's rows, erase or restore, and ANotches whole notches of the wheel.
  void SetBrush(int ARadiusPx, int AHardnessPct);
  void ToggleErase() { Brush.Erase = !Brush.Erase; }
  void WheelRadius(int ANotches);
  // The brush radius in canvas pixels over an object ABox shows, AObjPx
  // print pixels wide.
  double CanvasRadius(const TMaskBoxOnCanvas& ABox, double AObjPx) const;

  // One dab under canvas point AP on the object ABox shows; dabs along the
  // segment AA .. AB.
  void PaintAt(const TMaskBoxOnCanvas& ABox, double AObjPx, QPoint AP);
  void PaintSegment(const TMaskBoxOnCanvas& ABox, double AObjPx, QPoint AA, QPoint AB);
  // The pointer pressed on the object: a stroke starts with one dab there.
  void Press(const TMaskBoxOnCanvas& ABox, double AObjPx, QPoint AP);
  // The pointer moved: the ring follows it; while a stroke runs and the
  // button is held, the brush paints from the stroke's last point to AP.
  void Move(const TMaskBoxOnCanvas& ABox, double AObjPx, QPoint AP, bool AButtonHeld);
  // The pointer released: true when it ends a stroke (the window stores
  // Encoded() on the object as one step).
  bool Release();
  bool Painting() const { return FPainting; }
  // Drops the stroke under way without ending editing.
  void DropStroke() { FPainting = false; }

  bool CursorShown() const { return FCursorShow; }
  QPoint CursorPt() const { return FCursorPt; }

 private:
  int FTarget = -1;
  TMaskPlane FBuf;
  int FBufW = 0, FBufH = 0;
  TRGBALayer FPicture;
  int FPictureW = 0, FPictureH = 0;
  bool FPainting = false;
  QPoint FLastPt, FCursorPt;
  bool FCursorShow = false;
};
