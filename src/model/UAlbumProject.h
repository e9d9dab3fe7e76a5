#pragma once
// The album document: format, photo list, spreads with photo frames and
// decorative objects, tags and classifications, per-photo adjustments,
// project colours, studio identity, cover and the export-count flag.

#include "model/UAlbumCover.h"
#include "model/UPhotoAdjustments.h"
#include "model/UPhotoChronology.h"
#include "platform/Colors.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The largest project file read, and written: a save or an export-count
// write that would make the file larger stops and leaves the file as it was,
// so every file the program writes it can read back. Above the largest album
// the editors can make (1,000 spreads, 100,000 objects with every effect on,
// their masks and texts filling MaxObjectContentBytes: about 365 MB), and low
// enough that a wrong file is refused before it is read whole.
constexpr qint64 kMaxProjectFileBytes = 512LL * 1024 * 1024;

enum TSpreadObjectKind : std::uint8_t { sokGradient = 0, sokImage = 1, sokText = 2 };

enum TImageOrientationMode : std::uint8_t {
  iomLegacyRaw = 0,     // photos decoded as stored, EXIF orientation ignored
  iomExifCanonical = 1  // JPEG EXIF orientation applied on decoding
};

enum TTagDensityMode : std::uint8_t {
  dmAutomatic = 0,  // the layout engine chooses how many photos of the tag go on a spread
  dmCustom = 1      // MinPhotos and MaxPhotos apply
};

// Every stored setting of a photo frame, the record the project file keeps of
// it. The undo history holds value copies of it. Geometry is in fractions of
// the whole spread.
struct TSlotGeom {
  double X = 0.1, Y = 0.1;
  double Width = 0.35, Height = 0.8;
  int PhotoIndex = -1;  // index into PhotoFiles; -1 = empty frame
  double PhotoZoom = 1.0;
  double PhotoOffsetX = 0, PhotoOffsetY = 0;  // -1..1
  double BorderWidthMm = 0;
  TColor BorderColor = 0;
  double RotationDeg = 0;
  bool FlipH = false, FlipV = false;
  int PhotoRotationDeg = 0;  // multiple of 90
  double PhotoStraightenDeg = 0;
};

// One photo frame.
class TPhotoSlot : public TSlotGeom {};

// One decorative object of a spread (gradient, image or text); its shadow and
// glow in TObjectEffects.
class TSpreadObject : public TObjectEffects {
 public:
  TSpreadObjectKind Kind = sokGradient;
  double X = 0.1, Y = 0.1, W = 0.5, H = 0.5;  // fractions of the spread
  double RotationDeg = 0;
  bool FlipH = false, FlipV = false;
  double ZOrder = 0;  // paint order among slots and objects
  bool Visible = true;
  std::uint8_t Opacity = 255;
  std::uint8_t BlendMode = 0;  // 0 normal, 1 multiply, 2 screen, 3 overlay, 4 soft light
  QString DisplayName;
  TColor Color0 = 0xFFFFFF, Color1 = 0xFFFFFF;
  std::uint8_t Alpha0 = 0, Alpha1 = 255;
  double GradientAngleDeg = 0;
  QString FilePath;
  QString Text = QStringLiteral("Texto");
  QString FontName = QStringLiteral("Segoe UI");
  double FontSizePt = 24;
  TColor FontColor = 0;
  bool Bold = false, Italic = false;
  int TextAlign = 1;  // 0 left, 1 centre, 2 right
  QString MaskPng;  // Base64 of a grey PNG; empty = no mask

  // The one-line text form of every field, and its reader (defined with the
  // project file codec).
  QString ToLine() const;
  void FromLine(const QString& line);
};

// One double page.
class TAlbumSpread {
 public:
  TAlbumSpread() = default;
  virtual ~TAlbumSpread();
  TAlbumSpread(const TAlbumSpread&) = delete;
  TAlbumSpread& operator=(const TAlbumSpread&) = delete;

  std::vector<std::unique_ptr<TPhotoSlot>>& Slots() { return FSlots; }
  const std::vector<std::unique_ptr<TPhotoSlot>>& Slots() const { return FSlots; }
  std::vector<std::unique_ptr<TSpreadObject>>& Objects() { return FObjects; }
  const std::vector<std::unique_ptr<TSpreadObject>>& Objects() const { return FObjects; }

 private:
  std::vector<std::unique_ptr<TPhotoSlot>> FSlots;
  std::vector<std::unique_ptr<TSpreadObject>> FObjects;

