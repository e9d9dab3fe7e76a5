// The context bar's selection state, its buttons, its "more" menu and its place.
#include <gtest/gtest.h>

#include "canvas/UContextBarState.h"
#include "model/UAlbumProject.h"

namespace {

// A project with one spread holding a photo frame (0), an empty frame (1) and an object.
std::unique_ptr<TAlbumProject> Project() {
  auto project = std::make_unique<TAlbumProject>();
  project->Spreads().clear();
  auto spread = std::make_unique<TAlbumSpread>();
  for (int photo : {0, -1}) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->PhotoIndex = photo;
    spread->Slots().push_back(std::move(slot));
  }
  spread->Objects().push_back(std::make_unique<TSpreadObject>());
  project->Spreads().push_back(std::move(spread));
  return project;
}

// These frames selected (AActive the active one) and this object, on spread
// ASpread or on the cover.
TSpreadEditState Selection(const TIntArray& ASelected, int AActive, int AObject, int ASpread, bool ACover) {
  TSpreadEditState state;
  state.SelectedSlots = ASelected;
  state.SelectedSlotIndex = AActive;
  state.SelectedGradient = AObject;
  state.CurrentSpread = ASpread;
  state.ViewingCover = ACover;
  return state;
}

std::vector<TContextBarItem> Visible(const TContextBarLayout& layout) {
  std::vector<TContextBarItem> items;
  for (int i = 0; i < cbiCount; ++i)
    if (layout[i].Visible) items.push_back(TContextBarItem(i));
  return items;
}

}  // namespace

