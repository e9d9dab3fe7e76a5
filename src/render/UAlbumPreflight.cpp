/*
 * Checks an album project before export and gathers its findings (errors, warnings and notes, each
 * with a category, a spread, a frame or a file) into a TPreflightResult. RunAlbumPreflight settles
 * the output DPI and hands the project to a TPreflightRun, whose Run marks the spreads in scope
 * and calls the checks in a fixed order. CheckFrames fills the per-photo usage counts and the list
 * of frame occurrences, and the usage, repetition, file, resolution and colour checks all read
 * them. Photo sizes are read once and cached. The probe reasons that CheckPhotoFiles stores decide
 * which photos the resolution and colour checks examine.
 */
#include "render/UAlbumPreflight.h"

#include "model/UObjectNames.h"
#include "model/UPictureProbe.h"
#include "model/UPrintMargins.h"
#include "platform/PascalText.h"
#include "platform/RegularFile.h"
#include "platform/Rounding.h"
#include "render/UColorManagement.h"
#include "render/UEmbeddedProfile.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererCover.h"
#include "render/UExportRendererRotation.h"
#include "render/UGradientObject.h"
#include "render/UProxyDecode.h"
#include "render/UTextCuts.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>

// Declared ahead of the anonymous namespace so that TPreflightRun::Add can call it; it is defined
// after that namespace.
void AddPreflightItem(TPreflightResult& R, TPfSeverity ASev, TPfCategory ACat, const QString& AMsg, int ASpread = -1,
                      int ASlot = -1, const QString& APhoto = QString(), double AValue = 0, bool ACover = false);

namespace {

// Geometry is in fractions of the surface, and these bounds allow a thousandth beyond 0..1, so a
// frame with X = -0.0005 is not reported as leaving the spread.
constexpr double GeomLow = -0.001;
constexpr double GeomHigh = 1.001;

QString FileNameOf(const QString& APath) { return QFileInfo(APath).fileName(); }

// False for an empty path, and false for a folder or anything else that is not a file.
bool FileExists(const QString& APath) { return !APath.isEmpty() && QFileInfo(APath).isFile(); }

// Why a picture's path that FileExists refuses gives no picture.
QString NoFileText(const QString& APath) {
  return PhotoPathKind(APath) == pprNotRegular ? PictureProbeReason({pprNotRegular}) : QStringLiteral("não encontrada");
}

// The pixel length of a fraction of AFull, edges rounded as the export rounds
// them; the difference is taken in floating point, so edges far outside the
// page cannot overflow it.
int FracPx(int AFull, double AStart, double ALen) {
  // Example: AFull 3000, AStart 0.25, ALen 0.5 gives 2250 - 750 = 1500 pixels; the clamp keeps an
  // out-of-range difference within int.
  const double length = double(RoundHalfEven(AFull * (AStart + ALen))) - double(RoundHalfEven(AFull * AStart));
  return int(std::clamp(length, double(INT_MIN), double(INT_MAX)));
}

// What letters reaching beyond the edge of ASurface ("lâmina", "capa"), the
// trim line or the safe line are told.
QString BeyondLineText(TTextReach AReach, const QString& ASurface) {
  // Any reach other than the edge or the trim gets the safe-area text; both callers pass it only
  // when the reach is not trInside.
  switch (AReach) {
    case trBeyondEdge: return QStringLiteral("letras cortadas pela borda da %1.").arg(ASurface);
    case trBeyondTrim: return QStringLiteral("letras além da linha de corte (serão cortadas no refile).");
    default: return QStringLiteral("letras fora da área segura.");
  }
}

// What a text whose letters a photo painted above it hides is told.
QString HiddenByPhotoText() { return QStringLiteral("coberto por uma foto."); }

// Whether a box of these pixel sides is beyond what the export can allocate.
bool BeyondExport(int AW, int AH) { return double(AW) * AH > double(MaxSpreadPixels); }

// The state of one preflight. It holds references to the project, the result and both callbacks,
// so it must not outlive them; RunAlbumPreflight uses it only as a temporary.
class TPreflightRun {
 public:
  TPreflightRun(const TAlbumProject& AProject, TPreflightResult& AResult, const TReadDimsFunc& AReadDims,
                const TFontInstalledFunc& AFontInstalled)
      : P(AProject), R(AResult), FReadDims(AReadDims), FFontInstalled(AFontInstalled) {}

  void Run(const QVector<int>& AScope, bool AIncludeCover);

 private:
  // One in-scope frame that shows a photo: the photo index, the spread index and the frame index
  // within that spread, pushed in spread order and then in frame order.
  struct TOccurrence {
    int Photo, Spread, Slot;
  };

