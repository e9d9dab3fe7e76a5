/*
 * The choice card: a clickable tile showing an onboarding picture above a wrapped bold title and a
 * description, plus the helpers that find and fit those pictures. The three PNG images are read
 * once into a process-wide cache on the first OnboardingGlyphFor call; ResetOnboardingGlyphs
 * clears that cache and can point it at another folder. Painting picks state colours, draws the
 * frame, then either the PNG scaled into the picture band or, when it is null, a drawn vector
 * glyph, then the texts at the places CaptionPlaces computes below the picture.
 */
#include "ui/UVYXControlsChoiceCard.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "platform/Rounding.h"
#include "platform/ScreenCursors.h"
#include "ui/UVYXTheme.h"


namespace {

// Tried is set before any loading, so a missing or unreadable file is not looked for again on
// every paint; its image simply stays null.
struct TOnboardingGlyphs {
  bool Tried = false;
  QString Folder;  // empty: beside the executable
  QImage Auto, Guided, Free;
};

TOnboardingGlyphs& Onboarding() {
  static TOnboardingGlyphs glyphs;
  return glyphs;
}

void EnsureOnboardingGlyphsLoaded() {
  TOnboardingGlyphs& g = Onboarding();
  if (g.Tried) return;
  g.Tried = true;
  QString folder = g.Folder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/onboarding")
                                      : g.Folder;
  // A folder given with or without a trailing slash gives the same file paths.
  if (!folder.endsWith(u'/')) folder += u'/';
  g.Auto = TryLoadPng(folder + QStringLiteral("auto.png"));
  g.Guided = TryLoadPng(folder + QStringLiteral("guided.png"));
  g.Free = TryLoadPng(folder + QStringLiteral("free.png"));
}

}  // namespace

QImage TryLoadPng(const QString& AFile) {
  // A directory or an absent path returns a null image before the loader is asked.
  if (!QFileInfo(AFile).isFile()) return QImage();
  QImage image;
  if (!image.load(AFile, "PNG")) return QImage();
  return image;
}

QImage OnboardingGlyphFor(TVYXChoiceCardGlyph AGlyph) {
  EnsureOnboardingGlyphsLoaded();
  switch (AGlyph) {
    case mccgAuto: return Onboarding().Auto;
    case mccgGuided: return Onboarding().Guided;
    case mccgFree: return Onboarding().Free;
    default: return QImage();
  }
}

// Assigning a fresh struct drops the images and clears Tried, so the next lookup loads again, from
// AFolder.
void ResetOnboardingGlyphs(const QString& AFolder) { Onboarding() = TOnboardingGlyphs{false, AFolder, {}, {}, {}}; }

QRect FittedPictureRect(const QRect& R, const QSize& APicture) {
  if (APicture.width() <= 0 || APicture.height() <= 0) return QRect();
  // The smaller ratio makes the picture fit both ways: a 200x100 picture in a 100x100 rect scales
  // by 0.5 to 100x50 and sits 25 px down.
  const double scale = std::min(double(R.height()) / APicture.height(), double(R.width()) / APicture.width());
  const int w = RoundToInt(APicture.width() * scale);
  const int h = RoundToInt(APicture.height() * scale);
  return QRect(R.left() + (R.width() - w) / 2, R.top() + (R.height() - h) / 2, w, h);
}

void DrawFittedPng(QPainter& ACanvas, const QRect& R, const QImage& APng) {
  const QRect target = FittedPictureRect(R, APng.size());
  // A picture with no area gives an empty target and nothing is drawn.
  if (target.isEmpty()) return;
  // save and restore keep the smooth-scaling hint from reaching the card's later drawing.
  ACanvas.save();
  ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
  ACanvas.drawImage(target, APng);
  ACanvas.restore();
}

// ---- TVYXChoiceCard --------------------------------------------------------

TVYXChoiceCard::TVYXChoiceCard(QWidget* AParent) : TVYXCustomControl(AParent) {
  resize(160, 180);
  setCursor(ScreenCursor(crHandPoint));
}

void TVYXChoiceCard::SetGlyph(TVYXChoiceCardGlyph V) {
  if (V == FGlyph) return;
  FGlyph = V;
  update();
}

