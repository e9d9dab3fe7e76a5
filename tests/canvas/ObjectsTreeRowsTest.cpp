// The objects tree without its widget: the rows of a project, text snippets,
// the signature that decides a rebuild, the selected row and where a dragged
// row lands.
#include <gtest/gtest.h>

#include "canvas/UObjectsTreeRows.h"
#include "model/UAlbumProject.h"

namespace {

TSpreadObject& AddObject(TAlbumSpread& ASpread, TSpreadObjectKind AKind, double AZ) {
  ASpread.Objects().push_back(std::make_unique<TSpreadObject>());
  TSpreadObject& o = *ASpread.Objects().back();
  o.Kind = AKind;
  o.ZOrder = AZ;
  return o;
}

TCoverObject& AddCoverObject(TAlbumProject& AProject, TCoverObjectKind AKind, int AZ) {
  AProject.Cover().Objects().push_back(std::make_unique<TCoverObject>());
  TCoverObject& o = *AProject.Cover().Objects().back();
  o.Kind = AKind;
  o.ZOrder = AZ;
  return o;
}

// Spread 0 of three: frames 0..2 showing photos 0, none and 9 (not in the
// list); text object A at Z 0.5 (between frames 0 and 1), gradient B at Z 5.
// Its rows when current:
//  0 Capa, 1 Lâmina 01, 2 Objetos, 3 B, 4 Quadros, 5 frame 2, 6 frame 1,
//  7 Objetos, 8 A, 9 Quadros, 10 frame 0, 11 Lâmina 02, 12 Lâmina 03.
std::unique_ptr<TAlbumProject> Album() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(3);
  p->PhotoFiles() << QStringLiteral("/fotos/praia.jpg");
  TAlbumSpread& s = *p->Spreads()[0];
  for (const int photo : {0, -1, 9}) {
    s.Slots().push_back(std::make_unique<TPhotoSlot>());
    s.Slots().back()->PhotoIndex = photo;
  }
  AddObject(s, sokText, 0.5).Text = QStringLiteral("Olá");
  AddObject(s, sokGradient, 5);
  return p;
}

TObjRows Rows(const TAlbumProject* AProject, int ACurrent = 0, bool ACover = false) {
  std::vector<bool> expanded;
  return BuildObjectTreeRows(AProject, ACurrent, expanded, ACover);
}

QStringList Captions(const TObjRows& ARows) {
  QStringList out;
  for (const TObjRow& r : ARows) out << r.Caption;
  return out;
}

}  // namespace

TEST(ObjectsTreeRows, SpreadsListTheirItemsTopmostFirstInRunsOfFramesAndObjects) {
  const auto p = Album();
  const TObjRows rows = Rows(p.get());
  EXPECT_EQ(Captions(rows),
            QStringList({"Capa", "Lâmina 01", "Objetos", "Degradê", "Quadros", "Quadro vazio", "Quadro vazio",
                         "Objetos", "\"Olá\"", "Quadros", "praia.jpg", "Lâmina 02", "Lâmina 03"}));
  struct Row {
    TObjRowKind Kind;
    int Spread, Item;
    bool IsObject;
    int Icon;
    double Z;
    bool CanDrag;
  };
  const Row expected[] = {
      {rkCover, -1, -1, false, oiCover, 0, false},   {rkSpreadHdr, 0, -1, false, oiSpread, 0, false},
      {rkGroup, 0, 0, true, oiNone, 0, false},       {rkItem, 0, 1, true, oiGradient, 5, true},
      {rkGroup, 0, 0, false, oiNone, 0, false},      {rkItem, 0, 2, false, oiSlot, 2, true},
      {rkItem, 0, 1, false, oiSlot, 1, true},        {rkGroup, 0, 0, true, oiNone, 0, false},
      {rkItem, 0, 0, true, oiText, 0.5, true},       {rkGroup, 0, 0, false, oiNone, 0, false},
      {rkItem, 0, 0, false, oiSlot, 0, true},        {rkSpreadHdr, 1, -1, false, oiSpread, 0, false},
      {rkSpreadHdr, 2, -1, false, oiSpread, 0, false},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& e = expected[i];
    EXPECT_EQ(rows[i].Kind, e.Kind) << i;
    EXPECT_EQ(rows[i].Spread, e.Spread) << i;
    EXPECT_EQ(rows[i].ItemIndex, e.Item) << i;
    if (e.Kind != rkGroup) {
      EXPECT_EQ(rows[i].IsObject, e.IsObject) << i;
    }
    EXPECT_EQ(rows[i].Icon, e.Icon) << i;
    EXPECT_DOUBLE_EQ(rows[i].Z, e.Z) << i;
    EXPECT_EQ(rows[i].CanDrag, e.CanDrag) << i;
  }
}

