/*
 * Builds an image object showing a logo file on an album cover. NewAlbumLogoObject reads the
 * picture's pixel size for its aspect ratio, takes the back part's right edge from the template's
 * first vertical guide and turns a fixed physical width into board fractions; the other two
 * functions append that object to the cover.
 */
#include "model/UStudioLogo.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>

#include "model/UAlbumCover.h"
#include "platform/PictureFile.h"

namespace {

// Pixel size of the picture; empty when it cannot be read.
QSize LogoPixelSize(const QString& path) {
  TPictureReader reader;
  if (!reader.Open(path, QByteArray())) return {};
  const QImage image = reader.Reader().read();
  return image.isNull() ? QSize() : image.size();
}

}  // namespace

std::unique_ptr<TCoverObject> NewAlbumLogoObject(const TAlbumCover& cover, const QString& logoFile) {
  if (logoFile.isEmpty() || !QFileInfo(logoFile).isFile()) return nullptr;
  const TCoverTemplate& tpl = cover.Template();
  const double boardW = tpl.BoardWidthCm, boardH = tpl.BoardHeightCm;
  if (!(boardW > 0) || !(boardH > 0)) return nullptr;
  const QSize pixels = LogoPixelSize(logoFile);
  if (pixels.width() <= 0 || pixels.height() <= 0) return nullptr;
  const double aspect = double(pixels.width()) / pixels.height();

  // The back part's right edge as a fraction of the board width; 0.46 when the template has no
  // vertical guide.
  double backRight = 0.46;
  for (const auto& guide : tpl.Guides()) {
    if (guide->Orientation == cgoVertical) {
      backRight = guide->PositionCm / boardW;
      break;
    }
  }
  // Without this bound, a guide at the board's left edge would give a negative upper limit for x.
  backRight = std::clamp(backRight, 0.15, 0.9);

  const double physW = 0.8 * boardW < 2.5 ? 0.3 * boardW : 2.5;
  const double physH = physW / aspect;
  const double w = physW / boardW, h = physH / boardH;
  // Lower limit first, upper limit last: the upper one wins.
  const double x = std::min(std::max(backRight * 0.5 - w * 0.5, 0.02), backRight - w - 0.01);
  const double y = std::min(std::max(0.82 - h * 0.5, 0.02), 1 - h - 0.02);

  auto obj = std::make_unique<TCoverObject>();
  obj->Id = TAlbumCover::NewObjectId();
  obj->Kind = cokImage;
  obj->FilePath = logoFile;
  obj->X = x;
  obj->Y = y;
  obj->W = w;
  obj->H = h;
  obj->RotationDeg = 0;
  obj->Opacity = 255;
  obj->Visible = true;
  obj->Locked = false;
  // 0 on an empty cover, else one above the highest ZOrder present.
  int zOrder = 0;
  if (!cover.Objects().empty()) {
    zOrder = std::max_element(cover.Objects().begin(), cover.Objects().end(),
                              [](const auto& a, const auto& b) { return a->ZOrder < b->ZOrder; })
                 ->get()
                 ->ZOrder +
             1;
  }
  obj->ZOrder = zOrder;
  return obj;
}

bool InsertAlbumLogoObject(TAlbumCover* cover, const QString& logoFile) {
  std::unique_ptr<TCoverObject> logo = cover ? NewAlbumLogoObject(*cover, logoFile) : nullptr;
  if (!logo) return false;
  cover->Objects().push_back(std::move(logo));
  return true;
}

void MaybeInsertAlbumLogo(TAlbumCover* cover, const QString& logoFile) {
  if (cover && cover->Enabled && cover->Objects().empty()) InsertAlbumLogoObject(cover, logoFile);
}
