// Photos dropped on the canvas without a window: the payload, the frame under
// the point and which photo a strip item stands for.
#include <gtest/gtest.h>

#include "canvas/UPhotoDrop.h"
#include "model/UAlbumProject.h"

TEST(PhotoDrop, PayloadAndDropFrame) {
  EXPECT_EQ(DecodePhotoDragPayload("3,5,x,7"), (std::vector<int>{3, 5, 7}));
  EXPECT_TRUE(DecodePhotoDragPayload("").empty());

  TAlbumSpread spread;
  const auto add = [&spread](double X, double Y, double W, double H, double Deg = 0) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = X, slot->Y = Y, slot->Width = W, slot->Height = H, slot->RotationDeg = Deg;
    spread.Slots().push_back(std::move(slot));
  };
  add(0.1, 0.1, 0.4, 0.8);
  add(0.3, 0.2, 0.4, 0.5);        // over frame 0
  add(0.75, 0.4, 0.2, 0.2, 45);  // turned
  const TCanvasRect page{0, 0, 1000, 500};
  EXPECT_EQ(DropSlotAt(spread, page, {400, 200}), 1);  // the later frame wins
  EXPECT_EQ(DropSlotAt(spread, page, {150, 200}), 0);
  EXPECT_EQ(DropSlotAt(spread, page, {900, 50}), -1);
  EXPECT_EQ(DropSlotAt(spread, page, {850, 250}), 2);
  EXPECT_EQ(DropSlotAt(spread, page, {752, 298}), -1);  // the turned frame's corner is off it
}

TEST(PhotoDrop, DraggedPhotoKeepsTheStripsOwnPhoto) {
  // every camera restarts its numbering: two cards, one file name
  TAlbumProject project;
  project.PhotoFiles() << QStringLiteral("/fotos/cartao1/IMG_0001.JPG") << QStringLiteral("/fotos/cartao2/IMG_0001.JPG")
                       << QStringLiteral("/fotos/cartao2/IMG_0002.JPG");
  const QString second = QStringLiteral("/fotos/cartao2/IMG_0001.JPG");
  struct Case {
    int Strip;
    QString File;
    int Expected;
  };
  for (const Case& c : {Case{1, second, 1}, Case{-1, second, 1}, Case{7, second, 1}, Case{0, second, 1},
                        Case{2, QString(), 2}, Case{-1, QStringLiteral("/outro/IMG_0001.JPG"), -1}})
    EXPECT_EQ(DraggedPhotoIndex(project, c.Strip, c.File), c.Expected) << c.Strip << " " << c.File.toStdString();
}
