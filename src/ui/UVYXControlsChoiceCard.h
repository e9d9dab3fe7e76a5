#pragma once
// A large clickable card with a picture, a bold title and a description. The
// pictures come from optional PNG files in the "onboarding" folder beside the
// executable ("auto.png", "guided.png", "free.png", looked for once per run);
// a card whose file is missing or unreadable draws a vector picture instead.

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>

#include "ui/UVYXControlsBase.h"

class QPainter;

enum TVYXChoiceCardGlyph : std::uint8_t { mccgNone = 0, mccgAuto = 1, mccgGuided = 2, mccgFree = 3 };

class TVYXChoiceCard : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXChoiceCard(QWidget* AParent = nullptr);

  TVYXChoiceCardGlyph Glyph() const { return FGlyph; }
  void SetGlyph(TVYXChoiceCardGlyph V);
  QString Title() const { return FTitle; }
  void SetTitle(const QString& V);
  QString Description() const { return FDescription; }
  void SetDescription(const QString& V);

  // The vector picture of the glyph in AColor inside R.
  void PaintGlyph(QPainter& ACanvas, const QRect& R, TColor AColor) const;
  // The bold title and below it the description, both wrapped.
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  QRect PictureRect() const;
  TVYXChoiceCardGlyph FGlyph = mccgNone;
  QString FTitle;
  QString FDescription;
};

// The onboarding picture of a glyph (null image for mccgNone or when its file
// was missing or unreadable). The folder is read on the first call only.
QImage OnboardingGlyphFor(TVYXChoiceCardGlyph AGlyph);
// A PNG file, or a null image when it is absent or cannot be read.
QImage TryLoadPng(const QString& AFile);
// Forgets the loaded pictures so the next call reads AFolder (empty: the
// "onboarding" folder beside the executable). For tests.
void ResetOnboardingGlyphs(const QString& AFolder = QString());

// Where a picture of APicture size goes inside R: scaled (up or down) to fit,
// aspect kept, centred. Empty when the picture has no area.
QRect FittedPictureRect(const QRect& R, const QSize& APicture);
// Draws the picture stretched into FittedPictureRect.
void DrawFittedPng(QPainter& ACanvas, const QRect& R, const QImage& APng);
