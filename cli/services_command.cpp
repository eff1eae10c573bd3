// stuntway services show: the profile's leaderboards and achievements, as the game-services
// stand-in keeps them.
#include <iostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "runtime/core/log_capture.h"
#include "runtime/services/local_game_services.h"

namespace {

// Reads the record file straight from the profile folder and boots no engine. The text and --json
// forms print the same two collections.
class ServicesShowCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_flag("--json", json_, "One JSON object: leaderboards, achievements");
    addCommonOptions(sub, common_);
  }
  int run() override {
    const std::string path = common_.profile + "/game_services.json";
    std::string error;
    auto record = sw::rt::LocalGameServices::readRecord(path, &error);
    // The error text decides, not the record: any message ends the command with 2 before anything
    // is printed.
    if (!error.empty()) return fail(2, error);
    if (json_) {
      nlohmann::json out = {{"leaderboards", record.leaderboards}, {"achievements", record.achievements}};
      std::cout << out.dump(2) << "\n";
      return 0;
    }
    // An empty collection reads "leaderboards (best score): none"; otherwise the heading stands
    // alone and one indented line follows for each entry.
    std::cout << "leaderboards (best score)" << (record.leaderboards.empty() ? ": none" : "") << "\n";
    for (auto& [id, score] : record.leaderboards) std::cout << "  " << id << " = " << score << "\n";
    std::cout << "achievements (progress)" << (record.achievements.empty() ? ": none" : "") << "\n";
    for (auto& [id, percent] : record.achievements) std::cout << fmt::format("  {} = {}%\n", id, percent);
    return 0;
  }

 private:
  CommonOptions common_;
  bool json_ = false;
};

}  // namespace

void addServicesCommand(CLI::App& app, CommandSet& set) {
  auto* services = app.add_subcommand("services", "Read a profile's game services: leaderboards and achievements");
  services->require_subcommand(1);
  // Runs before the arguments of `services` are parsed, so the echo is already set when `show`
  // does its work. The count of remaining arguments is not needed.
  services->preparse_callback([](std::size_t) { sw::rt::setLogEcho(false, false); });
  set.add<ServicesShowCommand>(*services, "show", "The best score of each leaderboard and each achievement's progress");
}
