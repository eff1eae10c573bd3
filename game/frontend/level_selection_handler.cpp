/*
 * Runs the paged level map: it labels the level buttons, opens those the player has reached, shows
 * one set at a time and starts the chosen level. InitialProperties() builds lists parallel to
 * ListOfLevels, and checkLocks() walks them to open buttons. Paging, the jump to the newest level
 * and the delayed step to the next one change SetOfLevelsInd and then go through SetLevelsPos(),
 * which redraws the map and publishes the shown buttons. Levels count from 1, while list entries
 * and sets count from 0.
 */
#include "frontend/level_selection_handler.h"

#include <algorithm>
#include <string>

#include "frontend/loading/scene_table.h"
#include "frontend/menu_calls.h"
#include "platform/game_events.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/tween.h"
#include "state/game_bounds.h"
#include "state/static_variables.h"

namespace {

// A missing child or one of another kind gives an empty reference and a warning, which the caller
// stores like any other result to keep its lists aligned.
template <class C>
sw::Ref<C> componentOfChild(sw::GameObject& button, int index) {
  sw::GameObject* child = button.child(index);
  C* c = child ? child->getComponent<C>() : nullptr;
  if (!c) sw::log::warning("level button {} has no child {} of the expected kind", button.path(), index);
  return c;
}

// Takes a plain pointer so that an unset arrow button arrives as null and is skipped.
void setAlpha(sw::Image* image, float alpha) {
  if (image) image->setAlpha(alpha);
}

}  // namespace

void LevelSelectionHandler::start() {
  // Has to run first: it fills the lists that checkLocks() walks.
  InitialProperties();
  checkLocks();
  SetLevelsPos();
}

void LevelSelectionHandler::InitialProperties() {
  // Cleared first because this can run twice, once from an early checkLocks() and again from
  // start(); without it the second run would append duplicates and shift every index.
  ListOfTexts.clear();
  ListOfLevelImages.clear();
  Rewards.clear();
  Locks.clear();
  // Entries stay aligned with the levels: a button without the child gets an empty entry.
  for (const auto& button : ListOfLevels) {
    if (!button) {
      sw::log::warning("the level map has an empty level button entry");
      ListOfTexts.emplace_back();
      ListOfLevelImages.emplace_back();
      Rewards.emplace_back();
      Locks.emplace_back();
      continue;
    }
    ListOfTexts.push_back(componentOfChild<sw::Text>(*button, kLabelChild));
    ListOfLevelImages.push_back(componentOfChild<sw::Image>(*button, kPictureChild));
    Rewards.push_back(componentOfChild<sw::Text>(*button, kRewardChild));
    sw::GameObject* lock = button->child(kLockChild);
    if (!lock) sw::log::warning("level button {} has no lock child", button->path());
    Locks.emplace_back(lock);
  }
  // Entry i belongs to level i + 1, so the first button reads "LEVEL 1". Empty entries are skipped
  // but still use up their number.
  for (std::size_t i = 0; i < ListOfTexts.size(); ++i)
    if (ListOfTexts[i]) ListOfTexts[i]->setText("LEVEL " + std::to_string(i + 1));
  for (std::size_t j = 0; j < Rewards.size(); ++j)
    if (Rewards[j]) Rewards[j]->setText(std::to_string(StaticVariables::levelScore(static_cast<int>(j) + 1)));
  for (auto& icon : LockIcons)
    if (icon) icon->setActive(true);
  for (auto& icon : UnlockIcons)
    if (icon) icon->setActive(false);
}

