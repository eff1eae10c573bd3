/*
 * Runs a script of console commands on a booted engine and turns the outcome into an exit code.
 * The script is read whole before anything is booted, then the profile is chosen, the engine
 * booted and its store checked; only then do the lines run, inside an optional recording. The
 * script's output goes to standard output, while failures and notes go to standard error. Objects
 * in run() are declared in the order they depend on each other, because they are destroyed in
 * reverse.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "commands.h"
#include "interrupts.h"
#include "scratch_profile.h"
#include "game_boot.h"
#include "replay/recorder.h"
#include "runtime/core/console.h"
#include "runtime/core/log_capture.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "store_messages.h"

namespace {

// The whole script: a file, or standard input for "-". False (with the reason) when it cannot
// be read, a folder included (a stream on a folder opens, then reads nothing).
bool readScript(const std::string& path, std::string& text, std::string& why) {
  std::stringstream buffer;
  if (path == "-") {
    buffer << std::cin.rdbuf();
    if (std::cin.bad()) {
      why = "standard input failed";
      return false;
    }
    text = buffer.str();
    return true;
  }
  // The error_code form does not throw: a path that cannot be examined counts as no folder and
  // goes on to the open below, which reports the reason from errno.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    why = "it is a folder";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  buffer << in.rdbuf();
  // Only bad() is tested. An empty file sets the fail bit of `buffer`, as no characters were
  // inserted, but it is a valid script with empty text.
  if (in.bad()) {
    why = "read error";
    return false;
  }
  text = buffer.str();
  return true;
}

class RunCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_option("SCRIPT", script_, "The script file; - reads standard input")->required();
    sub.add_option("--seed", seed_, "Seed of the random generator (0 or more)")->check(seedNumber())->capture_default_str();
    sub.add_flag("--verbose", verbose_, "Echo the debug log's information and warning lines too");
    sub.add_option("--record", record_, "Write the run's replay to this file (stuntway replay FILE re-simulates it)");
    sub.add_flag("--temp-profile", tempProfile_,
                 "Run on a fresh profile in a temp folder, removed afterwards (what a run without --profile does)");
    profileOpt_ = addCommonOptions(sub, common_);
    profileOpt_->description("Run on this player profile folder (default: a fresh one in a temp folder, removed afterwards)");
  }
  std::string validate() override { return contentCheck(common_.content); }
  int run() override {
    std::string text, why;
    if (!readScript(script_, text, why)) return fail(2, "cannot read " + script_ + ": " + why);
    // Errors reach the terminal; warnings go to the debug log unless verbose.
    sw::rt::setLogEcho(verbose_, verbose_, true);
    // Declared before the engine so that it is destroyed after it: the folder must outlast
    // everything that has files open in it.
    std::optional<ScratchProfile> scratch;
    // A script edits the profile it runs on: a player's progress only when it is named.
    if (tempProfile_ || !profileOpt_->count()) {
      scratch.emplace("stuntway-run");
      if (scratch->path.empty()) return fail(2, "cannot make a temp profile");
      common_.profile = scratch->path;
    }
    sw::rt::EngineOptions o;
    o.profileDir = common_.profile;
    o.contentDir = common_.content;
    o.seed = seed_;
    std::string error;
    // A refused boot, like an unreadable script, ends with 2 before any line has run.
    auto engine = bootGame(o, &error);
    if (!engine) return fail(2, error);
    sw::rt::setLogFile(common_.profile + "/debug.log");
    tellMovedAside("run", engine->prefs());
    // Its writes would live in memory only and be lost.
    if (!engine->prefs().persistent())
      return fail(openFailureExit(engine->prefs()), cannotOpenMessage(common_.profile, engine->prefs()));
    std::string out, failure;
    const std::string name = script_ == "-" ? "<stdin>" : script_;
    // Declared after the engine it refers to, so it is gone first. begin() comes before the script
    // so that the recording covers its first line.
    std::optional<replay::Recorder> recorder;
    if (!record_.empty()) {
      recorder.emplace(*engine, replay::RecorderOptions{.mode = "run", .program = STUNTWAY_VERSION, .commandLine = this->name() + " " + name});
      recorder->begin();
    }
    interrupts::catchAll();
    int code = engine->console().runScript(text, name, out, failure);
    interrupts::restore();
    if (recorder) {
      // A script that stops still gets its replay written, with the failure as the reason; an
      // empty reason goes with code 0.
      recorder->finish(code == 0 ? "" : "the script stopped: " + failure);
      std::string why;
      if (!recorder->write(record_, &why)) {
        // The script's own output and failure are printed before this early return, so an
        // unwritable replay file does not hide them. The exit code is then 2 whatever the script's
        // was.
        std::cout << out << std::flush;
        std::cerr << failure;
        return fail(2, why);
      }
    }
    std::cout << out << std::flush;
    std::cerr << failure;
    // The write failure is told in either case, as it is tested first, but it changes the exit
    // code only of a script that succeeded: 0 becomes 3, while a script's own nonzero code is
    // kept.
    if (tellWriteFailure("run", engine->prefs()) && code == 0) code = kExitNotSaved;
    if (code == 0) std::cerr << "script " << name << ": ok\n";
    // A scratch profile's debug log goes away with its folder, so the note then points to
    // --verbose instead of naming the file. One warning reads "1 warning", three read "3
    // warnings".
    if (const std::size_t warnings = sw::rt::warningCount(); warnings > 0 && !verbose_)
      std::cerr << "stuntway run: " << warnings << " warning" << (warnings == 1 ? "" : "s")
                << (scratch ? std::string(" (not shown; --verbose shows them)") : " in " + common_.profile + "/debug.log")
                << "\n";
    sw::rt::setLogFile("");
    return code;
  }

 private:
  CommonOptions common_;
  std::string script_, record_;
  std::uint64_t seed_ = 1;
  bool verbose_ = false;
  bool tempProfile_ = false;
  // Kept for its count(): run() must know whether --profile was given, not merely which folder
  // common_ holds.
  CLI::Option* profileOpt_ = nullptr;
};

}  // namespace

void addRunCommand(CLI::App& app, CommandSet& set) {
  set.add<RunCommand>(app, "run", "Run a session script (one console command a line)");
}
