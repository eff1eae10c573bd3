/*
 * Runs the reward popups and pays the welcome bonus, its doubling and the doubling of a level's
 * reward. Every popup goes through popupIn and popupOut, which move it together with the shared
 * background. The double popups each have an open flag, set by their In method and cleared by
 * their Out method; for the welcome and level doubles it is also what allows a payment. The daily
 * double is not paid here: its popup just follows a flag in StaticVariables.
 */
#include "rewards/pop_up_handler.h"

#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "frontend/menu_ui_manager.h"
#include "ingame_ui/in_game_ui_handler.h"
#include "rewards/daily_bonus_manager.h"
#include "state/coin_ledger.h"
#include "state/static_variables.h"
#include "ui_anim/alpha_script.h"
#include "ui_anim/page.h"

namespace {

void scale(const sw::Ref<sw::GameObject>& o, float to, float seconds, float delay = 0) {
  if (o) sw::Tween::scaleTo(*o, to, to, seconds, {.delay = delay, .ease = sw::Ease::Linear});
}

}  // namespace

// Builds the amount from kWelcomeBonus, the same constant the collect pays, so the promise and the
// payment cannot drift apart.
std::string PopUpHandler::welcomeText(const std::string& productName) {
  return "Thank You for Downloading\n" + productName + "!\nPlease Collect your Welcome Bonus of " +
         std::to_string(kWelcomeBonus) + " !";
}

void PopUpHandler::start() {
  if (Text_Welcome) Text_Welcome->setText(welcomeText(sw::App::productName()));
  if (Text_WelCome2x) Text_WelCome2x->setText("More Free Make it Double by Watching Video!!");
  if (welcomeAfterSeconds >= 0) {
    // The string must match the name under which describe registers the method. The page is
    // announced as due here, and PopUpWelcome_In withdraws that as its first step, whichever way
    // it then goes.
    invoke("PopUpWelcome_In", welcomeAfterSeconds);
    tellPageDue(sw::PageKind::WelcomeReward, true, gameObject());
  }
}

// A null close means the popup has no separately animated close button. Otherwise the button
// starts growing after 3 seconds and is full size at 3.25, while the popup itself is ready at
// 0.25.
void PopUpHandler::popupIn(const sw::Ref<sw::GameObject>& popup, const sw::Ref<sw::GameObject>* close) {
  if (PopUp_AlphaBG) AlphaScript::AlphFade(PopUp_AlphaBG.get(), kBackgroundAlpha, kBackgroundInSeconds, 0, sw::Ease::Linear, true);
  scale(popup, 1, kPopupInSeconds);
  if (close) scale(*close, 1, kPopupInSeconds, kCloseButtonDelay);
}

// The background is faded without asking whether another popup is still in front of it. The close
// button gets a duration of 0, so it does not linger while the popup shrinks.
void PopUpHandler::popupOut(const sw::Ref<sw::GameObject>& popup, const sw::Ref<sw::GameObject>* close) {
  if (PopUp_AlphaBG) AlphaScript::AlphFade(PopUp_AlphaBG.get(), 0, kBackgroundOutSeconds, 0, sw::Ease::Linear, false);
  scale(popup, 0, kPopupOutSeconds);
  if (close) scale(*close, 0, 0);
}

void PopUpHandler::PopUpWelcome_In() {
  tellPageDue(sw::PageKind::WelcomeReward, false, gameObject());
  if (!Keys::WelcomeRewardTaken.present()) {
    popupIn(PopUp_WelComeReward, nullptr);
    return;
  }
  if (DailyBonusManager* bonus = DailyBonusManager::myScript) bonus->CheckDailyBonus();
}

void PopUpHandler::PopUpWelcome_Out() { popupOut(PopUp_WelComeReward, nullptr); }

// The key is tested again here, not just when the popup opens, so a second tap during the closing
// animation pays nothing. The popup closes in either case.
void PopUpHandler::BtnAct_WelComeRewardCollect() {
  // The bonus the popup promises, paid with its collect, once per installation.
  if (!Keys::WelcomeRewardTaken.present()) {
    // The batch spans both the taken mark and the coins, so the two changes belong to one synced
    // write.
    sw::Prefs::Batch batch(sw::PrefDurability::Synced);
    Keys::WelcomeRewardTaken.set("true");
    coinledger::Paying paying(coinledger::welcomeBonus());
    MenuUIManager::addCoins(kWelcomeBonus);
  } else {
    sw::log::info("welcome bonus: already collected");
  }
  PopUpWelcome_Out();
}

void PopUpHandler::PopUpWelcome2_In() {
  welcomeDoubleOpen_ = true;
  popupIn(PopUp_WelComeReward2, &Btn_WC2XClose);
}

void PopUpHandler::PopUpWelcome2_Out() {
  welcomeDoubleOpen_ = false;
  popupOut(PopUp_WelComeReward2, nullptr);
}

