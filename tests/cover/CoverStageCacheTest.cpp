// The cover stage's kept pictures: an unchanged cover is blitted, every
// change of what the stage shows is painted again, and a gesture paints its
// object between kept layers of what lies under and above it.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <map>
#include <vector>

#include "cover/UCoverStage.h"
#include "model/UAlbumCover.h"
#include "render/UGradientObject.h"
#include "render/UObjectLayer.h"
#include "support/ObjectFieldChanges.h"
#include "support/TestImages.h"

namespace {

// The stage size in pixels; every stage image in these tests is painted at 820×694.
constexpr int kW = 820, kH = 694;

// Appends an object with its box in board fractions; ZOrder is set to its index, so objects stack
// in the order added.
TCoverObject& Add(TAlbumCover& ACover, TCoverObjectKind AKind, double X, double Y, double W, double H) {
  auto o = std::make_unique<TCoverObject>();
  o->Kind = AKind;
  o->X = X, o->Y = Y, o->W = W, o->H = H;
  o->ZOrder = int(ACover.Objects().size());
  ACover.Objects().push_back(std::move(o));
  return *ACover.Objects().back();
}

// A background picture, two photos, a text with a shadow, a half-transparent
// gradient over them and a background region.
struct TStage {
  TAlbumCover Cover;
  // Pictures by path; ResolveProxy answers from this map, so reassigning an entry changes what the
  // stage paints for that path.
  std::map<QString, QImage> Pictures;
  QImage Background = DetailedPattern(800, 400, 0);
  TCoverView View{kW, kH, 1.0, 0, 0};
  // The cache under test: Kept paints through it and Full paints the same inputs without it, so
  // any difference between them comes from the cache.
  TCoverStageCache Cache;
  // Index into Objects of the object a gesture is moving, -1 for none; Kept passes it to Paint.
  int Moving = -1;

  TStage() {
    Cover.Template().BoardWidthCm = 60;
    Cover.Template().BoardHeightCm = 30;
    Cover.Template().ReferenceDpiX = 300;
    // The path gives the cover a background picture, but its pixels reach the painter only through
    // BgProxy.
    Cover.Background().ImagePath = QStringLiteral("/capa/fundo.jpg");
    for (int i = 0; i < 2; ++i) {
      // Photos at x 0.05 and 0.35, each 0.25 wide, sit side by side without overlapping, with
      // pattern seeds 1 and 2.
      TCoverObject& photo = Add(Cover, cokPhoto, 0.05 + 0.3 * i, 0.3, 0.25, 0.5);
      photo.FilePath = QStringLiteral("/capa/foto%1.jpg").arg(i);
      photo.BorderWidthMm = 1;
      Pictures[photo.FilePath] = DetailedPattern(500, 700, i + 1);
    }
    TCoverObject& text = Add(Cover, cokText, 0.1, 0.05, 0.5, 0.15);
    text.Text = QStringLiteral("Álbum");
    text.FontName = QStringLiteral("DejaVu Sans");
    text.FontSizePt = 40;
    text.FontColor = 0xFFFFFF;
    text.ShadowEnabled = true;
    // Added last, the gradient gets ZOrder 3 and lies over parts of both photos, with alpha rising
    // from 60 to 160.
    TCoverObject& grad = Add(Cover, cokGradient, 0.2, 0.2, 0.6, 0.6);
    grad.GradAlpha0 = 60;
    grad.GradAlpha1 = 160;
    auto region = std::make_unique<TCoverBackgroundRegion>();
    region->RectX = 0.8, region->RectY = 0.1, region->RectW = 0.15, region->RectH = 0.3;
    region->FilePath = QStringLiteral("/capa/região.jpg");
    Cover.Background().Regions().push_back(std::move(region));
    Pictures[QStringLiteral("/capa/região.jpg")] = DetailedPattern(200, 300, 7);
  }
  TCoverStageSources Sources() {
    TCoverStageSources s;
    s.BgProxy = &Background;
    // Unknown paths resolve to nullptr; the address returned is that of the map's element, which
    // reassigning the entry keeps.
    s.ResolveProxy = [this](const QString& APath) -> const QImage* {
      const auto it = Pictures.find(APath);
      return it == Pictures.end() ? nullptr : &it->second;
    };
    return s;
  }
  QImage Kept() {
    QImage stage(kW, kH, QImage::Format_ARGB32_Premultiplied);
    Cache.Paint(stage, Cover, View, Sources(), Moving);
    return stage;
  }
  QImage Full() {
    QImage stage(kW, kH, QImage::Format_ARGB32_Premultiplied);
    PaintCoverStage(stage, Cover, View, Sources());
    return stage;
  }
  // Indexes the list as stored, not by ZOrder.
  TCoverObject& Object(int AIndex) { return *Cover.Objects()[size_t(AIndex)]; }
};

}  // namespace

