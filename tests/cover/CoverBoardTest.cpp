// The cover designer's board logic: stacking renumbering, the framed photo,
// and the texts of the side panel.
#include <gtest/gtest.h>

#include <vector>

#include "cover/UCoverBoard.h"
#include "model/UAlbumCover.h"

namespace {

// Appends an object of the given kind and Z to the cover and returns the stored object.
TCoverObject& AddObject(TAlbumCover& ACover, TCoverObjectKind AKind, int AZ) {
  auto o = std::make_unique<TCoverObject>();
  o->Kind = AKind;
  o->ZOrder = AZ;
  ACover.Objects().push_back(std::move(o));
  return *ACover.Objects().back();
}

// Collects the Z values in list order, so a normalised result can be compared with one vector.
std::vector<int> Zs(const TAlbumCover& ACover) {
  std::vector<int> z;
  for (const auto& o : ACover.Objects()) z.push_back(o->ZOrder);
  return z;
}

}  // namespace

// The expected values are each object's rank by Z, counted from 0. For example, {10, -3, 7} ranks
// -3 first, 7 next and 10 last, giving {2, 0, 1}. Equal Z values are ranked by list position: in
// {2, 2, 1, 2}, the 1 gets 0 and the three 2s get 1, 2 and 3.
TEST(CoverBoard, NormalizeZKeepsTheStackingOrderAndTheListOrder) {
  struct Case {
    std::vector<int> in, out;
  };
  const Case cases[] = {
      {{}, {}},
      {{5}, {0}},
      {{10, -3, 7}, {2, 0, 1}},             // gaps and negatives
      {{2, 2, 1, 2}, {1, 2, 0, 3}},         // equal Z keeps the list order
      {{0, 1, 2}, {0, 1, 2}},               // already normal
      {{5, -3, 5, 9}, {1, 0, 2, 3}},
      {{INT32_MAX, INT32_MIN, 0}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    TAlbumCover cover;
    // Each object's text is its original Z. If normalising reordered the list, the text comparison
    // below would fail.
    for (int z : c.in) AddObject(cover, cokText, z).Text = QString::number(z);
    std::vector<QString> texts;
    for (const auto& o : cover.Objects()) texts.push_back(o->Text);
    NormalizeCoverZ(cover);
    EXPECT_EQ(Zs(cover), c.out);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(cover.Objects()[i]->Text, texts[i]);
  }
}

TEST(CoverBoard, SelectionOutsideTheListIsNothingAndOnlyPhotosAreFramed) {
  TAlbumCover cover;
  AddObject(cover, cokPhoto, 0);
  AddObject(cover, cokImage, 1);
  // Only indices from 0 to size - 1 give an object.
  EXPECT_EQ(CoverObjectAt(cover, 0), cover.Objects()[0].get());
  for (int bad : {-1, -2, 2, 1000}) EXPECT_EQ(CoverObjectAt(cover, bad), nullptr) << bad;
  EXPECT_EQ(CoverFramingObject(cover, 0), cover.Objects()[0].get());
  // Index 1 holds an image object, not a photo, so it has no framing object. Index 5 is outside
  // the list.
  EXPECT_EQ(CoverFramingObject(cover, 1), nullptr);
  EXPECT_EQ(CoverFramingObject(cover, 5), nullptr);
}

// Utf8Head keeps the longest prefix whose UTF-8 form fits in the byte count. For example, 22 'a'
// plus "ã" is 22 + 2 = 24 bytes and fits, while 23 'a' plus "ã" is 25 and drops the ã.
TEST(CoverBoard, Utf8HeadCutsAtAWholeCharacter) {
  // "ã" and "é" take two bytes, "€" three, "😀" four.
  struct Case {
    QString in;
    int bytes;
    QString out;
  };
  const Case cases[] = {
      {QStringLiteral("abc"), 24, QStringLiteral("abc")},
      {QString(24, u'a'), 24, QString(24, u'a')},
      {QString(30, u'a'), 24, QString(24, u'a')},
      {QString(23, u'a') + QStringLiteral("ãb"), 24, QString(23, u'a')},   // the ã would be cut
      {QString(22, u'a') + QStringLiteral("ãb"), 24, QString(22, u'a') + QStringLiteral("ã")},
      {QString(22, u'a') + QStringLiteral("€"), 24, QString(22, u'a')},
      {QString(21, u'a') + QStringLiteral("😀"), 24, QString(21, u'a')},
      {QString(20, u'a') + QStringLiteral("😀b"), 24, QString(20, u'a') + QStringLiteral("😀")},
      {QString(), 24, QString()},
  };
  // An empty string stays empty.
  for (const Case& c : cases) EXPECT_EQ(Utf8Head(c.in, c.bytes), c.out) << c.in.toStdString();
}

TEST(CoverBoard, ObjectCaptionsAndOpacityPercent) {
  TCoverObject o;
  o.FilePath = QStringLiteral("/fotos/viagem/praia.jpg");
  o.Kind = cokPhoto;
  // The caption takes the file name after the last separator, and this holds for both '/' and '\'
  // paths.
  EXPECT_EQ(CoverObjectCaption(o), QStringLiteral("Foto: praia.jpg"));
  o.Kind = cokImage;
  o.FilePath = QStringLiteral("C:\\logos\\estúdio.png");
  EXPECT_EQ(CoverObjectCaption(o), QStringLiteral("Imagem: estúdio.png"));
  o.Kind = cokGradient;
  EXPECT_EQ(CoverObjectCaption(o), QStringLiteral("Gradiente linear"));
  o.Kind = cokText;
  o.Text = QStringLiteral("Casamento de Ana e João — 2026");
  // The text caption is cut to a byte budget. "Casamento de Ana e João" is exactly 24 UTF-8 bytes
  // (ã takes two), so the space and dash after it fall outside.
  EXPECT_EQ(CoverObjectCaption(o), QStringLiteral("Texto: Casamento de Ana e João"));

  // The expected percent is the opacity byte scaled to 100 and rounded: 2 gives 0.78, so 1; 127
  // gives 49.8, so 50; 128 gives 50.2, so 50; 254 gives 99.6, so 100.
  const std::pair<int, int> percents[] = {{0, 0}, {1, 0}, {2, 1}, {128, 50}, {127, 50}, {254, 100}, {255, 100}};
  for (auto [byte, pct] : percents) EXPECT_EQ(OpacityBytePercent(std::uint8_t(byte)), pct) << byte;
}
