// Automatic layouts that print right: no synthesised frame across the fold or
// with an edge at it, no photo cut to a strip, no panorama in an upright frame
// while a landscape frame could take it; and everything else planned as
// before. Run on the shipped native templates and a 60 x 30 cm spread.
#include "ComposeFixture.h"
#include "PrintedAlbum.h"

#include <QCryptographicHash>
#include <functional>
#include <random>

using namespace compose_fixture;

namespace {

const TTemplateLibrary& Native() { return printed_album::ShippedTemplates(QStringLiteral(KELVORA_NATIVE_TEMPLATES)); }

constexpr double L = 1.5, P = 2.0 / 3.0, Q = 1.0, N = 3.0, W = 16.0 / 9.0;  // landscape, portrait, square, panorama, 16:9

// One template per count of 1 to 6 square frames, in a grid on each page
// clear of the fold: no photo of another shape fits it well, so synthesised
// layouts are asked for.
std::unique_ptr<TTemplateLibrary> SquaresLibrary() {
  std::vector<TRects> layouts;
  for (int n = 1; n <= 6; ++n) {
    TRects rects;
    for (int page = 0; page < 2; ++page) {
      const int m = page == 0 ? (n + 1) / 2 : n / 2;
      if (m == 0) continue;
      const int cols = int(std::ceil(std::sqrt(double(m)))), rows = (m + cols - 1) / cols;
      const double side = 0.9 / std::max(cols, rows);  // of the page's height; a page is square
      for (int i = 0; i < m; ++i)
        rects.push_back({page * 0.5 + 0.025 + (i % cols) * side / 2, 0.05 + (i / cols) * side, side * 0.9 / 2,
                         side * 0.9});
    }
    layouts.push_back(rects);
  }
  return MakeLibrary(layouts);
}

// One spread for all the photos.
TComposeRequest SpreadRequest(const std::vector<double>& ratios, const TTemplateLibrary* lib = &Native()) {
  TComposeRequest r = MakeRequest(lib, ratios, 1);
  r.MaxPerSpread = int(ratios.size());
  return r;
}

// A face at the left or right edge of the photo, cut by any narrower frame.
TPhotoFaceInfo EdgeFace(double ratio, bool left) { return PhotoWithFace(ratio, 1, left ? 0.03 : 0.85, 0.2, 0.12, 0.2); }

// Every check of the printed spreads; `what` names the failing one.
void ExpectPrintsRight(const TLayoutPlan& plan, const TComposeRequest& request, double minKept, const char* what) {
  ASSERT_TRUE(PlanCoversExactly(plan, int(request.PhotoRatios.size()))) << what;
  const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
  EXPECT_EQ(f.FoldCrossing, 0) << what;
  EXPECT_EQ(f.FoldEdges, 0) << what;
  EXPECT_EQ(f.FoldSlivers, 0) << what;
  EXPECT_GE(f.MinKept, minKept) << what;
  EXPECT_EQ(f.PanoramasUprightAvoidable, 0) << what;
}

// The frame the first spread of a plan gives the photo of that sequence index.
TSynthSlotRec FrameOf(const TLayoutPlan& plan, const TComposeRequest& request, int seq) {
  TSynthSlotArr rects;
  EXPECT_TRUE(PlanLayoutRects(plan.at(0), request.Templates, rects));
  for (const TSlotAssignment& a : plan[0].Assignments)
    if (a.SeqIndex == seq) return rects.at(size_t(a.SlotIndex));
  ADD_FAILURE() << "photo " << seq << " has no frame";
  return {};
}

QString Describe(const TLayoutPlan& plan) {
  QString text;
  for (const TSpreadPlan& sp : plan) {
    text += QString::asprintf("%d %d %s|", int(sp.TemplateIndex), int(sp.Origin), qUtf8Printable(sp.SynthFamily));
    for (const TSlotAssignment& a : sp.Assignments)
      text += QString::asprintf(" %d/%d/%d/%.17g/%.17g/%.17g", int(a.SlotIndex), int(a.SeqIndex), int(a.CropSet),
                                a.CropZoom, a.CropOffX, a.CropOffY);
    text += QLatin1Char('\n');
  }
  return text;
}

}  // namespace

