// The elements tab's commands through the real window: insertion refused in
// the cover view, a double click inserting one object from a project copy, the
// group menu's captions and disabled items, and a removal from the library
// that leaves inserted objects alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "ModalDriver.h"
#include "ProjectTestKit.h"
#include "model/UElementsLibrary.h"
#include "panels/UElementsPanel.h"
#include "platform/DataDir.h"
#include "platform/MenuItems.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"

// Hands the tests the window's spread edit state through its FSession member, so a test can switch
// ViewingCover on and off directly.
struct TFrmMainTestAccess {
  static TSpreadEditState& Edit(TFrmMain& w) { return w.FSession.Edit(); }
};

namespace {

// A window over a two-spread album and a library holding element "flor"
// (named "Flor azul", 80 x 40) in the group "Flores".
struct TElementsWindow {
  TestEnv env;
  TFrmMain w;
  TVYXElementsGrid* grid = nullptr;
  // Builds the library before the project: the PNG is saved into the elements folder, the library
  // is reloaded to pick it up, and then the element is grouped and renamed, so the grid refreshed
  // last shows it in "Flores".
  TElementsWindow() {
    QDir().mkpath(ElementsDir());
    QImage image(80, 40, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    EXPECT_TRUE(image.save(ElementFilePath(QStringLiteral("flor"))));
    ReloadElements();
    EXPECT_TRUE(CreateElementGroup(QStringLiteral("Flores")));
    EXPECT_TRUE(MoveElementToGroup(QStringLiteral("flor"), QStringLiteral("Flores")));
    // Renaming changes only the shown name; the id stays "flor", which every test keeps passing.
    EXPECT_TRUE(RenameElement(QStringLiteral("flor"), QStringLiteral("Flor azul")));
    w.SetProject(NewProject(QStringLiteral("Elementos"), 2));
    grid = RequiredControl<TVYXElementsGrid>(&w, "FElGrid");
    grid->Refresh();
  }
  TAlbumSpread& Spread() { return *w.Project()->Spreads()[0]; }
  TVYXContextMenu& Popup(const char* name) { return *RequiredControl<TVYXContextMenu>(&w, name); }
  // Caption and enabled state of each row, "caption|0" when disabled.
  QStringList Rows(TVYXContextMenu& menu) {
    QStringList rows;
    for (int i = 0; i < menu.Items().Count(); ++i) {
      const TMenuItem& item = *menu.Items().Items(i);
      rows << item.Caption() + (item.Enabled() ? QString() : QStringLiteral("|0"));
    }
    // Closes the menu after reading it, so the test does not leave it open.
    menu.Close();
    return rows;
  }
  // Runs the grid's insert handler as a double click on the element's tile would, with the element
  // id.
  void DoubleClick(const QString& id) { grid->OnInsertElement(*grid, id); }
};

}  // namespace

TEST(ElementsCommands, InsertionNeedsASpreadAndAddsOneObjectFromAPrivateCopy) {
  TElementsWindow tab;
  // In the cover view there is no spread to receive the object, so the insertion only shows an
  // information box and creates no project-elements folder.
  TFrmMainTestAccess::Edit(tab.w).ViewingCover = true;
  {
    ModalDriver modals;
    modals.Click(QStringLiteral("OK"));
    tab.DoubleClick(QStringLiteral("flor"));
    ASSERT_TRUE(modals.Done());
    EXPECT_EQ(modals.Seen(),
              QStringList{QStringLiteral("Informação: Informação | Abra uma lâmina para inserir o elemento.")});
  }
  EXPECT_TRUE(tab.Spread().Objects().empty());
  EXPECT_FALSE(QFileInfo::exists(VYXDataDir() + QStringLiteral("project-elements")));

  TFrmMainTestAccess::Edit(tab.w).ViewingCover = false;
  // Records the undo depth, so the test can check that one insertion adds exactly one step.
  const size_t steps = tab.w.UndoStack().size();
  tab.DoubleClick(QStringLiteral("flor"));
  ASSERT_EQ(tab.Spread().Objects().size(), 1u);
  EXPECT_EQ(tab.w.UndoStack().size(), steps + 1);
  const TSpreadObject& o = *tab.Spread().Objects()[0];
  EXPECT_EQ(o.Kind, sokImage);
  EXPECT_EQ(o.DisplayName, QStringLiteral("Flor azul"));
  // The object points at a copy under project-elements and not at the library's PNG, which is why
  // a later removal from the library leaves it intact.
  EXPECT_TRUE(o.FilePath.startsWith(VYXDataDir() + QStringLiteral("project-elements/")));
  EXPECT_NE(o.FilePath, ElementFilePath(QStringLiteral("flor")));
  EXPECT_EQ(tab.w.SelectedGradient(), 0);

  // An element gone from the library inserts nothing and says so.
  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  tab.DoubleClick(QStringLiteral("sumiu"));
  ASSERT_TRUE(modals.Done());
  EXPECT_EQ(modals.Seen(), QStringList{QStringLiteral("Erro: Erro | Não foi possível inserir o elemento.")});
  EXPECT_EQ(tab.Spread().Objects().size(), 1u);
}

TEST(ElementsCommands, GroupMenuNamesTheTargetGroupAndDisablesWithoutOne) {
  TElementsWindow tab;
  auto* button = RequiredControl<TVYXButton>(&tab.w, "FElGroupBtn");
  button->PerformClick();
  // With no target group, rename and delete keep generic captions and are disabled ("|0").
  EXPECT_EQ(tab.Rows(tab.Popup("FElGroupPopup")),
            (QStringList{QStringLiteral("Novo grupo..."), QStringLiteral("Renomear grupo atual...|0"),
                         QStringLiteral("Excluir grupo atual|0")}));

  tab.grid->SetTargetGroup(QStringLiteral("Flores"));
  button->PerformClick();
  TVYXContextMenu& menu = tab.Popup("FElGroupPopup");
  // The popup records the button that opened it.
  EXPECT_EQ(menu.PopupComponent(), button);
  EXPECT_EQ(tab.Rows(menu),
            (QStringList{QStringLiteral("Novo grupo..."), QStringLiteral("Renomear grupo \"Flores\"..."),
                         QStringLiteral("Excluir grupo \"Flores\"")}));

  // Deleting the group asks first, then sends its elements to the root.
  ModalDriver modals;
  modals.Click(QStringLiteral("Sim"));
  // Row 2 is the delete command; the queued "Sim" answers its confirmation.
  menu.Items().Items(2)->Click();
  ASSERT_TRUE(modals.Done());
  EXPECT_EQ(modals.Seen()[0],
            QStringLiteral("Confirmação: Confirmação | Excluir o grupo \"Flores\"?\r\nOs elementos dele voltam para a "
                           "raiz (nenhum PNG é apagado)."));
  EXPECT_EQ(ElementGroupCount(), 0);
  EXPECT_TRUE(ElementByIndex(ElementIndexOfId(QStringLiteral("flor"))).Group.isEmpty());
  // Once its group is gone, the target group is cleared as well.
  EXPECT_TRUE(tab.grid->TargetGroup().isEmpty());

  // A new group becomes the target under its trimmed name; a blank one is ignored.
  for (const QString& answer : {QStringLiteral("   "), QStringLiteral("  Folhas ")}) {
    modals.Then([answer](QWidget& query) { query.findChild<TVYXEdit*>()->SetText(answer); });
    modals.Click(QStringLiteral("OK"));
    button->PerformClick();
    menu.Close();
    menu.Items().Items(0)->Click();
    ASSERT_TRUE(modals.Done());
  }
  EXPECT_EQ(ElementGroupCount(), 1);
  EXPECT_EQ(tab.grid->TargetGroup(), QStringLiteral("Folhas"));
}

TEST(ElementsCommands, RemovingAnElementLeavesInsertedObjects) {
  TElementsWindow tab;
  tab.DoubleClick(QStringLiteral("flor"));
  ASSERT_EQ(tab.Spread().Objects().size(), 1u);
  const QString copy = tab.Spread().Objects()[0]->FilePath;

  // Opens the context menu for "flor" as a right click in the grid would.
  tab.w.ElGridContext(QStringLiteral("flor"), QPoint(10, 10));
  TVYXContextMenu& menu = tab.Popup("FElCtxPopup");
  const TMenuItem& move = *menu.Items().Items(1);
  // Row 1 is a submenu with three entries, and the group "Flores" is its second entry, tagged 200.
  ASSERT_EQ(move.Count(), 3);
  EXPECT_EQ(move.Items(1)->Caption(), QStringLiteral("Flores"));
  EXPECT_EQ(move.Items(1)->Tag(), 200);
  TMenuItem& remove = *menu.Items().Items(3);
  EXPECT_EQ(remove.Caption(), QStringLiteral("Remover da biblioteca"));
  menu.Close();

  ModalDriver modals;
  modals.Click(QStringLiteral("Sim"));
  // Removal deletes the library's PNG and entry but not the spread object's private copy.
  remove.Click();
  ASSERT_TRUE(modals.Done());
  EXPECT_EQ(ElementIndexOfId(QStringLiteral("flor")), -1);
  EXPECT_FALSE(QFileInfo::exists(ElementFilePath(QStringLiteral("flor"))));
  ASSERT_EQ(tab.Spread().Objects().size(), 1u);
  EXPECT_EQ(tab.Spread().Objects()[0]->FilePath, copy);
  EXPECT_TRUE(QFileInfo::exists(copy));
}
