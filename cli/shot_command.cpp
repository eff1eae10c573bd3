// stuntway shot: one moment of an autopilot drive drawn in 3D, offscreen, as a PNG.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <iostream>
#include <vector>

#include <fmt/format.h>

#include "commands.h"
#include "game_boot.h"
#include "moment.h"
#include "profile_dir.h"
#include "scratch_profile.h"
#include "ghosts/replay_ghost.h"
#include "render3d/car_pose.h"
#include "render3d/picture.h"
#include "render3d/scene_view.h"
#include "runtime/boot/engine.h"
#include "runtime/core/console.h"
#include "runtime/core/log_capture.h"
#include "state/game_bounds.h"

namespace {

// "1280x720" -> 1280, 720; false for anything else or outside 16..4096.
bool parseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // The fourth field catches trailing text: "1280x720" fills three fields and passes, "1280x720p"
  // fills four and "1280" one, so both are refused. The separator may be x or X.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 16 || h < 16 || w > 4096 || h > 4096) return false;
  // The results are set only once the whole text is accepted; a refusal leaves the caller's values
  // alone.
  width = w;
  height = h;
  return true;
}

// Brings a game to one moment, either by an autopilot drive or by console lines, then captures the
// scene and saves it as a picture. validate() also prepares what run() uses: the script's lines
// and the parsed size.
class ShotCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    // The option pointers are kept because the values alone cannot tell a default from a given
    // one: level_ starts at 1 and at_ at 5 without any option.
    levelOpt_ = sub.add_option("--level", level_, fmt::format("The level (1..{})", kLevelCount));
    atOpt_ = sub.add_option("--at", at_, "Seconds of game time after the drive began (0..600)");
    scriptOpt_ = sub.add_option("--script", script_,
                                "Console lines to run from the program's start instead of a drive (launch, wait, press, ...): "
                                "the picture is where they leave the game");
    ghostOpt_ = sub.add_option("--ghost", ghost_,
                               "A replay file whose drive of the level is drawn as a see-through car, at its pose --at "
                               "seconds into that drive (--level defaults to a level file's own level, else the replay's first)");
    sub.add_option("--vehicle", vehicle_, fmt::format("The vehicle (0..{})", kVehicleCount - 1))->capture_default_str();
    sub.add_option("--size", size_, "Width x height in pixels, 16..4096 each")->capture_default_str();
    sub.add_option("--out", out_, "PNG file to write")->required();
    addContentOption(sub, content_);
  }
  std::string validate() override {
    // Three combinations get through these checks: --level with --at, --script alone, and --ghost
    // with --at, where --level may be left out.
    if (scriptOpt_->count() && (levelOpt_->count() || atOpt_->count())) return "--script goes without --level and --at";
    if (scriptOpt_->count() && ghostOpt_->count()) return "--script goes without --ghost";
    if (ghostOpt_->count() && !atOpt_->count()) return "--ghost goes with --at";
    if (!scriptOpt_->count() && !ghostOpt_->count() && !(levelOpt_->count() && atOpt_->count()))
      return "give --level and --at, or --script";
    if (scriptOpt_->count()) {
      std::ifstream in(script_);
      if (!in) return "cannot read the script " + script_;
      // Blank lines and comments are kept here, so an index in lines_ plus one is the line's
      // number in the file.
      for (std::string line; std::getline(in, line);) lines_.push_back(line);
    }
    if (level_ < 1 || level_ > kLevelCount) return fmt::format("levels are 1 to {}", kLevelCount);
    if (vehicle_ < 0 || vehicle_ >= kVehicleCount) return fmt::format("vehicles are 0 to {}", kVehicleCount - 1);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(at_ >= 0 && at_ <= 600)) return "--at is 0 to 600 seconds";
    if (!parseSize(size_, width_, height_)) return "--size takes WIDTHxHEIGHT, e.g. 1280x720, 16 to 4096 each";
    if (std::string why = contentCheck(content_); !why.empty()) return why;
    return "";
  }
  int run() override {
    // The file is made now: a path that cannot be written fails before the drive.
    if (!std::ofstream(out_, std::ios::binary | std::ios::trunc))
      return fail(1, "cannot write " + out_ + ": " + std::strerror(errno));
    // The ghost's replay runs first, on an engine of its own that is gone before the drive's.
    std::optional<sw::view::Drive> ghost;
    if (ghostOpt_->count()) {
      std::string error, warning;
      // Level 0 leaves the choice of level to the loader. The level it settles on is copied to
      // level_ below, so the drive and the ghost are on the same one.
      ghost = sw::ghosts::loadGhost(ghost_, levelOpt_->count() ? level_ : 0, STUNTWAY_VERSION, content_, &error, &warning);
      if (!ghost) {
        // The output file was already created above, so it is taken away again when there is no
        // ghost to draw.
        std::filesystem::remove(out_);
        return fail(2, error);
      }
      if (!warning.empty()) std::cerr << name() << ": " << warning << "\n";
      level_ = ghost->level;
    }
    // A picture changes no progress: the drive is on a profile of its own.
    ScratchProfile profile("stuntway-shot");
    if (profile.path.empty()) return fail(1, "cannot make a scratch profile in the temp folder");
    sw::rt::setLogEcho(false, false, true);  // warnings stay in the debug log
    sw::rt::setLogFile(profile.path + "/debug.log");
    sw::rt::EngineOptions eo;
    eo.profileDir = profile.path;
    eo.contentDir = content_;
    std::string error;
    // Declared after `profile`, so the engine is destroyed before its folder is removed.
    auto engine = bootGame(eo, &error);
    if (!engine) return fail(2, error);
    if (scriptOpt_->count()) {
      for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        // The npos test comes first, so the index used to look for '#' is valid. Leading spaces
        // and tabs do not stop a line from being a comment.
        if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
        auto r = engine->console().execute(line);
        // The first line that fails ends the command, so no picture is drawn of a half-run script.
        // A failure on the third line is reported as FILE:3 with the console's message.
        if (r.code != sw::rt::CommandResult::Ok) return fail(1, fmt::format("{}:{}: {}", script_, i + 1, r.message));
      }
    } else if (!driveToMoment(*engine, level_, vehicle_, at_, &error)) {
      return fail(1, error);
    }
    sw::view::SceneView view;
    sw::view::captureScene(engine->world(), view);
    // The ghost is posed at the same --at as the drive: with 12.5, both cars are shown 12.5
    // seconds into their own drives. Its shapes go in after the capture, which fills the view from
    // the world.
    if (ghost) sw::view::carShapes(ghost->poses.at(at_), sw::view::kGhostAlpha, &*ghost, view.ghosts);
    auto picture = sw::view::pictureOf(view, width_, height_, &error);
    if (!picture) {
      std::error_code ec;
      std::filesystem::remove(out_, ec);  // no empty file left behind as if it were a picture
      return fail(1, error);
    }
    if (!picture->savePng(out_, &error)) return fail(1, error);
    // Reached only once the PNG is saved, so a line on standard output means there is a picture.
    if (scriptOpt_->count()) std::cout << fmt::format("{}: {}\n", script_, out_);
    else if (ghost) std::cout << fmt::format("level {} at {:.2f} s with the ghost of {}: {}\n", level_, at_, ghost_, out_);
    else std::cout << fmt::format("level {} at {:.2f} s: {}\n", level_, at_, out_);
    return 0;
  }

 private:
  int level_ = 1, vehicle_ = 0;
  double at_ = 5;
  std::string size_ = "1280x720", out_, content_, script_, ghost_;
  CLI::Option *levelOpt_ = nullptr, *atOpt_ = nullptr, *scriptOpt_ = nullptr, *ghostOpt_ = nullptr;
  // Filled by validate() from the script file and run in order by run(), which does not open the
  // file again.
  std::vector<std::string> lines_;
  // Stay 0 until validate() has parsed size_; run() relies on that having happened.
  int width_ = 0, height_ = 0;
};

}  // namespace

void addShotCommand(CLI::App& app, CommandSet& set) {
  set.add<ShotCommand>(app, "shot", "Draw one moment of an autopilot drive in 3D as a PNG (no display needed)");
}