TEST(ContextBar, StateFollowsTheSelection) {
  const auto project = Project();
  struct Case {
    const char* name;
    TIntArray selected;
    int active, object, spread;
    bool cover, hasProject;
    TContextBarKind kind;
    bool hasPhoto;
  };
  const Case cases[] = {
      {"nothing", {}, -1, -1, 0, false, true, cbkNone, false},
      {"one photo frame", {0}, 0, -1, 0, false, true, cbkSlot, true},
      {"one empty frame", {1}, 1, -1, 0, false, true, cbkSlot, false},
      {"a stale active index", {}, 5, -1, 0, false, true, cbkNone, false},
      {"several frames", {0, 1}, 1, -1, 0, false, true, cbkMultiSlot, false},
      {"an object", {}, -1, 0, 0, false, true, cbkObject, false},
      {"the cover", {0}, 0, -1, 0, true, false, cbkNone, false},
      {"no such spread", {0}, 0, -1, 1, false, false, cbkNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TContextBarState st =
        ComputeContextBarState(project.get(), Selection(c.selected, c.active, c.object, c.spread, c.cover));
    EXPECT_EQ(st.HasProject, c.hasProject);
    EXPECT_EQ(st.Kind, c.kind);
    EXPECT_EQ(st.SlotHasPhoto, c.hasPhoto);
    EXPECT_EQ(st.CanEdit, c.hasProject);
  }
  EXPECT_FALSE(ComputeContextBarState(nullptr, TSpreadEditState()).HasProject);
  project->Spreads()[0]->Ready = true;
  EXPECT_FALSE(ComputeContextBarState(project.get(), TSpreadEditState()).CanEdit);
}

// "Duplicar" acts on the active frame of an editable spread, and never while
// an object is selected, even with a frame still active behind it.
TEST(ContextBar, DuplicarActsOnlyOnTheActiveFrame) {
  const auto project = Project();
  struct Case {
    const char* name;
    TIntArray selected;
    int active, object;
    bool cover, ready, can;
  };
  const Case cases[] = {
      {"nothing", {}, -1, -1, false, false, false},
      {"one frame", {1}, 1, -1, false, false, true},
      {"several frames", {0, 1}, 1, -1, false, false, true},
      {"a stale active index", {}, 5, -1, false, false, false},
      {"an object", {}, -1, 0, false, false, false},
      {"an object over the active frame", {0}, 0, 0, false, false, false},
      {"the cover", {0}, 0, -1, true, false, false},
      {"a spread marked ready", {0}, 0, -1, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project->Spreads()[0]->Ready = c.ready;
    EXPECT_EQ(CanDuplicateFrame(project.get(), Selection(c.selected, c.active, c.object, 0, c.cover)), c.can);
  }
  EXPECT_FALSE(CanDuplicateFrame(nullptr, TSpreadEditState()));
}

TEST(ContextBar, ButtonsShownForEachKind) {
  struct Case {
    TContextBarKind kind;
    std::vector<TContextBarItem> items;
  };
  const Case cases[] = {
      {cbkNone, {cbiHandle, cbiSep1, cbiFrame, cbiImage, cbiText, cbiGradient, cbiSpacer}},
      {cbkSlot, {cbiHandle, cbiEditPhoto, cbiRemovePhoto, cbiDuplicate, cbiRotateLeft, cbiRotateRight, cbiDelete, cbiSep2, cbiMore}},
      {cbkMultiSlot, {cbiHandle, cbiAlignLeft, cbiAlignTop, cbiAlignRight, cbiAlignBottom, cbiDelete, cbiSep2, cbiMore}},
      {cbkObject, {cbiHandle, cbiDelete, cbiSep2, cbiMore}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TContextBarState st{true, c.kind, true, true};
    const TContextBarLayout open = ContextBarLayout(st);
    EXPECT_EQ(Visible(open), c.items);
    for (TContextBarItem item : c.items) EXPECT_TRUE(open[item].Enabled) << item;
    // A protected spread shows the same buttons, disabled except spacing, "more" and the handle.
    st.CanEdit = false;
    const TContextBarLayout locked = ContextBarLayout(st);
    EXPECT_EQ(Visible(locked), c.items);
    for (TContextBarItem item : c.items) {
      const bool stays = item == cbiHandle || item == cbiSpacer || item == cbiMore || item == cbiSep1 || item == cbiSep2;
      EXPECT_EQ(locked[item].Enabled, stays) << item;
    }
  }
  // One empty frame: the photo buttons are off, duplicate and delete on.
  const TContextBarLayout empty = ContextBarLayout({true, cbkSlot, true, false});
  for (TContextBarItem item : {cbiEditPhoto, cbiRemovePhoto, cbiRotateLeft, cbiRotateRight}) EXPECT_FALSE(empty[item].Enabled) << item;
  EXPECT_TRUE(empty[cbiDuplicate].Enabled);
  EXPECT_TRUE(empty[cbiDelete].Enabled);
}

TEST(ContextBar, MoreMenuEntries) {
  auto enabled = [](const std::vector<TContextMoreEntry>& entries) {
    std::vector<std::pair<QString, bool>> out;
    for (const auto& e : entries)
      if (!e.Caption.isEmpty()) out.emplace_back(e.Caption, e.Enabled);
    return out;
  };
  using L = std::vector<std::pair<QString, bool>>;
  // One empty frame: both mirrors on, swap and background off.
  EXPECT_EQ(enabled(ContextMoreEntries({true, cbkSlot, true, false}, true)),
            (L{{"Espelhar horizontalmente", true}, {"Espelhar verticalmente", true}, {"Trazer para frente", true},
               {"Enviar para trás", true}, {"Trocar posição", false}, {"Definir foto como fundo", false}}));
  const auto withPhoto = ContextMoreEntries({true, cbkSlot, true, true}, true);
  ASSERT_EQ(withPhoto.size(), 8u);
  EXPECT_TRUE(withPhoto[2].Caption.isEmpty());
  EXPECT_TRUE(withPhoto[5].Caption.isEmpty());
  EXPECT_TRUE(withPhoto[7].Enabled && withPhoto[7].Submenu);
  EXPECT_EQ(withPhoto[6].Tag, cmtSwap);
  EXPECT_EQ(enabled(ContextMoreEntries({true, cbkSlot, false, true}, true)),
            (L{{"Espelhar horizontalmente", false}, {"Espelhar verticalmente", false}, {"Trazer para frente", false},
               {"Enviar para trás", false}, {"Trocar posição", false}, {"Definir foto como fundo", false}}));
  EXPECT_FALSE(ContextMoreEntries({true, cbkSlot, true, false}, false)[0].Enabled);
  EXPECT_EQ(enabled(ContextMoreEntries({true, cbkObject, true, false}, false)),
            (L{{"Trazer para frente", true}, {"Enviar para trás", true}}));
  EXPECT_TRUE(ContextMoreEntries({true, cbkMultiSlot, true, false}, true).empty());
  EXPECT_TRUE(ContextMoreEntries({true, cbkNone, true, false}, false).empty());
}

TEST(ContextBar, PlacementUnderTheSpreadAndClamping) {
  // Centred under a spread from x 100 to 700 ending at y 500, 15 below.
  EXPECT_EQ(ContextBarAutoPosition(QRect(100, 50, 600, 450), 200, 1000, 15), QPoint(300, 515));
  // A narrow centre area keeps the left edge inside (and at 0 when the bar is wider).
  EXPECT_EQ(ContextBarAutoPosition(QRect(0, 0, 600, 450), 200, 350, 15), QPoint(150, 465));
  EXPECT_EQ(ContextBarAutoPosition(QRect(0, 0, 100, 450), 200, 150, 15), QPoint(0, 465));

  struct Case {
    QPoint in;
    int width;
    QPoint out;
  };
  const Case cases[] = {
      {{-40, 100}, 1000, {0, 100}},    // past the left edge
      {{900, 100}, 1000, {800, 100}},  // past the right edge
      {{300, -20}, 1000, {300, 0}},    // above the top
      {{300, 5000}, 1000, {300, 5000}},  // below: free
      {{700, 100}, 600, {400, 100}},   // a narrower window pulls a dragged bar in
      {{50, 10}, 150, {0, 10}},        // wider than the area
  };
  for (const Case& c : cases) EXPECT_EQ(ClampContextBar(c.in, 200, c.width), c.out) << c.in.x() << "," << c.in.y();
}