TEST(ObjectsTreeRows, AnEmptySpreadSaysSoAndOpenedSpreadsStayOpen) {
  auto p = Album();
  std::vector<bool> expanded;
  // Spread 1 is current and empty; spread 0 stays open from before, its items not draggable.
  expanded = {true, false, false};
  const TObjRows rows = BuildObjectTreeRows(p.get(), 1, expanded, false);
  EXPECT_EQ(expanded, std::vector<bool>({true, true, false}));
  const QStringList captions = Captions(rows);
  ASSERT_EQ(captions.mid(11, 3), QStringList({"Lâmina 02", "(vazia)", "Lâmina 03"}));
  EXPECT_EQ(rows[12].Kind, rkNote);
  for (const TObjRow& r : rows) EXPECT_FALSE(r.CanDrag);
  // Flags of another length start over, all closed but the current spread.
  expanded = {true};
  EXPECT_EQ(BuildObjectTreeRows(p.get(), 2, expanded, false).size(), 5u);
  EXPECT_EQ(expanded, std::vector<bool>({false, false, true}));
  // Without a project there are no rows at all.
  EXPECT_TRUE(Rows(nullptr).empty());
}

TEST(ObjectsTreeRows, CoverObjectsFollowTheCoverRowHighestFirstWithTheirCaptions) {
  auto p = Album();
  AddCoverObject(*p, cokPhoto, 1).FilePath = QStringLiteral("C:\\capas\\noivos.jpg");
  AddCoverObject(*p, cokText, 3).Text = QStringLiteral("  Ana\te João\n");
  AddCoverObject(*p, cokGradient, 1).DisplayName = QStringLiteral("Faixa");
  AddCoverObject(*p, cokImage, 0);
  EXPECT_EQ(Captions(Rows(p.get(), 0, false)).mid(0, 2), QStringList({"Capa", "Lâmina 01"}));
  const TObjRows rows = Rows(p.get(), 0, true);
  EXPECT_EQ(Captions(rows).mid(0, 6),
            QStringList({"Capa", "\"Ana e João\"", "noivos.jpg", "Faixa", "Imagem", "Lâmina 01"}));
  const int items[] = {1, 0, 2, 3};
  const int icons[] = {oiText, oiImage, oiGradient, oiImage};
  for (int i = 0; i < 4; ++i) {
    const TObjRow& r = rows[size_t(i + 1)];
    EXPECT_EQ(r.Kind, rkItem);
    EXPECT_EQ(r.Spread, -1);
    EXPECT_EQ(r.ItemIndex, items[i]);
    EXPECT_EQ(r.Icon, icons[i]);
    EXPECT_TRUE(r.IsObject);
    EXPECT_FALSE(r.CanDrag);
    EXPECT_EQ(r.Z, 0);
  }
}

TEST(ObjectsTreeRows, SpreadObjectCaptionsPreferTheirNameThenTheirKind) {
  auto p = Album();
  TAlbumSpread& s = *p->Spreads()[1];
  AddObject(s, sokImage, 1).FilePath = QStringLiteral("D:\\arte\\selo.png");
  AddObject(s, sokImage, 2);
  AddObject(s, sokText, 3).DisplayName = QStringLiteral("Título");
  AddObject(s, TSpreadObjectKind(7), 4);
  EXPECT_EQ(Captions(Rows(p.get(), 1)).mid(2, 6),
            QStringList({"Lâmina 02", "Objetos", "Objeto", "Título", "Imagem", "selo.png"}));
}

TEST(ObjectsTreeRows, SnippetsAreOneTrimmedLineOfAtMostTwentyTwoBytesOfWholeCharacters) {
  const struct {
    const char* Text;
    const char* Snippet;
  } cases[] = {
      {"", "\"Texto\""},
      {" \t\r\n ", "\"Texto\""},
      {"Linha 1\r\nLinha 2", "\"Linha 1  Linha 2\""},
      {"1234567890123456789012", "\"1234567890123456789012\""},
      {"12345678901234567890123", "\"1234567890123456789012…\""},
      {"Álbum da família — capítulo", "\"Álbum da família —…\""},
      // The dash's three bytes straddle the budget: the cut keeps none of them.
      {"Momentos em família — 2024", "\"Momentos em família …\""},
  };
  // A long rest changes nothing of a snippet that is cut.
  const QString rest = QStringLiteral(" e mais \n") + QString(20000, u'ç');
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.Text), snippet = QString::fromUtf8(c.Snippet);
    EXPECT_EQ(ObjTreeSnippet(text), snippet) << c.Text;
    if (snippet.contains(u'…')) EXPECT_EQ(ObjTreeSnippet(text + rest), snippet) << c.Text;
  }
  // A character of four bytes across the budget, and one of its halves alone there.
  const QString emoji = QString(QChar(char16_t(0xD83D))) + QChar(char16_t(0xDE00));
  for (const int before : {20, 21})
    EXPECT_EQ(ObjTreeSnippet(QString(before, u'a') + emoji + rest),
              QString(before, u'a').prepend(u'"') + QStringLiteral("…\""));
  EXPECT_EQ(ObjTreeSnippet(QString(21, u'a') + emoji.left(1) + rest),
            QString(21, u'a').prepend(u'"') + QStringLiteral("?…\""));
  // Two-byte letters after one one-byte letter: the eleventh would cross the budget.
  EXPECT_EQ(ObjTreeSnippet(QStringLiteral("a") + QString(12, u'ã')),
            QStringLiteral("\"a") + QString(10, u'ã') + QStringLiteral("…\""));
}

