// Drawing a level's map: reading its template, drawing at 1024 px, encoding the PNG; against the
// bare cost of a 1024 px picture filled once. A map should take well under a second.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "pictures/map_painter.h"

namespace {

using namespace sw::pic;

void BM_Baseline_BlankPicture(benchmark::State& state) {
  for (auto _ : state) {
    Image img(1024, 1024);
    cairo_t* cr = cairo_create(img.surface());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    benchmark::DoNotOptimize(img.pixel(0, 0));
  }
}
BENCHMARK(BM_Baseline_BlankPicture)->Unit(benchmark::kMillisecond);

void BM_ReadLevel(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(loadLevelMap(STUNTWAY_CONTENT_DIR, int(state.range(0))));
}
BENCHMARK(BM_ReadLevel)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_DrawMap(benchmark::State& state) {
  auto map = loadLevelMap(STUNTWAY_CONTENT_DIR, int(state.range(0)));
  if (!map) {
    state.SkipWithError("level not found");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(drawMap(*map).pixel(512, 512));
}
BENCHMARK(BM_DrawMap)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// What `stuntway map` does for one level: read, draw and encode.
void BM_MapToPng(benchmark::State& state) {
  for (auto _ : state) {
    auto map = loadLevelMap(STUNTWAY_CONTENT_DIR, 100);
    benchmark::DoNotOptimize(drawMap(*map).pngBytes().size());
  }
}
BENCHMARK(BM_MapToPng)->Unit(benchmark::kMillisecond);

}  // namespace
