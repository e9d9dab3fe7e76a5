#pragma once
// The cover in the project's INI document: a [Cover] section with the template,
// its guides, the background and its regions, and one [CoverObject0000], ...
// section per cover object.

#include <QString>

#include "model/UPsdTemplate.h"

class TAlbumCover;
class TCoverObject;
class TMemIniFile;

// Guides read from one file are capped at the most a template import can give,
// so every imported template survives a save; background regions at 500.
constexpr int kMaxCoverGuides = int(PSD_MAX_GUIDES);
constexpr int kMaxCoverListEntries = 500;

void SaveCoverToIni(const TAlbumCover& cover, TMemIniFile& ini);
// Replaces the cover's content; a document without [Cover] leaves it cleared.
// Objects past the most a cover keeps are left out and added to
// `unreadObjects` when given.
void LoadCoverFromIni(TAlbumCover& cover, const TMemIniFile& ini, int* unreadObjects = nullptr);

// Turns the earlier text-only shadow into the object shadow, offsets converted
// from points at the given resolution (300 when not above 0).
void MigrateLegacyTextShadow(TCoverObject& obj, double referenceDpi);

// "\" -> "\\", line breaks -> "\n"; read back with CRLF line breaks.
QString EscapeText(const QString& text);
QString UnescapeText(const QString& text);
