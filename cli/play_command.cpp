#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "commands.h"
#include "game_boot.h"
#include "play/auto_player.h"
#include "play/play_pictures.h"
#include "play/play_shots.h"
#include "play/services_report.h"
#include "profile_dir.h"
#include "platform/app.h"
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

nlohmann::json causesJson(const std::map<std::string, coinledger::CauseTotal>& totals) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [cause, t] : totals) out[cause] = {{"entries", t.entries}, {"coins", t.coins}};
  return out;
}

nlohmann::json reportJson(const AutoPlayer& player, bool ok, double wallSeconds) {
  nlohmann::json levels = nlohmann::json::array();
  for (const LevelRun& r : player.runs())
    levels.push_back({{"level", r.level},
                      {"vehicle", r.vehicle},
                      {"outcome", r.outcome},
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

int fail(const std::string& message) {
  std::cerr << "stuntway play: " << message << "\n";
  return 2;
}

std::string levelBounds() { return fmt::format("levels are 1 to {}", kLevelCount); }

}  // namespace

void addPlayCommand(CLI::App& app, int& exitCode) {
  auto* sub = app.add_subcommand("play", "Play the game by autopilot and print what happens");
  static CommonOptions common;
  static PlayOptions o;
  static int level = 0;
  static std::string levels;
  static int vehicle = -1;
  static CLI::Option* levelOpt = sub->add_option("--level", level, fmt::format("Play this level only (1..{})", kLevelCount));
  sub->add_option("--levels", levels, "Play levels A to B, e.g. 1-3");
  static CLI::Option* vehicleOpt =
      sub->add_option("--vehicle", vehicle, fmt::format("Drive this vehicle (0..{}); default: the profile's", kVehicleCount - 1));
  sub->add_option("--seed", o.seed, "Seed of the random generator (0 or more)")
      ->check(seedNumber())
      ->capture_default_str();
  sub->add_option("--report", o.report, "Write a JSON report to this file; - writes it to standard output");
  sub->add_flag("--quiet", o.quiet, "Print only the summary at the end");
  static std::string clock;
  sub->add_option("--clock", clock,
                  "The wall clock the game sees: real, or a start such as 2026-12-24T09:00 "
                  "(default: a clock standing at 2026-01-01 12:00)");
  sub->add_option("--trace", o.traceDir, "Write each level's drive over its map (PNG) and as CSV into this folder");
  sub->add_option("--report-html", o.reportHtml, "Write the report as one self-contained HTML page");
  static double shotSeconds = 0;
  static CLI::Option* shotsOpt =
      sub->add_option("--report-shots", shotSeconds,
                      "With --report-html: a 3D picture of each level, this many seconds into an autopilot drive of it")
          ->check(CLI::Range(0.0, 600.0));
  sub->add_option("--ads-fill", o.ads.fillRate, "Share of ad loads that fill, 0..1 (0: no ads at all)")
      ->check(CLI::Range(0.0, 1.0))
      ->capture_default_str();
  sub->add_option("--ads-delay", o.ads.loadSeconds, "Seconds from an ad load to its outcome")
      ->check(CLI::Range(0.0f, 3600.0f))
      ->capture_default_str();
  sub->add_option("--ads-play", o.ads.playSeconds, "Seconds an interstitial or rewarded video is on screen")
      ->check(CLI::Range(0.0f, 3600.0f))
      ->capture_default_str();
  sub->add_flag("--keep-going", o.keepGoing,
                "Go on to the next level after one that was not completed (the exit code is still 1)");
  sub->add_flag("--all-vehicles", o.allVehicles,
                "Unlock every vehicle of the profile before the play (the special vehicle's timer taken as run out)");
  addCommonOptions(*sub, common);
  sub->callback([&exitCode] {
    exitCode = [&]() -> int {
      if (levelOpt->count() && !levels.empty()) return fail("give --level or --levels, not both");
      if (shotsOpt->count() && o.reportHtml.empty()) return fail("--report-shots goes with --report-html");
      if (levelOpt->count()) {
        if (level < 1 || level > kLevelCount) return fail(levelBounds());
        o.first = o.last = level;
      }
      if (!levels.empty() && !parseLevelRange(levels, o.first, o.last))
        return fail("--levels takes A-B, for example 1-3");
      if (o.first || o.last) {
        if (o.first < 1 || o.first > kLevelCount || o.last < 1 || o.last > kLevelCount) return fail(levelBounds());
        if (o.first > o.last) return fail("--levels A-B needs A <= B");
      }
      if (vehicleOpt->count()) {
        if (vehicle < 0 || vehicle >= kVehicleCount) return fail(fmt::format("vehicles are 0 to {}", kVehicleCount - 1));
        o.vehicle = vehicle;
      }
      std::error_code ec;
      if (std::filesystem::exists(common.profile, ec) && !std::filesystem::is_directory(common.profile, ec))
        return fail("the profile " + common.profile + " is not a folder");
      std::filesystem::create_directories(common.profile, ec);
      if (ec) return fail("cannot create the profile " + common.profile + ": " + ec.message());

      std::optional<sw::DateTime> clockStart;
      if (!clock.empty() && clock != "real") {
        clockStart = sw::DateTime::parse(clock);
        if (!clockStart) return fail("--clock takes real or a date and time such as 2026-12-24T09:00");
      }
      if (std::string why = contentProblem(common.content); !why.empty())
        return fail("the content folder " + common.content + " cannot be used: " + why);

      sw::rt::setLogEcho(false, true);  // the engine's warnings and errors reach the player too
      sw::rt::setLogFile(common.profile + "/debug.log");
      sw::rt::EngineOptions eo;
      eo.profileDir = common.profile;
      eo.contentDir = common.content;
      eo.seed = o.seed;
      eo.realClock = clock == "real";
      eo.ads = o.ads;
      std::string bootError;
      auto booted = bootGame(eo, &bootError);
      if (!booted) return fail(bootError);
      sw::rt::Engine& engine = *booted;
      tellMovedAside("play", engine.prefs());
      if (!engine.prefs().persistent()) return fail(cannotOpenMessage(common.profile, engine.prefs()));
      if (clockStart) engine.clock().set(*clockStart);

      // The report files are opened before the play: a path that cannot be written fails now.
      const bool reportToStdout = o.report == "-";
      std::ofstream reportFile, htmlFile;
      auto openReport = [](std::ofstream& f, const std::string& path) {
        f.open(path, std::ios::trunc);
        return f ? std::string() : "cannot write the report " + path + ": " + std::strerror(errno);
      };
      if (!o.report.empty() && !reportToStdout)
        if (std::string e = openReport(reportFile, o.report); !e.empty()) return fail(e);
      if (!o.reportHtml.empty())
        if (std::string e = openReport(htmlFile, o.reportHtml); !e.empty()) return fail(e);
      if (!o.traceDir.empty()) {
        std::error_code traceEc;
        std::filesystem::create_directories(o.traceDir, traceEc);
        if (traceEc) return fail("cannot create " + o.traceDir + ": " + traceEc.message());
      }

      // With the report on standard output, the timeline goes to standard error.
      std::FILE* lines = reportToStdout ? stderr : stdout;
      Timeline timeline(lines, !o.quiet, !o.quiet && ::isatty(::fileno(lines)));
      AutoPlayer player(engine, o, timeline);
      auto t0 = std::chrono::steady_clock::now();
      bool ok = player.run();
      double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      player.tallyCoins();
      timeline.clearProgress();

      nlohmann::json report = reportJson(player, ok, wall);
      const auto& p = report["progress"];
      timeline.line(fmt::format("-- {}: {} of {} levels completed", ok ? "done" : "stopped",
                                std::count_if(player.runs().begin(), player.runs().end(),
                                              [](const LevelRun& r) { return r.outcome == "completed"; }),
                                player.lastLevel() - player.firstLevel() + 1));
      if (!ok) timeline.line("   reason: " + player.stopReason());
      if (const int broken = coinledger::brokenRules(); broken > 0)
        timeline.line(fmt::format("   coins: {} rule(s) of the coin ledger broke (see the debug log)", broken));
      timeline.line(fmt::format("   coins {}, unlocked levels {}, completed {}", p["coins"].get<int>(),
                                p["unlockedLevels"].get<int>(), p["completedLevels"].dump()));
      timeline.line(fmt::format("   {:.1f} s of game time in {:.2f} s ({:.0f}x real time)", player.gameSeconds(), wall,
                                wall > 0 ? player.gameSeconds() / wall : 0.0));
      // Stored strings are the player's bytes: one that is no UTF-8 is written with U+FFFD.
      const std::string reportText = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
      if (reportToStdout) {
        std::cout << reportText << "\n" << std::flush;
      } else if (!o.report.empty()) {
        reportFile << reportText << "\n";
        reportFile.close();
        if (!reportFile) return fail("cannot write the report " + o.report);
      }
      std::string error;
      if (!o.traceDir.empty() && !writeTraces(o.traceDir, common.content, player.runs(), &error)) return fail(error);
      if (!o.reportHtml.empty()) {
        std::map<int, std::string> shots;
        if (shotsOpt->count()) {
          std::string why;
          shots = levelShots(player.runs(), shotSeconds, common.content, &why);
          if (!why.empty()) std::cerr << "stuntway play: the report goes without some 3D pictures: " << why << "\n";
        }
        htmlFile << htmlReport(report, player.runs(), player.coinHistory(), common.content, shots);
        htmlFile.close();
        if (!htmlFile) return fail("cannot write the report " + o.reportHtml);
      }
      if (tellWriteFailure("play", engine.prefs())) return kExitNotSaved;
      return ok ? 0 : 1;
    }();
  });
}
