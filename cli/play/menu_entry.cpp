// How the play enters a level: through the menu's own buttons, as a player does. The first Play
// of an installation starts level 1 with vehicle 0 at once; later the main menu's Play opens the
// garage, where the vehicle is chosen (bought with coins when it must be), the garage's play
// opens the level map, which is paged to the level's set, and the level's button starts it.
#include "frontend/level_selection_handler.h"
#include "frontend/loading/scene_table.h"
#include "platform/scene_manager.h"
#include "play/auto_player.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace {

using Page = sw::PageKind;
using Action = sw::PageAction;

constexpr float kPageSeconds = 0.5f;  // a page's entrance, and time for a player to look at it

bool inScene(const char* name) { return sw::SceneManager::activeSceneName() == name; }

}  // namespace

bool AutoPlayer::backToMenu() {
  if (inScene(SceneTable::kMenuScene)) return true;
  // From a level, whatever stands in front: the revive offer is declined, Home on the
  // level-complete or level-failed page, else through the pause page. A vehicle that is still
  // falling has none of these yet (the pause button does not take a press then), so look again
  // each second.
  for (int look = 0; look < 30; ++look) {
    if (pageOpen(Page::Revive)) press(Page::Revive, Action::NoThanks);
    else if (pageOpen(Page::LevelFailed)) press(Page::LevelFailed, Action::Home);
    else if (pageOpen(Page::LevelComplete)) press(Page::LevelComplete, Action::Home);
    else if (pageOpen(Page::Pause)) press(Page::Pause, Action::Home);
    else if (look % 5 == 0) press(Page::Hud, Action::Pause);  // not each second: the timeline says each failed press
    if (waitUntil([] { return inScene(SceneTable::kMenuScene); }, 1)) return true;
  }
  stopReason_ = "the menu did not open";
  return false;
}

bool AutoPlayer::leaveLevel() {
  if (inScene(SceneTable::kMenuScene)) return true;
  // The revive offer is declined; the level-failed page's Home leads to the menu.
  if (pageOpen(Page::Revive)) press(Page::Revive, Action::NoThanks);
  waitUntil([this] { return pageOpen(Page::LevelFailed); }, 3);
  if (pageOpen(Page::LevelFailed) && press(Page::LevelFailed, Action::Home) &&
      waitUntil([] { return inScene(SceneTable::kMenuScene); }, 30))
    return true;
  return backToMenu();
}

bool AutoPlayer::enterLevel(int level) {
  if (!backToMenu()) return false;
  if (!waitUntil([this] { return pageOpen(Page::MainMenu); }, 5)) {
    stopReason_ = "the menu's main page did not open";
    return false;
  }
  waitUntil([] { return false; }, kPageSeconds);
  // The launch screen first; a daily bonus collected may bring up the launch rate-us prompt.
  answerMenuCovers();
  collectMenuRewards();
  answerMenuCovers();
  const bool firstVisit = Keys::FirstVisit.get() == 0;
  if (!press(Page::MainMenu, Action::Play)) {
    stopReason_ = "the main menu's Play did not take the press";
    return false;
  }
  if (firstVisit) {
    // The first Play starts level 1 with vehicle 0, whatever was asked.
    if (!waitForLevelStart(1)) return false;
    if (level == 1 && (!options_.vehicle || *options_.vehicle == 0)) return true;
    timeline_.event(gameSeconds(), "back to the menu for level {}", level);
    if (!backToMenu()) return false;
    return enterLevel(level);
  }
  waitUntil([] { return false; }, kPageSeconds);
  if (options_.vehicle && !chooseVehicle(*options_.vehicle)) return false;
  if (!press(Page::Garage, Action::Play)) {
    stopReason_ = "the garage's play did not take the press (vehicle " + std::to_string(garage_.vehicle) + " is locked)";
    return false;
  }
  waitUntil([] { return false; }, kPageSeconds);
  return pickLevel(level) && waitForLevelStart(level);
}

bool AutoPlayer::chooseVehicle(int vehicle) {
  auto shows = [this, vehicle] { return garage_.by && garage_.vehicle == vehicle; };
  for (int guard = 0; garage_.by && !shows() && guard < kVehicleCount; ++guard) {
    if (!press(Page::Garage, garage_.vehicle < vehicle ? Action::Next : Action::Prev)) break;
    step();
  }
  if (!shows()) {
    stopReason_ = "the garage did not show vehicle " + std::to_string(vehicle);
    return false;
  }
  if (garage_.state == "for sale" && coins_ >= garage_.price) {
    const int price = garage_.price;
    if (press(Page::Garage, Action::Buy)) {
      step();
      timeline_.event(gameSeconds(), "vehicle {} bought for {} coins", vehicle, price);
    }
  }
  if (garage_.state != "unlocked") {
    stopReason_ = "vehicle " + std::to_string(vehicle) + " is locked" +
                  (garage_.state == "on a timer" ? std::string(" (its timer has not run out)")
                                                 : " (" + std::to_string(coins_) + " coins)");
    timeline_.event(gameSeconds(), "{}", stopReason_);
    return false;
  }
  return true;
}

bool AutoPlayer::pickLevel(int level) {
  // The map turns a set at a time, towards the set that holds the level, until it stops turning.
  auto firstShown = [this] { return map_.levels.empty() ? 0 : map_.levels.front().level; };
  for (int guard = 0; map_.by && !mapButton(level) && guard < kLevelCount; ++guard) {
    const int first = firstShown();
    if (!press(Page::LevelSelection, first < level ? Action::Next : Action::Prev)) break;
    step();
    if (firstShown() == first) break;
  }
  if (!mapButton(level)) {
    stopReason_ = "the level map did not turn to level " + std::to_string(level);
    return false;
  }
  waitUntil([] { return false; }, LevelSelectionHandler::kSetScaleSeconds);  // its buttons grow in
  if (const SeenButton* button = mapButton(level)) pressButton(button->object.get(), button->object->path());
  if (!waitUntil([] { return inScene(SceneTable::kLoadingScene); }, 1)) {
    const int open = StaticVariables::_iUnlockedLevels();
    stopReason_ = "level " + std::to_string(level) + " is locked (" +
                  (open == 1 ? std::string("only level 1 is unlocked") : "levels 1 to " + std::to_string(open) + " are unlocked") +
                  "; --all-levels unlocks every level of a test profile)";
    timeline_.event(gameSeconds(), "{}", stopReason_);
    return false;
  }
  return true;
}
