#include "replay/recorder.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "replay/object_locator.h"
#include "replay/remote_answer.h"
#include "replay/state_hash.h"
#include "replay/step_probe.h"
#include "runtime/ads/local_ads.h"
#include "runtime/boot/engine.h"
#include "runtime/core/app_services.h"
#include "runtime/core/console.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/input/input_system.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "runtime/services/local_remote_config.h"
#include "runtime/ui/click_tap.h"

namespace replay {

namespace {

Recorder* activeRecorder = nullptr;

// The profile's files the game reads besides its store.
constexpr const char* kProfileFiles[] = {"remote_config.json", "remote_published.json", "game_services.json"};
constexpr std::uintmax_t kMaxProfileFile = 1u << 20;

// Room made for what a recording takes in, at its start and at each scene's first step (the
// frames that build a scene allocate anyway), so the steps between allocate nothing: a byte a
// step for 4.5 minutes of frames, taken in blocks of 18 minutes; a few hundred events.
constexpr std::size_t kStepRoom = std::size_t{1} << 14;
constexpr std::size_t kStepBlock = std::size_t{1} << 16;
constexpr std::size_t kEventRoom = 256;

template <class T>
void makeRoomIn(std::vector<T>& v, std::size_t room) {
  if (v.capacity() - v.size() < room) v.reserve(v.size() + v.size() / 2 + room);
}

bool isBlankOrComment(const std::string& line) {
  const auto at = line.find_first_not_of(" \t\r");
  return at == std::string::npos || line[at] == '#';
}

Event fromQueued(const sw::rt::InputSystem::Event& q) {
  using Q = sw::rt::InputSystem::Event::Kind;
  Event e;
  switch (q.kind) {
    case Q::Touch: e.kind = Event::Kind::Touch; break;
    case Q::PointerMove: e.kind = Event::Kind::PointerMove; break;
    case Q::PointerButton: e.kind = Event::Kind::PointerButton; break;
    case Q::Key: e.kind = Event::Kind::Key; break;
    case Q::Axis: e.kind = Event::Kind::Axis; break;
    case Q::ClearAxis: e.kind = Event::Kind::ClearAxis; break;
  }
  e.id = q.id;
  e.phase = static_cast<int>(q.phase);
  e.down = q.down;
  e.text = q.name;
  if (q.kind == Q::Axis) e.x = q.value;
  else if (q.kind == Q::Touch || q.kind == Q::PointerMove) e.x = q.position.x, e.y = q.position.y;
  return e;
}

}  // namespace

Recorder::Recorder(sw::rt::Engine& engine, RecorderOptions options) : engine_(engine), options_(std::move(options)) {
  file_.checkpointEvery = options_.checkpointEvery > 0 ? options_.checkpointEvery : 60;
}

Recorder::~Recorder() {
  removeTaps();
  if (activeRecorder == this) activeRecorder = nullptr;
}

Recorder* Recorder::active() { return activeRecorder; }

void Recorder::begin() {
  if (begun_) return;
  begun_ = true;
  // A replay's world starts at its first frame: a recording begun later could not be re-made.
  if (engine_.world().frameCount() != 0 || engine_.world().timePrecise() != 0)
    sw::log::error("replay: recording begun at frame {}, not at the start: it will not replay the same",
                   engine_.world().frameCount());
  Start& s = file_.start;
  const sw::rt::EngineOptions& eo = engine_.options();
  s.program = options_.program;
  s.contentHash = contentHash(eo.contentDir);
  s.mode = options_.mode;
  s.commandLine = options_.commandLine;
  s.seed = eo.seed;
  s.frameSeconds = eo.frameSeconds;
  frameLength_ = eo.frameSeconds;
  if (options_.followSystemClock) {
    systemClock_ = std::make_unique<sw::rt::SystemClock>();
    engine_.clock().setUtcOffsetMinutes(systemClock_->utcOffsetSecondsAt(systemClock_->utcNow()) / 60);
    engine_.clock().set(systemClock_->now());
  }
  sw::rt::ManualClock& clock = engine_.clock();
  startClock_ = lastClock_ = clock.now();
  s.clock = startClock_->toString();
  s.utcOffsetMinutes = clock.utcOffsetSecondsAt(clock.utcNow()) / 60;
  const sw::rt::AdsSettings ads = engine_.ads().settings();
  s.adsFillRate = ads.fillRate;
  s.adsLoadSeconds = ads.loadSeconds;
  s.adsPlaySeconds = ads.playSeconds;
  s.adsOwnThread = ads.ownThread;
  s.remoteConfigSource = eo.remoteConfigSource;
  s.values = storedValues(engine_);
  s.lastCoinEntry = engine_.prefs().lastCoinEntry();
  for (const char* name : kProfileFiles) {
    // Only a plain file of a sane size: a pipe or a device would hang or never end the read
    // (the game refuses those itself).
    const std::string path = eo.profileDir + "/" + name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxProfileFile || ec)
      continue;
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    s.files.emplace_back(name, text.str());
  }
  seenActivations_ = engine_.world().scenes().activations();
  makeRoom();
  probe_ = std::make_unique<StepProbe>(engine_);
  probe_->onBegin = [this](long step, float dt) { onBegin(step, dt); };
  probe_->onEnd = [this](long step, std::uint64_t hash) { onEnd(step, hash); };
  events_.emplace([this](const sw::GameEvent& e) { onGameEvent(e); });
  installTaps();
  activeRecorder = this;
}

