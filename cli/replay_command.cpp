// stuntway replay FILE: a recorded run re-simulated headless, with its timeline and its end.
#include <chrono>
#include <iostream>

#include <fmt/format.h>

#include "commands.h"
#include "interrupts.h"
#include "play/auto_player.h"
#include "play/timeline.h"
#include "replay/replay_runner.h"
#include "runtime/boot/engine.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/stop_request.h"
#include "state/levels_stamp.h"
#include "state/static_variables.h"

namespace {

// Plays a recording back through `ReplayRunner` step by step, with an `AutoPlayer` used purely as
// a watcher that tells the timeline what happens. Exit codes: 0 when the replay ran to its end, 1
// when `--verify` found a difference, 2 when the recording could not be opened, or the interrupt's
// own code.
class ReplayCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_option("FILE", file_, "The replay file (written by play --record, run --record, window --record)")->required();
    sub.add_flag("--verify", verify_,
                 "Compare every frame, the final state and the stored values with the recording's (exit 1 on a difference)");
    sub.add_flag("--quiet", quiet_, "Print only the summary at the end");
    sub.add_flag("--verbose", verbose_, "Echo the debug log's information and warning lines too");
    addContentOption(sub, content_);
  }

  std::string validate() override { return contentCheck(content_); }

  int run() override {
    // The first two switches follow `--verbose`; the third stays on whatever the options are.
    sw::rt::setLogEcho(verbose_, verbose_, true);
    Timeline timeline(stdout, !quiet_, false);
    // Declared ahead of the options because the note callback captures this pointer by reference
    // and reads the engine through it. A note can only be told once `open()` has returned and the
    // pointer is set.
    std::unique_ptr<replay::ReplayRunner> runner;
    replay::RunnerOptions ro;
    ro.program = STUNTWAY_VERSION;
    ro.contentDir = content_;
    // The recording's own remarks (what its player did and why), where they were made.
    ro.onNote = [&](long, const std::string& text) { timeline.event(runner->engine().world().timePrecise(), "{}", text); };
    std::string error;
    runner = replay::ReplayRunner::open(file_, ro, &error);
    if (!runner) return fail(2, error);
    const replay::File& f = runner->file();
    if (!f.end.reason.empty()) timeline.line("-- the recorded run stopped: " + f.end.reason);
    if (f.end.level > 0)
      timeline.line(fmt::format("-- level {}'s replay: the level is in play from frame {} to frame {}", f.end.level,
                                f.end.focusFrom, f.end.focusTo));
    // What the game does, told as play tells it.
    AutoPlayer watcher(runner->engine(), PlayOptions{}, timeline);
    // A launch is bracketed: the watcher is told before the input is applied and again after it.
    // Both hooks hold references to locals of this method, so the runner must not be stepped once
    // it returns.
    runner->beforeInput = [&](const replay::Event& e) {
      if (e.kind == replay::Event::Kind::Launch) watcher.watchFrom();
    };
    runner->onInput = [&](const replay::Event& e) {
      if (e.kind == replay::Event::Kind::Launch) watcher.watchLaunched();
    };
    // --quiet tells nothing of the way: the game is not watched at all.
    if (!quiet_) runner->onStep = [&](const replay::StepInfo&) { watcher.watch(); };

    // Timing starts after the recording is opened, so the pace printed at the end covers the
    // stepping alone.
    const auto t0 = std::chrono::steady_clock::now();
    interrupts::catchAll();
    // The signal is looked at after each step, so an interrupt ends the replay between frames and
    // not within one.
    while (runner->step())
      if (sw::rt::stopSignal() != 0) break;
    interrupts::restore();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    timeline.clearProgress();
    // Must come before the verdict: a replay cut short has not reached the recorded end, so it
    // gets no summary and no comparison.
    if (const int code = interrupts::exitCode(); code != 0) {
      timeline.line(fmt::format("-- interrupted at frame {} of {}", runner->steps(), runner->totalSteps()));
      return code;
    }
    const replay::Verdict v = runner->verdict();
    printEnd(timeline, *runner, v, wall);
    // The verdict is computed on every full run, but a difference is reported and changes the exit
    // code only with `--verify`.
    return verify_ ? printVerdict(timeline, v) : 0;
  }

 private:
  // What the replay ended with: its pace, the progress it left and the state's hash.
  static void printEnd(Timeline& timeline, replay::ReplayRunner& runner, const replay::Verdict& v, double wall) {
    // For example, 120 s of game time replayed in 4 s of wall time prints as 30x. A wall time of
    // zero prints 0x instead of dividing by it.
    const double game = runner.engine().world().timePrecise();
    timeline.line(fmt::format("-- replayed {} frames: {:.1f} s of game time in {:.2f} s ({:.0f}x real time)", v.steps,
                              game, wall, wall > 0 ? game / wall : 0.0));
    const std::string stamp = levels_stamp::stored();
    std::string done;
    // The position in the stamp is the level number and position 0 is skipped: "0110" gives "1,2".
    // An empty stamp gives an empty list.
    for (std::size_t i = 1; i < stamp.size(); ++i)
      if (stamp[i] == '1') done += (done.empty() ? "" : ",") + std::to_string(i);
    timeline.line(fmt::format("   coins {}, unlocked levels {}, completed [{}]", StaticVariables::_iTotalCoins(),
                              StaticVariables::_iUnlockedLevels(), done));
    timeline.line("   state hash " + v.stateHash);
  }

  // --verify: 0 when the replay is the recording, else 1 and where it first differs.
  static int printVerdict(Timeline& timeline, const replay::Verdict& v) {
    if (v.same) {
      timeline.line("-- verified: every frame, the final state and the stored values are as recorded");
      return 0;
    }
    timeline.line(fmt::format("-- differs from the recording from frame {}: {}", v.firstDifference, v.what));
    // A positive value means the first difference is known only to a range: frame 600 with 60 here
    // says it began somewhere in the 60 frames before 600.
    if (v.firstDifferenceWithin > 0)
      timeline.line(fmt::format("   (the difference began within the {} frames before it)", v.firstDifferenceWithin));
    // Printed only when the hashes disagree, since a replay can be judged different for another
    // reason while its final hash still matches.
    if (v.stateHash != v.recordedStateHash)
      timeline.line(fmt::format("   final state hash {}, recorded {}", v.stateHash, v.recordedStateHash));
    for (const std::string& d : v.valueDifferences) timeline.line("   stored value " + d);
    return 1;
  }

  std::string file_, content_;
  bool verify_ = false, quiet_ = false, verbose_ = false;
};

}  // namespace

void addReplayCommand(CLI::App& app, CommandSet& set) {
  set.add<ReplayCommand>(app, "replay", "Re-simulate a recorded run headless and print what happened");
}
