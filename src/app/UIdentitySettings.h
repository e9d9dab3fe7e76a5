#pragma once
// "Configurações — perfil e identidade": the usage profile, and by profile the
// studio's logo or the list of clients with their logos. Every change is
// stored at once; the window only closes. Projects created later take what is
// set here; existing projects keep their own snapshot.

#include <QDialog>

class QLabel;
class QWidget;
class TVYXButton;
class TVYXComboBox;
class TVYXListBox;

class TIdentityForm : public QDialog {
  Q_OBJECT
 public:
  explicit TIdentityForm(QWidget* AOwner = nullptr);

  void BuildUI();
  // The id of the selected client; empty without a valid selection.
  QString SelClientId() const;

  // Handlers, public so that they can be driven directly. ProfChanged with
  // AStore false only shows the stored profile's page.
  void ProfChanged(bool AStore);
  void RefreshStudio();
  void RefreshClients();
  void RefreshSelClient();
  void StSetClick();
  void StDelClick();
  void ClAddClick();
  void ClRenClick();
  void ClDelClick();
  void ClSetClick();
  void ClDelLogoClick();
  void BtnCloseClick();

 private:
  int SC(int v) const;
  // Runs the logo file dialog; the chosen file, or empty.
  QString ChooseLogo();
  // The standard one-line box; false when cancelled or left empty.
  bool AskName(const QString& ACaption, const QString& APrompt, QString& AName);
  // The picture scaled into the preview, centred; empty when it does not load.
  static void ShowLogo(QLabel* APreview, const QString& AFile);

  TVYXComboBox* FProfCombo = nullptr;
  QWidget* FStudioPanel = nullptr;
  QLabel* FStPreview = nullptr;
  QLabel* FStInfo = nullptr;
  TVYXButton* FStSet = nullptr;
  TVYXButton* FStDel = nullptr;
  QWidget* FLayPanel = nullptr;
  TVYXListBox* FClientList = nullptr;
  TVYXButton* FClAdd = nullptr;
  TVYXButton* FClRen = nullptr;
  TVYXButton* FClDel = nullptr;
  QLabel* FClPreview = nullptr;
  QLabel* FClInfo = nullptr;
  TVYXButton* FClSet = nullptr;
  TVYXButton* FClDelLogo = nullptr;
};

// Builds the window over AOwner, shows it modally and frees it.
void ShowIdentitySettings(QWidget* AOwner);
