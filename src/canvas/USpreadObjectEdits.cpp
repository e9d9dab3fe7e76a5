/*
 * Pure functions behind the object panel: creation defaults for new objects, fitting a text or
 * picture object's box, Z targets for the order buttons, conversion of panel numbers, and the
 * panel's view of an object. Positions and sizes are kept as fractions of the spread's width and
 * height, so each function that deals in centimetres divides or multiplies by the spread size it
 * is given.
 */
#include "canvas/USpreadObjectEdits.h"

#include <QFileInfo>
#include <algorithm>

#include "model/UBoxSpan.h"
#include "platform/InstalledFonts.h"
#include "platform/PascalText.h"
#include "platform/Rounding.h"
#include "render/UGradientObject.h"

namespace {
// The largest box the object panel's size fields accept, in spread widths
// and heights.
constexpr double kMaxObjectBox = 4.0;
}  // namespace

// Frames paint at Z equal to their index, so the search starts at the last frame's Z; e.g. 3
// frames and objects at 1.5 and 4 give max(2, 4) + 1 = 5, and an empty spread gives 0.
double TopSpreadObjectZ(const TAlbumSpread& ASpread) {
  double top = double(ASpread.Slots().size()) - 1;
  for (const auto& o : ASpread.Objects()) top = std::max(top, o->ZOrder);
  return top + 1;
}

std::unique_ptr<TSpreadObject> NewSpreadObjectDefault(TSpreadObjectKind AKind, const TAlbumSpread& ASpread) {
  auto o = std::make_unique<TSpreadObject>();
  o->Kind = AKind;
  o->X = 0.2;
  o->Y = 0.2;
  o->RotationDeg = 0;
  switch (AKind) {
    case sokGradient:
      o->W = 0.6;
      o->H = 0.6;
      o->Color0 = o->Color1 = 0xFFFFFF;
      o->Alpha0 = 0;
      o->Alpha1 = 255;
      o->GradientAngleDeg = 0;
      break;
    case sokImage:
      o->W = 0.6;
      o->H = 0.35;
      break;
    case sokText:
      o->W = 0.4;
      o->H = 0.12;
      // 0.25 is the middle of the left page in spread widths, so X = 0.25 - 0.2 = 0.05.
      o->X = 0.25 - o->W / 2;
      o->Text = QStringLiteral("Texto");
      o->FontName = PreferredTextFont();
      o->FontSizePt = 24;
      o->TextAlign = 1;
      o->FontColor = 0;
      break;
  }
  o->ZOrder = TopSpreadObjectZ(ASpread);
  return o;
}

bool FitTextObjectBox(TSpreadObject& AObject, double ASpreadWCm, double ASpreadHCm) {
  if (AObject.Kind != sokText || !(ASpreadWCm > 0) || !(ASpreadHCm > 0)) return false;
  double textW = 0, textH = 0;
  if (!MeasureTextBlockCm(AObject.Text, AObject.FontName, AObject.FontSizePt, AObject.Bold, AObject.Italic, textW,
                          textH))
    return false;
  // TextAlign 0, 1, 2 becomes anchor 0, 0.5, 1: the fraction of the box that stays put as it
  // grows.
  const double anchor = std::clamp(AObject.TextAlign, 0, 2) * 0.5;
  // Measured centimetres become spread fractions; e.g. a 12 cm line on a 60 cm spread needs 0.2,
  // so a 0.4 box keeps its width.
  const TBoxSpan x = GrowBoxSpan(AObject.X, AObject.W, std::max(AObject.W, textW / ASpreadWCm), anchor);
  const TBoxSpan y = GrowBoxSpan(AObject.Y, AObject.H, std::max(AObject.H, textH / ASpreadHCm), 0.5);
  // Exact comparison: only a box that GrowBoxSpan actually moved or resized reports a change.
  if (x.Start == AObject.X && x.Size == AObject.W && y.Start == AObject.Y && y.Size == AObject.H) return false;
  AObject.X = x.Start;
  AObject.W = x.Size;
  AObject.Y = y.Start;
  AObject.H = y.Size;
  return true;
}

void FitImageObjectBox(TSpreadObject& AObject, int AImageW, int AImageH, double ASpreadWCm, double ASpreadHCm) {
  if (AImageW <= 0 || AImageH <= 0 || ASpreadWCm <= 0 || ASpreadHCm <= 0) return;
  const double aspect = double(AImageW) / AImageH;
  AObject.W = 0.4;
  // W times the spread's cm is the width in cm; dividing by the aspect gives the height in cm,
  // then by the spread's height the fraction. E.g. on a 60 x 30 cm spread, a 3000 x 2000 picture
  // gives H = 2 x 0.4 / 1.5 = 0.533, a 24 x 16 cm box.
  AObject.H = (ASpreadWCm / ASpreadHCm) * AObject.W / aspect;
  // A 1000 x 2000 portrait would need H = 1.6, so H becomes 0.8 and W = 0.5 x 0.8 x 0.5 = 0.2, a
  // 12 x 24 cm box.
  if (AObject.H > 0.8) {
    AObject.H = 0.8;
    AObject.W = (ASpreadHCm / ASpreadWCm) * AObject.H * aspect;
  }
  AObject.X = 0.5 - AObject.W / 2;
  AObject.Y = 0.5 - AObject.H / 2;
}

