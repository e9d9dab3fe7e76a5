// The cover designer's mask brush through the real window.
// - One dab of mask radius 61 and 614 ("radius"), against the shared brush's
//   dab on a plain buffer of the same size in the same run ("x_dab").
// - A stroke across a photo shown 250 stage pixels wide with a 400-px brush,
//   as 4-px pointer moves, in ms per move, against the 8 ms between the moves
//   of a 125 Hz mouse ("x_8ms").
// - CommitMaskStroke of a 1536 x 1024 mask (encoding and the history step),
//   against encoding the same buffer alone in the same run ("x_encode"); the
//   spread's commit encodes with the same routine.
// Run: build/bin/bench_cover_mask_brush

#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <vector>

#include "canvas/UMaskBrush.h"
#include "app/UCoverEditor.h"
#include "model/UAlbumProject.h"
#include "render/UGradientObject.h"
#include "ui/UVYXControls.h"

namespace {

double Best(int AReps, const std::function<void()>& AStep) {
  double best = 1e9;
  for (int k = 0; k < AReps; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    AStep();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// A designer over a 40 x 20 cm board with one photo, 3 : 2 in centimetres,
// shown 250 stage pixels wide and 1000 pixels wide at the board's reference
// resolution; the brush is on for it.
struct TScene {
  QTemporaryDir Dir;
  TAlbumProject Project;
  std::unique_ptr<TCoverEditorForm> Form;
  TCoverObject* Photo = nullptr;

  TScene() {
    QImage picture(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x & 255, y & 255, 128));
    const QString path = Dir.filePath(QStringLiteral("foto.png"));
    picture.save(path);
    TAlbumCover& cover = Project.Cover();
    cover.Template().BoardWidthCm = 40;
    cover.Template().BoardHeightCm = 20;
    auto o = std::make_unique<TCoverObject>();
    o->Id = TAlbumCover::NewObjectId();
    o->FilePath = path;
    o->X = o->Y = 0.1;
    cover.Objects().push_back(std::move(o));
    Form = std::make_unique<TCoverEditorForm>(nullptr, &Project);
    Form->resize(1120, 760);
    Photo = Form->Working().Objects()[0].get();
    const double boardPx = Form->BoardRect().Right - Form->BoardRect().Left;
    Photo->W = 250 / boardPx;
    Photo->H = Photo->W * 40 / 20 * 2 / 3;
    Form->Working().Template().ReferenceDpiX = 1000 * 2.54 / (Photo->W * 40);
    Form->SelectObject(0);
    Form->MaskEditClick();
  }
  void SetBrush(int APx, int AHardness) {
    Form->findChild<TVYXSpinEdit*>(QStringLiteral("FMkBrush"))->SetValue(APx);
    Form->findChild<TVYXSpinEdit*>(QStringLiteral("FMkHard"))->SetValue(AHardness);
  }
  QPoint Centre() const { return Form->ObjCenterPx(*Photo); }
};

void BM_CoverMaskDab(benchmark::State& state) {
  TScene scene;
  const int brushPx = int(state.range(0));
  scene.SetBrush(brushPx, 60);
  const int w = scene.Form->MaskBufW(), h = scene.Form->MaskBufH();
  const double rad = MaskDabRadius(brushPx, w, 1000);
  std::vector<std::uint8_t> plain(std::size_t(w) * std::size_t(h), 255);
  const QPoint c = scene.Centre();
  for (auto _ : state) scene.Form->MaskPaintAt(*scene.Photo, c);
  const double dab = Best(20, [&] { scene.Form->MaskPaintAt(*scene.Photo, c); });
  const double floor = Best(20, [&] { MaskDab(plain.data(), w, h, w / 2.0, h / 2.0, rad, 60, true); });
  if (scene.Form->MaskBuf()[std::size_t(h / 2) * w + w / 2] != 0) state.SkipWithError("the dab painted nothing");
  state.counters["radius"] = rad;
  state.counters["dab_ms"] = dab;
  state.counters["x_dab"] = dab / floor;
}
BENCHMARK(BM_CoverMaskDab)->Arg(40)->Arg(400)->ArgNames({"brush_px"})->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CoverMaskStroke(benchmark::State& state) {
  TScene scene;
  scene.SetBrush(400, 60);
  const TCoverPxRect r = scene.Form->ObjRectPx(*scene.Photo);
  const int y = scene.Centre().y();
  // The pointer crosses the object at 500 px/s: a move every 8 ms, 4 px apart.
  const auto stroke = [&] {
    for (int x = r.Left; x + 4 <= r.Right; x += 4)
      scene.Form->MaskStrokeSegment(*scene.Photo, QPoint(x, y), QPoint(x + 4, y));
  };
  const int moves = (r.Right - r.Left) / 4;
  for (auto _ : state) stroke();
  const double move = Best(3, stroke) / moves;
  state.counters["shown_px"] = r.Right - r.Left;
  state.counters["canvas_radius"] = scene.Form->MaskBrushCanvasRadius(scene.Photo);
  state.counters["moves"] = moves;
  state.counters["move_ms"] = move;
  state.counters["x_8ms"] = move / 8.0;
}
BENCHMARK(BM_CoverMaskStroke)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CoverCommitMaskStroke(benchmark::State& state) {
  TScene scene;
  scene.SetBrush(120, 60);
  const TCoverPxRect r = scene.Form->ObjRectPx(*scene.Photo);
  for (int y = r.Top; y < r.Bottom; y += 12)
    scene.Form->MaskStrokeSegment(*scene.Photo, QPoint(r.Left, y), QPoint(r.Right, y + (y % 5)));
  const int w = scene.Form->MaskBufW(), h = scene.Form->MaskBufH();
  for (auto _ : state) scene.Form->CommitMaskStroke(scene.Photo);
  const double commit = Best(10, [&] { scene.Form->CommitMaskStroke(scene.Photo); });
  QString encoded;
  const double floor = Best(10, [&] { encoded = VYXEncodeMask(scene.Form->MaskBuf(), w, h); });
  if (encoded != scene.Photo->MaskPng) state.SkipWithError("the stroke was not stored");
  state.counters["mask_w"] = w;
  state.counters["mask_h"] = h;
  state.counters["commit_ms"] = commit;
  state.counters["x_encode"] = commit / floor;
}
BENCHMARK(BM_CoverCommitMaskStroke)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
