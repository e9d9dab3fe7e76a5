// Editing half of the main window: the spread canvas and the page thumbnails.
// The canvas shows the spread's pages and frame outlines.
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <stdexcept>

#include "app/UMain.h"
#include "canvas/UWorkPhotoFiles.h"
#include "platform/AtomicFile.h"
#include "ui/UVYXPanels.h"

TCanvasRect TFrmMain::CanvasPageRect() const {
  return FCanvas ? ::CanvasPageRect(FProject.get(), FCanvas->size()) : TCanvasRect{};
}

void TFrmMain::CanvasPaint(QPainter& ACanvas) {
  FEdit.InCanvasPaint = true;
  ACanvas.fillRect(FCanvas->rect(), ToQColor(Dark));
  if (FProject && !FEdit.ViewingCover && FEdit.CurrentSpread >= 0 && FEdit.CurrentSpread < int(FProject->Spreads().size())) {
    const TAlbumSpread& spread = *FProject->Spreads()[FEdit.CurrentSpread];
    const QRect page = CanvasPageRect().ToQRect();
    if (!page.isEmpty()) {
      // The fold lies at width div 2; an odd width gives the right page the extra column.
      const int half = page.width() / 2;
      ACanvas.fillRect(QRect(page.left(), page.top(), half, page.height()), ToQColor(spread.LeftBackgroundColor));
      ACanvas.fillRect(QRect(page.left() + half, page.top(), page.width() - half, page.height()),
                       ToQColor(spread.RightBackgroundColor));
      DrawGuideImage(ACanvas, page);
      ACanvas.setBrush(Qt::NoBrush);
      ACanvas.setPen(QColor(0x80, 0x80, 0x80));
      for (const auto& slot : spread.Slots()) {
        const QRectF r(page.left() + slot->X * page.width(), page.top() + slot->Y * page.height(),
                       slot->Width * page.width(), slot->Height * page.height());
        ACanvas.drawRect(r);
      }
    }
  }
  FEdit.InCanvasPaint = false;
}

QString TFrmMain::PageThumbnailFolder(const QString& AProjectFile) {
  return ProjectCacheFolder(AProjectFile) + QStringLiteral("/ThumbsLaminas");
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
