#pragma once
// Re-simulates a replay file (replay_file.h), headless, step by step.
//
//   std::string error;
//   auto runner = replay::ReplayRunner::open("drive.swr", {.program = STUNTWAY_VERSION}, &error);
//   if (!runner) { ... error says why: not a replay, another version or content ... }
//   runner->onStep = [](const replay::StepInfo& s) { ... sample the car, draw, pause ... };
//   while (runner->step()) {}          // or runner->runToEnd()
//   replay::Verdict v = runner->verdict();  // v.same, v.firstDifference, the hashes and values
//
// open() makes a scratch profile holding the recording's start (its stored values, the coin
// ledger's newest entry, its remote-values and game-services files) and boots the game on it
// with the recording's seed, clock, frame length and ads settings. Each step() gives the game
// the inputs recorded before that step (console lines, button taps, touches, pointer, keys, the
// autopilot's engage, the launch, the clock and frame length) and runs one world step; the
// remote configuration's recorded answers are given where they were (its fetches ask nobody); a console
// line that runs frames itself ("level 3") runs them within that call, and onStep is told of
// each. onStep is called once per step, right after it, with the step's hash compared against
// the recording's: a viewer may draw or wait inside it. The engine is the runner's: read the
// game through it (engine().world(), VehicleController::driven()) between steps or in onStep.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "replay/replay_file.h"
#include "replay/state_hash.h"
#include "runtime/services/local_remote_config.h"

namespace sw::rt {
class Engine;
}

namespace replay {

class StepProbe;

struct RunnerOptions {
  std::string program;     // this program's version: a file of another is refused
  std::string contentDir;  // empty: the build's content folder
  std::string profileDir;  // where the scratch profile goes; empty: a fresh temp folder, removed at the end
  // Outside the step: a line of the recording's own timeline (its Note inputs).
  std::function<void(long step, const std::string& text)> onNote;
};

struct StepInfo {
  long step = 0;              // 0-based
  std::uint64_t hash = 0;     // StateHasher::step() after it
  bool matches = true;        // its low byte is the recording's (false for a step the file keeps no byte of)
  bool inFocus = false;       // within the level span a level's file was cut for (a whole run: always)
};

// How the re-simulation compares with what the recording ended in.
struct Verdict {
  bool same = true;
  // The first step whose hash differs from the recording's, -1 when none did; when a whole-state
  // checkpoint differs first, the step of that checkpoint (`firstDifferenceWithin` then says how
  // many steps before it the difference may have begun).
  long firstDifference = -1;
  long firstDifferenceWithin = 0;
  std::string what;            // the difference in words ("" when the same)
  std::string stateHash, recordedStateHash;
  StoredValues values;
  std::vector<std::string> valueDifferences;  // "KEY: recorded 3, replayed 4"
  long steps = 0;
};

class ReplayRunner {
 public:
  // Null with the reason in `error` when the file cannot be read, is for another program or
  // content, or the game cannot boot.
  static std::unique_ptr<ReplayRunner> open(const std::string& path, RunnerOptions options, std::string* error);
  // The same for a file already read (tests).
  static std::unique_ptr<ReplayRunner> open(File file, RunnerOptions options, std::string* error);
  ~ReplayRunner();

  std::function<void(const StepInfo&)> onStep;
  // Before and after an input is given (notes included).
  std::function<void(const Event&)> beforeInput;
  std::function<void(const Event&)> onInput;

  // Gives the inputs due and runs one step; false once the recording's steps are all run (then
  // the inputs given after its last step are given too and the end is taken).
  bool step();
  void runToEnd();
  bool finished() const { return finished_; }

  long steps() const;                 // steps run so far
  long totalSteps() const { return file_.end.steps; }
  const File& file() const { return file_; }
  sw::rt::Engine& engine() { return *engine_; }
  // Until the end is taken.
  const StateHasher& hasher() const;
  // What the replay ran into so far, and at the end, how its end compares.
  Verdict verdict() const;

 private:
  ReplayRunner(File file, RunnerOptions options);
  bool boot(std::string* error);
  void give(const Event& e);
  void giveDue();
  void placeAtSavePoint(const std::string& path);
  void onEnd(long step, std::uint64_t hash);
  void difference(long step, long within, const std::string& what);
  void takeEnd();
  // The recorded remote-configuration answer due now (in a frame's slot or in a wait for the
  // fetches); answers that were due earlier and not asked for are differences.
  std::optional<sw::rt::LocalRemoteConfig::FetchAnswer> nextAnswer(bool inFrame);

  File file_;
  RunnerOptions options_;
  std::string scratch_;  // the temp folder made for the profile, removed at the end ("" when given)
  std::unique_ptr<sw::rt::Engine> engine_;
  std::unique_ptr<StepProbe> probe_;
  std::size_t next_ = 0;      // the next input to give
  float frameLength_ = 0;
  std::vector<std::pair<long, std::int64_t>> clockMoves_;  // the Clock inputs: step, seconds from the start
  std::size_t clockNext_ = 0;
  // The RemoteAnswer inputs: the input's index and its answer.
  std::vector<std::pair<std::size_t, sw::rt::LocalRemoteConfig::FetchAnswer>> answers_;
  std::size_t answerNext_ = 0;
  long answerStep_ = 0;  // the step of the answer last given
  std::int64_t startSeconds_ = 0;
  bool finished_ = false;
  Verdict verdict_;
};

}  // namespace replay
