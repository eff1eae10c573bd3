#pragma once
// Plays the game as a player would, with the autopilot at the wheel: enters each level the way
// the level map does, drives it, answers the pages that open (help, revive, level failed, the
// double-reward offer, level complete) and carries on to the next level, writing a timeline. It
// learns what is on screen from the game's event feed (the pages by kind with the buttons they
// offer, what the garage, the level map and the daily bonus show), never by names or fields.
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "play/ad_timeline.h"
#include "play/level_run.h"
#include "play/play_options.h"
#include "play/timeline.h"
#include "platform/game_events.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace sw {
class GameObject;
namespace rt {
class Engine;
}
}  // namespace sw

class AutoPlayer {
 public:
  AutoPlayer(sw::rt::Engine& engine, const PlayOptions& options, Timeline& timeline);

  // Plays the levels; true when every one was completed. A stop request (a signal) ends the play
  // at the next frame, with "interrupted" as the stop reason.
  bool run();
  const std::vector<LevelRun>& runs() const { return runs_; }
  std::vector<LevelRun>& runs() { return runs_; }
  int firstLevel() const { return first_; }
  int lastLevel() const { return last_; }
  double gameSeconds() const;
  // The coin balance after each change, with the game time of the change (the first entry is the
  // balance the play started with).
  struct CoinPoint {
    double time = 0;
    int coins = 0;
  };
  const std::vector<CoinPoint>& coinHistory() const { return coinHistory_; }
  // The play's coin changes by cause, from the coin ledger; each level's own go to its run
  // (coin_tally.cpp). Called once the play is over.
  void tallyCoins();
  const std::map<std::string, coinledger::CauseTotal>& sessionCoins() const { return sessionCoins_; }
  int coinEntries() const { return coinEntries_; }
  // Why the play stopped early ("" when it did not).
  const std::string& stopReason() const { return stopReason_; }
  sw::rt::Engine& engine() const { return engine_; }
  // Called after the test profile is made and before the game is launched (a recorder begins).
  std::function<void()> beforeLaunch;

  // A replay's timeline: what the game does, told as a play tells it, without playing.
  // watchFrom() before the game is launched (what the logs hold already is not told),
  // watchLaunched() once it is, watch() after each frame.
  void watchFrom();
  void watchLaunched();
  void watch() { observe(); }
  // Inside observe(): the lines told now are the game's, not the player's remarks.
  bool observing() const { return observing_; }

