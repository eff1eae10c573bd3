/*
 * Runs the play command: reads its options, boots the game on a profile, lets the autopilot play
 * and reports the result. Control passes through define, validate and run, which share the option
 * members; validate also completes them, turning the raw level, vehicle and clock values into
 * those used later. run opens the output files before the play and records it, then writes the
 * replays, builds the JSON report, prints the summary and writes the files. The replays go first
 * because they set the paths that the report quotes. After a play the exit code tells the first
 * of: failed output, unsaved profile, interrupt, levels not completed.
 */
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "commands.h"
#include "interrupts.h"
#include "output_file.h"
#include "game_boot.h"
#include "play/auto_player.h"
#include "play/play_pictures.h"
#include "play/play_replays.h"
#include "play/play_shots.h"
#include "play/services_report.h"
#include "profile_dir.h"
#include "platform/app.h"
#include "replay/recorder.h"
#include "runtime/core/app_services.h"
#include "runtime/core/log_capture.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "store_messages.h"
#include "state/coin_ledger.h"
#include "state/levels_stamp.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace {

// Seconds as the report gives them: to the hundredth, all a frame of 1/60 s can tell apart.
double hundredths(double seconds) { return std::round(seconds * 100.0) / 100.0; }

// Reads the game's state as it stands at the call, so it belongs after the play. A position in the
// stamp is a level number and position 0 is passed over: a stamp of 01101 gives completed levels
// 1, 2 and 4.
nlohmann::json progressJson() {
  std::string stamp = levels_stamp::stored();
  nlohmann::json done = nlohmann::json::array();
  for (std::size_t i = 1; i < stamp.size(); ++i)
    if (stamp[i] == '1') done.push_back(i);
  return {{"coins", StaticVariables::_iTotalCoins()},
          {"unlockedLevels", StaticVariables::_iUnlockedLevels()},
          {"selectedVehicle", StaticVariables::_iSelectedVechicle()},
          {"unlockedCars", Keys::UnlockedCars.get()},
          {"completedLevels", done},
          {"levelsStamp", stamp}};
}

// Starting from an explicit object makes an empty map come out as an empty object and not as null,
// so readers find the same type either way.
nlohmann::json causesJson(const std::map<std::string, coinledger::CauseTotal>& totals) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [cause, t] : totals) out[cause] = {{"entries", t.entries}, {"coins", t.coins}};
  return out;
}

// Builds the report from the finished player and is the source of the keys that the summary and
// the HTML page read back. Renaming one here breaks them at run time, not at compile time. Times
// are rounded here, while the HTML levels table takes the unrounded ones from the runs.
nlohmann::json reportJson(const AutoPlayer& player, bool ok, double wallSeconds) {
  nlohmann::json levels = nlohmann::json::array();
  for (const LevelRun& r : player.runs())
    levels.push_back({{"level", r.level},
                      {"vehicle", r.vehicle},
                      {"outcome", outcomeText(r.outcome)},
                      {"reason", r.reason},
                      {"gameSeconds", hundredths(r.gameSeconds)},
                      {"savePoints", r.savePoints},
                      {"falls", r.falls},
                      {"revives", r.revives},
                      {"retries", r.retries},
                      {"holds", r.holds},
                      {"holdSeconds", hundredths(r.holdSeconds)},
                      {"coinsBefore", r.coinsBefore},
                      {"coinsAfter", r.coinsAfter},
                      {"replay", r.replay},
                      {"coinsByCause", causesJson(r.coinsByCause)}});
  return {{"completed", ok},
          {"stopReason", player.stopReason()},
          {"firstLevel", player.firstLevel()},
          {"lastLevel", player.lastLevel()},
          {"levels", levels},
          {"gameSeconds", hundredths(player.gameSeconds())},
          {"wallSeconds", hundredths(wallSeconds)},
          {"saveFailure", player.engine().prefs().writeFailure()},
          {"coins",
           {{"byCause", causesJson(player.sessionCoins())},
            {"entries", player.coinEntries()},
            {"rulesBroken", coinledger::brokenRules()}}},
          {"progress", progressJson()},
          {"services", servicesReportJson()}};
}

std::string levelBounds() { return fmt::format("levels are 1 to {}", kLevelCount); }

