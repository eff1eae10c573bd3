// What the autopilot player sees of the game each frame, written to the timeline: the intro
// movie, the scenes, the stored progress, the pages as they open, the analytics records, the
// save points reached and the drive's progress.
#include "platform/coin_ledger.h"
#include "platform/movie.h"
#include "platform/prefs.h"
#include "platform/scene_manager.h"
#include "play/auto_player.h"
#include "runtime/boot/engine.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "runtime/services/local_analytics.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

void AutoPlayer::observeEngine(double t) {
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
    for (SeenPage& p : pages_) p.written = false;  // a new scene: what is open is told again
    timeline_.event(t, "scene {}", scene);
  }
}

// The stored progress, read again only when the store has changed.
void AutoPlayer::observeProgress(double t) {
  const std::uint64_t changes = sw::Prefs::changeCount();
  if (changes == storeChanges_) return;
  storeChanges_ = changes;
  // The changes of the balance as the game enters them in the coin ledger, those of one frame
  // (a level's reward and its double, say) told as one.
  const std::vector<sw::CoinEntry> entered = sw::CoinLedger::entries(coinsSeen_);
  if (!entered.empty()) {
    long long added = 0;
    for (const sw::CoinEntry& e : entered) added += e.amount;
    coins_ = static_cast<int>(entered.back().balanceAfter);
    coinsSeen_ = entered.back().id;
    timeline_.event(t, "coins {:+} -> balance {}", added, coins_);
    coinHistory_.push_back({t, coins_});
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

void AutoPlayer::observeAnalytics(double t) {
  auto* log = sw::rt::LocalAnalytics::installed();
  if (!log) return;
  const std::size_t n = log->count();
  if (n <= analyticsSeen_) return;
  for (const auto& r : log->records(analyticsSeen_)) {
    std::string params;
    for (const auto& p : r.parameters) params += " " + p.name + "=" + sw::rt::parameterText(p);
    if (r.kind == sw::rt::AnalyticsRecord::Kind::Event) timeline_.event(t, "analytics event {}{}", r.name, params);
    else if (r.kind == sw::rt::AnalyticsRecord::Kind::UserProperty)
      timeline_.event(t, "analytics property {} = {}", r.name, r.value);
  }
  analyticsSeen_ = n;
}

// The save point the level last recorded, and while driving, the autopilot's progress.
void AutoPlayer::observeLevel(double t) {
  if (!levelAlive_) return;
  const sw::GameObject* sp = savePoint_.get();
  if (sp && sp != lastSavePoint_) {
    sw::Vec3 p = sp->transform().position();
    timeline_.event(t, "save point {} at ({:.1f}, {:.1f}, {:.1f})", sp->name(), p.x, p.y, p.z);
    ++savePointsThisRun_;
  }
  lastSavePoint_ = sp;
  if (driving_ && vehicle_)
    if (auto* pilot = vehicle_->getComponent<sw::rt::Autopilot>()) timeline_.progress(t, currentLevel_, pilot->progress());
}

void AutoPlayer::onGameEvent(const sw::GameEvent& e) {
  using Kind = sw::GameEvent::Kind;
  switch (e.kind) {
    case Kind::LevelStarted:
      levelAlive_ = true;
      ++levelStarts_;
      vehicle_ = e.object;
      vehicleNumber_ = e.vehicle;
      playState_ = e.state;
      savePoint_ = nullptr;
      break;
    case Kind::LevelEnded:
      levelAlive_ = false;
      vehicle_ = nullptr;
      savePoint_ = nullptr;
      break;
    case Kind::PlayStateChanged: playState_ = e.state; break;
    case Kind::SavePointReached: savePoint_ = e.object; break;
    case Kind::PageOpened:
    case Kind::PageClosed:
    case Kind::PageChanged: onPageEvent(e); break;
    case Kind::PageDue:
    case Kind::VehicleShown:
    case Kind::LevelsShown:
    case Kind::BonusOffered: onMenuEvent(e); break;
  }
}
