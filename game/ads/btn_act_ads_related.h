#pragma once
// What the ad, share and social buttons of the menu and level scenes call: watch a rewarded
// video, pay 500 coins for a revive, rate, open the publisher's pages, share, sign in. Every
// frame it turns the ad manager's earned-reward flag into the reward of the video's type, on
// the main thread.
//
// Video types (the whole vocabulary; each watch-video button passes one):
//   0  free 500 coins in the menu, marks today's daily bonus as taken, then the confirmation panel
//   1, 3, 4, 5  nothing
//   2  revive at the last save point (level scene)
//   6  doubled level-complete coins (level scene); "Success_2XLCCoins" is logged in any scene
//   7  the daily bonus a second time
//   8  500 coins in the menu
//   9  the garage's video unlock (UpgradeVechicle.VideoSuccess_CarUnlock)
//   10 the level-complete popup's double reward (PopUpHandler.VideoSuccess2XLCReward)
//   11 the welcome popup's double reward (PopUpHandler.DoubleRewardSuccess2XWC)
//   any other  nothing
// A reward whose receiver is absent is dropped; the flag is cleared after every dispatch.
#include <string>

#include "platform/behaviour.h"

class BtnAct_AdsRelated final : public sw::Behaviour {
 public:
  static constexpr int kRevivePrice = 500;
  static constexpr int kVideoCoins = 500;
  enum VideoType {
    FreeCoinsMenu = 0,
    Revive = 2,
    LevelCompleteDouble = 6,
    DailyBonusDouble = 7,
    PlainCoins = 8,
    GarageUnlock = 9,
    LevelCompletePopupDouble = 10,
    WelcomePopupDouble = 11,
  };

  sw::Ref<sw::GameObject> _insufficientCoins;
  sw::Ref<sw::GameObject> _extra2xButton;
  sw::Ref<sw::GameObject> _rateUsPannel;
  static inline BtnAct_AdsRelated* myScript = nullptr;
  sw::Ref<sw::GameObject> noInternetPannel;
  std::string appUrl;

  // The links the buttons open (settings of the game, set in the scenes).
  std::string storeDetailsUrl = "market://details?id=";
  std::string developerPageUrl = "market://search?q=pub:Stuntway%20Games";
  std::string facebookUrl = "https://www.facebook.com/stuntwaygames";
  std::string instagramUrl = "https://www.instagram.com/stuntwaygames";
  std::string twitterUrl = "https://twitter.com/stuntwaygames";
  std::string youtubeUrl = "https://www.youtube.com/@stuntwaygames";
  std::string policyUrl = "https://stuntway.example/privacy";
  std::string termsUrl = "https://stuntway.example/terms";

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  void BtnAct_CallRewardVideo(int videoType);
  void onrewardthis(int videoType);
  void ReviveWith500Coins();
  void OK();
  void Call_RateGame();
  void BtnAct_MoreGames();
  void Call_FbLike();
  void Call_InstaFollow();
  void Call_TwitterFollow();
  void Call_YoutubeSubscribe();
  void Call_Policy();
  void Call_terms();
  void NativeShareLink();
  void Call_FBShareGame() { NativeShareLink(); }
  void Call_NativeShare() { NativeShareLink(); }
  void Call_NativeShareGameScore() { NativeShareLink(); }
  void BtnAct_SignIn();
  void BtnAct_Ach();
  void BtnAct_LB() {}
  void CallBannerView();

  // The store's details page of this application.
  std::string storeLink() const;

  static void describe(sw::TypeBuilder<BtnAct_AdsRelated>& t);
  static void resetProcessState() { myScript = nullptr; }
};
