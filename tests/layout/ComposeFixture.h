#pragma once
// Small template libraries, sequences and switch handling shared by the
// composition and guided-mode tests. Spreads are 60 x 30 cm, so a slot's shape
// in cm is 2 x width / height of its fractions.

#include <gtest/gtest.h>

#include "layout/UEditorialLayout.h"
#include "layout/UEditorialLayoutPlanner.h"
#include "model/UTemplateLibrary.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace compose_fixture {

constexpr double kSpreadW = 60;
constexpr double kSpreadH = 30;

using TRects = std::vector<TSynthSlotRec>;

inline std::unique_ptr<TAlbumTemplate> MakeTemplate(const QString& name, const TRects& rects) {
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = name;
  tpl->Name = name;
  for (const TSynthSlotRec& r : rects) tpl->AddSlot(r.X, r.Y, r.Width, r.Height);
  return tpl;
}

// A library of the given layouts, named "T0", "T1", ... in order.
inline std::unique_ptr<TTemplateLibrary> MakeLibrary(const std::vector<TRects>& layouts) {
  auto lib = std::make_unique<TTemplateLibrary>();
  for (size_t i = 0; i < layouts.size(); ++i)
    lib->Items.push_back(MakeTemplate(QStringLiteral("T%1").arg(i), layouts[i]));
  return lib;
}

// `cols` equal columns over the spread inside a 0.05 margin.
inline TRects Columns(int cols) {
  TRects rects;
  const double w = 0.9 / cols;
  for (int c = 0; c < cols; ++c) rects.push_back({0.05 + c * w, 0.05, w * 0.95, 0.9});
  return rects;
}

// A library of column layouts with 1 .. most slots.
inline std::unique_ptr<TTemplateLibrary> ColumnLibrary(int most) {
  std::vector<TRects> layouts;
  for (int n = 1; n <= most; ++n) layouts.push_back(Columns(n));
  return MakeLibrary(layouts);
}

// One slot of the given shape (cm aspect) and height fraction.
inline TSynthSlotRec SlotOfAspect(double aspect, double x, double y, double h) {
  return {x, y, aspect * h * kSpreadH / kSpreadW, h};
}

// The slot aspect at which a photo of `photoRatio` has the aspect term `term`
// of CompatibilityScore, the slot being narrower than the photo.
inline double AspectForTerm(double photoRatio, double term) {
  return photoRatio / std::exp(AspectDecayK * std::sqrt(1 / term - 1));
}

// A sequence of n photos; tags[i] (when given) is the TagId of photo i.
inline TEditorialSequence MakeSeq(int n, const QStringList& tags = {}, const std::vector<int>& scores = {}) {
  TEditorialSequence seq(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    seq[size_t(i)].PhotoFile = QStringLiteral("p%1.jpg").arg(i);
    seq[size_t(i)].PhotoIndex = i;
    if (i < tags.size()) {
      seq[size_t(i)].TagId = tags[i];
      seq[size_t(i)].TagName = tags[i];
      seq[size_t(i)].Untagged = false;
    }
    if (size_t(i) < scores.size()) seq[size_t(i)].Score = scores[size_t(i)];
  }
  return seq;
}

// A photo's face result: upright ratio, EXIF orientation and one face box.
inline TPhotoFaceInfo PhotoWithFace(double ratio, int exifOrient, double x, double y, double w, double h) {
  TPhotoFaceInfo info;
  info.OrientedRatio = ratio;
  info.ExifOrient = exifOrient;
  TFaceInfo face;
  face.X = x;
  face.Y = y;
  face.W = w;
  face.H = h;
  face.Confidence = 0.95;
  info.Faces.push_back(face);
  return info;
}

// Frames of the given shapes side by side in one row, 0.3 of the spread high.
inline TRects RowOfFrames(std::initializer_list<double> aspects) {
  TRects rects;
  double x = 0.04;
  for (const double a : aspects) {
    rects.push_back(SlotOfAspect(a, x, 0.1, 0.3));
    x += rects.back().Width + 0.03;
  }
  return rects;
}

// A 3:2 landscape of a group with a person at each end: a frame narrower than
// the photo cuts one of them off.
inline TPhotoFaceInfo GroupAtBothEnds() {
  TPhotoFaceInfo group = PhotoWithFace(1.5, 1, 0.03, 0.25, 0.1, 0.2);
  group.Faces.push_back(group.Faces.front());
  group.Faces.back().X = 0.87;
  return group;
}

inline TComposeRequest MakeRequest(const TTemplateLibrary* lib, const std::vector<double>& ratios,
                                   int spreadCount, bool mixTags = true) {
  TComposeRequest r;
  r.Seq = MakeSeq(int(ratios.size()));
  r.PhotoRatios = ratios;
  r.Templates = lib;
  r.SpreadCount = spreadCount;
  r.SpreadWidthCm = kSpreadW;
  r.SpreadHeightCm = kSpreadH;
  r.MixTags = mixTags;
  return r;
}

inline bool HasLine(const QStringList& diag, const QString& needle) {
  for (const QString& line : diag)
    if (line.contains(needle)) return true;
  return false;
}

inline int CountLines(const QStringList& diag, const QString& needle) {
  int n = 0;
  for (const QString& line : diag)
    if (line.contains(needle)) ++n;
  return n;
}

// Puts the planner switches and the synthesis source back after each test.
class PlannerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    LayoutSwitches = FSaved;
    SetSynthCandidateSource({});
  }

 private:
  TEditorialLayoutSwitches FSaved = LayoutSwitches;
};

// A synthesised challenger made of the given rectangles.
inline TSynthCandidate Challenger(const TRects& rects, int qualTier = 0, int sigDist = 0,
                                  const QString& family = QStringLiteral("grid")) {
  TSynthCandidate c;
  c.Template = MakeTemplate(QStringLiteral("desafiante"), rects);
  c.QualTier = qualTier;
  c.SignatureDistance = sigDist;
  c.Family = family;
  c.VariantIndex = 3;
  c.Quality = 0.9;
  return c;
}

}  // namespace compose_fixture
