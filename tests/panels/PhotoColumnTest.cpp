// The photo column widget: its controls and menu, what Refresh shows under
// each filter, the menu's enable states and the acts it reports.
#include <gtest/gtest.h>

#include <QImage>

#include "canvas/UPhotoUsage.h"
#include "panels/UPhotoColumn.h"
#include "photos/UVYXPhotoThumbs.h"
#include "platform/MenuItems.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UiTestKit.h"

namespace {

// A column over ten photos of which 0, 1 and 2 are in frames.
struct TTenPhotos {
  TestEnv env;
  TAlbumProject project;
  TPhotoUsageIndex usage;
  TPhotoColumn column;
  TTenPhotos() {
    project.SetSpreadCount(1);
    // Each path is built by env, which is declared before project so it already exists when this
    // constructor body runs; photo i gets index i in PhotoFiles, giving indexes 0 to 9.
    for (int i = 0; i < 10; ++i) project.PhotoFiles() << env.Path(QStringLiteral("p%1.jpg").arg(i));
    for (int i = 0; i < 3; ++i) {
      // Each of the three slots goes into the single spread and takes photo i. That makes photos
      // 0, 1 and 2 the used ones and leaves 3 to 9 unused.
      project.Spreads()[0]->Slots().push_back(std::make_unique<TPhotoSlot>());
      project.Spreads()[0]->Slots().back()->PhotoIndex = i;
    }
    // Built only after the slots are filled, because an index built before them would count no
    // photo as used.
    usage.Build(project, PhotoPathKey);
    column.resize(220, 900);
  }
};

// Turns each listed item's position into its index in the project's photo list, so a filtered list
// can be compared by photo. Under cpfUnused, position 0 gives 3.
std::vector<int> Listed(const TVYXPhotoThumbs& s) {
  std::vector<int> real;
  for (int i = 0; i < s.ItemCount(); ++i) real.push_back(s.RealIndexByIndex(i));
  return real;
}

// Gathers captions in menu order, so the separator appears as "-".
QStringList Captions(const TMenuItem& menu) {
  QStringList out;
  for (int i = 0; i < menu.Count(); ++i) out << menu.Items(i)->Caption();
  return out;
}

// The column's controls, found as a user's test finds them.
struct TColumnParts {
  TVYXComboBox* Filter;
  TVYXButton* Import;
  TVYXPhotoThumbs* Photos;
  TVYXContextMenu* Popup;
  // Each control is looked up by object name and may come back null; Found checks all four before
  // any test uses them.
  explicit TColumnParts(const TPhotoColumn& AColumn)
      : Filter(PanelControl<TVYXComboBox>(&AColumn, "FPhotoFilterCombo")),
        Import(PanelControl<TVYXButton>(&AColumn, "FImportButton")),
        Photos(PanelControl<TVYXPhotoThumbs>(&AColumn, "FPhotos")),
        Popup(PanelControl<TVYXContextMenu>(&AColumn, "FPhotosPopup")) {}
  bool Found() const { return Filter && Import && Photos && Popup; }
  // The menu's items: add, a line, view, remove.
  TMenuItem* AddItem() const { return Popup->Items().Items(0); }
  TMenuItem* ViewItem() const { return Popup->Items().Items(2); }
  TMenuItem* RemoveItem() const { return Popup->Items().Items(3); }
};

}  // namespace

TEST(PhotoColumn, BuildsItsControlsAndKeepsMarginsWhenResized) {
  TPhotoColumn column;
  column.resize(220, 600);
  column.show();
  const TColumnParts parts(column);
  ASSERT_TRUE(parts.Found());
  EXPECT_EQ(parts.Filter->Items(), (QStringList{QStringLiteral("Todas"), QStringLiteral("Não utilizadas"),
                                                        QStringLiteral("Utilizadas")}));
  EXPECT_EQ(parts.Filter->ItemIndex(), 0);
  // At width 220 the button ends at 116 + 94 = 210, a 10-pixel right margin.
  EXPECT_EQ(parts.Import->geometry(), QRect(116, 7, 94, 27));
  EXPECT_EQ(parts.Photos->ThumbWidth(), 174);
  EXPECT_EQ(parts.Photos->ThumbHeight(), 110);
  // 8 + 204 = 212 and 72 + 520 = 592 leave 8 pixels at the right and bottom of the 220 by 600
  // column.
  EXPECT_EQ(parts.Photos->geometry(), QRect(8, 72, 204, 520));
  EXPECT_EQ(Captions(parts.Popup->Items()),
            (QStringList{QStringLiteral("Adicionar à lâmina"), QStringLiteral("-"),
                         QStringLiteral("Ver foto no tamanho real"), QStringLiteral("Remover foto do projeto")}));
  column.resize(300, 500);
  // After the resize to 300 by 500 the margins hold: 8 + 284 = 292 and 72 + 420 = 492.
  EXPECT_EQ(parts.Filter->geometry(), QRect(8, 40, 284, 24));
  EXPECT_EQ(parts.Photos->geometry(), QRect(8, 72, 284, 420));
}

