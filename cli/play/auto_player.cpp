#include "play/auto_player.h"

#include "runtime/core/stop_request.h"

#include <algorithm>
#include <cmath>

#include "ads/btn_act_ads_related.h"
#include "frontend/loading/scene_table.h"
#include "platform/coin_ledger.h"
#include "platform/movie.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "runtime/ads/local_ads.h"
#include "runtime/boot/engine.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "runtime/services/local_analytics.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "replay/recorder.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace {

using Page = sw::PageKind;
using Action = sw::PageAction;

constexpr float kLevelTimeout = 600;  // game seconds a level may take before the play gives up

// The play states the game names in its events that end or interrupt an attempt.
constexpr std::string_view kCompleted = "LevelComplete";
constexpr std::string_view kFailed = "LevelFaild";
constexpr std::string_view kReviveOffered = "Revive";

}  // namespace

AutoPlayer::AutoPlayer(sw::rt::Engine& engine, const PlayOptions& options, Timeline& timeline)
    : engine_(engine), options_(options), timeline_(timeline) {}

double AutoPlayer::gameSeconds() const { return engine_.world().timePrecise(); }

namespace {
// Unwinds the play from the frame a stop request (a signal) came in.
struct Interrupted {};
}  // namespace

void AutoPlayer::step() {
  engine_.world().step();
  observe();
  if (sw::rt::stopSignal() != 0) throw Interrupted{};
}

bool AutoPlayer::waitUntil(const std::function<bool()>& done, float seconds) {
  int frames = static_cast<int>(seconds * 60.0f);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    step();
  }
  return done();
}

void AutoPlayer::observe() {
  observing_ = true;
  const double t = gameSeconds();
  observeEngine(t);
  observeProgress(t);
  observePages(t);
  ads_.observe(t);
  observeAnalytics(t);
  observeLevel(t);
  observing_ = false;
}

bool AutoPlayer::waitForLevelStart(int level) {
  lastSavePoint_ = nullptr;
  // Leave the current level first (a retry reloads it), then wait for the new run: a level
  // started after this one, or any once none is in play.
  const int seen = levelAlive_ ? levelStarts_ : levelStarts_ - 1;
  bool ok = waitUntil(
      [this, seen] {
        return levelAlive_ && levelStarts_ > seen && sw::SceneManager::activeSceneName() == SceneTable::kLevelScene;
      },
      90);
  if (!ok) {
    stopReason_ = "level " + std::to_string(level) + " did not start";
    return false;
  }
  step();  // the interface's first frame
  lastSavePoint_ = nullptr;
  timeline_.event(gameSeconds(), "level {} start: vehicle {} ({})", level, vehicleNumber_,
                  vehicle_ ? vehicle_->name() : std::string("gone"));
  return true;
}

void AutoPlayer::holdVehicle() {
  // The game selects a vehicle it has just unlocked; a play given --vehicle keeps to its own,
  // chosen in the garage, as a player would choose it again there.
  if (options_.vehicle && StaticVariables::_iSelectedVechicle() != *options_.vehicle) {
    if (auto* r = replay::Recorder::active()) r->line(fmt::format("set StaticVariables._iSelectedVechicle {}", *options_.vehicle));
    StaticVariables::_iSelectedVechicle(*options_.vehicle);
  }
}

void AutoPlayer::answerHelp() {
  if (pageOpen(Page::Help)) press(Page::Help, Action::Continue);
  if (pageOpen(Page::SavepointHelp)) press(Page::SavepointHelp, Action::Close);
}

bool AutoPlayer::handleRevive(LevelRun& run) {
  waitUntil([this] { return pageOpen(Page::Revive); }, 5);
  if (!pageOpen(Page::Revive)) return false;
  auto resumed = [this] { return !levelAlive_ || playState_ != kReviveOffered; };
  const int coins = coins_;
  bool revived = false;
  if (coins >= BtnAct_AdsRelated::kRevivePrice) {
    press(Page::Revive, Action::ReviveCoins);
    step();
    revived = resumed();
  } else {
    timeline_.event(gameSeconds(), "revive by video: {} coins, {} needed", coins, BtnAct_AdsRelated::kRevivePrice);
    revived = watchVideo(Page::Revive, Action::ReviveVideo, resumed);
  }
  if (!revived) {
    timeline_.event(gameSeconds(), "revive declined");
    press(Page::Revive, Action::NoThanks);
    return false;
  }
  ++run.revives;
  timeline_.event(gameSeconds(), "revived at {}", savePoint_ ? savePoint_->name() : std::string("the last save point"));
  return true;
}

void AutoPlayer::waitForAdsOffScreen() {
  waitUntil([this] { return engine_.ads().showingCount() == 0; }, engine_.ads().settings().playSeconds + 1.0f);
}

