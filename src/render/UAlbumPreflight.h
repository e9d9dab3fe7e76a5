#pragma once
// The album checked against print rules before an export, without rendering:
// frame geometry, photos near the fold, empty frames, texts whose letters are
// cut or leave the safe area, unused and repeated photos, missing or
// unreadable originals, the effective print resolution of every placement,
// colour profiles and the cover's board, assets, texts and fonts.
// Image sizes and installed fonts come from the caller's callbacks, so no
// pixel is decoded here; the colour check reads only file headers.

#include "model/UAlbumProject.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TPfSeverity : std::uint8_t { pfInfo = 0, pfWarn = 1, pfError = 2 };

enum TPfCategory : std::uint8_t {
  pcUsage = 0,
  pcQuality = 1,
  pcRepetition = 2,
  pcIntegrity = 3,
  pcColor = 4,
  pcLayout = 5,
};

constexpr int PF_DPI_GOOD = 240;
constexpr int PF_DPI_ATTENTION = 180;
constexpr int PF_DPI_EXCELLENT = 300;
constexpr double PF_FOLD_SLIVER_FRAC = 0.15;
constexpr double INCH_CM = 2.54;

// One finding.
struct TPreflightItem {
  TPfSeverity Severity = pfInfo;
  TPfCategory Category = pcUsage;
  QString Msg;
  int SpreadIndex = -1;  // -1 when not tied to a spread
  int PageNumber = -1;   // first page of that spread, -1 without a spread
  QString PhotoFile;     // photo or asset concerned, empty when none
  int SlotIndex = -1;    // frame index within the spread, -1 when none
  double MeasuredValue = 0;  // the effective resolution of resolution findings
  bool IsCover = false;
  // For a finding about a photo file without a spread of its own: the spreads
  // in the scope where that file is placed, e.g. "03-04, 19-20".
  QString PlacedIn;
};

struct TPreflightUsage {
  int Imported = 0;          // photos in the project
  int Used = 0;              // placed at least once in the scope
  int Unused = 0;            // placed nowhere in the scope
  int Reused = 0;            // placed more than once
  int TotalOccurrences = 0;  // frames in scope showing a valid photo
};

struct TPreflightColor {
  int SRGB = 0;
  int AssumedSRGB = 0;
  int ToConvert = 0;
  int InvalidICC = 0;
  int ConversionUnavailable = 0;
  bool EngineAvailable = false;
  QString EngineInfo;
  QString OutputProfile = QStringLiteral("sRGB IEC61966-2.1");
};

class TPreflightResult {
 public:
  std::vector<TPreflightItem> Items;
  TPreflightUsage Usage;
  TPreflightColor Color;
  QStringList UnusedFiles;  // full paths of unused photos, in photo order
  int SpreadCount = 0;      // distinct valid spreads in the scope
  bool CoverVerified = false;
  int OutputDpi = 0;
  int ErrorCount = 0, WarnCount = 0, InfoCount = 0;

  bool CanExport() const { return ErrorCount == 0; }
  int ItemCount() const { return int(Items.size()); }
};

// Path -> true with the image's width and height as displayed, or false.
using TReadDimsFunc = std::function<bool(const QString& APath, int& AWidth, int& AHeight)>;
// Font family name -> installed or not.
using TFontInstalledFunc = std::function<bool(const QString& AName)>;

// Checks the spreads of AScope (invalid and repeated indices ignored) and,
// when AIncludeCover, the enabled cover. AOutputDpi below 1 takes the
// project's resolution, then 300. Never throws; the findings come sorted.
std::unique_ptr<TPreflightResult> RunAlbumPreflight(const TAlbumProject* AProject, int AOutputDpi,
                                                    const TReadDimsFunc& AReadDims, const QVector<int>& AScope,
                                                    bool AIncludeCover, const TFontInstalledFunc& AFontInstalled);

QString PfCategoryLabel(TPfCategory ACategory);
// The spread's two page numbers: "03-04" for spread index 1.
QString SpreadLabel(int ASpreadIndex);

// The effective print resolution of an AImgW x AImgH photo (its size as
// displayed, before the frame's quarter turns) in the frame ASlot of a spread
// of the project printed at ADpi: the smaller of the horizontal and vertical
// values, after the straightening enlargement. 0 when the spread or the frame
// has no size.
double EffectiveDpi(const TAlbumProject& AProject, const TSlotGeom& ASlot, int AImgW, int AImgH, int ADpi);

// Display order: higher severity first; then cover findings, spread findings
// by spread, findings without spread; then frame (-1 first); then message
// bytes.
bool ItemLess(const TPreflightItem& A, const TPreflightItem& B);
// Stable insertion sort by ItemLess.
void StableSortItems(std::vector<TPreflightItem>& AItems);