TEST(ObjectsTreeRows, TheSignatureChangesWithWhatTheRowsShowOnly) {
  EXPECT_EQ(ObjTreeSignature(nullptr, 0), QStringLiteral("ctx"));
  EXPECT_EQ(ObjTreeContextKey(nullptr, 3), QStringLiteral("ctx"));
  auto p = Album();
  EXPECT_EQ(ObjTreeContextKey(p.get(), 1), QStringLiteral("3/1"));
  TAlbumSpread& s = *p->Spreads()[0];
  TSpreadObject& text = *s.Objects()[0];
  const QString base = ObjTreeSignature(p.get(), 0);
  const auto unchanged = [&](const char* what) { EXPECT_EQ(ObjTreeSignature(p.get(), 0), base) << what; };
  const auto changed = [&](const char* what) { EXPECT_NE(ObjTreeSignature(p.get(), 0), base) << what; };

  // Geometry, colours and a text of the same byte length leave it alone.
  text.X = 0.7;
  text.FontColor = 0x123456;
  s.Slots()[0]->X = 0.3;
  text.Text = QStringLiteral("Olé");
  unchanged("same-length text");
  text.ZOrder = 0.504;  // the same hundredth
  unchanged("Z within a hundredth");
  // Another spread's objects are not in it.
  AddObject(*p->Spreads()[1], sokText, 1);
  unchanged("another spread");

  text.ZOrder = 0.51;
  changed("Z");
  text.ZOrder = 0.5;
  text.Text = QStringLiteral("Olá!");
  changed("text length");
  text.Text = QStringLiteral("Olá");
  text.DisplayName = QStringLiteral("A");
  changed("name");
  text.DisplayName.clear();
  s.Slots()[1]->PhotoIndex = 0;
  changed("photo");
  s.Slots()[1]->PhotoIndex = -1;
  unchanged("back");
  AddCoverObject(*p, cokText, 0);
  changed("cover object");
}

