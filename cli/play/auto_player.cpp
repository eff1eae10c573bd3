#include "play/auto_player.h"

#include <algorithm>
#include <cmath>

#include "ads/btn_act_ads_related.h"
#include "frontend/loading/scene_table.h"
#include "ingame_ui/in_game_ui_handler.h"
#include "level/collision_handler.h"
#include "level/game_manager.h"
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
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace {

using State = GameManager::GameState;

constexpr float kLevelTimeout = 600;  // game seconds a level may take before the play gives up

const char* stateName(State s) {
  switch (s) {
    case State::GamePlay: return "GamePlay";
    case State::LevelComplete: return "LevelComplete";
    case State::LevelFaild: return "LevelFaild";
    case State::Pause: return "Pause";
    case State::Revive: return "Revive";
  }
  return "?";
}

}  // namespace

AutoPlayer::AutoPlayer(sw::rt::Engine& engine, const PlayOptions& options, Timeline& timeline)
    : engine_(engine), options_(options), timeline_(timeline) {}

double AutoPlayer::gameSeconds() const { return engine_.world().timePrecise(); }

void AutoPlayer::step() {
  engine_.world().step();
  observe();
}

bool AutoPlayer::waitUntil(const std::function<bool()>& done, float seconds) {
  int frames = static_cast<int>(seconds * 60.0f);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    step();
  }
  return done();
}

sw::GameObject* AutoPlayer::canvas() const {
  if (!canvas_) canvas_ = sw::GameObject::findPath("/OurCanvas");
  return canvas_.get();
}

bool AutoPlayer::pageOpen(const std::string& name) const {
  sw::GameObject* c = canvas();
  sw::GameObject* page = c ? c->findChild(name) : nullptr;
  return page && page->activeInHierarchy();
}

bool AutoPlayer::press(const std::string& path) {
  sw::GameObject* o = sw::GameObject::findPath(path);
  auto* button = o ? o->getComponent<sw::Button>() : nullptr;
  if (!button || !button->click()) {
    timeline_.event(gameSeconds(), "could not press {}", path);
    return false;
  }
  timeline_.event(gameSeconds(), "press {}", path);
  return true;
}

void AutoPlayer::observe() {
  const double t = gameSeconds();
  bool movie = sw::Movie::isPlaying();
  if (movie != movie_) {
    movie_ = movie;
    timeline_.event(t, "intro movie {}", movie ? "playing" : "over");
  }
  if (!saveFailureSeen_ && !engine_.prefs().writeFailure().empty()) {
    saveFailureSeen_ = true;
    timeline_.event(t, "WARNING progress not saved from here on: {}", engine_.prefs().writeFailure());
  }
  std::string scene = sw::SceneManager::activeSceneName();
  if (scene != scene_) {
    scene_ = scene;
    pages_.clear();
    timeline_.event(t, "scene {}", scene);
  }
  // The stored progress, read again only when the store has changed.
  if (const std::uint64_t changes = sw::Prefs::changeCount(); changes != storeChanges_) {
    storeChanges_ = changes;
    int coins = StaticVariables::_iTotalCoins();
    if (coins != coins_) {
      timeline_.event(t, "coins {:+} -> balance {}", static_cast<long long>(coins) - coins_, coins);
      coins_ = coins;
      coinHistory_.push_back({t, coins});
    }
    int unlocked = StaticVariables::_iUnlockedLevels();
    if (unlocked != unlocked_) {
      timeline_.event(t, "level {} unlocked", unlocked);
      unlocked_ = unlocked;
    }
    std::string cars = Keys::UnlockedCars.get();
    if (cars != cars_) {
      for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i] == '1' && (i >= cars_.size() || cars_[i] != '1')) timeline_.event(t, "vehicle {} unlocked", i);
      cars_ = cars;
    }
  }
  // Pages: the direct children of the level's and the menu's canvas, as they open.
  const bool menu = scene == SceneTable::kMenuScene;
  for (const char* root : {"/OurCanvas", menu ? "/Canvas" : ""}) {
    sw::GameObject* canvas = *root ? sw::GameObject::findPath(root) : nullptr;
    if (!canvas) continue;
    for (sw::GameObject* page : canvas->children()) {
      const std::string& name = page->name();
      // Not pages: the HUD, the menu's background, its sound switch, the gift page's frame and
      // the popups' dimmed background.
      if (name == "HUD" || name == "Background" || name == "Btn_Sound" || name == "Gift" || name == "PopUpBG") continue;
      // A popup is hidden by its scale: open while active and not scaled down to nothing.
      bool open = page->activeSelf() && page->transform().localScale().x > 0;
      auto it = std::find_if(pages_.begin(), pages_.end(), [&](auto& p) { return p.first == page->name(); });
      if (it == pages_.end()) {
        pages_.emplace_back(page->name(), open);
        if (open) timeline_.event(t, "page {} opened", page->name());
      } else if (it->second != open) {
        it->second = open;
        if (open) timeline_.event(t, "page {} opened", page->name());
      }
    }
  }
  ads_.observe(t);
  if (auto* log = sw::rt::LocalAnalytics::installed()) {
    std::size_t n = log->count();
    if (n > analyticsSeen_) {
      for (const auto& r : log->records(analyticsSeen_)) {
        std::string params;
        for (const auto& p : r.parameters) params += " " + p.name + "=" + sw::rt::parameterText(p);
        if (r.kind == sw::rt::AnalyticsRecord::Kind::Event) timeline_.event(t, "analytics event {}{}", r.name, params);
        else if (r.kind == sw::rt::AnalyticsRecord::Kind::UserProperty)
          timeline_.event(t, "analytics property {} = {}", r.name, r.value);
      }
      analyticsSeen_ = n;
    }
  }
  GameManager* gm = GameManager::Instance;
  if (gm && gm->CurrentLevel) {
    const sw::GameObject* sp = gm->CurrentLevel->LastSavePointPos.get();
    if (sp && sp != lastSavePoint_) {
      sw::Vec3 p = sp->transform().position();
      timeline_.event(t, "save point {} at ({:.1f}, {:.1f}, {:.1f})", sp->name(), p.x, p.y, p.z);
      ++savePointsThisRun_;
    }
    lastSavePoint_ = sp;
    if (driving_ && gm->CurrentVehile)
      if (auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>())
        timeline_.progress(t, currentLevel_, pilot->progress());
  }
}

