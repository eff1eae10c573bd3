/*
 * Runs a page switch as a routine that either a caller or the handler itself can start. The page
 * lists are read after the wait, so changes made during the delay count.
 */
#include "ui_anim/ui_animation_handler.h"

#include "platform/log.h"
#include "platform/tween.h"

namespace {

// Holds the handler by reference: the routine may run on another behaviour and outlive it.
sw::Routine switchPages(sw::Ref<UIAnimationHandler> handler, int ID) {
  co_await sw::waitSeconds(UIAnimationHandler::kSwitchDelaySeconds);
  if (!handler) co_return;
  for (const auto& page : handler->ListOfObjects)
    if (page) page->Call_TweenOut();
  const auto& pages = handler->ListOfObjects;
  // The index is checked only after the exits have started, so a bad one, such as 3 in a list of
  // 3, leaves the pages leaving, with no entrance and no tab pop.
  if (ID < 0 || ID >= static_cast<int>(pages.size())) {
    sw::log::error("UIAnimationHandler on '{}': no page {} in a list of {}", handler->gameObject()->path(), ID,
                   pages.size());
    co_return;
  }
  if (PageAnimHandler* page = pages[static_cast<std::size_t>(ID)].get()) {
    page->Call_TweenIn();
  } else {
    sw::log::error("UIAnimationHandler on '{}': page {} is not set", handler->gameObject()->path(), ID);
    co_return;
  }
  sw::TweenParams spring;
  spring.ease = sw::Ease::Spring;
  for (const auto& tab : handler->mlist_UiTabObj) {
    if (!tab) continue;
    // Starting from zero makes the tabs grow on every switch, even when an earlier one left them
    // at full scale.
    tab->transform().setLocalScale({0, 0, 0});
    sw::Tween::scaleTo(*tab, sw::Vec3{1, 1, 1}, UIAnimationHandler::kTabPopSeconds, spring);
  }
}

}  // namespace

sw::Routine UIAnimationHandler::Enable_UIAnimation(int ID) { return switchPages(this, ID); }

void UIAnimationHandler::describe(sw::TypeBuilder<UIAnimationHandler>& t) {
  t.field("ListOfObjects", &UIAnimationHandler::ListOfObjects);
  t.field("mlist_UiTabObj", &UIAnimationHandler::mlist_UiTabObj);
  t.op("Enable_UIAnimation", &UIAnimationHandler::StartUIAnimation);
}
