#include "ads/ads_types.h"

#include "ads/ad_manager.h"
#include "ads/btn_act_ads_related.h"

void registerAdsTypes() {
  auto& r = sw::registry();
  r.add<AdManager>("AdManager");
  r.add<BtnAct_AdsRelated>("BtnAct_AdsRelated");
}

void resetAdsProcessState() {
  AdManager::resetProcessState();
  BtnAct_AdsRelated::resetProcessState();
}