 public:
  TColor LeftBackgroundColor = 0xFFFFFF;
  TColor RightBackgroundColor = 0xFFFFFF;
  QString BackgroundImageFile;   // empty = none
  int BackgroundImageScope = 0;  // 0 left page, 1 right page, 2 whole spread
  double BackgroundImageZoom = 1.0;
  double BackgroundImageOffsetX = 0, BackgroundImageOffsetY = 0;  // -1..1
  bool Ready = false;
  bool InReview = false;
};

// A project tag.
class TPhotoTag {
 public:
  TPhotoTag();  // a fresh lower-case GUID as Id

  QString Id;
  QString Name;
  int EditorialOrder = 0;  // position of the tag in the editorial sequence
  QString SourceTagId;     // id of the global-library tag it came from
  TTagDensityMode DensityMode = dmAutomatic;
  int MinPhotos = 0, MaxPhotos = 0;  // used with dmCustom
};

// The tag and score of one photo.
class TPhotoClassification {
 public:
  QString PhotoFile;
  QString TagId;
  int Score = 1;  // 1..3
};

// The stored adjustment of one photo; never neutral inside a project.
class TPhotoAdjustmentEntry {
 public:
  QString PhotoFile;
  TPhotoAdjustment Adj;
};

// One entry of a spread's paint order.
struct TSpreadDrawItem {
  bool IsObject = false;  // false = photo slot
  int Index = 0;          // into Slots or Objects
  double Z = 0;
};
using TSpreadDrawOrder = std::vector<TSpreadDrawItem>;

// What reading a project file left out because the file held more than a
// project keeps (the ceilings of UProjectFile); the file still holds it.
struct TUnreadContent {
  int Spreads = 0;       // spreads past the most read (their content with them)
  int Frames = 0;        // frames past a spread's most, or past the album's
  int Objects = 0;       // spread objects likewise
  int CoverObjects = 0;  // cover objects past the cover's most
  bool Any() const { return Spreads > 0 || Frames > 0 || Objects > 0 || CoverObjects > 0; }
};

// Progress of a save: current step, total steps, status text.
using TSaveProgressEvent = std::function<void(int current, int total, const QString& status)>;
// Progress of reading a project, in the same form.
using TLoadProgressEvent = TSaveProgressEvent;

class TAlbumProject {
 public:
  using TModifiedEvent = std::function<void(TAlbumProject& sender)>;

  TAlbumProject();
  virtual ~TAlbumProject();
  TAlbumProject(const TAlbumProject&) = delete;
  TAlbumProject& operator=(const TAlbumProject&) = delete;

