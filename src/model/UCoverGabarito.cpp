/*
 * Builds a cover template from a printer's template file. PSD files go to the PSD reader. PNG and
 * JPEG files are measured from their headers, and the board size in cm is either given or worked
 * out from the pixels and the embedded DPI. Photoshop guides in a JPEG become cm positions.
 * LoadCoverGabarito is the entry point: when the image has no usable DPI it asks the caller for a
 * board size, proposing one from the image's aspect ratio. On failure the functions return false
 * with a Portuguese message, and the target template is assigned only on success.
 */
#include "model/UCoverGabarito.h"

#include <algorithm>

#include "model/UAlbumCover.h"
#include "model/UPsdTemplate.h"
#include "platform/FileIdentity.h"
#include "platform/PascalText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString LowerExtension(const QString& fileName) { return LowerCase(QFileInfo(fileName).suffix()); }

// Guides of a JPEG template; a file that cannot be read gives none.
TRawGuideArr ReadImageGuides(const QString& fileName) {
  TRawGuideArr guides;
  // A parse that throws gives no guides rather than failing the load.
  try {
    QFile file;
    if (OpenRegularFile(fileName, file) == ofrOk) ReadJpegPhotoshopGuides(file, guides);
  } catch (...) {
    guides.clear();
  }
  return guides;
}

}  // namespace

// Every output is zeroed first. Any extension other than "png" is read as JPEG. True only when
// both pixel sizes are at least 1; the DPI may still be 0.
bool ReadRasterSizeAndDpi(const QString& fileName, int& widthPx, int& heightPx, double& dpiX, double& dpiY) {
  widthPx = heightPx = 0;
  dpiX = dpiY = 0;
  if (!QFileInfo(fileName).isFile()) return false;
  try {
    QFile file;
    if (OpenRegularFile(fileName, file) != ofrOk) return false;
    if (LowerExtension(fileName) == QLatin1String("png"))
      ReadPngHeader(file, widthPx, heightPx, dpiX, dpiY);
    else
      ReadJpegHeader(file, widthPx, heightPx, dpiX, dpiY);
  } catch (...) {
    widthPx = heightPx = 0;
  }
  return widthPx >= 1 && heightPx >= 1;
}

bool LoadCoverTemplateFromImage(const QString& fileName, TCoverTemplate& tpl, double boardWidthCm,
                                double boardHeightCm, QString& error) {
  error.clear();
  int widthPx = 0, heightPx = 0;
  double dpiX = 0, dpiY = 0;
  if (!ReadRasterSizeAndDpi(fileName, widthPx, heightPx, dpiX, dpiY)) {
    error = QStringLiteral("Não foi possível ler as dimensões da imagem.");
    return false;
  }
  const bool hasDpi = dpiX > 0 && dpiY > 0;
  // !(x > 0) also catches NaN, and either kind of size leads to deriving the board from DPI. For
  // example, 7441 px at 300 dpi gives 7441 / 300 × 2.54 ≈ 63.0 cm.
  if (!(boardWidthCm > 0 && boardHeightCm > 0)) {
    if (!hasDpi) {
      error = QStringLiteral(
          "A imagem não tem DPI embutido. Informe a largura e a altura da prancha em centímetros.");
      return false;
    }
    boardWidthCm = widthPx / dpiX * CM_PER_INCH;
    boardHeightCm = heightPx / dpiY * CM_PER_INCH;
  }
  if (!(boardWidthCm > 0 && boardHeightCm > 0)) {
    error = QStringLiteral("Dimensão da prancha inválida.");
    return false;
  }

  TCoverTemplate result;
  result.SourceName = QFileInfo(fileName).fileName();
  // A missing DPI is recorded as 0 on both axes.
  result.ReferenceDpiX = hasDpi ? dpiX : 0;
  result.ReferenceDpiY = hasDpi ? dpiY : 0;
  result.BoardWidthCm = boardWidthCm;
  result.BoardHeightCm = boardHeightCm;
  result.GuideImagePath = TidyFilePath(fileName);
  const QString ext = LowerExtension(fileName);
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) {
    for (const TRawGuide& raw : ReadImageGuides(fileName)) {
      auto guide = std::make_unique<TCoverGuide>();
      // A guide with Dir 0 is vertical and is measured along the width. For example, a guide at
      // 3720 px of 7440 px on a 62 cm board lies at 31 cm.
      const bool vertical = raw.Dir == 0;
      const int sidePx = vertical ? widthPx : heightPx;
      guide->Orientation = vertical ? cgoVertical : cgoHorizontal;
      guide->PositionCm = sidePx < 1 ? 0 : RawGuidePixels(raw) / sidePx * (vertical ? boardWidthCm : boardHeightCm);
      result.Guides().push_back(std::move(guide));
    }
  }
  // The caller's template changes only here, after every check has passed.
  tpl.Assign(&result);
  return true;
}

// The proposal keeps the image's aspect ratio at 62 cm wide, capping the height at 300 cm. For
// example, 1000 × 2000 px gives 62 × 124 cm, and 100 × 1000 px gives 30 × 300 cm. Each side is at
// least 1 cm.
void ProposedCoverBoardSizeCm(int widthPx, int heightPx, double& widthCm, double& heightCm) {
  widthCm = heightCm = 0;
  if (widthPx < 1 || heightPx < 1) return;
  constexpr double kWidth = 62, kMax = 300;
  const double aspect = double(widthPx) / heightPx;
  widthCm = kWidth;
  heightCm = kWidth / aspect;
  if (heightCm > kMax) {
    heightCm = kMax;
    widthCm = kMax * aspect;
  }
  widthCm = std::max(widthCm, 1.0);
  heightCm = std::max(heightCm, 1.0);
}

bool LoadCoverGabarito(const TCoverBoardSizePrompt& askBoardSize, const QString& fileName, TCoverTemplate& tpl,
                       QString& error) {
  error.clear();
  // Chosen by extension alone, and the prompt is skipped.
  if (LowerExtension(fileName) == QLatin1String("psd")) return LoadCoverTemplateFromPsd(fileName, tpl, error);

  double boardWidthCm = 0, boardHeightCm = 0;
  int widthPx = 0, heightPx = 0;
  double dpiX = 0, dpiY = 0;
  const bool readable = ReadRasterSizeAndDpi(fileName, widthPx, heightPx, dpiX, dpiY);
  // The prompt is used only when the image has no usable DPI and a prompt was given; an unreadable
  // file proposes 0 × 0. A cancelled prompt returns false with an empty error. With no prompt, a
  // file without DPI fails in LoadCoverTemplateFromImage with its own message.
  if ((!readable || dpiX <= 0 || dpiY <= 0) && askBoardSize) {
    if (readable) ProposedCoverBoardSizeCm(widthPx, heightPx, boardWidthCm, boardHeightCm);
    if (!askBoardSize(boardWidthCm, boardHeightCm)) return false;
  }
  return LoadCoverTemplateFromImage(fileName, tpl, boardWidthCm, boardHeightCm, error);
}