void TVYXChoiceCard::SetTitle(const QString& V) {
  if (V == FTitle) return;
  FTitle = V;
  update();
}

void TVYXChoiceCard::SetDescription(const QString& V) {
  if (V == FDescription) return;
  FDescription = V;
  update();
}

void TVYXChoiceCard::keyPressEvent(QKeyEvent* e) {
  // Space and Enter click the card only while it is enabled; other keys go to the base class.
  if (isEnabled() && (e->key() == Qt::Key_Space || VYXIsEnterKey(e->key()))) {
    e->accept();
    Click();
    return;
  }
  TVYXCustomControl::keyPressEvent(e);
}

void TVYXChoiceCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  const int rad = VYXScale(this, VYXTheme.CornerRadius);

  // Disabled greys the face and text; pressed and hovered tint the face and use the accent border;
  // focus forces the accent border and adds one pixel of border width.
  TColor bg = VYXTheme.SurfaceAlt, bc = VYXTheme.Border, tc = VYXTheme.TextPrimary;
  if (!isEnabled()) {
    bg = VYXTheme.ControlDisabled;
    tc = VYXTheme.TextDisabled;
  } else if (MousePressed()) {
    bg = VYXTheme.SurfacePressed;
    bc = VYXTheme.Accent;
  } else if (Hovered()) {
    bg = VYXTheme.SurfaceHover;
    bc = VYXTheme.Accent;
  }
  const bool focused = isEnabled() && hasFocus();
  if (focused) bc = VYXTheme.Accent;
  VYXDrawSurface(p, r, bg, bc, VYXParentColor(this), rad,
                 VYXScale(this, VYXTheme.BorderWidth) + (focused ? 1 : 0));

  const QRect picture = PictureRect();
  const QImage png = OnboardingGlyphFor(FGlyph);
  // A loaded PNG replaces the vector glyph entirely.
  if (!png.isNull())
    DrawFittedPng(p, picture, png);
  else
    PaintGlyph(p, picture, tc);

  p.setBrush(Qt::NoBrush);
  const QVector<TVYXCaptionPlace> places = CaptionPlaces();
  // Top-left and wrapped, the same flags CaptionPlaces measures the title with.
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  p.setFont(places[0].Font);
  p.setPen(ToQColor(tc));
  p.drawText(places[0].Rect, flags, places[0].Text);
  p.setFont(places[1].Font);
  p.setPen(ToQColor(VYXTheme.TextSecondary));
  p.drawText(places[1].Rect, flags, places[1].Text);
}

QRect TVYXChoiceCard::PictureRect() const {
  const QRect r = rect();
  // A band 56 scaled px high, inset 16 on the left, top and right: on a 160 px card at 96 DPI it
  // spans x 16 to 143 and y 16 to 71.
  const int pad = VYXScale(this, 16);
  return QRect(QPoint(r.left() + pad, r.top() + pad),
               QPoint(r.right() + 1 - pad - 1, r.top() + pad + VYXScale(this, 56) - 1));
}

QVector<TVYXCaptionPlace> TVYXChoiceCard::CaptionPlaces() const {
  const QRect r = rect();
  const int pad = VYXScale(this, 16);
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  QFont bold = font();
  bold.setBold(true);
  // The title starts 10 px below the picture and may use everything down to the bottom padding.
  const QRect titleArea(QPoint(r.left() + pad, PictureRect().bottom() + 1 + VYXScale(this, 10)),
                        QPoint(r.right() - pad, r.bottom() - pad));
  // The wrapped title is measured in the bold font so the description starts 6 px under its last
  // line; with no title it starts 6 px under the title area's top.
  const QRect titleUsed = QFontMetrics(bold).boundingRect(titleArea, flags, FTitle);
  const int titleBottom = FTitle.isEmpty() ? titleArea.top() : titleUsed.bottom() + 1;
  const QRect descArea(QPoint(r.left() + pad, titleBottom + VYXScale(this, 6)), QPoint(r.right() - pad, r.bottom() - pad));
  // Both places are marked as wrapping; the title's place is the whole area below the picture, not
  // just the height its text uses.
  return {{FTitle, titleArea, bold, true}, {FDescription, descArea, font(), true}};
}

