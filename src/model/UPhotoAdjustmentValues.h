#pragma once
// The 13 values of a photo adjustment in an INI document, under keys made of a
// prefix and the field name (Adj0000Enabled ... Adj0000BlackAndWhite).

#include <QString>

class TMemIniFile;
class TPhotoAdjustment;

void WriteAdjustmentValues(const TPhotoAdjustment& adj, TMemIniFile& ini, const QString& section,
                           const QString& prefix);
// Missing or malformed values take the reset values (Enabled true, numbers 0,
// black and white off).
void ReadAdjustmentValues(TPhotoAdjustment& adj, const TMemIniFile& ini, const QString& section,
                          const QString& prefix);