void Recorder::installTaps() {
  engine_.console().setLineTap({[this](const std::string& text) {
                                  if (quiet_ == 0 && !isBlankOrComment(text)) add({Event::Kind::Line, 0, text});
                                  ++quiet_;
                                },
                                [this] { --quiet_; }});
  if (auto* input = sw::rt::InputSystem::current())
    input->setQueueTap([this](const sw::rt::InputSystem::Event& q) {
      if (quiet_ == 0) add(fromQueued(q));
    });
  sw::rt::setClickTap([this](const sw::GameObject& button) {
    if (quiet_ == 0) add({Event::Kind::Click, 0, locatorOf(button)});
  });
  // The remote configuration's answers are outside inputs wherever they land (inside a console
  // line's frames too): a server answers in a frame the network decides. One given in a frame
  // belongs to the step in progress, which it must not close.
  engine_.remoteConfig().setAnswerTap([this](const sw::rt::LocalRemoteConfig::FetchAnswer& answer) {
    if (!begun_ || finished_) return;
    if (!answer.inFrame) probe_->close();  // given between steps, as any input
    const long step = answer.inFrame ? std::max(0L, probe_->steps() - 1) : probe_->steps();
    file_.events.push_back(eventOf(answer, step));
  });
  tapped_ = true;
}

void Recorder::removeTaps() {
  if (!tapped_) return;
  tapped_ = false;
  engine_.console().setLineTap({});
  if (auto* input = sw::rt::InputSystem::current()) input->setQueueTap({});
  sw::rt::setClickTap({});
  engine_.remoteConfig().setAnswerTap({});
}

void Recorder::add(Event e) {
  if (!begun_ || finished_) return;
  probe_->close();  // the step before is hashed as it left the state, before this input
  e.step = probe_->steps();
  file_.events.push_back(std::move(e));
}

void Recorder::launched() { add({Event::Kind::Launch}); }
void Recorder::engaged(bool reckless) {
  Event e{Event::Kind::Engage};
  e.id = reckless ? 1 : 0;
  add(std::move(e));
}
void Recorder::loadingScene(int buildIndex) {
  Event e{Event::Kind::LoadScene};
  e.id = buildIndex;
  add(std::move(e));
}
void Recorder::placingAtSavePoint(const sw::GameObject& savePoint) {
  add({Event::Kind::AtSavePoint, 0, locatorOf(savePoint)});
}
void Recorder::enteringLevel(int level, bool untilMovie) {
  Event e{Event::Kind::EnterLevel};
  e.id = level;
  e.down = untilMovie;
  add(std::move(e));
}
void Recorder::line(const std::string& consoleLine) { add({Event::Kind::Line, 0, consoleLine}); }
void Recorder::note(const std::string& text) { add({Event::Kind::Note, 0, text}); }

const StateHasher& Recorder::hasher() const { return probe_->hasher(); }

std::string Recorder::profileDir() const { return engine_.options().profileDir; }

long Recorder::steps() const { return probe_ ? probe_->steps() : file_.end.steps; }

void Recorder::makeRoom() {
  stepHashes_.makeRoom(kStepRoom, kStepBlock);
  makeRoomIn(file_.checkpoints, kStepRoom / static_cast<std::size_t>(file_.checkpointEvery) + 1);
  makeRoomIn(file_.events, kEventRoom);
  makeRoomIn(spans_, 4);
}

void Recorder::onBegin(long step, float dt) {
  // A scene became active in the frame before: this is its first, which builds it.
  if (const std::uint64_t a = engine_.world().scenes().activations(); a != seenActivations_) {
    seenActivations_ = a;
    makeRoom();
  }
  // Both are given to the step that begins: the runner sets them before it runs that step.
  if (std::bit_cast<std::uint32_t>(dt) != std::bit_cast<std::uint32_t>(frameLength_)) {
    frameLength_ = dt;
    Event e{Event::Kind::FrameLength};
    e.x = dt;
    e.step = step;
    file_.events.push_back(e);
  }
  if (systemClock_) {
    const sw::DateTime now = systemClock_->now();
    if (now != *lastClock_) {
      lastClock_ = now;
      engine_.clock().set(now);
      Event e{Event::Kind::Clock};
      e.seconds = now.toSeconds() - startClock_->toSeconds();
      e.step = step;
      file_.events.push_back(e);
    }
  }
}

void Recorder::onEnd(long step, std::uint64_t hash) {
  stepHashes_.push_back(static_cast<std::uint8_t>(hash & 0xff));
  if ((step + 1) % file_.checkpointEvery == 0) file_.checkpoints.push_back(probe_->hasher().whole());
  if (spanEnding_) {
    spanEnding_ = false;
    if (spans_.size() >= 2) closeSpan(spans_[spans_.size() - 2], step);
  }
  if (onStep) onStep(step, hash);
}

