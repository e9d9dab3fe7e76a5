// The update offer dialog: its two layouts, its buttons and the presenter the
// update check is handed.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

#include "app/UVYXUpdateCheckForm.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXTheme.h"

namespace {

// Stands in for the web browser: keeps the addresses it was asked to open.
class TBrowser : public QObject {
  Q_OBJECT
 public:
  // Registering for the https scheme sends every https address given to QDesktopServices to Open
  // by name, so Open must be a slot (hence the moc include). The destructor removes the handler so
  // it does not outlive the object.
  TBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
  ~TBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  QStringList Opened;
 public slots:
  void Open(const QUrl& AUrl) { Opened << AUrl.toString(); }
};

}  // namespace

// Width follows the button row: unscaled, three buttons give 20 + 3×150 + 2×10 + 20 = 510, and two
// give 350. Height is the buttons' top plus their height plus a 16 margin.
TEST(UpdateOfferDialog, LayoutWithAndWithoutNotes) {
  for (const bool notes : {true, false}) {
    SCOPED_TRACE(notes ? "with notes" : "without notes");
    TVYXUpdateForm f;
    f.Build("1.1.4", "1.2", "https://k.example/d", notes ? "https://k.example/n" : "", true);
    const auto S = [&](int v) { return VYXScale(&f, v); };
    // Button height is the larger of 30 and the theme's control height, both scaled.
    const int bh = std::max(S(30), S(VYXTheme.ControlHeight));
    EXPECT_EQ(f.windowTitle(), "Nova versão disponível");
    EXPECT_EQ(f.size(), QSize(notes ? S(510) : S(350), S(104) + bh + S(16)));
    EXPECT_EQ(f.InstalledLabel()->text(), "Versão instalada: 1.1.4");
    EXPECT_EQ(f.NewLabel()->text(), "Nova versão: 1.2");
    EXPECT_TRUE(f.Mandatory());
    std::vector<TVYXButton*> row{f.DownloadButton()};
    if (notes) row.push_back(f.NotesButton());
    row.push_back(f.LaterButton());
    EXPECT_EQ(f.NotesButton() != nullptr, notes);
    QStringList captions;
    for (size_t i = 0; i < row.size(); ++i) {
      captions << row[i]->Caption();
      // Buttons sit left to right at a 160 step. Unscaled, the third lands at 20 + 2×160 = 340.
      EXPECT_EQ(row[i]->geometry(), QRect(S(20) + int(i) * (S(150) + S(10)), S(104), S(150), bh));
    }
    EXPECT_EQ(captions, notes ? QStringList({"Baixar atualização", "Ver novidades", "Agora não"})
                              : QStringList({"Baixar atualização", "Agora não"}));
    EXPECT_TRUE(f.DownloadButton()->Default());
    EXPECT_TRUE(f.LaterButton()->Cancel());
  }
}

// Notes opens its address and leaves the dialog up. Download opens its address and accepts, and
// Later rejects without opening anything.
TEST(UpdateOfferDialog, ButtonsOpenTheAddressesAndClose) {
  TBrowser browser;
  TVYXUpdateForm f;
  f.Build("1.1.4", "1.2", "https://k.example/d", "https://k.example/n", false);
  f.show();
  f.NotesClick();
  EXPECT_TRUE(f.isVisible());  // the notes leave the dialog open
  f.DownloadClick();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(browser.Opened, QStringList({"https://k.example/n", "https://k.example/d"}));

  TVYXUpdateForm later;
  later.Build("1.1.4", "1.2", "https://k.example/d", "", false);
  later.show();
  later.LaterClick();
  EXPECT_FALSE(later.isVisible());
  EXPECT_EQ(later.result(), QDialog::Rejected);
  EXPECT_EQ(browser.Opened.size(), 2);
}

TEST(UpdateOfferDialog, ThePresenterShowsTheOfferOwnedByTheWindow) {
  QWidget owner;
  QString shown;
  // The hook replaces the modal run. It checks that the owner window is the parent, records the
  // label and notes state, then closes the dialog through Later.
  VYXSetModalHook([&](QDialog& d) {
    auto* form = dynamic_cast<TVYXUpdateForm*>(&d);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), &owner);
    shown = form->NewLabel()->text() + " | " + (form->NotesButton() ? "notes" : "no notes");
    form->LaterClick();
  });
  ShowUpdateOffer(&owner, {"1.1.4", "2.0", "https://k.example/d", "", false});
  // Clears the hook, whose lambda captures owner and shown by reference, before they go out of
  // scope.
  VYXSetModalHook({});
  EXPECT_EQ(shown, "Nova versão: 2.0 | no notes");
}

#include "UpdateOfferDialogTest.moc"
