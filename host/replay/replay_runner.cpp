/*
 * Re-simulates a recorded run on a newly booted engine and notes the first place where it departs
 * from the recording. Opening fills a profile with the recorded start, boots the game on it and
 * hooks a probe to its steps; after that each step() gives the inputs that are due and advances
 * the world once. The probe's callbacks move the wall clock as a step begins and compare state
 * hashes as it ends, while the engine's fetches draw on the recorded answers. Inputs, clock moves
 * and answers each have a cursor that only moves forward, so the events must stand in step order.
 * Once the recorded number of steps is reached, the end state and stored values are compared and
 * the probe is released.
 */
#include "replay/replay_runner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "game_boot.h"
#include "game_console.h"
#include "level/game_manager.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "replay/object_locator.h"
#include "replay/remote_answer.h"
#include "replay/state_hash.h"
#include "replay/step_probe.h"
#include "runtime/boot/engine.h"
#include "runtime/core/app_services.h"
#include "runtime/core/console.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/input/input_system.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "runtime/vehicle/autopilot/autopilot.h"

namespace replay {

namespace {

// Strings are quoted so that a stored text "1" reads differently from the integer 1 in a
// difference.
std::string valueText(const sw::PrefValue& v) {
  switch (v.type) {
    case sw::PrefType::Int: return std::to_string(v.i);
    case sw::PrefType::Float: return fmt::format("{}", v.f);
    case sw::PrefType::String: return "\"" + v.s + "\"";
  }
  return "";
}

// "KEY: recorded A, replayed B" for every key whose value or presence differs.
std::vector<std::string> compareValues(const StoredValues& recorded, const StoredValues& replayed) {
  // A merge of two lists, which works only if both are ordered by key. With recorded keys a, c and
  // replayed keys b, c it reports a as missing from the replay, b as missing from the recording,
  // then compares the two values of c.
  std::vector<std::string> out;
  std::size_t i = 0, j = 0;
  while (i < recorded.size() || j < replayed.size()) {
    // The end of the replayed list is tested first, so neither list is indexed past its end.
    if (j == replayed.size() || (i < recorded.size() && recorded[i].key < replayed[j].key)) {
      out.push_back(fmt::format("{}: recorded {}, replayed none", recorded[i].key, valueText(recorded[i].value)));
      ++i;
    } else if (i == recorded.size() || replayed[j].key < recorded[i].key) {
      out.push_back(fmt::format("{}: recorded none, replayed {}", replayed[j].key, valueText(replayed[j].value)));
      ++j;
    } else {
      if (!(recorded[i].value == replayed[j].value))
        out.push_back(fmt::format("{}: recorded {}, replayed {}", recorded[i].key, valueText(recorded[i].value),
                                  valueText(replayed[j].value)));
      ++i, ++j;
    }
  }
  return out;
}

// Inputs given at their step's begin or in its frame rather than in order before it.
bool isStepSetting(Event::Kind k) {
  // giveDue keeps these from reaching give(): it applies the frame length itself, while clock
  // moves and answers were copied to lists of their own in boot().
  return k == Event::Kind::FrameLength || k == Event::Kind::Clock || k == Event::Kind::RemoteAnswer;
}

// Each field is copied whatever the kind, and `x` goes into both the position and the axis value.
// give() passes only the six input kinds, so the default case stands for ClearAxis alone.
sw::rt::InputSystem::Event queuedFrom(const Event& e) {
  using Q = sw::rt::InputSystem::Event::Kind;
  sw::rt::InputSystem::Event q{Q::Touch};
  switch (e.kind) {
    case Event::Kind::Touch: q.kind = Q::Touch; break;
    case Event::Kind::PointerMove: q.kind = Q::PointerMove; break;
    case Event::Kind::PointerButton: q.kind = Q::PointerButton; break;
    case Event::Kind::Key: q.kind = Q::Key; break;
    case Event::Kind::Axis: q.kind = Q::Axis; break;
    default: q.kind = Q::ClearAxis; break;
  }
  q.id = e.id;
  q.phase = static_cast<sw::TouchPhase>(e.phase);
  q.down = e.down;
  q.name = e.text;
  q.position = {e.x, e.y};
  q.value = e.x;
  return q;
}

}  // namespace

ReplayRunner::ReplayRunner(File file, RunnerOptions options) : file_(std::move(file)), options_(std::move(options)) {
  // Read from the member, because the parameter has been moved from by now.
  frameLength_ = file_.start.frameSeconds;
}

ReplayRunner::~ReplayRunner() {
  // The probe was built on the engine and goes before it; the folder goes last, as the engine's
  // profile lies in it. Only a folder made by boot() is removed, never one the caller named, and
  // the error code keeps the removal from throwing out of the destructor.
  probe_.reset();
  engine_.reset();
  std::error_code ec;
  if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
}

std::unique_ptr<ReplayRunner> ReplayRunner::open(const std::string& path, RunnerOptions options, std::string* error) {
  // The hash must come from the folder the engine will run on, so the default is resolved here as
  // well; the options themselves go on unchanged and the other open() resolves them again.
  const std::string content = options.contentDir.empty() ? std::string(STUNTWAY_CONTENT_DIR) : options.contentDir;
  auto file = read(path, options.program, contentHash(content), error);
  if (!file) return nullptr;
  return open(std::move(*file), std::move(options), error);
}

// Takes a file already in memory, without the program and content check that read() makes. When
// the boot fails, the runner is destroyed here and its temporary profile goes with it.
std::unique_ptr<ReplayRunner> ReplayRunner::open(File file, RunnerOptions options, std::string* error) {
  if (options.contentDir.empty()) options.contentDir = STUNTWAY_CONTENT_DIR;
  std::unique_ptr<ReplayRunner> r(new ReplayRunner(std::move(file), std::move(options)));
  if (!r->boot(error)) return nullptr;
  return r;
}

// The order matters: the profile's files and store are written before the game boots on them, and
// the clock, the probe and the recorded answers are set up before the first step.
bool ReplayRunner::boot(std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const Start& s = file_.start;
  std::string profile = options_.profileDir;
  if (profile.empty()) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "stuntway-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards `pattern` holds the real path; keeping it
    // in `scratch_` is what makes the destructor remove it.
    if (ec || !::mkdtemp(pattern.data())) return fail("cannot make a temp profile for the replay");
    profile = scratch_ = pattern;
  } else {
    std::error_code ec;
    fs::create_directories(profile, ec);
    // Values left in an existing store would mix with the recorded ones, and the run would not
    // start from the recorded state.
    if (fs::exists(profile + "/prefs.db", ec)) return fail(profile + " holds a profile already: a replay starts on an empty one");
  }
  for (const auto& [name, text] : s.files) {
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) continue;  // a name only
    std::ofstream out(profile + "/" + name, std::ios::binary);
    out << text;
    if (!out) return fail("cannot write " + profile + "/" + name);
  }
  {
    // The store as the recording found it, written before the game opens it.
    sw::rt::SqlitePrefBackend store(profile + "/prefs.db");
    // This store lives only to the end of the block, so it is closed again before the game opens
    // the same file.
    if (!store.persistent()) return fail("cannot make the replay's store: " + store.openFailure());
    for (const StoredValue& v : s.values) store.set(v.key, v.value);
    if (s.lastCoinEntry) store.appendCoinEntry(*s.lastCoinEntry);
    if (!store.writeFailure().empty()) return fail("cannot fill the replay's store: " + store.writeFailure());
  }
  sw::rt::EngineOptions eo;
  eo.profileDir = profile;
  eo.contentDir = options_.contentDir;
  eo.seed = s.seed;
  eo.frameSeconds = s.frameSeconds;
  // The replay drives the clock: it is set to the recorded start below, then moved by the recorded
  // clock events.
  eo.realClock = false;
  eo.remoteConfigSource = s.remoteConfigSource;
  eo.ads.fillRate = s.adsFillRate;
  eo.ads.loadSeconds = s.adsLoadSeconds;
  eo.ads.playSeconds = s.adsPlaySeconds;
  eo.ads.ownThread = s.adsOwnThread;
  std::string why;
  engine_ = bootGame(eo, &why);
  if (!engine_) return fail("the replay's game does not boot: " + why);
  const auto start = sw::DateTime::parse(s.clock);
  if (!start) return fail("the replay's clock does not read: " + s.clock);
  engine_->clock().setUtcOffsetMinutes(s.utcOffsetMinutes);
  engine_->clock().set(*start);
  probe_ = std::make_unique<StepProbe>(*engine_);
  // Both lists keep the order of the events, which their cursors rely on. An answer is stored with
  // its event's index, so that its step can be looked up later.
  for (std::size_t i = 0; i < file_.events.size(); ++i) {
    const Event& e = file_.events[i];
    if (e.kind == Event::Kind::Clock) clockMoves_.emplace_back(e.step, e.seconds);
    if (e.kind == Event::Kind::RemoteAnswer) {
      auto answer = answerOf(e);
      if (!answer) return fail(fmt::format("the replay is damaged (a remote configuration answer of frame {} does not read)", e.step));
      answers_.emplace_back(i, std::move(*answer));
    }
  }
  // The fetches take the recorded answers: no server or file is asked again.
  engine_->remoteConfig().answerFrom(
      {[this](bool inFrame) { return nextAnswer(inFrame); },
       [this](const sw::rt::LocalRemoteConfig::FetchAnswer& a) {
         // `answerStep_` is the step of the answer nextAnswer handed out last, which is the one
         // being turned down here.
         difference(answerStep_, 0,
                    fmt::format("the remote configuration's recorded answer to fetch {} in frame {} found no such fetch asked",
                                a.fetch, answerStep_));
       }});
  // Clock events count from this moment: with a start of 12:00:00, an event of 90 seconds sets
  // 12:01:30.
  startSeconds_ = start->toSeconds();
  probe_->onBegin = [this](long step, float) {
    // The wall clock moves as the step begins, as it did when recorded.
    for (; clockNext_ < clockMoves_.size() && clockMoves_[clockNext_].first <= step; ++clockNext_)
      engine_->clock().set(sw::DateTime::fromSeconds(startSeconds_ + clockMoves_[clockNext_].second));
  };
  // The callbacks hold `this`, so the runner must stay at one address; open() returns it by
  // unique_ptr.
  probe_->onEnd = [this](long step, std::uint64_t hash) { onEnd(step, hash); };
  verdict_.recordedStateHash = file_.end.stateHash;
  return true;
}

