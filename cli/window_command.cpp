// stuntway window: the game in a desktop window, played with the keyboard and the mouse.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "commands.h"
#include "interrupts.h"
#include "game_boot.h"
#include "game_console.h"
#include "overlay_answerer.h"
#include "profile_dir.h"
#include "replay/recorder.h"
#include "render3d/desktop_window.h"
#include "render3d/scene_view.h"
#include "render3d/sound_mixer.h"
#include "runtime/core/console.h"
#include "runtime/core/log_capture.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "platform/vehicle.h"
#include "state/game_bounds.h"
#include "state/levels_stamp.h"
#include "state/static_variables.h"
#include "store_messages.h"
#include "window_event_feed.h"
#include "window_events.h"
#include "window_ghosts.h"
#include "replay_viewer.h"
#include "ghosts/replay_ghost.h"

namespace {

using Clock = std::chrono::steady_clock;

// A game frame is never longer than this, however long the host was away (a dragged window, a
// breakpoint): the game slows down instead of jumping.
constexpr double kLongestFrame = 0.1;
// Paces the loop only where swaps do not wait for the display; the length of a game step does not
// come from here.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Writes `width` and `height` only on success; both limits are inclusive.
bool parseWindowSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The fourth conversion is there to catch trailing text: "1280x720" converts 3 items and passes,
  // "1280x720p" converts 4 and "1280" only 1, so both are refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 160 || h < 90 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

// The frame loop's measures, for --fps.
struct FrameTimes {
  double logicSeconds = 0, drawSeconds = 0;
  long drawn = 0;
  Clock::time_point start = Clock::now();
};

class WindowCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    levelOpt_ = sub.add_option("--level", level_, fmt::format("Go straight to this level (1..{})", kLevelCount));
    sub.add_option("--frames", frames_, "Close the window after this many frames (0: when it is closed)")->capture_default_str();
    sub.add_option("--size", size_, "The window's first size, WIDTHxHEIGHT (it can be resized)")->capture_default_str();
    sub.add_option("--events", events_,
                   "Play a recorded session: FRAME key NAME down|up, FRAME mouse X Y down|up|move, FRAME screenshot FILE");
    sub.add_option("--record", record_,
                   "Write the session's replay to this file when the window closes (its frames are 1/60 s of game "
                   "time each; the wall clock is the machine's unless --fixed-step)");
    sub.add_flag("--fixed-step", fixedStep_, "Every frame is 1/60 s of game time, whatever the clock (recorded sessions, tests)");
    sub.add_flag("--autopilot", autopilot_, "The autopilot drives every level (the keys and pedals still reach the vehicle)");
    sub.add_flag("--fps", fps_, "Print the frame rate and the time a frame takes when the window closes");
    sub.add_flag("--mute", mute_, "No sound (the game's sounds are otherwise mixed to the audio output)");
    sub.add_flag("--offscreen", offscreen_, "Draw the window unseen, with no display (SDL's offscreen driver)");
    ghostOpt_ = sub.add_option("--ghost", ghost_,
                               "Race a replay's drive of its level as a see-through car (--level defaults to a level file's own level, "
                               "else the replay's first)");
    sub.add_flag("--no-ghost", noGhost_, "Race no ghost in this session (the profile's best drives included)");
    replayOpt_ = sub.add_option("--replay", replay_,
                                "Show a replay file instead of playing: space pauses, - and = slow down and speed up, "
                                ". steps a frame, c a free camera (WASD, Q/E, a drag turns it)");
    addCommonOptions(sub, common_);
  }

  std::string validate() override {
    if (levelOpt_->count() && (level_ < 1 || level_ > kLevelCount)) return fmt::format("levels are 1 to {}", kLevelCount);
    if (frames_ < 0) return "--frames is 0 or more";
    if (!parseWindowSize(size_, width_, height_)) return "--size takes WIDTHxHEIGHT, e.g. 1280x720 (160x90 to 8192x8192)";
    std::string error;
    if (!events_.empty() && !readWindowEvents(events_, script_, &error)) return error;
    if (std::string why = contentCheck(common_.content); !why.empty()) return why;
    if (replayOpt_->count() && (levelOpt_->count() || ghostOpt_->count() || autopilot_ || !record_.empty()))
      return "--replay goes without --level, --ghost, --autopilot and --record";
    if (ghostOpt_->count() && noGhost_) return "--ghost goes without --no-ghost";
    return "";
  }

  int run() override {
    if (replayOpt_->count()) return showReplay();
    // Without a display nothing else is done: the answer comes at once.
    if (std::string why = sw::view::DesktopWindow::noDisplay(offscreen_); !why.empty()) return fail(1, why);
    sw::rt::setLogEcho(false, false, true);  // warnings stay in the debug log
    // The ghost's replay runs first, on an engine of its own that is gone before the window's.
    std::optional<sw::view::Drive> ghost;
    if (ghostOpt_->count()) {
      std::string error, warning;
      ghost = sw::ghosts::loadGhost(ghost_, levelOpt_->count() ? level_ : 0, STUNTWAY_VERSION, common_.content, &error, &warning);
      if (!ghost) return fail(2, error);
      if (!warning.empty()) std::cerr << name() << ": " << warning << "\n";
      if (!levelOpt_->count()) level_ = ghost->level;
    }
    sw::rt::EngineOptions eo;
    eo.profileDir = common_.profile;
    eo.contentDir = common_.content;
    // The session is recorded, and a recording keeps the clock it reads: a settable one, set from
    // the machine's at every frame.
    eo.realClock = false;
    std::string error;
    auto engine = bootGame(eo, &error);
    if (!engine) return fail(2, error);
    sw::rt::setLogFile(common_.profile + "/debug.log");
    tellMovedAside("window", engine->prefs());
    if (!engine->prefs().persistent())
      return fail(openFailureExit(engine->prefs()), cannotOpenMessage(common_.profile, engine->prefs()));

    // The window first: without a display nothing of the profile is played.
    auto window = sw::view::DesktopWindow::open("stuntway", width_, height_, offscreen_, &error);
    if (!window) return fail(1, error);
    if (!window->warning().empty()) std::cerr << name() << ": " << window->warning() << "\n";
    if (!mute_) {
      mixer_ = sw::view::SoundMixer::open(&error);
      if (!mixer_) std::cerr << name() << ": " << error << "; playing without sound\n";
    }
    return playSession(*engine, window, std::move(ghost));
  }

 private:
  int showReplay() {
    ReplayViewing how;
    how.replay = replay_;
    how.content = common_.content;
    how.program = STUNTWAY_VERSION;
    how.width = width_;
    how.height = height_;
    how.offscreen = offscreen_;
    how.fixedStep = fixedStep_;
    how.frames = frames_;
    how.events = &script_;
    return viewReplay(how, name());
  }

  // The session in the open window, recorded, with the ghosts it races; the window is closed
  // before the progress is printed.
  int playSession(sw::rt::Engine& engine, std::unique_ptr<sw::view::DesktopWindow>& window,
                  std::optional<sw::view::Drive> ghost) {
    // The session is recorded (a completed drive is kept as the level's best from its replay).
    // Both go before the engine: they listen to its console, input and events.
    std::optional<replay::Recorder> recorder;
    recorder.emplace(engine, replay::RecorderOptions{.mode = "window", .program = STUNTWAY_VERSION,
                                                     .commandLine = name(), .followSystemClock = !fixedStep_});
    recorder_ = &*recorder;
    recorder_->begin();
    WindowGhosts::Options go;
    go.profile = common_.profile;
    go.raceBest = !noGhost_ && sw::ghosts::BestDrives(common_.profile).raceByDefault();
    go.given = std::move(ghost);
    std::optional<WindowGhosts> ghosts;
    ghosts.emplace(std::move(go), engine.world(), recorder_, std::cout, std::cerr);
    ghosts_ = &*ghosts;

    recorder_->launched();
    engine.launch();
    if (levelOpt_->count() || ghostOpt_->count()) {
      // A player sees the intro movie that a first run's level opens with (the autopilot, as
      // `play`, goes on to the level behind it).
      recorder_->enteringLevel(level_, !autopilot_);
      auto r = enterLevel(engine.console(), level_, !autopilot_);
      if (r.code != sw::rt::CommandResult::Ok) return fail(1, "level " + std::to_string(level_) + ": " + r.message);
    }
    FrameTimes times;
    // Ctrl-C, a terminate or hang-up request: the window closes as if its close box had been
    // pressed (progress is committed as it is made).
    interrupts::catchAll(true);
    int code = loop(engine, *window, times);
    interrupts::restore();
    recorder_->finish();
    ghosts_->finish();
    if (!record_.empty()) {
      std::string why;
      if (!recorder_->write(record_, &why)) code = fail(2, why);
    }
    ghosts_ = nullptr;
    recorder_ = nullptr;
    if (fps_ && times.drawn > 0) printFps(times, *window);
    mixer_.reset();
    window.reset();
    printProgress(times.drawn);
    if (tellWriteFailure("window", engine.prefs())) return kExitNotSaved;
    return code;  // 128 + the signal when one closed the window
  }

  // A vehicle that came into play since the last frame is given to the autopilot.
  void engageAutopilot() {
    if (sw::VehicleController* v = sw::VehicleController::driven(); v && v != piloted_.get()) {
      piloted_ = v;
      if (auto* pilot = v->gameObject()->getComponent<sw::rt::Autopilot>()) {
        if (recorder_) recorder_->engaged();
        pilot->engage();
      }
    }
  }

  int loop(sw::rt::Engine& engine, sw::view::DesktopWindow& window, FrameTimes& times) {
    sw::rt::World& world = engine.world();
    sw::view::HostInput input;
    sw::view::SceneView view;
    auto last = Clock::now();
    auto due = last;  // when the next frame is to start
    int code = 0;
    WindowEventFeed feed(&script_);
    for (long frame = 0; frames_ == 0 || frame < frames_; ++frame) {
      if (interrupts::exitCode() != 0) {
        std::cerr << name() << ": interrupted; closing the window\n";
        code = interrupts::exitCode();
        break;
      }
      std::vector<std::string> shots;
      if (std::string key; !feed.play(frame, window, shots, key)) return fail(2, "no key is called " + key);
      if (!window.pumpEvents(input)) break;
      const auto t0 = Clock::now();
      const double elapsed = std::chrono::duration<double>(t0 - last).count();
      last = t0;
      // Recorded frames are 1/60 s of game time each (the loop keeps them to real time).
      if (fixedStep_ || recorder_) world.step();
      else world.step(static_cast<float>(std::clamp(elapsed, 0.0, kLongestFrame)));
      if (autopilot_) {
        engageAutopilot();
        answerer_.frame(engine);
      }
      if (mixer_) mixer_->update(world);
      const auto t1 = Clock::now();
      if (ghosts_) ghosts_->afterFrame();
      sw::view::captureScene(world, view);
      if (ghosts_) ghosts_->draw(view);
      window.draw(view);
      std::string error;
      for (const std::string& file : shots)
        if (!window.readBack().savePng(file, &error)) code = fail(1, error);
      window.present();
      const auto t2 = Clock::now();
      times.logicSeconds += std::chrono::duration<double>(t1 - t0).count();
      times.drawSeconds += std::chrono::duration<double>(t2 - t1).count();
      ++times.drawn;
      // Where swaps do not wait for the display, the loop keeps to 60 frames a second itself,
      // on a steady beat (a late frame is not made up for by the next ones).
      if (!fixedStep_ && !window.vsync()) {
        due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
        const auto now = Clock::now();
        if (now < due) std::this_thread::sleep_until(due);
        else due = now;
      }
    }
    return code;
  }

  // Where the player stands, as `stuntway play` ends its timeline.
  static void printProgress(long frames) {
    const std::string stamp = levels_stamp::stored();
    std::string done;
    for (std::size_t i = 1; i < stamp.size(); ++i)
      if (stamp[i] == '1') done += (done.empty() ? "" : ", ") + std::to_string(i);
    std::cout << fmt::format("-- window closed after {} frames\n   coins {}, unlocked levels {}, completed [{}]\n", frames,
                             StaticVariables::_iTotalCoins(), StaticVariables::_iUnlockedLevels(), done)
              << std::flush;
  }

  static void printFps(const FrameTimes& t, const sw::view::DesktopWindow& window) {
    const double wall = std::chrono::duration<double>(Clock::now() - t.start).count();
    const double work = (t.logicSeconds + t.drawSeconds) / t.drawn;
    std::cout << fmt::format(
        "{} frames in {:.2f} s ({:.1f} a second); a frame takes {:.2f} ms: game logic {:.2f} ms, drawing {:.2f} ms "
        "({:.0f} frames a second at most), {}x{} pixels\n",
        t.drawn, wall, t.drawn / wall, work * 1000, t.logicSeconds / t.drawn * 1000, t.drawSeconds / t.drawn * 1000,
        work > 0 ? 1 / work : 0.0, window.width(), window.height());
  }

  CommonOptions common_;
  int level_ = 0;
  long frames_ = 0;
  std::string size_ = "1280x720", events_, record_;
  replay::Recorder* recorder_ = nullptr;  // the session's, while it is recorded
  bool fixedStep_ = false, fps_ = false, autopilot_ = false, offscreen_ = false, mute_ = false;
  std::unique_ptr<sw::view::SoundMixer> mixer_;
  OverlayAnswerer answerer_;
  CLI::Option* levelOpt_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<WindowEvent> script_;
  std::string ghost_, replay_;
  bool noGhost_ = false;
  CLI::Option *ghostOpt_ = nullptr, *replayOpt_ = nullptr;
  WindowGhosts* ghosts_ = nullptr;        // while the window is open
  sw::Ref<sw::VehicleController> piloted_;  // the vehicle the autopilot was last given
};

}  // namespace

void addWindowCommand(CLI::App& app, CommandSet& set) {
  set.add<WindowCommand>(app, "window", "Play the game in a desktop window (keyboard and mouse)");
}