// Each set today gets a layout that breaks a rule: a synthesised layout with
// frames across the fold, one with portrait strips, one of two landscape
// strips over the whole spread, or a panorama sent into a portrait frame of
// the library template left once the synthesised one crosses the fold.
TEST_F(PlannerTest, PhotoSetsPrintRight) {
  const auto squares = SquaresLibrary();
  struct Row {
    const char* what;
    std::vector<double> ratios;
    const TTemplateLibrary* lib;
    double minKept;  // smallest share of a photo its frame may show
  };
  const Row rows[] = {
      {"cinco com uma quadrada", {L, P, Q, L, L}, &Native(), 0.5},
      {"faixas de retrato", {L, L, P, P, Q}, &Native(), 0.5},
      {"doze com uma panorâmica", {L, L, L, L, L, L, N, P, P, P, P, P}, &Native(), 0.4},
      {"dois retratos e três paisagens", {P, L, L, P, L}, squares.get(), 0.5},
      {"duas paisagens", {L, L}, squares.get(), 0.5},
      {"dez com mais 16:9 que molduras de paisagem", {W, W, W, W, W, W, W, P, P, P}, &Native(), 0.4},
      {"doze com mais 16:9 que molduras de paisagem", {W, W, W, W, W, W, W, W, W, P, P, P}, &Native(), 0.4},
      {"panorâmica e quadradas", {N, Q, Q, Q, Q, Q}, &Native(), 0.4},
      {"panorâmica, quadradas e retratos", {N, Q, Q, P, P, Q, Q, P}, &Native(), 0.4},
      {"paisagens e uma panorâmica", {L, L, L, N, L, L, L, L}, &Native(), 0.4},
  };
  for (const Row& row : rows) {
    for (const bool faces : {false, true}) {
      SCOPED_TRACE(std::string(row.what) + (faces ? " com rostos" : ""));
      TComposeRequest request = SpreadRequest(row.ratios, row.lib);
      TFaceSwitchesGuard faceSwitches(faces, faces);
      if (faces)
        for (size_t i = 0; i < row.ratios.size(); ++i) request.PhotoFaces.push_back(EdgeFace(row.ratios[i], i % 2));
      ExpectPrintsRight(ComposeLayout(request, nullptr), request, row.minKept, row.what);
    }
  }
}

// The guard chooses only where the photos go: the template keeps the score of
// its best assignment, the one that sends the panorama upright (recorded
// before the guard), and so its rank among the library's templates.
TEST_F(PlannerTest, PanoramaGuardKeepsTemplateScores) {
  const std::vector<double> ratios{L, L, L, L, L, L, N, P, P, P, P, P};
  QStringList diag;
  const TComposeRequest request = SpreadRequest(ratios);
  const TLayoutPlan plan = ComposeLayout(request, &diag);
  EXPECT_TRUE(HasLine(diag, QStringLiteral("  cand \"12 fotos · 6 paisagens à esquerda, 6 retratos à direita\"  slots=12 "
                                           "k=12  avgAssign=0.923 fit=1.000 empty=1.000  tScore=0.9233  | sig "
                                           "fotos=7H+5V tpl=6H+6V dist=2 exact=false -> selKey=0.6155")))
      << diag.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(printed_album::MeasurePlan(plan, request).PanoramasUpright, 0);
}

// The same spread of twelve photos, with faces on every photo but the
// panorama: the face-aware assignment, which would rather send the faceless
// panorama upright than cut a face, keeps it in a landscape frame too.
TEST_F(PlannerTest, FaceAwareAssignmentKeepsPanoramaWide) {
  const std::vector<double> ratios{L, L, L, L, L, L, N, P, P, P, P, P};
  TComposeRequest request = SpreadRequest(ratios);
  for (size_t i = 0; i < ratios.size(); ++i) {
    TPhotoFaceInfo info = EdgeFace(ratios[i], i % 2);
    if (ratios[i] == N) info.Faces.clear();
    request.PhotoFaces.push_back(info);
  }
  TFaceSwitchesGuard faces(true, true);
  const TLayoutPlan plan = ComposeLayout(request, nullptr);
  EXPECT_EQ(printed_album::MeasurePlan(plan, request).PanoramasUpright, 0);
}

// A library template drawn across the fold wins as before.
TEST_F(PlannerTest, LibraryTemplateAcrossTheFoldStillWins) {
  const TComposeRequest request = SpreadRequest({N, L, L});
  const TLayoutPlan plan = ComposeLayout(request, nullptr);
  ASSERT_EQ(plan.size(), 1u);
  ASSERT_GE(plan[0].TemplateIndex, 0);
  const TAlbumTemplate& tpl = *Native().Items[size_t(plan[0].TemplateIndex)];
  EXPECT_TRUE(tpl.Name.contains(QStringLiteral("atravessa a dobra"))) << tpl.Name.toStdString();
  const TTemplateSlot& pano = *tpl.Slots[size_t(plan[0].Assignments[0].SlotIndex)];
  EXPECT_LT(pano.X, 0.5);
  EXPECT_GT(pano.X + pano.Width, 0.5);
}