// Needs the probe, so it may be called only until takeEnd releases it.
const StateHasher& ReplayRunner::hasher() const { return probe_->hasher(); }

// Once the probe is released, the count comes from the verdict, which takeEnd filled beforehand.
long ReplayRunner::steps() const { return probe_ ? probe_->steps() : verdict_.steps; }

// Only the first difference is kept, since later ones may merely follow from it. `within` is how
// many steps before `step` the departure may have begun, 0 when the step is known exactly.
void ReplayRunner::difference(long step, long within, const std::string& what) {
  if (!verdict_.same) return;
  verdict_.same = false;
  verdict_.firstDifference = step;
  verdict_.firstDifferenceWithin = within;
  verdict_.what = what;
}

void ReplayRunner::onEnd(long step, std::uint64_t hash) {
  StepInfo info;
  info.step = step;
  info.hash = hash;
  // With hashes kept from step 300 on, step 305 is checked against entry 5, while step 299 gives
  // -1 and goes unchecked. An unchecked step reports `matches` as false but notes no difference.
  const long at = step - file_.stepHashesFrom;
  const bool checked = at >= 0 && at < static_cast<long>(file_.stepHashes.size());
  // Just the low byte was recorded, so two different states can agree here; the checkpoints below
  // compare the full 64 bits.
  info.matches = checked && file_.stepHashes[static_cast<std::size_t>(at)] == static_cast<std::uint8_t>(hash & 0xff);
  if (checked && !info.matches) difference(step, 0, fmt::format("the state after frame {} differs", step));
  const int every = file_.checkpointEvery;
  if ((step + 1) % every == 0) {
    // With a checkpoint every 60 steps, step 59 looks up entry 0 and step 119 entry 1. A
    // difference found there may have begun in any of the 60 steps, hence `every - 1` as its
    // reach.
    const auto k = static_cast<std::size_t>((step + 1) / every - 1);
    if (k < file_.checkpoints.size() && file_.checkpoints[k] != probe_->hasher().whole())
      difference(step, every - 1,
                 fmt::format("the whole state after frame {} differs (the frames before {} agree)", step,
                             step - every + 1));
  }
  // Level 0 marks a whole run, where every step is in focus; a level's span includes both its
  // ends.
  info.inFocus = file_.end.level == 0 || (step >= file_.end.focusFrom && step <= file_.end.focusTo);
  if (onStep) onStep(info);
}

