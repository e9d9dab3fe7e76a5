// Guided mode's reading of a spread: its photos, the ratios and stars given to
// the layout engine (turned photos inverted), the quarter turns carried over
// to recomposed frames and the key of a photo set.
#include <gtest/gtest.h>

#include <QLocale>

#include "canvas/UGuidedSpread.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

TPhotoSlot* AddFrame(TAlbumProject& p, int spread, int photo, int turn = 0, double straighten = 0) {
  auto& frames = p.Spreads()[size_t(spread)]->Slots();
  frames.push_back(std::make_unique<TPhotoSlot>());
  frames.back()->PhotoIndex = photo;
  frames.back()->PhotoRotationDeg = turn;
  frames.back()->PhotoStraightenDeg = straighten;
  return frames.back().get();
}

// Photo 0 is 3000x2000, photo 1 2000x3000 (scored 3), photo 2 a missing file.
std::unique_ptr<TAlbumProject> ThreePhotos(const TestEnv& env) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(2);
  p->PhotoFiles() << env.Path(QStringLiteral("a.png")) << env.Path(QStringLiteral("b.png"))
                  << env.Path(QStringLiteral("sumiu.png"));
  EXPECT_TRUE(WriteTestFile(p->PhotoFiles()[0], PngHeaderBytes(3000, 2000)));
  EXPECT_TRUE(WriteTestFile(p->PhotoFiles()[1], PngHeaderBytes(2000, 3000)));
  p->SetPhotoClassification(p->PhotoFiles()[1], p->AddTag(QStringLiteral("Festa")), 3);
  return p;
}

}  // namespace

TEST(GuidedSpread, SpreadPhotosSkipEmptyAndUnknownFramesAndKeepRepeats) {
  TestEnv env;
  auto p = ThreePhotos(env);
  AddFrame(*p, 0, 1);
  AddFrame(*p, 0, -1);
  AddFrame(*p, 0, 7);  // beyond the photo list
  AddFrame(*p, 0, 0);
  AddFrame(*p, 0, 1);
  EXPECT_EQ(CurrentSpreadPhotoIndices(p.get(), 0), (TIntArray{1, 0, 1}));
  EXPECT_TRUE(CurrentSpreadPhotoIndices(p.get(), 1).empty());
  EXPECT_TRUE(CurrentSpreadPhotoIndices(p.get(), 2).empty());
  EXPECT_TRUE(CurrentSpreadPhotoIndices(p.get(), -1).empty());
  EXPECT_TRUE(CurrentSpreadPhotoIndices(nullptr, 0).empty());
}

TEST(GuidedSpread, RatiosInvertForQuarterTurnedFramesMatchedInOrder) {
  TestEnv env;
  auto p = ThreePhotos(env);
  // Photo 0 twice: the first frame turned 90, the second not; photo 1 at -90
  // (a quarter turn); photo 2 turned but unreadable; 180 and 450 on spread 1.
  AddFrame(*p, 0, 0, 90);
  AddFrame(*p, 0, 1, -90);
  AddFrame(*p, 0, 0, 0);
  AddFrame(*p, 0, 2, 270);
  AddFrame(*p, 1, 0, 180);
  AddFrame(*p, 1, 1, 450);

  std::vector<double> ratios;
  TIntArray scores;
  const int asked[] = {0, 0, 1, 2, 9};
  GuidedRatiosScoresFor(p.get(), 0, asked, ratios, scores);
  ASSERT_EQ(ratios.size(), 5u);
  EXPECT_DOUBLE_EQ(ratios[0], 2000.0 / 3000.0);  // first instance: turned
  EXPECT_DOUBLE_EQ(ratios[1], 1.5);              // second instance: upright
  EXPECT_DOUBLE_EQ(ratios[2], 1.5);              // portrait turned to landscape
  EXPECT_DOUBLE_EQ(ratios[3], 1.0);              // unreadable: square, turned or not
  EXPECT_DOUBLE_EQ(ratios[4], 1.0);              // not a photo of the list
  EXPECT_EQ(scores, (TIntArray{0, 0, 3, 0, 0}));

  const int second[] = {0, 1};
  GuidedRatiosScoresFor(p.get(), 1, second, ratios, scores);
  EXPECT_DOUBLE_EQ(ratios[0], 1.5);       // half a turn keeps the ratio
  EXPECT_DOUBLE_EQ(ratios[1], 1.5);       // 450 is a quarter turn
  GuidedRatiosScoresFor(p.get(), -1, second, ratios, scores);  // no spread: the files' own ratios
  EXPECT_DOUBLE_EQ(ratios[1], 2000.0 / 3000.0);

  double ratio = 0;
  int score = -1;
  GuidedPhotoMeta(p.get(), 1, ratio, score);  // the frames play no part here
  EXPECT_DOUBLE_EQ(ratio, 2000.0 / 3000.0);
  EXPECT_EQ(score, 3);
  GuidedPhotoMeta(nullptr, 0, ratio, score);
  EXPECT_DOUBLE_EQ(ratio, 1.0);
  EXPECT_EQ(score, 0);
}

TEST(GuidedSpread, RecomposedFramesTakeEachInstancesTurnInOrder) {
  TestEnv env;
  auto p = ThreePhotos(env);
  AddFrame(*p, 0, 0, 90, 2.5);
  AddFrame(*p, 0, 1, -90, -1.25);
  AddFrame(*p, 0, 0, 0, 4);
  const TSlotGeomArray before = SnapshotAllSlots(*p->Spreads()[0]);

  // A recomposition rebuilt the frames in another order, with a new photo.
  p->Spreads()[0]->Slots().clear();
  AddFrame(*p, 0, 1);
  AddFrame(*p, 0, 2, 180, 7);
  AddFrame(*p, 0, 0);
  AddFrame(*p, 0, -1, 90, 3);
  AddFrame(*p, 0, 0);
  RestoreGuidedInstanceRotations(p.get(), 0, before);

  const auto& frames = p->Spreads()[0]->Slots();
  const struct {
    int turn;
    double straighten;
  } expected[] = {{270, -1.25}, {180, 7}, {90, 2.5}, {90, 3}, {0, 4}};
  ASSERT_EQ(frames.size(), std::size(expected));
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i]->PhotoRotationDeg, expected[i].turn) << i;
    EXPECT_DOUBLE_EQ(frames[i]->PhotoStraightenDeg, expected[i].straighten) << i;
  }
}

TEST(GuidedSpread, FingerprintIgnoresOrderAndUsesAFullStop) {
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  TAlbumProject p;
  p.SetSpreadWidthCm(60.96);
  p.SetSpreadHeightCm(30);
  const int a[] = {2, 10, 1, 2};
  const int b[] = {1, 2, 2, 10};
  const int c[] = {1, 2, 10};
  EXPECT_EQ(GuidedPhotoSetFingerprint(&p, a), QStringLiteral("1,10,2,2|60.96x30"));
  EXPECT_EQ(GuidedPhotoSetFingerprint(&p, a), GuidedPhotoSetFingerprint(&p, b));
  EXPECT_NE(GuidedPhotoSetFingerprint(&p, a), GuidedPhotoSetFingerprint(&p, c));
  p.SetSpreadWidthCm(123.456);
  EXPECT_EQ(GuidedPhotoSetFingerprint(&p, c), QStringLiteral("1,10,2|123.5x30"));
  QLocale::setDefault(previous);
}
