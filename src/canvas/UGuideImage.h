#pragma once
// The guide image laid over a spread: loading it reduced to a workable size,
// and finding its uniform dark (or light) boxes as frame rectangles.

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

// Longest side, in pixels, of a stored guide (never enlarged).
constexpr int MaxGuideSide = 1200;

// The size a guide of ASize is stored at: scaled to MaxGuideSide on its longer
// side when larger, each side rounded and at least 1.
QSize GuideStoredSize(QSize ASize);

// AImage reduced to GuideStoredSize with an area-average filter.
QImage ReduceGuideImage(const QImage& AImage);

// Reads the picture at APath and reduces it. A null image with a Portuguese
// reason in AError when the file cannot be read or has no valid size.
QImage LoadGuideImage(const QString& APath, QString& AError);

// The guide stretched over R (the whole spread) with smooth resampling;
// nothing for an empty guide.
void DrawGuideImage(QPainter& ACanvas, const QRect& R, const QImage& AGuide);

// The regions of target pixels (luma below 128 in dark mode, above 127 in light
// mode) that pass the size, background, thinness and fill tests, as rectangles
// in fractions of the guide, in the order the top-down, left-to-right scan
// first meets them.
std::vector<QRectF> DetectGuideRegions(const QImage& AGuide, bool ADetectDark);
