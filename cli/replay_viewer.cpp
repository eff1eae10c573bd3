/*
 * Shows a recorded run in a window, or offscreen, while the replay runner re-simulates it. Each
 * pass of the loop feeds scripted window events, pumps the real ones, lets the viewer controls
 * turn elapsed time into a number of replay steps, then captures the world, draws it with a status
 * line and presents it. Window frames and replay steps are counted separately, so one window frame
 * may advance the replay by several steps or by none.
 */
#include "replay_viewer.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include <fmt/format.h>

#include "interrupts.h"
#include "render3d/desktop_window.h"
#include "render3d/scene_view.h"
#include "render3d/viewer_controls.h"
#include "replay/replay_runner.h"
#include "window_event_feed.h"
#include "runtime/boot/engine.h"
#include "runtime/core/log_capture.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The viewer's line at the top-left of the game's screen: what it does and where the replay is.
void addStatus(sw::view::SceneView& view, const std::string& text) {
  sw::view::UiItem t;
  t.kind = sw::view::UiItem::Kind::Text;
  t.size = {float(view.screenWidth) * 0.6f, 56};
  // The y axis grows upwards here, so the height less 40 is near the top. On a 1920 by 1080 screen
  // the box is 1152 wide and centred at (600, 1040), which leaves a 24 margin on the left.
  t.centre = {t.size.x / 2 + 24, float(view.screenHeight) - 40};
  t.text = text;
  t.fontSize = 34;
  t.color = {1, 1, 0.85f, 0.95f};
  sw::view::UiItem shade;
  shade.centre = t.centre;
  shade.size = t.size;
  shade.color = {0, 0, 0, 0.45f};
  // The shade goes in ahead of the text so that items drawn in list order leave the text on top.
  view.ui.push_back(shade);
  view.ui.push_back(t);
}

}  // namespace

int viewReplay(const ReplayViewing& how, const std::string& name) {
  auto fail = [&name](int code, const std::string& why) {
    std::cerr << name << ": " << why << "\n";
    return code;
  };
  if (std::string why = sw::view::DesktopWindow::noDisplay(how.offscreen); !why.empty()) return fail(1, why);
  sw::rt::setLogEcho(false, false, true);
  std::string error;
  replay::RunnerOptions options;
  options.program = how.program;
  options.contentDir = how.content;
  auto runner = replay::ReplayRunner::open(how.replay, options, &error);
  if (!runner) return fail(2, error);
  auto window = sw::view::DesktopWindow::open("stuntway replay", how.width, how.height, how.offscreen, &error);
  if (!window) return fail(1, error);

  sw::view::ViewerControls controls;
  sw::view::SceneView view;
  WindowEventFeed feed(how.events);
  auto last = Clock::now(), due = last;
  // The recording's own frame length sets how much time one step stands for; 1/60 s is used when
  // it holds no positive one.
  const double frameSeconds = runner->file().start.frameSeconds > 0 ? runner->file().start.frameSeconds : kFrameSeconds;
  int code = 0;
  long frame = 0;
  interrupts::catchAll(true);
  // A frame limit of 0 means no limit: the window then runs until it is closed or interrupted.
  for (; how.frames == 0 || frame < how.frames; ++frame) {
    if (interrupts::exitCode() != 0) {
      code = interrupts::exitCode();
      break;
    }
    std::vector<std::string> shots;
    if (std::string key; !feed.play(frame, *window, shots, key)) {
      // This return leaves the loop early, so the signal handlers have to be put back here as
      // well.
      interrupts::restore();
      return fail(2, "no key is called " + key);
    }
    if (!window->pumpEvents(controls)) break;
    const auto now = Clock::now();
    // A stall counts for at most 0.1 s: after a 2 s pause the replay moves on by 0.1 s and does
    // not leap ahead.
    const double wall = how.fixedStep ? kFrameSeconds : std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.1);
    last = now;
    // Stepping stops at the recording's end but the window stays open on the last state.
    for (int n = controls.framesFor(wall, frameSeconds); n > 0 && !runner->finished(); --n) runner->step();

    sw::view::captureScene(runner->engine().world(), view);
    view.camera = controls.camera(view.camera, wall);
    addStatus(view, fmt::format("{}   step {} of {}{}", controls.status(), runner->steps(), runner->totalSteps(),
                                runner->finished() ? "   (end)" : ""));
    window->draw(view);
    // Shots are taken from the frame just drawn, before it is presented. A failed save sets exit
    // code 1 and the viewing goes on.
    for (const std::string& file : shots)
      if (!window->readBack().savePng(file, &error)) code = fail(1, error);
    window->present();
    // Without vsync the loop paces itself to 60 frames a second. When a frame is late the deadline
    // restarts from now, so lost time is not made up by a burst of unpaced frames.
    if (!how.fixedStep && !window->vsync()) {
      due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
      if (Clock::now() < due) std::this_thread::sleep_until(due);
      else due = Clock::now();
    }
  }
  interrupts::restore();
  std::cout << fmt::format("-- replay window closed after {} frames at step {} of {}\n", frame, runner->steps(),
                           runner->totalSteps());
  return code;
}
