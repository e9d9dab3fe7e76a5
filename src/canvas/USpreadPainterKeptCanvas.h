#pragma once
// What the spread painter's files share about the kept canvas.

class QImage;
class QPainter;

// Lays a kept canvas over the whole canvas.
void LayCanvas(QPainter& ACanvas, const QImage& APicture);