void Recorder::onGameEvent(const sw::GameEvent& e) {
  if (e.kind != sw::GameEvent::Kind::LevelStarted) return;
  // A retry or a return to the same level goes on in its span.
  if (!spans_.empty() && spans_.back().level == e.level && spans_.back().to < 0) return;
  if (!spans_.empty() && spans_.back().to < 0) spanEnding_ = true;
  Span s;
  s.level = e.level;
  s.from = probe_ ? probe_->steps() - 1 : 0;
  spans_.push_back(std::move(s));
}

void Recorder::closeSpan(Span& s, long lastStep) {
  s.to = lastStep;
  s.events = file_.events.size();
  s.stateHash = probe_->hasher().whole();
  s.values = storedValues(engine_);
}

void Recorder::finish(const std::string& reason) {
  if (!begun_ || finished_) return;
  probe_->close();
  file_.end.steps = probe_->steps();
  const std::uint64_t endHash = probe_->hasher().whole();
  file_.end.stateHash = hex(endHash);
  file_.end.values = storedValues(engine_);
  file_.end.reason = reason;
  file_.end.afterInputs = true;
  for (Span& s : spans_)
    if (s.to < 0) {
      s.to = file_.end.steps - 1;
      s.events = file_.events.size();
      s.stateHash = endHash;
      s.values = file_.end.values;
    }
  file_.stepHashes.clear();
  stepHashes_.copyTo(file_.stepHashes, 0, stepHashes_.size());
  stepHashes_.clear();
  finished_ = true;
  removeTaps();
  events_.reset();
  probe_.reset();
  if (activeRecorder == this) activeRecorder = nullptr;
}

File Recorder::file() const {
  if (finished_) return file_;
  File f = file_;
  stepHashes_.copyTo(f.stepHashes, 0, stepHashes_.size());
  return f;
}

std::size_t Recorder::hashCount() const { return finished_ ? file_.stepHashes.size() : stepHashes_.size(); }

void Recorder::copyHashes(std::vector<std::uint8_t>& out, std::size_t from, std::size_t to) const {
  if (!finished_) return stepHashes_.copyTo(out, from, to);
  to = std::min(to, file_.stepHashes.size());
  if (from < to)
    out.insert(out.end(), file_.stepHashes.begin() + static_cast<std::ptrdiff_t>(from),
               file_.stepHashes.begin() + static_cast<std::ptrdiff_t>(to));
}

File Recorder::fileSoFar(const std::string& reason) {
  if (finished_) return file_;
  File f = file_;
  f.end.steps = probe_ ? probe_->steps() : 0;
  f.end.reason = reason;
  f.end.afterInputs = true;
  try {
    f.end.stateHash = hex(probe_->hasher().whole());
    f.end.values = storedValues(engine_);
  } catch (...) {
    // What the run ended in cannot be read: the file still replays its inputs.
  }
  // A step cut short has no hash: only whole steps are checked.
  stepHashes_.copyTo(f.stepHashes, 0, static_cast<std::size_t>(std::max(0L, f.end.steps)));
  return f;
}

File Recorder::cut(long steps, std::size_t events, const End& end) const {
  File f;
  f.start = file_.start;
  f.checkpointEvery = file_.checkpointEvery;
  f.events.assign(file_.events.begin(), file_.events.begin() + static_cast<std::ptrdiff_t>(events));
  // A byte a step for the level's own steps; the checkpoints check the way there.
  const std::size_t held = hashCount();
  const std::size_t from = std::min(static_cast<std::size_t>(std::max(0L, end.focusFrom)), held);
  f.stepHashesFrom = static_cast<long>(from);
  copyHashes(f.stepHashes, from, std::max(from, std::min(static_cast<std::size_t>(std::max(0L, steps)), held)));
  const std::size_t checkpoints = static_cast<std::size_t>(steps / file_.checkpointEvery);
  f.checkpoints.assign(file_.checkpoints.begin(),
                       file_.checkpoints.begin() + std::min(checkpoints, file_.checkpoints.size()));
  f.end = end;
  return f;
}

std::optional<File> Recorder::levelFile(int level) const {
  for (auto it = spans_.rbegin(); it != spans_.rend(); ++it) {
    if (it->level != level) continue;
    if (it->to < 0) return std::nullopt;
    End end;
    end.steps = it->to + 1;
    end.stateHash = hex(it->stateHash);
    end.values = it->values;
    end.level = level;
    end.focusFrom = it->from;
    end.focusTo = it->to;
    end.reason = file_.end.reason;
    end.afterInputs = it->events == file_.events.size() && finished_;
    return cut(end.steps, it->events, end);
  }
  return std::nullopt;
}

std::vector<int> Recorder::levels() const {
  std::vector<int> out;
  for (const Span& s : spans_)
    if (std::find(out.begin(), out.end(), s.level) == out.end()) out.push_back(s.level);
  return out;
}

bool Recorder::write(const std::string& path, std::string* error) const { return replay::write(file_, path, error); }

}  // namespace replay