TEST(CoverStageCache, AnUnchangedCoverIsBlittedAndEveryChangeShows) {
  TStage s;
  const QImage first = s.Kept();
  // The first Kept must match the uncached painter pixel for pixel, and the second, with nothing
  // changed, is the single blit.
  EXPECT_EQ(first, s.Full());
  EXPECT_EQ(s.Kept(), first);
  EXPECT_EQ(s.Cache.Blits(), 1);

  // Saved so the undo case can put the first photo back exactly.
  const double x0 = s.Object(0).X;
  const struct {
    const char* Name;
    std::function<void()> Change;
  } changes[] = {
      {"an object moved", [&] { s.Object(0).X = 0.1; }},
      {"its undo", [&] { s.Object(0).X = x0; }},
      {"an effect changed", [&] { s.Object(2).ShadowOpacity = 40; }},
      {"a text edited", [&] { s.Object(2).Text = QStringLiteral("Capa"); }},
      {"an object turned", [&] { s.Object(1).RotationDeg = 8; }},
      {"objects reordered", [&] { std::swap(s.Object(1).ZOrder, s.Object(3).ZOrder); }},
      {"a photo's picture adjusted",
       [&] { s.Pictures[QStringLiteral("/capa/foto0.jpg")] = DetailedPattern(500, 700, 9); }},
      {"a region moved", [&] { s.Cover.Background().Regions()[0]->RectX = 0.7; }},
      {"a region's picture replaced",
       [&] { s.Pictures[QStringLiteral("/capa/região.jpg")] = DetailedPattern(200, 300, 8); }},
      {"the background zoomed", [&] { s.Cover.Background().ImageZoom = 1.5; }},
      {"the background moved vertically", [&] { s.Cover.Background().ImageOffsetY = 0.5; }},
      {"the background colour and picture", [&] { s.Cover.Background().ImagePath.clear(); }},
      {"the view zoomed", [&] { s.View.Zoom = 1.3; }},
      {"an object removed", [&] { s.Cover.Objects().erase(s.Cover.Objects().begin()); }},
  };
  // Changes accumulate: each result is compared with the one before, must equal the uncached
  // result and must cost exactly one full paint. Picture entries are reassigned in place, so
  // ResolveProxy returns the same address with new pixels and the cache must still paint again.
  QImage before = first;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    const int full = s.Cache.FullPaints();
    c.Change();
    const QImage now = s.Kept();
    EXPECT_NE(now, before);
    EXPECT_EQ(now, s.Full());
    EXPECT_EQ(s.Cache.FullPaints(), full + 1);
    before = now;
  }
}

