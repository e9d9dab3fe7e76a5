#include "ui/UVYXFileDialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

#include "ui/UVYXScreenFit.h"

namespace {

// The columns of Qt's file list.
enum : int { kColName = 0, kColSize = 1, kColKind = 2, kColDate = 3 };

// The file list with the texts Qt would take from the system's language
// (kinds, dates) or from a translation that lacks them (column titles).
class TPortugueseFileList final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (ARole == Qt::DisplayRole && (AIndex.column() == kColKind || AIndex.column() == kColDate))
      if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
        const QFileInfo info = files->fileInfo(mapToSource(AIndex));
        if (AIndex.column() == kColKind) return VYXFileKindText(info);
        const QDateTime modified = info.lastModified();
        return modified.isValid() ? QLocale::c().toString(modified, QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
      }
    return QIdentityProxyModel::data(AIndex, ARole);
  }

  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override {
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole) switch (ASection) {
        case kColName: return QStringLiteral("Nome");
        case kColSize: return QStringLiteral("Tamanho");
        case kColKind: return QStringLiteral("Tipo");
        case kColDate: return QStringLiteral("Data de modificação");
        default: break;
      }
    return QIdentityProxyModel::headerData(ASection, AOrientation, ARole);
  }
};

}  // namespace

QString VYXFileKindText(const QFileInfo& AInfo) {
  if (AInfo.isRoot()) return QStringLiteral("Unidade");
  if (AInfo.isDir()) return QStringLiteral("Pasta");
  const QString suffix = AInfo.suffix().toLower();
  if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"jpe") return QStringLiteral("Imagem JPEG");
  if (suffix == u"png") return QStringLiteral("Imagem PNG");
  if (suffix == u"bmp") return QStringLiteral("Imagem BMP");
  if (suffix == u"psd") return QStringLiteral("Imagem PSD");
  if (suffix == u"vyxa") return QStringLiteral("Projeto VYX");
  if (suffix == u"pdf") return QStringLiteral("Documento PDF");
  return suffix.isEmpty() ? QStringLiteral("Arquivo") : QStringLiteral("Arquivo ") + suffix.toUpper();
}

void VYXPrepareFileDialog(QFileDialog& ADialog) {
  ADialog.setOption(QFileDialog::DontUseNativeDialog);
  VYXOpenCentredOnOpener(ADialog);
  ADialog.setProxyModel(new TPortugueseFileList(&ADialog));
  // The detail columns as wide as their texts, the name taking the rest.
  if (auto* details = ADialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(kColName, QHeaderView::Stretch);
    for (const int column : {kColSize, kColKind, kColDate})
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  // A path typed and confirmed closes the dialog with its completion list
  // still open; the list goes with the dialog.
  QObject::connect(&ADialog, &QDialog::finished, &ADialog, [&ADialog] {
    for (QCompleter* completer : ADialog.findChildren<QCompleter*>())
      if (completer->popup()) completer->popup()->hide();
  });
}