// Observers are called on both sides of the input: `beforeInput` sees the state the last step
// left, `onInput` the state after the input was given.
void ReplayRunner::give(const Event& e) {
  using K = Event::Kind;
  probe_->close();  // as the recorder did: the step before is over once an input comes
  if (beforeInput) beforeInput(e);
  switch (e.kind) {
    case K::Line: engine_->console().execute(e.text); break;
    case K::Click: {
      sw::GameObject* o = objectAt(e.text);
      auto* button = o ? o->getComponent<sw::Button>() : nullptr;
      // A missing object, an object without a button and a button that refuses the click all count
      // as a difference, because the recorded tap did take effect.
      if (!button || !button->click())
        difference(probe_->steps(), 0, fmt::format("the tap on {} before frame {} found no button to take it", e.text,
                                                   probe_->steps()));
      break;
    }
    case K::Touch:
    case K::PointerMove:
    case K::PointerButton:
    case K::Key:
    case K::Axis:
    case K::ClearAxis:
      if (auto* input = sw::rt::InputSystem::current()) input->queue(queuedFrom(e));
      break;
    case K::Launch: engine_->launch(); break;
    case K::Engage:
      if (sw::VehicleController* v = sw::VehicleController::driven())
        if (auto* pilot = v->gameObject()->getComponent<sw::rt::Autopilot>()) {
          // Hazard reading is switched off before engaging, so the pilot is reckless from its
          // start.
          if (e.id == 1) pilot->readHazards = false;
          pilot->engage();
        }
      break;
    case K::LoadScene: {
      std::string why;
      if (!engine_->world().scenes().loadNow(e.id, &why))
        difference(probe_->steps(), 0, fmt::format("scene {} did not load before frame {}: {}", e.id, probe_->steps(), why));
      break;
    }
    case K::AtSavePoint: placeAtSavePoint(e.text); break;
    case K::EnterLevel: enterLevel(engine_->console(), e.id, e.down); break;
    case K::Note:
      if (options_.onNote) options_.onNote(probe_->steps(), e.text);
      break;
    case K::Clock:
    case K::FrameLength:
    case K::RemoteAnswer: break;  // given as their step begins, or in its frame
  }
  if (onInput) onInput(e);
}

