#pragma once
// "Ver foto no tamanho real": one photo file at one image pixel per screen
// pixel in a borderless modal window, panned with the mouse, the arrow keys and
// the wheel. A photo with an active adjustment shows as edited (a JPEG brought
// to sRGB first, as the album draws it); any other without colour conversion.
// A JPEG of a project that applies EXIF orientation is turned upright, any
// other file shows as stored.

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>

#include "model/UAlbumProject.h"
#include "platform/JpegDecoder.h"

// Shows the viewer modally. A missing file or a picture that cannot be loaded
// is reported with a warning message box and opens no window.
void ShowPhotoViewer(const QString& APath, TImageOrientationMode AMode,
                     const TPhotoAdjustment* AAdjustment = nullptr);

// Largest picture the viewer decodes, in pixels: the decoders' ceiling.
constexpr qint64 MaxViewerPixels = MaxRGBImagePixels;

// Loads the picture the viewer shows (opaque, RGB32), with AAdjustment applied
// when it is active; false with a Portuguese reason for a missing, unreadable,
// unsupported or oversized file.
bool LoadViewerPicture(const QString& APath, TImageOrientationMode AMode, QImage& AImage, QString& AError,
                       const TPhotoAdjustment* AAdjustment = nullptr);

class TPhotoViewerForm : public QDialog {
  Q_OBJECT
 public:
  static constexpr int TitleHeight = 32;

  // Sized and centred for AScreen (the screen rectangle). APicture as loaded
  // by LoadViewerPicture.
  TPhotoViewerForm(const QImage& APicture, const QString& AName, const QRect& AScreen);
  // A pan still running gives the screen cursor back.
  ~TPhotoViewerForm() override;

  int ViewW() const { return width(); }
  int ViewH() const { return height() - TitleHeight; }
  int MaxOffX() const;
  int MaxOffY() const;
  QRect CloseRect() const { return QRect(width() - 40, 0, 40, TitleHeight); }
  void ClampOffsets();

  int OffX() const { return FOffX; }
  int OffY() const { return FOffY; }
  bool Dragging() const { return FDragging; }
  bool CloseHot() const { return FCloseHot; }
  const QImage& Picture() const { return FBmp; }
  // The title line: name, size and, when the picture can be panned, the hint.
  QString TitleText() const;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;

 private:
  void EndDrag();

  QImage FBmp;
  QString FName;
  int FOffX = 0, FOffY = 0;
  bool FDragging = false;
  QPoint FDrag;
  bool FCloseHot = false;
};