// An album where no rule has anything to mend plans, frames and reports
// exactly what it did before the rules.
TEST_F(PlannerTest, AlbumWithoutPanoramasOrSquaresKeepsItsPlan) {
  const double shapes[] = {L, L, P, P, 4.0 / 3.0, 16.0 / 9.0, 3.0 / 4.0};
  std::mt19937 rng(99);
  std::vector<double> ratios;
  std::vector<int> scores;
  TPhotoFaceInfoArray faces;
  for (int i = 0; i < 30; ++i) {
    ratios.push_back(shapes[rng() % 7]);
    scores.push_back(int(rng() % 4));
    faces.push_back(EdgeFace(ratios.back(), rng() % 2));
    if (i % 2) faces.back().Faces.clear();
  }
  TComposeRequest request = MakeRequest(&Native(), ratios, 6);
  request.Seq = MakeSeq(30, {}, scores);
  request.PhotoFaces = faces;
  TFaceSwitchesGuard faceSwitches(true, true);
  QStringList diag;
  const TLayoutPlan plan = ComposeLayout(request, &diag);
  const QByteArray diagHash =
      QCryptographicHash::hash(diag.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex();
  // Recorded from the planner before the rules were added; the log since
  // also names the candidates that would cut a 16:9 photo to a strip (with
  // the depth of the cut) or leave a frame empty (weighed above a small one),
  // and weighs those whose filled frames cover too little of the pages.
  EXPECT_EQ(Describe(plan),
            QStringLiteral(
                "30 0 | 0/0/1/1/0/0 1/1/0/0/0/0 3/2/1/1.0000477652563904/0/0 4/3/0/0/0/0 2/4/1/1.0000000000000002/-1/0\n"
                "30 0 | 3/5/0/0/0/0 2/6/1/1.0000499999999999/0/0 4/7/0/0/0/0 0/8/1/1/0/0 1/9/0/0/0/0\n"
                "30 0 | 2/10/1/1.0000499999999999/0/0 3/11/0/0/0/0 0/12/1/1.0000125000000002/-1/0 1/13/0/0/0/0 "
                "4/14/1/1.0000477652563904/0/0\n"
                "35 0 | 1/15/0/0/0/0 0/16/1/1/0/0 2/17/0/0/0/0 3/18/1/1.0000499999999999/0/0 4/19/0/0/0/0\n"
                "30 0 | 0/20/1/1/0/0 2/21/0/0/0/0 3/22/1/1/-1/0 4/23/0/0/0/0 1/24/1/1/0/0\n"
                "31 0 | 2/25/0/0/0/0 3/26/1/1.0000125000000002/1/0 0/27/0/0/0/0 4/28/1/1/0/0 1/29/0/0/0/0\n"));
  EXPECT_EQ(diagHash, QByteArray("33a1a3a5f7182f0c59c4579a94cedec2eb17dcec"));
}

// About twenty photos of every shape, faces given, at the densities of an
// album: the four print targets hold on every spread.
TEST_F(PlannerTest, GeneratedAlbumMeetsPrintTargets) {
  const printed_album::TAlbumPhotos album = printed_album::MixedAlbum(20, 2026);
  TFaceSwitchesGuard faces(true, true);
  for (const int perSpread : {5, 8, 10, 12}) {
    SCOPED_TRACE(perSpread);
    const TComposeRequest request = printed_album::AlbumRequest(album, &Native(), perSpread, kSpreadW, kSpreadH);
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    ExpectPrintsRight(plan, request, 0.4, "álbum");
    const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
    ASSERT_GT(f.Faces, 0);
    EXPECT_LE(f.FacesCut + f.FacesOut, f.Faces * 5 / 100) << f.FacesCut << " cut, " << f.FacesOut << " out of "
                                                           << f.Faces;
  }
}

namespace {

// `count` frames of one cm aspect in a grid on each page, within the rows
// from `top` down `height` (fractions of the spread), clear of the fold.
TRects PageCells(int count, double aspect, double top, double height) {
  TRects rects;
  for (int page = 0; page < 2; ++page) {
    const int m = page == 0 ? (count + 1) / 2 : count / 2;
    if (m == 0) continue;
    const int cols = int(std::ceil(std::sqrt(double(m)))), rows = (m + cols - 1) / cols;
    const double h = std::min(height / rows * 0.9, 0.4 / cols / (aspect * kSpreadH / kSpreadW));
    for (int i = 0; i < m; ++i)
      rects.push_back(SlotOfAspect(aspect, page * 0.5 + 0.05 + (i % cols) * 0.43 / cols, top + (i / cols) * height / rows, h));
  }
  return rects;
}

// Two people at the far ends of a picture: no narrower part of it holds both.
TPhotoFaceInfo GroupAtTheEnds(double ratio) {
  TPhotoFaceInfo info = PhotoWithFace(ratio, 1, 0.03, 0.25, 0.1, 0.2);
  info.Faces.push_back(info.Faces.front());
  info.Faces.back().X = 0.87;
  return info;
}

// Plans each set of photos on one spread of the shipped templates, without
// and with faces (two people at the ends of a panorama, one at the left edge
// of every other photo), and checks the plan.
void PlanEachPanoramaSpread(const std::vector<std::vector<double>>& sets,
                            const std::function<void(const TLayoutPlan&, const TComposeRequest&)>& check) {
  for (const std::vector<double>& ratios : sets) {
    for (const bool faces : {false, true}) {
      SCOPED_TRACE(testing::Message() << ratios.size() << (faces ? " fotos, com rostos" : " fotos"));
      TComposeRequest request = SpreadRequest(ratios);
      TFaceSwitchesGuard faceSwitches(faces, faces);
      if (faces)
        for (double ratio : ratios)
          request.PhotoFaces.push_back(printed_album::IsPanorama(ratio) ? GroupAtTheEnds(ratio)
                                                                        : EdgeFace(ratio, true));
      check(ComposeLayout(request, nullptr), request);
    }
  }
}

}  // namespace

// At each density, a panorama among landscapes: the library offers frames of
// the landscapes' shape only, which score best, and a layout with a band
// across the spread for the panorama. The panorama takes the band and keeps
// its picture; with two people at its ends it keeps them both.
TEST_F(PlannerTest, PanoramaKeepsItsPictureWhereACandidateAllowsIt) {
  for (const int count : {3, 5, 8, 12}) {
    TRects band{SlotOfAspect(3.0, 0.05, 0.05, 0.6)};
    const TRects rest = PageCells(count - 1, 1.2, 0.7, 0.25);
    band.insert(band.end(), rest.begin(), rest.end());
    const auto lib = MakeLibrary({PageCells(count, 1.5, 0.05, 0.9), band});
    std::vector<double> ratios(size_t(count), L);
    ratios[1] = N;
    for (const bool faces : {false, true}) {
      SCOPED_TRACE(testing::Message() << count << (faces ? " fotos, com rostos" : " fotos"));
      TComposeRequest request = SpreadRequest(ratios, lib.get());
      TFaceSwitchesGuard faceSwitches(faces, faces);
      if (faces)
        for (double ratio : ratios) request.PhotoFaces.push_back(ratio == N ? GroupAtTheEnds(N) : TPhotoFaceInfo{});
      const TLayoutPlan plan = ComposeLayout(request, nullptr);
      ASSERT_TRUE(PlanCoversExactly(plan, count));
      const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
      EXPECT_GE(f.PanoramaMinKept, 0.6);
      EXPECT_EQ(f.FacesHurtAll, 0);
    }
  }
}

// A square group photo and a landscape against a tall frame and a landscape
// one: the landscape fits its frame best, but only the landscape frame shows
// both people of the group, so the group goes there.
TEST_F(PlannerTest, GroupPhotoStaysOutOfATallFrame) {
  const auto lib = MakeLibrary({{SlotOfAspect(0.65, 0.06, 0.05, 0.85), SlotOfAspect(1.5, 0.55, 0.05, 0.5)}});
  TComposeRequest request = SpreadRequest({Q, L}, lib.get());
  request.PhotoFaces = {GroupAtTheEnds(Q), TPhotoFaceInfo{}};
  TFaceSwitchesGuard faces(true, true);
  const TLayoutPlan plan = ComposeLayout(request, nullptr);
  ASSERT_TRUE(PlanCoversExactly(plan, 2));
  EXPECT_EQ(plan[0].Assignments[0].SlotIndex, 1);
  EXPECT_EQ(printed_album::MeasurePlan(plan, request).FacesHurtAll, 0);
}

// The panorama guard looks at the frames the template's photos are given,
// not at its first ones: of [small portrait, landscape, landscape, large
// portrait] a panorama and two landscapes take the last three, and the
// panorama, which fits no frame well, would go into the large portrait one.
TEST_F(PlannerTest, PanoramaGuardJudgesTheChosenFrames) {
  LayoutSwitches.LayoutSynthEnabled = false;
  const auto lib = MakeLibrary({{SlotOfAspect(P, 0.05, 0.05, 0.3), SlotOfAspect(L, 0.2, 0.05, 0.4),
                                 SlotOfAspect(L, 0.2, 0.5, 0.4), SlotOfAspect(P, 0.6, 0.05, 0.9)}});
  const TComposeRequest request = SpreadRequest({N, L, L}, lib.get());
  const TLayoutPlan plan = ComposeLayout(request, nullptr);
  ASSERT_TRUE(PlanCoversExactly(plan, 3));
  for (const TSlotAssignment& a : plan[0].Assignments) EXPECT_NE(a.SlotIndex, 0);
  EXPECT_NE(plan[0].Assignments[0].SlotIndex, 3);
  EXPECT_EQ(printed_album::MeasurePlan(plan, request).PanoramasUpright, 0);
}

// With the shipped templates, whose panorama frames come in layouts of one to
// three photos, a panorama among four to eleven other photos keeps its
// picture and its people in a synthesised layout (a band across the spread or
// across one page made for it, where no other layout gives it room), and the
// other photos keep frames of a usable size (at 10 and 12 photos the old band
// across the spread left them 3 to 4 cm stamps). Where every library layout
// of five photos cuts the panorama, a single row of 6 cm strips across the
// middle of the spread keeps it too, but covers 17 % of the spread: a layout
// that covers the pages goes first. Two panoramas (a 5:1 and a 3:1, two 5:1)
// keep theirs as well, a band each or one to a page, at two to eight photos.
TEST_F(PlannerTest, PanoramaGetsABandAcrossTheSpread) {
  constexpr double Wide = 5;
  const std::vector<std::vector<double>> sets = {{L, N, L, P, L},
                                                 {L, P, N, L, L, P, L, L},
                                                 {L, P, N, L, Q, L, P, L, W, L},
                                                 {L, P, L, N, L, Q, P, L, L, W, P, L},
                                                 {L, Q, N, L, W},
                                                 {Wide, N, P},
                                                 {Wide, Wide},
                                                 {Wide, N},
                                                 {P, Wide, Q, N, W},
                                                 {L, Wide, P, L, Wide, Q, L, P}};
  PlanEachPanoramaSpread(sets, [](const TLayoutPlan& plan, const TComposeRequest& request) {
    ExpectPrintsRight(plan, request, 0.4, "faixa");
    const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
    EXPECT_GE(f.PanoramaMinKept, 0.6);
    EXPECT_EQ(f.FacesHurtAll, 0);
    EXPECT_EQ(f.FacesNearFold, 0);
    EXPECT_GE(f.MinFrameSideCm, 5);
    EXPECT_GE(f.MinCoverage, 0.25);
  });
}

// A panorama with people at its middle, where a frame across the spread takes
// it (a band made for it among many photos, a library layout among one to
// three): a panorama wider than the frame moves sideways in it until every
// face prints 0.02 of the spread's width off the fold; one the frame shows
// whole, which cannot move, goes to a band on one page or a layout of frames
// on the pages instead; a 5:1 panorama beside a landscape takes one page
// whole, the landscape the other. The guard judges the frames a layout fills,
// also when the faces reorder its photos at the end: of a layout that keeps
// two of its three frames, the panorama with people stays out of the band
// across the fold that fits it best. The faces stay whole, the panorama
// keeps 60 %.
TEST_F(PlannerTest, FramesAcrossTheFoldKeepFacesOffIt) {
  const TPhotoFaceInfo atTheMiddle = PhotoWithFace(N, 1, 0.485, 0.3, 0.03, 0.2);
  TPhotoFaceInfo eitherSide = PhotoWithFace(N, 1, 0.46, 0.3, 0.03, 0.2);
  eitherSide.Faces.push_back(eitherSide.Faces.front());
  eitherSide.Faces.back().X = 0.51;
  constexpr double Wide = 5;  // a panorama wider than every band
  // A portrait frame left empty, a 2.6:1 frame on the right page and a 3:1
  // band across the fold: the panorama and a landscape fill the last two,
  // and the panorama fits the band best.
  const auto keepsTwoOfThree = MakeLibrary({{SlotOfAspect(P, 0.05, 0.05, 0.4), SlotOfAspect(2.6, 0.55, 0.05, 0.3),
                                             SlotOfAspect(N, 0.2, 0.5, 0.4)}});
  const TPhotoFaceInfo atTheTop = PhotoWithFace(L, 1, 0.1, 0.03, 0.08, 0.15);
  struct Row {
    const char* what;
    std::vector<double> ratios;
    const TPhotoFaceInfo& faces;
    bool acrossFold;  // the panorama keeps a frame across the spread
    const TTemplateLibrary* lib = &Native();  // any other without synthesised layouts
    TPhotoFaceInfo otherFaces = {};           // of the photos that are not panoramas
  };
  const Row rows[] = {
      {"5:1 entre quatro", {L, Wide, L, P, L}, atTheMiddle, true},
      {"5:1 entre sete", {L, P, Wide, L, L, P, L, L}, atTheMiddle, true},
      {"5:1 entre nove, rostos dos dois lados", {L, P, Wide, L, Q, L, P, L, W, L}, eitherSide, true},
      {"3:1 entre sete", {P, P, P, Q, N, L, 4.0 / 3.0, L}, atTheMiddle, false},
      {"3:1 entre cinco, rostos dos dois lados", {P, P, P, N, L, L}, eitherSide, false},
      {"5:1 sozinha", {Wide}, atTheMiddle, true},
      {"3:1 sozinha", {N}, atTheMiddle, true},
      {"5:1 e uma paisagem", {Wide, L}, atTheMiddle, false},
      {"3:1 e uma paisagem", {N, L}, atTheMiddle, false},
      {"5:1 e duas paisagens", {Wide, L, L}, atTheMiddle, true},
      {"3:1 e uma paisagem com rosto, uma moldura vazia", {N, L}, atTheMiddle, false, keepsTwoOfThree.get(),
       atTheTop},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TComposeRequest request = SpreadRequest(row.ratios, row.lib);
    LayoutSwitches.LayoutSynthEnabled = row.lib == &Native();
    for (const double ratio : row.ratios) {
      request.PhotoFaces.push_back(ratio >= 2 ? row.faces : row.otherFaces);
      request.PhotoFaces.back().OrientedRatio = ratio;
    }
    TFaceSwitchesGuard faceSwitches(true, true);
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    ASSERT_TRUE(PlanCoversExactly(plan, int(row.ratios.size())));
    const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
    EXPECT_EQ(f.FacesNearFold, 0);
    EXPECT_EQ(f.FacesHurtAll, 0);
    EXPECT_GE(f.PanoramaMinKept, 0.6);
    TSynthSlotArr rects;
    ASSERT_TRUE(PlanLayoutRects(plan[0], request.Templates, rects));
    for (const TSlotAssignment& a : plan[0].Assignments)
      if (request.PhotoRatios[size_t(a.SeqIndex)] >= 2) {
        const TSynthSlotRec& r = rects[size_t(a.SlotIndex)];
        EXPECT_EQ(r.X < 0.5 && r.X + r.Width > 0.5, row.acrossFold) << plan[0].SynthFamily.toStdString();
      }
  }
}

// The generated albums of the print-rules benchmark at ten and twelve photos
// a spread, where the library's panorama frames (in layouts of one to three
// photos) do not apply: every panorama keeps 60 % of its picture, at most 3 %
// of the faces on all the photos are cut or cropped out, no face prints on
// the fold of a panorama band, and every frame keeps a side of 5 cm.
TEST_F(PlannerTest, DenseAlbumsKeepPanoramasAndFaces) {
  TFaceSwitchesGuard faces(true, true);
  for (const auto& [photos, perSpread] : {std::pair{60, 10}, std::pair{60, 12}, std::pair{600, 12}}) {
    SCOPED_TRACE(testing::Message() << photos << " fotos, " << perSpread << " por lâmina");
    const printed_album::TAlbumPhotos album = printed_album::MixedAlbum(photos, 99u + unsigned(photos));
    const TComposeRequest request = printed_album::AlbumRequest(album, &Native(), perSpread, kSpreadW, kSpreadH);
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    ExpectPrintsRight(plan, request, 0.4, "álbum denso");
    const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
    ASSERT_GT(f.Panoramas, 0);
    EXPECT_GE(f.PanoramaMinKept, 0.6) << f.PanoramasCut << " of " << f.Panoramas << " panoramas cut";
    EXPECT_LE(f.FacesHurtAll * 100, f.FacesAll * 3) << f.FacesHurtAll << " of " << f.FacesAll << " faces hurt";
    EXPECT_EQ(f.FacesNearFoldInBands, 0);
    EXPECT_GE(f.MinFrameSideCm, 5);
  }
}

// The large generated album of the print-rules benchmark, at the densities
// where the library cut photos to strips: a 3:2 photo in a 4.48 frame at three
// photos a spread, a 3:1 panorama in the square frame of a "páginas
// horizontais" layout at eight.
TEST_F(PlannerTest, LargeAlbumKeepsEveryPhotoOutOfStrips) {
  const printed_album::TAlbumPhotos album = printed_album::MixedAlbum(600, 99u + 600u);
  TFaceSwitchesGuard faces(true, true);
  for (const int perSpread : {3, 8}) {
    SCOPED_TRACE(perSpread);
    const TComposeRequest request = printed_album::AlbumRequest(album, &Native(), perSpread, kSpreadW, kSpreadH);
    ExpectPrintsRight(ComposeLayout(request, nullptr), request, 0.4, "álbum de 600");
  }
}

// Dense spreads of a panorama among tall phone portraits (1:2 and 9:16),
// which only the narrow cells of a band over a single row of stamps would
// take whole: a band that cuts no photo still may not win at any price, and
// every frame keeps a side a printed album can use.
TEST_F(PlannerTest, DenseSpreadWithAPanoramaKeepsItsFramesUsable) {
  constexpr double T = 0.5, S = 9.0 / 16.0, B = 2.4;  // 1:2, 9:16, a 2.4:1 panorama
  const std::vector<std::vector<double>> sets = {{L, T, Q, T, S, T, B, T, Q, T, T},
                                                 {L, L, T, T, B, L, T, T, T, S, S, S},
                                                 {S, T, T, S, T, T, Q, B, T, L, T, S}};
  PlanEachPanoramaSpread(sets, [](const TLayoutPlan& plan, const TComposeRequest& request) {
    ASSERT_TRUE(PlanCoversExactly(plan, int(request.PhotoRatios.size())));
    EXPECT_GE(printed_album::MeasurePlan(plan, request).MinFrameSideCm, 5);
  });
}

// Two photos a spread, one of them a panorama: where a layout of two frames
// prints both as well, it takes the spread, not a layout of a band across
// the spread over two frames that would leave one of them empty; where
// every library layout of two frames cuts one of them, the panorama takes
// one page whole and its partner the other, and no frame is left empty.
TEST_F(PlannerTest, TwoPhotosFillEveryFrameTheyCan) {
  const std::vector<double> rows[] = {{N, L}, {L, N}, {W, N}, {N, P}, {N, Q}};
  for (const std::vector<double>& ratios : rows) {
    SCOPED_TRACE(testing::Message() << ratios[0] << " " << ratios[1]);
    const TComposeRequest request = SpreadRequest(ratios);
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    ASSERT_TRUE(PlanCoversExactly(plan, 2));
    const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
    EXPECT_EQ(f.EmptyFrames, 0);
    EXPECT_GE(f.PanoramaMinKept, 0.6);
    EXPECT_GE(f.MinKept, 0.4);
  }
  // Two landscapes: three landscape frames score better than two square
  // ones, but the layout of two frames prints them as well and fills them;
  // it does so also with a frame under 5 cm, which the command keeps.
  LayoutSwitches.LayoutSynthEnabled = false;
  const TRects three{SlotOfAspect(L, 0.05, 0.1, 0.4), SlotOfAspect(L, 0.55, 0.1, 0.4),
                     SlotOfAspect(L, 0.55, 0.55, 0.4)};
  for (const TRects& two : {TRects{SlotOfAspect(Q, 0.05, 0.1, 0.8), SlotOfAspect(Q, 0.55, 0.1, 0.8)},
                            TRects{SlotOfAspect(L, 0.05, 0.1, 0.8), SlotOfAspect(L, 0.75, 0.1, 0.15)}}) {
    const auto lib = MakeLibrary({two, three});
    const TLayoutPlan plan = ComposeLayout(SpreadRequest({L, L}, lib.get()), nullptr);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].TemplateIndex, 0) << two[1].Height;
  }
}