  // --- properties ---------------------------------------------------------
  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& v) { FFileName = v; }
  // The ceiling on this project's file (kMaxProjectFileBytes unless set
  // lower): its saves stop above it, and its objects' masks and texts may
  // take half of it (MaxObjectContentBytes).
  qint64 MaxFileBytes() const { return FMaxFileBytes; }
  void SetMaxFileBytes(qint64 v) { FMaxFileBytes = v; }
  const QString& Name() const { return FName; }
  void SetName(const QString& v) { FName = v; }
  const QString& ColorSpace() const { return FColorSpace; }
  void SetColorSpace(const QString& v) { FColorSpace = v; }
  const QString& ColorProfile() const { return FColorProfile; }
  void SetColorProfile(const QString& v) { FColorProfile = v; }

  double ClosedWidthCm() const { return FClosedWidthCm; }
  void SetClosedWidthCm(double v) { FClosedWidthCm = v; }
  double ClosedHeightCm() const { return FClosedHeightCm; }
  void SetClosedHeightCm(double v) { FClosedHeightCm = v; }
  double SpreadWidthCm() const { return FSpreadWidthCm; }
  void SetSpreadWidthCm(double v) { FSpreadWidthCm = v; }
  double SpreadHeightCm() const { return FSpreadHeightCm; }
  void SetSpreadHeightCm(double v) { FSpreadHeightCm = v; }
  double CoverWidthCm() const { return FCoverWidthCm; }
  void SetCoverWidthCm(double v) { FCoverWidthCm = v; }
  double CoverHeightCm() const { return FCoverHeightCm; }
  void SetCoverHeightCm(double v) { FCoverHeightCm = v; }
  double BleedMm() const { return FBleedMm; }
  void SetBleedMm(double v) { FBleedMm = v; }
  double SafeMarginMm() const { return FSafeMarginMm; }
  void SetSafeMarginMm(double v) { FSafeMarginMm = v; }
  double PhotoGapMm() const { return FPhotoGapMm; }
  void SetPhotoGapMm(double v) { FPhotoGapMm = v; }
  double TrimWidthCm() const { return FTrimWidthCm; }
  void SetTrimWidthCm(double v) { FTrimWidthCm = v; }
  double TrimHeightCm() const { return FTrimHeightCm; }
  void SetTrimHeightCm(double v) { FTrimHeightCm = v; }
  double BleedHMm() const { return FBleedHMm; }
  void SetBleedHMm(double v) { FBleedHMm = v; }
  double BleedVMm() const { return FBleedVMm; }
  void SetBleedVMm(double v) { FBleedVMm = v; }

  int SpreadCount() const { return FSpreadCount; }
  // Raised to at least 1; appends empty spreads or frees spreads from the end.
  void SetSpreadCount(int count);
  int Dpi() const { return FDpi; }
  void SetDpi(int v) { FDpi = v; }
  int EditorialMaxPerSpread() const { return FEditorialMaxPerSpread; }
  void SetEditorialMaxPerSpread(int v) { FEditorialMaxPerSpread = v; }
  bool EditorialMixTags() const { return FEditorialMixTags; }
  void SetEditorialMixTags(bool v) { FEditorialMixTags = v; }
  bool EditorialUseFaceAI() const { return FEditorialUseFaceAI; }
  void SetEditorialUseFaceAI(bool v) { FEditorialUseFaceAI = v; }
  TImageOrientationMode ImageOrientationMode() const { return FImageOrientationMode; }
  void SetImageOrientationMode(TImageOrientationMode v) { FImageOrientationMode = v; }

  bool Modified() const { return FModified; }
  // Stores a changed flag and then calls OnModifiedChanged; an unchanged value does nothing.
  void SetModified(bool value);
  const TModifiedEvent& OnModifiedChanged() const { return FOnModifiedChanged; }
  void SetOnModifiedChanged(TModifiedEvent handler) { FOnModifiedChanged = std::move(handler); }

  QStringList& PhotoFiles() { return FPhotoFiles; }
  const QStringList& PhotoFiles() const { return FPhotoFiles; }
  std::vector<std::unique_ptr<TAlbumSpread>>& Spreads() { return FSpreads; }
  const std::vector<std::unique_ptr<TAlbumSpread>>& Spreads() const { return FSpreads; }
  std::vector<std::unique_ptr<TPhotoTag>>& PhotoTags() { return FPhotoTags; }
  const std::vector<std::unique_ptr<TPhotoTag>>& PhotoTags() const { return FPhotoTags; }
  std::vector<std::unique_ptr<TPhotoClassification>>& PhotoClassifications() { return FPhotoClassifications; }
  const std::vector<std::unique_ptr<TPhotoClassification>>& PhotoClassifications() const {
    return FPhotoClassifications;
  }
  std::vector<std::unique_ptr<TPhotoAdjustmentEntry>>& PhotoAdjustments() { return FPhotoAdjustments; }
  const std::vector<std::unique_ptr<TPhotoAdjustmentEntry>>& PhotoAdjustments() const {
    return FPhotoAdjustments;
  }
  TAlbumCover& Cover() { return *FCover; }
  const TAlbumCover& Cover() const { return *FCover; }
  // Project colours as "#RRGGBB".
  QStringList& Colors() { return FColors; }
  const QStringList& Colors() const { return FColors; }

  bool AlbumExportCounted() const { return FAlbumExportCounted; }
  void SetAlbumExportCounted(bool v) { FAlbumExportCounted = v; }
  // The project file path the export was counted for (kept by the project file).
  const QString& AlbumCountedForPath() const { return FAlbumCountedForPath; }
  void SetAlbumCountedForPath(const QString& v) { FAlbumCountedForPath = v; }

  const QString& IdentityClientId() const { return FIdentityClientId; }
  void SetIdentityClientId(const QString& v) { FIdentityClientId = v; }
  const QString& IdentityName() const { return FIdentityName; }
  void SetIdentityName(const QString& v) { FIdentityName = v; }
  const QString& IdentityLogoFile() const { return FIdentityLogoFile; }
  void SetIdentityLogoFile(const QString& v) { FIdentityLogoFile = v; }

  // What reading the file PartlyReadFile left out; nothing once that file is
  // saved over. The reader fills it, LoadFromFile names the file.
  const TUnreadContent& UnreadContent() const { return FUnreadContent; }
  void SetUnreadContent(const TUnreadContent& v) { FUnreadContent = v; }
  const QString& PartlyReadFile() const { return FPartlyReadFile; }

  // --- operations -----------------------------------------------------------
  // Spread, cover and closed sizes from the trim size and the bleeds.
  void RecalcSpreadFromTrim();

  // Telemetry counts the album of each project file once. The mark is not an
  // edit of the album: it leaves the modified flag alone (the export command
  // writes it into the saved file, SaveAlbumExportCount).
  bool ShouldCountAlbumExport() const;
  void MarkAlbumExportCounted();

  // Distinct colours in use ("#RRGGBB"), at most 10.
  QStringList CollectUsedColors() const;

  // Index of the photo the photo list spells this way, or -1.
  int IndexOfPhotoFile(const QString& path) const;

  // Appends a tag with a fresh id and EditorialOrder = the number of tags
  // before it; the project owns it.
  TPhotoTag* AddTag(const QString& name);
  TPhotoTag* AddTag(const QString& name, const QString& sourceTagId, TTagDensityMode densityMode,
                    int minPhotos, int maxPhotos);
  // The first tag with this id (A-Z ignoring case); null for an empty id.
  TPhotoTag* FindTag(const QString& id) const;

  TPhotoClassification* ClassificationOf(const QString& photoPath) const;
  // A null tag removes the photo's classification; otherwise creates or
  // updates it with the score clamped to 1..3.
  void SetPhotoClassification(const QString& photoPath, const TPhotoTag* tag, int score);

  // The photo's stored adjustment (owned by the project), or null.
  TPhotoAdjustment* AdjustmentOf(const QString& photoPath) const;
  // Copies a non-neutral adjustment into the photo's entry; a null or neutral
  // one removes the entry.
  void SetPhotoAdjustment(const QString& photoPath, const TPhotoAdjustment* source);

  // In the photo list or used by a photo object of the cover.
  bool IsKnownPhotoPath(const QString& path) const;

  // Slots of all spreads showing the photo plus spreads using it as background
  // image; 0 for an index out of range.
  int PhotoUsageCountInAlbum(int photoIndex) const;
  bool PhotoUsedInAlbum(int photoIndex) const;

  // --- project file (UProjectFile) ----------------------------------------
  // Writes the project; afterwards FileName is fileName and the project is not
  // modified. File-system failures are raised as exceptions.
  void SaveToFile(const QString& fileName, const TSaveProgressEvent& progress = nullptr);
  // Reads a project into a new object owned by the caller; a missing file
  // raises "Projeto não encontrado.". `progress`, when given, hears of the
  // document read and of each spread. A file above maxFileBytes is refused;
  // the project read keeps that ceiling.
  static std::unique_ptr<TAlbumProject> LoadFromFile(const QString& fileName,
                                                     const TLoadProgressEvent& progress = nullptr,
                                                     qint64 maxFileBytes = kMaxProjectFileBytes);

 private:
  QString FFileName;
  qint64 FMaxFileBytes = kMaxProjectFileBytes;
  QString FName;
  QString FColorSpace = QStringLiteral("sRGB");
  QString FColorProfile = QStringLiteral("sRGB IEC61966-2.1");
  double FClosedWidthCm = 30, FClosedHeightCm = 20;
  double FSpreadWidthCm = 60, FSpreadHeightCm = 20;
  double FCoverWidthCm = 60, FCoverHeightCm = 20;
  double FBleedMm = 3;
  double FSafeMarginMm = 5;
  double FPhotoGapMm = 0;
  double FTrimWidthCm = 60, FTrimHeightCm = 20;
  double FBleedHMm = 0, FBleedVMm = 0;
  int FSpreadCount = 0;
  int FDpi = 300;
  int FEditorialMaxPerSpread = 0;
  bool FEditorialMixTags = true;
  bool FEditorialUseFaceAI = false;
  TImageOrientationMode FImageOrientationMode = iomExifCanonical;
  bool FModified = false;
  TModifiedEvent FOnModifiedChanged;
  QStringList FPhotoFiles;
  std::vector<std::unique_ptr<TAlbumSpread>> FSpreads;
  std::vector<std::unique_ptr<TPhotoTag>> FPhotoTags;
  std::vector<std::unique_ptr<TPhotoClassification>> FPhotoClassifications;
  std::vector<std::unique_ptr<TPhotoAdjustmentEntry>> FPhotoAdjustments;
  std::unique_ptr<TAlbumCover> FCover;
  QStringList FColors;
  bool FAlbumExportCounted = false;
  QString FAlbumCountedForPath;
  QString FIdentityClientId;
  QString FIdentityName;
  QString FIdentityLogoFile;
  TUnreadContent FUnreadContent;
  QString FPartlyReadFile;
};

// The paint order of a spread: slots (Z = list index) and objects (Z = ZOrder)
// sorted stably by Z, a slot before an object on equal Z; first painted first.
TSpreadDrawOrder BuildSpreadDrawOrder(const TAlbumSpread* spread);