// Only opens buttons and never closes one: those beyond the player's progress keep the state they
// already have.
void LevelSelectionHandler::checkLocks() {
  // The map sits on its page, which may be brought in before the map's first frame.
  if (Locks.empty() && !ListOfLevels.empty()) InitialProperties();
  const int unlocked = StaticVariables::_iUnlockedLevels();
  if (unlocked < 1) return;
  // Index of the last button to open: 3 unlocked levels give n = 2, which opens entries 0, 1 and
  // 2.
  const int n = unlocked - 1;
  if (n > StaticVariables::_iTotalLevels()) return;
  // Bounded by the lists as well as by the count: a count past the buttons unlocks every button
  // (and a huge stored count does not loop over buttons that are not there).
  const int buttons = static_cast<int>(std::max(Locks.size(), ListOfLevelImages.size()));
  // With 30 buttons and n = 30 the loop ends at entry 29. With no buttons the bound is -1 and the
  // body does not run.
  for (int i = 0; i <= std::min(n, buttons - 1); ++i) {
    if (i < static_cast<int>(Locks.size()) && Locks[i]) Locks[i]->setActive(false);
    if (i < static_cast<int>(ListOfLevelImages.size()) && ListOfLevelImages[i]) {
      ListOfLevelImages[i]->gameObject()->setActive(true);
      ListOfLevelImages[i]->setColor(UnlockedColor);
    }
  }
}

// The size becomes an int before 1 is taken off; an unsigned zero would wrap to a huge number. An
// empty list gives 0.
int LevelSelectionHandler::lastSet() const { return std::max(0, static_cast<int>(Level_Sets.size()) - 1); }

void LevelSelectionHandler::SetLevelsPos() {
  for (std::size_t k = 0; k < Level_Sets.size(); ++k) {
    if (!Level_Sets[k]) continue;
    // Sets are shown and hidden by the scale of their buttons, 1 for the current set and 0 for the
    // others; the set objects themselves are not switched off.
    const float s = static_cast<int>(k) == SetOfLevelsInd ? 1.f : 0.f;
    for (sw::GameObject* button : Level_Sets[k]->children())
      sw::Tween::scaleTo(*button, sw::Vec3{s, s, s}, kSetScaleSeconds, {.ease = sw::Ease::Linear});
  }
  // Dimming changes only the look of the arrows; the tests in BtnAct_PrevSet() and
  // BtnAct_NextSet() are what stop paging at the ends.
  setAlpha(Btn_Prev.get(), SetOfLevelsInd <= 0 ? kDimmedAlpha : 1.f);
  setAlpha(Btn_Next.get(), SetOfLevelsInd >= kSetCount - 1 ? kDimmedAlpha : 1.f);
  // Sent as soon as the tweens are started, so listeners hear of the new set while its buttons may
  // still be growing.
  tellShown();
}

void LevelSelectionHandler::tellShown() {
  shownButtons_.clear();
  // An index outside Level_Sets, or an empty entry there, still publishes the event, with no
  // buttons in it.
  const bool known = SetOfLevelsInd >= 0 && SetOfLevelsInd < static_cast<int>(Level_Sets.size());
  if (sw::GameObject* set = known ? Level_Sets[static_cast<std::size_t>(SetOfLevelsInd)].get() : nullptr) {
    // Numbers come from position: with 10 levels per set, set 1 starts from 10 and its first child
    // becomes level 11. The children must therefore stand in level order.
    int level = SetOfLevelsInd * kLevelsPerSet;
    for (sw::GameObject* button : set->children())
      shownButtons_.push_back({.action = sw::PageAction::Play, .object = button, .ready = true, .level = ++level});
  }
  sw::GameEvents::publish({.kind = sw::GameEvent::Kind::LevelsShown,
                           .object = gameObject(),
                           .buttons = shownButtons_,
                           .number = SetOfLevelsInd});
}

// A step larger than one would page past the ends; the map stops at its first and last set.
void LevelSelectionHandler::BtnAct_NextSet(int step) {
  // On the last set nothing is redrawn or published. With 3 sets, a step of 5 from set 1 is
  // clamped from 6 to 2.
  if (SetOfLevelsInd > kSetCount - 2) return;
  SetOfLevelsInd = std::clamp(SetOfLevelsInd + step, 0, kSetCount - 1);
  SetLevelsPos();
}

void LevelSelectionHandler::BtnAct_PrevSet(int step) {
  if (SetOfLevelsInd < 1) return;
  SetOfLevelsInd = std::clamp(SetOfLevelsInd - step, 0, kSetCount - 1);
  SetLevelsPos();
}

