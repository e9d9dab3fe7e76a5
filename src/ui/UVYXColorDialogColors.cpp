// The favourites file of the colour dialog.
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "platform/DataDir.h"
#include "platform/IniFile.h"
#include "platform/PascalText.h"
#include "platform/Rounding.h"
#include "ui/UVYXColorDialog.h"


namespace {

const QString kFavSection = QStringLiteral("Favorites");

}  // namespace

QString ColorsIniPath() { return VYXDataDir() + QStringLiteral("vyx-colors.ini"); }

QStringList LoadFavouriteColors() {
  const QString path = ColorsIniPath();
  // When the file does not exist the six built-in colours are returned; an existing file with no
  // valid entries gives an empty list instead.
  if (!QFileInfo::exists(path))
    return {QStringLiteral("#FFFFFF"), QStringLiteral("#111114"), QStringLiteral("#8A8580"),
            QStringLiteral("#5B86B0"), QStringLiteral("#EFE3CC"), QStringLiteral("#3A2E24")};
  TMemIniFile ini;
  ini.Open(path);
  QStringList favs;
  const int count = ini.ReadInteger(kFavSection, QStringLiteral("Count"), 0);
  // Only keys that exist are visited, whatever Count claims.
  for (int n : NumberedKeys(ini, kFavSection, QStringLiteral("Color"), QString(), 2, count)) {
    // At most FAV_MAX (20) entries are kept, even if the file lists more valid keys.
    if (favs.size() >= FAV_MAX) break;
    TColor c = 0;
    // Keys are padded to two digits, so entry 3 is "Color03" and entry 12 is "Color12".
    const QString key = QStringLiteral("Color") + QString::asprintf("%.2d", n);
    // Unparsable values are skipped, and valid ones are rewritten through HexOf, so every entry
    // comes back in one spelling.
    if (TryParseHex(ini.ReadString(kFavSection, key, QString()), c)) favs.append(HexOf(c));
  }
  return favs;
}

bool SaveFavouriteColors(const QStringList& AFavs, QString* AError) {
  TMemIniFile ini;
  if (!ini.Open(ColorsIniPath(), AError)) return false;
  // The section is erased first, so entries left over from a longer old list do not survive past
  // the new Count.
  ini.EraseSection(kFavSection);
  ini.WriteInteger(kFavSection, QStringLiteral("Count"), int(AFavs.size()));
  for (int i = 0; i < AFavs.size(); ++i)
    ini.WriteString(kFavSection, QStringLiteral("Color") + QString::asprintf("%.2d", i), AFavs[i]);
  // Changes live only in memory until this write; a failure returns false with AError filled.
  return ini.UpdateFile(AError);
}
