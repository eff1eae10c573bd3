#include "ads/request_banner.h"

#include "ads/ad_manager.h"
#include "state/static_variables.h"

void RequestBanner::awake() {
  // Each menu scene registers its own; a second one in the same scene goes.
  if (_instance && _instance != this) {
    sw::Component::destroy(this);
    return;
  }
  _instance = this;
  if (remoteShowBanner) _showBanner = *remoteShowBanner;
}

void RequestBanner::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

void RequestBanner::start() {
  if (_instance != this) return;
  // The launch sequence asks when it uncovers the menu; a menu that opens after it (the launch
  // sequence ran while another scene was in front) asks here. StartFunc keeps it to one.
  if (!StaticVariables::showBanner || StaticVariables::launchAdPlayed) StartFunc();
}

void RequestBanner::StartFunc() {
  if (!_showBanner || !StaticVariables::showBanner) return;
  AdManager* ads = AdManager::Instance;
  if (!ads) return;
  ads->RequestBanner();
  StaticVariables::showBanner = false;
}

void RequestBanner::DeacBanner() {
  if (AdManager* ads = AdManager::Instance) ads->DeactivateBannerInGame();
}

void RequestBanner::describe(sw::TypeBuilder<RequestBanner>& t) {
  t.field("_showBanner", &RequestBanner::_showBanner);
  t.op("StartFunc", &RequestBanner::StartFunc);
  t.op("DeacBanner", &RequestBanner::DeacBanner);
}
