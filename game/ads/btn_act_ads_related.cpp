/*
 * Button presses go out from here to the managers or to the system's link opener, and a rewarded
 * video comes back as a flag that update() polls. The instance that claims the flag takes the
 * reward type from AdManager and passes it to onrewardthis(), which calls the manager that owns
 * that reward, inside a coin ledger scope. Managers are looked up through their static pointers at
 * the moment of each call and tested for null, since a scene may lack them. ReviveWith500Coins()
 * ends in the same Call_ResumeGameplay() as the revive video, but charges coins first.
 */
#include "ads/btn_act_ads_related.h"

#include "ads/ad_manager.h"
#include "frontend/menu_ui_manager.h"
#include "frontend/upgrade_vechicle.h"
#include "ingame_ui/in_game_ui_handler.h"
#include "level/game_manager.h"
#include "platform/app.h"
#include "platform/log.h"
#include "rewards/daily_bonus_manager.h"
#include "rewards/pop_up_handler.h"
#include "services/analytics_events.h"
#include "services/google_play_gamesmanager.h"
#include "state/coin_ledger.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"
#include "state/stored_time.h"

namespace {

// "Level_" followed by the selected level.
std::string selectedLevelName() { return "Level_" + std::to_string(StaticVariables::_iSelectedLevel()); }

}  // namespace

// The latest instance to wake takes over the pointer, whether or not an earlier one still holds
// it.
void BtnAct_AdsRelated::awake() { myScript = this; }

void BtnAct_AdsRelated::onDestroy() {
  // A newer instance may have taken the pointer before this one is destroyed; clearing it without
  // the test would drop the live one.
  if (myScript == this) myScript = nullptr;
}

void BtnAct_AdsRelated::start() {
  // Only the exact value 1 shows the button; other values hide it. The value is read once here, so
  // a later change does not reach the button through this method.
  if (_extra2xButton) _extra2xButton->setActive(StaticVariables::_extra2x == 1);
}

void BtnAct_AdsRelated::update() {
  AdManager* ads = AdManager::Instance;
  // One exchange: of all instances polling, the first to see the flag dispatches.
  if (!ads || !ads->doreward->exchange(false)) return;
  // The flag is already down when the reward runs, so a reward dropped for lack of a receiver is
  // not tried again on the next frame. The type is taken only by the instance that won the
  // exchange.
  onrewardthis(ads->takeRewardType());
}

void BtnAct_AdsRelated::BtnAct_CallRewardVideo(int videoType) {
  if (AdManager* ads = AdManager::Instance) ads->ShowRewardedVideo(videoType);
  else sw::log::info("BtnAct_CallRewardVideo({}): no ad manager", videoType);
}

void BtnAct_AdsRelated::onrewardthis(int videoType) {
  sw::log::info("reward of video type {}", videoType);
  // What the video's reward pays, the handler names; the video is the one on screen last.
  coinledger::Paying video({coinledger::kUnattributed, {}, {}, coinledger::shownVideo()});
  switch (videoType) {
    case FreeCoinsMenu: {
      // This case pays the coins itself instead of leaving it to a handler, so it also names the
      // reward. The scope has to be open before UpdateScore() runs.
      coinledger::Paying paying(coinledger::videoReward(videoType));
      if (MenuUIManager* menu = MenuUIManager::Instance) menu->UpdateScore(kVideoCoins);
      else return;
      // Reached only when the menu took the coins: the return above keeps the bonus from being
      // marked as taken, and the event from being logged, for a reward that was not paid.
      Keys::BonusTaken.set("true");
      Keys::LastDayTime.set(storedtime::packNow());
      analytics::logEvent("Added500C", "OnrewardSuccess", selectedLevelName());
      // The confirmation panel, shown here on the main thread rather than by the ads event.
      if (AdManager* ads = AdManager::Instance; ads && ads->_yesRewardedPannel) ads->_yesRewardedPannel->setActive(true);
      return;
    }
    case Revive:
      if (GameManager* gm = GameManager::Instance) gm->Call_ResumeGameplay();
      return;
    case LevelCompleteDouble:
      if (InGameUIHandler* ui = InGameUIHandler::Instance) ui->Success_2XLCCoins();
      analytics::logEvent("Success_2XLCCoins", "OnrewardSuccess", selectedLevelName());
      return;
    case DailyBonusDouble:
      if (DailyBonusManager* bonus = DailyBonusManager::myScript) bonus->VideoSuccess2XDailyBonus();
      return;
    // Pays the same amount as type 0 but leaves the daily bonus keys alone, so today's bonus stays
    // as it was.
    case PlainCoins: {
      coinledger::Paying paying(coinledger::videoReward(videoType));
      if (MenuUIManager* menu = MenuUIManager::Instance) menu->UpdateScore(kVideoCoins);
      return;
    }
    case GarageUnlock:
      if (UpgradeVechicle* garage = UpgradeVechicle::Instance) garage->VideoSuccess_CarUnlock();
      return;
    case LevelCompletePopupDouble:
      if (PopUpHandler* popups = PopUpHandler::Instance) popups->VideoSuccess2XLCReward();
      return;
    case WelcomePopupDouble:
      if (PopUpHandler* popups = PopUpHandler::Instance) popups->DoubleRewardSuccess2XWC();
      return;
    default:
      return;  // 1, 3, 4, 5 and unknown types grant nothing
  }
}