// Pays the same 1000 again, so collect and video together give 2000. PopUpWelcome2_Out then clears
// the flag, which is why a second video finds nothing to pay.
void PopUpHandler::DoubleRewardSuccess2XWC() {
  // The video doubles the welcome bonus: once per showing of the double popup.
  if (welcomeDoubleOpen_) {
    coinledger::Paying paying(coinledger::doubling(coinledger::welcomeBonus().offer));
    MenuUIManager::addCoins(kWelcomeBonus);
  } else {
    sw::log::info("welcome double: no double popup up, nothing paid");
  }
  PopUpWelcome2_Out();
}

void PopUpHandler::PopUp2XLCReward_In() {
  levelDoubleOpen_ = true;
  popupIn(PopUp_2XLCReward, &Btn_2XLCRewardClose);
}
void PopUpHandler::PopUp2XLCReward_Out() {
  levelDoubleOpen_ = false;
  popupOut(PopUp_2XLCReward, &Btn_2XLCRewardClose);
}

void PopUpHandler::VideoSuccess2XLCReward() {
  // The video doubles the level's reward once per showing of the popup: a video after it
  // closed (its Watch pressed while shrunk away, a second video) pays nothing.
  if (!levelDoubleOpen_) {
    sw::log::info("level double: no double popup up, nothing paid");
    PopUp2XLCReward_Out();
    return;
  }
  // The level is read when the video succeeds, not when the popup opened. The inner block ends the
  // ledger scope before the in-game UI is told, so nothing done there is booked as part of this
  // doubling.
  const int level = StaticVariables::_iSelectedLevel();
  {
    coinledger::Paying paying(coinledger::doubling(coinledger::levelCompletion(level)));
    StaticVariables::addCoins(StaticVariables::levelScore(level));
  }
  if (InGameUIHandler* ui = InGameUIHandler::Instance) ui->LevelDoubleReward();
  PopUp2XLCReward_Out();
}

void PopUpHandler::PopUp2XDailyBonus_In() {
  dailyDoubleOpen_ = true;
  popupIn(PopUp_2XDailyBonus, &Btn_2XDailyBonusClose);
}
void PopUpHandler::PopUp2XDailyBonus_Out() {
  dailyDoubleOpen_ = false;
  popupOut(PopUp_2XDailyBonus, nullptr);
}

// PopUp2XDailyBonus_Out clears dailyDoubleOpen_, so the closing tweens start once and not again on
// every following frame.
void PopUpHandler::update() {
  // The daily double's panel shows while a collect's flag is set; when the flag clears (the
  // video doubled the bonus, the offer lapsed, or a claim paid nothing and never set it) the
  // popup and the dark background in front of the menu go with it.
  if (dailyDoubleOpen_ && !StaticVariables::_onClaimButtonClick) PopUp2XDailyBonus_Out();
}

void PopUpHandler::describe(sw::TypeBuilder<PopUpHandler>& t) {
  using P = PopUpHandler;
  t.field("PopUp_AlphaBG", &P::PopUp_AlphaBG);
  t.field("PopUp_WelComeReward", &P::PopUp_WelComeReward);
  t.field("PopUp_WelComeReward2", &P::PopUp_WelComeReward2);
  t.field("Btn_WC2XClose", &P::Btn_WC2XClose);
  t.field("Text_Welcome", &P::Text_Welcome);
  t.field("Text_WelCome2x", &P::Text_WelCome2x);
  t.field("PopUp_2XLCReward", &P::PopUp_2XLCReward);
  t.field("Btn_2XLCRewardClose", &P::Btn_2XLCRewardClose);
  t.field("PopUp_2XDailyBonus", &P::PopUp_2XDailyBonus);
  t.field("Btn_2XDailyBonusClose", &P::Btn_2XDailyBonusClose);
  t.field("welcomeAfterSeconds", &P::welcomeAfterSeconds);
  t.staticField("Is_WelComeRewardTaken", &P::Is_WelComeRewardTaken);
  t.op("PopUpWelcome_In", &P::PopUpWelcome_In);
  t.op("PopUpWelcome_Out", &P::PopUpWelcome_Out);
  t.op("BtnAct_WelComeRewardCollect", &P::BtnAct_WelComeRewardCollect);
  t.op("PopUpWelcome2_In", &P::PopUpWelcome2_In);
  t.op("PopUpWelcome2_Out", &P::PopUpWelcome2_Out);
  t.op("DoubleRewardSuccess2XWC", &P::DoubleRewardSuccess2XWC);
  t.op("BtnAct_2WelComeRewardCollect", &P::BtnAct_2WelComeRewardCollect);
  t.op("PopUp2XLCReward_In", &P::PopUp2XLCReward_In);
  t.op("PopUp2XLCReward_Out", &P::PopUp2XLCReward_Out);
  t.op("VideoSuccess2XLCReward", &P::VideoSuccess2XLCReward);
  t.op("BtnAct_2XLCRewardCollect", &P::BtnAct_2XLCRewardCollect);
  t.op("PopUp2XDailyBonus_In", &P::PopUp2XDailyBonus_In);
  t.op("PopUp2XDailyBonus_Out", &P::PopUp2XDailyBonus_Out);
  t.op("BtnAct_2XDailyBonusCollect", &P::BtnAct_2XDailyBonusCollect);
}
