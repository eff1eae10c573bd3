// stuntway ghosts: the best drive of each level that the window races, kept in the profile.
#include <iostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "ghosts/best_drives.h"
#include "runtime/core/log_capture.h"
#include "state/game_bounds.h"

namespace {

class GhostsListCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_flag("--json", json_, "One JSON object: raceBestDrive, and per level its seconds, vehicle and replay");
    addCommonOptions(sub, common_);
  }
  int run() override {
    sw::ghosts::BestDrives best(common_.profile);
    std::vector<std::string> problems;
    const auto drives = best.all(&problems);
    // Problems go to standard error, so the JSON or table on standard output stays whole, and they
    // leave the exit code at 0.
    for (const std::string& p : problems) std::cerr << name() << ": " << p << " (not raced)\n";
    if (json_) {
      // Starting from an object makes an empty profile print {} rather than null. The keys are
      // text and sort as text, so level 10 comes before level 2.
      nlohmann::json levels = nlohmann::json::object();
      for (const auto& d : drives)
        levels[std::to_string(d.level)] = {{"seconds", d.seconds}, {"vehicle", d.vehicle}, {"replay", d.replay}};
      std::cout << nlohmann::json{{"raceBestDrive", best.raceByDefault()}, {"levels", levels}}.dump(2) << "\n";
      return 0;
    }
    std::cout << "the window races the best drive of a level: " << (best.raceByDefault() ? "on" : "off") << "\n";
    if (drives.empty()) std::cout << "no best drives yet\n";
    else std::cout << "level  best      vehicle  replay\n";
    // The widths match the heading above: 5 for the level, 8 for the time with its unit and 7 for
    // the vehicle. A drive of 12.5 seconds shows as " 12.50 s".
    for (const auto& d : drives) std::cout << fmt::format("{:5}  {:6.2f} s  {:7}  {}\n", d.level, d.seconds, d.vehicle, d.replay);
    return 0;
  }

 private:
  CommonOptions common_;
  bool json_ = false;
};

class GhostsRaceCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_option("on|off", value_, "Whether the window races the best drive of the level it enters")
        ->required()
        ->check(CLI::IsMember({"on", "off"}));
    addCommonOptions(sub, common_);
  }
  int run() override {
    std::string error;
    // The parser has already refused words other than on and off, so a value that is not "on"
    // means off. Code 3 is the manual page's "progress that could not be saved".
    if (!sw::ghosts::BestDrives(common_.profile).setRaceByDefault(value_ == "on", &error)) return fail(3, error);
    std::cout << "the window races the best drive of a level: " << value_ << "\n";
    return 0;
  }

 private:
  CommonOptions common_;
  std::string value_;
};

class GhostsForgetCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_option("LEVEL", level_, fmt::format("The level (1..{})", kLevelCount))->required();
    addCommonOptions(sub, common_);
  }
  std::string validate() override {
    // Checked before run() opens the profile, so a level out of range ends with exit code 2 and
    // nothing is forgotten.
    return level_ >= 1 && level_ <= kLevelCount ? "" : fmt::format("levels are 1 to {}", kLevelCount);
  }
  int run() override {
    sw::ghosts::BestDrives best(common_.profile);
    // Asked before forget(), because afterwards a drive just removed could not be told from one
    // that never existed. Both cases succeed; only the message differs.
    const bool had = best.best(level_).has_value();
    std::string error;
    if (!best.forget(level_, &error)) return fail(3, error);
    std::cout << (had ? fmt::format("level {}: best drive forgotten\n", level_)
                      : fmt::format("level {}: no best drive was kept\n", level_));
    return 0;
  }

 private:
  CommonOptions common_;
  int level_ = 0;
};

}  // namespace

void addGhostsCommand(CLI::App& app, CommandSet& set) {
  auto* ghosts = app.add_subcommand("ghosts", "The best drive of each level, which the window races as a ghost");
  // Exactly one of the commands below has to follow `ghosts`; the group does nothing by itself.
  ghosts->require_subcommand(1);
  // This runs before the words after `ghosts` are parsed, hence before the run() of whichever
  // command is chosen, so the log setting is in force when the profile is read.
  ghosts->preparse_callback([](std::size_t) { sw::rt::setLogEcho(false, false); });
  set.add<GhostsListCommand>(*ghosts, "list", "Each level's best drive: its time, vehicle and replay file");
  set.add<GhostsRaceCommand>(*ghosts, "race", "Whether the window races the best drive of the level it enters");
  set.add<GhostsForgetCommand>(*ghosts, "forget", "Take a level's best drive away");
}