 private:
  bool playLevels();
  void prepareTestProfile();
  bool start();
  LevelOutcome playLevel(int level, LevelRun& run);
  void step();
  // What the game tells as it happens: the level in play, its vehicle, play state and save point.
  void onGameEvent(const sw::GameEvent& e);
  // What the frame changed, to the timeline (auto_player_observe.cpp).
  void observe();
  void observeEngine(double t);
  void observeProgress(double t);
  void observePages(double t);
  void observeAnalytics(double t);
  void observeLevel(double t);
  bool waitUntil(const std::function<bool()>& done, float seconds);
  // Through the menu's buttons (menu_entry.cpp).
  bool enterLevel(int level);
  bool backToMenu();
  // The welcome and daily bonuses the menu offers, and their doubles (menu_rewards.cpp).
  void collectMenuRewards();
  // The double-by-video offer that follows a bonus (`offer` its page).
  void doubleMenuReward(sw::PageKind offer);
  void answerMenuCovers();  // menu_covers.cpp
  // Out of a level that was not completed, to the menu (keep-going).
  bool leaveLevel();
  bool chooseVehicle(int vehicle);
  bool pickLevel(int level);
  bool waitForLevelStart(int level);
  LevelOutcome drive(LevelRun& run);
  struct Attempt;
  void countHolds(Attempt& a);
  void engage(Attempt& a);
  void endAttempt(Attempt& a);
  std::optional<LevelOutcome> afterFrame(Attempt& a);
  std::optional<LevelOutcome> afterFall(Attempt& a);
  bool finishPages(LevelRun& run);
  bool handleRevive(LevelRun& run);
  // Presses a watch-video button and waits for what the reward does (`rewarded`); false when
  // the ad-loading overlay said no video was ready, or the video ended without the reward.
  bool watchVideo(sw::PageKind page, sw::PageAction button, const std::function<bool()>& rewarded);
  // Waits while an interstitial or video covers the screen: a player can press nothing then.
  void waitForAdsOffScreen();
  // The pages, as the game's events tell them (auto_player_pages.cpp).
  struct SeenButton {
    sw::PageAction action;
    sw::Ref<sw::GameObject> object;
    bool ready = false;
    int level = 0;  // the level a level map's button starts
  };
  struct SeenPage {
    sw::Ref<sw::GameObject> object;
    sw::PageKind kind;
    std::string name;
    int order = 0;
    std::vector<SeenButton> buttons;
    std::string figure;
    bool open = false;     // as the game last told it
    bool written = false;  // open as the timeline last wrote it
  };
  void onPageEvent(const sw::GameEvent& e);
  // What the menu's pages show, as told: the garage's vehicle, the map's levels, the daily bonus
  // on offer, the pages due to open after a delay. Each is told by an object of the scene; it
  // counts while that object lives.
  void onMenuEvent(const sw::GameEvent& e);
  struct GarageShows {
    sw::Ref<sw::GameObject> by;
    int vehicle = -1;
    std::string state;  // "unlocked", "for sale", "by progress", "on a timer"
    int price = 0;
  };
  struct MapShows {
    sw::Ref<sw::GameObject> by;
    std::vector<SeenButton> levels;
  };
  struct BonusOffer {
    sw::Ref<sw::GameObject> by;
    int day = 0;
    sw::Ref<sw::GameObject> claim;
  };
  struct Due {
    sw::Ref<sw::GameObject> by;
    sw::PageKind page;
    int count = 0;
  };
  // A page is still to open after a delay.
  bool pageDue() const;
  // The level map shows the button of `level`; its first or last level otherwise.
  const SeenButton* mapButton(int level) const;
  const SeenPage* page(sw::PageKind kind) const;  // the open page of that kind, or null
  bool pageOpen(sw::PageKind kind) const { return page(kind) != nullptr; }
  // The button is on an open page and shown in full.
  bool buttonReady(sw::PageKind kind, sw::PageAction action) const;
  // Presses the button the page of that kind offers for `action`.
  bool press(sw::PageKind kind, sw::PageAction action);
  // Presses a button a page's manager told of (a level of the map, the day's claim).
  bool pressButton(sw::GameObject* button, const std::string& what);
  void answerHelp();
  void holdVehicle();
  // The drive's trace: a sample of the driven vehicle every few frames, and the marks.
  void recordTrace(LevelRun& run);
  void markTrace(LevelRun& run, sw::pic::TraceEvent event, sw::Vec3 where);

  sw::rt::Engine& engine_;
  PlayOptions options_;
  Timeline& timeline_;
  AdTimeline ads_{timeline_};
  std::vector<LevelRun> runs_;
  int first_ = 1, last_ = 1;
  std::string stopReason_;

  // What the timeline last saw.
  std::string scene_;
  int coins_ = 0;
  std::int64_t coinsSeen_ = 0;  // the last coin-ledger entry told
  int unlocked_ = 0;
  std::string cars_;
  std::vector<SeenPage> pages_;
  GarageShows garage_;
  MapShows map_;
  BonusOffer bonusOffer_;
  std::vector<Due> due_;
  std::uint64_t storeChanges_ = ~std::uint64_t{0};  // the store's change count when last read
  std::size_t analyticsSeen_ = 0;
  const sw::GameObject* lastSavePoint_ = nullptr;
  int savePointsThisRun_ = 0;
  bool driving_ = false;
  bool movie_ = false;
  bool saveFailureSeen_ = false;
  bool observing_ = false;
  int currentLevel_ = 0;
  std::vector<int> notCompleted_;  // levels played but not completed (keep-going)
  std::vector<CoinPoint> coinHistory_;
  std::int64_t ledgerFrom_ = 0;  // the newest coin ledger entry when the play began
  std::map<std::string, coinledger::CauseTotal> sessionCoins_;
  int coinEntries_ = 0;
  int traceFrame_ = 0;
  double stillSince_ = -1;   // game time the driven vehicle came to a stand, -1: moving
  bool holdMarked_ = false;  // this stand is marked
  sw::Vec3 lastGrounded_{0, 0, 0};

  // The level in play, as the game's events tell it.
  bool levelAlive_ = false;  // started and not yet ended
  int levelStarts_ = 0;      // levels started since the play began
  int vehicleNumber_ = 0;    // the garage number of the vehicle driven
  sw::Ref<sw::GameObject> vehicle_;
  std::string playState_;
  sw::Ref<sw::GameObject> savePoint_;  // the save point last reached in this run of the level
  // Last: unsubscribed first, before the state the listener writes goes.
  sw::GameEvents::Subscription events_{[this](const sw::GameEvent& e) { onGameEvent(e); }};
};