TEST(CoverStageCache, AGesturePaintsItsObjectBetweenKeptLayers) {
  TStage s;
  // Paints and keeps the cover before the gesture; this is the one full paint counted after the
  // steps.
  s.Kept();
  // The first photo, under the text and the gradient.
  s.Moving = 0;
  // Each of four steps moves the photo 0.02 right and widens it by 0.01, and each must be a
  // layered paint, not a full one.
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    s.Object(0).X += 0.02;
    s.Object(0).W += 0.01;
    const QImage kept = s.Kept();
    // The layer above is laid over as a whole: its translucent parts may
    // round one level apart from painting them one by one.
    EXPECT_LE(LargestChannelDifference(kept, s.Full()), 1);
  }
  EXPECT_EQ(s.Cache.FullPaints(), 1);
  EXPECT_EQ(s.Cache.LayeredPaints(), 4);

  // Anything else changing during the gesture makes the layers again.
  const struct {
    const char* Name;
    std::function<void()> Change;
  } others[] = {
      {"an object above", [&] { s.Object(3).GradAlpha1 = 250; }},
      {"an object below the moving one's place", [&] { s.Object(1).ZOrder = -1; }},
      {"a picture", [&] { s.Pictures[QStringLiteral("/capa/foto1.jpg")] = DetailedPattern(500, 700, 4); }},
      {"the region", [&] { s.Cover.Background().Regions()[0]->RectY = 0.3; }},
  };
  // Each change made during the gesture must show at once and still match the uncached painter
  // within one level.
  for (const auto& c : others) {
    SCOPED_TRACE(c.Name);
    // Taken before the change so each case is compared with the picture just before it.
    const QImage before = s.Kept();
    c.Change();
    const QImage now = s.Kept();
    EXPECT_NE(now, before);
    EXPECT_LE(LargestChannelDifference(now, s.Full()), 1);
  }

  // The gesture's end paints the whole cover again, exactly.
  s.Moving = -1;
  // With no moving object the result must equal the uncached painter exactly, not within one
  // level.
  EXPECT_EQ(s.Kept(), s.Full());
}

TEST(CoverStageCache, LiveBuffersAreNeverBlitted) {
  TStage s;
  // A 64×64 mask, fully opaque to start.
  std::vector<std::uint8_t> mask(64 * 64, 255);
  TCoverStageSources sources = s.Sources();
  // The brush starts on a cover painted and kept before it.
  bool brushing = false;
  s.Kept();
  // Returns false for every object but object 1, and for object 1 too while brushing is off.
  sources.ResolveLive = [&](const TCoverObject& O, TCoverFxLiveBuffers& B) {
    if (!brushing || &O != &s.Object(1)) return false;
    B.Mask = mask.data();
    B.MaskW = B.MaskH = 64;
    return true;
  };
  // Paints through the cache with these sources, which carry ResolveLive, unlike s.Sources().
  const auto paint = [&](int AMoving) {
    QImage stage(kW, kH, QImage::Format_ARGB32_Premultiplied);
    s.Cache.Paint(stage, s.Cover, s.View, sources, AMoving);
    return stage;
  };
  // Unmoved, moved by a gesture, and while a gesture moves another object.
  for (const int moving : {-1, 1, 0}) {
    SCOPED_TRACE(moving);
    brushing = false;
    // Painted with brushing off, so each round starts from the cover with no live buffers.
    const QImage before = paint(moving);
    brushing = true;
    // The mask is refilled whole before the top half is hidden, because the previous round left it
    // all zero.
    std::fill(mask.begin(), mask.end(), 255);
    std::fill(mask.begin(), mask.begin() + 64 * 32, 0);  // the brush hid the top half
    const QImage top = paint(moving);
    EXPECT_NE(top, before) << "the live buffers show at once";
    std::fill(mask.begin(), mask.end(), 0);  // and then the rest
    const QImage hidden = paint(moving);
    EXPECT_NE(hidden, top);
    QImage full(kW, kH, QImage::Format_ARGB32_Premultiplied);
    // The reference painter gets the same sources, live buffers included.
    PaintCoverStage(full, s.Cover, s.View, sources);
    EXPECT_LE(LargestChannelDifference(hidden, full), 1);
  }
  // Tally: the first Kept is full; with moving -1 the unbrushed paint blits and both brushed ones
  // are full; with moving 1 all three are layered, object 1 being the moving one; with moving 0
  // the unbrushed paint is layered and both brushed ones, with object 1 live but not moving, are
  // full. That makes 1 blit, 4 layered and 5 full paints.
  EXPECT_EQ(s.Cache.Blits(), 1) << "only of the cover without live buffers";
  EXPECT_EQ(s.Cache.LayeredPaints(), 4) << "only while no object but the moving one is live";
  EXPECT_EQ(s.Cache.FullPaints(), 5);
}

