/*
 * Drives the studio identity window through its public click handlers and checks what it stores
 * and shows: opening it from the main window's menu item and closing it with Esc, the profile
 * combo switching between the studio and layouter pages, the studio logo being set, refused and
 * removed, and the client list being edited. Dialogs are answered by a ModalDriver, whose answers
 * are queued before the call that raises them and checked afterwards with Done. Each test builds
 * its own TestEnv, so settings, the profile, logos and clients start empty every time.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QTest>

#include "ModalDriver.h"
#include "app/UIdentitySettings.h"
#include "app/UMain.h"
#include "model/UStudioIdentity.h"
#include "platform/DataDir.h"
#include "support/TestEnv.h"
#include "support/TestImages.h"
#include "ui/UVYXControls.h"

namespace {

// Returns the first button whose caption matches exactly, or null; most callers dereference the
// result, so the caption must exist in the form.
TVYXButton* Button(const QWidget& w, const QString& caption) {
  for (TVYXButton* b : w.findChildren<TVYXButton*>())
    if (b->Caption() == caption) return b;
  return nullptr;
}
QWidget* Part(const QWidget& w, const char* name) { return w.findChild<QWidget*>(QString::fromLatin1(name)); }
// Assumes a QLabel of that object name exists; the text is read as shown, line breaks included.
QString LabelText(const QWidget& w, const char* name) {
  return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
}
TVYXListBox* Clients(const QWidget& w) { return w.findChild<TVYXListBox*>(QStringLiteral("FClientList")); }


// Answers the client-name box with the text.
std::function<void(QWidget&)> TypeName(const QString& name) {
  // The name is captured by value because the handler runs later, when the input box opens, after
  // TypeName has returned.
  return [name](QWidget& modal) {
    auto* box = qobject_cast<QInputDialog*>(&modal);
    ASSERT_NE(box, nullptr) << DescribeWindow(modal).toStdString();
    box->setTextValue(name);
    box->accept();
  };
}

}  // namespace

TEST(IdentityWindow, TheMenuItemOpensItAndEscClosesIt) {
  TestEnv env;
  ModalDriver modals;
  TFrmMain w;
  QAction* item = w.findChild<QAction*>(QStringLiteral("StudioLogoClick"));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isEnabled());
  bool closed = false;
  // Esc goes to the combo inside the window, and closed is read here, while the window still
  // exists.
  modals.Then([&closed](QWidget& window) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Configurações — perfil e identidade"));
    QTest::keyClick(window.findChild<TVYXComboBox*>(QStringLiteral("FProfCombo")), Qt::Key_Escape);
    closed = !window.isVisible();
  });
  item->trigger();
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(closed);
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(IdentityWindow, TheProfileIsStoredAndShowsItsPage) {
  TestEnv env;
  TIdentityForm f;
  f.BuildUI();
  EXPECT_FALSE(Part(f, "FStudioPanel")->isHidden());
  EXPECT_TRUE(Part(f, "FLayPanel")->isHidden());
  auto* profile = f.findChild<TVYXComboBox*>(QStringLiteral("FProfCombo"));
  EXPECT_EQ(profile->ItemIndex(), 0);
  EXPECT_FALSE(QFile::exists(SettingsIniPath()));  // showing the page stored nothing

  // Changing the combo stores the profile at once, with no save step, and swaps which page is
  // hidden.
  profile->SetItemIndex(1);
  EXPECT_EQ(VYXProfile(), mpLayouter);
  EXPECT_TRUE(Part(f, "FStudioPanel")->isHidden());
  EXPECT_FALSE(Part(f, "FLayPanel")->isHidden());
  profile->SetItemIndex(0);
  EXPECT_EQ(VYXProfile(), mpStudio);
  EXPECT_FALSE(Part(f, "FStudioPanel")->isHidden());

  // A window opened later shows the stored profile.
  ASSERT_TRUE(SetVYXProfile(mpLayouter));
  TIdentityForm again;
  again.BuildUI();
  EXPECT_EQ(again.findChild<TVYXComboBox*>(QStringLiteral("FProfCombo"))->ItemIndex(), 1);
  EXPECT_FALSE(Part(again, "FLayPanel")->isHidden());
}

TEST(IdentityWindow, StudioLogoIsSetAndRemoved) {
  TestEnv env;
  const QString logo = SaveFlatPng(env.Path(QStringLiteral("estudio.png")));
  const QString notAPicture = env.Path(QStringLiteral("texto.png"));
  QFile f(notAPicture);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("texto");
  f.close();
  ModalDriver modals;
  TIdentityForm w;
  w.BuildUI();
  EXPECT_TRUE(LabelText(w, "FStInfo").startsWith(QStringLiteral("Nenhuma logo configurada.")));
  EXPECT_FALSE(Button(w, QStringLiteral("Remover"))->isEnabled());

  // A file that is not a picture raises a message box, answered by the queued OK; no logo path is
  // stored.
  modals.ChooseFile(notAPicture);
  modals.Click(QStringLiteral("OK"));
  w.StSetClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(modals.Seen().last().contains(QStringLiteral("Não foi possível configurar a logo:\r\n\r\n")))
      << modals.Seen().join(u'\n').toStdString();
  EXPECT_TRUE(StudioLogoPath().isEmpty());

  // No answer is queued: a valid picture sets the logo without any message box.
  modals.ChooseFile(logo);
  w.StSetClick();
  EXPECT_EQ(LabelText(w, "FStInfo"), QStringLiteral("Logo do estúdio configurada:\n") + StudioLogoPath());
  EXPECT_NE(Button(w, QStringLiteral("Trocar logo...")), nullptr);
  EXPECT_TRUE(Button(w, QStringLiteral("Remover"))->isEnabled());
  EXPECT_FALSE(w.findChild<QLabel*>(QStringLiteral("FStPreview"))->pixmap().isNull());

  // Sim answers the confirmation that removal asks for.
  modals.Click(QStringLiteral("Sim"));
  w.StDelClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(StudioLogoPath().isEmpty());
  EXPECT_TRUE(LabelText(w, "FStInfo").startsWith(QStringLiteral("Nenhuma logo configurada.")));
  EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("FStPreview"))->pixmap().isNull());
}

TEST(IdentityWindow, ClientsAreAddedRenamedAndDeleted) {
  TestEnv env;
  ASSERT_TRUE(SetVYXProfile(mpLayouter));
  ModalDriver modals;
  TIdentityForm w;
  w.BuildUI();
  TVYXListBox* list = Clients(w);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(LabelText(w, "FClInfo"), QStringLiteral("Nenhum cliente selecionado."));

  // Adding selects the new client; an empty name adds nothing.
  for (const char* name : {"Ana", "Bia", "Caio"}) {
    // Each name is padded with spaces; the list shows it trimmed, and the new client becomes the
    // selection.
    modals.Then(TypeName(QStringLiteral("  %1 ").arg(QString::fromLatin1(name))));
    w.ClAddClick();
    EXPECT_EQ(list->Items().last(), QString::fromLatin1(name));
    EXPECT_EQ(list->ItemIndex(), list->Count() - 1);
  }
  // A name of spaces trims to empty, so nothing is added; Done confirms the box was still shown
  // and answered.
  modals.Then(TypeName(QStringLiteral("   ")));
  w.ClAddClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(list->Items(), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bia"), QStringLiteral("Caio")}));

  // A logo for the selected client.
  list->SetItemIndex(0);
  EXPECT_EQ(LabelText(w, "FClInfo"), QStringLiteral("Cliente sem logo (opcional)."));
  EXPECT_FALSE(Button(w, QStringLiteral("Remover logo"))->isEnabled());
  modals.ChooseFile(SaveFlatPng(env.Path(QStringLiteral("ana.png"))));
  w.ClSetClick();
  // The client's logo is stored under the client's Id plus .png, not under the chosen file's name.
  EXPECT_EQ(LabelText(w, "FClInfo"), QStringLiteral("Logo: ") + ClientByIndex(0)->Id + QStringLiteral(".png"));
  EXPECT_TRUE(Button(w, QStringLiteral("Remover logo"))->isEnabled());
  // Removing a client's logo asks nothing: no answer is queued for it.
  w.ClDelLogoClick();
  EXPECT_EQ(LabelText(w, "FClInfo"), QStringLiteral("Cliente sem logo (opcional)."));

  // Renaming keeps the selection.
  list->SetItemIndex(1);
  modals.Then([](QWidget& modal) {
    auto* box = qobject_cast<QInputDialog*>(&modal);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textValue(), QStringLiteral("Bia"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Renomear cliente / estúdio"));
    box->setTextValue(QStringLiteral("Beatriz"));
    box->accept();
  });
  w.ClRenClick();
  EXPECT_EQ(list->Items()[1], QStringLiteral("Beatriz"));
  EXPECT_EQ(list->ItemIndex(), 1);

  // Deleting a middle client selects its follower, the last one the first.
  modals.Click(QStringLiteral("Sim"));
  w.ClDelClick();
  EXPECT_TRUE(modals.Seen().last().contains(
      QStringLiteral("Excluir o cliente \"Beatriz\"?\n(Projetos já criados para ele não são afetados.)")));
  EXPECT_EQ(list->Items(), (QStringList{QStringLiteral("Ana"), QStringLiteral("Caio")}));
  EXPECT_EQ(list->ItemIndex(), 1);
  // Deleting Caio, the last entry at index 1, moves the selection to index 0, Ana.
  modals.Click(QStringLiteral("Sim"));
  w.ClDelClick();
  EXPECT_EQ(list->ItemIndex(), 0);
  // The stored client count matches the list, so deletions reach the store as well as the widget.
  EXPECT_EQ(ClientCount(), 1);

  // Deleting the only client leaves nothing to act on.
  modals.Click(QStringLiteral("Sim"));
  w.ClDelClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->ItemIndex(), -1);
  // The search is limited to the layouter panel, so only that panel's buttons are checked; with no
  // client selected, each action on a client is disabled.
  for (const char* caption : {"Renomear...", "Excluir cliente", "Selecionar logo...", "Remover logo"})
    EXPECT_FALSE(Button(*Part(w, "FLayPanel"), QString::fromUtf8(caption))->isEnabled()) << caption;
  EXPECT_TRUE(Button(w, QStringLiteral("Adicionar..."))->isEnabled());
  EXPECT_EQ(LabelText(w, "FClInfo"), QStringLiteral("Nenhum cliente selecionado."));
}