// Where every layout cuts a photo under the strip floor, the one that cuts
// least wins: of two layouts that both cut a 5:1 panorama under 40 % of its
// picture, the one that keeps 38 % of it wins over the one that keeps 30 %
// and scores better. The same on the eleven photos of an album's spread,
// shipped templates and synthesised layouts: its worst photo keeps 38.9 %,
// the most any candidate keeps of it, and every frame keeps a usable side.
TEST_F(PlannerTest, TheLeastBreachOfTheStripFloorWins) {
  {
    LayoutSwitches.LayoutSynthEnabled = false;
    const auto lib = MakeLibrary({{SlotOfAspect(L, 0.05, 0.1, 0.8), SlotOfAspect(1.2, 0.55, 0.1, 0.8)},
                                  {SlotOfAspect(Q, 0.05, 0.1, 0.8), SlotOfAspect(1.9, 0.55, 0.1, 0.6)}});
    const TComposeRequest request = SpreadRequest({L, 5.0}, lib.get());
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    ASSERT_TRUE(PlanCoversExactly(plan, 2));
    EXPECT_EQ(plan[0].TemplateIndex, 1);
    EXPECT_NEAR(printed_album::MeasurePlan(plan, request).MinKept, 1.9 / 5, 1e-9);
  }
  LayoutSwitches.LayoutSynthEnabled = true;
  constexpr double S = 9.0 / 16.0, T = 0.5;
  const TComposeRequest request = SpreadRequest({S, S, L, S, N, L, L, S, S, T, S});
  const TLayoutPlan plan = ComposeLayout(request, nullptr);
  ASSERT_TRUE(PlanCoversExactly(plan, 11));
  const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
  EXPECT_NEAR(f.MinKept, 0.389, 0.001);
  EXPECT_GE(f.MinFrameSideCm, 5);
  EXPECT_EQ(f.EmptyFrames, 0);
}