TEST(PhotoColumn, RefreshCountsThePhotosAndListsThoseTheFilterKeeps) {
  TTenPhotos f;
  TPhotoColumn& column = f.column;
  const TColumnParts parts(column);
  ASSERT_TRUE(parts.Found());
  int filterChanges = 0;
  column.OnFilterChange = [&](TPhotoColumn&) { ++filterChanges; };

  // Each filter is paired with the real indexes it must list, in order.
  const std::vector<std::pair<TColumnPhotoFilter, std::vector<int>>> cases{
      {cpfAll, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {cpfUnused, {3, 4, 5, 6, 7, 8, 9}}, {cpfUsed, {0, 1, 2}}};
  for (const auto& [filter, listed] : cases) {
    column.Refresh(f.project, f.usage, filter);
    EXPECT_EQ(Listed(*parts.Photos), listed) << int(filter);
  }
  // The captions carry counts, 10 = 7 + 3. The combo stays on item 0 although the last Refresh
  // used cpfUsed, so Refresh's filter does not move the combo.
  EXPECT_EQ(parts.Filter->Items(), (QStringList{QStringLiteral("Todas (10)"),
                                                        QStringLiteral("Não utilizadas (7)"),
                                                        QStringLiteral("Utilizadas (3)")}));
  EXPECT_EQ(parts.Filter->ItemIndex(), 0);
  EXPECT_EQ(filterChanges, 0);  // new texts are no change of filter

  // Only SetFilter raises OnFilterChange, exactly once here.
  column.SetFilter(cpfUsed);
  EXPECT_EQ(column.Filter(), cpfUsed);
  EXPECT_EQ(filterChanges, 1);

  column.Clear();
  EXPECT_EQ(parts.Photos->ItemCount(), 0);
}

TEST(PhotoColumn, MenuEnablesItsItemsForTheCurrentPhotoAndReportsActs) {
  TTenPhotos f;
  TPhotoColumn& column = f.column;
  const TColumnParts parts(column);
  ASSERT_TRUE(parts.Found());
  // The Remove item's state comes from this answer, which reads the slots of f.project.
  column.OnPhotoIsUsed = [&](int r) { return PhotoIsUsed(f.project, r); };
  QStringList acts;
  column.OnSelectPhoto = [&](TPhotoColumn&, const QString& file) { acts << QStringLiteral("select ") + file; };
  column.OnDblClick = [&](TPhotoColumn&) { acts << QStringLiteral("dblclick"); };
  column.OnImport = [&](TPhotoColumn&) { acts << QStringLiteral("import"); };
  column.OnAddPhoto = [&](TPhotoColumn&) { acts << QStringLiteral("add"); };
  column.OnShowPhoto = [&](TPhotoColumn&) { acts << QStringLiteral("show"); };
  column.OnRemovePhoto = [&](TPhotoColumn&) { acts << QStringLiteral("remove"); };
  column.Refresh(f.project, f.usage, cpfAll);
  column.show();

  // Nothing selected, an unused photo, a used one.
  struct TCase {
    int Item;
    bool Add, View, Remove;
  };
  // Only the used photo 1 keeps Remove disabled, while Add and View follow whether any photo is
  // selected.
  for (const TCase c : {TCase{-1, false, false, false}, TCase{4, true, true, true}, TCase{1, true, true, false}}) {
    parts.Photos->SetItemIndex(c.Item);
    // Called directly so each case's enable states are worked out for the item just set.
    column.PhotosPopupPopup();
    EXPECT_EQ(parts.AddItem()->Enabled(), c.Add) << c.Item;
    EXPECT_EQ(parts.ViewItem()->Enabled(), c.View) << c.Item;
    EXPECT_EQ(parts.RemoveItem()->Enabled(), c.Remove) << c.Item;
  }

  // A right click selects the photo under the pointer and opens the menu.
  acts.clear();
  // Under cpfAll the item at position 3 is photo 3, so its centre is a point on that photo.
  const QPoint third = parts.Photos->Item(3).Bounds.center();
  SendMouse(parts.Photos, QEvent::MouseButtonPress, third, Qt::RightButton);
  EXPECT_EQ(parts.Photos->SelectedRealIndex(), 3);
  ASSERT_TRUE(parts.Popup->IsOpen());
  // Photo 3 is unused, so Remove is enabled in the menu the right click opened.
  EXPECT_TRUE(parts.RemoveItem()->Enabled());
  parts.Popup->Close();
  // The right click reports only the selection, with the photo's full path.
  EXPECT_EQ(acts, QStringList{QStringLiteral("select ") + f.project.PhotoFiles()[3]});

  acts.clear();
  SendMouse(parts.Photos, QEvent::MouseButtonDblClick, third);
  // Checked with contains, so other acts reported during the double click do not fail the test.
  EXPECT_TRUE(acts.contains(QStringLiteral("dblclick")));
  acts.clear();
  ClickAt(parts.Import, QPoint(5, 5));
  // Clicked straight on the items; photo 3 is still selected, so all three are enabled, and each
  // reports its own act in this order.
  for (TMenuItem* item : {parts.AddItem(), parts.ViewItem(), parts.RemoveItem()})
    item->Click();
  EXPECT_EQ(acts, (QStringList{QStringLiteral("import"), QStringLiteral("add"), QStringLiteral("show"),
                               QStringLiteral("remove")}));
}
