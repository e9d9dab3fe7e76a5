#pragma once
// The dialog "Nova versão disponível" of the update check: the logo, the
// installed and the new version, and the buttons "Baixar atualização",
// "Ver novidades" (only with a notes address) and "Agora não".

#include <QDialog>
#include <QImage>

#include "app/UVYXUpdateCheck.h"

class QLabel;
class QPainter;
class TVYXButton;
class TVYXPaintBox;

class TVYXUpdateForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVYXUpdateForm(QWidget* AOwner = nullptr);

  // Lays the dialog out for one offer.
  void Build(const QString& AInstalled, const QString& ANew, const QString& ADownloadUrl, const QString& ANotesUrl,
             bool AMandatory);

  // Opens the download address in the browser (when there is one) and closes.
  void DownloadClick();
  // Opens the notes address; the dialog stays open.
  void NotesClick();
  void LaterClick();

  TVYXButton* DownloadButton() const { return FDownload; }
  TVYXButton* NotesButton() const { return FNotes; }
  TVYXButton* LaterButton() const { return FLater; }
  QLabel* InstalledLabel() const { return FInstalledLabel; }
  QLabel* NewLabel() const { return FNewLabel; }
  bool Mandatory() const { return FMandatory; }

 private:
  void LogoPaint(QPainter& ACanvas);
  int S(int APx96) const;

  QString FDownloadUrl, FNotesUrl;
  bool FMandatory = false;
  QImage FLogo;
  TVYXPaintBox* FLogoBox = nullptr;
  QLabel* FInstalledLabel = nullptr;
  QLabel* FNewLabel = nullptr;
  TVYXButton* FDownload = nullptr;
  TVYXButton* FNotes = nullptr;
  TVYXButton* FLater = nullptr;
};

// The presenter the update check is handed: shows the dialog for the offer,
// owned by AOwner, modally.
void ShowUpdateOffer(QWidget* AOwner, const TUpdateOffer& AOffer);
