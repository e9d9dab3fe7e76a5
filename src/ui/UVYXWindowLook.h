#pragma once
// Small helpers the windows built in code share: the window's font and
// background, and transparent labels in a given colour.

#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QString>

#include "platform/Colors.h"

class QPalette;
class QWidget;

// "Segoe UI" at APointSize points and a filled background in ABackground.
void VYXApplyWindowLook(QWidget& AWindow, int APointSize, TColor ABackground);
// The disabled group of APal: texts in the theme's disabled colour and no
// embossed (light) copy under them, so a disabled item looks dimmed.
void VYXSetDisabledLook(QPalette& APal);
// Gives the application palette that disabled look, for every plain Qt
// widget (menus, Qt's own dialogs).
void VYXInstallAppPalette();
// Fills the widget's background with AColor.
void VYXSetBackground(QWidget& AWidget, TColor AColor);
// A one-line label for texts of any length (names, paths, messages): a text
// wider than the label is drawn elided at the right and is whole in the
// tooltip (its own, or one the owner set that holds it). text() stays whole.
class TVYXElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TVYXElidedLabel(QWidget* AParent = nullptr);
  // The text as drawn at the label's present width.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString FElisionTip;  // the tooltip this label set for an elided text
};

// How a label with fixed bounds shows its text.
struct TVYXLabelLook {
  bool Bold = false;
  bool WordWrap = false;
  Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
  // One line, elided with the whole text in the tooltip (TVYXElidedLabel).
  bool Elide = false;
};

// The labels of the windows built in code: transparent, plain text (a file
// name or message is never read as markup), text colour AColor.
// This one is sized to its text, with its top left corner at ATopLeft.
QLabel* VYXMakeLabel(QWidget* AParent, const QString& AText, TColor AColor, const QPoint& ATopLeft = QPoint());
// This one keeps ABounds (no automatic size).
QLabel* VYXMakeLabel(QWidget* AParent, const QString& AText, TColor AColor, const QRect& ABounds,
                     const TVYXLabelLook& ALook = {});
