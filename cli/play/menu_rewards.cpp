// The rewards the menu offers as it opens, taken as a player takes them: the welcome bonus of a
// first start and the daily bonus when one is on offer are collected, and each double-by-video
// offer that follows is watched like the level's; when no video comes the offer is closed once
// its close button has come.
#include "platform/scene.h"
#include "runtime/ads/local_ads.h"
#include "runtime/boot/engine.h"
#include "play/auto_player.h"
#include "rewards/pop_up_handler.h"

namespace {

using Page = sw::PageKind;
using Action = sw::PageAction;

constexpr float kLookSeconds = 0.6f;  // a popup's entrance, and time for a player to read it
// A double offer's close button comes this long after the offer, and then scales in.
constexpr float kCloseComesSeconds = PopUpHandler::kCloseButtonDelay + PopUpHandler::kPopupInSeconds + 0.1f;

}  // namespace

void AutoPlayer::doubleMenuReward(sw::PageKind offer) {
  const int before = coins_;
  waitUntil([] { return false; }, kLookSeconds);
  // The menu has no ad-loading overlay: a press without a video ready shows nothing.
  if (engine_.ads().readyCount("rewarded") == 0) {
    press(offer, Action::Watch);
    timeline_.event(gameSeconds(), "no video ready");
  } else if (watchVideo(offer, Action::Watch, [this, before] { return coins_ > before; })) {
    return;
  }
  waitUntil([this, offer] { return buttonReady(offer, Action::Close); }, kCloseComesSeconds);
  if (buttonReady(offer, Action::Close)) press(offer, Action::Close);
}

void AutoPlayer::collectMenuRewards() {
  // Wait for what the menu has scheduled to open: the welcome popup and the daily bonus's.
  waitUntil([this] { return !pageDue(); }, 5);
  waitUntil([] { return false; }, kLookSeconds);
  if (pageOpen(Page::WelcomeReward) && press(Page::WelcomeReward, Action::Collect)) {
    step();
    timeline_.event(gameSeconds(), "welcome bonus collected");
    doubleMenuReward(Page::WelcomeDouble);
    waitUntil([] { return false; }, kLookSeconds);
  }
  sw::GameObject* claim = bonusOffer_.by ? bonusOffer_.claim.get() : nullptr;
  if (!claim || !pageOpen(Page::DailyReward)) return;
  const int day = bonusOffer_.day;
  if (!pressButton(claim, claim->path())) return;
  step();
  timeline_.event(gameSeconds(), "daily bonus day {} collected", day);
  doubleMenuReward(Page::DoubleDailyBonus);
  waitUntil([] { return false; }, kLookSeconds);
}
