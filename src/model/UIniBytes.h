#pragma once
// Byte-sized fields of the project's INI document (opacities, alphas, small
// enumerations), read the way older files stored them.

#include <QString>
#include <algorithm>
#include <cstdint>

#include "platform/IniFile.h"

// The integer limited to 0..255.
inline std::uint8_t ReadIniByteClamped(const TMemIniFile& ini, const QString& section, const QString& key, int def) {
  return std::uint8_t(std::clamp(ini.ReadInteger(section, key, def), 0, 255));
}

// The integer's low byte (a value above 255 wraps).
inline std::uint8_t ReadIniLowByte(const TMemIniFile& ini, const QString& section, const QString& key, int def) {
  return std::uint8_t(ini.ReadInteger(section, key, def) & 0xFF);
}
