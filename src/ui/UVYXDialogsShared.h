#pragma once
// Set-up shared by the themed dialogs: the message dialogs, the prompts and
// the update offer.

#include <QRect>
#include <QString>

#include "platform/Colors.h"
#include "ui/UVYXWindowLook.h"

class QDialog;
class QLabel;
class QWidget;

// Fixed dialog with only the close box, "Segoe UI" 9 pt, Background colour.
void VYXSetupDialogForm(QDialog& AForm, const QString& ACaption);
// Fixes the client size and centres the form on the screen.
void VYXFixClientSize(QDialog& AForm, int AWidth, int AHeight);
