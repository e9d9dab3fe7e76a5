// What the automatic layout prints, run by hand: build/bin/bench_print_rules
// Generated albums of 60 and 600 photos of mixed shapes (landscapes,
// portraits, portraits stored turned, squares, 4:3, 16:9, 3:1 panoramas; about
// half with faces) laid out with the shipped native templates on a 60 x 30 cm
// spread at a fixed number of photos a spread, faces on. Counters: frames
// the layouts leave without a photo, frames across the fold (spanning less than 0.9 of the spread), frames with an edge
// within 0.02 of the fold, frames the preflight warns about, the smallest
// share of a photo its frame keeps, the shorter side of the narrowest frame,
// panoramas in upright frames (and those of them a landscape frame of the
// spread could have taken), the smallest share of a panorama its frame keeps
// (and panoramas under 60 %), faces of photos that are not panoramas cut or
// cropped out, the same on all photos, faces printed within 0.02 of the
// spread's width of the fold (and those of them in panorama band layouts),
// the least share of a spread the filled frames cover and the spreads under
// the coverage floor for their photo count, spreads with a synthesised
// layout and distinct layouts; the time is the composition's.
#include <benchmark/benchmark.h>

#include "../tests/layout/PrintedAlbum.h"
#include "layout/ULayoutSynth.h"

namespace {

void BM_PrintRules(benchmark::State& state) {
  const TTemplateLibrary& lib = printed_album::ShippedTemplates(QStringLiteral(KELVORA_NATIVE_TEMPLATES));
  if (lib.Count() == 0) return state.SkipWithError("no native templates");
  const int photos = int(state.range(0)), perSpread = int(state.range(1));
  const printed_album::TAlbumPhotos album = printed_album::MixedAlbum(photos, 99u + unsigned(photos));
  const TComposeRequest request = printed_album::AlbumRequest(album, &lib, perSpread, 60, 30);
  TFaceSwitchesGuard faces(true, true);
  LayoutSynth::ClearSynthCache();
  TLayoutPlan plan;
  for (auto _ : state) {
    plan = ComposeLayout(request, nullptr);
    benchmark::DoNotOptimize(plan.data());
  }
  const printed_album::TPrintFigures f = printed_album::MeasurePlan(plan, request);
  state.counters["placed"] = PlanPlacedCount(plan);
  state.counters["empty_frames"] = f.EmptyFrames;
  state.counters["fold_cross"] = f.FoldCrossing;
  state.counters["fold_edge"] = f.FoldEdges;
  state.counters["fold_warn"] = f.FoldSlivers;
  state.counters["min_kept"] = f.MinKept;
  state.counters["min_side_cm"] = f.MinFrameSideCm;
  state.counters["panos"] = f.Panoramas;
  state.counters["pano_upright"] = f.PanoramasUpright;
  state.counters["pano_up_avoidable"] = f.PanoramasUprightAvoidable;
  state.counters["faces"] = f.Faces;
  state.counters["faces_cut"] = f.FacesCut;
  state.counters["faces_out"] = f.FacesOut;
  state.counters["pano_kept"] = f.PanoramaMinKept;
  state.counters["pano_cut"] = f.PanoramasCut;
  state.counters["faces_all"] = f.FacesAll;
  state.counters["faces_hurt_all"] = f.FacesHurtAll;
  state.counters["faces_fold"] = f.FacesNearFold;
  state.counters["faces_fold_band"] = f.FacesNearFoldInBands;
  state.counters["min_cover"] = f.MinCoverage;
  state.counters["under_cover"] = f.SpreadsUnderCoverFloor;
  state.counters["synth_spreads"] = f.SynthSpreads;
  state.counters["layouts"] = f.DistinctLayouts;
}

}  // namespace

// Photos, photos a spread.
BENCHMARK(BM_PrintRules)
    ->Args({60, 5})
    ->Args({60, 8})
    ->Args({60, 10})
    ->Args({60, 12})
    ->Args({600, 1})
    ->Args({600, 2})
    ->Args({600, 3})
    ->Args({600, 5})
    ->Args({600, 8})
    ->Args({600, 10})
    ->Args({600, 12})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
