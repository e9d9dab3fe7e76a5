#pragma once
// Import of a printer's cover template ("gabarito") from a PSD, JPEG or PNG
// file into a TCoverTemplate: board size, resolution and guides.

#include <QString>
#include <functional>

class TCoverTemplate;

// Asks the user for the board size in cm. Called with the proposed size (see
// ProposedCoverBoardSizeCm), or 0 x 0 when the picture's size is unknown (the
// prompt shows its defaults); returns false when the user cancelled, else true
// with both sides set.
using TCoverBoardSizePrompt = std::function<bool(double& widthCm, double& heightCm)>;

// The board size proposed for a template picture of widthPx x heightPx
// without a resolution: 62 cm wide with the picture's aspect (a picture too
// tall for that is 300 cm high), each side at least 1 cm. 0 x 0 for an empty
// size.
void ProposedCoverBoardSizeCm(int widthPx, int heightPx, double& widthCm, double& heightCm);

// Imports any supported template file. A JPEG or PNG without a resolution
// needs the board size from `askBoardSize`; false with an empty error text
// means the user cancelled it. Without a prompt such images fail with the
// importer's own message. On failure `tpl` is left unchanged.
bool LoadCoverGabarito(const TCoverBoardSizePrompt& askBoardSize, const QString& fileName, TCoverTemplate& tpl,
                       QString& error);

// JPEG or PNG import; a board of 0 x 0 cm takes its size from the image's
// resolution. JPEG Photoshop guides are placed proportionally on the board.
bool LoadCoverTemplateFromImage(const QString& fileName, TCoverTemplate& tpl, double boardWidthCm,
                                double boardHeightCm, QString& error);

// Pixel size and resolution of a PNG (by its extension) or JPEG file. True when
// the file exists and both sides are at least 1; resolutions stay 0 when the
// file holds none.
bool ReadRasterSizeAndDpi(const QString& fileName, int& widthPx, int& heightPx, double& dpiX, double& dpiY);
