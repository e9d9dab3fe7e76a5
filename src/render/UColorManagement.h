#pragma once
// Colour management: the ICC profile embedded in a JPEG, whether it is sRGB,
// conversion to sRGB through LittleCMS 2 (loaded at run time, never linked),
// and the built-in sRGB profile that exported files embed.

#include "platform/JpegDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QIODevice>
#include <QString>
#include <cstdint>

enum TJpegICCStatus : std::uint8_t {
  jicNone = 0,     // no ICC profile
  jicOk = 1,       // a complete, plausible profile was reassembled
  jicInvalid = 2,  // not a JPEG, unreadable, or a broken, incomplete or implausible profile
};

// LittleCMS constants used here.
constexpr std::uint32_t INTENT_RELATIVE_COLORIMETRIC = 1;
constexpr std::uint32_t cmsFLAGS_BLACKPOINTCOMPENSATION = 0x2000;
constexpr std::uint32_t LCMS_BGR_8 = 263193;
constexpr std::uint32_t LCMS_BGRA_8 = 279705;
constexpr std::uint32_t LCMS_RGB_8 = 262169;
constexpr std::uint32_t LCMS_RGBA_8 = 262297;
constexpr std::uint32_t LCMS_CMYK_8 = 393249;
constexpr std::uint32_t LCMS_CMYK_8_REV = 401441;  // stored inverted (Adobe)
// One grey byte followed by `extra` bytes that the engine leaves alone.
constexpr std::uint32_t LcmsGray8(std::uint32_t extra) { return (3u << 16) | (extra << 7) | (1u << 3) | 1u; }

// The library file looked for beside the executable, in its "runtime" folder,
// then by the system's search (never in the current folder).
QString ColorEngineLibraryName();
// Loads the engine on first use; true when all seven entry points resolved.
bool ColorEngineAvailable();
// "LittleCMS 2 (liblcms2.so.2) — ativo" or "liblcms2.so.2 ausente — conversão
// de perfil indisponível".
QString ColorEngineInfo();
// Tests: the library file to load instead of the normal search. Only effective
// before the engine's first use.
void SetColorEngineLibraryForTesting(const QString& fileName);

// A fresh copy of the built-in sRGB profile.
QByteArray SRGBProfileBytes();
// The big-endian 32-bit value at offset o; 0 when it does not lie inside b.
std::uint32_t BE32(const QByteArray& b, qsizetype o);
// The profile's description ('desc' or 'mluc'), empty when there is none.
QString ICCDescription(const QByteArray& profile);
bool ICCLooksLikeSRGB(const QByteArray& profile);

// Reassembles the APP2 "ICC_PROFILE" chunks found before the start of scan.
TJpegICCStatus ExtractJpegICC(const QString& fileName, QByteArray& profile);
TJpegICCStatus ExtractJpegICC(QIODevice& device, QByteArray& profile);

// Converts the image in place from the profile to sRGB. RGB profiles need an
// RGB image (RGB32, ARGB32, RGBX/RGBA8888, RGB888, BGR888); grey profiles read
// the first colour byte of each pixel; CMYK profiles need `cmykSamples`: the
// RGB32 image then holds the four stored C, M, Y, K bytes per pixel
// (`cmykInverted` when stored the Adobe way) and becomes RGB32 colour.
bool ConvertBitmapToSRGB(QImage& bmp, const QByteArray& srcICC, QString& err, bool cmykSamples = false,
                         bool cmykInverted = false);

// The policy for one decoded JPEG photo: true when the image may be used as
// sRGB (with a note), false with an error text.
bool ApplyColorPolicyToSRGB(QImage& bmp, const QString& fileName, QString& note, QString& err);
// The same policy once the profile was read: `status` and `profile` as
// ExtractJpegICC gives them (a PNG's embedded profile passes jicOk). With
// `samples` telling that the image holds a CMYK file's stored samples (see
// ConvertBitmapToSRGB), a CMYK profile converts them; without a usable profile
// they get the plain K-weighted conversion.
bool ApplyColorPolicyToSRGB(QImage& bmp, TJpegICCStatus status, const QByteArray& profile, const QString& fileName,
                            QString& note, QString& err, const TJpegDecodeInfo* samples = nullptr);

// Whether the policy uses a JPEG's decoded colour pixels as they are (no
// profile, or an sRGB one), with its note; false when it converts or refuses.
bool ColorPolicyKeepsPixels(TJpegICCStatus status, const QByteArray& profile, QString& note);

// The colour space signature of a profile's header ("RGB ", "GRAY", "CMYK"...).
QByteArray ICCColorSpace(const QByteArray& profile);

// Decodes a JPEG photo and brings it to sRGB by the policy: a CMYK file with a
// CMYK profile is converted from its own samples. On failure `decodeFailed`
// tells a decoding error (the decoder's text) from the policy's refusal.
bool DecodeJpegSRGB(const QString& fileName, const TJpegDecodeOptions& options, QImage& bmp, QString& note,
                    QString& err, bool* decodeFailed = nullptr);