  void Add(TPfSeverity ASev, TPfCategory ACat, const QString& AMsg, int ASpread = -1, int ASlot = -1,
           const QString& APhoto = QString(), double AValue = 0, bool ACover = false);
  bool DimsOf(int APhoto);
  // An existing asset file's size when it passes the import's probe.
  bool AssetDims(const QString& APath, int& W, int& H);
  // The spreads in the scope whose frames show the file, in spread order.
  QString PlacedIn(const QString& APath) const;
  // The file passes the probe the import applies; the reason is reported once.
  bool PhotoReadable(int APhoto);
  // The spread size the export renders at; false (with an error) when no
  // export can print it.
  bool CheckSpreadSize();
  // AFrameSizes: whether frames are checked against what the export can render.
  void CheckFrames(bool AFrameSizes);
  void CheckSpreadBackground(int ASpread);
  // Image objects and masks of a spread, as the export will load them.
  void CheckSpreadObjects(int ASpread);
  // Texts whose letters the spread's edge, their own box or the trim cut, or
  // that leave the safe area; texts a photo painted above them covers.
  void CheckSpreadTexts(int ASpread);
  void CheckUsage();
  void CheckRepetition();
  void CheckPhotoFiles();
  void CheckResolution();
  void CheckPhotoColors();
  // Classifies a raster file's embedded profile; messages begin with APrefix.
  void CheckRasterColor(const QString& APath, const QString& APrefix, bool ACover);
  void CheckCover();
  void ReportDpi(const QString& AName, const QString& APath, int ACropW, int ACropH, double APhysW, double APhysH);
  // A missing, not regular or unreadable asset of the cover (AWhat: "foto",
  // "imagem" or "imagem de fundo"); true when it may be examined.
  bool CoverAssetReadable(const QString& APath, const QString& AWhat, int& W, int& H);

