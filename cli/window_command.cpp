// stuntway window: the game in a desktop window, played with the keyboard and the mouse.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include <fmt/format.h>

#include "commands.h"
#include "game_boot.h"
#include "profile_dir.h"
#include "render3d/desktop_window.h"
#include "render3d/scene_view.h"
#include "runtime/core/console.h"
#include "runtime/core/log_capture.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "platform/vehicle.h"
#include "state/game_bounds.h"
#include "store_messages.h"
#include "window_events.h"

namespace {

using Clock = std::chrono::steady_clock;

// A game frame is never longer than this, however long the host was away (a dragged window, a
// breakpoint): the game slows down instead of jumping.
constexpr double kLongestFrame = 0.1;
constexpr double kFrameSeconds = 1.0 / 60.0;

bool parseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 160 || h < 90 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

void addWindowCommand(CLI::App& app, int& exitCode) {
  auto* sub = app.add_subcommand("window", "Play the game in a desktop window (keyboard and mouse)");
  static CommonOptions common;
  static int level = 0;
  static long frames = 0;
  static std::string size = "1280x720", events;
  static bool fixedStep = false, fps = false, autopilot = false;
  static CLI::Option* levelOpt = sub->add_option("--level", level, fmt::format("Go straight to this level (1..{})", kLevelCount));
  sub->add_option("--frames", frames, "Close the window after this many frames (0: when it is closed)")->capture_default_str();
  sub->add_option("--size", size, "The window's first size, WIDTHxHEIGHT (it can be resized)")->capture_default_str();
  sub->add_option("--events", events, "Play a recorded session: FRAME key NAME down|up, FRAME mouse X Y down|up|move, FRAME screenshot FILE");
  sub->add_flag("--fixed-step", fixedStep, "Every frame is 1/60 s of game time, whatever the clock (recorded sessions, tests)");
  sub->add_flag("--autopilot", autopilot, "The autopilot drives every level (the keys and pedals still reach the vehicle)");
  sub->add_flag("--fps", fps, "Print the frame rate and the time a frame takes when the window closes");
  addCommonOptions(*sub, common);
  sub->callback([&exitCode] {
    exitCode = [&]() -> int {
      auto fail = [](int code, const std::string& message) {
        std::cerr << "stuntway window: " << message << "\n";
        return code;
      };
      if (levelOpt->count() && (level < 1 || level > kLevelCount)) return fail(2, fmt::format("levels are 1 to {}", kLevelCount));
      if (frames < 0) return fail(2, "--frames is 0 or more");
      int width = 0, height = 0;
      if (!parseWindowSize(size, width, height)) return fail(2, "--size takes WIDTHxHEIGHT, e.g. 1280x720 (160x90 to 8192x8192)");
      std::vector<WindowEvent> script;
      std::string error;
      if (!events.empty() && !readWindowEvents(events, script, &error)) return fail(2, error);
      std::error_code ec;
      if (std::filesystem::exists(common.profile, ec) && !std::filesystem::is_directory(common.profile, ec))
        return fail(2, "the profile " + common.profile + " is not a folder");
      std::filesystem::create_directories(common.profile, ec);
      if (ec) return fail(2, "cannot create the profile " + common.profile + ": " + ec.message());
      if (std::string why = contentProblem(common.content); !why.empty())
        return fail(2, "the content folder " + common.content + " cannot be used: " + why);

      sw::rt::setLogEcho(false, false, true);  // warnings stay in the debug log
      sw::rt::setLogFile(common.profile + "/debug.log");
      sw::rt::EngineOptions eo;
      eo.profileDir = common.profile;
      eo.contentDir = common.content;
      eo.realClock = !fixedStep;
      auto engine = bootGame(eo, &error);
      if (!engine) return fail(2, error);
      tellMovedAside("window", engine->prefs());
      if (!engine->prefs().persistent()) return fail(2, cannotOpenMessage(common.profile, engine->prefs()));

      // The window first: without a display nothing of the profile is played.
      auto window = sw::view::DesktopWindow::open("stuntway", width, height, &error);
      if (!window) return fail(1, error);
      if (!window->warning().empty()) std::cerr << "stuntway window: " << window->warning() << "\n";

      engine->launch();
      if (levelOpt->count()) {
        auto r = engine->console().execute("level " + std::to_string(level));
        if (r.code != sw::rt::CommandResult::Ok) return fail(1, "level " + std::to_string(level) + ": " + r.message);
      }

      sw::rt::World& world = engine->world();
      sw::Ref<sw::VehicleController> piloted;  // the vehicle the autopilot was last given
      sw::view::HostInput input;
      sw::view::SceneView view;
      std::size_t next = 0;
      double logicSeconds = 0, drawSeconds = 0;
      long drawn = 0;
      auto last = Clock::now();
      const auto start = last;
      auto due = start;  // when the next frame is to start
      int code = 0;
      for (long frame = 0; frames == 0 || frame < frames; ++frame) {
        std::vector<std::string> shots;
        for (; next < script.size() && script[next].frame <= frame; ++next) {
          const WindowEvent& e = script[next];
          if (e.kind == WindowEvent::Kind::Key && !window->pushKey(e.name, e.down))
            return fail(2, "no key is called " + e.name);
          if (e.kind == WindowEvent::Kind::Mouse)
            window->pushMouse(e.x, e.y,
                              e.mouse == WindowEvent::Mouse::Down ? sw::view::DesktopWindow::MouseAction::Down
                              : e.mouse == WindowEvent::Mouse::Up ? sw::view::DesktopWindow::MouseAction::Up
                                                                  : sw::view::DesktopWindow::MouseAction::Move);
          if (e.kind == WindowEvent::Kind::Screenshot) shots.push_back(e.name);
        }
        if (!window->pumpEvents(input)) break;
        const auto t0 = Clock::now();
        const double elapsed = std::chrono::duration<double>(t0 - last).count();
        last = t0;
        if (fixedStep) world.step();
        else world.step(static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrame)));
        if (autopilot)
          if (sw::VehicleController* v = sw::VehicleController::driven(); v && v != piloted.get()) {
            piloted = v;
            if (auto* pilot = v->gameObject()->getComponent<sw::rt::Autopilot>()) pilot->engage();
          }
        const auto t1 = Clock::now();
        sw::view::captureScene(world, view);
        window->draw(view);
        for (const std::string& file : shots)
          if (!window->readBack().savePng(file, &error)) {
            std::cerr << "stuntway window: " << error << "\n";
            code = 1;
          }
        window->present();
        const auto t2 = Clock::now();
        logicSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++drawn;
        // Where swaps do not wait for the display, the loop keeps to 60 frames a second itself,
        // on a steady beat (a late frame is not made up for by the next ones).
        if (!fixedStep && !window->vsync()) {
          due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
          const auto now = Clock::now();
          if (now < due) std::this_thread::sleep_until(due);
          else due = now;
        }
      }
      if (fps && drawn > 0) {
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double work = (logicSeconds + drawSeconds) / drawn;
        std::cout << fmt::format(
            "{} frames in {:.2f} s ({:.1f} a second); a frame takes {:.2f} ms: game logic {:.2f} ms, drawing {:.2f} ms "
            "({:.0f} frames a second at most), {}x{} pixels\n",
            drawn, wall, drawn / wall, work * 1000, logicSeconds / drawn * 1000, drawSeconds / drawn * 1000,
            work > 0 ? 1 / work : 0.0, window->width(), window->height());
      }
      window.reset();
      if (tellWriteFailure("window", engine->prefs())) return kExitNotSaved;
      return code;
    }();
  });
}
