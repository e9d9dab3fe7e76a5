// The canvas's kept object layers: a paint that lays them gives the pixels
// of a paint that builds every object again, and every change of what shapes
// an object's pixels makes that object's layer again, and only it.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "canvas/UFramePictureCache.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadObjectCache.h"
#include "canvas/USpreadPainter.h"
#include "model/UAlbumProject.h"
#include "render/UObjectLayer.h"
#include "render/USpreadObjectPaint.h"
#include "support/ObjectFieldChanges.h"
#include "support/SpreadFrames.h"
#include "support/TestImages.h"

namespace {

// A mask plane's text: a ramp, turned by ASeed.
QString MaskText(int ASeed) {
  // Each of the 256 bytes is i times (ASeed + 1) kept to its low eight bits, so seed 1 gives 0, 2,
  // 4 … 254 and then starts again at 0, while seed 4 gives 0, 5, 10 …; two seeds give two
  // different planes, and the "mask repainted" change depends on that.
  std::vector<std::uint8_t> plane(16 * 16);
  for (int i = 0; i < 256; ++i) plane[size_t(i)] = std::uint8_t((i * (ASeed + 1)) & 255);
  // The encoded text is what the object stores in MaskPng, so a new seed gives the object a new
  // stored mask.
  return VYXEncodeMask(plane.data(), 16, 16);
}

// A 50 x 25 cm spread with a photo frame under five objects: a gradient with
// a shadow, a text with a glow at partial opacity, a masked and flipped
// picture in multiply mode, a plain text (drawn by the text drawing, never
// kept) and a turned plain gradient.
struct TScene {
  // The PNG files the picture object loads live in this directory for as long as the scene exists;
  // File builds their paths.
  QTemporaryDir Dir;
  TAlbumProject Project;
  // These members persist between calls to Paint, so a kept paint can reuse what the paint before
  // it made, and the tests read their counters.
  TSpreadEditState State;
  TSpreadObjectCache Objects;
  // Made counts every layer ever made and Count the layers held now; tests compare Made before and
  // after a change.
  TObjectLayerCache Layers;
  TFramePictureCache Frames;
  // Blits, Resumes and UnderItem on this stack record how each kept paint used the canvas it kept.
  TSpreadPainter::TKeptStack Stack;
  // Proxy hands this one image to the painter for every photo index it asks for, so the frame
  // always shows the same picture.
  QImage Photo = DetailedPattern(400, 300, 1);
  // Canvas is a field so that the "canvas resized" change can alter the size between paints.
  QSize Canvas{1000, 600};

  TScene() {
    Project.SetSpreadWidthCm(50);
    Project.SetSpreadHeightCm(25);
    Project.SetSpreadCount(1);
    Project.PhotoFiles().append(QStringLiteral("/fotos/a.jpg"));
    // The frame is added before any object, so in the draw order it is item 0, under all five
    // objects.
    AddFrame(*Project.Spreads()[0], 0.05, 0.1, 0.5, 0.8, 0);
    // Both pictures are written before any object refers to them; seed 3 is only used when the
    // "another picture" change swaps the file.
    for (int seed : {2, 3}) DetailedPattern(120, 90, seed).save(File(seed), "PNG");

    // Objects are pushed in this order, so Object(0) to Object(4) are the gradient, text, picture,
    // plain text and turned gradient, and in the draw order they are items 1 to 5.
    TSpreadObject& grad = Add(sokGradient, 0.1, 0.1, 0.25, 0.3);
    grad.Color0 = 0x2040E0, grad.Alpha0 = 255, grad.ShadowEnabled = true, grad.ShadowBlurPx = 20;
    TSpreadObject& text = Add(sokText, 0.4, 0.1, 0.3, 0.25);
    text.Text = QStringLiteral("Álbum\nKelvora");
    text.FontName = QStringLiteral("DejaVu Sans");
    text.Opacity = 220, text.GlowEnabled = true, text.GlowColor = 0x00C0FF;
    TSpreadObject& picture = Add(sokImage, 0.2, 0.45, 0.3, 0.4);
    picture.FilePath = File(2), picture.FlipH = true, picture.BlendMode = 1, picture.MaskPng = MaskText(1);
    TSpreadObject& plain = Add(sokText, 0.6, 0.5, 0.3, 0.2);
    plain.Text = QStringLiteral("Simples");
    plain.FontName = QStringLiteral("DejaVu Sans");
    TSpreadObject& turned = Add(sokGradient, 0.7, 0.15, 0.2, 0.3);
    turned.RotationDeg = 20, turned.Color1 = 0x10A040, turned.Alpha0 = 40, turned.GradientAngleDeg = 45;
    // The object cache is rebuilt once all five objects exist, and the painter reads them through
    // it.
    Objects.Rebuild(&Project);
  }
  QString File(int ASeed) const { return Dir.filePath(QStringLiteral("p%1.png").arg(ASeed)); }
  TSpreadObject& Add(TSpreadObjectKind AKind, double X, double Y, double W, double H) {
    auto o = std::make_unique<TSpreadObject>();
    o->Kind = AKind, o->X = X, o->Y = Y, o->W = W, o->H = H;
    // Every object has the same ZOrder, which leaves the order they were added as the draw order.
    o->ZOrder = 1;
    Project.Spreads()[0]->Objects().push_back(std::move(o));
    return *Project.Spreads()[0]->Objects().back();
  }
  TSpreadObject& Object(int AIndex) { return *Project.Spreads()[0]->Objects()[size_t(AIndex)]; }