TEST(CoverStageCache, AChangedObjectMakesOnlyItsOwnLayerAgain) {
  TStage s;
  // The second photo drawn with a glow and no border: its layer is kept too.
  s.Object(1).BorderWidthMm = 0;
  s.Object(1).GlowEnabled = true;
  const QImage first = s.Kept();
  EXPECT_EQ(first, s.Full());
  // Held by reference, so Made and Count below read the cache's running totals.
  const TObjectLayerCache& layers = s.Cache.ObjectLayers();
  EXPECT_EQ(layers.Made(), 3) << "the bordered photo is drawn, the others are kept";

  TCoverObject &photo = s.Object(1), &text = s.Object(2), &grad = s.Object(3);
  // A 64-byte mask plane, encoded below as 8×8, with its first 32 bytes zeroed and the rest 255.
  std::vector<std::uint8_t> plane(64, 255);
  std::fill_n(plane.begin(), 32, std::uint8_t(0));
  const struct {
    const char* Name;
    std::function<void()> Change;
    // How many layers the change must remake: 1 for a change to one kept object, 0 for the
    // bordered photo, which has no kept layer, 3 when the view zoom touches every layer.
    int Remade;
  } changes[] = {
      {"a shadow's opacity", [&] { text.ShadowOpacity = 40; }, 1},
      {"a text edited", [&] { text.Text = QStringLiteral("Capa"); }, 1},
      {"a text outlined", [&] { text.TextStrokeEnabled = true, text.TextStrokeWidthPt = 2; }, 1},
      {"a gradient's alpha", [&] { grad.GradAlpha1 = 250; }, 1},
      {"a gradient turned", [&] { grad.RotationDeg = 12; }, 1},
      {"a photo zoomed", [&] { photo.Zoom = 1.5; }, 1},
      {"a glow's blur", [&] { photo.GlowBlurPx = 4; }, 1},
      {"a mask painted", [&] { photo.MaskPng = VYXEncodeMask(plane.data(), 8, 8); }, 1},
      {"a photo's picture adjusted",
       [&] { s.Pictures[QStringLiteral("/capa/foto1.jpg")] = DetailedPattern(500, 700, 9); }, 1},
      {"a bordered photo moved", [&] { s.Object(0).X = 0.1; }, 0},
      {"the view zoomed", [&] { s.View.Zoom = 1.2; }, 3},
  };
  QImage before = first;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    const int made = layers.Made();
    c.Change();
    const QImage now = s.Kept();
    EXPECT_NE(now, before);
    EXPECT_EQ(now, s.Full());
    EXPECT_EQ(layers.Made() - made, c.Remade);
    // Count stays 3 throughout, so a remade layer replaces its old one instead of adding to the
    // cache.
    EXPECT_EQ(layers.Count(), 3);
    before = now;
  }
}