TEST(ObjectsTreeRows, TheSelectedRowIsTheCurrentSpreadsObjectElseItsFrame) {
  auto p = Album();
  std::vector<bool> expanded{false, true, false};
  AddObject(*p->Spreads()[1], sokText, 0);
  // Spread 0 current, spread 1 open too: its object 0 is row 13.
  const TObjRows rows = BuildObjectTreeRows(p.get(), 0, expanded, false);
  ASSERT_EQ(rows[13].Spread, 1);
  const struct {
    int Current;
    bool Cover;
    int Slot, Obj, Row;
  } cases[] = {
      {0, false, 0, -1, 10}, {0, false, 2, -1, 5},  {0, false, 2, 0, 8},   {0, false, -1, 1, 3},
      {0, false, -1, -1, -1}, {0, false, 7, -1, -1}, {0, true, 0, -1, -1}, {1, false, -1, 0, 13},
      {2, false, 0, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ObjTreeSelectedRow(rows, c.Current, c.Cover, c.Slot, c.Obj), c.Row)
        << c.Current << " " << c.Slot << " " << c.Obj;
}

TEST(ObjectsTreeRows, ObjectNamesComeFromTheRowsObjectWhileItExists) {
  auto p = Album();
  AddCoverObject(*p, cokText, 0).DisplayName = QStringLiteral("Capa título");
  p->Spreads()[0]->Objects()[1]->DisplayName = QStringLiteral("Fundo");
  const TObjRows rows = Rows(p.get(), 0, true);
  EXPECT_EQ(ObjRowDisplayName(p.get(), rows, 1), QStringLiteral("Capa título"));
  EXPECT_EQ(ObjRowDisplayName(p.get(), rows, 4), QStringLiteral("Fundo"));
  EXPECT_EQ(ObjRowDisplayName(p.get(), rows, 9), QString());  // unnamed text object
  for (const int row : {-1, 0, 2, 6, 99}) EXPECT_EQ(ObjRowDisplayName(p.get(), rows, row), QString()) << row;
  p->Spreads()[0]->Objects().pop_back();
  p->Cover().Objects().clear();
  EXPECT_EQ(ObjRowDisplayName(p.get(), rows, 4), QString());
  EXPECT_EQ(ObjRowDisplayName(p.get(), rows, 1), QString());
  EXPECT_EQ(ObjRowDisplayName(nullptr, rows, 4), QString());
}

TEST(ObjectsTreeRows, TheDropGapIsTheRowBoundaryNearestThePointer) {
  const struct {
    int Top, Y, Gap;
  } cases[] = {{0, 0, 0}, {0, 9, 0}, {0, 10, 1}, {0, 29, 1}, {0, 30, 2}, {3, 30, 5}, {0, 500, 12}, {0, -9, 0}};
  for (const auto& c : cases) EXPECT_EQ(ObjTreeDropGap(c.Top, c.Y, 20, 12), c.Gap) << c.Top << " " << c.Y;
}

TEST(ObjectsTreeRows, ADroppedObjectTakesTheMidpointOfItsNewNeighboursZ) {
  const auto p = Album();
  const TObjRows rows = Rows(p.get());
  const struct {
    int Src, Gap;
    double Z;
  } cases[] = {
      {3, 6, 1.5},    // B between frames 2 and 1
      {8, 11, -0.5},  // A below frame 0, the last item
      {8, 13, -0.5},  // ... also from below other spreads' rows
      {8, 0, 5.5},    // A above everything: between past-the-top (5 + 1) and B
      {3, 2, 3.0},    // B above its own row: the top (3 frames + 1) and frame 2
      {8, 10, 0.5},   // A between frames 1 and 0, where it already is
  };
  for (const auto& c : cases) {
    const TObjDrop d = ObjTreeDrop(p.get(), rows, c.Src, c.Gap);
    EXPECT_EQ(d.Kind, odObject) << c.Src << " " << c.Gap;
    EXPECT_EQ(d.Spread, 0);
    EXPECT_EQ(d.Index, rows[size_t(c.Src)].ItemIndex);
    EXPECT_DOUBLE_EQ(d.NewZ, c.Z) << c.Src << " " << c.Gap;
  }
  // Other objects below zero set the bottom end.
  p->Spreads()[0]->Objects()[1]->ZOrder = -4;
  EXPECT_DOUBLE_EQ(ObjTreeDrop(p.get(), rows, 8, 11).NewZ, -2.5);
}

TEST(ObjectsTreeRows, ADroppedFrameTakesTheListIndexOfItsPlaceAmongFrameRows) {
  const auto p = Album();
  const TObjRows rows = Rows(p.get());
  const struct {
    int Src, Gap, Target;
  } cases[] = {
      {10, 0, 2},   // frame 0 to the very top: the last index
      {10, 2, 2},   // ... or just under the header
      {5, 11, 0},   // frame 2 below everything: index 0
      {10, 6, 1},   // frame 0 between frames 2 and 1
      {5, 9, 1},    // frame 2 below frame 1, objects between do not count
  };
  for (const auto& c : cases) {
    const TObjDrop d = ObjTreeDrop(p.get(), rows, c.Src, c.Gap);
    EXPECT_EQ(d.Kind, odSlot) << c.Src << " " << c.Gap;
    EXPECT_EQ(d.Index, rows[size_t(c.Src)].ItemIndex);
    EXPECT_EQ(d.Target, c.Target) << c.Src << " " << c.Gap;
  }
}

TEST(ObjectsTreeRows, DropsThatChangeNothingOrPointAtNothingAskForNothing) {
  auto p = Album();
  const TObjRows rows = Rows(p.get());
  EXPECT_EQ(ObjTreeDrop(p.get(), rows, 5, 5).Kind, odNone);    // frame 2 onto itself
  EXPECT_EQ(ObjTreeDrop(p.get(), rows, 5, 6).Kind, odNone);    // ... or just below
  EXPECT_EQ(ObjTreeDrop(p.get(), rows, 10, 8).Kind, odNone);   // frame 0 below frame 1: where it is
  EXPECT_EQ(ObjTreeDrop(p.get(), rows, 3, -1).Kind, odNone);   // no gap
  for (const int src : {-1, 0, 1, 2, 11, 13}) EXPECT_EQ(ObjTreeDrop(p.get(), rows, src, 0).Kind, odNone) << src;
  EXPECT_EQ(ObjTreeDrop(nullptr, rows, 3, 0).Kind, odNone);
  // Rows of a spread or an object that went away.
  p->Spreads()[0]->Objects().pop_back();
  EXPECT_EQ(ObjTreeDrop(p.get(), rows, 3, 6).Kind, odNone);
  p->SetSpreadCount(1);
  p->Spreads()[0]->Slots().clear();
  EXPECT_EQ(ObjTreeDrop(p.get(), rows, 10, 0).Kind, odNone);
  p->Spreads().clear();
  EXPECT_EQ(ObjTreeDrop(p.get(), rows, 8, 0).Kind, odNone);
}