  // A fresh painter is built for each call; with AKept false it gets no layers, stack or frame
  // cache, so every object is built again, and that image is what a kept paint must equal.
  QImage Paint(bool AKept) {
    TSpreadPainter p;
    p.Project = &Project;
    p.State = &State;
    p.Proxy = [this](int) { return &Photo; };
    p.Objects = &Objects;
    if (AKept) p.Layers = &Layers, p.Stack = &Stack, p.Frames = &Frames;
    QImage img(Canvas, QImage::Format_RGB32);
    QPainter painter(&img);
    p.CanvasPaint(painter, Canvas);
    return img;
  }
};

}  // namespace

TEST(ObjectLayers, KeptLayersPaintTheBuiltPixelsAndEachChangeRemakesItsObjectOnly) {
  TScene s;
  // This first kept paint makes the layers; the paint without them right after must give identical
  // pixels.
  const QImage first = s.Paint(true);
  EXPECT_EQ(first, s.Paint(false));
  EXPECT_EQ(s.Layers.Made(), 4) << "every object but the plain text is kept";
  EXPECT_EQ(s.Paint(true), first);
  EXPECT_EQ(s.Layers.Made(), 4) << "an unchanged spread makes no layer again";
  EXPECT_EQ(s.Stack.Blits, 1) << "and is blitted whole";

  // The references stay valid across the changes because no change adds or removes an object.
  TSpreadObject &grad = s.Object(0), &text = s.Object(1), &picture = s.Object(2), &turned = s.Object(4);
  // Each change and the layers it makes again.
  const struct {
    const char* Name;
    std::function<void()> Change;
    // How many layers the change must make again: one for its own object, none for the plain text,
    // which is never kept.
    int Remade;
  } changes[] = {
      {"moved", [&] { grad.X = 0.12; }, 1},
      {"moved down", [&] { grad.Y = 0.12; }, 1},
      {"widened", [&] { text.W = 0.32; }, 1},
      {"heightened", [&] { text.H = 0.3; }, 1},
      {"turned", [&] { turned.RotationDeg = 35; }, 1},
      {"flipped", [&] { picture.FlipH = false; }, 1},
      {"flipped upside down", [&] { picture.FlipV = true; }, 1},
      {"opacity", [&] { text.Opacity = 150; }, 1},
      {"blend mode", [&] { picture.BlendMode = 2; }, 1},
      {"first colour", [&] { turned.Color0 = 0x0000FF; }, 1},
      {"first alpha", [&] { turned.Alpha0 = 200; }, 1},
      {"second colour", [&] { turned.Color1 = 0xFF00FF; }, 1},
      {"second alpha", [&] { turned.Alpha1 = 90; }, 1},
      {"gradient angle", [&] { turned.GradientAngleDeg = 100; }, 1},
      {"text edited", [&] { text.Text = QStringLiteral("Capa"); }, 1},
      {"font", [&] { text.FontName = QStringLiteral("Liberation Serif"); }, 1},
      {"font size", [&] { text.FontSizePt = 30; }, 1},
      {"font colour", [&] { text.FontColor = 0xFFFFFF; }, 1},
      {"bold", [&] { text.Bold = true; }, 1},
      {"italic", [&] { text.Italic = true; }, 1},
      {"alignment", [&] { text.TextAlign = 0; }, 1},
      {"shadow off", [&] { grad.ShadowEnabled = false; }, 1},
      {"shadow on", [&] { grad.ShadowEnabled = true; }, 1},
      {"shadow colour", [&] { grad.ShadowColor = 0xFF0000; }, 1},
      {"shadow opacity", [&] { grad.ShadowOpacity = 250; }, 1},
      {"shadow angle", [&] { grad.ShadowAngleDeg = 45; }, 1},
      {"shadow distance", [&] { grad.ShadowDistancePx = 40; }, 1},
      {"shadow size", [&] { grad.ShadowSizePx = 8; }, 1},
      {"shadow blur", [&] { grad.ShadowBlurPx = 4; }, 1},
      {"shadow blur wider than the object (made at reduced resolution on screen)",
       [&] { grad.ShadowBlurPx = 600; }, 1},
      {"glow off", [&] { text.GlowEnabled = false; }, 1},
      {"glow on", [&] { text.GlowEnabled = true; }, 1},
      {"glow colour", [&] { text.GlowColor = 0x0000FF; }, 1},
      {"glow opacity", [&] { text.GlowOpacity = 255; }, 1},
      {"glow size", [&] { text.GlowSizePx = 30; }, 1},
      {"glow blur", [&] { text.GlowBlurPx = 6; }, 1},
      {"mask repainted", [&] { picture.MaskPng = MaskText(4); }, 1},
      {"another picture", [&] { picture.FilePath = s.File(3), s.Objects.Rebuild(&s.Project); }, 1},
      {"plain text edited (never kept)", [&] { s.Object(3).Text = QStringLiteral("Outro"); }, 0},
      {"print resolution (the effects' scale)", [&] { s.Project.SetDpi(150); }, 2},
      {"canvas resized", [&] { s.Canvas = QSize(900, 560); }, 4},
  };
  // Each change is compared with the image of the change before it, so every change must alter the
  // canvas on its own.
  QImage before = s.Paint(true);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    // Made is read before the change, so the difference counts only the layers the next paint
    // makes.
    const int made = s.Layers.Made();
    // "print resolution" makes two layers again, the shadowed gradient and the glowing text, and
    // "canvas resized" makes all four again.
    c.Change();
    const QImage now = s.Paint(true);
    EXPECT_NE(now, before) << "the change shows";
    EXPECT_EQ(now, s.Paint(false)) << "kept layers paint the built pixels";
    EXPECT_EQ(s.Layers.Made() - made, c.Remade);
    // After "canvas resized" the four old layers no longer match any object; Count staying 4 shows
    // they were dropped, not kept next to the new ones.
    EXPECT_EQ(s.Layers.Count(), 4) << "layers no object shows are dropped";
    const int blits = s.Stack.Blits;
    EXPECT_EQ(s.Paint(true), now);
    EXPECT_EQ(s.Stack.Blits, blits + 1) << "the repaint after it blits the whole canvas";
    before = now;
  }
}