bool AutoPlayer::watchVideo(sw::PageKind page, sw::PageAction button, const std::function<bool()>& rewarded) {
  if (!press(page, button)) return false;
  // The video plays for the stand-in's play time; the reward is granted in the frame after.
  const float longest = engine_.ads().settings().playSeconds + 1.0f;
  waitUntil([&] { return rewarded() || pageOpen(Page::AdLoading); }, longest);
  if (rewarded()) return true;
  if (pageOpen(Page::AdLoading)) {
    timeline_.event(gameSeconds(), "no video ready");
    waitUntil([this] { return !pageOpen(Page::AdLoading); }, 4);  // it hides itself after 3 s
  } else {
    timeline_.event(gameSeconds(), "the video ended without a reward");
  }
  return false;
}

// One attempt at a level, from the autopilot's engage to the attempt's end.
struct AutoPlayer::Attempt {
  LevelRun& run;
  double start = 0;
  std::string last;              // the play state the loop last saw
  float stuckFor = 0;            // game seconds the autopilot has given up for
  sw::Ref<sw::rt::Autopilot> counted;  // the autopilot whose holds are still to be counted
};

// The autopilot counts its holds from its last engage: they are added up before it starts again.
void AutoPlayer::countHolds(Attempt& a) {
  if (auto* pilot = a.counted.get()) {
    a.run.holds += pilot->holds();
    a.run.holdSeconds += pilot->holdSeconds();
  }
  a.counted = nullptr;
}

void AutoPlayer::engage(Attempt& a) {
  countHolds(a);
  if (!levelAlive_ || !vehicle_) return;
  if (auto* pilot = vehicle_->getComponent<sw::rt::Autopilot>()) {
    if (auto* r = replay::Recorder::active()) r->engaged();
    pilot->engage();
    a.counted = pilot;
  }
}

// However the attempt ends: its game time, and the save points of all attempts so far.
void AutoPlayer::endAttempt(Attempt& a) {
  countHolds(a);
  driving_ = false;
  a.run.endedAt = gameSeconds();
  a.run.gameSeconds = static_cast<float>(gameSeconds() - a.start);
  a.run.savePoints = savePointsThisRun_;
}

LevelOutcome AutoPlayer::drive(LevelRun& run) {
  Attempt a{run};
  engage(a);
  driving_ = true;
  a.start = gameSeconds();
  a.last = playState_;
  traceFrame_ = 0;
  stillSince_ = -1;
  holdMarked_ = false;
  if (vehicle_) lastGrounded_ = vehicle_->transform().position();
  while (gameSeconds() - a.start < kLevelTimeout) {
    step();
    answerHelp();
    if (!levelAlive_) break;
    recordTrace(run);
    if (auto end = afterFrame(a)) return *end;
  }
  endAttempt(a);
  run.reason = "timeout after " + std::to_string(int(kLevelTimeout)) + " s";
  return LevelOutcome::GaveUp;
}

// What the frame's game state means for the attempt: its end, or nothing while it goes on.
std::optional<LevelOutcome> AutoPlayer::afterFrame(Attempt& a) {
  LevelRun& run = a.run;
  const std::string& s = playState_;
  if (s == kCompleted) timeline_.progress(gameSeconds(), run.level, 1.0f);  // the whole path driven
  if (s != a.last) {
    timeline_.event(gameSeconds(), "state {}", s);
    a.last = s;
  }
  if (s == kCompleted) {
    endAttempt(a);
    markTrace(run, sw::pic::TraceEvent::Finished, vehicle_ ? vehicle_->transform().position() : lastGrounded_);
    timeline_.event(gameSeconds(), "finish: level {} in {:.1f} s", run.level, run.gameSeconds);
    return LevelOutcome::Completed;
  }
  if (s == kReviveOffered) return afterFall(a);
  if (s == kFailed) {
    ++run.falls;
    markTrace(run, sw::pic::TraceEvent::Fell, lastGrounded_);
    endAttempt(a);
    run.reason = "fell before any save point";
    return LevelOutcome::Failed;
  }
  auto* pilot = vehicle_ ? vehicle_->getComponent<sw::rt::Autopilot>() : nullptr;
  if (pilot && pilot->state() == sw::rt::Autopilot::State::GaveUp) {
    // A fall ends on the fail volume a moment later; anything else ends the run here.
    a.stuckFor += sw::Time::deltaTime();
    if (pilot->reason() != sw::rt::Autopilot::Reason::Fell || a.stuckFor > 10) {
      endAttempt(a);
      run.reason = "autopilot " + pilot->status();
      return LevelOutcome::GaveUp;
    }
  } else {
    a.stuckFor = 0;
  }
  run.savePoints = savePointsThisRun_;
  return std::nullopt;
}