bool SpreadObjectZTarget(const TAlbumSpread& ASpread, int AObject, int ADelta, bool AToEnd, double& AZ) {
  if (AObject < 0 || AObject >= int(ASpread.Objects().size())) return false;
  if (AToEnd) {
    // The bounds start from frame Z 0 and the last frame's index, so a move to either end also
    // clears every frame.
    double minZ = 0, maxZ = double(ASpread.Slots().size()) - 1;
    for (const auto& o : ASpread.Objects()) {
      minZ = std::min(minZ, o->ZOrder);
      maxZ = std::max(maxZ, o->ZOrder);
    }
    AZ = ADelta < 0 ? minZ - 1 : maxZ + 1;
    return true;
  }
  const TSpreadDrawOrder order = BuildSpreadDrawOrder(&ASpread);
  const auto at = std::find_if(order.begin(), order.end(),
                               [AObject](const TSpreadDrawItem& e) { return e.IsObject && e.Index == AObject; });
  if (at == order.end()) return false;
  if (ADelta < 0) {
    if (at == order.begin()) return false;
    // The 0.4 step passes the neighbour but stops short of the item beyond it when items are a
    // whole Z apart; e.g. with the two items painted before at Z 1 and 2, backward gives 1.6.
    AZ = std::prev(at)->Z - 0.4;
  } else {
    if (std::next(at) == order.end()) return false;
    AZ = std::next(at)->Z + 0.4;
  }
  return true;
}

bool TryWholePercent(const QString& AText, int& AValue) {
  bool ok = false;
  // AValue is left untouched on failure; no range is checked here.
  const int value = Trim(AText).toInt(&ok);
  if (ok) AValue = value;
  return ok;
}

void ApplyObjectNumber(TSpreadObject& AObject, int ATag, double AValue, double ASpreadWCm, double ASpreadHCm) {
  switch (ATag) {
    // Centimetres become spread fractions; e.g. 15 cm on a 60 cm spread stores X = 0.25. The alpha
    // tags and unknown tags change nothing.
    case oetX: AObject.X = std::clamp(AValue / ASpreadWCm, -2.0, 2.0); break;
    case oetY: AObject.Y = std::clamp(AValue / ASpreadHCm, -2.0, 2.0); break;
    case oetWidth: AObject.W = std::clamp(AValue / ASpreadWCm, 0.01, kMaxObjectBox); break;
    case oetHeight: AObject.H = std::clamp(AValue / ASpreadHCm, 0.01, kMaxObjectBox); break;
    case oetRotation: AObject.RotationDeg = std::clamp(AValue, -360.0, 360.0); break;
    case oetAngle: AObject.GradientAngleDeg = AValue; break;
    default: break;
  }
}

QString SpreadObjectImageName(const TSpreadObject& AObject) {
  if (!AObject.DisplayName.isEmpty()) return AObject.DisplayName;
  if (AObject.FilePath.isEmpty()) return QStringLiteral("(sem arquivo)");
  if (AObject.FilePath.contains(QStringLiteral("project-elements"), Qt::CaseInsensitive) ||
      AObject.FilePath.contains(QStringLiteral("project-logos"), Qt::CaseInsensitive))
    return QStringLiteral("Elemento");
  QString path = AObject.FilePath;
  // Backslashes become slashes so the file name is found in Windows-style paths on every platform.
  return QFileInfo(path.replace(u'\\', u'/')).fileName();
}

TObjectPanelView ObjectPanelView(const TSpreadObject& AObject, double ASpreadWCm, double ASpreadHCm, bool AEditable) {
  TObjectPanelView v;
  v.Kind = AObject.Kind;
  v.Enabled = AEditable;
  switch (AObject.Kind) {
    case sokGradient: v.Header = QStringLiteral("GRADIENTE LINEAR"); break;
    case sokImage: v.Header = QStringLiteral("IMAGEM / PNG"); break;
    case sokText: v.Header = QStringLiteral("TEXTO"); break;
  }
  v.XCm = AObject.X * ASpreadWCm;
  v.YCm = AObject.Y * ASpreadHCm;
  v.WCm = AObject.W * ASpreadWCm;
  v.HCm = AObject.H * ASpreadHCm;
  v.RotationDeg = AObject.RotationDeg;
  v.AngleDeg = AObject.GradientAngleDeg;
  v.FlipH = AObject.FlipH;
  v.FlipV = AObject.FlipV;
  v.Alpha0Pct = ByteToPercent(AObject.Alpha0);
  v.Alpha1Pct = ByteToPercent(AObject.Alpha1);
  v.Color0 = AObject.Color0;
  v.Color1 = AObject.Color1;
  v.FontColor = AObject.FontColor;
  v.ImageName = SpreadObjectImageName(AObject);
  v.Text = AObject.Text;
  v.FontName = AObject.FontName;
  // Half-even rounding, then 4..400; e.g. 24.5 shows as 24 and 2 shows as 4.
  v.FontSizePt = int(std::clamp<std::int64_t>(RoundHalfEven(AObject.FontSizePt), 4, 400));
  v.Bold = AObject.Bold;
  v.Italic = AObject.Italic;
  v.TextAlign = std::clamp(AObject.TextAlign, 0, 2);
  v.OpacityPct = std::clamp(ByteToPercent(AObject.Opacity), 0, 100);
  v.BlendMode = std::min<int>(AObject.BlendMode, 4);
  return v;
}