TEST(ObjectLayers, APaintFromTheKeptCanvasUnderTheChangedItemIsAWholePaint) {
  TScene s;
  s.Paint(true);
  // The draw order: the frame, then the objects as added.
  TPhotoSlot& frame = *s.Project.Spreads()[0]->Slots()[0];
  // In the draw order the frame is item 0, grad 1, text 2, picture 3 and turned 5; a KeptAt of 6
  // means the whole stack of six items.
  TSpreadObject &grad = s.Object(0), &text = s.Object(1), &picture = s.Object(2), &turned = s.Object(4);
  // Gestures of three steps, in this order. Each step keeps the canvas under
  // the item it changed (KeptAt; the whole stack when it changed none) and
  // the later steps start from it; a first step starts from the canvas the
  // gesture before kept when that lies under the item it changes. Resumed:
  // the steps that started from a kept canvas; Made: the layers each step
  // makes.
  const struct {
    const char* Name;
    std::function<void(int)> Step;
    // Worked case: "a middle object recoloured" has Resumed 3 because its first step changes item
    // 3, which lies above the canvas the gesture before kept under item 1. The frame gesture has
    // 2, since item 0 lies under item 1.
    int KeptAt, Resumed;
    // The hidden-and-shown gesture makes {0, 1, 0}: step 0 hides the text, step 1 shows it and
    // makes its layer, and step 2 hides it again.
    std::vector<int> Made;
  } gestures[] = {
      {"the top object turned", [&](int k) { turned.RotationDeg = 25 + 5 * k; }, 5, 2, {1, 1, 1}},
      {"the lowest object moved, below the kept canvas and partly off the page",
       [&](int k) { grad.X = -0.05 - 0.01 * k; }, 1, 2, {1, 1, 1}},
      {"a middle object recoloured", [&](int k) { picture.Opacity = 200 - 20 * k; }, 3, 3, {1, 1, 1}},
      {"the frame (the lowest item) recoloured", [&](int k) { frame.BorderWidthMm = 2, frame.BorderColor = k; },
       0, 2, {0, 0, 0}},
      {"an object hidden and shown", [&](int k) { text.Visible = k % 2 == 1; }, 2, 3, {0, 1, 0}},
      {"an object shown again and moved", [&](int k) { text.Visible = true, text.Y = 0.1 + 0.01 * k; }, 2, 3,
       {1, 1, 1}},
      {"the background", [&](int k) { s.Project.Spreads()[0]->LeftBackgroundColor = 0x102030 * (k + 1); }, 6, 0,
       {0, 0, 0}},
      {"only the selection", [&](int k) { s.State.SelectedGradient = k; }, 6, 0, {0, 0, 0}},
      {"a gesture's fast paints, the top object moving",
       [&](int k) { s.State.InteractiveRendering = true, turned.X = 0.72 + 0.01 * k; }, 5, 2, {1, 1, 1}},
  };
  for (const auto& g : gestures) {
    SCOPED_TRACE(g.Name);
    const int resumes = s.Stack.Resumes;
    // Three steps per gesture: the first may resume from the previous gesture's kept canvas, and
    // the later two resume from the canvas their own gesture kept.
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const int made = s.Layers.Made();
      g.Step(k);
      EXPECT_EQ(s.Paint(true), s.Paint(false));
      EXPECT_EQ(s.Layers.Made() - made, g.Made[size_t(k)]);
      // UnderItem is checked after every step, so each step must keep the canvas under the item it
      // changed, not only the last step.
      EXPECT_EQ(s.Stack.UnderItem, g.KeptAt);
    }
    // Resumes is read before the gesture, so only that gesture's resumed paints are counted.
    EXPECT_EQ(s.Stack.Resumes - resumes, g.Resumed);
  }
  EXPECT_EQ(s.Frames.Made(), 1) << "the frame's picture is kept through paints that do not lay it";
  EXPECT_EQ(s.Layers.Count(), 4) << "and so are the layers below the kept canvas";
}