void TVYXChoiceCard::PaintGlyph(QPainter& ACanvas, const QRect& R, TColor AColor) const {
  if (FGlyph == mccgNone) return;
  auto S = [this](int n) { return VYXScale(this, n); };
  const QColor color = ToQColor(AColor);
  // Every stroke is at least 1 px wide, with square caps and mitred corners.
  auto pen = [&](int width) { ACanvas.setPen(QPen(color, std::max(1, width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)); };
  // Outline of the rectangle (l, t)-(r, b) with r and b exclusive.
  auto frame = [&](int l, int t, int rr, int b) { ACanvas.drawRect(QRect(QPoint(l, t), QPoint(rr - 1, b - 1))); };
  // The right edge is inclusive in Qt, hence the +1: a band from 16 to 143 gives cx = (16 + 143 +
  // 1) / 2 = 80.
  const int cx = (R.left() + R.right() + 1) / 2;
  const int cy = (R.top() + R.bottom() + 1) / 2;
  // Large parts scale with the shorter side s and small details with VYXScale, so the shapes keep
  // their proportions in a wide band.
  const int s = std::min(R.width(), R.height());

  ACanvas.save();
  ACanvas.setRenderHint(QPainter::Antialiasing, true);
  ACanvas.setBrush(Qt::NoBrush);
  switch (FGlyph) {
    case mccgAuto: {  // a magic wand with a sparkle at its tip
      pen(S(2));
      // The wand runs from a third of s below-left of the centre to a tip a quarter of s
      // above-right; a cross and a thinner X form the sparkle, and a filled dot marks the handle
      // end.
      const QPoint tip(cx + s / 4, cy - s / 4);
      ACanvas.drawLine(QPoint(cx - s / 3, cy + s / 3), tip);
      ACanvas.drawLine(QPoint(tip.x(), tip.y() - S(12)), QPoint(tip.x(), tip.y() + S(5)));
      ACanvas.drawLine(QPoint(tip.x() - S(9), tip.y() - S(3)), QPoint(tip.x() + S(9), tip.y() - S(3)));
      pen(S(1));
      ACanvas.drawLine(QPoint(tip.x() - S(6), tip.y() - S(9)), QPoint(tip.x() + S(6), tip.y() + S(3)));
      ACanvas.drawLine(QPoint(tip.x() + S(6), tip.y() - S(9)), QPoint(tip.x() - S(6), tip.y() + S(3)));
      ACanvas.setBrush(color);
      ACanvas.drawEllipse(QRect(QPoint(cx - s / 3 - S(3), cy + s / 3 - S(3)), QPoint(cx - s / 3 + S(3) - 1, cy + s / 3 + S(3) - 1)));
      break;
    }
    case mccgGuided: {  // a board with a suggestion pointing into it
      pen(S(2));
      frame(cx - s / 3, cy - s / 8, cx + s / 3, cy + s / 3);
      // The filled note sits near the band's top; the thin arrow runs from its lower edge to a
      // point just inside the board's top, with two short strokes as its head.
      ACanvas.fillRect(QRect(QPoint(cx + s / 8, cy - s / 2), QPoint(cx + s / 8 + S(16) - 1, cy - s / 2 + S(12) - 1)), color);
      pen(S(1));
      const QPoint a(cx - s / 12, cy - s / 10);
      ACanvas.drawLine(QPoint(cx + s / 8 + S(6), cy - s / 2 + S(12)), a);
      ACanvas.drawLine(QPoint(a.x() - S(5), a.y() - S(4)), a);
      ACanvas.drawLine(a, QPoint(a.x() + S(2), a.y() - S(6)));
      break;
    }
    case mccgFree:  // three free frames
      pen(S(2));
      // A tall outline left of centre, a short one to the right, and a wide one across the lower
      // part.
      frame(cx - s / 3, cy - s / 3, cx - S(4), cy + s / 6);
      frame(cx + S(4), cy - s / 3, cx + s / 3, cy - S(2));
      frame(cx - s / 6, cy + S(10), cx + s / 3, cy + s / 3);
      break;
    default:
      break;
  }
  ACanvas.restore();
}