bool AutoPlayer::waitForLevelStart(int level) {
  lastSavePoint_ = nullptr;
  // Leave the current level scene first (a retry reloads it), then wait for the new run.
  // By handle: the new manager may well sit at the address the old one had.
  const sw::Handle old = GameManager::Instance ? GameManager::Instance->handle() : sw::Handle{};
  bool ok = waitUntil(
      [old] {
        GameManager* gm = GameManager::Instance;
        return gm && gm->handle() != old && gm->CurrentVehile &&
               sw::SceneManager::activeSceneName() == SceneTable::kLevelScene;
      },
      90);
  if (!ok) {
    stopReason_ = "level " + std::to_string(level) + " did not start";
    return false;
  }
  step();  // the interface's first frame
  lastSavePoint_ = nullptr;
  GameManager* gm = GameManager::Instance;
  timeline_.event(gameSeconds(), "level {} start: vehicle {} ({})", level, gm->vehicleToDrive(), gm->CurrentVehile->name());
  return true;
}

void AutoPlayer::holdVehicle() {
  // The game selects a vehicle it has just unlocked; a play given --vehicle keeps to its own,
  // chosen in the garage, as a player would choose it again there.
  if (options_.vehicle && StaticVariables::_iSelectedVechicle() != *options_.vehicle)
    StaticVariables::_iSelectedVechicle(*options_.vehicle);
}

void AutoPlayer::answerHelp() {
  if (pageOpen("Help")) press("/OurCanvas/Help/Continue");
  if (pageOpen("SavepointHelp")) press("/OurCanvas/SavepointHelp/Close");
}

bool AutoPlayer::handleRevive(LevelRun& run) {
  waitUntil([this] { return pageOpen("Revive"); }, 5);
  if (!pageOpen("Revive")) return false;
  auto resumed = [] { return !GameManager::Instance || GameManager::Instance->CurrentGameState != State::Revive; };
  const int coins = StaticVariables::_iTotalCoins();
  bool revived = false;
  if (coins >= BtnAct_AdsRelated::kRevivePrice) {
    press("/OurCanvas/Revive/Panel/ReviveCoins");
    step();
    revived = resumed();
  } else {
    timeline_.event(gameSeconds(), "revive by video: {} coins, {} needed", coins, BtnAct_AdsRelated::kRevivePrice);
    revived = watchVideo("/OurCanvas/Revive/Panel/ReviveVideo", resumed);
  }
  if (!revived) {
    timeline_.event(gameSeconds(), "revive declined");
    press("/OurCanvas/Revive/Panel/NoThanks");
    return false;
  }
  ++run.revives;
  GameManager* gm = GameManager::Instance;
  timeline_.event(gameSeconds(), "revived at {}", gm && gm->CurrentLevel && gm->CurrentLevel->LastSavePointPos
                                                     ? gm->CurrentLevel->LastSavePointPos->name()
                                                     : std::string("the last save point"));
  return true;
}

void AutoPlayer::waitForAdsOffScreen() {
  waitUntil([this] { return engine_.ads().showingCount() == 0; }, engine_.ads().settings().playSeconds + 1.0f);
}

