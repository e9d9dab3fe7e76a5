#pragma once

#include <QChar>


// The user's decimal separator, read once from the system locale. Numbers in
// INI files (project, libraries, settings) are written and read with it.
QChar DecimalSeparator();

// Overrides the separator (tests); a null QChar restores the system's.
void SetDecimalSeparator(QChar sep);


// The user's date separator: the first character between the day, month and
// year fields of the system locale's short date form; "/" when that form has
// none of "/", ".", "-".
QChar DateSeparator();
