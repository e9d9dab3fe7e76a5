#pragma once
// Readers of cover template files: the PSD header with its resolution and
// guides, and the size, resolution and Photoshop guides of JPEG and PNG
// images. Only headers and metadata are read, never pixels.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <exception>
#include <vector>

class TCoverTemplate;

constexpr std::uint32_t PSD_MAX_DIM = 300000;   // largest canvas side in pixels
constexpr std::uint32_t PSD_MAX_GUIDES = 65535;  // largest guide count
constexpr std::uint16_t ID_RESOLUTION = 1005;
constexpr std::uint16_t ID_GRIDGUIDES = 1032;
constexpr std::uint16_t ID_ICC = 1039;
constexpr double CM_PER_INCH = 2.54;

// The filter callers give their open-file dialogs, in "description|patterns" pairs.
inline const QString COVER_GABARITO_FILTER = QStringLiteral(
    "Gabarito da capa (PSD, JPG, PNG)|*.psd;*.jpg;*.jpeg;*.png|Photoshop (*.psd)|*.psd|"
    "Imagem (*.jpg;*.jpeg;*.png)|*.jpg;*.jpeg;*.png|Todos os arquivos|*.*");

// A guide as stored in the file.
struct TRawGuide {
  std::uint32_t Loc = 0;  // 1/32 pixel from the left (vertical) or top (horizontal) edge
  std::uint8_t Dir = 0;   // 0 vertical, anything else horizontal
};
using TRawGuideArr = std::vector<TRawGuide>;

// The guide's position in pixels.
inline double RawGuidePixels(const TRawGuide& guide) { return guide.Loc / 32.0; }

// What the PSD parser found.
struct TPsdTemplateDiag {
  std::uint16_t Version = 0;
  std::uint16_t Channels = 0;
  std::uint16_t BitsPerChannel = 0;
  std::uint16_t ColorMode = 0;
  std::uint32_t WidthPx = 0;
  std::uint32_t HeightPx = 0;
  double DpiX = 0;
  double DpiY = 0;
  bool HasResolutionInfo = false;  // resource 1005 gave two resolutions above 0
  bool HasIccProfile = false;
  std::uint32_t IccProfileSize = 0;
  std::uint32_t RawGuideCount = 0;
};

// A failure the PSD parser detected; ParsePsd turns it into its error text.
class EPsdError : public std::exception {
 public:
  explicit EPsdError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
  const QString& Message() const { return FMessage; }
  const char* what() const noexcept override { return FUtf8.constData(); }

 private:
  QString FMessage;
  QByteArray FUtf8;
};

// Reads a PSD's header, resolution and guides into `tpl` (board size in cm).
// On failure returns false with a Portuguese error text and leaves `tpl` as it was.
bool ParsePsd(const QString& fileName, TCoverTemplate& tpl, TPsdTemplateDiag& diag, QString& error);
bool LoadCoverTemplateFromPsd(const QString& fileName, TCoverTemplate& tpl, QString& error);

// Size and resolution (dpi) from a JPEG or PNG stream; outputs stay 0 where
// the stream holds nothing usable.
void ReadJpegHeader(QIODevice& stream, int& widthPx, int& heightPx, double& dpiX, double& dpiY);
void ReadPngHeader(QIODevice& stream, int& widthPx, int& heightPx, double& dpiX, double& dpiY);

// The guides of every Photoshop APP13 segment of a JPEG stream, in file order.
void ReadJpegPhotoshopGuides(QIODevice& stream, TRawGuideArr& guides);
// Appends the guides of the image-resource blocks in buffer[start, end).
void ExtractIrbGuides(const QByteArray& buffer, qsizetype start, qsizetype end, TRawGuideArr& guides);
