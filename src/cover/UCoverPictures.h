#pragma once
// The main window's two pictures of the album cover, the pages strip's card
// and the canvas's preview, over the decoded pictures they share.

#include <QImage>

#include "cover/UCoverProxies.h"

class TAlbumProject;

class TCoverPictures {
 public:
  const QImage& Thumbnail() const { return FThumbnail; }
  const QImage& Preview() const { return FPreview; }

  // Builds the card's picture of the project's cover (empty without a
  // project); ARunner decodes the pictures new to the cover.
  void BuildThumbnail(const TAlbumProject* AProject, const TWorkRunner& ARunner = {});
  // Decodes (by ARunner) the pictures the card's picture needs and forgets
  // the card's picture: it is due until BuildThumbnail paints it.
  void PrepareThumbnail(const TAlbumProject* AProject, const TWorkRunner& ARunner = {});
  bool ThumbnailDue() const { return FThumbnailDue; }
  // Builds the preview at the canvas size, at least 240 x 160; empty without
  // a project.
  void BuildPreview(const TAlbumProject* AProject, int ACanvasW, int ACanvasH);
  // Forgets both pictures and the decoded pictures behind them.
  void Clear();

 private:
  TCoverProxies FProxies;
  QImage FThumbnail;
  QImage FPreview;
  bool FThumbnailDue = false;
};