// A cover object's kept layer is found by every field the painter reads of
// it, by the template's size and resolution its effects scale with, by where
// the board lies on the stage and by its picture: a change of any of them is
// a new key.
TEST(CoverStageCache, TheLayerKeyChangesWithEveryFieldThatShapesTheObject) {
  // other is a pixel-equal copy held in a separate QImage, so the key must tell the two decodes
  // apart rather than compare pixels.
  const QImage picture = DetailedPattern(20, 10, 1), other = picture.copy();
  // Every input the key is built from; base holds their defaults and each case changes one of
  // them.
  struct TInputs {
    TCoverObject O;
    double BoardWidthCm = 60, ReferenceDpi = 300;
    // The board's place and size on the stage, in pixels.
    QRect Board{10, 20, 600, 300};
    QSize Stage{kW, kH};
    const QImage* Picture = nullptr;
    int PrintDpi = 300;
  };
  TInputs base;
  base.O.ShadowEnabled = true;  // a photo with an effect
  base.Picture = &picture;
  struct TCase {
    const char* Name;
    std::function<void(TInputs&)> Change;
  };
  std::vector<TCase> changes = {
      {"kind", [](TInputs& I) { I.O.Kind = cokImage; }},
      {"zoom", [](TInputs& I) { I.O.Zoom = 1.5; }},
      {"horizontal pan", [](TInputs& I) { I.O.OffsetX = 0.3; }},
      {"vertical pan", [](TInputs& I) { I.O.OffsetY = 0.3; }},
      {"border width", [](TInputs& I) { I.O.BorderWidthMm = 2; }},
      {"border colour", [](TInputs& I) { I.O.BorderColor = 0xFF0000; }},
      {"alignment", [](TInputs& I) { I.O.Alignment = ctaRight; }},
      {"outline", [](TInputs& I) { I.O.TextStrokeEnabled = true; }},
      {"outline colour", [](TInputs& I) { I.O.TextStrokeColor = 0x00FF00; }},
      {"outline width", [](TInputs& I) { I.O.TextStrokeWidthPt = 3; }},
      {"first colour", [](TInputs& I) { I.O.GradColor0 = 0x123456; }},
      {"second colour", [](TInputs& I) { I.O.GradColor1 = 0x654321; }},
      {"first alpha", [](TInputs& I) { I.O.GradAlpha0 = 9; }},
      {"second alpha", [](TInputs& I) { I.O.GradAlpha1 = 9; }},
      {"gradient angle", [](TInputs& I) { I.O.GradAngleDeg = 30; }},
      {"mask", [](TInputs& I) { I.O.MaskPng = QStringLiteral("iVBORw0KGgo="); }},
      {"another decode of the picture", [&](TInputs& I) { I.Picture = &other; }},
      {"no picture", [](TInputs& I) { I.Picture = nullptr; }},
      {"board width", [](TInputs& I) { I.BoardWidthCm = 61; }},
      {"template resolution", [](TInputs& I) { I.ReferenceDpi = 150; }},
      {"board moved", [](TInputs& I) { I.Board.translate(1, 0); }},
      {"board moved down", [](TInputs& I) { I.Board.translate(0, 1); }},
      {"board scaled", [](TInputs& I) { I.Board.setWidth(601); }},
      {"stage resized", [](TInputs& I) { I.Stage.setHeight(kH + 1); }},
  };
  // decltype(base.O) is TCoverObject; each change is captured by value because the vector
  // BoxAndTextChanges returns lives only until its loop ends, and the same holds for
  // EffectChanges.
  for (const auto& c : BoxAndTextChanges<decltype(base.O)>()) changes.push_back({c.Name, [c](TInputs& I) { c.Change(I.O); }});
  for (const TEffectChange& e : EffectChanges()) changes.push_back({e.Name, [e](TInputs& I) { e.Change(I.O); }});
  // Builds the key from a template that carries only the board width and reference dpi of the
  // inputs, its other fields left at their defaults.
  const auto key = [](const TInputs& I) {
    TCoverTemplate tpl;
    tpl.BoardWidthCm = I.BoardWidthCm;
    tpl.ReferenceDpiX = I.ReferenceDpi;
    return CoverObjectLayerKey(I.O, tpl, I.Board, I.Stage, I.Picture, I.PrintDpi);
  };
  // A copy of base changed in any one of these ways must never produce base's key.
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    TInputs changed = base;
    c.Change(changed);
    EXPECT_NE(key(changed), key(base));
  }
  // A text is laid out as the print at its resolution lays it out.
  TInputs text = base;
  text.O.Kind = cokText;
  // The two text inputs differ only in print resolution, 300 against 150 dpi.
  TInputs reprinted = text;
  reprinted.PrintDpi = 150;
  EXPECT_NE(key(reprinted), key(text)) << "print resolution of a text";
}