// As a revive puts it there: the level's last save point, the vehicle at its pose and at rest.
void ReplayRunner::placeAtSavePoint(const std::string& path) {
  // Without a manager, a vehicle or the save point nothing is moved and a difference is noted; a
  // missing current level only skips recording the save point.
  GameManager* gm = GameManager::Instance;
  sw::GameObject* sp = objectAt(path);
  if (!gm || !gm->CurrentVehile || !sp) {
    difference(probe_->steps(), 0, fmt::format("no vehicle or no save point {} before frame {}", path, probe_->steps()));
    return;
  }
  if (gm->CurrentLevel) gm->CurrentLevel->LastSavePointPos = sp;
  gm->CurrentVehile->transform().setPosition(sp->transform().position());
  gm->CurrentVehile->transform().setRotation(sp->transform().rotation());
  if (auto* body = gm->CurrentVehile->getComponent<sw::RigidBody>()) {
    // Speed from before the move would otherwise carry the vehicle away from the save point.
    body->setVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
  }
}

void ReplayRunner::giveDue() {
  // The step count is read anew on each pass, because a console line can run steps itself and make
  // further events due.
  while (next_ < file_.events.size() && file_.events[next_].step <= probe_->steps()) {
    const Event& e = file_.events[next_++];
    if (isStepSetting(e.kind)) {
      // Holds for the step about to run and all later ones, until another such event replaces it.
      if (e.kind == Event::Kind::FrameLength) frameLength_ = e.x;
      // An answer a wait for the fetches took between steps: the wait of the console line before
      // it took it already, or the host waited itself.
      if (e.kind == Event::Kind::RemoteAnswer && !e.down && e.step == probe_->steps()) {
        // The step before is closed first, as give() does, so that what the wait changes does not
        // count towards that step.
        probe_->close();
        engine_->remoteConfig().joinFetches();
      }
      continue;
    }
    // A console line that ran more frames than when it was recorded leaves the next inputs late.
    if (e.step < probe_->steps())
      difference(e.step, 0, fmt::format("an input of frame {} came only at frame {}", e.step, probe_->steps()));
    give(e);
  }
}