// One or two photos, a 3:1 panorama with a row of people across its middle:
// a frame across the spread that shows the panorama whole puts one of them
// in the binding whichever way it moves, and a frame across the spread over
// a second frame leaves that frame empty when the partner is upright or
// square. The panorama takes one page whole instead, its partner the other;
// no face prints within 0.02 of the spread's width of the fold, the panorama
// keeps 60 % of its picture and no frame is left without a photo.
TEST_F(PlannerTest, APanoramaWithPeopleAtItsMiddleTakesAPageWhole) {
  TPhotoFaceInfo people = PhotoWithFace(N, 1, 0.3, 0.35, 0.06, 0.2);
  for (int i = 1; i < 7; ++i) {
    people.Faces.push_back(people.Faces.front());
    people.Faces.back().X = 0.3 + 0.06 * i;  // side by side up to 0.72 of its width
  }
  const std::vector<std::vector<double>> sets = {{N}, {N, P}, {P, N}, {N, Q}};
  for (const std::vector<double>& ratios : sets) {
    SCOPED_TRACE(testing::Message() << ratios.size() << " fotos, a segunda " << ratios.back());
    TComposeRequest request = SpreadRequest(ratios);
    for (const double ratio : ratios) {
      request.PhotoFaces.push_back(ratio == N ? people : TPhotoFaceInfo{});
      request.PhotoFaces.back().OrientedRatio = ratio;
    }
    TFaceSwitchesGuard faceSwitches(true, true);
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    ASSERT_TRUE(PlanCoversExactly(plan, int(ratios.size())));
    const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
    EXPECT_EQ(f.FacesNearFold, 0);
    EXPECT_GE(f.PanoramaMinKept, 0.6);
    EXPECT_EQ(f.EmptyFrames, 0);
    EXPECT_EQ(f.FacesHurtAll, 0);
    if (ratios.size() == 1) {
      EXPECT_GE(FrameOf(plan, request, 0).X, 0.5);  // where an album's single photos go
    }
  }
}

