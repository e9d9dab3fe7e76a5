#pragma once

#include <QString>


// The per-user data folder with a trailing "/": $LOCALAPPDATA when set and
// non-empty, else the XDG data folder, followed by "VYX/Kelvora/". Not created
// here; each writer creates what it needs.
QString VYXDataDir();

// The program's settings file in the per-user data folder: VYXDataDir() +
// "settings.ini". Several parts of the program keep their own sections in it.
QString SettingsIniPath();

// A new GUID as 36 lower-case characters without braces.
QString VYXNewGuidStr();