TEST(ObjectLayers, ALiveMaskIsPaintedAsItIsAndNeverKept) {
  TScene s;
  s.Paint(true);
  std::vector<std::uint8_t> live(16 * 16, 0);
  for (int i = 0; i < 128; ++i) live[size_t(i)] = 255;
  TSpreadPainter p;
  p.Project = &s.Project;
  p.State = &s.State;
  p.Objects = &s.Objects;
  p.Layers = &s.Layers;
  p.Stack = &s.Stack;
  // For the picture object the painter gets the live 16 x 16 buffer; the comma expression sets AW
  // and AH before returning it. Every other object gets its mask from the object cache.
  p.ObjectMask = [&](const TSpreadObject& AObject, int& AW, int& AH) -> const std::uint8_t* {
    if (&AObject == &s.Object(2)) return AW = AH = 16, live.data();
    return s.Objects.MaskBuf(&AObject, AW, AH);
  };
  // The same painter is reused, and only Layers and Stack are switched, so a kept paint and a
  // built paint differ in nothing else.
  const auto paint = [&](bool AKept) {
    p.Layers = AKept ? &s.Layers : nullptr;
    p.Stack = AKept ? &s.Stack : nullptr;
    QImage img(s.Canvas, QImage::Format_RGB32);
    QPainter painter(&img);
    p.CanvasPaint(painter, s.Canvas);
    return img;
  };
  // Made is read after the scene's first kept paint, so any layer the live paints make would show
  // up in the difference.
  const int made = s.Layers.Made();
  const QImage first = paint(true);
  EXPECT_EQ(first, paint(false));
  live.assign(live.size(), 255);  // a stroke changes the buffer in place
  const QImage stroked = paint(true);
  EXPECT_NE(stroked, first);
  EXPECT_EQ(stroked, paint(false));
  EXPECT_EQ(s.Layers.Made(), made) << "the live object is laid from its buffer, the others from their layers";
  EXPECT_EQ(s.Stack.Blits, 0) << "a canvas showing a live mask is never blitted";
}