// A fall after a save point: revived and driving again, or the attempt's end.
std::optional<LevelOutcome> AutoPlayer::afterFall(Attempt& a) {
  LevelRun& run = a.run;
  ++run.falls;
  markTrace(run, sw::pic::TraceEvent::Fell, lastGrounded_);
  timeline_.event(gameSeconds(), "fell after save point {}", run.savePoints);
  if (!handleRevive(run)) {
    endAttempt(a);
    run.reason = "fell and was not revived (coins short, no video)";
    return LevelOutcome::Failed;
  }
  engage(a);
  if (levelAlive_ && vehicle_) {
    lastGrounded_ = vehicle_->transform().position();
    markTrace(run, sw::pic::TraceEvent::Revived, lastGrounded_);
  }
  if (levelAlive_) a.last = playState_;
  return std::nullopt;
}

void AutoPlayer::recordTrace(LevelRun& run) {
  sw::GameObject* car = levelAlive_ ? vehicle_.get() : nullptr;
  auto* vc = car ? car->getComponent<sw::VehicleController>() : nullptr;
  if (!vc) return;
  const double t = gameSeconds();
  const sw::Vec3 p = car->transform().position();
  const float speed = std::abs(vc->speed());
  if (vc->grounded()) lastGrounded_ = p;
  // Ten samples a second draw the line smoothly at the vehicles' speeds and keep the CSV small.
  if (traceFrame_++ % 6 == 0) run.trace.samples.push_back({t, {p.x, p.y, p.z}, speed});
  // A stand while the autopilot drives: it is holding (for a hazard to clear the lane).
  auto* pilot = car->getComponent<sw::rt::Autopilot>();
  const bool driving = pilot && pilot->state() == sw::rt::Autopilot::State::Driving;
  if (driving && speed < 0.5f && vc->grounded()) {
    if (stillSince_ < 0) stillSince_ = t;
    if (!holdMarked_ && t - stillSince_ >= 0.5) {
      markTrace(run, sw::pic::TraceEvent::Held, p);
      holdMarked_ = true;
    }
  } else {
    stillSince_ = -1;
    holdMarked_ = false;
  }
}

void AutoPlayer::markTrace(LevelRun& run, sw::pic::TraceEvent event, sw::Vec3 where) {
  run.trace.marks.push_back({event, gameSeconds(), {where.x, where.y, where.z}});
}

bool AutoPlayer::finishPages(LevelRun& run) {
  // The double-reward offer (not on every level): its video watched when one is ready.
  waitUntil([this] { return pageOpen(Page::DoubleRewardOffer) || pageOpen(Page::LevelComplete); }, 5);
  if (pageOpen(Page::DoubleRewardOffer) && !pageOpen(Page::LevelComplete)) {
    waitUntil([] { return false; }, 0.6f);  // let its entrance play, as a player would
    if (!watchVideo(Page::DoubleRewardOffer, Action::Watch, [this] { return pageOpen(Page::LevelComplete); }))
      press(Page::DoubleRewardOffer, Action::NoThanks);
  }
  if (!waitUntil([this] { return pageOpen(Page::LevelComplete); }, 5)) {
    stopReason_ = "the level-complete page did not open";
    return false;
  }
  // The count-up: wait until the shown coins stop changing.
  std::string shown;
  int steady = 0;
  waitUntil(
      [&] {
        const SeenPage* complete = page(Page::LevelComplete);
        std::string now = complete ? complete->figure : "";
        steady = now == shown ? steady + 1 : 0;
        shown = now;
        return steady > 45;
      },
      10);
  timeline_.event(gameSeconds(), "level complete page shows {} coins", shown);
  run.coinsAfter = coins_;
  waitForAdsOffScreen();  // the interstitial of a counted win
  for (int i = 0; i < 2; ++i) {
    waitUntil([] { return false; }, 1.2f);  // a page that opens a second later (new vehicle, rate)
    if (pageOpen(Page::NewVehicle)) press(Page::NewVehicle, Action::Ok);
    if (pageOpen(Page::RatePage)) press(Page::RatePage, Action::Later);
    if (pageOpen(Page::RateUs)) {
      timeline_.event(gameSeconds(), "rate-us prompt declined");
      press(Page::RateUs, Action::Close);
    }
  }
  return true;
}

// A test profile, as asked: every garage vehicle bought and the special vehicle's timer run out
// long ago; every level unlocked.
void AutoPlayer::prepareTestProfile() {
  if (options_.allVehicles) {
    Keys::UnlockedCars.set(std::string(kVehicleCount - 1, '1'));
    Keys::FirstTimerSet.set(1);
    Keys::TimeCounter.set("2000-01-01T00:00:00");
  }
  if (options_.allLevels) StaticVariables::_iUnlockedLevels(kLevelCount);
}

