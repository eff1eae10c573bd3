#include "overlay_answerer.h"

#include <algorithm>

#include "ads/btn_act_ads_related.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "runtime/ads/local_ads.h"
#include "runtime/boot/engine.h"
#include "state/static_variables.h"

namespace {

struct Answer {
  const char* page;      // the page's path
  const char* first;     // the button pressed once the page has settled
  const char* fallback;  // pressed when the first answer left the page open ("" for none)
  int settle = OverlayAnswerer::kSettleFrames;
};

// In the order they are looked at: a page over another is answered first.
const Answer kAnswers[] = {
    {"/OurCanvas/NewVehicle", "/OurCanvas/NewVehicle/Panel/Ok", ""},
    {"/OurCanvas/RateUs", "/OurCanvas/RateUs/Panel/Close", ""},
    {"/OurCanvas/RatePage", "/OurCanvas/RatePage/Panel/Later", ""},
    {"/OurCanvas/Help", "/OurCanvas/Help/Continue", ""},
    {"/OurCanvas/SavepointHelp", "/OurCanvas/SavepointHelp/Close", ""},
    // The first answer to a revive is the coins when there are enough, else the video.
    {"/OurCanvas/Revive", "", "/OurCanvas/Revive/Panel/NoThanks"},
    {"/OurCanvas/DoubleRewardOffer", "/OurCanvas/DoubleRewardOffer/Panel/Watch",
     "/OurCanvas/DoubleRewardOffer/Panel/NoThanks"},
    {"/OurCanvas/LevelFailed", "/OurCanvas/LevelFailed/Panel/Retry", ""},
    // After its coin count-up and the pages that follow a win a second later.
    {"/OurCanvas/LevelComplete", "/OurCanvas/LevelComplete/Panel/Next", "/OurCanvas/LevelComplete/Panel/Home", 240},
    {"/Canvas/CrossPromo", "/Canvas/CrossPromo/Close", ""},
    {"/Canvas/RateUsLaunch", "/Canvas/RateUsLaunch/Panel/Later", ""},
};

bool shown(const char* path) {
  sw::GameObject* o = sw::GameObject::findPath(path);
  return o && o->activeInHierarchy();
}

}  // namespace

bool OverlayAnswerer::press(const std::string& path) {
  sw::GameObject* o = sw::GameObject::findPath(path);
  auto* button = o ? o->getComponent<sw::Button>() : nullptr;
  if (!button || !button->click()) return false;
  pressed_.push_back(path);
  return true;
}

void OverlayAnswerer::frame(sw::rt::Engine& engine) {
  // Pages that closed are forgotten: one that opens again is answered again.
  std::erase_if(open_, [](const Open& o) { return !shown(o.page.c_str()); });
  for (const Answer& a : kAnswers) {
    if (!shown(a.page)) continue;
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.page == a.page; });
    if (it == open_.end()) it = open_.insert(open_.end(), Open{a.page});
    ++it->frames;
  }
  // Nothing can be pressed while an ad covers the screen, as on a phone.
  if (engine.ads().showingCount() > 0) return;
  for (const Answer& a : kAnswers) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.page == a.page; });
    if (it == open_.end()) continue;
    if (!it->answered && it->frames >= a.settle) {
      it->answered = true;
      std::string first = a.first;
      if (first.empty())
        first = StaticVariables::_iTotalCoins() >= BtnAct_AdsRelated::kRevivePrice ? "/OurCanvas/Revive/Panel/ReviveCoins"
                                                                                   : "/OurCanvas/Revive/Panel/ReviveVideo";
      // A button that takes no press (a Next with no level after it) goes to the fallback.
      if (!press(first)) it->frames = std::max(it->frames, kFallbackFrames);
      return;
    }
    if (it->answered && !it->fellBack && *a.fallback && it->frames >= kFallbackFrames) {
      it->fellBack = true;
      press(a.fallback);
      return;
    }
    // A page not yet answered keeps the pages under it waiting.
    if (!it->answered) return;
  }
}
