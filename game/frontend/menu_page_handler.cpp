/*
 * Shows and hides a promotion page and animates its close button. The page switches itself off in
 * awake; Open switches it on, starts the button's growth and books a later call that forces the
 * button to its full size. Both ways out, Close and MenuAdClick, also clear the ad manager's
 * IsShowMenuAd.
 */
#include "frontend/menu_page_handler.h"

#include "ads/ad_manager.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/tween.h"

void MenuPageHandler::awake() {
  Instance = this;
  gameObject()->setActive(false);
}

void MenuPageHandler::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Stopping the tween first keeps it from changing the scale after the reset.
void MenuPageHandler::settleCloseButton() {
  if (!CloseBtn) return;
  sw::Tween::stopAll(*CloseBtn);
  CloseBtn->transform().setLocalScale({1, 1, 1});
}

void MenuPageHandler::Open() {
  gameObject()->setActive(true);
  settleCloseButton();
  if (CloseBtn)
    sw::Tween::scaleFrom(*CloseBtn, 0.f, 0.f, kCloseGrowSeconds,
                         {.delay = kCloseGrowDelaySeconds, .ease = sw::Ease::Spring});
  // The growth ends at 0.5 + 0.4 = 0.9 s, so 0.95 s comes just after it.
  invoke("activateclosebtn", kCloseSettleSeconds);
}

void MenuPageHandler::activateclosebtn() { settleCloseButton(); }

void MenuPageHandler::Close() {
  gameObject()->setActive(false);
  if (AdManager* ads = AdManager::Instance) ads->IsShowMenuAd = false;
}

// The page closes even when no address is set.
void MenuPageHandler::MenuAdClick() {
  if (PromotedGameUrl.empty()) sw::log::warning("the cross-promotion page has no store address");
  else sw::App::openURL(PromotedGameUrl);
  Close();
}

void MenuPageHandler::describe(sw::TypeBuilder<MenuPageHandler>& t) {
  t.field("CloseBtn", &MenuPageHandler::CloseBtn);
  t.field("PromotedGameUrl", &MenuPageHandler::PromotedGameUrl);
  t.op("Open", &MenuPageHandler::Open);
  t.op("activateclosebtn", &MenuPageHandler::activateclosebtn);
  t.op("Close", &MenuPageHandler::Close);
  t.op("MenuAdClick", &MenuPageHandler::MenuAdClick);
}
