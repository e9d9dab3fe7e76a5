/*
 * Builds the update offer dialog in code from 96-dpi metrics scaled by S. Build must run after
 * construction and before showing: it stores the addresses, places the logo, the three labels and
 * two or three buttons, and fixes the client size. Download opens its address and accepts, notes
 * opens its address and leaves the dialog open, and later rejects. ShowUpdateOffer combines these
 * steps for the update check's presenter.
 */
#include "app/UVYXUpdateCheckForm.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "ui/UVYXControls.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXDialogsShared.h"
#include "ui/UVYXTheme.h"

namespace {
const QString Caption = QStringLiteral("Nova versão disponível");
}  // namespace

TVYXUpdateForm::TVYXUpdateForm(QWidget* AOwner) : QDialog(AOwner) { VYXSetupDialogForm(*this, Caption); }

// Converts a length given at 96 dpi into this dialog's pixels.
int TVYXUpdateForm::S(int APx96) const { return VYXScale(this, APx96); }

void TVYXUpdateForm::Build(const QString& AInstalled, const QString& ANew, const QString& ADownloadUrl,
                           const QString& ANotesUrl, bool AMandatory) {
  FDownloadUrl = ADownloadUrl;
  FNotesUrl = ANotesUrl;
  FMandatory = AMandatory;
  // Button height is the larger of 30 units and the theme's control height.
  const int m = S(20), bh = std::max(S(30), S(VYXTheme.ControlHeight)), bw = S(150), g = S(10), s = S(44);
  const int tx = m + s + S(14), n = ANotesUrl.isEmpty() ? 2 : 3;
  // Width fits both a 240-unit text column after the logo and the button row; at 96 dpi, tx is 78,
  // so three buttons need 510 against 318, and two need 350.
  const int W = std::max(tx + S(240), n * bw + 2 * m + (n - 1) * g);

  FLogo = VYXAppLogoBitmap(s, VYXTheme.Background);
  FLogoBox = new TVYXPaintBox(this);
  FLogoBox->setGeometry(m, S(24), s, s);
  // The paint box draws through LogoPaint, which reads FLogo and the box's own size.
  FLogoBox->OnPaint = [this](TVYXPaintBox&, QPainter& p) { LogoPaint(p); };

  const int labelW = W - tx - m;
  VYXMakeLabel(this, Caption, VYXTheme.TextPrimary, QRect(tx, S(18), labelW, S(22)), {.Bold = true, .Elide = true});
  FInstalledLabel = VYXMakeLabel(this, QStringLiteral("Versão instalada: ") + AInstalled, VYXTheme.TextSecondary,
                                 QRect(tx, S(48), labelW, S(18)), {.Elide = true});
  FNewLabel = VYXMakeLabel(this, QStringLiteral("Nova versão: ") + ANew, VYXTheme.TextSecondary,
                           QRect(tx, S(70), labelW, S(18)), {.Elide = true});

  int x = m;
  // Each call places a button at x and moves x along, so the call order below sets the
  // left-to-right order.
  const auto button = [&](const QString& caption, std::function<void()> click) {
    auto* b = new TVYXButton(this);
    b->SetCaption(caption);
    b->setGeometry(x, S(104), bw, bh);
    b->OnClick = [click = std::move(click)](QWidget&) { click(); };
    x += bw + g;
    return b;
  };
  FDownload = button(QStringLiteral("Baixar atualização"), [this] { DownloadClick(); });
  FDownload->SetDefault(true);
  if (!ANotesUrl.isEmpty()) FNotes = button(QStringLiteral("Ver novidades"), [this] { NotesClick(); });
  FLater = button(QStringLiteral("Agora não"), [this] { LaterClick(); });
  FLater->SetCancel(true);
  new TVYXKeyPreview(this, FDownload, FLater);
  // Client height is the buttons' top of 104 units, plus their height, plus a 16-unit bottom
  // margin.
  VYXFixClientSize(*this, W, S(104) + bh + S(16));
}

void TVYXUpdateForm::LogoPaint(QPainter& ACanvas) {
  // The background is filled first; a null logo leaves only the background, otherwise the logo is
  // centred in the box.
  ACanvas.fillRect(FLogoBox->rect(), ToQColor(VYXTheme.Background));
  if (!FLogo.isNull())
    ACanvas.drawImage((FLogoBox->width() - FLogo.width()) / 2, (FLogoBox->height() - FLogo.height()) / 2, FLogo);
}

void TVYXUpdateForm::DownloadClick() {
  // The dialog is accepted even when there is no address to open.
  if (!FDownloadUrl.isEmpty()) QDesktopServices::openUrl(QUrl(FDownloadUrl));
  accept();
}

void TVYXUpdateForm::NotesClick() {
  if (!FNotesUrl.isEmpty()) QDesktopServices::openUrl(QUrl(FNotesUrl));
}

void TVYXUpdateForm::LaterClick() { reject(); }

void ShowUpdateOffer(QWidget* AOwner, const TUpdateOffer& AOffer) {
  // The form lives on the stack, so the dialog is destroyed when this function returns.
  TVYXUpdateForm form(AOwner);
  form.Build(AOffer.Installed, AOffer.NewVersion, AOffer.DownloadUrl, AOffer.NotesUrl, AOffer.Mandatory);
  VYXExecModal(form);
}