// A lone 5:1 panorama that breaks no rule across the spread stays across it:
// where the library's only frame across the spread, a 3:1, would cut off the
// people at its ends, or where the library has no frame across the spread,
// a band of its own shape centred across the spread shows it whole; the
// right page would leave it a 27 x 5.5 cm sliver. With people at its middle
// it takes the right page.
TEST_F(PlannerTest, ALonePanoramaThatKeepsItsRulesAcrossTheSpreadStaysThere) {
  constexpr double Wide = 5;
  const auto rightPage = MakeLibrary({{SlotOfAspect(W, 0.52, 0.2, 0.6)}, {SlotOfAspect(L, 0.52, 0.2, 0.6)}});
  TPhotoFaceInfo people = PhotoWithFace(Wide, 1, 0.3, 0.35, 0.04, 0.3);
  for (int i = 1; i < 10; ++i) {
    people.Faces.push_back(people.Faces.front());
    people.Faces.back().X = 0.3 + 0.04 * i;  // side by side up to 0.7 of its width
  }
  struct Row {
    const char* what;
    TPhotoFaceInfo faces;
    const TTemplateLibrary* lib;
    bool across;
  };
  const Row rows[] = {
      {"sem rostos, molduras só à direita", {}, rightPage.get(), true},
      {"pessoas nas pontas", GroupAtTheEnds(Wide), &Native(), true},
      {"pessoas no meio", people, &Native(), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TComposeRequest request = SpreadRequest({Wide}, row.lib);
    request.PhotoFaces = {row.faces};
    request.PhotoFaces[0].OrientedRatio = Wide;
    TFaceSwitchesGuard faceSwitches(true, true);
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    ASSERT_TRUE(PlanCoversExactly(plan, 1));
    const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
    EXPECT_EQ(f.FacesNearFold, 0);
    EXPECT_EQ(f.FacesHurtAll, 0);
    EXPECT_GE(f.PanoramaMinKept, 0.99);
    const TSynthSlotRec frame = FrameOf(plan, request, 0);
    EXPECT_EQ(FrameCrossesFold(frame), row.across);
    if (row.across)
      EXPECT_NEAR(frame.X + frame.Width / 2, 0.5, 1e-9);
    else
      EXPECT_GE(frame.X, 0.5);
  }
}

// The first spread of the large generated album at eight photos a spread has
// three 3:1 panoramas of equal score, one in a band across the spread: where
// the guard weighs what each frame breaks, permutations of equal penalty rank
// by their score alone, so the panorama with people keeps the band and the
// one without takes a small frame, as before the penalties grew.
TEST_F(PlannerTest, PhotosOfEqualScoreKeepTheirFramesUnderTheGuard) {
  const printed_album::TAlbumPhotos album = printed_album::MixedAlbum(600, 99u + 600u);
  const std::vector<double> ratios(album.Ratios.begin(), album.Ratios.begin() + 8);
  TComposeRequest request = SpreadRequest(ratios);
  request.PhotoFaces.assign(album.Faces.begin(), album.Faces.begin() + 8);
  ASSERT_EQ(ratios[1], N);
  ASSERT_TRUE(request.PhotoFaces[1].Faces.empty());
  ASSERT_EQ(ratios[5], N);
  ASSERT_FALSE(request.PhotoFaces[5].Faces.empty());
  TFaceSwitchesGuard faceSwitches(true, true);
  const TLayoutPlan plan = ComposeLayout(request, nullptr);
  ASSERT_TRUE(PlanCoversExactly(plan, 8));
  TSynthSlotArr rects;
  ASSERT_TRUE(PlanLayoutRects(plan[0], request.Templates, rects));
  const auto frameOf = [&](int seq) -> const TSynthSlotRec& {
    for (const TSlotAssignment& a : plan[0].Assignments)
      if (a.SeqIndex == seq) return rects[size_t(a.SlotIndex)];
    return rects.front();
  };
  EXPECT_GT(frameOf(5).Width * frameOf(5).Height, frameOf(1).Width * frameOf(1).Height);
  EXPECT_EQ(printed_album::MeasurePlan(plan, request).FacesHurtAll, 0);
}
