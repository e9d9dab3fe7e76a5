#pragma once
// Set-up shared by the message dialogs and the prompts (inside the module).

#include <QRect>
#include <QString>

#include "platform/Colors.h"

class QDialog;
class QLabel;
class QWidget;

// Fixed dialog with only the close box, "Segoe UI" 9 pt, Background colour.
void VYXSetupDialogForm(QDialog& AForm, const QString& ACaption);
// Fixes the client size and centres the form on the screen.
void VYXFixClientSize(QDialog& AForm, int AWidth, int AHeight);
// A plain-text label in the form's font.
QLabel* VYXNewLabel(QWidget* AParent, const QRect& ABounds, const QString& AText, TColor AColor, bool ABold,
                    bool AWordWrap);
