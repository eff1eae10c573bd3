/*
 * Registers the four advertising components with the type registry under their class names, and
 * has the same four reset the state they keep per process.
 */
#include "ads/ads_types.h"

#include "ads/ad_manager.h"
#include "ads/btn_act_ads_related.h"
#include "ads/request_banner.h"
#include "ads/splash_ad.h"

void registerAdsTypes() {
  auto& r = sw::registry();
  r.add<AdManager>("AdManager");
  r.add<BtnAct_AdsRelated>("BtnAct_AdsRelated");
  r.add<SplashAd>("SplashAd");
  r.add<RequestBanner>("RequestBanner");
}

void resetAdsProcessState() {
  AdManager::resetProcessState();
  BtnAct_AdsRelated::resetProcessState();
  SplashAd::resetProcessState();
  RequestBanner::resetProcessState();
}