// define binds the option members by reference, so the object has to stay alive and in place until
// the command line has been parsed.
class PlayCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    defineLevelOptions(sub);
    defineReportOptions(sub);
    defineAdsOptions(sub);
    sub.add_flag("--keep-going", o_.keepGoing,
                 "Go on to the next level after one that was not completed (the exit code is still 1)");
    sub.add_flag("--all-vehicles", o_.allVehicles,
                 "Unlock every vehicle of the profile before the play (the special vehicle's timer taken as run out)");
    sub.add_flag("--all-levels", o_.allLevels, "Unlock every level of the profile before the play");
    sub.add_option("--record", o_.recordDir,
                   "Write the play's replays into this folder: session.swr and level_NNN.swr for each level");
    addCommonOptions(sub, common_);
  }

  // Returns the first problem as a message, or an empty string when there is none. Whether an
  // option was given is asked of its count, not its value: 0 seconds is valid for --report-shots,
  // and a vehicle of -1 typed by the user has to be refused.
  std::string validate() override {
    if (levelOpt_->count() && !levels_.empty()) return "give --level or --levels, not both";
    if (shotsOpt_->count() && o_.reportHtml.empty()) return "--report-shots goes with --report-html";
    if (o_.report == "-" && o_.reportHtml == "-") return "only one of --report and --report-html can go to standard output";
    if (std::string why = resolveLevels(); !why.empty()) return why;
    if (vehicleOpt_->count()) {
      if (vehicle_ < 0 || vehicle_ >= kVehicleCount) return fmt::format("vehicles are 0 to {}", kVehicleCount - 1);
      // Left unset without --vehicle, which keeps the profile's own choice.
      o_.vehicle = vehicle_;
    }
    // Three cases: without --clock the default standing clock remains, real is passed on by boot,
    // and a date is parsed into clockStart_, which boot sets on the engine.
    if (!clock_.empty() && clock_ != "real") {
      clockStart_ = sw::DateTime::parse(clock_);
      if (!clockStart_) return "--clock takes real or a date and time such as 2026-12-24T09:00";
    }
    if (std::string why = contentCheck(common_.content); !why.empty()) return why;
    return "";
  }

  int run() override {
    // Errors reach the player; warnings go to the debug log (counted in the summary) unless verbose.
    sw::rt::setLogEcho(verbose_, verbose_, true);
    std::string error;
    // Used when booting fails for a reason other than the profile's store, for which boot puts in
    // a code of its own.
    int bootExit = 2;
    auto engine = boot(&error, bootExit);
    if (!engine) return fail(bootExit, error);
    if (std::string e = openOutputs(); !e.empty()) return fail(2, e);

    // With the report on standard output, the timeline goes to standard error.
    std::FILE* lines = reportToStdout() ? stderr : stdout;
    // Progress is rewritten in place only on a terminal; in a file or pipe the rewrites would pile
    // up.
    Timeline timeline(lines, !o_.quiet, !o_.quiet && ::isatty(::fileno(lines)));
    AutoPlayer player(*engine, o_, timeline);
    // Every play is recorded: a level that is not completed leaves its replay for the report.
    replay::Recorder recorder(*engine, {.mode = "play", .program = STUNTWAY_VERSION, .commandLine = name()});
    // This callback and the tap below hold references to locals of run and have to be set before
    // player.run().
    player.beforeLaunch = [&] {
      recorder.begin();
      recorder.launched();
    };
    // The tap also sees events under --quiet, so the replays carry the same notes whether or not
    // the lines are printed. Events that come while the player is observing are left out.
    timeline.tap = [&](const std::string& text) {
      if (!player.observing()) recorder.note(text);
    };
    auto t0 = std::chrono::steady_clock::now();
    // Interrupts are caught for the play alone. An interrupted play still goes through the
    // replays, the report and the summary below, and the interrupt's exit code is asked for after
    // that.
    interrupts::catchAll();
    bool ok = player.run();
    interrupts::restore();
    // Later timeline events must not add notes to a recording that is being finished.
    timeline.tap = nullptr;
    recorder.finish(player.stopReason());
    player.tallyCoins();
    std::vector<std::string> replays;
    // A replay that cannot be written is told on standard error and changes neither the report's
    // writing nor the exit code.
    if (std::string e = writeReplays(recorder, replayPlan(o_, common_.profile), player.runs(), replays); !e.empty())
      std::cerr << name() << ": " << e << "\n";
    // Includes writing the replays, but not the report or the 3D pictures.
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    timeline.clearProgress();

    const nlohmann::json report = reportJson(player, ok, wall);
    printSummary(timeline, player, report, ok, wall);
    for (const std::string& path : replays) timeline.line("   replay: " + path);
    if (std::string e = writeOutputs(player, report); !e.empty()) return fail(2, e);
    // Asked before the interrupt and the level result, so the code for an unsaved profile wins
    // over both.
    if (tellWriteFailure("play", engine->prefs())) return kExitNotSaved;
    if (const int code = interrupts::exitCode(); code != 0) return code;  // the analytics log is flushed as the engine goes
    return ok ? 0 : 1;
  }

 private:
  void defineLevelOptions(CLI::App& sub) {
    levelOpt_ = sub.add_option("--level", level_, fmt::format("Play this level only (1..{})", kLevelCount));
    sub.add_option("--levels", levels_, "Play levels A to B, e.g. 1-3");
    vehicleOpt_ = sub.add_option("--vehicle", vehicle_,
                                 fmt::format("Drive this vehicle (0..{}); default: the profile's", kVehicleCount - 1));
    sub.add_option("--seed", o_.seed, "Seed of the random generator (0 or more)")->check(seedNumber())->capture_default_str();
    sub.add_option("--clock", clock_,
                   "The wall clock the game sees: real, or a start such as 2026-12-24T09:00 "
                   "(default: a clock standing at 2026-01-01 12:00)");
  }
  void defineReportOptions(CLI::App& sub) {
    sub.add_option("--report", o_.report, "Write a JSON report to this file; - writes it to standard output");
    sub.add_flag("--quiet", o_.quiet, "Print only the summary at the end");
    sub.add_flag("--verbose", verbose_, "Echo the debug log's information and warning lines too");
    sub.add_option("--trace", o_.traceDir, "Write each level's drive over its map (PNG) and as CSV into this folder");
    sub.add_option("--report-html", o_.reportHtml,
                   "Write the report as one self-contained HTML page to this file; - writes it to standard output");
    shotsOpt_ = sub.add_option("--report-shots", shotSeconds_,
                               "With --report-html: a 3D picture of each level, this many seconds into an autopilot drive of it")
                    ->check(CLI::Range(0.0, 600.0));
  }
  void defineAdsOptions(CLI::App& sub) {
    sub.add_option("--ads-fill", o_.ads.fillRate, "Share of ad loads that fill, 0..1 (0: no ads at all)")
        ->check(CLI::Range(0.0, 1.0))
        ->capture_default_str();
    sub.add_option("--ads-delay", o_.ads.loadSeconds, "Seconds from an ad load to its outcome")
        ->check(CLI::Range(0.0f, 3600.0f))
        ->capture_default_str();
    sub.add_option("--ads-play", o_.ads.playSeconds, "Seconds an interstitial or rewarded video is on screen")
        ->check(CLI::Range(0.0f, 3600.0f))
        ->capture_default_str();
  }

  // --level or --levels as the first and last level to play; "" when they are in bounds.
  std::string resolveLevels() {
    // With --level 5, first and last both become 5. With neither option both stay 0, which leaves
    // the start to the profile's highest unlocked level.
    if (levelOpt_->count()) {
      if (level_ < 1 || level_ > kLevelCount) return levelBounds();
      o_.first = o_.last = level_;
    }
    if (!levels_.empty() && !parseLevelRange(levels_, o_.first, o_.last)) return "--levels takes A-B, for example 1-3";
    // Bounds are checked before the order: 0-3 gets the bounds message, 5-2 the one about A <= B.
    if (o_.first || o_.last) {
      if (o_.first < 1 || o_.first > kLevelCount || o_.last < 1 || o_.last > kLevelCount) return levelBounds();
      if (o_.first > o_.last) return "--levels A-B needs A <= B";
    }
    return "";
  }

  // The engine on the profile, its debug log in the profile; null with the reason.
  std::unique_ptr<sw::rt::Engine> boot(std::string* error, int& exitCode) {
    sw::rt::EngineOptions eo;
    eo.profileDir = common_.profile;
    eo.contentDir = common_.content;
    eo.seed = o_.seed;
    eo.realClock = clock_ == "real";
    eo.ads = o_.ads;
    auto engine = bootGame(eo, error);
    if (!engine) return nullptr;
    sw::rt::setLogFile(common_.profile + "/debug.log");
    tellMovedAside("play", engine->prefs());
    // A store that does not persist would lose the play's progress, so the command ends here, with
    // the message and exit code that fit the reason it could not be opened.
    if (!engine->prefs().persistent()) {
      *error = cannotOpenMessage(common_.profile, engine->prefs());
      exitCode = openFailureExit(engine->prefs());
      return nullptr;
    }
    // Set before the engine is handed to the player, so that the whole play sees the chosen time.
    if (clockStart_) engine->clock().set(*clockStart_);
    return engine;
  }

  // At most one of the two is a dash, as validate has made sure.
  bool reportToStdout() const { return o_.report == "-" || o_.reportHtml == "-"; }

  // The report files are opened before the play: a place that cannot be written fails now.
  std::string openOutputs() {
    // Only opened here; the contents follow in writeOutputs after the play.
    if (!o_.report.empty())
      if (std::string e = reportFile_.open(o_.report, '{'); !e.empty()) return e;
    if (!o_.reportHtml.empty())
      if (std::string e = htmlFile_.open(o_.reportHtml, '<'); !e.empty()) return e;
    if (!o_.recordDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(o_.recordDir, ec);
      if (ec) return "cannot create " + o_.recordDir + ": " + ec.message();
    }
    if (!o_.traceDir.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(o_.traceDir, ec);
      if (ec) return "cannot create " + o_.traceDir + ": " + ec.message();
    }
    return "";
  }

  void printSummary(Timeline& timeline, const AutoPlayer& player, const nlohmann::json& report, bool ok,
                           double wall) const {
    const auto& p = report["progress"];
    // The total counts the levels of the range, reached or not, just as the HTML page's summary
    // does.
    timeline.line(fmt::format("-- {}: {} of {} levels completed", ok ? "done" : "stopped",
                              std::count_if(player.runs().begin(), player.runs().end(),
                                            [](const LevelRun& r) { return r.outcome == LevelOutcome::Completed; }),
                              player.lastLevel() - player.firstLevel() + 1));
    if (!ok) timeline.line("   reason: " + player.stopReason());
    if (const int broken = coinledger::brokenRules(); broken > 0)
      timeline.line(fmt::format("   coins: {} rule(s) of the coin ledger broke (see the debug log)", broken));
    timeline.line(fmt::format("   coins {}, unlocked levels {}, completed {}", p["coins"].get<int>(),
                              p["unlockedLevels"].get<int>(), p["completedLevels"].dump()));
    // The guard avoids dividing by a zero wall time; 90 s of game time in 1.5 s gives 60x.
    timeline.line(fmt::format("   {:.1f} s of game time in {:.2f} s ({:.0f}x real time)", player.gameSeconds(), wall,
                              wall > 0 ? player.gameSeconds() / wall : 0.0));
    // With --verbose the warnings have been echoed already, so the pointer to the log is left out.
    if (const std::size_t warnings = sw::rt::warningCount(); warnings > 0 && !verbose_)
      timeline.line(fmt::format("   {} warning{} in {}/debug.log", warnings, warnings == 1 ? "" : "s", common_.profile));
  }

  // The JSON report, the traces and the HTML page; "" when all were written.
  std::string writeOutputs(const AutoPlayer& player, const nlohmann::json& report) {
    // Stored strings are the player's bytes: one that is no UTF-8 is written with U+FFFD.
    const std::string reportText = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // The JSON goes out first, so a failure in the traces or the page leaves it finished.
    if (reportFile_.isOpen())
      if (std::string e = reportFile_.finish(reportText + "\n"); !e.empty()) return e;
    std::string error;
    if (!o_.traceDir.empty() && !writeTraces(o_.traceDir, common_.content, player.runs(), &error)) return error;
    if (o_.reportHtml.empty()) return "";
    std::map<int, std::string> shots;
    if (shotsOpt_->count()) {
      std::string why;
      // Missing 3D pictures do not fail the command: the page is written without them and the
      // reason is printed.
      shots = levelShots(player.runs(), shotSeconds_, common_.content, &why);
      if (!why.empty()) std::cerr << name() << ": the report goes without some 3D pictures: " << why << "\n";
    }
    return htmlFile_.finish(htmlReport(report, player.runs(), player.coinHistory(), common_.content, shots, shotSeconds_));
  }

  CommonOptions common_;
  PlayOptions o_;
  int level_ = 0;
  std::string levels_;
  int vehicle_ = -1;
  std::string clock_;
  bool verbose_ = false;
  std::optional<sw::DateTime> clockStart_;
  double shotSeconds_ = 0;
  // Set by define and asked for count() in validate and afterwards, so define has to run first.
  CLI::Option* levelOpt_ = nullptr;
  CLI::Option* vehicleOpt_ = nullptr;
  CLI::Option* shotsOpt_ = nullptr;
  OutputFile reportFile_, htmlFile_;
};

}  // namespace

void addPlayCommand(CLI::App& app, CommandSet& set) {
  set.add<PlayCommand>(app, "play", "Play the game by autopilot and print what happens");
}