int LevelSelectionHandler::setOf(int level) {
  // With 10 levels per set, level 10 is in set 0 and level 11 in set 1. For -1 the callers keep
  // the set they have.
  if (level < 1 || level > kLevelCount) return -1;
  return (level - 1) / kLevelsPerSet;
}

void LevelSelectionHandler::SetPosRecentLevel() {
  if (int set = setOf(StaticVariables::_iUnlockedLevels()); set >= 0) SetOfLevelsInd = set;
  SetLevelsPos();
}

// The method is named by a string, so renaming customFunction2 means changing this text and its
// entry in describe() together.
void LevelSelectionHandler::customFunction() { invoke("customFunction2", kNextLevelDelaySeconds); }

// On the last level there is no next one to select: the selection stays, and the map shows it.
void LevelSelectionHandler::customFunction2() {
  int level = nextNumber(StaticVariables::_iSelectedLevel());
  if (level <= StaticVariables::_iTotalLevels()) StaticVariables::_iSelectedLevel(level);
  else level = StaticVariables::_iSelectedLevel();
  if (int set = setOf(level); set >= 0) SetOfLevelsInd = set;
  SetLevelsPos();
}

void LevelSelectionHandler::LevelLoad(int levelValue) {
  // Stopping comes first because it also silences the button source; after the click it would cut
  // the click off.
  frontend::stopAllSounds();
  frontend::click();
  frontend::playSound(&SoundManager::Sound_InGameBG);
  // With 3 levels unlocked, 3 is accepted while 4 is only logged and no scene is loaded.
  if (StaticVariables::_iUnlockedLevels() < levelValue) {
    sw::log::warning("Somethign is wrong");
  } else if (levelValue < 1) {
    // The level scene cannot build level 0 or below: nothing is stored.
    sw::log::warning("level {} does not exist", levelValue);
  } else {
    // Stored before the scene change so that the level scene finds the chosen number.
    StaticVariables::_iSelectedLevel(levelValue);
    SceneTable::goThroughLoading(SceneTable::kLevelScene);
  }
  if (LevelSelectionAd) frontend::requestInterstitial();
}

void LevelSelectionHandler::LoadScene() { sw::SceneManager::loadScene(SceneTable::kMenuBuildIndex); }

void LevelSelectionHandler::describe(sw::TypeBuilder<LevelSelectionHandler>& t) {
  using H = LevelSelectionHandler;
  t.field("Level_Sets", &H::Level_Sets);
  t.field("ListOfLevels", &H::ListOfLevels);
  t.field("LockIcons", &H::LockIcons);
  t.field("UnlockIcons", &H::UnlockIcons);
  t.field("UnlockedColor", &H::UnlockedColor);
  t.field("LevelSelectionAd", &H::LevelSelectionAd);
  t.field("Btn_Prev", &H::Btn_Prev);
  t.field("Btn_Next", &H::Btn_Next);
  // This list and the three after it are rebuilt by InitialProperties(), so values given to them
  // from outside do not outlast it.
  t.field("ListOfTexts", &H::ListOfTexts);
  t.field("ListOfLevelImages", &H::ListOfLevelImages);
  t.field("Rewards", &H::Rewards);
  t.field("Locks", &H::Locks);
  t.field("SetOfLevelsInd", &H::SetOfLevelsInd);
  t.op("InitialProperties", &H::InitialProperties);
  t.op("checkLocks", &H::checkLocks);
  t.op("SetLevelsPos", &H::SetLevelsPos);
  t.op("BtnAct_NextSet", &H::BtnAct_NextSet);
  t.op("BtnAct_PrevSet", &H::BtnAct_PrevSet);
  t.op("SetPosRecentLevel", &H::SetPosRecentLevel);
  t.op("customFunction", &H::customFunction);
  t.op("customFunction2", &H::customFunction2);
  t.op("LevelLoad", &H::LevelLoad);
  t.op("LoadScene", &H::LoadScene);
}
