#pragma once
// The control set's 17 built-in icons (white drawings whose shape lies in the
// alpha channel), tinted on demand through a one-colour-per-icon cache, and the
// flat square icon button that shows one of them with a hover hint.

#include <QImage>
#include <QString>
#include <cstdint>

#include "ui/UVYXControlsBase.h"

enum TVYXIconGlyph : std::uint8_t {
  migNone = 0,
  migHandle = 1,
  migFrame = 2,
  migImage = 3,
  migText = 4,
  migGradient = 5,
  migSpacer = 6,
  migEditPhoto = 7,
  migRemovePhoto = 8,
  migDuplicate = 9,
  migDelete = 10,
  migAlignLeft = 11,
  migAlignTop = 12,
  migAlignRight = 13,
  migAlignBottom = 14,
  migMore = 15,
  migRotateLeft = 16,
  migRotateRight = 17,
};
constexpr int VYXIconGlyphCount = 18;

// "vyx_handle", "vyx_frame", ...; empty for migNone.
QString VYXIconResourceName(TVYXIconGlyph AGlyph);

// The icon with every pixel's colour replaced by AColor (alpha kept). The image
// belongs to the cache and stays valid only until the same glyph is asked for in
// another colour or the cache is freed: draw it at once. Null for migNone.
const QImage* VYXTintedIcon(TVYXIconGlyph AGlyph, TColor AColor);

// Frees every cached tinted icon.
void FreeVYXIconCache();

// A flat square button that shows one icon tinted in the state colour; while
// the pointer is over it, HintText (when not empty) shows in the shared hint
// just below its centre.
class TVYXIconButton : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXIconButton(QWidget* AParent = nullptr);

  TVYXIconGlyph Glyph() const { return FGlyph; }
  void SetGlyph(TVYXIconGlyph V);
  QString HintText() const { return FHintText; }
  void SetHintText(const QString& V) { FHintText = V; }

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  TVYXIconGlyph FGlyph = migNone;
  QString FHintText;
};