  const TAlbumProject& P;
  TPreflightResult& R;
  const TReadDimsFunc& FReadDims;
  const TFontInstalledFunc& FFontInstalled;
  // Indexed by spread; true for each spread that the scope names.
  std::vector<bool> FInScope;
  // For each imported photo, how many in-scope frames show it; only CheckFrames increments it.
  std::vector<int> FUsage;
  std::vector<int> FDimW, FDimH;  // -1 = not asked yet, 0 = invalid
  std::vector<QString> FUnreadable;  // the probe's reason; empty when the file passed
  // Filled by CheckFrames; the resolution check walks it, and so does PlacedIn.
  std::vector<TOccurrence> FOccurrences;
};

// A finding about a photo file that is tied to neither a spread nor the cover gets the list of
// spreads showing that file. R.Items.back() is the item AddPreflightItem has just appended.
void TPreflightRun::Add(TPfSeverity ASev, TPfCategory ACat, const QString& AMsg, int ASpread, int ASlot,
                        const QString& APhoto, double AValue, bool ACover) {
  AddPreflightItem(R, ASev, ACat, AMsg, ASpread, ASlot, APhoto, AValue, ACover);
  if (ASpread < 0 && !ACover && !APhoto.isEmpty()) R.Items.back().PlacedIn = PlacedIn(APhoto);
}

// Paths are compared whole, so two photo entries with the same path both count. Labels appear once
// each, in the order the occurrences were pushed, which is spread order.
QString TPreflightRun::PlacedIn(const QString& APath) const {
  QStringList labels;
  for (const TOccurrence& o : FOccurrences) {
    const QString label = SpreadLabel(o.Spread);
    if (P.PhotoFiles()[o.Photo] == APath && !labels.contains(label)) labels.append(label);
  }
  return labels.join(QStringLiteral(", "));
}

// Asks FReadDims at most once per photo. A failed read, a missing callback or a non-positive side
// is cached as 0, so the file is not asked again and the result stays false.
bool TPreflightRun::DimsOf(int APhoto) {
  if (FDimW[APhoto] < 0) {
    int w = 0, h = 0;
    const bool ok = FReadDims && FReadDims(P.PhotoFiles()[APhoto], w, h);
    FDimW[APhoto] = ok && w > 0 && h > 0 ? w : 0;
    FDimH[APhoto] = ok && w > 0 && h > 0 ? h : 0;
  }
  return FDimW[APhoto] > 0;
}

// Scope indices outside the project are ignored, and a repeated index counts once in SpreadCount.
// The order of calls matters: CheckSpreadSize decides whether frames are checked for size,
// CheckFrames must fill FUsage and FOccurrences before the later checks run, and CheckPhotoFiles
// must fill FUnreadable before PhotoReadable is used. The stable sort keeps findings that compare
// equal in the order they were added.
void TPreflightRun::Run(const QVector<int>& AScope, bool AIncludeCover) {
  const int spreads = int(P.Spreads().size());
  FInScope.assign(spreads, false);
  for (int s : AScope)
    if (s >= 0 && s < spreads) FInScope[s] = true;
  R.SpreadCount = int(std::count(FInScope.begin(), FInScope.end(), true));
  const int photos = int(P.PhotoFiles().size());
  FUsage.assign(photos, 0);
  FDimW.assign(photos, -1);
  FDimH.assign(photos, 0);
  FUnreadable.assign(photos, {});

  CheckFrames(CheckSpreadSize());
  CheckUsage();
  CheckRepetition();
  CheckPhotoFiles();
  CheckResolution();
  CheckPhotoColors();
  if (AIncludeCover && P.Cover().Enabled) {
    R.CoverVerified = true;
    CheckCover();
  }
  StableSortItems(R.Items);
}

// A missing file is reported with its full path; a file that exists but fails the probe or the
// size read is reported by its name alone.
void TPreflightRun::CheckSpreadBackground(int ASpread) {
  const QString& path = P.Spreads()[ASpread]->BackgroundImageFile;
  if (path.isEmpty()) return;
  const QString label = SpreadLabel(ASpread);
  int w = 0, h = 0;
  if (!FileExists(path))
    Add(pfError, pcIntegrity,
        QStringLiteral("Lâmina %1 — imagem de fundo %2: %3").arg(label, NoFileText(path), path), ASpread, -1, path);
  else if (!AssetDims(path, w, h))
    Add(pfError, pcIntegrity,
        QStringLiteral("Lâmina %1 — imagem de fundo ilegível: %2").arg(label, FileNameOf(path)), ASpread, -1, path);
}

// Invisible objects are skipped entirely. Masks are decoded for image and text objects only. An
// image object without a file path gets only the mask check.
void TPreflightRun::CheckSpreadObjects(int ASpread) {
  const QString label = SpreadLabel(ASpread);
  const auto& objects = P.Spreads()[ASpread]->Objects();
  for (int i = 0; i < int(objects.size()); ++i) {
    const TSpreadObject& o = *objects[i];
    if (!o.Visible) continue;
    const QString named = QStringLiteral("Lâmina %1 — ").arg(label) + ObjectNamed(o);
    int w = 0, h = 0;
    if ((o.Kind == sokImage || o.Kind == sokText) && !o.MaskPng.isEmpty() && !VYXDecodeMask(o.MaskPng, w, h))
      Add(pfError, pcIntegrity, named + QStringLiteral(": máscara ilegível."), ASpread);
    if (o.Kind != sokImage || o.FilePath.isEmpty()) continue;
    if (!FileExists(o.FilePath))
      Add(pfError, pcIntegrity, named + QStringLiteral(" %1: ").arg(NoFileText(o.FilePath)) + o.FilePath, ASpread, -1,
          o.FilePath);
    else if (!AssetDims(o.FilePath, w, h))
      Add(pfError, pcIntegrity, named + QStringLiteral(" ilegível: ") + FileNameOf(o.FilePath), ASpread, -1,
          o.FilePath);
  }
}

void TPreflightRun::CheckSpreadTexts(int ASpread) {
  const TAlbumSpread& spread = *P.Spreads()[ASpread];
  const double w = P.SpreadWidthCm(), h = P.SpreadHeightCm();
  const TPrintLines lines = PrintLines(CmToPx(w, R.OutputDpi), CmToPx(h, R.OutputDpi), w, h, SpreadPrintMargins(P));
  // One finding a text for its cut letters: the spread's edge, then its own
  // box, then the trim line, then the safe line; but a box that clips the
  // letters inside the spread cuts them before the edge can.
  for (const TTextInk& ink : SpreadTextInks(spread, w, h, R.OutputDpi)) {
    // Each ink is judged separately: the box-clip or line finding, then, independently, whether a
    // photo hides it, so one text can get two warnings.
    const TTextReach reach = TextReach(ink.Reach, lines);
    const QString head = QStringLiteral("Lâmina %1 — ").arg(SpreadLabel(ASpread)) +
                         ObjectNamed(*spread.Objects()[size_t(ink.Object)]) + QStringLiteral(": ");
    // Example: letters clipped by a box that itself leaves the spread, and that reach beyond the
    // edge, are told as cut by the edge and not by the box.
    if (ink.ByBox && (reach != trBeyondEdge || lines.Surface.contains(ink.Box)))
      Add(pfWarn, pcLayout, head + QStringLiteral("letras cortadas pela caixa do texto."), ASpread);
    else if (reach != trInside)
      Add(pfWarn, pcLayout, head + BeyondLineText(reach, QStringLiteral("lâmina")), ASpread);
    if (SpreadPhotoHidesText(P, spread, ink.Object, lines.Surface, ink.Reach))
      Add(pfWarn, pcLayout, head + HiddenByPhotoText(), ASpread);
  }
}

// Both pixel sides at the output DPI must be at least 1 and their product within MaxSpreadPixels.
// On failure one error is added, and the false result tells CheckFrames to skip the per-frame size
// errors.
bool TPreflightRun::CheckSpreadSize() {
  const int w = CmToPx(P.SpreadWidthCm(), R.OutputDpi), h = CmToPx(P.SpreadHeightCm(), R.OutputDpi);
  if (w >= 1 && h >= 1 && !BeyondExport(w, h)) return true;
  Add(pfError, pcIntegrity,
      QStringLiteral("Dimensões físicas / DPI inválidos para as lâminas: o álbum não pode ser exportado."));
  return false;
}

// For each in-scope spread, the background, the objects and the texts are checked, then the frames
// in order. A frame with a non-positive side is only warned about and is not counted as using its
// photo. A frame past the bounds is warned about but still checked. An index past the photo list
// is an error and is not counted.
void TPreflightRun::CheckFrames(bool AFrameSizes) {
  const int spreadW = CmToPx(P.SpreadWidthCm(), R.OutputDpi), spreadH = CmToPx(P.SpreadHeightCm(), R.OutputDpi);
  const int photos = int(P.PhotoFiles().size());
  for (int s = 0; s < int(FInScope.size()); ++s) {
    if (!FInScope[s]) continue;
    const QString label = SpreadLabel(s);
    CheckSpreadBackground(s);
    CheckSpreadObjects(s);
    CheckSpreadTexts(s);
    int empty = 0;
    const auto& frames = P.Spreads()[s]->Slots();
    for (int i = 0; i < int(frames.size()); ++i) {
      const TPhotoSlot& slot = *frames[i];
      const QString frame = QString::number(i + 1);
      if (slot.Width <= 0 || slot.Height <= 0) {
        Add(pfWarn, pcLayout,
            QStringLiteral("Lâmina %1 — quadro %2 com geometria inválida (será ignorado na exportação).")
                .arg(label, frame),
            s, i);
        continue;
      }
      if (slot.X < GeomLow || slot.Y < GeomLow || slot.X + slot.Width > GeomHigh || slot.Y + slot.Height > GeomHigh)
        Add(pfWarn, pcLayout, QStringLiteral("Lâmina %1 — quadro %2 ultrapassa os limites da lâmina.").arg(label, frame),
            s, i);
      if (slot.PhotoIndex < 0) {
        ++empty;
        continue;
      }
      if (slot.PhotoIndex >= photos) {
        Add(pfError, pcIntegrity,
            QStringLiteral("Lâmina %1 — quadro %2 referencia uma fotografia inexistente (índice %3).")
                .arg(label, frame, QString::number(slot.PhotoIndex)),
            s, i);
        continue;
      }
      // The usage and the occurrence are still recorded after a too-large error, so the photo's
      // other checks still run.
      if (AFrameSizes && BeyondExport(FracPx(spreadW, slot.X, slot.Width), FracPx(spreadH, slot.Y, slot.Height)))
        Add(pfError, pcLayout,
            QStringLiteral("Lâmina %1 — quadro %2 grande demais para ser exportado.").arg(label, frame), s, i);
      ++FUsage[slot.PhotoIndex];
      FOccurrences.push_back({slot.PhotoIndex, s, i});
      // Only frames that straddle the centre fold are examined. The shorter part, taken as a
      // fraction of the frame width, is tested: X = 0.45 and Width = 0.5 give min(0.05, 0.45) /
      // 0.5 = 0.1.
      if (slot.X < 0.5 && slot.X + slot.Width > 0.5) {
        const double shortSide = std::min(0.5 - slot.X, slot.X + slot.Width - 0.5) / slot.Width;
        if (shortSide < PF_FOLD_SLIVER_FRAC)
          Add(pfWarn, pcLayout,
              QStringLiteral("Lâmina %1 — quadro %2: borda da fotografia muito próxima da dobra central.")
                  .arg(label, frame),
              s, i, FileNameOf(P.PhotoFiles()[slot.PhotoIndex]));
      }
    }
    // One summary per spread for all its empty frames, rather than one finding per frame.
    if (empty > 0)
      Add(pfWarn, pcLayout,
          QStringLiteral("Lâmina %1 possui %2 quadro(s) sem fotografia.").arg(label, QString::number(empty)), s);
  }
}

// Counts run over every imported photo, even when the scope is narrower. Used means at least one
// frame, Reused at least two and Unused none; each unused path is appended to UnusedFiles.
void TPreflightRun::CheckUsage() {
  TPreflightUsage& u = R.Usage;
  u.Imported = int(FUsage.size());
  u.TotalOccurrences = int(FOccurrences.size());
  for (int i = 0; i < int(FUsage.size()); ++i) {
    if (FUsage[i] >= 1) ++u.Used;
    if (FUsage[i] >= 2) ++u.Reused;
    if (FUsage[i] == 0) {
      ++u.Unused;
      R.UnusedFiles.append(P.PhotoFiles()[i]);
    }
  }
  if (u.Unused == 0) return;
  // When every spread is in scope, the message says the photo is used in no frame at all;
  // otherwise it says only that the selected spreads do not use it.
  const bool everySpread = R.SpreadCount == int(FInScope.size());
  const QString n = QString::number(u.Unused);
  Add(pfInfo, pcUsage,
      everySpread ? QStringLiteral("%1 fotografia(s) importada(s) não foi(ram) utilizada(s) em nenhum quadro.").arg(n)
                  : QStringLiteral("%1 fotografia(s) não é(são) utilizada(s) nas lâminas selecionadas.").arg(n));
}

// Only photos shown at least twice in scope are examined. Example: a photo shown twice in spread A
// and once in spread B gets one same-spread warning for A and one warning naming both spreads.
void TPreflightRun::CheckRepetition() {
  for (int photo = 0; photo < int(FUsage.size()); ++photo) {
    if (FUsage[photo] < 2) continue;
    const QString name = FileNameOf(P.PhotoFiles()[photo]);
    QStringList labels;  // in spread order, which is page order
    for (int s = 0; s < int(FInScope.size()); ++s) {
      if (!FInScope[s]) continue;
      int count = 0;
      for (const auto& slot : P.Spreads()[s]->Slots())
        if (slot->PhotoIndex == photo) ++count;
      if (count >= 1 && !labels.contains(SpreadLabel(s))) labels.append(SpreadLabel(s));
      if (count >= 2)
        Add(pfWarn, pcRepetition,
            QStringLiteral("%1 aparece %2 vezes na mesma lâmina %3.").arg(name, QString::number(count), SpreadLabel(s)),
            s);
    }
    if (labels.size() >= 2)
      Add(pfWarn, pcRepetition,
          QStringLiteral("%1 é utilizada em %2 lâminas: %3.")
              .arg(name, QString::number(labels.size()), labels.join(u',')));
  }
}

// The sizes are zeroed first, so callers see 0 on any failure. The probe must pass before
// FReadDims is asked, and both sides must be positive.
bool TPreflightRun::AssetDims(const QString& APath, int& W, int& H) {
  W = H = 0;
  return ProbePictureFile(APath).Result == pprOk && FReadDims && FReadDims(APath, W, H) && W > 0 && H > 0;
}

// FUnreadable is empty until CheckPhotoFiles stores a reason. DimsOf runs last, so sizes are read
// only for a file that exists and has no stored reason.
bool TPreflightRun::PhotoReadable(int APhoto) {
  return FileExists(P.PhotoFiles()[APhoto]) && FUnreadable[APhoto].isEmpty() && DimsOf(APhoto);
}

// Only photos that some in-scope frame uses are checked, each once. The probe's reason is stored
// even when the probe passes (it is then empty); a failed probe or a failed size read each gives
// one error.
void TPreflightRun::CheckPhotoFiles() {
  for (int photo = 0; photo < int(FUsage.size()); ++photo) {
    if (FUsage[photo] < 1) continue;
    const QString& path = P.PhotoFiles()[photo];
    if (!FileExists(path)) {
      Add(pfError, pcIntegrity, QStringLiteral("Fotografia original %1: %2").arg(NoFileText(path), path), -1, -1, path);
      continue;
    }
    const TPictureProbe probe = ProbePictureFile(path);
    FUnreadable[photo] = PictureProbeReason(probe);
    if (probe.Result != pprOk)
      Add(pfError, pcIntegrity,
          QStringLiteral("Fotografia original ilegível: %1 — %2").arg(FileNameOf(path), FUnreadable[photo]), -1, -1,
          path);
    else if (!DimsOf(photo))
      Add(pfError, pcIntegrity,
          QStringLiteral("Fotografia original ilegível ou com dimensões inválidas: ") + FileNameOf(path), -1, -1, path);
  }
}

// Judged per occurrence rather than per photo, because each frame crops and scales its photo
// differently. Unreadable photos are skipped, since they are already reported. An effective DPI of
// 0 or less means the geometry gives no value and is skipped too. Below PF_DPI_ATTENTION the
// finding is marked low and names that threshold; otherwise it names PF_DPI_GOOD. The measured DPI
// is kept in the finding.
void TPreflightRun::CheckResolution() {
  const int dpi = R.OutputDpi;
  for (const TOccurrence& o : FOccurrences) {
    const QString& path = P.PhotoFiles()[o.Photo];
    if (!PhotoReadable(o.Photo)) continue;
    const double eff = EffectiveDpi(P, *P.Spreads()[o.Spread]->Slots()[o.Slot], FDimW[o.Photo], FDimH[o.Photo], dpi);
    if (eff <= 0 || eff >= PF_DPI_GOOD) continue;
    const QString head = QStringLiteral("Lâmina %1 — quadro %2 — %3: ")
                             .arg(SpreadLabel(o.Spread), QString::number(o.Slot + 1), FileNameOf(path));
    const bool low = eff < PF_DPI_ATTENTION;
    Add(pfWarn, pcQuality,
        head + (low ? QStringLiteral("RESOLUÇÃO BAIXA, ") : QString()) +
            QString::asprintf("%.0f DPI efetivos (abaixo de %d).", eff, low ? PF_DPI_ATTENTION : PF_DPI_GOOD),
        o.Spread, o.Slot, path, eff);
  }
}

// A file without a profile is silently counted as assumed sRGB. An invalid profile is an error. A
// profile that looks like sRGB is only counted. Any other profile is a note when the colour engine
// is available, and an error when it is not. Each outcome increments its own counter in R.Color.
void TPreflightRun::CheckRasterColor(const QString& APath, const QString& APrefix, bool ACover) {
  TPreflightColor& c = R.Color;
  QByteArray profile;
  const TJpegICCStatus status = EmbeddedProfile(APath, profile);
  const QString name = FileNameOf(APath);
  if (status == jicNone) {
    ++c.AssumedSRGB;
    return;
  }
  if (status == jicInvalid) {
    ++c.InvalidICC;
    Add(pfError, pcColor, APrefix + name + QStringLiteral(": perfil ICC embutido inválido ou incompleto."), -1, -1,
        APath, 0, ACover);
    return;
  }
  if (ICCLooksLikeSRGB(profile)) {
    ++c.SRGB;
    return;
  }
  QString d = ICCDescription(profile);
  if (d.isEmpty()) d = QStringLiteral("(perfil sem descrição)");
  if (c.EngineAvailable) {
    ++c.ToConvert;
    Add(pfInfo, pcColor,
        APrefix + QStringLiteral("%1: perfil \"%2\" — será convertido para sRGB IEC61966-2.1 na exportação.").arg(name, d),
        -1, -1, APath, 0, ACover);
  } else {
    ++c.ConversionUnavailable;
    Add(pfError, pcColor,
        APrefix + QStringLiteral("%1: perfil \"%2\" (não sRGB) requer conversão de cor, mas o motor LittleCMS (%3) "
                                 "não está disponível.")
                      .arg(name, d, ColorEngineLibraryName()),
        -1, -1, APath, 0, ACover);
  }
}

// Once per used, readable photo rather than per occurrence, so the colour counters count files.
void TPreflightRun::CheckPhotoColors() {
  for (int photo = 0; photo < int(FUsage.size()); ++photo)
    if (FUsage[photo] >= 1 && PhotoReadable(photo)) CheckRasterColor(P.PhotoFiles()[photo], {}, false);
}

void TPreflightRun::ReportDpi(const QString& AName, const QString& APath, int ACropW, int ACropH, double APhysW,
                              double APhysH) {
  if (APhysW <= 0 || APhysH <= 0 || ACropW <= 0 || ACropH <= 0) return;
  // The crop's pixels per inch along each axis, where dividing the physical cm by INCH_CM gives
  // inches; the smaller axis wins. Example: 1500 pixels across a side 5 inches long gives 300.
  const double eff = std::min(ACropW / (APhysW / INCH_CM), ACropH / (APhysH / INCH_CM));
  if (eff >= PF_DPI_GOOD) return;
  const QString msg = eff < PF_DPI_ATTENTION
                          ? QStringLiteral("CAPA — %1: RESOLUÇÃO BAIXA, ").arg(AName) +
                                QString::asprintf("%.0f DPI efetivos.", eff)
                          : QStringLiteral("CAPA — %1: ").arg(AName) +
                                QString::asprintf("%.0f DPI efetivos (abaixo de %d).", eff, PF_DPI_GOOD);
  Add(pfWarn, pcQuality, msg, -1, -1, APath, eff, true);
}

// The missing-file error carries the full path, and the unreadable error the file name. Both are
// marked as cover findings.
bool TPreflightRun::CoverAssetReadable(const QString& APath, const QString& AWhat, int& W, int& H) {
  W = H = 0;
  if (!FileExists(APath)) {
    Add(pfError, pcIntegrity, QStringLiteral("CAPA — %1 %2: ").arg(AWhat, NoFileText(APath)) + APath, -1, -1, APath, 0,
        true);
    return false;
  }
  if (!AssetDims(APath, W, H)) {
    Add(pfError, pcIntegrity, QStringLiteral("CAPA — %1 ilegível: ").arg(AWhat) + FileNameOf(APath), -1, -1, APath, 0,
        true);
    return false;
  }
  return true;
}

// An invalid or too-large board stops the whole cover check after one error. The background is
// cropped to the board's pixel size and measured against the board's physical size. For each
// visible object, the checks run in order: geometry, mask, then either the text checks or the file
// checks.
void TPreflightRun::CheckCover() {
  const TAlbumCover& cover = P.Cover();
  const double bwCm = cover.Template().BoardWidthCm, bhCm = cover.Template().BoardHeightCm;
  const int bw = CmToPx(bwCm, R.OutputDpi), bh = CmToPx(bhCm, R.OutputDpi);
  if (bwCm <= 0 || bhCm <= 0 || bw <= 0 || bh <= 0 || BeyondExport(bw, bh)) {
    Add(pfError, pcIntegrity,
        QStringLiteral("CAPA — dimensão física / DPI do gabarito inválidos: a capa não pode ser exportada."), -1, -1,
        {}, 0, true);
    return;
  }
  const TPrintLines board = PrintLines(bw, bh, bwCm, bhCm, CoverPrintMargins(P));
  const TCoverBackground& bg = cover.Background();
  int w = 0, h = 0;
  if (!bg.ImagePath.isEmpty() &&
      CoverAssetReadable(bg.ImagePath, QStringLiteral("imagem de fundo"), w, h)) {
    CheckRasterColor(bg.ImagePath, QStringLiteral("CAPA — "), true);
    const QRect src = SlotSourceCrop(w, h, bw, bh, bg.ImageZoom, bg.ImageOffsetX, bg.ImageOffsetY);
    ReportDpi(QStringLiteral("imagem de fundo"), bg.ImagePath, src.width(), src.height(), bwCm, bhCm);
  }
  const auto& objects = cover.Objects();
  for (int i = 0; i < int(objects.size()); ++i) {
    const TCoverObject& o = *objects[i];
    if (!o.Visible) continue;
    // Every kind other than a photo is called an image in the messages.
    const QString kind = o.Kind == cokPhoto ? QStringLiteral("foto") : QStringLiteral("imagem");
    const QString named = QStringLiteral("CAPA — ") + ObjectNamed(o);
    const bool outside = o.X < GeomLow || o.Y < GeomLow || o.X + o.W > GeomHigh || o.Y + o.H > GeomHigh;
    // A text's letters cut by the board's edge are told as such, below.
    const QRect ink = o.Kind == cokText ? CoverTextInk(board.Surface, cover, o) : QRect();
    const TTextReach reach = TextReach(ink, board);
    // A text whose letters cross the board's edge gets only the edge finding below, not this one
    // as well.
    if (outside && reach != trBeyondEdge)
      Add(pfWarn, pcLayout, named + QStringLiteral(" ultrapassa a superfície da capa."), -1, -1, {}, 0, true);
    int maskW = 0, maskH = 0;
    if (o.Kind != cokGradient && !o.MaskPng.isEmpty() && !VYXDecodeMask(o.MaskPng, maskW, maskH))
      Add(pfError, pcIntegrity, named + QStringLiteral(": máscara ilegível."), -1, -1, {}, 0, true);
    if (o.Kind == cokText) {
      const QString font = Trim(o.FontName);
      if (FFontInstalled && !font.isEmpty() && !FFontInstalled(font))
        Add(pfWarn, pcQuality,
            QStringLiteral("CAPA — texto \"%1\": a fonte \"%2\" não está instalada; será substituída na exportação.")
                .arg(Trim(o.Text.left(30)), font),
            -1, -1, {}, 0, true);
      // A text whose box leaves the board with its letters on it has its
      // finding already.
      const QString head = named + QStringLiteral(": ");
      // Letters beyond the edge are always told. Letters beyond the trim or the safe line are told
      // only while the box stays on the board; otherwise the outside warning above already covers
      // them.
      if (reach == trBeyondEdge || (reach != trInside && !outside))
        Add(pfWarn, pcLayout, head + BeyondLineText(reach, QStringLiteral("capa")), -1, -1, {}, 0, true);
      if (CoverPhotoHidesText(cover, i, board.Surface, ink))
        Add(pfWarn, pcLayout, head + HiddenByPhotoText(), -1, -1, {}, 0, true);
      continue;
    }
    if (o.FilePath.isEmpty()) continue;
    // The size is tested before the file is probed, so an object too large to export is reported
    // without its file being read.
    const int pw = FracPx(bw, o.X, o.W), ph = FracPx(bh, o.Y, o.H);
    if (BeyondExport(pw, ph)) {
      Add(pfError, pcLayout,
          named + (o.Kind == cokGradient ? QStringLiteral(" grande demais para ser exportado.")
                                         : QStringLiteral(" grande demais para ser exportada.")),
          -1, -1, {}, 0, true);
      continue;
    }
    if (!CoverAssetReadable(o.FilePath, kind, w, h)) continue;
    CheckRasterColor(o.FilePath, QStringLiteral("CAPA — "), true);
    // The object's physical size is its fraction of the board times the board's cm.
    if (pw <= 0 || ph <= 0) continue;
    const QRect src = SlotSourceCrop(w, h, pw, ph, o.Zoom, o.OffsetX, o.OffsetY);
    ReportDpi(QStringLiteral("%1 \"%2\"").arg(kind, FileNameOf(o.FilePath)), o.FilePath, src.width(), src.height(),
              o.W * bwCm, o.H * bhCm);
  }
}

}  // namespace

