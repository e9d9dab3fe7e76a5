#pragma once
// Fixed-point text of numbers shown to the user.

#include <QChar>
#include <QString>

// Fixed-point text of V with ADecimals decimals and the separator ASep: V is
// first taken to 15 significant digits, then rounded half away from zero; no
// grouping and no "-0".
QString VYXFormatFixed(double V, int ADecimals, QChar ASep);
// V with at most one decimal: one decimal, dropped when it is zero ("3", "3,5").
QString VYXFormatOneDecimal(double V, QChar ASep);