void BtnAct_AdsRelated::ReviveWith500Coins() {
  const int coins = StaticVariables::_iTotalCoins();
  // With 499 coins the panel opens and nothing is charged; with exactly 500 the price is met and
  // the revive goes ahead.
  if (coins < kRevivePrice) {
    if (_insufficientCoins) _insufficientCoins->setActive(true);
    return;
  }
  {
    // The player paid: the charge is on the disk before play resumes.
    sw::Prefs::Batch batch(sw::PrefDurability::Synced);
    // Declared after the batch, so it ends first and the batch closes last, around the whole
    // charge. The inner block makes both end before the resume call below.
    coinledger::Paying paying(coinledger::revive(StaticVariables::_iSelectedLevel()));
    StaticVariables::spendCoins(kRevivePrice);
  }
  if (GameManager* gm = GameManager::Instance) gm->Call_ResumeGameplay();
}

void BtnAct_AdsRelated::OK() {
  if (_insufficientCoins) _insufficientCoins->setActive(false);
}

// The identifier is appended without a separator, so storeDetailsUrl has to end right where the id
// begins, as its default does.
std::string BtnAct_AdsRelated::storeLink() const { return storeDetailsUrl + sw::App::identifier(); }

void BtnAct_AdsRelated::Call_RateGame() {
  sw::App::openURL(storeLink());
  // The prompt closes without waiting for the store page or checking that it opened.
  if (_rateUsPannel) _rateUsPannel->setActive(false);
}

void BtnAct_AdsRelated::BtnAct_MoreGames() { sw::App::openURL(developerPageUrl); }
void BtnAct_AdsRelated::Call_FbLike() { sw::App::openURL(facebookUrl); }
void BtnAct_AdsRelated::Call_InstaFollow() { sw::App::openURL(instagramUrl); }
void BtnAct_AdsRelated::Call_TwitterFollow() { sw::App::openURL(twitterUrl); }
void BtnAct_AdsRelated::Call_YoutubeSubscribe() {
  // An address has one '?' before its query, and further parameters follow '&'. The default
  // address has no query, so it gets "?sub_confirmation=1"; one that already carries a parameter
  // gets "&sub_confirmation=1".
  sw::App::openURL(youtubeUrl + (youtubeUrl.find('?') == std::string::npos ? "?" : "&") + "sub_confirmation=1");
}
void BtnAct_AdsRelated::Call_Policy() { sw::App::openURL(policyUrl); }
void BtnAct_AdsRelated::Call_terms() { sw::App::openURL(termsUrl); }

void BtnAct_AdsRelated::NativeShareLink() {
  appUrl = storeLink();
  analytics::logEvent("NativeShare", "Success", "");
}

void BtnAct_AdsRelated::BtnAct_SignIn() {
  if (GooglePlayGamesmanager* games = GooglePlayGamesmanager::_instance) games->LogIn();
}
void BtnAct_AdsRelated::BtnAct_Ach() {
  if (GooglePlayGamesmanager* games = GooglePlayGamesmanager::_instance) games->OnshowAchievements();
}
void BtnAct_AdsRelated::CallBannerView() {
  if (AdManager* ads = AdManager::Instance) ads->ActivateBanner();
}

// The names are strings separate from the C++ identifiers: renaming a member leaves its registered
// name as it was, and changing a string breaks whatever refers to it by that name.
void BtnAct_AdsRelated::describe(sw::TypeBuilder<BtnAct_AdsRelated>& t) {
  using B = BtnAct_AdsRelated;
  t.field("_insufficientCoins", &B::_insufficientCoins);
  t.field("_extra2xButton", &B::_extra2xButton);
  t.field("_rateUsPannel", &B::_rateUsPannel);
  t.field("noInternetPannel", &B::noInternetPannel);
  t.field("appUrl", &B::appUrl);
  t.field("storeDetailsUrl", &B::storeDetailsUrl);
  t.field("developerPageUrl", &B::developerPageUrl);
  t.field("facebookUrl", &B::facebookUrl);
  t.field("instagramUrl", &B::instagramUrl);
  t.field("twitterUrl", &B::twitterUrl);
  t.field("youtubeUrl", &B::youtubeUrl);
  t.field("policyUrl", &B::policyUrl);
  t.field("termsUrl", &B::termsUrl);
  t.op("BtnAct_CallRewardVideo", &B::BtnAct_CallRewardVideo);
  t.op("onrewardthis", &B::onrewardthis);
  t.op("ReviveWith500Coins", &B::ReviveWith500Coins);
  t.op("OK", &B::OK);
  t.op("Call_RateGame", &B::Call_RateGame);
  t.op("BtnAct_MoreGames", &B::BtnAct_MoreGames);
  t.op("Call_FbLike", &B::Call_FbLike);
  t.op("Call_InstaFollow", &B::Call_InstaFollow);
  t.op("Call_TwitterFollow", &B::Call_TwitterFollow);
  t.op("Call_YoutubeSubscribe", &B::Call_YoutubeSubscribe);
  t.op("Call_Policy", &B::Call_Policy);
  t.op("Call_terms", &B::Call_terms);
  t.op("NativeShareLink", &B::NativeShareLink);
  t.op("Call_FBShareGame", &B::Call_FBShareGame);
  t.op("Call_NativeShare", &B::Call_NativeShare);
  t.op("Call_NativeShareGameScore", &B::Call_NativeShareGameScore);
  t.op("BtnAct_SignIn", &B::BtnAct_SignIn);
  t.op("BtnAct_Ach", &B::BtnAct_Ach);
  t.op("BtnAct_LB", &B::BtnAct_LB);
  t.op("CallBannerView", &B::CallBannerView);
}