// Appends one finding with its first page number and counts its severity.
void AddPreflightItem(TPreflightResult& R, TPfSeverity ASev, TPfCategory ACat, const QString& AMsg, int ASpread,
                      int ASlot, const QString& APhoto, double AValue, bool ACover) {
  TPreflightItem it;
  it.Severity = ASev;
  it.Category = ACat;
  it.Msg = AMsg;
  it.SpreadIndex = ASpread;
  // The page number is the spread's first page; the last page is read but discarded.
  if (ASpread >= 0) {
    int last = 0;
    SpreadPageNumbers(ASpread, it.PageNumber, last);
  }
  it.SlotIndex = ASlot;
  it.PhotoFile = APhoto;
  it.MeasuredValue = AValue;
  it.IsCover = ACover;
  R.Items.push_back(std::move(it));
  // Every severity other than an error or a warning is counted as info.
  if (ASev == pfError)
    ++R.ErrorCount;
  else if (ASev == pfWarn)
    ++R.WarnCount;
  else
    ++R.InfoCount;
}

// The colour engine's details are filled even when there is no project; a null project yields a
// single error and no checks. The DPI comes from the argument, else from the project, else 300.
std::unique_ptr<TPreflightResult> RunAlbumPreflight(const TAlbumProject* AProject, int AOutputDpi,
                                                    const TReadDimsFunc& AReadDims, const QVector<int>& AScope,
                                                    bool AIncludeCover, const TFontInstalledFunc& AFontInstalled) {
  auto result = std::make_unique<TPreflightResult>();
  result->Color.EngineAvailable = ColorEngineAvailable();
  result->Color.EngineInfo = ColorEngineInfo();
  if (!AProject) {
    AddPreflightItem(*result, pfError, pcIntegrity, QStringLiteral("Projeto inválido."));
    return result;
  }
  int dpi = AOutputDpi;
  if (dpi < 1) dpi = AProject->Dpi();
  if (dpi < 1) dpi = 300;
  result->OutputDpi = dpi;
  TPreflightRun(*AProject, *result, AReadDims, AFontInstalled).Run(AScope, AIncludeCover);
  return result;
}