// An object's kept layer is found by every field the painter reads of it and
// by the pictures, layer and mask it is painted from: a change of any of them
// is a new key.
TEST(ObjectLayers, TheLayerKeyChangesWithEveryFieldThatShapesTheObject) {
  // other has the same pixels as picture, so the key can only tell them apart by which image it is
  // given, not by what it contains.
  const QImage picture = DetailedPattern(20, 10, 1), other = picture.copy();
  // Only the addresses of these zeroed arrays matter to the key; two elements give two distinct
  // addresses for the "another layer" case.
  const QRgb layers[2] = {};
  const std::uint8_t masks[2] = {};
  struct TInputs {
    TSpreadObject O;
    QSize Page{1000, 500};
    TSpreadObjectPixels Pixels;
    // The mask is told apart by this serial, not by its bytes, so a repainted mask must come with
    // a new serial.
    std::uint64_t MaskSerial = 1;
    double SpreadWidthCm = 50;
    int Dpi = 300;
  };
  TInputs base;
  base.O.Kind = sokText;
  // The shadow is on so that the resolution change below counts as one with an effect.
  base.O.ShadowEnabled = true;
  // In order: picture, layer at 20 x 10, mask at 16 x 16, as the width and height changes below
  // show.
  base.Pixels = {&picture, &layers[0], 20, 10, &masks[0], 16, 16};
  struct TCase {
    const char* Name;
    std::function<void(TInputs&)> Change;
  };
  std::vector<TCase> changes = {
      {"kind", [](TInputs& I) { I.O.Kind = sokImage; }},
      {"mirrored", [](TInputs& I) { I.O.FlipH = true; }},
      {"upside down", [](TInputs& I) { I.O.FlipV = true; }},
      {"blend mode", [](TInputs& I) { I.O.BlendMode = 3; }},
      {"first colour", [](TInputs& I) { I.O.Color0 = 0x123456; }},
      {"first alpha", [](TInputs& I) { I.O.Alpha0 = 9; }},
      {"second colour", [](TInputs& I) { I.O.Color1 = 0x654321; }},
      {"second alpha", [](TInputs& I) { I.O.Alpha1 = 9; }},
      {"gradient angle", [](TInputs& I) { I.O.GradientAngleDeg = 30; }},
      {"alignment", [](TInputs& I) { I.O.TextAlign = 2; }},
      {"another decode of the picture", [&](TInputs& I) { I.Pixels.Picture = &other; }},
      {"another layer", [&](TInputs& I) { I.Pixels.Layer = &layers[1]; }},
      {"layer width", [](TInputs& I) { I.Pixels.LayerW = 21; }},
      {"layer height", [](TInputs& I) { I.Pixels.LayerH = 11; }},
      {"another mask", [](TInputs& I) { I.MaskSerial = 2; }},
      {"mask width", [](TInputs& I) { I.Pixels.MaskW = 17; }},
      {"mask height", [](TInputs& I) { I.Pixels.MaskH = 17; }},
      {"page width", [](TInputs& I) { I.Page.setWidth(1001); }},
      {"page height", [](TInputs& I) { I.Page.setHeight(501); }},
      {"print width", [](TInputs& I) { I.SpreadWidthCm = 51; }},
      {"print resolution (with an effect)", [](TInputs& I) { I.Dpi = 150; }},
  };
  // The shared change lists only touch the object, so each is wrapped to act on the object inside
  // a copy of the inputs.
  for (const auto& c : BoxAndTextChanges<decltype(base.O)>()) changes.push_back({c.Name, [c](TInputs& I) { c.Change(I.O); }});
  for (const TEffectChange& e : EffectChanges()) changes.push_back({e.Name, [e](TInputs& I) { e.Change(I.O); }});
  const auto key = [](const TInputs& I) {
    return SpreadObjectLayerKey(I.O, I.Page, I.Pixels, I.MaskSerial, I.SpreadWidthCm, I.Dpi);
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    // Each change starts from an unchanged copy of base, so each case tests exactly one field.
    TInputs changed = base;
    c.Change(changed);
    EXPECT_NE(key(changed), key(base));
  }
  // A text is laid out as the print lays it out, effects or not.
  TInputs text = base;
  text.O.ShadowEnabled = false;
  TInputs reprinted = text;
  // The text has no shadow and no glow here, so a new key can only come from the resolution the
  // text is laid out at.
  reprinted.Dpi = 150;
  EXPECT_NE(key(reprinted), key(text)) << "print resolution of a text without effects";
}
