// Editing half of the main window: the spread canvas and the page thumbnails.
// The canvas is painted by TSpreadPainter.
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <stdexcept>

#include "app/UMain.h"
#include "canvas/UWorkPhotoFiles.h"
#include "platform/AtomicFile.h"
#include "panels/UObjectPanel.h"
#include "panels/USlotInspector.h"
#include "ui/UVYXControlsToggles.h"

TCanvasRect TFrmMain::CanvasPageRect() const {
  return FCanvas ? ::CanvasPageRect(FProject.get(), FCanvas->size()) : TCanvasRect{};
}

TSpreadPainter TFrmMain::SpreadPainter() {
  TSpreadPainter painter;
  painter.Project = FProject.get();
  painter.State = &FEdit;
  painter.Proxy = [this](int AIndex) { return FProxies.AdjustedOrRawProxy(FProject.get(), AIndex); };
  painter.Guide = &FGuideBitmap;
  painter.PhotoEditMode = PhotoEditMode();
  painter.Log = [this](const QString& ALine) { DiagnosticLog(ALine); };
  painter.OnObjectSelectionReset = [this] {
    if (FGradientPanel) FGradientPanel->setVisible(false);
  };
  return painter;
}

bool TFrmMain::PhotoEditMode() const {
  const TVYXCheckBox* check = FSlotInspector ? FSlotInspector->EditPhotoCheck() : nullptr;
  return check && check->Checked() && check->isEnabled();
}

void TFrmMain::CanvasPaint(QPainter& ACanvas) { SpreadPainter().CanvasPaint(ACanvas, FCanvas->size()); }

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
