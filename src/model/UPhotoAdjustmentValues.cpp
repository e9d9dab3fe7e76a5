/*
 * Writes a TPhotoAdjustment to an INI section under a key prefix and reads it back. kNumbers pairs
 * each double member with its key suffix, so writing and reading walk the same table in the same
 * order. Enabled and BlackAndWhite are handled separately around that table.
 */
#include "model/UPhotoAdjustmentValues.h"

#include "model/UPhotoAdjustments.h"
#include "platform/IniFile.h"


namespace {

struct TNumberField {
  const char* Name;
  double TPhotoAdjustment::*Field;
};

// A member added to this table is written and read with no other change. For example, prefix "Adj"
// gives the key "AdjExposure".
constexpr TNumberField kNumbers[] = {
    {"Exposure", &TPhotoAdjustment::Exposure},       {"Contrast", &TPhotoAdjustment::Contrast},
    {"Highlights", &TPhotoAdjustment::Highlights},   {"Shadows", &TPhotoAdjustment::Shadows},
    {"Whites", &TPhotoAdjustment::Whites},           {"Blacks", &TPhotoAdjustment::Blacks},
    {"Temperature", &TPhotoAdjustment::Temperature}, {"Tint", &TPhotoAdjustment::Tint},
    {"Saturation", &TPhotoAdjustment::Saturation},   {"Vibrance", &TPhotoAdjustment::Vibrance},
    {"Sharpen", &TPhotoAdjustment::Sharpen},
};

}  // namespace

void WriteAdjustmentValues(const TPhotoAdjustment& adj, TMemIniFile& ini, const QString& section,
                           const QString& prefix) {
  ini.WriteBool(section, prefix + QStringLiteral("Enabled"), adj.Enabled);
  for (const TNumberField& f : kNumbers) ini.WriteFloat(section, prefix + QLatin1String(f.Name), adj.*f.Field);
  ini.WriteBool(section, prefix + QStringLiteral("BlackAndWhite"), adj.BlackAndWhite);
}

void ReadAdjustmentValues(TPhotoAdjustment& adj, const TMemIniFile& ini, const QString& section,
                          const QString& prefix) {
  // Missing keys read as Enabled true, every number 0 and BlackAndWhite false.
  adj.Enabled = ini.ReadBool(section, prefix + QStringLiteral("Enabled"), true);
  for (const TNumberField& f : kNumbers) adj.*f.Field = ini.ReadFloat(section, prefix + QLatin1String(f.Name), 0);
  adj.BlackAndWhite = ini.ReadBool(section, prefix + QStringLiteral("BlackAndWhite"), false);
}
