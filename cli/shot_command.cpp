// stuntway shot: one moment of an autopilot drive drawn in 3D, offscreen, as a PNG.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <iostream>

#include <fmt/format.h>

#include "commands.h"
#include "game_boot.h"
#include "moment.h"
#include "profile_dir.h"
#include "scratch_profile.h"
#include "render3d/picture.h"
#include "runtime/core/log_capture.h"
#include "state/game_bounds.h"

namespace {

// "1280x720" -> 1280, 720; false for anything else or outside 16..4096.
bool parseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 16 || h < 16 || w > 4096 || h > 4096) return false;
  width = w;
  height = h;
  return true;
}

class ShotCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_option("--level", level_, fmt::format("The level (1..{})", kLevelCount))->required();
    sub.add_option("--at", at_, "Seconds of game time after the drive began (0..600)")->required();
    sub.add_option("--vehicle", vehicle_, fmt::format("The vehicle (0..{})", kVehicleCount - 1))->capture_default_str();
    sub.add_option("--size", size_, "Width x height in pixels, 16..4096 each")->capture_default_str();
    sub.add_option("--out", out_, "PNG file to write")->required();
    addContentOption(sub, content_);
  }
  std::string validate() override {
    if (level_ < 1 || level_ > kLevelCount) return fmt::format("levels are 1 to {}", kLevelCount);
    if (vehicle_ < 0 || vehicle_ >= kVehicleCount) return fmt::format("vehicles are 0 to {}", kVehicleCount - 1);
    if (!(at_ >= 0 && at_ <= 600)) return "--at is 0 to 600 seconds";
    if (!parseSize(size_, width_, height_)) return "--size takes WIDTHxHEIGHT, e.g. 1280x720, 16 to 4096 each";
    if (std::string why = contentCheck(content_); !why.empty()) return why;
    return "";
  }
  int run() override {
    // The file is made now: a path that cannot be written fails before the drive.
    if (!std::ofstream(out_, std::ios::binary | std::ios::trunc))
      return fail(1, "cannot write " + out_ + ": " + std::strerror(errno));
    // A picture changes no progress: the drive is on a profile of its own.
    ScratchProfile profile("stuntway-shot");
    if (profile.path.empty()) return fail(1, "cannot make a scratch profile in the temp folder");
    sw::rt::setLogEcho(false, false, true);  // warnings stay in the debug log
    sw::rt::setLogFile(profile.path + "/debug.log");
    sw::rt::EngineOptions eo;
    eo.profileDir = profile.path;
    eo.contentDir = content_;
    std::string error;
    auto engine = bootGame(eo, &error);
    if (!engine) return fail(2, error);
    if (!driveToMoment(*engine, level_, vehicle_, at_, &error)) return fail(1, error);
    auto picture = sw::view::pictureOf(engine->world(), width_, height_, &error);
    if (!picture) {
      std::error_code ec;
      std::filesystem::remove(out_, ec);  // no empty file left behind as if it were a picture
      return fail(1, error);
    }
    if (!picture->savePng(out_, &error)) return fail(1, error);
    std::cout << fmt::format("level {} at {:.2f} s: {}\n", level_, at_, out_);
    return 0;
  }

 private:
  int level_ = 1, vehicle_ = 0;
  double at_ = 5;
  std::string size_ = "1280x720", out_, content_;
  int width_ = 0, height_ = 0;
};

}  // namespace

void addShotCommand(CLI::App& app, CommandSet& set) {
  set.add<ShotCommand>(app, "shot", "Draw one moment of an autopilot drive in 3D as a PNG (no display needed)");
}