void AutoPlayer::watchFrom() {
  // Earlier runs' analytics records are in the log already; only this run's are shown.
  if (auto* log = sw::rt::LocalAnalytics::installed()) analyticsSeen_ = log->count();
  ads_.skipSeen();
}

void AutoPlayer::watchLaunched() {
  coins_ = StaticVariables::_iTotalCoins();
  coinHistory_ = {{gameSeconds(), coins_}};
  if (auto last = sw::CoinLedger::last()) ledgerFrom_ = coinsSeen_ = last->id;
  unlocked_ = StaticVariables::_iUnlockedLevels();
  cars_ = Keys::UnlockedCars.get();
  observe();
}

// The game launched and its menu open, the levels to play chosen; false with the reason.
bool AutoPlayer::start() {
  watchFrom();
  prepareTestProfile();
  if (beforeLaunch) beforeLaunch();
  engine_.launch();
  watchLaunched();
  if (!waitUntil([] { return sw::SceneManager::activeSceneName() == SceneTable::kMenuScene; }, 30)) {
    stopReason_ = "the menu did not open";
    return false;
  }
  first_ = options_.first ? options_.first : std::clamp(StaticVariables::_iUnlockedLevels(), 1, kLevelCount);
  last_ = options_.first ? options_.last : std::min(first_ + 2, kLevelCount);
  timeline_.event(gameSeconds(), "playing levels {} to {}", first_, last_);
  return true;
}

// One level entered: driven, and retried once from the level-failed page when it fails.
LevelOutcome AutoPlayer::playLevel(int level, LevelRun& run) {
  currentLevel_ = level;
  run.level = level;
  savePointsThisRun_ = 0;  // counted over all attempts of the level
  run.vehicle = vehicleNumber_;
  run.coinsBefore = coins_;
  if (auto lastEntry = sw::CoinLedger::last()) run.ledgerFrom = lastEntry->id;
  run.startedAt = gameSeconds();
  run.trace.level = level;
  LevelOutcome end = drive(run);
  while (end == LevelOutcome::Failed && run.retries == 0) {
    if (!waitUntil([this] { return pageOpen(Page::LevelFailed); }, 5)) break;
    waitUntil([] { return false; }, 0.6f);
    ++run.retries;
    timeline_.event(gameSeconds(), "retry level {} ({})", level, run.reason);
    holdVehicle();
    press(Page::LevelFailed, Action::Retry);
    if (!waitForLevelStart(level)) break;
    end = drive(run);
  }
  return end;
}

bool AutoPlayer::run() {
  try {
    return playLevels();
  } catch (const Interrupted&) {
    timeline_.event(gameSeconds(), "interrupted");
    stopReason_ = "interrupted";
    return false;
  }
}

bool AutoPlayer::playLevels() {
  if (!start()) return false;
  bool entered = enterLevel(first_);
  for (int level = first_; entered && level <= last_; ++level) {
    LevelRun run;
    LevelOutcome end = playLevel(level, run);
    run.coinsAfter = coins_;
    if (end != LevelOutcome::Completed) {
      run.outcome = end;
      timeline_.event(gameSeconds(), "level {} not completed: {}", level, run.reason);
      runs_.push_back(run);
      if (!options_.keepGoing || level == last_) {
        stopReason_ = "level " + std::to_string(level) + ": " + run.reason;
        return false;
      }
      // On to the next level as a player would: Home from the level-failed page (or the pause
      // page while the vehicle still drives), then the menu.
      notCompleted_.push_back(level);
      holdVehicle();
      entered = leaveLevel() && enterLevel(level + 1);
      continue;
    }
    run.outcome = LevelOutcome::Completed;
    // In the runs before its pages: a play interrupted on them still reports the level done.
    runs_.push_back(std::move(run));
    if (!finishPages(runs_.back())) return false;
    if (level == last_) break;
    // Next leads to the following level once it is unlocked; otherwise enter it from the map.
    holdVehicle();
    if (level + 1 <= StaticVariables::_iUnlockedLevels() && press(Page::LevelComplete, Action::Next))
      entered = waitForLevelStart(level + 1);
    else
      entered = enterLevel(level + 1);
  }
  if (entered && !notCompleted_.empty() && stopReason_.empty()) {
    stopReason_ = "not completed: level";
    for (std::size_t i = 0; i < notCompleted_.size(); ++i)
      stopReason_ += (i ? ", " : " ") + std::to_string(notCompleted_[i]);
  }
  return entered && stopReason_.empty();
}