double EffectiveDpi(const TAlbumProject& AProject, const TSlotGeom& ASlot, int AImgW, int AImgH, int ADpi) {
  // The spread's and the frame's pixel sizes at ADpi; any of the early returns gives 0, which
  // CheckResolution skips.
  const int W = CmToPx(AProject.SpreadWidthCm(), ADpi), H = CmToPx(AProject.SpreadHeightCm(), ADpi);
  if (W < 1 || H < 1) return 0;
  const int fw = FracPx(W, ASlot.X, ASlot.Width), fh = FracPx(H, ASlot.Y, ASlot.Height);
  if (fw < 1 || fh < 1) return 0;
  // The renderer turns the photo by its quarter turns before cropping it.
  if ((ASlot.PhotoRotationDeg / 90) % 2 != 0) std::swap(AImgW, AImgH);
  const QRect src = SlotSourceCrop(AImgW, AImgH, fw, fh, ASlot.PhotoZoom, ASlot.PhotoOffsetX, ASlot.PhotoOffsetY);
  const double physW = ASlot.Width * AProject.SpreadWidthCm(), physH = ASlot.Height * AProject.SpreadHeightCm();
  if (physW <= 0 || physH <= 0) return 0;
  // The straightening scale divides the crop's pixels before the per-inch figure is taken, and the
  // smaller axis is returned.
  const double scale = StraightenSafetyScale(fw, fh, ASlot.PhotoStraightenDeg);
  return std::min(src.width() / scale / (physW / INCH_CM), src.height() / scale / (physH / INCH_CM));
}
