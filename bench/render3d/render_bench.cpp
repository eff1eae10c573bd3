// A frame of the 3D picture at 1280x720 on whatever GL Mesa gives (llvmpipe without a GPU): the
// scene taken from the world, then drawn and finished, on levels 1 and 98 (the busiest) twenty
// seconds into an autopilot drive, and level 98 at its start under the help page (a dimmer over
// the whole screen, its texts and its button); against a frame of the sky alone. The window's frame budget
// is 16.7 ms (60 a second); these frames are drawn with 4 samples a pixel, as `stuntway shot`
// draws them (the window draws one).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include "render3d/gl_renderer.h"
#include "render3d/offscreen.h"
#include "render3d/scene_view.h"
#include "runtime/core/console.h"
#include "support/game_engine.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Gl {
  std::unique_ptr<sw::view::OffscreenGl> context;
  sw::view::GlRenderer renderer;
  std::string error;
  Gl() {
    context = sw::view::OffscreenGl::create(kWidth, kHeight, &error);
    if (context && !renderer.init(&error)) context.reset();
  }
};

// A drive twenty seconds in; the engine lives as long as the benchmark.
void driveInto(sw::bench::GameEngine& g, int level) {
  g.engine->launch();
  for (const std::string& line : {"level " + std::to_string(level), std::string("vehicle autopilot on"), std::string("wait 20")})
    g.engine->console().execute(line);
}

void BM_Baseline_SkyOnly(benchmark::State& state) {
  Gl gl;
  if (!gl.context) return state.SkipWithError(gl.error.c_str());
  sw::view::SceneView view;
  for (auto _ : state) {
    gl.renderer.draw(view, kWidth, kHeight);
    glFinish();
  }
}
BENCHMARK(BM_Baseline_SkyOnly)->Unit(benchmark::kMillisecond);

void BM_CaptureScene(benchmark::State& state) {
  sw::bench::GameEngine g("bench_render3d");
  driveInto(g, int(state.range(0)));
  sw::view::SceneView view;
  for (auto _ : state) {
    sw::view::captureScene(g.engine->world(), view);
    benchmark::DoNotOptimize(view.solids.size());
  }
  state.counters["solids"] = double(view.solids.size());
}
BENCHMARK(BM_CaptureScene)->Arg(1)->Arg(98)->Unit(benchmark::kMicrosecond);

void BM_DrawFrame(benchmark::State& state) {
  Gl gl;
  if (!gl.context) return state.SkipWithError(gl.error.c_str());
  sw::bench::GameEngine g("bench_render3d");
  driveInto(g, int(state.range(0)));
  sw::view::SceneView view;
  for (auto _ : state) {
    sw::view::captureScene(g.engine->world(), view);
    gl.renderer.draw(view, kWidth, kHeight);
    glFinish();
  }
}
BENCHMARK(BM_DrawFrame)->Arg(1)->Arg(98)->Unit(benchmark::kMillisecond);

void BM_DrawFrame_HelpPage(benchmark::State& state) {
  Gl gl;
  if (!gl.context) return state.SkipWithError(gl.error.c_str());
  sw::bench::GameEngine g("bench_render3d");
  g.engine->launch();
  g.engine->console().execute("level 98");
  if (g.engine->console().execute("expect /OurCanvas/Help.active true").code != sw::rt::CommandResult::Ok)
    return state.SkipWithError("the help page is not up");
  sw::view::SceneView view;
  for (auto _ : state) {
    sw::view::captureScene(g.engine->world(), view);
    gl.renderer.draw(view, kWidth, kHeight);
    glFinish();
  }
}
BENCHMARK(BM_DrawFrame_HelpPage)->Unit(benchmark::kMillisecond);

}  // namespace