bool AutoPlayer::watchVideo(const std::string& button, const std::function<bool()>& rewarded) {
  if (!press(button)) return false;
  // The video plays for the stand-in's play time; the reward is granted in the frame after.
  const float longest = engine_.ads().settings().playSeconds + 1.0f;
  waitUntil([&] { return rewarded() || pageOpen("AdLoading"); }, longest);
  if (rewarded()) return true;
  if (pageOpen("AdLoading")) {
    timeline_.event(gameSeconds(), "no video ready");
    waitUntil([this] { return !pageOpen("AdLoading"); }, 4);  // it hides itself after 3 s
  } else {
    timeline_.event(gameSeconds(), "the video ended without a reward");
  }
  return false;
}

LevelOutcome AutoPlayer::drive(LevelRun& run) {
  GameManager* gm = GameManager::Instance;
  // The autopilot counts its holds from its last engage: add them up before it starts again.
  sw::Ref<sw::rt::Autopilot> counted;
  auto countHolds = [&] {
    if (auto* pilot = counted.get()) {
      run.holds += pilot->holds();
      run.holdSeconds += pilot->holdSeconds();
    }
    counted = nullptr;
  };
  auto engage = [&] {
    countHolds();
    if (auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>()) {
      pilot->engage();
      counted = pilot;
    }
  };
  engage();
  driving_ = true;
  const double start = gameSeconds();
  State last = gm->CurrentGameState;
  float stuckFor = 0;
  traceFrame_ = 0;
  stillSince_ = -1;
  holdMarked_ = false;
  lastGrounded_ = gm->CurrentVehile->transform().position();
  // However the attempt ends: its game time, and the save points of all attempts so far.
  auto endAttempt = [&] {
    countHolds();
    driving_ = false;
    run.endedAt = gameSeconds();
    run.gameSeconds = static_cast<float>(gameSeconds() - start);
    run.savePoints = savePointsThisRun_;
  };
  while (gameSeconds() - start < kLevelTimeout) {
    step();
    answerHelp();
    gm = GameManager::Instance;
    if (!gm) break;
    recordTrace(run);
    State s = gm->CurrentGameState;
    if (s == State::LevelComplete) timeline_.progress(gameSeconds(), run.level, 1.0f);  // the whole path driven
    if (s != last) {
      timeline_.event(gameSeconds(), "state {}", stateName(s));
      last = s;
    }
    if (s == State::LevelComplete) {
      endAttempt();
      markTrace(run, sw::pic::TraceEvent::Finished, gm->CurrentVehile->transform().position());
      timeline_.event(gameSeconds(), "finish: level {} in {:.1f} s", run.level, run.gameSeconds);
      return LevelOutcome::Completed;
    }
    if (s == State::Revive) {
      ++run.falls;
      markTrace(run, sw::pic::TraceEvent::Fell, lastGrounded_);
      timeline_.event(gameSeconds(), "fell after save point {}", run.savePoints);
      if (!handleRevive(run)) {
        endAttempt();
        run.reason = "fell and was not revived (coins short, no video)";
        return LevelOutcome::Failed;
      }
      engage();
      gm = GameManager::Instance;
      if (gm && gm->CurrentVehile) {
        lastGrounded_ = gm->CurrentVehile->transform().position();
        markTrace(run, sw::pic::TraceEvent::Revived, lastGrounded_);
      }
      last = GameManager::Instance->CurrentGameState;
      continue;
    }
    if (s == State::LevelFaild) {
      ++run.falls;
      markTrace(run, sw::pic::TraceEvent::Fell, lastGrounded_);
      endAttempt();
      run.reason = "fell before any save point";
      return LevelOutcome::Failed;
    }
    auto* pilot = gm->CurrentVehile->getComponent<sw::rt::Autopilot>();
    if (pilot && pilot->state() == sw::rt::Autopilot::State::GaveUp) {
      // A fall ends on the fail volume a moment later; anything else ends the run here.
      stuckFor += sw::Time::deltaTime();
      if (pilot->reason() != sw::rt::Autopilot::Reason::Fell || stuckFor > 10) {
        endAttempt();
        run.reason = "autopilot " + pilot->status();
        return LevelOutcome::GaveUp;
      }
    } else {
      stuckFor = 0;
    }
    run.savePoints = savePointsThisRun_;
  }
  endAttempt();
  run.reason = "timeout after " + std::to_string(int(kLevelTimeout)) + " s";
  return LevelOutcome::GaveUp;
}

