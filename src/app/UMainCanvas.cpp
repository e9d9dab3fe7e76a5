// Editing half of the main window: the spread canvas and the page thumbnails.
// The canvas shows the spread's pages and frame outlines.
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <stdexcept>

#include "app/UMain.h"
#include "platform/AtomicFile.h"
#include "ui/UVYXPanels.h"

QRect TFrmMain::CanvasPageRect() const {
  if (!FCanvas || !FProject) return {};
  const int availW = FCanvas->width() - 100, availH = FCanvas->height() - 100;
  const double aspect = FProject->SpreadHeightCm() > 0 ? FProject->SpreadWidthCm() / FProject->SpreadHeightCm() : 1.0;
  if (availW <= 0 || availH <= 0 || aspect <= 0) return {};
  int w = availW, h = int(std::nearbyint(w / aspect));
  if (h > availH) {
    h = availH;
    w = int(std::nearbyint(h * aspect));
  }
  return {(FCanvas->width() - w) / 2, (FCanvas->height() - h) / 2, w, h};
}

void TFrmMain::CanvasPaint(QPainter& ACanvas) {
  FInCanvasPaint = true;
  ACanvas.fillRect(FCanvas->rect(), ToQColor(Dark));
  if (FProject && !FViewingCover && FCurrentSpread >= 0 && FCurrentSpread < int(FProject->Spreads().size())) {
    const TAlbumSpread& spread = *FProject->Spreads()[FCurrentSpread];
    const QRect page = CanvasPageRect();
    if (!page.isEmpty()) {
      // The fold lies at width div 2; an odd width gives the right page the extra column.
      const int half = page.width() / 2;
      ACanvas.fillRect(QRect(page.left(), page.top(), half, page.height()), ToQColor(spread.LeftBackgroundColor));
      ACanvas.fillRect(QRect(page.left() + half, page.top(), page.width() - half, page.height()),
                       ToQColor(spread.RightBackgroundColor));
      ACanvas.setBrush(Qt::NoBrush);
      ACanvas.setPen(QColor(0x80, 0x80, 0x80));
      for (const auto& slot : spread.Slots()) {
        const QRectF r(page.left() + slot->X * page.width(), page.top() + slot->Y * page.height(),
                       slot->Width * page.width(), slot->Height * page.height());
        ACanvas.drawRect(r);
      }
    }
  }
  FInCanvasPaint = false;
}

QString TFrmMain::PageThumbnailFolder(const QString& AProjectFile) {
  const QFileInfo info(AProjectFile);
  return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".thumbs/ThumbsLaminas");
}

static QString PageThumbnailFile(const QString& AProjectFile, int ASpreadIndex) {
  return TFrmMain::PageThumbnailFolder(AProjectFile) + QStringLiteral("/Lamina_%1.png").arg(ASpreadIndex, 4, 10, QChar(u'0'));
}

QImage TFrmMain::PageThumbnail(int ASpreadIndex) const {
  const auto it = FPageThumbnails.find(ASpreadIndex);
  return it == FPageThumbnails.end() ? QImage() : it->second;
}

void TFrmMain::SetPageThumbnail(int ASpreadIndex, const QImage& ABitmap) { FPageThumbnails[ASpreadIndex] = ABitmap; }

void TFrmMain::InvalidatePageThumbnail(int ASpreadIndex) {
  FPageThumbnails.erase(ASpreadIndex);
  if (FProject && !FProject->FileName().isEmpty()) QFile::remove(PageThumbnailFile(FProject->FileName(), ASpreadIndex));
}

void TFrmMain::LoadPageThumbnails() {
  if (!FProject || FProject->FileName().isEmpty()) return;
  for (int i = 0; i < int(FProject->Spreads().size()); ++i) {
    const QString file = PageThumbnailFile(FProject->FileName(), i);
    QImage image;
    if (QFileInfo::exists(file) && image.load(file)) FPageThumbnails[i] = image;
  }
}

void TFrmMain::SavePageThumbnail(int ASpreadIndex, const QImage& ABitmap) {
  if (!FProject || FProject->FileName().isEmpty()) return;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!ABitmap.save(&buffer, "PNG")) throw std::runtime_error("A miniatura da lâmina não pôde ser codificada.");
  QString error;
  if (!WriteFileAtomically(PageThumbnailFile(FProject->FileName(), ASpreadIndex), bytes, &error))
    throw std::runtime_error(error.toStdString());
}
