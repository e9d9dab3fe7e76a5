#pragma once
// The album cover: the printer's template (board, guides), the background and
// the free objects placed on the board. Every copy operation is deep.

#include "model/UObjectEffects.h"
#include "platform/Colors.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

enum TCoverGuideOrientation : std::uint8_t { cgoVertical = 0, cgoHorizontal = 1 };

enum TCoverGuideKind : std::uint8_t {
  cgkUnknown = 0,
  cgkBleed = 1,
  cgkTrim = 2,
  cgkSafe = 3,
  cgkFold = 4,
  cgkSpine = 5,
  cgkOpeningCrease = 6,
  cgkGeneric = 7,
};

enum TCoverObjectKind : std::uint8_t { cokPhoto = 0, cokImage = 1, cokText = 2, cokGradient = 3 };

enum TCoverTextAlign : std::uint8_t { ctaLeft = 0, ctaCenter = 1, ctaRight = 2 };

// One guide line of the template.
class TCoverGuide {
 public:
  TCoverGuideOrientation Orientation = cgoVertical;
  double PositionCm = 0;  // from the left edge (vertical) or the top edge (horizontal)
  TCoverGuideKind Kind = cgkUnknown;
  QString LabelText;

  // Copies the four fields; nothing without a source.
  void Assign(const TCoverGuide* source);
  std::unique_ptr<TCoverGuide> Clone() const;
};

// The printer's cover template.
class TCoverTemplate {
 public:
  TCoverTemplate();
  virtual ~TCoverTemplate();
  TCoverTemplate(const TCoverTemplate&) = delete;
  TCoverTemplate& operator=(const TCoverTemplate&) = delete;

  std::vector<std::unique_ptr<TCoverGuide>>& Guides() { return FGuides; }
  const std::vector<std::unique_ptr<TCoverGuide>>& Guides() const { return FGuides; }

  // Texts empty, numbers 0, no guides.
  void Clear();
  // Copies the six values and clones the guides in order; null clears.
  void Assign(const TCoverTemplate* source);

 private:
  std::vector<std::unique_ptr<TCoverGuide>> FGuides;

 public:
  QString SourceName;        // file name of the imported template
  double BoardWidthCm = 0;
  double BoardHeightCm = 0;
  double ReferenceDpiX = 0;  // 0 when the file gives none
  double ReferenceDpiY = 0;
  QString GuideImagePath;    // image shown over the board as a guide
};

// One free object on the cover board (its shadow and glow in TObjectEffects).
class TCoverObject : public TObjectEffects {
 public:
  QString Id;
  TCoverObjectKind Kind = cokPhoto;
  double X = 0.1, Y = 0.1, W = 0.3, H = 0.3;  // fractions of the board
  double RotationDeg = 0;
  std::uint8_t Opacity = 255;
  bool Visible = true;
  bool Locked = false;
  int ZOrder = 0;
  QString DisplayName;
  QString FilePath;
  double Zoom = 1.0;
  double OffsetX = 0, OffsetY = 0;
  double BorderWidthMm = 0;
  TColor BorderColor = 0;
  QString Text;
  QString FontName = QStringLiteral("Arial");
  double FontSizePt = 24;
  TColor FontColor = 0;
  bool Bold = false, Italic = false;
  TCoverTextAlign Alignment = ctaLeft;
  bool TextStrokeEnabled = false;
  TColor TextStrokeColor = 0;
  double TextStrokeWidthPt = 1.0;
  bool TextShadowEnabled = false;  // earlier text-only shadow
  TColor TextShadowColor = 0;
  std::uint8_t TextShadowOpacity = 180;
  double TextShadowOffsetXPt = 2.0, TextShadowOffsetYPt = 2.0;
  TColor GradColor0 = 0xFFFFFF, GradColor1 = 0xFFFFFF;
  std::uint8_t GradAlpha0 = 0, GradAlpha1 = 255;
  double GradAngleDeg = 0;
  QString MaskPng;  // Base64 of a grey PNG; empty = no mask

  // Copies every field including Id; nothing without a source.
  void Assign(const TCoverObject* source);
  std::unique_ptr<TCoverObject> Clone() const;
  bool IsPhoto() const { return Kind == cokPhoto; }
};

// An image placed in a rectangle of the background.
class TCoverBackgroundRegion {
 public:
  double RectX = 0, RectY = 0, RectW = 1, RectH = 1;  // fractions of the board
  QString FilePath;
  double Zoom = 1.0;
  double OffsetX = 0, OffsetY = 0;

  void Assign(const TCoverBackgroundRegion* source);
  std::unique_ptr<TCoverBackgroundRegion> Clone() const;
};

class TCoverBackground {
 public:
  TCoverBackground();
  virtual ~TCoverBackground();
  TCoverBackground(const TCoverBackground&) = delete;
  TCoverBackground& operator=(const TCoverBackground&) = delete;

  std::vector<std::unique_ptr<TCoverBackgroundRegion>>& Regions() { return FRegions; }
  const std::vector<std::unique_ptr<TCoverBackgroundRegion>>& Regions() const { return FRegions; }

  // White, no image, zoom 1, offsets 0, no regions.
  void Clear();
  // Copies the values and clones the regions in order; null clears.
  void Assign(const TCoverBackground* source);

 private:
  std::vector<std::unique_ptr<TCoverBackgroundRegion>> FRegions;

 public:
  TColor BaseColor = 0xFFFFFF;
  QString ImagePath;  // whole-board image; empty = none
  double ImageZoom = 1.0;
  double ImageOffsetX = 0, ImageOffsetY = 0;
};

class TAlbumCover {
 public:
  TAlbumCover();
  virtual ~TAlbumCover();
  TAlbumCover(const TAlbumCover&) = delete;
  TAlbumCover& operator=(const TAlbumCover&) = delete;

  TCoverTemplate& Template() { return *FTemplate; }
  const TCoverTemplate& Template() const { return *FTemplate; }
  TCoverBackground& Background() { return *FBackground; }
  const TCoverBackground& Background() const { return *FBackground; }
  std::vector<std::unique_ptr<TCoverObject>>& Objects() { return FObjects; }
  const std::vector<std::unique_ptr<TCoverObject>>& Objects() const { return FObjects; }

  // Not enabled, template and background cleared, no objects.
  void Clear();
  // Deep copy of the source (objects cloned in order, ids kept); null clears.
  void Assign(const TAlbumCover* source);
  std::unique_ptr<TAlbumCover> Clone() const;

  // A new GUID: 36 lower-case characters without braces.
  static QString NewObjectId();

  // True when the path is not empty and a photo object uses that file.
  bool ReferencesPhoto(const QString& path) const;

 private:
  std::unique_ptr<TCoverTemplate> FTemplate;
  std::unique_ptr<TCoverBackground> FBackground;
  std::vector<std::unique_ptr<TCoverObject>> FObjects;

 public:
  bool Enabled = false;  // the album has a cover
};

// Whether two covers hold the same values everywhere: template, guides,
// background, regions and objects, lists in the same order; numbers exactly.
// The object at index ASkipObject is compared only by its ZOrder.
bool SameCover(const TAlbumCover& A, const TAlbumCover& B, int ASkipObject = -1);