void AutoPlayer::recordTrace(LevelRun& run) {
  GameManager* gm = GameManager::Instance;
  sw::GameObject* car = gm ? gm->CurrentVehile.get() : nullptr;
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
  waitUntil([this] { return pageOpen("DoubleRewardOffer") || pageOpen("LevelComplete"); }, 5);
  if (pageOpen("DoubleRewardOffer") && !pageOpen("LevelComplete")) {
    waitUntil([] { return false; }, 0.6f);  // let its entrance play, as a player would
    if (!watchVideo("/OurCanvas/DoubleRewardOffer/Panel/Watch", [this] { return pageOpen("LevelComplete"); }))
      press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
  }
  if (!waitUntil([this] { return pageOpen("LevelComplete"); }, 5)) {
    stopReason_ = "the level-complete page did not open";
    return false;
  }
  // The count-up: wait until the shown coins stop changing.
  auto* ui = InGameUIHandler::Instance;
  std::string shown;
  int steady = 0;
  waitUntil(
      [&] {
        std::string now = ui && ui->TxtTotalScoreLC ? ui->TxtTotalScoreLC->text() : "";
        steady = now == shown ? steady + 1 : 0;
        shown = now;
        return steady > 45;
      },
      10);
  timeline_.event(gameSeconds(), "level complete page shows {} coins", shown);
  run.coinsAfter = StaticVariables::_iTotalCoins();
  waitForAdsOffScreen();  // the interstitial of a counted win
  for (int i = 0; i < 2; ++i) {
    waitUntil([] { return false; }, 1.2f);  // a page that opens a second later (new vehicle, rate)
    if (pageOpen("NewVehicle")) press("/OurCanvas/NewVehicle/Panel/Ok");
    if (pageOpen("RatePage")) press("/OurCanvas/RatePage/Panel/Later");
    if (pageOpen("RateUs")) {
      timeline_.event(gameSeconds(), "rate-us prompt declined");
      press("/OurCanvas/RateUs/Panel/Close");
    }
  }
  return true;
}

bool AutoPlayer::run() {
  // Earlier runs' analytics records are in the log already; only this run's are shown.
  if (auto* log = sw::rt::LocalAnalytics::installed()) analyticsSeen_ = log->count();
  ads_.skipSeen();
  if (options_.allVehicles) {
    // Every garage vehicle bought, and the special vehicle's timer run out long ago.
    Keys::UnlockedCars.set(std::string(kVehicleCount - 1, '1'));
    Keys::FirstTimerSet.set(1);
    Keys::TimeCounter.set("2000-01-01T00:00:00");
  }
  if (options_.allLevels) StaticVariables::_iUnlockedLevels(kLevelCount);
  engine_.launch();
  coins_ = StaticVariables::_iTotalCoins();
  coinHistory_ = {{gameSeconds(), coins_}};
  if (auto last = sw::CoinLedger::last()) ledgerFrom_ = last->id;
  unlocked_ = StaticVariables::_iUnlockedLevels();
  cars_ = Keys::UnlockedCars.get();
  observe();
  if (!waitUntil([] { return sw::SceneManager::activeSceneName() == SceneTable::kMenuScene; }, 30)) {
    stopReason_ = "the menu did not open";
    return false;
  }
  first_ = options_.first ? options_.first : std::clamp(StaticVariables::_iUnlockedLevels(), 1, kLevelCount);
  last_ = options_.first ? options_.last : std::min(first_ + 2, kLevelCount);
  timeline_.event(gameSeconds(), "playing levels {} to {}", first_, last_);

  bool entered = enterLevel(first_);
  for (int level = first_; entered && level <= last_; ++level) {
    currentLevel_ = level;
    LevelRun run;
    run.level = level;
    savePointsThisRun_ = 0;  // counted over all attempts of the level
    run.vehicle = GameManager::Instance->vehicleToDrive();
    run.coinsBefore = StaticVariables::_iTotalCoins();
    if (auto lastEntry = sw::CoinLedger::last()) run.ledgerFrom = lastEntry->id;
    run.startedAt = gameSeconds();
    run.trace.level = level;
    LevelOutcome end = drive(run);
    while (end == LevelOutcome::Failed && run.retries == 0) {
      // The level-failed page: retry once.
      if (!waitUntil([this] { return pageOpen("LevelFailed"); }, 5)) break;
      waitUntil([] { return false; }, 0.6f);
      ++run.retries;
      timeline_.event(gameSeconds(), "retry level {} ({})", level, run.reason);
      holdVehicle();
      press("/OurCanvas/LevelFailed/Panel/Retry");
      if (!waitForLevelStart(level)) break;
      end = drive(run);
    }
    run.coinsAfter = StaticVariables::_iTotalCoins();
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
    bool pagesOk = finishPages(run);
    runs_.push_back(run);
    if (!pagesOk) return false;
    if (level == last_) break;
    // Next leads to the following level once it is unlocked; otherwise enter it from the map.
    holdVehicle();
    if (level + 1 <= StaticVariables::_iUnlockedLevels() && press("/OurCanvas/LevelComplete/Panel/Next"))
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
