/*
 * Loads the built-in PNG icons from compiled resources, recolours them, and caches one tinted
 * image per glyph. VYXTintedIcon maps the glyph to a resource name and returns the cached image
 * when the same colour was asked for last. Otherwise it rebuilds the image, replacing each pixel's
 * RGB with the tint and keeping alpha. TVYXIconButton paints a hover or pressed face, then the
 * icon in the enabled or disabled text colour, and shows or hides the shared hint as the pointer
 * enters or leaves.
 */
#include "ui/UVYXControlsIcons.h"

#include <QEnterEvent>
#include <QPainter>
#include <array>
#include <memory>

#include "ui/UVYXControlsHint.h"
#include "ui/UVYXTheme.h"


static void InitIconResources() {
  // Static local initialisation runs the lambda once, so the resources are registered only once
  // however often icons load.
  static const bool done = [] {
    Q_INIT_RESOURCE(vyx_icons);
    return true;
  }();
  (void)done;
}

namespace {

struct TVYXIconCacheEntry {
  TColor Color = 0;
  // Color is meaningful only while Image is set.
  std::unique_ptr<QImage> Image;
};

std::array<TVYXIconCacheEntry, VYXIconGlyphCount>& IconCache() {
  static std::array<TVYXIconCacheEntry, VYXIconGlyphCount> cache;
  return cache;
}

}  // namespace

QString VYXIconResourceName(TVYXIconGlyph AGlyph) {
  // Indexed by glyph value, so the order must follow TVYXIconGlyph; index 0 (migNone) has no
  // resource.
  static const char* const names[VYXIconGlyphCount] = {
      "",           "vyx_handle",      "vyx_frame",     "vyx_image",       "vyx_text",
      "vyx_gradient", "vyx_spacing",   "vyx_edit",      "vyx_remove",      "vyx_duplicate",
      "vyx_delete", "vyx_align_left",  "vyx_align_top", "vyx_align_right", "vyx_align_bottom",
      "vyx_more",   "vyx_rotate_left", "vyx_rotate_right"};
  // Rejects values past the table, since the enum's byte can hold values up to 255.
  if (AGlyph >= VYXIconGlyphCount) return QString();
  return QLatin1String(names[AGlyph]);
}

const QImage* VYXTintedIcon(TVYXIconGlyph AGlyph, TColor AColor) {
  const QString name = VYXIconResourceName(AGlyph);
  if (name.isEmpty()) return nullptr;
  // Only the RGB bits are kept, so colours that differ just in the top byte share one cache entry.
  const TColor tint = AColor & 0xFFFFFF;
  TVYXIconCacheEntry& entry = IconCache()[AGlyph];
  if (entry.Image && entry.Color == tint) return entry.Image.get();

  // The entry is cleared before reloading so that a failed load leaves it empty instead of holding
  // the old colour's image.
  entry.Image.reset();
  InitIconResources();
  QImage source(QStringLiteral(":/icons/") + name, "PNG");
  if (source.isNull()) return nullptr;
  // Non-premultiplied ARGB32 lets each pixel keep its stored alpha while its colour bits are
  // overwritten.
  QImage tinted = source.convertToFormat(QImage::Format_ARGB32);
  const QRgb rgb = qRgb(ColorRed(tint), ColorGreen(tint), ColorBlue(tint)) & 0xFFFFFF;
  for (int y = 0; y < tinted.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(tinted.scanLine(y));
    for (int x = 0; x < tinted.width(); ++x) row[x] = (row[x] & 0xFF000000u) | rgb;
  }
  entry.Color = tint;
  entry.Image = std::make_unique<QImage>(std::move(tinted));
  return entry.Image.get();
}

void FreeVYXIconCache() {
  for (TVYXIconCacheEntry& entry : IconCache()) entry.Image.reset();
}

// ---- TVYXIconButton --------------------------------------------------------

TVYXIconButton::TVYXIconButton(QWidget* AParent) : TVYXCustomControl(AParent) {
  resize(VYXTheme.ControlHeight, VYXTheme.ControlHeight);
  SetTabStop(false);
}

void TVYXIconButton::SetGlyph(TVYXIconGlyph V) {
  if (V == FGlyph) return;
  FGlyph = V;
  update();
}

void TVYXIconButton::enterEvent(QEnterEvent* e) {
  TVYXCustomControl::enterEvent(e);
  // The hint's top-left corner is placed 4 scaled units below the bottom centre, in screen
  // coordinates.
  if (!FHintText.isEmpty())
    VYXShowHint(mapToGlobal(QPoint(width() / 2, height() + VYXScale(this, 4))), FHintText);
}

void TVYXIconButton::leaveEvent(QEvent* e) {
  TVYXCustomControl::leaveEvent(e);
  VYXHideHint();
}

void TVYXIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const int rad = VYXScale(this, VYXTheme.CornerRadius);
  const bool enabled = isEnabled();
  // The parent colour is filled first so the rounded face's corners blend into the background.
  p.fillRect(r, ToQColor(VYXParentColor(this)));

  TColor face = clNone;
  // Pressed takes precedence over hover, and a disabled button paints no face.
  if (enabled && MousePressed())
    face = VYXTheme.SurfacePressed;
  else if (enabled && Hovered())
    face = VYXTheme.SurfaceHover;
  if (face != clNone) {
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(face));
    // Antialiasing is on only for the rounded face; a zero radius draws a plain rectangle instead.
    if (rad >= 1) {
      p.setRenderHint(QPainter::Antialiasing, true);
      p.drawRoundedRect(QRectF(r), rad, rad);
      p.setRenderHint(QPainter::Antialiasing, false);
    } else {
      p.drawRect(r);
    }
  }

  const QImage* icon = VYXTintedIcon(FGlyph, enabled ? VYXTheme.TextPrimary : VYXTheme.TextDisabled);
  // For migNone or a missing resource, only the face is painted.
  if (!icon) return;
  const int inset = VYXScale(this, 5);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // The icon is stretched into the button less 5 scaled units on each side.
  p.drawImage(r.adjusted(inset, inset, -inset, -inset), *icon);
}
