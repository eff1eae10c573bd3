#pragma once
// Records a run as a replay file (replay_file.h): what it started from, every input that reaches
// the game from outside, step by step, and what it ended in.
//
//   replay::Recorder recorder(engine, {.mode = "play", .program = STUNTWAY_VERSION});
//   recorder.begin();                  // before the game is launched: the start is taken now
//   ... run the game; the host tells what it does besides the console, buttons and input ...
//   recorder.launched();               // engine.launch() was called
//   recorder.engaged();                // the driven vehicle's autopilot was engaged
//   recorder.line("prefs set K 1");    // a change the host made directly, as the console line doing it
//   recorder.note("rate-us declined"); // a line of the host's own timeline
//   recorder.finish();
//   recorder.write("session.swr", &error);
//
// Console lines the host runs through the engine's console, button taps, touches, the pointer
// and keys are taken as they arrive (the taps of the console, the buttons and the input queue).
// Each level started gets its own span; levelFile(N) is a file that replays the run from its
// start to the end of level N's span and checks that span's end.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/game_events.h"
#include "replay/byte_chunks.h"
#include "replay/replay_file.h"
#include "replay/state_hash.h"

namespace sw {
class GameObject;
}
namespace sw::rt {
class Engine;
class SystemClock;
}  // namespace sw::rt

namespace replay {

class StepProbe;

struct RecorderOptions {
  std::string mode = "play";   // what recorded it: "play", "run", "window"
  std::string program;         // the program's version
  std::string commandLine;     // how it was started, for the reader
  bool followSystemClock = false;  // the game's wall clock is set from the machine's at every step
  int checkpointEvery = 60;    // steps between whole-state hashes
};

class Recorder {
 public:
  Recorder(sw::rt::Engine& engine, RecorderOptions options);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The recorder begun and not yet finished, or null (a crash handler writes its file).
  static Recorder* active();

  // Takes the start and begins listening. Call it before the game is launched.
  void begin();
  void launched();
  void engaged(bool reckless = false);
  // world.scenes().loadNow(buildIndex) is about to be called.
  void loadingScene(int buildIndex);
  // The driven vehicle is about to be put at rest at `savePoint`.
  void placingAtSavePoint(const sw::GameObject& savePoint);
  // enterLevel(console, level, untilMovie) of the game's console words is about to be called.
  void enteringLevel(int level, bool untilMovie);
  void line(const std::string& consoleLine);
  void note(const std::string& text);
  // Takes the end (closing the step in progress). Nothing is recorded afterwards.
  void finish(const std::string& reason = "");

  // The whole run; finish() first, or what it holds so far with `reason` as its end.
  File file() const;
  File fileSoFar(const std::string& reason);
  // The run from its start to the end of level `level`'s last span (nullopt when it was never
  // started, or its span has not ended yet and the run is not finished).
  std::optional<File> levelFile(int level) const;
  // The levels started, in the order of their first start.
  std::vector<int> levels() const;
  bool write(const std::string& path, std::string* error) const;

  long steps() const;
  // The profile the recorded engine plays on.
  std::string profileDir() const;
  // Between begin() and finish().
  const StateHasher& hasher() const;
  // After each step, with its StateHasher::step(); hasher() hashes more of it (tests).
  std::function<void(long step, std::uint64_t hash)> onStep;

 private:
  struct Span {
    int level = 0;
    long from = 0, to = -1;      // steps; `to` -1 while in play
    std::size_t events = 0;      // events recorded when it ended
    std::uint64_t stateHash = 0;  // StateHasher::whole() as it ended
    StoredValues values;
  };
  void add(Event e);
  void onBegin(long step, float dt);
  void onEnd(long step, std::uint64_t hash);
  void onGameEvent(const sw::GameEvent& e);
  void closeSpan(Span& s, long lastStep);
  void installTaps();
  void removeTaps();
  File cut(long steps, std::size_t events, const End& end) const;
  void makeRoom();
  std::size_t hashCount() const;
  void copyHashes(std::vector<std::uint8_t>& out, std::size_t from, std::size_t to) const;

  sw::rt::Engine& engine_;
  RecorderOptions options_;
  File file_;
  ByteChunks stepHashes_;  // while recording; file_.stepHashes once finished
  std::uint64_t seenActivations_ = 0;
  std::unique_ptr<StepProbe> probe_;
  std::unique_ptr<sw::rt::SystemClock> systemClock_;
  std::optional<sw::DateTime> startClock_, lastClock_;
  float frameLength_ = 0;
  int quiet_ = 0;            // inside a console line or replayed input: its own effects are not inputs
  bool begun_ = false, finished_ = false;
  bool tapped_ = false;      // the taps are installed
  bool spanEnding_ = false;  // a level started in this step: the one before ends with it
  std::vector<Span> spans_;
  std::optional<sw::GameEvents::Subscription> events_;
};

}  // namespace replay