bool ReplayRunner::step() {
  if (finished_) return false;
  // Inputs come before the end test, so those given after the last step still reach the game. With
  // 3 recorded steps, three calls run steps 0 to 2 and return true; the fourth gives the inputs of
  // step 3, takes the end and returns false.
  giveDue();
  if (probe_->steps() >= file_.end.steps) {
    takeEnd();
    return false;
  }
  engine_->world().step(frameLength_);
  probe_->close();
  return true;
}

void ReplayRunner::runToEnd() {
  while (step()) {
  }
}

// Since only the first difference is kept, the checks go from specific causes, such as an unused
// answer, to general ones, such as the final hash, and the message names the nearest cause.
void ReplayRunner::takeEnd() {
  finished_ = true;
  probe_->close();
  if (answerNext_ < answers_.size()) {
    const auto& [index, answer] = answers_[answerNext_];
    difference(file_.events[index].step, 0,
               fmt::format("the remote configuration's answer to fetch {} of frame {} was never asked for", answer.fetch,
                           file_.events[index].step));
  }
  if (!file_.end.afterInputs && probe_->steps() > file_.end.steps)
    difference(file_.end.steps, 0, "the replay ran more frames than its recording");
  verdict_.steps = probe_->steps();
  verdict_.stateHash = hex(probe_->hasher().whole());
  // Read while the engine still runs, after the last step was closed.
  verdict_.values = storedValues(*engine_);
  verdict_.valueDifferences = compareValues(file_.end.values, verdict_.values);
  if (verdict_.steps != file_.end.steps)
    difference(std::min(verdict_.steps, file_.end.steps), 0,
               fmt::format("the replay ran {} frames, its recording {}", verdict_.steps, file_.end.steps));
  if (verdict_.stateHash != file_.end.stateHash)
    difference(verdict_.steps, 0, fmt::format("the final state differs (hash {}, recorded {})", verdict_.stateHash,
                                              file_.end.stateHash));
  if (!verdict_.valueDifferences.empty())
    difference(verdict_.steps, 0, "the stored values differ: " + verdict_.valueDifferences.front());
  // From here on steps() answers from the verdict and nextAnswer gives nothing.
  probe_.reset();
}

std::optional<sw::rt::LocalRemoteConfig::FetchAnswer> ReplayRunner::nextAnswer(bool inFrame) {
  // The engine outlives the probe, so a fetch may still ask after the end was taken.
  if (!probe_) return std::nullopt;
  // In a frame: the step in progress; otherwise the inputs before the next step are being given.
  const long now = inFrame ? probe_->steps() - 1 : probe_->steps();
  while (answerNext_ < answers_.size()) {
    const auto& [index, answer] = answers_[answerNext_];
    const long step = file_.events[index].step;
    // An answer is stale once its moment has passed: its step is over, or it belonged to the wait
    // before a step that is now running. It is noted and skipped, so that it does not block the
    // answers behind it.
    const bool stale = step < now || (inFrame && step == now && !answer.inFrame);
    if (stale) {
      difference(step, 0,
                 fmt::format("the remote configuration's answer to fetch {} of frame {} was not taken", answer.fetch, step));
      ++answerNext_;
      continue;
    }
    // During step 7 the probe already counts 8, so `now` is 7; between steps 7 and 8 it is 8. An
    // answer for step 8's frame is thus held back while the inputs before step 8 are given, and
    // handed out once that step runs.
    if (step == now && answer.inFrame == inFrame) {
      ++answerNext_;
      answerStep_ = step;
      return answer;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// Before the end is taken this holds only the recorded hash and any difference found so far; the
// step count, final hash and values are filled in by takeEnd.
Verdict ReplayRunner::verdict() const { return verdict_; }

}  // namespace replay
